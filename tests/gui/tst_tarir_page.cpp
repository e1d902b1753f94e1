// The Tarir page against the simulator: the live level and rows appended from it while
// the tank fills, editing the grid, the checks before a write, the write and the read
// back, a transfer cut by a lost answer, and the curve beside the grid.
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "language.h"
#include "level_percent.h"
#include "uresstr.h"

#include "controls/group_panel.h"
#include "controls/BCTrackbarUpdown.h"
#include "controls/FlashProgressBar.h"
#include "controls/MyBCP.h"
#include "controls/image_list.h"
#include "controls/MyChBox.h"
#include "controls/chart_level_bar.h"
#include "controls/form_kit.h"
#include "controls/style.h"
#include "controls/tarir_curve.h"
#include "controls/tarir_grid.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/pages/tarir_page.h"
#include "records.h"
#include "tarir_report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QPrintPreviewWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

TarirPage *page() { return static_cast<TarirPage *>(FMain->Page(pgTarir)); }
QString status() { return FMain->LbStatusBar->text(); }

Tarir::TableRows tableRows(int n, int volumeStep = 10)
{
    Tarir::TableRows rows;
    for (int i = 0; i < n; ++i) rows.push_back({QString::number(i * volumeStep), QString::number(30 + 400 * i)});
    return rows;
}

// The requests of the given command since request number `from`.
QList<QByteArray> requestsOf(SimProcess &sim, quint8 command, int from = 0)
{
    QList<QByteArray> out;
    const QList<QByteArray> all = sim.requests();
    for (int i = from; i < all.size(); ++i)
        if (quint8(all[i][2]) == command) out << all[i];
    return out;
}

// Answers the page's file dialog (made on the first click) as a user does: the name
// typed into its name field, then its button. Lives for one dialog.
class FileAnswer {
public:
    FileAnswer(QFileDialog *TarirPage::*dialog, const QString &path)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, dialog, path] {
            QFileDialog *d = page()->*dialog;
            if (!d || !d->isVisible()) return;
            timer_.stop();
            shown = true;
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog *>(d)->accept();
        });
        timer_.start(20);
    }
    bool shown = false;

private:
    QTimer timer_;
};

// The grid filled from outside its own paths (any content, any count).
void fillGrid(const Tarir::TableRows &rows)
{
    TarirGrid *g = page()->STGTarTbl;
    g->setRowCount(0);
    for (const Tarir::TableRow &r : rows) {
        g->setRowCount(g->rowCount() + 1);
        g->SetCell(g->rowCount(), 1, r.Volume);
        g->SetCell(g->rowCount(), 2, r.Value);
    }
}

bool enterTarir(GuiRig &rig)
{
    if (!rig.connectLine(kLineSensor1)) return false;
    click(FMain->PageButton(pgTarir));
    return QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgTarir && PollEnabled && !PortBusy; }, 10000);
}

} // namespace

class TestTarirPage : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    // The tank fills (the level script rises): each append takes the N the caption
    // shows, the volume grows by the step, and the level bar and its labels follow.
    void appendWhileTankFills()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        QCOMPARE(p->STGTarTbl->Rows(), (Tarir::TableRows{{"0", "30"}}));
        QVERIFY(p->ChBoxTarirLevelN->checked());
        p->BCTBTarirStep->setValue(7);

        QList<int> values;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(QTest::qWaitFor([&] { return !values.isEmpty() ? int(p->LiveLevel().value().N) > values.last() : true; }, 5000));
            const QString caption = p->ChBoxTarirLevelN->caption();
            click(p->MBtnTarirAdd);
            QCOMPARE(status(), QStringLiteral("Строка добавлена"));
            const int n = p->STGTarTbl->DataRows();
            QCOMPARE(n, i + 2);
            QCOMPARE(p->STGTarTbl->Cell(n, 1), QString::number(7 * (i + 1)));
            QCOMPARE(QStringLiteral("Уровень (N) : ") + p->STGTarTbl->Cell(n, 2), caption);
            values << p->STGTarTbl->Cell(n, 2).toInt();
        }
        QVERIFY(values[0] < values[1] && values[1] < values[2]);
        // The percent once five readings have told the stability.
        QVERIFY(QTest::qWaitFor([p] { return p->Chart2->hasBar(); }, 8000));
        QCOMPARE(p->LbLevelProcTarir->text(), QString::number(LevelPercent(p->LiveLevel().value().N)) + QLatin1Char('%'));
        QCOMPARE(p->ChartTarir->Points().size(), 4);
        QVERIFY(p->LbTarirRawFreq->text().endsWith(QStringLiteral(" Гц")));

        // Frequency selected: the row takes the F of its caption.
        click(p->ChBoxTarirFreqF);
        QVERIFY(p->ChBoxTarirFreqF->checked() && !p->ChBoxTarirLevelN->checked());
        const QString caption = p->ChBoxTarirFreqF->caption();
        click(p->MBtnTarirAdd);
        QCOMPARE(QStringLiteral("Частота (F) : ") + p->STGTarTbl->Cell(p->STGTarTbl->DataRows(), 2), caption);

        // An unstable level appends nothing.
        QVERIFY(rig.sim.command("set 1 stable false").startsWith("ok"));
        QVERIFY(QTest::qWaitFor([] { return !DUT->FreqStable && !PortBusy; }, 10000));
        const int rows = p->STGTarTbl->DataRows();
        click(p->MBtnTarirAdd);
        QCOMPARE(status(), QStringLiteral("Уровень не стабилен: датчик сообщает, что частота еще меняется"));
        QCOMPARE(p->STGTarTbl->DataRows(), rows);
        // Polling goes on after the refusal.
        QVERIFY(QTest::qWaitFor([] { return PollEnabled; }, 10000));
    }

    // A row records what was measured just now, or nothing, and says why: an empty grid
    // starts at volume 0; no row while the sensor is not calibrated on both points,
    // while the level lies outside them, or once the sensor has stopped answering
    // (the panel then turns grey).
    void appendRecordsOnlyWhatWasMeasured()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        QVERIFY(rig.sim.command("set 1 stable true").startsWith("ok"));
        QVERIFY(QTest::qWaitFor([] { return DUT->FreqStable && !PortBusy; }, 10000));
        p->STGTarTbl->SetRows({{"", ""}});
        click(p->MBtnTarirAdd);
        QCOMPARE(status(), QStringLiteral("Строка добавлена"));
        QCOMPARE(p->STGTarTbl->Rows(), (Tarir::TableRows{{"0", QString::number(p->LiveLevel().value().N)}}));

        // Entering the page again reads the calibration state.
        const auto reenter = [] {
            QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 5000));
            click(FMain->PageButton(pgTarir));
            QVERIFY(QTest::qWaitFor([] { return PollEnabled && !PortBusy; }, 10000));
        };
        const auto refused = [&](const QString &why) {
            const Tarir::TableRows before = p->STGTarTbl->Rows();
            click(p->MBtnTarirAdd);
            QCOMPARE(status(), why);
            QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusError));
            QCOMPARE(p->STGTarTbl->Rows(), before);
        };
        QVERIFY(rig.sim.command("set 1 calibration.state 1").startsWith("ok"));
        reenter();
        refused(QStringLiteral("Строка не добавлена: датчик не откалиброван по пустому и полному баку"));

        // 2 % and more below the full point: the level code says "above the full tank".
        QVERIFY(rig.sim.command("set 1 calibration.state 3").startsWith("ok"));
        QVERIFY(rig.sim.command("set 1 raw_freq 50000").startsWith("ok"));
        reenter();
        QVERIFY(QTest::qWaitFor([&] { return p->LiveLevel().value().N > 4095 && !PortBusy; }, 10000));
        refused(QStringLiteral("Строка не добавлена: уровень вне диапазона калибровки (N = %1)").arg(p->LiveLevel().value().N));

        QVERIFY(rig.sim.command("set 1 raw_freq 93000").startsWith("ok"));
        QVERIFY(QTest::qWaitFor([&] { return p->LiveLevel().value().N <= 4095 && !PortBusy; }, 10000));
        QVERIFY(rig.sim.command("fault 1 0x6E none").startsWith("ok"));
        QVERIFY(QTest::qWaitFor([&] { return FormKit::LabelColor(p->LbLevelProcTarir) == Style::clStale; }, 10000));
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 5000));
        refused(QStringLiteral("Строка не добавлена: нет текущих показаний датчика"));
        // The refusal stands: the polls that still fail do not write over it.
        QTest::qWait(2500);
        QCOMPARE(status(), QStringLiteral("Строка не добавлена: нет текущих показаний датчика"));
    }

    // Nothing of one sensor is shown as another's. The level panel is empty until five
    // readings tell the stability; the table read from sensor 1 is marked once sensor 3
    // is connected, and the use-table switch written to sensor 1 is unknown for sensor
    // 3 (no sensor reports it). Sensor 3 is not calibrated: its frequency is shown, no
    // level is (no made-up 2048 and 50 %), and no row can be added from it.
    void anotherSensorShowsNothingOfTheFirst()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        QVERIFY(rig.sim.command(R"(set 1 tarir {"lines": [[0, 30], [10, 900], [20, 1800]]})").startsWith("ok"));
        QVERIFY(rig.sim.command("set 3 calibration.state 0").startsWith("ok"));
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        QVERIFY(!p->Chart2->hasBar());
        QCOMPARE(p->LbLevelProcTarir->text(), QString());
        QVERIFY(p->ChBoxTarirLevelN->caption().startsWith(QStringLiteral("Уровень (N) : ")));
        QVERIFY(QTest::qWaitFor([p] { return p->Chart2->hasBar(); }, 8000));
        QVERIFY(p->LbLevelProcTarir->text().endsWith(QLatin1Char('%')));

        click(p->MBtnGetTarTbl);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Загрузка тарировочной таблицы - OK!"), 10000);
        const Tarir::TableRows table{{"0", "30"}, {"10", "900"}, {"20", "1800"}};
        QCOMPARE(p->STGTarTbl->Rows(), table);
        QVERIFY(p->ChBoxUseTarTbl->unknown());  // not written to sensor 1 yet
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 5000));
        click(p->ChBoxUseTarTbl);
        QTRY_VERIFY_WITH_TIMEOUT(p->ChBoxUseTarTbl->checked() && !p->ChBoxUseTarTbl->unknown(), 10000);
        QVERIFY(rig.sim.command("get 1 use_tarir_table").startsWith("ok true"));
        QVERIFY(!p->LbTarTblSource->isVisibleTo(p));

        QVERIFY(rig.connectLine(kLineSensor3));
        QCOMPARE(int(DUT->Address), 3);
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 5000));
        click(FMain->PageButton(pgTarir));
        QVERIFY(QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgTarir && PollEnabled && !PortBusy; }, 10000));
        QCOMPARE(p->STGTarTbl->Rows(), table);
        QVERIFY(p->LbTarTblSource->isVisibleTo(p));
        QCOMPARE(p->LbTarTblSource->text(), QStringLiteral("Таблица на экране получена от датчика, подключенного ранее"));
        QVERIFY(p->ChBoxUseTarTbl->unknown());
        QVERIFY(!p->ChBoxUseTarTbl->checked());

        // Well past five readings: the frequency, but never a level.
        QTest::qWait(5500);
        QTRY_VERIFY_WITH_TIMEOUT(p->LbTarirRawFreq->text().endsWith(QStringLiteral(" Гц")), 5000);
        QVERIFY(!p->LiveLevel());
        QVERIFY(!p->Chart2->hasBar());
        QCOMPARE(p->LbLevelProcTarir->text(), QString());
        QCOMPARE(p->ChBoxTarirLevelN->caption(), QStringLiteral("Уровень (N)"));
        QCOMPARE(p->ChBoxTarirFreqF->caption(), QStringLiteral("Частота (F)"));
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 5000));
        click(p->MBtnTarirAdd);
        QCOMPARE(status(), QStringLiteral("Строка не добавлена: датчик не откалиброван по пустому и полному баку"));
        QCOMPARE(p->STGTarTbl->Rows(), table);

        // The grid cleared: nothing of sensor 1 is left to mark.
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 5000));
        {
            MessageAnswer yes(true);
            click(p->MBtnClearTarTblPC);
        }
        QVERIFY(!p->LbTarTblSource->isVisibleTo(p));
    }

    // "Отмена" beside the progress bar stops a table write after the block under way:
    // no count is sent, the status line says what the sensor holds, and the button
    // goes with the progress bar.
    void cancelStopsTheWrite()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        Tarir::TableRows rows;
        for (int i = 0; i < Tarir::kMaxRows; ++i) rows.append({QString::number(i * 10), QString::number(30 + i * 30)});
        p->STGTarTbl->SetRows(rows);
        QVERIFY(!FMain->MBtnCancelOp->isVisible());
        const int before = rig.sim.requests().size();
        // Clicked from within the write's own waits, once two blocks have gone.
        bool shown = false;
        QTimer clicker;
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            if (requestsOf(rig.sim, 0x8C, before).size() < 2) return;
            clicker.stop();
            shown = FMain->MBtnCancelOp->isVisible();
            click(FMain->MBtnCancelOp);
        });
        clicker.start(20);
        click(p->MBtnTarTblWrite);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitFor([] { return !OperationRunning; }, 20000));
        QVERIFY2(status().startsWith(QStringLiteral("Запись тарировочной таблицы прервана после блока")), qPrintable(status()));
        QVERIFY(requestsOf(rig.sim, 0x8C, before).size() < Tarir::kMaxRows / 4);
        QVERIFY(requestsOf(rig.sim, 0x8F, before).isEmpty());
        QVERIFY(!FMain->MBtnCancelOp->isVisible());
    }

    // The selector shows the widest readings whole (N reaches 6000, F the frequency
    // maximum plus 100, 2147), inside its panel's frame, in both languages.
    void selectorCaptionsFit()
    {
        GuiRig rig;
        rig.createForms();
        TarirPage *p = page();
        FMain->NB1->setCurrentIndex(pgTarir);
        for (const char *lang : {"RU", "EN"}) {
            TLanguage::Apply(QString::fromLatin1(lang));
            QCoreApplication::processEvents();
            const QRect inside = p->BCPTarirBtn->contentsRect();
            for (TMyChBox *box : {p->ChBoxTarirLevelN, p->ChBoxTarirFreqF}) {
                box->setCaption((box == p->ChBoxTarirLevelN ? msg_dutcmd_leveln() + QStringLiteral("6000")
                                                             : msg_dutcmd_freqf() + QStringLiteral("2147")));
                QLabel *l = box->mlbl;
                QVERIFY2(l->x() + l->sizeHint().width() <= box->width(), qPrintable(QString::fromLatin1(lang) + l->text()));
                const QRect at(box->mapTo(p->BCPTarirBtn, QPoint(0, 0)), box->size());
                QVERIFY2(inside.contains(at), qPrintable(QStringLiteral("%1 %2 at %3..%4 in %5..%6")
                                                             .arg(QString::fromLatin1(lang), box->objectName())
                                                             .arg(at.left()).arg(at.right())
                                                             .arg(inside.left()).arg(inside.right())));
            }
        }
        TLanguage::Apply(QStringLiteral("RU"));
    }

    // Five equal raw frequencies make the level stable (green); the ring then follows a jump.
    void stabilityColours()
    {
        GuiRig rig;
        QJsonObject bus = defaultBus();
        QJsonArray sensors = bus["sensors"].toArray();
        QJsonObject s1 = sensors[0].toObject();
        s1.remove("level_script");
        s1["level"] = 2063;
        sensors[0] = s1;
        bus["sensors"] = sensors;
        QVERIFY(rig.startSim(bus));
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        QTRY_COMPARE_WITH_TIMEOUT(p->Chart2->barColor(), Style::clLevelStable, 8000);
        QCOMPARE(p->LbLevelProcTarir->palette().color(QPalette::WindowText), Style::clLevelStableText);
        QCOMPARE(p->LbLevelProcTarir->text(), QString::number(LevelPercent(p->LiveLevel().value().N)) + QLatin1Char('%'));
        QCOMPARE(p->ChBoxTarirLevelN->caption(), QStringLiteral("Уровень (N) : %1").arg(p->LiveLevel().value().N));
        QCOMPARE(p->LbTarirRawFreq->text(), QStringLiteral("%1 Гц").arg(DUT->RawFreq));
        // Half the tank by level code is not half by frequency: N comes from the
        // calibration frequencies, between the two ends.
        QVERIFY(p->LiveLevel().value().N > 1500 && p->LiveLevel().value().N < 2500);
        QVERIFY(rig.sim.command("set 1 level 3000").startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(p->Chart2->barColor(), Style::clLevelUnstable, 10000);
    }

    // Typing, the grid's own growth, insert and delete, and the erroneous-cell mark.
    void gridEditing()
    {
        GuiRig rig;
        rig.createForms();
        click(FMain->PageButton(pgTarir));
        TarirPage *p = page();
        TarirGrid *g = p->STGTarTbl;
        g->SetRows({{"10", ""}});
        // Only digits and backspace reach a cell, in the grid and in the cell editor.
        g->setCurrentCell(0, 2);
        QTest::keyClicks(g, "-a, ");
        QVERIFY(!g->findChild<QLineEdit *>());
        g->editItem(g->item(0, 2));
        QLineEdit *edit = g->findChild<QLineEdit *>();
        QVERIFY(edit);
        QTest::keyClicks(edit, "-4a,9 2");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_2);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(g->Cell(1, 2), QStringLiteral("492"));

        // Down on the last row grows the grid, numbered; not beyond 128 rows.
        g->setCurrentCell(0, 1);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->DataRows(), 2);
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("2"));
        g->SetRows(tableRows(128));
        g->setCurrentCell(127, 1);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->DataRows(), 128);
        g->setCurrentCell(5, 1);
        p->AddStrClick();
        QCOMPARE(g->DataRows(), 128);

        // Insert before row 3 of 5, then delete row 3 again: renumbered, content back.
        g->SetRows(tableRows(5));
        g->setCurrentCell(2, 1);
        p->AddStrClick();
        QCOMPARE(g->DataRows(), 6);
        QCOMPARE(g->Cell(3, 1), QString());
        QCOMPARE(g->item(5, 0)->text(), QStringLiteral("6"));
        {
            MessageAnswer yes(true);
            p->DelStrClick();
            QCOMPARE(yes.text, QStringLiteral("Удалить строку 3?"));
        }
        QCOMPARE(g->Rows(), tableRows(5));
        QCOMPARE(g->item(4, 0)->text(), QStringLiteral("5"));
        // The last row is never deleted, and nothing is asked.
        g->SetRows(tableRows(1));
        p->DelStrClick();
        QVERIFY(!FMyMsgDlg->isVisible());
        QCOMPARE(g->DataRows(), 1);

        // Appending without a sensor says so and changes nothing.
        click(p->MBtnTarirAdd);
        QCOMPARE(status(), QStringLiteral("Нет связи с датчиком."));
        QCOMPARE(g->DataRows(), 1);

        // Clearing the screen table leaves one numbered empty row, after the question.
        g->SetRows(tableRows(4));
        {
            MessageAnswer no(false);
            click(p->MBtnClearTarTblPC);
            QCOMPARE(no.text, QStringLiteral("Содержимое таблицы на экране будет очищено. Продолжить?"));
        }
        QCOMPARE(g->DataRows(), 4);
        {
            MessageAnswer yes(true);
            click(p->MBtnClearTarTblPC);
        }
        QCOMPARE(g->Rows(), (Tarir::TableRows{{"", ""}}));
        QCOMPARE(g->item(0, 0)->text(), QStringLiteral("1"));
    }

    // Grids that must not reach the sensor: the cell is marked, made current, and no
    // table frame is sent; a key press clears the mark.
    void writeRefusesBadGrid_data()
    {
        QTest::addColumn<Tarir::TableRows>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("message");
        // The refusal says which rule the cell broke.
        const auto errin = [](const char *why) { return QStringLiteral("Тарировочная таблица содержит ошибки: ") + QString::fromUtf8(why); };
        QTest::newRow("empty value") << Tarir::TableRows{{"0", "30"}, {"10", "40"}, {"20", ""}} << 3 << 2
                                     << errin("Строка 3, столбец 2: пустое значение");
        QTest::newRow("volume repeats") << Tarir::TableRows{{"0", "30"}, {"10", "40"}, {"10", "50"}} << 3 << 1
                                        << errin("Строка 3, столбец 1: объем должен возрастать");
        QTest::newRow("value repeats") << Tarir::TableRows{{"0", "30"}, {"10", "30"}, {"20", "40"}} << 2 << 2
                                       << errin("Строка 2, столбец 2: значение ДУТ должно возрастать");
        QTest::newRow("above 65535") << Tarir::TableRows{{"0", "30"}, {"70000", "40"}} << 2 << 1
                                     << errin("Строка 2, столбец 1: значение больше 65535");
        QTest::newRow("volume 60000") << Tarir::TableRows{{"0", "30"}, {"60000", "40"}} << 2 << 1
                                      << errin("Строка 2, столбец 1: объем должен быть меньше 60000");
        QTest::newRow("129 rows") << tableRows(129, 5) << 0 << 0 << QStringLiteral("Неверное количество записей в таблице");
        // The grid's first row alone (as it starts: nobody typed or read it).
        QTest::newRow("one row") << Tarir::TableRows{{"0", "30"}} << 0 << 0 << msg_mfsc_tartbl_linecntlow();
    }
    void writeRefusesBadGrid()
    {
        QFETCH(Tarir::TableRows, rows);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, message);
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        // 129 rows can only come from outside the grid's own paths.
        p->STGTarTbl->setRowCount(0);
        for (const Tarir::TableRow &r : rows) {
            p->STGTarTbl->setRowCount(p->STGTarTbl->rowCount() + 1);
            p->STGTarTbl->SetCell(p->STGTarTbl->rowCount(), 1, r.Volume);
            p->STGTarTbl->SetCell(p->STGTarTbl->rowCount(), 2, r.Value);
        }
        const int before = rig.sim.requests().size();
        click(p->MBtnTarTblWrite);
        QCOMPARE(status(), message);
        QCOMPARE(p->STGTarTbl->ErrRow(), row);
        QCOMPARE(p->STGTarTbl->ErrCol(), col);
        if (row) QCOMPARE(p->STGTarTbl->currentIndex(), p->STGTarTbl->model()->index(row - 1, col));
        QVERIFY(!OperationRunning);
        QTest::qWait(300);
        QVERIFY(requestsOf(rig.sim, 0x8C, before).isEmpty());
        QVERIFY(requestsOf(rig.sim, 0x8F, before).isEmpty());
        if (row) {
            QTest::keyClick(p->STGTarTbl, Qt::Key_5);
            QCOMPARE(p->STGTarTbl->ErrRow(), 0);
        }
    }

    // Nine rows go as three blocks and the count; read back, they fill a cleared grid.
    // The sensor's use of the table is switched on from the page. Each leaves its one
    // event in the rig's history, the table with its checksum.
    void writeThenReadBack()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        const Tarir::TableRows nine = tableRows(9);
        p->STGTarTbl->SetRows(nine);
        const int before = rig.sim.requests().size();
        click(p->MBtnTarTblWrite);
        QCOMPARE(status(), QStringLiteral("Запись тарировочной таблицы - OK!"));
        QVERIFY(!FMain->BGRAFlashProgressBar1->isVisible());
        QVERIFY(!OperationRunning);
        QList<int> starts;
        for (const QByteArray &r : requestsOf(rig.sim, 0x8C, before)) starts << quint8(r[3]);
        QCOMPARE(starts, (QList<int>{0, 4, 8}));
        const QList<QByteArray> count = requestsOf(rig.sim, 0x8F, before);
        QCOMPARE(count.size(), 1);
        QCOMPARE(quint8(count[0][3]), quint8(9));
        const QJsonObject tarir = rig.sim.sensorField(1, "tarir").toObject();
        QCOMPARE(tarir["count"].toInt(), 9);
        QCOMPARE(tarir["lines"].toArray()[8].toArray(), (QJsonArray{80, 30 + 3200}));
        const QString history = QDir(rig.dataDir()).filePath(QStringLiteral("records.sqlite"));
        const auto eventsOf = [&](Records::Kind kind) {
            Records::Query q;
            q.Type = kind;
            return Records::Store(history).Search(q);
        };
        const QVector<Records::Event> written = eventsOf(Records::Kind::TableWrite);
        QCOMPARE(written.size(), 1);
        QCOMPARE(written[0].Serial, DUT->SerialNumber);
        QCOMPARE(written[0].Details["count"].toInt(), 9);
        QCOMPARE(written[0].Details["rows"].toArray()[8].toArray(), (QJsonArray{80, 30 + 3200}));
        QCOMPARE(written[0].Details["checksum"].toString(), Tarir::ChecksumText(Tarir::TableChecksum(nine)));

        {
            MessageAnswer yes(true);
            click(p->MBtnClearTarTblPC);
        }
        const int beforeRead = rig.sim.requests().size();
        click(p->MBtnGetTarTbl);
        QCOMPARE(status(), QStringLiteral("Загрузка тарировочной таблицы - OK!"));
        QCOMPARE(p->STGTarTbl->Rows(), nine);
        QCOMPARE(requestsOf(rig.sim, 0x91, beforeRead).size(), 3);
        QCOMPARE(p->ChartTarir->Points().size(), 9);
        const QVector<Records::Event> read = eventsOf(Records::Kind::TableRead);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].Details["checksum"], written[0].Details["checksum"]);

        click(p->ChBoxUseTarTbl);
        QTRY_COMPARE(status(), QStringLiteral("Параметры сохранены"));
        QCOMPARE(rig.sim.sensorField(1, "use_tarir_table").toBool(), true);
        const QVector<Records::Event> settings = eventsOf(Records::Kind::Settings);
        QCOMPARE(settings.size(), 1);
        QCOMPARE(settings[0].Details["after"].toObject(), (QJsonObject{{"use_tarir", true}}));
    }

    // A block without an answer ends the write: no further block, no count, no
    // success; the sensor keeps its committed table. A sensor without a table says so
    // on a read, and the grid keeps its rows.
    void cutTransferAndNoTable()
    {
        GuiRig rig;
        NoReadRetries single;  // in the rig's folder, before the window reads Form.ini
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        p->STGTarTbl->SetRows(tableRows(9));
        QVERIFY(rig.sim.command("fault 1 0x8C none 1").startsWith("ok"));
        const int before = rig.sim.requests().size();
        click(p->MBtnTarTblWrite);
        QTRY_VERIFY(!OperationRunning);
        QCOMPARE(requestsOf(rig.sim, 0x8C, before).size(), 1);
        QVERIFY(requestsOf(rig.sim, 0x8F, before).isEmpty());
        QVERIFY(status() != QStringLiteral("Запись тарировочной таблицы - OK!"));
        QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusError));
        QCOMPARE(rig.sim.sensorField(1, "tarir").toObject()["count"].toInt(), 0);
        QCOMPARE(p->STGTarTbl->DataRows(), 9);

        // A block the sensor refuses ends the write as well, and says so.
        QVERIFY(rig.sim.command("fault 1 0x8C refuse 1").startsWith("ok"));
        const int beforeRefused = rig.sim.requests().size();
        click(p->MBtnTarTblWrite);
        QTRY_VERIFY(!OperationRunning);
        QCOMPARE(status(), QStringLiteral("Датчик отклонил команду"));
        QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusError));
        QCOMPARE(requestsOf(rig.sim, 0x8C, beforeRefused).size(), 1);
        QVERIFY(requestsOf(rig.sim, 0x8F, beforeRefused).isEmpty());

        MessageAnswer ok(true);
        click(p->MBtnGetTarTbl);
        QTRY_COMPARE(ok.text, QStringLiteral("Тарировочная таблица в датчик не загружена."));
        QCOMPARE(p->STGTarTbl->Rows(), tableRows(9));
        QVERIFY(requestsOf(rig.sim, 0x91, before).isEmpty());
    }

    // A read whose second block gets no answer does not leave a shorter table that
    // looks whole: the grid keeps what it had, and the error stands past the ticks.
    void lostBlockKeepsTheGrid()
    {
        GuiRig rig;
        NoReadRetries single;  // in the rig's folder, before the window reads Form.ini
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(enterTarir(rig));
        TarirPage *p = page();
        p->STGTarTbl->SetRows(tableRows(9));
        click(p->MBtnTarTblWrite);
        QTRY_VERIFY(!OperationRunning);
        QCOMPARE(status(), QStringLiteral("Запись тарировочной таблицы - OK!"));

        const Tarir::TableRows before = tableRows(20, 7);
        p->STGTarTbl->SetRows(before);
        QVERIFY(rig.sim.command("fault 1 0x91 none 1 skip=1").startsWith("ok"));
        const int mark = rig.sim.requests().size();
        click(p->MBtnGetTarTbl);
        QTRY_VERIFY(!OperationRunning);
        QCOMPARE(requestsOf(rig.sim, 0x91, mark).size(), 2);
        QCOMPARE(p->STGTarTbl->Rows(), before);
        QCOMPARE(status(), QStringLiteral("Ошибка в полученных данных"));
        QTest::qWait(3500);
        QCOMPARE(status(), QStringLiteral("Ошибка в полученных данных"));
        QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusError));
    }

    // The curve: a pair out of order is red, the live value marks the volume on it.
    // Export to each format and import of the file written: the same rows come back;
    // the name chosen is the name written.
    void exportImportRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xls") << QStringLiteral("table.xls");
        QTest::newRow("xlsx") << QStringLiteral("table.XLSX");
        QTest::newRow("csv") << QStringLiteral("table.csv");
        QTest::newRow("no extension: xls") << QStringLiteral("table");
    }
    void exportImportRoundTrip()
    {
        QFETCH(QString, name);
        GuiRig rig;
        rig.createForms();
        TarirPage *p = page();
        const Tarir::TableRows rows{{"0", "30"}, {"10", "45"}, {"59999", "65535"}};
        fillGrid(rows);
        const QString path = QDir(rig.dir()).filePath(name);
        {
            FileAnswer save(&TarirPage::SDTarTblExport, path);
            click(p->MBtnTarirExport);
            QVERIFY(save.shown);
        }
        QCOMPARE(status(), QStringLiteral("Экспорт таблицы в файл Excel - OK!"));
        QCOMPARE(FMain->StatusIcon(), 2);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(4);
        if (name.endsWith(QLatin1String(".csv")))
            QCOMPARE(head, QByteArray("0;30"));
        else
            QCOMPARE(head, QByteArray(name.endsWith(QLatin1String("XLSX")) ? "PK\x03\x04" : "\xD0\xCF\x11\xE0"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(rig.dir()).entryList({QStringLiteral("table*")}, QDir::Files), QStringList{name});

        fillGrid({{"1", "2"}});
        {
            FileAnswer open(&TarirPage::ODTarTblImport, path);
            click(p->MBtnTarirImport);
            QVERIFY(open.shown);
        }
        QCOMPARE(status(), QStringLiteral("Импорт таблицы - ОК!"));
        QCOMPARE(p->STGTarTbl->Rows(), rows);
    }

    // What export refuses before asking for a name: too few rows, and a cell that would
    // reach the file as a wrong number (the first bad cell is marked).
    void exportRefuses_data()
    {
        QTest::addColumn<Tarir::TableRows>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("message");
        const auto errin = [](const char *why) { return QStringLiteral("Тарировочная таблица содержит ошибки: ") + QString::fromUtf8(why); };
        QTest::newRow("one row") << Tarir::TableRows{{"0", "30"}} << 0 << 0 << QStringLiteral("В таблице недостаточно записей!");
        QTest::newRow("above 65535") << Tarir::TableRows{{"0", "30"}, {"10", "70000"}} << 2 << 2
                                     << errin("Строка 2, столбец 2: значение больше 65535");
        QTest::newRow("not a number") << Tarir::TableRows{{"0", "30"}, {"1x", "40"}} << 2 << 1
                                      << errin("Строка 2, столбец 1: не целое неотрицательное число");
        QTest::newRow("empty") << Tarir::TableRows{{"0", "30"}, {"10", "40"}, {"", "50"}} << 3 << 1
                               << errin("Строка 3, столбец 1: пустое значение");
    }
    void exportRefuses()
    {
        QFETCH(Tarir::TableRows, rows);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, message);
        GuiRig rig;
        rig.createForms();
        TarirPage *p = page();
        fillGrid(rows);
        FileAnswer save(&TarirPage::SDTarTblExport, QDir(rig.dir()).filePath(QStringLiteral("t.xls")));
        click(p->MBtnTarirExport);
        QTest::qWait(100);
        QVERIFY(!save.shown);
        QCOMPARE(status(), message);
        QCOMPARE(FMain->StatusIcon(), 3);
        QCOMPARE(p->STGTarTbl->ErrRow(), row);
        QCOMPARE(p->STGTarTbl->ErrCol(), col);
        QVERIFY(!QFile::exists(QDir(rig.dir()).filePath(QStringLiteral("t.xls"))));
    }

    // A file that cannot be read leaves the grid as it was and names itself on the
    // status line; a place that cannot be written keeps the good file there.
    void badFiles()
    {
        GuiRig rig;
        rig.createForms();
        TarirPage *p = page();
        const Tarir::TableRows rows{{"0", "30"}, {"10", "45"}};
        fillGrid(rows);
        const QDir dir(rig.dir());
        struct Bad {
            QString name;
            QByteArray bytes;
        };
        for (const Bad &bad : {Bad{QStringLiteral("cut.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, '\0')},
                               Bad{QStringLiteral("cut.xlsx"), QByteArray("PK\x03\x04garbage")},
                               Bad{QStringLiteral("empty.xls"), QByteArray()},
                               Bad{QStringLiteral("photo.xls"), QByteArray("\x89PNG\r\n\x1a\n....")}}) {
            QFile f(dir.filePath(bad.name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bad.bytes);
            f.close();
            FileAnswer open(&TarirPage::ODTarTblImport, f.fileName());
            click(p->MBtnTarirImport);
            QVERIFY2(open.shown, qPrintable(bad.name));
            QVERIFY2(status().contains(bad.name), qPrintable(status()));
            QCOMPARE(FMain->StatusIcon(), 3);
            QCOMPARE(p->STGTarTbl->Rows(), rows);
        }

        // A place that cannot be written (its folder is a file): the export fails and
        // says so.
        const QString place = dir.filePath(QStringLiteral("cut.xls/table.xls"));
        FileAnswer save(&TarirPage::SDTarTblExport, place);
        click(p->MBtnTarirExport);
        QVERIFY(save.shown);
        QVERIFY2(status().contains(QDir::toNativeSeparators(place)), qPrintable(status()));
        QCOMPARE(FMain->StatusIcon(), 3);
    }

    // The print preview shows the grid's table (empty rows at the grid's end left out);
    // its "save as PDF" writes the file and says so in the program's message box.
    void printPreview()
    {
        GuiRig rig;
        rig.createForms();
        TarirPage *p = page();
        fillGrid({{"0", "30"}, {"10", "45"}, {"", ""}});
        const QString pdf = QDir(rig.dir()).filePath(QStringLiteral("table.pdf"));
        const auto chooser = TTarirReportDialog::ChoosePdfFile;
        TTarirReportDialog::ChoosePdfFile = [&](QWidget *) { return pdf; };
        QSize size;
        int pages = 0;
        QString said;
        QTimer close;
        QObject::connect(&close, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<TTarirReportDialog *>(w);
                if (!d || !d->isVisible()) continue;
                close.stop();
                size = d->size();
                pages = d->Preview()->pageCount();
                MessageAnswer answer;
                d->ActSavePdf->trigger();
                said = answer.text;
                d->reject();
            }
        });
        close.start(20);
        click(p->MBtnTarirTblPrint);
        TTarirReportDialog::ChoosePdfFile = chooser;
        QCOMPARE(size, QSize(1200, 800));
        QCOMPARE(pages, 1);
        QVERIFY2(said.contains(pdf), qPrintable(said));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void curve()
    {
        TarirCurve c;
        c.SetRows({{"0", "100"}, {"10", "200"}, {"20", "150"}, {"x", "300"}, {"30", "400"}});
        QCOMPARE(c.Points().size(), 4);
        QCOMPARE(c.BadPairs(), QList<int>{2});
        // The pair is drawn red, the rising part of the curve blue.
        c.resize(360, 300);
        const QImage img = c.grab().toImage();
        auto at = [&](double value, double volume) {
            return img.pixelColor(QPointF(c.frame().xPixel(c.plotArea(), value), c.frame().yPixel(c.plotArea(), volume)).toPoint());
        };
        const QColor red = at(175, 15), blue = at(150, 5);
        QVERIFY2(red.red() > 200 && red.green() < 90 && red.blue() < 90, qPrintable(red.name()));
        QVERIFY2(blue.blue() > 150 && blue.red() < 100, qPrintable(blue.name()));
        c.SetLiveValue(150);
        QVERIFY(c.LiveVolume().has_value());
        QCOMPARE(*c.LiveVolume(), 5.0);
        c.SetLiveValue(50);
        QVERIFY(!c.LiveVolume().has_value());
    }

    // Four-digit values close together in the narrowest chart: the labels along the
    // bottom get room for a whole value each, with a gap between neighbours.
    void curveLabelsStandWhole()
    {
        TarirCurve c;
        c.resize(250, 150);
        c.show();
        c.SetRows({{"0", "2344"}, {"5", "2352"}});
        c.SetLiveValue(2366);
        QCoreApplication::processEvents();
        const Plot::Axis &x = c.frame().x;
        QVERIFY(x.ticks.size() >= 2);
        const double apart = c.plotArea().width() * (x.ticks[1] - x.ticks[0]) / (x.max - x.min);
        const int widest = QFontMetrics(c.frame().labelFont).horizontalAdvance(x.label(x.ticks.last()));
        QVERIFY2(apart >= widest + 4, qPrintable(QStringLiteral("%1 ticks %2 px apart for %3 px labels")
                                                      .arg(x.ticks.size()).arg(apart).arg(widest)));
        QVERIFY(x.min <= 2344 && x.max >= 2366);
        // The last label stands inside the widget.
        const double lastRight = c.frame().xPixel(c.plotArea(), x.ticks.last()) + widest / 2.0;
        QVERIFY2(lastRight <= c.width(), qPrintable(QString::number(lastRight)));
    }
};

QTEST_MAIN(TestTarirPage)
#include "tst_tarir_page.moc"
