#include "controls/LevelBar.h"

#include "controls/style.h"

#include <QPainter>

namespace {
constexpr int kAxisPx = 11;
}

LevelBar::LevelBar(QWidget *parent) : QWidget(parent), m_color(Style::clLevelStable)
{
    // Every pixel is painted here: what lies below is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelBar::setBar(double value, const QColor &color)
{
    // A reading a second like the one before changes nothing on the screen.
    if (m_hasBar && value == m_value && color == m_color)
        return;
    const bool hadBar = m_hasBar;
    const double before = m_value;
    const bool recoloured = color != m_color;
    m_hasBar = true;
    m_value = value;
    m_color = color;
    updateBar(hadBar, before, recoloured);
}

void LevelBar::clear()
{
    if (!m_hasBar && m_value == 0)
        return;
    const bool hadBar = m_hasBar;
    const double before = m_value;
    m_hasBar = false;
    m_value = 0;
    updateBar(hadBar, before, false);
}

void LevelBar::setAxisLabelsVisible(bool on)
{
    m_axisLabels = on;
    update();
}

LevelBar::Geometry LevelBar::geometry() const
{
    // The metrics of the axis font as the painter has it on this widget.
    const QFontMetrics fm(QFont(Style::font(kAxisPx).resolve(font()), this));
    Geometry g;
    g.labelWidth = m_axisLabels ? fm.horizontalAdvance(QStringLiteral("100")) + 6 : 0;
    g.half = fm.height() / 2;
    g.plot = QRect(g.labelWidth + 1, g.half + 1, width() - g.labelWidth - 3, height() - 2 * g.half - 3);
    if (g.plot.width() < 4 || g.plot.height() < 4)
        g.plot = QRect();
    return g;
}

int LevelBar::yOf(const QRect &plot, double v) const
{
    return plot.bottom() - int(v / 100.0 * plot.height() + 0.5);
}

QRect LevelBar::barRect(const Geometry &g, double value) const
{
    if (g.plot.isEmpty())
        return {};
    const double v = qBound(0.0, value, 100.0);
    const int barWidth = qMax(4, g.plot.width() * 6 / 10);
    const int x = g.plot.left() + (g.plot.width() - barWidth) / 2;
    const int top = yOf(g.plot, v);
    return QRect(x, top, barWidth, g.plot.bottom() - top + 1);
}

void LevelBar::updateBar(bool hadBar, double before, bool recoloured)
{
    const Geometry g = geometry();
    const QRect was = hadBar ? barRect(g, before) : QRect();
    const QRect now = m_hasBar ? barRect(g, m_value) : QRect();
    QRect dirty;
    if (was.isEmpty() || now.isEmpty() || recoloured) {
        dirty = was.united(now);
    } else {
        // Same colour, same column, same foot: only the rows between the two tops change.
        const int top = qMin(was.top(), now.top());
        const int bottom = qMax(was.top(), now.top());
        if (top == bottom)
            return;
        dirty = QRect(now.left(), top, now.width(), bottom - top);
    }
    // A pixel more on every side for the frame and the grid lines drawn over the bar.
    if (!dirty.isEmpty())
        update(dirty.adjusted(-1, -1, 1, 1));
}

void LevelBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Style::clWindow);

    const Geometry g = geometry();
    if (g.plot.isEmpty())
        return;
    p.setFont(Style::font(kAxisPx));

    // Grid and axis labels every 20 %.
    for (int v = 0; v <= 100; v += 20) {
        const int y = yOf(g.plot, v);
        p.setPen(QColor(225, 225, 225));
        p.drawLine(g.plot.left(), y, g.plot.right(), y);
        if (m_axisLabels) {
            p.setPen(Style::clTitleText);
            p.drawText(QRect(0, y - g.half, g.labelWidth - 4, 2 * g.half), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(v));
        }
    }

    if (m_hasBar)
        p.fillRect(barRect(g, m_value), m_color);

    p.setPen(Style::clFrame);
    p.drawRect(g.plot.adjusted(0, 0, -1, 0));
}
