// The local service history: the migrations from an older database, every kind of event
// stored and read back, the search, the refusals of secrets and of orphan corrections, the
// CSV export, and the server's schema file against the text the program applies.
#include "records.h"

#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using Records::Event;
using Records::Kind;
using Records::Query;
using Records::Store;

namespace {

constexpr Kind kAllKinds[] = {Kind::Connect,      Kind::Settings,       Kind::Calibration,  Kind::TableWrite,
                              Kind::TableRead,    Kind::ProfileApply,   Kind::Firmware,     Kind::PasswordChange,
                              Kind::FactoryReset, Kind::Session,        Kind::Certificate,  Kind::Correction};

QDateTime at(const QString &iso) { return QDateTime::fromString(iso, Qt::ISODateWithMs); }

Event sample(Kind k, quint32 serial, const QString &time, const QString &vehicle = QString())
{
    Event e;
    e.Type = k;
    e.Serial = serial;
    e.Time = at(time);
    e.Vehicle = vehicle;
    e.Installer = QStringLiteral("Петров");
    return e;
}

// The database as the first release of the history made it, with its rows.
void makeVersion1(const QString &path, const QString &machine)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        const QStringList sql{
            "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
            "CREATE TABLE events (id TEXT PRIMARY KEY, time TEXT NOT NULL, machine TEXT NOT NULL,"
            " installer TEXT NOT NULL, serial INTEGER NOT NULL, firmware TEXT NOT NULL, address INTEGER NOT NULL,"
            " speed INTEGER NOT NULL, kind TEXT NOT NULL, details TEXT NOT NULL, vehicle TEXT NOT NULL,"
            " tank TEXT NOT NULL, corrects TEXT NULL REFERENCES events(id) DEFERRABLE INITIALLY DEFERRED,"
            " uploaded INTEGER NOT NULL DEFAULT 0)",
            "CREATE INDEX events_serial ON events (serial)",
            "CREATE INDEX events_time ON events (time)",
            "CREATE INDEX events_vehicle ON events (vehicle)",
            "INSERT INTO meta VALUES ('schema_version', '1')",
            "INSERT INTO meta VALUES ('machine_id', '" + machine + "')",
            "INSERT INTO events VALUES ('6f1c1e9e-5d2b-4c1a-9a53-0c3f1f6b9a01', '2024-03-01T08:00:00.250Z', '" + machine
                + "', 'Сидоров', 4711, '2.1', 1, 19200, 'connect', '{\"level\":512}', 'КАМАЗ 65115 А123ВС', 'левый', NULL, 1)",
            "INSERT INTO events VALUES ('6f1c1e9e-5d2b-4c1a-9a53-0c3f1f6b9a02', '2024-03-01T08:05:00.000Z', '" + machine
                + "', 'Сидоров', 4711, '2.1', 1, 19200, 'table-write', '{\"rows\":30}', 'Газель', '', NULL, 0)",
        };
        for (const QString &s : sql) QVERIFY2(q.exec(s), qPrintable(q.lastError().text() + ": " + s));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));
}

}  // namespace

Q_DECLARE_METATYPE(Records::Query)

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // Several programs open one new database at once (fls-cli on several ports, each
    // port a process of its own): each opens it and appends, one machine id for all.
    void openedAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.sqlite"));
        constexpr int kOpeners = 6;
        QVector<QString> errors(kOpeners), ids(kOpeners);
        QVector<QThread *> threads;
        for (int i = 0; i < kOpeners; ++i)
            threads << QThread::create([&, i] {
                Records::Store store(path);
                Records::Event e;
                e.Serial = 100 + i;
                if (store.ok() && store.Append(e)) ids[i] = store.MachineId();
                errors[i] = store.error();
            });
        for (QThread *t : threads) t->start();
        for (QThread *t : threads) {
            QVERIFY(t->wait(30000));
            delete t;
        }
        for (int i = 0; i < kOpeners; ++i) QVERIFY2(errors[i].isEmpty(), qPrintable(errors[i]));
        for (const QString &id : ids) QCOMPARE(id, ids[0]);
        Records::Store store(path);
        QCOMPARE(store.Search({}).size(), kOpeners);
    }

    void migratesFromVersion1()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.sqlite"));
        const QString machine = QStringLiteral("0b7d3c2e-0000-4000-8000-000000000001");
        makeVersion1(path, machine);
        if (QTest::currentTestFailed()) return;

        Store s(path);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(s.schemaVersion(), Store::latestSchemaVersion());
        QVERIFY(Store::latestSchemaVersion() >= 2);
        QCOMPARE(s.MachineId(), machine);
        QCOMPARE(s.PendingUpload(), 1);

        // The old rows are found by the search that came with the migration, Cyrillic
        // folded both ways.
        Query q;
        q.Vehicle = QStringLiteral("камаз");
        const QVector<Event> found = s.Search(q);
        QCOMPARE(found.size(), 1);
        const Event &e = found[0];
        QCOMPARE(e.Id, QUuid(QStringLiteral("6f1c1e9e-5d2b-4c1a-9a53-0c3f1f6b9a01")));
        QCOMPARE(e.Time, at(QStringLiteral("2024-03-01T08:00:00.250Z")));
        QCOMPARE(e.Type, Kind::Connect);
        QCOMPARE(e.Serial, 4711u);
        QCOMPARE(e.Speed, 19200);
        QCOMPARE(e.Details.value(QStringLiteral("level")).toInt(), 512);
        QCOMPARE(e.Tank, QStringLiteral("левый"));
        q.Vehicle = QStringLiteral("ГАЗЕЛЬ");
        QCOMPARE(s.Search(q).size(), 1);

        // New events after the migration are searched the same way.
        QVERIFY2(s.Append(sample(Kind::Session, 4711, QStringLiteral("2024-03-02T09:00:00.000Z"), QStringLiteral("Камаз 43118"))),
                 qPrintable(s.error()));
        q.Vehicle = QStringLiteral("кАмАз");
        QCOMPARE(s.Search(q).size(), 2);
    }

    // A new database in the user's data folder (made when missing); the machine's id is
    // made once and kept; two Stores of one thread on one file are two connections.
    void newDatabaseAndMachineId()
    {
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data/home"))));
        QString id;
        {
            Store s;
            QVERIFY2(s.ok(), qPrintable(s.error()));
            QCOMPARE(s.schemaVersion(), Store::latestSchemaVersion());
            id = s.MachineId();
            QVERIFY(!QUuid(id).isNull());
            Event stored;
            QVERIFY(s.Append(sample(Kind::Connect, 1, QStringLiteral("2024-01-01T00:00:00.000Z")), &stored));
            QCOMPARE(stored.Machine, id);
        }
        qunsetenv("XDG_DATA_HOME");
        const QString path = dir.filePath(QStringLiteral("data/home/fls-configurator/records.sqlite"));
        QVERIFY(QFile::exists(path));
        Store a(path);
        Store b(path);
        QVERIFY(a.ok() && b.ok());
        QCOMPARE(a.MachineId(), id);
        QCOMPARE(b.MachineId(), id);
        QVERIFY(a.Append(sample(Kind::Firmware, 2, QStringLiteral("2024-01-02T00:00:00.000Z"))));
        QCOMPARE(b.Search(Query()).size(), 2);
    }

    // Every kind, every field set, comes back as it was stored.
    void everyKindRoundTrips()
    {
        QTemporaryDir dir;
        Store s(dir.filePath(QStringLiteral("r.sqlite")));
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QVector<Event> stored;
        QSet<QString> texts;
        int n = 0;
        for (Kind k : kAllKinds) {
            QCOMPARE(Records::KindByName(QString::fromLatin1(Records::KindName(k))), std::optional<Kind>(k));
            texts.insert(Records::KindText(k));
            Event e;
            e.Type = k;
            e.Time = at(QStringLiteral("2024-05-01T10:00:00.123Z")).addSecs(60 * n);
            e.Machine = QStringLiteral("машина-%1").arg(n);
            e.Installer = QStringLiteral("Иванов И.");
            e.Serial = 0xFFFFFFF0u + quint32(n);  // above 2^31: no sign lost
            e.Firmware = QStringLiteral("3.%1").arg(n);
            e.Address = n;
            e.Speed = 115200;
            e.Details = QJsonObject{{QStringLiteral("before"), QJsonObject{{QStringLiteral("filter"), n}}},
                                    {QStringLiteral("rows"), QJsonArray{0, 1.5, QStringLiteral("два")}},
                                    {QStringLiteral("note"), QStringLiteral("a;b \"c\"\n")}};
            e.Vehicle = QStringLiteral("МАЗ %1").arg(n);
            e.Tank = QStringLiteral("бак %1").arg(n);
            if (k == Kind::Correction) e.Corrects = stored.first().Id;
            Event out;
            QVERIFY2(s.Append(e, &out), qPrintable(s.error()));
            QVERIFY(!out.Id.isNull());
            QCOMPARE(out.Time, e.Time);
            stored << out;
            ++n;
        }
        QCOMPARE(texts.size(), int(std::size(kAllKinds)));
        QVERIFY(!texts.contains(QString()));

        for (const Event &e : stored) {
            const std::optional<Event> back = s.Find(e.Id);
            QVERIFY(back.has_value());
            QVERIFY2(*back == e, qPrintable(QString::fromLatin1(Records::KindName(e.Type))));
            Query q;
            q.Type = e.Type;
            QCOMPARE(s.Search(q), QVector<Event>{e});
        }
        // The defaults: an id and the time now, this machine's id.
        Event bare;
        Event out;
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        QVERIFY(s.Append(bare, &out));
        QVERIFY(!out.Id.isNull());
        QVERIFY(out.Time >= before && out.Time <= QDateTime::currentDateTimeUtc());
        QCOMPARE(out.Machine, s.MachineId());
        QCOMPARE(s.Find(out.Id), std::optional<Event>(out));
        QCOMPARE(s.PendingUpload(), n + 1);
        // An id is stored once.
        QVERIFY(!s.Append(out));
        QVERIFY(!s.error().isEmpty());
    }

    void search_data()
    {
        QTest::addColumn<Query>("query");
        QTest::addColumn<QStringList>("expected");  // the vehicles' first letters, newest first
        Query q;
        QTest::newRow("all, newest first") << q << QStringList{"e", "d", "c", "b", "a"};
        q.Limit = 2;
        QTest::newRow("limit") << q << QStringList{"e", "d"};
        q = Query();
        q.Serial = 100;
        QTest::newRow("serial") << q << QStringList{"d", "b", "a"};
        q = Query();
        q.Vehicle = QStringLiteral("ЁЛКА");
        QTest::newRow("vehicle, Cyrillic upper") << q << QStringList{"c"};
        q.Vehicle = QStringLiteral("камаз");
        QTest::newRow("vehicle, a part") << q << QStringList{"d", "a"};
        q.Vehicle = QStringLiteral("%");
        QTest::newRow("vehicle, no pattern") << q << QStringList{"b"};
        q = Query();
        q.Since = at(QStringLiteral("2024-02-01T00:00:00.000Z"));
        QTest::newRow("since, inclusive") << q << QStringList{"e", "d", "c"};
        q.Until = at(QStringLiteral("2024-02-15T00:00:00.000Z"));
        QTest::newRow("since and until, exclusive") << q << QStringList{"c"};
        q = Query();
        q.Type = Kind::Settings;
        QTest::newRow("kind") << q << QStringList{"d", "b"};
        q.Serial = 100;
        q.Since = at(QStringLiteral("2024-01-20T00:00:00.001Z"));
        QTest::newRow("kind, serial and since") << q << QStringList{"d"};
    }
    void search()
    {
        QFETCH(Query, query);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        Store s(dir.filePath(QStringLiteral("s.sqlite")));
        // Appended out of time order: the order is the events' time.
        const QVector<Event> events{
            sample(Kind::Settings, 100, QStringLiteral("2024-01-20T00:00:00.000Z"), QStringLiteral("b 50%")),
            sample(Kind::Connect, 100, QStringLiteral("2024-01-10T00:00:00.000Z"), QStringLiteral("a КамАЗ")),
            sample(Kind::Firmware, 300, QStringLiteral("2024-03-01T00:00:00.000Z"), QStringLiteral("e")),
            sample(Kind::Connect, 200, QStringLiteral("2024-02-01T00:00:00.000Z"), QStringLiteral("c Ёлка")),
            sample(Kind::Settings, 100, QStringLiteral("2024-02-15T00:00:00.000Z"), QStringLiteral("d камаз")),
        };
        for (const Event &e : events) QVERIFY2(s.Append(e), qPrintable(s.error()));
        QStringList got;
        for (const Event &e : s.Search(query)) got << e.Vehicle.left(1);
        QCOMPARE(got, expected);
    }

    void secretsRefused_data()
    {
        QTest::addColumn<QJsonObject>("details");
        QTest::addColumn<bool>("secret");
        QTest::newRow("password") << QJsonObject{{"password", "1234"}} << true;
        QTest::newRow("nested Pwd") << QJsonObject{{"after", QJsonObject{{"oldPwd", 1}}}} << true;
        QTest::newRow("in an array") << QJsonObject{{"fields", QJsonArray{1, QJsonObject{{"CRC_PASS", 7}}}}} << true;
        QTest::newRow("array in array") << QJsonObject{{"a", QJsonArray{QJsonArray{QJsonObject{{"Secret", ""}}}}}} << true;
        QTest::newRow("PIN") << QJsonObject{{"PIN", 0}} << true;
        QTest::newRow("newPin") << QJsonObject{{"before", QJsonObject{{"newPin", 0}}}} << true;
        QTest::newRow("pin_code") << QJsonObject{{"pin_code", 0}} << true;
        QTest::newRow("crcpass") << QJsonObject{{"crcpass", 0}} << true;
        // Words that only hold the letters.
        QTest::newRow("damping") << QJsonObject{{"damping", 3}, {"mapping", QJsonArray{}}} << false;
        QTest::newRow("password as a value") << QJsonObject{{"field", "password"}} << false;
        QTest::newRow("pinned") << QJsonObject{{"pinned", true}} << false;
    }
    void secretsRefused()
    {
        QFETCH(QJsonObject, details);
        QFETCH(bool, secret);
        QCOMPARE(Records::HoldsSecret(details), secret);
        QTemporaryDir dir;
        Store s(dir.filePath(QStringLiteral("p.sqlite")));
        Event e = sample(Kind::PasswordChange, 5, QStringLiteral("2024-01-01T00:00:00.000Z"));
        e.Details = details;
        QCOMPARE(s.Append(e), !secret);
        if (secret) QCOMPARE(s.error(), QStringLiteral("Событие содержит пароль: не записано"));
        QCOMPARE(s.Search(Query()).size(), secret ? 0 : 1);
        QCOMPARE(s.PendingUpload(), secret ? 0 : 1);
        // A refusal does not stop the next event.
        QVERIFY(s.Append(sample(Kind::Connect, 5, QStringLiteral("2024-01-02T00:00:00.000Z"))));
        QVERIFY(s.ok());
    }

    void correctionNeedsItsOriginal()
    {
        QTemporaryDir dir;
        Store s(dir.filePath(QStringLiteral("c.sqlite")));
        Event original;
        QVERIFY(s.Append(sample(Kind::TableWrite, 9, QStringLiteral("2024-01-01T00:00:00.000Z")), &original));

        Event c = sample(Kind::Correction, 9, QStringLiteral("2024-01-01T01:00:00.000Z"));
        c.Details = QJsonObject{{"reason", "не тот бак"}};
        QVERIFY(!s.Append(c));  // names nothing
        QVERIFY(!s.error().isEmpty());
        c.Corrects = QUuid::createUuid();
        QVERIFY(!s.Append(c));  // names an event that is not there
        QVERIFY(s.error().contains(c.Corrects.toString(QUuid::WithoutBraces)));
        Event notCorrection = sample(Kind::Settings, 9, QStringLiteral("2024-01-01T02:00:00.000Z"));
        notCorrection.Corrects = original.Id;
        QVERIFY(!s.Append(notCorrection));
        QCOMPARE(s.Search(Query()).size(), 1);

        c.Corrects = original.Id;
        Event stored;
        QVERIFY2(s.Append(c, &stored), qPrintable(s.error()));
        QCOMPARE(s.Find(stored.Id)->Corrects, original.Id);
        // The original stays as it was.
        QCOMPARE(s.Find(original.Id), std::optional<Event>(original));
    }

    void csvExport()
    {
        Event a = sample(Kind::TableWrite, 4711, QStringLiteral("2024-05-01T10:00:00.123Z"), QStringLiteral("МАЗ; \"борт\" 7"));
        a.Id = QUuid(QStringLiteral("6f1c1e9e-5d2b-4c1a-9a53-0c3f1f6b9a01"));
        a.Firmware = QStringLiteral("2.1");
        a.Address = 3;
        a.Speed = 19200;
        a.Tank = QStringLiteral("левый");
        a.Machine = QStringLiteral("pc1");
        a.Details = QJsonObject{{"rows", 30}, {"checksum", "0x1A2B"}};
        Event b = sample(Kind::Connect, 0, QStringLiteral("2024-05-02T00:00:00.000Z"));
        b.Id = QUuid(QStringLiteral("6f1c1e9e-5d2b-4c1a-9a53-0c3f1f6b9a02"));

        const QStringList lines = QString::fromUtf8(Records::ToCsv({a, b})).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].split(';').size(), 12);
        QCOMPARE(lines[1], QStringLiteral("2024-05-01T10:00:00.123Z;Запись таблицы;4711;2.1;3;19200;"
                                          "\"МАЗ; \"\"борт\"\" 7\";левый;Петров;pc1;"
                                          "6f1c1e9e-5d2b-4c1a-9a53-0c3f1f6b9a01;"
                                          "\"{\"\"checksum\"\":\"\"0x1A2B\"\",\"\"rows\"\":30}\""));
        // What is not known stays empty.
        QCOMPARE(lines[2], QStringLiteral("2024-05-02T00:00:00.000Z;Подключение;;;;;;;Петров;;"
                                          "6f1c1e9e-5d2b-4c1a-9a53-0c3f1f6b9a02;{}"));
        QCOMPARE(lines[3], QString());
    }

    // Addresses refused before any connection; a password in one above all.
    void serverAddressRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("error");  // the words expected, empty: any refusal
        const QString password = QStringLiteral("Пароль сервера не указывают в адресе: его берут из ~/.pgpass");
        QTest::newRow("password") << QStringLiteral("postgresql://ivanov:s3cret@db.example:5432/fls") << password;
        QTest::newRow("empty password") << QStringLiteral("postgresql://ivanov:@db.example:5432/fls") << password;
        QTest::newRow("password as a parameter")
            << QStringLiteral("postgresql://ivanov@db.example:5432/fls?password=s3cret") << QStringLiteral("sslmode");
        QTest::newRow("unknown sslmode") << QStringLiteral("postgresql://ivanov@db.example/fls?sslmode=always")
                                         << QStringLiteral("sslmode");
        QTest::newRow("no database") << QStringLiteral("postgresql://ivanov@db.example:5432/") << QString();
        QTest::newRow("another scheme") << QStringLiteral("mysql://ivanov@db.example/fls") << QString();
        QTest::newRow("no host") << QStringLiteral("postgresql:///fls") << QString();
    }
    void serverAddressRefused()
    {
        QFETCH(QString, url);
        QFETCH(QString, error);
        QTemporaryDir dir;
        Store s(dir.filePath(QStringLiteral("u.sqlite")));
        QVERIFY(s.Append(sample(Kind::Connect, 1, QStringLiteral("2024-01-01T00:00:00.000Z"))));
        const Records::SyncReport r = s.Sync(url);
        QVERIFY(!r.ok());
        QVERIFY2(r.Error.contains(error), qPrintable(r.Error));
        QVERIFY(!r.Error.contains(QLatin1String("s3cret")));
        QCOMPARE(s.PendingUpload(), 1);
    }

    // A database that cannot be opened refuses everything and says why.
    void unopenedStoreRefuses()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Store s(dir.filePath(QStringLiteral("file/records.sqlite")));
        QVERIFY(!s.ok());
        QVERIFY(!s.error().isEmpty());
        QVERIFY(!s.Append(sample(Kind::Connect, 1, QStringLiteral("2024-01-01T00:00:00.000Z"))));
        QVERIFY(!s.Sync(QStringLiteral("postgresql://ivanov@127.0.0.1:1/fls")).ok());
    }

    // The file the server's administrator applies is the text the program applies.
    void schemaFileIsTheProgramsSchema()
    {
        QFile f(QStringLiteral(FLS_RECORDS_SCHEMA));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QCOMPARE(QString::fromUtf8(f.readAll()), Records::ServerSchemaSql());
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
