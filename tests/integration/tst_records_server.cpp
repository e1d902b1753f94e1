// The service history shared through a private PostgreSQL server: two machines recording
// offline and exchanging their events, a server lost in the middle of an upload, the
// installers' role that may only read and add, and the schema made by the first sync of
// a role allowed to make it (and named to the others). The passwords come from the
// harness's password file through PGPASSFILE, never from the address.
#include "pg_server.h"
#include "records.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using Records::Event;
using Records::Kind;
using Records::Store;

namespace {

const QString kIvanov = QStringLiteral("ivanov");
const QString kPetrov = QStringLiteral("petrov");
const QString kSidorov = QStringLiteral("sidorov");
const QString kInstallerPassword = QStringLiteral("Ins:tall\\er-1");

Event sample(Kind k, quint32 serial, const QString &time, const QString &vehicle = QString())
{
    Event e;
    e.Type = k;
    e.Serial = serial;
    e.Time = QDateTime::fromString(time, Qt::ISODateWithMs);
    e.Vehicle = vehicle;
    e.Installer = QStringLiteral("Иванов");
    e.Firmware = QStringLiteral("2.4");
    e.Address = 1;
    e.Speed = 19200;
    e.Details = QJsonObject{{QStringLiteral("after"), QJsonObject{{QStringLiteral("filter"), 4}}},
                            {QStringLiteral("rows"), QJsonArray{0, 4095}}};
    return e;
}

QVector<Event> all(const Store &s)
{
    Records::Query q;
    q.Limit = 100000;
    return s.Search(q);
}

QStringList idsOf(const QVector<Event> &events)
{
    QStringList ids;
    for (const Event &e : events) ids << e.Id.toString(QUuid::WithoutBraces);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

class TestRecordsServer : public QObject {
    Q_OBJECT

    PgServer server_;
    QTemporaryDir dir_;
    int stores_ = 0;

    QString newStorePath() { return dir_.filePath(QStringLiteral("machine-%1.sqlite").arg(++stores_)); }

    // A database of the team, with the schema applied by its administrator when asked.
    bool newDatabase(const QString &db, bool schema)
    {
        if (!server_.psql(QStringLiteral("CREATE DATABASE %1;").arg(db))) return false;
        return !schema || server_.psql(Records::ServerSchemaSql(), nullptr, QString(), QString(), db);
    }

    // The server's ids of the events, sorted.
    QStringList serverIds(const QString &db)
    {
        QString out;
        if (!server_.psql(QStringLiteral("SELECT id FROM fls_events ORDER BY id;"), &out, QString(), QString(), db))
            return {QStringLiteral("error: ") + server_.error()};
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!PgServer::binDir().isEmpty(),
                 "no PostgreSQL server in /usr/lib/postgresql/*/bin: run scripts/install-deps.sh");
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")),
                 "Qt's QPSQL driver is missing (libqt6sql6-psql): run scripts/install-deps.sh");
        QVERIFY2(server_.start(), qPrintable(server_.error() + QLatin1Char('\n') + server_.log()));
        QVERIFY(dir_.isValid());
        const QString quoted = QString(kInstallerPassword).replace(QLatin1Char('\''), QLatin1String("''"));
        QString sql;
        for (const QString &role : {kIvanov, kPetrov, kSidorov})
            sql += QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2';\n").arg(role, quoted);
        QVERIFY2(server_.psql(sql), qPrintable(server_.error()));
        // The installers' group comes with the schema: made in a database of its own.
        QVERIFY2(newDatabase(QStringLiteral("setup"), true), qPrintable(server_.error()));
        QVERIFY2(server_.psql(QStringLiteral("GRANT fls_installers TO %1, %2, %3;").arg(kIvanov, kPetrov, kSidorov)),
                 qPrintable(server_.error()));
        const QString pgpass = server_.pgpassFile({{server_.adminUser(), server_.adminPassword()},
                                                   {kIvanov, kInstallerPassword},
                                                   {kPetrov, kInstallerPassword},
                                                   {kSidorov, kInstallerPassword}});
        QVERIFY(!pgpass.isEmpty());
        qputenv("PGPASSFILE", QFile::encodeName(pgpass));
    }

    // Two machines record offline, then sync in turn: each ends with both sets once, the
    // server with each event once, every field as it was recorded.
    void twoMachinesExchange()
    {
        const QString db = QStringLiteral("team");
        QVERIFY2(newDatabase(db, true), qPrintable(server_.error()));
        Store a(newStorePath()), b(newStorePath());
        QVERIFY(a.ok() && b.ok());
        QVERIFY(a.MachineId() != b.MachineId());

        Event original;
        QVERIFY(a.Append(sample(Kind::TableWrite, 4711, QStringLiteral("2024-06-01T10:00:00.000Z"), QStringLiteral("КамАЗ 65115")), &original));
        QVERIFY(a.Append(sample(Kind::Connect, 4711, QStringLiteral("2024-06-01T09:00:00.500Z"))));
        // The correction by a clock behind the original's: both reach the other machine
        // in one download all the same.
        Event correction = sample(Kind::Correction, 4711, QStringLiteral("2024-06-01T09:59:59.999Z"));
        correction.Corrects = original.Id;
        correction.Details = QJsonObject{{QStringLiteral("reason"), QStringLiteral("не тот бак")}};
        QVERIFY2(a.Append(correction, &correction), qPrintable(a.error()));
        Event fromB = sample(Kind::Session, 90000001, QStringLiteral("2024-06-02T12:00:00.001Z"), QStringLiteral("Газель А777АА"));
        fromB.Installer = QStringLiteral("Петров");
        fromB.Tank = QStringLiteral("правый");
        QVERIFY(b.Append(fromB, &fromB));
        QVERIFY(b.Append(sample(Kind::Firmware, 0xFFFFFFFEu, QStringLiteral("2024-06-02T13:00:00.000Z"))));

        struct Step {
            Store *S;
            QString User;
            int Uploaded, Downloaded;
        };
        const Step steps[] = {{&a, kIvanov, 3, 0}, {&b, kPetrov, 2, 3}, {&a, kIvanov, 0, 2}, {&b, kPetrov, 0, 0}};
        for (const Step &st : steps) {
            const Records::SyncReport r = st.S->Sync(server_.url(st.User, db));
            QVERIFY2(r.ok(), qPrintable(r.Error));
            QCOMPARE(r.Uploaded, st.Uploaded);
            QCOMPARE(r.Downloaded, st.Downloaded);
            QVERIFY(!r.SchemaCreated);
            QCOMPARE(st.S->PendingUpload(), 0);
        }
        const QVector<Event> seenByA = all(a);
        QCOMPARE(seenByA.size(), 5);
        QCOMPARE(all(b), seenByA);  // every field, in the same order
        QCOMPARE(serverIds(db), idsOf(seenByA));
        QCOMPARE(b.Find(correction.Id)->Corrects, original.Id);
        Records::Query q;
        q.Vehicle = QStringLiteral("газель");
        QCOMPARE(a.Search(q).size(), 1);
        QCOMPARE(a.Search(q).first(), b.Find(fromB.Id).value());
    }

    // The server stops after the events are sent and before its COMMIT: nothing reaches
    // it, nothing is marked sent; the next sync sends them all once. The same for a
    // server down before the sync, and for the marks lost after a COMMIT.
    void serverLostDuringUpload()
    {
        const QString db = QStringLiteral("lost");
        QVERIFY2(newDatabase(db, true), qPrintable(server_.error()));
        const QString path = newStorePath();
        Store s(path);
        const int n = 450;  // more than one INSERT of rows
        const QDateTime t0 = QDateTime::fromString(QStringLiteral("2024-07-01T00:00:00.000Z"), Qt::ISODateWithMs);
        for (int i = 0; i < n; ++i) {
            Event e = sample(Kind::Connect, quint32(1000 + i % 7), QString());
            e.Time = t0.addMSecs(qint64(i / 3) * 1001);  // three at a time: pages end inside a time
            QVERIFY(s.Append(e));
        }
        const QString url = server_.url(kIvanov, db);

        bool stopped = false;
        s.SetUploadHook([&] {
            server_.stop();
            stopped = true;
        });
        Records::SyncReport r = s.Sync(url);
        s.SetUploadHook({});
        QVERIFY(stopped);
        QVERIFY(!r.ok());
        QCOMPARE(r.Uploaded, 0);
        QCOMPARE(s.PendingUpload(), n);
        QVERIFY2(server_.restart(), qPrintable(server_.error()));
        QCOMPARE(serverIds(db), QStringList());

        // Down before the sync: refused at once, the events kept.
        server_.stop();
        Event late;
        QVERIFY(s.Append(sample(Kind::Settings, 1000, QStringLiteral("2024-07-02T00:00:00.000Z")), &late));
        r = s.Sync(url);
        QVERIFY(!r.ok());
        QVERIFY(!r.Error.isEmpty());
        QCOMPARE(s.PendingUpload(), n + 1);
        QVERIFY2(server_.restart(), qPrintable(server_.error()));

        r = s.Sync(url);
        QVERIFY2(r.ok(), qPrintable(r.Error));
        QCOMPARE(r.Uploaded, n + 1);
        QCOMPARE(r.Downloaded, 0);
        QCOMPARE(s.PendingUpload(), 0);
        const QStringList onServer = serverIds(db);
        QCOMPARE(onServer, idsOf(all(s)));
        QCOMPARE(onServer.size(), n + 1);
        // A machine new to the team gets them all.
        Store newcomer(newStorePath());
        r = newcomer.Sync(url);
        QVERIFY2(r.ok(), qPrintable(r.Error));
        QCOMPARE(r.Downloaded, n + 1);
        QCOMPARE(all(newcomer), all(s));

        // The server's COMMIT went through but the marks were lost: a repeat is harmless.
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(path);
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("UPDATE events SET uploaded = 0 WHERE time >= '2024-07-01T00:01'")));
            QVERIFY(q.numRowsAffected() > 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        QVERIFY(s.PendingUpload() > 0);
        r = s.Sync(url);
        QVERIFY2(r.ok(), qPrintable(r.Error));
        QCOMPARE(r.Uploaded, 0);
        QCOMPARE(r.Downloaded, 0);
        QCOMPARE(s.PendingUpload(), 0);
        QCOMPARE(serverIds(db), onServer);
    }

    // An installer's role reads and adds; it changes and removes nothing.
    void installerMayOnlyAdd_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal");  // the server's words, empty: allowed
        QTest::newRow("select") << QStringLiteral("SELECT count(*) FROM fls_events;") << QString();
        QTest::newRow("insert")
            << QStringLiteral("INSERT INTO fls_events (id, time, machine, installer, serial, firmware, address, speed,"
                              " kind, details, vehicle, tank) VALUES (gen_random_uuid(), now(), 'm', 'i', 1, '', 1, 0,"
                              " 'connect', '{}', '', '');")
            << QString();
        QTest::newRow("update") << QStringLiteral("UPDATE fls_events SET installer = 'x';") << QStringLiteral("permission denied");
        QTest::newRow("delete") << QStringLiteral("DELETE FROM fls_events;") << QStringLiteral("permission denied");
        QTest::newRow("truncate") << QStringLiteral("TRUNCATE fls_events;") << QStringLiteral("permission denied");
        QTest::newRow("drop") << QStringLiteral("DROP TABLE fls_events;") << QStringLiteral("must be owner");
    }
    void installerMayOnlyAdd()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        const QString db = QStringLiteral("rights");
        QString count;
        if (!server_.psql(QStringLiteral("SELECT count(*) FROM fls_events;"), &count, QString(), QString(), db)) {
            QVERIFY2(newDatabase(db, true), qPrintable(server_.error()));
            Store s(newStorePath());
            QVERIFY(s.Append(sample(Kind::Calibration, 5, QStringLiteral("2024-08-01T00:00:00.000Z"))));
            const Records::SyncReport r = s.Sync(server_.url(kIvanov, db));
            QVERIFY2(r.ok() && r.Uploaded == 1, qPrintable(r.Error));
            QVERIFY(server_.psql(QStringLiteral("SELECT count(*) FROM fls_events;"), &count, QString(), QString(), db));
        }
        QVERIFY(count.toInt() > 0);
        const bool done = server_.psql(sql, nullptr, kIvanov, kInstallerPassword, db);
        QVERIFY2(done == refusal.isEmpty(), qPrintable(server_.error()));
        if (!done) QVERIFY2(server_.error().contains(refusal), qPrintable(server_.error()));
        QString after;
        QVERIFY(server_.psql(QStringLiteral("SELECT count(*) FROM fls_events WHERE installer <> 'x';"), &after,
                             QString(), QString(), db));
        QCOMPARE(after.toInt(), count.toInt() + (QTest::currentDataTag() == QLatin1String("insert") ? 1 : 0));
    }

    // An empty server database: an installer's first sync names the schema file and
    // leaves everything as it was; the administrator's makes the schema and says so.
    void firstSyncMakesTheSchema()
    {
        const QString db = QStringLiteral("fresh");
        QVERIFY2(newDatabase(db, false), qPrintable(server_.error()));
        Store installer(newStorePath()), admin(newStorePath());
        QVERIFY(installer.Append(sample(Kind::Certificate, 77, QStringLiteral("2024-09-01T00:00:00.000Z"))));
        QVERIFY(admin.Append(sample(Kind::FactoryReset, 78, QStringLiteral("2024-09-02T00:00:00.000Z"))));

        Records::SyncReport r = installer.Sync(server_.url(kSidorov, db));
        QVERIFY(!r.ok());
        QVERIFY2(r.Error.contains(QLatin1String("docs/records-schema.sql")), qPrintable(r.Error));
        QVERIFY2(r.Error.contains(QStringLiteral("администратор")), qPrintable(r.Error));
        QVERIFY(!r.SchemaCreated);
        QCOMPARE(installer.PendingUpload(), 1);
        QString table;
        QVERIFY(server_.psql(QStringLiteral("SELECT to_regclass('fls_events') IS NULL;"), &table, QString(), QString(), db));
        QCOMPARE(table, QStringLiteral("t"));

        r = admin.Sync(server_.url(server_.adminUser(), db));
        QVERIFY2(r.ok(), qPrintable(r.Error));
        QVERIFY(r.SchemaCreated);
        QCOMPARE(r.Uploaded, 1);
        r = admin.Sync(server_.url(server_.adminUser(), db));
        QVERIFY2(r.ok() && !r.SchemaCreated, qPrintable(r.Error));

        // The schema made by the sync grants the installers what the file says.
        r = installer.Sync(server_.url(kSidorov, db));
        QVERIFY2(r.ok(), qPrintable(r.Error));
        QVERIFY(!r.SchemaCreated);
        QCOMPARE(r.Uploaded, 1);
        QCOMPARE(r.Downloaded, 1);
        QVERIFY(!server_.psql(QStringLiteral("DELETE FROM fls_events;"), nullptr, kSidorov, kInstallerPassword, db));
        QCOMPARE(serverIds(db).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordsServer)
#include "tst_records_server.moc"
