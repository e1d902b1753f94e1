// The tarir table's checks, blocks, CSV form and live level (see tarir_table.h).
#include "tarir_table.h"

#include "uresstr.h"

#include <QStringDecoder>
#include <QStringList>

#include <cmath>

namespace Tarir {

// Rounds up, so a partly filled block counts: 4 records need (4 + 3) / 4 = 1 block, 5 need 2.
int BlockCount(int n) { return n <= 0 ? 0 : (n + kBlockRecords - 1) / kBlockRecords; }

CellFault ParseCell(const QString &text, quint16 *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return CellFault::Empty;
    quint32 v = 0;
    for (QChar c : t) {
        // Compares against '0'..'9' and not by Unicode class, so digits of other scripts are
        // refused and the subtraction below stays within 0..9.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return CellFault::NotNumber;
        v = v * 10 + quint32(c.unicode() - '0');
        // The first fault met from the left wins: "70000x" is TooLarge, since the fifth digit
        // already passes 65535 and the 'x' is never read.
        if (v > 0xFFFF) return CellFault::TooLarge;  // stops before the number can overflow
    }
    if (value) *value = quint16(v);
    return CellFault::None;
}

TableCheck CheckCells(const TableRows &rows)
{
    TableCheck r;
    const int n = rows.size();
    // The count is tested first, and its failure leaves Row and Col at 0 because no cell is to
    // blame.
    if (n < 1 || n > kMaxRows) {
        r.Kind = TableCheck::BadCount;
        return r;
    }
    for (int i = 0; i < n; ++i) {
        for (int col = 1; col <= 2; ++col) {
            quint16 v = 0;
            CellFault f = ParseCell(col == 1 ? rows[i].Volume : rows[i].Value, &v);
            // The limit is for volumes only: 60000 is a good sensor value, but as a volume
            // ApplyReadBlock would skip it on reading back.
            if (f == CellFault::None && col == 1 && v >= kUnusedVolume) f = CellFault::VolumeTooLarge;
            if (f != CellFault::None) {
                r.Kind = TableCheck::Syntax;
                r.Row = i + 1;
                r.Col = col;
                r.Fault = f;
                return r;
            }
        }
    }
    return r;
}

TableCheck CheckRows(const TableRows &rows, TableRecords *table)
{
    TableCheck r = CheckCells(rows);
    if (!r.ok()) return r;
    const int n = rows.size();
    TableRecords local;
    // The order check below needs the parsed numbers even when the caller wants no table, so they
    // then go to the local one.
    TableRecords &t = table ? *table : local;
    t.fill(TTarirLine{});
    for (int i = 0; i < n; ++i) {
        // The results can be ignored: CheckCells has just parsed the same cells without a fault.
        ParseCell(rows[i].Volume, &t[size_t(i)].Volume);
        ParseCell(rows[i].Value, &t[size_t(i)].Value);
    }
    for (int i = 1; i < n; ++i) {
        const TTarirLine &a = t[size_t(i - 1)];
        const TTarirLine &b = t[size_t(i)];
        // Equal neighbours fail too, and the later row of the pair is blamed: volumes 10, 20, 20
        // give row 3. If both columns fail, the volume is reported.
        if (b.Volume <= a.Volume || b.Value <= a.Value) {
            r.Kind = TableCheck::Order;
            r.Row = i + 1;
            r.Col = b.Volume <= a.Volume ? 1 : 2;
            return r;
        }
    }
    return r;
}

QString CheckText(const TableCheck &check)
{
    switch (check.Kind) {
    case TableCheck::Ok: return QString();
    case TableCheck::BadCount: return msg_dutcmd_tbl_fail();
    case TableCheck::Syntax: return msg_tarcsv_at_cell().arg(check.Row).arg(check.Col).arg(CellFaultText(check.Fault));
    case TableCheck::Order:
        return msg_tarcsv_at_cell().arg(check.Row).arg(check.Col).arg(check.Col == 1 ? msg_tarcsv_volume_order()
                                                                                     : msg_tarcsv_value_order());
    }
    return QString();
}

void ApplyReadBlock(TableRows &rows, const TableRecords &table, int start)
{
    for (int i = 0; i < kBlockRecords; ++i) {
        const int rec = start + i;
        if (rec < 0 || rec >= kMaxRows) return;
        const TTarirLine &l = table[size_t(rec)];
        // A skipped record changes neither the count nor a row already there; a block of unused
        // records leaves the rows as they were.
        if (l.Volume >= kUnusedVolume) continue;
        // Resizing both grows and cuts: record 2 applied to five rows leaves three. With blocks
        // applied from the start upwards, the last used record thus settles the final count.
        rows.resize(rec + 1);
        rows[rec] = {QString::number(l.Volume), QString::number(l.Value)};
    }
}

// ---------------------------------------------------------------- CSV

QString CellFaultText(CellFault f)
{
    switch (f) {
    case CellFault::Empty: return msg_tarcsv_empty_cell();
    case CellFault::TooLarge: return msg_tarcsv_too_large();
    case CellFault::VolumeTooLarge: return msg_tarcsv_volume_too_large();
    default: return msg_tarcsv_not_number();
    }
}

namespace {

// The fields of one line: a field may be quoted ("" inside quotes is one quote, and a
// separator inside quotes belongs to the field); blanks around a field are dropped.
QStringList splitFields(const QString &line, QChar sep)
{
    QStringList fields;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote opens wherever it stands in the field, and one left unclosed takes in the
            // separators up to the end of the line. "1;2";3 gives the fields 1;2 and 3.
            quoted = true;
        } else if (c == sep) {
            fields << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no separator after it, so it is added here even when empty: "5;" gives
    // two fields, the second empty.
    fields << cur.trimmed();
    return fields;
}

CsvTable failAt(int line, int column, const QString &reason)
{
    // Starts from a new table, so a refused file hands back no rows, not even those read before
    // the fault. Column 0 stands for the line as a whole.
    CsvTable r;
    r.ErrorLine = line;
    r.ErrorColumn = column;
    r.Error = column ? msg_tarcsv_at_cell().arg(line).arg(column).arg(reason) : msg_tarcsv_at_line().arg(line).arg(reason);
    return r;
}

} // namespace

CsvTable ReadCsv(const QByteArray &data, CsvRules rules)
{
    if (data.size() > kMaxCsvBytes) {
        CsvTable r;
        r.Error = msg_tarcsv_too_big();
        return r;
    }
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);

    CsvTable out;
    // Splitting before decoding works because the byte 0x0A never occurs inside a multi-byte UTF-8
    // character. Empty pieces are kept, so i + 1 is the true file line; a quoted field cannot run
    // over a line end.
    const QList<QByteArray> lines = bytes.split('\n');
    QChar sep;
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QByteArray raw = lines[i];
        if (raw.endsWith('\r')) raw.chop(1);
        // A new decoder for each line ties hasError() to this line alone, so the message can name
        // it.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(raw);
        if (utf8.hasError()) return failAt(lineNo, 0, msg_tarcsv_not_utf8());
        if (text.trimmed().isEmpty()) continue;
        // Settled once, by the first line that is not blank, header or not. "1,5;20" there splits
        // at ';', and its "1,5" is later refused as a cell.
        if (sep.isNull()) sep = text.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
        // Empty fields are dropped from the end only down to two: "10;20;;" is accepted, while
        // "10;" keeps its empty second field so that the cell check can point at column 2.
        QStringList fields = splitFields(text, sep);
        while (fields.size() > 2 && fields.last().isEmpty()) fields.removeLast();
        if (fields.size() != 2) return failAt(lineNo, 0, msg_tarcsv_two_fields());
        if (first) {
            // Cleared whether or not the line proves to be a header, so a later line of words is a
            // faulty row. One number is enough to make the first line a row: "abc;20" is refused
            // at column 1.
            first = false;
            // A header names the columns: neither field is a number.
            if (ParseCell(fields[0], nullptr) != CellFault::None && ParseCell(fields[1], nullptr) != CellFault::None)
                continue;
        }
        out.Rows.push_back({fields[0], fields[1]});
        // Lines grows in step with Rows; the checks below turn a row index into a file line
        // through it, which blank lines and a header would otherwise shift.
        out.Lines.push_back(lineNo);
        // Tested as rows arrive, so reading stops at the first one too many and the message names
        // its line.
        if (out.Rows.size() > (rules == CsvRules::Points ? kMaxPointRows : kMaxRows))
            return failAt(lineNo, 0, msg_dutcmd_tbl_fail());
    }
    if (out.Rows.isEmpty()) {
        CsvTable r;
        r.Error = msg_tarcsv_no_rows();
        return r;
    }
    if (rules == CsvRules::Points) {
        // Points rows skip CheckRows, which would refuse more than kMaxRows rows or a falling
        // pair, so the cell checks are repeated here with the same volume limit.
        for (int i = 0; i < out.Rows.size(); ++i) {
            quint16 v = 0;
            CellFault f = ParseCell(out.Rows[i].Volume, &v);
            if (f == CellFault::None && v >= kUnusedVolume) f = CellFault::VolumeTooLarge;
            if (f != CellFault::None) return failAt(out.Lines[i], 1, CellFaultText(f));
            f = ParseCell(out.Rows[i].Value, nullptr);
            if (f != CellFault::None) return failAt(out.Lines[i], 2, CellFaultText(f));
        }
    }
    const TableCheck c = rules == CsvRules::Points ? TableCheck{} : CheckRows(out.Rows, nullptr);
    if (c.Kind == TableCheck::Syntax) return failAt(out.Lines[c.Row - 1], c.Col, CellFaultText(c.Fault));
    if (c.Kind == TableCheck::Order)
        return failAt(out.Lines[c.Row - 1], c.Col, c.Col == 1 ? msg_tarcsv_volume_order() : msg_tarcsv_value_order());
    // Only the count is left, and it was checked above.
    for (TableRow &r : out.Rows) {
        r.Volume = r.Volume.trimmed();
        r.Value = r.Value.trimmed();
    }
    return out;
}

QByteArray WriteCsv(const TableRows &rows)
{
    QByteArray out;
    // TableChecksum runs over these very bytes: another separator or line end would change the
    // checksum of every table.
    for (const TableRow &r : rows) out += r.Volume.toUtf8() + ';' + r.Value.toUtf8() + '\n';
    return out;
}

// ---------------------------------------------------------------- checksum

namespace {

// CRC-32 of zlib and Ethernet: the polynomial 0x04C11DB7 reflected (0xEDB88320), from
// 0xFFFFFFFF, the result inverted. "123456789" gives CBF43926.
constexpr std::array<quint32, 256> crcTable()
{
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<quint32, 256> kCrcTable = crcTable();

quint32 crc32(const QByteArray &bytes)
{
    quint32 c = 0xFFFFFFFFu;
    // The low byte of c combined with the next byte picks the table entry, which does the work of
    // eight single-bit steps at once.
    for (char b : bytes) c = kCrcTable[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A cell as the sensor would give it back: a value as its plain number (no blanks, no
// leading zeros), anything else without the blanks around it.
QString cellAsNumber(const QString &cell)
{
    quint16 v = 0;
    // "007" and " 7 " both become "7", so tables that differ only in how numbers were typed share
    // a checksum.
    return ParseCell(cell, &v) == CellFault::None ? QString::number(v) : cell.trimmed();
}

} // namespace

quint32 TableChecksum(const TableRows &rows)
{
    TableRows clean;
    clean.reserve(rows.size());
    for (const TableRow &r : rows) clean.append({cellAsNumber(r.Volume), cellAsNumber(r.Value)});
    return crc32(WriteCsv(clean));
}

// Zeros fill the width to eight digits: 0x1A2B is shown as "00001A2B".
QString ChecksumText(quint32 crc) { return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper(); }

// ---------------------------------------------------------------- live level

bool LevelComputable(quint8 calibState, quint32 emptyFreq, quint32 fullFreq)
{
    // LiveLevel divides by the full frequency and by E / U - 1; these conditions keep both above
    // zero.
    return calibState == 3 && emptyFreq > fullFreq && fullFreq != 0;
}

LevelCodes LiveLevel(quint32 raw, quint8 calibState, quint32 emptyFreq, quint32 fullFreq, quint16 freqOutMax)
{
    LevelCodes r;
    const quint32 E = emptyFreq, U = fullFreq;
    // Points that do not fall would divide by zero or give a level of nonsense.
    if (!LevelComputable(calibState, E, U)) return r;
    quint32 f = raw;
    int state = 0;
    // A reading a little outside the range is pulled to its edge and computed as usual. With E
    // 10000, raw 10050 gives f = E and so N 30, while 10100 reaches state 1 and N 20.
    if (E < raw) {
        f = E;
        if (raw >= E + E / 100) state = 1;
    }
    // Cannot hold together with the branch above, as U is below E. The half test comes last to
    // override state 2. With U 5000, raw 4950 counts as full (N 4095), 4900 gives state 2 and 2499
    // state 3.
    if (U > raw) {
        f = U;
        if (!(U - U / 50 < raw)) state = 2;
        if (raw < U / 2) state = 3;
    }
    const quint32 fmax = freqOutMax;
    switch (state) {
    case 1: r.N = 20; r.F = 20; return r;
    case 2: r.N = 5000; r.F = quint16(fmax + 50); return r;
    case 3: r.N = 6000; r.F = quint16(fmax + 100); return r;
    default: break;
    }
    const double k1 = double(E) / double(U) - 1.0;
    const double k2 = double(E) / double(f) - 1.0;
    // With E 10000, U 5000 and f 8000, k1 is 1 and k2 is 0.25, so N = trunc(1016.25 + 30) = 1046.
    // As f lies within U..E, the ratio stays within 0..1 and N - 30 below cannot go negative.
    r.N = quint16(qint64(std::trunc(k2 / k1 * 4065.0 + 30.0)));
    const quint32 product = quint32(r.N - 30u) * 100u * quint32(fmax - 30u);  // wraps as 32-bit
    // Rounding happens in two steps, and merging them could change a result near a half. For N
    // 1046 and fmax 1000 the product 98552000 gives 24244, then 242, so F is 272.
    const double inner = std::nearbyint(double(product) / 4065.0);             // ties to even
    r.F = quint16(quint32(std::nearbyint(inner / 100.0)) + 30u);
    return r;
}

void FreqRing::Push(quint32 raw)
{
    // pos_ is the next slot to write, which in a full ring holds the oldest reading. count_ stops
    // at the ring's size, so it cannot overflow in a long run.
    ring_[size_t(pos_)] = raw;
    pos_ = (pos_ + 1) % int(ring_.size());
    if (count_ < int(ring_.size())) ++count_;
}

bool FreqRing::Stable() const
{
    quint32 sum = 0;
    for (quint32 v : ring_) sum += v;
    // The 5 is the ring's size and has to change with it. Division drops the remainder: a mean of
    // 12000 allows a distance of 2, and below 5000 all readings must equal the mean. A ring of
    // zeros passes as well, so the answer means something only once Full() is true.
    const quint32 mean = sum / 5, tol = mean / 5000;
    for (quint32 v : ring_) {
        // The smaller is taken from the larger because an unsigned difference would wrap to a huge
        // number.
        const quint32 d = v > mean ? v - mean : mean - v;
        if (d > tol) return false;
    }
    return true;
}

} // namespace Tarir
