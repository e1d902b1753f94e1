#pragma once
// Our own small chart, drawn with QPainter: a plot area between a value axis along the
// bottom and one on the left (tick labels, grid lines, the left title turned upright),
// and in it line series (a segment may have a pen of its own: the red pairs of the
// tarir curve), point series, bars, and vertical marker lines with a dot and a note.
//
// `Plot::Frame` is the drawing alone, into any painter and rectangle: the live chart
// draws several of them one under the other. `PlotChart` is a widget showing one;
// the tarir curve and the Tarir page's level bar are made of it.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace Plot {

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `intervals`.
double NiceStep(double span, int intervals);
// `v` with as many decimals as `step` needs ("0", "2.5", "0.25").
QString TickLabel(double v, double step);

struct Axis {
    double min = 0;
    double max = 1;
    QList<double> ticks;  // grid lines and labels, min..max
    QString title;        // none: no room is kept for it
    bool labels = true;   // tick labels drawn
    bool grid = true;     // grid lines at the ticks
    // The text of a tick; TickLabel(v, step between the ticks) when not set.
    std::function<QString(double)> format;

    // min..max at whole steps of NiceStep(hi - lo, intervals) around lo..hi, a tick
    // at every step, the step no finer than `minStep` (1 for whole values). Returns
    // the step.
    double setNiceRange(double lo, double hi, int intervals, double minStep = 0);
    // Ticks from min to max at every multiple of `step` (counted from `origin`).
    void setTicks(double step, double origin = 0);
    QString label(double v) const;
};

enum class Kind { Line, Points, Bars };

struct Series {
    Kind kind = Kind::Line;
    QList<QPointF> points;  // in axis units
    QPen pen;               // the line; the outline of points and bars
    QBrush brush;           // the fill of points and bars
    double markerSize = 7;  // points: diameter in pixels
    double barWidth = 0.8;  // bars: width in units of the bottom axis, centred on x
    // Lines: the segment from point k - 1 to point k drawn with its own pen.
    QHash<int, QPen> segmentPens;
};

struct Marker {
    double x = 0;
    QPen pen;                    // a vertical line over the plot area's height
    std::optional<double> dotY;  // a dot on the line at this value
    double dotSize = 11;
    QBrush dotBrush;
    QPen dotPen;
    QString text;                // a note beside the line's top
};

struct Frame {
    Axis x;  // along the bottom
    Axis y;  // on the left
    QList<Series> series;
    QList<Marker> markers;
    // Drawn after the series, clipped to the plot area (the live chart's decimated lines).
    std::function<void(QPainter &, const QRectF &plot)> content;

    QFont labelFont;
    QFont titleFont;
    QColor background{Qt::white};  // invalid: transparent
    QColor gridColor{224, 224, 224};
    QColor axisColor{176, 176, 176};
    QColor labelColor{64, 64, 64};
    QColor titleColor{64, 64, 64};
    QMargins margins{4, 4, 8, 4};
    // The left room (labels and title) at least this wide: frames drawn one under the
    // other keep one left edge.
    int minLeftRoom = 0;
    bool antialias = true;

    Frame();

    // The room the left axis's labels and title need.
    int leftRoom() const;
    // The plot area inside `outer`, after the labels and titles.
    QRectF plotArea(const QRectF &outer) const;
    // Pixel of a value in `plot`, and back.
    double xPixel(const QRectF &plot, double v) const;
    double yPixel(const QRectF &plot, double v) const;
    double xValue(const QRectF &plot, double px) const;

    void paint(QPainter &p, const QRectF &outer) const;
};

}  // namespace Plot

class PlotChart : public QWidget {
    Q_OBJECT
    // The texts it draws (axis titles, marker notes), for the language test.
    Q_PROPERTY(QStringList chartTexts READ chartTexts)

public:
    explicit PlotChart(QWidget *parent = nullptr);
    QStringList chartTexts() const;

    // What is drawn, inside the contents margins (the parent shows around them);
    // update() after a change.
    Plot::Frame &frame() { return frame_; }
    const Plot::Frame &frame() const { return frame_; }
    // The plot area in the widget's current size.
    QRectF plotArea() const { return frame_.plotArea(QRectF(contentsRect())); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Plot::Frame frame_;
};
