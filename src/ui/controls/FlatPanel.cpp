/*
 * Paints a flat panel from the outside in: raised edge, border, background, text and focus frame,
 * with the edge and the border shrinking the rectangle left for the rest. The look setters store a
 * value and request a repaint, so several changes in a row can share one paint. Space, Return and
 * Enter on a keyboard-clickable panel run the virtual click(), so a subclass override covers them
 * too.
 */
#include "controls/FlatPanel.h"

#include "controls/style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

FlatPanel::FlatPanel(QWidget *parent)
    : MousePlumbing(parent), m_color(Style::clForm), m_borderColor(Style::clForm)
{
}

void FlatPanel::setColor(const QColor &c)
{
    if (m_color != c) {
        m_color = c;
        update();
    }
}

void FlatPanel::setBorderColor(const QColor &c)
{
    if (m_borderColor != c) {
        m_borderColor = c;
        update();
    }
}

void FlatPanel::setBorderWidth(int w)
{
    w = qMax(0, w);
    if (m_borderWidth != w) {
        m_borderWidth = w;
        update();
    }
}

void FlatPanel::setBevel(Bevel b)
{
    if (m_bevel != b) {
        m_bevel = b;
        update();
    }
}

void FlatPanel::setText(const QString &t)
{
    if (m_text != t) {
        m_text = t;
        update();
    }
}

void FlatPanel::setTextAlignment(Qt::Alignment a)
{
    m_textAlignment = a;
    update();
}

void FlatPanel::setTextColor(const QColor &c)
{
    m_textColor = c;
    update();
}

void FlatPanel::setTextMargin(int m)
{
    m_textMargin = qMax(0, m);
    update();
}

void FlatPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    if (m_bevel == Bevel::Raised && r.width() > 2 && r.height() > 2) {
        p.setPen(Style::clFrameLight);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(Style::clFrameDark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    // Capped at half the shorter side so the rectangle cannot turn inside out: without a bevel,
    // width 10 on a panel 100 by 8 becomes 4, and the border covers it all.
    const int bw = qMin(m_borderWidth, qMin(r.width(), r.height()) / 2);
    if (bw > 0) {
        p.fillRect(r, m_borderColor);
        r.adjust(bw, bw, -bw, -bw);
    }
    p.fillRect(r, m_color);
    if (!m_text.isEmpty()) {
        p.setPen(isEnabled() ? m_textColor : Style::clFrame);
        p.setFont(font());
        p.drawText(r.adjusted(m_textMargin, 0, -m_textMargin, 0), int(m_textAlignment) | Qt::TextSingleLine,
                   m_text);
    }
    // A control that has the keyboard focus shows it with a dotted frame.
    if (focusPolicy() != Qt::NoFocus && hasFocus()) {
        QPen pen(focusFrameColor(), 1, Qt::DotLine);
        p.setPen(pen);
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and bottom,
        // so -2 there leaves the same one-pixel gap as 1 at the top left.
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
}

void FlatPanel::setKeyboardClickable(bool on)
{
    m_keyboardClickable = on;
    // TabFocus leaves out focus by mouse click, so clicking the panel does not bring up the dotted
    // frame.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void FlatPanel::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    if (m_keyboardClickable && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        e->accept();
        click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FlatPanel::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // The dotted frame depends on hasFocus(), so gaining and losing the focus both need a repaint.
    update();
}

void FlatPanel::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

void FlatPanel::click()
{
    emit clicked();
}

void FlatPanel::mouseEnter()
{
    emit mouseEntered();
}

void FlatPanel::mouseLeave()
{
    emit mouseLeft();
}
