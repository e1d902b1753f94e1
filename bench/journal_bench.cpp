// Journal load timing against the simulator over a real pseudo-terminal.
//
// Loads a full journal (256 records, the ring wrapped) through Journal::Load at
// 19200 bit/s, several runs, with the serial layer's event-driven end of answer and
// with its fixed pauses, and prints the measured time (median and slowest run), the
// ideal time (what the line itself needs: every frame at 10 bits a byte plus the
// simulator's latency before each answer) and their ratio. The target is a ratio of
// at most 1.25 for the event-driven timing; it is printed, not enforced.
//
//   journal_bench [--runs N] [--latency MS]
#include "journal_report.h"
#include "transfer_bench.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

// Every slot filled with a type 7 record; 300 changes, so the load reads all 256.
QJsonObject fullJournal()
{
    QJsonArray records;
    for (int i = 0; i < Journal::kRingSize; ++i)
        records.append(QStringLiteral("1803070E0509") + QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0'))
                       + QStringLiteral("0721020507D0"));
    return QJsonObject{{QStringLiteral("records"), records},
                       {QStringLiteral("change_count"), 300},
                       {QStringLiteral("work_time_runs"), false}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchArgs a = ParseBenchArgs(app.arguments(), 5, 19200);
    QTextStream out(stdout);
    BenchLink link(a.baud, a.latencyMs, {{QStringLiteral("journal"), fullJournal()}});
    if (!link.error().isEmpty()) {
        out << link.error() << "\n";
        return 1;
    }
    out << "journal load of " << Journal::kRingSize << " records at " << a.baud
        << " bit/s against fls-sim over a pseudo-terminal; " << a.runs << " runs per row; simulator latency "
        << a.latencyMs << " ms; target ratio <= 1.25 (event)\n";
    PrintHeader(out, QStringLiteral("timing"));
    for (bool fixed : {false, true}) {
        if (!link.reopen(fixed)) {
            out << link.error() << "\n";
            return 1;
        }
        BenchFigures f;
        for (int run = 0; run < a.runs; ++run) {
            Measure(link, f, [&] {
                Journal::LoadedJournal journal;
                return Journal::Load(link.dut, journal) == Journal::LoadResult::Ok
                       && journal.Lines.size() == Journal::kRingSize;
            });
        }
        PrintRow(out, fixed ? QStringLiteral("fixed") : QStringLiteral("event"), f, link, a.runs);
    }
    if (!link.errors().isEmpty()) out << "        errors: " << link.errors().join(QStringLiteral("; ")) << "\n";
    return 0;
}
