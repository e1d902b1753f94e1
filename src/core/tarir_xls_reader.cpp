// The .xls reader of the tarir import (see tarir_import.h): the first worksheet of a
// BIFF workbook read with libfreexl, which works on a file on disk.
#include "tarir_biff.h"
#include "tarir_import.h"
#include "tarir_workbook.h"

#include "uresstr.h"

#include <QFile>
#include <QSet>
#include <QVector>
#include <QTemporaryFile>

#include <freexl.h>

#include <cmath>
#include <cstring>

namespace Tarir {

namespace {

// Closes the workbook however the reading ends (freexl wants a close after a failed
// open too).
struct TXlsHandle {
    const void *h = nullptr;
    ~TXlsHandle()
    {
        if (h) freexl_close(h);
    }
};

bool passwordProtected(const void *h)
{
    unsigned int info = 0;
    return freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED;
}

// A cell as text; false when the workbook cannot give it.
bool cellText(const void *h, unsigned row, unsigned short col, QString *text)
{
    FreeXL_CellValue v;
    const int rc = freexl_get_cell_value(h, row, col, &v);
    if (rc == FREEXL_ILLEGAL_CELL_ROW_COL) {
        text->clear();
        return true;
    }
    if (rc != FREEXL_OK) return false;
    switch (v.type) {
    case FREEXL_CELL_INT:
        *text = QString::number(v.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        *text = CellNumberText(v.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        *text = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
        break;
    default:  // FREEXL_CELL_NULL (booleans and errors read as empty too)
        text->clear();
        break;
    }
    return true;
}

// libfreexl reads every sheet when it opens a workbook and sets aside a cell for
// every row and column each sheet's DIMENSION record claims, and a slot for every
// string the SST record counts; it takes a record shorter than it expects with what
// its buffer held before. A few bytes of a hostile file would have it take
// gigabytes. So the BIFF stream is walked first, record by record, from its start
// and from every sheet's offset (BOUNDSHEET) to the sheet's EOF record, as freexl
// walks it, and such claims are refused.
constexpr quint64 kMaxXlsCells = 1u << 20;
constexpr qint64 kMaxXlsRecordSteps = 4 * 1024 * 1024;

bool withinFreexlLimits(const QByteArray &biff)
{
    const auto *p = reinterpret_cast<const quint8 *>(biff.constData());
    const qsizetype size = biff.size();
    const auto u16 = [p](qsizetype at) { return quint32(p[at] | (p[at + 1] << 8)); };
    const auto u32 = [&u16](qsizetype at) { return u16(at) | (u16(at + 2) << 16); };
    quint64 cells = 0;
    qint64 steps = 0;
    QVector<qsizetype> starts{0};
    QSet<qsizetype> seen;
    for (int i = 0; i < starts.size(); ++i) {
        if (seen.contains(starts[i])) continue;
        seen.insert(starts[i]);
        for (qsizetype at = starts[i]; at + 4 <= size;) {
            if (++steps > kMaxXlsRecordSteps) return false;
            const quint32 type = u16(at), len = u16(at + 2);
            const qsizetype body = at + 4;
            if (body + len > size) break;
            if (type == Biff::kRecEof) break;  // EOF of the substream
            if (type == Biff::kRecDimensions || type == Biff::kRecDimensionsOld) {
                // DIMENSION: 32-bit rows (14 bytes) or 16-bit ones (10 bytes; 8 in the oldest files)
                quint64 rows = 0, cols = 0;
                if (type == Biff::kRecDimensions && len == 14) {
                    rows = u32(body + 4);
                    cols = u16(body + 10);
                } else if ((type == Biff::kRecDimensions && len == 10) || (type == Biff::kRecDimensionsOld && len == 8)) {
                    rows = u16(body + 2);
                    cols = u16(body + 6);
                } else {
                    return false;
                }
                cells += rows * cols;
                if (cells > kMaxXlsCells) return false;
            } else if (type == Biff::kRecSst) {  // SST: the number of distinct strings, each at least 3 bytes
                if (len < 8 || u32(body + 4) > quint64(size) / 3 + 1) return false;
            } else if (type == Biff::kRecBoundSheet) {  // BOUNDSHEET: where a sheet's records start
                if (len < 4) return false;
                starts.append(qsizetype(u32(body)));
            }
            at = body + len;
        }
    }
    return true;
}

// The text of a BIFF error code, as the cell shows it.
QString errorCodeText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#?");
    }
}

QString errorCellText(quint8 code) { return msg_tarfile_cell_error() + QStringLiteral(" (") + errorCodeText(code) + QLatin1Char(')'); }

// libfreexl gives a formula cell, a boolean and an error as an empty cell. An empty
// cell ends the table, so such a cell would cut it short unseen. The first worksheet's
// records are walked for them: a formula's stored number is the cell's value (a
// formula that gave a text takes the STRING record after it), a boolean, an error or
// a formula that gave one of them is a cell that holds no number.
void formulaCells(const QByteArray &biff, TSheetCells *cells)
{
    const auto *p = reinterpret_cast<const quint8 *>(biff.constData());
    const qsizetype size = biff.size();
    const auto u16 = [p](qsizetype at) { return quint32(p[at] | (p[at + 1] << 8)); };
    const auto u32 = [&u16](qsizetype at) { return u16(at) | (u16(at + 2) << 16); };

    // The first BOUNDSHEET of a worksheet (type 0) says where its records start.
    qsizetype sheetAt = -1;
    for (qsizetype at = 0; at + 4 <= size;) {
        const quint32 type = u16(at), len = u16(at + 2);
        const qsizetype body = at + 4;
        if (body + len > size || type == Biff::kRecEof) break;
        if (type == Biff::kRecBoundSheet && len >= 6 && p[body + 5] == 0) {
            sheetAt = qsizetype(u32(body));
            break;
        }
        at = body + len;
    }
    if (sheetAt < 0) return;

    qint64 stringRow = -1, stringCol = -1;  // a formula whose text result follows
    qint64 steps = 0;
    for (qsizetype at = sheetAt; at + 4 <= size && ++steps <= kMaxXlsRecordSteps;) {
        const quint32 type = u16(at), len = u16(at + 2);
        const qsizetype body = at + 4;
        if (body + len > size || type == Biff::kRecEof) break;
        if (type == Biff::kRecFormula && len >= 20) {
            const qint64 row = qint64(u16(body)) + 1, col = u16(body + 2);
            stringRow = stringCol = -1;
            if (u16(body + 12) != 0xFFFF) {  // the result is a number
                double v = 0;
                std::memcpy(&v, p + body + 6, sizeof v);
                if (std::isfinite(v))
                    cells->Set(row, col, CellNumberText(v));
                else
                    cells->SetNoNumber(row, col, msg_tarfile_cell_formula());
            } else {
                switch (p[body + 6]) {
                case 0:  // a text: the STRING record follows
                    stringRow = row;
                    stringCol = col;
                    break;
                case 1: cells->SetNoNumber(row, col, msg_tarfile_cell_bool()); break;
                case 2: cells->SetNoNumber(row, col, errorCellText(p[body + 8])); break;
                default: break;  // an empty text: an empty cell
                }
            }
        } else if (type == Biff::kRecString && stringRow >= 0 && len >= 3) {
            const int chars = int(u16(body));
            const bool wide = p[body + 2] & 0x01;
            const qsizetype need = 3 + qsizetype(chars) * (wide ? 2 : 1);
            if (need <= len) {
                QString text;
                if (wide)
                    text = QString::fromUtf16(reinterpret_cast<const char16_t *>(p + body + 3), chars);
                else
                    text = QString::fromLatin1(reinterpret_cast<const char *>(p + body + 3), chars);
                cells->Set(stringRow, stringCol, text);
            }
            stringRow = stringCol = -1;
        } else if (type == Biff::kRecBoolErr && len >= 8) {
            const qint64 row = qint64(u16(body)) + 1, col = u16(body + 2);
            cells->SetNoNumber(row, col, p[body + 7] ? errorCellText(p[body + 6]) : msg_tarfile_cell_bool());
        }
        at = body + len;
    }
}

}  // namespace

TImport ImportXlsFile(const QString &path, const QByteArray &data, const QString &name)
{
    const TCompound ole = ReadCompound(data);
    if (ole.EncryptedPackage) return ImportError(msg_tarfile_encrypted().arg(name));
    if (ole.Workbook.isEmpty()) return ImportError(msg_tarfile_damaged().arg(name));
    if (!withinFreexlLimits(ole.Workbook)) return ImportError(msg_tarfile_too_large().arg(name));
    const QByteArray native = QFile::encodeName(path);

    TXlsHandle xls;
    if (freexl_open(native.constData(), &xls.h) != FREEXL_OK) {
        // A workbook freexl cannot read may still say it is password-protected.
        TXlsHandle info;
        if (freexl_open_info(native.constData(), &info.h) == FREEXL_OK && passwordProtected(info.h))
            return ImportError(msg_tarfile_encrypted().arg(name));
        return ImportError(msg_tarfile_damaged().arg(name));
    }
    if (passwordProtected(xls.h)) return ImportError(msg_tarfile_encrypted().arg(name));

    unsigned int sheets = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return ImportError(msg_tarfile_damaged().arg(name));
    if (sheets == 0) return ImportError(msg_tarfile_no_sheet().arg(name));
    if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK) return ImportError(msg_tarfile_damaged().arg(name));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xls.h, &rows, &cols) != FREEXL_OK)
        return ImportError(msg_tarfile_damaged().arg(name));

    TSheetCells cells;
    for (unsigned r = TSheetCells::kFirstRow - 1; r < rows && r < unsigned(TSheetCells::kOverflowRow); ++r) {
        for (unsigned short c = 1; c <= 2 && c < cols; ++c) {
            QString text;
            if (!cellText(xls.h, r, c, &text)) return ImportError(msg_tarfile_damaged().arg(name));
            cells.Set(qint64(r) + 1, c, text);
        }
    }
    formulaCells(ole.Workbook, &cells);
    return cells.Import(name);
}

TImport ImportXlsBytes(const QByteArray &data, const QString &nameForMessages)
{
    const QString name = ImportFileName(nameForMessages);
    TImport refused;
    if (SizeRefused(data, name, &refused)) return refused;
    if (!IsCompoundFile(data)) return ImportError(msg_tarfile_foreign().arg(name));
    QTemporaryFile file;
    if (!file.open() || file.write(data) != data.size() || !file.flush())
        return ImportError(msg_tarfile_open_err().arg(name, file.errorString()));
    return ImportXlsFile(file.fileName(), data, name);
}

} // namespace Tarir
