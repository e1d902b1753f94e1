/*
 * Paints a bar whose length follows a value within a range. Range changes all pass through
 * setRange, which together with setValue keeps m_min <= m_value <= m_max; paintEvent relies on
 * that order.
 */
#include "controls/FlashProgressBar.h"

#include "controls/style.h"

#include <QPainter>

FlashProgressBar::FlashProgressBar(QWidget *parent)
    : QWidget(parent), m_barColor(Style::clProgressBar), m_backColor(Style::clProgressBack)
{
    resize(120, 18);
}

void FlashProgressBar::setMinimum(int v)
{
    // A minimum above the maximum takes the maximum along: 150 set on 0..100 gives 150..150.
    setRange(v, qMax(v, m_max));
}

void FlashProgressBar::setMaximum(int v)
{
    setRange(qMin(m_min, v), v);
}

void FlashProgressBar::setRange(int min, int max)
{
    m_min = min;
    m_max = qMax(min, max);
    m_value = qBound(m_min, m_value, m_max);
    update();
}

void FlashProgressBar::setValue(int v)
{
    v = qBound(m_min, v, m_max);
    if (v != m_value) {
        m_value = v;
        update();
    }
}

void FlashProgressBar::setBarColor(const QColor &c)
{
    m_barColor = c;
    update();
}

void FlashProgressBar::setBackgroundColor(const QColor &c)
{
    m_backColor = c;
    update();
}

void FlashProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_backColor);
    const QRect inner = r.adjusted(1, 1, -1, -1);
    const qint64 span = qint64(m_max) - m_min;
    if (span > 0 && m_value > m_min) {
        // The 64-bit product keeps wide ranges from overflowing. At 120 pixels wide the inner
        // width is 118, so 50 of 0..100 gives 118 * 50 / 100 = 59 pixels.
        const int w = int(qint64(inner.width()) * (qint64(m_value) - m_min) / span);
        QRect bar(inner.left(), inner.top(), w, inner.height());
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0.0, m_barColor.lighter(125));
        g.setColorAt(1.0, m_barColor);
        p.fillRect(bar, g);
    }
    p.setPen(m_backColor.darker(130));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
