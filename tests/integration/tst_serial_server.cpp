// A sensor behind a serial server: fls-cli through Debian's ser2net (RFC 2217 and raw
// TCP) and through socat (raw TCP) in front of the simulator's terminal, each started
// here with a configuration of its own on 127.0.0.1.
#include "sim_fixture.h"

#include "firmware_image.h"
#include "ser2net_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

const QStringList kPwd{QStringLiteral("FLS_PASSWORD=1234")};

bool ok(const CliRun &r) { return !r.crashed && r.exitCode == 0; }

QString writeTable(const QTemporaryDir &dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("t%1.csv").arg(rows));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    for (int i = 0; i < rows; ++i) f.write(QStringLiteral("%1;%2\n").arg(i * 10).arg(30 + i * 30).toLatin1());
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The JSON objects of a --json run, one a line.
QList<QJsonObject> objects(const QString &out)
{
    QList<QJsonObject> list;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        list << QJsonDocument::fromJson(line.toUtf8()).object();
    return list;
}

// A table written through `port` and read back equal; `between` runs before each run.
void tableRoundTrip(const QStringList &port, const QTemporaryDir &dir, int rows,
                    const std::function<void()> &between = [] {})
{
    const QString table = writeTable(dir, rows);
    between();
    CliRun r = runCli(port + QStringList{"--address", "1", "tarir-write", table}, kPwd);
    QVERIFY2(ok(r), qPrintable(r.err + r.out));
    const QString back = dir.filePath(QStringLiteral("back%1.csv").arg(rows));
    QFile::remove(back);
    between();
    r = runCli(port + QStringList{"--address", "1", "tarir-read", "--out", back});
    QVERIFY2(ok(r), qPrintable(r.err + r.out));
    QCOMPARE(fileBytes(back).simplified(), fileBytes(table).simplified());
}

}  // namespace

class TestSerialServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // CI installs it with scripts/install-deps.sh: a missing one is a failure.
        QVERIFY2(!Ser2NetProcess::program().isEmpty(),
                 "ser2net not found on PATH or in /usr/sbin: run scripts/install-deps.sh");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(),
                 "socat not found: run scripts/install-deps.sh");
    }

    // Through RFC 2217 everything works as on a local port: the search changes the
    // server's speed five times and finds the sensor at its own, a table goes there
    // and back, the journal is read, and a firmware image reaches the bootloader.
    void rfc2217()
    {
        // Ten journal records (16 bytes each: date, time, PC, kind 1, data), each with
        // an IAC among its bytes.
        QJsonArray records;
        for (int i = 0; i < 10; ++i) {
            QByteArray rec = QByteArray::fromHex("1803070E0509") + QByteArray(3, '\0');
            rec += char(1);
            rec += char(0xFF);
            rec += char(i);
            rec += QByteArray(4, '\0');
            records.append(QString::fromLatin1(rec.toHex().toUpper()));
        }
        QJsonObject a = simSensor(1, 38400);
        a[QStringLiteral("journal")] = QJsonObject{
            {QStringLiteral("records"), records}, {QStringLiteral("change_count"), 10}, {QStringLiteral("next_slot"), 10}};
        SimProcess sim(simBus({a}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        Ser2NetProcess server;
        QVERIFY2(server.start(sim.port()), qPrintable(server.error()));
        QTemporaryDir dir;

        CliRun r = runCli({"--port", server.rfc2217Url(), "--json", "--log", "search"});
        QVERIFY2(ok(r), qPrintable(r.err));
        const QList<QJsonObject> found = objects(r.out);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0][QStringLiteral("baud")].toInt(), 38400);
        QCOMPARE(found[0][QStringLiteral("address")].toInt(), 1);
        QCOMPARE(r.err.count(QStringLiteral("Conf: speed")), 5);
        // The round trip measured when connecting, shown once.
        QCOMPARE(r.err.count(QStringLiteral("время прохождения")), 1);
        // The simulator saw the requests at each speed the server was set to.
        QSet<int> speeds;
        for (const SimFrame &f : sim.received()) speeds.insert(f.speed);
        QCOMPARE(speeds, (QSet<int>{9600, 19200, 38400, 57600, 115200}));

        const QStringList port{"--port", server.rfc2217Url(), "--baud", "38400"};
        tableRoundTrip(port, dir, 128);
        r = runCli(port + QStringList{"--address", "1", "--json", "journal"});
        QVERIFY2(ok(r), qPrintable(r.err));
        QVERIFY(r.out.count(QStringLiteral("\"index\"")) >= 10);
        server.stop();
        sim.stop();

        // A firmware update through the bootloader at 115200, the image's bytes whole:
        // 80 blocks, each of its own byte, one of them an IAC.
        QByteArray image;
        for (int b = 0; b < 80; ++b) image += QByteArray(Firmware::kBlockBytes, char(0xF0 + b % 16));
        const QByteArray file = Firmware::MakeFile(image, Firmware::FirmwareTrailer{});
        const QString fw = dir.filePath(QStringLiteral("fw.bin")), received = dir.filePath(QStringLiteral("got.bin"));
        QFile fwFile(fw);
        QVERIFY(fwFile.open(QIODevice::WriteOnly) && fwFile.write(file) == file.size());
        fwFile.close();
        const QJsonObject boot{{QStringLiteral("address"), 1}, {QStringLiteral("speed"), 115200}, {QStringLiteral("password"), "1234"},
                               {QStringLiteral("bootloader"), QJsonObject{{QStringLiteral("image_file"), received}}}};
        SimProcess bootSim(simBus({boot}));
        QVERIFY2(bootSim.start(), qPrintable(bootSim.error()));
        Ser2NetProcess bootServer;
        QVERIFY2(bootServer.start(bootSim.port()), qPrintable(bootServer.error()));
        r = runCli({"--port", bootServer.rfc2217Url(), "--baud", "115200", "--address", "1", "firmware-update", fw});
        QVERIFY2(ok(r), qPrintable(r.err + r.out));
        bootServer.stop();
        bootSim.stop();
        // The image whole, without the file's trailer block.
        QCOMPARE(fileBytes(received), file.left(file.size() - Firmware::kBlockBytes));
    }

    // Raw TCP, ser2net's and socat's: the speed is the server's. A search says so and
    // probes at the current speed only; set-speed writes the sensor and says that the
    // server must be set by hand.
    void rawTcp_data()
    {
        QTest::addColumn<bool>("socat");
        QTest::newRow("ser2net") << false;
        QTest::newRow("socat") << true;
    }

    void rawTcp()
    {
        QFETCH(bool, socat);
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        Ser2NetProcess server;
        QProcess socatProc;
        QString url;
        if (socat) {
            const quint16 port = freeLoopbackPort();
            socatProc.start(QStringLiteral("socat"),
                            {QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork").arg(port),
                             QStringLiteral("FILE:%1,raw,echo=0,b19200").arg(sim.port())});
            QVERIFY(socatProc.waitForStarted(5000));
            QElapsedTimer t;
            t.start();
            while (!loopbackListening(port) && t.elapsed() < 5000) QThread::msleep(10);
            QVERIFY2(loopbackListening(port), "socat does not listen");
            url = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
        } else {
            QVERIFY2(server.start(sim.port(), QStringLiteral("19200n81")), qPrintable(server.error()));
            url = server.rawUrl();
        }
        QTemporaryDir dir;
        // socat serves each connection from a child of its own, which lingers a little
        // after the close: the next one waits until it has gone, so that one process
        // at a time reads the terminal.
        const auto between = [&] {
            if (!socat) return;
            QElapsedTimer t;
            t.start();
            const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(socatProc.processId());
            while (!fileBytes(children).trimmed().isEmpty() && t.elapsed() < 3000) QThread::msleep(10);
        };

        CliRun r = runCli({"--port", url, "--json", "--log", "search"});
        QVERIFY2(ok(r), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("задается на сервере и отсюда не меняется: поиск только на 19200")),
                 qPrintable(r.err));
        QCOMPARE(r.err.count(QStringLiteral("Conf: speed")), 1);
        QCOMPARE(objects(r.out).size(), 1);
        QCOMPARE(objects(r.out)[0][QStringLiteral("baud")].toInt(), 19200);

        tableRoundTrip({"--port", url}, dir, 40, between);

        between();
        r = runCli({"--port", url, "--address", "1", "--json", "set-speed", "38400"}, kPwd);
        QVERIFY2(ok(r), qPrintable(r.err + r.out));
        const QJsonObject o = objects(r.out).value(0);
        QCOMPARE(o[QStringLiteral("server_speed")].toString(), QStringLiteral("manual"));
        QVERIFY2(o[QStringLiteral("note")].toString().contains(QStringLiteral("на сервере порта")), qPrintable(r.out));
        QCOMPARE(sim.sensorField(1, QStringLiteral("speed")).toInt(), 38400);
        if (socat) stopProcess(socatProc);
    }

    // The server goes away in the middle of a table read: the error says that it
    // closed the connection, and nothing reports a success or writes the table.
    void serverClosesMidTransfer()
    {
        SimProcess sim(simBus({simSensor(1, 9600)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        Ser2NetProcess server;
        QVERIFY2(server.start(sim.port()), qPrintable(server.error()));
        QTemporaryDir dir;
        const QStringList port{"--port", server.rfc2217Url(), "--baud", "9600"};
        QVERIFY(ok(runCli(port + QStringList{"--address", "1", "tarir-write", writeTable(dir, 128)}, kPwd)));
        int answered = 0;
        for (const SimFrame &f : sim.frames()) answered += f.request ? 0 : 1;

        const QString back = dir.filePath(QStringLiteral("back.csv"));
        QProcess cli;
        cli.setProcessEnvironment(cliEnvironment());
        cli.start(cliPath(), port + QStringList{"--address", "1", "--json", "tarir-read", "--out", back});
        QVERIFY(cli.waitForStarted());
        QVERIFY(sim.waitForAnswers(answered + 4, 5000));  // a few blocks into the read
        server.stop();
        QVERIFY(cli.waitForFinished(10000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), 1);
        const QJsonObject o = objects(out).value(0);
        QCOMPARE(o[QStringLiteral("ok")].toBool(true), false);
        QCOMPARE(o[QStringLiteral("error")].toObject()[QStringLiteral("code")].toString(), QStringLiteral("port_lost"));
        QVERIFY2(err.contains(QStringLiteral("сервер 127.0.0.1, порт %1: сервер закрыл соединение").arg(server.telnetPort())),
                 qPrintable(err));
        QVERIFY(!out.contains(QStringLiteral("\"ok\":true")));
        QVERIFY(!QFile::exists(back));
    }

    // A gateway that hands the answers over late, in two pieces with a gap.
    void gatewayDelays_data()
    {
        QTest::addColumn<int>("gapMs");
        for (int gap : {50, 120, 200}) QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(gap))) << gap;
    }

    void gatewayDelays()
    {
        QFETCH(int, gapMs);
        QJsonObject bus = simBus({simSensor(1, 19200)});
        bus.insert(QStringLiteral("delivery"), QStringLiteral("split"));
        bus.insert(QStringLiteral("split_gap_ms"), gapMs);
        SimProcess sim(bus);
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        Ser2NetProcess server;
        QVERIFY2(server.start(sim.port()), qPrintable(server.error()));
        QTemporaryDir dir;
        const CliRun r = runCli({"--port", server.rfc2217Url(), "--json", "search"});
        QVERIFY2(ok(r), qPrintable(r.err));
        QCOMPARE(objects(r.out).value(0)[QStringLiteral("baud")].toInt(), 19200);
        tableRoundTrip({"--port", server.rfc2217Url()}, dir, 16);
    }

    // What does not connect names the server, its port and the cause.
    void connectFailures()
    {
        const quint16 nobody = freeLoopbackPort();
        CliRun r = runCli({"--port", QStringLiteral("rfc2217://127.0.0.1:%1").arg(nobody), "--json", "search"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("сервер 127.0.0.1, порт %1: соединение отклонено").arg(nobody)), qPrintable(r.err));
        QVERIFY(!r.out.contains(QStringLiteral("\"ok\":true")));

        r = runCli({"--port", "tcp://127.0.0.1:70000", "search"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("неверный сетевой адрес")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestSerialServer)
#include "tst_serial_server.moc"
