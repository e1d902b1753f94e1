// The tarir table as an Excel 2007 workbook (.xlsx), written by libxlsxwriter: the
// same sheet, cells and look (tarir_sheet_look.h) as the .xls writer. Serves the
// table export of the Tarir page and fls-cli (tarir_export.h).
#pragma once

#include "tarir_sheet_look.h"
#include "tarir_table.h"

#include <QString>

namespace Tarir {

// Writes the workbook to `fileName` (created or replaced in place; the caller moves
// it into its final place), the library's own temporary files going to `tempDir` (the
// system's temporary folder when empty). Returns an empty string on success, else why
// not. Refuses cells that do not pass CheckCells. The library does not see every write
// of its temporary files fail (a part cut short goes into the workbook as it is) and
// reports the failures it sees on stderr itself: the export (tarir_export.cpp) gives it
// a folder that has shown it has room, and reads the workbook back.
QString WriteXlsx(const QString &fileName, const TableRows &rows, const SheetTexts &texts,
                  const QString &tempDir = QString());

} // namespace Tarir
