// Soak benchmark: polls fls-sim over a pseudo-terminal at 115200 bit/s the way the
// configurator's General page does (live data, then raw frequency, in turn) for a
// long run, with one answer in a hundred spoiled by a fault injected through the
// simulator's control channel.
//
// The faults follow a fixed pattern: in every block of 100 exchanges the exchange at
// offset 50 (live data) or 51 (raw frequency), in turn from block to block, gets one
// fault, and the kind goes round none, bad_crc, wrong_echo, wrong_address, short,
// extra_byte, garbage, late (each kind on both commands). A late answer (200 ms)
// comes after the exchange has given up; as when the configurator polls once a
// second, the next request goes out only once it is in, and the link drops it then.
//
// With the reads' retries (--retries N, default 2) every fault costs one retry and no
// exchange fails; with --retries 0 each fault fails its exchange, and the exchange after
// a late answer does not. It prints the failures and retries against the ones the
// faults explain (MISMATCH if they differ, exit code 1), the exchange times, and the
// memory in use (VmRSS) at the start, every tenth of the run and at the end.
//
//   soak [--count N] [--latency MS] [--retries N]
#include "UDUTCmd.h"
#include "URS232.h"
#include "sim_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kBaud = 115200;
constexpr int kAddress = 1;
constexpr int kLateMs = 200;

struct FaultKind {
    const char *name;
    int injected = 0;
    int failed = 0;   // of the faulted exchanges
    int retried = 0;  // retries they cost
};

// The memory the process has in use, kB.
long vmRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double percentileMs(std::vector<qint64> us, double p)
{
    if (us.empty()) return 0;
    std::sort(us.begin(), us.end());
    return us[std::min(us.size() - 1, size_t(double(us.size()) * p))] / 1000.0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int count = 100000;
    int latency = 3;
    int retriesArg = 2;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--count") count = std::max(1, args[i + 1].toInt());
        if (args[i] == "--latency") latency = std::max(0, args[i + 1].toInt());
        if (args[i] == "--retries") retriesArg = std::clamp(args[i + 1].toInt(), 0, 10);
    }
    QTextStream out(stdout);

    QJsonObject bus = simBus({simSensor(kAddress, kBaud)});
    bus.insert("latency_ms", latency);
    SimProcess sim(bus);
    sim.setRecording(false);  // the simulator only serves
    sim.setPaced(true);       // answers at the wire rate, as a sensor on the line
    if (!sim.start()) {
        out << "cannot start the simulator: " << sim.error() << "\n";
        return 1;
    }
    if (OpenPort(sim.port(), kBaud) != 0) {
        out << "cannot open " << sim.port() << "\n";
        return 1;
    }
    TDUT dut;
    dut.Address = kAddress;
    dut.Baud = kBaud;

    std::array<FaultKind, 8> kinds{{{"none"}, {"bad_crc"}, {"wrong_echo"}, {"wrong_address"}, {"short"},
                                    {"extra_byte"}, {"garbage"}, {"late"}}};
    // Written in full now, so that its pages count in the memory at start.
    std::vector<qint64> timesUs(size_t(count), -1);
    int failures = 0, lateFollowUps = 0, lateFollowUpsFailed = 0, lateDropped = 0, unexplained = 0, retries = 0;
    SetReadRetriesSetting(retriesArg);

    out << "soak: " << count << " exchanges (live data, raw frequency) with fls-sim at " << kBaud
        << " bit/s, latency " << latency << " ms; one answer in 100 spoiled\n";
    const long rssStart = vmRssKb();
    out << "VmRSS at start: " << rssStart << " kB\n";
    out.flush();

    QElapsedTimer total;
    total.start();
    bool afterLate = false;
    for (int i = 0; i < count; ++i) {
        const bool live = i % 2 == 0;
        const int block = i / 100;
        FaultKind *fault = nullptr;
        if (i % 100 == 50 + block % 2) {
            fault = &kinds[size_t((block / 2) % kinds.size())];
            const bool late = fault == &kinds.back();
            const QString cmd = QStringLiteral("fault %1 %2 %3 1%4")
                                    .arg(kAddress)
                                    .arg(QLatin1String(live ? "0x06" : "0x6E"), QLatin1String(fault->name))
                                    .arg(late ? QStringLiteral(" delay=%1").arg(kLateMs) : QString());
            const QString answer = sim.command(cmd);
            if (!answer.startsWith(QLatin1String("ok"))) {
                out << "the simulator refused '" << cmd << "': " << answer << "\n";
                return 1;
            }
            ++fault->injected;
        }

        QElapsedTimer t;
        t.start();
        const int retriesBefore = dut.RetryCount;
        const bool ok = live ? dut.ReadLiveData() : dut.ReadRawFreq();
        timesUs[size_t(i)] = t.nsecsElapsed() / 1000;
        const int retried = dut.RetryCount - retriesBefore;
        retries += retried;
        if (!ok) ++failures;
        if (fault) {
            if (!ok) ++fault->failed;
            fault->retried += retried;
        } else if (afterLate) {
            ++lateFollowUps;
            if (!ok) ++lateFollowUpsFailed;
            if (dut.link().LastStale() > 0) ++lateDropped;
        } else if (!ok || retried) {
            if (++unexplained <= 20) out << "  exchange " << i << " failed without a fault\n";
        }
        afterLate = fault == &kinds.back();
        // The late answer is on the line before the next request, as at the poll rate of the window.
        if (afterLate) QThread::msleep(quint64(std::max<qint64>(0, kLateMs + latency + 30 - t.elapsed())));

        if ((i + 1) % std::max(1, count / 10) == 0 && i + 1 < count) {
            out << "  " << (i + 1) << " exchanges, " << failures << " failed, "
                << QString::number(total.elapsed() / 1000.0, 'f', 1) << " s, VmRSS " << vmRssKb() << " kB\n";
            out.flush();
        }
    }
    const double seconds = total.elapsed() / 1000.0;
    const long rssEnd = vmRssKb();
    const QString left = sim.command(QStringLiteral("get %1 faults").arg(kAddress));
    const QString stats = sim.command(QStringLiteral("stats"));
    ClosePort();

    int injected = 0;
    out << "\nfault kind       injected  failed retried\n";
    for (const FaultKind &k : kinds) {
        out << QString("%1 %2 %3 %4\n").arg(QLatin1String(k.name), -16).arg(k.injected, 8).arg(k.failed, 7).arg(k.retried, 7);
        injected += k.injected;
    }
    out << QString("%1 %2 %3   (late answer dropped before the request: %4)\n")
               .arg("after late", -16)
               .arg(lateFollowUps, 8)
               .arg(lateFollowUpsFailed, 7)
               .arg(lateDropped);
    // Each fault spoils one answer: without retries its exchange fails, with them it
    // costs one retry. A late answer is dropped before the next request, which is clean.
    const int expectedFailures = retriesArg > 0 ? 0 : injected;
    const int expectedRetries = retriesArg > 0 ? injected : 0;
    out << "\nfailures counted: " << failures << ", retries: " << retries << "; explained by the " << injected
        << " faults: " << expectedFailures << " failures, " << expectedRetries << " retries (reads retried "
        << retriesArg << " times at most)\n";
    const bool mismatch = failures != expectedFailures || retries != expectedRetries || unexplained
                          || lateFollowUpsFailed;
    if (mismatch) {
        out << "\n*** MISMATCH *** " << failures << " failures and " << retries << " retries counted, "
            << expectedFailures << " and " << expectedRetries << " explained, " << unexplained
            << " exchanges failed or retried without a fault\n\n";
    }
    out << "faults left in the simulator: " << left << "\n";
    out << "simulator stats: " << stats << "\n";
    out << "time: " << QString::number(seconds, 'f', 1) << " s, " << QString::number(count / seconds, 'f', 1)
        << " exchanges/s; exchange median " << QString::number(percentileMs(timesUs, 0.5), 'f', 2) << " ms, p99 "
        << QString::number(percentileMs(timesUs, 0.99), 'f', 2) << " ms, max "
        << QString::number(percentileMs(timesUs, 1.0), 'f', 2) << " ms\n";
    out << "VmRSS: start " << rssStart << " kB, end " << rssEnd << " kB (" << (rssEnd - rssStart >= 0 ? "+" : "")
        << (rssEnd - rssStart) << " kB)\n";
    out.flush();
    return mismatch ? 1 : 0;
}
