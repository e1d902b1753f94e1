// Our own chart on QPainter; see plot_chart.h.
#include "controls/plot_chart.h"

#include "controls/style.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Plot {

// Rounds span / intervals up to the next 1, 2, 5 or 10 times its power of ten, so the span holds
// no more than the wanted steps. For span 37 and 5 intervals the raw step is 7.4, its power of ten
// 1, and the result 10.
double NiceStep(double span, int intervals)
{
    // Written as a negation so that NaN also ends here, before the logarithm.
    if (!(span > 0) || intervals < 1) return 1;
    const double raw = span / intervals;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    // The small tolerance keeps a raw step that rounding left a hair above 2 from jumping to 5.
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * mag * (1 + 1e-9)) return m * mag;
    return 10 * mag;
}

QString TickLabel(double v, double step)
{
    int decimals = 0;
    // Step 0.5 gives 1 decimal and 0.02 gives 2, with a limit of 6; the 1e-9 keeps an exact power
    // such as 0.01 from gaining a decimal through rounding.
    if (step > 0 && step < 1) decimals = std::min(6, int(std::ceil(-std::log10(step) - 1e-9)));
    if (std::abs(v) < step * 1e-6) v = 0;  // no "-0"
    return QString::number(v, 'f', decimals);
}

// For 3..47 with 5 intervals the raw step 8.8 becomes 10, so the axis runs 0..50 with ticks at 0,
// 10 up to 50. Swapped limits are accepted, and equal ones are widened by one unit: 5..5 is
// treated as 5..6.
double Axis::setNiceRange(double lo, double hi, int intervals, double minStep)
{
    if (hi < lo) std::swap(lo, hi);
    if (hi - lo <= 0) hi = lo + 1;
    const double step = std::max(NiceStep(hi - lo, intervals), minStep);
    // The 1e-9 keeps a limit that already lies on a step where it is: 0.3 / 0.1 comes out just
    // under 3 and would otherwise floor to 2, adding an empty step below.
    min = std::floor(lo / step + 1e-9) * step;
    max = std::ceil(hi / step - 1e-9) * step;
    setTicks(step);
    return step;
}

// Needs min and max set first. The old ticks go even when the step or the range is unusable, which
// leaves the axis without ticks.
void Axis::setTicks(double step, double origin)
{
    ticks.clear();
    if (!(step > 0) || max < min) return;
    // The index of the first tick at or above min: with min 3, step 5 and origin 0 it is 1, the
    // tick at 5; with origin 1 the tick is at 6.
    const double k0 = std::ceil((min - origin) / step - 1e-9);
    for (double k = k0;; ++k) {
        // Computed from the index instead of adding step each time, so rounding errors do not pile
        // up along the axis.
        const double v = origin + k * step;
        // The size check ends the loop at 1001 ticks when the step is tiny against the range.
        if (v > max + step * 1e-9 || ticks.size() > 1000) break;
        ticks.append(v);
    }
}

QString Axis::label(double v) const
{
    if (format) return format(v);
    // The step is read back from the first two ticks; with fewer than two it is taken as 1, which
    // means no decimals.
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    return TickLabel(v, step);
}

Frame::Frame() : labelFont(Style::font(11)), titleFont(Style::font(12, true)) {}

// Measures the labels of the present ticks, so ticks and format must be set before the layout is
// asked for. The title counts with its height, not its width, because paint() turns it upright.
int Frame::leftRoom() const
{
    double room = margins.left();
    if (!y.title.isEmpty()) room += QFontMetricsF(titleFont).height() + 4;
    if (y.labels) {
        const QFontMetricsF fm(labelFont);
        double widest = 0;
        for (double t : y.ticks) widest = std::max(widest, fm.horizontalAdvance(y.label(t)));
        // paint() ends the labels 5 pixels left of the plot area; the sixth pixel is spare.
        room += widest + 6;
    }
    return std::max(minLeftRoom, int(std::ceil(room)));
}

QRectF Frame::plotArea(const QRectF &outer) const
{
    const QFontMetricsF fl(labelFont), ft(titleFont);
    const double left = leftRoom();
    double top = margins.top(), right = margins.right(), bottom = margins.bottom();
    // Half a label above the top tick, and below the bottom one when no labels run
    // along the bottom.
    if (y.labels && !y.ticks.isEmpty()) {
        top += fl.height() / 2;
        if (!x.labels) bottom += fl.height() / 2;
    }
    if (x.labels) {
        // The same 3 pixels that paint() leaves between the bottom axis and its labels.
        bottom += fl.height() + 3;
        // The last label stands whole at the right edge.
        if (!x.ticks.isEmpty()) right = std::max(right, fl.horizontalAdvance(x.label(x.ticks.last())) / 2 + 1);
    }
    if (!x.title.isEmpty()) bottom += ft.height() + 2;
    // An outer rectangle smaller than the labels gives a size of zero, not a negative one; paint()
    // then stops after the background.
    return QRectF(outer.left() + left, outer.top() + top, std::max(0.0, outer.width() - left - right),
                  std::max(0.0, outer.height() - top - bottom));
}

// With an axis of 0..10 and a plot starting at pixel 50 and 200 wide, 2.5 lands at 100. Values
// outside the axis land outside the plot, and an empty range puts everything on the left edge.
double Frame::xPixel(const QRectF &plot, double v) const
{
    const double span = x.max - x.min;
    return plot.left() + (span > 0 ? (v - x.min) / span * plot.width() : 0);
}

// Pixels grow downwards and values upwards, so the offset is taken from the bottom edge.
double Frame::yPixel(const QRectF &plot, double v) const
{
    const double span = y.max - y.min;
    return plot.bottom() - (span > 0 ? (v - y.min) / span * plot.height() : 0);
}

// The inverse of xPixel, not clamped: a pixel beside the plot gives a value beyond the axis.
double Frame::xValue(const QRectF &plot, double px) const
{
    return plot.width() > 0 ? x.min + (px - plot.left()) / plot.width() * (x.max - x.min) : x.min;
}

namespace {

QPointF toPixel(const Frame &f, const QRectF &plot, const QPointF &v)
{
    return {f.xPixel(plot, v.x()), f.yPixel(plot, v.y())};
}

void drawSeries(QPainter &p, const Frame &f, const QRectF &plot, const Series &s)
{
    switch (s.kind) {
    case Kind::Line: {
        if (s.points.size() < 2) break;
        QPolygonF line;
        for (const QPointF &v : s.points) line << toPixel(f, plot, v);
        p.setBrush(Qt::NoBrush);
        if (s.segmentPens.isEmpty()) {
            p.setPen(s.pen);
            p.drawPolyline(line);
            break;
        }
        // The segments of the series' own pen as runs, then each one of its own.
        p.setPen(s.pen);
        int start = 0;
        // Segment k joins points k - 1 and k. With 5 points and an own pen on segment 2, the runs
        // are points 0..1 and 2..4; the pass at k == size closes the last run.
        for (int k = 1; k <= line.size(); ++k) {
            if (k < line.size() && !s.segmentPens.contains(k)) continue;
            // A run of a single point, as between two neighbouring segments with own pens, has no
            // line to draw.
            if (k - 1 > start) p.drawPolyline(line.constData() + start, k - start);
            start = k;
        }
        // Drawn after the runs, so these segments lie on top where they meet them.
        for (auto it = s.segmentPens.cbegin(); it != s.segmentPens.cend(); ++it) {
            const int k = it.key();
            // Keys that name no segment, such as 0 or one past the last point, are ignored.
            if (k < 1 || k >= line.size()) continue;
            p.setPen(it.value());
            p.drawLine(line[k - 1], line[k]);
        }
        break;
    }
    case Kind::Points:
        p.setPen(s.pen);
        p.setBrush(s.brush);
        for (const QPointF &v : s.points)
            p.drawEllipse(toPixel(f, plot, v), s.markerSize / 2, s.markerSize / 2);
        break;
    case Kind::Bars: {
        // Bars are drawn with hard edges; the hint is put back below for the series that follow.
        const bool aa = p.testRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::Antialiasing, false);
        // Bars stand on zero, or on the axis end nearest to it: on 10..50 they start at 10, on
        // -5..5 at 0 with negative ones hanging down. The clamp requires min not above max.
        const double base = std::clamp(0.0, f.y.min, f.y.max);
        for (const QPointF &v : s.points) {
            const double x0 = f.xPixel(plot, v.x() - s.barWidth / 2), x1 = f.xPixel(plot, v.x() + s.barWidth / 2);
            const double yTop = f.yPixel(plot, std::clamp(v.y(), f.y.min, f.y.max)), yBase = f.yPixel(plot, base);
            const QRectF bar = QRectF(QPointF(x0, std::min(yTop, yBase)), QPointF(x1, std::max(yTop, yBase)));
            p.fillRect(bar, s.brush);
            if (s.pen.style() != Qt::NoPen) {
                p.setPen(s.pen);
                p.setBrush(Qt::NoBrush);
                // A one-pixel outline covers one column more than the rectangle's width, so the
                // width is cut by one to stay on the bar.
                p.drawRect(bar.adjusted(0, 0, -1, 0));
            }
        }
        p.setRenderHint(QPainter::Antialiasing, aa);
        break;
    }
    }
}

}  // namespace

// Works from the back to the front: background, grid, axes, texts, series, content, markers. The
// texts come before the clip to the plot area, which would cut them off. The painter's state is
// restored on both ways out.
void Frame::paint(QPainter &p, const QRectF &outer) const
{
    p.save();
    if (background.isValid()) p.fillRect(outer, background);
    const QRectF plot = plotArea(outer);
    if (plot.width() < 2 || plot.height() < 2) {
        p.restore();
        return;
    }
    const QFontMetricsF fl(labelFont), ft(titleFont);

    // Grid and axis lines on whole pixels, without smoothing.
    p.setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 is one pixel wide whatever the painter's scale.
    p.setPen(QPen(gridColor, 0));
    if (y.grid)
        for (double t : y.ticks) {
            const int py = int(std::lround(yPixel(plot, t)));
            p.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        }
    if (x.grid)
        for (double t : x.ticks) {
            const int px = int(std::lround(xPixel(plot, t)));
            p.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        }
    p.setPen(QPen(axisColor, 0));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));

    // Tick labels and titles.
    p.setFont(labelFont);
    p.setPen(labelColor);
    const double lh = fl.height();
    if (y.labels)
        for (double t : y.ticks) {
            const double py = yPixel(plot, t);
            p.drawText(QRectF(outer.left(), py - lh / 2, plot.left() - outer.left() - 5, lh),
                       Qt::AlignRight | Qt::AlignVCenter, y.label(t));
        }
    if (x.labels)
        for (double t : x.ticks) {
            const QString text = x.label(t);
            const double w = fl.horizontalAdvance(text) + 2;
            p.drawText(QRectF(xPixel(plot, t) - w / 2, plot.bottom() + 3, w, lh), Qt::AlignCenter, text);
        }
    p.setFont(titleFont);
    p.setPen(titleColor);
    if (!x.title.isEmpty()) {
        const double top = plot.bottom() + (x.labels ? lh + 3 : 0) + 2;
        p.drawText(QRectF(plot.left(), top, plot.width(), ft.height()), Qt::AlignCenter, x.title);
    }
    if (!y.title.isEmpty()) {
        p.save();
        // The origin moves to the title's centre before the turn, so the box below is laid out
        // around zero and the text reads upwards.
        p.translate(outer.left() + margins.left() + ft.height() / 2, plot.center().y());
        p.rotate(-90);
        // At least the title's own width, so a title longer than the plot is high is not cut by
        // its box.
        const double w = std::max(plot.height(), ft.horizontalAdvance(y.title) + 2);
        p.drawText(QRectF(-w / 2, -ft.height() / 2, w, ft.height()), Qt::AlignCenter, y.title);
        p.restore();
    }

    // The series, the caller's drawing and the markers inside the plot area.
    p.setClipRect(plot.adjusted(0, -1, 1, 0));
    p.setRenderHint(QPainter::Antialiasing, antialias);
    for (const Series &s : series) drawSeries(p, *this, plot, s);
    if (content) {
        // Shields the markers from any pen, clip or transform the callback leaves set.
        p.save();
        content(p, plot);
        p.restore();
    }
    for (const Marker &m : markers) {
        const double px = xPixel(plot, m.x);
        // The line on a whole pixel column, crisp; the dot smoothed.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(m.pen);
        // An odd pen width is centred on the middle of a pixel, an even one on its edge: at px
        // 120.7 a width of 1 gives 120.5, a width of 2 gives 120.
        const double column = std::floor(px) + (m.pen.width() % 2 ? 0.5 : 0.0);
        p.drawLine(QPointF(column, plot.top()), QPointF(column, plot.bottom()));
        p.setRenderHint(QPainter::Antialiasing, antialias);
        if (m.dotY) {
            p.setPen(m.dotPen);
            p.setBrush(m.dotBrush);
            p.drawEllipse(QPointF(px, yPixel(plot, *m.dotY)), m.dotSize / 2, m.dotSize / 2);
        }
        if (!m.text.isEmpty()) {
            p.setFont(labelFont);
            const QRectF box(px + 3, plot.top() + 1, fl.horizontalAdvance(m.text) + 4, lh);
            // The nearly opaque white keeps the note readable over the curves beneath it.
            p.fillRect(box, QColor(255, 255, 255, 210));
            p.setPen(m.pen.color());
            p.drawText(box, Qt::AlignCenter, m.text);
        }
    }
    p.restore();
}

}  // namespace Plot

PlotChart::PlotChart(QWidget *parent) : QWidget(parent) {}

// Titles that are not set are listed as empty strings; tick labels are not included.
QStringList PlotChart::chartTexts() const
{
    QStringList t{frame_.x.title, frame_.y.title};
    for (const Plot::Marker &m : frame_.markers) t << m.text;
    return t;
}

void PlotChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    frame_.paint(p, QRectF(contentsRect()));
}
