// Firmware update timing against the simulator's bootloader over a real pseudo-terminal.
//
// Sends a 638-block file (637 image blocks) through Firmware::Transfer at 115200 bit/s,
// several runs, once with the serial layer's event-driven timing and once with its
// fixed pauses (TxCount / 10 ms after a send, 15 ms after a receive) for comparison,
// and prints the measured time (median and slowest run), the ideal time and their
// ratio. The ideal is what the line itself needs: every frame's bytes (requests and
// answers, as the serial layer wrote and read them) at 10 bits a byte, plus the
// simulator's latency before each answer, plus the 250 ms the transfer waits after the
// start by design. The target is a ratio of at most 1.3; it is printed, not enforced.
//
//   firmware_bench [--runs N] [--latency MS] [--baud B]
#include "UDUTCmd.h"
#include "URS232.h"
#include "firmware_image.h"
#include "firmware_transfer.h"
#include "serial_timing.h"
#include "sim_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

// Frames and bytes on the line, from the serial link's "Send(n)" and "Recv(n)" lines.
struct LineCounts {
    qint64 requests = 0, answers = 0, bytes = 0;
    void take(const QString &line)
    {
        static const QRegularExpression frame(QStringLiteral("(Send|Recv)\\((\\d+)\\)"));
        const QRegularExpressionMatch m = frame.match(line);
        if (!m.hasMatch()) return;
        (m.captured(1) == QLatin1String("Send") ? requests : answers) += 1;
        bytes += m.captured(2).toLongLong();
    }
} counts;

class BenchHost final : public IDutHost {
public:
    void StatMsg(int, const QString &) override {}
    QString PasswordText() override { return QString(); }
    void MarkPassword(PwdMark) override {}
    void ShowLive(const QString &, const QString &, const QString &) override {}
    TParamsSnapshot ParamsSnapshot() override { return {}; }
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    int latency = 3;
    qint32 baud = 115200;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--runs") runs = std::max(1, args[i + 1].toInt());
        if (args[i] == "--latency") latency = std::max(0, args[i + 1].toInt());
        if (args[i] == "--baud") baud = args[i + 1].toInt();
    }
    QObject::connect(&TRS232::Instance(), &TRS232::LogLine, [](const QString &line) { counts.take(line); });

    QByteArray image(qsizetype(Firmware::kMaxFileBlocks - 1) * Firmware::kBlockBytes, '\0');
    for (qsizetype i = 0; i < image.size(); ++i) image[i] = char((i * 29 + 7) & 0xFF);
    const Firmware::TLoad file = Firmware::ParseImage(Firmware::MakeFile(image, Firmware::TTrailer{}));
    if (!file.ok()) return 1;

    QTextStream out(stdout);
    out << "firmware update of " << file.File.FileBlocks() << " blocks (" << file.File.ImageBlocks()
        << " sent) against fls-sim over a pseudo-terminal at " << baud << " bit/s; " << runs
        << " runs per row; simulator latency " << latency << " ms; the ideal includes the "
        << Firmware::kStartPauseMs << " ms pause after the start; target ratio <= 1.30\n";
    out << QString("%1 %2 %3 %4 %5 %6 %7 %8\n")
               .arg("timing", 7)
               .arg("frames", 7)
               .arg("bytes", 7)
               .arg("ideal ms", 9)
               .arg("median ms", 10)
               .arg("max ms", 9)
               .arg("ratio", 6)
               .arg("over/exch ms", 13);
    out.flush();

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
    dut.ReadSettings();  // warm-up

    for (bool fixed : {false, true}) {
        // The timing is taken when the port opens.
        TRS232::Instance().SetFixedPauses(fixed);
        ClosePort();
        if (OpenPort(sim.pty(), baud) != 0) {
            out << "cannot reopen " << sim.pty() << "\n";
            return 1;
        }
        QList<double> times;
        double ideal = 0;
        qint64 frames = 0, bytes = 0, exchanges = 0;
        int failures = 0;
        for (int run = 0; run < runs; ++run) {
            QCoreApplication::processEvents();
            counts = LineCounts();
            QElapsedTimer clock;
            clock.start();
            if (!Firmware::Transfer(dut, file.File).ok()) ++failures;
            times << clock.nsecsElapsed() / 1e6;
            QCoreApplication::processEvents();
            exchanges = counts.requests;
            frames = counts.requests + counts.answers;
            bytes = counts.bytes;
            ideal = bytes * 10.0 * 1000.0 / baud + double(counts.answers) * latency + Firmware::kStartPauseMs;
        }
        const double med = median(times);
        out << QString("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(fixed ? "fixed" : "event", 7)
                   .arg(frames, 7)
                   .arg(bytes, 7)
                   .arg(ideal, 9, 'f', 1)
                   .arg(med, 10, 'f', 1)
                   .arg(*std::max_element(times.begin(), times.end()), 9, 'f', 1)
                   .arg(med / ideal, 6, 'f', 2)
                   .arg((med - ideal) / double(std::max<qint64>(1, exchanges)), 13, 'f', 2);
        if (failures) out << "        " << failures << " of " << runs << " runs failed\n";
        out.flush();
    }
    TRS232::Instance().SetFixedPauses(false);
    ClosePort();
    DUT = nullptr;
    return 0;
}
