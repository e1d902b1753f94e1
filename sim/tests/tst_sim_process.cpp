// fls-sim as a separate program: command line, control channel on stdin,
// the terminal it prints, the frame log and the state dump on SIGTERM; and the
// tests' SimProcess, which starts it.

#include "sim_process.h"
#include "sim_rig.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Waits only while no whole line is buffered, so two replies arriving together are handed out by
// two calls without a second wait. The limit applies to each wait, not to the total. On a timeout
// or when the process ends, whatever is buffered comes back, possibly an empty string, and the
// caller's comparison fails on it.
QString readLine(QProcess &p, int ms = 5000)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(ms))
            break;
    return QString::fromUtf8(p.readLine()).trimmed();
}

// Gives the full path, or an empty string when opening or writing fails. The QFile closes on
// return, which flushes the text, so a program started afterwards reads the complete file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return QString();
    return path;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for its namesake. Every test starts its own process, so none depends on what an earlier one left
// behind.
class TestSimProcess : public QObject
{
    Q_OBJECT

private slots:
    void servesControlsAndDumpsOnTerm();
    void badConfigIsRejected();
    void lineOptionsOverTheConfiguration();
    void badLineOptionsAreRejected_data();
    void badLineOptionsAreRejected();
    void exitOnEofWhenAsked();
    void simProcessDelivery_data();
    void simProcessDelivery();
};

void TestSimProcess::servesControlsAndDumpsOnTerm()
{
    // Declared before the QProcess and therefore destroyed after it: when a check returns early,
    // the process is killed before its directory is removed.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = writeFile(dir, "bus.json", R"({"sensors": [{"address": 1, "temperature": 25, "freq_f": 5000}]})");
    const QString link = dir.filePath("ttyFLS0");
    const QString dump = dir.filePath("state.json");
    const QString log = dir.filePath("frames.log");

    QProcess sim;
    sim.start(FLS_SIM_BINARY,
              {"--config", config, "--link", link, "--dump-state", dump, "--frame-log", log, "--pace", "--quiet"});
    QVERIFY(sim.waitForStarted());
    // The terminal's path is the first line on stdout. Waiting for it also ensures that the link
    // exists before it is inspected and opened.
    const QString path = readLine(sim);
    QVERIFY2(path.startsWith("/dev/pts/"), qPrintable(path));
    QCOMPARE(QFileInfo(link).symLinkTarget(), path);

    // Two commands in one write must give two reply lines in the same order. The second is
    // refused, and the level set by the first still stands in the exchange and the dump below.
    sim.write("set 1 level 1000\nset 1 level_mode 3\n");
    QCOMPARE(readLine(sim), QString("ok"));
    QVERIFY(readLine(sim).startsWith("error: "));

    // Opened through the link, to show that it leads to a working terminal. O_NOCTTY keeps that
    // terminal from becoming the test's controlling one.
    const int fd = ::open(link.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    QVERIFY(setLineSpeed(fd, 19200));
    // The reply carries the configured and the set values, low byte first: 19 is temperature 25,
    // E8 03 is 0x03E8 = 1000, the level set over stdin, and 88 13 is 0x1388 = 5000, from freq_f.
    QCOMPARE(show(exchangeOn(fd, hex("31 01 06 6C"))), show(withCrc(hex("3E 01 06 19 E8 03 88 13"))));
    // The twelve bytes after 9B are looked for again in the journal of the state dump.
    QCOMPARE(show(exchangeOn(fd, frame("31 01 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05"))),
             show(withCrc(hex("3E 01 9B 00"))));
    ::close(fd);

    sim.write("frames\n");
    // Two exchanges count as 2 here, though the log holds four lines for them, an RX and a TX
    // each.
    QCOMPARE(readLine(sim), QString("ok 2"));

    // An unhandled SIGTERM would be reported as CrashExit, so NormalExit with code 0 shows that
    // the program caught it and shut down in order. The dump and the log are read only after that.
    sim.terminate(); // SIGTERM
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    // isSymLink() is also true for a dangling link, so this proves that the link itself was
    // removed and not just its target.
    QVERIFY(!QFileInfo(link).isSymLink());

    QFile df(dump);
    QVERIFY(df.open(QIODevice::ReadOnly));
    // Unparsable text yields an empty object, whose lookups return false or 0, so the comparisons
    // below fail instead of crashing.
    const QJsonObject state = QJsonDocument::fromJson(df.readAll()).object();
    QCOMPARE(state.value("pace").toBool(), true); // --pace over the configuration's default
    const QJsonObject sensor = state.value("sensors").toArray().at(0).toObject();
    QCOMPARE(sensor.value("level").toInt(), 1000);
    const QJsonObject journal = sensor.value("journal").toObject();
    QCOMPARE(journal.value("change_count").toInt(), 1);
    // The twelve bytes sent with 9B fill the first slot, padded with four zero bytes to sixteen.
    // The next free slot is then 1.
    QCOMPARE(journal.value("slots").toArray().at(0).toString(), QString("13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 00 00 00 00"));
    QCOMPARE(journal.value("next_slot").toInt(), 1);

    QFile lf(log);
    QVERIFY(lf.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(lf.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    // The time stamp varies, so only its form is matched; the anchors fix the rest of the line,
    // including the speed set on the terminal.
    const QRegularExpression rx(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} RX 19200 31 01 06 6C$)");
    QVERIFY2(rx.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).endsWith(" TX 19200 " + show(withCrc(hex("3E 01 06 19 E8 03 88 13")))), qPrintable(lines.at(1)));
}

void TestSimProcess::badConfigIsRejected()
{
    QTemporaryDir dir;
    const QString config = writeFile(dir, "bus.json", R"({"sensors": [{"address": 1, "speed": 14400}]})");
    QProcess sim;
    sim.start(FLS_SIM_BINARY, {"--config", config});
    // A program that could not be started makes this wait fail, so the exit code below is a real
    // one.
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 2);
    // Empty stdout means that no terminal was announced before the configuration was refused.
    QVERIFY(sim.readAllStandardOutput().isEmpty());
    QVERIFY(sim.readAllStandardError().contains("speed"));
}

// The command line wins over the configuration, key by key.
void TestSimProcess::lineOptionsOverTheConfiguration()
{
    QTemporaryDir dir;
    // Of these keys only delivery is overridden. The latency of 8 and the gap of 50 must survive
    // beside the burst and seed that come from the command line alone.
    const QString config = writeFile(
        dir, "bus.json", R"({"delivery": "split", "usb_latency_ms": 8, "split_gap_ms": 50, "sensors": [{"address": 1}]})");
    QProcess sim;
    sim.start(FLS_SIM_BINARY,
              {"--config", config, "--delivery", "usb", "--usb-burst", "30", "--split-seed", "9", "--echo", "--quiet"});
    QVERIFY(sim.waitForStarted());
    QVERIFY(readLine(sim).startsWith("/dev/pts/"));
    sim.write("dump\n");
    const QString dump = readLine(sim);
    QVERIFY2(dump.startsWith("ok {"), qPrintable(dump));
    // mid(3) drops "ok " and keeps the opening brace. The whole state has to arrive on one line,
    // since readLine() takes just one.
    const QJsonObject state = QJsonDocument::fromJson(dump.mid(3).toUtf8()).object();
    QCOMPARE(state.value("delivery").toString(), QString("usb"));
    QCOMPARE(state.value("usb_latency_ms").toInt(), 8);
    QCOMPARE(state.value("usb_burst").toInt(), 30);
    QCOMPARE(state.value("split_gap_ms").toInt(), 50);
    QCOMPARE(state.value("split_seed").toInt(), 9);
    QCOMPARE(state.value("echo").toBool(), true);
    sim.write("quit\n");
    QVERIFY(sim.waitForFinished(5000));
}

void TestSimProcess::badLineOptionsAreRejected_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message"); // part of what stderr says
    QTest::newRow("unknown delivery") << QStringList{"--delivery", "fast"} << "--delivery fast";
    QTest::newRow("empty delivery") << QStringList{"--delivery", ""} << "--delivery needs a value";
    QTest::newRow("no latency timer") << QStringList{"--usb-latency", "0"} << "--usb-latency 0";
    QTest::newRow("burst not a number") << QStringList{"--usb-burst", "many"} << "--usb-burst many";
    QTest::newRow("negative seed") << QStringList{"--split-seed", "-1"} << "--split-seed -1";
    // Both options are accepted separately in other tests; only the combination is refused.
    QTest::newRow("pace against usb") << QStringList{"--pace", "--delivery", "usb"} << "contradicts";
}

void TestSimProcess::badLineOptionsAreRejected()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString config = writeFile(dir, "bus.json", R"({"sensors": [{"address": 1}]})");
    QProcess sim;
    sim.start(FLS_SIM_BINARY, QStringList{"--config", config} + options);
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(sim.readAllStandardOutput().isEmpty());
    const QString err = QString::fromLocal8Bit(sim.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
}

void TestSimProcess::exitOnEofWhenAsked()
{
    QTemporaryDir dir;
    const QString config = writeFile(dir, "bus.json", R"({"sensors": [{"address": 1}]})");
    const QString dump = dir.filePath("state.json");
    QProcess sim;
    sim.start(FLS_SIM_BINARY, {"--config", config, "--exit-on-eof", "--dump-state", dump, "--quiet"});
    QVERIFY(sim.waitForStarted());
    QVERIFY(readLine(sim).startsWith("/dev/pts/"));
    // Closing the channel gives the program end of file on stdin; no command or signal is sent.
    sim.closeWriteChannel();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
    // The state is dumped on this way out too, not only on SIGTERM.
    QVERIFY(QFileInfo::exists(dump));
}

// What SimProcess asks fls-sim for: its own setting first, then a bus that names its
// delivery, then FLS_SIM_DELIVERY, then whole.
void TestSimProcess::simProcessDelivery_data()
{
    // An empty string in the first three columns means that the source is left out, not that it is
    // set to an empty value.
    QTest::addColumn<QString>("environment"); // FLS_SIM_DELIVERY, empty: unset
    QTest::addColumn<QString>("setting");     // setDelivery(), "paced!" for setPaced(true)
    QTest::addColumn<QString>("busKey");      // the bus's own "delivery"
    QTest::addColumn<bool>("echo");
    QTest::addColumn<QString>("expect");
    QTest::newRow("default") << "" << "" << "" << false << "usb";
    QTest::newRow("from the environment") << "split" << "" << "" << true << "split";
    QTest::newRow("set over the environment") << "usb" << "split" << "" << false << "split";
    QTest::newRow("paced over the environment") << "usb" << "paced!" << "" << false << "paced";
    QTest::newRow("the bus's own over the environment") << "usb" << "" << "split" << false << "split";
    QTest::newRow("set over the bus's own") << "" << "usb" << "split" << false << "usb";
}

void TestSimProcess::simProcessDelivery()
{
    QFETCH(QString, environment);
    QFETCH(QString, setting);
    QFETCH(QString, busKey);
    QFETCH(bool, echo);
    QFETCH(QString, expect);
    const QByteArray saved = qgetenv("FLS_SIM_DELIVERY");
    // Kept apart from the value because qgetenv() returns an empty array both for an unset
    // variable and for one set to nothing.
    const bool wasSet = qEnvironmentVariableIsSet("FLS_SIM_DELIVERY");
    // A failing check returns from the function at once; the guard still runs then, so one row's
    // environment cannot leak into the next.
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("FLS_SIM_DELIVERY", saved);
        else
            qunsetenv("FLS_SIM_DELIVERY");
    });
    // Settled before the SimProcess is created, so the row's value is in place whenever the
    // variable is read.
    if (environment.isEmpty())
        qunsetenv("FLS_SIM_DELIVERY");
    else
        qputenv("FLS_SIM_DELIVERY", environment.toUtf8());

    QJsonObject bus = simBus({simSensor(1, 19200)});
    if (!busKey.isEmpty())
        bus.insert("delivery", busKey);
    SimProcess sim(bus);
    sim.setRecording(false);
    // "paced!" is a marker of this table, not a delivery name: it selects setPaced() in place of
    // setDelivery().
    if (setting == "paced!")
        sim.setPaced(true);
    else if (!setting.isEmpty())
        sim.setDelivery(setting);
    sim.setEcho(echo);
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // Asks the running program for its state, so the check covers what reached it and not just
    // what the object was told.
    const QJsonObject state = sim.dump();
    QCOMPARE(state.value("delivery").toString(), expect);
    QCOMPARE(state.value("echo").toBool(), echo);
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSimProcess)
#include "tst_sim_process.moc"
