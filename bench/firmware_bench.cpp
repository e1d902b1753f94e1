// Firmware update timing against the simulator's bootloader over a real pseudo-terminal.
//
// Sends a 638-block file (637 image blocks) through Firmware::Transfer at 115200 bit/s,
// several runs, once with the serial layer's event-driven timing and once with its
// fixed pauses (TxCount / 10 ms after a send, 15 ms after a receive) for comparison,
// and prints the measured time (median and slowest run), the ideal time and their
// ratio. The ideal is what the line itself needs (every frame at 10 bits a byte plus
// the simulator's latency before each answer) plus the 250 ms the transfer waits after
// the start by design. The target is a ratio of at most 1.3; it is printed, not
// enforced.
//
//   firmware_bench [--runs N] [--latency MS] [--baud B]
#include "firmware_image.h"
#include "firmware_transfer.h"
#include "transfer_bench.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchArgs a = ParseBenchArgs(app.arguments(), 3, 115200);

    QByteArray image(qsizetype(Firmware::kMaxFileBlocks - 1) * Firmware::kBlockBytes, '\0');
    for (qsizetype i = 0; i < image.size(); ++i) image[i] = char((i * 29 + 7) & 0xFF);
    const Firmware::LoadedFile file = Firmware::ParseImage(Firmware::MakeFile(image, Firmware::FirmwareTrailer{}));
    if (!file.ok()) return 1;

    QTextStream out(stdout);
    BenchLink link(a.baud, a.latencyMs);
    if (!link.error().isEmpty()) {
        out << link.error() << "\n";
        return 1;
    }
    out << "firmware update of " << file.File.FileBlocks() << " blocks (" << file.File.ImageBlocks()
        << " sent) against fls-sim over a pseudo-terminal at " << a.baud << " bit/s; " << a.runs
        << " runs per row; simulator latency " << a.latencyMs << " ms; the ideal includes the "
        << Firmware::kStartPauseMs << " ms pause after the start; target ratio <= 1.30\n";
    PrintHeader(out, QStringLiteral("timing"));
    for (bool fixed : {false, true}) {
        if (!link.reopen(fixed)) {
            out << link.error() << "\n";
            return 1;
        }
        BenchFigures f;
        for (int run = 0; run < a.runs; ++run)
            Measure(link, f, [&] { return Firmware::Transfer(link.dut, file.File).ok(); }, Firmware::kStartPauseMs);
        PrintRow(out, fixed ? QStringLiteral("fixed") : QStringLiteral("event"), f, link, a.runs);
    }
    if (!link.errors().isEmpty()) out << "        errors: " << link.errors().join(QStringLiteral("; ")) << "\n";
    return 0;
}
