// Tarir table transfer timing against the simulator over a real pseudo-terminal.
//
// Writes and reads a full table of 128 rows through Tarir::WriteTable and
// Tarir::ReadTable at 19200 and 115200 bit/s, several runs each, and prints for each
// speed and direction: the measured time (median and slowest run), the ideal time
// and their ratio. The ideal is what the line itself needs: every frame's bytes
// (requests and answers, as the serial layer wrote and read them) at 10 bits a byte,
// plus the simulator's latency before each answer. The target is a ratio of at most
// 1.3; it is printed, not enforced. The last two columns say where the rest goes:
// the time above the ideal per exchange, next to the quiet time the serial layer
// waits after each complete answer (SerialTiming::guardUs).
//
//   tarir_bench [--runs N] [--latency MS]
#include "UDUTCmd.h"
#include "URS232.h"
#include "serial_timing.h"
#include "sim_process.h"
#include "tarir_transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

// What crossed the line, from the serial link's "Send(n)" and "Recv(n)" debug lines
// (they reach the interface thread while the blocking calls wait, and at the latest
// when the events are processed after an operation).
struct LineCounts {
    qint64 requests = 0;
    qint64 answers = 0;
    qint64 bytes = 0;

    void take(const QString &line)
    {
        static const QRegularExpression frame(QStringLiteral("(Send|Recv)\\((\\d+)\\)"));
        const QRegularExpressionMatch m = frame.match(line);
        if (!m.hasMatch()) return;
        (m.captured(1) == QLatin1String("Send") ? requests : answers) += 1;
        bytes += m.captured(2).toLongLong();
    }
    void reset() { *this = LineCounts(); }
} counts;

// The settings password for the count; the rest of the interface is not needed.
class BenchHost final : public IDutHost {
public:
    QStringList errors;
    void StatMsg(int kind, const QString &text) override
    {
        if (kind == skError) errors << text;
    }
    QString PasswordText() override { return QStringLiteral("1234"); }
    void MarkPassword(PwdMark) override {}
    void ShowLive(const QString &, const QString &, const QString &) override {}
    TParamsSnapshot ParamsSnapshot() override { return {}; }
};

double median(QList<double> v)
{
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    QList<double> timesMs;
    double idealMs = 0;  // the same for every run
    qint64 exchanges = 0, frames = 0, bytes = 0;
    int failures = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    int latency = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--runs") runs = std::max(1, args[i + 1].toInt());
        if (args[i] == "--latency") latency = std::max(0, args[i + 1].toInt());
    }
    QObject::connect(&TRS232::Instance(), &TRS232::LogLine, [](const QString &line) { counts.take(line); });

    // A full table: 128 rows, both columns rising.
    Tarir::TRows table;
    for (int i = 0; i < Tarir::kMaxRows; ++i) table.push_back({QString::number(i * 10), QString::number(30 + i * 30)});
    Tarir::TTable records;
    if (!Tarir::CheckRows(table, &records).ok()) return 1;

    QTextStream out(stdout);
    out << "tarir table transfer of " << table.size() << " rows against fls-sim over a pseudo-terminal; " << runs
        << " runs per row; simulator latency " << latency << " ms; target ratio <= 1.30\n";
    out << QString("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
               .arg("speed", 7)
               .arg("op", 6)
               .arg("frames", 7)
               .arg("bytes", 6)
               .arg("ideal ms", 9)
               .arg("median ms", 10)
               .arg("max ms", 8)
               .arg("ratio", 6)
               .arg("over/exch ms", 13)
               .arg("guard ms", 9);
    out.flush();

    for (qint32 baud : {19200, 115200}) {
        QJsonObject bus = simBus({simSensor(1, baud)});
        bus.insert("latency_ms", latency);
        SimProcess sim(bus);
        sim.setRecording(false);  // no frame log between a request and its answer
        if (!sim.start()) {
            out << "cannot start the simulator: " << sim.error() << "\n";
            return 1;
        }
        BenchHost host;
        TDUT dut;
        dut.Host = &host;
        dut.Address = 1;
        dut.Baud = baud;
        DUT = &dut;
        if (OpenPort(sim.pty(), baud) != 0) {
            out << "cannot open " << sim.pty() << "\n";
            return 1;
        }
        dut.ReadCalibState();  // warm-up

        Figures write, read;
        auto measure = [&](Figures &f, const std::function<bool()> &op) {
            QCoreApplication::processEvents();  // the debug lines of what went before
            counts.reset();
            QElapsedTimer clock;
            clock.start();
            if (!op()) ++f.failures;
            f.timesMs.append(clock.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
            f.exchanges = counts.requests;
            f.frames = counts.requests + counts.answers;
            f.bytes = counts.bytes;
            f.idealMs = f.bytes * 10.0 * 1000.0 / baud + double(counts.answers) * latency;
        };
        for (int run = 0; run < runs; ++run) {
            measure(write, [&] {
                dut.TarirTable = records;
                return Tarir::WriteTable(dut, table.size()) == Tarir::TWriteResult::Ok;
            });
            measure(read, [&] {
                dut.TarirTable.fill(TTarirLine{0, 0});
                Tarir::TRows rows;
                return Tarir::ReadTable(dut, rows) == Tarir::TReadResult::Ok && rows == table;
            });
        }
        ClosePort();
        DUT = nullptr;

        for (const auto &[name, f] : {std::pair<const char *, const Figures &>{"write", write}, {"read", read}}) {
            const double med = median(f.timesMs);
            const double max = *std::max_element(f.timesMs.begin(), f.timesMs.end());
            out << QString("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
                       .arg(baud, 7)
                       .arg(name, 6)
                       .arg(f.frames, 7)
                       .arg(f.bytes, 6)
                       .arg(f.idealMs, 9, 'f', 1)
                       .arg(med, 10, 'f', 1)
                       .arg(max, 8, 'f', 1)
                       .arg(med / f.idealMs, 6, 'f', 2)
                       .arg((med - f.idealMs) / double(std::max<qint64>(1, f.exchanges)), 13, 'f', 2)
                       .arg(SerialTiming::guardUs(baud) / 1000.0, 9, 'f', 2);
            if (f.failures) out << "        " << f.failures << " of " << runs << " runs failed\n";
        }
        if (!host.errors.isEmpty()) out << "        errors: " << host.errors.join(QStringLiteral("; ")) << "\n";
        out.flush();
    }
    return 0;
}
