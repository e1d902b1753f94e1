#pragma once
// The level chart: one vertical bar on a fixed 0..100 axis, in a colour of
// the caller's choice (green when the level is stable, red when not).

#include <QColor>
#include <QWidget>

class LevelBar : public QWidget
{
    Q_OBJECT

public:
    explicit LevelBar(QWidget *parent = nullptr);

    // Shows one bar of `value` (percent; drawn clamped to 0..100) in `color`,
    // replacing the bar shown before.
    void setBar(double value, const QColor &color);
    // Removes the bar.
    void clear();

    bool hasBar() const { return m_hasBar; }
    double value() const { return m_value; }
    QColor barColor() const { return m_color; }

    // Whether the axis labels 0, 20 ... 100 are drawn on the left.
    void setAxisLabelsVisible(bool on);

    QSize sizeHint() const override { return {90, 200}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_hasBar = false;
    double m_value = 0;
    QColor m_color;
    bool m_axisLabels = true;
};
