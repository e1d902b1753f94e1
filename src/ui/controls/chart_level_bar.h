#pragma once
// The level of the Tarir page as a chart: one bar of 0..100 % on a fixed axis, green
// when the level is stable and red when not (the caller picks the colour). Drawn by
// our own chart (plot_chart.h); the bar is replaced in place at every reading.

#include "controls/plot_chart.h"

#include <QColor>

class ChartLevelBar : public PlotChart {
    Q_OBJECT

public:
    explicit ChartLevelBar(QWidget *parent = nullptr);

    // Shows one bar of `value` percent in `color`, replacing the bar shown before.
    void setBar(double value, const QColor &color);
    // No bar: no level is known.
    void clear();

    bool hasBar() const { return hasBar_; }
    double value() const { return hasBar_ ? value_ : 0.0; }
    QColor barColor() const { return hasBar_ ? color_ : QColor(); }

    QSize sizeHint() const override { return {110, 220}; }

private:
    bool hasBar_ = false;
    double value_ = 0;
    QColor color_;
};
