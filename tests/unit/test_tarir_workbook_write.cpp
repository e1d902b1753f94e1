// The tarir table written to a file, as the Tarir page's and fls-cli's export does it:
// the .xls and .xlsx workbooks read back by independent readers (python3 with xlrd and
// openpyxl, tests/unit/data/read_workbook.py) with their cells, fonts, fill, borders
// and column widths; the CSV form; what a failed export reports and leaves behind;
// and the cell checks that come before a write.
#include "tarir_export.h"
#include "tarir_table.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Tarir;

Q_DECLARE_METATYPE(Tarir::TableRows)

namespace {

// The workbook as the reader script prints it; empty with `error` set when it fails.
QJsonObject readBack(const QString &path, QString *error)
{
    const QString script = QFINDTESTDATA("data/read_workbook.py");
    if (script.isEmpty()) {
        *error = QStringLiteral("data/read_workbook.py not found");
        return {};
    }
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {script, path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("reader failed: ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &pe);
    if (!doc.isObject()) *error = QStringLiteral("reader printed no JSON: ") + pe.errorString();
    return doc.object();
}

QJsonObject cellOf(const QJsonObject &book, int row, int col)
{
    return book[QLatin1String("cells")].toArray().at(row).toArray().at(col).toObject();
}

// "left right top bottom" line styles of a cell.
QString bordersOf(const QJsonObject &cell)
{
    QStringList s;
    for (const QJsonValue &side : cell[QLatin1String("border")].toArray()) s << side.toArray().at(0).toString();
    return s.join(QLatin1Char(' '));
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const TableRows kThreeRows{{QStringLiteral("0"), QStringLiteral("100")},
                       {QStringLiteral("50"), QStringLiteral("1500")},
                       {QStringLiteral(" 100 "), QStringLiteral("4095")}};

} // namespace

class TestTarirWorkbookWrite : public QObject {
    Q_OBJECT
private slots:
    void look_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::newRow("xls") << QStringLiteral("xls");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
    }
    // A three-row table: sheet name, heading texts, numbers as numbers, and the look of
    // every cell. The export replaces a file already there and leaves nothing else.
    void look()
    {
        QFETCH(QString, ext);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.") + ext);
        QVERIFY(writeFile(path, "an older file"));
        QCOMPARE(ExportTable(path, kThreeRows, DefaultSheetTexts()), QString());
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("table.") + ext});

        QString error;
        const QJsonObject book = readBack(path, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        QCOMPARE(book[QLatin1String("sheets")].toArray(), QJsonArray{QStringLiteral("Тарировочная таблица")});
        const QJsonArray cells = book[QLatin1String("cells")].toArray();
        QCOMPARE(cells.size(), 4);

        const QStringList heads{QStringLiteral("№"), QStringLiteral("Объём, л"), QStringLiteral("Знач. ДУТ")};
        const double numbers[3][3] = {{1, 0, 100}, {2, 50, 1500}, {3, 100, 4095}};
        // Left, right, top, bottom: a medium frame, thin inner lines, a double line
        // under the heading.
        const char *const borders[4][3] = {
            {"medium thin medium double", "thin thin medium double", "thin medium medium double"},
            {"medium thin thin thin", "thin thin thin thin", "thin medium thin thin"},
            {"medium thin thin thin", "thin thin thin thin", "thin medium thin thin"},
            {"medium thin thin medium", "thin thin thin medium", "thin medium thin medium"},
        };
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(cells.at(r).toArray().size(), 3);
            for (int c = 0; c < 3; ++c) {
                const QJsonObject cell = cellOf(book, r, c);
                const QByteArray where = QByteArray("row ") + QByteArray::number(r) + " col " + QByteArray::number(c);
                if (r == 0) {
                    QCOMPARE(cell[QLatin1String("type")].toString(), QStringLiteral("text"));
                    QCOMPARE(cell[QLatin1String("value")].toString(), heads[c]);
                    QCOMPARE(cell[QLatin1String("fill")].toString(), QStringLiteral("D9D9D9"));
                } else {
                    QVERIFY2(cell[QLatin1String("type")].toString() == QLatin1String("number"), where);
                    QCOMPARE(cell[QLatin1String("value")].toDouble(), numbers[r - 1][c]);
                    QVERIFY2(cell[QLatin1String("fill")].toString().isEmpty(), where);
                }
                QCOMPARE(cell[QLatin1String("font")].toArray(), (QJsonArray{QStringLiteral("Arial"), 10.0, false, QStringLiteral("000000")}));
                QCOMPARE(cell[QLatin1String("align")].toArray(), (QJsonArray{QStringLiteral("centre"), QStringLiteral("centre")}));
                QVERIFY2(bordersOf(cell) == QLatin1String(borders[r][c]), where + ": " + bordersOf(cell).toUtf8());
                for (const QJsonValue &side : cell[QLatin1String("border")].toArray())
                    QVERIFY2(side.toArray().at(1).toString() == QLatin1String("000000"), where);
            }
        }
        // 10, 22 and 24 mm at 96 dpi, to the pixel a stored width can be.
        const QJsonArray widths = book[QLatin1String("widths")].toArray();
        const double px[3] = {10 * 96 / 25.4, 22 * 96 / 25.4, 24 * 96 / 25.4};
        QCOMPARE(widths.size(), 3);
        for (int c = 0; c < 3; ++c)
            QVERIFY2(qAbs(widths.at(c).toDouble() - px[c]) < 1.0, qPrintable(QString::number(widths.at(c).toDouble())));
    }

    void texts_data() { look_data(); }
    // Texts a sheet cannot take as they are: a sheet name too long and with characters a
    // name may not hold; a heading longer than one record of the binary format (it goes
    // on in the next), a Latin-only heading given twice. A one-row table's only row
    // closes the frame.
    void texts()
    {
        QFETCH(QString, ext);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.") + ext);
        const QString longHead(5000, QChar(0x0416));
        const SheetTexts texts{QStringLiteral("Таблица [1]: объём/уровень *?*, датчик 7"), longHead,
                                QStringLiteral("Volume, l"), QStringLiteral("Volume, l")};
        QCOMPARE(ExportTable(path, {{QStringLiteral("5"), QStringLiteral("7")}}, texts), QString());

        QString error;
        const QJsonObject book = readBack(path, &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        QCOMPARE(book[QLatin1String("sheets")].toArray(), QJsonArray{QStringLiteral("Таблица _1__ объём_уровень ___,")});
        QVERIFY(cellOf(book, 0, 0)[QLatin1String("value")].toString() == longHead);
        QCOMPARE(cellOf(book, 0, 1)[QLatin1String("value")].toString(), QStringLiteral("Volume, l"));
        QCOMPARE(cellOf(book, 0, 2)[QLatin1String("value")].toString(), QStringLiteral("Volume, l"));
        QCOMPARE(cellOf(book, 1, 2)[QLatin1String("value")].toDouble(), 7.0);
        QCOMPARE(bordersOf(cellOf(book, 1, 0)), QStringLiteral("medium thin thin medium"));
        QCOMPARE(bordersOf(cellOf(book, 1, 2)), QStringLiteral("thin medium thin medium"));
    }

    // CSV by the extension in any case, each cell as its number.
    void csv()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.CSV"));
        QCOMPARE(ExportTable(path, kThreeRows, DefaultSheetTexts()), QString());
        QCOMPARE(readFile(path), QByteArray("0;100\n50;1500\n100;4095\n"));
    }

    void kindOfName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::newRow("xlsx") << "a/b.xlsx" << int(FileKind::Xlsx);
        QTest::newRow("XLSX") << "B.XLSX" << int(FileKind::Xlsx);
        QTest::newRow("csv") << "c.Csv" << int(FileKind::Csv);
        QTest::newRow("xls") << "d.xls" << int(FileKind::Xls);
        QTest::newRow("other") << "e.txt" << int(FileKind::Xls);
        QTest::newRow("none") << "f" << int(FileKind::Xls);
        QTest::newRow("folder named .csv") << "g.csv/h" << int(FileKind::Xls);
    }
    void kindOfName()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QCOMPARE(int(KindOfName(path)), kind);
    }

    void failure_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("how");
        for (const char *ext : {"xls", "xlsx", "csv"})
            for (const char *how : {"no room for a temporary name", "folder is a file", "bad cell"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(ext), QLatin1String(how))))
                    << QString::fromLatin1(ext) << QString::fromLatin1(how);
    }
    // A write that cannot be done names the file and the reason, and leaves the file
    // that was there (or no file) and no temporary one. "No room": the name takes all
    // 255 bytes a name may have, so no temporary name fits beside it.
    void failure()
    {
        QFETCH(QString, ext);
        QFETCH(QString, how);
        QTemporaryDir dir;
        TableRows rows = kThreeRows;
        QString path;
        if (how == QLatin1String("folder is a file")) {
            QVERIFY(writeFile(dir.filePath(QStringLiteral("plain")), "x"));
            path = dir.filePath(QStringLiteral("plain/t.") + ext);
        } else {
            path = dir.filePath(QString(254 - ext.size(), QLatin1Char('a')) + QLatin1Char('.') + ext);
            QVERIFY(writeFile(path, "the good file"));
        }
        if (how == QLatin1String("bad cell")) rows[1].Value = QStringLiteral("12a");
        const QStringList before = entriesOf(dir.path());

        const QString error = ExportTable(path, rows, DefaultSheetTexts());
        const QString prefix = QStringLiteral("Не удалось сохранить файл %1: ").arg(QDir::toNativeSeparators(path));
        QVERIFY2(error.startsWith(prefix) && error.size() > prefix.size(), qPrintable(error));
        if (how == QLatin1String("bad cell"))
            QCOMPARE(error.mid(prefix.size()), QStringLiteral("Строка 2, столбец 2: не целое неотрицательное число"));
        QCOMPARE(entriesOf(dir.path()), before);
        if (how != QLatin1String("folder is a file")) QCOMPARE(readFile(path), QByteArray("the good file"));
    }

    void checkCells_data()
    {
        QTest::addColumn<TableRows>("rows");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("fault");
        const auto two = [](const char *v, const char *n) { return TableRow{QString::fromUtf8(v), QString::fromUtf8(n)}; };
        QTest::newRow("ok") << TableRows{two("0", "10"), two(" 59999 ", "0")} << int(TableCheck::Ok) << 0 << 0 << int(CellFault::None);
        QTest::newRow("volume 60000") << TableRows{two("0", "10"), two("60000", "20")} << int(TableCheck::Syntax) << 2 << 1 << int(CellFault::VolumeTooLarge);
        // The order is not a cell check: a falling table passes.
        QTest::newRow("falling") << TableRows{two("20", "30"), two("10", "5")} << int(TableCheck::Ok) << 0 << 0 << int(CellFault::None);
        QTest::newRow("empty volume") << TableRows{two("0", "10"), two(" ", "20")} << int(TableCheck::Syntax) << 2 << 1 << int(CellFault::Empty);
        QTest::newRow("letters") << TableRows{two("0", "12a")} << int(TableCheck::Syntax) << 1 << 2 << int(CellFault::NotNumber);
        QTest::newRow("above 65535") << TableRows{two("0", "1"), two("70000", "2")} << int(TableCheck::Syntax) << 2 << 1 << int(CellFault::TooLarge);
        // Row by row, the volume before the value: row 1's value before row 2's volume.
        QTest::newRow("first fault") << TableRows{two("1", "-3"), two("", "")} << int(TableCheck::Syntax) << 1 << 2 << int(CellFault::NotNumber);
        QTest::newRow("no rows") << TableRows{} << int(TableCheck::BadCount) << 0 << 0 << int(CellFault::None);
        QTest::newRow("128 rows") << TableRows(128, two("1", "1")) << int(TableCheck::Ok) << 0 << 0 << int(CellFault::None);
        QTest::newRow("129 rows") << TableRows(129, two("1", "1")) << int(TableCheck::BadCount) << 0 << 0 << int(CellFault::None);
    }
    void checkCells()
    {
        QFETCH(TableRows, rows);
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, fault);
        const TableCheck c = CheckCells(rows);
        QCOMPARE(int(c.Kind), kind);
        QCOMPARE(c.Row, row);
        QCOMPARE(c.Col, col);
        QCOMPARE(int(c.Fault), fault);
    }
};

QTEST_GUILESS_MAIN(TestTarirWorkbookWrite)
#include "test_tarir_workbook_write.moc"
