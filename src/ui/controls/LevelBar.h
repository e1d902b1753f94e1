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
    // Where the axis and the bar go in the current size.
    struct Geometry {
        QRect plot;       // inside the frame; empty when too small to draw
        int labelWidth;   // room for the axis labels on the left
        int half;         // half a label's height above and below the axis
    };
    Geometry geometry() const;
    int yOf(const QRect &plot, double v) const;
    // The pixels the bar of `value` covers (empty when nothing is drawn).
    QRect barRect(const Geometry &g, double value) const;
    // Repaints what differs between the bar shown before and the one shown now.
    void updateBar(bool hadBar, double before, bool recoloured);

    bool m_hasBar = false;
    double m_value = 0;
    QColor m_color;
    bool m_axisLabels = true;
};
