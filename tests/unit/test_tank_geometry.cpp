// The volume table from a tank's shape: the level tanks against their closed forms,
// the tilted ones against an independent sum over the tank's columns and the exact
// wedges of a rectangular tank, the generated table, its refusals, and the factor
// fitted to poured points.
#include "tank_geometry.h"

#include <QtTest>

#include <cmath>

using namespace TankGeometry;

Q_DECLARE_METATYPE(TankGeometry::Tank)
Q_DECLARE_METATYPE(TankGeometry::Sensor)
Q_DECLARE_METATYPE(TankGeometry::ValueScale)
Q_DECLARE_METATYPE(TankGeometry::Spacing)

namespace {

constexpr double kPi = 3.14159265358979323846;

Tank horizontal(double diameter, double length, double wall = 0)
{
    Tank t;
    t.Kind = Shape::HorizontalCylinder;
    t.Diameter = diameter;
    t.Length = length;
    t.Wall = wall;
    return t;
}
Tank dished(double diameter, double length, double endDepth, double wall = 0)
{
    Tank t = horizontal(diameter, length, wall);
    t.RoundedEnds = true;
    t.EndDepth = endDepth;
    return t;
}
Tank vertical(double diameter, double height, double wall = 0)
{
    Tank t;
    t.Kind = Shape::VerticalCylinder;
    t.Diameter = diameter;
    t.Height = height;
    t.Wall = wall;
    return t;
}
Tank box(Shape kind, double length, double width, double height, double wall = 0)
{
    Tank t;
    t.Kind = kind;
    t.Length = length;
    t.Width = width;
    t.Height = height;
    t.Wall = wall;
    return t;
}
Tank tilted(Tank t, double tilt)
{
    t.Tilt = tilt;
    return t;
}
Sensor at(double position, double offset = 0, double length = 0)
{
    Sensor s;
    s.Position = position;
    s.Offset = offset;
    s.Length = length;
    return s;
}

// tan(theta) of a tank (no walls) whose ends differ by Tilt over its length (the
// vertical cylinder: over its diameter).
double slope(const Tank &t)
{
    const double base = t.Kind == Shape::VerticalCylinder ? t.Diameter : t.Length;
    return t.Tilt / std::sqrt(base * base - t.Tilt * t.Tilt);
}

// How far a tank without walls reaches from its centre along the tilt.
double reach(const Tank &t)
{
    if (t.Kind == Shape::VerticalCylinder) return t.Diameter / 2;
    return t.Length / 2 + (t.RoundedEnds ? t.EndDepth : 0);
}

// The fuel under the plane z = zs in an elliptical cross-section (semi-axes a across,
// b up, its lowest point at `bottom`), summed over vertical columns y = a sin(psi).
double sliceByColumns(double a, double b, double bottom, double zs, int n)
{
    double sum = 0;
    const double dpsi = kPi / n;
    for (int i = 0; i < n; ++i) {
        const double psi = -kPi / 2 + (i + 0.5) * dpsi;
        const double half = b * std::cos(psi);
        const double lo = bottom + b - half;
        const double hi = bottom + b + half;
        sum += a * std::cos(psi) * dpsi * (std::min(std::max(zs, lo), hi) - lo);
    }
    return sum;
}

// The litres under the fuel's surface z = h0 - x tan(theta) in a tilted tank without
// walls, by the midpoint rule over its columns: an independent way to the volume.
double volumeByColumns(const Tank &t, double h0)
{
    const int n = 600;
    const double k = slope(t);
    double v = 0;
    switch (t.Kind) {
    case Shape::VerticalCylinder: {
        const double R = t.Diameter / 2;
        const int m = 200000;
        const double dy = 2 * R / m;
        for (int i = 0; i < m; ++i) {
            const double y = -R + (i + 0.5) * dy;
            v += 2 * std::sqrt(R * R - y * y) * dy * std::min(std::max(h0 - y * k, 0.0), t.Height);
        }
        break;
    }
    case Shape::HorizontalCylinder:
    case Shape::Elliptical: {
        const double a = t.Kind == Shape::Elliptical ? t.Width / 2 : t.Diameter / 2;
        const double b = t.Kind == Shape::Elliptical ? t.Height / 2 : t.Diameter / 2;
        const double dx = t.Length / n;
        for (int i = 0; i < n; ++i) {
            const double x = -t.Length / 2 + (i + 0.5) * dx;
            v += dx * sliceByColumns(a, b, 0, h0 - x * k, n);
        }
        if (t.RoundedEnds) {
            // Beyond each seam, x' = d sin(phi): a circle of radius R cos(phi) on the axis.
            const double R = b, d = t.EndDepth;
            const double dphi = kPi / 2 / n;
            for (int i = 0; i < n; ++i) {
                const double phi = (i + 0.5) * dphi;
                const double r = R * std::cos(phi);
                const double dx = d * std::cos(phi) * dphi;
                for (double side : {1.0, -1.0}) {
                    const double x = side * (t.Length / 2 + d * std::sin(phi));
                    v += dx * sliceByColumns(r, r, R - r, h0 - x * k, n);
                }
            }
        }
        break;
    }
    case Shape::Rectangular: break;
    }
    return v / 1e6;
}

// Tilted tanks without walls, each with a sensor's position, for the checks that hold
// at any height.
void tiltedTanks()
{
    QTest::addColumn<Tank>("tank");
    QTest::addColumn<double>("position");
    QTest::newRow("dished ends, sensor on the raised side") << tilted(dished(2000, 3000, 500), 600) << 1000.0;
    QTest::newRow("dished ends, tilted back") << tilted(dished(2000, 3000, 500), -1500) << -800.0;
    QTest::newRow("ends deeper than the radius") << tilted(dished(1000, 400, 800), 300) << 0.0;
    QTest::newRow("flat ends, steep") << tilted(horizontal(1600, 5000), 2000) << -1500.0;
    QTest::newRow("elliptical") << tilted(box(Shape::Elliptical, 4000, 2400, 1200), 800) << 500.0;
    QTest::newRow("vertical cylinder") << tilted(vertical(1500, 2500), 500) << 300.0;
    QTest::newRow("rectangular") << tilted(box(Shape::Rectangular, 3000, 1000, 800), 400) << -1000.0;
}

} // namespace

class TestTankGeometry : public QObject {
    Q_OBJECT
private slots:
    // ---------------------------------------------------------------- level tanks

    void levelClosedForms_data()
    {
        QTest::addColumn<Tank>("tank");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("litres");
        QTest::addColumn<double>("tolerance");
        const double cyl = kPi * 500 * 500 * 2000 / 1e6;  // D 1000, L 2000 inside
        QTest::newRow("cylinder, half height") << horizontal(1000, 2000) << 500.0 << cyl / 2 << 1e-9;
        QTest::newRow("cylinder, a tenth") << horizontal(1000, 2000) << 100.0 << 0.052 * cyl << 0.0005 * cyl;
        QTest::newRow("cylinder, walls off") << horizontal(1020, 2020, 10) << 1000.0 << cyl << 1e-9;
        QTest::newRow("cylinder, above the top") << horizontal(1000, 2000) << 1500.0 << cyl << 1e-9;
        QTest::newRow("cylinder, below the bottom") << horizontal(1000, 2000) << -5.0 << 0.0 << 1e-12;
        // The ends together are an ellipsoid of semi-axes 600, 1000, 1000.
        const double dishedFull = kPi * 1000 * 1000 * 3000 / 1e6 + 4.0 / 3 * kPi * 600 * 1000 * 1000 / 1e6;
        QTest::newRow("dished ends, full") << dished(2000, 3000, 600) << 2000.0 << dishedFull << 1e-9;
        QTest::newRow("dished ends, half") << dished(2000, 3000, 600) << 1000.0 << dishedFull / 2 << 1e-9;
        // A dished end takes the wall itself: the straight part keeps its length.
        QTest::newRow("dished ends, walls off") << dished(2010, 3000, 605, 5) << 2000.0 << dishedFull << 1e-9;
        // A quarter of the height of the ends alone: pi d h^2 (3R - h) / (3R).
        QTest::newRow("dished ends, a quarter")
            << dished(2000, 3000, 600) << 500.0
            << (3000 * (1000.0 * 1000 * std::acos(0.5) - 500 * std::sqrt(2 * 1000.0 * 500 - 500.0 * 500)) +
                kPi * 600 * 500 * 500 * (3000 - 500) / 3000) / 1e6
            << 1e-9;
        QTest::newRow("rectangular, linear 1") << box(Shape::Rectangular, 1010, 510, 410, 5) << 100.0 << 50.0 << 1e-12;
        QTest::newRow("rectangular, linear 2") << box(Shape::Rectangular, 1010, 510, 410, 5) << 300.0 << 150.0 << 1e-12;
        QTest::newRow("rectangular, full") << box(Shape::Rectangular, 1010, 510, 410, 5) << 410.0 << 200.0 << 1e-12;
        QTest::newRow("vertical, linear 1") << vertical(1010, 2010, 5) << 1000.0 << kPi * 0.25e6 * 1000 / 1e6 << 1e-9;
        QTest::newRow("vertical, linear 2") << vertical(1010, 2010, 5) << 1500.0 << kPi * 0.25e6 * 1500 / 1e6 << 1e-9;
        const double ell = kPi * 1000 * 500 * 3000 / 1e6;  // W 2000, H 1000, L 3000
        QTest::newRow("elliptical, half") << box(Shape::Elliptical, 3000, 2000, 1000) << 500.0 << ell / 2 << 1e-9;
        QTest::newRow("elliptical, full") << box(Shape::Elliptical, 3000, 2000, 1000) << 1000.0 << ell << 1e-9;
        // A tenth of its height holds the circle's 5.2 %, as the cylinder's.
        QTest::newRow("elliptical, a tenth") << box(Shape::Elliptical, 3000, 2000, 1000) << 100.0 << 0.052 * ell << 0.0005 * ell;
    }
    void levelClosedForms()
    {
        QFETCH(Tank, tank);
        QFETCH(double, h);
        QFETCH(double, litres);
        QFETCH(double, tolerance);
        QVERIFY(CheckTank(tank, Sensor()).isEmpty());
        const double v = VolumeAt(tank, Sensor(), h);
        QVERIFY2(std::fabs(v - litres) <= tolerance, qPrintable(QStringLiteral("%1 l, expected %2").arg(v, 0, 'f', 6).arg(litres, 0, 'f', 6)));
        if (h >= InnerHeight(tank)) QCOMPARE(FullVolume(tank), v);
    }

    // ---------------------------------------------------------------- tilted tanks

    // A rectangular tank, 2000 x 500 x 1000 inside, raised 600 mm at its +x end: its fuel
    // is a prism of trapezoids or triangles.
    void tiltedRectangular_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("litres");
        const double W = 500, L = 2000, H = 1000;
        const double k = 600 / std::sqrt(L * L - 600 * 600);
        // The surface crosses both ends between bottom and top: the mean depth is h0.
        QTest::newRow("trapezoid, sensor at the centre") << 600.0 << 0.0 << 500.0 << W * L * 500 / 1e6;
        QTest::newRow("trapezoid, sensor off centre") << 600.0 << 400.0 << 300.0 << W * L * (300 + 400 * k) / 1e6;
        // The surface meets the bottom inside: a triangle of depth (h0 + k L/2) at the low end.
        const double h0 = 100 + 600 * k;
        const double wedge = W * (h0 + k * L / 2) * (h0 + k * L / 2) / (2 * k) / 1e6;
        QTest::newRow("wedge on the bottom") << 600.0 << 600.0 << 100.0 << wedge;
        QTest::newRow("wedge, tilted the other way") << -600.0 << -600.0 << 100.0 << wedge;
        // Nearly full: a triangle of air under the raised end's top.
        const double top = 900 - 600 * k - k * L / 2;
        QTest::newRow("air wedge at the top") << 600.0 << -600.0 << 900.0 << (W * L * H - W * (H - top) * (H - top) / (2 * k)) / 1e6;
    }
    void tiltedRectangular()
    {
        QFETCH(double, tilt);
        QFETCH(double, position);
        QFETCH(double, h);
        QFETCH(double, litres);
        const Tank tank = tilted(box(Shape::Rectangular, 2000, 500, 1000), tilt);
        QVERIFY(CheckTank(tank, at(position)).isEmpty());
        QVERIFY2(std::fabs(VolumeAt(tank, at(position), h) - litres) <= 1e-4 * FullVolume(tank) / 100,
                 qPrintable(QString::number(VolumeAt(tank, at(position), h) - litres)));
    }

    // The tilted shapes at heights from near empty to near full, against the columns.
    void tiltedAgainstColumns_data()
    {
        QTest::addColumn<Tank>("tank");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("h");
        const struct {
            const char *name;
            Tank tank;
            double position;
            std::initializer_list<double> heights;
        } cases[] = {
            {"dished ends", tilted(dished(2000, 3000, 500), 600), 1000, {-150, 50, 700, 1400, 1950, 2150}},
            {"dished ends, tilted back", tilted(dished(2000, 3000, 500), -1500), -800, {300, 1000, 1700}},
            {"ends deeper than the radius", tilted(dished(1000, 400, 800), 300), 0, {100, 500, 900}},
            {"flat ends, steep", tilted(horizontal(1600, 5000), 2000), -1500, {100, 800, 1500}},
            {"elliptical", tilted(box(Shape::Elliptical, 4000, 2400, 1200), 800), 500, {100, 600, 1100}},
            {"vertical cylinder", tilted(vertical(1500, 2500), 500), 300, {50, 1250, 2450}},
        };
        for (const auto &c : cases)
            for (double h : c.heights)
                QTest::addRow("%s at %g", c.name, h) << c.tank << c.position << h;
    }
    void tiltedAgainstColumns()
    {
        QFETCH(Tank, tank);
        QFETCH(double, position);
        QFETCH(double, h);
        QVERIFY(CheckTank(tank, at(position)).isEmpty());
        const double expected = volumeByColumns(tank, h + position * slope(tank));
        const double v = VolumeAt(tank, at(position), h);
        QVERIFY2(std::fabs(v - expected) <= 1e-4 * FullVolume(tank),
                 qPrintable(QStringLiteral("%1 l, by columns %2 l").arg(v, 0, 'f', 4).arg(expected, 0, 'f', 4)));
    }

    // A tilted tank holds the level tank's volume once the surface clears its highest
    // point, nothing below its lowest, rises in between, and tends to the level tank as
    // the tilt goes to zero.
    void tiltedLimits_data() { tiltedTanks(); }
    void tiltedLimits()
    {
        QFETCH(Tank, tank);
        QFETCH(double, position);
        const Sensor sensor = at(position);
        Tank level = tank;
        level.Tilt = 0;
        const double full = FullVolume(level);
        QCOMPARE(FullVolume(tank), full);

        const double k = slope(tank);
        const double sway = reach(tank) * std::fabs(k);
        const double hEmpty = -sway - position * k;  // the surface at the lowest point
        const double hFull = InnerHeight(tank) + sway - position * k;  // at the highest
        QVERIFY(VolumeAt(tank, sensor, hEmpty - 1) == 0);
        QVERIFY(VolumeAt(tank, sensor, hEmpty + 0.01) < 1e-6 * full);
        QVERIFY(std::fabs(VolumeAt(tank, sensor, hFull - 0.01) - full) < 1e-6 * full);
        QCOMPARE(VolumeAt(tank, sensor, hFull + 1), full);
        double prev = 0;
        for (int i = 0; i <= 200; ++i) {
            const double v = VolumeAt(tank, sensor, hEmpty + (hFull - hEmpty) * i / 200);
            QVERIFY2(v >= prev - 1e-9 * full, qPrintable(QString::number(i)));
            prev = v;
        }

        Tank almostLevel = tank;
        almostLevel.Tilt = 1e-4;
        for (double f : {0.03, 0.1, 0.5, 0.8, 0.97}) {
            const double h = f * InnerHeight(tank);
            QVERIFY2(std::fabs(VolumeAt(almostLevel, sensor, h) - VolumeAt(level, sensor, h)) < 1e-7 * full,
                     qPrintable(QString::number(f)));
        }
    }

    // ---------------------------------------------------------------- the table

    void sensorValue_data()
    {
        QTest::addColumn<Sensor>("sensor");
        QTest::addColumn<ValueScale>("scale");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("value");
        const ValueScale n;
        ValueScale f;
        f.Kind = ValueKind::FreqF;
        f.FreqOutMax = 1030;
        // The tank of 1000 mm inside; the sensor cut to it.
        QTest::newRow("empty point") << at(0) << n << 0.0 << 30.0;
        QTest::newRow("full point") << at(0) << n << 1000.0 << 4095.0;
        QTest::newRow("a quarter") << at(0) << n << 250.0 << 30 + 4065 / 4.0;
        QTest::newRow("F, a quarter") << at(0) << f << 250.0 << 280.0;
        QTest::newRow("measuring length and offset") << at(0, 100, 400) << n << 200.0 << 30 + 4065 / 4.0;
        QTest::newRow("below the offset") << at(0, 100, 400) << n << 50.0 << 30.0;
        QTest::newRow("above the measuring length") << at(0, 100, 400) << f << 800.0 << 1030.0;
    }
    void sensorValue()
    {
        QFETCH(Sensor, sensor);
        QFETCH(ValueScale, scale);
        QFETCH(double, h);
        QFETCH(double, value);
        QCOMPARE(ValueAt(sensor, box(Shape::Rectangular, 1000, 1000, 1000), scale, h), value);
    }

    void makeTable_data()
    {
        QTest::addColumn<Tank>("tank");
        QTest::addColumn<Sensor>("sensor");
        QTest::addColumn<ValueScale>("scale");
        QTest::addColumn<int>("rows");
        QTest::addColumn<Spacing>("spacing");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("heightHigh");
        QTest::addColumn<int>("lastValue");
        const ValueScale n;
        ValueScale f;
        f.Kind = ValueKind::FreqF;
        f.FreqOutMax = 1000;
        QTest::newRow("level cylinder by height") << horizontal(1500, 4000, 4) << at(0) << n << 20 << Spacing::ByHeight << 1.0 << 1492.0 << 4095;
        QTest::newRow("level cylinder by volume") << horizontal(1500, 4000, 4) << at(0) << n << 128 << Spacing::ByVolume << 1.0 << 1492.0 << 4095;
        QTest::newRow("tilted dished, raised side") << tilted(dished(2000, 3000, 500), 300) << at(1200) << n << 60 << Spacing::ByVolume << 1.0 << 2000.0 << 4095;
        QTest::newRow("tilted dished, by height") << tilted(dished(2000, 3000, 500), -300) << at(1200) << n << 60 << Spacing::ByHeight << 1.0 << 2000.0 << 4095;
        // The measuring length ends 400 mm under the top: F runs its full range below it.
        QTest::newRow("short sensor, F") << vertical(1500, 2000) << at(0, 100, 1500) << f << 40 << Spacing::ByVolume << 1.0 << 1600.0 << 1000;
        // A sensor longer than the tank: the table ends at the tank's top, short of 4095.
        QTest::newRow("sensor longer than the tank") << box(Shape::Rectangular, 2000, 1000, 1000) << at(0, 50, 3000) << n << 30 << Spacing::ByHeight << 1.0 << 1000.0 << 1317;
        QTest::newRow("scaled") << tilted(box(Shape::Elliptical, 3000, 2000, 1000), 200) << at(-500) << n << 50 << Spacing::ByVolume << 1.1 << 1000.0 << 4095;
    }
    void makeTable()
    {
        QFETCH(Tank, tank);
        QFETCH(Sensor, sensor);
        QFETCH(ValueScale, scale);
        QFETCH(int, rows);
        QFETCH(Spacing, spacing);
        QFETCH(double, factor);
        QFETCH(double, heightHigh);
        QFETCH(int, lastValue);
        const Result r = MakeTable(tank, sensor, scale, rows, spacing, factor);
        QVERIFY2(r.ok(), qPrintable(r.Error));
        // A table the sensor takes: whole numbers, both columns strictly rising.
        const Tarir::TableCheck check = Tarir::CheckRows(r.Rows, nullptr);
        QVERIFY2(check.ok(), qPrintable(Tarir::CheckText(check)));
        QCOMPARE(r.Dropped, 0);
        QCOMPARE(r.Rows.size(), rows);
        QCOMPARE(r.HeightLow, sensor.Offset);
        QCOMPARE(r.HeightHigh, heightHigh);
        // It spans the sensor's range, from its empty point to the top it sees.
        QCOMPARE(r.Rows.first().Value.toInt(), 30);
        QCOMPARE(r.Rows.last().Value.toInt(), lastValue);
        QCOMPARE(r.Rows.first().Volume.toInt(), int(std::lround(factor * VolumeAt(tank, sensor, r.HeightLow))));
        QCOMPARE(r.Rows.last().Volume.toInt(), int(std::lround(factor * VolumeAt(tank, sensor, heightHigh))));
        QVERIFY(std::fabs(r.Volume - r.Rows.last().Volume.toInt()) <= 0.5);
        // The spaced column steps evenly, within its rounding.
        const bool byVolume = spacing == Spacing::ByVolume;
        const auto cell = [&](int i) { return (byVolume ? r.Rows[i].Volume : r.Rows[i].Value).toDouble(); };
        const double step = (cell(rows - 1) - cell(0)) / (rows - 1);
        for (int i = 1; i < rows; ++i)
            QVERIFY2(std::fabs(cell(i) - cell(i - 1) - step) <= 1.0, qPrintable(QStringLiteral("row %1, step %2").arg(i + 1).arg(step)));
    }

    // A 10 l tank in 128 rows: rounding to whole litres leaves one row per litre, the
    // first and the last of the sensor's range kept.
    void droppedRows()
    {
        const Result r = MakeTable(box(Shape::Rectangular, 100, 100, 1000), at(0), ValueScale(), 128, Spacing::ByHeight);
        QVERIFY2(r.ok(), qPrintable(r.Error));
        QVERIFY(Tarir::CheckRows(r.Rows, nullptr).ok());
        QCOMPARE(r.Rows.size(), 11);
        QCOMPARE(r.Dropped, 128 - 11);
        QCOMPARE(r.Rows.first(), (Tarir::TableRow{QStringLiteral("0"), QStringLiteral("30")}));
        QCOMPARE(r.Rows.last(), (Tarir::TableRow{QStringLiteral("10"), QStringLiteral("4095")}));
        for (int i = 0; i < r.Rows.size(); ++i) QCOMPARE(r.Rows[i].Volume.toInt(), i);
    }

    void refusals_data()
    {
        QTest::addColumn<Tank>("tank");
        QTest::addColumn<Sensor>("sensor");
        QTest::addColumn<ValueScale>("scale");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("error");
        const Tank cyl = horizontal(1000, 2000);
        const Tank ends = dished(1000, 2000, 300, 5);
        const ValueScale n;
        const auto row = [&](const char *name, const Tank &t, const Sensor &s, const char *error) {
            QTest::newRow(name) << t << s << n << 10 << 1.0 << QString::fromUtf8(error);
        };
        Tank t;
        row("no diameter", horizontal(0, 2000), at(0), "Не задан диаметр бака");
        row("negative diameter", horizontal(-5, 2000), at(0), "Диаметр бака должен быть больше нуля");
        row("no length", horizontal(1000, 0), at(0), "Не задана длина бака");
        row("no width", box(Shape::Rectangular, 1000, 0, 500), at(0), "Не задана ширина бака");
        row("height not a number", vertical(1000, std::nan("")), at(0), "Высота бака должна быть больше нуля");
        row("negative wall", horizontal(1000, 2000, -1), at(0), "Толщина стенки не может быть отрицательной");
        row("wall half the diameter", horizontal(1000, 2000, 500), at(0), "Стенка толще половины размера бака");
        row("wall half the length", horizontal(1000, 100, 50), at(0), "Стенка толще половины размера бака");
        row("wall half the ellipse's width", box(Shape::Elliptical, 2000, 100, 500, 50), at(0), "Стенка толще половины размера бака");
        (t = ends).EndDepth = 0;
        row("no end depth", t, at(0), "Не задана глубина днища");
        (t = ends).EndDepth = 5;
        row("end no deeper than the wall", t, at(0), "Днище не глубже толщины стенки");
        row("tilt as the length", tilted(cyl, 2000), at(0), "Наклон не меньше длины бака");
        row("tilt as the length, down", tilted(cyl, -2500), at(0), "Наклон не меньше длины бака");
        row("tilt as the diameter", tilted(vertical(1000, 2000), 1000), at(0), "Наклон не меньше диаметра бака");
        row("60000 l", horizontal(3000, 8500), at(0), "Объём бака 60000 л и больше: датчик хранит объёмы до 59999 л");
        row("negative measuring length", cyl, at(0, 0, -1), "Измерительная длина датчика не может быть отрицательной");
        row("negative offset", cyl, at(0, -1), "Смещение датчика не может быть отрицательным");
        row("offset at the top", cyl, at(0, 1000), "Датчик стоит вне бака");
        row("past the end", cyl, at(1000.5), "Датчик стоит вне бака");
        row("past the dished end", ends, at(-1296), "Датчик стоит вне бака");
        row("in the dished end", ends, at(1100), "Датчик стоит в днище: его место в цилиндрической части бака");
        QTest::newRow("one row") << cyl << at(0) << n << 1 << 1.0 << QStringLiteral("Число строк от 2 до 128");
        QTest::newRow("129 rows") << cyl << at(0) << n << 129 << 1.0 << QStringLiteral("Число строк от 2 до 128");
        QTest::newRow("no factor") << cyl << at(0) << n << 10 << 0.0 << QStringLiteral("Множитель объёма должен быть больше нуля");
        QTest::newRow("factor past 60000 l")
            << horizontal(3000, 8000) << at(0) << n << 10 << 1.2
            << QStringLiteral("Объём в таблице доходит до 60000 л: датчик хранит объёмы до 59999 л");
        // A 0.4 l tank: every row rounds to 0 l.
        QTest::newRow("under a litre") << box(Shape::Rectangular, 100, 40, 100) << at(0) << n << 10 << 1.0
                                       << QStringLiteral("После округления осталось меньше двух строк");
        ValueScale low;
        low.Kind = ValueKind::FreqF;
        low.FreqOutMax = 30;
        QTest::newRow("F without a range") << cyl << at(0) << low << 10 << 1.0 << QStringLiteral("Наибольшая выходная частота должна быть больше 30");
    }
    void refusals()
    {
        QFETCH(Tank, tank);
        QFETCH(Sensor, sensor);
        QFETCH(ValueScale, scale);
        QFETCH(int, rows);
        QFETCH(double, factor);
        QFETCH(QString, error);
        const Result r = MakeTable(tank, sensor, scale, rows, Spacing::ByHeight, factor);
        QCOMPARE(r.Error, error);
        QVERIFY(!r.ok());
        QVERIFY(r.Rows.isEmpty());
    }

    void shapeNames()
    {
        for (Shape s : {Shape::HorizontalCylinder, Shape::VerticalCylinder, Shape::Rectangular, Shape::Elliptical})
            QCOMPARE(ShapeByName(QString::fromLatin1(ShapeName(s))), std::optional<Shape>(s));
        QCOMPARE(ShapeByName(QStringLiteral("horizontal")), std::nullopt);
        QCOMPARE(ShapeByName(QStringLiteral("Rectangular")), std::nullopt);
    }

    // ---------------------------------------------------------------- scale to measured

    void scaleToMeasured()
    {
        const Tank tank = tilted(dished(2000, 4000, 400, 3), 200);
        const Sensor sensor = at(800, 20);
        const double len = InnerHeight(tank);
        // The geometric litres at a whole value, the height taken back from the value.
        const auto geometric = [&](int value) { return VolumeAt(tank, sensor, std::min(20 + (value - 30) * len / 4065, len)); };
        Tarir::TableRows points;
        QVector<double> g;
        for (int value : {300, 1200, 2048, 3000, 3900}) {
            g.push_back(geometric(value));
            points.push_back({QString::number(std::lround(1.02 * g.last())), QString::number(value)});
        }
        points.insert(2, {QStringLiteral(""), QStringLiteral("1500")});
        points.insert(4, {QStringLiteral("1000"), QStringLiteral("abc")});
        // Past the sensor's span: counted at its end.
        g.push_back(geometric(4095));
        points.push_back({QString::number(std::lround(1.02 * g.last())), QStringLiteral("5000")});

        Fit fit = ScaleToMeasured(tank, sensor, ValueScale(), points);
        QVERIFY2(fit.ok(), qPrintable(fit.Error));
        QVERIFY(std::fabs(fit.Factor - 1.02) < 1e-4);
        QCOMPARE(fit.Points.size(), g.size());
        double worst = 0;
        for (int i = 0; i < g.size(); ++i) {
            const PointFit &p = fit.Points[i];
            QVERIFY(std::fabs(p.Fitted - fit.Factor * g[i]) < 1e-9 * p.Fitted);
            QVERIFY2(std::fabs(p.Error) <= 1.0, qPrintable(QString::number(p.Error)));
            QVERIFY(std::fabs(p.ErrorPercent) < 0.01);
            worst = std::max(worst, std::fabs(p.Error));
        }
        QCOMPARE(fit.MaxError, worst);
        QCOMPARE(fit.Points.last().Value, 5000.0);

        // The lowest point poured 100 l short: its error shows it, in percent of the
        // fitted tank, and the others stay small.
        points[0].Volume = QString::number(points[0].Volume.toInt() - 100);
        fit = ScaleToMeasured(tank, sensor, ValueScale(), points);
        QVERIFY(fit.ok());
        const PointFit &low = fit.Points[0];
        QVERIFY2(low.Error < -95 && low.Error > -101, qPrintable(QString::number(low.Error)));
        QCOMPARE(fit.MaxError, std::fabs(low.Error));
        QVERIFY(std::fabs(low.ErrorPercent - low.Error / (fit.Factor * FullVolume(tank)) * 100) < 1e-12);
        for (int i = 1; i < fit.Points.size(); ++i) QVERIFY2(std::fabs(fit.Points[i].Error) < 5, qPrintable(QString::number(i)));
    }

    void scaleToMeasuredRefusals_data()
    {
        QTest::addColumn<Tarir::TableRows>("points");
        QTest::addColumn<QString>("error");
        QTest::newRow("no rows") << Tarir::TableRows() << QStringLiteral("Нет ни одной точки: нужны объём и значение датчика");
        QTest::newRow("no value") << Tarir::TableRows{{QStringLiteral("10"), QStringLiteral("")}}
                                  << QStringLiteral("Нет ни одной точки: нужны объём и значение датчика");
        // The level tank is empty at the sensor's empty point and below it.
        QTest::newRow("empty tank only") << Tarir::TableRows{{QStringLiteral("0"), QStringLiteral("30")}, {QStringLiteral("5"), QStringLiteral("0")}}
                                         << QStringLiteral("Все точки приходятся на пустой бак: множитель подобрать не по чему");
        // Points that hold nothing where the tank does: a factor of 0 is no fit.
        QTest::newRow("nothing poured") << Tarir::TableRows{{QStringLiteral("0"), QStringLiteral("30")}, {QStringLiteral("0"), QStringLiteral("2000")}}
                                        << QStringLiteral("Во всех замерах объём 0 л: множитель подобрать не по чему");
    }
    void scaleToMeasuredRefusals()
    {
        QFETCH(Tarir::TableRows, points);
        QFETCH(QString, error);
        const Fit fit = ScaleToMeasured(horizontal(1000, 2000), at(0), ValueScale(), points);
        QCOMPARE(fit.Error, error);
        QVERIFY(!fit.ok());
        QCOMPARE(ScaleToMeasured(horizontal(0, 2000), at(0), ValueScale(), points).Error, QStringLiteral("Не задан диаметр бака"));
    }
};

QTEST_MAIN(TestTankGeometry)
#include "test_tank_geometry.moc"
