// Every transfer through fls-cli as a field line delivers the answers: whole, byte by
// byte, in a USB adapter's bursts, cut in two with a gap; each with the echo of a
// 2-wire adapter and without.
#include "sim_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class TestFieldLine : public QObject {
    Q_OBJECT

private slots:
    void transfers_data()
    {
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<bool>("echo");
        for (const char *d : {"whole", "paced", "usb", "split"})
            for (const bool e : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(d), e ? ", echo" : "")))
                    << QString::fromLatin1(d) << e;
    }

    void transfers()
    {
        QFETCH(QString, delivery);
        QFETCH(bool, echo);
        QJsonObject a = simSensor(1, 19200);
        QJsonArray records;
        for (int i = 0; i < 12; ++i)
            records.append(QStringLiteral("1803070E0509000000%1" "01%1" "00000000").arg(i + 16, 2, 16, QLatin1Char('0')));
        a.insert(QStringLiteral("journal"), QJsonObject{{QStringLiteral("records"), records},
                                                        {QStringLiteral("change_count"), 12},
                                                        {QStringLiteral("next_slot"), 12}});
        SimProcess sim(simBus({a, simSensor(2, 19200)}));
        sim.setDelivery(delivery);
        sim.setEcho(echo);
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QStringList pwd{QStringLiteral("FLS_PASSWORD=1234")};
        const QStringList port{"--port", sim.port(), "--json"};
        auto ok = [](const CliRun &r) { return !r.crashed && r.exitCode == 0; };

        // A table of 40 rows written, then read back equal.
        const QString table = dir.filePath(QStringLiteral("t.csv"));
        {
            QFile f(table);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 40; ++i) f.write(QStringLiteral("%1;%2\n").arg(i * 10).arg(30 + i * 100).toLatin1());
        }
        CliRun r = runCli(port + QStringList{"--address", "1", "tarir-write", table}, pwd);
        QVERIFY2(ok(r), qPrintable(r.err));
        const QString back = dir.filePath(QStringLiteral("back.csv"));
        r = runCli(port + QStringList{"--address", "1", "tarir-read", "--out", back});
        QVERIFY2(ok(r), qPrintable(r.err));
        QFile in(back), orig(table);
        QVERIFY(in.open(QIODevice::ReadOnly) && orig.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll().simplified(), orig.readAll().simplified());

        // The journal: its 12 records and the stamp of the table write.
        r = runCli(port + QStringList{"--address", "1", "journal"});
        QVERIFY2(ok(r), qPrintable(r.err));
        QVERIFY(r.out.count(QStringLiteral("\"index\"")) >= 12);

        // A profile of sensor 1 applied to sensor 2, which then equals it.
        const QString profile = dir.filePath(QStringLiteral("p.json"));
        r = runCli(port + QStringList{"--address", "1", "profile-save", profile});
        QVERIFY2(ok(r), qPrintable(r.err));
        r = runCli(port + QStringList{"--address", "2", "profile-apply", profile}, pwd);
        QVERIFY2(ok(r), qPrintable(r.err + r.out));
        r = runCli(port + QStringList{"--address", "2", "profile-diff", profile});
        QVERIFY2(ok(r), qPrintable(r.err));

        // A search by address finds both sensors, and nothing else.
        r = runCli(port + QStringList{"search", "--range", "0", "3"});
        QVERIFY2(ok(r), qPrintable(r.err));
        QCOMPARE(r.out.count(QStringLiteral("\"address\"")), 2);

        const QJsonObject b = dumpedSensor(sim.stop(), 1);
        QCOMPARE(b[QStringLiteral("tarir")].toObject()[QStringLiteral("count")].toInt(), 40);
    }
};

QTEST_GUILESS_MAIN(TestFieldLine)
#include "tst_field_line.moc"
