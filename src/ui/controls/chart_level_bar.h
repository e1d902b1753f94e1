#pragma once
// The level of the Tarir page as a chart: one bar of 0..100 % on a fixed axis, green
// when the level is stable and red when not (the caller picks the colour). Drawn with
// Qt Charts; the bar is replaced in place at every reading.

#include <QChartView>
#include <QColor>

class QBarSeries;
class QBarSet;

class ChartLevelBar : public QChartView {
    Q_OBJECT

public:
    explicit ChartLevelBar(QWidget *parent = nullptr);

    // Shows one bar of `value` percent in `color`, replacing the bar shown before.
    void setBar(double value, const QColor &color);
    // No bar: no level is known.
    void clear();

    bool hasBar() const;
    double value() const;
    QColor barColor() const;

    QSize sizeHint() const override { return {110, 220}; }

private:
    QBarSeries *series_;
    QBarSet *set_ = nullptr;
};
