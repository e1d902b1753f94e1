// What the .xls and .xlsx readers of the tarir import (tarir_import.h) share: the
// cells the table is taken from, the container checks and the error results.
#pragma once

#include "tarir_import.h"

namespace Tarir {

// Columns B and C of sheet rows 2..129 as a reader finds them, turned into rows.
class TSheetCells {
public:
    static constexpr int kFirstRow = 2;  // 1-based sheet row of data row 1
    static constexpr int kLastRow = kFirstRow + kMaxRows - 1;

    // Whether the cell at the 1-based sheet row and 0-based column (A = 0) is one
    // the table is taken from.
    static bool Wanted(qint64 row, qint64 col) { return row >= kFirstRow && row <= kLastRow && (col == 1 || col == 2); }
    // Keeps the text of a wanted cell; other cells are ignored.
    void Set(qint64 row, qint64 col, const QString &text);
    // The rows up to the first whose B or C is empty; every text trimmed of the
    // characters below code 33 (blanks and control characters).
    TRows Rows() const;

private:
    QString cells_[kMaxRows][2];
};

// The first bytes of an OLE2 compound file (.xls, encrypted .xlsx) and of a zip (.xlsx).
bool IsCompoundFile(const QByteArray &data);
bool IsZip(const QByteArray &data);
// What a compound file holds: an "EncryptedPackage" stream (a password-protected
// .xlsx), and the BIFF stream of an .xls ("Workbook", or "Book" of older files).
struct TCompound {
    bool Opened = false;  // false: not a compound file, or one too damaged to open
    bool EncryptedPackage = false;
    QByteArray Workbook;  // empty if there is none or it cannot be read whole
};
TCompound ReadCompound(const QByteArray &data);
bool IsEncryptedPackage(const QByteArray &data);

// The file name as messages show it, and an error result with a message.
QString ImportFileName(const QString &path);
TImport ImportError(const QString &message);
// The size checks every file passes first: empty, too large.
bool SizeRefused(const QByteArray &data, const QString &name, TImport *result);

// An .xls workbook already on disk at `path` whose bytes are `data`.
TImport ImportXlsFile(const QString &path, const QByteArray &data, const QString &name);

} // namespace Tarir
