// The simulator as a child process: start, control channel, frame log and state dump.
#include "sim_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#ifndef FLS_SIM_PATH
#error "FLS_SIM_PATH must name the fls-sim executable"
#endif

namespace {

const QString kBusFile = QStringLiteral("bus.json");
const QString kFrameLog = QStringLiteral("frames.log");
const QString kDumpFile = QStringLiteral("dump.json");
const QString kLink = QStringLiteral("tty0");
// The delivery when neither the test nor FLS_SIM_DELIVERY names one.
const QString kDefaultDelivery = QStringLiteral("usb");

// Any "delivery" key counts, whatever its value, but "pace" counts only when it is true: {"pace":
// false} leaves the choice to the environment or the default.
bool choosesDelivery(const QJsonObject &bus)
{
    return bus.contains(QStringLiteral("delivery")) || bus.value(QStringLiteral("pace")).toBool();
}

}  // namespace

// ---------------------------------------------------------------- processes

bool waitForLine(QProcess &p, const QByteArray &prefix, int timeoutMs, QByteArray *line)
{
    // One deadline spans the whole search, so a process that keeps printing other lines cannot
    // stretch the wait.
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Buffered lines are used up before the state and the deadline are looked at, so a line
        // already received still counts after the process has ended. Lines behind the match stay
        // buffered for the next call.
        while (p.canReadLine()) {
            const QByteArray l = p.readLine().trimmed();
            if (l.startsWith(prefix)) {
                if (line) *line = l;
                return true;
            }
        }
        if (p.state() == QProcess::NotRunning || deadline.hasExpired()) return false;
        // A negative argument would make Qt wait without limit; the floor keeps each wait at 1 ms
        // or more.
        p.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

void stopProcess(QProcess &p, int graceMs)
{
    // An ended process is left alone, so the destructor may follow an explicit stop().
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(graceMs)) {
        p.kill();
        // Collects the killed process. With the default grace the whole call takes at most about 8
        // s.
        p.waitForFinished(3000);
    }
}

// ---------------------------------------------------------------- configurations and dumps

QJsonObject simSensor(int address, int speed, const QString &password)
{
    return QJsonObject{{QStringLiteral("address"), address},
                       {QStringLiteral("speed"), speed},
                       {QStringLiteral("password"), password}};
}

QJsonObject simBus(const QJsonArray &sensors) { return QJsonObject{{QStringLiteral("sensors"), sensors}}; }

// An index out of range or a dump without "sensors" gives an empty object.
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
    // next_slot bounds the used slots: with 3, slots 0, 1 and 2 are returned. A value beyond the
    // array stops at its end, and a missing one gives an empty list.
    for (int i = 0; i < used && i < slotList.size(); ++i)
        list.append(QByteArray::fromHex(slotList.at(i).toString().toLatin1()));
    return list;
}

// ---------------------------------------------------------------- the simulator

SimProcess::SimProcess(const QJsonObject &bus)
    : dir_(QDir::tempPath() + QStringLiteral("/fls-XXXXXX")), bus_(bus), link_(dir_.filePath(kLink))
{
}

// The process is ended before the members are destroyed, because dir_ then deletes the folder that
// holds its files.
SimProcess::~SimProcess() { stopProcess(proc_); }

QString SimProcess::delivery() const
{
    if (!delivery_.isEmpty()) return delivery_;
    QJsonObject bus = bus_;
    // start() serves this file in place of bus_, so the file's own choice is the one that counts.
    // One that cannot be opened or parsed counts as making none.
    if (!configFile_.isEmpty()) {
        QFile f(configFile_);
        bus = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    // An empty result makes start() leave out --delivery.
    if (choosesDelivery(bus)) return QString();
    const QString env = qEnvironmentVariable("FLS_SIM_DELIVERY").trimmed();
    return env.isEmpty() ? kDefaultDelivery : env;
}

bool SimProcess::start()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    QString config = configFile_;
    if (config.isEmpty()) {
        // cfg lives only in this block: its destructor flushes and closes the file, so the
        // configuration is complete on disk before the simulator is started.
        QFile cfg(dir_.filePath(kBusFile));
        if (!cfg.open(QIODevice::WriteOnly) || cfg.write(QJsonDocument(bus_).toJson()) < 0) {
            error_ = QStringLiteral("cannot write the configuration");
            return false;
        }
        config = cfg.fileName();
    }
    QStringList args{QStringLiteral("--config"), config, QStringLiteral("--quiet"), QStringLiteral("--exit-on-eof")};
    if (!link_.isEmpty()) args << QStringLiteral("--link") << link_;
    const QString mode = delivery();
    if (!mode.isEmpty()) args << QStringLiteral("--delivery") << mode;
    // FLS_SIM_ECHO=1 puts every simulator of a run behind an echoing adapter.
    if (echo_ || qEnvironmentVariableIntValue("FLS_SIM_ECHO") == 1) args << QStringLiteral("--echo");
    // frames() and stop() read these two files by the same names. Without recording frames() stays
    // empty, so waitForAnswers(1) can only time out.
    if (recording_)
        args << QStringLiteral("--frame-log") << dir_.filePath(kFrameLog) << QStringLiteral("--dump-state")
             << dir_.filePath(kDumpFile);
    proc_.setProgram(QStringLiteral(FLS_SIM_PATH));
    proc_.setArguments(args);
    // Standard output carries the path and the command answers line by line; error text mixed into
    // it would be taken for one of them.
    proc_.setProcessChannelMode(QProcess::SeparateChannels);
    proc_.start();
    if (!proc_.waitForStarted(5000)) {
        error_ = QStringLiteral("fls-sim did not start: ") + proc_.errorString();
        return false;
    }
    QByteArray path;
    // The first line must be the path, so an empty first line is a failure too.
    if (!waitForLine(proc_, QByteArray(), 5000, &path) || path.isEmpty()) {
        error_ = QStringLiteral("fls-sim printed no path: ") + QString::fromUtf8(proc_.readAllStandardError());
        return false;
    }
    pty_ = QString::fromLocal8Bit(path);
    return true;
}

// The next output line is taken as the answer, whatever it says, so commands go one at a time and
// each must get exactly one line.
QString SimProcess::command(const QString &line)
{
    proc_.write(line.toUtf8() + '\n');
    proc_.waitForBytesWritten(3000);
    QByteArray answer;
    if (!waitForLine(proc_, QByteArray(), 5000, &answer)) return QStringLiteral("error: no answer");
    return QString::fromUtf8(answer);
}

QJsonObject SimProcess::dump()
{
    const QString a = command(QStringLiteral("dump"));
    if (!a.startsWith(QLatin1String("ok "))) return {};
    // Skips the three characters of "ok "; the rest of the line is the JSON text.
    return QJsonDocument::fromJson(a.mid(3).toUtf8()).object();
}

// Each call asks for a fresh dump, so two fields read in turn may come from different moments. An
// unknown address gives null, a missing field an undefined value.
QJsonValue SimProcess::sensorField(int address, const QString &field)
{
    const QJsonArray sensors = dump().value(QStringLiteral("sensors")).toArray();
    for (const QJsonValue &s : sensors)
        if (s.toObject().value(QStringLiteral("address")).toInt() == address) return s.toObject().value(field);
    return {};
}

// Reads and parses the whole log again on each call, so the list grows while the simulator runs; a
// log that cannot be opened gives an empty list.
QList<SimFrame> SimProcess::frames() const
{
    QList<SimFrame> list;
    QFile f(dir_.filePath(kFrameLog));
    if (!f.open(QIODevice::ReadOnly)) return list;
    // "2025-03-15 10:20:30.123 RX 19200 31 01 06 6C # note"
    for (const QByteArray &raw : f.readAll().split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty()) continue;
        SimFrame fr;
        // The note is cut off first, or its words would be joined to the hex bytes below.
        const int hash = line.indexOf(QStringLiteral(" # "));
        if (hash >= 0) {
            fr.note = line.mid(hash + 3);
            line = line.left(hash);
        }
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Date, time, direction and speed are the least a frame has. The sample line gives request
        // true, speed 19200 and the four bytes 31 01 06 6C.
        if (w.size() < 4) continue;
        fr.request = w[2] == QLatin1String("RX");
        fr.speed = w[3].toInt();
        fr.bytes = QByteArray::fromHex(w.mid(4).join(QString()).toLatin1());
        list.append(fr);
    }
    return list;
}

QList<SimFrame> SimProcess::received() const
{
    QList<SimFrame> list;
    for (const SimFrame &f : frames())
        if (f.request) list.append(f);
    return list;
}

QList<QByteArray> SimProcess::requests() const
{
    QList<QByteArray> list;
    // What the simulator did not take is known only by the word "ignored" in its note.
    for (const SimFrame &f : received())
        if (!f.bytes.isEmpty() && !f.note.contains(QLatin1String("ignored"))) list.append(f.bytes);
    return list;
}

QList<quint8> SimProcess::commandsSince(int from) const
{
    // `from` counts in requests(), not in received(): take requests().size() before an action to
    // see what it caused.
    QList<quint8> out;
    const QList<QByteArray> r = requests();
    for (int i = from; i < r.size(); ++i) {
        // The command is the third byte: 31 01 06 6C has 06 and is passed over as a poll. Shorter
        // frames have none.
        if (r[i].size() < 3) continue;
        const quint8 cmd = quint8(r[i][2]);
        if (cmd == 0x06 || cmd == 0x6E) continue;
        out.append(cmd);
    }
    return out;
}

// Answers are counted from the start of the log, not from this call: to wait for one more, pass
// the earlier count plus one. The log is read before the deadline is checked, so a zero time-out
// still looks once.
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
    // The dump is written at exit, so the process must have ended before the file is read.
    stopProcess(proc_);
    if (!recording_) return {};
    QFile f(dir_.filePath(kDumpFile));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
