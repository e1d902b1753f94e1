// Fuzz target "tarir_csv": the reader of tarir table files (Tarir::ReadCsv in
// src/core/tarir_table.h), which fls-cli's tarir-write and the Tarir page's import
// run on any file a user names, and the checks a table passes before a write
// (Tarir::CheckRows), which the reader applies.
//
// Input: the file's bytes as they stand.
//
// Checked:
// - a refused file has no rows and an error naming a line of the file that is not
//   blank (and, for a cell, column 1 or 2);
// - an accepted file is at most the size limit, holds 1..128 rows, each taken from a
//   non-blank line in file order, one row per non-blank line but a header; the rows
//   pass CheckRows, which puts their values into the table and fills the rest with
//   unused records;
// - what was accepted, written back with WriteCsv and read again, gives the same rows;
//   the same file with CRLF line ends, or with a byte-order mark in front, too;
// - the loose reading of the table tools (CsvRules::Points) takes every file the strict
//   one takes, with the same rows; what it takes are values, up to kMaxPointRows rows;
//   smoothed and resampled, a table the sensor takes comes out, or a refusal.
#include "fuzz_support.h"

#include "table_tools.h"
#include "tarir_table.h"
#include "uresstr.h"

#include <QList>

namespace {

using namespace Tarir;

// The file's lines as the reader counts them (split at '\n'), and which are blank.
QList<bool> blankLines(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QList<bool> blank;
    for (const QByteArray &line : b.split('\n')) blank << QString::fromUtf8(line).trimmed().isEmpty();
    return blank;
}

bool sameReading(const CsvTable &a, const CsvTable &b) { return a.ok() == b.ok() && a.Rows == b.Rows && a.Lines == b.Lines; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApp();
    const QByteArray bytes = FuzzBytes(data, size);
    const CsvTable csv = ReadCsv(bytes);

    const CsvTable loose = ReadCsv(bytes, CsvRules::Points);
    if (csv.ok()) FUZZ_CHECK(loose.ok() && loose.Rows == csv.Rows);
    if (loose.ok()) {
        FUZZ_CHECK(loose.Rows.size() >= 1 && loose.Rows.size() <= kMaxPointRows);
        for (const TableRow &r : loose.Rows) {
            quint16 v = 0;
            FUZZ_CHECK(ParseCell(r.Volume, &v) == CellFault::None && v < kUnusedVolume);
            FUZZ_CHECK(ParseCell(r.Value, nullptr) == CellFault::None);
        }
        // The tools on a table of the sensor's size (a long one costs the resampling
        // a second, too slow for a fuzzer).
        if (loose.Rows.size() <= kMaxRows) {
            const TableTools::SmoothResult s = TableTools::Smooth(loose.Rows, 3);
            if (s.ok()) FUZZ_CHECK(s.Rows.size() == loose.Rows.size() && CheckRows(s.Rows, nullptr).ok());
            const TableTools::ResampleResult r = TableTools::Resample(loose.Rows, 8);
            if (r.ok()) FUZZ_CHECK(r.Rows.size() <= 8 && CheckRows(r.Rows, nullptr).ok());
        }
    }

    if (!csv.ok()) {
        FUZZ_CHECK(csv.Rows.isEmpty() && csv.Lines.isEmpty());
        FUZZ_CHECK(csv.ErrorColumn >= 0 && csv.ErrorColumn <= 2);
        if (csv.ErrorLine == 0) {
            // Only the whole file can be at fault: its size, or no row at all.
            FUZZ_CHECK(csv.ErrorColumn == 0);
            FUZZ_CHECK(csv.Error == msg_tarcsv_too_big() || csv.Error == msg_tarcsv_no_rows());
            return 0;
        }
        const QList<bool> blank = blankLines(bytes);
        FUZZ_CHECK(csv.ErrorLine >= 1 && csv.ErrorLine <= blank.size());
        // A line the reader could not decode may look blank to the check above.
        if (csv.Error.endsWith(msg_tarcsv_not_utf8())) return 0;
        FUZZ_CHECK(!blank[csv.ErrorLine - 1]);
        const QString prefix = csv.ErrorColumn ? msg_tarcsv_at_cell().arg(csv.ErrorLine).arg(csv.ErrorColumn).arg(QString())
                                               : msg_tarcsv_at_line().arg(csv.ErrorLine).arg(QString());
        FUZZ_CHECK(csv.Error.startsWith(prefix));
        return 0;
    }

    FUZZ_CHECK(bytes.size() <= kMaxCsvBytes);
    const int n = csv.Rows.size();
    FUZZ_CHECK(n >= 1 && n <= kMaxRows);
    FUZZ_CHECK(csv.Lines.size() == n);
    const QList<bool> blank = blankLines(bytes);
    int nonBlank = 0;
    for (bool b : blank) nonBlank += b ? 0 : 1;
    FUZZ_CHECK(n == nonBlank || n == nonBlank - 1);  // every non-blank line is a row, or the header
    for (int i = 0; i < n; ++i) {
        FUZZ_CHECK(csv.Lines[i] >= 1 && csv.Lines[i] <= blank.size() && !blank[csv.Lines[i] - 1]);
        if (i) FUZZ_CHECK(csv.Lines[i] > csv.Lines[i - 1]);
    }

    TableRecords table;
    FUZZ_CHECK(CheckRows(csv.Rows, &table).ok());
    for (int i = 0; i < kMaxRows; ++i) {
        const TTarirLine &rec = table[size_t(i)];
        if (i >= n) {
            FUZZ_CHECK(rec.Volume == 0xFFFF && rec.Value == 0xFFFF);
            continue;
        }
        bool okVolume = false, okValue = false;
        FUZZ_CHECK(csv.Rows[i].Volume.toUInt(&okVolume) == rec.Volume && okVolume);
        FUZZ_CHECK(csv.Rows[i].Value.toUInt(&okValue) == rec.Value && okValue);
        if (i) FUZZ_CHECK(rec.Volume > table[size_t(i - 1)].Volume && rec.Value > table[size_t(i - 1)].Value);
    }

    // Written back and read again: the same rows, on lines 1..n.
    const CsvTable again = ReadCsv(WriteCsv(csv.Rows));
    FUZZ_CHECK(again.ok() && again.Rows == csv.Rows);
    for (int i = 0; i < n; ++i) FUZZ_CHECK(again.Lines[i] == i + 1);

    // Line ends and a byte-order mark change nothing.
    QByteArray crlf = bytes;
    crlf.replace("\n", "\r\n");
    if (crlf.size() <= kMaxCsvBytes) FUZZ_CHECK(sameReading(ReadCsv(crlf), csv));
    if (!bytes.startsWith("\xEF\xBB\xBF") && bytes.size() + 3 <= kMaxCsvBytes)
        FUZZ_CHECK(sameReading(ReadCsv("\xEF\xBB\xBF" + bytes), csv));
    return 0;
}
