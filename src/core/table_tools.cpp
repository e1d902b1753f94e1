// Merge, monotone smoothing, resampling and difference of volume tables (see
// table_tools.h).
#include "table_tools.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace TableTools {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Litres as a reader is told them: at most two decimals, no trailing zeros.
QString litres(double v)
{
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

Tarir::TableCheck orderFault(int row, int col)
{
    Tarir::TableCheck c;
    c.Kind = Tarir::TableCheck::Order;
    c.Row = row;
    c.Col = col;
    return c;
}

// The cells of a table that may be longer than the sensor takes (up to `limit` rows),
// both columns strictly rising: empty when it passes, else why it did not.
QString checkRisingTable(const Tarir::TableRows &rows, int limit)
{
    if (rows.isEmpty()) return QCoreApplication::translate("TableTools", "В таблице нет строк");
    if (rows.size() > limit)
        return QCoreApplication::translate("TableTools", "Слишком много строк: %1, не больше %2").arg(rows.size()).arg(limit);
    quint16 prevV = 0, prevX = 0;
    for (int i = 0; i < rows.size(); ++i) {
        quint16 v = 0, x = 0;
        for (int col = 1; col <= 2; ++col) {
            quint16 &cell = col == 1 ? v : x;
            Tarir::CellFault f = Tarir::ParseCell(col == 1 ? rows[i].Volume : rows[i].Value, &cell);
            if (f == Tarir::CellFault::None && col == 1 && cell >= Tarir::kUnusedVolume) f = Tarir::CellFault::VolumeTooLarge;
            if (f != Tarir::CellFault::None) {
                Tarir::TableCheck c;
                c.Kind = Tarir::TableCheck::Syntax;
                c.Row = i + 1;
                c.Col = col;
                c.Fault = f;
                return Tarir::CheckText(c);
            }
        }
        if (i > 0 && (v <= prevV || x <= prevX)) return Tarir::CheckText(orderFault(i + 1, v <= prevV ? 1 : 2));
        prevV = v;
        prevX = x;
    }
    return QString();
}

} // namespace

// ---------------------------------------------------------------- rows and points

Points FromRows(const Tarir::TableRows &rows)
{
    Points out;
    out.reserve(rows.size());
    for (const Tarir::TableRow &r : rows) {
        quint16 v = 0, x = 0;
        if (Tarir::ParseCell(r.Volume, &v) != Tarir::CellFault::None || v >= Tarir::kUnusedVolume) continue;
        if (Tarir::ParseCell(r.Value, &x) != Tarir::CellFault::None) continue;
        out.push_back({double(x), double(v)});
    }
    return out;
}

Tarir::TableRows ToRows(const Points &points, int *dropped)
{
    Tarir::TableRows out;
    out.reserve(points.size());
    int lost = 0;
    double prevX = 0, prevY = 0;
    for (const Point &p : points) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
            ++lost;
            continue;
        }
        const double x = std::round(p.X), y = std::round(p.Y);
        const bool fits = x >= 0 && x <= 65535 && y >= 0 && y < Tarir::kUnusedVolume;
        if (!fits || (!out.isEmpty() && (x <= prevX || y <= prevY))) {
            ++lost;
            continue;
        }
        out.push_back({QString::number(qint64(y)), QString::number(qint64(x))});
        prevX = x;
        prevY = y;
    }
    if (dropped) *dropped = lost;
    return out;
}

double YAt(const Points &table, double x)
{
    const int n = table.size();
    if (n == 0) return kNaN;
    if (n == 1) return table[0].Y;
    // The segment [k - 1, k]: the first row above x, kept inside 1..n-1 so that the
    // end segments carry on outside the rows.
    const auto it = std::upper_bound(table.begin(), table.end(), x, [](double v, const Point &p) { return v < p.X; });
    const int k = std::clamp(int(it - table.begin()), 1, n - 1);
    const Point &a = table[k - 1], &b = table[k];
    if (b.X == a.X) return b.Y;
    return a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
}

// ---------------------------------------------------------------- merge

MergeResult Merge(const Tarir::TableRows &a, const Tarir::TableRows &b, int maxRows)
{
    MergeResult r;
    if (maxRows < 2 || maxRows > Tarir::kMaxRows) {
        r.Error = QCoreApplication::translate("TableTools", "Число строк должно быть от 2 до %1").arg(Tarir::kMaxRows);
        return r;
    }
    const Tarir::TableCheck ca = Tarir::CheckRows(a, nullptr);
    if (!ca.ok()) {
        r.Error = QCoreApplication::translate("TableTools", "Таблица A: %1").arg(Tarir::CheckText(ca));
        return r;
    }
    const Tarir::TableCheck cb = Tarir::CheckRows(b, nullptr);
    if (!cb.ok()) {
        r.Error = QCoreApplication::translate("TableTools", "Таблица B: %1").arg(Tarir::CheckText(cb));
        return r;
    }
    const Points pa = FromRows(a), pb = FromRows(b);
    // Rising tables: the first row holds the least volume and value, the last the most.
    const double minA = pa.first().Y, maxA = pa.last().Y, minB = pb.first().Y, maxB = pb.last().Y;
    r.OverlapLow = std::max(minA, minB);
    r.OverlapHigh = std::min(maxA, maxB);
    if (r.OverlapLow > r.OverlapHigh) {
        r.Error = QCoreApplication::translate("TableTools", "Таблицы не перекрываются по объему: A %1..%2 л, B %3..%4 л")
                      .arg(minA).arg(maxA).arg(minB).arg(maxB);
        return r;
    }
    // The run that reaches lower in volume must start at the lower value, the one that
    // reaches higher end at the higher value: else the two runs read the scale in
    // opposite directions and no rising table joins them.
    const auto name = [](bool isA) { return isA ? QStringLiteral("A") : QStringLiteral("B"); };
    if (minA != minB && (minA < minB) != (pa.first().X < pb.first().X)) {
        r.Error = QCoreApplication::translate("TableTools",
                                              "Таблица %1 начинается с меньшего объема, но не с меньшего значения ДУТ, чем таблица %2")
                      .arg(name(minA < minB), name(minA >= minB));
        return r;
    }
    if (maxA != maxB && (maxA > maxB) != (pa.last().X > pb.last().X)) {
        r.Error = QCoreApplication::translate("TableTools",
                                              "Таблица %1 заканчивается большим объемом, но не большим значением ДУТ, чем таблица %2")
                      .arg(name(maxA > maxB), name(maxA <= maxB));
        return r;
    }

    const auto inOverlap = [&](const Point &p) { return p.Y >= r.OverlapLow && p.Y <= r.OverlapHigh; };
    const auto inValues = [](const Points &t, double x) { return x >= t.first().X && x <= t.last().X; };

    // The mismatch at the rows of either in the overlap, where both tables have values.
    double sum = 0;
    std::vector<double> inside;  // the values of those rows
    for (const Points *t : {&pa, &pb}) {
        for (const Point &p : *t) {
            if (!inOverlap(p)) continue;
            inside.push_back(p.X);
            if (!inValues(pa, p.X) || !inValues(pb, p.X)) continue;
            const double d = std::abs(YAt(pa, p.X) - YAt(pb, p.X));
            r.MaxMismatch = std::max(r.MaxMismatch, d);
            sum += d;
            ++r.Compared;
        }
    }
    if (r.Compared) r.MeanMismatch = sum / r.Compared;
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());

    // Inside the overlap the mean of both; a row of either ties with itself there.
    Points mean;
    for (double x : inside) mean.push_back({x, (YAt(pa, x) + YAt(pb, x)) / 2});
    // Outside it the rows of the run that reaches there. Where the two runs disagree,
    // the mean jumps by half their mismatch at the overlap's edges; a row beside the
    // overlap that the mean has already passed (in value or volume) is left out.
    const Point first = mean.first(), last = mean.last();
    Points joined;
    for (const Points *t : {&pa, &pb}) {
        for (const Point &p : *t) {
            if (p.Y < r.OverlapLow) {
                if (p.X < first.X && p.Y < first.Y) joined.push_back(p);
                else ++r.Dropped;
            } else if (p.Y > r.OverlapHigh) {
                if (p.X > last.X && p.Y > last.Y) joined.push_back(p);
                else ++r.Dropped;
            }
        }
    }
    joined += mean;
    std::sort(joined.begin(), joined.end(), [](const Point &p, const Point &q) { return p.X < q.X; });
    int rounded = 0;
    r.Rows = ToRows(joined, &rounded);
    r.Dropped += rounded;

    if (r.Rows.size() > maxRows) {
        const ResampleResult cut = Resample(r.Rows, maxRows);
        if (!cut.ok()) {
            r.Error = cut.Error;
            r.Rows.clear();
            return r;
        }
        r.Resampled = r.Rows.size();
        r.ResampleError = cut.MaxError;
        r.Rows = cut.Rows;
    }
    return r;
}

// ---------------------------------------------------------------- smoothing

double SteffenAt(const Points &knots, double x)
{
    const int n = knots.size();
    if (n == 0) return kNaN;
    if (n == 1) return knots[0].Y;
    const auto h = [&](int i) { return knots[i + 1].X - knots[i].X; };
    const auto s = [&](int i) { return (knots[i + 1].Y - knots[i].Y) / h(i); };
    const auto sign = [](double v) { return double((v > 0) - (v < 0)); };
    // Steffen's slope at knot i: from the secants on both sides, the smaller of them
    // and half the parabola's slope, zero at a local extremum; at the ends the
    // parabola through the first (last) three knots, kept within twice the end secant
    // and of its sign.
    const auto slope = [&](int i) -> double {
        if (n == 2) return s(0);
        if (i == 0 || i == n - 1) {
            const int e = i == 0 ? 0 : n - 2;     // the end segment
            const int o = i == 0 ? 1 : n - 3;     // the one beside it
            const double he = h(e), ho = h(o), se = s(e), so = s(o);
            const double p = se * (1 + he / (he + ho)) - so * he / (he + ho);
            if (p * se <= 0) return 0;
            if (std::abs(p) > 2 * std::abs(se)) return 2 * se;
            return p;
        }
        const double s0 = s(i - 1), s1 = s(i), h0 = h(i - 1), h1 = h(i);
        const double p = (s0 * h1 + s1 * h0) / (h0 + h1);
        return (sign(s0) + sign(s1)) * std::min({std::abs(s0), std::abs(s1), 0.5 * std::abs(p)});
    };
    if (x <= knots[0].X) return knots[0].Y + slope(0) * (x - knots[0].X);
    if (x >= knots[n - 1].X) return knots[n - 1].Y + slope(n - 1) * (x - knots[n - 1].X);
    const auto it = std::upper_bound(knots.begin(), knots.end(), x, [](double v, const Point &p) { return v < p.X; });
    const int i = int(it - knots.begin()) - 1;
    const double hi = h(i), si = s(i), d0 = slope(i), d1 = slope(i + 1);
    const double t = x - knots[i].X;
    const double c3 = (d0 + d1 - 2 * si) / (hi * hi);
    const double c2 = (3 * si - 2 * d0 - d1) / hi;
    return ((c3 * t + c2) * t + d0) * t + knots[i].Y;
}

SmoothResult Smooth(const Tarir::TableRows &rows, int window)
{
    SmoothResult r;
    const Tarir::TableCheck cells = Tarir::CheckCells(rows);
    if (!cells.ok()) {
        r.Error = Tarir::CheckText(cells);
        return r;
    }
    const Points p = FromRows(rows);
    const int n = p.size();
    for (int i = 1; i < n; ++i) {
        if (p[i].X <= p[i - 1].X) {
            r.Error = Tarir::CheckText(orderFault(i + 1, 2));
            return r;
        }
    }
    if (window < 1 || window > n) {
        r.Error = QCoreApplication::translate("TableTools", "Окно сглаживания должно быть от 1 до %1 строк").arg(n);
        return r;
    }

    // Pool-adjacent-violators: blocks of rows whose mean litres do not rise are pooled
    // into one; every row then takes its block's mean.
    struct Block {
        double Sum;
        int Count;
    };
    std::vector<Block> blocks;
    for (const Point &q : p) {
        blocks.push_back({q.Y, 1});
        while (blocks.size() > 1) {
            const Block &b = blocks.back(), &a = blocks[blocks.size() - 2];
            if (a.Sum * b.Count <= b.Sum * a.Count) break;  // a's mean <= b's mean
            blocks[blocks.size() - 2] = {a.Sum + b.Sum, a.Count + b.Count};
            blocks.pop_back();
        }
    }
    std::vector<double> fit;
    fit.reserve(size_t(n));
    for (const Block &b : blocks) fit.insert(fit.end(), size_t(b.Count), b.Sum / b.Count);

    // The knots: the first row, the mean of every `window` rows, the last row.
    Points knots;
    const auto addKnot = [&](double x, double y) {
        if (knots.isEmpty() || x > knots.last().X) knots.push_back({x, y});
    };
    addKnot(p[0].X, fit[0]);
    for (int start = 0; start < n; start += window) {
        const int end = std::min(n, start + window);
        double sx = 0, sy = 0;
        for (int i = start; i < end; ++i) {
            sx += p[i].X;
            sy += fit[size_t(i)];
        }
        addKnot(sx / (end - start), sy / (end - start));
    }
    addKnot(p[n - 1].X, fit[size_t(n - 1)]);

    std::vector<double> y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) y[size_t(i)] = std::max(0.0, std::round(SteffenAt(knots, p[i].X)));
    // Whole litres where the rounding (or a flat stretch) ties rows: each a litre above
    // the one before, and then, from the end, below the unused volume.
    for (int i = 1; i < n; ++i) y[size_t(i)] = std::max(y[size_t(i)], y[size_t(i - 1)] + 1);
    y[size_t(n - 1)] = std::min(y[size_t(n - 1)], double(Tarir::kUnusedVolume - 1));
    for (int i = n - 2; i >= 0; --i) y[size_t(i)] = std::min(y[size_t(i)], y[size_t(i + 1)] - 1);

    r.Rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        r.Rows.push_back({QString::number(qint64(y[size_t(i)])), QString::number(qint64(p[i].X))});
        r.MaxChange = std::max(r.MaxChange, std::abs(y[size_t(i)] - p[i].Y));
    }
    return r;
}

// ---------------------------------------------------------------- resampling

namespace {

// The row j of the chords' errors starts at triangle(j): err[triangle(j) + i], i < j,
// the largest |litres - chord| over the rows strictly between rows i and j, the chord
// the straight line from row i to row j. Doubles, as the optimum of tables of whole
// numbers is decided between errors that differ in the sixth digit. For each i the rows
// after it are added one by one to their upper and lower convex hulls; the row
// farthest above (below) a chord is a vertex of the upper (lower) hull, found by a
// binary search on the hull's edges. O(n^2 log n) time.
size_t triangle(int j) { return size_t(j) * size_t(j - 1) / 2; }

std::vector<double> chordErrors(const Points &p)
{
    const int n = p.size();
    std::vector<double> err(triangle(n), 0.0);
    std::vector<int> up, lo;
    up.reserve(size_t(n));
    lo.reserve(size_t(n));
    const auto cross = [&](int a, int b, int c) {
        return (p[b].X - p[a].X) * (p[c].Y - p[a].Y) - (p[b].Y - p[a].Y) * (p[c].X - p[a].X);
    };
    for (int i = 0; i < n; ++i) {
        up.clear();
        lo.clear();
        for (int j = i + 2; j < n; ++j) {
            const int k = j - 1;
            while (up.size() >= 2 && cross(up[up.size() - 2], up.back(), k) >= 0) up.pop_back();
            up.push_back(k);
            while (lo.size() >= 2 && cross(lo[lo.size() - 2], lo.back(), k) <= 0) lo.pop_back();
            lo.push_back(k);

            const double s = (p[j].Y - p[i].Y) / (p[j].X - p[i].X);
            const auto f = [&](int v) { return p[v].Y - s * p[v].X; };
            const double base = f(i);
            // Upper hull: f rises along it while an edge is steeper than the chord.
            int a = 0, b = int(up.size()) - 1;
            while (a < b) {
                const int m = (a + b) / 2;
                if (f(up[size_t(m + 1)]) > f(up[size_t(m)])) a = m + 1;
                else b = m;
            }
            const double above = f(up[size_t(a)]) - base;
            a = 0;
            b = int(lo.size()) - 1;
            while (a < b) {
                const int m = (a + b) / 2;
                if (f(lo[size_t(m + 1)]) < f(lo[size_t(m)])) a = m + 1;
                else b = m;
            }
            const double below = base - f(lo[size_t(a)]);
            err[triangle(j) + size_t(i)] = std::max({0.0, above, below});
        }
    }
    return err;
}

// The largest |litres of `p` - the line through the kept rows| at the rows of `p`.
double keptError(const Points &p, const std::vector<int> &kept)
{
    double e = 0;
    for (size_t s = 0; s + 1 < kept.size(); ++s) {
        const Point &a = p[kept[s]], &b = p[kept[s + 1]];
        for (int k = kept[s] + 1; k < kept[s + 1]; ++k)
            e = std::max(e, std::abs(p[k].Y - (a.Y + (b.Y - a.Y) * (p[k].X - a.X) / (b.X - a.X))));
    }
    return e;
}

} // namespace

ResampleResult Resample(const Tarir::TableRows &rows, int maxRows, double maxError)
{
    ResampleResult r;
    if (maxRows < 2 || maxRows > Tarir::kMaxRows) {
        r.Error = QCoreApplication::translate("TableTools", "Число строк должно быть от 2 до %1").arg(Tarir::kMaxRows);
        return r;
    }
    r.Error = checkRisingTable(rows, kMaxResampleInput);
    if (!r.ok()) return r;
    const Points p = FromRows(rows);
    const int n = p.size();
    const bool bounded = maxError >= 0;
    if (n <= 2 || (n <= maxRows && !bounded)) {
        r.Rows = ToRows(p);
        return r;
    }

    const int M = std::min(maxRows, n);
    const std::vector<double> err = chordErrors(p);
    constexpr double inf = std::numeric_limits<double>::infinity();
    // best[j] with m rows: the least largest error over rows 0..j keeping m rows, the
    // first and row j among them; back[m][j] the row kept before j.
    std::vector<double> prev(size_t(n), inf), cur(size_t(n), inf);
    std::vector<std::int16_t> back(size_t(M + 1) * size_t(n), -1);
    prev[0] = 0;
    std::vector<int> kept;
    const auto keptOf = [&](int m) {
        std::vector<int> k(static_cast<size_t>(m));
        int j = n - 1;
        for (int c = m; c >= 1; --c) {
            k[size_t(c - 1)] = j;
            j = back[size_t(c) * size_t(n) + size_t(j)];
        }
        return k;
    };
    double reached = 0;
    for (int m = 2; m <= M; ++m) {
        std::fill(cur.begin(), cur.end(), inf);
        for (int j = m - 1; j < n; ++j) {
            const double *e = err.data() + triangle(j), *before = prev.data();
            double best = inf;
            int arg = -1;
            for (int i = m - 2; i < j; ++i) {
                const double v = before[i] > e[i] ? before[i] : e[i];
                if (v < best) {
                    best = v;
                    arg = i;
                }
            }
            cur[size_t(j)] = best;
            back[size_t(m) * size_t(n) + size_t(j)] = std::int16_t(arg);
        }
        std::swap(prev, cur);
        const bool last = m == M;
        // The kept rows' own error, summed as the reader's check would, is the one told.
        if (last || (bounded && prev[size_t(n - 1)] <= maxError + 1e-9)) {
            const std::vector<int> k = keptOf(m);
            const double e = keptError(p, k);
            if (last || e <= maxError + 1e-9) {
                kept = k;
                reached = e;
                break;
            }
        }
    }
    Points out;
    for (int k : kept) out.push_back(p[k]);
    r.Rows = ToRows(out);
    r.MaxError = reached;
    if (bounded && reached > maxError + 1e-9)
        r.Error = QCoreApplication::translate("TableTools", "Наибольшая ошибка %1 л с %2 строками больше допуска %3 л")
                      .arg(litres(reached))
                      .arg(M)
                      .arg(litres(maxError));
    return r;
}

// ---------------------------------------------------------------- difference

QVector<DiffLine> Diff(const Tarir::TableRows &before, const Tarir::TableRows &after)
{
    const auto byValue = [](const Point &p, const Point &q) { return p.X < q.X; };
    Points pb = FromRows(before), pa = FromRows(after);
    std::stable_sort(pb.begin(), pb.end(), byValue);
    std::stable_sort(pa.begin(), pa.end(), byValue);
    std::vector<double> xs;
    for (const Points *t : {&pb, &pa})
        for (const Point &p : *t) xs.push_back(p.X);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // The litres of a table's row at x (its first there), NaN without one.
    const auto rowAt = [](const Points &t, double x) {
        const auto it = std::lower_bound(t.begin(), t.end(), x, [](const Point &p, double v) { return p.X < v; });
        return it != t.end() && it->X == x ? it->Y : kNaN;
    };
    QVector<DiffLine> out;
    out.reserve(int(xs.size()));
    for (double x : xs) {
        DiffLine l;
        l.X = x;
        l.Before = rowAt(pb, x);
        l.After = rowAt(pa, x);
        l.Change = (std::isnan(l.After) ? YAt(pa, x) : l.After) - (std::isnan(l.Before) ? YAt(pb, x) : l.Before);
        out.push_back(l);
    }
    return out;
}

} // namespace TableTools
