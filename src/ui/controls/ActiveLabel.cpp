/*
 * Shows either a text or one picture of an ImageList on a label, the picture chosen by index; the
 * mouse handling comes from the MousePlumbing base.
 */
#include "controls/ActiveLabel.h"

#include "controls/form_kit.h"
#include "controls/image_list.h"


ActiveLabel::ActiveLabel(QWidget *parent) : MousePlumbing(parent)
{
}

ActiveLabel::ActiveLabel(const QString &text, QWidget *parent) : MousePlumbing(text, parent)
{
}

void ActiveLabel::setImages(const ImageList *images, int index)
{
    m_images = images;
    // -2 is neither -1 nor a list index, so setImageIndex does not return early when the new list
    // is shown at the old index.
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

void ActiveLabel::setTextColor(const QColor &c) { FormKit::SetLabelColor(this, c); }
