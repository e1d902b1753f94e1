// Journal load timing against the simulator over a real pseudo-terminal.
//
// Loads a full journal (256 records, the ring wrapped) through Journal::Load at
// 19200 bit/s, several runs, with the serial layer's event-driven end of answer and
// with its fixed pauses, and prints the measured time (median and slowest run), the
// ideal time and their ratio. The ideal is what the line itself needs: the counters
// exchange and one exchange per record, each request and answer at 10 bits a byte,
// plus the simulator's latency before each answer. The target is a ratio of at most
// 1.25 for the event-driven layer; it is printed, not enforced.
//
//   journal_bench [--runs N] [--latency MS]
#include "UDUTCmd.h"
#include "URS232.h"
#include "journal_report.h"
#include "sim_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr qint32 kBaud = 19200;
// Frame sizes on the wire (start byte, address, command and data, CRC): the counters
// are asked in 4 bytes and come in 11; a record is asked in 5 and comes in 20.
constexpr int kInfoRequest = 4, kInfoAnswer = 11;
constexpr int kRecordRequest = 5, kRecordAnswer = 20;

// The load needs no password and shows nothing; errors are kept for the report.
class SilentHost final : public IDutHost {
public:
    QStringList errors;
    void StatMsg(int kind, const QString &text) override
    {
        if (kind == skError) errors << text;
    }
    QString PasswordText() override { return {}; }
    void MarkPassword(PwdMark) override {}
    void ShowLive(const QString &, const QString &, const QString &) override {}
    TParamsSnapshot ParamsSnapshot() override { return {}; }
};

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

    QJsonObject sensor = simSensor(1, kBaud);
    sensor.insert(QStringLiteral("journal"), fullJournal());
    QJsonObject bus = simBus({sensor});
    bus.insert(QStringLiteral("latency_ms"), latency);
    SimProcess sim(bus);
    sim.setRecording(false);  // no frame log between a request and its answer
    QTextStream out(stdout);
    if (!sim.start()) {
        out << "cannot start the simulator: " << sim.error() << "\n";
        return 1;
    }

    const int records = Journal::kRingSize;
    const qint64 bytes = kInfoRequest + kInfoAnswer + qint64(records) * (kRecordRequest + kRecordAnswer);
    const double idealMs = bytes * 10.0 * 1000.0 / kBaud + double(records + 1) * latency;
    out << "journal load of " << records << " records at " << kBaud << " bit/s against fls-sim over a pseudo-terminal; "
        << runs << " runs per row; simulator latency " << latency << " ms; target ratio <= 1.25 (event)\n";
    out << QString("%1 %2 %3 %4 %5 %6 %7\n")
               .arg("pauses", 7)
               .arg("bytes", 6)
               .arg("ideal ms", 9)
               .arg("median ms", 10)
               .arg("max ms", 8)
               .arg("ratio", 6)
               .arg("over/exch ms", 13);
    out.flush();

    for (bool fixed : {false, true}) {
        TRS232::Instance().SetFixedPauses(fixed);
        SilentHost host;
        TDUT dut;
        dut.Host = &host;
        dut.Address = 1;
        dut.Baud = kBaud;
        DUT = &dut;
        if (OpenPort(sim.pty(), kBaud) != 0) {
            out << "cannot open " << sim.pty() << "\n";
            return 1;
        }
        dut.ReadJournalInfo();  // warm-up
        QList<double> times;
        int failures = 0;
        for (int run = 0; run < runs; ++run) {
            Journal::TLoaded journal;
            QElapsedTimer clock;
            clock.start();
            const bool ok = Journal::Load(dut, journal) == Journal::TLoadResult::Ok && journal.Lines.size() == records;
            times.append(clock.nsecsElapsed() / 1e6);
            failures += !ok;
            if (!ok) out << "        run " << run + 1 << ": " << journal.Lines.size() << " records\n";
        }
        ClosePort();
        DUT = nullptr;

        std::sort(times.begin(), times.end());
        const double med = times[times.size() / 2];
        out << QString("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(fixed ? "fixed" : "event", 7)
                   .arg(bytes, 6)
                   .arg(idealMs, 9, 'f', 1)
                   .arg(med, 10, 'f', 1)
                   .arg(times.last(), 8, 'f', 1)
                   .arg(med / idealMs, 6, 'f', 2)
                   .arg((med - idealMs) / double(records + 1), 13, 'f', 2);
        if (failures) out << "        " << failures << " of " << runs << " runs failed\n";
        if (!host.errors.isEmpty()) out << "        errors: " << host.errors.join(QStringLiteral("; ")) << "\n";
        out.flush();
    }
    return 0;
}
