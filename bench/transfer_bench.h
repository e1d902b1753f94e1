// What the transfer benchmarks (tarir table, journal, firmware) share: their command
// line, a sensor on the simulator with the port open, and one measurement of an
// operation against what the line itself needs (every frame's bytes at 10 bits a byte
// plus the simulator's latency before each answer), counted from the serial link's
// "Send(n)" and "Recv(n)" debug lines.
#pragma once

#include "UDUTCmd.h"
#include "sim_process.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTextStream>

#include <functional>

struct BenchArgs {
    int runs;
    int latencyMs = 3;
    qint32 baud;  // used by the benchmarks that run at one speed
};
// --runs N, --latency MS, --baud B over the given defaults.
BenchArgs ParseBenchArgs(const QStringList &args, int runs, qint32 baud);

// Sensor 1 (password "1234") at `baud` on the simulator, and DUT on its open port.
class BenchLink {
public:
    // `sensor` may add keys to the simulated sensor (a journal, say).
    BenchLink(qint32 baud, int latencyMs, const QJsonObject &sensor = {});
    ~BenchLink();
    // Why the simulator or the port did not come up; empty when all is well.
    QString error() const { return error_; }
    // Reopens the port with the fixed pauses of the classic timing on or off (the
    // timing is taken when the port opens).
    bool reopen(bool fixedPauses);

    const qint32 baud;
    const int latencyMs;
    // The error of the last operation, for the report; empty when it went well.
    QStringList errors() const;
    TDUT dut;

private:
    SimProcess sim_;
    QString error_;
};

// The runs of one operation: times, and what crossed the line in the last run.
struct BenchFigures {
    QList<double> timesMs;
    qint64 exchanges = 0, frames = 0, bytes = 0;
    double idealMs = 0;
    int failures = 0;

    double median() const;
    double max() const;
    double ratio() const { return idealMs > 0 ? median() / idealMs : 0; }
    // The time above the ideal per exchange.
    double overPerExchangeMs() const;
};

// Runs `op` once and adds its time and line figures to `f`; `extraIdealMs` is a wait
// the operation makes by design (the firmware start pause).
void Measure(BenchLink &link, BenchFigures &f, const std::function<bool()> &op, double extraIdealMs = 0);

// "  name  frames  bytes  ideal  median  max  ratio  over/exch" and the failures and errors.
void PrintHeader(QTextStream &out, const QString &label);
void PrintRow(QTextStream &out, const QString &label, const BenchFigures &f, const BenchLink &link, int runs);
