// What the .xls and .xlsx readers of the tarir import (tarir_import.h) share: the
// cells the table is taken from, the container checks and the error results.
#pragma once

#include "tarir_import.h"

namespace Tarir {

// Columns B and C of sheet rows 2..130 as a reader finds them, turned into rows. Row
// 130 is read only to tell a table of more than kMaxRows rows.
class SheetCells {
public:
    static constexpr int kFirstRow = 2;  // 1-based sheet row of data row 1
    static constexpr int kLastRow = kFirstRow + kMaxRows - 1;
    static constexpr int kOverflowRow = kLastRow + 1;

    // Whether the cell at the 1-based sheet row and 0-based column (A = 0) is one
    // the table is taken from.
    static bool Wanted(qint64 row, qint64 col)
    {
        return row >= kFirstRow && row <= kOverflowRow && (col == 1 || col == 2);
    }
    // Keeps the text of a wanted cell; other cells are ignored.
    void Set(qint64 row, qint64 col, const QString &text);
    // A wanted cell that is there but holds no number: why (a boolean, an error, a
    // formula without a stored result).
    void SetNoNumber(qint64 row, qint64 col, const QString &why);
    // The rows, or the error of the file `name`:
    // - the table ends at the first row whose B or C is empty (trimmed of the
    //   characters below code 33, blanks and control characters);
    // - a cell of the table that holds no number, or a text that is not a whole number
    //   the sensor can keep (ParseCell, volumes below 60000), refuses the file naming
    //   the cell ("C3");
    // - a table that goes on past kMaxRows rows, or has no row at all, is refused.
    ImportResult Import(const QString &name) const;

private:
    struct CellValue {
        QString Text;
        QString NoNumber;  // non-empty: present, but no number
    };
    CellValue cells_[kMaxRows + 1][2];
};

// The first bytes of an OLE2 compound file (.xls, encrypted .xlsx) and of a zip (.xlsx).
bool IsCompoundFile(const QByteArray &data);
bool IsZip(const QByteArray &data);
// What a compound file holds: an "EncryptedPackage" stream (a password-protected
// .xlsx), and the BIFF stream of an .xls ("Workbook", or "Book" of older files).
struct CompoundStreams {
    bool Opened = false;  // false: not a compound file, or one too damaged to open
    bool EncryptedPackage = false;
    QByteArray Workbook;  // empty if there is none or it cannot be read whole
};
CompoundStreams ReadCompound(const QByteArray &data);
bool IsEncryptedPackage(const QByteArray &data);

// The file name as messages show it, and an error result with a message.
QString ImportFileName(const QString &path);
ImportResult ImportError(const QString &message);
// The size checks every file passes first: empty, too large.
bool SizeRefused(const QByteArray &data, const QString &name, ImportResult *result);

// The bytes of an .xls workbook (a compound file) named `name` in messages.
ImportResult ImportXlsWorkbook(const QByteArray &data, const QString &name);

} // namespace Tarir
