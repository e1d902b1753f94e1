// The Service page against the simulator: the password change and the master reset in
// their dialogs with the checks before anything is sent, the factory reset with its
// question and the port speed after it, the restart, the analog output with its
// field marks; and no typed password in the debug log or the working folder.
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "fls_settings.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/style.h"
#include "dialogs/ULogs.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UMyMsgDlg.h"
#include "dialogs/UPwdChange.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"
#include "main/pages/service_page.h"
#include "dialogs/UProfileDiff.h"
#include "sensor_profile.h"

#include <QComboBox>
#include <QDirIterator>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QJsonArray>

#include <functional>

namespace {

ServicePage *page() { return static_cast<ServicePage *>(FMain->Page(pgService)); }
QString status() { return FMain->LbStatusBar->text(); }
QString sensorPassword(GuiRig &rig, int address) { return rig.sim.sensorField(address, "password").toString(); }

const QString kNoConnect = QStringLiteral("Отсутствует подключение к датчику");
const QString kParamErr = QStringLiteral("Ошибка параметра (параметров)");

// How many requests of a command the simulator has taken.
int countOf(GuiRig &rig, quint8 command)
{
    int n = 0;
    for (const QByteArray &r : rig.sim.requests())
        if (quint8(r[2]) == command) ++n;
    return n;
}

// Clicks `opener`, runs `body` once `dialog` is shown, then closes the dialog with its
// cancel button. False when the dialog never showed or its action closed it (a guard
// ends a stuck dialog).
bool inDialog(QDialog *dialog, TMyBCP *opener, TMyBCP *cancel, const std::function<void()> &body)
{
    bool ran = false;
    bool stayedOpen = false;
    QTimer::singleShot(0, dialog, [&] {
        if (!dialog->isVisible()) return;
        ran = true;
        body();
        // The dialog stays open after every result; only its cancel button closes it.
        stayedOpen = dialog->isVisible();
        click(cancel);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, dialog, [dialog] { dialog->reject(); });
    guard.start(30000);
    click(opener);
    return ran && stayedOpen && !dialog->isVisible();
}

bool enterService(GuiRig &rig, int line)
{
    if (!rig.connectLine(line)) return false;
    click(FMain->PageButton(pgService));
    return QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgService && !PortBusy; }, 10000);
}

// The text of a password as the debug log would show its bytes ("71 37 5A 78").
QString hexOf(const QString &pwd)
{
    return QString::fromLatin1(pwd.toUtf8().toHex(' ').toUpper());
}

// No trace of the passwords in the debug log nor in any file of the working folder
// (Form.ini, fls.ini). The log must hold the masked password frames, so the search
// is not vacuous.
void checkNoPasswordTrace(GuiRig &rig, const QStringList &passwords)
{
    const QString log = FLogs->Text();
    QVERIFY(log.contains(QStringLiteral("** ** ** **")));
    rig.destroyForms();  // Form.ini is written
    QStringList files;
    for (QDirIterator it(rig.dir(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
    QVERIFY(!files.isEmpty());
    for (const QString &pwd : passwords) {
        QVERIFY2(!log.contains(pwd) && !log.contains(hexOf(pwd)), qPrintable(pwd));
        for (const QString &f : files) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(pwd.toUtf8()), qPrintable(f));
        }
    }
}

}  // namespace

class TestServicePage : public QObject {
    Q_OBJECT

private slots:
    // The program's own look (style, palette, style sheet): the page's buttons are
    // checked as the user sees them.
    void initTestCase() { Style::applyApplicationStyle(*qApp); }
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    // Without a connected sensor the password dialogs and the restart only say so.
    void refusedWithoutSensor()
    {
        GuiRig rig;
        rig.createForms();
        click(FMain->PageButton(pgService));
        QCOMPARE(FMain->NB1->currentIndex(), int(pgService));
        QCOMPARE(status(), QStringLiteral("Служебные функции"));
        ServicePage *p = page();
        // A dialog that opens anyway is recorded and closed.
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QDialog *d : {static_cast<QDialog *>(FPwdChange), static_cast<QDialog *>(FMasterPwd)})
                if (d->isVisible()) {
                    shown = true;
                    d->reject();
                }
        });
        watch.start(20);
        for (TMyBCP *b : {p->MBtnPwdChange, p->MBtnResetPwd, p->MBtnRestartDUT}) {
            FMain->StatMsg(skInfo, QString());
            click(b);
            QCOMPARE(status(), kNoConnect);
        }
        QVERIFY(!shown);
        // Every button of the page writes its caption white on grey, as everywhere:
        // no dark pixel in any of them, and some light ones.
        for (TMyBCP *b : {p->MBtnPwdChange, p->MBtnResetPwd, p->MBtnFwUpd, p->MBtnDefault, p->MBtnRestartDUT,
                          p->MBtnDAC_Save}) {
            const QImage img = b->grab().toImage();
            int dark = 0, light = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    dark += qMax(c.red(), qMax(c.green(), c.blue())) < 70;
                    light += qMin(c.red(), qMin(c.green(), c.blue())) > 200;
                }
            QVERIFY2(dark == 0 && light > 20, qPrintable(QStringLiteral("%1: %2 dark, %3 light")
                                                                 .arg(b->objectName()).arg(dark).arg(light)));
        }
        // The analog output group is shown, with its initial values.
        QVERIFY(p->BCPServiceDAC->isVisibleTo(p));
        QCOMPARE(QStringList({p->EdDAC_Vdd->text(), p->EdDAC_VMin->text(), p->EdDAC_VMax->text()}),
                 QStringList({"5000", "500", "4500"}));
    }

    // The checks of "Изменить" in their order, each failing one marking its fields,
    // then the change: the sensor and the General page's box hold the new password.
    void changePassword()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor1));
        QVERIFY(!PollEnabled);  // nothing live on this page
        TFPwdChange *d = FPwdChange;
        const QString fresh = QStringLiteral("q7Zx");

        QVERIFY(inDialog(d, page()->MBtnPwdChange, d->MBtnCancel, [&] {
            // Shown hidden and empty; the box shows and hides the characters.
            QVERIFY(d->ChBPwdHide->checked());
            QCOMPARE(d->EdCurPwd->echoMode(), QLineEdit::Password);
            click(d->ChBPwdHide);
            for (QLineEdit *ed : {d->EdCurPwd, d->EdNewPwd, d->EdNewPwdConform})
                QCOMPARE(ed->echoMode(), QLineEdit::Normal);
            click(d->ChBPwdHide);
            QCOMPARE(d->EdNewPwdConform->echoMode(), QLineEdit::Password);

            struct Case {
                const char *cur, *fresh, *confirm;
                QString status;
                QList<QLineEdit *> marked;
                bool sentCheck;  // the current password went to the sensor
            };
            const QString curFail = QStringLiteral("Текущий пароль неверный");
            const Case cases[] = {
                {"000", "1111", "1111", curFail, {d->EdCurPwd}, false},
                // Unequal is reported before the length.
                {"0000", "111", "1112", QStringLiteral("Пароли не совпадают"), {d->EdNewPwd, d->EdNewPwdConform}, false},
                // A Cyrillic letter makes five bytes.
                {"0000", "11Ж1", "11Ж1", QStringLiteral("Пароль должен состоять из 4-х символов"), {d->EdNewPwd}, false},
                {"9999", "q7Zx", "q7Zx", curFail, {d->EdCurPwd}, true},
            };
            for (const Case &c : cases) {
                for (QLineEdit *ed : {d->EdCurPwd, d->EdNewPwd, d->EdNewPwdConform}) Style::setErrorMark(ed, false);
                d->EdCurPwd->setText(QString::fromUtf8(c.cur));
                d->EdNewPwd->setText(QString::fromUtf8(c.fresh));
                d->EdNewPwdConform->setText(QString::fromUtf8(c.confirm));
                const int checks = countOf(rig, 0xAA);
                click(d->MBtnChange);
                QCOMPARE(status(), c.status);
                for (QLineEdit *ed : {d->EdCurPwd, d->EdNewPwd, d->EdNewPwdConform})
                    QVERIFY2(Style::hasErrorMark(ed) == c.marked.contains(ed), qPrintable(ed->objectName()));
                QCOMPARE(countOf(rig, 0xAA), checks + (c.sentCheck ? 1 : 0));
                QCOMPARE(countOf(rig, 0xAB), 0);
            }
            QCOMPARE(sensorPassword(rig, 1), QStringLiteral("0000"));

            // A key in the confirmation clears both new-password marks, not the current one.
            Style::setErrorMark(d->EdNewPwd, true);
            Style::setErrorMark(d->EdNewPwdConform, true);
            QTest::keyClick(d->EdNewPwdConform, Qt::Key_End);
            QVERIFY(!Style::hasErrorMark(d->EdNewPwd) && !Style::hasErrorMark(d->EdNewPwdConform));
            QVERIFY(Style::hasErrorMark(d->EdCurPwd));
            QTest::keyClick(d->EdCurPwd, Qt::Key_End);
            QVERIFY(!Style::hasErrorMark(d->EdCurPwd));

            d->EdCurPwd->setText(QStringLiteral("0000"));
            d->EdNewPwd->setText(fresh);
            d->EdNewPwdConform->setText(fresh);
            click(d->MBtnChange);
            QCOMPARE(status(), QStringLiteral("Новый пароль сохранен!"));
        }));
        QCOMPARE(sensorPassword(rig, 1), fresh);
        QCOMPARE(FMain->General()->EdDUTPwd->text(), fresh);

        // Opened again: empty, hidden, unmarked.
        QVERIFY(inDialog(d, page()->MBtnPwdChange, d->MBtnCancel, [&] {
            QVERIFY(d->ChBPwdHide->checked());
            for (QLineEdit *ed : {d->EdCurPwd, d->EdNewPwd, d->EdNewPwdConform}) {
                QVERIFY(ed->text().isEmpty());
                QCOMPARE(ed->echoMode(), QLineEdit::Password);
                QVERIFY(!Style::hasErrorMark(ed));
            }
        }));
        checkNoPasswordTrace(rig, {fresh, QStringLiteral("9999")});
    }

    // The change opens with the current password typed in the dialog, not with the
    // General page's box: a box holding another password neither refuses the change
    // nor turns red. A wrong current password is the dialog's own refusal.
    void changeAuthenticatesWithTheDialogsPassword()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        QVERIFY(rig.sim.command("set 1 password 1234").startsWith("ok"));
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor1));
        QLineEdit *box = FMain->General()->EdDUTPwd;
        box->setText(QStringLiteral("0000"));
        TFPwdChange *d = FPwdChange;
        QVERIFY(inDialog(d, page()->MBtnPwdChange, d->MBtnCancel, [&] {
            d->EdCurPwd->setText(QStringLiteral("4321"));
            d->EdNewPwd->setText(QStringLiteral("5678"));
            d->EdNewPwdConform->setText(QStringLiteral("5678"));
            click(d->MBtnChange);
            QCOMPARE(status(), QStringLiteral("Текущий пароль неверный"));
            QVERIFY(Style::hasErrorMark(d->EdCurPwd));
            QCOMPARE(countOf(rig, 0xAB), 0);

            d->EdCurPwd->setText(QStringLiteral("1234"));
            click(d->MBtnChange);
            QCOMPARE(status(), QStringLiteral("Новый пароль сохранен!"));
        }));
        QCOMPARE(sensorPassword(rig, 1), QStringLiteral("5678"));
        QCOMPARE(box->text(), QStringLiteral("5678"));
        QVERIFY(box->styleSheet().isEmpty());  // not marked as a refused password
        QCOMPARE(countOf(rig, 0xAA), 2);         // one check per click: 4321, then 1234
    }

    // A dialog button clicked while another exchange waits for its answer: the dialog
    // opens once that exchange is over, never inside it (where its own buttons would
    // wait on it for as long as it is shown). A click on "Изменить" during a foreign
    // exchange is carried out after it, not lost.
    void dialogsOpenOutsideAnExchange_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Изменить пароль") << 0;
        QTest::newRow("Сброс пароля") << 1;
        QTest::newRow("Обновление ПО") << 2;
    }
    void dialogsOpenOutsideAnExchange()
    {
        QFETCH(int, which);
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor1));
        QVERIFY(rig.sim.command("fault 1 raw_freq late 0 delay=80").startsWith("ok"));
        ServicePage *p = page();
        TMyBCP *const openers[] = {p->MBtnPwdChange, p->MBtnResetPwd, p->MBtnFwUpd};
        QDialog *const dialogs[] = {FPwdChange, FMasterPwd, FFWUpd};
        QDialog *dialog = dialogs[which];

        // One foreign exchange: the data log's reading, say. The click lands inside it.
        bool clickedBusy = false;
        QTimer::singleShot(40, p, [&] {
            clickedBusy = PortBusy;
            click(openers[which]);
        });
        bool shown = false, busyWhenShown = true, changeClickedBusy = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (shown || !dialog->isVisible()) return;
            shown = true;
            busyWhenShown = PortBusy;
            if (which == 0) {
                FPwdChange->EdCurPwd->setText(QStringLiteral("0000"));
                FPwdChange->EdNewPwd->setText(QStringLiteral("2580"));
                FPwdChange->EdNewPwdConform->setText(QStringLiteral("2580"));
                // "Изменить" pressed while another reading waits: it runs after it.
                QTimer::singleShot(40, FPwdChange, [&] {
                    changeClickedBusy = PortBusy;
                    click(FPwdChange->MBtnChange);
                });
                DUT->ReadRawFreq();
                QTest::qWaitFor([&] { return sensorPassword(rig, 1) == QStringLiteral("2580"); }, 5000);
            }
            dialog->reject();
        });
        watch.start(10);
        QVERIFY(DUT->ReadRawFreq());
        QVERIFY(clickedBusy);
        QTRY_VERIFY_WITH_TIMEOUT(shown, 5000);
        QVERIFY(!busyWhenShown);
        if (which == 0) {
            QVERIFY(changeClickedBusy);  // the click did land inside the foreign exchange
            QCOMPARE(sensorPassword(rig, 1), QStringLiteral("2580"));
            QCOMPARE(status(), QStringLiteral("Новый пароль сохранен!"));
        }
    }

    // The master password: refused without an exchange when short or not a number,
    // refused by the sensor when wrong; accepted, the sensor has its factory password
    // and the General page's box the factory password of the program's settings.
    void masterReset()
    {
        GuiRig rig;
        QFile ini(rig.dir() + QStringLiteral("/fls.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Sensor]\nFactoryPassword=2468\n");
        ini.close();
        FlsSettings::load();
        QVERIFY(rig.startSim());
        for (const char *set : {"set 1 master_password 7531", "set 1 factory_password 2468", "set 1 password 5555"})
            QVERIFY(rig.sim.command(QString::fromLatin1(set)).startsWith("ok"));
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor1));
        TFMasterPwd *d = FMasterPwd;

        QVERIFY(inDialog(d, page()->MBtnResetPwd, d->MBtnCancel, [&] {
            QVERIFY(d->ChBPwdHide->checked());
            QCOMPARE(d->EdMasterPwd->echoMode(), QLineEdit::Password);
            // Typed letters do not get in.
            QTest::keyClicks(d->EdMasterPwd, "7a5");
            QCOMPARE(d->EdMasterPwd->text(), QStringLiteral("75"));

            const struct {
                const char *pwd;
                QString status;
                int sent;
            } cases[] = {
                {"75", QStringLiteral("Пароль должен состоять из 4-х символов"), 0},
                {"75a1", QStringLiteral("Пароль содержит ошибочные символы"), 0},  // as pasted
                {"1111", QStringLiteral("Неверный мастер-пароль"), 1},
            };
            for (const auto &c : cases) {
                Style::setErrorMark(d->EdMasterPwd, false);
                d->EdMasterPwd->setText(QString::fromLatin1(c.pwd));
                const int before = countOf(rig, 0xAC);
                click(d->MBtnChange);
                QCOMPARE(status(), c.status);
                QCOMPARE(Style::hasErrorMark(d->EdMasterPwd), c.sent == 0);
                QCOMPARE(countOf(rig, 0xAC), before + c.sent);
            }
            QCOMPARE(sensorPassword(rig, 1), QStringLiteral("5555"));
            Style::setErrorMark(d->EdMasterPwd, true);
            QTest::keyClick(d->EdMasterPwd, Qt::Key_Backspace);
            QVERIFY(!Style::hasErrorMark(d->EdMasterPwd));

            d->EdMasterPwd->setText(QStringLiteral("7531"));
            click(d->MBtnChange);
            QCOMPARE(status(), QStringLiteral("Пароль пользователя сброшен"));
        }));
        QCOMPARE(sensorPassword(rig, 1), QStringLiteral("2468"));
        QCOMPARE(FMain->General()->EdDUTPwd->text(), QStringLiteral("2468"));
        checkNoPasswordTrace(rig, {QStringLiteral("7531")});
    }

    // Cancelled, the factory reset sends nothing; confirmed, the sensor is back at its
    // factory settings and speed and the link follows it: the restart goes through.
    void factoryResetAndRestart()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        QVERIFY(rig.sim.command("set 3 filter_seconds 33").startsWith("ok"));
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor3));
        FMain->General()->EdDUTPwd->setText(QStringLiteral("4321"));
        const int requests = rig.sim.requests().size();
        {
            MessageAnswer cancel(false);
            click(page()->MBtnDefault);
            QCOMPARE(cancel.text,
                     QStringLiteral("Настройки датчика будут сброшены до заводского состояния. Продолжить?"));
        }
        QCOMPARE(rig.sim.requests().size(), requests);
        QCOMPARE(FMyMsgDlg->message().OkCaption, QStringLiteral("Сбросить"));
        QCOMPARE(FMyMsgDlg->message().CancelCaption, QStringLiteral("Отменить"));
        {
            MessageAnswer confirm(true);
            click(page()->MBtnDefault);
        }
        QCOMPARE(status(), QStringLiteral("Сброс настроек - ОК!"));
        QCOMPARE(rig.sim.sensorField(3, "filter_seconds").toInt(), 10);
        QCOMPARE(rig.sim.sensorField(3, "speed").toInt(), 19200);
        QCOMPARE(DUT->Baud, 19200);

        const int powerOns = rig.sim.sensorField(3, "journal").toObject()["power_on_count"].toInt();
        click(page()->MBtnRestartDUT);
        QCOMPARE(status(), QStringLiteral("Команда на перезагрузку отправлена"));
        QCOMPARE(rig.sim.sensorField(3, "journal").toObject()["power_on_count"].toInt(), powerOns + 1);

        // A wrong settings password: the reset is refused and says so.
        FMain->General()->EdDUTPwd->setText(QStringLiteral("1111"));
        {
            MessageAnswer confirm(true);
            click(page()->MBtnDefault);
        }
        QCOMPARE(status(), QStringLiteral("Ошибка сброса настроек!"));
    }

    // After a factory reset the General page shows the sensor's factory settings, the
    // speed among them: saving only a new output interval sends that interval and not
    // the speed the sensor had before.
    void factoryResetRefreshesTheGeneralPage()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        for (const char *set : {"set 1 speed 38400", "set 1 output_interval 5", "set 1 freq_out_max 1500"})
            QVERIFY(rig.sim.command(QString::fromLatin1(set)).startsWith("ok"));
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor1));
        GeneralPage *g = FMain->General();
        QCOMPARE(g->ComboComPortSpeed->currentText(), QStringLiteral("38400"));
        QCOMPARE(g->BCTBOutInterval->value(), 5);
        {
            MessageAnswer confirm(true);
            click(page()->MBtnDefault);
        }
        QCOMPARE(status(), QStringLiteral("Сброс настроек - ОК!"));
        QCOMPARE(g->ComboComPortSpeed->currentText(), QStringLiteral("19200"));
        QCOMPARE(g->BCTBOutInterval->value(), 0);
        QCOMPARE(g->BCTBOutFreqMax->value(), 2000);

        click(FMain->PageButton(pgGeneral));
        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy && FMain->NB1->currentIndex() == pgGeneral, 5000);
        g->BCTBOutInterval->setValue(7);
        click(g->MBtnParamSave);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Параметры сохранены"), 5000);
        QCOMPARE(rig.sim.sensorField(1, "output_interval").toInt(), 7);
        QCOMPARE(rig.sim.sensorField(1, "speed").toInt(), 19200);
        QCOMPARE(rig.sim.sensorField(1, "freq_out_max").toInt(), 2000);
        QCOMPARE(countOf(rig, 0xB1), 0);
    }

    // The analog output: the sensor's rules before anything is sent, the marks of the
    // refused fields, each going away when that field is edited, and the write.
    void analogOutput()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor1));
        ServicePage *p = page();
        QLineEdit *const vdd = p->EdDAC_Vdd, *const vmin = p->EdDAC_VMin, *const vmax = p->EdDAC_VMax;

        const struct {
            const char *vdd, *vmin, *vmax;
            QList<QLineEdit *> marked;  // none: accepted
        } cases[] = {
            {"5000", "500", "4500", {}},
            {"5000", "501", "1500", {vdd, vmin, vmax}},  // span 999
            {"4499", "500", "3500", {vdd, vmin, vmax}},
            {"5501", "500", "3500", {vdd, vmin, vmax}},
            {"5000", "500", "5000", {vdd, vmin, vmax}},  // VMax = Vdd
            {"5000", "3500", "500", {vdd, vmin, vmax}},  // VMin above VMax
            // Not a number: the first of Vdd, VMax, VMin alone.
            {"", "", "", {vdd}},
            {"5000", "", "", {vmax}},
            {"5000", "", "4500", {vmin}},
        };
        for (const auto &c : cases) {
            for (QLineEdit *ed : {vdd, vmin, vmax}) Style::setErrorMark(ed, false);
            vdd->setText(QString::fromLatin1(c.vdd));
            vmin->setText(QString::fromLatin1(c.vmin));
            vmax->setText(QString::fromLatin1(c.vmax));
            const int writes = countOf(rig, 0xB8);
            click(p->MBtnDAC_Save);
            const QString what = QStringLiteral("%1/%2/%3").arg(c.vdd, c.vmin, c.vmax);
            QVERIFY2(status() == (c.marked.isEmpty() ? QStringLiteral("Параметры сохранены") : kParamErr),
                     qPrintable(what + QStringLiteral(": ") + status()));
            for (QLineEdit *ed : {vdd, vmin, vmax})
                QVERIFY2(Style::hasErrorMark(ed) == c.marked.contains(ed), qPrintable(what + ed->objectName()));
            QCOMPARE(countOf(rig, 0xB8), writes + (c.marked.isEmpty() ? 1 : 0));
        }

        // Each refused field is cleared by editing it, and only it.
        vdd->setText(QStringLiteral("5600"));
        vmin->setText(QStringLiteral("500"));
        click(p->MBtnDAC_Save);
        QVERIFY(Style::hasErrorMark(vdd) && Style::hasErrorMark(vmin) && Style::hasErrorMark(vmax));
        QTest::keyClick(vmin, Qt::Key_Backspace);
        QVERIFY(!Style::hasErrorMark(vmin));
        QVERIFY(Style::hasErrorMark(vdd) && Style::hasErrorMark(vmax));
        QTest::keyClick(vmax, Qt::Key_Backspace);
        QVERIFY(!Style::hasErrorMark(vmax) && Style::hasErrorMark(vdd));

        vdd->setText(QStringLiteral("5500"));
        vmin->setText(QStringLiteral("1000"));
        vmax->setText(QStringLiteral("4000"));
        click(p->MBtnDAC_Save);
        QCOMPARE(status(), QStringLiteral("Параметры сохранены"));
        // Saved: no field stays marked as refused (Vdd was never typed in again).
        QVERIFY(!Style::hasErrorMark(vdd) && !Style::hasErrorMark(vmin) && !Style::hasErrorMark(vmax));
        const QJsonObject dac = rig.sim.sensorField(1, "dac").toObject();
        QCOMPARE(dac["vdd"].toInt(), 5500);
        QCOMPARE(dac["vmin"].toInt(), 1000);
        QCOMPARE(dac["vmax"].toInt(), 4000);

        // The sensor refuses a wrong settings password: nothing is written.
        FMain->General()->EdDUTPwd->setText(QStringLiteral("1111"));
        vdd->setText(QStringLiteral("5200"));
        click(p->MBtnDAC_Save);
        QCOMPARE(status(), QStringLiteral("Ошибка сохранения параметров"));
        QCOMPARE(rig.sim.sensorField(1, "dac").toObject()["vdd"].toInt(), 5500);
        QCOMPARE(p->LbDACSource->text(), QStringLiteral("Датчик не сообщает эти значения: они не прочитаны из датчика"));
        FMain->General()->EdDUTPwd->setText(QStringLiteral("0000"));
        click(p->MBtnDAC_Save);
        QCOMPARE(p->LbDACSource->text(), QStringLiteral("Значения записаны в датчик"));

        // Another sensor: what was written to the first is not shown as this one's.
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 5000));
        QVERIFY(rig.connectLine(kLineSensor3));
        QCOMPARE(QStringList({vdd->text(), vmin->text(), vmax->text()}), QStringList({"5000", "500", "4500"}));
        QCOMPARE(p->LbDACSource->text(), QStringLiteral("Датчик не сообщает эти значения: они не прочитаны из датчика"));
    }
    // "Применить профиль": the file chosen, the differences shown and confirmed, the
    // report of what was written and read back; the sensor holds the profile, its
    // journal records carry the new settings, and the General page shows them.
    void applyProfile()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor1));
        Profile::SensorProfile p;
        p.SerialNumber = 777;
        p.Firmware = QStringLiteral("1.2.300");
        p.Saved = QDateTime::currentDateTime();
        p.OutMode = 2;
        p.OutInterval = 7;
        p.FilterSec = 15;
        p.FreqOutMax = 1800;
        p.PullUp = true;
        p.AvgDelta = 1000;  // the sensor's already
        p.Table = {{0, 30}, {40, 500}, {80, 1000}};
        const QString file = rig.dir() + QStringLiteral("/profile.json");
        QCOMPARE(Profile::SaveFile(file, p), QString());

        // The open dialog, then the diff (confirmed), then the report (closed).
        QStringList diffFields, outcomes;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *open = qobject_cast<QFileDialog *>(w); open && open->isVisible()) {
                open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
                static_cast<QDialog *>(open)->accept();
            } else if (auto *d = qobject_cast<TFProfileDiff *>(w); d && d->isVisible()) {
                QStringList &list = d->MBtnApply->isVisible() ? diffFields : outcomes;
                const int col = d->MBtnApply->isVisible() ? 0 : 3;
                for (int r = 0; r < d->STGFields->rowCount(); ++r) list << d->STGFields->item(r, col)->text();
                click(d->MBtnApply->isVisible() ? d->MBtnApply : d->MBtnCancel);
            }
        });
        answer.start(20);
        const int avgDeltaReads = countOf(rig, 0xB3);
        click(page()->MBtnProfileApply);
        QTRY_VERIFY_WITH_TIMEOUT(!outcomes.isEmpty() && !QApplication::activeModalWidget(), 20000);
        answer.stop();
        // The sensor is read twice: for the diff the user confirmed (written from as it
        // stands, not read a second time) and back after the writes.
        QCOMPARE(countOf(rig, 0xB3) - avgDeltaReads, 2);

        QCOMPARE(diffFields, (QStringList{"Режим выдачи", "Интервал выдачи", "Время фильтрации, с",
                                          "Максимум частотного выхода, Гц", "Подтяжка частотного выхода",
                                          "Тарировочная таблица"}));
        const QString written = QStringLiteral("записано, прочитано обратно - совпадает");
        QCOMPARE(outcomes, (QStringList{written, written, written, written, written, "без изменений", written}));
        QCOMPARE(status(), QStringLiteral("Профиль применен: датчик прочитан обратно и совпадает с профилем"));
        // The summary stays: no poll's message takes its place on the next ticks.
        QTest::qWait(2300);
        QCOMPARE(status(), QStringLiteral("Профиль применен: датчик прочитан обратно и совпадает с профилем"));

        QCOMPARE(rig.sim.sensorField(1, "output_mode").toInt(), 2);
        QCOMPARE(rig.sim.sensorField(1, "freq_pull_up").toBool(), true);
        QCOMPARE(rig.sim.sensorField(1, "tarir").toObject()["count"].toInt(), 3);
        // The parameters records carry what the sensor has after each write, not what
        // the General page showed before the apply.
        QList<QByteArray> params;
        for (const QByteArray &rec : journalRecords(dumpedSensor(rig.sim.dump())))
            if (quint8(rec.at(10)) == 7) params << rec.mid(11, 5);
        QCOMPARE(params, (QList<QByteArray>{QByteArray::fromHex("2205 0A07D0"), QByteArray::fromHex("2207 0A07D0"),
                                           QByteArray::fromHex("2207 0F0708")}));
        GeneralPage *g = FMain->General();
        QCOMPARE(g->ComboOutMode->currentIndex(), 2);
        QCOMPARE(g->BCTBOutInterval->value(), 7);
        QCOMPARE(g->BCTBAverageInterval->value(), 15);
        QCOMPARE(g->BCTBOutFreqMax->value(), 1800);
        QVERIFY(g->ChBFreqPull->checked());
    }

    // Two tables alike in count and in their first and last rows: the diff names the
    // row that differs, and "Таблицы" shows both side by side with that row marked.
    // The heading names the profile's source and warns of another firmware.
    void tableDifferenceIsShown()
    {
        QJsonObject bus = defaultBus();
        QJsonArray sensors = bus["sensors"].toArray();
        QJsonObject one = sensors[0].toObject();
        one["tarir"] = QJsonObject{{"lines", QJsonArray{QJsonArray{0, 30}, QJsonArray{40, 500}, QJsonArray{80, 1000}}}};
        sensors[0] = one;
        bus["sensors"] = sensors;
        GuiRig rig;
        QVERIFY(rig.startSim(bus));
        rig.createForms();
        QVERIFY(enterService(rig, kLineSensor1));
        Profile::SensorProfile p;
        p.SerialNumber = 777;
        p.Firmware = QStringLiteral("9.9.9-") + QString(60, QLatin1Char('x'));
        p.Saved = QDateTime(QDate(2026, 12, 18), QTime(9, 15));
        p.OutMode = 1;
        p.OutInterval = 5;
        p.FilterSec = 10;
        p.FreqOutMax = 2000;
        p.AvgDelta = int(rig.sim.sensorField(1, "avg_delta").toInt(1000));
        p.PullUp = rig.sim.sensorField(1, "freq_pull_up").toBool();
        p.Table = {{0, 30}, {40, 600}, {80, 1000}};
        const QString file = rig.dir() + QStringLiteral("/profile.json");
        QCOMPARE(Profile::SaveFile(file, p), QString());

        QString tableCell, heading;
        QList<int> marked;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *open = qobject_cast<QFileDialog *>(w); open && open->isVisible()) {
                open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
                static_cast<QDialog *>(open)->accept();
            } else if (auto *d = qobject_cast<TFProfileDiff *>(w); d && d->isVisible() && tableCell.isEmpty()) {
                for (int r = 0; r < d->STGFields->rowCount(); ++r)
                    if (d->STGFields->item(r, 0)->text() == QStringLiteral("Тарировочная таблица"))
                        tableCell = d->STGFields->item(r, 2)->text();
                heading = d->LbSource->text();
                QVERIFY(d->MBtnTables->isVisible());
                // Queued: the view is modal, and this timer cannot fire inside itself.
                QMetaObject::invokeMethod(d, [d] { click(d->MBtnTables); }, Qt::QueuedConnection);
            } else if (w && w->objectName() == QStringLiteral("FProfileTables")) {
                auto *grid = w->findChild<QTableWidget *>(QStringLiteral("STGTables"));
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (grid->item(r, 1)->background().color() == QColor(255, 198, 198)) marked << r + 1;
                static_cast<QDialog *>(w)->accept();
            } else if (auto *d2 = qobject_cast<TFProfileDiff *>(w); d2 && d2->isVisible()) {
                click(d2->MBtnCancel);
            }
        });
        answer.start(20);
        click(page()->MBtnProfileApply);
        QTRY_VERIFY_WITH_TIMEOUT(!tableCell.isEmpty() && !marked.isEmpty() && !QApplication::activeModalWidget(), 20000);
        answer.stop();
        QVERIFY2(tableCell.endsWith(QStringLiteral("отличаются строки 2")), qPrintable(tableCell));
        QCOMPARE(marked, QList<int>{2});
        QVERIFY2(heading.contains(QStringLiteral("сохранен 18.12.2026 09:15")), qPrintable(heading));
        QVERIFY(heading.contains(QStringLiteral("отличается от ПО")));
        QCOMPARE(rig.sim.sensorField(1, "tarir").toObject()["lines"].toArray()[1].toArray()[1].toInt(), 500);  // cancelled
    }
};

QTEST_MAIN(TestServicePage)
#include "tst_service_page.moc"
