// The firmware update against the simulator's bootloader, through the core transfer on
// the real serial layer and through fls-cli (firmware-update, firmware-info): the
// frames on the wire, the image the sensor keeps compared byte for byte with the file,
// a start answered only on the tenth attempt, a lost block, and files that are refused
// before anything is sent.
#include "sim_fixture.h"

#include "firmware_image.h"
#include "firmware_transfer.h"
#include "uresstr.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr int kBaud = 115200;

// A file of `fileBlocks` blocks (the trailer included), version 1.4.27 of 5 March 2019.
QByteArray firmwareFile(int fileBlocks)
{
    QByteArray image(qsizetype(fileBlocks - 1) * Firmware::kBlockBytes, '\0');
    for (qsizetype i = 0; i < image.size(); ++i) image[i] = char((i * 31 + i / 64) & 0xFF);
    Firmware::FirmwareTrailer t;
    t.Major = 1;
    t.Minor = 4;
    t.Build = 27;
    t.Date = 0x2665;
    return Firmware::MakeFile(image, t);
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

// Sensor 1 at 115200 whose bootloader writes the received image to `imageFile`.
QJsonObject bootSensor(const QString &imageFile, int maxBlocks = 1024)
{
    QJsonObject s = simSensor(1, kBaud);
    s.insert(QStringLiteral("bootloader"),
             QJsonObject{{QStringLiteral("image_file"), imageFile}, {QStringLiteral("max_blocks"), maxBlocks}});
    return s;
}

// The bootloader requests as "40", "41 0005" (block number), "42 00".
QStringList bootRequests(const SimProcess &sim)
{
    QStringList out;
    for (const QByteArray &r : sim.requests()) {
        const quint8 cmd = quint8(r.at(2));
        QString s = QString::number(cmd, 16).toUpper();
        if (cmd == 0x41)
            s += QStringLiteral(" %1").arg(quint8(r.at(3)) | (quint8(r.at(4)) << 8), 4, 10, QLatin1Char('0'));
        if (cmd == 0x42) s += QStringLiteral(" %1").arg(quint8(r.at(3)), 2, 16, QLatin1Char('0'));
        out << s;
    }
    return out;
}

QStringList expectedRequests(int starts, int blocks, bool finish)
{
    QStringList out;
    for (int i = 0; i < starts; ++i) out << QStringLiteral("40");
    for (int b = 0; b < blocks; ++b) out << QStringLiteral("41 %1").arg(b, 4, 10, QLatin1Char('0'));
    if (finish) out << QStringLiteral("42 00");
    return out;
}

int updatesCompleted(const QJsonObject &sensor)
{
    return sensor.value(QStringLiteral("bootloader")).toObject().value(QStringLiteral("updates_completed")).toInt(-1);
}

}  // namespace

class TestFirmware : public QObject {
    Q_OBJECT

private slots:
    // The smallest file (64 blocks: 63 image blocks) and a larger one land byte for
    // byte; the trailer is never sent; every block is numbered from 0 and sent
    // once; the block bytes on the wire are the file's.
    void updateLandsByteForByte_data()
    {
        QTest::addColumn<int>("fileBlocks");
        QTest::newRow("64 blocks") << 64;
        QTest::newRow("200 blocks") << 200;
    }

    void updateLandsByteForByte()
    {
        QFETCH(int, fileBlocks);
        QTemporaryDir dir;
        const QString imageFile = dir.filePath(QStringLiteral("received.bin"));
        const QByteArray file = firmwareFile(fileBlocks);
        const Firmware::LoadedFile load = Firmware::ParseImage(file);
        QVERIFY(load.ok());
        SimProcess sim(simBus({bootSensor(imageFile)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        SensorLink link(sim.port(), kBaud, 1);
        QVERIFY(link.opened());

        QList<int> steps;
        QString lastText;
        const Firmware::TransferOutcome o = Firmware::Transfer(link.dut, load.File, [&](int done, int total) {
            QCOMPARE(total, fileBlocks - 1);
            steps << done;
            lastText = Firmware::ProgressText(done, total, QLocale::c());
        });
        QVERIFY(o.ok());
        QCOMPARE(o.StartAttempts, 1);
        QCOMPARE(steps.size(), fileBlocks);  // 0 before the first block, then one per block
        QCOMPARE(steps.last(), fileBlocks - 1);
        QCOMPARE(lastText, QStringLiteral("Обновление ПО: блок %1/%1 : 100.00%").arg(fileBlocks - 1));
        QCOMPARE(bootRequests(sim), expectedRequests(1, fileBlocks - 1, true));
        // The 70-byte block frames carry the file's bytes in order.
        const QList<QByteArray> req = sim.requests();
        QCOMPARE(req.at(1).size(), 70);
        QCOMPARE(req.at(1).mid(5, 64), file.left(64));

        const QJsonObject state = dumpedSensor(sim.stop());
        QCOMPARE(updatesCompleted(state), 1);
        QCOMPARE(readFile(imageFile), file.left(file.size() - 64));
    }

    // Start answers lost or refused: up to ten attempts with no pause, the first
    // accepted one starts the transfer; after ten failures nothing else is sent.
    void startAttempts_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("started");
        QTest::newRow("answered on the 10th attempt") << QStringLiteral("0x40 none 9") << 10 << true;
        QTest::newRow("status 1 nine times") << QStringLiteral("0x40 refuse 9 status=1") << 10 << true;
        QTest::newRow("bad CRC nine times") << QStringLiteral("0x40 bad_crc 9") << 10 << true;
        QTest::newRow("no answer ten times") << QStringLiteral("0x40 none 10") << 10 << false;
        QTest::newRow("a frame one byte too long, always") << QStringLiteral("0x40 extra_byte") << 10 << false;
    }

    void startAttempts()
    {
        QFETCH(QString, fault);
        QFETCH(int, attempts);
        QFETCH(bool, started);
        QTemporaryDir dir;
        const QString imageFile = dir.filePath(QStringLiteral("received.bin"));
        const QByteArray file = firmwareFile(64);
        SimProcess sim(simBus({bootSensor(imageFile)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QCOMPARE(sim.command(QStringLiteral("fault 1 ") + fault), QStringLiteral("ok"));
        SensorLink link(sim.port(), kBaud, 1);
        QVERIFY(link.opened());

        const Firmware::TransferOutcome o = Firmware::Transfer(link.dut, Firmware::ParseImage(file).File);
        QCOMPARE(o.StartAttempts, attempts);
        QCOMPARE(int(o.Result), int(started ? Firmware::TransferResult::Ok : Firmware::TransferResult::StartFailed));
        QCOMPARE(Firmware::OutcomeText(o), started ? QString() : msg_ffwupd_bldr_fail());
        QCOMPARE(bootRequests(sim), expectedRequests(attempts, started ? 63 : 0, started));
        sim.stop();
        QCOMPARE(readFile(imageFile), started ? file.left(file.size() - 64) : QByteArray());
    }

    // The answer to block 5 is lost: the transfer stops there, names the block, sends
    // no finish, and the sensor completes no update.
    void lostBlock()
    {
        QTemporaryDir dir;
        const QString imageFile = dir.filePath(QStringLiteral("received.bin"));
        SimProcess sim(simBus({bootSensor(imageFile)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        SensorLink link(sim.port(), kBaud, 1);
        QVERIFY(link.opened());

        QList<int> steps;
        const Firmware::TransferOutcome o =
            Firmware::Transfer(link.dut, Firmware::ParseImage(firmwareFile(100)).File, [&](int done, int) {
                steps << done;
                if (done == 4) QCOMPARE(sim.command(QStringLiteral("fault 1 0x41 none 1")), QStringLiteral("ok"));
            });
        QCOMPARE(int(o.Result), int(Firmware::TransferResult::BlockFailed));
        QCOMPARE(o.FailedBlock, 5);
        QCOMPARE(Firmware::OutcomeText(o), QStringLiteral("Ошибка отправки блока 5"));
        QCOMPARE(steps, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(bootRequests(sim), expectedRequests(1, 5, false));
        const QJsonObject state = dumpedSensor(sim.stop());
        QCOMPARE(updatesCompleted(state), 0);
        QVERIFY(!QFile::exists(imageFile));
    }

    // fls-cli firmware-update: exit 0 and the success text only after an accepted
    // finish; a refused block is named; a finish the bootloader refuses is no success.
    void cliUpdate_data()
    {
        QTest::addColumn<int>("maxBlocks");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("accepted") << 1024 << QString() << 0 << msg_ffwupd_fw_ok1() << QString()
                                  << expectedRequests(1, 79, true);
        // The bootloader takes 20 blocks: the 21st is refused with status 3.
        QTest::newRow("block 21 refused") << 20 << QString() << 1 << QString() << QStringLiteral("Ошибка отправки блока 21")
                                          << expectedRequests(1, 21, false);
        QTest::newRow("finish answer lost") << 1024 << QStringLiteral("0x42 none") << 1 << QString()
                                            << msg_ffwupd_finish_err() << expectedRequests(1, 79, true);
        QTest::newRow("no bootloader") << 1024 << QStringLiteral("0x40 none") << 1 << QString() << msg_ffwupd_bldr_fail()
                                       << expectedRequests(10, 0, false);
    }

    void cliUpdate()
    {
        QFETCH(int, maxBlocks);
        QFETCH(QString, fault);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QStringList, requests);
        QTemporaryDir dir;
        const QString imageFile = dir.filePath(QStringLiteral("received.bin"));
        const QString fw = dir.filePath(QStringLiteral("fw.bin"));
        const QByteArray file = firmwareFile(80);
        QVERIFY(writeFile(fw, file));
        SimProcess sim(simBus({bootSensor(imageFile, maxBlocks)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        if (!fault.isEmpty()) QCOMPARE(sim.command(QStringLiteral("fault 1 ") + fault), QStringLiteral("ok"));

        const CliRun r = runCli({"--port", sim.port(), "--baud", "115200", "--address", "1", "firmware-update", fw});
        QVERIFY(!r.crashed);
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), out);
        // stderr is no terminal: no progress line.
        QCOMPARE(r.err.trimmed(), err.isEmpty() ? QString() : QStringLiteral("fls-cli: ") + err);
        QCOMPARE(bootRequests(sim), requests);
        // The simulator carried out the finish whose answer was lost: the image is there.
        const QJsonObject state = dumpedSensor(sim.stop());
        const bool finished = requests.last() == QLatin1String("42 00");
        QCOMPARE(updatesCompleted(state), finished ? 1 : 0);
        QCOMPARE(readFile(imageFile), finished ? file.left(file.size() - 64) : QByteArray());
    }

    // Ctrl+C during fls-cli firmware-update: it stops before the next block, exit 130
    // and interrupted, no finish sent; the message says the sensor waits in its
    // bootloader and to run the update again with the same file, and so that run
    // completes the update. 199 blocks at 115200 take some three seconds: time to
    // interrupt (at 9600 the simulator's answers to blocks come late on a loaded
    // machine, a failure of their own).
    void interruptedUpdateIsFinishedByTheNextRun()
    {
        QTemporaryDir dir;
        const QString imageFile = dir.filePath(QStringLiteral("received.bin"));
        const QString fw = dir.filePath(QStringLiteral("fw.bin"));
        const QByteArray file = firmwareFile(200);
        QVERIFY(writeFile(fw, file));
        SimProcess sim(simBus({bootSensor(imageFile)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        const QStringList args{"--port", sim.port(), "--baud", "115200", "--address", "1", "--json", "firmware-update", fw};
        QProcess cli;
        cli.setProcessEnvironment(cliEnvironment({QStringLiteral("LC_ALL=ru_RU.UTF-8")}));
        cli.start(cliPath(), args);
        QVERIFY(cli.waitForStarted());
        QVERIFY(sim.waitForAnswers(6, 10000));  // started, some blocks in
        ::kill(pid_t(cli.processId()), SIGINT);
        QVERIFY(cli.waitForFinished(15000));
        QCOMPARE(cli.exitCode(), 130);
        const QJsonObject error = QJsonDocument::fromJson(cli.readAllStandardOutput().trimmed()).object()["error"].toObject();
        QCOMPARE(error["code"].toString(), QStringLiteral("interrupted"));
        const QStringList sent = bootRequests(sim);
        const int blocks = int(sent.size()) - 1;
        QVERIFY2(blocks >= 1 && blocks < 199, qPrintable(sent.join(QLatin1Char(','))));  // stopped on the way
        QCOMPARE(sent, expectedRequests(1, blocks, false));
        QCOMPARE(error["message"].toString(), msg_ffwupd_stopped().arg(blocks).arg(199));
        QCOMPARE(sim.sensorField(1, QStringLiteral("boot_mode")), QJsonValue(true));

        const CliRun again = runCli(args);
        QVERIFY(!again.crashed);
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(bootRequests(sim).mid(sent.size()), expectedRequests(1, 199, true));
        const QJsonObject state = dumpedSensor(sim.stop());
        QCOMPARE(updatesCompleted(state), 1);
        QCOMPARE(readFile(imageFile), file.left(file.size() - 64));
    }

    // Files that cannot be sent: firmware-update refuses them with exit 2 before the
    // port is opened; firmware-info names the fault with exit 1. Both give the dialog's
    // message, then the reason with the file's whole size. A good file: exit 0.
    void cliFileChecks_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        const QByteArray good = firmwareFile(64);
        QByteArray badCrc = good;
        badCrc[100] = char(badCrc[100] ^ 1);
        const auto hex = [](quint16 v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')); };
        const quint16 stored = quint16(quint8(badCrc[badCrc.size() - 58]) | (quint8(badCrc[badCrc.size() - 57]) << 8));
        const quint16 computed = Firmware::Crc16Modbus(reinterpret_cast<const quint8 *>(badCrc.constData()), badCrc.size() - 59);
        const QString tooLong = QStringLiteral("%1 байт: больше 638 блоков по 64 байта, больше 40832 байт");
        QTest::newRow("good") << good << QString() << QString();
        QTest::newRow("63 blocks") << good.left(63 * 64) << msg_ffwupd_file_corrupt()
                                   << "4032 байт: меньше 64 блоков по 64 байта, меньше 4096 байт";
        QTest::newRow("639 blocks") << firmwareFile(639) << msg_ffwupd_file_err() << tooLong.arg(40896);
        QTest::newRow("1 MiB") << firmwareFile(16384) << msg_ffwupd_file_err() << tooLong.arg(1048576);
        QTest::newRow("partial last block") << good + QByteArray(20, '\0') << msg_ffwupd_file_corrupt()
                                            << "4116 байт: не целое число блоков по 64 байта";
        // The stored checksum stays that of the good file.
        QTest::newRow("checksum") << badCrc << msg_ffwupd_file_corrupt()
                                  << QStringLiteral("Контрольная сумма: неверна (в файле %1, вычислена %2)")
                                         .arg(hex(stored), hex(computed));
        QTest::newRow("no such file") << QByteArray() << msg_ffwupd_file_err() << QString();
    }

    void cliFileChecks()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        const QString refusal = reason.isEmpty() ? message : message + QStringLiteral(" (") + reason + QLatin1Char(')');
        QTemporaryDir dir;
        const QString fw = dir.filePath(QStringLiteral("fw.bin"));
        if (!content.isEmpty()) QVERIFY(writeFile(fw, content));
        SimProcess sim(simBus({bootSensor(dir.filePath(QStringLiteral("received.bin")))}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        const QStringList port{"--port", sim.port(), "--baud", "115200", "--address", "1"};

        // The file alone: no port is needed.
        const CliRun info = runCli({"firmware-info", fw});
        QVERIFY(!info.crashed);
        QCOMPARE(info.exitCode, message.isEmpty() ? 0 : 1);
        if (message.isEmpty())
            QCOMPARE(info.err, QString());
        else
            QCOMPARE(info.err.trimmed(), QStringLiteral("fls-cli: ") + fw + QStringLiteral(": ") + refusal);
        if (message.isEmpty()) {
            QCOMPARE(info.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1),
                     (QStringList{"Версия: 1.4.27", "Дата сборки: 05.03.2019", "Блоков: 64, к отправке: 63",
                                  QStringLiteral("Контрольная сумма: верна (0x%1)")
                                      .arg(QString::number(Firmware::ParseImage(content).File.Trailer.Checksum, 16)
                                               .toUpper()
                                               .rightJustified(4, QLatin1Char('0')))}));
            const CliRun json = runCli({"--json", "firmware-info", fw});
            const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
            QCOMPARE(o.value(QStringLiteral("version")).toString(), QStringLiteral("1.4.27"));
            QCOMPARE(o.value(QStringLiteral("date")).toString(), QStringLiteral("2019-03-05"));
            QCOMPARE(o.value(QStringLiteral("image_blocks")).toInt(), 63);
            QCOMPARE(o.value(QStringLiteral("checksum_ok")).toBool(), true);
        } else {
            const CliRun update = runCli(port + QStringList{"firmware-update", fw});
            QVERIFY(!update.crashed);
            QCOMPARE(update.exitCode, 2);
            QCOMPARE(update.out, QString());
            QVERIFY2(update.err.contains(fw + QStringLiteral(": ") + refusal), qPrintable(update.err));
        }
        QCOMPARE(sim.received().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFirmware)
#include "tst_firmware.moc"
