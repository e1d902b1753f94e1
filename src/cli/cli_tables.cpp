// The volume table files of fls-cli; see cli_tables.h.
#include "cli_tables.h"

#include "cli_output.h"
#include "cli_texts.h"

#include "tarir_export.h"
#include "tarir_import.h"
#include "user_file.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A workbook (.xls or .xlsx) by its first bytes, whatever its name.
bool isWorkbook(const QString &path)
{
    QFile f;
    return OpenUserFile(f, path) && Tarir::IsWorkbook(f.read(8));
}

}  // namespace

Tarir::TableRows LoadTableFile(const QString &path, Tarir::CsvRules rules)
{
    if (isWorkbook(path)) {
        const Tarir::ImportResult imported = Tarir::ImportTable(path);
        if (!imported.ok()) throw UsageError(imported.Error, false, ErrCode::BadFile);
        return imported.Rows;
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) throw UsageError(path + QStringLiteral(": ") + cli_file_not_regular(), false, ErrCode::FileError);
    if (info.exists() && info.size() > Tarir::kMaxCsvBytes)
        throw UsageError(path + QStringLiteral(": ") + msg_tarcsv_too_big(), false, ErrCode::BadFile);
    QFile f;
    UserFileError why;
    if (!OpenUserFile(f, path, &why)) {
        if (why.NotRegular) throw UsageError(path + QStringLiteral(": ") + cli_file_not_regular(), false, ErrCode::FileError);
        throw UsageError(QStringLiteral("%1: %2 (%3)").arg(cli_file_unread(), path, SystemErrorText(why.Errno, why.Text)),
                         false, ErrCode::FileError);
    }
    // Never more than the limit and a byte, should the file have grown meanwhile.
    const QByteArray bytes = f.read(Tarir::kMaxCsvBytes + 1);
    if (f.error() != QFileDevice::NoError)
        throw UsageError(QStringLiteral("%1: %2 (%3)").arg(cli_file_unread(), path, f.errorString()), false,
                         ErrCode::FileError);
    Tarir::CsvTable csv = Tarir::ReadCsv(bytes, rules);
    if (!csv.ok()) throw UsageError(path + QStringLiteral(": ") + csv.Error, false, ErrCode::BadFile);
    return csv.Rows;
}

Tarir::TableRows LoadCheckedTable(const QString &path, Tarir::TableRecords *records)
{
    const Tarir::TableRows rows = LoadTableFile(path);
    const Tarir::TableCheck check = Tarir::CheckRows(rows, records);
    if (!check.ok())
        throw UsageError(path + QStringLiteral(": ") + msg_mfsc_tar_table_errin() + QStringLiteral(": ")
                             + Tarir::CheckText(check),
                         false, ErrCode::BadFile);
    return rows;
}

bool WriteTableFile(const CliContext &c, QSaveFile &file, const QString &path, const Tarir::TableRows &rows)
{
    if (Tarir::KindOfName(path) == Tarir::FileKind::Csv) return CommitOutFile(c, file, Tarir::WriteCsv(rows));
    // A workbook is written by the export, which likewise replaces the old file only
    // when the new one is complete.
    file.cancelWriting();
    const QString error = Tarir::ExportTable(path, rows, Tarir::DefaultSheetTexts());
    if (error.isEmpty()) return true;
    c.failure(ErrCode::FileError, error);
    return false;
}
