// The Calibration page and the manual calibration dialog against the simulator:
// calibrating a point, the sensor's refusals and their texts, the questions before a
// re-calibration, the reset, the stability panel, the frequency typed by hand and a
// deferred click on a frequency.
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"

#include "controls/ActiveLabel.h"
#include "controls/FlatPanel.h"
#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UCalibFreqChange.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/pages/calibration_page.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QColor kGreen(200, 255, 200);
const QColor kRed(255, 200, 200);
const QString kPageTitle = QStringLiteral("Калибровка датчика по полному/пустому баку");
const QString kUnstable = QStringLiteral("Ошибка калибровки. Нестабильный уровень в баке.");
// What a successful calibration or manual write sends: password check, the command,
// journal stamp, then the page reloads state and frequencies.
const QList<quint8> kWriteAndReload{0xAA, 0x97, 0x9B, 0x96, 0xB2};
const QList<quint8> kNothing;

CalibrationPage *page() { return static_cast<CalibrationPage *>(FMain->Page(pgCalibro)); }

QJsonObject calibration(SimProcess &sim) { return sim.sensorField(1, QStringLiteral("calibration")).toObject(); }

// A click once no serial call waits (a click during one would be deferred).
void clickIdle(QWidget *w)
{
    QElapsedTimer t;
    t.start();
    while (PortBusy && t.elapsed() < 2000) QTest::qWait(5);
    click(w);
}

// Sensor 1 of the default bus at a fixed level and raw frequency with the given
// calibration state bits (1 empty, 2 full; frequencies 95000 and 88128 Hz), connected
// and shown on the Calibration page.
bool openCalibration(GuiRig &rig, int state, int rawFreq = 93000)
{
    if (!rig.startSim()) return false;
    for (const QString &c : {QStringLiteral("set 1 level 2063"), QStringLiteral("set 1 raw_freq %1").arg(rawFreq),
                             QStringLiteral("set 1 calibration.state %1").arg(state)})
        if (!rig.sim.command(c).startsWith(QLatin1String("ok"))) return false;
    rig.createForms();
    if (!rig.connectLine(kLineSensor1)) return false;
    clickIdle(FMain->PageButton(pgCalibro));
    return FMain->NB1->currentIndex() == pgCalibro;
}

// Answers the modal windows of a handler as they come up. Each message box is recorded
// and answered with the next of `answers` (true: the confirm button; none left: cancel;
// a box with one button is closed with it). The frequency dialog runs `inDialog` and is
// closed afterwards if it is still open.
class ModalScript {
public:
    explicit ModalScript(QList<bool> answers = {}, std::function<void()> inDialog = {})
        : answers_(std::move(answers)), inDialog_(std::move(inDialog))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(20);
    }

    QList<TMyMsg> boxes;
    QStringList statusAtBox;  // the status line as each box came up
    int dialogsShown = 0;

private:
    void tick()
    {
        if (busy_) return;  // a click below may wait for the sensor
        busy_ = true;
        if (FMyMsgDlg->isVisible()) {
            boxes << FMyMsgDlg->message();
            statusAtBox << FMain->LbStatusBar->text();
            const bool question = FMyMsgDlg->message().Buttons & 2;
            const bool confirm = !question || (!answers_.isEmpty() && answers_.takeFirst());
            click(confirm ? FMyMsgDlg->BtnApply : FMyMsgDlg->BtnCancel);
        } else if (FCalibFreqChange->isVisible()) {
            ++dialogsShown;
            if (inDialog_) inDialog_();
            if (FCalibFreqChange->isVisible()) FCalibFreqChange->reject();
        }
        busy_ = false;
    }

    QList<bool> answers_;
    std::function<void()> inDialog_;
    QTimer timer_;
    bool busy_ = false;
};

}  // namespace

class TestCalibrationPage : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    // A point never calibrated is calibrated at once: the sensor records its raw
    // frequency, the page reloads and shows that row green with the frequency.
    void calibrateEmptyAtOnce()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 0));
        CalibrationPage *p = page();
        for (FlatPanel *panel : {p->BCPCalibEmpty1, p->BCPCalibEmpty2, p->BCPCalibEmpty3, p->BCPCalibFull1,
                                 p->BCPCalibFull2, p->BCPCalibFull3})
            QCOMPARE(panel->color(), kRed);
        QCOMPARE(p->LbCalibEmptyState->text(), QStringLiteral("Не калиброван"));
        QCOMPARE(p->LbCalibEmptyValue->text(), QStringLiteral("нет данных"));
        QCOMPARE(p->BCPCalibLevel->color(), kGreen);
        QCOMPARE(p->LbCalibStab->text(), QStringLiteral("Уровень стабилен: 93000 Гц"));
        QCOMPARE(FMain->LbStatusBar->text(), kPageTitle);

        ModalScript script;
        const int mark = rig.sim.requests().size();
        clickIdle(p->MBtnCalibEmpty);
        QCOMPARE(script.boxes.size(), 0);
        QCOMPARE(rig.sim.commandsSince(mark), kWriteAndReload);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Калибровка по пустому баку - ОК!"));
        QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusSuccess));
        for (FlatPanel *panel : {p->BCPCalibEmpty1, p->BCPCalibEmpty2, p->BCPCalibEmpty3})
            QCOMPARE(panel->color(), kGreen);
        QCOMPARE(p->BCPCalibFull2->color(), kRed);
        QCOMPARE(p->LbCalibEmptyState->text(), QStringLiteral("Калиброван"));
        QCOMPARE(p->LbCalibEmptyValue->text(), QStringLiteral("93000 Гц"));
        QCOMPARE(p->LbCalibFullValue->text(), QStringLiteral("нет данных"));
        QCOMPARE(calibration(rig.sim)["state"].toInt(), 1);
        QCOMPARE(calibration(rig.sim)["empty_freq"].toInt(), 93000);
        QVERIFY(PollEnabled);
    }

    // A refusal shows the reason the sensor gave, in the error box, and leaves the
    // sensor and the page as they were; the level is polled again afterwards.
    void refusalShowsTheReason()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 0));
        struct Case {
            const char *setup;
            QString text;
        };
        const Case cases[] = {
            {"set 1 stable false", kUnstable},  // the sensor's own check: code 1
            {"set 1 calibration.force_error 13", kUnstable},
            {"set 1 calibration.force_error 2", QStringLiteral("Ошибка калибровки. \"Обратная\" калибровка.")},
            {"set 1 calibration.force_error 3",
             QStringLiteral("Разность уровней пустого и полного бака слишком мала.")},
            {"set 1 calibration.force_error 7", QStringLiteral("Ошибка калибровки. Неизвестная ошибка.")},
        };
        for (const Case &c : cases) {
            QVERIFY(rig.sim.command("set 1 stable true").startsWith("ok"));
            QVERIFY(rig.sim.command("set 1 calibration.force_error 0").startsWith("ok"));
            QVERIFY(rig.sim.command(QString::fromLatin1(c.setup)).startsWith("ok"));
            ModalScript script;
            const int mark = rig.sim.requests().size();
            clickIdle(page()->MBtnCalibFull);
            QVERIFY2(script.boxes.size() == 1, c.setup);
            const TMyMsg &box = script.boxes[0];
            QVERIFY2(box.Text == c.text, qPrintable(QString::fromLatin1(c.setup) + ": " + box.Text));
            QCOMPARE(box.Title, QStringLiteral("Калибровка датчика"));
            QCOMPARE(box.ImageIndex, int(Pictures::MsgError));
            QCOMPARE(box.Buttons, 4);
            QCOMPARE(box.OkCaption, QStringLiteral("Ok"));
            QCOMPARE(rig.sim.commandsSince(mark), (QList<quint8>{0xAA, 0x97}));  // no stamp, no reload
            QCOMPARE(calibration(rig.sim)["state"].toInt(), 0);
            QCOMPARE(page()->LbCalibFullValue->text(), QStringLiteral("нет данных"));
            QVERIFY(PollEnabled);
        }

        // A refused password is no refusal of the sensor: the box names it, not the
        // reason code the sensor gave last time.
        QVERIFY(rig.sim.command("set 1 calibration.force_error 0").startsWith("ok"));
        auto *pwd = FMain->findChild<QLineEdit *>(QStringLiteral("EdDUTPwd"));
        QVERIFY(pwd);
        pwd->setText(QStringLiteral("9999"));
        ModalScript script;
        const int mark = rig.sim.requests().size();
        clickIdle(page()->MBtnCalibFull);
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].Text, QStringLiteral("Неверный пароль для изменения настроек"));
        QCOMPARE(rig.sim.commandsSince(mark), (QList<quint8>{0xAA}));
    }

    // A calibrated point is calibrated again only when the question is confirmed;
    // declining sends nothing and the level goes on being polled.
    void recalibrationAsksFirst()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 3, 90000));
        CalibrationPage *p = page();
        QCOMPARE(p->LbCalibFullValue->text(), QStringLiteral("88128 Гц"));

        ModalScript script({false, true});
        int mark = rig.sim.requests().size();
        clickIdle(p->MBtnCalibEmpty);
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].Title, QStringLiteral("Калибровка датчика"));
        QCOMPARE(script.boxes[0].Text, QStringLiteral("Произвести перекалибровку по пустому баку?"));
        QCOMPARE(script.boxes[0].ImageIndex, int(Pictures::MsgQuestion));
        QCOMPARE(script.boxes[0].CancelCaption, QStringLiteral("Отменить"));
        QCOMPARE(script.boxes[0].OkCaption, QStringLiteral("Калибровка"));
        QCOMPARE(rig.sim.commandsSince(mark), kNothing);
        QCOMPARE(calibration(rig.sim)["empty_freq"].toInt(), 95000);
        QVERIFY(PollEnabled);

        mark = rig.sim.requests().size();
        clickIdle(p->MBtnCalibFull);
        QCOMPARE(script.boxes.size(), 2);
        QCOMPARE(script.boxes[1].Text, QStringLiteral("Произвести перекалибровку по полному баку?"));
        QCOMPARE(rig.sim.commandsSince(mark), kWriteAndReload);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Калибровка по полному баку - ОК!"));
        QCOMPARE(p->LbCalibFullValue->text(), QStringLiteral("90000 Гц"));
        QCOMPARE(calibration(rig.sim)["full_freq"].toInt(), 90000);
    }

    // The reset always asks; confirmed, both points are cleared, the page reloads and
    // the success message stands.
    void resetAsksThenClearsBothPoints()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 3));
        CalibrationPage *p = page();
        QCOMPARE(p->BCPCalibEmpty1->color(), kGreen);

        ModalScript script({false, true});
        int mark = rig.sim.requests().size();
        clickIdle(p->MBtnCalibReset);
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].Title, QStringLiteral("Сброс калибровки"));
        QCOMPARE(script.boxes[0].Text, QStringLiteral("Сбросить калибровку датчика по пустому/полному баку?"));
        QCOMPARE(script.boxes[0].CancelCaption, QStringLiteral("Отменить"));
        QCOMPARE(script.boxes[0].OkCaption, QStringLiteral("Сбросить"));
        QCOMPARE(rig.sim.commandsSince(mark), kNothing);
        QVERIFY(PollEnabled);

        mark = rig.sim.requests().size();
        clickIdle(p->MBtnCalibReset);
        QCOMPARE(script.boxes.size(), 2);
        QCOMPARE(rig.sim.commandsSince(mark), kWriteAndReload);
        QCOMPARE(calibration(rig.sim)["state"].toInt(), 0);
        for (FlatPanel *panel : {p->BCPCalibEmpty1, p->BCPCalibFull3}) QCOMPARE(panel->color(), kRed);
        QCOMPARE(p->LbCalibEmptyValue->text(), QStringLiteral("нет данных"));
        QCOMPARE(p->LbCalibFullState->text(), QStringLiteral("Не калиброван"));
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Сброс калибровки датчика - ОК!"));
        QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusSuccess));
    }

    // Every second the panel follows the sensor's stability and raw frequency; a sensor
    // that stops answering greys the text and takes the panel's colour away (the level
    // is neither stable nor unstable any more) until the next good read.
    void stabilityPanel()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 3));
        CalibrationPage *p = page();
        QVERIFY(rig.sim.command("set 1 stable false").startsWith("ok"));
        QVERIFY(rig.sim.command("set 1 raw_freq 91234").startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(p->LbCalibStab->text(), QStringLiteral("Уровень не стабилен: 91234 Гц"), 10000);
        QCOMPARE(p->BCPCalibLevel->color(), kRed);

        QVERIFY(rig.sim.command("fault 1 0x6E none").startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(FormKit::LabelColor(p->LbCalibStab), Style::clStale, 10000);
        QVERIFY(p->BCPCalibLevel->color() != kRed && p->BCPCalibLevel->color() != kGreen);
        QVERIFY(rig.sim.command("clear-faults").startsWith("ok"));
        QVERIFY(rig.sim.command("set 1 stable true").startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(p->LbCalibStab->text(), QStringLiteral("Уровень стабилен: 91234 Гц"), 10000);
        QCOMPARE(p->BCPCalibLevel->color(), kGreen);
        QCOMPARE(FormKit::LabelColor(p->LbCalibStab), Style::clText);
    }

    // Before any full calibration a click on the empty frequency opens the dialog at
    // once, for the empty point. A field that is not a number turns red and sends
    // nothing; a typed frequency is written and shown.
    void manualEmptyFrequency()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 1));
        CalibrationPage *p = page();
        QCOMPARE(p->LbCalibEmptyValue->text(), QStringLiteral("95000 Гц"));

        // The pointer over a frequency marks it.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(p->LbCalibEmptyValue, &enter);
        QCOMPARE(p->LbCalibEmptyValue->backgroundColor(), QColor(192, 192, 192));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(p->LbCalibEmptyValue, &leave);
        QVERIFY(!p->LbCalibEmptyValue->backgroundColor().isValid());

        QString title, text, field;
        int picture = -1;
        QSize size;
        bool redAndOpen = false, keyClears = false;
        QList<quint8> sentWhileRed{0};
        ModalScript script({}, [&] {
            TFCalibFreqChange *d = FCalibFreqChange;
            title = d->LbCalibTitle->text();
            text = d->LbCalibText->text();
            field = d->EdNewFreq->text();
            picture = d->Image1->imageIndex();
            size = d->size();
            d->EdNewFreq->clear();
            const int m = rig.sim.requests().size();
            click(d->MBtnChange);
            redAndOpen = Style::hasErrorMark(d->EdNewFreq) && d->isVisible();
            sentWhileRed = rig.sim.commandsSince(m);
            QTest::keyClick(d->EdNewFreq, Qt::Key_9);
            keyClears = !Style::hasErrorMark(d->EdNewFreq);
            QTest::keyClicks(d->EdNewFreq, QStringLiteral("4500"));
            click(d->MBtnChange);
        });
        const int mark = rig.sim.requests().size();
        clickIdle(p->LbCalibEmptyValue);
        QCOMPARE(script.boxes.size(), 0);
        QCOMPARE(script.dialogsShown, 1);
        QCOMPARE(title, QStringLiteral("Ручная калибровка по пустому баку"));
        QCOMPARE(text,
                 QStringLiteral("Введите новое значение частоты калибровки по пустому баку и нажмите \"Записать"));
        QCOMPARE(field, QStringLiteral("95000"));
        QCOMPARE(picture, int(Pictures::TankEmpty));
        QCOMPARE(size, QSize(344, 272));
        QVERIFY(redAndOpen);
        QCOMPARE(sentWhileRed, kNothing);
        QVERIFY(keyClears);

        QCOMPARE(FCalibFreqChange->ChangeResult, 1);
        QCOMPARE(rig.sim.commandsSince(mark), (QList<quint8>{0xAA, 0xBB, 0x9B, 0x96, 0xB2}));
        QCOMPARE(calibration(rig.sim)["empty_freq"].toInt(), 94500);
        QCOMPARE(p->LbCalibEmptyValue->text(), QStringLiteral("94500 Гц"));
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Ручная калибровка - ОК!"));
        QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusSuccess));
        QVERIFY(PollEnabled);
    }

    // The sensor keeps 24-bit frequencies: a point of six digits is shown whole in the
    // field, and one beyond 24 bits is refused there, Enter included, before anything
    // is sent.
    void manualFrequencyOfSixDigits()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 1));
        QVERIFY(rig.sim.command(QStringLiteral("set 1 calibration.empty_freq 123456")).startsWith(QLatin1String("ok")));
        clickIdle(FMain->PageButton(pgCalibro));
        CalibrationPage *p = page();
        QCOMPARE(p->LbCalibEmptyValue->text(), QStringLiteral("123456 Гц"));

        QString field;
        bool redAndOpen = false;
        QList<quint8> sentWhileRed{0};
        ModalScript script({}, [&] {
            TFCalibFreqChange *d = FCalibFreqChange;
            field = d->EdNewFreq->text();
            d->EdNewFreq->setText(QStringLiteral("16777216"));
            const int m = rig.sim.requests().size();
            QTest::keyClick(d->EdNewFreq, Qt::Key_Return);
            redAndOpen = Style::hasErrorMark(d->EdNewFreq) && d->isVisible();
            sentWhileRed = rig.sim.commandsSince(m);
            d->EdNewFreq->setText(QStringLiteral("150000"));
            QTest::keyClick(d->EdNewFreq, Qt::Key_Return);
        });
        const int mark = rig.sim.requests().size();
        clickIdle(p->LbCalibEmptyValue);
        QCOMPARE(field, QStringLiteral("123456"));
        QVERIFY(redAndOpen);
        QCOMPARE(sentWhileRed, kNothing);
        QCOMPARE(FCalibFreqChange->ChangeResult, 1);
        QCOMPARE(rig.sim.commandsSince(mark), (QList<quint8>{0xAA, 0xBB, 0x9B, 0x96, 0xB2}));
        QCOMPARE(calibration(rig.sim)["empty_freq"].toInt(), 150000);
    }

    // Once the full point is calibrated, a frequency typed by hand is a re-calibration:
    // the question comes first, for either label. A frequency the sensor refuses is
    // reported after the page has been reloaded.
    void manualAfterFullCalibration()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 3));
        CalibrationPage *p = page();
        QString title, text, field;
        int picture = -1;
        ModalScript script({false, true}, [&] {
            TFCalibFreqChange *d = FCalibFreqChange;
            title = d->LbCalibTitle->text();
            text = d->LbCalibText->text();
            field = d->EdNewFreq->text();
            picture = d->Image1->imageIndex();
            d->EdNewFreq->setText(QStringLiteral("96000"));  // above the empty point's 95000
            click(d->MBtnChange);
        });

        int mark = rig.sim.requests().size();
        clickIdle(p->LbCalibEmptyValue);
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].Title, QStringLiteral("Калибровка датчика"));
        QCOMPARE(script.boxes[0].Text, QStringLiteral("Произвести перекалибровку датчика вручную?"));
        QCOMPARE(script.boxes[0].OkCaption, QStringLiteral("Калибровка"));
        QCOMPARE(script.dialogsShown, 0);
        QCOMPARE(rig.sim.commandsSince(mark), kNothing);
        QVERIFY(PollEnabled);

        mark = rig.sim.requests().size();
        clickIdle(p->LbCalibFullValue);
        QCOMPARE(script.dialogsShown, 1);
        QCOMPARE(title, QStringLiteral("Ручная калибровка по полному баку"));
        QCOMPARE(text,
                 QStringLiteral("Введите новое значение частоты калибровки по полному баку и нажмите \"Записать\""));
        QCOMPARE(field, QStringLiteral("88128"));
        QCOMPARE(picture, int(Pictures::TankFull));

        QCOMPARE(FCalibFreqChange->ChangeResult, 2);
        QCOMPARE(rig.sim.commandsSince(mark), (QList<quint8>{0xAA, 0xBB, 0x96, 0xB2}));
        QCOMPARE(calibration(rig.sim)["full_freq"].toInt(), 88128);
        QCOMPARE(script.boxes.size(), 3);
        QCOMPARE(script.boxes[2].Text, QStringLiteral("Ошибка калибровки. \"Обратная\" калибровка."));
        QCOMPARE(script.statusAtBox[2], QStringLiteral("Ошибка ручной калибровки!"));
        QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusError));
        QCOMPARE(p->LbCalibFullValue->text(), QStringLiteral("88128 Гц"));
    }

    // A click on the empty frequency while a poll waits is run afterwards, and for the
    // empty point.
    void deferredManualClick()
    {
        GuiRig rig;
        QVERIFY(openCalibration(rig, 1));
        CalibrationPage *p = page();
        QVERIFY(rig.sim.command("fault 1 raw_freq late 0 delay=80").startsWith("ok"));
        FCalibFreqChange->CalibPoint = 1;

        QString title;
        ModalScript script({}, [&] {
            title = FCalibFreqChange->LbCalibTitle->text();
            click(FCalibFreqChange->MBtnCancel);
        });
        bool clicked = false;
        int pending = -1, pointAtClick = -1;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, FMain, [&] {
            if (clicked || !PortBusy || lastRequestCode() != 0x6E) return;
            clicked = true;
            click(p->LbCalibEmptyValue);
            pending = NextAction;
            pointAtClick = FCalibFreqChange->CalibPoint;
        });
        sampler.start(2);
        QTRY_VERIFY_WITH_TIMEOUT(clicked, 5000);
        sampler.stop();
        QCOMPARE(pending, int(actManualCalibEmpty));
        QCOMPARE(pointAtClick, 0);
        QTRY_COMPARE_WITH_TIMEOUT(script.dialogsShown, 1, 10000);
        QCOMPARE(title, QStringLiteral("Ручная калибровка по пустому баку"));
        QCOMPARE(FCalibFreqChange->ChangeResult, 0);
    }

    // Without a connected sensor every action says so and sends nothing.
    void withoutSensor()
    {
        GuiRig rig;
        rig.createForms();
        FMain->TimerExch->stop();
        click(FMain->PageButton(pgCalibro));
        CalibrationPage *p = page();
        // Nothing claimed about a sensor that is not there: grey panels, no red "not
        // calibrated" or "unstable".
        for (FlatPanel *panel : {p->BCPCalibEmpty1, p->BCPCalibFull3, p->BCPCalibLevel})
            QCOMPARE(panel->color(), QColor(235, 235, 235));
        for (QLabel *l : {static_cast<QLabel *>(p->LbCalibFullState), static_cast<QLabel *>(p->LbCalibEmptyState),
                          static_cast<QLabel *>(p->LbCalibStab)})
            QCOMPARE(l->text(), QStringLiteral("Нет датчика"));
        ModalScript script;
        for (QWidget *w : {static_cast<QWidget *>(p->MBtnCalibEmpty), static_cast<QWidget *>(p->MBtnCalibFull),
                           static_cast<QWidget *>(p->MBtnCalibReset), static_cast<QWidget *>(p->LbCalibFullValue)}) {
            FMain->StatMsg(skInfo, QStringLiteral("—"));
            click(w);
            QVERIFY2(FMain->LbStatusBar->text() == QStringLiteral("Нет связи с датчиком."),
                     qPrintable(w->objectName()));
            QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusError));
        }
        QCOMPARE(script.boxes.size(), 0);
        QCOMPARE(script.dialogsShown, 0);
    }
};

QTEST_MAIN(TestCalibrationPage)
#include "tst_calibration_page.moc"
