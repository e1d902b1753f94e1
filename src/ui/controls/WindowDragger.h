#pragma once
// Moves a window by dragging one of its widgets (a title label or panel):
// a left-button press remembers the pointer position in the handle's
// coordinates; every move while dragging shifts the window by the pointer's
// offset from that position; the left-button release ends the drag. Other
// buttons neither start nor end a drag.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class WindowDragger : public QObject
{
    Q_OBJECT

public:
    // Watches `handle`; moves `window` (default: the handle's window).
    explicit WindowDragger(QWidget *handle, QWidget *window = nullptr);

    // Further handles that drag the same window.
    void addHandle(QWidget *handle);

    bool isDragging() const { return m_dragging; }
    // Ends a drag (e.g. when the window hides).
    void cancel() { m_dragging = false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *target(QObject *watched) const;

    QPointer<QWidget> m_window;
    bool m_dragging = false;
    QPoint m_start;
};
