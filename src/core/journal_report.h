// The sensor's journal as a text report: which records a load reads (the ring-wrap
// rule), each record as a fixed-pitch report line, the header with the counters, the
// text export, and the load itself. Shared by the Journal page, fls-cli journal and
// the journal benchmark; no widgets.
#pragma once

#include "journal_record.h"

#include <QLocale>
#include <QStringList>
#include <QVector>

#include <functional>

class TDUT;

namespace Journal {

// The ring holds 256 records; its index is an 8-bit value.
constexpr int kRingSize = 256;

struct JournalCounters {
    quint16 PowerOnCount = 0;
    quint16 ChangeCount = 0;
    qint32 WorkTime = 0;  // tenths of an hour
};

// Which records a load reads: Count records from ring index First on, wrapping from
// 255 to 0. Change k goes into slot (k - 1) mod 256, so up to 255 changes the ring has
// not wrapped and reads from 0; past that all 256 slots are read, oldest first: the
// oldest is the slot the next change fills, ChangeCount mod 256.
struct ReadPlan {
    int First = 0;
    int Count = 0;
};
ReadPlan PlanFor(quint16 changeCount);
// The ring index of record number i (0-based) of a plan.
inline quint8 IndexOf(const ReadPlan &plan, int i) { return quint8((plan.First + i) % kRingSize); }

// The change type's text and the parameter text after it (bytes 10..15 of the record).
QString TypeText(quint8 type);
QString ParamText(quint8 type, const quint8 *params);
// Type text and parameter text of a record; empty for an erroneous record.
QString Description(const JournalRecord &r);

// One report line: " n    dd.mm.yyyy hh:mm:ss  PCID  description", or the number and
// "Ошибочная запись" for a record marked erroneous (day 255).
QString RecordLine(int number, const JournalRecord &r);

// "    Общее время работы датчика: 1 дн. 0,5 ч." for 245 tenths of an hour: days in
// whole numbers, the rest in hours with the locale's decimal separator.
QString WorkTimeLine(qint32 workTime, const QLocale &locale = QLocale());
// The nine header lines (empty, title, empty, three counters, empty, column titles,
// 85 hyphens); without counters the three counter lines hold their captions only.
QStringList HeaderLines(const JournalCounters &c, const QLocale &locale = QLocale());
QStringList HeaderLines();
// Header line numbers (0-based) of the three counter lines.
constexpr int kCounterLine = 3;
constexpr int kCounterLines = 3;

// The text file: every line in UTF-8, each ended by CR LF.
QByteArray ExportText(const QStringList &lines);

// What a load brought: the counters and the records in the order read, each with its
// report line.
struct LoadedJournal {
    JournalCounters Counters;
    ReadPlan Plan;
    QVector<JournalRecord> Records;
    QStringList Lines;
    // The load ended before the last record of its plan: the report is not the whole
    // journal.
    bool Stopped() const { return Lines.size() < Plan.Count; }
    // Writes the report lines again from the records, in the language installed now
    // (after a language switch); the records themselves are not read again.
    void Retext();
    // The line after the records of a stopped load, which says how many were read:
    // "Загрузка прервана: прочитано записей 2 из 256".
    QString StopLine() const;
    // The whole report: header and record lines, and the stop line after them when
    // the load stopped early.
    QStringList Report(const QLocale &locale = QLocale()) const;
};

// Called once the counters are known (done 0, total the number of records to read,
// 0 for an empty journal), then after each record read.
using StepFn = std::function<void(int done, int total)>;

enum class LoadResult {
    Ok,
    InfoFailed,    // the counters could not be read: nothing else was read
    Empty,         // no change was ever recorded
    RecordFailed,  // a record got no valid answer: the list ends before it
    Cancelled,     // `cancel` said so between two records: the list ends there
};
// Reads the counters, then the records the plan names, one exchange each, into out.
// A failure's message is the failed command's, in dut.lastResult(). `cancel` is asked
// before each record (a safe point: nothing on the sensor changes).
LoadResult Load(TDUT &dut, LoadedJournal &out, const StepFn &step = {}, const std::function<bool()> &cancel = {});

} // namespace Journal
