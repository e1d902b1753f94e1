// The sensor object over the real serial layer against the simulator: a speed
// change on both sides, protected writes and their journal records, and answers
// spoiled on the line.
#include "sim_fixture.h"

#include "URS232.h"
#include "uresstr.h"

#include <QTest>

namespace {

constexpr quint8 kCheckPassword = 0xAA;
constexpr quint8 kStamp = 0x9B;
const QByteArray kPcId = QByteArray::fromHex("1A2B3C4D");

QList<quint8> commandsOf(const QList<SimFrame> &requests)
{
    QList<quint8> codes;
    for (const SimFrame &f : requests) codes << quint8(f.bytes.at(2));
    return codes;
}

// Record layout: date and time (6), PC identifier (4), kind, data.
int kindOf(const QByteArray &rec) { return quint8(rec.at(10)); }

}  // namespace

class TestSensorSim : public QObject {
    Q_OBJECT

private slots:
    // Each exchange's own outcome: the retries are shown where they are the subject.
    void initTestCase() { SetReadRetriesSetting(0); }

    void cleanup()
    {
        if (PortOpen) ClosePort();
    }

    void speedChangeOnBothSides()
    {
        QJsonObject sensor = simSensor(1, 19200);
        sensor.insert(QStringLiteral("output_mode"), 1);
        sensor.insert(QStringLiteral("output_interval"), 3);
        sensor.insert(QStringLiteral("filter_seconds"), 4);
        sensor.insert(QStringLiteral("freq_out_max"), 1500);
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        {
            SensorLink link(sim.port(), 19200, 1);
            QVERIFY(link.opened());
            QVERIFY(link.dut.ReadSettings());
            QVERIFY(link.dut.WritePortSpeed(38400));
            QCOMPARE(link.dut.Baud, 38400);
            // Both ends run at the new speed.
            QVERIFY(link.dut.ReadSettings());
            QVERIFY(link.errors().isEmpty());
        }
        const QList<SimFrame> req = sim.received();
        QCOMPARE(commandsOf(req), (QList<quint8>{0x93, kCheckPassword, 0xB1, kStamp, 0x93}));
        QCOMPARE(req[2].speed, 19200);
        QCOMPARE(req[3].speed, 38400);

        const QJsonObject dumped = dumpedSensor(sim.stop());
        QCOMPARE(dumped.value(QStringLiteral("speed")).toInt(), 38400);
        const QList<QByteArray> journal = journalRecords(dumped);
        QCOMPARE(journal.size(), 1);
        QCOMPARE(kindOf(journal[0]), 7);
        QCOMPARE(journal[0].mid(6, 4), kPcId);
        // Output mode 1 with speed code 4, interval, filtering, maximum high and low byte.
        QCOMPARE(journal[0].mid(11, 5), QByteArray::fromHex("4103 0405DC"));
    }

    void protectedWritesLandInTheJournal_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<quint8>("command");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("stampAddress");
        QTest::newRow("address") << 0 << quint8(0x80) << 1 << QByteArray::fromHex("05") << 5;
        QTest::newRow("pull-up") << 1 << quint8(0xB6) << 12 << QByteArray::fromHex("01") << 1;
        QTest::newRow("analog output") << 2 << quint8(0xB8) << 13 << QByteArray::fromHex("94913E204E") << 1;
        QTest::newRow("calibration frequency") << 3 << quint8(0xBB) << 15 << QByteArray::fromHex("0100770100") << 1;
    }

    void protectedWritesLandInTheJournal()
    {
        QFETCH(int, op);
        QFETCH(quint8, command);
        QFETCH(int, kind);
        QFETCH(QByteArray, data);
        QFETCH(int, stampAddress);
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        {
            SensorLink link(sim.port(), 19200, 1);
            QVERIFY(link.opened());
            bool ok = false;
            switch (op) {
            case 0: ok = link.dut.WriteAddress(5); break;
            case 1: ok = link.dut.WriteFreqPullUp(true); break;
            case 2: ok = link.dut.WriteDacParams(5000, 4500, 500); break;
            default: ok = link.dut.WriteCalibFreq(0, 96000); break;
            }
            QVERIFY2(ok, qPrintable(link.errors().join('\n')));
        }
        const QList<SimFrame> req = sim.received();
        QCOMPARE(commandsOf(req), (QList<quint8>{kCheckPassword, command, kStamp}));
        QCOMPARE(int(quint8(req[2].bytes.at(1))), stampAddress);

        const QList<QByteArray> journal = journalRecords(dumpedSensor(sim.stop()));
        QCOMPARE(journal.size(), 1);
        QCOMPARE(kindOf(journal[0]), kind);
        QCOMPARE(journal[0].mid(6, 4), kPcId);
        QCOMPARE(journal[0].mid(11, data.size()), data);
    }

    void refusedPasswordSendsNothingFurther()
    {
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        {
            SensorLink link(sim.port(), 19200, 1);
            QVERIFY(link.opened());
            link.dut.Password = QStringLiteral("9999");
            QVERIFY(!link.dut.WriteFreqPullUp(true));
            QVERIFY(!link.dut.FreqPullUp);
            QCOMPARE(link.errors(), QStringList{msg_dutcmd_pwd_err()});
            QVERIFY(link.dut.lastResult().marksPassword);
        }
        const QList<SimFrame> req = sim.received();
        QCOMPARE(commandsOf(req), QList<quint8>{kCheckPassword});
        QCOMPARE(req[0].bytes.mid(3, 4), QByteArray("9999"));
        const QJsonObject dumped = dumpedSensor(sim.stop());
        QVERIFY(!dumped.value(QStringLiteral("freq_pull_up")).toBool());
        QVERIFY(journalRecords(dumped).isEmpty());
    }

    // A late answer that comes in while the next request waits for its own, a few
    // milliseconds ahead of it: the two arrive as one and fail that exchange, and the
    // exchange after them is clean.
    void lateAnswerSpoilsOnlyTheExchangeItLandsIn()
    {
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        // Later than the 120 ms the version read waits, sooner than the next one does.
        QCOMPARE(sim.command(QStringLiteral("fault 1 read_firmware_version late 1 delay=200")), QStringLiteral("ok"));
        SensorLink link(sim.port(), 19200, 1);
        QVERIFY(link.opened());
        TDUT &d = link.dut;
        QVERIFY(!d.ReadFirmwareVersion());
        QCOMPARE(link.errors(), QStringList{msg_dutcmd_data_err()});
        QVERIFY(!d.ReadSettings());
        QVERIFY(link.errors().isEmpty());  // the settings read is silent
        QVERIFY2(d.ReadRawFreq(), qPrintable(link.errors().join('\n')));
        QVERIFY(d.ReadSettings());
        QCOMPARE(commandsOf(sim.received()), (QList<quint8>{0x94, 0x93, 0x6E, 0x93}));
    }

    // One spoiled answer. A read without retries fails with its message and the cached
    // fields keep their values; repeated on the clean line it then succeeds, which
    // shows that the fault, and nothing else, made it fail. With its retries it
    // succeeds at once. A write whose answer is spoiled is not sent again: it is
    // unconfirmed until the read back finds the sensor holding the new value.
    void spoiledAnswers_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("message");
        const QString dataErr = msg_dutcmd_data_err();
        const QString serial = QStringLiteral("read_serial_number ");
        QTest::newRow("no answer") << serial + "none" << 0 << dataErr;
        QTest::newRow("bad CRC") << serial + "bad_crc" << 0 << dataErr;
        QTest::newRow("wrong echo") << serial + "wrong_echo" << 0 << dataErr;
        QTest::newRow("wrong address") << serial + "wrong_address" << 0 << dataErr;
        QTest::newRow("short answer") << serial + "short" << 0 << dataErr;
        QTest::newRow("extra byte") << serial + "extra_byte" << 0 << dataErr;
        QTest::newRow("garbage") << serial + "garbage" << 0 << dataErr;
        QTest::newRow("live data, no answer") << "live_data none" << 1 << msg_dutcmd_not_ack();
        QTest::newRow("live data, bad CRC") << "live_data bad_crc" << 1 << dataErr;
        QTest::newRow("pull-up write, bad CRC") << "write_freq_pull_up bad_crc" << 2 << QString();
        QTest::newRow("delta write, short") << "write_avg_delta short" << 3 << QString();
        QTest::newRow("speed write, extra byte") << "write_port_speed extra_byte" << 4 << QString();
    }

    void spoiledAnswers()
    {
        QFETCH(QString, fault);
        QFETCH(int, op);
        QFETCH(QString, message);
        for (const int retries : {0, 2}) {
            if (op >= 2 && retries) break;  // a write is never sent again blindly
            SetReadRetriesSetting(retries);
            SimProcess sim(simBus({simSensor(1, 19200)}));
            QVERIFY2(sim.start(), qPrintable(sim.error()));
            QCOMPARE(sim.command(QStringLiteral("fault 1 ") + fault + QStringLiteral(" 1")), QStringLiteral("ok"));
            SensorLink link(sim.port(), 19200, 1);
            QVERIFY(link.opened());
            TDUT &d = link.dut;
            d.SerialNumber = 777;
            d.LevelN = 777;
            d.FreqPullUp = false;
            d.AvgDelta = 777;

            const auto run = [&] {
                switch (op) {
                case 0: return d.ReadSerialNumber();
                case 1: return d.ReadLiveData();
                case 2: return d.WriteFreqPullUp(true);
                case 3: return d.WriteAvgDelta(2000);
                default: return d.WritePortSpeed(38400);
                }
            };
            if (op <= 1 && retries) {
                QVERIFY(run());
                QCOMPARE(d.lastResult().retries, 1);
                QVERIFY(link.errors().isEmpty());
                continue;
            }
            if (op <= 1) {
                QVERIFY(!run());
                QCOMPARE(link.errors(), QStringList{message});
                QCOMPARE(d.SerialNumber, 777u);
                QCOMPARE(d.LevelN, quint16(777));
                QVERIFY(run());
                QVERIFY(op == 0 ? d.SerialNumber != 777u : d.LevelN != 777);
                continue;
            }
            // The sensor took the write; its answer was spoiled.
            QVERIFY2(run(), qPrintable(link.errors().join('\n')));
            QVERIFY(d.lastResult().readBack == DutResult::ReadBack::Equal);
            QVERIFY(link.errors().isEmpty());
            if (op == 2) QVERIFY(d.FreqPullUp);
            if (op == 3) QCOMPARE(d.AvgDelta, quint16(2000));
            if (op == 4) QCOMPARE(d.Baud, 38400);  // followed to the new speed
            const QJsonObject dumped = dumpedSensor(sim.stop());
            if (op == 2) QVERIFY(dumped.value(QStringLiteral("freq_pull_up")).toBool());
        }
        SetReadRetriesSetting(0);
    }
};

QTEST_GUILESS_MAIN(TestSensorSim)
#include "tst_sensor_sim.moc"
