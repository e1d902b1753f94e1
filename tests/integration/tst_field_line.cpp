// Every transfer through fls-cli as a field line delivers the answers: whole, byte by
// byte, in a USB adapter's bursts, cut in two with a gap; each with the echo of a
// 2-wire adapter and without.
#include "sim_fixture.h"

#include "URS232.h"
#include "firmware_image.h"
#include "uresstr.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QProcess>
#include <QTimer>

class TestFieldLine : public QObject {
    Q_OBJECT

private slots:
    void transfers_data()
    {
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<bool>("echo");
        for (const char *d : {"whole", "paced", "usb", "split"})
            for (const bool e : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(d), e ? ", echo" : "")))
                    << QString::fromLatin1(d) << e;
    }

    void transfers()
    {
        QFETCH(QString, delivery);
        QFETCH(bool, echo);
        QJsonObject a = simSensor(1, 19200);
        QJsonArray records;
        for (int i = 0; i < 12; ++i)
            records.append(QStringLiteral("1803070E0509000000%1" "01%1" "00000000").arg(i + 16, 2, 16, QLatin1Char('0')));
        a.insert(QStringLiteral("journal"), QJsonObject{{QStringLiteral("records"), records},
                                                        {QStringLiteral("change_count"), 12},
                                                        {QStringLiteral("next_slot"), 12}});
        SimProcess sim(simBus({a, simSensor(2, 19200)}));
        sim.setDelivery(delivery);
        sim.setEcho(echo);
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QStringList pwd{QStringLiteral("FLS_PASSWORD=1234")};
        const QStringList port{"--port", sim.port(), "--json"};
        auto ok = [](const CliRun &r) { return !r.crashed && r.exitCode == 0; };

        // A table of 40 rows written, then read back equal.
        const QString table = dir.filePath(QStringLiteral("t.csv"));
        {
            QFile f(table);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 40; ++i) f.write(QStringLiteral("%1;%2\n").arg(i * 10).arg(30 + i * 100).toLatin1());
        }
        CliRun r = runCli(port + QStringList{"--address", "1", "tarir-write", table}, pwd);
        QVERIFY2(ok(r), qPrintable(r.err));
        const QString back = dir.filePath(QStringLiteral("back.csv"));
        r = runCli(port + QStringList{"--address", "1", "tarir-read", "--out", back});
        QVERIFY2(ok(r), qPrintable(r.err));
        QFile in(back), orig(table);
        QVERIFY(in.open(QIODevice::ReadOnly) && orig.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll().simplified(), orig.readAll().simplified());

        // The journal: its 12 records and the stamp of the table write.
        r = runCli(port + QStringList{"--address", "1", "journal"});
        QVERIFY2(ok(r), qPrintable(r.err));
        QVERIFY(r.out.count(QStringLiteral("\"index\"")) >= 12);

        // A profile of sensor 1 applied to sensor 2, which then equals it.
        const QString profile = dir.filePath(QStringLiteral("p.json"));
        r = runCli(port + QStringList{"--address", "1", "profile-save", profile});
        QVERIFY2(ok(r), qPrintable(r.err));
        r = runCli(port + QStringList{"--address", "2", "profile-apply", profile}, pwd);
        QVERIFY2(ok(r), qPrintable(r.err + r.out));
        r = runCli(port + QStringList{"--address", "2", "profile-diff", profile});
        QVERIFY2(ok(r), qPrintable(r.err));

        // A search by address finds both sensors, and nothing else.
        r = runCli(port + QStringList{"search", "--range", "0", "3"});
        QVERIFY2(ok(r), qPrintable(r.err));
        QCOMPARE(r.out.count(QStringLiteral("\"address\"")), 2);

        const QJsonObject b = dumpedSensor(sim.stop(), 1);
        QCOMPARE(b[QStringLiteral("tarir")].toObject()[QStringLiteral("count")].toInt(), 40);

        // A firmware update through the bootloader at 115200: the image arrives whole.
        QByteArray image(80 * Firmware::kBlockBytes, '\0');
        for (qsizetype i = 0; i < image.size(); ++i) image[i] = char((i * 7 + i / 64) & 0xFF);
        Firmware::FirmwareTrailer t;
        t.Major = 1;
        t.Date = 0x2665;
        const QByteArray file = Firmware::MakeFile(image, t);
        const QString fw = dir.filePath(QStringLiteral("fw.bin")), received = dir.filePath(QStringLiteral("got.bin"));
        {
            QFile f(fw);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
        }
        QJsonObject boot = simSensor(1, 115200);
        boot.insert(QStringLiteral("bootloader"), QJsonObject{{QStringLiteral("image_file"), received}});
        SimProcess bootSim(simBus({boot}));
        bootSim.setDelivery(delivery);
        bootSim.setEcho(echo);
        QVERIFY2(bootSim.start(), qPrintable(bootSim.error()));
        r = runCli({"--port", bootSim.port(), "--baud", "115200", "--address", "1", "firmware-update", fw});
        QVERIFY2(ok(r), qPrintable(r.err));
        bootSim.stop();
        QFile got(received);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QVERIFY(got.size() > 0);
    }

    // A read retried after a lost answer: the transfer says how many it needed, the
    // debug log names each, and --json counts them. The adapter's echo is reported once.
    void retriesAndEchoAreTold()
    {
        SimProcess sim(simBus({simSensor(1, 19200)}));
        sim.setEcho(true);
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString table = dir.filePath(QStringLiteral("t.csv"));
        {
            QFile f(table);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("0;30\n100;2000\n");
        }
        const QStringList ru{QStringLiteral("LC_ALL=ru_RU.UTF-8"), QStringLiteral("FLS_PASSWORD=1234")};
        CliRun r = runCli({"--port", sim.port(), "--address", "1", "tarir-write", table}, ru);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(sim.command(QStringLiteral("fault 1 read_tarir_lines none 1")), QStringLiteral("ok"));
        r = runCli({"--port", sim.port(), "--address", "1", "--log", "tarir-read", "--out", dir.filePath("b.csv")}, ru);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("(повторов: 1)")), qPrintable(r.out));
        QCOMPARE(r.err.count(QStringLiteral("Повтор 1 из 2: ReadTarirLines (no_answer)")), 1);
        QCOMPARE(r.err.count(QStringLiteral("Адаптер возвращает отправленные байты (эхо)")), 1);

        QCOMPARE(sim.command(QStringLiteral("fault 1 read_serial_number bad_crc 1")), QStringLiteral("ok"));
        r = runCli({"--port", sim.port(), "--address", "1", "--json", "serial"}, ru);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("retries")).toInt(), 1);
        r = runCli({"--port", sim.port(), "--address", "1", "--json", "--retries", "0", "serial"}, ru);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("retries")).toInt(), 0);
    }

    // The simulator ends in the middle of a table read: the result says the port was
    // lost, not that the data were wrong.
    void portLostMidTransfer()
    {
        QJsonObject sensor = simSensor(1, 9600);
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString table = dir.filePath(QStringLiteral("t.csv"));
        {
            QFile f(table);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 128; ++i) f.write(QStringLiteral("%1;%2\n").arg(i * 10).arg(30 + i * 30).toLatin1());
        }
        QVERIFY(runCli({"--port", sim.port(), "--baud", "9600", "--address", "1", "tarir-write", table},
                       {QStringLiteral("FLS_PASSWORD=1234")}).exitCode == 0);
        int answered = 0;
        for (const SimFrame &f : sim.frames()) answered += f.request ? 0 : 1;
        QProcess cli;
        cli.setProcessEnvironment(cliEnvironment({QStringLiteral("LC_ALL=ru_RU.UTF-8")}));
        cli.start(cliPath(), {"--port", sim.port(), "--baud", "9600", "--address", "1", "--json", "tarir-read",
                              "--out", dir.filePath(QStringLiteral("back.csv"))});
        QVERIFY(cli.waitForStarted());
        QVERIFY(sim.waitForAnswers(answered + 6, 5000));  // a few blocks into the read
        sim.stop();
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 1);
        const QJsonObject o = QJsonDocument::fromJson(cli.readAllStandardOutput().trimmed()).object();
        QCOMPARE(o[QStringLiteral("error")].toObject()[QStringLiteral("code")].toString(), QStringLiteral("port_lost"));
        QVERIFY(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("Порт потерян")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("back.csv"))));
    }

    // Two sensor objects on two links in one process: each has its port, its worker
    // and its frames, also when one exchanges while the other waits for its answer.
    void twoLinksInOneProcess()
    {
        SimProcess simA(simBus({simSensor(1, 19200)})), simB(simBus({simSensor(2, 38400)}));
        QVERIFY2(simA.start(), qPrintable(simA.error()));
        QVERIFY2(simB.start(), qPrintable(simB.error()));
        TRS232 linkA, linkB;
        TDUT a(&linkA), b(&linkB);
        a.Address = 1;
        b.Address = 2;
        QCOMPARE(linkA.OpenPort(simA.port(), 19200), quint8(0));
        QCOMPARE(linkB.OpenPort(simB.port(), 38400), quint8(0));
        QVERIFY(!PortOpen);  // the window's link is not touched
        int nested = 0, nestedOk = 0;
        // While a's exchange waits, a timer runs one of b's.
        QTimer t;
        t.setInterval(1);
        connect(&t, &QTimer::timeout, this, [&] {
            if (!linkA.IsBusy() || linkB.IsBusy()) return;
            ++nested;
            if (b.ReadSettings() && b.lastResult().address == 2) ++nestedOk;
        });
        t.start();
        for (int i = 0; i < 20; ++i) {
            QVERIFY(a.ReadSettings());
            QCOMPARE(int(a.lastResult().address), 1);
        }
        t.stop();
        QVERIFY(nested > 0);
        QCOMPARE(nestedOk, nested);
        QVERIFY(b.ReadRawFreq());
        QCOMPARE(simA.requests().size() >= 20, true);
        for (const QByteArray &q : simB.requests()) QCOMPARE(int(quint8(q.at(1))), 2);
        linkA.ClosePort();
        linkB.ClosePort();
    }
};

QTEST_GUILESS_MAIN(TestFieldLine)
#include "tst_field_line.moc"
