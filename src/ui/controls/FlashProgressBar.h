/*
 * Keeps an integer range, a value inside it and two colours, and draws them as a bar. Set the
 * range before the value, since a value is clamped against the range in force at that moment.
 */
#pragma once
// A flat progress bar: a red bar on grey between minimum and maximum.

#include <QColor>
#include <QWidget>

class FlashProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    explicit FlashProgressBar(QWidget *parent = nullptr);

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int value() const { return m_value; }

    void setMinimum(int v);
    void setMaximum(int v);
    // A max below min is raised to min, and the current value is pulled into the new range.
    void setRange(int min, int max);
    // Stored clamped into minimum..maximum.
    void setValue(int v);

    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor &c);
    QColor backgroundColor() const { return m_backColor; }
    void setBackgroundColor(const QColor &c);

    QSize sizeHint() const override { return {120, 18}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    QColor m_barColor;
    QColor m_backColor;
};
