// fls-sim as a separate program: command line, control channel on stdin,
// the terminal it prints, the frame log and the state dump on SIGTERM.

#include "sim_rig.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString readLine(QProcess &p, int ms = 5000)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(ms))
            break;
    return QString::fromUtf8(p.readLine()).trimmed();
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return QString();
    return path;
}

} // namespace

class TestSimProcess : public QObject
{
    Q_OBJECT

private slots:
    void servesControlsAndDumpsOnTerm();
    void badConfigIsRejected();
    void exitOnEofWhenAsked();
};

void TestSimProcess::servesControlsAndDumpsOnTerm()
{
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
    const QString path = readLine(sim);
    QVERIFY2(path.startsWith("/dev/pts/"), qPrintable(path));
    QCOMPARE(QFileInfo(link).symLinkTarget(), path);

    sim.write("set 1 level 1000\nset 1 level_mode 3\n");
    QCOMPARE(readLine(sim), QString("ok"));
    QVERIFY(readLine(sim).startsWith("error: "));

    const int fd = ::open(link.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    QVERIFY(setLineSpeed(fd, 19200));
    QCOMPARE(show(exchangeOn(fd, hex("31 01 06 6C"))), show(withCrc(hex("3E 01 06 19 E8 03 88 13"))));
    QCOMPARE(show(exchangeOn(fd, frame("31 01 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05"))),
             show(withCrc(hex("3E 01 9B 00"))));
    ::close(fd);

    sim.write("frames\n");
    QCOMPARE(readLine(sim), QString("ok 2"));

    sim.terminate(); // SIGTERM
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());

    QFile df(dump);
    QVERIFY(df.open(QIODevice::ReadOnly));
    const QJsonObject state = QJsonDocument::fromJson(df.readAll()).object();
    QCOMPARE(state.value("pace").toBool(), true); // --pace over the configuration's default
    const QJsonObject sensor = state.value("sensors").toArray().at(0).toObject();
    QCOMPARE(sensor.value("level").toInt(), 1000);
    const QJsonObject journal = sensor.value("journal").toObject();
    QCOMPARE(journal.value("change_count").toInt(), 1);
    QCOMPARE(journal.value("slots").toArray().at(0).toString(), QString("13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 00 00 00 00"));
    QCOMPARE(journal.value("next_slot").toInt(), 1);

    QFile lf(log);
    QVERIFY(lf.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(lf.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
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
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(sim.readAllStandardOutput().isEmpty());
    QVERIFY(sim.readAllStandardError().contains("speed"));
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
    sim.closeWriteChannel();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(QFileInfo::exists(dump));
}

QTEST_GUILESS_MAIN(TestSimProcess)
#include "tst_sim_process.moc"
