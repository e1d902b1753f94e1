// fls-cli's tank calibration against the simulator: tank-session takes one row a pour
// (the level script raised through the control channel), prints each as it is taken
// and keeps the file whole when it is killed or stopped with Ctrl+C; a new run on the
// same file goes on with identical rows; session-certificate makes the PDF from the
// file; tarir-read prints the checksum the certificate prints.
#include "sim_fixture.h"

#include "tank_session.h"
#include "tarir_table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QJsonObject tankBus()
{
    return QJsonObject{{"latency_ms", 2},
                       {"sensors", QJsonArray{QJsonObject{{"address", 1},
                                                          {"speed", 19200},
                                                          {"serial_number", 777},
                                                          {"freq_out_max", 2000},
                                                          {"level", 600},
                                                          {"stable", true}}}}};
}

bool pour(SimProcess &sim, int to)
{
    const int from = sim.sensorField(1, QStringLiteral("level")).toInt();
    return sim.command(QStringLiteral("set 1 level_script {\"from\": %1, \"to\": %2, \"seconds\": 1}").arg(from).arg(to))
        .startsWith(QLatin1String("ok"));
}

// fls-cli tank-session running in the background, its JSON rows read as they come.
struct SessionRun {
    QProcess cli;
    QList<QJsonObject> rows;

    void start(const QString &port, const QStringList &args)
    {
        cli.setProcessEnvironment(cliEnvironment());
        cli.start(cliPath(), QStringList{"--port", port, "--address", "1", "--json", "tank-session", "--portion", "5",
                                         "--start-volume", "100", "--settle-seconds", "2"}
                                 + args);
    }
    bool waitRows(int n, int ms = 20000)
    {
        return QTest::qWaitFor(
            [&] {
                while (cli.canReadLine())
                    rows.append(QJsonDocument::fromJson(cli.readLine()).object());
                return rows.size() >= n;
            },
            ms);
    }
};

QList<QList<int>> rowsOf(const TankSession::Session &s)
{
    QList<QList<int>> v;
    for (const TankSession::Row &r : s.Rows) v.append({int(r.Volume), r.Values.value(0)});
    return v;
}

} // namespace

class TestTankSession : public QObject {
    Q_OBJECT

private slots:
    // The start level, then a row a pour; killed mid-run (SIGKILL), the file holds every
    // row taken; a new run goes on from it; --rows ends it finished; the certificate.
    void rowsAsPouredAndAKillKeepsThem()
    {
        SimProcess sim(tankBus());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tank.json"));

        SessionRun first;
        first.start(sim.port(), {"--out", file});
        QVERIFY(first.waitRows(1));
        QVERIFY(pour(sim, 900));
        QVERIFY(first.waitRows(2));
        QVERIFY(pour(sim, 1200));
        QVERIFY2(first.waitRows(3), qPrintable(QString::fromUtf8(first.cli.readAllStandardError())));
        QCOMPARE(first.rows[0]["volume_l"].toDouble(), 100.0);
        QCOMPARE(first.rows[1]["values"].toArray(), (QJsonArray{900}));
        QCOMPARE(first.rows[2]["volume_l"].toDouble(), 110.0);
        ::kill(pid_t(first.cli.processId()), SIGKILL);
        QVERIFY(first.cli.waitForFinished(5000));

        QString why;
        std::optional<TankSession::Session> s = TankSession::Load(file, &why);
        QVERIFY2(s, qPrintable(why));
        const QList<QList<int>> three{{100, 600}, {105, 900}, {110, 1200}};
        QCOMPARE(rowsOf(*s), three);
        QVERIFY(!s->Finished);
        QCOMPARE(s->Sensors.value(0).Serial, QStringLiteral("777"));

        // The next run on the file goes on: one more pour ends it (--rows 1).
        SessionRun second;
        second.start(sim.port(), {"--out", file, "--rows", "1"});
        QTest::qWait(2500);
        QVERIFY(pour(sim, 1500));
        QVERIFY(second.waitRows(1));
        QVERIFY(second.cli.waitForFinished(10000));
        QCOMPARE(second.cli.exitCode(), 0);
        QCOMPARE(second.rows[0]["row"].toInt(), 4);
        s = TankSession::Load(file, &why);
        QVERIFY2(s, qPrintable(why));
        const QList<QList<int>> four = three + QList<QList<int>>{{115, 1500}};
        QCOMPARE(rowsOf(*s), four);
        QVERIFY(s->Finished);
        // A finished session is not continued; an unfinished one only on its own sensor.
        {
            TankSession::Session other = *s;
            other.Finished = false;
            other.Sensors[0].Serial = QStringLiteral("778");
            const QString foreign = dir.filePath(QStringLiteral("other.json"));
            QVERIFY(TankSession::Save(other, foreign, &why));
            const CliRun r = runCli({"--port", sim.port(), "--address", "1", "tank-session", "--portion", "5", "--out", foreign});
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(QStringLiteral("778")), qPrintable(r.err));
            QCOMPARE(rowsOf(*TankSession::Load(foreign, &why)), four);
        }
        const CliRun again = runCli({"--port", sim.port(), "--address", "1", "tank-session", "--portion", "5", "--out", file});
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains(QStringLiteral("завершён")));

        // Its certificate, from the file alone, with the checksum of the table.
        const QString pdf = dir.filePath(QStringLiteral("tank.pdf"));
        const CliRun cert = runCli({"session-certificate", file, "--out", pdf, "--lang", "ru"});
        QVERIFY2(cert.exitCode == 0, qPrintable(cert.err));
        QVERIFY2(!cert.err.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(cert.err));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(10000));
        const QString body = QString::fromUtf8(text.readAllStandardOutput());
        const QString crc = Tarir::ChecksumText(Tarir::TableChecksum(TankSession::TableOf(*s, 0)));
        QVERIFY2(body.contains(crc), qPrintable(crc));
        QVERIFY(body.contains(QStringLiteral("Страница 1 из")));
    }

    // Ctrl+C stops at once; the file is whole and the exit code 0.
    void interruptKeepsTheFileWhole()
    {
        SimProcess sim(tankBus());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tank.json"));
        SessionRun run;
        run.start(sim.port(), {"--out", file});
        QVERIFY(run.waitRows(1));
        ::kill(pid_t(run.cli.processId()), SIGINT);
        QVERIFY(run.cli.waitForFinished(5000));
        QCOMPARE(run.cli.exitCode(), 0);
        QString why;
        const std::optional<TankSession::Session> s = TankSession::Load(file, &why);
        QVERIFY2(s, qPrintable(why));
        QCOMPARE(s->Rows.size(), 1);
    }

    // The command line: what is missing or wrong is refused before the port opens.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no portion") << QStringList{"--address", "1", "tank-session", "--out", "x.json"};
        QTest::newRow("no out") << QStringList{"--address", "1", "tank-session", "--portion", "5"};
        QTest::newRow("bad portion") << QStringList{"--address", "1", "tank-session", "--portion", "five", "--out", "x.json"};
        QTest::newRow("bad value") << QStringList{"--address", "1", "tank-session", "--portion", "5", "--value", "Q", "--out", "x.json"};
        QTest::newRow("certificate lang") << QStringList{"session-certificate", "x.json", "--out", "x.pdf", "--lang", "de"};
        QTest::newRow("certificate no out") << QStringList{"session-certificate", "x.json"};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(QStringList{"--port", "/dev/null/none"} + args);
        QCOMPARE(r.exitCode, 2);
    }

    // tarir-read prints the checksum a certificate prints for the same table.
    void tarirReadPrintsTheChecksum()
    {
        QJsonObject bus = tankBus();
        QJsonArray sensors = bus["sensors"].toArray();
        QJsonObject one = sensors[0].toObject();
        one["tarir"] = QJsonObject{{"lines", QJsonArray{QJsonArray{0, 30}, QJsonArray{60, 436}, QJsonArray{120, 843}}}};
        sensors[0] = one;
        bus["sensors"] = sensors;
        SimProcess sim(bus);
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        const CliRun r = runCli({"--port", sim.port(), "--address", "1", "--json", "tarir-read"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const Tarir::TableRows rows{{"0", "30"}, {"60", "436"}, {"120", "843"}};
        QCOMPARE(o["checksum"].toString(), Tarir::ChecksumText(Tarir::TableChecksum(rows)));
        const CliRun plain = runCli({"--port", sim.port(), "--address", "1", "tarir-read"});
        QCOMPARE(plain.out, QStringLiteral("0;30\n60;436\n120;843\n"));
        QVERIFY(plain.err.contains(Tarir::ChecksumText(Tarir::TableChecksum(rows))));
    }
};

QTEST_GUILESS_MAIN(TestTankSession)
#include "tst_tank_session.moc"
