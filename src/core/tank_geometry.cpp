// A volume table from a tank's shape (see tank_geometry.h).
//
// The tank's own coordinates: x along its axis from the centre (the vertical cylinder:
// y along the tilt's diameter), z up from the inner bottom, perpendicular to the axis.
// A tilt of angle theta makes the fuel's surface the plane z = h0 - x * tan(theta),
// h0 being the fill at the centre; the sensor at x = Position reads
// h0 - Position * tan(theta). A level tank has closed forms; a tilted one is the
// integral of its cross-section's area at that fill along x, split where the integrand
// is not smooth and summed by composite Gauss-Legendre.
#include "tank_geometry.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace TankGeometry {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMm3PerLitre = 1e6;
constexpr double kLevelEmpty = 30;
constexpr double kLevelFull = 4095;

// ---------------------------------------------------------------- numbers

// The area of the part of a circle of radius r below a chord at height h above its
// lowest point.
double segment(double r, double h)
{
    if (r <= 0 || h <= 0) return 0;
    if (h >= 2 * r) return kPi * r * r;
    const double c = r - h;
    return r * r * std::acos(c / r) - c * std::sqrt(std::max(0.0, h * (2 * r - h)));
}

double clampTo(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// Gauss-Legendre nodes and weights on [-1, 1].
constexpr int kGaussPoints = 12;
struct GaussRule {
    std::array<double, kGaussPoints> X{};
    std::array<double, kGaussPoints> W{};
};

GaussRule makeGaussRule()
{
    GaussRule g;
    constexpr int n = kGaussPoints;
    for (int i = 0; i < n; ++i) {
        double x = std::cos(kPi * (i + 0.75) / (n + 0.5));
        double dp = 1;
        for (int iter = 0; iter < 100; ++iter) {
            double p0 = 1, p1 = x;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (x * p1 - p0) / (x * x - 1);
            const double dx = p1 / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-16) break;
        }
        g.X[size_t(i)] = x;
        g.W[size_t(i)] = 2 / ((1 - x * x) * dp * dp);
    }
    return g;
}

const GaussRule &gaussRule()
{
    static const GaussRule rule = makeGaussRule();
    return rule;
}

// Panels of the composite rule on each smooth piece. The pieces end where the fill
// touches the bottom or the top of a cross-section; the area grows there as the fill
// to the power 1.5, which a few panels of twelve points follow to far better than the
// 0.01 % promised.
constexpr int kPanels = 6;

// The points where an integrand stops being smooth, inside the interval.
struct Breaks {
    std::array<double, 8> At{};
    int Count = 0;
    void Add(double x)
    {
        if (std::isfinite(x) && Count < int(At.size())) At[size_t(Count++)] = x;
    }
};

template <class F>
double integrate(const F &f, double a, double b, Breaks breaks)
{
    std::array<double, 10> edges{};
    int n = 0;
    edges[size_t(n++)] = a;
    for (int i = 0; i < breaks.Count; ++i)
        if (breaks.At[size_t(i)] > a && breaks.At[size_t(i)] < b) edges[size_t(n++)] = breaks.At[size_t(i)];
    edges[size_t(n++)] = b;
    std::sort(edges.begin(), edges.begin() + n);

    const GaussRule &g = gaussRule();
    double sum = 0;
    for (int piece = 0; piece + 1 < n; ++piece) {
        const double half = (edges[size_t(piece + 1)] - edges[size_t(piece)]) / (2 * kPanels);
        if (!(half > 0)) continue;
        for (int p = 0; p < kPanels; ++p) {
            const double mid = edges[size_t(piece)] + (2 * p + 1) * half;
            double s = 0;
            for (int k = 0; k < kGaussPoints; ++k) s += g.W[size_t(k)] * f(mid + half * g.X[size_t(k)]);
            sum += s * half;
        }
    }
    return sum;
}

// The angles phi in (lo, hi) at which a + b sin(phi) + c cos(phi) = 0.
void addAngleRoots(Breaks &breaks, double a, double b, double c, double lo, double hi)
{
    const double rho = std::hypot(b, c);
    if (!(rho > 0) || std::fabs(a) > rho) return;
    // b sin(phi) + c cos(phi) = rho sin(phi + psi)
    const double psi = std::atan2(c, b);
    const double alpha = std::asin(-a / rho);
    for (double phi : {alpha - psi, kPi - alpha - psi}) {
        for (int k = -2; k <= 2; ++k) {
            const double p = phi + 2 * kPi * k;
            if (p > lo && p < hi) breaks.Add(p);
        }
    }
}

// ---------------------------------------------------------------- the tank inside

// The tank inside its walls, and the tilt's slope.
struct Inner {
    Shape Kind = Shape::HorizontalCylinder;
    double R = 0;       // the cylinders' radius
    double Length = 0;  // along the axis: the cylindrical part, the rectangular or elliptical tank
    double Width = 0;   // rectangular, elliptical
    double Height = 0;  // the inner height
    double End = 0;     // the horizontal cylinder's dished ends: each one's depth; 0 for flat ends
    double Slope = 0;   // tan(theta)
    // The farthest the tank reaches from its centre along the tilt.
    double Reach() const
    {
        if (Kind == Shape::VerticalCylinder) return R;
        return Length / 2 + End;
    }
};

Inner innerOf(const Tank &t)
{
    Inner in;
    in.Kind = t.Kind;
    const double w2 = 2 * t.Wall;
    switch (t.Kind) {
    case Shape::HorizontalCylinder:
        in.R = (t.Diameter - w2) / 2;
        in.Height = 2 * in.R;
        // A dished end takes the wall on its own: the cylindrical part keeps its length
        // between the two seams, each end is a wall shallower inside.
        if (t.RoundedEnds) {
            in.Length = t.Length;
            in.End = t.EndDepth - t.Wall;
        } else {
            in.Length = t.Length - w2;
        }
        break;
    case Shape::VerticalCylinder:
        in.R = (t.Diameter - w2) / 2;
        in.Height = t.Height - w2;
        break;
    case Shape::Rectangular:
    case Shape::Elliptical:
        in.Length = t.Length - w2;
        in.Width = t.Width - w2;
        in.Height = t.Height - w2;
        break;
    }
    // The tilt is the ends' height difference over the length as given (the vertical
    // cylinder: over its diameter), so sin(theta) = Tilt / base.
    const double base = t.Kind == Shape::VerticalCylinder ? t.Diameter : t.Length;
    if (t.Tilt != 0 && std::fabs(t.Tilt) < base) in.Slope = t.Tilt / std::sqrt(base * base - t.Tilt * t.Tilt);
    return in;
}

// The area of a cross-section of the straight part filled to z (clamped to it).
double crossSection(const Inner &in, double z)
{
    switch (in.Kind) {
    case Shape::HorizontalCylinder: return segment(in.R, z);
    case Shape::Rectangular: return in.Width * clampTo(z, 0, in.Height);
    case Shape::Elliptical: return in.Width / in.Height * segment(in.Height / 2, z);
    case Shape::VerticalCylinder: break;
    }
    return 0;
}

// mm^3 at fill h, the tank standing level.
double levelVolume(const Inner &in, double h)
{
    h = clampTo(h, 0, in.Height);
    switch (in.Kind) {
    case Shape::HorizontalCylinder: {
        double v = in.Length * segment(in.R, h);
        // The two ends together are one ellipsoid of semi-axes End, R, R.
        if (in.End > 0) v += kPi * in.End * h * h * (3 * in.R - h) / (3 * in.R);
        return v;
    }
    case Shape::VerticalCylinder: return kPi * in.R * in.R * h;
    case Shape::Rectangular:
    case Shape::Elliptical: return in.Length * crossSection(in, h);
    }
    return 0;
}

// mm^3 in the two dished ends of a tilted horizontal cylinder, h0 the fill at the
// centre. The end's slice at x' = End sin(phi) beyond the seam is a circle of radius
// r = R cos(phi) on the axis, its bottom at R - r.
double tiltedEnds(const Inner &in, double h0)
{
    const double R = in.R;
    const double d = in.End;
    double v = 0;
    for (double side : {1.0, -1.0}) {
        // The fill over the slice's bottom: a + b sin(phi) + r.
        const double a = h0 - side * in.Slope * in.Length / 2 - R;
        const double b = -side * in.Slope * d;
        const auto f = [&](double phi) {
            const double c = std::cos(phi);
            const double r = R * c;
            return d * c * segment(r, clampTo(a + b * std::sin(phi) + r, 0, 2 * r));
        };
        Breaks breaks;
        addAngleRoots(breaks, a, b, R, 0, kPi / 2);   // the fill meets the slice's bottom
        addAngleRoots(breaks, a, b, -R, 0, kPi / 2);  // and its top
        v += integrate(f, 0, kPi / 2, breaks);
    }
    return v;
}

// mm^3 in a tilted tank, h0 the fill at the centre.
double tiltedVolume(const Inner &in, double h0)
{
    const double t = in.Slope;
    const double sway = in.Reach() * std::fabs(t);
    if (h0 + sway <= 0) return 0;
    if (h0 - sway >= in.Height) return levelVolume(in, in.Height);

    if (in.Kind == Shape::VerticalCylinder) {
        // Slices across the tilt's diameter at y = R sin(phi): a chord 2R cos(phi) wide
        // and the tank's height tall.
        const double R = in.R;
        const auto f = [&](double phi) {
            const double c = std::cos(phi);
            return 2 * R * R * c * c * clampTo(h0 - R * std::sin(phi) * t, 0, in.Height);
        };
        Breaks breaks;
        for (double z : {0.0, in.Height}) {
            const double s = (h0 - z) / (R * t);
            if (std::fabs(s) < 1) breaks.Add(std::asin(s));
        }
        return integrate(f, -kPi / 2, kPi / 2, breaks);
    }

    const auto f = [&](double x) { return crossSection(in, h0 - x * t); };
    Breaks breaks;
    breaks.Add(h0 / t);
    breaks.Add((h0 - in.Height) / t);
    double v = integrate(f, -in.Length / 2, in.Length / 2, breaks);
    if (in.Kind == Shape::HorizontalCylinder && in.End > 0) v += tiltedEnds(in, h0);
    return v;
}

double measuringLength(const Sensor &sensor, const Tank &tank)
{
    return sensor.Length > 0 ? sensor.Length : InnerHeight(tank);
}

double valueTop(const ValueScale &scale) { return scale.Kind == ValueKind::LevelN ? kLevelFull : double(scale.FreqOutMax); }

QString checkScale(const ValueScale &scale)
{
    if (scale.Kind == ValueKind::FreqF && scale.FreqOutMax <= kLevelEmpty)
        return QCoreApplication::translate("TankGeometry", "Наибольшая выходная частота должна быть больше 30");
    return {};
}

// The heights at the sensor its table spans: the start of the measuring length up to
// its end or the inner top, whichever comes first. The tank's spot under the sensor is
// full at the inner top; in a tilted tank the raised end still holds air then, but
// the sensor sees no more.
struct Span {
    double Low = 0;
    double High = 0;
};
Span sensorSpan(const Tank &tank, const Sensor &sensor)
{
    return {sensor.Offset, std::min(sensor.Offset + measuringLength(sensor, tank), InnerHeight(tank))};
}

// A dimension the shape needs, as a reader is told what is wrong with it.
QString checkDimension(double v, const char *missing, const char *notPositive)
{
    if (v == 0) return QCoreApplication::translate("TankGeometry", missing);
    if (!(v > 0) || !std::isfinite(v)) return QCoreApplication::translate("TankGeometry", notPositive);
    return {};
}

QString diameterFault(double v)
{
    return checkDimension(v, QT_TRANSLATE_NOOP("TankGeometry", "Не задан диаметр бака"),
                          QT_TRANSLATE_NOOP("TankGeometry", "Диаметр бака должен быть больше нуля"));
}
QString lengthFault(double v)
{
    return checkDimension(v, QT_TRANSLATE_NOOP("TankGeometry", "Не задана длина бака"),
                          QT_TRANSLATE_NOOP("TankGeometry", "Длина бака должна быть больше нуля"));
}
QString widthFault(double v)
{
    return checkDimension(v, QT_TRANSLATE_NOOP("TankGeometry", "Не задана ширина бака"),
                          QT_TRANSLATE_NOOP("TankGeometry", "Ширина бака должна быть больше нуля"));
}
QString heightFault(double v)
{
    return checkDimension(v, QT_TRANSLATE_NOOP("TankGeometry", "Не задана высота бака"),
                          QT_TRANSLATE_NOOP("TankGeometry", "Высота бака должна быть больше нуля"));
}

} // namespace

// ---------------------------------------------------------------- the interface

std::optional<Shape> ShapeByName(const QString &name)
{
    for (Shape s : {Shape::HorizontalCylinder, Shape::VerticalCylinder, Shape::Rectangular, Shape::Elliptical})
        if (name == QLatin1String(ShapeName(s))) return s;
    return std::nullopt;
}

const char *ShapeName(Shape s)
{
    switch (s) {
    case Shape::HorizontalCylinder: return "horizontal-cylinder";
    case Shape::VerticalCylinder: return "vertical-cylinder";
    case Shape::Rectangular: return "rectangular";
    case Shape::Elliptical: return "elliptical";
    }
    return "";
}

QString CheckTank(const Tank &tank, const Sensor &sensor)
{
    QString fault;
    // The shape's own dimensions, in the order the form shows them.
    switch (tank.Kind) {
    case Shape::HorizontalCylinder:
        if (!(fault = diameterFault(tank.Diameter)).isEmpty()) return fault;
        if (!(fault = lengthFault(tank.Length)).isEmpty()) return fault;
        break;
    case Shape::VerticalCylinder:
        if (!(fault = diameterFault(tank.Diameter)).isEmpty()) return fault;
        if (!(fault = heightFault(tank.Height)).isEmpty()) return fault;
        break;
    case Shape::Rectangular:
    case Shape::Elliptical:
        if (!(fault = lengthFault(tank.Length)).isEmpty()) return fault;
        if (!(fault = widthFault(tank.Width)).isEmpty()) return fault;
        if (!(fault = heightFault(tank.Height)).isEmpty()) return fault;
        break;
    }
    if (!(tank.Wall >= 0) || !std::isfinite(tank.Wall))
        return QCoreApplication::translate("TankGeometry", "Толщина стенки не может быть отрицательной");
    const bool dished = tank.Kind == Shape::HorizontalCylinder && tank.RoundedEnds;
    if (dished) {
        if (tank.EndDepth == 0) return QCoreApplication::translate("TankGeometry", "Не задана глубина днища");
        if (!(tank.EndDepth > 0) || !std::isfinite(tank.EndDepth))
            return QCoreApplication::translate("TankGeometry", "Глубина днища должна быть больше нуля");
    }
    // Every dimension must keep something inside both walls.
    const Inner in = innerOf(tank);
    const bool leavesNothing = in.Height <= 0 || (tank.Kind == Shape::VerticalCylinder ? in.R <= 0 : in.Length <= 0) ||
                               ((tank.Kind == Shape::Rectangular || tank.Kind == Shape::Elliptical) && in.Width <= 0);
    if (leavesNothing) return QCoreApplication::translate("TankGeometry", "Стенка толще половины размера бака");
    if (dished && in.End <= 0) return QCoreApplication::translate("TankGeometry", "Днище не глубже толщины стенки");

    if (tank.Kind == Shape::VerticalCylinder) {
        if (!(std::fabs(tank.Tilt) < tank.Diameter))
            return QCoreApplication::translate("TankGeometry", "Наклон не меньше диаметра бака");
    } else if (!(std::fabs(tank.Tilt) < tank.Length)) {
        return QCoreApplication::translate("TankGeometry", "Наклон не меньше длины бака");
    }
    if (FullVolume(tank) >= Tarir::kUnusedVolume)
        return QCoreApplication::translate("TankGeometry", "Объём бака 60000 л и больше: датчик хранит объёмы до 59999 л");

    if (!(sensor.Length >= 0) || !std::isfinite(sensor.Length))
        return QCoreApplication::translate("TankGeometry", "Измерительная длина датчика не может быть отрицательной");
    if (!(sensor.Offset >= 0) || !std::isfinite(sensor.Offset))
        return QCoreApplication::translate("TankGeometry", "Смещение датчика не может быть отрицательным");
    const double halfSpan = tank.Kind == Shape::VerticalCylinder ? in.R : in.Length / 2;
    if (sensor.Offset >= in.Height || !(std::fabs(sensor.Position) <= in.Reach()))
        return QCoreApplication::translate("TankGeometry", "Датчик стоит вне бака");
    // Heights are counted from the bottom of the straight part, which a dished end
    // does not have.
    if (!(std::fabs(sensor.Position) <= halfSpan))
        return QCoreApplication::translate("TankGeometry", "Датчик стоит в днище: его место в цилиндрической части бака");
    return {};
}

double InnerHeight(const Tank &tank) { return innerOf(tank).Height; }

double FullVolume(const Tank &tank)
{
    const Inner in = innerOf(tank);
    return levelVolume(in, in.Height) / kMm3PerLitre;
}

double VolumeAt(const Tank &tank, const Sensor &sensor, double h)
{
    const Inner in = innerOf(tank);
    if (in.Slope == 0) return levelVolume(in, h) / kMm3PerLitre;
    return tiltedVolume(in, h + sensor.Position * in.Slope) / kMm3PerLitre;
}

double ValueAt(const Sensor &sensor, const Tank &tank, const ValueScale &scale, double h)
{
    const double top = valueTop(scale);
    const double len = measuringLength(sensor, tank);
    if (!(len > 0) || top <= kLevelEmpty) return kLevelEmpty;
    return clampTo(kLevelEmpty + (top - kLevelEmpty) * (h - sensor.Offset) / len, kLevelEmpty, top);
}

Result MakeTable(const Tank &tank, const Sensor &sensor, const ValueScale &scale, int rows, Spacing spacing,
                 double scaleFactor)
{
    Result res;
    res.Error = CheckTank(tank, sensor);
    if (res.Error.isEmpty()) res.Error = checkScale(scale);
    if (!res.Error.isEmpty()) return res;
    if (rows < 2 || rows > Tarir::kMaxRows) {
        res.Error = QCoreApplication::translate("TankGeometry", "Число строк от 2 до 128");
        return res;
    }
    if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) {
        res.Error = QCoreApplication::translate("TankGeometry", "Множитель объёма должен быть больше нуля");
        return res;
    }

    const Span span = sensorSpan(tank, sensor);
    res.HeightLow = span.Low;
    res.HeightHigh = span.High;
    const double vLow = VolumeAt(tank, sensor, span.Low);
    const double vHigh = VolumeAt(tank, sensor, span.High);

    QVector<double> heights(rows);
    for (int i = 0; i < rows; ++i) {
        const double f = double(i) / (rows - 1);
        if (i == 0 || i == rows - 1 || spacing == Spacing::ByHeight) {
            heights[i] = i == rows - 1 ? span.High : span.Low + f * (span.High - span.Low);
            continue;
        }
        // The height at which the volume reaches its share: VolumeAt rises with h.
        const double target = vLow + f * (vHigh - vLow);
        double lo = span.Low, hi = span.High;
        for (int iter = 0; iter < 60 && hi - lo > 1e-9; ++iter) {
            const double mid = (lo + hi) / 2;
            (VolumeAt(tank, sensor, mid) < target ? lo : hi) = mid;
        }
        heights[i] = (lo + hi) / 2;
    }

    struct Cells {
        long Volume;
        long Value;
    };
    QVector<Cells> kept;
    kept.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const Cells c{std::lround(scaleFactor * VolumeAt(tank, sensor, heights[i])),
                      std::lround(ValueAt(sensor, tank, scale, heights[i]))};
        if (i == rows - 1) {
            // The last row stays: the rows before it that it does not rise over go.
            while (kept.size() > 1 && (kept.last().Volume >= c.Volume || kept.last().Value >= c.Value)) kept.removeLast();
            if (kept.last().Volume >= c.Volume || kept.last().Value >= c.Value) break;
        } else if (i > 0 && (kept.last().Volume >= c.Volume || kept.last().Value >= c.Value)) {
            continue;
        }
        kept.push_back(c);
    }
    if (kept.size() < 2) {
        res.Error = QCoreApplication::translate("TankGeometry", "После округления осталось меньше двух строк");
        return res;
    }
    if (kept.last().Volume >= long(Tarir::kUnusedVolume)) {
        res.Error = QCoreApplication::translate("TankGeometry",
                                                "Объём в таблице доходит до 60000 л: датчик хранит объёмы до 59999 л");
        return res;
    }
    res.Dropped = rows - kept.size();
    res.Volume = scaleFactor * vHigh;
    res.Rows.reserve(kept.size());
    for (const Cells &c : kept) res.Rows.push_back({QString::number(c.Volume), QString::number(c.Value)});
    return res;
}

Fit ScaleToMeasured(const Tank &tank, const Sensor &sensor, const ValueScale &scale, const Tarir::TableRows &measured)
{
    Fit fit;
    fit.Error = CheckTank(tank, sensor);
    if (fit.Error.isEmpty()) fit.Error = checkScale(scale);
    if (!fit.Error.isEmpty()) return fit;

    const Span span = sensorSpan(tank, sensor);
    const double top = valueTop(scale);
    const double len = measuringLength(sensor, tank);
    QVector<double> geometric;
    double sumVG = 0, sumGG = 0;
    for (const Tarir::TableRow &row : measured) {
        quint16 volume = 0, value = 0;
        if (Tarir::ParseCell(row.Volume, &volume) != Tarir::CellFault::None ||
            Tarir::ParseCell(row.Value, &value) != Tarir::CellFault::None)
            continue;
        // The height the value stands for, the inverse of ValueAt.
        // A value outside the sensor's span counts at its end.
        const double h = clampTo(sensor.Offset + (value - kLevelEmpty) / (top - kLevelEmpty) * len, span.Low, span.High);
        const double g = VolumeAt(tank, sensor, h);
        PointFit p;
        p.Value = value;
        p.Measured = volume;
        fit.Points.push_back(p);
        geometric.push_back(g);
        sumVG += p.Measured * g;
        sumGG += g * g;
    }
    if (fit.Points.isEmpty()) {
        fit.Error = QCoreApplication::translate("TankGeometry", "Нет ни одной точки: нужны объём и значение датчика");
        return fit;
    }
    if (!(sumGG > 0)) {
        fit.Points.clear();
        fit.Error = QCoreApplication::translate("TankGeometry",
                                                "Все точки приходятся на пустой бак: множитель подобрать не по чему");
        return fit;
    }
    // Points that all hold nothing (the grid's one row "0" at the empty point) would
    // give a factor of 0: a table of nothing, not a fit.
    if (!(sumVG > 0)) {
        fit.Points.clear();
        fit.Error = QCoreApplication::translate("TankGeometry",
                                                "Во всех замерах объём 0 л: множитель подобрать не по чему");
        return fit;
    }
    fit.Factor = sumVG / sumGG;
    const double full = fit.Factor * FullVolume(tank);
    for (int i = 0; i < fit.Points.size(); ++i) {
        PointFit &p = fit.Points[i];
        p.Fitted = fit.Factor * geometric[i];
        p.Error = p.Measured - p.Fitted;
        p.ErrorPercent = p.Error / full * 100;
        fit.MaxError = std::max(fit.MaxError, std::fabs(p.Error));
    }
    return fit;
}

} // namespace TankGeometry
