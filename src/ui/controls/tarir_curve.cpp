// The volume table's curve; see tarir_curve.h.
#include "controls/tarir_curve.h"

#include "controls/style.h"
#include "uresstr.h"

#include <QChart>
#include <QEvent>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor kCurve{40, 90, 200};
const QColor kBad{230, 30, 30};
const QColor kLive{0, 150, 0};

QValueAxis *makeAxis()
{
    auto *a = new QValueAxis;
    a->setTitleFont(Style::font(12, true));
    a->setLabelsFont(Style::font(11));
    a->setLabelFormat(QStringLiteral("%d"));
    return a;
}

// A tick step of 1, 2 or 5 times a power of ten that gives about `ticks` intervals.
double niceStep(double span, int ticks)
{
    const double raw = span / ticks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10 * mag;
}

} // namespace

TarirCurve::TarirCurve(QWidget *parent)
    : QChartView(parent), curve_(new QLineSeries), dots_(new QScatterSeries), liveLine_(new QLineSeries),
      liveDot_(new QScatterSeries), x_(makeAxis()), y_(makeAxis())
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 8, 4));
    chart->setBackgroundRoundness(0);
    chart->addAxis(x_, Qt::AlignBottom);
    chart->addAxis(y_, Qt::AlignLeft);

    QPen pen(kCurve);
    pen.setWidth(2);
    curve_->setPen(pen);
    dots_->setMarkerSize(7);
    dots_->setColor(kCurve);
    dots_->setBorderColor(kCurve);
    QPen live(kLive);
    live.setWidth(2);
    live.setStyle(Qt::DashLine);
    liveLine_->setPen(live);
    liveDot_->setMarkerSize(11);
    liveDot_->setColor(kLive);
    liveDot_->setBorderColor(Qt::white);
    for (QXYSeries *s : std::initializer_list<QXYSeries *>{curve_, dots_, liveLine_, liveDot_}) {
        chart->addSeries(s);
        s->attachAxis(x_);
        s->attachAxis(y_);
    }
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setInteractive(false);
    setFrameShape(QFrame::NoFrame);
    SetRows({});
    Retext();
}

void TarirCurve::Retext()
{
    // The grid's column titles.
    x_->setTitleText(msg_tar_sensor());
    y_->setTitleText(msg_tar_value());
}

void TarirCurve::resizeEvent(QResizeEvent *e)
{
    QChartView::resizeEvent(e);
    UpdateAxes();  // the room for the value labels changed
}

void TarirCurve::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) Retext();
    QChartView::changeEvent(e);
}

void TarirCurve::SetRows(const Tarir::TableRows &rows)
{
    points_.clear();
    badPairs_.clear();
    QList<int> rowOfPoint;
    for (int i = 0; i < rows.size(); ++i) {
        quint16 vol = 0, val = 0;
        if (Tarir::ParseCell(rows[i].Volume, &vol) != Tarir::CellFault::None
            || Tarir::ParseCell(rows[i].Value, &val) != Tarir::CellFault::None)
            continue;
        points_.append(QPointF(val, vol));
        rowOfPoint.append(i);
    }
    curve_->replace(points_);
    dots_->replace(points_);

    for (QLineSeries *s : red_) {
        chart()->removeSeries(s);
        delete s;
    }
    red_.clear();
    for (int k = 1; k < points_.size(); ++k) {
        const QPointF &a = points_[k - 1], &b = points_[k];
        // Only neighbouring rows make a pair; a row left out breaks the chain.
        if (rowOfPoint[k] != rowOfPoint[k - 1] + 1) continue;
        if (b.x() > a.x() && b.y() > a.y()) continue;
        badPairs_.append(rowOfPoint[k]);
        auto *s = new QLineSeries;
        QPen pen(kBad);
        pen.setWidth(3);
        s->setPen(pen);
        s->append(a);
        s->append(b);
        chart()->addSeries(s);
        s->attachAxis(x_);
        s->attachAxis(y_);
        red_.append(s);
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
    if (x1 - x0 < 10) x1 = x0 + 10;
    if (y1 - y0 < 10) y1 = y0 + 10;
    // As many value labels along the bottom as stand whole side by side: four-digit
    // values in a narrow chart take fewer, wider steps.
    const QFontMetrics fm(x_->labelsFont());
    const int label = fm.horizontalAdvance(QString::number(qint64(std::max(std::abs(x0), std::abs(x1))))) + 14;
    const double plot = chart()->plotArea().width() > 0 ? chart()->plotArea().width() : width() - 70;
    const int across = std::clamp(int(plot / label) - 1, 2, 5);
    const double sx = niceStep(x1 - x0, across), sy = niceStep(y1 - y0, 5);
    x0 = std::floor(x0 / sx) * sx;
    x1 = std::ceil(x1 / sx) * sx;
    y1 = std::ceil(y1 / sy) * sy;
    x_->setRange(x0, x1);
    y_->setRange(y0, y1);
    x_->setTickCount(int(std::lround((x1 - x0) / sx)) + 1);
    y_->setTickCount(int(std::lround((y1 - y0) / sy)) + 1);
}

void TarirCurve::UpdateLive()
{
    liveVolume_.reset();
    liveLine_->clear();
    liveDot_->clear();
    if (!live_) return;
    const double v = *live_;
    liveLine_->append(v, y_->min());
    liveLine_->append(v, y_->max());
    // The volume for the live value: along the curve, between the two rows around it,
    // while the curve rises there.
    for (int k = 1; k < points_.size(); ++k) {
        const QPointF &a = points_[k - 1], &b = points_[k];
        if (b.x() <= a.x() || v < a.x() || v > b.x()) continue;
        liveVolume_ = a.y() + (b.y() - a.y()) * (v - a.x()) / (b.x() - a.x());
        break;
    }
    if (!liveVolume_ && points_.size() == 1 && v == points_[0].x()) liveVolume_ = points_[0].y();
    if (liveVolume_) liveDot_->append(v, *liveVolume_);
}
