/*
 * Shows a round lamp by copying one of two cached pixmaps, lit or dark, each rendered when a paint
 * first needs it. Switching the state only asks for a repaint, while a new colour or size empties
 * both caches so that the next paint renders afresh.
 */
#include "controls/Lamp.h"

#include "controls/style.h"

#include <QPainter>
#include <QRadialGradient>

Lamp::Lamp(QWidget *parent) : QWidget(parent), m_color(Style::clLampOn)
{
    resize(24, 24);
}

void Lamp::setActive(bool on)
{
    if (m_active != on) {
        m_active = on;
        update();
    }
}

void Lamp::setColor(const QColor &c)
{
    if (m_color != c) {
        m_color = c;
        m_cache[0] = m_cache[1] = QPixmap();
        update();
    }
}

void Lamp::setBackground(const QColor &c)
{
    m_background = c;
    // Only a fully opaque colour lets Qt skip what lies below; with none or a translucent one, the
    // corners around the disc would keep stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent, c.isValid() && c.alpha() == 255);
    update();
}

void Lamp::resizeEvent(QResizeEvent *)
{
    m_cache[0] = m_cache[1] = QPixmap();
}

QPixmap Lamp::picture(bool lit)
{
    QPixmap &pm = m_cache[lit ? 1 : 0];
    const qreal dpr = devicePixelRatioF();
    if (!pm.isNull() && pm.devicePixelRatio() == dpr) return pm;
    pm = QPixmap(size() * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // At 24 x 24 the disc is 21 wide and starts at 1.5, leaving room for the outline.
    const qreal side = qMin(width(), height()) - 3.0;
    const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor base = lit ? m_color : m_color.darker(260);
    QRadialGradient g(r.center() - QPointF(side * 0.18, side * 0.18), side * 0.65);
    g.setColorAt(0.0, lit ? base.lighter(165) : base.lighter(130));
    g.setColorAt(1.0, base);
    p.setBrush(g);
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.drawEllipse(r);
    return pm;
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_background.isValid())
        p.fillRect(rect(), m_background);
    p.drawPixmap(0, 0, picture(m_active));
}
