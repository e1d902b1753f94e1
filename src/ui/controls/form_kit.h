#pragma once
// The small builders every page and dialog uses to make its controls the same way:
// labels in the form font, titled group panels, flat buttons, check boxes and radio
// boxes, up-down number fields; and the one way to colour a label's text.
//
// Each builder sets the object name (the control's name, so tests and readers find it
// by name), the parent and the look; geometry stays with the caller.

#include <QColor>
#include <QString>

class BCTrackbarUpdown;
class GroupPanel;
class QLabel;
class QScrollArea;
class QWidget;
class TMyBCP;
class TMyChBox;

namespace FormKit {

// Font size of the pages' and dialogs' labels.
constexpr int kLabelPx = 15;

// A label in the form font (kLabelPx); sized to its text when it has a parent and no
// layout will size it.
QLabel *MakeLabel(const QString &text, const char *name, QWidget *parent = nullptr, int px = kLabelPx);

// A titled group of a page.
GroupPanel *MakeGroup(const QString &title, const char *name, QWidget *parent);

// A flat button with a centred caption; w or h of 0 leaves that size free.
TMyBCP *MakeButton(const QString &caption, const char *name, QWidget *parent, int w = 0, int h = 0);

// A check box (square picture) or a radio box (round picture), 24 px high.
TMyChBox *MakeCheckBox(const QString &caption, const char *name, QWidget *parent, int w);
TMyChBox *MakeRadioBox(const QString &caption, const char *name, QWidget *parent, int w);

// An up-down number field with step 1; w of 0 leaves the width free.
BCTrackbarUpdown *MakeUpDown(const char *name, int min, int max, int value, QWidget *parent, int w = 0);

// The scroll area that fills a page (object name `name`) and the light content widget
// inside it (object name `contentName`), which the caller lays out.
QWidget *MakePageScroll(QWidget *page, const char *name, const char *contentName, QScrollArea **scroll);

// The text colour of a label. The palette is set only on a change: a new palette
// re-polishes the label under the style sheet, which polling would pay every second.
void SetLabelColor(QLabel *label, const QColor &color);
QColor LabelColor(const QLabel *label);

// Tab follows the layouts of `root`: box layouts in their order, grids row by row,
// a control's own layout (a group panel's) before the next control. A control
// takes its place in the focus chain when it gets its parent, and a control made
// without one gets it only from the layout: without this, Tab would reach the
// controls made inside a group before the fields placed there later.
void TabInLayoutOrder(QWidget *root);

}  // namespace FormKit
