#include "controls/LevelBar.h"

#include "controls/style.h"

#include <QPainter>

LevelBar::LevelBar(QWidget *parent) : QWidget(parent), m_color(Style::clLevelStable)
{
}

void LevelBar::setBar(double value, const QColor &color)
{
    m_hasBar = true;
    m_value = value;
    m_color = color;
    update();
}

void LevelBar::clear()
{
    m_hasBar = false;
    m_value = 0;
    update();
}

void LevelBar::setAxisLabelsVisible(bool on)
{
    m_axisLabels = on;
    update();
}

void LevelBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Style::clWindow);

    QFont f = Style::font(11);
    p.setFont(f);
    const int labelWidth = m_axisLabels ? p.fontMetrics().horizontalAdvance(QStringLiteral("100")) + 6 : 0;
    const int half = p.fontMetrics().height() / 2;
    const QRect plot(labelWidth + 1, half + 1, width() - labelWidth - 3, height() - 2 * half - 3);
    if (plot.width() < 4 || plot.height() < 4)
        return;

    auto yOf = [&](double v) { return plot.bottom() - int(v / 100.0 * plot.height() + 0.5); };

    // Grid and axis labels every 20 %.
    for (int v = 0; v <= 100; v += 20) {
        const int y = yOf(v);
        p.setPen(QColor(225, 225, 225));
        p.drawLine(plot.left(), y, plot.right(), y);
        if (m_axisLabels) {
            p.setPen(Style::clTitleText);
            p.drawText(QRect(0, y - half, labelWidth - 4, 2 * half), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(v));
        }
    }

    if (m_hasBar) {
        const double v = qBound(0.0, m_value, 100.0);
        const int barWidth = qMax(4, plot.width() * 6 / 10);
        const int x = plot.left() + (plot.width() - barWidth) / 2;
        const int top = yOf(v);
        p.fillRect(QRect(x, top, barWidth, plot.bottom() - top + 1), m_color);
    }

    p.setPen(Style::clFrame);
    p.drawRect(plot.adjusted(0, 0, -1, 0));
}
