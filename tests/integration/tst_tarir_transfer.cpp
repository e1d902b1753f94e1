// The tarir table transfers against the simulator, through the core routines on the
// real serial layer and through fls-cli (tarir-read, tarir-write): which blocks go
// on the wire and in what order, what the sensor holds afterwards, the refused count,
// a block without an answer, a faulty file, and the CSV round trip.
#include "sim_fixture.h"

#include "tarir_transfer.h"
#include "uresstr.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

using Pairs = QList<QPair<int, int>>;  // (volume, value) of each record

const QString kPwd = QStringLiteral("FLS_PASSWORD=1234");
const Pairs kFive{{0, 30}, {10, 40}, {20, 50}, {30, 60}, {40, 70}};

Pairs nineRows()
{
    Pairs p;
    for (int i = 0; i < 9; ++i) p << qMakePair(5 + 10 * i, 1000 + 7 * i);
    return p;
}

// Sensor 1 at 19200 with password 1234 holding `lines` and reporting `count`.
QJsonObject sensorWithTable(const Pairs &lines, int count)
{
    QJsonArray list;
    for (const auto &l : lines) list.append(QJsonArray{l.first, l.second});
    QJsonObject sensor = simSensor(1, 19200);
    sensor.insert(QStringLiteral("tarir"), QJsonObject{{QStringLiteral("lines"), list}, {QStringLiteral("count"), count}});
    return sensor;
}

// The requests the simulator took, as command code and, for the table commands,
// their start line or count: "91 04".
// After a transfer that succeeded fls-cli asks the sensor who it is, for the service
// history: its serial number (B0), then its firmware version (94).
const QStringList kIdentityReads{"B0", "94"};

QStringList requestSummary(const SimProcess &sim)
{
    QStringList out;
    for (const QByteArray &r : sim.requests()) {
        const quint8 cmd = quint8(r.at(2));
        QString s = QString::number(cmd, 16).toUpper();
        if (cmd == 0x91 || cmd == 0x8C || cmd == 0x8F) s += QStringLiteral(" %1").arg(quint8(r.at(3)), 2, 16, QLatin1Char('0'));
        out << s;
    }
    return out;
}

// The first n lines of a dumped sensor's table and its count.
Pairs dumpedLines(const QJsonObject &sensor, int n)
{
    const QJsonArray lines = sensor.value(QStringLiteral("tarir")).toObject().value(QStringLiteral("lines")).toArray();
    Pairs p;
    for (int i = 0; i < n; ++i) {
        const QJsonArray l = lines.at(i).toArray();
        p << qMakePair(l.at(0).toInt(), l.at(1).toInt());
    }
    return p;
}
int dumpedCount(const QJsonObject &sensor)
{
    return sensor.value(QStringLiteral("tarir")).toObject().value(QStringLiteral("count")).toInt();
}

QByteArray csvOf(const Pairs &p)
{
    QByteArray out;
    for (const auto &l : p) out += QByteArray::number(l.first) + ';' + QByteArray::number(l.second) + '\n';
    return out;
}

Tarir::TableRows rowsOf(const Pairs &p)
{
    Tarir::TableRows rows;
    for (const auto &l : p) rows.push_back({QString::number(l.first), QString::number(l.second)});
    return rows;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// n records whose volumes and values all differ from those of `offset` 0.
Pairs rising(int n, int offset)
{
    Pairs p;
    for (int i = 0; i < n; ++i) p << qMakePair(offset + 10 * i, offset + 30 + 20 * i);
    return p;
}

}  // namespace

// The line tarir-read adds for the table of `csv`: its checksum, as a certificate prints it.
QString checksumLine(const QByteArray &csv)
{
    return QStringLiteral("Контрольная сумма таблицы (CRC-32): ")
           + Tarir::ChecksumText(Tarir::TableChecksum(Tarir::ReadCsv(csv).Rows));
}

class TestTarirTransfer : public QObject {
    Q_OBJECT

private slots:
    // A read asks for the count, then for every block that holds the records; the
    // filler records after the last one are skipped. The same cases through the core
    // routine and through fls-cli's two output forms.
    void read_data()
    {
        QTest::addColumn<Pairs>("lines");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");  // fls-cli's message when the read fails
        struct Case {
            const char *name;
            Pairs lines;
            int count;
            QStringList requests;
            Tarir::ReadResult result;
            QString error;
        };
        const Pairs highVolumes{{0, 30}, {60000, 500}, {100, 1000}, {65000, 1500}, {200, 2000}};
        const Case cases[] = {
            {"5 records", kFive, 5, {"96", "91 00", "91 04"}, Tarir::ReadResult::Ok, {}},
            {"0 records", {}, 0, {"96"}, Tarir::ReadResult::NoTable, msg_mfsc_tar_table_notexist()},
            // The sensor counts records none of which is used: said as such.
            {"a count without a used record", {}, 3, {"96", "91 00"}, Tarir::ReadResult::NoRows,
             msg_mfsc_tar_table_norows().arg(3)},
            // Volumes of 60000 and more read back as unused lines: the table did not come whole.
            {"two volumes of 60000 and more", highVolumes, 5, {"96", "91 00", "91 04"},
             Tarir::ReadResult::CountMismatch, msg_mfsc_tar_table_partial().arg(3).arg(5)},
        };
        for (const Case &c : cases)
            for (const char *via : {"core", "csv", "json"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(c.name, via)))
                    << c.lines << c.count << QString::fromLatin1(via) << c.requests << int(c.result) << c.error;
    }

    void read()
    {
        QFETCH(Pairs, lines);
        QFETCH(int, count);
        QFETCH(QString, via);
        QFETCH(QStringList, requests);
        QFETCH(int, result);
        QFETCH(QString, error);
        SimProcess sim(simBus({sensorWithTable(lines, count)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));

        if (via == QLatin1String("core")) {
            SensorLink link(sim.port(), 19200, 1);
            QVERIFY(link.opened());
            // A failed read leaves the rows as they were.
            const Tarir::TableRows before{{QStringLiteral("7"), QStringLiteral("8")}};
            Tarir::TableRows rows = before;
            QList<int> steps;
            const Tarir::ReadResult r = Tarir::ReadTable(link.dut, rows, [&](int done, int total) {
                QCOMPARE(total, requests.size() - 1);
                steps << done;
            });
            QCOMPARE(int(r), result);
            QCOMPARE(rows, r == Tarir::ReadResult::Ok ? rowsOf(lines) : before);
            QCOMPARE(steps.value(steps.size() - 1), requests.size() - 1);  // the last step: every block done
            QVERIFY(link.errors().isEmpty());
        } else {
            QStringList args{"--port", sim.port(), "--address", "1", "tarir-read"};
            if (via == QLatin1String("json")) args.prepend(QStringLiteral("--json"));
            const CliRun r = runCli(args);
            QVERIFY(!r.crashed);
            if (result != int(Tarir::ReadResult::Ok)) {
                QCOMPARE(r.exitCode, 1);
                QCOMPARE(r.err.trimmed(), QStringLiteral("fls-cli: ") + error);
                if (via == QLatin1String("json")) {
                    // The failure on stdout too, with the same text.
                    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
                    QCOMPARE(o.value(QStringLiteral("ok")), QJsonValue(false));
                    QCOMPARE(o.value(QStringLiteral("error"))[QStringLiteral("message")].toString(), error);
                } else {
                    QCOMPARE(r.out, QString());
                }
            } else if (via == QLatin1String("csv")) {
                QVERIFY2(r.exitCode == 0, qPrintable(r.err));
                QCOMPARE(r.out.toUtf8(), csvOf(lines));
                // stdout holds the table alone; the checksum a certificate prints goes beside it.
                QCOMPARE(r.err, checksumLine(csvOf(lines)) + QLatin1Char('\n'));
            } else {
                QVERIFY2(r.exitCode == 0, qPrintable(r.err));
                const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
                QCOMPARE(o.value(QStringLiteral("command")).toString(), QStringLiteral("tarir-read"));
                QCOMPARE(o.value(QStringLiteral("count")).toInt(), count);
                Pairs got;
                for (const QJsonValue &v : o.value(QStringLiteral("rows")).toArray())
                    got << qMakePair(v[QStringLiteral("volume")].toInt(-1), v[QStringLiteral("value")].toInt(-1));
                QCOMPARE(got, lines);
            }
            if (result == int(Tarir::ReadResult::Ok)) requests += kIdentityReads;
        }
        QCOMPARE(requestSummary(sim), requests);
    }

    // A write sends the blocks, then checks the password and commits the count, which
    // leaves a kind 9 record in the sensor's journal. The sensor starts with a table
    // of five records, which a failed write must leave counted.
    void write_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QString>("error");
        struct Case {
            const char *name;
            const char *password;
            const char *fault;
            QStringList requests;
            bool committed;
            QString error;
        };
        const Case cases[] = {
            {"9 rows", "1234", "", {"8C 00", "8C 04", "8C 08", "AA", "8F 09", "9B"}, true, {}},
            {"wrong password", "9999", "", {"8C 00", "8C 04", "8C 08", "AA"}, false, msg_dutcmd_pwd_err()},
            // The sensor took the block but its answer was lost, through every retry: the
            // block is unconfirmed and the transfer ends there, the count never written.
            {"block without answer", "1234", "write_tarir_lines none 3", {"8C 00", "8C 00", "8C 00"}, false,
             msg_dutcmd_unconfirmed()},
        };
        for (const Case &c : cases)
            for (const char *via : {"core", "cli"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(c.name, via)))
                    << QString::fromLatin1(via) << QString::fromLatin1(c.password) << QString::fromLatin1(c.fault)
                    << c.requests << c.committed << c.error;
    }

    void write()
    {
        QFETCH(QString, via);
        QFETCH(QString, password);
        QFETCH(QString, fault);
        QFETCH(QStringList, requests);
        QFETCH(bool, committed);
        QFETCH(QString, error);
        const Pairs nine = nineRows();
        SimProcess sim(simBus({sensorWithTable(kFive, 5)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        if (!fault.isEmpty()) QCOMPARE(sim.command(QStringLiteral("fault 1 ") + fault), QStringLiteral("ok"));

        if (via == QLatin1String("core")) {
            SensorLink link(sim.port(), 19200, 1);
            QVERIFY(link.opened());
            link.dut.Password = password;
            Tarir::TableRecords table;
            QVERIFY(Tarir::CheckRows(rowsOf(nine), &table).ok());
            link.dut.TarirTable = table;
            const Tarir::WriteResult r = Tarir::WriteTable(link.dut, nine.size());
            const Tarir::WriteResult expected = committed                   ? Tarir::WriteResult::Ok
                                                 : requests.contains("AA") ? Tarir::WriteResult::CountRefused
                                                                             : Tarir::WriteResult::BlockFailed;
            QCOMPARE(int(r), int(expected));
            QCOMPARE(link.errors(), error.isEmpty() ? QStringList() : QStringList{error});
        } else {
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("nine.csv"));
            QVERIFY(writeFile(file, "Объем, л.;Знач. ДУТ\r\n" + csvOf(nine)));
            const CliRun r = runCli({"--port", sim.port(), "--address", "1", "tarir-write", file},
                                    {QStringLiteral("FLS_PASSWORD=") + password});
            QVERIFY(!r.crashed);
            QVERIFY2(r.exitCode == (committed ? 0 : 1), qPrintable(r.err));
            QCOMPARE(r.out.trimmed(), committed ? msg_mfsc_tar_table_writeok() : QString());
            QCOMPARE(r.err.trimmed(), error.isEmpty() ? QString() : QStringLiteral("fls-cli: ") + error);
            if (committed) requests += kIdentityReads;
        }

        QCOMPARE(requestSummary(sim), requests);
        const QJsonObject state = dumpedSensor(sim.stop());
        QCOMPARE(dumpedCount(state), committed ? 9 : 5);
        const QList<QByteArray> journal = journalRecords(state);
        QCOMPARE(journal.size(), committed ? 1 : 0);
        if (committed) {
            QCOMPARE(int(quint8(journal[0].at(10))), 9);
            // The last block carries unused records after the ninth.
            QCOMPARE(dumpedLines(state, 12), nine + Pairs(3, qMakePair(0xFFFF, 0xFFFF)));
        }
    }

    // A write stopped between blocks by its cancel: the blocks before the stop are in
    // the sensor, no password check, no count. Stopped before the first block, the
    // old table is whole; after two, its first 8 records are the new ones under the
    // old count, as WriteStopText says.
    void writeCancelled_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QString>("text");
        QTest::newRow("before the first block") << 0 << msg_mfsc_tar_table_write_stopped_old();
        QTest::newRow("after two blocks") << 2 << msg_mfsc_tar_table_write_stopped_mixed().arg(2).arg(3).arg(8);
    }

    void writeCancelled()
    {
        QFETCH(int, blocks);
        QFETCH(QString, text);
        const Pairs old = rising(12, 0);
        const Pairs nine = nineRows();
        SimProcess sim(simBus({sensorWithTable(old, 12)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        {
            SensorLink link(sim.port(), 19200, 1);
            QVERIFY(link.opened());
            QVERIFY(Tarir::CheckRows(rowsOf(nine), &link.dut.TarirTable).ok());
            int done = 0;
            int sent = -1;
            const Tarir::WriteResult r = Tarir::WriteTable(
                link.dut, nine.size(), [&](int d, int) { done = d; }, [&] { return done == blocks; }, &sent);
            QCOMPARE(int(r), int(Tarir::WriteResult::Cancelled));
            QCOMPARE(sent, blocks);
            QCOMPARE(Tarir::WriteStopText(sent, 3), text);
        }
        QStringList requests;
        for (int j = 0; j < blocks; ++j) requests << QStringLiteral("8C %1").arg(4 * j, 2, 16, QLatin1Char('0'));
        QCOMPARE(requestSummary(sim), requests);
        const QJsonObject state = dumpedSensor(sim.stop());
        QCOMPARE(dumpedCount(state), 12);
        QCOMPARE(dumpedLines(state, 12), nine.mid(0, 4 * blocks) + old.mid(4 * blocks));
    }

    // Ctrl+C during fls-cli tarir-read or tarir-write at 9600: it stops before the
    // next block with exit 130 and interrupted. A read writes no file (the old one
    // stays); a write sends no count, and its message names the records the sensor
    // already holds of the new table under its old count, which the sensor shows.
    void interruptedTransfer_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("tarir-read --out") << false;
        QTest::newRow("tarir-write") << true;
    }

    void interruptedTransfer()
    {
        QFETCH(bool, write);
        const Pairs old = rising(write ? 40 : 128, 0);
        const Pairs fresh = rising(128, 5);
        QJsonObject sensor = sensorWithTable(old, old.size());
        sensor.insert(QStringLiteral("speed"), 9600);
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = dir.filePath(write ? QStringLiteral("new.csv") : QStringLiteral("t.csv"));
        QVERIFY(writeFile(file, write ? csvOf(fresh) : QByteArray("old\n")));
        QStringList args{"--port", sim.port(), "--baud", "9600", "--address", "1", "--json"};
        args << (write ? QStringList{"tarir-write", file} : QStringList{"tarir-read", "--out", file});
        QProcess cli;
        cli.setProcessEnvironment(cliEnvironment({QStringLiteral("LC_ALL=ru_RU.UTF-8"), kPwd}));
        cli.start(cliPath(), args);
        QVERIFY(cli.waitForStarted());
        QVERIFY(sim.waitForAnswers(6, 10000));  // some blocks in
        ::kill(pid_t(cli.processId()), SIGINT);
        QVERIFY(cli.waitForFinished(15000));
        QCOMPARE(cli.exitCode(), 130);
        const QJsonObject error = QJsonDocument::fromJson(cli.readAllStandardOutput().trimmed()).object()["error"].toObject();
        QCOMPARE(error["code"].toString(), QStringLiteral("interrupted"));

        const QString block = QString::fromLatin1(write ? "8C" : "91");
        const QStringList requests = requestSummary(sim);
        int blocks = 0;
        for (const QString &r : requests) blocks += r.startsWith(block) ? 1 : 0;
        QVERIFY2(blocks >= 1 && blocks < 32, qPrintable(requests.join(QLatin1Char(','))));  // stopped on the way
        QCOMPARE(requests.last(), block + QStringLiteral(" %1").arg(4 * (blocks - 1), 2, 16, QLatin1Char('0')));
        const QJsonObject state = dumpedSensor(sim.stop());
        if (write) {
            QCOMPARE(error["message"].toString(), Tarir::WriteStopText(blocks, 32));
            QCOMPARE(dumpedCount(state), 40);
            QCOMPARE(dumpedLines(state, 128), fresh.mid(0, 4 * blocks) + old.mid(4 * blocks)
                                                  + Pairs(128 - qMax(40, 4 * blocks), qMakePair(0xFFFF, 0xFFFF)));
        } else {
            QCOMPARE(error["message"].toString(), msg_mfsc_tar_table_read_stopped().arg(blocks).arg(32));
            QCOMPARE(readFile(file), QByteArray("old\n"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("t.csv")});
        }
    }

    // A file that does not hold a table ends with exit 2 before the port is opened:
    // the message names the fault and nothing reaches the sensor.
    void faultyFileSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<QString>("stderrHas");
        QTest::newRow("empty value on line 3") << QByteArray("0;30\n10;40\n20;\n") << QStringLiteral("Строка 3, столбец 2");
        QTest::newRow("volume falls after a header")
            << QByteArray("volume;value\n0;30\n10;40\n5;50\n") << QStringLiteral("Строка 4, столбец 1");
        QTest::newRow("129 rows") << [] {
            QByteArray b;
            for (int i = 0; i < 129; ++i) b += QByteArray::number(i) + ';' + QByteArray::number(i + 30) + '\n';
            return b;
        }() << QStringLiteral("Строка 129") + QStringLiteral(": ") + msg_dutcmd_tbl_fail();
        QTest::newRow("larger than a table file may be")
            << QByteArray(int(Tarir::kMaxCsvBytes) + 1, '\n') << msg_tarcsv_too_big();
        QTest::newRow("no such file") << QByteArray() << QStringLiteral("table.csv");
        // Workbooks follow the same rules: never cut to 128 rows, never cut at a cell
        // that holds no number.
        const auto workbook = [](const char *name) {
            QFile f(QFINDTESTDATA(QStringLiteral("../unit/data/tarir/") + QLatin1String(name)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QTest::newRow("workbook of 200 rows") << workbook("openpyxl_long.xlsx") << QStringLiteral("128");
        QTest::newRow("workbook formula without a result")
            << workbook("openpyxl_formula_nocache.xlsx") << QStringLiteral("B3: ") + msg_tarfile_cell_formula();
    }

    void faultyFileSendsNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, stderrHas);
        SimProcess sim(simBus({sensorWithTable(kFive, 5)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("table.csv"));
        if (!content.isEmpty()) QVERIFY(writeFile(file, content));

        const CliRun r = runCli({"--port", sim.port(), "--address", "1", "tarir-write", file}, {kPwd});
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
        QCOMPARE(sim.received().size(), 0);
    }

    // tarir-read --out writes a file that tarir-write takes, in each format the name
    // chooses: the second sensor ends with the first one's table. An old file at the
    // place is replaced.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("csv") << QStringLiteral("tank.csv") << QByteArray("0;30");
        QTest::newRow("xls") << QStringLiteral("tank.xls") << QByteArray("\xD0\xCF\x11\xE0", 4);
        QTest::newRow("xlsx") << QStringLiteral("tank.xlsx") << QByteArray("PK\x03\x04", 4);
    }
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        const Pairs seven{{0, 30}, {50, 400}, {100, 800}, {150, 1300}, {200, 1900}, {250, 2600}, {300, 4095}};
        SimProcess source(simBus({sensorWithTable(seven, 7)}));
        SimProcess target(simBus({sensorWithTable(kFive, 5)}));
        QVERIFY2(source.start(), qPrintable(source.error()));
        QVERIFY2(target.start(), qPrintable(target.error()));
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QVERIFY(writeFile(file, "old\n"));

        const CliRun read = runCli({"--port", source.port(), "--address", "1", "tarir-read", "--out", file});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        QCOMPARE(read.out.trimmed(), msg_mfsc_tar_table_loadok() + QLatin1Char('\n') + checksumLine(csvOf(seven)));
        QCOMPARE(readFile(file).left(4), head);
        if (name.endsWith(QLatin1String(".csv"))) QCOMPARE(readFile(file), csvOf(seven));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});

        const CliRun write = runCli({"--port", target.port(), "--address", "1", "tarir-write", file}, {kPwd});
        QVERIFY2(write.exitCode == 0, qPrintable(write.err));
        const QJsonObject state = dumpedSensor(target.stop());
        QCOMPARE(dumpedCount(state), 7);
        QCOMPARE(dumpedLines(state, 7), seven);
    }

    // A read that does not come to its end, or a place that cannot be written,
    // leaves what was at the place as it was; exit 1 with the reason.
    void readOutFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("stderrHas");
        QTest::newRow("a block without answer") << QStringLiteral("read_tarir_lines none 3") << false
                                                     << QStringList{"96", "91 00", "91 00", "91 00"} << msg_dutcmd_not_ack();
        QTest::newRow("folder missing") << QString() << true << QStringList() << QStringLiteral("missing/tank.csv");
    }

    void readOutFailures()
    {
        QFETCH(QString, fault);
        QFETCH(bool, folderMissing);
        QFETCH(QStringList, requests);
        QFETCH(QString, stderrHas);
        SimProcess sim(simBus({sensorWithTable(kFive, 5)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        if (!fault.isEmpty()) QCOMPARE(sim.command(QStringLiteral("fault 1 ") + fault), QStringLiteral("ok"));
        QTemporaryDir dir;
        const QString file = dir.filePath(folderMissing ? QStringLiteral("missing/tank.csv") : QStringLiteral("tank.csv"));
        if (!folderMissing) QVERIFY(writeFile(file, "old\n"));

        const CliRun r = runCli({"--port", sim.port(), "--address", "1", "tarir-read", "--out=" + file});
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
        QCOMPARE(requestSummary(sim), requests);
        QCOMPARE(readFile(file), folderMissing ? QByteArray() : QByteArray("old\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), folderMissing ? QStringList() : QStringList{"tank.csv"});
    }
};

QTEST_GUILESS_MAIN(TestTarirTransfer)
#include "tst_tarir_transfer.moc"
