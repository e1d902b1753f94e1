#pragma once
// A label or picture that reports the mouse: the forms' images with hover
// pictures (close, minimise, logo), clickable labels (web address) and drag
// handles (window titles). It can show a picture of an image list by index.

#include "controls/mouse_plumbing.h"

#include <QLabel>

class ImageList;

class ActiveLabel : public MousePlumbing<QLabel, ActiveLabel>
{
    Q_OBJECT

public:
    explicit ActiveLabel(QWidget *parent = nullptr);
    explicit ActiveLabel(const QString &text, QWidget *parent = nullptr);

    // Picture source (not owned) and the index shown; -1 shows nothing.
    void setImages(const ImageList *images, int index = 0);
    const ImageList *images() const { return m_images; }
    void setImageIndex(int index);
    int imageIndex() const { return m_imageIndex; }

    // Background fill behind the text; an invalid colour makes it transparent.
    void setBackgroundColor(const QColor &c);
    QColor backgroundColor() const { return m_background; }

    void setTextColor(const QColor &c);

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseEntered();
    void mouseLeft();

private:
    friend class MousePlumbing<QLabel, ActiveLabel>;
    void click() { emit clicked(); }
    void mouseEnter() { emit mouseEntered(); }
    void mouseLeave() { emit mouseLeft(); }
    bool doubleClickPresses() const { return true; }

    const ImageList *m_images = nullptr;
    int m_imageIndex = -1;
    QColor m_background;
};
