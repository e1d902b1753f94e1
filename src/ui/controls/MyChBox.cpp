/*
 * Keeps the checked, unknown and highlighted flags of a box and turns them into a picture index,
 * which showPicture() puts on the image label. Clicks and keys meet in toggle(), which raises
 * OnCh; changes from code only swap the picture.
 */
#include "controls/MyChBox.h"

#include "controls/image_list.h"
#include "controls/style.h"

#include <QPainter>

TMyChBox::TMyChBox(QWidget *parent) : FlatControl(parent)
{
    setClnormal(Style::clChBoxNormal);
    setClfocus(Style::clScrollBar);
    setColors(Style::clChBoxNormal);
    setTabStop(true);
    setCaptionFont(Style::font(15));
    setCaptionColor(Style::clText);
    resize(80, 24);
    mimg->resize(16, 16);
    setPicture(QPixmap(), 4);
    setCaptionLayout(Qt::AlignLeft | Qt::AlignVCenter, 26, 2);
    setCaption(QStringLiteral("MyChBox1"));
}

void TMyChBox::setImages(const ImageList *images)
{
    if (images == m_images)
        return;
    m_images = images;
    if (m_images && !m_images->isEmpty())
        showPicture(0);
    else
        showPicture(-1);
}

void TMyChBox::setChecked(bool value)
{
    // An unknown box already holds false, so setChecked(false) must still pass here to remove the
    // dash.
    if (value == m_checked && !m_unknown)
        return;
    m_checked = value;
    // Cleared before showPicture(), which reads it to decide on the dash.
    m_unknown = false;
    if (m_images)
        showPicture(m_checked ? 2 : 0);
}

void TMyChBox::setUnknown()
{
    m_checked = false;
    m_unknown = true;
    if (m_images)
        showPicture(m_highlighted ? 1 : 0);
}

void TMyChBox::showPicture(int index)
{
    if (!m_images || index < 0) {
        m_imageIndex = -1;
        mimg->clear();
        return;
    }
    m_imageIndex = index;
    if (!m_unknown) {
        mimg->setPixmap(m_images->pixmap(index));
        return;
    }
    // Neither on nor off: a dash across the empty box.
    QPixmap p = m_images->pixmap(index);
    // Painting detaches this copy, so the picture in the shared list stays without a dash. At 16 x
    // 16 the dash runs from x 4 to 12 and y 6.5 to 9.5.
    QPainter painter(&p);
    const QSizeF size = p.deviceIndependentSize();
    painter.fillRect(QRectF(size.width() * 0.25, size.height() * 0.5 - 1.5, size.width() * 0.5, 3.0), Style::clStale);
    painter.end();
    mimg->setPixmap(p);
}

void TMyChBox::toggle()
{
    // setUnknown() left this false, so an unknown box becomes checked.
    m_checked = !m_checked;
    m_unknown = false;
    if (m_images)
        showPicture(m_checked ? 3 : 1);
    emit OnCh(m_checked);
}

void TMyChBox::click()
{
    FlatControl::click(); // the form's handler sees the old state
    toggle();
}

bool TMyChBox::keyDown(int key)
{
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        toggle();
        return true;
    }
    return false;
}

void TMyChBox::highlight(bool on)
{
    FlatControl::highlight(on);
    m_highlighted = on;
    if (m_images)
        showPicture(m_checked ? (on ? 3 : 2) : (on ? 1 : 0));
}
