// The volume table files of fls-cli: the files tarir-write sends and the table-*
// commands work on (CSV, or an .xls or .xlsx workbook), and the files tarir-read and
// the table-* commands save (.csv, .xls or .xlsx by the name).
#pragma once

#include "cli_command.h"

#include "tarir_table.h"

#include <QSaveFile>
#include <QString>

// The table of a file. A workbook (.xls or .xlsx by its first bytes, whatever its name)
// is read as the Tarir page imports it; anything else is CSV text (the CSV reader
// checks its rows as a write does, the workbook's rows are not checked here). Any fault
// of the file is a UsageError naming it (bad_file or file_error, exit 2), raised before
// anything is sent or written.
// With CsvRules::Points a CSV file's rows are only checked cell by cell, and may be up
// to Tarir::kMaxPointRows (a noisy table to smooth, a long one to resample).
Tarir::TableRows LoadTableFile(const QString &path, Tarir::CsvRules rules = Tarir::CsvRules::Table);

// LoadTableFile with the checks of a write (1..128 rows of numbers, both columns
// strictly rising): a table the sensor takes as it is. A table that fails them is a
// UsageError (bad_file) naming the file, the row and the column. `records`, when given,
// gets the rows as the sensor's records (CheckRows).
Tarir::TableRows LoadCheckedTable(const QString &path, Tarir::TableRecords *records = nullptr);

// Writes `rows` into `file`, opened by OpenOutFile for `path`: CSV lines for a .csv
// name, else the workbook (.xls, or .xlsx by its name) the Tarir page exports. Either
// way an old file is replaced only by a complete new one. False when it failed, which
// is reported (file_error).
bool WriteTableFile(const CliContext &c, QSaveFile &file, const QString &path, const Tarir::TableRows &rows);
