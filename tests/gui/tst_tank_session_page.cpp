// The Tank session page against the simulator: a tank poured in steps (the level script
// of each sensor set through the control channel) gives one row a pour, by itself, for
// two sensors on the line; the session file holds every row; a window gone mid-session
// (destroyed without a word: what a crash leaves) offers the session again at its next
// start and goes on with identical rows; the end writes the table with read back.
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "tank_session.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/live_chart.h"
#include "controls/tarir_curve.h"
#include "controls/BCTrackbarUpdown.h"
#include "controls/FlatPanel.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/pages/tank_session_page.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// Two sensors of one tank at 19200, each resting at its own level.
QJsonObject tankBus()
{
    auto sensor = [](int address, int serial, int level) {
        return QJsonObject{{"address", address},
                           {"speed", 19200},
                           {"password", "0000"},
                           {"serial_number", serial},
                           {"freq_out_max", 2000},
                           {"level", level},
                           {"stable", true}};
    };
    return QJsonObject{{"latency_ms", 2}, {"sensors", QJsonArray{sensor(1, 1001, 500), sensor(2, 1002, 520)}}};
}

TankSessionPage *page() { return static_cast<TankSessionPage *>(FMain->Page(pgTankSession)); }


// A pour: both levels rise to their new values over two seconds.
// The user's way to the first sensor of a bus whose sensors share a speed: a search of
// addresses 1..2 (a broadcast would have both answer at once), the first line picked.
bool connectFirst(GuiRig &rig)
{
    rig.withDeviceDialog([&rig] {
        rig.pickSimPort();
        if (FDevSel->ChBoxSearchBroadCast->checked()) click(FDevSel->ChBoxSearchBroadCast);
        if (!FDevSel->ChBoxSearchRange->checked()) click(FDevSel->ChBoxSearchRange);
        FDevSel->BCTBStart->setValue(1);
        FDevSel->BCTBStop->setValue(2);
        click(FDevSel->MBtnSearch);
        click(FDevSel->PRes[0]);
    });
    return DUT->Connected && DUT->Address == 1;
}

bool pour(GuiRig &rig, int to1, int to2)
{
    const int from1 = rig.sim.sensorField(1, QStringLiteral("level")).toInt();
    const int from2 = rig.sim.sensorField(2, QStringLiteral("level")).toInt();
    return rig.sim.command(QStringLiteral("set 1 level_script {\"from\": %1, \"to\": %2, \"seconds\": 2}").arg(from1).arg(to1)).startsWith("ok")
           && rig.sim.command(QStringLiteral("set 2 level_script {\"from\": %1, \"to\": %2, \"seconds\": 2}").arg(from2).arg(to2)).startsWith("ok");
}

int rows() { return page()->Run() ? int(page()->Run()->session().Rows.size()) : 0; }

// Empty when the session runs; else what stopped it.
QString startSession(GuiRig &rig)
{
    if (!connectFirst(rig)) return QStringLiteral("no connection");
    click(FMain->PageButton(pgTankSession));
    if (!QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgTankSession && !PortBusy; }, 10000))
        return QStringLiteral("page not entered");
    TankSessionPage *p = page();
    p->SpTankPortion->setValue(10);
    p->SpTankSeconds->setValue(3);
    p->ChBoxTankSecond->setChecked(true);
    p->SpTankSecond->setValue(2);
    click(p->MBtnTankStart);
    if (!QTest::qWaitFor([p] { return p->Running(); }, 10000)) return FMain->LbStatusBar->text();
    return QString();
}

QList<QList<int>> valuesOf(const TankSession::Session &s)
{
    QList<QList<int>> v;
    for (const TankSession::Row &r : s.Rows) v.append({int(r.Volume), r.Values.value(0), r.Values.value(1)});
    return v;
}

} // namespace

class TestTankSessionPage : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    // The level at the start, then one row a pour at the portion's litres, each sensor
    // its own value; the file holds what the page shows; a resumed window the same rows.
    void rowsComeAsPouredAndSurviveTheWindow()
    {
        GuiRig rig;
        QVERIFY(rig.startSim(tankBus()));
        rig.createForms();
        QCOMPARE(startSession(rig), QString());
        QVERIFY(QTest::qWaitFor([] { return rows() == 1; }, 15000));
        const int steps[][2] = {{900, 930}, {1300, 1340}};
        for (const auto &s : steps) {
            const int before = rows();
            QVERIFY(pour(rig, s[0], s[1]));
            QVERIFY2(QTest::qWaitFor([before] { return rows() == before + 1; }, 20000), qPrintable(page()->LbTankState->text()));
        }
        const QList<QList<int>> expected{{0, 500, 520}, {10, 900, 930}, {20, 1300, 1340}};
        QCOMPARE(valuesOf(page()->Run()->session()), expected);
        QCOMPARE(page()->RowsCued(), 3);
        QCOMPARE(page()->GridTankRows->rowCount(), 3);
        QCOMPARE(page()->GridTankRows->item(2, 1)->text(), QStringLiteral("20"));
        QCOMPARE(page()->GridTankRows->item(2, 3)->text(), QStringLiteral("1340"));
        // Every reading is kept in the raw log beside the file.
        const QString path = page()->Run()->path();
        QFile raw(TankSession::RawLogPath(path));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(raw.readAll().count('\n') > 6);
        // No level change, no row: the level stands still for longer than the rule.
        QTest::qWait(4500);
        QCOMPARE(rows(), 3);

        // The window goes without closing the session (what a crash leaves behind).
        rig.destroyForms();
        QString why;
        const std::optional<TankSession::Session> onDisk = TankSession::Load(path, &why);
        QVERIFY2(onDisk, qPrintable(why));
        QCOMPARE(valuesOf(*onDisk), expected);
        QVERIFY(!onDisk->Finished);

        // The next start offers it; going on takes the next pour as the fourth row.
        MessageAnswer yes(true);
        rig.createForms();
        QVERIFY(QTest::qWaitFor([] { return page()->Run() != nullptr; }, 10000));
        QVERIFY(yes.text.contains(QStringLiteral("строк: 3")));
        QCOMPARE(valuesOf(page()->Run()->session()), expected);
        QVERIFY(connectFirst(rig));
        click(FMain->PageButton(pgTankSession));
        QVERIFY(QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgTankSession && !PortBusy; }, 10000));
        click(page()->MBtnTankStart);
        QVERIFY(QTest::qWaitFor([] { return page()->Running(); }, 10000));
        QVERIFY(pour(rig, 1700, 1760));
        QVERIFY(QTest::qWaitFor([] { return rows() == 4; }, 20000));
        QCOMPARE(valuesOf(page()->Run()->session()).last(), (QList<int>{30, 1700, 1760}));

        // Undo drops the last row, in the file too.
        click(page()->MBtnTankUndo);
        QCOMPARE(rows(), 3);
        QCOMPARE(valuesOf(*TankSession::Load(path, &why)), expected);

        // The end: the checks, then the table written to both sensors and read back.
        click(page()->MBtnTankFinish);
        QVERIFY(page()->LbTankCheck->text().contains(QStringLiteral("проверка пройдена")));
        QCOMPARE(page()->TabsTank->currentWidget(), static_cast<QWidget *>(page()->ChartTankCurve));  // the curve to look at first
        page()->TabsTank->setCurrentIndex(2);
        QVERIFY(page()->MBtnTankWrite->isVisible());
        click(page()->MBtnTankWrite);
        QVERIFY(QTest::qWaitFor([] { return !OperationRunning && !PortBusy; }, 20000));
        QVERIFY2(FMain->LbStatusBar->text().contains(QStringLiteral("прочитана обратно")), qPrintable(FMain->LbStatusBar->text()));
        const QJsonObject table = rig.sim.sensorField(2, QStringLiteral("tarir")).toObject();
        QCOMPARE(table.value("count").toInt(), 3);
        QCOMPARE(table.value("lines").toArray().at(2).toArray(), (QJsonArray{20, 1340}));
        const std::optional<TankSession::Session> finished = TankSession::Load(path, &why);
        QVERIFY(finished && finished->Finished);
        QCOMPARE(finished->WrittenTo, (QVector<int>{1, 2}));
        rig.destroyForms();
    }

    // A sensor that stops answering takes no row on a guess; its countdown starts over.
    void noRowWithoutBothReadings()
    {
        GuiRig rig;
        QVERIFY(rig.startSim(tankBus()));
        rig.createForms();
        QCOMPARE(startSession(rig), QString());
        QVERIFY(QTest::qWaitFor([] { return rows() == 1; }, 15000));
        QVERIFY(rig.sim.command(QStringLiteral("fault 2 * none")).startsWith("ok"));
        QVERIFY(pour(rig, 900, 930));
        QTest::qWait(7000);
        QCOMPARE(rows(), 1);
        QVERIFY(page()->LbTankLive->text().contains(QStringLiteral("Адрес 2")));
        // A new search: the session stops reading and shows nothing of before until
        // it is resumed on its sensors.
        QVERIFY(connectFirst(rig));
        QVERIFY(!page()->Running());
        QCOMPARE(page()->LbTankLive->text(), QString());
        QCOMPARE(page()->MBtnTankStart->caption(), QStringLiteral("Продолжить сеанс"));
        QTest::qWait(2500);
        QCOMPARE(page()->LbTankLive->text(), QString());
        rig.destroyForms();
    }
};

QTEST_MAIN(TestTankSessionPage)
#include "tst_tank_session_page.moc"
