#pragma once
// TFLogs: the debug log window. A plain sizeable window with two buttons (the
// port list, clearing) and the memo Memo1 in which the serial link writes its
// trace through AddLine(). The window keeps the last MaxLines lines, dropping the
// oldest: the last minutes of a poll (a tick of the General page writes some four
// lines, one with the data log on some eight). While it is hidden they are kept as
// plain strings and the memo is empty; shown, the memo holds them and takes each new
// line as it comes. (A text document costs some 900 bytes a line, and at its block
// limit some 40 us for each line added: a window left polling for hours grew by the
// trace it kept, and spent more time on it once full.) BtnTest, BtnFind, Button1 and
// ChBoFind do nothing and are never shown. Esc and Ctrl+Shift+L (the main window's
// key that opens it) close it.
//
// The port list printed by "Список компортов" comes from the provider set
// with setPortListProvider() (the application passes the serial layer's port
// list); without one the list is empty.

#include <QWidget>

#include <deque>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFLogs : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxLines = 3000;

    explicit TFLogs(QWidget *parent = nullptr);

    QPushButton *const BtnPortList;
    QPushButton *const BtnTest;
    QPushButton *const BtnClearLogs;
    QPushButton *const BtnFind;
    QCheckBox *const ChBoFind;
    QPushButton *const Button1;
    QPlainTextEdit *const Memo1;
    QTimer *const TmPing;

    using PortListProvider = std::function<QStringList()>;
    static void setPortListProvider(PortListProvider provider);

    // The list as one comma-separated line; entries holding blanks, control
    // characters, commas or double quotes are put in double quotes with inner
    // quotes doubled.
    static QString commaText(const QStringList &items);

    // Shows the window without waiting, beside `main` on main's screen: right of
    // it where the screen has room, else left of it, else at the screen's edge on
    // the side with more room; always within the screen's available area (the
    // height cut to it where needed). A window already shown is raised as it is.
    void ShowBeside(const QWidget *main);
    // ShowBeside the parent (the main window opens it so).
    void ShowNearScreen() { ShowBeside(parentWidget()); }
    // Where ShowBeside puts a window whose frame is `frame` (its position unused)
    // beside a main window whose frame is `mainFrame`, on a screen area `screen`.
    static QRect PlaceBeside(const QRect &mainFrame, QSize frame, const QRect &screen);
    // The gap between the main window and this one.
    static constexpr int Gap = 8;

    void retranslateUi();

    // The lines kept, oldest first, one a line: what the memo shows once the window is
    // shown.
    QString Text() const;

public slots:
    // Appends one line to the lines kept (and to Memo1 while shown).
    void AddLine(const QString &line);

    void BtnPortListClick();
    void BtnClearLogsClick();
    void BtnFindClick();
    void BtnTestClick();
    void Button1Click();
    void ChBoFindChange();
    void TmPingTimer();

protected:
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    std::deque<QString> lines_;
};

extern TFLogs *FLogs;

// Creates FLogs (once; later calls return the same window). With a parent
// the window closes with it but stays a window of its own.
TFLogs *CreateFLogs(QWidget *parent = nullptr);
