#pragma once
// TFLogs: the debug log window. A plain sizeable window with a few buttons
// and the memo Memo1 in which the serial link writes its trace through
// AddLine(). Lines added while the window is hidden are kept; the memo keeps
// at most MaxLines lines, dropping the oldest.
//
// The port list printed by "Список компортов" comes from the provider set
// with setPortListProvider() (the application passes the serial layer's port
// list); without one the list is empty.

#include <QWidget>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFLogs : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxLines = 20000;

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

    // Shows the window without waiting; first, if its left edge lies beyond
    // the right edge of the screen, moves it to screen width - width - 4.
    void ShowNearScreen();

    void retranslateUi();

public slots:
    // Appends one line to Memo1.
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
};

extern TFLogs *FLogs;

// Creates FLogs (once; later calls return the same window). With a parent
// the window closes with it but stays a window of its own.
TFLogs *CreateFLogs(QWidget *parent = nullptr);
