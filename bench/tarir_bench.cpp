// Tarir table transfer timing against the simulator over a real pseudo-terminal.
//
// Writes and reads a full table of 128 rows through Tarir::WriteTable and
// Tarir::ReadTable at 19200 and 115200 bit/s, several runs each, and prints for each
// speed and direction the measured time (median and slowest run), the ideal time (what
// the line itself needs: every frame at 10 bits a byte plus the simulator's latency
// before each answer) and their ratio. The target is a ratio of at most 1.3; it is
// printed, not enforced. The last two columns say where the rest goes: the time above
// the ideal per exchange, next to the quiet time the serial layer waits after each
// complete answer (SerialTiming::guardUs).
//
//   tarir_bench [--runs N] [--latency MS]
#include "tarir_transfer.h"
#include "transfer_bench.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchArgs a = ParseBenchArgs(app.arguments(), 5, 0);

    // A full table: 128 rows, both columns rising.
    Tarir::TableRows table;
    for (int i = 0; i < Tarir::kMaxRows; ++i) table.push_back({QString::number(i * 10), QString::number(30 + i * 30)});
    Tarir::TableRecords records;
    if (!Tarir::CheckRows(table, &records).ok()) return 1;

    QTextStream out(stdout);
    out << "tarir table transfer of " << table.size() << " rows against fls-sim over a pseudo-terminal; " << a.runs
        << " runs per row; simulator latency " << a.latencyMs << " ms; target ratio <= 1.30\n";
    PrintHeader(out, QStringLiteral("speed op"));
    for (qint32 baud : {19200, 115200}) {
        BenchLink link(baud, a.latencyMs);
        if (!link.error().isEmpty()) {
            out << link.error() << "\n";
            return 1;
        }
        BenchFigures write, read;
        for (int run = 0; run < a.runs; ++run) {
            Measure(link, write, [&] {
                link.dut.TarirTable = records;
                return Tarir::WriteTable(link.dut, table.size()) == Tarir::WriteResult::Ok;
            });
            Measure(link, read, [&] {
                link.dut.TarirTable.fill(TTarirLine{0, 0});
                Tarir::TableRows rows;
                return Tarir::ReadTable(link.dut, rows) == Tarir::ReadResult::Ok && rows == table;
            });
        }
        PrintRow(out, QStringLiteral("%1 write").arg(baud), write, link, a.runs);
        PrintRow(out, QStringLiteral("%1 read").arg(baud), read, link, a.runs);
        if (!link.errors().isEmpty()) out << "        errors: " << link.errors().join(QStringLiteral("; ")) << "\n";
    }
    return 0;
}
