// The private PostgreSQL server of the service history's tests: a role and a database
// made through psql, Qt's PostgreSQL driver logging in with the password libpq takes
// from PGPASSFILE, and the server stopped under an open connection and started again.
#include "pg_server.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kUser = QStringLiteral("fls_tech");
// ':' and '\' must be escaped in the password file.
const QString kPassword = QStringLiteral("se:cr\\et");
const QString kDb = QStringLiteral("fls_history");

} // namespace

class TestPgServer : public QObject {
    Q_OBJECT

    PgServer server_;
    int connections_ = 0;

    // A new QPSQL connection to kDb as kUser, with no password of its own.
    QSqlDatabase connection()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("c%1").arg(++connections_));
        db.setHostName(server_.host());
        db.setPort(server_.port());
        db.setDatabaseName(kDb);
        db.setUserName(kUser);
        return db;
    }

    static QString selectOne(QSqlDatabase &db)
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select 1, current_user")) || !q.next()) return QStringLiteral("error: ") + q.lastError().text();
        return q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    }

private slots:
    void initTestCase()
    {
        // The suite runs these on every machine: scripts/install-deps.sh installs the server.
        QVERIFY2(!PgServer::binDir().isEmpty(),
                 "no PostgreSQL server in /usr/lib/postgresql/*/bin: run scripts/install-deps.sh");
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")),
                 "Qt's QPSQL driver is missing (libqt6sql6-psql): run scripts/install-deps.sh");
        QVERIFY2(server_.start(), qPrintable(server_.error() + QStringLiteral("\n") + server_.log()));
        QVERIFY(server_.port() != 0);
        QString sql = QStringLiteral("create role %1 login password '%2';\ncreate database %3 owner %1;\n")
                          .arg(kUser, QString(kPassword).replace(QLatin1Char('\''), QLatin1String("''")), kDb);
        QVERIFY2(server_.psql(sql), qPrintable(server_.error()));
    }

    void psqlLogins()
    {
        QString out;
        QVERIFY2(server_.psql(QStringLiteral("select current_user, current_database()"), &out, kUser, kPassword, kDb),
                 qPrintable(server_.error()));
        QCOMPARE(out, kUser + QLatin1Char('|') + kDb);
        // Over TCP the password counts; a failing statement is an error too.
        QVERIFY(!server_.psql(QStringLiteral("select 1"), nullptr, kUser, QStringLiteral("wrong"), kDb));
        QVERIFY(!server_.error().isEmpty());
        QVERIFY(!server_.psql(QStringLiteral("select 1;\nselect * from no_such_table;")));
        QVERIFY2(server_.error().contains(QLatin1String("no_such_table")), qPrintable(server_.error()));
    }

    void driverTakesPasswordFromPgpass_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << kPassword << true;
        QTest::newRow("wrong") << QStringLiteral("secret") << false;
    }

    void driverTakesPasswordFromPgpass()
    {
        QFETCH(QString, password);
        QFETCH(bool, opens);
        const QString pgpass = server_.pgpassFile({{kUser, password}});
        QVERIFY(!pgpass.isEmpty());
        QCOMPARE(QFile::permissions(pgpass) & 0x0077, QFileDevice::Permissions());
        qputenv("PGPASSFILE", QFile::encodeName(pgpass));
        {
            QSqlDatabase db = connection();
            QCOMPARE(db.open(), opens);
            if (opens) QCOMPARE(selectOne(db), QStringLiteral("1 ") + kUser);
            else QVERIFY2(db.lastError().text().contains(QLatin1String("password")), qPrintable(db.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("c%1").arg(connections_));
    }

    void stopAndRestart()
    {
        qputenv("PGPASSFILE", QFile::encodeName(server_.pgpassFile({{kUser, kPassword}})));
        const quint16 port = server_.port();
        {
            QSqlDatabase db = connection();
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QCOMPARE(selectOne(db), QStringLiteral("1 ") + kUser);

            server_.stop();
            QVERIFY(!server_.running());
            QVERIFY(selectOne(db).startsWith(QLatin1String("error: ")));
            db.close();
            QVERIFY(!db.open());
            QVERIFY(!server_.psql(QStringLiteral("select 1")));

            QVERIFY2(server_.restart(), qPrintable(server_.error() + QStringLiteral("\n") + server_.log()));
            QCOMPARE(server_.port(), port);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QCOMPARE(selectOne(db), QStringLiteral("1 ") + kUser);
            // What was made before the stop is still there.
            QString out;
            QVERIFY(server_.psql(QStringLiteral("select datname from pg_database where datname = '%1'").arg(kDb), &out));
            QCOMPARE(out, kDb);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("c%1").arg(connections_));
    }
};

QTEST_GUILESS_MAIN(TestPgServer)
#include "tst_pg_server.moc"
