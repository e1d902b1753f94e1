// The Tarir page's level chart; see chart_level_bar.h.
#include "controls/chart_level_bar.h"

#include "controls/style.h"

ChartLevelBar::ChartLevelBar(QWidget *parent) : PlotChart(parent)
{
    Plot::Frame &f = frame();
    f.background = QColor();  // the group's colour shows through
    f.antialias = false;
    f.margins = QMargins(2, 4, 2, 2);
    f.labelFont = Style::font(11);
    f.y.min = 0;
    f.y.max = 100;
    f.y.setTicks(20);
    // One place for the bar along the bottom, without labels or grid.
    f.x.min = 0;
    f.x.max = 1;
    f.x.labels = false;
    f.x.grid = false;
}

void ChartLevelBar::setBar(double value, const QColor &color)
{
    hasBar_ = true;
    value_ = qBound(0.0, value, 100.0);
    color_ = color;
    Plot::Series bar;
    bar.kind = Plot::Kind::Bars;
    bar.points = {QPointF(0.5, value_)};
    bar.barWidth = 0.8;
    bar.brush = color;
    bar.pen = QPen(color.darker(115), 0);
    frame().series = {bar};
    update();
}

void ChartLevelBar::clear()
{
    if (!hasBar_) return;
    hasBar_ = false;
    frame().series.clear();
    update();
}
