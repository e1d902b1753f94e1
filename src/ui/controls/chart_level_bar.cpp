// The Tarir page's level chart; see chart_level_bar.h.
#include "controls/chart_level_bar.h"

#include "controls/style.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QValueAxis>

ChartLevelBar::ChartLevelBar(QWidget *parent) : QChartView(parent), series_(new QBarSeries)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(2, 4, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::NoAnimation);
    series_->setBarWidth(0.8);
    chart->addSeries(series_);
    auto *y = new QValueAxis;
    y->setRange(0, 100);
    y->setTickCount(6);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setLabelsFont(Style::font(11));
    auto *x = new QBarCategoryAxis;
    x->append(QStringLiteral(" "));
    x->setLabelsVisible(false);
    x->setGridLineVisible(false);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series_->attachAxis(y);
    series_->attachAxis(x);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing, false);
    setInteractive(false);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent"));
}

void ChartLevelBar::setBar(double value, const QColor &color)
{
    if (!set_) {
        set_ = new QBarSet(QString());
        set_->append(0);
        series_->append(set_);
    }
    set_->replace(0, qBound(0.0, value, 100.0));
    set_->setColor(color);
    set_->setBorderColor(color.darker(115));
}

void ChartLevelBar::clear()
{
    if (!set_) return;
    series_->remove(set_);  // deletes the set
    set_ = nullptr;
}

bool ChartLevelBar::hasBar() const { return set_ != nullptr; }
double ChartLevelBar::value() const { return set_ ? set_->at(0) : 0.0; }
QColor ChartLevelBar::barColor() const { return set_ ? set_->color() : QColor(); }
