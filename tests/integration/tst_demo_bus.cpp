// The demo bus of run.sh --demo (sim/demo-bus.json) holds what the README's tour says:
// a broadcast search finds the tour's sensor first, its settings password is the one
// named, its level stands above its volume table's last row so that "Добавить строку"
// continues the table, and sensors 3 and 5 of the Logging page answer at 19200.
#include "sim_fixture.h"

#include "URS232.h"
#include "device_search.h"
#include "tarir_table.h"
#include "tarir_transfer.h"

#include <QTest>

#include <vector>

class TestDemoBus : public QObject {
    Q_OBJECT

private slots:
    void tourAsTheReadmeTellsIt()
    {
        SimProcess sim;
        sim.setConfigFile(QStringLiteral(FLS_DEMO_BUS));
        QVERIFY2(sim.start(), qPrintable(sim.error()));

        std::vector<SearchResult> found;
        {
            TDUT dut;
            QCOMPARE(RunDeviceSearch(dut, sim.port(), kBroadcastAddress, kBroadcastAddress, {}, &found),
                     SearchOutcome::Finished);
            ClosePort();
        }
        QVERIFY(!found.empty());
        QCOMPARE(int(found.front().Addr), 1);
        QCOMPARE(found.front().Baud, 9600);

        {
            SensorLink link(sim.port(), 9600, 1);
            QVERIFY(link.opened());
            QCOMPARE(link.dut.CheckPassword(QStringLiteral("0000")), int(pwdAccepted));
            Tarir::TableRows rows;
            QCOMPARE(Tarir::ReadTable(link.dut, rows), Tarir::ReadResult::Ok);
            QVERIFY(rows.size() >= 2);
            quint16 lastValue = 0;
            QCOMPARE(Tarir::ParseCell(rows.last().Value, &lastValue), Tarir::CellFault::None);
            // The level as the Tarir page computes it for a new row: above the table's
            // end from the bus's start on.
            QVERIFY(link.dut.ReadCalibFreqs() && link.dut.ReadCalibState() && link.dut.ReadSettings()
                    && link.dut.ReadRawFreq());
            const Tarir::LevelCodes live = Tarir::LiveLevel(link.dut.RawFreq, link.dut.CalibState, link.dut.EmptyFreq,
                                                            link.dut.FullFreq, link.dut.FreqOutMax);
            QVERIFY2(live.N > lastValue, qPrintable(QStringLiteral("N %1, table ends at %2").arg(live.N).arg(lastValue)));
        }

        // The Logging page's two sensors, on the speed its titles name.
        for (quint8 address : {quint8(3), quint8(5)}) {
            SensorLink link(sim.port(), 19200, address);
            QVERIFY(link.opened());
            QVERIFY2(link.dut.ReadLiveData() && link.dut.ReadRawFreq() && link.dut.ReadSerialNumber()
                         && link.dut.ReadCalibFreqs(),
                     qPrintable(QString::number(address)));
        }

        SensorLink seven(sim.port(), 38400, 7);
        QVERIFY(seven.opened());
        QCOMPARE(seven.dut.CheckPassword(QStringLiteral("1234")), int(pwdAccepted));
    }
};

QTEST_MAIN(TestDemoBus)
#include "tst_demo_bus.moc"
