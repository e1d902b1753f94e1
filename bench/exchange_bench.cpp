// Exchange timing against the simulator over a real pseudo-terminal.
//
// For each speed and timing mode it prints: the time of one exchange (short answer:
// live data, 9 bytes; long answer: a journal record, 20 bytes; a write that waits its
// guard: the averaging delta, 5 bytes) next to the wire time
// plus the simulator's latency, and the gap between an answer's last byte and the
// next request as the PC sees it.
//
//   exchange_bench [--count N] [--latency MS]
#include "UDUTCmd.h"
#include "URS232.h"
#include "serial_timing.h"
#include "sim_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMutex>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

qint64 nowUs()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.nsecsElapsed() / 1000;
}

// Time stamps of what the worker does on the line.
struct Stamps {
    QMutex m;
    qint64 lastArrivalUs = 0;
    QList<qint64> gapsUs;  // next write minus the last byte of the answer before it
    bool armed = false;
} stamps;

class TimingLine final : public ISerialLine {
public:
    explicit TimingLine(std::unique_ptr<ISerialLine> inner) : in_(std::move(inner)) {}
    bool open(const QString &name) override { return in_->open(name); }
    bool configure(qint32 baud) override { return in_->configure(baud); }
    bool write(const QByteArray &data) override
    {
        const qint64 now = nowUs();
        {
            QMutexLocker l(&stamps.m);
            if (stamps.armed && stamps.lastArrivalUs) stamps.gapsUs.append(now - stamps.lastArrivalUs);
            stamps.lastArrivalUs = 0;
        }
        return in_->write(data);
    }
    int bytesWaiting() override
    {
        const int n = in_->bytesWaiting();
        if (n > seen_) {
            QMutexLocker l(&stamps.m);
            stamps.lastArrivalUs = nowUs();
        }
        seen_ = n;
        return n;
    }
    WaitResult waitForBytes(int ms) override
    {
        const WaitResult r = in_->waitForBytes(ms);
        bytesWaiting();
        return r;
    }
    WaitResult waitForBytesUs(qint64 us) override
    {
        const WaitResult r = in_->waitForBytesUs(us);
        bytesWaiting();
        return r;
    }
    QByteArray read(int max) override
    {
        QByteArray b = in_->read(max);
        seen_ = in_->bytesWaiting();
        return b;
    }
    QString errorString() const override { return in_->errorString(); }
    void close() override { in_->close(); }

private:
    std::unique_ptr<ISerialLine> in_;
    int seen_ = 0;
};

struct Figures {
    double medianMs, p90Ms, maxMs;
};

Figures figures(QList<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.isEmpty()) return {0, 0, 0};
    return {v[v.size() / 2], v[int(v.size() * 9 / 10)], v.back()};
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int count = 200;
    int latency = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--count") count = args[i + 1].toInt();
        if (args[i] == "--latency") latency = args[i + 1].toInt();
    }
    TRS232::Instance().SetLineFactory([] { return std::make_unique<TimingLine>(makeQSerialPortLine()); });
    TDUT dut;
    dut.Address = 1;

    QTextStream out(stdout);
    out << "exchange timing against fls-sim over a pseudo-terminal; " << count
        << " exchanges per row; simulator latency " << latency << " ms\n";
    out << QString("%1 %2 %3 %4 %5 %6 %7 %8\n")
               .arg("speed", 7)
               .arg("timing", 7)
               .arg("answer", 7)
               .arg("wire+lat ms", 12)
               .arg("exch med ms", 12)
               .arg("p90 ms", 8)
               .arg("ratio", 6)
               .arg("gap med/max ms", 15);

    for (qint32 baud : {19200, 115200}) {
        QJsonObject bus = simBus({QJsonObject{{"address", 1}, {"speed", baud}}});
        bus.insert("latency_ms", latency);
        SimProcess sim(bus);
        sim.setRecording(false);  // no frame log between a request and its answer
        sim.setPaced(true);       // the figures are set against the wire time
        if (!sim.start()) {
            out << "cannot start the simulator\n";
            return 1;
        }
        for (bool fixed : {false, true}) {
            TRS232::Instance().SetFixedPauses(fixed);
            if (OpenPort(sim.port(), baud) != 0) {
                out << "cannot open " << sim.port() << "\n";
                return 1;
            }
            // Reads take the answer at its length; a write (here the averaging delta, which
            // needs no password) closes an operation and waits its guard after the answer.
            for (int kind = 0; kind < 3; ++kind) {
                const int reqBytes = kind == 0 ? 4 : kind == 1 ? 5 : 6;
                const int ansBytes = kind == 0 ? 9 : kind == 1 ? 20 : 5;
                auto run = [&] {
                    return kind == 0 ? dut.ReadLiveData() : kind == 1 ? dut.ReadJournalRecord(0) : dut.WriteAvgDelta(1000);
                };
                for (int i = 0; i < 5; ++i) run();  // warm-up
                {
                    QMutexLocker l(&stamps.m);
                    stamps.gapsUs.clear();
                    stamps.armed = true;
                }
                QList<double> times;
                int failures = 0;
                const int n = fixed ? std::max(20, count / 5) : count;
                for (int i = 0; i < n; ++i) {
                    const qint64 t0 = nowUs();
                    if (!run()) ++failures;
                    times.append((nowUs() - t0) / 1000.0);
                }
                QList<double> gaps;
                {
                    QMutexLocker l(&stamps.m);
                    stamps.armed = false;
                    for (qint64 g : stamps.gapsUs) gaps.append(g / 1000.0);
                }
                const double wire = (reqBytes + ansBytes) * 10.0 * 1000.0 / baud + latency;
                const Figures f = figures(times);
                const Figures g = figures(gaps);
                out << QString("%1 %2 %3 %4 %5 %6 %7 %8\n")
                           .arg(baud, 7)
                           .arg(fixed ? "fixed" : "event", 7)
                           .arg(QString::number(ansBytes) + (kind == 2 ? " B w" : " B"), 7)
                           .arg(wire, 12, 'f', 2)
                           .arg(f.medianMs, 12, 'f', 2)
                           .arg(f.p90Ms, 8, 'f', 2)
                           .arg(f.medianMs / wire, 6, 'f', 2)
                           .arg(QString::number(g.medianMs, 'f', 2) + " / " + QString::number(g.maxMs, 'f', 2), 15);
                if (kind == 2 && !fixed)
                    out << QString("        the write's bound: wire+lat + guard + 0.3 ms = %1 ms\n")
                               .arg(wire + SerialTiming::guardUs(baud) / 1000.0 + 0.3, 0, 'f', 2);
                if (failures) out << "        " << failures << " failed exchanges\n";
                out.flush();
            }
            ClosePort();
        }
    }
    return 0;
}
