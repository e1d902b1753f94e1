/*
 * Turns a panel with a caption label and a picture label into one control. An event filter on both
 * labels feeds their enter, leave, press and release into the control's hover state and click(),
 * and hover or focus changes end in highlight(), which swaps the colours. Once setCaptionLayout or
 * setPicture has been called, layoutChildren works out the geometry of that label, and does so
 * again on each resize. Keys go to the OnKeyDown handlers first and then to keyDown().
 */
#include "controls/FlatControl.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>

FlatControl::FlatControl(QWidget *parent)
    : FlatPanel(parent), mlbl(new QLabel(this)), mimg(new QLabel(this))
{
    mlbl->setObjectName(QStringLiteral("mlbl"));
    mimg->setObjectName(QStringLiteral("mimg"));
    mimg->setAlignment(Qt::AlignCenter);
    mlbl->installEventFilter(this);
    mimg->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
}

void FlatControl::setColors(const QColor &c)
{
    setColor(c);
    setBorderColor(c);
}

void FlatControl::setCaption(const QString &text)
{
    mlbl->setText(text);
    // With a caption layout, layoutChildren owns the label's geometry, and fitting the label to
    // its text would undo the alignment across the control.
    if (!m_captionLayout)
        mlbl->adjustSize();
}

void FlatControl::setCaptionFont(const QFont &f)
{
    mlbl->setFont(f);
    if (!m_captionLayout)
        mlbl->adjustSize();
}

void FlatControl::setCaptionColor(const QColor &c)
{
    QPalette pal = mlbl->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, c);
    mlbl->setPalette(pal);
    // The palette alone did not hold inside a QTabWidget's page under X11: the caption
    // came out black there. A colour of the label's own style sheet does.
    mlbl->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
}

void FlatControl::setCaptionLayout(Qt::Alignment alignment, int left, int right)
{
    m_captionLayout = true;
    m_captionAlignment = alignment;
    m_captionLeft = left;
    m_captionRight = right;
    mlbl->setAlignment(alignment);
    layoutChildren();
}

void FlatControl::setPicture(const QPixmap &pixmap, int left)
{
    mimg->setPixmap(pixmap);
    if (!pixmap.isNull())
        mimg->resize(pixmap.deviceIndependentSize().toSize());
    m_pictureLayout = true;
    m_pictureLeft = left;
    layoutChildren();
}

void FlatControl::setTabStop(bool on)
{
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

bool FlatControl::tabStop() const
{
    return focusPolicy() != Qt::NoFocus;
}

void FlatControl::layoutChildren()
{
    if (m_captionLayout)
        mlbl->setGeometry(m_captionLeft, 0, qMax(0, width() - m_captionLeft - m_captionRight), height());
    if (m_pictureLayout) {
        // In a control 100 wide and 30 high, a 20 by 16 picture with left -1 lands at x = 40, y =
        // 7.
        const int x = m_pictureLeft >= 0 ? m_pictureLeft : (width() - mimg->width()) / 2;
        mimg->move(x, (height() - mimg->height()) / 2);
    }
}

void FlatControl::resizeEvent(QResizeEvent *e)
{
    FlatPanel::resizeEvent(e);
    layoutChildren();
}

void FlatControl::changeEvent(QEvent *e)
{
    FlatPanel::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        // Disabled: a paler caption and picture; the colours stay.
        for (QLabel *l : {mlbl, mimg}) {
            if (isEnabled()) {
                l->setGraphicsEffect(nullptr);
            } else {
                // The label owns the effect: setGraphicsEffect deletes the one installed before,
                // also when given nullptr, so no pointer to it may be kept.
                auto *fx = new QGraphicsOpacityEffect(l);
                fx->setOpacity(0.45);
                l->setGraphicsEffect(fx);
            }
        }
    }
}

void FlatControl::hideEvent(QHideEvent *e)
{
    FlatPanel::hideEvent(e);
    // Hidden, the control is under no pointer: it comes back at rest.
    m_hoverSelf = m_hoverChild = m_hovered = false;
    // A press left open when the control was hidden must not turn a later release into a click.
    m_childPressed = nullptr;
    if (m_highlighted)
        highlight(false);
}

bool FlatControl::eventFilter(QObject *watched, QEvent *event)
{
    auto *child = qobject_cast<QWidget *>(watched);
    if (child != mlbl && child != mimg)
        return FlatPanel::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::Enter:
        m_hoverChild = true;
        updateHover();
        break;
    case QEvent::Leave:
        m_hoverChild = false;
        updateHover();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        // For a control that refuses double clicks the second press ends here: m_childPressed
        // stays null, so the release that follows does not click.
        if (event->type() == QEvent::MouseButtonDblClick && !doubleClickPresses())
            return true;
        if (me->button() == Qt::LeftButton)
            m_childPressed = child;
        subControlPressed(child, me);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            // A click needs press and release on the same sub-control, with the release inside it;
            // dragging off before letting go cancels it.
            const bool hit = m_childPressed == child && child->rect().contains(me->position().toPoint());
            m_childPressed = nullptr;
            if (hit)
                click();
        }
        return true;
    }
    default:
        break;
    }
    return FlatPanel::eventFilter(watched, event);
}

void FlatControl::subControlPressed(QWidget *, QMouseEvent *)
{
}

// Qt sends no Leave to the panel when the pointer moves onto the label, and
// no Enter when it comes back; the label's own enter/leave arrive in
// between. Hovering is "over the panel or over one of its sub-controls".
void FlatControl::enterEvent(QEnterEvent *)
{
    m_hoverSelf = true;
    updateHover();
}

void FlatControl::leaveEvent(QEvent *)
{
    m_hoverSelf = false;
    updateHover();
}

void FlatControl::updateHover()
{
    const bool now = m_hoverSelf || m_hoverChild;
    // Moving from the panel onto the label leaves m_hoverSelf true and sets m_hoverChild, so the
    // result stays true and neither mouseEnter nor mouseLeave runs again.
    if (now == m_hovered)
        return;
    m_hovered = now;
    if (now)
        mouseEnter();
    else
        mouseLeave();
}

void FlatControl::mouseEnter()
{
    // mouseEntered goes out before the highlight, so colours set by a directly connected handler
    // are replaced by those of highlight().
    FlatPanel::mouseEnter();
    highlight(true);
}

void FlatControl::mouseLeave()
{
    FlatPanel::mouseLeave();
    highlight(false);
}

void FlatControl::focusInEvent(QFocusEvent *e)
{
    FlatPanel::focusInEvent(e);
    highlight(true);
}

void FlatControl::focusOutEvent(QFocusEvent *e)
{
    FlatPanel::focusOutEvent(e);
    highlight(false);
}

void FlatControl::highlight(bool on)
{
    m_highlighted = on;
    setColors(on ? m_clfocus : m_clnormal);
}

void FlatControl::keyPressEvent(QKeyEvent *e)
{
    int key = e->key();
    emit OnKeyDown(key, e->modifiers());
    // A handler that sets key to 0 ends the matter here; otherwise keyDown gets the key as the
    // handlers left it. An ignored event goes on to the parent widget.
    if (key == 0 || keyDown(key))
        e->accept();
    else
        e->ignore();
}

bool FlatControl::keyDown(int)
{
    return false;
}
