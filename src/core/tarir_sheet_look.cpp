// The look of the exported tarir table (see tarir_sheet_look.h).
#include "tarir_sheet_look.h"

#include "uresstr.h"

namespace Tarir {

namespace {
constexpr quint32 kBlack = 0x000000;
constexpr quint32 kHeaderGrey = 0xD9D9D9;  // RGB(217, 217, 217)
} // namespace

CellStyle SheetCellLook(int sheetRow, int col, int dataRows)
{
    CellStyle l;
    l.Font = {QStringLiteral("Arial"), 10, false, kBlack};
    l.HAlign = HorizontalAlign::Centre;
    l.VAlign = VerticalAlign::Centre;
    l.LineRgb = kBlack;
    const bool first = col == 0, last = col == kSheetColumns - 1;
    if (sheetRow == 0) {
        l.Filled = true;
        l.FillRgb = kHeaderGrey;
        l.Top = BorderLine::Medium;
        l.Bottom = BorderLine::Double;
    } else {
        l.Top = BorderLine::Thin;
        // Row dataRows is the last one, as the header takes row 0. With dataRows 0 the sheet is
        // the header alone and keeps its double bottom line.
        l.Bottom = sheetRow == dataRows ? BorderLine::Medium : BorderLine::Thin;
    }
    l.Left = first ? BorderLine::Medium : BorderLine::Thin;
    l.Right = last ? BorderLine::Medium : BorderLine::Thin;
    return l;
}

SheetStyles SheetLooks(int dataRows)
{
    SheetStyles s;
    for (int r = 0; r <= dataRows; ++r) {
        for (int c = 0; c < kSheetColumns; ++c) {
            const CellStyle l = SheetCellLook(r, c, dataRows);
            // A linear search is enough: header, inner and last rows times three columns give at
            // most 9 looks. It relies on CellStyle's operator==, so a new style field left out
            // there would merge cells that differ.
            int i = int(s.Looks.indexOf(l));
            if (i < 0) {
                i = int(s.Looks.size());
                s.Looks.push_back(l);
            }
            // One index per cell, row by row, is the order At() counts on: row 2, column 1 is
            // entry 2 * 3 + 1 = 7.
            s.CellLook.push_back(i);
        }
    }
    return s;
}

std::array<int, kSheetColumns> SheetRowNumbers(const TableRows &rows, int dataRow)
{
    quint16 volume = 0, value = 0;
    // The result is not looked at: ParseCell leaves its target alone on a fault, so a bad cell
    // would show as 0.
    ParseCell(rows[dataRow - 1].Volume, &volume);
    ParseCell(rows[dataRow - 1].Value, &value);
    return {dataRow, volume, value};
}

double SheetColumnMm(int col)
{
    static const double mm[kSheetColumns] = {10.0, 22.0, 24.0};
    return col >= 0 && col < kSheetColumns ? mm[col] : mm[0];
}

double SheetColumnPx(int col) { return SheetColumnMm(col) * 96.0 / 25.4; }

double SheetColumnDigits(int col) { return (SheetColumnPx(col) - kCellPaddingPx) / kDigitPx; }

QString ValidSheetName(const QString &name)
{
    QString n = name.trimmed();
    for (QChar &c : n)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
    // The cut comes before the apostrophe tests because it can bring an apostrophe to the end, as
    // when the 31st of 40 characters is one.
    n.truncate(31);
    // A name may not begin or end with an apostrophe either.
    if (n.startsWith(QLatin1Char('\''))) n[0] = QLatin1Char('_');
    if (n.endsWith(QLatin1Char('\''))) n[n.size() - 1] = QLatin1Char('_');
    return n.isEmpty() ? msg_mfsc_tar_table() : n;
}

} // namespace Tarir
