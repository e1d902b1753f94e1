// The tarir table as an Excel 2007 workbook (see tarir_xlsx_writer.h).
#include "tarir_xlsx_writer.h"

#include "uresstr.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QVector>

#include <cerrno>

namespace Tarir {

namespace {

// A value with no case of its own gives no border.
uint8_t borderOf(BorderLine l)
{
    switch (l) {
    case BorderLine::Thin: return LXW_BORDER_THIN;
    case BorderLine::Medium: return LXW_BORDER_MEDIUM;
    case BorderLine::Double: return LXW_BORDER_DOUBLE;
    default: return LXW_BORDER_NONE;
    }
}

// libxlsxwriter takes 0 for "no colour"; its black is a separate value.
lxw_color_t colourOf(quint32 rgb) { return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb); }

// Turns one look into a format that wb owns: nothing here frees it, and it is valid only until
// workbook_close.
lxw_format *formatOf(lxw_workbook *wb, const CellStyle &l)
{
    lxw_format *f = workbook_add_format(wb);
    format_set_font_name(f, l.Font.Name.toUtf8().constData());
    format_set_font_size(f, l.Font.Points);
    if (l.Font.Bold) format_set_bold(f);
    format_set_font_color(f, colourOf(l.Font.Rgb));
    // The two align calls do not override each other: libxlsxwriter keeps horizontal and vertical
    // alignment in separate fields of the format.
    format_set_align(f, l.HAlign == HorizontalAlign::Left ? LXW_ALIGN_LEFT : l.HAlign == HorizontalAlign::Right ? LXW_ALIGN_RIGHT : LXW_ALIGN_CENTER);
    format_set_align(f, l.VAlign == VerticalAlign::Top      ? LXW_ALIGN_VERTICAL_TOP
                        : l.VAlign == VerticalAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                      : LXW_ALIGN_VERTICAL_CENTER);
    if (l.Filled) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        // Under a solid pattern the background colour is the one that fills the cell. A FillRgb of
        // 0 has to go through colourOf, or it would count as no colour set.
        format_set_bg_color(f, colourOf(l.FillRgb));
    }
    format_set_left(f, borderOf(l.Left));
    format_set_right(f, borderOf(l.Right));
    format_set_top(f, borderOf(l.Top));
    format_set_bottom(f, borderOf(l.Bottom));
    const lxw_color_t line = colourOf(l.LineRgb);
    format_set_left_color(f, line);
    format_set_right_color(f, line);
    format_set_top_color(f, line);
    format_set_bottom_color(f, line);
    return f;
}

} // namespace

// Returns an empty string on success, else the message to show. The cells are checked before the
// workbook is created, so a refused table leaves the file at fileName untouched.
QString WriteXlsx(const QString &fileName, const TableRows &rows, const SheetTexts &texts, const QString &tempDir)
{
    const TableCheck check = CheckCells(rows);
    if (!check.ok()) return msg_dutcmd_tbl_fail();
    const int n = rows.size();

    // Kept in a named variable because options.tmpdir is a bare pointer into its bytes, which must
    // still exist when workbook_new_opt reads them. With an empty tempDir the pointer stays null
    // and the library picks the folder.
    QByteArray tmpdir = QFile::encodeName(tempDir);
    lxw_workbook_options options{};
    if (!tempDir.isEmpty()) options.tmpdir = tmpdir.data();
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
    if (!wb) return lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED);
    lxw_worksheet *ws = workbook_add_worksheet(wb, ValidSheetName(texts.Sheet).toUtf8().constData());
    if (!ws) {
        workbook_close(wb);
        return lxw_strerror(LXW_ERROR_INVALID_SHEETNAME_CHARACTER);
    }

    const SheetStyles looks = SheetLooks(n);
    // One format per look, in the order of looks.Looks, since looks.At gives an index into that
    // list; cells of the same look share a format.
    QVector<lxw_format *> formats;
    for (const CellStyle &l : looks.Looks) formats.push_back(formatOf(wb, l));
    const auto format = [&](int r, int c) { return formats[looks.At(r, c)]; };

    for (int c = 0; c < kSheetColumns; ++c) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), SheetColumnDigits(c), nullptr);
    const QString heads[kSheetColumns] = {texts.Number, texts.Volume, texts.Value};
    for (int c = 0; c < kSheetColumns; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), heads[c].toUtf8().constData(), format(0, c));
    // Sheet row 0 holds the headings, so table row r lands in sheet row r: with n = 3 the numbers
    // fill rows 1 to 3.
    for (int r = 1; r <= n; ++r) {
        const std::array<int, kSheetColumns> cells = SheetRowNumbers(rows, r);
        for (int c = 0; c < kSheetColumns; ++c) worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cells[c], format(r, c));
    }

    // Cleared so that a value left by an earlier call is not reported as the reason for a failed
    // close.
    errno = 0;
    // The .xlsx is assembled and written here, so disk errors surface only now. The call frees wb
    // even when it fails; ws and the formats must not be used afterwards.
    const lxw_error e = workbook_close(wb);
    if (e == LXW_NO_ERROR) return {};
    // The system's reason where there is one (disk full, no permission), else the library's.
    return errno ? qt_error_string(errno) : QString::fromUtf8(lxw_strerror(e));
}

} // namespace Tarir
