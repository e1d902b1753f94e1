#include "sim_fixture.h"

#include "URS232.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#ifndef FLS_SIM_PATH
#error "FLS_SIM_PATH must name the fls-sim executable"
#endif

QJsonObject simSensor(int address, int speed, const QString &password)
{
    return QJsonObject{{QStringLiteral("address"), address},
                       {QStringLiteral("speed"), speed},
                       {QStringLiteral("password"), password}};
}

QJsonObject simBus(const QJsonArray &sensors) { return QJsonObject{{QStringLiteral("sensors"), sensors}}; }

SimProcess::SimProcess(const QJsonObject &config) : config_(config) {}

SimProcess::~SimProcess()
{
    if (proc_.state() != QProcess::NotRunning) {
        proc_.kill();
        proc_.waitForFinished(3000);
    }
}

QString SimProcess::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        out_ += proc_.readAllStandardOutput();
        const int nl = out_.indexOf('\n');
        if (nl >= 0) {
            const QString line = QString::fromUtf8(out_.left(nl));
            out_.remove(0, nl + 1);
            return line;
        }
        if (deadline.hasExpired() || proc_.state() == QProcess::NotRunning) return QString();
        proc_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool SimProcess::start()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    QFile cfg(dir_.filePath(QStringLiteral("bus.json")));
    if (!cfg.open(QIODevice::WriteOnly) || cfg.write(QJsonDocument(config_).toJson()) < 0) {
        error_ = QStringLiteral("cannot write the configuration");
        return false;
    }
    cfg.close();
    proc_.setProgram(QStringLiteral(FLS_SIM_PATH));
    proc_.setArguments({QStringLiteral("--config"), cfg.fileName(), QStringLiteral("--frame-log"),
                        dir_.filePath(QStringLiteral("frames.log")), QStringLiteral("--dump-state"),
                        dir_.filePath(QStringLiteral("dump.json")), QStringLiteral("--quiet")});
    proc_.setProcessChannelMode(QProcess::SeparateChannels);
    proc_.start();
    if (!proc_.waitForStarted(5000)) {
        error_ = QStringLiteral("fls-sim did not start: ") + proc_.errorString();
        return false;
    }
    port_ = readLine(5000).trimmed();
    if (port_.isEmpty()) {
        error_ = QStringLiteral("fls-sim printed no path: ") + QString::fromUtf8(proc_.readAllStandardError());
        return false;
    }
    return true;
}

QString SimProcess::control(const QString &line)
{
    proc_.write(line.toUtf8() + '\n');
    proc_.waitForBytesWritten(3000);
    return readLine(5000);
}

QList<SimFrame> SimProcess::frames() const
{
    QList<SimFrame> list;
    QFile f(dir_.filePath(QStringLiteral("frames.log")));
    if (!f.open(QIODevice::ReadOnly)) return list;
    // "2025-03-15 10:20:30.123 RX 19200 31 01 06 6C # note"
    for (const QByteArray &raw : f.readAll().split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty()) continue;
        SimFrame fr;
        const int hash = line.indexOf(QStringLiteral(" # "));
        if (hash >= 0) {
            fr.note = line.mid(hash + 3);
            line = line.left(hash);
        }
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.size() < 4) continue;
        fr.request = w[2] == QLatin1String("RX");
        fr.speed = w[3].toInt();
        fr.bytes = QByteArray::fromHex(w.mid(4).join(QString()).toLatin1());
        list.append(fr);
    }
    return list;
}

QList<SimFrame> SimProcess::requests() const
{
    QList<SimFrame> list;
    for (const SimFrame &f : frames())
        if (f.request) list.append(f);
    return list;
}

bool SimProcess::waitForAnswers(int n, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        int answers = 0;
        for (const SimFrame &f : frames())
            if (!f.request) ++answers;
        if (answers >= n) return true;
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
}

QJsonObject SimProcess::stop()
{
    if (proc_.state() != QProcess::NotRunning) {
        proc_.terminate();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(3000);
        }
    }
    QFile f(dir_.filePath(QStringLiteral("dump.json")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonObject dumpedSensor(const QJsonObject &dump, int index)
{
    return dump.value(QStringLiteral("sensors")).toArray().at(index).toObject();
}

QList<QByteArray> journalRecords(const QJsonObject &sensor)
{
    const QJsonObject journal = sensor.value(QStringLiteral("journal")).toObject();
    const QJsonArray slotList = journal.value(QStringLiteral("slots")).toArray();
    const int used = journal.value(QStringLiteral("next_slot")).toInt();
    QList<QByteArray> list;
    for (int i = 0; i < used && i < slotList.size(); ++i)
        list.append(QByteArray::fromHex(slotList.at(i).toString().toLatin1()));
    return list;
}

// ---------------------------------------------------------------- host and link

void TestHost::StatMsg(int kind, const QString &text)
{
    if (kind == 1)
        errors.append(text);
    else if (kind == 0)
        successes.append(text);
}

void TestHost::MarkPassword(PwdMark mark)
{
    if (mark == PwdMark::Wrong) ++wrongMarks;
}

TParamsSnapshot TestHost::ParamsSnapshot()
{
    TParamsSnapshot p;
    p.OutModeIndex = int(dut_->OutMode);
    p.SpeedIndex = BaudIndex(dut_->Baud);
    p.OutInterval = dut_->OutInterval;
    p.FilterSec = dut_->FilterSec;
    p.FreqOutMax = dut_->FreqOutMax;
    return p;
}

SensorLink::SensorLink(const QString &port, qint32 baud, quint8 address)
{
    dut.PcId = 0x1A2B3C4D;
    dut.Host = &host;
    dut.PortName = port;
    dut.Baud = baud;
    dut.Address = address;
    DUT = &dut;
    opened_ = OpenPort(port, baud) == 0;
}

SensorLink::~SensorLink()
{
    if (PortOpen) ClosePort();
    DUT = nullptr;
}

// ---------------------------------------------------------------- the command-line tool

QString cliPath()
{
#ifdef FLS_CLI_PATH
    return QStringLiteral(FLS_CLI_PATH);
#else
    return QString();
#endif
}

CliRun runCli(const QStringList &args, const QStringList &env, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString &k : e.keys())
        if (k.startsWith(QLatin1String("FLS_"))) e.remove(k);
    for (const QString &kv : env) {
        const int eq = kv.indexOf(QLatin1Char('='));
        e.insert(kv.left(eq), kv.mid(eq + 1));
    }
    p.setProcessEnvironment(e);
    p.start(cliPath(), args);
    p.closeWriteChannel();  // standard input is a pipe, not a terminal
    CliRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(3000);
        r.crashed = true;
    }
    r.crashed = r.crashed || p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
