/*
 * Turns a volume table held as text cells into the bytes of one of four formats. Export first has
 * pointsOf parse every row, so a bad cell or a table of fewer than two rows ends in an error and
 * no partial output. It then switches on the format: JSON returns its own document from inside the
 * switch, while the text formats collect lines that are joined at the end. Segments parses the
 * rows again for itself, and nothing is kept between calls.
 */
#include "table_export.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace TableExport {

namespace {

struct Point {
    quint16 X, Y;
};

// Appends to points without clearing it, and on failure the rows before the bad one stay there, so
// a caller must drop them. The order of the rows is not checked here.
bool pointsOf(const Tarir::TableRows &rows, QVector<Point> *points, QString *error)
{
    for (int i = 0; i < rows.size(); ++i) {
        quint16 v = 0, x = 0;
        if (Tarir::ParseCell(rows[i].Volume, &v) != Tarir::CellFault::None
            || Tarir::ParseCell(rows[i].Value, &x) != Tarir::CellFault::None) {
            *error = QCoreApplication::translate("TableExport", "Строка %1: в таблице нет пары значений").arg(i + 1);
            return false;
        }
        // X comes first in Point but second in the row: volume 20 at value 100 becomes {100, 20}.
        points->push_back({x, v});
    }
    if (points->size() < 2) {
        *error = QCoreApplication::translate("TableExport", "В таблице меньше двух строк");
        return false;
    }
    return true;
}

QString number(double v, QChar decimal)
{
    // Twelve significant digits: a slope of 1/3 comes out as 0.333333333333. QString::number
    // always writes a point, hence the replacement afterwards.
    QString s = QString::number(v, 'g', 12);
    if (decimal != QLatin1Char('.')) s.replace(QLatin1Char('.'), decimal);
    return s;
}

QStringList headerLines(const Tarir::TableRows &rows, const Options &o)
{
    QStringList h;
    if (!o.Serial.isEmpty()) h << QStringLiteral("sensor: ") + o.Serial;
    h << QStringLiteral("checksum (CRC-32): ") + Tarir::ChecksumText(Tarir::TableChecksum(rows));
    if (o.Date.isValid()) h << QStringLiteral("date: ") + o.Date.toString(Qt::ISODate);
    return h;
}

} // namespace

std::optional<Format> FormatByName(const QString &name)
{
    // A new format must be added to this list as well as to FormatName, or its name is not
    // recognised.
    for (Format f : {Format::XyCsv, Format::XyText, Format::Json, Format::Segments})
        if (name == QLatin1String(FormatName(f))) return f;
    return std::nullopt;
}

const char *FormatName(Format f)
{
    switch (f) {
    case Format::XyCsv: return "xy-csv";
    case Format::XyText: return "xy-text";
    case Format::Json: return "json";
    case Format::Segments: return "segments";
    }
    return "";
}

QVector<Segment> Segments(const Tarir::TableRows &rows)
{
    QVector<Point> p;
    QString error;
    QVector<Segment> out;
    // The error text is dropped: a caller sees only an empty result.
    if (!pointsOf(rows, &p, &error)) return out;
    for (int i = 0; i + 1 < p.size(); ++i) {
        const double dx = double(p[i + 1].X) - double(p[i].X);
        // Rows (100, 20) and (200, 70) give a = 0.5 and b = 20 - 0.5 * 100 = -30. Two rows with
        // the same X get slope 0 instead of a division by zero.
        const double a = dx == 0 ? 0 : (double(p[i + 1].Y) - double(p[i].Y)) / dx;
        out.push_back({double(p[i].X), a, double(p[i].Y) - a * double(p[i].X)});
    }
    return out;
}

QByteArray Export(const Tarir::TableRows &rows, const Options &o, QString *error)
{
    QVector<Point> p;
    if (!pointsOf(rows, &p, error)) return {};
    if (o.Kind == Format::XyCsv && o.Separator == o.Decimal) {
        *error = QCoreApplication::translate("TableExport", "Разделитель столбцов совпадает с десятичным знаком");
        return {};
    }
    QStringList lines;
    switch (o.Kind) {
    case Format::XyCsv:
        for (const QString &h : headerLines(rows, o)) lines << QStringLiteral("# ") + h;
        lines << QStringLiteral("X%1Y").arg(o.Separator);
        for (const Point &q : p) lines << QStringLiteral("%1%2%3").arg(q.X).arg(o.Separator).arg(q.Y);
        break;
    case Format::XyText:
        for (const QString &h : headerLines(rows, o)) lines << QStringLiteral("# ") + h;
        for (const Point &q : p) lines << QStringLiteral("%1 %2").arg(q.X).arg(q.Y);
        break;
    case Format::Json: {
        QJsonArray pairs;
        for (const Point &q : p) pairs.append(QJsonArray{int(q.X), int(q.Y)});
        // QJsonObject sorts its keys, so the order of the inserts does not affect the output.
        QJsonObject o2{{QStringLiteral("checksum"), Tarir::ChecksumText(Tarir::TableChecksum(rows))},
                       {QStringLiteral("pairs"), pairs}};
        if (!o.Serial.isEmpty()) o2.insert(QStringLiteral("sensor"), o.Serial);
        if (o.Date.isValid()) o2.insert(QStringLiteral("date"), o.Date.toString(Qt::ISODate));
        return QJsonDocument(o2).toJson(QJsonDocument::Indented);
    }
    case Format::Segments:
        for (const QString &h : headerLines(rows, o)) lines << QStringLiteral("# ") + h;
        for (const Segment &s : Segments(rows))
            lines << QStringLiteral("%1 %2 %3").arg(number(s.X, o.Decimal), number(s.A, o.Decimal), number(s.B, o.Decimal));
        break;
    }
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace TableExport
