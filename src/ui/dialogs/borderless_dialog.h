#pragma once
// Base of the program's borderless dialogs (message box, about box, device
// search, password and firmware dialogs):
//  - a light grey body inside a 5-px grey raised frame;
//  - a title bar 5 px inside the frame (`BCPanel2`) with the centred title
//    `LbTitle` (bold 21 px, dark grey) that drags the window with the left
//    button;
//  - the close image `ImgFClose` (24 x 24, grey cross, red under the
//    pointer); a press with any mouse button calls closeImageMouseDown(),
//    which closes the dialog unless a subclass does more;
//  - centred over the main window (or its parent, or the screen) each time
//    it is shown.
// The base keeps the close image's tooltip in the current language.
// Subclasses place their controls below titleBarBottom(), write their texts
// in retranslateUi() and reset what they show in FormShow(); the base calls
// both.

#include <QDialog>

#include <functional>

class ActiveLabel;
class FlatPanel;
class WindowDragger;

class BorderlessDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FrameWidth = 5;

    explicit BorderlessDialog(QWidget *parent = nullptr, int titleBarHeight = 38);

    FlatPanel *titleBar() const { return m_titleBar; }
    ActiveLabel *titleLabel() const { return m_titleLabel; }
    ActiveLabel *closeImage() const { return m_closeImage; }
    WindowDragger *dragger() const { return m_dragger; }

    void setTitle(const QString &title);
    QString title() const;

    // Body colour inside the frame (242, 242, 242 by default).
    QColor bodyColor() const { return m_bodyColor; }
    void setBodyColor(const QColor &c);

    // First pixel row below the title bar.
    int titleBarBottom() const;

    // Whether showing the dialog centres it (on by default).
    void setCentreOnShow(bool on) { m_centreOnShow = on; }
    // Centres the dialog over `anchor`'s window, or the screen when null.
    void centreOver(QWidget *anchor);

    // The window dialogs centre on when shown (the main window, set by the
    // application). Without it a dialog centres on its parent's window, and
    // without a parent on the screen.
    static void setMainWindow(QWidget *w);
    static QWidget *mainWindow();

protected:
    // Press on the close image with `button` (any button). Default: reject().
    virtual void closeImageMouseDown(Qt::MouseButton button);

    // Writes every text the dialog shows in the current interface language, the
    // values shown rebuilt from what the dialog keeps. A subclass calls it at the end
    // of its constructor; every language switch calls it again (changeEvent).
    virtual void retranslateUi() {}
    // Each time the dialog is shown (not when the window system shows it again after
    // a minimise): puts its fields back to their starting state. Runs before the
    // dialog is centred, so a size it sets is the size centred.
    virtual void FormShow() {}

    // The deferral rule of a button that talks to the sensor. The main window's timers
    // keep running while a dialog is shown (the data log writes every second), so a
    // click may land while their exchange waits for its answer: it runs again 50 ms
    // later (once, however often it was clicked) instead of being lost or putting its
    // frames between that exchange's. A click during this dialog's own exchange (see
    // SensorWork) is not a second action and is dropped. True: return now.
    bool RetryWhenPortBusy(std::function<void()> run);
    // Held by a handler for as long as it talks to the sensor.
    class SensorWork {
    public:
        explicit SensorWork(BorderlessDialog *d) : d_(d) { d_->m_sensorWork = true; }
        ~SensorWork() { d_->m_sensorWork = false; }
        SensorWork(const SensorWork &) = delete;
        SensorWork &operator=(const SensorWork &) = delete;

    private:
        BorderlessDialog *d_;
    };

    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void layoutTitleBar();

    FlatPanel *m_titleBar;
    ActiveLabel *m_titleLabel;
    ActiveLabel *m_closeImage;
    WindowDragger *m_dragger;
    int m_titleBarHeight;
    QColor m_bodyColor;
    bool m_centreOnShow = true;
    bool m_sensorWork = false;
    bool m_retryPending = false;
};
