// Export of the tarir table to a file (see tarir_export.h).
#include "tarir_export.h"

#include "safe_save.h"

#include "tarir_import.h"
#include "tarir_xlsx_writer.h"
#include "uresstr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Tarir {

SheetTexts DefaultSheetTexts()
{
    return {msg_mfsc_tar_table(), QStringLiteral("№"), msg_tar_value(), msg_tar_sensor()};
}

FileKind KindOfName(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("xlsx")) return FileKind::Xlsx;
    if (ext == QLatin1String("csv")) return FileKind::Csv;
    return FileKind::Xls;
}

namespace {

// The program's one way of saving a file (safe_save.h).
QString saveBytes(const QString &path, const QByteArray &bytes) { return SaveFileBytes(path, bytes).Text; }

// The CSV form of the rows as numbers (blanks around a value dropped).
QByteArray csvOf(const TableRows &rows)
{
    TableRows numbers;
    for (int r = 1; r <= rows.size(); ++r) {
        const auto cells = SheetRowNumbers(rows, r);
        numbers.push_back({QString::number(cells[1]), QString::number(cells[2])});
    }
    return WriteCsv(numbers);
}

// The room a workbook needs in the temporary folder: the largest part of a 128-row
// table (the sheet, 17 KB) and all of them with the zip (under 48 KB) fit in it.
constexpr int kXlsxRoom = 64 * 1024;

// Whether `bytes` read as an .xlsx workbook hold exactly the numbers of `rows`.
bool readsBack(const QByteArray &bytes, const TableRows &rows)
{
    const ImportResult back = ImportXlsxBytes(bytes, QString());
    if (!back.ok() || back.Rows.size() != rows.size()) return false;
    for (int r = 1; r <= rows.size(); ++r) {
        const auto cells = SheetRowNumbers(rows, r);
        if (!(back.Rows[r - 1] == TableRow{QString::number(cells[1]), QString::number(cells[2])})) return false;
    }
    return true;
}

// libxlsxwriter writes to a file name and keeps each part of the workbook in a
// temporary file first; a write of those that fails is not always seen (the part goes
// in cut short, the workbook "succeeds"), and the failures it sees it prints on stderr
// itself. So it works in a folder of our own under the system's temporary folder, once
// that folder has taken kXlsxRoom bytes (a full disk or a file size limit shows there,
// with the system's reason, before the library writes anything); the workbook is read
// back, and goes to `path` the way the other formats do.
QString saveXlsx(const QString &path, const TableRows &rows, const SheetTexts &texts)
{
    const QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("fls-xlsx-XXXXXX")));
    const QString where = QDir::toNativeSeparators(work.path());
    if (!work.isValid()) return QDir::toNativeSeparators(QDir::tempPath()) + QStringLiteral(": ") + work.errorString();
    const QString room = work.filePath(QStringLiteral("room"));
    const QString noRoom = saveBytes(room, QByteArray(kXlsxRoom, '\0'));
    QFile::remove(room);
    if (!noRoom.isEmpty()) return where + QStringLiteral(": ") + noRoom;
    const QString book = work.filePath(QStringLiteral("table.xlsx"));
    const QString error = WriteXlsx(book, rows, texts, work.path());
    if (!error.isEmpty()) return error;
    QFile f(book);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return f.errorString();
    if (!readsBack(bytes, rows)) return msg_tarfile_xlsx_unread().arg(where);
    return saveBytes(path, bytes);
}

} // namespace

QString ExportTable(const QString &path, const TableRows &rows, const SheetTexts &texts)
{
    QString reason;
    const TableCheck check = CheckCells(rows);
    const FileKind kind = KindOfName(path);
    if (!check.ok())
        reason = CheckText(check);
    else if (kind == FileKind::Xlsx)
        reason = saveXlsx(path, rows, texts);
    else
        reason = saveBytes(path, kind == FileKind::Csv ? csvOf(rows) : XlsBytes(rows, texts));
    return reason.isEmpty() ? QString() : msg_tarfile_write_err().arg(QDir::toNativeSeparators(path), reason);
}

} // namespace Tarir
