// Export of the tarir table to a file (see tarir_export.h).
#include "tarir_export.h"

#include "safe_save.h"

#include "tarir_xlsx_writer.h"
#include "uresstr.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace Tarir {

TSheetTexts DefaultSheetTexts()
{
    return {msg_mfsc_tar_table(), QStringLiteral("№"), msg_tar_value(), msg_tar_sensor()};
}

TFileKind KindOfName(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("xlsx")) return TFileKind::Xlsx;
    if (ext == QLatin1String("csv")) return TFileKind::Csv;
    return TFileKind::Xls;
}

namespace {

// The program's one way of saving a file (safe_save.h).
QString saveBytes(const QString &path, const QByteArray &bytes) { return SaveFileBytes(path, bytes).Text; }

// The CSV form of the rows as numbers (blanks around a value dropped).
QByteArray csvOf(const TRows &rows)
{
    TRows numbers;
    for (int r = 1; r <= rows.size(); ++r) {
        const auto cells = SheetRowNumbers(rows, r);
        numbers.push_back({QString::number(cells[1]), QString::number(cells[2])});
    }
    return WriteCsv(numbers);
}

// libxlsxwriter writes to a file name: a temporary file beside `path`, which then goes
// to `path` the way the other formats do.
QString saveXlsx(const QString &path, const TRows &rows, const TSheetTexts &texts)
{
    QTemporaryFile temp(QFileInfo(path).dir().filePath(QStringLiteral(".tarir-XXXXXX.xlsx")));
    if (!temp.open()) return temp.errorString();
    temp.close();
    const QString error = WriteXlsx(temp.fileName(), rows, texts);
    if (!error.isEmpty()) return error;
    if (!temp.open()) return temp.errorString();
    return saveBytes(path, temp.readAll());
}

} // namespace

QString ExportTable(const QString &path, const TRows &rows, const TSheetTexts &texts)
{
    QString reason;
    const TCheck check = CheckCells(rows);
    const TFileKind kind = KindOfName(path);
    if (!check.ok())
        reason = CheckText(check);
    else if (kind == TFileKind::Xlsx)
        reason = saveXlsx(path, rows, texts);
    else
        reason = saveBytes(path, kind == TFileKind::Csv ? csvOf(rows) : XlsBytes(rows, texts));
    return reason.isEmpty() ? QString() : msg_tarfile_write_err().arg(QDir::toNativeSeparators(path), reason);
}

} // namespace Tarir
