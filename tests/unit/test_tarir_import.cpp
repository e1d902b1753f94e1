// The tarir table import: workbooks from several writers (openpyxl, xlwt,
// libxlsxwriter, LibreOffice and hand-made packages with inline strings, prefixed and
// strict namespaces, absolute and dotted relationship targets), the rules that turn
// columns B and C into rows, the kind of a file told from its bytes, and the refusal
// of damaged, encrypted, empty, oversized and foreign files. The fixtures are in
// data/tarir/ (make_fixtures.py remakes them; its header lists what each holds).
#include "tarir_export.h"
#include "tarir_import.h"

#include "uresstr.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Tarir::TImport;
using Tarir::TRow;
using Tarir::TRows;

QString fixturePath(const QString &name) { return QFINDTESTDATA(QStringLiteral("data/tarir/") + name); }

QByteArray fixture(const QString &name)
{
    QFile f(fixturePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table every "sample" fixture holds.
TRows sampleRows()
{
    return {{QStringLiteral("0"), QStringLiteral("30")},
            {QStringLiteral("10"), QStringLiteral("45")},
            {QStringLiteral("20"), QStringLiteral("60")},
            {QStringLiteral("30"), QStringLiteral("75")}};
}

QString describe(const TImport &r)
{
    QStringList rows;
    for (const TRow &row : r.Rows) rows << QStringLiteral("(%1|%2)").arg(row.Volume, row.Value);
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
        const TImport r = Tarir::ImportTable(fixturePath(file));
        QVERIFY2(r.ok() && r.Rows == sampleRows(), qPrintable(describe(r)));
        const QByteArray bytes = fixture(file);
        const TImport b = file.endsWith(QLatin1String(".xls")) ? Tarir::ImportXlsBytes(bytes, file)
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
        const TImport r = Tarir::ImportTable(path);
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
        TRows rows;
        for (int i = 1; i <= 128; ++i) rows.append({QString::number(i * 10), QString::number(100 + i)});
        for (const char *name : {"full.xls", "full.xlsx"}) {
            const QString path = dir_.filePath(QString::fromLatin1(name));
            QCOMPARE(Tarir::ExportTable(path, rows, Tarir::DefaultSheetTexts()), QString());
            const TImport r = Tarir::ImportTable(path);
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
            const TImport r = Tarir::ImportTable(write(QString::fromLatin1(name), csv));
            QVERIFY2(r.ok(), qPrintable(r.Error));
            QCOMPARE(r.Rows, (TRows{{QStringLiteral("0"), QStringLiteral("30")}, {QStringLiteral("10"), QStringLiteral("45")}}));
        }
        const QString foreign = write(QStringLiteral("t.dat"), csv);
        QCOMPARE(Tarir::ImportTable(foreign).Error, msg_tarfile_foreign().arg(QDir::toNativeSeparators(foreign)));

        // A CSV the reader refuses: its error, with the file named.
        const QByteArray badCsv("0;30\n20;10\n");
        const QString bad = write(QStringLiteral("bad.csv"), badCsv);
        const TImport r = Tarir::ImportTable(bad);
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
        const TImport r = Tarir::ImportTable(path);
        QCOMPARE(r.Error, message().arg(QDir::toNativeSeparators(path)));
        QVERIFY(r.Rows.isEmpty());
    }

    void unreadableFile()
    {
        const QString path = dir_.filePath(QStringLiteral("missing.xls"));
        const TImport r = Tarir::ImportTable(path);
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
