// The tarir (volume) table as the Tarir page and fls-cli handle it: rows of text as
// typed or read from a file, the checks a table passes before it goes to the sensor,
// the blocks of four records it crosses the wire in, the rule that turns the blocks
// read back into rows, the CSV form of a table, and the live level the page shows
// while a tank is filled (N and F from the raw frequency, and the stability of the
// last five readings).
#pragma once

#include "UDUTCmd.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

namespace Tarir {

constexpr int kMaxRows = 128;
constexpr int kBlockRecords = 4;
// A record read back whose volume is this or more is unused (the sensor's filler is
// 0xFFFF).
constexpr quint16 kUnusedVolume = 60000;

using TableRecords = std::array<TTarirLine, 128>;

// Number of blocks of four records that carry n records.
int BlockCount(int n);

// One data row as text: the grid's volume (litres) and sensor value (N or F) columns.
struct TableRow {
    QString Volume;
    QString Value;
    bool operator==(const TableRow &o) const { return Volume == o.Volume && Value == o.Value; }
};
using TableRows = QVector<TableRow>;

// What is wrong with one cell.
enum class CellFault {
    None,
    Empty,      // nothing typed
    NotNumber,  // not a plain decimal integer (sign, fraction, letters)
    TooLarge,   // above 65535: does not fit the sensor's 16-bit field
    VolumeTooLarge,  // a volume of kUnusedVolume or more: the sensor would read it back as unused
};
// A cell's value: decimal digits only, blanks around them ignored, 0..65535.
CellFault ParseCell(const QString &text, quint16 *value);
// Why a cell is not a value, as a reader is told ("пустое значение", ...).
QString CellFaultText(CellFault f);

// Result of the checks before a write.
struct TableCheck {
    enum Kind {
        Ok,
        BadCount,  // no rows, or more than kMaxRows
        Syntax,    // a cell that is not a value (Fault says why)
        Order,     // a volume or value that does not strictly increase
    } Kind = Ok;
    int Row = 0;  // the offending data row, 1-based (0: none)
    int Col = 0;  // 1 volume, 2 value (0: none)
    CellFault Fault = CellFault::None;
    bool ok() const { return Kind == Ok; }
};

// The checks of a write, in their order: the number of rows (1..128); every cell row
// by row, the volume before the value; then each pair against the one before it, the
// volume before the value, both strictly increasing. On success `table` holds the
// rows, followed by unused records (0xFFFF) up to 128; on failure its content is
// unspecified. `table` may be null to check only.
TableCheck CheckRows(const TableRows &rows, TableRecords *table);
// The cell checks of a write without the order: the number of rows (1..128), then the
// first cell, row by row and the volume before the value, that is not a value or is a
// volume of kUnusedVolume or more (Kind Syntax with Row, Col and Fault). The rows of a table that passes can be written to
// a file as numbers.
TableCheck CheckCells(const TableRows &rows);

// Why a table did not pass: "Строка 3, столбец 1: объем должен возрастать" (the data
// row and column of the check), or the count's text; empty for a table that passed.
QString CheckText(const TableCheck &check);

// A block of four records just read from the sensor, starting at `start`, applied to
// the rows: a record whose volume is kUnusedVolume or more is skipped; any other makes
// the row count exactly its index + 1 (rows beyond are dropped, missing rows added
// empty) and fills that row.
void ApplyReadBlock(TableRows &rows, const TableRecords &table, int start);

// ---------------------------------------------------------------- CSV

// A table file read: the rows, the file line of each row, or the first error.
struct CsvTable {
    TableRows Rows;
    QVector<int> Lines;  // 1-based file line of each row
    QString Error;       // empty when the file was taken; names the line (and column)
    int ErrorLine = 0;
    int ErrorColumn = 0;
    bool ok() const { return Error.isEmpty(); }
};
// Files larger than this are refused before they are read.
constexpr qint64 kMaxCsvBytes = 64 * 1024;
// UTF-8 text (a byte-order mark is allowed); fields separated by ';' or ',' (the first
// line that holds a ';' decides: then ';', else ','); an optional header line (a
// first line neither of whose fields is a number); blank lines are skipped; fields may
// be quoted. Each line carries the volume and the value; empty fields after them are
// allowed. The rows pass the checks of a write (CheckRows), so a file that is read is
// a table the sensor takes.
//
// With CsvRules::Points the rows are a table to work on rather than one to send: each
// cell must still be a value (a volume below kUnusedVolume), but the order is not
// checked (a noisy table to be smoothed may fall) and up to kMaxPointRows rows are
// taken (a long run to be resampled).
enum class CsvRules { Table, Points };
constexpr int kMaxPointRows = 2048;
CsvTable ReadCsv(const QByteArray &data, CsvRules rules = CsvRules::Table);
// One "volume;value" line per row, without a header.
QByteArray WriteCsv(const TableRows &rows);

// The table's checksum, as its certificate and fls-cli tarir-read print it: CRC-32
// (the polynomial of zlib and Ethernet) over WriteCsv(rows) of the rows as numbers
// (blanks around a cell dropped), so a table read back from the sensor gives the
// checksum of the table that was written. Shown as eight upper-case hex digits.
quint32 TableChecksum(const TableRows &rows);
QString ChecksumText(quint32 crc);

// ---------------------------------------------------------------- live level

struct LevelCodes {
    quint16 N = 2048;
    quint16 F = 1000;
};
// N and F computed from the raw measuring frequency and the two calibration
// frequencies (the frequency falls as the tank fills). Without both points calibrated
// (calibState 3) the result is N 2048, F 1000. A raw frequency 1 % or more above the
// empty point gives 20/20, 2 % or more below the full point 5000/Fmax + 50, below half
// the full point 6000/Fmax + 100; inside the range
//   N = trunc((E / f - 1) / (E / U - 1) * 4065 + 30)
//   F = round(round((N - 30) * 100 * (Fmax - 30) / 4065) / 100) + 30
// with the product taken as an unsigned 32-bit number and both roundings to the even
// neighbour. Calibration points that do not fall (E <= U) give 2048/1000 as well.
LevelCodes LiveLevel(quint32 raw, quint8 calibState, quint32 emptyFreq, quint32 fullFreq, quint16 freqOutMax);

// Whether LiveLevel can compute a level from these points: both calibrated, and the
// full tank's frequency below the empty tank's. Otherwise its 2048/1000 is no level.
bool LevelComputable(quint8 calibState, quint32 emptyFreq, quint32 fullFreq);

// The last five raw frequencies. The level counts as stable when every one of them is
// within mean div 5000 of their mean (sum and mean as unsigned 32-bit). It starts
// with zeros, so it is unstable until five readings have come in; Full() says when
// they have (since the start or the last Reset), and so whether Stable() is known.
class FreqRing {
public:
    void Push(quint32 raw);
    bool Stable() const;
    bool Full() const { return count_ >= int(ring_.size()); }
    void Reset() { *this = FreqRing(); }

private:
    std::array<quint32, 5> ring_{};
    int pos_ = 0;
    int count_ = 0;
};

} // namespace Tarir
