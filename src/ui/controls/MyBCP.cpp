#include "controls/MyBCP.h"

#include "controls/style.h"

#include <QMouseEvent>

TMyBCP::TMyBCP(QWidget *parent) : FlatControl(parent)
{
    setClnormal(Style::clBtnNormal);
    setClfocus(Style::clBtnFocus);
    setColors(Style::clBtnNormal);
    setCursor(Qt::PointingHandCursor);
    setCaptionFont(Style::buttonFont());
    setCaptionColor(Style::clBtnText);
    mlbl->move(40, 4);
    setCaption(QStringLiteral("Mn1"));
    mimg->setGeometry(0, 0, 24, 24);
    resize(110, 30);
    // Tab reaches it; a mouse click does not take the focus (no focus frame left on a
    // page button after a click).
    setFocusPolicy(Qt::TabFocus);
}

bool TMyBCP::keyDown(int key)
{
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    click();
    return true;
}

void TMyBCP::subControlPressed(QWidget *, QMouseEvent *e)
{
    emit mousePressed(e->button(), e->modifiers(), e->position().toPoint());
}
