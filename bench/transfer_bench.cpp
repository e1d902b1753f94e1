// The transfer benchmarks' common part; see transfer_bench.h.
#include "transfer_bench.h"

#include "URS232.h"
#include "serial_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Frames and bytes on the line, from the serial link's debug lines (they reach the
// interface thread while the blocking calls wait, and at the latest when the events
// are processed after an operation).
struct LineCounts {
    qint64 requests = 0, answers = 0, bytes = 0;
    // The pattern picks out the direction and the byte count in brackets, so "Send(5)" adds one
    // request and 5 bytes. A line without such a mark leaves the counts alone.
    void take(const QString &line)
    {
        static const QRegularExpression frame(QStringLiteral("(Send|Recv)\\((\\d+)\\)"));
        const QRegularExpressionMatch m = frame.match(line);
        if (!m.hasMatch()) return;
        (m.captured(1) == QLatin1String("Send") ? requests : answers) += 1;
        bytes += m.captured(2).toLongLong();
    }
} g_counts;

} // namespace

// An option counts when a word follows it, so a trailing "--runs" keeps its default. Text that is
// no number reads as 0, which the lower bounds turn into 1 run or 0 ms; the speed has no bound
// here.
BenchArgs ParseBenchArgs(const QStringList &args, int runs, qint32 baud)
{
    BenchArgs a{runs, 3, baud};
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs")) a.runs = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--latency")) a.latencyMs = std::max(0, args[i + 1].toInt());
        if (args[i] == QLatin1String("--baud")) a.baud = args[i + 1].toInt();
    }
    return a;
}

// Holds one message at most, that of the latest command; a failure without text gives an empty
// list too.
QStringList BenchLink::errors() const
{
    const DutResult &r = dut.lastResult();
    return r.ok() || r.message.isEmpty() ? QStringList() : QStringList{r.message};
}

// A failed start returns before DUT is set or the port opened, so the caller must check error()
// before measuring.
BenchLink::BenchLink(qint32 baud, int latencyMs, const QJsonObject &sensor) : baud(baud), latencyMs(latencyMs)
{
    // The static makes the connection once per process. A benchmark builds one link per speed, and
    // a second connection would count every frame twice.
    static const bool connected = QObject::connect(&TRS232::Instance(), &TRS232::LogLine,
                                                   [](const QString &line) { g_counts.take(line); });
    Q_UNUSED(connected);
    QJsonObject s = simSensor(1, baud);
    // insert() replaces an existing key, so the caller's values win over the simulator's defaults.
    for (auto it = sensor.begin(); it != sensor.end(); ++it) s.insert(it.key(), it.value());
    QJsonObject bus = simBus({s});
    bus.insert(QStringLiteral("latency_ms"), latencyMs);
    sim_.setBus(bus);
    sim_.setRecording(false);  // no frame log between a request and its answer
    sim_.setPaced(true);       // the ideal is the wire time of every frame
    if (!sim_.start()) {
        error_ = QStringLiteral("cannot start the simulator: ") + sim_.error();
        return;
    }
    dut.Password = QStringLiteral("1234");
    dut.Address = 1;
    dut.Baud = baud;
    DUT = &dut;
    reopen(false);
}

// DUT and the open port are global, so links must not overlap in time: the end of one clears both
// for the other. The port closes here, before the members dut and sim_ are destroyed.
BenchLink::~BenchLink()
{
    if (PortOpen) ClosePort();
    DUT = nullptr;
}

bool BenchLink::reopen(bool fixedPauses)
{
    if (PortOpen) ClosePort();
    TRS232::Instance().SetFixedPauses(fixedPauses);
    if (OpenPort(sim_.port(), baud) != 0) {
        error_ = QStringLiteral("cannot open ") + sim_.port();
        return false;
    }
    dut.ReadCalibState();  // warm-up
    return true;
}

// Sorts a copy, so timesMs keeps the order of the runs. An even count takes the upper middle
// value: of 4 runs, the third smallest.
double BenchFigures::median() const
{
    QList<double> v = timesMs;
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double BenchFigures::max() const { return timesMs.isEmpty() ? 0 : *std::max_element(timesMs.begin(), timesMs.end()); }

// Sets the median of all runs against the ideal of the last one, so the runs should move the same
// frames. The divisor is at least 1, for a run that sent nothing.
double BenchFigures::overPerExchangeMs() const
{
    return (median() - idealMs) / double(std::max<qint64>(1, exchanges));
}

// Pending debug lines must be delivered before the counts are cleared, or frames of earlier work
// would be charged to this run. The clock is read before the second processEvents(), which keeps
// that delivery out of the time.
void Measure(BenchLink &link, BenchFigures &f, const std::function<bool()> &op, double extraIdealMs)
{
    QCoreApplication::processEvents();  // the debug lines of what went before
    g_counts = LineCounts();
    QElapsedTimer clock;
    clock.start();
    if (!op()) ++f.failures;
    f.timesMs.append(clock.nsecsElapsed() / 1e6);
    QCoreApplication::processEvents();
    f.exchanges = g_counts.requests;
    f.frames = g_counts.requests + g_counts.answers;
    f.bytes = g_counts.bytes;
    // At 19200 bit/s, 1000 bytes take 520.8 ms, and 10 answers at 3 ms latency add 30 ms. Latency
    // goes by answers, so a request left unanswered adds none.
    f.idealMs = f.bytes * 10.0 * 1000.0 / link.baud + double(g_counts.answers) * link.latencyMs + extraIdealMs;
}

// The column widths must stay equal to those in PrintRow.
void PrintHeader(QTextStream &out, const QString &label)
{
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
               .arg(label, 13)
               .arg(QStringLiteral("frames"), 7)
               .arg(QStringLiteral("bytes"), 7)
               .arg(QStringLiteral("ideal ms"), 9)
               .arg(QStringLiteral("median ms"), 10)
               .arg(QStringLiteral("max ms"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("over/exch ms"), 13)
               .arg(QStringLiteral("guard ms"), 9);
    out.flush();
}

// The guard column turns microseconds into milliseconds, and shows 0 while the fixed pauses are
// on.
void PrintRow(QTextStream &out, const QString &label, const BenchFigures &f, const BenchLink &link, int runs)
{
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
               .arg(label, 13)
               .arg(f.frames, 7)
               .arg(f.bytes, 7)
               .arg(f.idealMs, 9, 'f', 1)
               .arg(f.median(), 10, 'f', 1)
               .arg(f.max(), 9, 'f', 1)
               .arg(f.ratio(), 6, 'f', 2)
               .arg(f.overPerExchangeMs(), 13, 'f', 2)
               .arg(TRS232::Instance().FixedPauses() ? 0.0 : SerialTiming::guardUs(link.baud) / 1000.0, 9, 'f', 2);
    if (f.failures) out << "        " << f.failures << " of " << runs << " runs failed\n";
    out.flush();
}
