/*
 * Paints a rounded frame whose top edge runs through the middle of the title line, with a gap
 * clipped out for the text. The constructor sizes the top margin from the same font, so a layout
 * inside starts below the title.
 */
#include "controls/group_panel.h"

#include "controls/style.h"

#include <QPainter>

namespace {
constexpr int kTitlePx = 15;
}

GroupPanel::GroupPanel(const QString &title, QWidget *parent) : QWidget(parent), title_(title)
{
    setFont(Style::font(kTitlePx, true));
    const int top = fontMetrics().height() + 4;
    setContentsMargins(10, top, 10, 10);
}

void GroupPanel::setTitle(const QString &t)
{
    title_ = t;
    update();
}

void GroupPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics fm(font());
    const int half = fm.height() / 2;
    const QRectF frame = QRectF(rect()).adjusted(0.5, half + 0.5, -0.5, -0.5);
    const QRect t(8, 0, title_.isEmpty() ? 0 : fm.horizontalAdvance(title_) + 8, fm.height());
    // The frame, broken where the title sits.
    p.setClipRegion(QRegion(rect()).subtracted(QRegion(t)));
    p.setPen(QColor(190, 190, 190));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 3, 3);
    // The clip excludes the title's rectangle, so it must be lifted before the text is drawn.
    p.setClipping(false);
    if (!title_.isEmpty()) {
        p.setPen(Style::clTitleText);
        p.setFont(font());
        p.drawText(t, Qt::AlignCenter, title_);
    }
}
