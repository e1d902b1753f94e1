// The volume table's curve; see tarir_curve.h.
#include "controls/tarir_curve.h"

#include "controls/style.h"
#include "uresstr.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

const QColor kCurve{40, 90, 200};
const QColor kBad{230, 30, 30};
const QColor kLive{0, 150, 0};

}  // namespace

TarirCurve::TarirCurve(QWidget *parent) : PlotChart(parent)
{
    // The white chart stands inside a band of the group's colour.
    setContentsMargins(9, 9, 9, 9);
    Plot::Frame &f = frame();
    f.labelFont = Style::font(11);
    f.titleFont = Style::font(12, true);
    // Whole values along both axes.
    f.x.format = [](double v) { return QString::number(qint64(std::llround(v))); };
    f.y.format = f.x.format;

    Plot::Series curve;
    curve.kind = Plot::Kind::Line;
    curve.pen = QPen(kCurve, 2);
    Plot::Series dots;
    dots.kind = Plot::Kind::Points;
    dots.markerSize = 7;
    dots.pen = QPen(kCurve, 1);
    dots.brush = kCurve;
    // The order matters: SetRows() reaches the curve as series[0] and the dots as series[1], so
    // both must exist before the SetRows() call below.
    f.series = {curve, dots};

    SetRows({});
    Retext();
}

void TarirCurve::Retext()
{
    // The grid's column titles.
    frame().x.title = msg_tar_sensor();
    frame().y.title = msg_tar_value();
    update();
}

void TarirCurve::resizeEvent(QResizeEvent *e)
{
    PlotChart::resizeEvent(e);
    UpdateAxes();  // the room for the value labels changed
}

void TarirCurve::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) Retext();
    PlotChart::changeEvent(e);
}

void TarirCurve::SetRows(const Tarir::TableRows &rows)
{
    points_.clear();
    badPairs_.clear();
    // Maps each drawn point back to its table row, because rows that do not parse leave no point.
    QList<int> rowOfPoint;
    for (int i = 0; i < rows.size(); ++i) {
        quint16 vol = 0, val = 0;
        if (Tarir::ParseCell(rows[i].Volume, &vol) != Tarir::CellFault::None
            || Tarir::ParseCell(rows[i].Value, &val) != Tarir::CellFault::None)
            continue;
        // The sensor value runs along x and the volume along y, the reverse of the column order in
        // the table.
        points_.append(QPointF(val, vol));
        rowOfPoint.append(i);
    }
    Plot::Series &curve = frame().series[0];
    curve.points = points_;
    curve.segmentPens.clear();
    frame().series[1].points = points_;

    for (int k = 1; k < points_.size(); ++k) {
        const QPointF &a = points_[k - 1], &b = points_[k];
        // Only neighbouring rows make a pair; a row left out breaks the chain.
        if (rowOfPoint[k] != rowOfPoint[k - 1] + 1) continue;
        // Both coordinates must strictly rise; an equal volume or value already makes the pair
        // bad.
        if (b.x() > a.x() && b.y() > a.y()) continue;
        // Two different indexes are stored: badPairs_ holds the table row, segmentPens the point
        // number. If row 1 does not parse, rows 0, 2 and 3 become points 0, 1 and 2; a bad pair of
        // rows 2 and 3 gives 3 here and key 2 below.
        badPairs_.append(rowOfPoint[k]);
        curve.segmentPens.insert(k, QPen(kBad, 3));
    }
    UpdateAxes();
    UpdateLive();
}

void TarirCurve::SetLiveValue(std::optional<quint32> value)
{
    if (value == live_) return;
    live_ = value;
    UpdateAxes();
    UpdateLive();
}

void TarirCurve::UpdateAxes()
{
    // Range shown for an empty table; a live value can still widen x.
    double x0 = 0, x1 = 100, y0 = 0, y1 = 100;
    if (!points_.isEmpty()) {
        const auto [minX, maxX] = std::minmax_element(points_.begin(), points_.end(),
                                                      [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        const auto [minY, maxY] = std::minmax_element(points_.begin(), points_.end(),
                                                      [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
        x0 = minX->x();
        x1 = maxX->x();
        y0 = 0;
        y1 = maxY->y();
        Q_UNUSED(minY);
    }
    if (live_) {
        x0 = std::min(x0, double(*live_));
        x1 = std::max(x1, double(*live_));
    }
    // Keeps a span of at least 10, so that a single row does not give NiceStep() a zero range: one
    // point at 500 yields 500 to 510.
    if (x1 - x0 < 10) x1 = x0 + 10;
    if (y1 - y0 < 10) y1 = y0 + 10;
    Plot::Frame &f = frame();
    const double sy = Plot::NiceStep(y1 - y0, 5);
    // Rounds the top up to a whole step: with a step of 20, a maximum of 87 becomes 100.
    y1 = std::ceil(y1 / sy) * sy;
    f.y.min = y0;
    f.y.max = y1;
    f.y.setTicks(sy);
    // As many value labels along the bottom as stand whole side by side: four-digit
    // values in a narrow chart take fewer, wider steps.
    const QFontMetrics fm(f.labelFont);
    // Width of the longer end label plus 14 pixels of spacing.
    const int label = fm.horizontalAdvance(QString::number(qint64(std::max(std::abs(x0), std::abs(x1))))) + 14;
    // Until the plot area has a width, it is estimated from the widget's own.
    const double plot = plotArea().width() > 0 ? plotArea().width() : width() - 70;
    // One label fewer than fits, held between 2 and 5. A 120-pixel plot with 40-pixel labels gives
    // 3 - 1 = 2; a 300-pixel plot gives 6, cut to 5.
    const int across = std::clamp(int(plot / label) - 1, 2, 5);
    const double sx = Plot::NiceStep(x1 - x0, across);
    f.x.min = std::floor(x0 / sx) * sx;
    f.x.max = std::ceil(x1 / sx) * sx;
    f.x.setTicks(sx);
    update();
}

void TarirCurve::UpdateLive()
{
    // The old volume and marker go first, so a live value that was withdrawn leaves nothing
    // behind.
    liveVolume_.reset();
    frame().markers.clear();
    update();
    if (!live_) return;
    const double v = *live_;
    // The volume for the live value: along the curve, between the two rows around it,
    // while the curve rises there.
    for (int k = 1; k < points_.size(); ++k) {
        const QPointF &a = points_[k - 1], &b = points_[k];
        // Skipping segments where x does not rise also keeps the division below from dividing by
        // zero. Where several segments cover the value, the first in row order wins.
        if (b.x() <= a.x() || v < a.x() || v > b.x()) continue;
        // Linear interpolation: between (100, 10) and (200, 30) a live value of 150 gives 10 + 20
        // * 50 / 100 = 20.
        liveVolume_ = a.y() + (b.y() - a.y()) * (v - a.x()) / (b.x() - a.x());
        break;
    }
    // A single row has no segment to interpolate on, so only an exact match gives a volume.
    if (!liveVolume_ && points_.size() == 1 && v == points_[0].x()) liveVolume_ = points_[0].y();
    Plot::Marker m;
    m.x = v;
    m.pen = QPen(kLive, 2, Qt::DashLine);
    m.dotY = liveVolume_;
    m.dotSize = 11;
    m.dotBrush = kLive;
    m.dotPen = QPen(Qt::white, 1);
    frame().markers = {m};
}
