#pragma once
// TMyChBox: the program's check box (and, with the radio pictures, its radio
// choice). A flat panel with a 16 x 16 box picture `mimg` taken from `Images`
// and a caption `mlbl`.
//
// Pictures of `Images`: 0 unchecked, 1 unchecked highlighted, 2 checked,
// 3 checked highlighted.
//
// Events, in order:
//  - mouse click (panel, caption or picture): clicked() while `checked` still
//    holds the old state, then the state toggles, then OnCh(new state) once;
//  - Space or Enter while focused: OnKeyDown (may clear the key), then the
//    toggle and OnCh, but no clicked();
//  - setChecked() from code: picture 2 or 0, no event.
//
// A box may show that its state is not known (setUnknown): the unchecked picture
// crossed by a grey dash. `checked` is then false; the user's click or key sets it
// on, and setChecked() from code ends the unknown state too.

#include "controls/FlatControl.h"

class ImageList;

class TMyChBox : public FlatControl
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ checked WRITE setChecked)

public:
    explicit TMyChBox(QWidget *parent = nullptr);

    // The picture list (not owned; must outlive the control). Setting a
    // different, non-empty list shows its picture 0.
    const ImageList *Images() const { return m_images; }
    void setImages(const ImageList *images);

    bool checked() const { return m_checked; }
    void setChecked(bool value);
    bool unknown() const { return m_unknown; }
    void setUnknown();

    // Index of the picture shown now, or -1 when no list is set.
    int imageIndex() const { return m_imageIndex; }

signals:
    // Raised once for each change made by the user (mouse or key).
    void OnCh(bool checked);

protected:
    void click() override;
    bool keyDown(int key) override;
    void highlight(bool on) override;

private:
    void toggle();
    void showPicture(int index);

    const ImageList *m_images = nullptr;
    bool m_checked = false;
    bool m_unknown = false;
    bool m_highlighted = false;
    int m_imageIndex = -1;
};
