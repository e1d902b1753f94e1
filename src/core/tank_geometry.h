// A volume table from a tank's shape, for tanks that cannot be poured full (large,
// stationary, or calibrated only part way): the volume at each fill height of a
// horizontal cylinder (flat or rounded ends), a vertical cylinder, a rectangular tank
// or a horizontal elliptical one, standing level or tilted along its length; the
// sensor's value at each height from its measuring length and where it stands; the
// table's rows evenly by height or by volume; and the geometric curve scaled to a few
// poured points.
//
// Lengths are in millimetres, volumes in litres. Heights are measured from the inner
// bottom of the tank, up along the sensor.
#pragma once

#include "tarir_table.h"

#include <QString>
#include <QVector>

#include <optional>

namespace TankGeometry {

enum class Shape { HorizontalCylinder, VerticalCylinder, Rectangular, Elliptical };

// "horizontal-cylinder", "vertical-cylinder", "rectangular", "elliptical"; nullopt
// for another name.
std::optional<Shape> ShapeByName(const QString &name);
const char *ShapeName(Shape s);

// The tank by its outer dimensions; the wall thickness is taken off each side.
//  - horizontal cylinder: Diameter, Length (the cylindrical part, without the ends);
//    RoundedEnds adds a dished end of depth EndDepth (outer, along the axis) at each
//    end, a half ellipsoid (EndDepth = Diameter / 2 makes it a half sphere); the wall
//    then comes off the ends' depth, and the cylindrical part keeps its length inside;
//  - vertical cylinder: Diameter, Height;
//  - rectangular: Length, Width, Height;
//  - elliptical (lying, its axis horizontal): Width (the horizontal axis of the
//    ellipse), Height (the vertical axis), Length.
struct Tank {
    Shape Kind = Shape::HorizontalCylinder;
    double Diameter = 0;
    double Length = 0;
    double Width = 0;
    double Height = 0;
    double Wall = 0;
    bool RoundedEnds = false;
    double EndDepth = 0;
    // How much higher one end of the tank stands than the other, in mm, measured over
    // its Length as given (the vertical cylinder: over its Diameter), so that
    // sin(angle) = Tilt / Length. 0: level. The positive end is the one at +Length/2
    // from the centre.
    double Tilt = 0;
};

// Where the sensor stands and what it measures.
struct Sensor {
    // The measuring length; 0: the tank's inner height (the sensor cut to the tank).
    double Length = 0;
    // From the inner bottom to the start of the measuring length.
    double Offset = 0;
    // Along the length (the vertical cylinder: along the tilt's diameter) from the
    // centre, towards the end that Tilt raises; in the cylindrical part, not in a
    // dished end. Matters only in a tilted tank.
    double Position = 0;
};

// The sensor's value across its measuring length: the level code N runs from 30 on
// the empty point to 4095 on the full point (the two points of its calibration, here
// the bottom and the top of the measuring length), the output frequency F from 30 to
// FreqOutMax the same way.
enum class ValueKind { LevelN, FreqF };
struct ValueScale {
    ValueKind Kind = ValueKind::LevelN;
    quint16 FreqOutMax = 1000;  // FreqF only
};

// How the rows are spread: evenly by the sensor's height, or evenly by volume.
enum class Spacing { ByHeight, ByVolume };

// What is wrong with a tank or a sensor (a dimension missing, not positive, a wall that
// leaves nothing inside or a dished end no deeper than it, a tilt as large as the
// length, a tank of 60000 l or more, which the sensor cannot store, a negative offset
// or measuring length, a sensor outside the tank or in a dished end), as a reader is
// told; empty when it is a tank this module computes. A measuring length that reaches
// above the tank's top is allowed: the table then ends at the top.
QString CheckTank(const Tank &tank, const Sensor &sensor);

// The inner height (mm) and the whole inner volume (l).
double InnerHeight(const Tank &tank);
double FullVolume(const Tank &tank);

// The volume in litres when the fuel stands `h` mm high at the sensor's position
// (clamped to the tank: 0 below its lowest point, FullVolume above its highest).
// Exact formulas where the tank stands level (and, for a horizontal cylinder with
// rounded ends, the ends' own exact formula); numerical integration otherwise, fine
// enough that the error stays below 0.01 % of the full volume.
double VolumeAt(const Tank &tank, const Sensor &sensor, double h);

// The sensor's value at height `h` at its position (clamped to its measuring length:
// 30 below it, 4095 or FreqOutMax above).
double ValueAt(const Sensor &sensor, const Tank &tank, const ValueScale &scale, double h);

// A generated table, and what the user is told about it.
struct Result {
    Tarir::TableRows Rows;
    QString Error;          // empty on success
    double Volume = 0;      // the volume at the table's last row, litres (unrounded, times scaleFactor)
    double HeightLow = 0;   // the heights at the sensor the rows span, mm
    double HeightHigh = 0;
    int Dropped = 0;        // rows left out because rounding made them repeat a volume or value
    bool ok() const { return Error.isEmpty(); }
};

// `rows` rows (2..128) from the lowest height the sensor sees (the start of its
// measuring length) to the highest (the end of its measuring length, or the level at
// which the tank is full at its position, its inner top, whichever comes first; a
// tilted tank's raised end may still hold air then, which the sensor does not see),
// evenly by height or by volume; volumes rounded to whole litres and values to whole
// counts; rows that rounding would make repeat a volume or a value are left out, the
// first and the last kept, so each column strictly rises; `scaleFactor` multiplies
// every volume (1: the geometric table). On an error Rows is empty.
Result MakeTable(const Tank &tank, const Sensor &sensor, const ValueScale &scale, int rows, Spacing spacing,
                 double scaleFactor = 1.0);

// "Scale to measured": the factor k that best fits k · (geometric volume) to a few
// poured points (least squares on the litres), and each point's error after the fit.
struct PointFit {
    double Value = 0;     // the point's sensor value
    double Measured = 0;  // its poured litres
    double Fitted = 0;    // k · the geometric volume at that value
    double Error = 0;     // Measured - Fitted, litres
    double ErrorPercent = 0;  // of the fitted full volume, Factor · FullVolume
};
struct Fit {
    double Factor = 1;
    QVector<PointFit> Points;
    double MaxError = 0;  // the largest |Error|, litres
    QString Error;        // no usable point (every point at zero volume, or none), as a reader is told;
                          // also CheckTank's text. Points is empty then.
    bool ok() const { return Error.isEmpty(); }
};
// `measured` is a table of poured points (volume and value, as the grid holds them);
// rows whose cells are not values are skipped. A value outside the sensor's span
// counts at its end.
Fit ScaleToMeasured(const Tank &tank, const Sensor &sensor, const ValueScale &scale, const Tarir::TableRows &measured);

} // namespace TankGeometry
