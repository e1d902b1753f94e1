// Tools on a finished volume table: joining two partial runs, the monotone smoothing
// and its Steffen interpolant, resampling to fewer rows (against a brute force and an
// error recomputed here), and the difference of two tables.
#include "table_tools.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <functional>

using namespace TableTools;
using Tarir::TableRows;

Q_DECLARE_METATYPE(TableTools::Points)
Q_DECLARE_METATYPE(Tarir::TableRows)

namespace {

TableRows rows(std::initializer_list<std::pair<int, int>> volumeValue)
{
    TableRows r;
    for (const auto &c : volumeValue) r.push_back({QString::number(c.first), QString::number(c.second)});
    return r;
}

// Whole-number points as rows (volume, value).
TableRows asRows(const Points &p)
{
    TableRows r;
    for (const Point &q : p) r.push_back({QString::number(qint64(q.Y)), QString::number(qint64(q.X))});
    return r;
}

// The litres of `table` at x by straight lines, written out here without YAt.
double lineAt(const Points &table, double x)
{
    int k = 1;
    while (k < table.size() - 1 && table[k].X < x) ++k;
    const Point &a = table[k - 1], &b = table[k];
    return a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
}

// The largest |litres of the input - litres of the result| at the input's rows.
double errorAgainst(const TableRows &input, const TableRows &result)
{
    const Points in = FromRows(input), out = FromRows(result);
    double e = 0;
    for (const Point &p : in) e = std::max(e, std::abs(p.Y - lineAt(out, p.X)));
    return e;
}

bool isSubsequence(const TableRows &part, const TableRows &whole)
{
    int k = 0;
    for (const Tarir::TableRow &r : whole)
        if (k < part.size() && part[k] == r) ++k;
    return k == part.size();
}

// A gently curved tank: litres at value x (30..4095).
double curve(double x)
{
    const double t = (x - 30) / 4065;
    return 600 * (0.4 * t + 0.6 * t * t);
}

// Rows of the curve (plus `offset` litres) at x = start, start + step, ... up to 4095,
// those whose litres lie in [low, high].
Points sampled(double start, double step, double low, double high, double offset = 0)
{
    Points p;
    for (double x = start; x <= 4095; x += step) {
        const double y = std::round(curve(x) + offset);
        if (y >= low && y <= high) p.push_back({x, y});
    }
    return p;
}

// A rising table of n rows with random steps in both columns.
Points randomRising(QRandomGenerator &g, int n, int maxDx = 200, int maxDy = 150)
{
    Points p;
    double x = 30 + g.bounded(50), y = g.bounded(100);
    for (int i = 0; i < n; ++i) {
        p.push_back({x, y});
        x += 1 + g.bounded(maxDx);
        y += 1 + g.bounded(maxDy);
    }
    return p;
}

} // namespace

class TestTableTools : public QObject {
    Q_OBJECT
private slots:
    void pointsAndRows_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<TableRows>("expected");
        QTest::addColumn<int>("dropped");
        QTest::newRow("rounded") << Points{{30.4, 0.5}, {40.6, 10.2}} << rows({{1, 30}, {10, 41}}) << 0;
        // Ties once rounded, and falls, are dropped against the row kept before.
        QTest::newRow("tie in volume") << Points{{30, 10}, {40, 10.4}, {50, 11}} << rows({{10, 30}, {11, 50}}) << 1;
        QTest::newRow("fall in value") << Points{{30, 10}, {20, 20}, {40, 30}} << rows({{10, 30}, {30, 40}}) << 1;
        QTest::newRow("no cell the sensor takes")
            << Points{{30, -1}, {30, 0}, {70000, 5}, {40, 60000}, {50, std::nan("")}, {60, 59999}}
            << rows({{0, 30}, {59999, 60}}) << 4;
    }
    void pointsAndRows()
    {
        QFETCH(Points, points);
        QFETCH(TableRows, expected);
        QFETCH(int, dropped);
        int lost = -1;
        QCOMPARE(ToRows(points, &lost), expected);
        QCOMPARE(lost, dropped);
    }

    // FromRows keeps the rows whose cells are values, in order; YAt reads them as lines.
    void readRows()
    {
        const TableRows grid{{"0", "30"}, {"", "35"}, {"60000", "36"}, {"x", "37"}, {" 10 ", "40"}, {"30", "60"}};
        const Points p = FromRows(grid);
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[1].X, 40.0);
        QCOMPARE(p[1].Y, 10.0);
        const QList<QPair<double, double>> at{{30, 0}, {35, 5}, {50, 20}, {60, 30}, {20, -10}, {70, 40}};
        for (const auto &c : at) QCOMPARE(YAt(p, c.first), c.second);
        QCOMPARE(YAt(Points{{100, 7}}, 5), 7.0);
        QVERIFY(std::isnan(YAt(Points{}, 5)));
    }

    // ---------------------------------------------------------------- merge

    // Two cuts of one table, overlapping in several rows or touching at one, join back
    // to that table with no mismatch.
    // The rows [aFrom, aTo) and [bFrom, bTo) of one table of 128 rows.
    void mergeCutsOfOneTable_data()
    {
        QTest::addColumn<int>("aFrom");
        QTest::addColumn<int>("aTo");
        QTest::addColumn<int>("bFrom");
        QTest::addColumn<int>("bTo");
        QTest::newRow("overlap of ten rows") << 0 << 70 << 60 << 128;
        QTest::newRow("touching at one row") << 0 << 61 << 60 << 128;
        QTest::newRow("one inside the other") << 0 << 128 << 40 << 80;
    }
    void mergeCutsOfOneTable()
    {
        QFETCH(int, aFrom);
        QFETCH(int, aTo);
        QFETCH(int, bFrom);
        QFETCH(int, bTo);
        const Points whole = sampled(30, 32, 0, 1e9);
        QCOMPARE(whole.size(), 128);
        const Points a = whole.mid(aFrom, aTo - aFrom), b = whole.mid(bFrom, bTo - bFrom);
        // Either order: the lower run is found by its volumes.
        for (bool swap : {false, true}) {
            const MergeResult m = swap ? Merge(asRows(b), asRows(a)) : Merge(asRows(a), asRows(b));
            QVERIFY2(m.ok(), qPrintable(m.Error));
            QCOMPARE(m.Rows, asRows(whole));
            QCOMPARE(m.OverlapLow, std::max(a.first().Y, b.first().Y));
            QCOMPARE(m.OverlapHigh, std::min(a.last().Y, b.last().Y));
            int shared = 0;
            for (const Point &p : whole) shared += p.Y >= m.OverlapLow && p.Y <= m.OverlapHigh;
            QCOMPARE(m.Compared, 2 * shared);
            QCOMPARE(m.MaxMismatch, 0.0);
            QCOMPARE(m.Resampled, 0);
            QCOMPARE(m.Dropped, 0);
        }
    }

    // Runs sampled from one curve at different values; the second run reads `offset`
    // litres more. The mismatch is the offset; the joined table rises, follows the
    // first run below the overlap, the second above it and the mean inside.
    void mergeRuns_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("stepA");
        QTest::addColumn<double>("stepB");
        QTest::newRow("same curve") << 0.0 << 37.0 << 53.0;
        QTest::newRow("offset +3") << 3.0 << 37.0 << 53.0;
        QTest::newRow("offset +12") << 12.0 << 41.0 << 47.0;
        // A second run that reads less: the mean falls below the first run's last rows
        // beneath the overlap and above the second run's first rows over it; those rows
        // are left out rather than breaking the rise.
        QTest::newRow("offset -12") << -12.0 << 41.0 << 47.0;
        QTest::newRow("offset -40") << -40.0 << 33.0 << 37.0;
    }
    void mergeRuns()
    {
        QFETCH(double, offset);
        QFETCH(double, stepA);
        QFETCH(double, stepB);
        const Points a = sampled(30, stepA, 0, 320);
        const Points b = sampled(1500, stepB, 0, 1e9, offset);
        const MergeResult m = Merge(asRows(a), asRows(b));
        QVERIFY2(m.ok(), qPrintable(m.Error));
        QCOMPARE(m.OverlapLow, b.first().Y);
        QCOMPARE(m.OverlapHigh, a.last().Y);
        QVERIFY(m.Compared > 0);
        QVERIFY2(std::abs(m.MaxMismatch - std::abs(offset)) <= 1.05, qPrintable(QString::number(m.MaxMismatch)));
        QVERIFY2(std::abs(m.MeanMismatch - std::abs(offset)) <= 1.05, qPrintable(QString::number(m.MeanMismatch)));
        QVERIFY(m.MeanMismatch <= m.MaxMismatch);
        QVERIFY2(Tarir::CheckRows(m.Rows, nullptr).ok(), qPrintable(Tarir::CheckText(Tarir::CheckRows(m.Rows, nullptr))));
        // The values of the rows of either in the overlap, where the mean is taken.
        double first = 1e9, last = -1e9;
        for (const Points *t : {&a, &b})
            for (const Point &p : *t)
                if (p.Y >= m.OverlapLow && p.Y <= m.OverlapHigh) first = std::min(first, p.X), last = std::max(last, p.X);
        // Each row within a litre of its curve (the first run's, the mean, the second
        // run's); inside the overlap only at values within both runs, as beyond a run's
        // rows its line is carried on and the bend of the curve adds to that.
        const auto within = [](const Points &t, double x) { return x >= t.first().X && x <= t.last().X; };
        for (const Point &p : FromRows(m.Rows)) {
            const bool mean = p.X >= first && p.X <= last;
            if (mean && !(within(a, p.X) && within(b, p.X))) continue;
            const double expected = p.X < first ? curve(p.X) : p.X > last ? curve(p.X) + offset : curve(p.X) + offset / 2;
            QVERIFY2(std::abs(p.Y - expected) <= 1.05, qPrintable(QStringLiteral("%1 l at %2").arg(p.Y).arg(p.X)));
        }
    }

    // The second run reads 20 l less. Inside the overlap (5..30 l) the mean at the
    // values 200..450, the second run's line carried on from its first row (350) down to
    // 200;
    // A's row 0 l at 100 is passed by the mean (0 l at 200) and left out. The mismatch
    // only at 350 and 400, within both runs' values.
    void mergeFixture()
    {
        const MergeResult m = Merge(rows({{0, 100}, {10, 200}, {20, 300}, {30, 400}}), rows({{5, 350}, {15, 450}, {40, 600}}));
        QVERIFY2(m.ok(), qPrintable(m.Error));
        QCOMPARE(m.Rows, rows({{0, 200}, {10, 300}, {15, 350}, {20, 400}, {25, 450}, {40, 600}}));
        QCOMPARE(m.OverlapLow, 5.0);
        QCOMPARE(m.OverlapHigh, 30.0);
        QCOMPARE(m.Compared, 2);
        QCOMPARE(m.MaxMismatch, 20.0);
        QCOMPARE(m.MeanMismatch, 20.0);
        QCOMPARE(m.Dropped, 1);
    }

    void mergeRefused_data()
    {
        QTest::addColumn<TableRows>("a");
        QTest::addColumn<TableRows>("b");
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<QString>("start");
        const TableRows low = rows({{0, 100}, {100, 200}, {300, 400}});
        QTest::newRow("disjoint") << low << rows({{310, 410}, {600, 700}}) << 128 << QStringLiteral("Таблицы не перекрываются");
        // Higher volumes at lower values: the runs read the scale in opposite directions.
        QTest::newRow("upper run below in value") << low << rows({{280, 30}, {600, 90}}) << 128 << QStringLiteral("Таблица A начинается");
        QTest::newRow("lower run ends above in value") << rows({{0, 100}, {100, 200}, {300, 5000}}) << rows({{200, 300}, {600, 4000}})
                                                       << 128 << QStringLiteral("Таблица B заканчивается");
        QTest::newRow("A does not rise") << rows({{0, 100}, {50, 90}}) << low << 128 << QStringLiteral("Таблица A: Строка 2, столбец 2");
        QTest::newRow("B has no value") << low << TableRows{{"0", "100"}, {"5", ""}} << 128 << QStringLiteral("Таблица B: Строка 2, столбец 2");
        QTest::newRow("B empty") << low << TableRows() << 128 << QStringLiteral("Таблица B: ");
        QTest::newRow("maxRows 1") << low << low << 1 << QStringLiteral("Число строк");
        QTest::newRow("maxRows 129") << low << low << 129 << QStringLiteral("Число строк");
    }
    void mergeRefused()
    {
        QFETCH(TableRows, a);
        QFETCH(TableRows, b);
        QFETCH(int, maxRows);
        QFETCH(QString, start);
        const MergeResult m = Merge(a, b, maxRows);
        QVERIFY(!m.ok());
        QVERIFY2(m.Error.startsWith(start), qPrintable(m.Error));
        QVERIFY(m.Rows.isEmpty());
    }

    // A joined table longer than maxRows is resampled, and says by how much.
    void mergeResampled()
    {
        const TableRows a = asRows(sampled(30, 97, 0, 320)), b = asRows(sampled(1800, 89, 0, 1e9, 2));
        const MergeResult full = Merge(a, b);
        QVERIFY(full.ok());
        QVERIFY(full.Rows.size() > 20);
        const MergeResult cut = Merge(a, b, 20);
        QVERIFY(cut.ok());
        QCOMPARE(cut.Resampled, full.Rows.size());
        QCOMPARE(cut.Rows.size(), 20);
        QVERIFY(isSubsequence(cut.Rows, full.Rows));
        QVERIFY(cut.ResampleError > 0);
        QVERIFY(std::abs(cut.ResampleError - errorAgainst(full.Rows, cut.Rows)) < 1e-9);
    }

    // ---------------------------------------------------------------- smoothing

    // A dip pooled with the row before it, the tie then lifted by a litre.
    void smoothFixture()
    {
        const SmoothResult s = Smooth(rows({{0, 30}, {10, 40}, {25, 50}, {20, 60}, {30, 70}, {40, 80}}), 1);
        QVERIFY(s.ok());
        QCOMPARE(s.Rows, rows({{0, 30}, {10, 40}, {23, 50}, {24, 60}, {30, 70}, {40, 80}}));
        QCOMPARE(s.MaxChange, 4.0);
        // Two falling rows: their mean and a litre above it.
        QCOMPARE(Smooth(rows({{20, 30}, {10, 40}}), 2).Rows, rows({{15, 30}, {16, 40}}));
        QCOMPARE(Smooth(rows({{7, 30}}), 1).Rows, rows({{7, 30}}));
        // Held below the unused volume: the ties at the top pushed down instead.
        QCOMPARE(Smooth(rows({{59999, 30}, {59998, 40}, {59999, 50}}), 1).Rows,
                 rows({{59997, 30}, {59998, 40}, {59999, 50}}));
    }

    // Random noisy tables, many with rows that fall: the result is a table the sensor
    // takes, of the same rows and values; a clean straight line moves by a litre at most.
    void smoothProperties()
    {
        for (quint32 seed = 1; seed <= 200; ++seed) {
            QRandomGenerator g(seed);
            const int n = 3 + g.bounded(126);
            const int window = 1 + g.bounded(std::min(n, 9));
            const bool clean = seed % 4 == 0;
            const double slope = 0.1 + g.bounded(3.0);
            const double y0 = 5 + g.bounded(50.0), noise = clean ? 0 : g.bounded(1, 30);
            TableRows grid;
            double x = 30 + g.bounded(20);
            const int minDx = int(std::ceil(1.0 / slope));  // a clean line then rises a litre a row at least
            for (int i = 0; i < n; ++i) {
                const double y = y0 + slope * (x - 30) + (clean ? 0 : g.bounded(2 * noise) - noise);
                grid.push_back({QString::number(qint64(std::max(0.0, std::round(y)))), QString::number(qint64(x))});
                x += minDx + g.bounded(30);
            }
            const QString where = QStringLiteral("seed %1, %2 rows, window %3").arg(seed).arg(n).arg(window);
            const SmoothResult s = Smooth(grid, window);
            QVERIFY2(s.ok(), qPrintable(where + ": " + s.Error));
            QCOMPARE(s.Rows.size(), n);
            const Tarir::TableCheck check = Tarir::CheckRows(s.Rows, nullptr);
            QVERIFY2(check.ok(), qPrintable(where + ": " + Tarir::CheckText(check)));
            double change = 0;
            for (int i = 0; i < n; ++i) {
                QCOMPARE(s.Rows[i].Value, grid[i].Value);
                change = std::max(change, std::abs(s.Rows[i].Volume.toDouble() - grid[i].Volume.toDouble()));
            }
            QCOMPARE(s.MaxChange, change);
            if (clean) QVERIFY2(change <= 1, qPrintable(where + QStringLiteral(": %1 l").arg(change)));
        }
    }

    void smoothRefused_data()
    {
        QTest::addColumn<TableRows>("grid");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("start");
        const TableRows three = rows({{0, 30}, {5, 40}, {3, 50}});
        QTest::newRow("window 0") << three << 0 << QStringLiteral("Окно");
        QTest::newRow("window above the rows") << three << 4 << QStringLiteral("Окно");
        QTest::newRow("values fall") << rows({{0, 30}, {5, 40}, {8, 35}}) << 1 << QStringLiteral("Строка 3, столбец 2");
        QTest::newRow("value repeats") << rows({{0, 30}, {5, 30}}) << 1 << QStringLiteral("Строка 2, столбец 2");
        QTest::newRow("not a value") << TableRows{{"0", "30"}, {"1,5", "40"}} << 1 << QStringLiteral("Строка 2, столбец 1");
        QTest::newRow("no rows") << TableRows() << 1 << QString();
    }
    void smoothRefused()
    {
        QFETCH(TableRows, grid);
        QFETCH(int, window);
        QFETCH(QString, start);
        const SmoothResult s = Smooth(grid, window);
        QVERIFY(!s.ok());
        QVERIFY2(s.Error.startsWith(start), qPrintable(s.Error));
        QVERIFY(s.Rows.isEmpty());
    }

    // Values of Steffen's interpolant worked out by hand: knots (0,0) (1,1) (3,5), the
    // slopes 2/3, 4/3 and 8/3; outside straight on with the end slopes.
    void steffenValues()
    {
        const Points knots{{0, 0}, {1, 1}, {3, 5}};
        const QList<QPair<double, double>> at{{0, 0}, {0.5, 5.0 / 12}, {1, 1}, {2, 8.0 / 3}, {3, 5}, {-1, -2.0 / 3}, {4, 5 + 8.0 / 3}};
        for (const auto &c : at) QVERIFY2(std::abs(SteffenAt(knots, c.first) - c.second) < 1e-12, qPrintable(QString::number(c.first)));
        // A local extremum has a flat slope: no overshoot above the peak.
        const Points peak{{0, 0}, {1, 2}, {2, 1}};
        for (double x = 0; x <= 2; x += 0.01) QVERIFY(SteffenAt(peak, x) <= 2 + 1e-12);
        // Two knots: their line.
        QCOMPARE(SteffenAt(Points{{0, 1}, {2, 5}}, 3), 7.0);
    }

    // Between any two knots the interpolant stays within their litres and runs one
    // way; rising knots give a rising curve; the knots themselves are met.
    void steffenNeverOvershoots()
    {
        for (quint32 seed = 1; seed <= 200; ++seed) {
            QRandomGenerator g(seed);
            const bool monotone = seed % 2;
            Points knots;
            double x = g.bounded(10.0), y = g.bounded(100.0);
            const int n = 2 + g.bounded(20);
            for (int i = 0; i < n; ++i) {
                knots.push_back({x, y});
                x += 0.1 + g.bounded(20.0);
                // Flat stretches and steep steps side by side are where overshoot shows.
                const int kind = g.bounded(4);
                const double dy = kind == 0 ? 0 : kind == 1 ? g.bounded(100.0) : g.bounded(2.0);
                y += monotone ? dy : dy * (g.bounded(2) ? 1 : -1);
            }
            for (int i = 0; i + 1 < n; ++i) {
                const Point &a = knots[i], &b = knots[i + 1];
                QVERIFY(std::abs(SteffenAt(knots, a.X) - a.Y) < 1e-9);
                const double lo = std::min(a.Y, b.Y), hi = std::max(a.Y, b.Y);
                double prev = a.Y;
                for (int k = 1; k <= 50; ++k) {
                    const double v = SteffenAt(knots, a.X + (b.X - a.X) * k / 50);
                    QVERIFY2(v >= lo - 1e-9 && v <= hi + 1e-9, qPrintable(QStringLiteral("seed %1, knot %2").arg(seed).arg(i)));
                    QVERIFY2(b.Y >= a.Y ? v >= prev - 1e-9 : v <= prev + 1e-9, qPrintable(QStringLiteral("seed %1, knot %2").arg(seed).arg(i)));
                    prev = v;
                }
            }
        }
    }

    // ---------------------------------------------------------------- resampling

    // Rows 30..70 with litres 0, 10, 40, 50, 100: two rows err by 25 l, the best three
    // (the 4th row kept) by 20/3 l.
    void resampleFixture_data()
    {
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<double>("bound");
        QTest::addColumn<TableRows>("expected");
        QTest::addColumn<double>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("three rows") << 3 << -1.0 << rows({{0, 30}, {50, 60}, {100, 70}}) << 20.0 / 3 << QString();
        QTest::newRow("two rows") << 2 << -1.0 << rows({{0, 30}, {100, 70}}) << 25.0 << QString();
        QTest::newRow("bound 25: two do") << 5 << 25.0 << rows({{0, 30}, {100, 70}}) << 25.0 << QString();
        QTest::newRow("bound 20: three") << 5 << 20.0 << rows({{0, 30}, {50, 60}, {100, 70}}) << 20.0 / 3 << QString();
        QTest::newRow("bound 0: all") << 5 << 0.0 << rows({{0, 30}, {10, 40}, {40, 50}, {50, 60}, {100, 70}}) << 0.0 << QString();
        QTest::newRow("bound 5 not within 3 rows")
            << 3 << 5.0 << rows({{0, 30}, {50, 60}, {100, 70}}) << 20.0 / 3
            << QStringLiteral("Наибольшая ошибка 6.67 л с 3 строками больше допуска 5 л");
    }
    void resampleFixture()
    {
        QFETCH(int, maxRows);
        QFETCH(double, bound);
        QFETCH(TableRows, expected);
        QFETCH(double, error);
        QFETCH(QString, message);
        const ResampleResult r = Resample(rows({{0, 30}, {10, 40}, {40, 50}, {50, 60}, {100, 70}}), maxRows, bound);
        QCOMPARE(r.Error, message);
        QCOMPARE(r.Rows, expected);
        QVERIFY(std::abs(r.MaxError - error) < 1e-9);
    }

    // Random rising tables: a subset with the first and last rows, a table the sensor
    // takes, the error as recomputed here; within a bound the fewest rows, beyond it
    // the error reached.
    void resampleProperties()
    {
        for (quint32 seed = 1; seed <= 200; ++seed) {
            QRandomGenerator g(seed);
            const int n = 2 + g.bounded(299);
            const int maxRows = 2 + g.bounded(127);
            const double bound = g.bounded(3) ? g.bounded(30.0) : -1;
            const TableRows input = asRows(randomRising(g, n));
            const QString where = QStringLiteral("seed %1: %2 rows to %3, bound %4").arg(seed).arg(n).arg(maxRows).arg(bound);
            const ResampleResult r = Resample(input, maxRows, bound);
            QVERIFY2(!r.Rows.isEmpty(), qPrintable(where));
            QVERIFY2(r.Rows.size() <= std::min(n, maxRows), qPrintable(where));
            QCOMPARE(r.Rows.first(), input.first());
            QCOMPARE(r.Rows.last(), input.last());
            QVERIFY2(isSubsequence(r.Rows, input), qPrintable(where));
            QVERIFY2(Tarir::CheckRows(r.Rows, nullptr).ok(), qPrintable(where));
            QVERIFY2(std::abs(r.MaxError - errorAgainst(input, r.Rows)) < 1e-9, qPrintable(where));
            if (bound < 0) {
                QCOMPARE(r.Error, QString());
                if (n <= maxRows) QCOMPARE(r.Rows, input);
                else QCOMPARE(r.Rows.size(), maxRows);
            } else if (r.ok()) {
                QVERIFY2(r.MaxError <= bound, qPrintable(where));
                if (r.Rows.size() > 2) QVERIFY2(Resample(input, r.Rows.size() - 1).MaxError > bound, qPrintable(where));
            } else {
                QCOMPARE(r.Rows.size(), maxRows);
                QVERIFY2(r.MaxError > bound, qPrintable(where));
                QCOMPARE(r.MaxError, Resample(input, maxRows).MaxError);
                QVERIFY2(r.Error.contains(QStringLiteral(" %1 строками").arg(maxRows)), qPrintable(r.Error));
            }
        }
    }

    // On small tables the optimum of every row count equals the best of all subsets,
    // and the fewest rows within a bound are the fewest the brute force finds.
    void resampleIsOptimal()
    {
        for (quint32 seed = 1; seed <= 200; ++seed) {
            QRandomGenerator g(seed);
            const int n = 3 + g.bounded(8);
            const Points p = randomRising(g, n, 40, 60);
            const TableRows input = asRows(p);
            QVector<double> best(n + 1, 1e300);  // by the rows kept
            for (quint32 inner = 0; inner < (1u << (n - 2)); ++inner) {
                Points kept{p.first()};
                for (int k = 1; k < n - 1; ++k)
                    if (inner & (1u << (k - 1))) kept.push_back(p[k]);
                kept.push_back(p.last());
                const double e = errorAgainst(input, asRows(kept));
                best[kept.size()] = std::min(best[kept.size()], e);
            }
            for (int m = 2; m <= n; ++m) {
                const ResampleResult r = Resample(input, m);
                QVERIFY2(std::abs(r.MaxError - best[m]) < 1e-6, qPrintable(QStringLiteral("seed %1, %2 of %3 rows").arg(seed).arg(m).arg(n)));
            }
            // A bound that is just met by some count.
            const int m = 2 + g.bounded(n - 1);
            int fewest = 2;
            while (best[fewest] > best[m]) ++fewest;
            const ResampleResult r = Resample(input, n, best[m]);
            QVERIFY2(r.ok(), qPrintable(r.Error));
            QCOMPARE(r.Rows.size(), fewest);
        }
    }

    // A long run of a tank session, 2000 rows: to 128, and to the fewest within half a
    // litre. Each takes a few tenths of a second optimised (seconds unoptimised); the
    // limit only catches a search that grows past the table of chords.
    void resampleLongRun()
    {
        Points p;
        for (int i = 0; i < 2000; ++i) p.push_back({double(30 + 2 * i), std::round(3 * i + 4 * std::sin(i / 30.0))});
        const TableRows input = asRows(p);
        for (double bound : {-1.0, 0.5}) {
            QElapsedTimer t;
            t.start();
            const ResampleResult r = Resample(input, 128, bound);
            const qint64 ms = t.elapsed();
            QVERIFY2(ms < 5000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
            QVERIFY2(r.ok(), qPrintable(r.Error));
            QVERIFY(r.Rows.first() == input.first() && r.Rows.last() == input.last());
            QVERIFY(isSubsequence(r.Rows, input));
            QVERIFY(std::abs(r.MaxError - errorAgainst(input, r.Rows)) < 1e-9);
            if (bound < 0) {
                QCOMPARE(r.Rows.size(), 128);
            } else {
                QVERIFY(r.MaxError <= bound);
                QVERIFY(Resample(input, r.Rows.size() - 1).MaxError > bound);
            }
        }
    }

    void resampleRefused_data()
    {
        QTest::addColumn<TableRows>("grid");
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<QString>("start");
        const TableRows good = rows({{0, 30}, {5, 40}, {9, 50}});
        QTest::newRow("maxRows 1") << good << 1 << QStringLiteral("Число строк");
        QTest::newRow("maxRows 129") << good << 129 << QStringLiteral("Число строк");
        QTest::newRow("no rows") << TableRows() << 10 << QStringLiteral("В таблице нет строк");
        QTest::newRow("volume falls") << rows({{0, 30}, {5, 40}, {4, 50}}) << 2 << QStringLiteral("Строка 3, столбец 1");
        QTest::newRow("volume 60000") << rows({{0, 30}, {60000, 40}}) << 2 << QStringLiteral("Строка 2, столбец 1");
        TableRows many;
        for (int i = 0; i <= kMaxResampleInput; ++i) many.push_back({QString::number(i), QString::number(30 + i)});
        QTest::newRow("2049 rows") << many << 128 << QStringLiteral("Слишком много строк: 2049");
    }
    void resampleRefused()
    {
        QFETCH(TableRows, grid);
        QFETCH(int, maxRows);
        QFETCH(QString, start);
        const ResampleResult r = Resample(grid, maxRows);
        QVERIFY(!r.ok());
        QVERIFY2(r.Error.startsWith(start), qPrintable(r.Error));
        QVERIFY(r.Rows.isEmpty());
    }

    // ---------------------------------------------------------------- difference

    // A row moved and one added: the removed row's litres compared with the new line
    // there, the added rows with the old line (carried on past its end).
    void diff()
    {
        const TableRows before = rows({{0, 30}, {100, 1030}, {200, 2030}});
        const TableRows after = rows({{0, 30}, {160, 1530}, {200, 2030}, {260, 2530}});
        const double nan = std::nan("");
        struct Line {
            double x, before, after, change;
        };
        const QVector<Line> expected{{30, 0, 0, 0}, {1030, 100, nan, 160.0 * 1000 / 1500 - 100}, {1530, nan, 160, 10},
                                     {2030, 200, 200, 0}, {2530, nan, 260, 10}};
        const QVector<DiffLine> d = Diff(before, after);
        QCOMPARE(d.size(), expected.size());
        const auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : std::abs(a - b) < 1e-9; };
        for (int i = 0; i < d.size(); ++i) {
            const QString where = QString::number(expected[i].x);
            QCOMPARE(d[i].X, expected[i].x);
            QVERIFY2(same(expected[i].before, d[i].Before), qPrintable(where));
            QVERIFY2(same(expected[i].after, d[i].After), qPrintable(where));
            QVERIFY2(same(expected[i].change, d[i].Change), qPrintable(where));
        }
        // Against an empty grid every row is added and no change is known.
        const QVector<DiffLine> fresh = Diff(TableRows(), after);
        QCOMPARE(fresh.size(), after.size());
        for (const DiffLine &l : fresh) QVERIFY(std::isnan(l.Before) && !std::isnan(l.After) && std::isnan(l.Change));
    }
};

QTEST_GUILESS_MAIN(TestTableTools)
#include "test_table_tools.moc"
