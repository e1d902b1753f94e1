// fls-cli run as a program against the simulator: exit codes, JSON output, the
// password from the environment, the kind 7 record it stamps, search, and the
// end of live --watch on SIGINT.
#include "sim_fixture.h"

#include "uresstr.h"

#include <QJsonDocument>
#include <QProcess>
#include <QJsonArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// In the NAME=value form that cliEnvironment splits. The rows that expect a write to succeed pass
// it, so it has to match the password the simulated sensor accepts.
const QString kPwd = QStringLiteral("FLS_PASSWORD=1234");

// Gives one entry for each non-empty line. A line that is not a JSON object becomes an empty
// object instead of being dropped, so stray text in the output still shows up in a caller's count
// or value check.
QList<QJsonObject> jsonLines(const QString &out)
{
    QList<QJsonObject> list;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &err);
        list << (err.error == QJsonParseError::NoError && doc.isObject() ? doc.object() : QJsonObject());
    }
    return list;
}

// (address, speed) of each search result, in the order printed.
QList<QPair<int, int>> found(const QString &out)
{
    // A line without these keys gives the pair (0, 0), which matches no expected sensor, so
    // malformed output fails the comparison rather than shortening the list.
    QList<QPair<int, int>> list;
    for (const QJsonObject &o : jsonLines(out))
        list << qMakePair(o.value(QStringLiteral("address")).toInt(), o.value(QStringLiteral("baud")).toInt());
    return list;
}

}  // namespace

// Tests of the built fls-cli binary. Those that need a line start a simulator of their own, run
// the program on its port and then check three things against each other: the exit code, what went
// to stdout and stderr, and which requests reached the simulator. A slot named with _data fills
// the table that Qt Test feeds, row by row, to the slot of the same name without the suffix.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    // A row gives only what is special to it: exitCodes adds the simulator's port and address 1
    // when the arguments lack them. The rows with code 2 expect no request at all, since a usage
    // error has to be found before the line is touched; code 1 stands for a failure while working
    // with the port or the sensor.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("stderrHas");
        QTest::addColumn<int>("requests");        // requests the simulator got; -1: not checked
        QTest::addColumn<QByteArray>("password");  // the password the first request carries

        const QStringList pwd{kPwd};
        // A write that succeeded: the password check, the write and its journal stamp, then
        // the serial number and the firmware version for the service history.
        QTest::newRow("accepted write") << QStringList{"set-pullup", "on"} << pwd << QString() << 0 << QString() << 5
                                        << QByteArray("1234");
        // Reading needs no password: the environment is left without one, a single request goes
        // out, and the empty password column switches that check off.
        QTest::newRow("read") << QStringList{"serial"} << QStringList() << QString() << 0 << QString() << 1
                              << QByteArray();
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << pwd << QString() << 2
                                         << QStringLiteral("frobnicate") << 0 << QByteArray();
        QTest::newRow("speed not one of five") << QStringList{"--baud", "14400", "live"} << pwd << QString() << 2
                                               << QStringLiteral("14400") << 0 << QByteArray();
        QTest::newRow("new speed not one of five") << QStringList{"set-speed", "12345"} << pwd << QString() << 2
                                                   << QStringLiteral("12345") << 0 << QByteArray();
        QTest::newRow("address out of range") << QStringList{"set-address", "255"} << pwd << QString() << 2
                                              << QString() << 0 << QByteArray();
        // The ranges of the General page.
        QTest::newRow("interval above 60") << QStringList{"set-interval", "61"} << pwd << QString() << 2
                                           << QStringLiteral("0..60") << 0 << QByteArray();
        QTest::newRow("filter time 0") << QStringList{"set-filter", "0", "1200"} << pwd << QString() << 2
                                       << QStringLiteral("1..60") << 0 << QByteArray();
        // 499 here and 2048 in the next row lie one step outside 500..2047, so a limit that is off
        // by one on either side is caught.
        QTest::newRow("frequency maximum below 500") << QStringList{"set-filter", "10", "499"} << pwd << QString()
                                                     << 2 << QStringLiteral("500..2047") << 0 << QByteArray();
        QTest::newRow("frequency maximum above 2047") << QStringList{"set-filter", "10", "2048"} << pwd << QString()
                                                      << 2 << QStringLiteral("500..2047") << 0 << QByteArray();
        QTest::newRow("missing argument") << QStringList{"tarir-lines"} << pwd << QString() << 2 << QString() << 0
                                          << QByteArray();
        QTest::newRow("line past the table") << QStringList{"tarir-lines", "125"} << pwd << QString() << 2
                                             << QString() << 0 << QByteArray();
        // The sensor's calibration frequencies have 24 bits: 123456 Hz is a frequency, 2^24 is not.
        QTest::newRow("calibration frequency of six digits")
            << QStringList{"set-calib-freq", "empty", "123456"} << pwd << QString() << 0 << QString() << 5
            << QByteArray("1234");
        QTest::newRow("calibration frequency beyond 24 bits")
            << QStringList{"set-calib-freq", "empty", "16777216"} << pwd << QString() << 2 << QStringLiteral("HZ")
            << 0 << QByteArray();
        QTest::newRow("analog output rules") << QStringList{"set-dac", "5000", "4500", "3600"} << pwd << QString()
                                             << 2 << QString() << 0 << QByteArray();
        QTest::newRow("password of three characters")
            << QStringList{"set-pullup", "on"} << QStringList{"FLS_PASSWORD=123"} << QString() << 2
            << msg_dutcmd_pwd_4() << 0 << QByteArray();
        // runCli closes the child's standard input, so there is nobody to ask for the password.
        // The program has to give up with a message naming the variable to set, not wait for
        // input.
        QTest::newRow("no password, no terminal") << QStringList{"set-pullup", "on"} << QStringList() << QString()
                                                  << 2 << QStringLiteral("FLS_PASSWORD") << 0 << QByteArray();
        // The current password is supplied, so the missing new one is the only thing left to
        // complain about.
        QTest::newRow("no new password, no terminal")
            << QStringList{"change-password"} << pwd << QString() << 2 << QStringLiteral("FLS_NEW_PASSWORD") << 0
            << QByteArray();
        // One request only: the password check fails and the write must not follow it. That
        // request carries the password from the environment, 9999.
        QTest::newRow("wrong password") << QStringList{"set-pullup", "on"} << QStringList{"FLS_PASSWORD=9999"}
                                        << QString() << 1 << msg_dutcmd_pwd_err() << 1 << QByteArray("9999");
        // Two requests against the five of an accepted write: the password check passes and the
        // write is refused, after which neither the journal stamp nor the reads for the service
        // history may follow.
        QTest::newRow("refusing status") << QStringList{"set-address", "5"} << pwd
                                         << QStringLiteral("write_address refuse 1") << 1
                                         << QStringLiteral("Датчик отклонил команду") << 2 << QByteArray("1234");
        // One read command, three requests: the unanswered request is sent twice more before the
        // program gives up.
        QTest::newRow("no answer") << QStringList{"serial"} << QStringList()
                                   << QStringLiteral("read_serial_number none 3") << 1 << msg_dutcmd_not_ack() << 3
                                   << QByteArray();
        // exitCodes sets the sensor's master password to 4321, so 1111 is wrong, and the command
        // must end after the one request that carried it.
        QTest::newRow("wrong master password")
            << QStringList{"master-reset"} << QStringList{"FLS_MASTER_PASSWORD=1111"} << QString() << 1
            << msg_dutcmd_master_err() << 1 << QByteArray("1111");
        // Ten requests are 2 addresses at 5 speeds, each probed once: unlike an ordinary read, a
        // search probe without an answer is not repeated.
        QTest::newRow("nothing found") << QStringList{"search", "--range", "5", "6"} << QStringList() << QString()
                                       << 1 << QStringLiteral("Датчики не найдены") << 10 << QByteArray();
        // The row brings its own --port, so exitCodes leaves the simulator's out. The simulator
        // still runs, and its count of 0 shows that no other port was used instead.
        QTest::newRow("port missing") << QStringList{"--port", "/nonexistent/fls-tty", "serial"} << QStringList()
                                      << QString() << 1 << QStringLiteral("/nonexistent/fls-tty") << 0
                                      << QByteArray();
    }

    // Runs one row against a fresh simulator, so the request count and the sensor's state owe
    // nothing to the rows before it.
    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        QFETCH(QString, fault);
        QFETCH(int, code);
        QFETCH(QString, stderrHas);
        QFETCH(int, requests);
        QFETCH(QByteArray, password);

        QJsonObject sensor = simSensor(1, 19200);
        sensor.insert(QStringLiteral("master_password"), QStringLiteral("4321"));
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        // The fault has to be in place before the program starts, and the simulator's "ok"
        // confirms that it took the command; a misspelt fault would otherwise leave the sensor
        // answering normally.
        if (!fault.isEmpty()) QCOMPARE(sim.command(QStringLiteral("fault 1 ") + fault), QStringLiteral("ok"));
        // Options go in front of the command. args is this row's own copy, so changing it does not
        // alter the test table.
        if (!args.contains(QStringLiteral("--port"))) args = QStringList{"--port", sim.port()} + args;
        // The sensor's own address: a command that changes a sensor needs one.
        if (!args.contains(QStringLiteral("--address"))) args = QStringList{"--address", "1"} + args;

        const CliRun r = runCli(args, env);
        QVERIFY(!r.crashed);
        QVERIFY2(r.exitCode == code, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
        // Success leaves stderr empty; a failure leaves stdout empty and says something on stderr.
        // A script can therefore use stdout without sorting messages out of it.
        if (code == 0) QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        if (code != 0) {
            QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
            QVERIFY(!r.err.trimmed().isEmpty());
        }
        if (!stderrHas.isEmpty()) QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
        // Taken after runCli has returned, when the program can send nothing more, so the count is
        // final.
        const QList<SimFrame> req = sim.received();
        if (requests >= 0) QCOMPARE(req.size(), requests);
        // The password sits in the four bytes from offset 3 of the first request. value(0) gives
        // an empty frame when nothing was received, so that case fails the comparison instead of
        // indexing past the end.
        if (!password.isEmpty()) QCOMPARE(req.value(0).bytes.mid(3, 4), password);
    }

    // With two sensors on one line, a command that changes a sensor and names no address
    // (or the broadcast 255) would change both: it is refused before anything is sent,
    // pointing to the search. A read may still ask "the only sensor on the line".
    // A full disk under --out (a file size limit stands in for it), in each format:
    // exit 1, file_error with the system's reason, the old file stays as it was, and
    // stderr holds the tool's own line alone (the .xlsx library prints its failures).
    // At 7 KB the .xlsx library's sheet part (17 KB) was cut short without a word and
    // the workbook saved as if whole.
    void fullDiskKeepsTheOldOutFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limit");
        // The table has 128 lines, and even a digit and a line break for each would take 256
        // bytes, so 200 bytes cannot hold the file.
        QTest::newRow("csv") << QStringLiteral("t.csv") << 200;
        QTest::newRow("xls") << QStringLiteral("t.xls") << 200;
        QTest::newRow("xlsx") << QStringLiteral("t.xlsx") << 200;
        // 7168 bytes let the writing get much further than 200 do, so the failure comes at a later
        // step than in the row above.
        QTest::newRow("xlsx, room for the zip but not for the sheet") << QStringLiteral("t.xlsx") << 7 * 1024;
    }

    void fullDiskKeepsTheOldOutFile()
    {
        QFETCH(QString, name);
        QFETCH(int, limit);
        QJsonObject sensor = simSensor(1, 19200);
        QJsonArray lines;
        // Fills all 128 lines, from (0, 30) to (1270, 6380), to make the output file large enough
        // to run into the limits.
        for (int i = 0; i < 128; ++i) lines.append(QJsonArray{i * 10, 30 + i * 50});
        sensor.insert(QStringLiteral("tarir"), QJsonObject{{QStringLiteral("lines"), lines}});
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString out = dir.filePath(name);
        {
            // The block closes the file, and so writes it out, before fls-cli is started on the
            // same path.
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old\n");
        }
        // A temporary directory of the test's own, so that anything the program leaves behind
        // there can be seen at the end.
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(temp));
        QProcess cli;
        // The C locale is needed for the check of the system's reason below, which looks for the
        // English words "too large".
        cli.setProcessEnvironment(cliEnvironment({QStringLiteral("LC_ALL=C"), QStringLiteral("TMPDIR=") + temp}));
        // The modifier runs in the child process before the program is loaded, so the limit binds
        // fls-cli and not the test itself. With SIGXFSZ ignored, which carries over into the new
        // program, a write past the limit returns an error; by default the signal would kill the
        // process and no message could be checked.
        cli.setChildProcessModifier([limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            // The hard limit is lowered together with the soft one, so an ordinary process cannot
            // raise it again.
            rlimit l{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &l);
        });
        cli.start(cliPath(), {"--port", sim.port(), "--address", "1", "--json", "tarir-read", "--out", out});
        QVERIFY(cli.waitForFinished(20000));
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(cli.exitCode() == 1, qPrintable(err));
        const QJsonObject o = QJsonDocument::fromJson(cli.readAllStandardOutput().trimmed()).object();
        QCOMPARE(o["error"].toObject()["code"].toString(), QStringLiteral("file_error"));
        QVERIFY2(o["error"].toObject()["message"].toString().contains(QStringLiteral("too large")),
                 qPrintable(o["error"].toObject()["message"].toString()));
        // A line without the prefix would be a message printed by a library past the program's own
        // error handling.
        for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(QLatin1String("fls-cli: ")), qPrintable(err));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old\n"));
        // Hidden files are listed too, so a partly written file left next to the target is found.
        // Directories are not, which keeps the test's own "tmp" out of the comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A FIFO given as the file to read: refused at once, never waited on, nothing sent.
    void fifoIsRefused()
    {
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("in"));
        // No process ever opens this FIFO for writing, so an ordinary blocking open for reading
        // would hang. The 10 second limit given to runCli below turns such a hang into a crashed
        // result.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QList<QStringList> commands{{"profile-apply", fifo}, {"profile-diff", fifo}, {"tarir-write", fifo},
                                          {"firmware-update", fifo}, {"firmware-info", fifo}};
        for (const QStringList &cmd : commands) {
            const CliRun r = runCli(QStringList{"--port", sim.port(), "--address", "1"} + cmd, {kPwd}, 10000);
            // Either failure code will do here; what matters is that the program ends by itself,
            // with an error and a message of its own.
            QVERIFY2(!r.crashed && r.exitCode >= 1, qPrintable(cmd.join(' ') + ": " + r.err));
            QVERIFY2(r.err.startsWith(QStringLiteral("fls-cli: ")), qPrintable(r.err));
        }
        // Checked once after the loop, so it covers all five commands, including those that would
        // write to the sensor.
        QCOMPARE(sim.received().size(), 0);
    }

    // The refused rows cover both ways of not naming one sensor: leaving the address out, and
    // giving 255. The last row shows that a read without an address still works.
    void writesNeedAnAddress_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("serial number, no address") << QStringList{"set-serial", "777"} << 2;
        QTest::newRow("pull-up, address 255") << QStringList{"--address", "255", "set-pullup", "on"} << 2;
        QTest::newRow("restart") << QStringList{"reboot"} << 2;
        QTest::newRow("factory reset") << QStringList{"factory-reset"} << 2;
        QTest::newRow("averaging delta") << QStringList{"set-avg-delta", "2500"} << 2;
        QTest::newRow("a read") << QStringList{"settings"} << 0;
    }
    void writesNeedAnAddress()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        // No --address is added here, unlike in the other tests. The password is supplied, so a
        // refusal cannot be put down to a missing password.
        const CliRun r = runCli(QStringList{"--port", sim.port()} + args, {kPwd});
        QVERIFY(!r.crashed);
        QVERIFY2(r.exitCode == code, qPrintable(r.err));
        if (code == 2) {
            QVERIFY2(r.err.contains(QStringLiteral("fls-cli search")), qPrintable(r.err));
            QCOMPARE(sim.received().size(), 0);
        }
    }

    // The expected values are those that jsonOutput puts into the sensor, so the two have to be
    // changed together. In the last row the answer must be the delta just written, 2500, and not
    // the 1500 the sensor started with.
    void jsonOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("settings") << QStringList{"settings"} << "out_interval" << QJsonValue(7);
        // The serial number 12345 is padded with zeros to nine digits, as text.
        QTest::newRow("serial") << QStringList{"serial"} << "serial_text" << QJsonValue("000012345");
        QTest::newRow("version") << QStringList{"version"} << "version" << QJsonValue("2.5.1234");
        QTest::newRow("date") << QStringList{"version"} << "date" << QJsonValue("2021-06-09");
        // A negative value shows that the sign survives the way from the sensor to the JSON
        // number.
        QTest::newRow("live") << QStringList{"live"} << "temperature" << QJsonValue(-10);
        QTest::newRow("delta") << QStringList{"avg-delta"} << "avg_delta" << QJsonValue(1500);
        QTest::newRow("calibration") << QStringList{"calib-freqs"} << "empty_freq" << QJsonValue(95500);
        QTest::newRow("write") << QStringList{"set-avg-delta", "2500"} << "avg_delta" << QJsonValue(2500);
    }

    void jsonOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // Address 3 instead of the 1 used in most tests here shows that --address reaches the
        // request: with another address this sensor would not answer.
        QJsonObject sensor = simSensor(3, 19200);
        sensor.insert(QStringLiteral("output_interval"), 7);
        sensor.insert(QStringLiteral("serial_number"), 12345);
        sensor.insert(QStringLiteral("firmware"), QJsonObject{{"major", 2}, {"minor", 5}, {"build", 1234},
                                                              {"date", "2021-06-09"}});
        sensor.insert(QStringLiteral("temperature"), -10);
        sensor.insert(QStringLiteral("avg_delta"), 1500);
        sensor.insert(QStringLiteral("calibration"), QJsonObject{{"empty_freq", 95500}, {"full_freq", 88000}});
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));

        const CliRun r = runCli(QStringList{"--port", sim.port(), "--address", "3", "--json"} + args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QJsonObject> lines = jsonLines(r.out);
        QCOMPARE(lines.size(), 1);
        // The rows start with the command itself, so the first argument is the name that the
        // object has to repeat.
        QCOMPARE(lines[0].value(QStringLiteral("command")).toString(), args.first());
        QCOMPARE(lines[0].value(QStringLiteral("ok")), QJsonValue(true));
        QCOMPARE(lines[0].value(key), value);
    }

    // A failure with --json: one object on stdout with ok false, a stable code and the
    // message stderr gives after "fls-cli: "; the exit code as without --json.
    void jsonFailure_data()
    {
        // The columns match those of exitCodes, with the stable error code in place of the request
        // count. Scripts can rely on that code, while the message changes with the language.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("messageHas");

        const QStringList pwd{kPwd};
        QTest::newRow("no answer") << QStringList{"serial"} << QStringList() << QStringLiteral("read_serial_number none 3")
                                   << 1 << "no_answer" << msg_dutcmd_not_ack();
        QTest::newRow("refused") << QStringList{"set-address", "5"} << pwd << QStringLiteral("write_address refuse 1")
                                 << 1 << "refused" << QStringLiteral("Датчик отклонил команду");
        QTest::newRow("wrong password") << QStringList{"set-pullup", "on"} << QStringList{"FLS_PASSWORD=9999"}
                                        << QString() << 1 << "wrong_password" << msg_dutcmd_pwd_err();
        QTest::newRow("port missing") << QStringList{"--port", "/nonexistent/fls-tty", "serial"} << QStringList()
                                      << QString() << 1 << "port_missing" << QStringLiteral("/nonexistent/fls-tty");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << QStringList() << QString() << 2 << "usage"
                                         << QStringLiteral("frobnicate");
        QTest::newRow("number out of range") << QStringList{"set-interval", "99"} << pwd << QString() << 2 << "usage"
                                             << QStringLiteral("0..60");
        // The row names address 255 itself, which keeps jsonFailure from adding address 1 and so
        // removing the very error being tested.
        QTest::newRow("address needed") << QStringList{"--address", "255", "reboot"} << QStringList() << QString()
                                        << 2 << "address_needed" << QStringLiteral("--address 0..254");
        QTest::newRow("nothing found") << QStringList{"search", "--range", "5", "6"} << QStringList() << QString()
                                       << 1 << "not_found" << QStringLiteral("Датчики не найдены");
        QTest::newRow("file not writable") << QStringList{"journal", "--out", "/nonexistent/dir/j.txt"} << QStringList()
                                           << QString() << 1 << "file_error" << QStringLiteral("/nonexistent/dir/j.txt");
    }

    void jsonFailure()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        QFETCH(QString, fault);
        QFETCH(int, code);
        QFETCH(QString, error);
        QFETCH(QString, messageHas);
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        if (!fault.isEmpty()) QCOMPARE(sim.command(QStringLiteral("fault 1 ") + fault), QStringLiteral("ok"));
        if (!args.contains(QStringLiteral("--port"))) args = QStringList{"--port", sim.port()} + args;
        if (!args.contains(QStringLiteral("--address"))) args = QStringList{"--address", "1"} + args;

        // Here --json comes after the command, while jsonOutput puts it before; both places have
        // to work.
        const CliRun r = runCli(args + QStringList{"--json"}, env);
        QVERIFY(!r.crashed);
        QVERIFY2(r.exitCode == code, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
        const QList<QJsonObject> lines = jsonLines(r.out);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].value(QStringLiteral("ok")), QJsonValue(false));
        const QJsonObject e = lines[0].value(QStringLiteral("error")).toObject();
        QCOMPARE(e.value(QStringLiteral("code")).toString(), error);
        const QString message = e.value(QStringLiteral("message")).toString();
        QVERIFY2(message.contains(messageHas), qPrintable(message));
        // Only the first line of stderr is compared, because a usage error prints a usage line
        // after its message.
        QCOMPARE(r.err.split(QLatin1Char('\n')).first(), QStringLiteral("fls-cli: ") + message);
    }

    // Messages and the help follow the locale variables: Russian for ru*, English
    // otherwise, the system's reason within a message too.
    void locale_data()
    {
        // The expected message is written out in full here, and not taken from the message
        // functions, so that the language itself is under test.
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");  // the first line of stderr; empty: none
        QTest::addColumn<QString>("outHas");

        const QString file = QStringLiteral("/nonexistent/dir/j.txt");
        QTest::newRow("port, en") << QStringList{"LC_ALL=en_US.UTF-8"} << QStringList{"--port", "/nonexistent/tty", "serial"}
                                  << 1 << "fls-cli: Port not found: /nonexistent/tty" << QString();
        // cliEnvironment sets LC_ALL to Russian before it applies the row, so the row has to
        // replace that value. Otherwise LC_ALL would decide and LANG would never be consulted.
        QTest::newRow("port, ru by LANG") << QStringList{"LC_ALL=", "LANG=ru_RU.UTF-8"}
                                          << QStringList{"--port", "/nonexistent/tty", "serial"} << 1
                                          << "fls-cli: Порт не найден: /nonexistent/tty" << QString();
        // LC_MESSAGES ranks above LANG, so C wins over the Russian LANG and the message is
        // English.
        QTest::newRow("LC_MESSAGES before LANG") << QStringList{"LC_ALL=", "LC_MESSAGES=C", "LANG=ru_RU.UTF-8"}
                                                 << QStringList{"--port", "/nonexistent/tty", "serial"} << 1
                                                 << "fls-cli: Port not found: /nonexistent/tty" << QString();
        // This row and the next fail on the same missing directory and differ only in locale. The
        // reason in brackets has to change language along with the program's own text, so no
        // message comes out half translated.
        QTest::newRow("system reason, en") << QStringList{"LC_ALL=C"} << QStringList{"journal", "--out", file} << 1
                                           << "fls-cli: Could not write the file: " + file + " (No such file or directory)"
                                           << QString();
        QTest::newRow("system reason, ru") << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{"journal", "--out", file}
                                           << 1
                                           << "fls-cli: Не удалось записать файл: " + file + " (Нет такого файла или каталога)"
                                           << QString();
        QTest::newRow("unknown option, en") << QStringList{"LC_ALL=C"} << QStringList{"--frob", "serial"} << 2
                                            << "fls-cli: unknown option '--frob'" << QString();
        QTest::newRow("unknown option, ru") << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{"--frob", "serial"} << 2
                                            << "fls-cli: Неизвестный параметр '--frob'" << QString();
        QTest::newRow("number, en") << QStringList{"LC_ALL=C"} << QStringList{"tarir-lines", "x1"} << 2
                                    << "fls-cli: START: 'x1' is not a number" << QString();
        QTest::newRow("help, en") << QStringList{"LC_ALL=C"} << QStringList{"--help"} << 0 << QString()
                                  << QStringLiteral("\nCommands:\n");
        QTest::newRow("help, ru") << QStringList{"LC_ALL=ru_RU.UTF-8"} << QStringList{"--help"} << 0 << QString()
                                  << QStringLiteral("\nКоманды:\n");
    }

    void locale()
    {
        QFETCH(QStringList, env);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        QFETCH(QString, outHas);
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        // Rows with a port of their own fail before any sensor is needed, so they get neither the
        // simulator's port nor an address.
        if (!args.contains(QStringLiteral("--port"))) args = QStringList{"--port", sim.port(), "--address", "1"} + args;
        const CliRun r = runCli(args, env);
        QVERIFY(!r.crashed);
        QVERIFY2(r.exitCode == code, qPrintable(r.err));
        // For the help rows the expected text is empty, so this also checks that nothing was
        // written to stderr.
        QCOMPARE(r.err.split(QLatin1Char('\n')).first(), err);
        for (const QString &line : r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))  // the usage line too
            QVERIFY2(line.startsWith(QStringLiteral("fls-cli: ")), qPrintable(line));
        if (code == 2) {  // the usage line in the message's language
            // The language is read off the expected message: a Cyrillic letter in it means that
            // the usage line must be Russian too.
            const bool russian = err.contains(QRegularExpression(QStringLiteral("[А-Яа-я]")));
            QVERIFY2(r.err.contains(russian ? QStringLiteral("fls-cli: Использование: fls-cli --port")
                                            : QStringLiteral("fls-cli: Usage: fls-cli --port")),
                     qPrintable(r.err));
        }
        QVERIFY2(r.out.contains(outHas), qPrintable(r.out));
        if (code == 0) {  // a help in English has no Russian word left
            bool cyrillic = false;
            // 0x0400 to 0x04FF is the Unicode Cyrillic block. The result must be true exactly when
            // the row expects the Russian heading, so an English help with one untranslated word
            // fails, and so does a Russian help without any Russian.
            for (QChar ch : r.out) cyrillic = cyrillic || (ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF);
            QCOMPARE(cyrillic, outHas.contains(QStringLiteral("Команды")));
        }
    }

    // --version prints the project's version and exits 0 without a port.
    void version()
    {
        // Run without a simulator, so the option has to be handled before a port is asked for.
        const CliRun r = runCli({"--version"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("fls-cli " FLS_VERSION));
        QCOMPARE(r.err, QString());
    }

    // The kind 7 record holds the sensor's settings after the change and the
    // speed code of the line.
    void paramsRecord_data()
    {
        // Each row changes one thing against the settings in paramsRecord. Interval 3, filter time
        // 4 and maximum 1500 give the bytes 03, 04 and 05DC; "filter" turns the last two into 0C
        // (12) and 04B0 (1200). The first byte varies with output mode and speed: 40 becomes 42
        // for mode 2 and 60 for 57600. fromHex skips the spaces.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("output mode") << QStringList{"set-output-mode", "2"} << QByteArray::fromHex("420304 05DC");
        QTest::newRow("interval") << QStringList{"set-interval", "9"} << QByteArray::fromHex("400904 05DC");
        QTest::newRow("filter") << QStringList{"set-filter", "12", "1200"} << QByteArray::fromHex("40030C 04B0");
        QTest::newRow("speed") << QStringList{"set-speed", "57600"} << QByteArray::fromHex("600304 05DC");
    }

    void paramsRecord()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, data);
        // Not the 19200 that works without --baud, so the command line below has to name the
        // speed, and the recorded speed code belongs to the line really in use.
        QJsonObject sensor = simSensor(1, 38400);
        sensor.insert(QStringLiteral("output_mode"), 0);
        sensor.insert(QStringLiteral("output_interval"), 3);
        sensor.insert(QStringLiteral("filter_seconds"), 4);
        sensor.insert(QStringLiteral("freq_out_max"), 1500);
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));

        const CliRun r = runCli(QStringList{"--port", sim.port(), "--baud", "38400", "--address", "1"} + args, {kPwd});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The journal is read from the state the simulator dumps when it stops, so stop it only
        // after the program has finished writing.
        const QList<QByteArray> journal = journalRecords(dumpedSensor(sim.stop()));
        // Exactly one record: the change must be stamped, and only once.
        QCOMPARE(journal.size(), 1);
        // Byte 10 of a record holds its kind, and the five data bytes follow from offset 11.
        QCOMPARE(int(quint8(journal[0].at(10))), 7);
        QCOMPARE(journal[0].mid(11, 5), data);
    }

    void searchByRangeGoesSpeedThenAddress()
    {
        // The sensors are listed in neither speed nor address order, so the expected result can
        // only come from the order of the search.
        SimProcess sim(simBus({simSensor(3, 57600), simSensor(7, 9600), simSensor(1, 57600), simSensor(2, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        const CliRun r = runCli({"--port", sim.port(), "--json", "search", "--range", "1", "7"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(found(r.out), (QList<QPair<int, int>>{{7, 9600}, {2, 19200}, {1, 57600}, {3, 57600}}));
        // 7 addresses at 5 speeds are 35 requests. An address that has answered is not skipped
        // later: 7 replies at 9600 and is still probed at the other four speeds.
        QCOMPARE(sim.received().size(), 35);
    }

    void searchByBroadcastProbesEachSpeedOnce()
    {
        // Each sensor has a speed to itself. Two at the same speed would both answer the broadcast
        // at once.
        SimProcess sim(simBus({simSensor(4, 115200), simSensor(7, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        const CliRun r = runCli({"--port", sim.port(), "--json", "search"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(found(r.out), (QList<QPair<int, int>>{{7, 19200}, {4, 115200}}));
        QList<int> speeds;
        for (const SimFrame &f : sim.received()) {
            // The second byte of a request is the address, and 255 is the broadcast.
            QCOMPARE(int(quint8(f.bytes.at(1))), 255);
            speeds << f.speed;
        }
        // The search goes on after a sensor has answered: 19200 yields one, and the three higher
        // speeds are still tried, each with one request.
        QCOMPARE(speeds, (QList<int>{9600, 19200, 38400, 57600, 115200}));
    }

    void searchEndsWithTheEighthSensor()
    {
        QJsonArray sensors;
        // Nine sensors, one more than the search reports, all at the first speed it tries.
        for (int a = 1; a <= 9; ++a) sensors.append(simSensor(a, 9600));
        SimProcess sim(simBus(sensors));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        const CliRun r = runCli({"--port", sim.port(), "--json", "search", "--range", "1", "9"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(found(r.out).size(), 8);
        QCOMPARE(found(r.out).last(), qMakePair(8, 9600));
        // Eight requests, one for each sensor found: with the eighth the search ends, and neither
        // address 9 nor another speed is probed.
        QCOMPARE(sim.received().size(), 8);
    }

    void watchEndsCleanlyOnSigint()
    {
        QJsonObject sensor = simSensor(1, 19200);
        sensor.insert(QStringLiteral("level"), 528);
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QProcess p;
        p.setProcessEnvironment(cliEnvironment());
        p.start(cliPath(), {"--port", sim.port(), "live", "--watch"});
        // The signal further down needs a running process: before that processId() is 0, and kill
        // with pid 0 would reach the test's own process group.
        QVERIFY(p.waitForStarted());
        // Output arrives in pieces of any size, so it is collected until two line breaks are there
        // or 5 seconds pass without new data.
        QByteArray out;
        while (out.count('\n') < 2 && p.waitForReadyRead(5000)) out += p.readAllStandardOutput();
        QCOMPARE(out.count('\n'), 2);
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(5000));
        // NormalExit shows that the program caught the signal and ended by itself; a process
        // killed by SIGINT would be reported as crashed.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // What was printed between the last read and the end is added, so a line cut off by the
        // signal would fail the check below.
        out += p.readAllStandardOutput();
        for (const QByteArray &line : out.split('\n'))
            if (!line.isEmpty()) QVERIFY2(line.contains("Уровень (N) : 528"), line.constData());
    }

    // Stopped by SIGINT, a watch whose last reading failed ends with exit 1: when no
    // sensor answers at all, and when the sensor stops answering after good readings.
    void watchEndsWithExit1WhenItsLastReadingFailed_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("goodLines");
        // The only sensor has address 1, so at address 5 every reading fails and stdout stays
        // empty.
        QTest::newRow("nobody answers") << 5 << 0;
        QTest::newRow("answers stop") << 1 << 2;
    }

    void watchEndsWithExit1WhenItsLastReadingFailed()
    {
        QFETCH(int, address);
        QFETCH(int, goodLines);
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QProcess p;
        p.setProcessEnvironment(cliEnvironment());
        p.start(cliPath(), {"--port", sim.port(), "--address", QString::number(address), "live", "--watch"});
        QVERIFY(p.waitForStarted());
        QByteArray out, err;
        // Adds whatever has arrived on one channel to its buffer and returns the line count of
        // everything collected so far. It does not wait, so it can be polled by the QTRY macros,
        // whose event loop lets new data come in.
        const auto lines = [&](QByteArray &buf, QProcess::ProcessChannel ch) {
            p.setReadChannel(ch);
            buf += p.readAll();
            return buf.count('\n');
        };
        QTRY_VERIFY_WITH_TIMEOUT(lines(out, QProcess::StandardOutput) >= goodLines, 10000);
        // The fault is set as soon as the good lines are in, because it has to take effect before
        // the next reading: a third good line would break the count of stdout lines at the end.
        if (goodLines) QCOMPARE(sim.command(QStringLiteral("fault 1 live_data none")), QStringLiteral("ok"));
        // Two error lines show that a failed reading does not end the watch. With no good reading
        // after them, the last one before the signal is a failure.
        QTRY_VERIFY_WITH_TIMEOUT(lines(err, QProcess::StandardError) >= 2, 10000);
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // Drains both channels once the process has ended, so the checks below see the complete
        // output.
        lines(out, QProcess::StandardOutput);
        lines(err, QProcess::StandardError);
        QCOMPARE(out.count('\n'), goodLines);
        QVERIFY2(err.contains(msg_dutcmd_not_ack().toUtf8()), err.constData());
    }
};

// Gives the test a core application only, so it runs without a display. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
