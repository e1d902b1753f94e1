#pragma once
// TMyBCP: the program's flat push button. A grey panel with a white caption
// (`mlbl`) and an optional picture (`mimg`) that darkens while the pointer is
// over it or it has the focus. A click anywhere on it, caption and picture
// included, emits clicked(); a press on the caption or the picture is
// reported by mousePressed() with that sub-control's coordinates. It takes the
// focus with Tab (not with a click) and shows it with a dotted frame; Space, Enter and Return press it while it has the
// focus. A double click is one click.

#include "controls/FlatControl.h"

class TMyBCP : public FlatControl
{
    Q_OBJECT

public:
    explicit TMyBCP(QWidget *parent = nullptr);

protected:
    void subControlPressed(QWidget *child, QMouseEvent *e) override;
    bool keyDown(int key) override;
    bool doubleClickPresses() const override { return false; }
};
