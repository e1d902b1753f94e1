// The tarir import's entry point and what its readers share (see tarir_import.h):
// telling the file's kind from its first bytes, the size checks, the number text and
// the rule that turns columns B and C into rows.
#include "tarir_import.h"

#include "compound_file.h"
#include "user_file.h"
#include "tarir_workbook.h"

#include "uresstr.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace Tarir {

namespace {

// The text with the characters below code 33 (blanks and control characters) cut
// from both ends.
QString trimControls(const QString &s)
{
    // b and e bound a half-open range, and the second loop stops at b, so a text of nothing but
    // blanks comes out empty instead of crossing over. Import takes such a cell as the end of the
    // table.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() < 33) ++b;
    while (e > b && s.at(e - 1).unicode() < 33) --e;
    return s.mid(b, e - b);
}

bool isCsvName(const QString &path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

}  // namespace

QString CellNumberText(double v)
{
    if (v == 0) return QStringLiteral("0");  // -0 too
    // A fraction keeps its point: 12.5 gives "12.5", which CheckCells then refuses as NotNumber
    // when the text goes through Import.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

void SheetCells::Set(qint64 row, qint64 col, const QString &text)
{
    // Wanted has to pass before the indexing, because the offsets are subtracted with no further
    // check. Columns count from 0 with A as 0, so B (1) and C (2) land at index 0 and 1.
    if (Wanted(row, col)) cells_[row - kFirstRow][col - 1].Text = text;
}

void SheetCells::SetNoNumber(qint64 row, qint64 col, const QString &why)
{
    // The reason is stored beside the text and refuses nothing yet. Import reports it only if its
    // scan reaches this row, so a bad cell below the end of the table does no harm.
    if (Wanted(row, col)) cells_[row - kFirstRow][col - 1].NoNumber = why;
}

ImportResult SheetCells::Import(const QString &name) const
{
    ImportResult result;
    const auto cellName = [](int r, int col) {
        return QLatin1Char(col == 0 ? 'B' : 'C') + QString::number(r + kFirstRow);
    };
    // The bound is inclusive: the scan looks at one row more than a table may hold, so that row
    // 129 of data is noticed and not silently dropped. cells_ therefore needs kMaxRows + 1 rows.
    for (int r = 0; r <= kMaxRows; ++r) {
        const CellValue(&row)[2] = cells_[r];
        // This comes before the test for empty texts. A cell that has a reason but no text would
        // otherwise end the table quietly and lose the rows below it.
        for (int col = 0; col < 2; ++col)
            if (!row[col].NoNumber.isEmpty())
                return ImportError(msg_tarfile_bad_cell().arg(name, cellName(r, col), row[col].NoNumber));
        const QString volume = trimControls(row[0].Text), value = trimControls(row[1].Text);
        if (volume.isEmpty() || value.isEmpty()) break;
        // Reached only when the extra row has both cells filled. A table of exactly kMaxRows rows
        // has already left the loop at the break above.
        if (r == kMaxRows) return ImportError(msg_tarfile_too_many_rows().arg(name).arg(kMaxRows));
        const TableRows one{{volume, value}};
        // Checking a table of one row leaves only a cell fault possible, and r still tells the
        // sheet row for the message. Rows are not compared with each other here, so falling
        // volumes pass.
        const TableCheck check = CheckCells(one);
        if (!check.ok()) return ImportError(msg_tarfile_bad_cell().arg(name, cellName(r, check.Col - 1), CellFaultText(check.Fault)));
        result.Rows.append(one.first());
    }
    if (result.Rows.isEmpty()) return ImportError(msg_tarfile_no_rows().arg(name));
    return result;
}

// The signature is taken as a C string, which works because it holds no zero byte; one with a zero
// inside would be compared only up to it.
bool IsCompoundFile(const QByteArray &data) { return data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); }

bool IsZip(const QByteArray &data) { return data.startsWith("PK\x03\x04"); }

CompoundStreams ReadCompound(const QByteArray &data)
{
    CompoundStreams r;
    Cfb::CompoundFile ole;
    if (!ole.Open(data)) return r;
    r.Opened = true;
    r.EncryptedPackage = ole.RootNames().contains(QLatin1String("EncryptedPackage"));
    // "Workbook" is the stream name of Excel 97 and later, "Book" that of Excel 5 and 95. A stream
    // that reads as empty does not end the search.
    for (const char *name : {"Workbook", "Book"})
        if (ole.ReadStream(QLatin1String(name), &r.Workbook) && !r.Workbook.isEmpty()) break;
    return r;
}

bool IsEncryptedPackage(const QByteArray &data) { return ReadCompound(data).EncryptedPackage; }

bool IsWorkbook(const QByteArray &head) { return IsCompoundFile(head) || IsZip(head); }

QString ImportFileName(const QString &path) { return QDir::toNativeSeparators(path); }

ImportResult ImportError(const QString &message)
{
    ImportResult r;
    r.Error = message;
    return r;
}

bool SizeRefused(const QByteArray &data, const QString &name, ImportResult *result)
{
    // *result is written only when the answer is true, so a caller may use it only then.
    if (data.isEmpty()) {
        *result = ImportError(msg_tarfile_empty().arg(name));
        return true;
    }
    if (data.size() > kMaxImportBytes) {
        *result = ImportError(msg_tarfile_too_large().arg(name));
        return true;
    }
    return false;
}

ImportResult ImportTable(const QString &path)
{
    const QString name = ImportFileName(path);
    QFile file;
    UserFileError why;
    if (!OpenUserFile(file, path, &why)) return ImportError(msg_tarfile_open_err().arg(name, why.Text));
    // One byte past the limit tells a file too large without reading all of it (a
    // device or a pipe has no size to ask).
    const QByteArray data = file.read(kMaxImportBytes + 1);
    // A read that fails midway still returns the bytes it got, so the error is tested before the
    // data is used; otherwise part of a table could pass for the whole.
    if (file.error() != QFileDevice::NoError) return ImportError(msg_tarfile_open_err().arg(name, file.errorString()));
    file.close();

    ImportResult refused;
    if (SizeRefused(data, name, &refused)) return refused;
    if (IsCompoundFile(data)) return ImportXlsWorkbook(data, name);
    if (IsZip(data)) return ImportXlsxBytes(data, path);
    if (!isCsvName(path)) return ImportError(msg_tarfile_foreign().arg(name));
    // The default rules apply, so a CSV must also rise strictly in both columns and fit
    // kMaxCsvBytes: a file of 100 KiB gets past SizeRefused and is refused here.
    const CsvTable csv = ReadCsv(data);
    if (!csv.ok()) return ImportError(msg_tarfile_csv_err().arg(name, csv.Error));
    ImportResult r;
    r.Rows = csv.Rows;
    return r;
}

} // namespace Tarir
