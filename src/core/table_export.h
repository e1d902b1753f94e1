// A volume table in the forms fleet tracking platforms take it: X/Y CSV with a chosen
// separator and decimal mark, whitespace "X Y" text, JSON pairs, and X/a/b segments
// (for each segment, litres = a·X + b from its X up, reproducing every row exactly).
// X is the sensor's value (N or F), Y the litres. Where the format has room, a header
// names the sensor's serial number, the table's checksum and its date.
#pragma once

#include "tarir_table.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace TableExport {

enum class Format { XyCsv, XyText, Json, Segments };

// "xy-csv", "xy-text", "json", "segments"; nullopt for another name.
std::optional<Format> FormatByName(const QString &name);
const char *FormatName(Format f);

struct Options {
    Format Kind = Format::XyCsv;
    QChar Separator = QLatin1Char(';');  // xy-csv only
    QChar Decimal = QLatin1Char('.');    // every format but json (always '.')
    QString Serial;                       // the sensor's serial number; empty: not named
    QDate Date;                           // the table's date; null: not named
};

// One X/a/b segment: from X on, litres = A·X + B.
struct Segment {
    double X = 0;
    double A = 0;
    double B = 0;
};
// The segments through every pair of neighbouring rows (n rows give n - 1 segments;
// the last one also holds past the last row). Rows must be values (CheckCells).
QVector<Segment> Segments(const Tarir::TableRows &rows);

// The file's bytes (UTF-8, LF line ends), or an empty array and `error` when the rows
// are not a table (a cell that is not a value, fewer than two rows) or the separator
// is the decimal mark.
QByteArray Export(const Tarir::TableRows &rows, const Options &options, QString *error);

} // namespace TableExport
