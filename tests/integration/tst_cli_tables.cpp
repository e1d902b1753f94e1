// fls-cli's commands on volume table files, run as a program: table-from-tank gives a
// horizontal cylinder half its volume at half its height and a table the simulated
// sensor takes and gives back unchanged; table-export writes every format to a file and
// to stdout; table-merge, table-smooth and table-resample print the figures of their
// fixtures and, refusing, write nothing and keep an old --out file; usage errors are
// exit 2 with nothing written.
#include "sim_fixture.h"

#include "table_export.h"
#include "tarir_export.h"
#include "tarir_import.h"
#include "tarir_table.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Environment entry passed to runCli for the tarir-write run; the tarir-read run goes without it.
const QString kPwd = QStringLiteral("FLS_PASSWORD=1234");

// A file that cannot be opened gives the same empty result as an empty file. Checks that an old
// file was kept therefore compare with a non-empty marker, so a deleted file fails them too.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. A short write counts as failure, and the file is closed when f
// goes out of scope, before a program run later opens it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A CSV table file of `rows` (volume;value lines) in `dir`.
QString tableFile(const QTemporaryDir &dir, const QString &name, const QByteArray &rows)
{
    // A failed write gives a null path instead of stopping the test, so the run that takes this
    // path as its input is where it shows up.
    const QString path = dir.filePath(name);
    return writeFile(path, rows) ? path : QString();
}

// A file the reader refuses gives no rows, the same as an empty one. Callers check for emptiness
// or for an expected size before they index into the rows, and so also check that the file is a
// valid table.
Tarir::TableRows csvRows(const QString &path)
{
    const Tarir::CsvTable t = Tarir::ReadCsv(readAll(path));
    return t.ok() ? t.Rows : Tarir::TableRows();
}

// Output that is not a JSON object gives an empty object, and a lookup in it reads as 0 or an
// empty string. A check against 0 through toInt() would pass on such output, so exit codes are
// checked as well.
QJsonObject jsonOf(const CliRun &r) { return QJsonDocument::fromJson(r.out.toUtf8()).object(); }

// Failure message with all that the run left behind. The two texts go in through one arg() call:
// chained calls would also replace a %3 that happened to stand inside the program's stdout.
QString describe(const CliRun &r) { return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(r.exitCode).arg(r.out, r.err); }

// Rows hold their numbers as text; text that is not a whole number reads as 0.
int volumeOf(const Tarir::TableRow &r) { return r.Volume.toInt(); }
int valueOf(const Tarir::TableRow &r) { return r.Value.toInt(); }

// The cylinder of the tank tests, in litres: 1000 mm across, 2000 mm long.
const double kCylinder = M_PI * 0.5 * 0.5 * 2.0 * 1000;
// About 1570.8 l in all, 785.4 l at half height. Eleven rows make ten equal steps, so one row
// falls exactly in the middle; an even number would leave no row at half height for the tests to
// find.
const QStringList kCylinderArgs{"table-from-tank", "--shape", "horizontal-cylinder", "--diameter", "1000", "--length", "2000", "--rows", "11"};

}  // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the table for the
// slot of the same name instead of being run by itself. Each test works in its own temporary
// directory and the class has no fields, so the tests do not depend on their order.
class TestCliTables : public QObject {
    Q_OBJECT

private slots:
    // At half its height a horizontal cylinder holds half its volume, level or tilted
    // with the sensor at its centre, and with rounded ends; by height or by volume; N or
    // F. The figures printed are the file's.
    void fromTankHalfHeightHalfVolume_data()
    {
        // Arguments added after the common cylinder ones.
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<double>("full");       // litres of the whole tank
        QTest::addColumn<double>("halfValue");  // the sensor's value at half height
        QTest::addColumn<bool>("lastIsFull");   // the last row is the full tank
        // The two half ellipsoids make one whole, with half axes 0.5, 0.5 and 0.3 m: about 314.2
        // l, which brings the tank to about 1885 l.
        const double ends = 4.0 / 3.0 * M_PI * 0.5 * 0.5 * 0.3 * 1000;  // two half ellipsoids 300 mm deep
        // N runs from 30 over 4065 counts, so half height is 2062.5 and the row in the file must
        // hold 2062 or 2063.
        QTest::newRow("level, N") << QStringList{} << kCylinder << 30 + 4065 / 2.0 << true;
        // F runs from 30 to the given 2000, so half is exactly 1015. The tilted tank is symmetric
        // about its centre, so a surface through the centre still halves it. At the top of a
        // sensor in the centre the raised end is still partly empty, so the last row is less than
        // the full tank and is not compared with it.
        QTest::newRow("tilted, F") << QStringList{"--tilt", "-20", "--value", "f", "--fmax", "2000"} << kCylinder
                                   << 30 + 1970 / 2.0 << false;
        QTest::newRow("rounded ends, by volume") << QStringList{"--rounded-ends", "300", "--by", "volume"}
                                                 << kCylinder + ends << 30 + 4065 / 2.0 << true;
    }
    void fromTankHalfHeightHalfVolume()
    {
        QFETCH(QStringList, extra);
        QFETCH(double, full);
        QFETCH(double, halfValue);
        QFETCH(bool, lastIsFull);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("tank.csv"));
        const CliRun r = runCli(QStringList{"--json"} + kCylinderArgs + extra + QStringList{"--out", out});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        const Tarir::TableRows rows = csvRows(out);
        // One row fewer than asked for is accepted, because the row at half height is looked up by
        // its value and not by its index.
        QVERIFY2(rows.size() >= 10, qPrintable(QString::fromUtf8(readAll(out))));
        // Stays -1 when no row is near the half value. The tolerance of 0.5 lets 2062.5 be rounded
        // either way.
        int half = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (std::abs(valueOf(rows[i]) - halfValue) <= 0.5) half = i;
        QVERIFY2(half >= 0, qPrintable(QString::fromUtf8(readAll(out))));
        // The file holds whole litres, so 785.4 l can appear as 785; one litre covers the
        // rounding.
        QVERIFY2(std::abs(volumeOf(rows[half]) - full / 2) <= 1, qPrintable(rows[half].Volume));
        if (lastIsFull) QVERIFY2(std::abs(volumeOf(rows.last()) - full) <= 1, qPrintable(rows.last().Volume));

        const QJsonObject o = jsonOf(r);
        QCOMPARE(o["rows"].toInt(), rows.size());
        // Computed again from the rows read back from the file, so the printed checksum must be
        // that of what was written.
        QCOMPARE(o["checksum"].toString(), Tarir::ChecksumText(Tarir::TableChecksum(rows)));
        // The printed volume may have a fraction while the row is in whole litres, so they may
        // differ by half a litre.
        QVERIFY(std::abs(o["volume_l"].toDouble() - volumeOf(rows.last())) <= 0.5);
        QCOMPARE(o["file"].toString(), out);
    }

    // The generated table written to the simulated sensor and read back: the same rows
    // and checksum. Saved as .xlsx it holds the same rows.
    void fromTankRoundTripThroughTheSensor()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("tank.csv"));
        // Without --json the result is in plain lines, and the checksum and the row count are
        // looked for in them below.
        const CliRun made = runCli(kCylinderArgs + QStringList{"--out", csv});
        QVERIFY2(made.exitCode == 0, qPrintable(describe(made)));
        const Tarir::TableRows rows = csvRows(csv);
        QVERIFY(!rows.isEmpty());
        const QString checksum = Tarir::ChecksumText(Tarir::TableChecksum(rows));
        QVERIFY2(made.out.contains(checksum), qPrintable(made.out));
        QVERIFY2(made.out.contains(QStringLiteral("строк %1").arg(rows.size())), qPrintable(made.out));

        const QString xlsx = dir.filePath(QStringLiteral("tank.xlsx"));
        // The table is generated a second time with the same arguments, so the comparison below
        // also needs the generator to give the same rows on each run.
        QVERIFY(runCli(kCylinderArgs + QStringList{"--out", xlsx}).exitCode == 0);
        const Tarir::ImportResult imported = Tarir::ImportTable(xlsx);
        QVERIFY2(imported.ok(), qPrintable(imported.Error));
        QCOMPARE(imported.Rows, rows);

        // One simulated sensor, at the address both commands use. It lives until the end of the
        // test, so the read finds what the write put there; with a sensor of its own the read
        // would prove nothing.
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        // The port is asked for after start() has succeeded. The write takes the CSV file made
        // above, not the rows in memory, so the file itself is tried as input.
        const CliRun written = runCli({"--port", sim.port(), "--address", "1", "tarir-write", csv}, {kPwd});
        QVERIFY2(written.exitCode == 0, qPrintable(describe(written)));
        const CliRun read = runCli({"--port", sim.port(), "--address", "1", "--json", "tarir-read"});
        QVERIFY2(read.exitCode == 0, qPrintable(describe(read)));
        const QJsonObject o = jsonOf(read);
        Tarir::TableRows back;
        // The JSON has numbers where the table has text; they are turned back into text so that
        // whole rows can be compared.
        for (const QJsonValue &v : o["rows"].toArray())
            back.append({QString::number(v["volume"].toInt()), QString::number(v["value"].toInt())});
        QCOMPARE(back, rows);
        QCOMPARE(o["checksum"].toString(), checksum);
    }

    // Poured points 3 % above the geometric volumes: the factor found is 1.03, each
    // point's error is printed, and the table is scaled by it.
    void fromTankScaledToMeasuredPoints()
    {
        QTemporaryDir dir;
        const QString geometric = dir.filePath(QStringLiteral("geo.csv"));
        QVERIFY(runCli(kCylinderArgs + QStringList{"--out", geometric}).exitCode == 0);
        const Tarir::TableRows geo = csvRows(geometric);
        // The rows are indexed at 3, 6 and 9 below, so here the count must be exact.
        QVERIFY(geo.size() == 11);
        QByteArray poured;
        // Each point keeps the value of its geometric row and takes 1.03 times its litres. Row 3,
        // at 30 % of the height, holds about 396 l, which becomes 407.88 and is written as 408.
        for (int i : {3, 6, 9})
            poured += QByteArray::number(qRound(volumeOf(geo[i]) * 1.03)) + ';' + geo[i].Value.toLatin1() + '\n';
        const QString measured = tableFile(dir, QStringLiteral("poured.csv"), poured);
        const QString out = dir.filePath(QStringLiteral("scaled.csv"));
        // Shared by the --json run and the plain run, so both work on the same points and their
        // factors can be compared.
        const QStringList args = kCylinderArgs + QStringList{"--measured", measured, "--out", out};

        const CliRun r = runCli(QStringList{"--json"} + args);
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        const QJsonObject o = jsonOf(r);
        // Rounding to whole litres moves a point by up to half a litre, about 0.0013 of the
        // smallest one, so the factor cannot be expected to be exactly 1.03.
        QVERIFY2(std::abs(o["factor"].toDouble() - 1.03) < 0.002, qPrintable(r.out));
        const QJsonArray points = o["points"].toArray();
        QCOMPARE(points.size(), 3);
        for (const QJsonValue &p : points) QVERIFY2(std::abs(p["error_l"].toDouble()) < 2, qPrintable(r.out));
        const Tarir::TableRows scaled = csvRows(out);
        QVERIFY(!scaled.isEmpty());
        // The full tank becomes about 1617.9 l. An error of 0.002 in the factor would move that by
        // about 3 l, hence the tolerance.
        QVERIFY2(std::abs(volumeOf(scaled.last()) - kCylinder * 1.03) <= 3, qPrintable(scaled.last().Volume));

        const CliRun plain = runCli(args);
        QVERIFY2(plain.exitCode == 0, qPrintable(describe(plain)));
        // The plain lines show the factor with four decimals, so the JSON number is formatted the
        // same way before it is looked for.
        QVERIFY2(plain.out.contains(QString::number(o["factor"].toDouble(), 'f', 4)), qPrintable(plain.out));
        QCOMPARE(plain.out.count(QStringLiteral("налито")), 3);  // a line a point
    }

    // Every format into a file, to stdout (no --out, and "--out -") and inside the
    // --json object: the bytes the export makes of the options given.
    void exportEveryFormat_data()
    {
        // The options as typed on the command line; the separator and decimal columns hold the
        // characters they must lead to. Rows without options state the program's defaults.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QByteArray>("has");  // a line of the result
        // X is the sensor's value and Y the litres, the reverse of the order in the CSV input:
        // 0;30 comes out as 30, tab, 0.
        QTest::newRow("xy-csv, tab") << QStringList{"--separator", "tab"} << "xy-csv" << "\t" << "." << QByteArray("\n30\t0\n");
        QTest::newRow("xy-csv, comma") << QStringList{"--separator", "comma"} << "xy-csv" << "," << "."
                                       << QByteArray("\n436,60\n");
        QTest::newRow("xy-csv, default") << QStringList{} << "xy-csv" << ";" << "." << QByteArray("\nX;Y\n");
        // The separator column is only a filler for this format: the two numbers are parted by a
        // space.
        QTest::newRow("xy-text") << QStringList{} << "xy-text" << ";" << "." << QByteArray("\n843 120\n");
        QTest::newRow("json") << QStringList{} << "json" << ";" << "." << QByteArray("\"pairs\"");
        // A line gives a segment's first value, its slope and its offset. From 30 to 436 the
        // volume rises by 60 l: 60 / 406 = 0.147783251232, and 0 - 30 * 0.147783251232 =
        // -4.43349753695. The next segment has 60 / 407 and 60 - 436 * 0.14742014742 =
        // -4.27518427518.
        QTest::newRow("segments, comma") << QStringList{"--decimal", ","} << "segments" << ";" << ","
                                         << QByteArray("\n30 0,147783251232 -4,43349753695\n436 0,14742014742 -4,27518427518\n");
    }
    void exportEveryFormat()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, format);
        QFETCH(QString, separator);
        QFETCH(QString, decimal);
        QFETCH(QByteArray, has);
        QTemporaryDir dir;
        // The same three rows in memory and as file text; the expected bytes come from the first
        // and the program reads the second, so a change to one must be made to the other.
        const Tarir::TableRows rows{{"0", "30"}, {"60", "436"}, {"120", "843"}};
        const QString in = tableFile(dir, QStringLiteral("t.csv"), "0;30\n60;436\n120;843\n");
        TableExport::Options o;
        // Dereferenced without a check, so the format column may hold only names that FormatByName
        // knows.
        o.Kind = *TableExport::FormatByName(format);
        o.Separator = separator[0];
        o.Decimal = decimal[0];
        o.Serial = QStringLiteral("210004301");
        // A fixed date, also passed as --date: with the default the bytes would change from day to
        // day.
        o.Date = QDate(2026, 12, 20);
        QString error;
        // The library, called directly, gives the bytes that the program must then reproduce.
        const QByteArray expected = TableExport::Export(rows, o, &error);
        QVERIFY2(!expected.isEmpty(), qPrintable(error));
        // A literal line is checked as well, because the program and the expected bytes come from
        // the same export code and would agree even if its format changed.
        QVERIFY2(expected.contains(has), expected.constData());
        QVERIFY(expected.contains("210004301") && expected.contains("2026-12-20"));

        const QStringList args = QStringList{"table-export", in, "--format", format, "--serial", "210004301", "--date", "2026-12-20"} + options;
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        const CliRun toFile = runCli(args + QStringList{"--out", out});
        QVERIFY2(toFile.exitCode == 0, qPrintable(describe(toFile)));
        QCOMPARE(readAll(out), expected);
        // With the export going to a file, stdout is free for the summary, which has the checksum
        // of the input rows.
        QVERIFY2(toFile.out.contains(Tarir::ChecksumText(Tarir::TableChecksum(rows))), qPrintable(toFile.out));
        // With the export on stdout nothing else may be there, or a redirected file would be
        // spoilt; the comparison is byte for byte and stderr must be empty too.
        for (const QStringList &stdoutArgs : {args, args + QStringList{"--out", "-"}}) {
            const CliRun r = runCli(stdoutArgs);
            QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(describe(r)));
            QCOMPARE(r.out.toUtf8(), expected);
        }
        // No --out here: the export travels as a string inside the JSON object, and its line
        // breaks and quotes must survive the escaping.
        const CliRun json = runCli(QStringList{"--json"} + args);
        QVERIFY2(json.exitCode == 0, qPrintable(describe(json)));
        QCOMPARE(jsonOf(json)["content"].toString().toUtf8(), expected);
        QCOMPARE(jsonOf(json)["rows"].toInt(), 3);
    }

    // The date of an export defaults to today.
    void exportDatedToday()
    {
        QTemporaryDir dir;
        const QString in = tableFile(dir, QStringLiteral("t.csv"), "0;30\n60;436\n");
        // Neither --date nor --out is given, so stdout is the exported JSON itself and can be
        // parsed for its date.
        const CliRun r = runCli({"table-export", in, "--format", "json"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object()["date"].toString(),
                 QDate::currentDate().toString(Qt::ISODate));
    }

    // Each tool on a small fixture: the figures printed (in the lines and in --json),
    // the table written; and its refusal: exit 1, nothing written, the old --out kept.
    void tools_data()
    {
        QTest::addColumn<QStringList>("args");       // IN1, IN2 name the inputs
        // An empty second input means that the tool takes one file, and no second file is made.
        QTest::addColumn<QByteArray>("in1");
        QTest::addColumn<QByteArray>("in2");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("printed");    // fragments of the lines
        // A row lists just the fields it cares about; others in the object are not looked at.
        QTest::addColumn<QJsonObject>("figures");    // the --json fields, compared
        QTest::addColumn<QByteArray>("table");       // the table written; empty: nothing written
        const QByteArray a = "0;100\n50;500\n100;900\n";
        // B reads 2 l more at the same values: an overlap of 52..100 l, the mean of both
        // inside it; A's row at 500 and B's at 900 give way to the mean at their values.
        const QByteArray b = "52;500\n102;900\n150;1300\n";
        // At 500 the files read 50 and 52 l, at 900 they read 100 and 102 l: means of 51 and 101,
        // a mismatch of 2 l at both. Six rows go in, two give way, four remain.
        QTest::newRow("merge") << QStringList{"table-merge", "IN1", "IN2"} << a << b << 0
                               << QStringList{"52..100", "сравнено строк: 2", "наибольшее 2 л, среднее 2 л", "Строк пропущено: 2"}
                               << QJsonObject{{"overlap_low_l", 52}, {"overlap_high_l", 100}, {"compared", 2},
                                              {"max_mismatch_l", 2}, {"mean_mismatch_l", 2}, {"resampled_from", 0}, {"dropped", 2}, {"rows", 4}}
                               << QByteArray("0;100\n51;500\n101;900\n150;1300\n");
        // The merge gives four rows, one too many, so it is resampled to three. Which rows remain
        // is not fixed here, so no table is given.
        QTest::newRow("merge, cut to 3 rows") << QStringList{"table-merge", "IN1", "IN2", "--max-rows", "3"} << a << b << 0
                                              << QStringList{"из 4 строк сокращена до 3"}
                                              << QJsonObject{{"resampled_from", 4}, {"rows", 3}} << QByteArray();
        // One table ends at 100 l and the other begins at 200 l, so there is nothing to compare or
        // to join them by.
        QTest::newRow("merge without overlap") << QStringList{"table-merge", "IN1", "IN2"} << a
                                               << QByteArray("200;1500\n300;2000\n") << 1 << QStringList{}
                                               << QJsonObject{} << QByteArray();
        // Two straight runs of 10 and of 5 l per 100 counts: their joint and ends are exact.
        const QByteArray kinked = "0;30\n10;130\n20;230\n30;330\n40;430\n50;530\n60;730\n70;930\n";
        // The rows at 30, 530 and 930 are enough: halfway along the first run, at 330, the line
        // between its ends gives 30 l, just what the dropped row had.
        QTest::newRow("resample") << QStringList{"table-resample", "IN1", "--max-rows", "3"} << kinked << QByteArray() << 0
                                  << QStringList{"Оставлено строк: 3 из 8, наибольшая ошибка 0 л"}
                                  << QJsonObject{{"input_rows", 8}, {"max_error_l", 0}, {"rows", 3}}
                                  << QByteArray("0;30\n50;530\n70;930\n");
        // 128 rows are allowed and the input has eight, but with --max-error the fewest rows that
        // keep to the bound are wanted, and three already have no error.
        QTest::newRow("resample, fewest within the bound") << QStringList{"table-resample", "IN1", "--max-rows", "128", "--max-error", "0"}
                                                           << kinked << QByteArray() << 0 << QStringList{"3 из 8"}
                                                           << QJsonObject{{"rows", 3}} << QByteArray("0;30\n50;530\n70;930\n");
        // Two rows leave a single straight line. From 0 l at 30 to 70 l at 930 it gives about 38.9
        // l at 530, where the table has 50, far beyond the bound of 0.5 l.
        QTest::newRow("resample, bound not reached") << QStringList{"table-resample", "IN1", "--max-rows", "2", "--max-error", "0.5"}
                                                     << kinked << QByteArray() << 1 << QStringList{} << QJsonObject{}
                                                     << QByteArray();
        // A rising run with one step out of line.
        QTest::newRow("smooth") << QStringList{"table-smooth", "IN1", "--window", "3"}
                                << QByteArray("0;30\n10;130\n20;230\n38;330\n40;430\n50;530\n60;630\n") << QByteArray() << 0
                                << QStringList{"Строка 4: значение 330, 38 л -> ", "Наибольшее изменение: "}
                                << QJsonObject{{"rows", 7}, {"window", 3}} << QByteArray();
        // Seven rows cannot fill a window of eight; the tool refuses instead of narrowing the
        // window.
        QTest::newRow("smooth, window wider than the table") << QStringList{"table-smooth", "IN1", "--window", "8"}
                                                             << QByteArray("0;30\n10;130\n20;230\n38;330\n40;430\n50;530\n60;630\n")
                                                             << QByteArray() << 1 << QStringList{} << QJsonObject{} << QByteArray();
    }
    void tools()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, in1);
        QFETCH(QByteArray, in2);
        QFETCH(int, code);
        QFETCH(QStringList, printed);
        QFETCH(QJsonObject, figures);
        QFETCH(QByteArray, table);
        QTemporaryDir dir;
        // QFETCH made a local copy of the arguments, so the paths of this run's directory can be
        // put in for the names.
        args.replaceInStrings(QStringLiteral("IN1"), tableFile(dir, QStringLiteral("a.csv"), in1));
        if (!in2.isEmpty()) args.replaceInStrings(QStringLiteral("IN2"), tableFile(dir, QStringLiteral("b.csv"), in2));
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        // Put there before the run, so that a refusal can be seen to leave it alone and a success
        // to replace it.
        QVERIFY(writeFile(out, "old\n"));

        const CliRun r = runCli(args + QStringList{"--out", out});
        QVERIFY2(r.exitCode == code, qPrintable(describe(r)));
        for (const QString &p : printed) QVERIFY2(r.out.contains(p), qPrintable(describe(r)));
        if (code != 0) {
            // A refusal says nothing on stdout; the message goes to stderr under the program's
            // name.
            QVERIFY2(r.out.isEmpty() && r.err.startsWith(QStringLiteral("fls-cli: ")), qPrintable(describe(r)));
            QCOMPARE(readAll(out), QByteArray("old\n"));
            // The files made above are out.csv, a.csv and, for two inputs, b.csv; one more would
            // be a leftover of the refused run.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), in2.isEmpty() ? 2 : 3);  // no temporary left
            // The same refusal once more, now with --json, where the error comes as an object with
            // a code.
            const CliRun json = runCli(QStringList{"--json"} + args + QStringList{"--out", out});
            QCOMPARE(jsonOf(json)["error"].toObject()["code"].toString(), QStringLiteral("bad_file"));
            return;
        }
        const Tarir::TableRows written = csvRows(out);
        QVERIFY2(!written.isEmpty(), readAll(out).constData());
        // An empty table column on a successful row means that the exact bytes are not compared;
        // the checks around this line still apply.
        if (!table.isEmpty()) QCOMPARE(readAll(out), table);
        QVERIFY2(r.out.contains(Tarir::ChecksumText(Tarir::TableChecksum(written))), qPrintable(r.out));

        // A second run over the output of the first. It must give the same table, since its
        // checksum is compared with the rows the first run wrote.
        const CliRun json = runCli(QStringList{"--json"} + args + QStringList{"--out", out});
        QVERIFY2(json.exitCode == 0, qPrintable(describe(json)));
        const QJsonObject o = jsonOf(json);
        // The values are compared as JSON values, not through toInt(): a missing field is
        // undefined and differs from an expected 0, so resampled_from must be present even when
        // nothing was resampled.
        for (auto it = figures.constBegin(); it != figures.constEnd(); ++it)
            QVERIFY2(o[it.key()] == it.value(), qPrintable(it.key() + QStringLiteral(" in ") + json.out));
        QCOMPARE(o["checksum"].toString(), Tarir::ChecksumText(Tarir::TableChecksum(written)));

        // The smoothed litres have no literal to compare with, so the rules of a smoothing are
        // checked instead.
        if (args.first() == QLatin1String("table-smooth")) {
            // The same values, rising litres, and the largest change is the one printed.
            const Tarir::TableRows before = Tarir::ReadCsv(in1).Rows;
            QCOMPARE(written.size(), before.size());
            double largest = 0;
            for (int i = 0; i < written.size(); ++i) {
                QCOMPARE(written[i].Value, before[i].Value);
                // Strictly rising: two rows with the same litres would fail too.
                if (i > 0) QVERIFY(volumeOf(written[i]) > volumeOf(written[i - 1]));
                largest = std::max(largest, std::abs(double(volumeOf(written[i]) - volumeOf(before[i]))));
            }
            // The step at 38 l must have moved; an output equal to the input would pass the checks
            // above.
            QVERIFY2(largest > 0, readAll(out).constData());
            // An exact comparison works because both are differences of whole litres.
            QCOMPARE(o["max_change_l"].toDouble(), largest);
            QCOMPARE(o["changes"].toArray().size(), before.size());
            // A line is printed for each row, changed or not, so the count is that of the table.
            QCOMPARE(r.out.count(QStringLiteral(" л -> ")), before.size());
        }
    }

    // A smoothing takes a noisy table whose litres fall (and mends them), from a
    // workbook or a CSV file, but not one whose values fall: that is a usage error
    // naming the row, and nothing is written.
    void smoothTakesFallingLitresNotFallingValues()
    {
        QTemporaryDir dir;
        // The litres fall from 25 to 22 while the values keep rising.
        const Tarir::TableRows dip{{"0", "30"}, {"10", "130"}, {"25", "230"}, {"22", "330"}, {"40", "430"}, {"50", "530"}};
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        for (const QString &name : {QStringLiteral("noisy.xlsx"), QStringLiteral("noisy.csv")}) {
            const QString noisy = dir.filePath(name);
            // The same call writes a workbook or a CSV file by the file's name. An empty string
            // means success, otherwise it holds the error text.
            QCOMPARE(Tarir::ExportTable(noisy, dip, Tarir::DefaultSheetTexts()), QString());
            const CliRun r = runCli({"table-smooth", noisy, "--out", out});
            QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
            const Tarir::TableRows smoothed = csvRows(out);  // the reader refuses falling litres
            // A refused file would come back with no rows and fail here, so this also shows that
            // the fall was mended. The smoothing may neither drop nor add rows.
            QCOMPARE(smoothed.size(), dip.size());
        }

        const QString falling = dir.filePath(QStringLiteral("falling.xlsx"));
        // In the third row the value falls from 130 to 120 while the litres rise; values are the
        // second column, hence the row and column named in the message below.
        QCOMPARE(Tarir::ExportTable(falling, {{"0", "30"}, {"10", "130"}, {"20", "120"}}, Tarir::DefaultSheetTexts()), QString());
        // Replaces the result of the loop above with a marker, so that a file left from the last
        // success is not taken for one that was kept.
        QVERIFY(writeFile(out, "old\n"));
        const CliRun refused = runCli({"table-smooth", falling, "--out", out});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(falling) && refused.err.contains(QStringLiteral("Строка 3, столбец 2")), qPrintable(refused.err));
        QCOMPARE(readAll(out), QByteArray("old\n"));
    }

    // A long run in a CSV file (more rows than the sensor takes) resampled to the
    // sensor's 128 rows, its first and last rows kept.
    void resampleLongRun()
    {
        QTemporaryDir dir;
        QByteArray rows;
        // The volume curves slightly upwards, so rows cannot be dropped without some error. The
        // step of at least 5 l per row keeps the litres rising, and the values run from 30 to
        // 3624.
        for (int i = 0; i < 600; ++i) rows += QByteArray::number(i * 5 + i * i / 100) + ';' + QByteArray::number(30 + 6 * i) + '\n';
        const QString in = tableFile(dir, QStringLiteral("long.csv"), rows);
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        const CliRun r = runCli({"table-resample", in, "--max-rows", "128", "--out", out});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        const Tarir::TableRows kept = csvRows(out);
        // Without --max-error all the rows allowed are used, not just as many as some bound would
        // need.
        QCOMPARE(kept.size(), 128);
        QCOMPARE(kept.first(), (Tarir::TableRow{"0", "30"}));
        // The last row is 6583 l at 3624: 2995 + 3588, the square being divided in whole numbers
        // as in the loop that made the file.
        QCOMPARE(kept.last(), (Tarir::TableRow{QString::number(599 * 5 + 599 * 599 / 100), QString::number(30 + 6 * 599)}));
    }

    // Usage errors: exit 2, the option or file named, nothing on stdout, no file.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");  // IN: a good table file, BAD: a faulty one, OUT: the output
        // Text that stderr must contain. Where it is one of the file names, the test puts the full
        // path in its place.
        QTest::addColumn<QString>("named");
        // Complete but for --rows and --out. Each row adds what it needs so that one thing is
        // wrong, and the message can be tied to it.
        const QStringList tank{"table-from-tank", "--shape", "horizontal-cylinder", "--diameter", "1000", "--length", "2000"};
        QTest::newRow("from-tank: no shape") << QStringList{"table-from-tank", "--diameter", "1000", "--rows", "5", "--out", "OUT"} << "--shape";
        QTest::newRow("from-tank: unknown shape") << QStringList{"table-from-tank", "--shape", "sphere", "--rows", "5", "--out", "OUT"} << "sphere";
        QTest::newRow("from-tank: no rows") << tank + QStringList{"--out", "OUT"} << "--rows";
        QTest::newRow("from-tank: one row") << tank + QStringList{"--rows", "1", "--out", "OUT"} << "--rows";
        QTest::newRow("from-tank: no out") << tank + QStringList{"--rows", "5"} << "--out";
        QTest::newRow("from-tank: F without its maximum") << tank + QStringList{"--value", "f", "--rows", "5", "--out", "OUT"} << "--fmax";
        QTest::newRow("from-tank: out to stdout") << tank + QStringList{"--rows", "5", "--out", "-"} << "stdout";
        // An exponent without digits: the whole text must be a number, not just its beginning.
        QTest::newRow("from-tank: diameter not a number") << QStringList{"table-from-tank", "--shape", "horizontal-cylinder", "--diameter", "1e", "--length", "2000", "--rows", "5", "--out", "OUT"} << "--diameter";
        QTest::newRow("from-tank: length 0") << QStringList{"table-from-tank", "--shape", "horizontal-cylinder", "--diameter", "1000", "--length", "0", "--rows", "5", "--out", "OUT"} << "--length";
        // All the dimensions of the rectangular shape are given, so the extra diameter is the one
        // thing wrong. It is refused, not ignored.
        QTest::newRow("from-tank: dimension of another shape") << QStringList{"table-from-tank", "--shape", "rectangular", "--diameter", "1000", "--length", "2000", "--width", "800", "--height", "600", "--rows", "5", "--out", "OUT"} << "--diameter";
        QTest::newRow("from-tank: missing dimension") << QStringList{"table-from-tank", "--shape", "vertical-cylinder", "--diameter", "1000", "--rows", "5", "--out", "OUT"} << "--height";
        // N needs no maximum, so giving one is an error as much as leaving it out is for F.
        QTest::newRow("from-tank: fmax for N") << tank + QStringList{"--fmax", "2000", "--rows", "5", "--out", "OUT"} << "--fmax";
        QTest::newRow("from-tank: bad spacing") << tank + QStringList{"--by", "time", "--rows", "5", "--out", "OUT"} << "--by";
        QTest::newRow("from-tank: measured file faulty") << tank + QStringList{"--measured", "BAD", "--rows", "5", "--out", "OUT"} << "BAD";
        QTest::newRow("merge: one file") << QStringList{"table-merge", "IN", "--out", "OUT"} << "table-merge";
        QTest::newRow("merge: file missing") << QStringList{"table-merge", "IN", "MISSING", "--out", "OUT"} << "MISSING";
        QTest::newRow("merge: file faulty") << QStringList{"table-merge", "IN", "BAD", "--out", "OUT"} << "BAD";
        QTest::newRow("smooth: window 0") << QStringList{"table-smooth", "IN", "--window", "0", "--out", "OUT"} << "--window";
        QTest::newRow("smooth: no out") << QStringList{"table-smooth", "IN"} << "--out";
        QTest::newRow("resample: no max-rows") << QStringList{"table-resample", "IN", "--out", "OUT"} << "--max-rows";
        QTest::newRow("resample: bad bound") << QStringList{"table-resample", "IN", "--max-rows", "3", "--max-error", "-1", "--out", "OUT"} << "--max-error";
        QTest::newRow("export: unknown format") << QStringList{"table-export", "IN", "--format", "xml", "--out", "OUT"} << "xml";
        QTest::newRow("export: no format") << QStringList{"table-export", "IN", "--out", "OUT"} << "--format";
        QTest::newRow("export: separator of json") << QStringList{"table-export", "IN", "--format", "json", "--separator", "tab", "--out", "OUT"} << "--separator";
        QTest::newRow("export: separator a digit") << QStringList{"table-export", "IN", "--format", "xy-csv", "--separator", "5", "--out", "OUT"} << "--separator";
        // The decimal mark is not given and defaults to a point, so a point between the columns
        // could not be told from it.
        QTest::newRow("export: separator is the decimal mark") << QStringList{"table-export", "IN", "--format", "xy-csv", "--separator", ".", "--out", "OUT"} << "'.'";
        // The form is right but February has no 30th day.
        QTest::newRow("export: bad date") << QStringList{"table-export", "IN", "--format", "json", "--date", "2026-02-30", "--out", "OUT"} << "2026-02-30";
        QTest::newRow("export: one row") << QStringList{"table-export", "ONE", "--format", "json", "--out", "OUT"} << "ONE";
        // No --out is given: the unknown option must be refused before anything goes to stdout.
        QTest::newRow("export: unknown option") << QStringList{"table-export", "IN", "--format", "json", "--frob", "1"} << "--frob";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        QTemporaryDir dir;
        // All the files are made for each row, whether it uses them or not, except MISSING and
        // OUT, for which there is just a path.
        const QMap<QString, QString> files{{"IN", tableFile(dir, QStringLiteral("in.csv"), "0;30\n50;530\n")},
                                           {"BAD", tableFile(dir, QStringLiteral("bad.csv"), "0;30\n50;x\n")},
                                           {"ONE", tableFile(dir, QStringLiteral("one.csv"), "0;30\n")},
                                           {"MISSING", dir.filePath(QStringLiteral("missing.csv"))},
                                           {"OUT", dir.filePath(QStringLiteral("out.csv"))}};
        for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
            // The anchor matters: the map goes through its keys in order, so IN comes before
            // MISSING, and without the anchor the IN inside MISSING would be replaced. The paths
            // put in do not begin with a key, so later rounds leave them alone.
            args.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(it.key())), it.value());
            named.replace(QRegularExpression(QStringLiteral("^%1$").arg(it.key())), it.value());
        }
        const CliRun r = runCli(args);
        QVERIFY2(r.exitCode == 2, qPrintable(describe(r)));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        // Nothing was put there beforehand, so the file's existence would mean that the run had
        // written it.
        QVERIFY(!QFile::exists(files["OUT"]));
    }

    // What the geometry refuses, on a well-formed command line: exit 1 (bad_file) with
    // the core's reason, nothing written.
    void fromTankRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        // A complete and accepted command line but for --out, so what a row adds is what the
        // geometry refuses.
        const QStringList cylinder{"table-from-tank", "--shape", "horizontal-cylinder", "--diameter", "1000", "--length", "2000", "--rows", "5"};
        // A wall of 600 mm on both sides takes 1200 mm from a diameter of 1000 mm.
        QTest::newRow("wall leaves nothing inside") << cylinder + QStringList{"--wall", "600"};
        QTest::newRow("tilt as large as the length") << cylinder + QStringList{"--tilt", "-2000"};
        QTest::newRow("sensor above the tank") << cylinder + QStringList{"--sensor-offset", "1000"};
        // 5 m by 4 m by 3 m is exactly 60000 l, so the limit itself is refused as well.
        QTest::newRow("60000 l or more") << QStringList{"table-from-tank", "--shape", "rectangular", "--length", "5000", "--width", "4000", "--height", "3000", "--rows", "5"};
        // The only point has 0 l, and no factor between poured and geometric litres can be found
        // from that.
        QTest::newRow("poured points all empty") << cylinder + QStringList{"--measured", "ZERO"};
    }
    void fromTankRefused()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // Anchored at both ends, so just an argument that is the name as a whole is replaced. The
        // file is made for each row, though one uses it.
        args.replaceInStrings(QRegularExpression(QStringLiteral("^ZERO$")), tableFile(dir, QStringLiteral("zero.csv"), "0;30\n"));
        const QString out = dir.filePath(QStringLiteral("t.csv"));
        const CliRun r = runCli(QStringList{"--json"} + args + QStringList{"--out", out});
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        // With --json the message still goes to stderr, next to the error object on stdout.
        QVERIFY2(r.err.startsWith(QStringLiteral("fls-cli: ")), qPrintable(describe(r)));
        QCOMPARE(jsonOf(r)["error"].toObject()["code"].toString(), QStringLiteral("bad_file"));
        // Unlike in the tools test there is no old file here, so this shows that a refusal does
        // not create one.
        QVERIFY(!QFile::exists(out));
    }
};

// Starts a core application without a display, which is enough for running programs and reading
// files.
QTEST_GUILESS_MAIN(TestCliTables)
#include "tst_cli_tables.moc"
