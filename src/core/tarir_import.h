// Importing a tarir table from a file the engineer names on the Tarir page or gives
// fls-cli: a workbook (.xls or .xlsx, told apart by the file's first bytes, not its
// name) or a CSV table. From a workbook the first worksheet is read: row 1 is the
// header, column A is ignored, columns B and C of rows 2..129 carry the volume and the
// sensor value as text. The rows end at the first row whose B or C is empty; more than
// kMaxRows rows are cut. The texts are not checked here: a table write checks them.
// A file is taken whole or refused with a message that names it; hostile files (zip
// bombs, damaged containers) are refused within bounded time and memory.
#pragma once

#include "tarir_table.h"

#include <QByteArray>
#include <QString>

namespace Tarir {

struct ImportResult {
    TableRows Rows;
    QString Error;  // empty on success; names the file
    bool ok() const { return Error.isEmpty(); }
};

// Files larger than this are refused before they are read.
constexpr qint64 kMaxImportBytes = 16 * 1024 * 1024;
// The most a workbook's zip entry may unpack to.
constexpr qint64 kMaxZipEntryBytes = 32 * 1024 * 1024;

// The file at `path`: an OLE2 compound file is an .xls workbook (or an encrypted
// .xlsx), a zip an .xlsx workbook; else a name ending in .csv or .txt is a CSV table
// (ReadCsv); anything else is refused as foreign.
ImportResult ImportTable(const QString &path);

// Whether a file beginning with `head` (its first 8 bytes will do) is read as a
// workbook by ImportTable, whatever its name.
bool IsWorkbook(const QByteArray &head);

// The readers on bytes already in memory; `nameForMessages` is the file named in an
// error. The .xls reader writes the bytes to a temporary file for the .xls library.
ImportResult ImportXlsBytes(const QByteArray &data, const QString &nameForMessages);
ImportResult ImportXlsxBytes(const QByteArray &data, const QString &nameForMessages);

// A number cell as text: the shortest decimal form that reads back as the same
// value; integral values without a fraction ("12", not "12.0").
QString CellNumberText(double v);

} // namespace Tarir
