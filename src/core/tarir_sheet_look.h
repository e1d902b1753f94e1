// The look of the exported tarir table, in one place: for every cell of the sheet its
// font, alignment, fill and four border lines, and the width of each column. The .xls
// and .xlsx writers read it (so can the printed report); none keeps its own copy.
// The table is a medium outer frame with thin inner lines and a double line under the
// grey header row.
#pragma once

#include "tarir_table.h"

#include <QString>
#include <QVector>

#include <array>

namespace Tarir {

// The texts of the sheet: its name and the three column headings.
struct SheetTexts {
    QString Sheet;   // "Тарировочная таблица"
    QString Number;  // "№"
    QString Volume;  // "Объём, л"
    QString Value;   // "Знач. ДУТ"
};

// Columns of the sheet: A the row number, B the volume, C the sensor value.
constexpr int kSheetColumns = 3;

enum class BorderLine { None, Thin, Medium, Double };
enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Centre, Bottom };

struct CellFont {
    QString Name;
    int Points = 10;
    bool Bold = false;
    quint32 Rgb = 0;  // 0xRRGGBB
    bool operator==(const CellFont &o) const
    {
        return Name == o.Name && Points == o.Points && Bold == o.Bold && Rgb == o.Rgb;
    }
};

struct CellStyle {
    CellFont Font;
    HorizontalAlign HAlign = HorizontalAlign::Centre;
    VerticalAlign VAlign = VerticalAlign::Centre;
    bool Filled = false;  // solid fill of FillRgb
    quint32 FillRgb = 0xFFFFFF;
    BorderLine Left = BorderLine::None, Right = BorderLine::None, Top = BorderLine::None, Bottom = BorderLine::None;
    quint32 LineRgb = 0;  // colour of every border line
    bool operator==(const CellStyle &o) const
    {
        return Font == o.Font && HAlign == o.HAlign && VAlign == o.VAlign && Filled == o.Filled &&
               FillRgb == o.FillRgb && Left == o.Left && Right == o.Right && Top == o.Top &&
               Bottom == o.Bottom && LineRgb == o.LineRgb;
    }
};

// The cell at 0-based sheet row `sheetRow` (0 the header, 1..dataRows the data rows)
// and 0-based column `col` (0..kSheetColumns-1) of a table of `dataRows` rows.
CellStyle SheetCellLook(int sheetRow, int col, int dataRows);

// Every cell's look for a table of `dataRows` rows, as the writers use it: the
// distinct looks in order of first use (row by row) and each cell's index among them.
struct SheetStyles {
    QVector<CellStyle> Looks;
    QVector<int> CellLook;  // row-major over (dataRows + 1) x kSheetColumns
    int At(int sheetRow, int col) const { return CellLook[sheetRow * kSheetColumns + col]; }
};
SheetStyles SheetLooks(int dataRows);

// The numbers of data row `dataRow` (1-based) as the sheet shows them: the row's
// number, its volume and its value. The row's cells pass CheckCells.
std::array<int, kSheetColumns> SheetRowNumbers(const TableRows &rows, int dataRow);

// Column widths. A spreadsheet measures a column in widths of the digit '0' of its
// default font (Arial 10: 7 px at 96 dpi, so one digit is 7 * 25.4 / 96 = 1.852 mm),
// and adds 5 px of cell padding to the width it shows. So a column `mm` wide is
// px = mm * 96 / 25.4 pixels; the width typed in a spreadsheet program is
// (px - 5) / 7 digits, and the width a file stores (padding included) is px / 7.
// The columns are 10, 22 and 24 mm: 4.69, 11.16 and 12.24 digits as typed.
constexpr double kDigitPx = 7.0;
constexpr double kCellPaddingPx = 5.0;
double SheetColumnMm(int col);
double SheetColumnPx(int col);
// The width as a spreadsheet program shows it, in digits (padding excluded).
double SheetColumnDigits(int col);

// `name` made a valid sheet name: at most 31 characters, none of []:*?/\ (each becomes
// '_'), no apostrophe at either end (also '_'), not empty (else the default name,
// "Тарировочная таблица").
QString ValidSheetName(const QString &name);

} // namespace Tarir
