// The exports for tracking platforms, read back by parsers of the test's own: every
// format gives the rows it was made from; the segments reproduce every row and
// interpolate linearly between them; the header names the sensor, checksum and date.
#include "table_export.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace TableExport;

namespace {

// Each row is litres first, then the sensor reading, both as text. The steps are uneven on purpose
// of coverage: 60 litres over 406 units, 60 over 407, 65 over 407, 115 over 812, so neighbouring
// segments differ in slope.
const Tarir::TableRows kTable{{"0", "30"}, {"60", "436"}, {"120", "843"}, {"185", "1250"}, {"300", "2062"}};

// Swaps the columns to reading first, litres second, the order in which the exports are read back.
// toInt turns unreadable text into 0, so this suits only whole-number tables such as kTable.
QList<QPair<int, int>> pairsOf(const Tarir::TableRows &rows)
{
    QList<QPair<int, int>> v;
    for (const Tarir::TableRow &r : rows) v.append({r.Value.toInt(), r.Volume.toInt()});
    return v;
}

// The data lines of a text export: comments and the column line left out.
QStringList dataLines(const QByteArray &bytes)
{
    QStringList out;
    // Skipping empty parts guarantees that l[0] exists. A data line must begin with a digit, so a
    // row with a negative reading would be dropped as if it were a heading.
    for (const QString &l : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!l.startsWith(QLatin1Char('#')) && l[0].isDigit()) out << l;
    return out;
}

} // namespace

class TestTableExport : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("separator");
        QTest::newRow("csv ;") << "xy-csv" << ";";
        QTest::newRow("csv tab") << "xy-csv" << "\t";
        QTest::newRow("text") << "xy-text" << " ";
        QTest::newRow("json") << "json" << "";
    }
    void roundTrip()
    {
        QFETCH(QString, format);
        QFETCH(QString, separator);
        Options o;
        o.Kind = *FormatByName(format);
        // Only the CSV cases use the separator column; the other formats keep the default of
        // Options.
        if (o.Kind == Format::XyCsv) o.Separator = separator.at(0);
        o.Serial = QStringLiteral("210004301");
        o.Date = QDate(2026, 12, 20);
        QString error;
        const QByteArray bytes = Export(kTable, o, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        QList<QPair<int, int>> back;
        if (o.Kind == Format::Json) {
            const QJsonObject j = QJsonDocument::fromJson(bytes).object();
            for (const QJsonValue &p : j[QStringLiteral("pairs")].toArray())
                back.append({p.toArray()[0].toInt(), p.toArray()[1].toInt()});
            QCOMPARE(j[QStringLiteral("sensor")].toString(), o.Serial);
            QCOMPARE(j[QStringLiteral("date")].toString(), QStringLiteral("2026-12-20"));
            QCOMPARE(j[QStringLiteral("checksum")].toString(), Tarir::ChecksumText(Tarir::TableChecksum(kTable)));
        } else {
            // The text format may pad its columns with any run of whitespace, while CSV must split
            // on exactly the separator asked for.
            const QRegularExpression split(o.Kind == Format::XyText ? QStringLiteral("\\s+") : QRegularExpression::escape(separator));
            for (const QString &l : dataLines(bytes)) {
                const QStringList f = l.split(split);
                // A failed QCOMPARE leaves the test function, so f[1] below is read only when two
                // fields exist.
                QCOMPARE(f.size(), 2);
                back.append({f[0].toInt(), f[1].toInt()});
            }
            QVERIFY(bytes.contains("210004301"));
            QVERIFY(bytes.contains(Tarir::ChecksumText(Tarir::TableChecksum(kTable)).toLatin1()));
        }
        QCOMPARE(back, pairsOf(kTable));
    }

    // litres = a·X + b from each segment's X on: every row exactly, straight between.
    void segmentsReproduceTheRows()
    {
        Options o;
        o.Kind = Format::Segments;
        o.Decimal = QLatin1Char(',');
        QString error;
        const QStringList lines = dataLines(Export(kTable, o, &error));
        // Each segment joins two neighbouring rows, so five rows give four lines.
        QCOMPARE(lines.size(), kTable.size() - 1);
        struct Seg { double x, a, b; };
        QList<Seg> segs;
        for (const QString &l : lines) {
            QStringList f = l.split(QLatin1Char(' '));
            QCOMPARE(f.size(), 3);
            for (QString &v : f) v.replace(QLatin1Char(','), QLatin1Char('.'));
            segs.append({f[0].toDouble(), f[1].toDouble(), f[2].toDouble()});
        }
        // The last segment starting at or below x wins, which relies on ascending starts: 436
        // takes the second segment, 2062 the fourth. A reading below 30 would extend the first.
        auto litres = [&](double x) {
            const Seg *s = &segs[0];
            for (const Seg &t : segs)
                if (x >= t.x) s = &t;
            return s->a * x + s->b;
        };
        // The tolerance also bounds the printed precision: at 2062 a slope error of 5e-10 alone
        // already shifts the result by about 1e-6 litres.
        for (const auto &[x, y] : pairsOf(kTable)) QVERIFY2(std::abs(litres(x) - y) < 1e-6, qPrintable(QString::number(x)));
        // Halfway between rows 2 and 3: halfway in litres.
        QVERIFY(std::abs(litres((436 + 843) / 2.0) - 90.0) < 1e-6);
    }

    void refusals()
    {
        QString error;
        Options o;
        QVERIFY(Export({{"0", "30"}}, o, &error).isEmpty());
        QVERIFY(Export({{"0", "30"}, {"x", "40"}}, o, &error).isEmpty());
        // The message counts rows from 1, so the bad second row is number 2.
        QVERIFY(error.contains(QStringLiteral("Строка 2")));
        // With a comma in both roles, a decimal comma could not be told from a column break.
        o.Separator = QLatin1Char(',');
        o.Decimal = QLatin1Char(',');
        QVERIFY(Export(kTable, o, &error).isEmpty());
        QVERIFY(!FormatByName(QStringLiteral("xml")));
    }
};

QTEST_GUILESS_MAIN(TestTableExport)
#include "test_table_export.moc"
