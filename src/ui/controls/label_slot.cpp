/*
 * Wraps a label in a widget that caches the label's two size hints and compares them afresh on a
 * layout request or when shown. updateGeometry() goes up to the outer layout only when takeHints()
 * finds a difference, and resizeEvent() stretches the label over the slot.
 */
#include "controls/label_slot.h"

#include <QEvent>
#include <QLabel>

LabelSlot::LabelSlot(QLabel *label, QWidget *parent) : QWidget(parent), label_(label)
{
    setObjectName(label->objectName() + QStringLiteral("Slot"));
    setSizePolicy(label->sizePolicy());
    setMinimumSize(label->minimumSize());
    setMaximumSize(label->maximumSize());
    label->setParent(this);
    takeHints();
}

bool LabelSlot::takeHints()
{
    const QSize hint = label_->sizeHint();
    const QSize minimumHint = label_->minimumSizeHint();
    if (hint == hint_ && minimumHint == minimumHint_)
        return false;
    hint_ = hint;
    minimumHint_ = minimumHint;
    return true;
}

bool LabelSlot::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::LayoutRequest:
        // The label's text, font or margins changed (it tells its parent, the slot).
        if (takeHints())
            updateGeometry();
        return true;
    case QEvent::Show:
        // Hidden, the slot heard nothing of the label's changes.
        if (takeHints())
            updateGeometry();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void LabelSlot::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The slot has no layout of its own, so the label is placed by hand.
    label_->setGeometry(rect());
}
