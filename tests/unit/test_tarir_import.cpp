// The tarir table import: workbooks from several writers (openpyxl, xlwt,
// libxlsxwriter, LibreOffice and hand-made packages with inline strings, prefixed and
// strict namespaces, absolute and dotted relationship targets), the rules that turn
// columns B and C into rows, the kind of a file told from its bytes, and the refusal
// of damaged, encrypted, empty, oversized and foreign files. The fixtures are in
// data/tarir/ (make_fixtures.py remakes them; its header lists what each holds), but
// for damaged_record_length.xls: xlwt_sample.xls with the first sheet's EOF record
// spoilt and a record of the second sheet whose length runs past the workbook
// stream's end, as fuzzing made it; the former reader's library crashed on it. The compound files and
// records of the .xls edge cases are made here (compoundFile, workbook).
#include "tarir_export.h"
#include "tarir_import.h"

#include "uresstr.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <utility>

namespace {

using Tarir::ImportResult;
using Tarir::TableRow;
using Tarir::TableRows;

QString fixturePath(const QString &name) { return QFINDTESTDATA(QStringLiteral("data/tarir/") + name); }

QByteArray fixture(const QString &name)
{
    QFile f(fixturePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table every "sample" fixture holds.
TableRows sampleRows()
{
    return {{QStringLiteral("0"), QStringLiteral("30")},
            {QStringLiteral("10"), QStringLiteral("45")},
            {QStringLiteral("20"), QStringLiteral("60")},
            {QStringLiteral("30"), QStringLiteral("75")}};
}

// ---------------------------------------------------------------- hand-made .xls

void putU16(QByteArray *b, qsizetype at, quint32 v)
{
    (*b)[at] = char(v);
    (*b)[at + 1] = char(v >> 8);
}
void putU32(QByteArray *b, qsizetype at, quint32 v)
{
    putU16(b, at, v & 0xFFFF);
    putU16(b, at + 2, v >> 16);
}
QByteArray u16(quint32 v)
{
    QByteArray b(2, '\0');
    putU16(&b, 0, v);
    return b;
}
QByteArray u32(quint32 v) { return u16(v & 0xFFFF) + u16(v >> 16); }
QByteArray f64(double v) { return QByteArray(reinterpret_cast<const char *>(&v), sizeof v); }

QByteArray record(quint32 type, const QByteArray &body) { return u16(type) + u16(quint32(body.size())) + body; }
// A cell record's row (0-based), column and cell format, then the rest of its body.
QByteArray cell(quint32 type, int row, int col, const QByteArray &rest, quint32 xf = 15)
{
    return record(type, u16(quint32(row)) + u16(quint32(col)) + u16(xf) + rest);
}
QByteArray number(int row, int col, double v, quint32 xf = 15) { return cell(0x0203, row, col, f64(v), xf); }

// A workbook stream: the globals (a BOF of `version`, 0x0600 or 0x0500, the records
// given, one BOUNDSHEET of sheet type `sheetType` and the EOF) and one sheet with
// the cells given.
QByteArray workbook(const QByteArray &globals, const QByteArray &cells, quint32 version = 0x0600, int sheetType = 0)
{
    const QByteArray bof = u16(version) + u16(0x0005) + QByteArray(12, '\0');
    QByteArray sheet = record(0x0085, u32(0) + char(0) + char(sheetType) + char(1) + (version == 0x0600 ? QByteArray(1, '\0') : QByteArray()) + 'T');
    const QByteArray head = record(0x0809, bof) + globals;
    const QByteArray tail = record(0x000A, {});
    putU32(&sheet, 4, quint32(head.size() + sheet.size() + tail.size()));
    QByteArray sheetBof = bof;
    putU16(&sheetBof, 2, 0x0010);
    return head + sheet + tail + record(0x0809, sheetBof) + cells + record(0x000A, {});
}

// A compound file of sectors of 2^shift bytes holding `streams` in its root storage,
// those below 4096 bytes in the mini stream; the FAT grows into DIFAT sectors when
// the header's 109 places are not enough.
QByteArray compoundFile(const QList<std::pair<QString, QByteArray>> &streams, int shift = 9)
{
    const quint32 ss = 1u << shift, perFat = ss / 4, end = 0xFFFFFFFE, free = 0xFFFFFFFF;
    const auto sectorsOf = [ss](qsizetype bytes) { return quint32((bytes + ss - 1) / ss); };
    QByteArray body, mini;  // the sectors after the header, the mini stream
    QVector<quint32> fat, miniFat;
    const auto chain = [](QVector<quint32> *t, quint32 n) {
        const quint32 first = quint32(t->size());
        for (quint32 i = 0; i < n; ++i) t->append(i + 1 < n ? first + i + 1 : 0xFFFFFFFE);
        return n ? first : 0xFFFFFFFE;
    };
    const auto place = [&](const QByteArray &bytes) {
        const quint32 start = chain(&fat, sectorsOf(bytes.size()));
        body += bytes + QByteArray(qsizetype(sectorsOf(bytes.size())) * ss - bytes.size(), '\0');
        return start;
    };
    QVector<std::pair<quint32, quint32>> where;  // start, size
    for (const auto &s : streams) {
        if (s.second.size() >= 4096) {
            where.append({place(s.second), quint32(s.second.size())});
        } else {
            const quint32 n = quint32((s.second.size() + 63) / 64);
            where.append({chain(&miniFat, n), quint32(s.second.size())});
            mini += s.second + QByteArray(qsizetype(n) * 64 - s.second.size(), '\0');
        }
    }
    const quint32 miniStart = place(mini);
    QByteArray miniFatBytes;
    for (const quint32 v : miniFat) miniFatBytes += u32(v);
    const quint32 miniFatStart = miniFat.isEmpty() ? end : place(miniFatBytes);

    const auto entry = [](const QString &name, int type, quint32 right, quint32 child, quint32 start, quint32 size) {
        QByteArray e(128, '\0');
        for (int i = 0; i < name.size(); ++i) putU16(&e, 2 * i, name.at(i).unicode());
        putU16(&e, 64, quint32(2 * name.size() + 2));
        e[66] = char(type);
        putU32(&e, 68, free);
        putU32(&e, 72, right);
        putU32(&e, 76, child);
        putU32(&e, 116, start);
        putU32(&e, 120, size);
        return e;
    };
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, free, streams.isEmpty() ? free : 1, miniStart, quint32(mini.size()));
    for (int i = 0; i < streams.size(); ++i)
        dir += entry(streams[i].first, 2, i + 1 < streams.size() ? quint32(i + 2) : free, free, where[i].first, where[i].second);
    const quint32 dirStart = place(dir);

    // The FAT sectors and the DIFAT sectors listing those past the header's 109.
    quint32 fatSectors = 0, difatSectors = 0;
    for (;;) {
        const quint32 total = quint32(fat.size()) + fatSectors + difatSectors;
        const quint32 f = (total + perFat - 1) / perFat;
        const quint32 d = f > 109 ? (f - 109 + perFat - 2) / (perFat - 1) : 0;
        if (f == fatSectors && d == difatSectors) break;
        fatSectors = f;
        difatSectors = d;
    }
    const quint32 firstFat = quint32(fat.size()), firstDifat = firstFat + fatSectors;
    for (quint32 i = 0; i < fatSectors; ++i) fat.append(0xFFFFFFFD);
    for (quint32 i = 0; i < difatSectors; ++i) fat.append(0xFFFFFFFC);
    fat.resize(qsizetype(fatSectors) * perFat, free);
    for (const quint32 v : fat) body += u32(v);
    QVector<quint32> difat;
    for (quint32 i = 0; i < fatSectors; ++i) difat.append(firstFat + i);
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 i = 0; i < perFat - 1; ++i) {
            const qsizetype k = 109 + qsizetype(d) * (perFat - 1) + i;
            body += u32(k < difat.size() ? difat[k] : free);
        }
        body += u32(d + 1 < difatSectors ? firstDifat + d + 1 : end);
    }

    QByteArray h(qsizetype(ss), '\0');
    h.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    putU16(&h, 24, 0x3E);
    putU16(&h, 26, shift == 9 ? 3 : 4);
    putU16(&h, 28, 0xFFFE);
    putU16(&h, 30, quint32(shift));
    putU16(&h, 32, 6);
    putU32(&h, 44, fatSectors);
    putU32(&h, 48, dirStart);
    putU32(&h, 56, 4096);
    putU32(&h, 60, miniFatStart);
    putU32(&h, 64, sectorsOf(miniFatBytes.size()));
    putU32(&h, 68, difatSectors ? firstDifat : end);
    putU32(&h, 72, difatSectors);
    for (int i = 0; i < 109; ++i) putU32(&h, 76 + 4 * i, i < difat.size() ? difat[i] : free);
    return h + body;
}

// The sample table's first rows as cells of a sheet, each row as its own kind of
// record: RK integers, NUMBER doubles, a MULRK row.
QByteArray sampleCells()
{
    return cell(0x027E, 1, 1, u32(0u << 2 | 2)) + cell(0x027E, 1, 2, u32(30u << 2 | 2)) + number(2, 1, 10) +
           number(2, 2, 45) + record(0x00BD, u16(3) + u16(1) + u16(15) + u32(20u << 2 | 2) + u16(15) + u32(6000u << 2 | 3) + u16(2));
}
TableRows firstRows()
{
    return {{QStringLiteral("0"), QStringLiteral("30")}, {QStringLiteral("10"), QStringLiteral("45")}, {QStringLiteral("20"), QStringLiteral("60")}};
}

QString describe(const ImportResult &r)
{
    QStringList rows;
    for (const TableRow &row : r.Rows) rows << QStringLiteral("(%1|%2)").arg(row.Volume, row.Value);
    return r.Error + QLatin1Char(' ') + rows.join(QLatin1Char(' '));
}

}  // namespace

using TMessage = std::function<QString()>;
Q_DECLARE_METATYPE(TMessage)

class TestTarirImport : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // `bytes` written to a file `name` of the temporary folder; its path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return QString();
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The same table from every writer: numbers (12.0 as "12"), shared, inline and
    // rich strings, formulas' cached values, blanks and control characters trimmed,
    // column A ignored, the end at the first empty B or C, only the first sheet. The
    // byte readers give what the file reader gives.
    void writers_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"openpyxl_sample.xlsx", "xlwt_sample.xls", "xlsxwriter_sample.xlsx",
                              "libreoffice_sample.xls", "libreoffice_sample.xlsx", "inline_abs.xlsx",
                              "strict_shared.xlsx", "libreoffice_formulas.xls", "libreoffice_formulas.xlsx"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void writers()
    {
        QFETCH(QString, file);
        const ImportResult r = Tarir::ImportTable(fixturePath(file));
        QVERIFY2(r.ok() && r.Rows == sampleRows(), qPrintable(describe(r)));
        const QByteArray bytes = fixture(file);
        const ImportResult b = file.endsWith(QLatin1String(".xls")) ? Tarir::ImportXlsBytes(bytes, file)
                                                                : Tarir::ImportXlsxBytes(bytes, file);
        QVERIFY2(b.ok() && b.Rows == sampleRows(), qPrintable(describe(b)));
    }

    // A table that is not whole is refused, the cell named: more rows than the sensor
    // keeps, none at all, or a cell of the table that holds no number (a boolean, an
    // error, a formula whose result was not stored, a text that is no whole number).
    void refusedTables_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cell");  // empty: the file's own message
        QTest::addColumn<TMessage>("why");
        const TMessage none;
        QTest::newRow("xlsx 200 rows") << "openpyxl_long.xlsx" << QString() << none;
        QTest::newRow("xls 200 rows") << "xlwt_long.xls" << QString() << none;
        QTest::newRow("xlsx header only") << "openpyxl_header_only.xlsx" << QString() << none;
        QTest::newRow("xls header only") << "xlwt_header_only.xls" << QString() << none;
        QTest::newRow("xlsx formula without result") << "openpyxl_formula_nocache.xlsx" << "B3"
                                                     << TMessage(msg_tarfile_cell_formula);
        QTest::newRow("xlsx boolean") << "openpyxl_bool.xlsx" << "C3" << TMessage(msg_tarfile_cell_bool);
        QTest::newRow("xls boolean") << "xlwt_bool.xls" << "C3" << TMessage(msg_tarfile_cell_bool);
        QTest::newRow("LibreOffice xls boolean") << "libreoffice_bool.xls" << "C3" << TMessage(msg_tarfile_cell_bool);
        QTest::newRow("LibreOffice xlsx boolean") << "libreoffice_bool.xlsx" << "C3" << TMessage(msg_tarfile_cell_bool);
        const TMessage na = [] { return msg_tarfile_cell_error() + QStringLiteral(" (#N/A)"); };
        QTest::newRow("LibreOffice xls #N/A") << "libreoffice_na.xls" << "C4" << na;
        QTest::newRow("LibreOffice xlsx #N/A") << "libreoffice_na.xlsx" << "C4" << na;
        QTest::newRow("xlsx text") << "openpyxl_text.xlsx" << "B3" << TMessage(msg_tarcsv_not_number);
    }
    void refusedTables()
    {
        QFETCH(QString, file);
        QFETCH(QString, cell);
        QFETCH(TMessage, why);
        const QString path = fixturePath(file);
        const QString name = QDir::toNativeSeparators(path);
        const ImportResult r = Tarir::ImportTable(path);
        QVERIFY(r.Rows.isEmpty());
        QString expected;
        if (file.contains(QLatin1String("long")))
            expected = msg_tarfile_too_many_rows().arg(name).arg(128);
        else if (file.contains(QLatin1String("header_only")))
            expected = msg_tarfile_no_rows().arg(name);
        else
            expected = msg_tarfile_bad_cell().arg(name, cell, why());
        QCOMPARE(r.Error, expected);
    }

    // 128 rows, the most a table holds, come back whole from both workbook forms.
    void fullTable()
    {
        TableRows rows;
        for (int i = 1; i <= 128; ++i) rows.append({QString::number(i * 10), QString::number(100 + i)});
        for (const char *name : {"full.xls", "full.xlsx"}) {
            const QString path = dir_.filePath(QString::fromLatin1(name));
            QCOMPARE(Tarir::ExportTable(path, rows, Tarir::DefaultSheetTexts()), QString());
            const ImportResult r = Tarir::ImportTable(path);
            QVERIFY2(r.ok(), qPrintable(r.Error));
            QCOMPARE(r.Rows, rows);
        }
    }

    // The kind of a file comes from its first bytes; the name counts only for text.
    void kindFromContent()
    {
        const QString xlsAsCsv = write(QStringLiteral("book.csv"), fixture(QStringLiteral("xlwt_sample.xls")));
        QCOMPARE(Tarir::ImportTable(xlsAsCsv).Rows, sampleRows());
        const QString xlsxAsBin = write(QStringLiteral("book.bin"), fixture(QStringLiteral("openpyxl_sample.xlsx")));
        QCOMPARE(Tarir::ImportTable(xlsxAsBin).Rows, sampleRows());

        const QByteArray csv("volume;value\n0;30\n10;45\n");
        for (const char *name : {"t.csv", "t.TXT", "t.Csv"}) {
            const ImportResult r = Tarir::ImportTable(write(QString::fromLatin1(name), csv));
            QVERIFY2(r.ok(), qPrintable(r.Error));
            QCOMPARE(r.Rows, (TableRows{{QStringLiteral("0"), QStringLiteral("30")}, {QStringLiteral("10"), QStringLiteral("45")}}));
        }
        const QString foreign = write(QStringLiteral("t.dat"), csv);
        QCOMPARE(Tarir::ImportTable(foreign).Error, msg_tarfile_foreign().arg(QDir::toNativeSeparators(foreign)));

        // A CSV the reader refuses: its error, with the file named.
        const QByteArray badCsv("0;30\n20;10\n");
        const QString bad = write(QStringLiteral("bad.csv"), badCsv);
        const ImportResult r = Tarir::ImportTable(bad);
        QVERIFY(r.Rows.isEmpty());
        QCOMPARE(r.Error, msg_tarfile_csv_err().arg(QDir::toNativeSeparators(bad), Tarir::ReadCsv(badCsv).Error));
    }

    // Files that are refused: no rows, and the reason with the file's name.
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TMessage>("message");
        const QByteArray xls = fixture(QStringLiteral("xlwt_sample.xls"));
        const QByteArray xlsx = fixture(QStringLiteral("openpyxl_sample.xlsx"));
        QByteArray noise(4000, '\0');
        for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);

        QTest::newRow("0 bytes") << "empty.xlsx" << QByteArray() << TMessage(msg_tarfile_empty);
        QTest::newRow("random bytes") << "noise.xls" << noise << TMessage(msg_tarfile_foreign);
        QTest::newRow("truncated xls") << "cut.xls" << xls.left(xls.size() / 2) << TMessage(msg_tarfile_damaged);
        QTest::newRow("xls header only bytes") << "head.xls" << xls.left(512) << TMessage(msg_tarfile_damaged);
        QTest::newRow("truncated xlsx") << "cut.xlsx" << xlsx.left(xlsx.size() / 2) << TMessage(msg_tarfile_damaged);
        QTest::newRow("zip without workbook") << "z.xlsx" << fixture(QStringLiteral("zip_no_workbook.xlsx"))
                                              << TMessage(msg_tarfile_foreign);
        QTest::newRow("workbook without sheets") << "n.xlsx" << fixture(QStringLiteral("no_sheet.xlsx"))
                                                 << TMessage(msg_tarfile_no_sheet);
        QTest::newRow("zip bomb") << "bomb.xlsx" << fixture(QStringLiteral("zip_bomb.xlsx")) << TMessage(msg_tarfile_too_large);
        QTest::newRow("encrypted xls") << "e.xls" << fixture(QStringLiteral("encrypted.xls")) << TMessage(msg_tarfile_encrypted);
        QTest::newRow("xls record past the stream's end") << "r.xls" << fixture(QStringLiteral("damaged_record_length.xls"))
                                                         << TMessage(msg_tarfile_damaged);
        QTest::newRow("encrypted xlsx") << "e.xlsx" << fixture(QStringLiteral("encrypted.xlsx")) << TMessage(msg_tarfile_encrypted);
        QByteArray huge = xlsx;
        huge.resize(Tarir::kMaxImportBytes + 1);
        QTest::newRow("over 16 MiB") << "huge.xlsx" << huge << TMessage(msg_tarfile_too_large);
    }
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(TMessage, message);
        const QString path = write(name, bytes);
        QVERIFY(!path.isEmpty());
        const ImportResult r = Tarir::ImportTable(path);
        QCOMPARE(r.Error, message().arg(QDir::toNativeSeparators(path)));
        QVERIFY(r.Rows.isEmpty());
    }

    // The .xls container and records made by hand: what reads (either sector size, the
    // mini stream, a FAT beyond the header's reach, version 5, shared strings going on
    // in CONTINUE records) and what is refused (chains that loop or end short, sizes
    // beyond the file, a string index past the table, a password, no worksheet, a
    // number in a date format).
    void handMadeXls_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");  // empty: firstRows()
        const QString name = QStringLiteral("h.xls");
        const QByteArray book = workbook({}, sampleCells());
        const QByteArray padded = book + QByteArray(5000, '\0');  // past the mini stream's cutoff
        QTest::newRow("mini stream") << compoundFile({{QStringLiteral("Workbook"), book}}) << QString();
        QTest::newRow("4096-byte sectors") << compoundFile({{QStringLiteral("Workbook"), padded}}, 12) << QString();
        QTest::newRow("4096-byte sectors, mini stream") << compoundFile({{QStringLiteral("Workbook"), book}}, 12) << QString();
        QTest::newRow("DIFAT sectors") << compoundFile({{QStringLiteral("Workbook"), book + QByteArray(7500000, '\0')}})
                                       << QString();
        QTest::newRow("other streams first, name without case")
            << compoundFile({{QStringLiteral("\x05SummaryInformation"), QByteArray(200, 'x')}, {QStringLiteral("WORKBOOK"), padded}})
            << QString();

        const QByteArray labels5 = cell(0x0204, 1, 1, u16(1) + "0") + cell(0x0204, 1, 2, u16(2) + "30") + number(2, 1, 10) +
                                   number(2, 2, 45) + number(3, 1, 20) + cell(0x00D6, 3, 2, u16(2) + "60" + char(0) + char(0));
        QTest::newRow("version 5, code page")
            << compoundFile({{QStringLiteral("Book"), workbook(record(0x0042, u16(1251)), labels5, 0x0500)}}) << QString();

        // "0" "30" "10" "45" "20" "60": "45" goes on in a CONTINUE record as 16-bit
        // characters, "20" has formatting runs and "60" phonetic text.
        const QByteArray sst = record(0x00FC, u32(6) + u32(6) + u16(1) + char(0) + "0" + u16(2) + char(0) + "30" + u16(2) +
                                                  char(0) + "10" + u16(2) + char(0) + "4") +
                               record(0x003C, QByteArray(1, '\x01') + u16('5') + u16(2) + char(0x08) + u16(1) + "20" + u32(0) +
                                                  u16(2) + char(0x04) + u32(3) + "60" + "abc");
        QByteArray shared;
        for (int i = 0; i < 6; ++i) shared += cell(0x00FD, 1 + i / 2, 1 + i % 2, u32(quint32(i)));
        QTest::newRow("shared strings in CONTINUE") << compoundFile({{QStringLiteral("Workbook"), workbook(sst, shared)}})
                                                    << QString();

        const QString damaged = msg_tarfile_damaged().arg(name);
        const QByteArray file = compoundFile({{QStringLiteral("Workbook"), padded}});
        const auto at = [&file](qsizetype offset, quint32 v) {
            QByteArray b = file;
            putU32(&b, offset, v);
            return b;
        };
        const auto u32In = [&file](qsizetype offset) {
            return quint32(quint8(file[offset])) | quint32(quint8(file[offset + 1])) << 8 |
                   quint32(quint8(file[offset + 2])) << 16 | quint32(quint8(file[offset + 3])) << 24;
        };
        const qsizetype fat = (qsizetype(u32In(76)) + 1) * 512, dir = (qsizetype(u32In(48)) + 1) * 512;
        QTest::newRow("FAT chain in a loop") << at(fat + 4 * 5, 2) << damaged;
        QTest::newRow("chain shorter than the stream") << at(fat + 4 * 5, 0xFFFFFFFE) << damaged;
        QTest::newRow("stream larger than the file") << at(dir + 128 + 120, 0x7FFFFFFF) << damaged;
        QTest::newRow("FAT sectors past the file") << at(44, 0x00FFFFFF) << damaged;
        QTest::newRow("directory chain in a loop") << at(fat + 4 * u32In(48), u32In(48)) << damaged;
        QTest::newRow("string index past the table")
            << compoundFile({{QStringLiteral("Workbook"), workbook(sst, shared + cell(0x00FD, 9, 1, u32(6)))}}) << damaged;
        QTest::newRow("password") << compoundFile({{QStringLiteral("Workbook"), workbook(record(0x002F, QByteArray(54, '\0')), sampleCells())}})
                                  << msg_tarfile_encrypted().arg(name);
        QTest::newRow("only a chart") << compoundFile({{QStringLiteral("Workbook"), workbook({}, sampleCells(), 0x0600, 2)}})
                                      << msg_tarfile_no_sheet().arg(name);
        const QByteArray dateXf = record(0x00E0, u16(0) + u16(14) + QByteArray(16, '\0'));
        QTest::newRow("number in a date format")
            << compoundFile({{QStringLiteral("Workbook"), workbook(dateXf, sampleCells() + number(1, 1, 45000, 0))}})
            << msg_tarfile_bad_cell().arg(name, QStringLiteral("B2"), msg_tarcsv_not_number());
    }
    void handMadeXls()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const ImportResult r = Tarir::ImportXlsBytes(bytes, QStringLiteral("h.xls"));
        QCOMPARE(r.Error, error);
        if (error.isEmpty()) QCOMPARE(r.Rows, firstRows());
    }

    void unreadableFile()
    {
        const QString path = dir_.filePath(QStringLiteral("missing.xls"));
        const ImportResult r = Tarir::ImportTable(path);
        QVERIFY(r.Rows.isEmpty());
        QFile f(path);
        QVERIFY(!f.open(QIODevice::ReadOnly));
        QCOMPARE(r.Error, msg_tarfile_open_err().arg(QDir::toNativeSeparators(path), f.errorString()));
    }

    // The byte readers refuse what is not theirs.
    void byteReadersCheckTheKind()
    {
        const QByteArray xls = fixture(QStringLiteral("xlwt_sample.xls"));
        const QByteArray xlsx = fixture(QStringLiteral("openpyxl_sample.xlsx"));
        QCOMPARE(Tarir::ImportXlsBytes(xlsx, QStringLiteral("a.xls")).Error, msg_tarfile_foreign().arg(QStringLiteral("a.xls")));
        QCOMPARE(Tarir::ImportXlsxBytes(xls, QStringLiteral("a.xlsx")).Error, msg_tarfile_foreign().arg(QStringLiteral("a.xlsx")));
        // An encrypted .xlsx is a compound file: either reader knows it.
        const QByteArray encrypted = fixture(QStringLiteral("encrypted.xlsx"));
        QCOMPARE(Tarir::ImportXlsBytes(encrypted, QStringLiteral("e")).Error, msg_tarfile_encrypted().arg(QStringLiteral("e")));
        QCOMPARE(Tarir::ImportXlsxBytes(encrypted, QStringLiteral("e")).Error, msg_tarfile_encrypted().arg(QStringLiteral("e")));
    }

    // A number cell's text: the shortest form that reads back the same, no ".0".
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integral") << 12.0 << "12";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("sensor maximum") << 65535.0 << "65535";
        QTest::newRow("ten thousand") << 10000.0 << "10000";
        QTest::newRow("huge") << 1e20 << "1e+20";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Tarir::CellNumberText(value), text);
    }
};

QTEST_GUILESS_MAIN(TestTarirImport)
#include "test_tarir_import.moc"
