// What /proc tells of another process, for the benchmarks that run the configurator:
// its CPU time and its resident memory; and the environment such a run gets.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

struct CpuTicks {
    qint64 user = 0, system = 0;
    bool ok = false;
    qint64 total() const { return user + system; }
};

// User and system time of all threads of the process, in clock ticks (sysconf(_SC_CLK_TCK)).
inline CpuTicks readTicks(qint64 pid)
{
    CpuTicks t;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return t;
    const QByteArray s = f.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> w = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (w.size() < 13) return t;
    t.user = w[11].toLongLong();    // field 14
    t.system = w[12].toLongLong();  // field 15
    t.ok = true;
    return t;
}

// VmRSS of the process in kB; -1 when it cannot be read.
inline long rssKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The environment of a configurator run: the platform of the environment (default
// offscreen) and a private run-time folder unless one is set.
inline QProcessEnvironment guiEnvironment(const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), "offscreen");
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR"))) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // The window's Form.ini and TernLOG.txt stay in the benchmark's own folder, out of
    // the user's home.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtimeDir + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), runtimeDir + QStringLiteral("/data"));
    return env;
}
