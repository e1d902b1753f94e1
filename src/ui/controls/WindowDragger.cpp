/*
 * Filters the events of its handle widgets and moves their window on a left-button drag. A press
 * first offers the move to the window system, and only if that is refused does the filter track
 * the pointer itself. Events are passed on, so handles still get their own mouse input.
 */
#include "controls/WindowDragger.h"

#include <QMouseEvent>
#include <QWindow>

WindowDragger::WindowDragger(QWidget *handle, QWidget *window)
    : QObject(handle), m_window(window)
{
    addHandle(handle);
}

void WindowDragger::addHandle(QWidget *handle)
{
    if (handle)
        handle->installEventFilter(this);
}

QWidget *WindowDragger::target(QObject *watched) const
{
    if (m_window)
        return m_window;
    auto *w = qobject_cast<QWidget *>(watched);
    return w ? w->window() : nullptr;
}

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            // The window system moves the window where it can (Wayland has no move());
            // otherwise the window follows the pointer here.
            QWidget *w = target(watched);
            if (w && w->windowHandle() && w->windowHandle()->startSystemMove())
                break;
            m_dragging = true;
            m_start = me->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            // The handle travels with the window, so m_start stays fixed: pressed at x 10 and now
            // at 14, the window shifts by 4 and the pointer is at 10 again.
            if (QWidget *w = target(watched))
                w->move(w->pos() + me->position().toPoint() - m_start);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragging = false;
        break;
    // A hidden handle may never see the release that would end the drag.
    case QEvent::Hide:
        m_dragging = false;
        break;
    default:
        break;
    }
    return false;
}
