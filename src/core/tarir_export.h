// Export of the tarir table to a file: an Excel 97-2003 workbook (.xls), an Excel 2007
// workbook (.xlsx) or CSV text, chosen by the file's extension. Serves the Tarir
// page's "Экспорт в файл" and fls-cli.
#pragma once

#include "tarir_sheet_look.h"
#include "tarir_table.h"
#include "tarir_xls_writer.h"

#include <QString>

namespace Tarir {

// The sheet's texts in the current language.
SheetTexts DefaultSheetTexts();

enum class FileKind { Xls, Xlsx, Csv };
// By the extension, case-insensitive: .xlsx, .csv, and anything else .xls.
FileKind KindOfName(const QString &path);

// Writes the table to `path` in the format of its extension; the cells are written as
// their numbers (the CSV form is WriteCsv's). The file is written beside `path` under
// a temporary name and takes its place only when complete, so a failed export never
// leaves a truncated file where a good one was. Returns an empty string on success,
// else "Не удалось сохранить файл <path>: <reason>" with the system's reason. A table
// whose cells do not pass CheckCells is refused with the same text.
QString ExportTable(const QString &path, const TableRows &rows, const SheetTexts &texts);

} // namespace Tarir
