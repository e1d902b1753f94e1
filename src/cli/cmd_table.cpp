// fls-cli's work on volume table files, with no sensor: table-from-tank makes a table
// from a tank's shape (scaled to a few poured points, if given), table-merge joins two
// partial runs, table-smooth smooths a noisy run, table-resample cuts a table to fewer
// rows within an error bound, and table-export writes a table in the forms tracking
// platforms take. The work is the core's (tank_geometry.h, table_tools.h,
// table_export.h); here are the options, the figures printed and the files.
//
// Every input is checked while the command line is read: a bad option or a table file
// that does not load is a usage error (exit 2) and nothing is written. What the tool
// then refuses (a tank the geometry cannot compute, tables that do not overlap, an
// error bound not reached) is exit 1 (bad_file), and nothing is written either; an
// --out file is replaced only by a complete new one.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_tables.h"
#include "cli_texts.h"

#include "table_export.h"
#include "table_tools.h"
#include "tank_geometry.h"
#include "tarir_table.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The largest length taken, mm: 100 m.
constexpr double kMaxMillimetres = 100000;

// ---------------------------------------------------------------- numbers and texts

// A decimal number ('.' or ',' before the fraction) within min..max.
double parseDecimal(const QString &text, const QString &what, double min, double max)
{
    // The comma is turned into a point before parsing, so "12,5" and "12.5" both give 12.5. The
    // comma is never a thousands mark: "1,000" is read as 1, and "1,234.5" fails because it then
    // holds two points.
    bool ok = false;
    const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw UsageError(cli_not_number().arg(what, text));
    // Both ends belong to the range: a value equal to min or max is taken.
    if (v < min || v > max) throw UsageError(cli_out_of_range().arg(what, text, QString::number(min), QString::number(max)));
    return v;
}

// A length that must be more than zero.
double parsePositive(const QString &text, const QString &what)
{
    // The lower bound is 0, not something above it, so a negative length gets the out-of-range
    // message and exactly 0 passes on to the next line, which has its own message for it.
    const double v = parseDecimal(text, what, 0, kMaxMillimetres);
    if (v <= 0) throw UsageError(QCoreApplication::translate("cli", "%1: нужно число больше 0, дано '%2'").arg(what, text));
    return v;
}

// Rounds to the given number of decimals, halves away from zero: 2.345678 at 3 places becomes
// 2345.678, then 2346, then 2.346. Used for reported figures only, not for the values that the
// calculations go on with.
double rounded(double v, int places)
{
    // A small negative such as -0.004 at two places rounds to -0.0. That compares equal to 0, so
    // the last line replaces it with a plain zero and no stray minus sign reaches the output.
    const double k = std::pow(10.0, places);
    const double r = std::round(v * k) / k;
    return r == 0 ? 0.0 : r;  // no "-0"
}

// Litres as printed: two decimals at most, no trailing zeros.
QString litres(double v) { return QString::number(rounded(v, 2), 'g', 12); }
// The sign is decided on the rounded value, so it agrees with the digits shown: 0.126 gives
// "+0.13", while 0.004 gives "0" without a plus. A minus comes from the number itself.
QString signedLitres(double v) { return (rounded(v, 2) > 0 ? QStringLiteral("+") : QString()) + litres(v); }

// The checksum is taken over the rows in memory, so a report carries the same checksum for the
// same rows whichever kind of file they go to.
QString checksumOf(const Tarir::TableRows &rows) { return Tarir::ChecksumText(Tarir::TableChecksum(rows)); }

// Only builds the text; the caller throws it. The option may carry its placeholder, as in "--rows
// N", so that the message also shows what has to follow it.
QString needOption(const QString &command, const QString &option)
{
    return QCoreApplication::translate("cli", "%1: нужен %2").arg(command, option);
}

// The "--out FILE" of a command that saves a table: required, and a file (the table's
// format follows its name), not stdout.
QString tableOut(const QMap<QString, QString> &o, const QString &command)
{
    // value() gives an empty string for an absent key, so a missing --out and an empty one end in
    // the same error.
    const QString out = o.value(QStringLiteral("--out"));
    if (out.isEmpty()) throw UsageError(QCoreApplication::translate("cli", "%1: нужен --out ФАЙЛ").arg(command));
    if (out == QLatin1String("-"))
        throw UsageError(QCoreApplication::translate("cli", "%1: таблица записывается в файл .csv, .xls или .xlsx, не в stdout").arg(command));
    // The name's extension is not examined here; this function only rules out an empty name and
    // "-".
    return out;
}

// Splits a command line into options, handed back through the pointer, and plain arguments, which
// are the return value. There must be exactly n of the latter: table-merge asks for two files, the
// other callers for one.
QStringList positionalFiles(const QStringList &args, const QStringList &known, const QString &command, int n,
                            QMap<QString, QString> *options)
{
    QStringList files;
    *options = parseOptions(args, known, command, &files);
    // The count is checked before the caller opens anything, so one file too many or too few is
    // reported as such and not as a load error.
    if (files.size() != n) throw UsageError(cli_arg_count().arg(command).arg(n).arg(files.size()));
    return files;
}

// Saves a table the tool made; false (reported) when the file could not be written.
bool saveTable(const CliContext &c, const QString &out, const Tarir::TableRows &rows)
{
    // A null pointer means that the file could not be opened, and the && then keeps WriteTableFile
    // from being called with it. Callers return exitFailed without a message of their own, as the
    // failure has been reported by then.
    std::unique_ptr<QSaveFile> file = OpenOutFile(c, out);
    return file && WriteTableFile(c, *file, out, rows);
}

// What every command that saved a table reports: its rows, checksum and file.
QJsonObject savedJson(const Tarir::TableRows &rows, const QString &out)
{
    // The row count is that of the table as saved, which can be smaller than the number asked for
    // when rows were dropped or cut.
    return {{QStringLiteral("rows"), int(rows.size())}, {QStringLiteral("checksum"), checksumOf(rows)},
            {QStringLiteral("file"), out}};
}
QStringList savedLines(const Tarir::TableRows &rows, const QString &out)
{
    return {QCoreApplication::translate("cli", "Таблица записана в %1: строк %2").arg(out).arg(rows.size()),
            cli_tarir_checksum().arg(checksumOf(rows))};
}

// Joins two objects into one. On an equal key b wins, because insert() replaces the value; a is
// taken by value, so the caller's object stays as it was. The commands pass their own figures as a
// and savedJson() as b, so their own keys must differ from "rows", "checksum" and "file".
QJsonObject merged(QJsonObject a, const QJsonObject &b)
{
    for (auto it = b.constBegin(); it != b.constEnd(); ++it) a.insert(it.key(), it.value());
    return a;
}

// ---------------------------------------------------------------- table-from-tank

const QStringList kDimensions{"--diameter", "--length", "--width", "--height"};

// The dimensions each shape is given by.
QStringList dimensionsOf(TankGeometry::Shape s)
{
    // The lists serve both as the required and as the permitted dimensions: prepareFromTank
    // refuses a shape that lacks one of them as well as a dimension that is not among them. A new
    // shape needs its case here.
    switch (s) {
    case TankGeometry::Shape::HorizontalCylinder: return {"--diameter", "--length"};
    case TankGeometry::Shape::VerticalCylinder: return {"--diameter", "--height"};
    case TankGeometry::Shape::Rectangular: return {"--length", "--width", "--height"};
    case TankGeometry::Shape::Elliptical: return {"--width", "--height", "--length"};
    }
    // Reached only for a value without a case above. With an empty list the caller would demand no
    // dimension and refuse any that is given.
    return {};
}

// Works in two stages. The body turns the options into a tank, a sensor, a value scale and perhaps
// measured points, throwing on the first bad one. The returned function then checks the tank, fits
// it to the measured points if there are any, computes the table, saves it and reports. Nothing is
// written before the second stage.
CommandRun prepareFromTank(const QStringList &args)
{
    const QString cmd = QStringLiteral("table-from-tank");
    const QMap<QString, QString> o = parseOptions(
        args,
        {"--shape", "--diameter", "--length", "--width", "--height", "--wall", "--rounded-ends", "--sensor-length",
         "--sensor-offset", "--sensor-position", "--tilt", "--value", "--fmax", "--by", "--measured", "--rows", "--out"},
        cmd);

    if (!o.contains(QStringLiteral("--shape"))) throw UsageError(needOption(cmd, QStringLiteral("--shape")));
    const QString shapeName = o.value(QStringLiteral("--shape"));
    const std::optional<TankGeometry::Shape> shape = TankGeometry::ShapeByName(shapeName);
    if (!shape)
        throw UsageError(cli_expected_one_of().arg(QStringLiteral("--shape"),
                                                   QStringLiteral("horizontal-cylinder|vertical-cylinder|rectangular|elliptical"),
                                                   shapeName));
    TankGeometry::Tank tank;
    tank.Kind = *shape;
    // After the loop below, the dimensions on the command line are exactly those of the shape. For
    // horizontal-cylinder, giving --width is refused, and so is leaving out --length.
    const QStringList needed = dimensionsOf(*shape);
    for (const QString &d : kDimensions) {
        if (o.contains(d) && !needed.contains(d))
            throw UsageError(QCoreApplication::translate("cli", "%1: %2 не относится к форме %3").arg(cmd, d, shapeName));
        if (!o.contains(d) && needed.contains(d))
            throw UsageError(QCoreApplication::translate("cli", "%1: форме %2 нужен %3 ММ").arg(cmd, shapeName, d));
    }
    // An absent dimension becomes 0. For the four shape dimensions that can only be one the shape
    // does not use, since the loop above has already refused a missing needed one; a dimension
    // that is given must be more than zero.
    const auto dimension = [&](const char *name) {
        const QString n = QString::fromLatin1(name);
        return o.contains(n) ? parsePositive(o.value(n), n) : 0.0;
    };
    // Unlike a dimension, such a length may be zero, and with a negative min it may also be below
    // zero: --tilt and --sensor-position run from -100000 to 100000 mm, while --wall and the
    // sensor's length and offset start at 0. Absent means 0.
    const auto length = [&](const char *name, double min) {
        const QString n = QString::fromLatin1(name);
        return o.contains(n) ? parseDecimal(o.value(n), n, min, kMaxMillimetres) : 0.0;
    };
    tank.Diameter = dimension("--diameter");
    tank.Length = dimension("--length");
    tank.Width = dimension("--width");
    tank.Height = dimension("--height");
    tank.Wall = length("--wall", 0);
    tank.Tilt = length("--tilt", -kMaxMillimetres);
    // The flag and the depth are set together, so RoundedEnds is true only with an EndDepth above
    // zero. The option is tied to the horizontal cylinder here because kDimensions, which the loop
    // above goes through, does not contain it.
    if (o.contains(QStringLiteral("--rounded-ends"))) {
        if (tank.Kind != TankGeometry::Shape::HorizontalCylinder)
            throw UsageError(QCoreApplication::translate("cli", "%1: %2 не относится к форме %3").arg(cmd, QStringLiteral("--rounded-ends"), shapeName));
        tank.RoundedEnds = true;
        tank.EndDepth = dimension("--rounded-ends");
    }

    // Each sensor number is checked only against its own range here. Whether the sensor and the
    // tank go together is a matter for CheckTank, when the command runs.
    TankGeometry::Sensor sensor;
    sensor.Length = length("--sensor-length", 0);
    sensor.Offset = length("--sensor-offset", 0);
    sensor.Position = length("--sensor-position", -kMaxMillimetres);

    TankGeometry::ValueScale scale;
    // Case does not matter for this option: "F" is taken as "f". The error message quotes the text
    // as typed, not the lowered copy. Without the option the table is in n.
    const QString value = o.value(QStringLiteral("--value"), QStringLiteral("n")).toLower();
    if (value != QLatin1String("n") && value != QLatin1String("f"))
        throw UsageError(cli_expected_one_of().arg(QStringLiteral("--value"), QStringLiteral("n|f"), o.value(QStringLiteral("--value"))));
    scale.Kind = value == QLatin1String("f") ? TankGeometry::ValueKind::FreqF : TankGeometry::ValueKind::LevelN;
    // The two branches keep --fmax and the f scale together: --fmax with n is refused, and f
    // without --fmax is refused. FreqOutMax is therefore set from the command line whenever the
    // kind is FreqF.
    if (o.contains(QStringLiteral("--fmax"))) {
        if (scale.Kind != TankGeometry::ValueKind::FreqF)
            throw UsageError(QCoreApplication::translate("cli", "%1: --fmax только с --value f").arg(cmd));
        // The limits 500..2047 also make the cast harmless, as any number that passes fits into 16
        // bits.
        scale.FreqOutMax = quint16(parseNumber(o.value(QStringLiteral("--fmax")), QStringLiteral("--fmax"), 500, 2047));
    } else if (scale.Kind == TankGeometry::ValueKind::FreqF) {
        // The frequency's span is the sensor's own setting: nobody's guess stands for it.
        throw UsageError(needOption(cmd, QStringLiteral("--fmax HZ")));
    }

    // This word is compared as typed, unlike --value: "Volume" with a capital is an error.
    const QString by = o.value(QStringLiteral("--by"), QStringLiteral("height"));
    if (by != QLatin1String("height") && by != QLatin1String("volume"))
        throw UsageError(cli_expected_one_of().arg(QStringLiteral("--by"), QStringLiteral("height|volume"), by));
    const TankGeometry::Spacing spacing = by == QLatin1String("volume") ? TankGeometry::Spacing::ByVolume : TankGeometry::Spacing::ByHeight;

    if (!o.contains(QStringLiteral("--rows"))) throw UsageError(needOption(cmd, QStringLiteral("--rows N")));
    // Two rows are the least that can be asked for. This is the number requested; the finished
    // table may have fewer when MakeTable drops rows.
    const int rows = int(parseNumber(o.value(QStringLiteral("--rows")), QStringLiteral("--rows"), 2, Tarir::kMaxRows));
    const QString out = tableOut(o, cmd);

    // An absent --measured and an empty one both read as an empty string, so contains() is needed
    // to tell them apart: the first means no scaling, the second is an error.
    const QString measuredPath = o.value(QStringLiteral("--measured"));
    if (o.contains(QStringLiteral("--measured")) && measuredPath.isEmpty())
        throw UsageError(needOption(cmd, QStringLiteral("--measured FILE")));
    // The points are loaded now, so a bad file is a usage error before the run starts. An empty
    // optional later means that the tank is taken by its shape alone.
    std::optional<Tarir::TableRows> measured;
    if (!measuredPath.isEmpty()) measured = LoadCheckedTable(measuredPath);

    // The capture is by value because the function runs after prepareFromTank has returned, when
    // its locals no longer exist.
    return [=](CliContext &c) {
        // An empty text means that the tank can be computed. This has to come before the fit and
        // the table, which both work from the same tank and sensor.
        const QString refused = TankGeometry::CheckTank(tank, sensor);
        if (!refused.isEmpty()) return c.failure(ErrCode::BadFile, refused);

        QJsonObject json{{QStringLiteral("shape"), QString::fromLatin1(TankGeometry::ShapeName(tank.Kind))}};
        QStringList lines;
        // Without measured points the factor stays 1 and the volumes are those of the shape
        // itself.
        double factor = 1;
        if (measured) {
            // A fit that fails ends the command instead of falling back to the factor 1, so a
            // table is not saved unscaled when scaling was asked for.
            const TankGeometry::Fit fit = TankGeometry::ScaleToMeasured(tank, sensor, scale, *measured);
            if (!fit.ok()) return c.failure(ErrCode::BadFile, measuredPath + QStringLiteral(": ") + fit.Error);
            factor = fit.Factor;
            // Both texts go into one arg() call, which replaces the markers in a single pass. With
            // chained calls a file name that contains "%2" would be taken for the next marker.
            lines << QCoreApplication::translate("cli", "Коэффициент по замерам %1: %2").arg(measuredPath, QString::number(factor, 'f', 4));
            QJsonArray points;
            for (const TankGeometry::PointFit &p : fit.Points) {
                lines << QCoreApplication::translate("cli", "  значение %1: налито %2 л, по таблице %3 л, ошибка %4 л (%5 %)")
                             .arg(QString::number(p.Value), litres(p.Measured), litres(p.Fitted), signedLitres(p.Error),
                                  QString::number(rounded(p.ErrorPercent, 2), 'g', 12));
                // The JSON keeps three decimals where the printed line has two, so an error of
                // 0.004 l shows as 0 in the text but as 0.004 here.
                points.append(QJsonObject{{QStringLiteral("value"), p.Value},
                                          {QStringLiteral("measured_l"), rounded(p.Measured, 3)},
                                          {QStringLiteral("fitted_l"), rounded(p.Fitted, 3)},
                                          {QStringLiteral("error_l"), rounded(p.Error, 3)},
                                          {QStringLiteral("error_percent"), rounded(p.ErrorPercent, 3)}});
            }
            lines << QCoreApplication::translate("cli", "Наибольшая ошибка по замерам: %1 л").arg(litres(fit.MaxError));
            // Only the reported factor is rounded, to six decimals here and four in the text.
            // MakeTable below gets the full value.
            json.insert(QStringLiteral("factor"), rounded(factor, 6));
            json.insert(QStringLiteral("points"), points);
            json.insert(QStringLiteral("max_error_l"), rounded(fit.MaxError, 3));
        }

        const TankGeometry::Result r = TankGeometry::MakeTable(tank, sensor, scale, rows, spacing, factor);
        if (!r.ok()) return c.failure(ErrCode::BadFile, r.Error);
        if (!saveTable(c, out, r.Rows)) return int(exitFailed);

        // litres() serves for the two heights as well, though they are millimetres: it only rounds
        // to two decimals and adds no unit.
        lines << QCoreApplication::translate("cli", "Объём на последней строке: %1 л (высота у датчика %2..%3 мм)")
                     .arg(litres(r.Volume), litres(r.HeightLow), litres(r.HeightHigh));
        // The text mentions dropped rows only when there are some, while the JSON has the
        // "dropped" key in every case, so a script need not test for it.
        if (r.Dropped > 0)
            lines << QCoreApplication::translate("cli", "Строк пропущено: %1 (после округления они повторили бы объём или значение соседней строки)").arg(r.Dropped);
        json.insert(QStringLiteral("volume_l"), rounded(r.Volume, 3));
        json.insert(QStringLiteral("height_low_mm"), rounded(r.HeightLow, 3));
        json.insert(QStringLiteral("height_high_mm"), rounded(r.HeightHigh, 3));
        json.insert(QStringLiteral("dropped"), r.Dropped);
        c.result(QStringLiteral("table-from-tank"), merged(json, savedJson(r.Rows, out)), lines + savedLines(r.Rows, out));
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- table-merge

CommandRun prepareMerge(const QStringList &args)
{
    // Both tables are loaded and checked before the run, so Merge gets two valid tables or is not
    // reached. Its result gives the rows to save and the figures on how well the tables agreed in
    // their overlap.
    const QString cmd = QStringLiteral("table-merge");
    QMap<QString, QString> o;
    const QStringList files = positionalFiles(args, {"--max-rows", "--out"}, cmd, 2, &o);
    // Without --max-rows the merged table may have as many rows as a table can hold. A smaller
    // number makes Merge thin the result, and the error of that is reported separately below.
    const int maxRows = o.contains(QStringLiteral("--max-rows"))
                            ? int(parseNumber(o.value(QStringLiteral("--max-rows")), QStringLiteral("--max-rows"), 2, Tarir::kMaxRows))
                            : Tarir::kMaxRows;
    const QString out = tableOut(o, cmd);
    const Tarir::TableRows a = LoadCheckedTable(files[0]);
    const Tarir::TableRows b = LoadCheckedTable(files[1]);

    return [=](CliContext &c) {
        const TableTools::MergeResult m = TableTools::Merge(a, b, maxRows);
        if (!m.ok()) return c.failure(ErrCode::BadFile, m.Error);
        if (!saveTable(c, out, m.Rows)) return int(exitFailed);
        // The mismatch is reported, not judged: this code sets no limit on it, and a result that
        // ok() accepts is saved whatever the figures are. The user has to decide from them whether
        // the two runs belong together.
        QStringList lines{
            QCoreApplication::translate("cli", "Перекрытие: %1..%2 л, сравнено строк: %3").arg(litres(m.OverlapLow), litres(m.OverlapHigh)).arg(m.Compared),
            QCoreApplication::translate("cli", "Расхождение в перекрытии: наибольшее %1 л, среднее %2 л").arg(litres(m.MaxMismatch), litres(m.MeanMismatch))};
        // Resampled holds the number of rows before the cut, and 0 when no cut was made. The JSON
        // passes it on as "resampled_from", where 0 therefore means that the merged rows were kept
        // as they were.
        if (m.Resampled > 0)
            lines << QCoreApplication::translate("cli", "Объединённая таблица из %1 строк сокращена до %2, наибольшая ошибка %3 л")
                         .arg(m.Resampled).arg(m.Rows.size()).arg(litres(m.ResampleError));
        if (m.Dropped > 0)
            lines << QCoreApplication::translate("cli", "Строк пропущено: %1 (у края перекрытия их уже прошло среднее двух таблиц, или после округления они повторили бы соседнюю)").arg(m.Dropped);
        const QJsonObject json{{QStringLiteral("overlap_low_l"), rounded(m.OverlapLow, 3)},
                               {QStringLiteral("overlap_high_l"), rounded(m.OverlapHigh, 3)},
                               {QStringLiteral("compared"), m.Compared},
                               {QStringLiteral("max_mismatch_l"), rounded(m.MaxMismatch, 3)},
                               {QStringLiteral("mean_mismatch_l"), rounded(m.MeanMismatch, 3)},
                               {QStringLiteral("resampled_from"), m.Resampled},
                               {QStringLiteral("resample_error_l"), rounded(m.ResampleError, 3)},
                               {QStringLiteral("dropped"), m.Dropped}};
        c.result(QStringLiteral("table-merge"), merged(json, savedJson(m.Rows, out)), lines + savedLines(m.Rows, out));
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- table-smooth

// The table a smoothing takes: rows of numbers whose values rise; the litres of a noisy
// run (a workbook) may fall, which the smoothing mends.
Tarir::TableRows loadSmoothInput(const QString &path)
{
    // The cells are checked first and the order of the values second; the loop does not start if a
    // cell is already bad, so its report is not overwritten. The litres are deliberately not
    // compared.
    const Tarir::TableRows rows = LoadTableFile(path, Tarir::CsvRules::Points);
    Tarir::TableCheck check = Tarir::CheckCells(rows);
    for (int i = 1; check.ok() && i < rows.size(); ++i)
        if (rows[i].Value.trimmed().toUInt() <= rows[i - 1].Value.trimmed().toUInt()) {
            // Setting Kind makes check.ok() false, which ends the loop, so the first offending row
            // is the one reported. Values 10, 20, 20 fail at i = 2 and give row 3, counted from 1.
            // An equal value counts as a fault too, and column 2 is the value column.
            check.Kind = Tarir::TableCheck::Order;
            check.Row = i + 1;
            check.Col = 2;
        }
    if (!check.ok())
        throw UsageError(path + QStringLiteral(": ") + msg_mfsc_tar_table_errin() + QStringLiteral(": ") + Tarir::CheckText(check),
                         false, ErrCode::BadFile);
    return rows;
}

CommandRun prepareSmooth(const QStringList &args)
{
    const QString cmd = QStringLiteral("table-smooth");
    QMap<QString, QString> o;
    const QStringList files = positionalFiles(args, {"--window", "--out"}, cmd, 1, &o);
    // The upper limit is only the size of the largest table. Whether the window suits the rows
    // actually loaded is left to Smooth, whose refusal ends the run before the output file is
    // opened.
    const int window = o.contains(QStringLiteral("--window"))
                           ? int(parseNumber(o.value(QStringLiteral("--window")), QStringLiteral("--window"), 1, Tarir::kMaxRows))
                           : 5;
    const QString out = tableOut(o, cmd);
    const QString path = files[0];
    const Tarir::TableRows rows = loadSmoothInput(path);

    return [=](CliContext &c) {
        const TableTools::SmoothResult s = TableTools::Smooth(rows, window);
        if (!s.ok()) return c.failure(ErrCode::BadFile, path + QStringLiteral(": ") + s.Error);
        if (!saveTable(c, out, s.Rows)) return int(exitFailed);
        QStringList lines;
        QJsonArray changes;
        // Rows are paired by index, the input with its smoothed counterpart. The double bound
        // keeps both lookups within range should the two lists differ in length.
        for (int i = 0; i < rows.size() && i < s.Rows.size(); ++i) {
            // The input cell is trimmed because it is still the text from the file, which may have
            // blanks around the number.
            const double before = rows[i].Volume.trimmed().toDouble();
            const double after = s.Rows[i].Volume.toDouble();
            // The change is after minus before, so a rise shows a plus: 120 l smoothed to 118 l
            // prints as -2, and 118 l to 120 l as +2.
            lines << QCoreApplication::translate("cli", "Строка %1: значение %2, %3 л -> %4 л (%5)")
                         .arg(i + 1)
                         .arg(s.Rows[i].Value, litres(before), litres(after), signedLitres(after - before));
            changes.append(QJsonObject{{QStringLiteral("row"), i + 1},
                                       {QStringLiteral("value"), s.Rows[i].Value.toInt()},
                                       {QStringLiteral("before_l"), before},
                                       {QStringLiteral("after_l"), after},
                                       {QStringLiteral("change_l"), rounded(after - before, 3)}});
        }
        lines << QCoreApplication::translate("cli", "Наибольшее изменение: %1 л").arg(litres(s.MaxChange));
        const QJsonObject json{{QStringLiteral("window"), window},
                               {QStringLiteral("changes"), changes},
                               {QStringLiteral("max_change_l"), rounded(s.MaxChange, 3)}};
        c.result(QStringLiteral("table-smooth"), merged(json, savedJson(s.Rows, out)), lines + savedLines(s.Rows, out));
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- table-resample

CommandRun prepareResample(const QStringList &args)
{
    const QString cmd = QStringLiteral("table-resample");
    QMap<QString, QString> o;
    const QStringList files = positionalFiles(args, {"--max-rows", "--max-error", "--out"}, cmd, 1, &o);
    // Here --max-rows is required, whereas table-merge has a default for it: the number of rows to
    // cut to is the point of this command.
    if (!o.contains(QStringLiteral("--max-rows"))) throw UsageError(needOption(cmd, QStringLiteral("--max-rows N")));
    const int maxRows = int(parseNumber(o.value(QStringLiteral("--max-rows")), QStringLiteral("--max-rows"), 2, Tarir::kMaxRows));
    // -1 stands for "no bound given". It cannot be typed, since the option starts at 0, so a bound
    // of 0 remains a real request: no error at all.
    const double maxError = o.contains(QStringLiteral("--max-error"))
                                ? parseDecimal(o.value(QStringLiteral("--max-error")), QStringLiteral("--max-error"), 0, 60000)
                                : -1;
    const QString out = tableOut(o, cmd);
    const QString path = files[0];
    // A long run (up to Tarir::kMaxPointRows rows) is what a resampling is for; its rows
    // must rise as any table's.
    const Tarir::TableRows rows = LoadTableFile(path, Tarir::CsvRules::Points);
    // Both columns must rise strictly from row to row. The litres are tested before the value, so
    // when both fail in one row, column 1 is the one reported.
    for (int i = 1; i < rows.size(); ++i)
        for (int col : {1, 2}) {
            // The cells are text and are compared as numbers: as strings "10" would sort before
            // "9".
            const auto cell = [&](int r) { return (col == 1 ? rows[r].Volume : rows[r].Value).trimmed().toUInt(); };
            if (cell(i) > cell(i - 1)) continue;
            Tarir::TableCheck check;
            check.Kind = Tarir::TableCheck::Order;
            check.Row = i + 1;
            check.Col = col;
            throw UsageError(path + QStringLiteral(": ") + msg_mfsc_tar_table_errin() + QStringLiteral(": ")
                                 + Tarir::CheckText(check),
                             false, ErrCode::BadFile);
        }

    return [=](CliContext &c) {
        const TableTools::ResampleResult r = TableTools::Resample(rows, maxRows, maxError);
        // The bound not reached: the rows kept would not be the table asked for.
        if (!r.ok()) return c.failure(ErrCode::BadFile, path + QStringLiteral(": ") + r.Error);
        if (!saveTable(c, out, r.Rows)) return int(exitFailed);
        const QStringList lines{QCoreApplication::translate("cli", "Оставлено строк: %1 из %2, наибольшая ошибка %3 л")
                                    .arg(r.Rows.size())
                                    .arg(rows.size())
                                    .arg(litres(r.MaxError))};
        // "input_rows" is the count before the cut; the "rows" that savedJson() adds is the count
        // after it.
        QJsonObject json{{QStringLiteral("input_rows"), int(rows.size())}, {QStringLiteral("max_error_l"), rounded(r.MaxError, 3)}};
        c.result(QStringLiteral("table-resample"), merged(json, savedJson(r.Rows, out)), lines + savedLines(r.Rows, out));
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- table-export

// A separator: one character that cannot be taken for a number or quoting, or its name.
QChar parseSeparator(const QString &text, const QString &what)
{
    // The names stand for characters that are awkward to type or that a shell may treat specially.
    // Each is longer than one character, so it cannot be mistaken for a separator given literally.
    if (text == QLatin1String("tab")) return QLatin1Char('\t');
    if (text == QLatin1String("semicolon")) return QLatin1Char(';');
    if (text == QLatin1String("comma")) return QLatin1Char(',');
    if (text == QLatin1String("space")) return QLatin1Char(' ');
    // Empty text and text of more than one character both become a null character, which the test
    // below refuses: "|" is taken, "||" is not.
    const QChar ch = text.size() == 1 ? text[0] : QChar();
    // A literal tab is the one control character let through. A point passes here, although it may
    // clash with the decimal mark; prepareExport checks that once both are known.
    if (ch.isNull() || ch.isLetterOrNumber() || (ch.category() == QChar::Other_Control && ch != QLatin1Char('\t'))
        || QStringLiteral("-+\"").contains(ch))
        throw UsageError(QCoreApplication::translate("cli", "%1: нужен один знак (не буква, не цифра, не знак числа, не кавычка) или tab, semicolon, comma, space; дано '%2'").arg(what, text));
    return ch;
}

CommandRun prepareExport(const QStringList &args)
{
    const QString cmd = QStringLiteral("table-export");
    QMap<QString, QString> o;
    const QStringList files =
        positionalFiles(args, {"--format", "--separator", "--decimal", "--serial", "--date", "--out"}, cmd, 1, &o);
    if (!o.contains(QStringLiteral("--format"))) throw UsageError(needOption(cmd, QStringLiteral("--format FORMAT")));
    const QString formatName = o.value(QStringLiteral("--format"));
    const std::optional<TableExport::Format> format = TableExport::FormatByName(formatName);
    if (!format)
        throw UsageError(cli_expected_one_of().arg(QStringLiteral("--format"), QStringLiteral("xy-csv|xy-text|json|segments"), formatName));
    TableExport::Options opt;
    opt.Kind = *format;
    // Returns the error for the caller to throw. An option that the chosen format has no use for
    // is refused rather than ignored, so the user learns that it would have had no effect.
    const auto notOfFormat = [&](const char *option) {
        return UsageError(QCoreApplication::translate("cli", "%1: %2 не относится к формату %3").arg(cmd, QString::fromLatin1(option), formatName));
    };
    if (o.contains(QStringLiteral("--separator"))) {
        if (opt.Kind != TableExport::Format::XyCsv) throw notOfFormat("--separator");
        opt.Separator = parseSeparator(o.value(QStringLiteral("--separator")), QStringLiteral("--separator"));
    }
    if (o.contains(QStringLiteral("--decimal"))) {
        if (opt.Kind == TableExport::Format::Json) throw notOfFormat("--decimal");
        const QString d = o.value(QStringLiteral("--decimal"));
        if (d != QLatin1String(".") && d != QLatin1String(","))
            throw UsageError(cli_expected_one_of().arg(QStringLiteral("--decimal"), QStringLiteral("'.'|','"), d));
        opt.Decimal = d[0];
    }
    // This must wait until both options have been read, and it also covers a side left at its
    // default. With a comma as both, "1,5" could not be told from two columns. Other formats do
    // not take --separator, so they are not tested.
    if (opt.Kind == TableExport::Format::XyCsv && opt.Separator == opt.Decimal)
        throw UsageError(QCoreApplication::translate("cli", "%1: разделитель совпадает с десятичным знаком '%2'").arg(cmd, opt.Decimal));
    opt.Serial = o.value(QStringLiteral("--serial"));
    // Control characters include line breaks and tabs, which could break up the lines of a text
    // output.
    for (const QChar ch : opt.Serial)
        if (ch.category() == QChar::Other_Control)
            throw UsageError(QCoreApplication::translate("cli", "%1: --serial: управляющие знаки не допускаются").arg(cmd));
    // The current day is the default, taken when the command line is read. Giving --date makes the
    // options the same on whatever day the command is run.
    opt.Date = QDate::currentDate();
    if (o.contains(QStringLiteral("--date"))) {
        static const QRegularExpression iso(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
        const QString d = o.value(QStringLiteral("--date"));
        // The pattern settles the form and QDate the calendar: "2023-2-5" fails the pattern, while
        // "2023-02-30" matches it but yields an invalid date. Both end in the same error.
        opt.Date = iso.match(d).hasMatch() ? QDate::fromString(d, Qt::ISODate) : QDate();
        if (!opt.Date.isValid())
            throw UsageError(QCoreApplication::translate("cli", "%1: --date: нужна дата ГГГГ-ММ-ДД, дано '%2'").arg(cmd, d));
    }
    // This must precede the default below: value() falls back to "-" only when the key is absent,
    // so an empty --out would otherwise go on as an empty file name.
    if (o.contains(QStringLiteral("--out")) && o.value(QStringLiteral("--out")).isEmpty())
        throw UsageError(cli_out_needs_file().arg(cmd));
    // No --out, or "--out -": the table on stdout.
    const QString out = o.value(QStringLiteral("--out"), QStringLiteral("-"));
    const QString path = files[0];
    const Tarir::TableRows rows = LoadCheckedTable(path);
    // Two rows are the least that enclose an interval. The check applies to every format, not only
    // to segments.
    if (rows.size() < 2)
        throw UsageError(QCoreApplication::translate("cli", "%1: в таблице нужно не меньше двух строк").arg(path), false, ErrCode::BadFile);

    return [=](CliContext &c) {
        QString error;
        // An empty result is the sign of failure, and error then holds the reason. The bytes are
        // built in full before any output is opened, so a refusal leaves stdout and an existing
        // file untouched.
        const QByteArray bytes = TableExport::Export(rows, opt, &error);
        if (bytes.isEmpty()) return c.failure(ErrCode::BadFile, path + QStringLiteral(": ") + error);
        QJsonObject json{{QStringLiteral("format"), formatName},
                         {QStringLiteral("rows"), int(rows.size())},
                         {QStringLiteral("checksum"), checksumOf(rows)}};
        if (out == QLatin1String("-")) {
            // The table alone on stdout; with --json it is the object's "content".
            if (c.opt.json) {
                // The exported bytes are decoded as UTF-8 because a JSON string holds text.
                json.insert(QStringLiteral("content"), QString::fromUtf8(bytes));
                c.result(QStringLiteral("table-export"), json, {});
            } else {
                // Written directly and not through c.result(), so that stdout carries the exported
                // bytes and nothing else and can be redirected or piped as the table itself. The
                // explicit length means that no terminator is relied on.
                std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
                std::fflush(stdout);
            }
            return int(exitOk);
        }
        // If the file could not be opened, the || stops before CommitOutFile would use the null
        // pointer.
        std::unique_ptr<QSaveFile> file = OpenOutFile(c, out);
        if (!file || !CommitOutFile(c, *file, bytes)) return int(exitFailed);
        // Set only on this path, so "file" in the JSON means that the table went to a file, and
        // "content" that it is in the object itself.
        json.insert(QStringLiteral("file"), out);
        c.result(QStringLiteral("table-export"), json,
                 {QCoreApplication::translate("cli", "Таблица выгружена в %1 (%2): строк %3").arg(out, formatName).arg(rows.size()),
                  cli_tarir_checksum().arg(checksumOf(rows))});
        return int(exitOk);
    };
}

}  // namespace

// Registers the table commands, each with its synopsis, its summary and the prepare function that
// turns arguments into a run. The synopsis is plain text with no link to the parser: an option
// added to a prepare function's list has to be added here by hand.
void addTableCommands(std::vector<CommandDef> &table)
{
    const auto add = [&](const char *name, const char *synopsis, const QString &summary, std::function<CommandRun(const QStringList &)> prepare) {
        CommandDef d{QString::fromLatin1(name), QString::fromLatin1(synopsis), summary, 0, std::move(prepare)};
        // Marks the command as one that works without the sensor's port, which holds for each
        // command added through this helper.
        d.offline = true;
        table.push_back(d);
    };
    add("table-from-tank",
        "--shape horizontal-cylinder|vertical-cylinder|rectangular|elliptical [--diameter MM] [--length MM] "
        "[--width MM] [--height MM] [--wall MM] [--rounded-ends MM] [--sensor-length MM] [--sensor-offset MM] "
        "[--sensor-position MM] [--tilt MM] [--value n|f] [--fmax HZ] [--by height|volume] [--measured FILE] "
        "--rows N --out FILE",
        QCoreApplication::translate("cli", "таблица объёма по форме бака (без пролива), с --measured - подогнанная к налитым точкам; в FILE (.csv, .xls или .xlsx); порт не нужен; ошибка параметров - код 2, бак, который нельзя рассчитать, - код 1, файл не записывается"),
        prepareFromTank);
    add("table-merge", "A B [--max-rows N] --out FILE",
        QCoreApplication::translate("cli", "объединить две частичные таблицы одного датчика по перекрытию объёмов, показать расхождение в перекрытии; порт не нужен; без перекрытия - код 1, файл не записывается"),
        prepareMerge);
    add("table-smooth", "FILE [--window N] --out FILE",
        QCoreApplication::translate("cli", "монотонное сглаживание литров таблицы (окно N строк, по умолчанию 5; значения должны возрастать, литры в книге .xls/.xlsx могут падать), изменение каждой строки; порт не нужен; окно шире таблицы - код 1, файл не записывается"),
        prepareSmooth);
    // --max-rows stands outside the brackets because prepareResample insists on it; for
    // table-merge it is bracketed, as there it has a default.
    add("table-resample", "FILE --max-rows N [--max-error L] --out FILE",
        QCoreApplication::translate("cli", "сократить таблицу до N строк с наименьшей ошибкой (с --max-error - до наименьшего числа строк с ошибкой не больше L литров); порт не нужен; граница не достигнута - код 1, файл не записывается"),
        prepareResample);
    // The only synopsis here with --out in brackets: the other commands save a table file and
    // insist on a name, while an export can go to stdout.
    add("table-export",
        "FILE --format xy-csv|xy-text|json|segments [--separator C] [--decimal C] [--serial S] [--date YYYY-MM-DD] [--out FILE]",
        QCoreApplication::translate("cli", "таблица для платформ мониторинга: X/Y CSV, текст \"X Y\", пары JSON, отрезки X/a/b; в FILE или, без --out и с --out -, в stdout; порт не нужен"),
        prepareExport);
}
