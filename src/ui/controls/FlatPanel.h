#pragma once
// A flat panel: background and border in colours that can change at run time,
// an optional painted text, and the mouse events forms hook into (title-bar
// drags, border resizing, clickable result lines).

#include "controls/mouse_plumbing.h"

#include <QColor>
#include <QWidget>

class FlatPanel : public MousePlumbing<QWidget, FlatPanel>
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    enum class Bevel { None, Raised };

    explicit FlatPanel(QWidget *parent = nullptr);

    // Background colour (repaints).
    QColor color() const { return m_color; }
    void setColor(const QColor &c);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);

    // Border width in pixels; 0 draws no border.
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int w);

    // A one-pixel light/dark outer edge around the border (raised look).
    Bevel bevel() const { return m_bevel; }
    void setBevel(Bevel b);

    // Text painted inside the border with the widget's font.
    QString text() const { return m_text; }
    void setText(const QString &t);
    Qt::Alignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(Qt::Alignment a);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &c);
    // Left/right inset of the painted text, in pixels.
    void setTextMargin(int m);

    // A panel that acts as a button (a result line): Tab reaches it, Space, Enter and
    // Return click it, and a dotted frame shows the focus.
    void setKeyboardClickable(bool on);

signals:
    // Left button pressed and released over the panel.
    void clicked();
    // Positions are in the coordinates of the widget that received the event
    // (the panel itself, or for TMyBCP possibly its label or picture).
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

    // A completed left click on the panel; emits clicked().
    virtual void click();
    // Pointer entered / left the panel; emit mouseEntered() / mouseLeft().
    virtual void mouseEnter();
    virtual void mouseLeave();
    // Whether the second press of a double click is a press (and so a click) of its
    // own; buttons say no.
    virtual bool doubleClickPresses() const { return true; }
    // Colour of the dotted focus frame: the text's.
    virtual QColor focusFrameColor() const { return m_textColor; }

private:
    friend class MousePlumbing<QWidget, FlatPanel>;
    QColor m_color;
    QColor m_borderColor;
    int m_borderWidth = 1;
    Bevel m_bevel = Bevel::None;
    QString m_text;
    Qt::Alignment m_textAlignment = Qt::AlignCenter;
    QColor m_textColor = Qt::black;
    int m_textMargin = 4;
    bool m_keyboardClickable = false;
};
