#pragma once
// The mouse reporting that the program's clickable labels and panels share: every
// press, move and release is passed on with its button, modifiers and position; a
// left press and release inside the widget is a click; a fast second press counts as
// a press of its own, unless the widget says a double click is one click (buttons:
// a double click on "Поиск" must not start a search and abort it at once); entering
// and leaving are reported.
//
// Derived is the widget class (ActiveLabel, FlatPanel). It declares the signals
// mousePressed, mouseMoved and mouseReleased and provides click(), mouseEnter(),
// mouseLeave() and doubleClickPresses(), which this base calls.

#include <QMouseEvent>
#include <QWidget>

template <class Base, class Derived>
class MousePlumbing : public Base
{
public:
    using Base::Base;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            pressed_ = true;
        emit self()->mousePressed(e->button(), e->modifiers(), e->position().toPoint());
        e->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (self()->doubleClickPresses())
            mousePressEvent(e);
        else
            e->accept();  // the first press and release were the click
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        emit self()->mouseMoved(e->buttons(), e->modifiers(), e->position().toPoint());
        e->accept();
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const QPoint pos = e->position().toPoint();
        emit self()->mouseReleased(e->button(), e->modifiers(), pos);
        e->accept();
        if (e->button() == Qt::LeftButton) {
            const bool wasPressed = pressed_;
            pressed_ = false;
            if (wasPressed && this->rect().contains(pos))
                self()->click();
        }
    }

    void enterEvent(QEnterEvent *e) override
    {
        Base::enterEvent(e);
        self()->mouseEnter();
    }

    void leaveEvent(QEvent *e) override
    {
        Base::leaveEvent(e);
        self()->mouseLeave();
    }

private:
    Derived *self() { return static_cast<Derived *>(this); }
    bool pressed_ = false;
};
