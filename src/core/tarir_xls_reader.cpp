// The .xls reader of the tarir import (see tarir_import.h): the first worksheet of a
// workbook of the binary format, version 8 ("Workbook" stream) or 5 ("Book"), read
// from memory. The compound file around it is read by compound_file.h.
//
// The stream is a list of records (type, length, body). The globals substream comes
// first: the BOF, the code page of 8-bit strings, the cell formats (a number in a date
// format reads as the date's text, which is no number), the shared strings (SST, which
// goes on in CONTINUE records) and the sheet list (BOUNDSHEET, with the offset of each
// sheet's own BOF). The first worksheet's cells are then taken from its substream up
// to its EOF. A record is read only within its own length: a record too short for
// what it must hold, or one that runs past the stream's end, makes the file damaged.
// Every walk moves forward at least one record header per step, so it ends within
// the stream, and nothing is kept but what the stream's bytes hold.
#include "tarir_biff.h"
#include "tarir_import.h"
#include "tarir_workbook.h"

#include "uresstr.h"

#include <QDateTime>
#include <QHash>
#include <QStringDecoder>
#include <QVector>

#include <cmath>
#include <cstring>

namespace Tarir {

namespace {

using namespace Biff;

enum class TFault { None, Damaged, Encrypted, NoSheet };

quint32 u16At(const uchar *p) { return quint32(p[0]) | quint32(p[1]) << 8; }
quint32 u32At(const uchar *p) { return u16At(p) | u16At(p + 2) << 16; }

double f64At(const uchar *p)
{
    double v = 0;
    std::memcpy(&v, p, sizeof v);  // little-endian, as the hosts we build for
    return v;
}

struct TRecord {
    quint32 Type = 0;
    qsizetype Body = 0;  // offset of the body in the stream
    qsizetype Len = 0;
    qsizetype Next() const { return Body + Len; }
};

// The record at `at` of `biff`. False at the stream's end; `damaged` set when the
// record's header or body runs past it.
bool recordAt(const QByteArray &biff, qsizetype at, TRecord *r, bool *damaged)
{
    if (at >= biff.size()) return false;
    const auto *p = reinterpret_cast<const uchar *>(biff.constData()) + at;
    if (at + 4 > biff.size()) {
        *damaged = true;
        return false;
    }
    r->Type = u16At(p);
    r->Len = u16At(p + 2);
    r->Body = at + 4;
    if (r->Next() > biff.size()) {
        *damaged = true;
        return false;
    }
    return true;
}

// The encoding of the 8-bit strings of a version 5 workbook by its CODEPAGE; none
// (Latin-1) for the code pages Qt does not know: digits and Latin letters read the
// same in all of them.
QByteArray encodingOf(quint32 codepage)
{
    QByteArray name;
    if (codepage >= 1250 && codepage <= 1258)
        name = "windows-" + QByteArray::number(codepage);
    else if (codepage == 874)
        name = "windows-874";
    else if (codepage >= 437 && codepage <= 869)
        name = "IBM" + QByteArray::number(codepage);
    else if (codepage == 10000 || codepage == 32768)
        name = "macintosh";
    else if (codepage == 32769)
        name = "windows-1252";
    else if (codepage == 932)
        name = "Shift_JIS";
    else if (codepage == 936)
        name = "GBK";
    else if (codepage == 949)
        name = "EUC-KR";
    else if (codepage == 950)
        name = "Big5";
    if (name.isEmpty() || !QStringDecoder(name.constData()).isValid()) return QByteArray();
    return name;
}

// A record's body and the CONTINUE records right after it, read as one. A string's
// characters that go on in the next record start there with a new option byte, whose
// bit 0 says whether they are 16-bit or 8-bit; all else just goes on.
class TContinued {
public:
    TContinued(const QByteArray &biff, const TRecord &first, bool biff8, const QByteArray &encoding)
        : p_(reinterpret_cast<const uchar *>(biff.constData())), biff8_(biff8), encoding_(encoding)
    {
        parts_.append(first);
        TRecord r;
        bool damaged = false;
        for (qsizetype at = first.Next(); recordAt(biff, at, &r, &damaged) && r.Type == kRecContinue; at = r.Next())
            parts_.append(r);
    }
    // Where the records read as one end.
    qsizetype End() const { return parts_.last().Next(); }

    bool AtEnd()
    {
        while (part_ < parts_.size() && pos_ == parts_[part_].Len) next();
        return part_ == parts_.size();
    }
    bool U8(quint32 *v) { return take(1, v); }
    bool U16(quint32 *v) { return take(2, v); }
    bool U32(quint32 *v) { return take(4, v); }
    bool Skip(quint64 n)
    {
        while (n > 0) {
            if (AtEnd()) return false;
            const quint64 k = qMin<quint64>(n, quint64(parts_[part_].Len - pos_));
            pos_ += qsizetype(k);
            n -= k;
        }
        return true;
    }

    // A string of the workbook's own form: version 8, a 16-bit count, an option byte
    // (16-bit characters, formatting runs, phonetic text) and the characters; version
    // 5, a count (8-bit in some records: `shortCount`) and 8-bit characters in the
    // code page.
    bool String(QString *out, bool shortCount = false)
    {
        quint32 chars = 0, options = 0, runs = 0, phonetic = 0;
        if (!(shortCount ? U8(&chars) : U16(&chars))) return false;
        if (!biff8_) return bytes(chars, out);
        if (!U8(&options)) return false;
        if ((options & 0x08) && !U16(&runs)) return false;
        if ((options & 0x04) && !U32(&phonetic)) return false;
        return this->chars(chars, options & 0x01, out) && Skip(quint64(runs) * 4) && Skip(phonetic);
    }

private:
    void next()
    {
        ++part_;
        pos_ = 0;
    }
    const uchar *here() const { return p_ + parts_[part_].Body + pos_; }
    qsizetype left() const { return parts_[part_].Len - pos_; }

    bool take(int n, quint32 *v)
    {
        *v = 0;
        for (int i = 0; i < n; ++i) {
            if (AtEnd()) return false;
            *v |= quint32(*here()) << (8 * i);
            ++pos_;
        }
        return true;
    }

    bool chars(quint32 n, bool wide, QString *out)
    {
        out->clear();
        for (bool first = true; n > 0; first = false) {
            if (!first || left() == 0) {
                // The characters go on in the next record after their option byte.
                if (left() > 0 || part_ + 1 >= parts_.size()) return false;
                next();
                if (left() == 0) return false;
                wide = *here() & 0x01;
                ++pos_;
            }
            const qsizetype width = wide ? 2 : 1;
            const quint32 k = quint32(qMin<qsizetype>(n, left() / width));
            if (wide) {
                for (quint32 i = 0; i < k; ++i) out->append(QChar(char16_t(u16At(here() + 2 * i))));
            } else {
                out->append(QString::fromLatin1(reinterpret_cast<const char *>(here()), k));
            }
            pos_ += qsizetype(k) * width;
            n -= k;
            if (n > 0 && left() > 0) return false;  // half a 16-bit character
        }
        return true;
    }

    bool bytes(quint32 n, QString *out)
    {
        QByteArray b;
        while (n > 0) {
            if (AtEnd()) return false;
            const quint32 k = quint32(qMin<qsizetype>(n, left()));
            b.append(reinterpret_cast<const char *>(here()), k);
            pos_ += k;
            n -= k;
        }
        *out = encoding_.isEmpty() ? QString::fromLatin1(b) : QStringDecoder(encoding_.constData()).decode(b);
        return true;
    }

    const uchar *p_;
    bool biff8_;
    const QByteArray &encoding_;
    QVector<TRecord> parts_;
    qsizetype part_ = 0, pos_ = 0;
};

// A number format's kind: a date, a time of day, both, or neither.
enum TDateKind : int { kNoDate = 0, kDate = 1, kTime = 2 };

// What a number format shows: its date and time parts outside quoted texts, escaped
// characters and bracketed colours or locales ("[h]" of elapsed hours is a time).
int dateKindOf(const QString &format)
{
    bool day = false, month = false, time = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i).toLower();
        if (c == QLatin1Char('"')) {
            i = format.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0) break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = format.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0) break;
            const QString inside = format.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size() &&
                QStringLiteral("hms").contains(inside.at(0)))
                time = true;
            i = end;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            day = true;
        } else if (c == QLatin1Char('m')) {
            month = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        }
    }
    // A lone "m" beside hours or seconds is minutes.
    return (day || (month && !time) ? kDate : kNoDate) | (time ? kTime : kNoDate);
}

// The built-in formats with dates or times (numbers 14..22, 45..47 and the East Asian
// ones).
int builtinDateKind(quint32 format)
{
    if ((format >= 14 && format <= 17) || (format >= 27 && format <= 31) || (format >= 34 && format <= 36) ||
        (format >= 50 && format <= 58))
        return kDate;
    if (format == 22) return kDate | kTime;
    if ((format >= 18 && format <= 21) || format == 32 || format == 33 || (format >= 45 && format <= 47)) return kTime;
    return kNoDate;
}

// A date serial number as text: "2024-05-31", "12:30:00" or both.
QString dateText(double serial, bool from1904, int kind)
{
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return QStringLiteral("#DATE");
    double whole = std::floor(serial);
    qint64 seconds = qint64(std::llround((serial - whole) * 86400.0));
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    // Day 60 of the 1900 system is the 29th of February 1900, which never was.
    const QDate base = from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, whole < 61 ? 31 : 30);
    const QDate date = base.addDays(qint64(whole));
    const QString day = date.toString(Qt::ISODate);
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(Qt::ISODate);
    if ((kind & kDate) && (kind & kTime)) return day + QLatin1Char(' ') + time;
    return (kind & kDate) ? day : time;
}

// The text of a BIFF error code, as the cell shows it.
QString errorCodeText(quint32 code)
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

QString errorCellText(quint32 code) { return msg_tarfile_cell_error() + QStringLiteral(" (") + errorCodeText(code) + QLatin1Char(')'); }

// An RK number: 30 bits of an integer or the high bits of a double, maybe divided by 100.
double rkValue(quint32 rk, bool *integer)
{
    double v = 0;
    *integer = (rk & 0x02) && !(rk & 0x01);
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

class TWorkbookReader {
public:
    TWorkbookReader(const QByteArray &biff, SheetCells *cells)
        : biff_(biff), p_(reinterpret_cast<const uchar *>(biff.constData())), cells_(cells)
    {
    }

    TFault Read()
    {
        qsizetype sheetAt = -1;
        const TFault globals = readGlobals(&sheetAt);
        if (globals != TFault::None) return globals;
        if (sheetAt < 0) return TFault::NoSheet;
        return readSheet(sheetAt);
    }

private:
    TFault readGlobals(qsizetype *sheetAt)
    {
        TRecord r;
        bool damaged = false;
        if (!recordAt(biff_, 0, &r, &damaged) || r.Type != kRecBof || r.Len < 4) return TFault::Damaged;
        biff8_ = u16At(p_ + r.Body) != 0x0500;
        for (qsizetype at = r.Next(); recordAt(biff_, at, &r, &damaged); at = r.Next()) {
            const uchar *b = p_ + r.Body;
            switch (r.Type) {
            case kRecEof: return TFault::None;
            case kRecFilePass: return TFault::Encrypted;  // all that follows is enciphered
            case kRecCodepage:
                if (r.Len < 2) return TFault::Damaged;
                if (!biff8_) encoding_ = encodingOf(u16At(b));
                break;
            case kRecDateMode:
                if (r.Len < 2) return TFault::Damaged;
                date1904_ = u16At(b) == 1;
                break;
            case kRecFormat: {
                if (r.Len < 2) return TFault::Damaged;
                TContinued in(biff_, r, biff8_, encoding_);
                quint32 id = 0;
                QString text;
                if (!in.U16(&id) || !in.String(&text, !biff8_)) return TFault::Damaged;
                formatKinds_.insert(id, dateKindOf(text));
                break;
            }
            case kRecXf:
                if (r.Len < 4) return TFault::Damaged;
                xfFormats_.append(u16At(b + 2));
                break;
            case kRecBoundSheet:
                if (r.Len < 6) return TFault::Damaged;
                if (*sheetAt < 0 && b[5] == 0) *sheetAt = qsizetype(u32At(b));  // the first worksheet
                break;
            case kRecSst: {
                const TFault f = readSst(r);
                if (f != TFault::None) return f;
                break;
            }
            default: break;
            }
        }
        // A globals substream without its EOF: the stream was cut.
        return TFault::Damaged;
    }

    TFault readSst(const TRecord &r)
    {
        TContinued in(biff_, r, true, QByteArray());
        quint32 total = 0, unique = 0;
        if (!in.U32(&total) || !in.U32(&unique)) return TFault::Damaged;
        // The count is a claim: strings are kept as they are read, never more than
        // the records hold.
        for (quint32 i = 0; i < unique && !in.AtEnd(); ++i) {
            QString s;
            if (!in.String(&s)) return TFault::Damaged;
            sst_.append(s);
        }
        return TFault::None;
    }

    TFault readSheet(qsizetype at)
    {
        TRecord r;
        bool damaged = false;
        if (!recordAt(biff_, at, &r, &damaged) || r.Type != kRecBof) return TFault::Damaged;
        int depth = 1;  // a chart within the sheet has its own BOF and EOF
        qint64 stringRow = -1, stringCol = -1;  // a formula whose text result follows
        for (at = r.Next(); recordAt(biff_, at, &r, &damaged); at = r.Next()) {
            if (r.Type == kRecBof) {
                ++depth;
                continue;
            }
            if (r.Type == kRecEof) {
                if (--depth == 0) return TFault::None;
                continue;
            }
            if (depth > 1) continue;
            const uchar *b = p_ + r.Body;
            const auto need = [&r](qsizetype n) { return r.Len >= n; };
            const qint64 row = r.Len >= 4 ? qint64(u16At(b)) + 1 : 0, col = r.Len >= 4 ? u16At(b + 2) : 0;
            switch (r.Type) {
            case kRecNumber:
                if (!need(14)) return TFault::Damaged;
                number(row, col, u16At(b + 4), f64At(b + 6), false);
                break;
            case kRecRk: {
                if (!need(10)) return TFault::Damaged;
                bool integer = false;
                const double v = rkValue(u32At(b + 6), &integer);
                number(row, col, u16At(b + 4), v, integer);
                break;
            }
            case kRecMulRk: {
                // The row, the first column, (format, RK) for each column, the last column.
                if (!need(12) || (r.Len - 6) % 6 != 0) return TFault::Damaged;
                const qsizetype n = (r.Len - 6) / 6;
                for (qsizetype i = 0; i < n; ++i) {
                    bool integer = false;
                    const double v = rkValue(u32At(b + 6 + 6 * i), &integer);
                    number(row, col + i, u16At(b + 4 + 6 * i), v, integer);
                }
                break;
            }
            case kRecLabelSst: {
                if (!need(10)) return TFault::Damaged;
                const quint32 index = u32At(b + 6);
                if (index >= quint32(sst_.size())) return TFault::Damaged;
                cells_->Set(row, col, sst_[qsizetype(index)]);
                break;
            }
            case kRecLabel:
            case kRecRString: {
                if (!need(8)) return TFault::Damaged;
                TContinued in(biff_, r, biff8_, encoding_);
                QString text;
                if (!in.Skip(6) || !in.String(&text)) return TFault::Damaged;
                cells_->Set(row, col, text);
                break;
            }
            case kRecBlank:
            case kRecMulBlank:
                break;  // an empty cell, as one that is not there
            case kRecBoolErr:
                if (!need(8)) return TFault::Damaged;
                cells_->SetNoNumber(row, col, b[7] ? errorCellText(b[6]) : msg_tarfile_cell_bool());
                break;
            case kRecFormula:
                if (!need(20)) return TFault::Damaged;
                stringRow = stringCol = -1;
                formula(row, col, b, &stringRow, &stringCol);
                break;
            case kRecString: {
                if (stringRow < 0) break;
                TContinued in(biff_, r, biff8_, encoding_);
                QString text;
                if (!in.String(&text)) return TFault::Damaged;
                cells_->Set(stringRow, stringCol, text);
                stringRow = stringCol = -1;
                break;
            }
            default: break;  // DIMENSION, ROW, formats, drawings: nothing of the cells' values
            }
        }
        // The stream ends without the sheet's EOF: what was read stands, unless the
        // last record was cut.
        return damaged ? TFault::Damaged : TFault::None;
    }

    // A formula's stored result: a number is the cell's value (one that is no finite
    // number is a formula without a result), a text comes in the STRING record after
    // it, a boolean or an error is a cell that holds no number.
    void formula(qint64 row, qint64 col, const uchar *b, qint64 *stringRow, qint64 *stringCol)
    {
        if (u16At(b + 12) != 0xFFFF) {
            const double v = f64At(b + 6);
            if (std::isfinite(v))
                cells_->Set(row, col, CellNumberText(v));
            else
                cells_->SetNoNumber(row, col, msg_tarfile_cell_formula());
            return;
        }
        switch (b[6]) {
        case 0:  // a text: the STRING record follows
            *stringRow = row;
            *stringCol = col;
            break;
        case 1: cells_->SetNoNumber(row, col, msg_tarfile_cell_bool()); break;
        case 2: cells_->SetNoNumber(row, col, errorCellText(b[8])); break;
        default: break;  // an empty text: an empty cell
        }
    }

    // A number cell in the cell format `xf`: its text, or the date's in a date format.
    void number(qint64 row, qint64 col, quint32 xf, double v, bool integer)
    {
        if (!SheetCells::Wanted(row, col)) return;
        const int kind = dateKind(xf);
        if (kind != kNoDate)
            cells_->Set(row, col, dateText(v, date1904_, kind));
        else
            cells_->Set(row, col, integer ? QString::number(qint64(v)) : CellNumberText(v));
    }

    int dateKind(quint32 xf) const
    {
        if (xf >= quint32(xfFormats_.size())) return kNoDate;
        const quint32 format = xfFormats_[qsizetype(xf)];
        const auto own = formatKinds_.constFind(format);
        return own != formatKinds_.constEnd() ? *own : builtinDateKind(format);
    }

    const QByteArray &biff_;
    const uchar *p_;
    SheetCells *cells_;
    bool biff8_ = true;
    bool date1904_ = false;
    QByteArray encoding_;  // of 8-bit strings, empty: Latin-1
    QVector<QString> sst_;
    QVector<quint32> xfFormats_;     // the number format of each cell format
    QHash<quint32, int> formatKinds_;  // the workbook's own number formats
};

}  // namespace

ImportResult ImportXlsWorkbook(const QByteArray &data, const QString &name)
{
    const CompoundStreams ole = ReadCompound(data);
    if (ole.EncryptedPackage) return ImportError(msg_tarfile_encrypted().arg(name));
    if (ole.Workbook.isEmpty()) return ImportError(msg_tarfile_damaged().arg(name));
    SheetCells cells;
    switch (TWorkbookReader(ole.Workbook, &cells).Read()) {
    case TFault::None: return cells.Import(name);
    case TFault::Encrypted: return ImportError(msg_tarfile_encrypted().arg(name));
    case TFault::NoSheet: return ImportError(msg_tarfile_no_sheet().arg(name));
    case TFault::Damaged: break;
    }
    return ImportError(msg_tarfile_damaged().arg(name));
}

ImportResult ImportXlsBytes(const QByteArray &data, const QString &nameForMessages)
{
    const QString name = ImportFileName(nameForMessages);
    ImportResult refused;
    if (SizeRefused(data, name, &refused)) return refused;
    if (!IsCompoundFile(data)) return ImportError(msg_tarfile_foreign().arg(name));
    return ImportXlsWorkbook(data, name);
}

} // namespace Tarir
