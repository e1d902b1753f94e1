// gui_datalog_soak: the configurator left polling a sensor with its data log on, for a
// long run: its CPU time and memory over the run, and the lines its log missed.
//
//   gui_datalog_soak [--minutes N] [--tick-ms MS] [--window S] [--no-log]
//
// fls-sim serves the demo bus on a pseudo-terminal; fls-configurator --connect selects
// the first sensor found and --data-log starts the data log on a file of a private
// folder (chosen in the log's file dialog and ticked, as a user does). --tick-ms sets
// the exchange timer (default 100 ms; a tick lasts that and its exchanges, some
// 250 ms in all with the data log: each minute of the run is some four minutes of
// polling once a second); --no-log polls without the data log. Every window (default
// 60 s) the configurator's CPU time (/proc/PID/stat) and VmRSS are read and printed;
// at the end the CPU per minute of the first and of the last window, the memory after
// the first window and at the end, and the log's lines: how many a second, the seconds
// with no line (gaps of more than a second between two lines' times), the longest gap
// and the log's notes (its pauses).
//
// The platform is that of the environment (QT_QPA_PLATFORM, default offscreen).
#include "proc_stat.h"
#include "sim_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

struct Sample {
    double minutes = 0;  // since the log started
    qint64 ticks = 0;    // CPU, clock ticks
    long rss = -1;       // kB
};

struct LogFigures {
    int dataLines = 0;
    int notes = 0;
    int secondsMissing = 0;  // seconds without a line, within the log's span
    int longestGap = 0;      // seconds between two lines, at the most
    int spanSeconds = 0;     // from the first line's time to the last one's
    QList<QByteArray> noteTexts;
};

// The data log's lines: "date;time;raw;N;F" or a note "date;time;# text".
LogFigures readLog(const QString &path)
{
    LogFigures f;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return f;
    int first = -1, last = -1, dayOffset = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        const QList<QByteArray> fields = line.split(';');
        if (fields.size() >= 3 && fields[2].startsWith('#')) {
            ++f.notes;
            if (f.noteTexts.size() < 5) f.noteTexts << fields[2];
            continue;
        }
        const QTime at = QTime::fromString(QString::fromLatin1(fields.value(1)), QStringLiteral("H:mm:ss"));
        if (fields.size() != 5 || !at.isValid()) continue;
        ++f.dataLines;
        int s = at.msecsSinceStartOfDay() / 1000 + dayOffset;
        if (last >= 0 && s < last) {  // past midnight
            dayOffset += 86400;
            s += 86400;
        }
        if (first < 0) first = s;
        if (last >= 0 && s - last > 1) f.secondsMissing += s - last - 1;
        if (last >= 0) f.longestGap = qMax(f.longestGap, s - last);
        last = s;
    }
    f.spanSeconds = first < 0 ? 0 : last - first;
    return f;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    double minutes = 10;
    int tickMs = 100, windowS = 60;
    bool log = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const bool more = i + 1 < args.size();
        if (args[i] == QLatin1String("--minutes") && more) minutes = args[++i].toDouble();
        else if (args[i] == QLatin1String("--tick-ms") && more) tickMs = args[++i].toInt();
        else if (args[i] == QLatin1String("--window") && more) windowS = args[++i].toInt();
        else if (args[i] == QLatin1String("--no-log")) log = false;
        else {
            std::fprintf(stderr, "usage: gui_datalog_soak [--minutes N] [--tick-ms MS] [--window S] [--no-log]\n");
            return 2;
        }
    }
    if (minutes <= 0 || tickMs < 10 || windowS < 1) {
        std::fprintf(stderr, "gui_datalog_soak: --minutes > 0, --tick-ms >= 10, --window >= 1\n");
        return 2;
    }

    QTemporaryDir tmp;
    const QString runtimeDir = tmp.path() + QStringLiteral("/xdg");
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QProcessEnvironment env = guiEnvironment(runtimeDir);
    const QString logFile = tmp.path() + QStringLiteral("/data-log.txt");

    SimProcess sim;
    sim.setConfigFile(QStringLiteral(FLS_DEMO_BUS));
    sim.setRecording(false);
    if (!sim.start()) {
        std::fprintf(stderr, "gui_datalog_soak: the simulator did not start\n");
        return 1;
    }
    QProcess gui;
    gui.setProcessEnvironment(env);
    gui.setWorkingDirectory(tmp.path());
    QStringList guiArgs{QStringLiteral("--connect"), sim.port(), QStringLiteral("--tick-ms"), QString::number(tickMs)};
    if (log) guiArgs << QStringLiteral("--data-log") << logFile;
    gui.start(QStringLiteral(FLS_CONFIGURATOR_PATH), guiArgs);
    QByteArray line;
    if (!waitForLine(gui, "connected", 30000, &line) || line != "connected"
        || (log && (!waitForLine(gui, "data log", 30000, &line) || line == "data log not started"))) {
        std::fprintf(stderr, "gui_datalog_soak: %s\n", line.isEmpty() ? "the window did not start" : line.constData());
        stopProcess(gui);
        sim.stop();
        return 1;
    }

    const qint64 pid = gui.processId();
    const long hz = sysconf(_SC_CLK_TCK);
    std::printf("fls-configurator %s, tick %d ms, %.1f min, platform %s\n",
                log ? "with its data log" : "polling, no data log", tickMs, minutes,
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))));
    std::printf("%8s %12s %10s\n", "minute", "cpu s/min", "rss kB");
    std::vector<Sample> samples;
    QElapsedTimer t;
    t.start();
    const qint64 endMs = qint64(minutes * 60000);
    while (true) {
        const CpuTicks c = readTicks(pid);
        if (!c.ok) {
            std::fprintf(stderr, "gui_datalog_soak: the window ended (cannot read /proc/%lld/stat)\n",
                         static_cast<long long>(pid));
            sim.stop();
            return 1;
        }
        Sample s{t.elapsed() / 60000.0, c.total(), rssKb(pid)};
        if (!samples.empty()) {
            const Sample &p = samples.back();
            std::printf("%8.1f %12.3f %10ld\n", s.minutes, double(s.ticks - p.ticks) / hz / (s.minutes - p.minutes), s.rss);
            std::fflush(stdout);
        }
        samples.push_back(s);
        if (t.elapsed() >= endMs) break;
        QThread::msleep(unsigned(qMin<qint64>(windowS * 1000LL, endMs - t.elapsed())));
    }
    stopProcess(gui);
    sim.stop();
    if (samples.size() < 3) {
        std::printf("too short a run for a first and a last window\n");
        return 0;
    }
    const auto perMinute = [hz](const Sample &a, const Sample &b) {
        return double(b.ticks - a.ticks) / hz / (b.minutes - a.minutes);
    };
    const Sample &s0 = samples[0], &s1 = samples[1], &sl = samples[samples.size() - 2], &se = samples.back();
    std::printf("cpu per minute: first window %.3f s, last window %.3f s\n", perMinute(s0, s1), perMinute(sl, se));
    std::printf("rss: after the first window %ld kB, at the end %ld kB (%+ld kB)\n", s1.rss, se.rss, se.rss - s1.rss);
    if (!log) return 0;
    const LogFigures f = readLog(logFile);
    // The timer starts again once a tick's exchanges are over: a tick lasts the period
    // and those exchanges, and the lines per second say what the log really had.
    std::printf("data log: %d lines (as many seconds of polling once a second) over %d s (%.2f a second); "
                "%d seconds without a line, the longest gap %d s; %d notes\n",
                f.dataLines, f.spanSeconds, f.spanSeconds > 0 ? double(f.dataLines) / f.spanSeconds : 0.0,
                f.secondsMissing, f.longestGap, f.notes);
    for (const QByteArray &n : f.noteTexts) std::printf("  note: %s\n", n.constData());
    return 0;
}
