// The volume table from a tank's shape (see tank_shape_dialog.h).
#include "dialogs/tank_shape_dialog.h"

#include "form_ini.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/group_panel.h"
#include "controls/style.h"
#include "controls/tarir_curve.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace FormKit;
using TankGeometry::Shape;

namespace {

// Turns a tank's outer dimensions and its sensor's place into a table of volume against sensor
// value, with a scaled drawing of the tank and a comparison with poured points. A change of an
// input runs Recompute, which reads the fields through TankInput and SensorInput, checks them,
// fits a factor if wanted, builds result_, then refreshes the preview grid, the curve, the
// drawing, the fit and the summary from it. Selecting a preview row moves just the fuel level in
// the drawing. While loading_ is set Recompute does nothing, so stored inputs can be filled in one
// by one. The inputs are written back when the dialog closes.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kMargin = 12;
constexpr int kButtonW = 160;
constexpr int kButtonH = 32;
constexpr int kFieldPx = 13;

const QColor kErrorText(190, 0, 0);

// Seven significant digits without trailing zeros: 1000 prints as "1000" and 1000.5 as "1000.5".
// The largest field bound, 100000, still fits without turning into exponent form.
QString mm(double v) { return QString::number(v, 'g', 7); }
QString litres(double v) { return QString::number(v, 'f', 1); }

// The measuring length the sensor has in this tank.
double measuringLength(const TankGeometry::Tank &t, const TankGeometry::Sensor &s)
{
    // A length of 0 stands for a sensor that measures over the whole inner height, so the drawing
    // has to replace it before using it.
    return s.Length > 0 ? s.Length : TankGeometry::InnerHeight(t);
}

// The height at the sensor (mm above the inner bottom) at which it shows `value`,
// within its measuring length (a value beyond it counts at its end).
double heightAtValue(const TankGeometry::Tank &t, const TankGeometry::Sensor &s, const TankGeometry::ValueScale &scale,
                     double value, double lo, double hi)
{
    // Bisection, which relies on the shown value growing with height. Each pass halves the range:
    // from 0..1000 mm it takes 30 passes to get under 1e-6 mm, and the cap of 60 ends the loop in
    // any case. Where a stretch of heights shows the same value, the strict comparison settles at
    // the lower edge of that stretch. A value outside the range drives the search to the nearer
    // end.
    for (int i = 0; i < 60 && hi - lo > 1e-6; ++i) {
        const double mid = (lo + hi) / 2;
        if (TankGeometry::ValueAt(s, t, scale, mid) < value)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

// The rows whose two cells are values: the poured points.
Tarir::TableRows pouredPoints(const Tarir::TableRows &rows)
{
    Tarir::TableRows out;
    for (const Tarir::TableRow &r : rows) {
        quint16 v = 0;
        // Here v is just a place for the parser to write to; what counts is that neither cell
        // reports a fault. A row with one unusable cell is left out whole, since a point needs
        // both its volume and its value.
        if (Tarir::ParseCell(r.Volume, &v) == Tarir::CellFault::None && Tarir::ParseCell(r.Value, &v) == Tarir::CellFault::None)
            out.append(r);
    }
    return out;
}

// The field holds one decimal, so a dimension read back moves in steps of 0.1, while the arrows
// step by 10 and speed up when held. The parent owns the field, and the object name is what tells
// it apart from outside.
QDoubleSpinBox *number(QWidget *parent, const char *name, double min, double max)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setDecimals(1);
    s->setSingleStep(10);
    s->setAccelerated(true);
    s->setAlignment(Qt::AlignRight);
    s->setFont(Style::font(kFieldPx));
    return s;
}

QTableWidget *grid(QWidget *parent, const char *name)
{
    auto *g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setFont(Style::font(kFieldPx));
    g->horizontalHeader()->setFont(Style::font(kFieldPx, true));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    // The columns share the width equally by default; a caller that wants a fixed column has to
    // override this after setting its column count.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return g;
}

QTableWidgetItem *cell(const QString &text, const QColor &color = QColor())
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With the default, invalid colour the item keeps the table's own text colour.
    if (color.isValid()) item->setForeground(color);
    return item;
}

GroupPanel *group(const char *name, QWidget *parent) { return MakeGroup(QString(), name, parent); }

// ---------------------------------------------------------------- the drawing

// A view's outline in the tank's own coordinates (mm, the centre at the origin, y up).
struct Outline {
    QPainterPath outer;
    QPainterPath inner;
    // Leaves out rounded ends: a cylinder 2000 long with ends 250 deep is 2000 here, although its
    // outer path spans 2500. The caption adds the ends separately.
    QSizeF dims;           // the outer width and height, as labelled
    bool round = false;    // a circle: its width is labelled as a diameter
};

QPainterPath box(double w, double h)
{
    QPainterPath p;
    // A size that is not positive gives an empty path instead of a mirrored rectangle. This
    // happens when the walls use up the room, as a width of 5 with walls of 3 leaves -1, and the
    // painter tests for the empty path before drawing an inside.
    if (w > 0 && h > 0) p.addRect(QRectF(-w / 2, -h / 2, w, h));
    return p;
}

QPainterPath ellipse(double w, double h, double cx = 0)
{
    QPainterPath p;
    if (w > 0 && h > 0) p.addEllipse(QPointF(cx, 0), w / 2, h / 2);
    return p;
}

// The half height of the tank's inside at the sensor: the inner bottom is at -this.
double innerHalfHeight(const TankGeometry::Tank &t)
{
    // For a horizontal cylinder the diameter is the height. A diameter of 1000 with a wall of 3
    // gives 497, so the inner bottom lies at y = -497 and the inner top at 497.
    const double outer = t.Kind == Shape::HorizontalCylinder ? t.Diameter : t.Height;
    return outer / 2 - t.Wall;
}

// From the side: along the length (the vertical cylinder: across the diameter the
// tilt is over).
Outline sideOutline(const TankGeometry::Tank &t)
{
    Outline o;
    const double w = t.Wall;
    switch (t.Kind) {
    case Shape::HorizontalCylinder: {
        const double d = t.Diameter, l = t.Length;
        o.outer = box(l, d);
        o.dims = {l, d};
        if (t.RoundedEnds && t.EndDepth > 0) {
            // Each end is an ellipse centred on the edge of the straight part, so half of it hides
            // inside the box and the other half sticks out by EndDepth. With a length of 2000 and
            // a depth of 250 the outline runs from -1250 to 1250.
            o.outer = o.outer.united(ellipse(2 * t.EndDepth, d, -l / 2)).united(ellipse(2 * t.EndDepth, d, l / 2));
            // The straight part keeps its full length inside, because with rounded ends the end
            // wall is taken from the depth of the ends instead.
            o.inner = box(l, d - 2 * w);
            // An end no deeper than the wall has no hollow of its own, and subtracting would give
            // an ellipse of zero or negative width; the inside then stops flat at the ends of the
            // straight part.
            if (t.EndDepth > w)
                o.inner = o.inner.united(ellipse(2 * (t.EndDepth - w), d - 2 * w, -l / 2))
                              .united(ellipse(2 * (t.EndDepth - w), d - 2 * w, l / 2));
        } else {
            // Flat ends have a wall too, so the thickness comes off the length twice, just as it
            // does off the diameter.
            o.inner = box(l - 2 * w, d - 2 * w);
        }
        break;
    }
    case Shape::VerticalCylinder:
        o.outer = box(t.Diameter, t.Height);
        o.inner = box(t.Diameter - 2 * w, t.Height - 2 * w);
        o.dims = {t.Diameter, t.Height};
        break;
    case Shape::Rectangular:
    case Shape::Elliptical:
        // Seen from the side an elliptical tank has the same rectangular outline as a box; the two
        // differ in the end view.
        o.outer = box(t.Length, t.Height);
        o.inner = box(t.Length - 2 * w, t.Height - 2 * w);
        o.dims = {t.Length, t.Height};
        break;
    }
    return o;
}

// From the end (the vertical cylinder: from above).
Outline endOutline(const TankGeometry::Tank &t)
{
    Outline o;
    const double w = t.Wall;
    switch (t.Kind) {
    case Shape::HorizontalCylinder:
    case Shape::VerticalCylinder:
        o.outer = ellipse(t.Diameter, t.Diameter);
        o.inner = ellipse(t.Diameter - 2 * w, t.Diameter - 2 * w);
        o.dims = {t.Diameter, t.Diameter};
        // Makes the painter label the width with the diameter sign and leave out the height, which
        // would repeat the same number.
        o.round = true;
        break;
    case Shape::Rectangular:
        o.outer = box(t.Width, t.Height);
        o.inner = box(t.Width - 2 * w, t.Height - 2 * w);
        o.dims = {t.Width, t.Height};
        break;
    case Shape::Elliptical:
        o.outer = ellipse(t.Width, t.Height);
        o.inner = ellipse(t.Width - 2 * w, t.Height - 2 * w);
        o.dims = {t.Width, t.Height};
        break;
    }
    return o;
}

const QColor kWallFill(170, 170, 170);
const QColor kWallLine(90, 90, 90);
const QColor kFuelFill(250, 196, 80);
const QColor kFuelLine(190, 120, 0);
const QColor kProbe(60, 60, 60);
const QColor kMeasure = Style::clBtnSelected;
const QColor kDimText(70, 70, 70);
// How far the sensor's head stands above the tank, pixels.
constexpr int kHeadPx = 8;

}  // namespace

TankShapeView::TankShapeView(QWidget *parent) : QWidget(parent)
{
    // Tells Qt not to clear the background before painting, so paintEvent must cover the whole
    // widget itself, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(Style::font(11));
}

void TankShapeView::SetTank(const TankGeometry::Tank &tank, const TankGeometry::Sensor &sensor)
{
    tank_ = tank;
    sensor_ = sensor;
    // Just schedules a repaint, so setting the tank and the fuel height one after the other
    // normally costs a single paint.
    update();
}

void TankShapeView::SetFuelHeight(double h)
{
    // Millimetres above the inner bottom at the sensor's position. A negative height means that no
    // fuel and no height label are drawn.
    fuel_ = h;
    update();
}

void TankShapeView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Style::clWindow);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int text = fm.height();

    const Outline side = sideOutline(tank_);
    const Outline end = endOutline(tank_);
    // The distance the tilt is spread over: the diameter for an upright cylinder, the length for
    // the other shapes.
    const double span = tank_.Kind == Shape::VerticalCylinder ? tank_.Diameter : tank_.Length;
    // A tilt of 100 over a length of 2000 gives about 2.86 degrees. As the tank's y axis points
    // up, a positive angle lifts the right end. Without a span there is no slope to speak of, and
    // atan2 would answer 90 degrees, so the angle is 0.
    const double angle = span > 0 ? std::atan2(tank_.Tilt, span) * 180 / M_PI : 0;
    QTransform tilt;
    tilt.rotate(angle);
    const QPainterPath sideOuterW = tilt.map(side.outer);
    // The box is taken after tilting, so the scale found below leaves room for the raised and
    // lowered corners.
    const QRectF sideBox = sideOuterW.boundingRect();
    const QRectF endBox = end.outer.boundingRect();

    // The note under the views: the unit, and the tilt.
    const QRect area = rect().adjusted(6, 4, -6, -4 - text);
    p.setPen(kDimText);
    QString note = tr("Размеры в мм");
    if (tank_.Tilt != 0)
        note += QStringLiteral("; ") + (tank_.Kind == Shape::VerticalCylinder ? tr("наклон по диаметру %1")
                                                                             : tr("наклон по длине %1"))
                                           .arg(mm(tank_.Tilt));
    p.drawText(rect().adjusted(6, 0, -6, -2), Qt::AlignBottom | Qt::AlignLeft, note);
    // Also keeps the divisions by the views' widths and heights below away from zero.
    if (sideBox.isEmpty() || endBox.isEmpty()) {
        p.drawText(area, Qt::AlignCenter, tr("Размеры не заданы"));
        return;
    }

    // Each view keeps room above it for its caption and the sensor's head, a line below
    // for its width and a column at the left for its height; the two stand side by side
    // or one over the other, whichever draws them larger, at one scale.
    const int padW = text + 4, padTop = text + 2 + kHeadPx + 6, padBottom = text + 2, gap = 10;
    const int padH = padTop + padBottom;
    const double sw = sideBox.width(), sh = sideBox.height(), ew = endBox.width(), eh = endBox.height();
    // Side by side, the widths add up and the taller view limits the height; stacked, the heights
    // add up and the wider view limits the width. With an area of 340 x 400, a text height of 15
    // and views of 2000 x 1000 and 1000 x 1000, beside gives 292 / 3000 = 0.097 and stacked 294 /
    // 2000 = 0.147, so the views are stacked.
    const double besideScale =
        std::min((area.width() - 2 * padW - gap) / (sw + ew), (area.height() - padH) / std::max(sh, eh));
    const double stackedScale =
        std::min((area.width() - padW) / std::max(sw, ew), (area.height() - 2 * padH - gap) / (sh + eh));
    const bool beside = besideScale >= stackedScale;
    // In a widget smaller than its paddings both scales are zero or negative. The floor keeps the
    // scale positive, because the probe's head is placed by dividing by it and a negative one
    // would turn the drawing over.
    const double s = std::max(1e-6, beside ? besideScale : stackedScale);
    QRectF sideCell, endCell;  // the pixels of each outline
    if (beside) {
        // The room left over is split evenly on both sides, so the pair sits in the middle of the
        // area. The shorter view is then centred against the taller one.
        const double x0 = area.left() + (area.width() - (sw + ew) * s - 2 * padW - gap) / 2;
        const double top = area.top() + padTop + (area.height() - padH - std::max(sh, eh) * s) / 2;
        sideCell = QRectF(x0 + padW, top + (std::max(sh, eh) - sh) * s / 2, sw * s, sh * s);
        endCell = QRectF(sideCell.right() + gap + padW, top + (std::max(sh, eh) - eh) * s / 2, ew * s, eh * s);
    } else {
        const double y0 = area.top() + (area.height() - (sh + eh) * s - 2 * padH - gap) / 2;
        const double left = area.left() + padW + (area.width() - padW - std::max(sw, ew) * s) / 2;
        sideCell = QRectF(left + (std::max(sw, ew) - sw) * s / 2, y0 + padTop, sw * s, sh * s);
        // The lower view starts below the upper one's width label and the gap, and leaves its own
        // room for a caption and the sensor's head.
        endCell = QRectF(left + (std::max(sw, ew) - ew) * s / 2, sideCell.bottom() + padBottom + gap + padTop, ew * s,
                         eh * s);
    }
    // Tank coordinates (y up) to the pixels of a cell.
    auto toCell = [s](const QRectF &cellRect, const QRectF &worldBox) {
        QTransform t;
        // Qt applies the call made last to a point first, so the point is scaled and flipped, then
        // moved. The box's bottom() is its largest y, which with y up is the top edge: a point
        // there maps to -bottom * s + bottom * s + top, the top of the cell.
        t.translate(cellRect.left() - worldBox.left() * s, cellRect.top() + worldBox.bottom() * s);
        t.scale(s, -s);
        return t;
    };
    // In Qt the left factor acts first: the tank is tilted in its own coordinates and then flipped
    // into pixels. The other order would turn it after the flip, towards the wrong side and around
    // the widget's corner.
    const QTransform sideT = tilt * toCell(sideCell, sideBox);
    const QTransform endT = toCell(endCell, endBox);

    const double half = innerHalfHeight(tank_);
    const double bottom = -half;
    const double measure = measuringLength(tank_, sensor_);
    const bool hasInside = !side.inner.isEmpty();
    const bool topView = tank_.Kind == Shape::VerticalCylinder;

    auto drawTank = [&](const Outline &o, const QTransform &t) {
        p.setPen(QPen(kWallLine, 1));
        p.setBrush(kWallFill);
        p.drawPath(t.map(o.outer));
        // The inside is painted over the filled outer shape in the background colour, and what
        // remains visible around it reads as the wall.
        p.setBrush(Style::clWindow);
        if (!o.inner.isEmpty()) p.drawPath(t.map(o.inner));
    };
    // The fuel below the level `levelY` (pixels) inside `inner` (pixels).
    auto drawFuel = [&](const QPainterPath &inner, double levelY) {
        // Works in pixels, after the tilt, so the surface stays horizontal while the tank leans.
        // Pixel y grows downwards, so a level at or under the bottom edge of the inside means
        // there is nothing to fill.
        const QRectF b = inner.boundingRect();
        if (levelY >= b.bottom()) return;
        QPainterPath below;
        // One pixel wider and deeper than the inside, so that the cut follows the tank's outline
        // and not this rectangle's own edges.
        below.addRect(QRectF(b.left() - 1, levelY, b.width() + 2, b.bottom() - levelY + 1));
        p.setPen(Qt::NoPen);
        p.setBrush(kFuelFill);
        p.drawPath(inner.intersected(below));
        p.save();
        // The surface line spans the whole bounding box; the clip ends it at the walls of a round
        // or tilted tank, and hides it when the level is above the inside.
        p.setClipPath(inner);
        p.setPen(QPen(kFuelLine, 1.5));
        p.drawLine(QPointF(b.left(), levelY), QPointF(b.right(), levelY));
        p.restore();
    };
    // The probe at `x` (tank coordinates) from above the tank down to the start of its
    // measuring length, that length marked.
    auto drawProbe = [&](const QTransform &t, double x, double outerTop) {
        // The marked length stops at the inner top. With an inner height of 994, an offset of 20
        // and a length of 994 the range starts at -477 and would end at 517, so it is cut to 497.
        const double from = bottom + sensor_.Offset, to = std::min(bottom + sensor_.Offset + measure, half);
        // Dividing by the scale turns pixels into millimetres, so the head stands the same
        // distance above the tank however large the tank is drawn.
        const double head = outerTop + kHeadPx / s;
        p.setPen(QPen(kProbe, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(t.map(QPointF(x, head)), t.map(QPointF(x, from)));
        // An offset that reaches the inner top leaves no length to mark; the rod itself is still
        // drawn.
        if (to > from) {
            p.setPen(QPen(kMeasure, 4, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(t.map(QPointF(x, from)), t.map(QPointF(x, to)));
        }
        const QPointF headPx = t.map(QPointF(x, head));
        p.setPen(Qt::NoPen);
        p.setBrush(kProbe);
        // Drawn in pixels around the mapped point, so the head keeps its size and stays upright
        // even when the rod leans with the tank.
        p.drawRect(QRectF(headPx.x() - 4, headPx.y() - 6, 8, 6));
    };

    // The side view.
    drawTank(side, sideT);
    if (hasInside && fuel_ >= 0) {
        // The level is fixed at the sensor: the point at that height on the probe goes through the
        // tilt, and the horizontal surface passes through it. In a tilted tank a height of 0 at
        // the sensor can therefore still leave a wedge of fuel at the lower end.
        const double level = sideT.map(QPointF(sensor_.Position, bottom + fuel_)).y();
        drawFuel(sideT.map(side.inner), level);
    }
    if (hasInside) drawProbe(sideT, sensor_.Position, side.dims.height() / 2);

    // The end view (the vertical cylinder: seen from above, the fuel's surface and the
    // probe's place on the diameter).
    drawTank(end, endT);
    if (!end.inner.isEmpty()) {
        if (topView) {
            // From above there is no level to show, so any fuel fills the whole circle. Zero is
            // left out here, unlike in the side view, because it would look the same as a full
            // tank.
            if (fuel_ > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(kFuelFill);
                p.drawPath(endT.map(end.inner));
            }
            const QPointF at = endT.map(QPointF(sensor_.Position, 0));
            p.setPen(QPen(kProbe, 1));
            p.setBrush(kMeasure);
            p.drawEllipse(at, 4, 4);
        } else {
            // The end view is not tilted and the sensor's position runs along the length, across
            // the picture plane, so both the level and the probe are taken at the centre line.
            if (fuel_ >= 0) drawFuel(endT.map(end.inner), endT.map(QPointF(0, bottom + fuel_)).y());
            drawProbe(endT, 0, end.dims.height() / 2);
        }
    }

    // Captions and dimensions.
    p.setPen(kDimText);
    p.setBrush(Qt::NoBrush);
    auto caption = [&](const QRectF &c, const QString &t) {
        p.drawText(QRectF(c.left() - padW, c.top() - padTop, c.width() + 2 * padW, text), Qt::AlignCenter, t);
    };
    auto widthText = [&](const QRectF &c, const QString &t) {
        p.drawText(QRectF(c.left() - padW, c.bottom() + 2, c.width() + 2 * padW, text), Qt::AlignCenter, t);
    };
    auto heightText = [&](const QRectF &c, const QString &t) {
        p.save();
        // After the turn the text runs upwards and its y axis points right, so a box from -text to
        // 0 lies just left of this point. The 40 pixels added at both ends let a number be longer
        // than a low view is high.
        p.translate(c.left() - 4, c.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-c.height() / 2 - 40, -text, c.height() + 80, text), Qt::AlignCenter, t);
        p.restore();
    };
    caption(sideCell, tr("Сбоку"));
    caption(endCell, topView ? tr("Сверху") : tr("С торца"));
    const QString diameter = QStringLiteral("\u00D8 ");
    // A cylinder 2000 long with ends 250 deep is labelled "2000 + 2 × 250", keeping the straight
    // part and the ends apart as they are entered.
    widthText(sideCell, (topView ? diameter : QString()) + mm(side.dims.width())
                            + (tank_.Kind == Shape::HorizontalCylinder && tank_.RoundedEnds && tank_.EndDepth > 0
                                   ? QStringLiteral(" + 2 \u00D7 %1").arg(mm(tank_.EndDepth))
                                   : QString()));
    heightText(sideCell, (tank_.Kind == Shape::HorizontalCylinder ? diameter : QString()) + mm(side.dims.height()));
    widthText(endCell, (end.round ? diameter : QString()) + mm(end.dims.width()));
    if (!end.round) heightText(endCell, mm(end.dims.height()));
    if (hasInside) {
        // The measuring length beside the probe on the right, the fuel's height on the left.
        const double from = bottom + sensor_.Offset, to = std::min(bottom + sensor_.Offset + measure, half);
        const QPointF mid = sideT.map(QPointF(sensor_.Position, (from + to) / 2));
        p.setPen(kMeasure);
        // Shows the full measuring length, even where the mark beside it was cut at the inner top.
        p.drawText(QPointF(mid.x() + 6, mid.y() + fm.ascent() / 2.0), mm(measure));
        if (fuel_ >= 0) {
            const QPointF at = sideT.map(QPointF(sensor_.Position, bottom + fuel_));
            const QString t = QStringLiteral("h %1").arg(mm(std::round(fuel_)));
            p.setPen(kFuelLine);
            // Shifted left by its own width, so the text ends 6 pixels before the probe and stays
            // clear of the measuring length on the other side.
            p.drawText(QPointF(at.x() - 6 - fm.horizontalAdvance(t), at.y() - 3), t);
        }
    }
}

// ---------------------------------------------------------------- the dialog

TankShapeDialog::TankShapeDialog(QWidget *parent, const Tarir::TableRows &measured, TankGeometry::ValueScale scale)
    : BorderlessDialog(parent, 38),
      CbShape(new QComboBox(this)),
      SpDiameter(number(this, "SpDiameter", 0, 100000)),
      SpLength(number(this, "SpLength", 0, 100000)),
      SpWidth(number(this, "SpWidth", 0, 100000)),
      SpHeight(number(this, "SpHeight", 0, 100000)),
      SpWall(number(this, "SpWall", 0, 1000)),
      ChBoxRoundedEnds(MakeCheckBox(QString(), "ChBoxRoundedEnds", this, 250)),
      SpEndDepth(number(this, "SpEndDepth", 0, 50000)),
      SpTilt(number(this, "SpTilt", -10000, 10000)),
      SpSensorLength(number(this, "SpSensorLength", 0, 100000)),
      SpSensorOffset(number(this, "SpSensorOffset", 0, 100000)),
      SpSensorPosition(number(this, "SpSensorPosition", -50000, 50000)),
      SpRows(new QSpinBox(this)),
      ChBoxByHeight(MakeRadioBox(QString(), "ChBoxByHeight", this, 120)),
      ChBoxByVolume(MakeRadioBox(QString(), "ChBoxByVolume", this, 120)),
      ChBoxFit(MakeCheckBox(QString(), "ChBoxFit", this, 250)),
      ShapeView(new TankShapeView(this)),
      LbInner(MakeLabel(QString(), "LbInner", this, 12)),
      LbFit(MakeLabel(QString(), "LbFit", this, kFieldPx)),
      GridFit(grid(this, "GridFit")),
      GridRows(grid(this, "GridRows")),
      Curve(new TarirCurve(this)),
      LbSummary(MakeLabel(QString(), "LbSummary", this, 14)),
      MBtnCancel(MakeButton(QString(), "MBtnCancel", this)),
      MBtnApply(MakeButton(QString(), "MBtnApply", this)),
      scale_(scale),
      measured_(pouredPoints(measured))
{
    setObjectName(QStringLiteral("FTankShape"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    CbShape->setObjectName(QStringLiteral("CbShape"));
    CbShape->setFont(Style::font(kFieldPx));
    // The texts are put in by retranslateUi. TankInput casts the index straight to Shape, so a new
    // shape needs its entry at the matching place, and the clamps to 0..3 have to grow with it.
    CbShape->addItems({QString(), QString(), QString(), QString()});  // in the order of TankGeometry::Shape
    SpRows->setObjectName(QStringLiteral("SpRows"));
    SpRows->setRange(2, Tarir::kMaxRows);
    SpRows->setValue(20);
    SpRows->setAlignment(Qt::AlignRight);
    SpRows->setFont(Style::font(kFieldPx));
    ShapeView->setObjectName(QStringLiteral("ShapeView"));
    Curve->setObjectName(QStringLiteral("Curve"));
    Curve->setMinimumSize(200, 150);
    SetLabelColor(LbInner, Style::clTitleText);
    LbFit->setWordWrap(true);
    LbSummary->setWordWrap(true);
    LbSummary->setAlignment(Qt::AlignCenter);

    // The text stays empty here; for labels not kept in a member retranslateUi finds them again by
    // this name, so both places must use the same spelling.
    auto label = [this](const char *name) { return MakeLabel(QString(), name, this, kFieldPx); };
    auto form = [](QWidget *parent) {
        auto *f = new QFormLayout(parent);
        f->setContentsMargins(0, 4, 0, 0);
        f->setHorizontalSpacing(8);
        f->setVerticalSpacing(5);
        f->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        return f;
    };

    // The tank.
    groups_[0] = group("GbTank", this);
    {
        QVBoxLayout *v = new QVBoxLayout(groups_[0]);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        // Created without a parent because the group already has the vertical layout as its own;
        // addLayout below hands the form over to it.
        tankForm_ = form(nullptr);
        tankForm_->addRow(CbShape);
        QDoubleSpinBox *const fields[] = {SpDiameter, SpLength, SpWidth, SpHeight, SpWall};
        const char *const names[] = {"LbDiameter", "LbLength", "LbWidth", "LbHeight", "LbWall"};
        // The index ties each label to its field and to its caption in retranslateUi: 0 to 4 run
        // from diameter to wall, and 5 is the end depth, added after the check box so that it
        // stands under it.
        for (int i = 0; i < 5; ++i) {
            lbDimension_[i] = label(names[i]);
            tankForm_->addRow(lbDimension_[i], fields[i]);
        }
        tankForm_->addRow(ChBoxRoundedEnds);
        lbDimension_[5] = label("LbEndDepth");
        tankForm_->addRow(lbDimension_[5], SpEndDepth);
        lbTilt_ = label("LbTilt");
        tankForm_->addRow(lbTilt_, SpTilt);
        v->addLayout(tankForm_);
        v->addWidget(LbInner);
        v->addStretch(1);
        lbHint_ = MakeLabel(QString(), "LbTankHint", groups_[0], 12);
        lbHint_->setWordWrap(true);
        SetLabelColor(lbHint_, Style::clTitleText);
        v->addWidget(lbHint_);
    }
    // The sensor.
    groups_[1] = group("GbSensor", this);
    {
        QFormLayout *f = form(groups_[1]);
        f->addRow(label("LbSensorLength"), SpSensorLength);
        f->addRow(label("LbSensorOffset"), SpSensorOffset);
        f->addRow(label("LbSensorPosition"), SpSensorPosition);
    }
    // The rows.
    groups_[2] = group("GbRows", this);
    {
        QFormLayout *f = form(groups_[2]);
        SpRows->setFixedWidth(90);
        auto *count = new QHBoxLayout;
        count->addStretch(1);
        count->addWidget(SpRows);
        f->addRow(label("LbRows"), count);
        auto *spread = new QHBoxLayout;
        spread->setSpacing(8);
        spread->addWidget(ChBoxByHeight);
        spread->addWidget(ChBoxByVolume);
        spread->addStretch(1);
        f->addRow(spread);
        f->addRow(ChBoxFit);
    }
    // The drawing, and the poured points under it.
    groups_[3] = group("GbDrawing", this);
    {
        auto *v = new QVBoxLayout(groups_[3]);
        v->setContentsMargins(0, 2, 0, 0);
        v->addWidget(ShapeView);
    }
    groups_[4] = group("GbFit", this);
    {
        auto *v = new QVBoxLayout(groups_[4]);
        v->setContentsMargins(0, 2, 0, 0);
        v->setSpacing(4);
        v->addWidget(LbFit);
        v->addWidget(GridFit, 1);
        GridFit->setColumnCount(4);
        GridFit->setSelectionMode(QAbstractItemView::NoSelection);
        GridFit->setFocusPolicy(Qt::NoFocus);
    }
    // The preview.
    groups_[5] = group("GbPreview", this);
    {
        auto *v = new QVBoxLayout(groups_[5]);
        v->setContentsMargins(0, 2, 0, 0);
        v->setSpacing(6);
        GridRows->setColumnCount(3);
        GridRows->setSelectionMode(QAbstractItemView::SingleSelection);
        GridRows->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Overrides the equal stretch for the row number, so the volume and value columns share
        // the rest. It has to follow setColumnCount, since the section must exist by then.
        GridRows->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        GridRows->setColumnWidth(0, 44);
        v->addWidget(GridRows, 5);
        v->addWidget(Curve, 4);
    }

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("TankShapeBody"));
    const int top = titleBarBottom() + 6;
    const int buttonY = kHeight - FrameWidth - 10 - kButtonH;
    body->setGeometry(FrameWidth, top, kWidth - 2 * FrameWidth, buttonY - 8 - top);
    {
        auto *h = new QHBoxLayout(body);
        // The body already starts FrameWidth in from the edge, so that much is taken off the
        // margin and the groups line up with the buttons at kMargin.
        h->setContentsMargins(kMargin - FrameWidth, 0, kMargin - FrameWidth, 0);
        h->setSpacing(8);
        auto *left = new QVBoxLayout;
        left->setSpacing(8);
        left->addWidget(groups_[0], 1);
        left->addWidget(groups_[1]);
        left->addWidget(groups_[2]);
        auto *middle = new QVBoxLayout;
        middle->setSpacing(8);
        middle->addWidget(groups_[3], 3);
        middle->addWidget(groups_[4], 2);
        for (GroupPanel *g : {groups_[0], groups_[1], groups_[2]}) g->setFixedWidth(280);
        for (GroupPanel *g : {groups_[3], groups_[4]}) g->setFixedWidth(380);
        h->addLayout(left);
        h->addLayout(middle);
        h->addWidget(groups_[5], 1);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{CbShape, SpDiameter, SpLength, SpWidth, SpHeight, SpWall,
                                                      ChBoxRoundedEnds, SpEndDepth, SpTilt, SpSensorLength, SpSensorOffset,
                                                      SpSensorPosition, SpRows, ChBoxByHeight, ChBoxByVolume, ChBoxFit})
        w->setMinimumHeight(24);

    MBtnCancel->setGeometry(kMargin, buttonY, kButtonW, kButtonH);
    MBtnApply->setGeometry(kWidth - kMargin - kButtonW, buttonY, kButtonW, kButtonH);
    const int summaryX = kMargin + kButtonW + 12;
    // The summary fills the space between the buttons: it starts at 12 + 160 + 12 = 184 and is
    // 1000 - 368 = 632 wide. It is 12 pixels higher than a button, for a second line of text.
    LbSummary->setGeometry(summaryX, buttonY - 6, kWidth - 2 * summaryX, kButtonH + 12);

    // Every change recomputes.
    for (QDoubleSpinBox *s : {SpDiameter, SpLength, SpWidth, SpHeight, SpWall, SpEndDepth, SpTilt, SpSensorLength,
                              SpSensorOffset, SpSensorPosition})
        connect(s, &QDoubleSpinBox::valueChanged, this, &TankShapeDialog::Recompute);
    connect(SpRows, &QSpinBox::valueChanged, this, &TankShapeDialog::Recompute);
    // A shape change swaps the visible fields and the hints as well as the result, so both steps
    // are needed here.
    connect(CbShape, &QComboBox::currentIndexChanged, this, [this] {
        ShowShapeFields();
        Recompute();
    });
    connect(ChBoxRoundedEnds, &TMyChBox::OnCh, this, [this] {
        ShowShapeFields();
        Recompute();
    });
    connect(ChBoxFit, &TMyChBox::OnCh, this, &TankShapeDialog::Recompute);
    // The pair keeps one marked: a second click on the marked one marks it again.
    for (TMyChBox *box : {ChBoxByHeight, ChBoxByVolume}) {
        connect(box, &TMyChBox::OnCh, this, [this, box](bool on) {
            TMyChBox *other = box == ChBoxByHeight ? ChBoxByVolume : ChBoxByHeight;
            // Marking one box unmarks the other. An unmarked box is marked again if its partner is
            // unmarked too; the test of the partner keeps a box that was just cleared in favour of
            // the other from coming back.
            if (on)
                other->setChecked(false);
            else if (!other->checked())
                box->setChecked(true);
            Recompute();
        });
    }
    // A selected row changes nothing but the level in the drawing, so the table is not computed
    // again.
    connect(GridRows, &QTableWidget::itemSelectionChanged, this, &TankShapeDialog::ShowFuel);
    connect(MBtnCancel, &TMyBCP::clicked, this, &QDialog::reject);
    connect(MBtnApply, &TMyBCP::clicked, this, [this] {
        // Repeats the condition that enables the button, so the dialog cannot be accepted from
        // here with an empty or failed table.
        if (result_.ok() && !result_.Rows.isEmpty()) accept();
    });

    LoadInputs();
    ChBoxFit->setEnabled(!measured_.isEmpty());
    // The stored mark may come from a run that had poured points. Without points it is cleared,
    // because Recompute has nothing to fit to.
    if (measured_.isEmpty()) ChBoxFit->setChecked(false);
    TabInLayoutOrder(body);
    setTabOrder(GridRows, MBtnCancel);
    setTabOrder(MBtnCancel, MBtnApply);
    // Comes last because it fills in the texts and then runs ShowShapeFields and Recompute, which
    // need the widgets, the loaded inputs and the final state of the fit box. Recompute calls made
    // during LoadInputs were skipped.
    retranslateUi();
}

Tarir::TableRows TankShapeDialog::Rows() const { return result_.ok() ? result_.Rows : Tarir::TableRows(); }

TankGeometry::Tank TankShapeDialog::TankInput() const
{
    TankGeometry::Tank t;
    t.Kind = Shape(std::clamp(CbShape->currentIndex(), 0, 3));
    // Copies just the fields that belong to the shape. Hidden fields keep their numbers for
    // switching back, and leaving them out here keeps a stale width or height from reaching the
    // calculation.
    switch (t.Kind) {
    case Shape::HorizontalCylinder:
        t.Diameter = SpDiameter->value();
        t.Length = SpLength->value();
        t.RoundedEnds = ChBoxRoundedEnds->checked();
        // An unmarked box counts as depth 0, while the disabled field keeps its number for the
        // next time it is marked.
        t.EndDepth = t.RoundedEnds ? SpEndDepth->value() : 0;
        break;
    case Shape::VerticalCylinder:
        t.Diameter = SpDiameter->value();
        t.Height = SpHeight->value();
        break;
    case Shape::Rectangular:
    case Shape::Elliptical:
        t.Length = SpLength->value();
        t.Width = SpWidth->value();
        t.Height = SpHeight->value();
        break;
    }
    t.Wall = SpWall->value();
    t.Tilt = SpTilt->value();
    return t;
}

TankGeometry::Sensor TankShapeDialog::SensorInput() const
{
    TankGeometry::Sensor s;
    s.Length = SpSensorLength->value();
    s.Offset = SpSensorOffset->value();
    s.Position = SpSensorPosition->value();
    return s;
}

void TankShapeDialog::retranslateUi()
{
    setTitle(tr("Таблица по форме бака"));
    CbShape->setItemText(0, tr("Горизонтальный цилиндр"));
    CbShape->setItemText(1, tr("Вертикальный цилиндр"));
    CbShape->setItemText(2, tr("Прямоугольный"));
    CbShape->setItemText(3, tr("Эллиптический"));
    groups_[0]->setTitle(tr("Бак"));
    groups_[1]->setTitle(tr("Датчик"));
    groups_[2]->setTitle(tr("Строки таблицы"));
    groups_[3]->setTitle(tr("Вид бака"));
    groups_[4]->setTitle(tr("Замеры"));
    groups_[5]->setTitle(tr("Таблица"));
    lbDimension_[0]->setText(tr("Диаметр, мм"));
    lbDimension_[1]->setText(tr("Длина, мм"));
    lbDimension_[2]->setText(tr("Ширина, мм"));
    lbDimension_[3]->setText(tr("Высота, мм"));
    lbDimension_[4]->setText(tr("Толщина стенки, мм"));
    lbDimension_[5]->setText(tr("Глубина днища, мм"));
    ChBoxRoundedEnds->setCaption(tr("Скруглённые днища"));
    auto set = [this](const char *name, const QString &text) {
        // A name with no matching label is skipped silently, so a misspelt one shows up as an
        // empty label.
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name))) l->setText(text);
    };
    set("LbSensorLength", tr("Длина измерения, мм"));
    set("LbSensorOffset", tr("Отступ от дна, мм"));
    set("LbSensorPosition", tr("Смещение от центра, мм"));
    set("LbRows", tr("Строк"));
    SpSensorLength->setToolTip(tr("0: на всю внутреннюю высоту бака"));
    SpSensorPosition->setToolTip(tr("Вдоль наклона, к поднятому концу; важно только в наклонённом баке"));
    ChBoxByHeight->setCaption(tr("по высоте"));
    ChBoxByVolume->setCaption(tr("по объёму"));
    ChBoxFit->setCaption(tr("Подогнать к замерам"));
    GridRows->setHorizontalHeaderLabels({tr("№"), tr("Объем, л"), tr("Знач. ДУТ")});
    GridFit->setHorizontalHeaderLabels({tr("Знач."), tr("Замер, л"), tr("Расчёт, л"), tr("Ошибка, л")});
    MBtnCancel->setCaption(tr("Отменить"));
    MBtnApply->setCaption(tr("Применить"));
    // The tilt label, the hint, the summary and the fit text are composed in these two calls from
    // translated pieces, so a language change has to run them again.
    ShowShapeFields();
    Recompute();
}

void TankShapeDialog::ShowShapeFields()
{
    const Shape kind = Shape(std::clamp(CbShape->currentIndex(), 0, 3));
    const bool cylinder = kind == Shape::HorizontalCylinder || kind == Shape::VerticalCylinder;
    // Hides the field together with its label and closes the gap in the form; the value in the
    // hidden field is kept.
    tankForm_->setRowVisible(SpDiameter, cylinder);
    tankForm_->setRowVisible(SpLength, kind != Shape::VerticalCylinder);
    tankForm_->setRowVisible(SpWidth, !cylinder);
    tankForm_->setRowVisible(SpHeight, kind != Shape::HorizontalCylinder);
    tankForm_->setRowVisible(ChBoxRoundedEnds, kind == Shape::HorizontalCylinder);
    tankForm_->setRowVisible(SpEndDepth, kind == Shape::HorizontalCylinder);
    SpEndDepth->setEnabled(ChBoxRoundedEnds->checked());
    lbDimension_[5]->setEnabled(ChBoxRoundedEnds->checked());
    lbTilt_->setText(kind == Shape::VerticalCylinder ? tr("Наклон по диаметру, мм") : tr("Наклон по длине, мм"));
    QStringList hint{tr("Размеры наружные: стенка вычитается с каждой стороны.")};
    if (kind == Shape::HorizontalCylinder && ChBoxRoundedEnds->checked()) hint << tr("Длина — цилиндрической части, без днищ.");
    hint << (kind == Shape::VerticalCylinder ? tr("Наклон — на сколько один край днища выше другого.")
                                             : tr("Наклон — на сколько один конец бака выше другого."));
    lbHint_->setText(hint.join(QLatin1Char(' ')));
}

void TankShapeDialog::Recompute()
{
    // Filling the fields emits their change signals one at a time; without this each of them would
    // compute a table from half old and half new inputs.
    if (loading_) return;
    const TankGeometry::Tank tank = TankInput();
    const TankGeometry::Sensor sensor = SensorInput();
    const auto spacing = ChBoxByVolume->checked() ? TankGeometry::Spacing::ByVolume : TankGeometry::Spacing::ByHeight;
    tankFault_ = TankGeometry::CheckTank(tank, sensor);
    // tankFault_ keeps just the fault of the tank or sensor, while error may also take the fit's.
    // ShowFit needs the difference to tell a tank that is not entered yet from a fit that failed.
    QString error = tankFault_;
    fit_ = TankGeometry::Fit();
    double factor = 1;
    if (error.isEmpty() && !measured_.isEmpty()) {
        // Done even with the fit box unmarked, so ShowFit can name the factor a fit would take. A
        // failed fit stops the table only when the box is marked; otherwise the factor stays 1.
        fit_ = TankGeometry::ScaleToMeasured(tank, sensor, scale_, measured_);
        if (ChBoxFit->checked()) {
            if (fit_.ok())
                factor = fit_.Factor;
            else
                error = fit_.Error;
        }
    }
    if (error.isEmpty()) {
        result_ = TankGeometry::MakeTable(tank, sensor, scale_, SpRows->value(), spacing, factor);
    } else {
        // Starts from a fresh result so that the dropped count and height range of the previous
        // table do not outlive it.
        result_ = TankGeometry::Result();
        result_.Error = error;
    }
    // From here on an unsuccessful result has no rows, so the grid and the curve go empty without
    // checks of their own.
    if (!result_.ok()) result_.Rows.clear();

    // The preview, the selected row kept where it still is.
    const int selected = GridRows->currentRow();
    {
        // Rebuilding the rows and restoring the selection would fire itemSelectionChanged and call
        // ShowFuel on a half-filled grid. ShowFuel runs once at the end instead.
        const QSignalBlocker block(GridRows);
        GridRows->clearContents();
        GridRows->setRowCount(int(result_.Rows.size()));
        for (int i = 0; i < result_.Rows.size(); ++i) {
            GridRows->setItem(i, 0, cell(QString::number(i + 1)));
            GridRows->setItem(i, 1, cell(result_.Rows[i].Volume));
            GridRows->setItem(i, 2, cell(result_.Rows[i].Value));
        }
        // The selection is kept by row number, not by value. If row 15 was current and the new
        // table has 10 rows, the current cell is cleared.
        if (selected >= 0 && selected < GridRows->rowCount())
            GridRows->selectRow(selected);
        else
            GridRows->setCurrentCell(-1, -1);
    }
    Curve->SetRows(result_.Rows);
    MBtnApply->setEnabled(result_.ok() && !result_.Rows.isEmpty());

    // Rounds to a tenth of a millimetre, so leftovers of binary arithmetic do not show: 994.04
    // becomes 9940 / 10 = 994.
    const double inner = std::round(TankGeometry::InnerHeight(tank) * 10) / 10;
    LbInner->setText(tankFault_.isEmpty()
                         ? tr("Внутри: высота %1 мм, объём %2 л").arg(mm(inner), litres(TankGeometry::FullVolume(tank)))
                         : QString());
    ShapeView->SetTank(tank, sensor);
    ShowFit();
    ShowSummary();
    ShowFuel();
}

void TankShapeDialog::ShowSummary()
{
    if (!result_.ok() || result_.Rows.isEmpty()) {
        SetLabelColor(LbSummary, kErrorText);
        // A result can be free of errors and still have no rows; it then carries no message, so a
        // general one stands in.
        LbSummary->setText(result_.ok() ? tr("Таблица не построена") : result_.Error);
        return;
    }
    SetLabelColor(LbSummary, Style::clText);
    QString text = tr("Строк: %1, объём %2 л, контрольная сумма %3")
                       .arg(result_.Rows.size())
                       .arg(result_.Rows.last().Volume, Tarir::ChecksumText(Tarir::TableChecksum(result_.Rows)));
    if (result_.Dropped > 0)
        text += QLatin1Char('\n') + tr("Строк совпало после округления и не вошло: %1").arg(result_.Dropped);
    LbSummary->setText(text);
}

void TankShapeDialog::ShowFit()
{
    const bool on = ChBoxFit->checked();
    GridFit->clearContents();
    if (measured_.isEmpty()) {
        GridFit->setRowCount(0);
        LbFit->setText(tr("Замеров нет: в таблице страницы нет строк с объёмом и значением."));
        SetLabelColor(LbFit, Style::clTitleText);
        return;
    }
    if (!fit_.ok() || fit_.Points.isEmpty()) {
        GridFit->setRowCount(0);
        // With a faulty tank the fit was not attempted, so there is no fit error to show. The
        // points are just counted, in the neutral colour; a fit that was tried and failed shows
        // its message in red.
        const bool tankBad = !tankFault_.isEmpty();
        LbFit->setText(tankBad ? tr("Замеров: %1. Сравнить их не с чем, пока не задан бак.").arg(measured_.size())
                               : fit_.Error);
        SetLabelColor(LbFit, tankBad ? Style::clTitleText : kErrorText);
        return;
    }
    // Fitted: the points against the table that is taken; off: against the geometric
    // table, with the factor the fit would take.
    const double k = on ? 1.0 : 1.0 / (fit_.Factor != 0 ? fit_.Factor : 1.0);
    double worst = 0;
    GridFit->setRowCount(int(fit_.Points.size()));
    for (int i = 0; i < fit_.Points.size(); ++i) {
        const TankGeometry::PointFit &pt = fit_.Points[i];
        const double fitted = pt.Fitted * k;
        // Positive where more was poured than the table says. The largest error below is taken by
        // size, whatever its sign.
        const double err = pt.Measured - fitted;
        worst = std::max(worst, std::fabs(err));
        GridFit->setItem(i, 0, cell(QString::number(pt.Value)));
        GridFit->setItem(i, 1, cell(litres(pt.Measured)));
        GridFit->setItem(i, 2, cell(litres(fitted)));
        // Errors smaller than 0.05 round to zero at the one decimal shown, so the red starts where
        // a difference becomes visible.
        GridFit->setItem(i, 3, cell(litres(err), std::fabs(err) >= 0.05 ? kErrorText : QColor()));
    }
    const QString factor = QString::number(fit_.Factor, 'f', 4);
    LbFit->setText(on ? tr("Коэффициент %1, наибольшая ошибка %2 л").arg(factor, litres(worst))
                      : tr("Без подгонки: наибольшая ошибка %1 л (подгонка взяла бы коэффициент %2)")
                            .arg(litres(worst), factor));
    SetLabelColor(LbFit, Style::clText);
}

void TankShapeDialog::ShowFuel()
{
    const TankGeometry::Tank tank = TankInput();
    const TankGeometry::Sensor sensor = SensorInput();
    const int row = GridRows->currentRow();
    const QList<QTableWidgetItem *> chosen = GridRows->selectedItems();
    // Asks for a selected item as well as a current row, because a table can have a current cell
    // with nothing selected. Recompute replaces rows and result_ together, which keeps the row
    // number valid as an index.
    if (result_.ok() && row >= 0 && row < result_.Rows.size() && !chosen.isEmpty()) {
        ShapeView->SetFuelHeight(heightAtValue(tank, sensor, scale_, result_.Rows[row].Value.toDouble(),
                                               result_.HeightLow, result_.HeightHigh));
        return;
    }
    const double inner = TankGeometry::InnerHeight(tank);
    // With no row chosen the tank is drawn half full as an illustration. If the walls leave no
    // inner height, -1 turns the fuel off.
    ShapeView->SetFuelHeight(inner > 0 ? inner / 2 : -1);
}

// ---------------------------------------------------------------- the inputs kept

namespace {
const QString kGroup = QStringLiteral("TankShape");
}

void TankShapeDialog::LoadInputs()
{
    loading_ = true;
    QSettings ini(FormIni::DefaultFile(), QSettings::IniFormat);
    ini.beginGroup(kGroup);
    auto value = [&ini](QDoubleSpinBox *s, const char *key, double def) {
        bool ok = false;
        const double v = ini.value(QString::fromLatin1(key)).toDouble(&ok);
        // A missing or unreadable entry falls back to the default, and so does "nan" or "inf",
        // which Qt parses as a number. Anything else is brought into the field's range by
        // setValue.
        s->setValue(ok && std::isfinite(v) ? v : def);
    };
    const auto shape = TankGeometry::ShapeByName(ini.value(QStringLiteral("Shape")).toString());
    // An unknown or missing shape name selects the horizontal cylinder.
    CbShape->setCurrentIndex(int(shape.value_or(Shape::HorizontalCylinder)));
    value(SpDiameter, "Diameter", 1000);
    value(SpLength, "Length", 2000);
    value(SpWidth, "Width", 1000);
    value(SpHeight, "Height", 1000);
    value(SpWall, "Wall", 3);
    ChBoxRoundedEnds->setChecked(ini.value(QStringLiteral("RoundedEnds")).toBool());
    value(SpEndDepth, "EndDepth", 250);
    value(SpTilt, "Tilt", 0);
    value(SpSensorLength, "SensorLength", 0);
    value(SpSensorOffset, "SensorOffset", 0);
    value(SpSensorPosition, "SensorPosition", 0);
    bool ok = false;
    const int rows = ini.value(QStringLiteral("Rows")).toInt(&ok);
    // The field's range limits a stored number: 1 becomes 2, and one above Tarir::kMaxRows becomes
    // that maximum.
    SpRows->setValue(ok ? rows : 20);
    // Any text other than "volume" means spacing by height, a missing entry included. Both boxes
    // are then set, so exactly one of the pair is marked.
    const bool byVolume = ini.value(QStringLiteral("Spacing")).toString() == QLatin1String("volume");
    ChBoxByHeight->setChecked(!byVolume);
    ChBoxByVolume->setChecked(byVolume);
    ChBoxFit->setChecked(ini.value(QStringLiteral("Fit")).toBool());
    loading_ = false;
}

void TankShapeDialog::SaveInputs() const
{
    QSettings ini(FormIni::DefaultFile(), QSettings::IniFormat);
    ini.beginGroup(kGroup);
    // Stored by name, so the file stays readable if the order of the shapes in the list changes.
    ini.setValue(QStringLiteral("Shape"), QString::fromLatin1(TankGeometry::ShapeName(TankInput().Kind)));
    // Takes the fields themselves and not TankInput, which leaves out those of other shapes; the
    // hidden numbers thus survive to the next opening. The keys must match those in LoadInputs.
    const std::pair<const char *, const QDoubleSpinBox *> numbers[] = {
        {"Diameter", SpDiameter}, {"Length", SpLength},       {"Width", SpWidth},
        {"Height", SpHeight},     {"Wall", SpWall},           {"EndDepth", SpEndDepth},
        {"Tilt", SpTilt},         {"SensorLength", SpSensorLength}, {"SensorOffset", SpSensorOffset},
        {"SensorPosition", SpSensorPosition},
    };
    for (const auto &[key, field] : numbers) ini.setValue(QString::fromLatin1(key), field->value());
    ini.setValue(QStringLiteral("RoundedEnds"), ChBoxRoundedEnds->checked());
    ini.setValue(QStringLiteral("Rows"), SpRows->value());
    ini.setValue(QStringLiteral("Spacing"), ChBoxByVolume->checked() ? QStringLiteral("volume") : QStringLiteral("height"));
    // Kept only where there was something to fit to.
    if (!measured_.isEmpty()) ini.setValue(QStringLiteral("Fit"), ChBoxFit->checked());
    ini.endGroup();
    ini.sync();
}

// Qt's accept() and reject() both end here, so the inputs are kept after a cancel as well. They
// are saved before the base class closes the dialog.
void TankShapeDialog::done(int r)
{
    SaveInputs();
    BorderlessDialog::done(r);
}
