// gui_cpu: what the configurator costs while it sits on the General page polling a
// sensor once a second, and how long it takes to show its window.
//
//   gui_cpu [--seconds N] [--starts N]
//
// Start time: fls-configurator --report-shown is started N times (default 5) in a fresh
// working folder; the figure is the wall time from starting the process to the line
// "shown" it prints after the first paint of the main window.
// CPU: fls-sim serves the demo bus on a pseudo-terminal; fls-configurator --connect
// finds and selects the first sensor like a user would, then polls it. The user and
// system time of the configurator process (/proc/PID/stat) over N seconds (default 60)
// is reported as a share of one core, with the number of polls the simulator answered.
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

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

// Time on a CPU of all threads of the process, in ns, from the scheduler's own count:
// finer than the clock ticks of /proc/PID/stat. -1 when not available.
qint64 cpuNs(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty()) return -1;
    qint64 sum = 0;
    for (const QString &id : ids) {
        QFile f(tasks.filePath(id + QStringLiteral("/schedstat")));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        sum += f.readAll().split(' ').value(0).toLongLong();
    }
    return sum;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int seconds = 60, starts = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds")) seconds = args[++i].toInt();
        else if (args[i] == QLatin1String("--starts")) starts = args[++i].toInt();
    }

    QTemporaryDir tmp;
    const QString runtimeDir = tmp.path() + QStringLiteral("/xdg");
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QProcessEnvironment env = guiEnvironment(runtimeDir);
    std::printf("fls-configurator benchmark (platform %s)\n",
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))));

    // ---- time to the shown window
    std::vector<double> wall, inner;
    for (int i = 0; i < starts; ++i) {
        const QString dir = tmp.path() + QStringLiteral("/start%1").arg(i);
        QDir().mkpath(dir);
        QProcess gui;
        // Each start a first start: a settings folder of its own.
        QProcessEnvironment first = env;
        first.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
        gui.setProcessEnvironment(first);
        gui.setWorkingDirectory(dir);
        QElapsedTimer t;
        t.start();
        gui.start(QStringLiteral(FLS_CONFIGURATOR_PATH), {QStringLiteral("--report-shown")});
        QByteArray line;
        if (!waitForLine(gui, "shown", 20000, &line)) {
            std::fprintf(stderr, "gui_cpu: the window was not shown\n%s\n", gui.readAllStandardError().constData());
            return 1;
        }
        wall.push_back(double(t.elapsed()));
        inner.push_back(line.mid(6).toDouble());
        stopProcess(gui);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(inner.begin(), inner.end());
    std::printf("start to shown window: median %.0f ms, min %.0f ms, max %.0f ms over %d starts"
                " (from main(): median %.0f ms)\n",
                wall[wall.size() / 2], wall.front(), wall.back(), starts, inner[inner.size() / 2]);

    // ---- CPU while polling
    SimProcess sim;
    sim.setConfigFile(QStringLiteral(FLS_DEMO_BUS));
    sim.setRecording(false);
    if (!sim.start()) {
        std::fprintf(stderr, "gui_cpu: the simulator did not start\n");
        return 1;
    }
    auto frames = [&sim]() -> long {
        const QString l = sim.command(QStringLiteral("frames"));
        return l.startsWith(QLatin1String("ok")) ? l.mid(3).toLong() : -1;
    };

    const QString dir = tmp.path() + QStringLiteral("/poll");
    QDir().mkpath(dir);
    QProcess gui;
    gui.setProcessEnvironment(env);
    gui.setWorkingDirectory(dir);
    gui.start(QStringLiteral(FLS_CONFIGURATOR_PATH), {QStringLiteral("--connect"), sim.port()});
    QByteArray connected;
    if (!waitForLine(gui, "connected", 30000, &connected) || connected != "connected") {
        std::fprintf(stderr, "gui_cpu: no sensor connected (%s)\n", connected.constData());
        stopProcess(gui);
        sim.stop();
        return 1;
    }
    QThread::msleep(2000);  // past the connection's own exchanges

    const qint64 pid = gui.processId();
    const long hz = sysconf(_SC_CLK_TCK);
    const CpuTicks a = readTicks(pid);
    const qint64 na = cpuNs(pid);
    const long fa = frames();
    QElapsedTimer t;
    t.start();
    QThread::sleep(unsigned(seconds));
    const CpuTicks b = readTicks(pid);
    const qint64 nb = cpuNs(pid);
    const long fb = frames();
    const double elapsed = t.elapsed() / 1000.0;
    stopProcess(gui);
    sim.stop();
    if (!a.ok || !b.ok) {
        std::fprintf(stderr, "gui_cpu: cannot read /proc/%lld/stat\n", static_cast<long long>(pid));
        return 1;
    }
    if (qEnvironmentVariableIsSet("GUI_CPU_DEBUG")) std::printf("frames %ld -> %ld\n", fa, fb);
    const double user = double(b.user - a.user) / hz, sys = double(b.system - a.system) / hz;
    const long polls = (fb - fa) / 2;  // a tick reads live data and raw frequency
    std::printf("polling for %.1f s: cpu %.2f s user + %.2f s system = %.3f %% of one core"
                " (target <= 0.5 %%); %ld polls answered (%.2f per second)\n",
                elapsed, user, sys, 100.0 * (user + sys) / elapsed, polls, polls / elapsed);
    // Threads that ended during the run are missing from the finer count.
    if (na >= 0 && nb >= 0)
        std::printf("scheduler's count of the same run: %.3f %% of one core\n", 100.0 * double(nb - na) / 1e9 / elapsed);
    return 0;
}
