// The tarir table as an Excel 97-2003 workbook (.xls): the records of the Workbook
// stream written here, one worksheet with the heading row and one row per table row
// in the look of tarir_sheet_look.h, put in a compound file by libgsf. Serves the
// table export of the Tarir page and fls-cli (tarir_export.h).
#pragma once

#include "tarir_sheet_look.h"
#include "tarir_table.h"

#include <QByteArray>

namespace Tarir {

// The whole .xls file in memory: the Workbook stream (the globals: fonts, cell
// formats, palette, sheet list, shared strings; then the worksheet) in a compound
// file. Empty when the cells do not pass CheckCells.
QByteArray XlsBytes(const TableRows &rows, const SheetTexts &texts);

} // namespace Tarir
