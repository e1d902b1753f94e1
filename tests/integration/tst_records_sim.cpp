// What fls-cli leaves in the service history against the simulator: every operation
// that read or changed a sensor's setup adds exactly one event to the database that
// FLS_RECORDS_DB names, with its kind, the sensor's serial number, the values before
// and after, the table with its checksum, the session and its certificate; nothing of a
// password; nothing for an operation that failed; a database that cannot be written
// leaves the operation's result as it was, with one line on stderr.
#include "sim_fixture.h"

#include "records.h"
#include "tank_session.h"
#include "tarir_table.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Passwords that no UUID, time or number in the database could spell by chance.
const QString kPassword = QStringLiteral("qXzw");
const QString kNewPassword = QStringLiteral("Jyvq");

QJsonObject sensorA()
{
    QJsonObject a = simSensor(1, 19200, kPassword);
    a.insert("serial_number", 4242);
    a.insert("output_interval", 3);
    a.insert("output_mode", 1);
    a.insert("filter_seconds", 12);
    a.insert("freq_out_max", 1500);
    return a;
}

QJsonObject sensorB()
{
    QJsonObject b = simSensor(2, 19200, kPassword);
    b.insert("serial_number", 5151);
    return b;
}

QJsonObject lastJson(const QString &out)
{
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(lines.last().toUtf8()).object();
}

// The history database of one test, and fls-cli run on it.
class History {
public:
    explicit History(const QString &path) : path_(path) {}
    QString path() const { return path_; }

    QVector<Records::Event> events() const
    {
        Records::Store store(path_);
        return store.ok() ? store.Search({}) : QVector<Records::Event>();
    }
    int count() const { return int(events().size()); }

    // Runs fls-cli on the database; `added` gets the events it added, newest first.
    CliRun run(const QStringList &args, const QStringList &env, QVector<Records::Event> *added) const
    {
        const int before = count();
        const CliRun r = runCli(args, QStringList{"FLS_RECORDS_DB=" + path_, "FLS_INSTALLER=Петров"} + env);
        const QVector<Records::Event> all = events();
        *added = all.mid(0, all.size() - before);
        return r;
    }

    // Every byte of the database's files (the main file and its write-ahead log).
    QByteArray rawBytes() const
    {
        QByteArray bytes;
        const QFileInfo db(path_);
        for (const QFileInfo &f : QDir(db.absolutePath()).entryInfoList({db.fileName() + "*"}, QDir::Files)) {
            QFile file(f.absoluteFilePath());
            if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
        }
        return bytes;
    }

private:
    QString path_;
};

#define ONE_EVENT(added, kind)                                                                            \
    do {                                                                                                  \
        QCOMPARE((added).size(), 1);                                                                      \
        QCOMPARE(QString::fromLatin1(Records::KindName((added)[0].Type)), QString::fromLatin1(Records::KindName(kind))); \
    } while (0)

QJsonArray rowsJson(const QList<QList<int>> &rows)
{
    QJsonArray a;
    for (const QList<int> &r : rows) a.append(QJsonArray{r[0], r[1]});
    return a;
}

} // namespace

class TestRecordsSim : public QObject {
    Q_OBJECT

private slots:
    // A connection, a settings write, a table written and read, a profile applied and a
    // password changed: one event each, of its sensor, with what changed.
    void eachOperationLeavesOneEvent()
    {
        SimProcess sim(simBus({sensorA(), sensorB()}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const History h(dir.filePath("history/records.sqlite"));  // the folder is made
        const QString pwd = "FLS_PASSWORD=" + kPassword;
        QVector<Records::Event> added;

        // The setup read: the connection, who the sensor is and what it holds.
        CliRun r = h.run({"--port", sim.port(), "--address", "1", "settings"}, {}, &added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        ONE_EVENT(added, Records::Kind::Connect);
        QCOMPARE(added[0].Serial, 4242u);
        QVERIFY(!added[0].Firmware.isEmpty());
        QCOMPARE(added[0].Address, 1);
        QCOMPARE(added[0].Speed, 19200);
        QCOMPARE(added[0].Installer, QStringLiteral("Петров"));
        QVERIFY(!added[0].Machine.isEmpty());
        QCOMPARE(added[0].Details["out_interval"].toInt(), 3);
        QCOMPARE(added[0].Details["firmware"].toString(), added[0].Firmware);

        // A setting written: the value before and after, and nothing else.
        r = h.run({"--port", sim.port(), "--address", "1", "set-interval", "9"}, {pwd}, &added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        ONE_EVENT(added, Records::Kind::Settings);
        QCOMPARE(added[0].Serial, 4242u);
        QCOMPARE(added[0].Details["before"].toObject(), (QJsonObject{{"out_interval", 3}}));
        QCOMPARE(added[0].Details["after"].toObject(), (QJsonObject{{"out_interval", 9}}));

        // The table written, then read back: the same rows and checksum in both events,
        // the checksum tarir-read prints.
        const QList<QList<int>> rows{{0, 30}, {50, 400}, {100, 900}};
        const QString csv = dir.filePath("table.csv");
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("0;30\n50;400\n100;900\n");
        }
        Tarir::TableRows expected;
        for (const QList<int> &row : rows) expected.push_back({QString::number(row[0]), QString::number(row[1])});
        const QString checksum = Tarir::ChecksumText(Tarir::TableChecksum(expected));
        r = h.run({"--port", sim.port(), "--address", "1", "tarir-write", csv}, {pwd}, &added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        ONE_EVENT(added, Records::Kind::TableWrite);
        QCOMPARE(added[0].Serial, 4242u);
        QCOMPARE(added[0].Details["rows"].toArray(), rowsJson(rows));
        QCOMPARE(added[0].Details["count"].toInt(), 3);
        QCOMPARE(added[0].Details["checksum"].toString(), checksum);

        r = h.run({"--port", sim.port(), "--address", "1", "--json", "tarir-read"}, {}, &added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        ONE_EVENT(added, Records::Kind::TableRead);
        QCOMPARE(added[0].Details["rows"].toArray(), rowsJson(rows));
        QCOMPARE(added[0].Details["checksum"].toString(), lastJson(r.out)["checksum"].toString());
        QCOMPARE(added[0].Details["checksum"].toString(), checksum);

        // Sensor A's profile onto sensor B: B's event, each field's before, after and outcome.
        const QString profile = dir.filePath("a.json");
        r = h.run({"--port", sim.port(), "--address", "1", "profile-save", profile}, {}, &added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(added.size(), 0);  // a setup saved to a file changes nothing
        r = h.run({"--port", sim.port(), "--address", "2", "profile-apply", profile}, {pwd}, &added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        ONE_EVENT(added, Records::Kind::ProfileApply);
        QCOMPARE(added[0].Serial, 5151u);
        QJsonObject interval, table;
        for (const QJsonValue &f : added[0].Details["fields"].toArray()) {
            if (f["field"] == QStringLiteral("output_interval")) interval = f.toObject();
            if (f["field"] == QStringLiteral("table")) table = f.toObject();
        }
        QCOMPARE(interval["after"].toInt(), 9);
        QVERIFY(interval["before"].toInt() != 9);
        QCOMPARE(interval["outcome"].toString(), QStringLiteral("verified"));
        QCOMPARE(table["outcome"].toString(), QStringLiteral("verified"));

        // The password changed: that it changed, and neither password anywhere in the files.
        r = h.run({"--port", sim.port(), "--address", "2", "change-password"}, {pwd, "FLS_NEW_PASSWORD=" + kNewPassword},
                  &added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        ONE_EVENT(added, Records::Kind::PasswordChange);
        QCOMPARE(added[0].Serial, 5151u);
        const QByteArray raw = h.rawBytes();
        QVERIFY(raw.contains("password-change"));  // the files are the ones written
        QVERIFY(!raw.contains(kPassword.toUtf8()));
        QVERIFY(!raw.contains(kNewPassword.toUtf8()));
    }

    // An operation that failed, or came in part, leaves nothing.
    void failuresLeaveNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env");
        QTest::newRow("wrong password") << QStringList{"set-interval", "9"} << QStringList{"FLS_PASSWORD=0000"};
        QTest::newRow("no sensor at the address") << QStringList{"--address", "7", "--retries", "0", "settings"} << QStringList{};
        QTest::newRow("no table to read") << QStringList{"tarir-read"} << QStringList{};
    }
    void failuresLeaveNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        SimProcess sim(simBus({sensorA()}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const History h(dir.filePath("records.sqlite"));
        QVector<Records::Event> added;
        QStringList all{"--port", sim.port()};
        if (!args.contains("--address")) all << "--address" << "1";
        const CliRun r = h.run(all + args, env, &added);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(added.size(), 0);
        QVERIFY2(!r.err.contains(QStringLiteral("История")), qPrintable(r.err));
    }

    // A history that cannot be written: the write still succeeds, and stderr says why
    // nothing was recorded, once.
    void unwritableHistoryKeepsTheResult()
    {
        SimProcess sim(simBus({sensorA()}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("db-is-a-folder"));
        const CliRun r = runCli({"--port", sim.port(), "--address", "1", "set-interval", "9"},
                                {"FLS_RECORDS_DB=" + dir.filePath("db-is-a-folder"), "FLS_PASSWORD=" + kPassword});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err.count(QStringLiteral("История: ")), 1);
        QCOMPARE(sim.sensorField(1, QStringLiteral("output_interval")).toInt(), 9);
    }

    // A tank session ended by --rows: one session event with the set-up's vehicle and
    // tank, its rows and file; its certificate: one event with the session's number.
    void sessionAndCertificate()
    {
        QJsonObject tank = simSensor(1, 19200);
        tank.insert("serial_number", 777);
        tank.insert("level", 600);
        tank.insert("stable", true);
        SimProcess sim(simBus({tank}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const History h(dir.filePath("records.sqlite"));
        const QString file = dir.filePath("tank.json");

        QProcess cli;
        cli.setProcessEnvironment(cliEnvironment({"FLS_RECORDS_DB=" + h.path()}));
        cli.start(cliPath(), {"--port", sim.port(), "--address", "1", "--json", "tank-session", "--portion", "5",
                              "--start-volume", "100", "--settle-seconds", "2", "--rows", "1", "--vehicle", "А 123 ВС",
                              "--tank", "Основной", "--out", file});
        int rows = 0;
        const auto waitRows = [&](int n) {
            return QTest::qWaitFor(
                [&] {
                    while (cli.canReadLine()) rows += cli.readLine().contains("\"row\"") ? 1 : 0;
                    return rows >= n;
                },
                20000);
        };
        QVERIFY(waitRows(1));
        QCOMPARE(h.count(), 0);  // nothing before the session ends
        QVERIFY(sim.command(QStringLiteral("set 1 level_script {\"from\": 600, \"to\": 900, \"seconds\": 1}")).startsWith("ok"));
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitCode(), 0);

        QVector<Records::Event> events = h.events();
        QCOMPARE(events.size(), 1);
        const Records::Event &e = events[0];
        QCOMPARE(QString::fromLatin1(Records::KindName(e.Type)), QStringLiteral("session"));
        QCOMPARE(e.Serial, 777u);
        QCOMPARE(e.Vehicle, QStringLiteral("А 123 ВС"));
        QCOMPARE(e.Tank, QStringLiteral("Основной"));
        QCOMPARE(e.Details["session_file"].toString(), QFileInfo(file).absoluteFilePath());
        const QJsonArray got = e.Details["rows"].toArray();
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0]["volume_l"].toDouble(), 100.0);
        QCOMPARE(got[1]["values"].toArray(), (QJsonArray{900}));
        QCOMPARE(e.Details["checks"].toArray().size(), 1);
        QString why;
        const std::optional<TankSession::Session> s = TankSession::Load(file, &why);
        QVERIFY2(s, qPrintable(why));
        QVERIFY(s->Finished);

        QVector<Records::Event> added;
        const CliRun r = h.run({"session-certificate", file, "--out", dir.filePath("cert.pdf")}, {}, &added);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        ONE_EVENT(added, Records::Kind::Certificate);
        QCOMPARE(added[0].Serial, 777u);
        QCOMPARE(added[0].Vehicle, QStringLiteral("А 123 ВС"));
        QCOMPARE(added[0].Details["number"].toString(), s->Number);
        QVERIFY(!s->Number.isEmpty());
        QCOMPARE(added[0].Details["session_file"].toString(), QFileInfo(file).absoluteFilePath());
    }
};

QTEST_MAIN(TestRecordsSim)
#include "tst_records_sim.moc"
