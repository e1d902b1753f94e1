#include "controls/ActiveLabel.h"

#include "controls/image_list.h"

#include <QMouseEvent>

ActiveLabel::ActiveLabel(QWidget *parent) : QLabel(parent)
{
}

ActiveLabel::ActiveLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void ActiveLabel::setImages(const ImageList *images, int index)
{
    m_images = images;
    m_imageIndex = -2; // force a refresh
    setImageIndex(index);
}

void ActiveLabel::setImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    if (m_images && index >= 0 && index < m_images->count())
        setPixmap(m_images->pixmap(index));
    else
        clear();
}

void ActiveLabel::setBackgroundColor(const QColor &c)
{
    m_background = c;
    setAutoFillBackground(c.isValid());
    if (c.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, c);
        setPalette(pal);
    }
    update();
}

void ActiveLabel::setTextColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void ActiveLabel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    emit mousePressed(e->button(), e->modifiers(), e->position().toPoint());
    e->accept();
}

void ActiveLabel::mouseDoubleClickEvent(QMouseEvent *e)
{
    mousePressEvent(e);
}

void ActiveLabel::mouseMoveEvent(QMouseEvent *e)
{
    emit mouseMoved(e->buttons(), e->modifiers(), e->position().toPoint());
    e->accept();
}

void ActiveLabel::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    emit mouseReleased(e->button(), e->modifiers(), pos);
    e->accept();
    if (e->button() == Qt::LeftButton) {
        const bool wasPressed = m_pressed;
        m_pressed = false;
        if (wasPressed && rect().contains(pos))
            emit clicked();
    }
}

void ActiveLabel::enterEvent(QEnterEvent *e)
{
    QLabel::enterEvent(e);
    emit mouseEntered();
}

void ActiveLabel::leaveEvent(QEvent *e)
{
    QLabel::leaveEvent(e);
    emit mouseLeft();
}
