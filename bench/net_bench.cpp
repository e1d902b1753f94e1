// A sensor behind a serial server against the same sensor on a local port.
//
// Writes a full tarir table of 128 rows at 115200 bit/s with fls-cli tarir-write,
// once on the simulator's pseudo-terminal and once through ser2net's RFC 2217 accepter
// in front of it, several runs each, and prints for both the median and the slowest
// run of the transfer (from the first request to the last answer in fls-cli's debug
// log) and of the whole run of fls-cli (connecting and setting up the line included),
// then the ratios of the network to the local figures and the round trip that the
// network line measured when it connected.
//
//   net_bench [--runs N]
#include "ser2net_process.h"
#include "sim_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>

#include <algorithm>

namespace {

struct Figures {
    QList<double> transferMs, runMs;
    int failures = 0;
    QString roundTrip;  // as the line logged it
    QString lastError;
};

double median(QList<double> v)
{
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double maxOf(const QList<double> &v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The time of a log line "hh:mm:ss.zzz text" in ms of the day; -1 when it is not one.
int lineMs(const QString &line)
{
    const QTime t = QTime::fromString(line.left(12), QStringLiteral("hh:mm:ss.zzz"));
    return t.isValid() ? t.msecsSinceStartOfDay() : -1;
}

void writeRun(const QString &port, const QString &table, Figures &f)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FLS_PASSWORD"), QStringLiteral("1234"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    cli.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    cli.start(QStringLiteral(FLS_CLI_PATH),
              {"--port", port, "--baud", "115200", "--address", "1", "--log", "tarir-write", table});
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
        ++f.failures;
        f.lastError = QString::fromUtf8(cli.readAllStandardError()).trimmed().split(QLatin1Char('\n')).value(0);
        return;
    }
    f.runMs << double(t.nsecsElapsed()) / 1e6;
    int first = -1, last = -1;
    for (const QString &line : QString::fromUtf8(cli.readAllStandardError()).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String(" Send(")) && first < 0) first = lineMs(line);
        if (line.contains(QLatin1String(" Recv("))) last = lineMs(line);
        static const QRegularExpression rtt(QStringLiteral("время прохождения ([0-9.]+) мс"));
        const QRegularExpressionMatch m = rtt.match(line);
        if (m.hasMatch()) f.roundTrip = m.captured(1);
    }
    if (first >= 0 && last >= first) f.transferMs << double(last - first);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--runs")));
    if (at > 0 && at + 1 < args.size()) runs = std::max(1, args[at + 1].toInt());

    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("t.csv"));
    {
        QFile f(table);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        for (int i = 0; i < 128; ++i) f.write(QStringLiteral("%1;%2\n").arg(i * 10).arg(30 + i * 30).toLatin1());
    }
    SimProcess sim(simBus({simSensor(1, 115200)}));
    sim.setRecording(false);
    if (!sim.start()) {
        out << "cannot start the simulator: " << sim.error() << "\n";
        return 1;
    }
    Ser2NetProcess server;
    if (!server.start(sim.port())) {
        out << "cannot start ser2net: " << server.error() << "\n";
        return 1;
    }

    Figures local, network;
    for (int run = 0; run < runs; ++run) {
        writeRun(sim.port(), table, local);
        writeRun(server.rfc2217Url(), table, network);
    }

    out << "tarir table write of 128 rows at 115200 bit/s with fls-cli, " << runs
        << " runs each; fls-sim's delivery " << (sim.delivery().isEmpty() ? QStringLiteral("default") : sim.delivery())
        << "\n";
    out << QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("port"), -22)
               .arg(QStringLiteral("transfer med"), 13)
               .arg(QStringLiteral("transfer max"), 13)
               .arg(QStringLiteral("run med"), 9)
               .arg(QStringLiteral("run max"), 9)
               .arg(QStringLiteral("failed"), 7);
    auto row = [&](const QString &name, const Figures &f) {
        out << QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
                   .arg(name, -22)
                   .arg(QStringLiteral("%1 ms").arg(median(f.transferMs), 0, 'f', 0), 13)
                   .arg(QStringLiteral("%1 ms").arg(maxOf(f.transferMs), 0, 'f', 0), 13)
                   .arg(QStringLiteral("%1 ms").arg(median(f.runMs), 0, 'f', 0), 9)
                   .arg(QStringLiteral("%1 ms").arg(maxOf(f.runMs), 0, 'f', 0), 9)
                   .arg(f.failures, 7);
        if (!f.lastError.isEmpty()) out << "        last error: " << f.lastError << "\n";
    };
    row(QStringLiteral("local pseudo-terminal"), local);
    row(QStringLiteral("ser2net rfc2217"), network);
    if (local.transferMs.isEmpty() || network.transferMs.isEmpty()) {
        out << "  ratio: not measured (a side had no successful run)\n";
        return 1;
    }
    out << QStringLiteral("  ratio rfc2217/local: transfer %1, whole run %2; round trip measured by the line: %3 ms\n")
               .arg(median(network.transferMs) / median(local.transferMs), 0, 'f', 2)
               .arg(median(network.runMs) / median(local.runMs), 0, 'f', 2)
               .arg(network.roundTrip.isEmpty() ? QStringLiteral("(not logged)") : network.roundTrip);
    return local.failures + network.failures > 0 ? 1 : 0;
}
