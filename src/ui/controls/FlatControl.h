#pragma once
// Common ground of the flat button TMyBCP and the check box TMyChBox: a flat
// panel owning a caption label `mlbl` and a picture `mimg`, highlighted in
// `clfocus` while the pointer is over it or it has the focus, at rest in
// `clnormal` otherwise. The label and the picture behave as part of the
// control: entering, leaving and clicking them is entering, leaving and
// clicking the control.

#include "controls/FlatPanel.h"

#include <QLabel>

class FlatControl : public FlatPanel
{
    Q_OBJECT
    Q_PROPERTY(QColor clnormal READ clnormal WRITE setClnormal)
    Q_PROPERTY(QColor clfocus READ clfocus WRITE setClfocus)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit FlatControl(QWidget *parent = nullptr);

    // Owned sub-controls; forms may set their text, font, geometry, pixmap.
    QLabel *const mlbl;
    QLabel *const mimg;

    // Rest and highlight colours. The setters only store the value: the
    // control shows them at the next enter/leave or focus change.
    QColor clnormal() const { return m_clnormal; }
    void setClnormal(const QColor &c) { m_clnormal = c; }
    QColor clfocus() const { return m_clfocus; }
    void setClfocus(const QColor &c) { m_clfocus = c; }

    // Sets the background and the border to one colour now (what a form
    // does when it marks a page button as selected).
    void setColors(const QColor &c);

    // Caption text of `mlbl`. Without a caption layout the label is resized
    // to its text and stays where it is.
    QString caption() const { return mlbl->text(); }
    void setCaption(const QString &text);
    void setCaptionFont(const QFont &f);
    void setCaptionColor(const QColor &c);
    // Lets `mlbl` span the control between `left` and `right` margins at full
    // height with the given alignment, following resizes.
    void setCaptionLayout(Qt::Alignment alignment, int left = 0, int right = 0);

    // Shows `pixmap` in `mimg` (sized to it unless null), vertically centred at `left`
    // pixels from the left edge; a negative `left` centres it horizontally.
    void setPicture(const QPixmap &pixmap, int left = -1);

    // Whether Tab moves the focus here (and a click focuses the control).
    void setTabStop(bool on);
    bool tabStop() const;

    // True while the control shows its highlight colours.
    bool isHighlighted() const { return m_highlighted; }

signals:
    // Key pressed while the control has the focus; `key` is the Qt key code.
    // A handler connected directly may set it to 0 to swallow the key.
    void OnKeyDown(int &key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;

    void mouseEnter() override;
    void mouseLeave() override;
    QColor focusFrameColor() const override { return mlbl->palette().color(QPalette::WindowText); }

    // Switches between highlight and rest colours; subclasses add to it.
    virtual void highlight(bool on);
    // A key that OnKeyDown handlers left alone; returns true when used.
    virtual bool keyDown(int key);
    // Mouse press on the label or the picture (coordinates are the sub-control's).
    virtual void subControlPressed(QWidget *child, QMouseEvent *e);

private:
    void updateHover();
    void layoutChildren();

    QColor m_clnormal;
    QColor m_clfocus;
    bool m_highlighted = false;
    bool m_hoverSelf = false;
    bool m_hoverChild = false;
    bool m_hovered = false;
    QWidget *m_childPressed = nullptr;
    bool m_captionLayout = false;
    Qt::Alignment m_captionAlignment = Qt::AlignCenter;
    int m_captionLeft = 0;
    int m_captionRight = 0;
    bool m_pictureLayout = false;
    int m_pictureLeft = -1;
};
