#pragma once
// The program's look in one place: named colours, fonts and the application
// style sheet. Forms and controls take their colours from here instead of
// repeating RGB triples.

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace Style {

// Buttons (TMyBCP): rest, pointer over / focus, and the selected page button.
inline const QColor clBtnNormal{120, 120, 120};
inline const QColor clBtnFocus{100, 100, 100};
inline const QColor clBtnSelected{170, 16, 16};
inline const QColor clBtnText{255, 255, 255};

// Check boxes (TMyChBox) at rest; highlighted they take clScrollBar.
inline const QColor clChBoxNormal{245, 245, 245};

// The classic system colours the forms were designed with.
inline const QColor clScrollBar{200, 200, 200};
inline const QColor cl3DLight{227, 227, 227};
inline const QColor clWindow{255, 255, 255};

// Window furniture.
inline const QColor clForm{242, 242, 242};        // dialog body
inline const QColor clDialogLight{245, 245, 245}; // lighter dialog body (search, firmware)
inline const QColor clFrame{128, 128, 128};       // 5-px frame of the borderless windows
inline const QColor clFrameLight{176, 176, 176};  // raised bevel, lit edge
inline const QColor clFrameDark{96, 96, 96};      // raised bevel, shaded edge
inline const QColor clTitleText{105, 105, 105};
inline const QColor clPanLeft{200, 200, 200};     // page menu column of the main window
inline const QColor clText{0, 0, 0};
inline const QColor clLink{0, 0, 255};            // web addresses and search results
inline const QColor clLangNormal{128, 128, 128};
inline const QColor clLangHover{255, 0, 0};

// Marks.
inline const QColor clErrorMark{255, 198, 198};   // refused value in an edit or a cell
inline const QColor clLevelStable{0, 200, 0};
inline const QColor clLevelStableText{0, 170, 0};
inline const QColor clLevelUnstable{255, 60, 60};
// Readings that are no longer live (the port of the sensor was lost).
inline const QColor clStale{160, 160, 160};

// Lamps and progress.
inline const QColor clLampOn{255, 32, 32};
inline const QColor clLampOff{110, 24, 24};
inline const QColor clProgressBar{200, 24, 24};
inline const QColor clProgressBack{200, 200, 200};

// "Tahoma" where installed, else "DejaVu Sans".
QString uiFamily();
// "DejaVu Sans Mono" or the system fixed-pitch family.
QString monoFamily();

// A font of the given pixel height in the interface family.
QFont font(int pixelSize, bool bold = false);
// A fixed-pitch font of the given pixel height (memos, journal report).
QFont fixedFont(int pixelSize);

// Caption font of the flat buttons (white bold 15 px) and of the page menu (19 px).
inline QFont buttonFont() { return font(15, true); }
inline QFont menuButtonFont() { return font(19, true); }
// Title of the borderless windows (bold 21 px).
inline QFont titleFont() { return font(21, true); }

// The one application style sheet (tool tips, plain buttons, edits, memos,
// the error mark of edit fields).
QString appStyleSheet();

// Fusion style, the interface font and the style sheet for the whole program.
void applyApplicationStyle(QApplication &app);

// Paints an edit field (QLineEdit, QPlainTextEdit, QSpinBox family) light red
// while `on`, through the style sheet property "errorMark".
void setErrorMark(QWidget *w, bool on);
bool hasErrorMark(const QWidget *w);

// "rgb(r, g, b)" for style sheets.
QString css(const QColor &c);

} // namespace Style
