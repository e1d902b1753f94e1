// The service history at a depot's size: 100 000 events of 2 000 sensors appended to a
// fresh local database, then the time of a search by serial number there, the size of
// the database, the time of the first sync that uploads them all to a PostgreSQL server
// started for the run (Debian's, on 127.0.0.1), and the time of the same search on the
// server (the SQL the history page's search sends). Prints figures; asserts nothing.
//
//   records_bench [EVENTS]      default 100000
#include "pg_server.h"
#include "records.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// The median of `runs` timings of `f`, in milliseconds.
template <class F>
double medianMs(int runs, F f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    // With an even count this would be the upper of the two middle values. The callers pass 21 and
    // 11, so it is the true middle, element 10 or 5. At least one run is needed, as an empty list
    // has no element to return.
    return t[t.size() / 2];
}

}  // namespace

// A failure of the local store ends the run with 1. From the server on, a failed step is printed
// and the run ends with 0, since the local figures already stand.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.sqlite"));
    // Declared after the temporary folder, so it is destroyed first and the folder is removed only
    // after that.
    Records::Store store(path);
    if (!store.ok()) {
        std::fprintf(stderr, "records_bench: %s\n", qPrintable(store.error()));
        return 1;
    }

    // The fixed seed repeats the same serials, kinds and vehicles in each run; only the times move
    // with the clock.
    std::mt19937 rng(20261220);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-365);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) {
        Records::Event e;
        // Events lie 300 s apart: the default 100000 span about 347 days and end before now.
        // Beyond 105120 events the times would run into the future.
        e.Time = start.addSecs(qint64(i) * 300);
        // Serials run from 210000000 to 210001999, so the default count gives each about 50
        // events.
        e.Serial = 210000000 + rng() % 2000;
        e.Firmware = QStringLiteral("2.14");
        e.Address = 1;
        e.Speed = 19200;
        e.Installer = QStringLiteral("Иванов И. И.");
        e.Type = Records::Kind(rng() % 11);
        e.Vehicle = QStringLiteral("А%1ВС 77").arg(rng() % 900 + 100);
        e.Details = {{QStringLiteral("checksum"), QStringLiteral("C9FE299E")}, {QStringLiteral("count"), 40}};
        if (!store.Append(e)) {
            std::fprintf(stderr, "records_bench: %s\n", qPrintable(store.error()));
            return 1;
        }
    }
    const double appendS = timer.nsecsElapsed() / 1e9;
    std::printf("events                       %d\n", n);
    std::printf("append, one at a time        %.1f s (%.0f events/s)\n", appendS, n / appendS);
    std::printf("local database size          %.1f MiB\n", QFileInfo(path).size() / 1048576.0);

    // Must lie within the 2000 serials generated above, or the searches would time an empty
    // result.
    const quint32 serial = 210000000 + 777;
    int found = 0;
    Records::Query q;
    q.Serial = serial;
    const double localMs = medianMs(21, [&] { found = int(store.Search(q).size()); });
    std::printf("local search by serial       %.2f ms median of 21 (%d events)\n", localMs, found);
    Records::Query v;
    // Differs from the stored form, such as "А555ВС 77", in letter case and lacks the region, so
    // an exact comparison would find nothing.
    v.Vehicle = QStringLiteral("а555вс");
    const double vehicleMs = medianMs(11, [&] { found = int(store.Search(v).size()); });
    std::printf("local search by vehicle      %.2f ms median of 11 (%d events)\n", vehicleMs, found);

    PgServer pg;
    if (!pg.start()) {
        std::printf("server                       not started: %s\n", qPrintable(pg.error()));
        return 0;
    }
    pg.psql(QStringLiteral("CREATE DATABASE fls_history"));
    // libpq reads this variable from the process environment, so it has to be set before the first
    // connection. The direct connection below gives no password and relies on it.
    qputenv("PGPASSFILE", QFile::encodeName(pg.pgpassFile({{pg.adminUser(), pg.adminPassword()}})));
    timer.restart();
    const Records::SyncReport r = store.Sync(pg.url(pg.adminUser(), QStringLiteral("fls_history")));
    if (!r.ok()) {
        std::printf("first sync                   failed: %s\n", qPrintable(r.Error));
        return 0;
    }
    std::printf("first sync, upload           %.1f s (%d events)\n", timer.nsecsElapsed() / 1e9, r.Uploaded);
    timer.restart();
    const Records::SyncReport again = store.Sync(pg.url(pg.adminUser(), QStringLiteral("fls_history")));
    std::printf("second sync, nothing new     %.2f s (%d up, %d down)\n", timer.nsecsElapsed() / 1e9, again.Uploaded,
                again.Downloaded);

    // A named connection leaves Qt's default one alone.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
    db.setHostName(pg.host());
    db.setPort(pg.port());
    db.setDatabaseName(QStringLiteral("fls_history"));
    db.setUserName(pg.adminUser());
    if (!db.open()) {
        std::printf("server search                not connected\n");
        return 0;
    }
    // Each timing covers preparing, running and fetching every row, on a connection opened
    // beforehand.
    const double serverMs = medianMs(21, [&] {
        QSqlQuery s(db);
        s.prepare(QStringLiteral("SELECT * FROM fls_events WHERE serial = ? ORDER BY time DESC LIMIT 1000"));
        s.addBindValue(qint64(serial));
        s.exec();
        // Reset for each repeat, otherwise the count would add up over all 21.
        found = 0;
        while (s.next()) ++found;
    });
    std::printf("server search by serial      %.2f ms median of 21 (%d events)\n", serverMs, found);
    // This size takes in the indexes and TOAST data as well as the rows.
    QSqlQuery size(db);
    if (size.exec(QStringLiteral("SELECT pg_total_relation_size('fls_events')")) && size.next())
        std::printf("server table size            %.1f MiB\n", size.value(0).toLongLong() / 1048576.0);
    return 0;
}
