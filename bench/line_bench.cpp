// fls-cli on a production line: one command to several sensors, each on its own
// fls-sim port, all in one `fls-cli --port A --port B ...` run (one worker process per
// port) against one run per sensor, one after another.
//
// Prints, as medians over the runs: the time of one sensor alone, of all sensors in
// one run and of the runs one after another, their ratio, the CPU the fls-cli
// processes used (user + system of the finished children, workers included, from
// getrusage(RUSAGE_CHILDREN)) and the peak memory: the resident memory of the fls-cli
// process tree summed, sampled every 10 ms from /proc, and the largest single process
// (ru_maxrss). The simulators answer paced byte by byte at the line speed after their
// latency, so the times are those of a real line at that speed.
//
//   line_bench [--sensors N] [--runs N] [--baud B] [--latency MS] [--command "WORDS"] [--file PATH]
//
// The command is one variable: by default "profile-apply {file}" with profiles of a
// 128-row table made here; "--command 'tarir-write {file}'" times the table alone,
// and --file gives a file of your own ({file} stands for the file given or made).
// The files made here are two that differ everywhere, taken in turn, so that every
// run writes everything (an apply writes only what differs).
#include "sim_process.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

const QString kDefaultCommand = QStringLiteral("profile-apply {file}");

// Two profiles that differ in every setting and in every row of a 128-row table, so
// that each apply, which writes only what differs, writes everything.
bool writeProfiles(const QTemporaryDir &dir, QStringList &files)
{
    for (int k = 0; k < 2; ++k) {
        QJsonArray table;
        for (int i = 0; i < 128; ++i)
            table.append(QJsonObject{{QStringLiteral("volume"), i * 10 + k}, {QStringLiteral("value"), 30 + i * 30 + k}});
        const QJsonObject settings{{QStringLiteral("output_mode"), k ? 1 : 2},
                                   {QStringLiteral("output_interval"), k ? 5 : 7},
                                   {QStringLiteral("filter_seconds"), k ? 12 : 20},
                                   {QStringLiteral("freq_out_max"), k ? 1500 : 1800},
                                   {QStringLiteral("freq_pull_up"), k == 0},
                                   {QStringLiteral("avg_delta"), k ? 2000 : 2500},
                                   {QStringLiteral("dac"), QJsonValue()},
                                   {QStringLiteral("use_table"), QJsonValue()}};
        const QJsonObject profile{{QStringLiteral("format"), QStringLiteral("fls-profile")},
                                  {QStringLiteral("version"), 1},
                                  {QStringLiteral("source"), QJsonObject{{QStringLiteral("serial_number"), 210004001},
                                                                         {QStringLiteral("firmware"), QStringLiteral("1.2.300")},
                                                                         {QStringLiteral("saved"), QStringLiteral("2026-12-16T06:00:00Z")}}},
                                  {QStringLiteral("settings"), settings},
                                  {QStringLiteral("table"), table}};
        files << dir.filePath(QStringLiteral("profile-%1.json").arg(k));
        QFile f(files.last());
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(profile).toJson()) < 0) return false;
    }
    return true;
}

// Resident memory of a process and of all its descendants, kB.
long treeRssKb(qint64 pid)
{
    long kb = 0;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:")) kb += line.mid(6).trimmed().split(' ').value(0).toLong();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray &child : children.readAll().simplified().split(' '))
            if (!child.isEmpty()) kb += treeRssKb(child.toLongLong());
    return kb;
}

double cpuMs(const rusage &u)
{
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct RunFigures {
    QList<double> wallMs, cpuMs;
    long peakKb = 0;
    int failures = 0;
    QString lastError;

    double median(QList<double> v) const
    {
        if (v.isEmpty()) return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

// One fls-cli run to its end: wall time, CPU of it and its workers, sampled peak memory.
void runCli(const QStringList &args, RunFigures &f)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FLS_PASSWORD"), QStringLiteral("1234"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    rusage before {}, after {};
    getrusage(RUSAGE_CHILDREN, &before);
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(FLS_CLI_PATH), args);
    if (!p.waitForStarted()) {  // nothing to wait for
        ++f.failures;
        f.lastError = p.errorString();
        return;
    }
    long peak = 0;
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(10)) peak = std::max(peak, treeRssKb(p.processId()));
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    getrusage(RUSAGE_CHILDREN, &after);
    f.wallMs << ms;
    f.cpuMs << cpuMs(after) - cpuMs(before);
    f.peakKb = std::max(f.peakKb, peak);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ++f.failures;
        f.lastError = QString::fromUtf8(p.readAllStandardError()).trimmed();
    }
}

QString value(const QStringList &args, const QString &name, const QString &fallback)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const int sensors = std::max(1, value(a, QStringLiteral("--sensors"), QStringLiteral("4")).toInt());
    const int runs = std::max(1, value(a, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const int baud = value(a, QStringLiteral("--baud"), QStringLiteral("19200")).toInt();
    const int latencyMs = std::max(0, value(a, QStringLiteral("--latency"), QStringLiteral("3")).toInt());
    const QString commandText = value(a, QStringLiteral("--command"), kDefaultCommand);
    QString file = value(a, QStringLiteral("--file"), QString());
    QTextStream out(stdout);

    // The file: the one given, or two made here that each run alternates between (a
    // table or a profile of 128 rows), so that every run has everything to write.
    QTemporaryDir dir;
    QStringList files;
    if (!file.isEmpty()) {
        files << file;
    } else if (commandText.startsWith(QLatin1String("profile-apply"))) {
        if (!writeProfiles(dir, files)) {
            out << "cannot write the profiles in " << dir.path() << "\n";
            return 1;
        }
    } else {
        for (int k = 0; k < 2; ++k) {
            files << dir.filePath(QStringLiteral("table-%1.csv").arg(k));
            QFile csv(files.last());
            if (!csv.open(QIODevice::WriteOnly)) {
                out << "cannot write " << files.last() << "\n";
                return 1;
            }
            for (int i = 0; i < 128; ++i) csv.write(QStringLiteral("%1;%2\n").arg(i * 10 + k).arg(30 + i * 30 + k).toUtf8());
        }
    }
    int applied = 0;  // which file the next run takes
    const auto commandFor = [&] {
        const QString f = files[applied++ % files.size()];
        QStringList words;
        for (const QString &word : commandText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words << (word == QLatin1String("{file}") ? f : word);
        return words;
    };

    std::vector<std::unique_ptr<SimProcess>> sims;
    QStringList ports;
    for (int i = 0; i < sensors; ++i) {
        QJsonObject bus = simBus({simSensor(1, baud)});
        bus.insert(QStringLiteral("latency_ms"), latencyMs);
        auto sim = std::make_unique<SimProcess>(bus);
        sim->setRecording(false);
        sim->setPaced(true);
        if (!sim->start()) {
            out << "cannot start the simulator: " << sim->error() << "\n";
            return 1;
        }
        ports << sim->port();
        sims.push_back(std::move(sim));
    }
    const QStringList common{QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--address"), QStringLiteral("1")};

    RunFigures together, oneByOne, single;
    for (int run = 0; run < runs; ++run) {
        QStringList all = common;
        for (const QString &p : ports) all << QStringLiteral("--port") << p;
        runCli(all + commandFor(), together);

        RunFigures each;
        const QStringList command = commandFor();
        for (const QString &p : ports) runCli(common + QStringList{QStringLiteral("--port"), p} + command, each);
        double wall = 0, cpu = 0;
        for (double ms : each.wallMs) wall += ms;
        for (double ms : each.cpuMs) cpu += ms;
        oneByOne.wallMs << wall;
        oneByOne.cpuMs << cpu;
        oneByOne.peakKb = std::max(oneByOne.peakKb, each.peakKb);
        oneByOne.failures += each.failures;
        if (!each.lastError.isEmpty()) oneByOne.lastError = each.lastError;
        single.wallMs << each.wallMs;
    }
    rusage all {};
    getrusage(RUSAGE_CHILDREN, &all);

    out << "fls-cli " << QString(commandText).replace(QStringLiteral("{file}"), QStringLiteral("FILE")) << " to " << sensors
        << " sensors, each on its own fls-sim port at " << baud << " bit/s (answers paced byte by byte, latency "
        << latencyMs << " ms); " << runs << " runs, medians\n";
    const auto row = [&out](const char *label, const RunFigures &f) {
        out << QStringLiteral("  %1 %2 ms  cpu %3 ms  peak %4 MiB")
                   .arg(QString::fromLatin1(label), -34)
                   .arg(f.median(f.wallMs), 8, 'f', 0)
                   .arg(f.median(f.cpuMs), 6, 'f', 0)
                   .arg(double(f.peakKb) / 1024.0, 5, 'f', 1);
        if (f.failures) out << "  FAILED " << f.failures << ": " << f.lastError;
        out << "\n";
    };
    out << QStringLiteral("  %1 %2 ms  (each run alone)\n")
               .arg(QStringLiteral("one sensor"), -34)
               .arg(single.median(single.wallMs), 8, 'f', 0);
    row(qPrintable(QStringLiteral("all %1 in one run (--port x%1)").arg(sensors)), together);
    row(qPrintable(QStringLiteral("%1 runs one after another").arg(sensors)), oneByOne);
    const double ratio = together.median(together.wallMs) > 0 ? oneByOne.median(oneByOne.wallMs) / together.median(together.wallMs) : 0;
    out << QStringLiteral("  one after another / in one run: %1 (ideal %2)\n").arg(ratio, 0, 'f', 2).arg(sensors);
    out << QStringLiteral("  largest single fls-cli process (ru_maxrss): %1 MiB\n").arg(double(all.ru_maxrss) / 1024.0, 0, 'f', 1);
    return together.failures || oneByOne.failures ? 1 : 0;
}
