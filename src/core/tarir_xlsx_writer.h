// The tarir table as an Excel 2007 workbook (.xlsx), written by libxlsxwriter: the
// same sheet, cells and look (tarir_sheet_look.h) as the .xls writer. Serves the
// table export of the Tarir page and fls-cli (tarir_export.h).
#pragma once

#include "tarir_sheet_look.h"
#include "tarir_table.h"

#include <QString>

namespace Tarir {

// Writes the workbook to `fileName` (created or replaced in place; the caller moves
// it into its final place). Returns an empty string on success, else why not. Refuses
// cells that do not pass CheckCells.
QString WriteXlsx(const QString &fileName, const TRows &rows, const TSheetTexts &texts);

} // namespace Tarir
