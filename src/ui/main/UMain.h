#pragma once
// TFMain: the program's borderless main window. A page menu on the left, a self-drawn
// title bar on top, the notebook of pages in the middle and the status line at the
// bottom; the two timers that drive all traffic with the connected sensor.
//
// The window is the shell only: UMain.cpp (frame, menu, status line, lamps, Form.ini,
// the RU/EN language switch) and main_timers.cpp (exchange timer, deferred actions).
// Each page is a NotebookPage of its own under main/pages/, listed in FLS_PAGES; the window asks the shown page for its poll step and for what a
// language switch means to it, and runs each action code on the page that owns it.
//
// Waiting model: a serial call waits in a local event loop, so clicks and timer ticks
// arrive while an exchange is in progress. Every handler that talks to the sensor
// therefore begins with the deferral rule: clear PollEnabled; if PortBusy, store its
// action code with SetNextAction and return. The exchange timer exchanges only while
// PollEnabled is set and switches itself off while it exchanges.

#include "URS232.h"
#include "serial_access.h"
#include "UDUTCmd.h"
#include "long_operation.h"

#include <QElapsedTimer>
#include <QList>
#include <QTime>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ActiveLabel;
class FlashProgressBar;
class FlatPanel;
class FormIni;
class Lamp;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class GeneralPage;
class TMyBCP;
class NotebookPage;
class WindowDragger;

// Deferred action codes: each is stored by exactly one handler and runs it again.
enum ActionCode : int {
    actNone = 0,
    actGeneral = 1,
    actCalib = 2,
    actTarir = 3,
    actLog = 4,
    actService = 5,
    actConfig = 6,
    actTarirLog = 7,
    actPwdCheck = 8,
    actNewAddr = 9,
    actParamSave = 10,
    actDevSel = 11,
    actCalibReset = 12,
    actCalibEmpty = 13,
    actCalibFull = 14,
    actGetTarTbl = 15,
    actClearTarTblPC = 16,
    actClearTarTblDUT = 17,
    actTarTblWrite = 18,
    actTarirAdd = 19,
    actTarirExport = 20,
    actTarirImport = 21,
    actNewSN = 22,
    actUseTarTbl = 23,
    actManualCalibFull = 24,
    actManualCalibEmpty = 25,
    actTankSession = 26,
    actTankStart = 27,
    actTankWrite = 28,
    actHistory = 29,
    actCount = 30
};

// The exchange timer talks to the sensor only while this is set.
extern bool PollEnabled;
// The one pending deferred action (actNone: nothing pending).
extern int NextAction;

// The notebook's pages in menu order: each page's index in NB1 and its class. The file
// of a page defines its maker with FLS_PAGE(Class) (main/pages/page.h); RegisterPages
// makes them in this order, and the page's own MenuEntry must name the same index.
#define FLS_PAGES(X)                 \
    X(pgGeneral, GeneralPage)         \
    X(pgCalibro, CalibrationPage)     \
    X(pgTarir, TarirPage)             \
    X(pgLog, JournalPage)             \
    X(pgService, ServicePage)         \
    X(pgConfig, TechnologicalPage)    \
    X(pgTarirLog, LoggingPage)        \
    X(pgTankSession, TankSessionPage) \
    X(pgHistory, HistoryPage)

// Page indices of NB1: pgGeneral = 0, then one higher each.
enum PageIndex : int {
#define FLS_PAGE_INDEX(index, page) index,
    FLS_PAGES(FLS_PAGE_INDEX)
#undef FLS_PAGE_INDEX
    pgCount
};

class TFMain;
#define FLS_PAGE_MAKER(index, page) NotebookPage *Make##page(TFMain &main);
FLS_PAGES(FLS_PAGE_MAKER)
#undef FLS_PAGE_MAKER

class TFMain : public QWidget, public IStatusHost {
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 1152;
    static constexpr int DefaultHeight = 766;
    // The smallest window every page shows whole in (the Tarir page's grid and groups).
    static constexpr int MinWidth = 920;
    static constexpr int MinHeight = 560;
    static constexpr int FirstRunWidth = 920;
    static constexpr int FirstRunHeight = 590;

    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    // ---- status line (IStatusHost)
    // Kind 0 success, 1 error (the page title returns after three exchange-timer
    // ticks), 2 neutral; other kinds keep the icon.
    void StatMsg(int kind, const QString &text) override;
    // The one place the window shows what a sensor operation reported: its message on
    // the status line with its kind (an error's, or a success's own text), and the red
    // password box of a refused password. `dut` is DUT unless given. Returns `ok`.
    bool Reported(bool ok, const TDUT *dut = nullptr);
    // A page's title on the status line, as a neutral message; TitleShown says whether
    // the line still shows it (any message since replaces it).
    void ShowPageTitle(const NotebookPage *page);
    bool TitleShown(const NotebookPage *page) const { return titlePage_ == page; }
    void ShowProgress(int max) override;
    void SetProgress(int value) override;
    int Progress() const override;
    void HideProgress() override;
    void ShowCancel(bool on) override;


    // ---- pages
    NotebookPage *Page(int pageIndex) const { return pages_[size_t(pageIndex)]; }
    GeneralPage *General() const { return general_; }
    TMyBCP *PageButton(int pageIndex) const;
    // The page shown (the page of CurrentPageButton).
    NotebookPage *CurrentPage() const;
    // The status-line title of the page of a menu button.
    QString PageTitle(const TMyBCP *button) const;

    // Marks one page button as selected and records it in CurrentPageButton.
    void MenuSelect(TMyBCP *button);
    // The common page-entry sequence; false when the click was ignored (a long
    // operation runs) or deferred (a serial call waits).
    bool EnterPage(NotebookPage *page);

    // Stores a deferred action (replacing any still pending) and starts TimerNextAct.
    void SetNextAction(int code);
    // The start of every handler that talks to the sensor: polling pauses, and while a
    // serial call still waits the action is stored to run again later (true: deferred).
    bool Deferred(int code);
    // Runs the handler of an action code; false for codes no page owns.
    bool RunAction(int code);

    // A sensor was selected (or kept) by the device search: the port to reopen should
    // the adapter go away is remembered, with its stable /dev/serial/by-id/ name.
    void SensorConnected();

    // ---- frame
    FlatPanel *PanBorder;
    FlatPanel *PanLeft;
    FlatPanel *PanTop;
    FlatPanel *PanCLNT;
    FlatPanel *PanBottom;

    // ---- page menu (the page buttons are made from the pages: PageButton)
    ActiveLabel *ImgLogo;
    QPushButton *BtnLogs;  // never visible; Ctrl+Shift+L runs its handler

    // ---- title bar
    QLabel *LblTitle;
    // The language switch; its caption names the language the next click goes to
    // ("EN" while the interface is Russian, "RU" while it is English).
    ActiveLabel *LbChangeLang;
    ActiveLabel *ImgAbout;
    ActiveLabel *ImgMinimize;
    ActiveLabel *ImgClose;

    // ---- notebook
    QStackedWidget *NB1;

    // ---- status line
    ActiveLabel *ImgStatusBar;
    QLabel *LbStatusBar;
    FlashProgressBar *BGRAFlashProgressBar1;
    // "Отмена" beside the progress bar while an operation that can stop runs.
    TMyBCP *MBtnCancelOp;
    QLabel *LbStatusBar1;
    Lamp *LedTX;
    Lamp *LedRX;

    // ---- timers
    QTimer *TimerExch;
    QTimer *TimerNextAct;
    QTimer *TXRXLEDTimer;

    // ---- unit state
    TMyBCP *CurrentPageButton = nullptr;
    int StatusCountdown = 0;
    // The icon index shown in ImgStatusBar (2 success, 3 error, 4 neutral).
    int StatusIcon() const;

    // The last messages of the status line, oldest first (a click on the line lists
    // them, newest first).
    struct StatusEntry {
        QTime time;
        int kind;
        QString text;
    };
    const QList<StatusEntry> &StatusHistory() const { return statusHistory_; }
    static constexpr int kStatusHistory = 20;

    // What gives the user access to the machine's serial devices: the group to join,
    // a new session, or the udev rule; None when there is nothing to tell
    // (SerialAccessNoticeFor). Replaceable (tests, unattended runs); an empty function
    // restores the machine's own check.
    using SerialGroupCheck = std::function<SerialAccessNotice()>;
    static void SetSerialGroupCheck(SerialGroupCheck check);
    // Once the window is shown: a user who may not open the devices is told so, with the
    // command that fixes it, once ("SerialGroupNotice" in Form.ini); runs once per window.
    void SerialGroupNotice();
    // Once the window is shown: a Form.ini that cannot be written (the window's size,
    // the language and the ports chosen would be lost) is said on the status line, with
    // its path and the system's reason; once per window.
    void SettingsFileNotice();

signals:
    // The window has closed (the program ends with it).
    void closed();

public slots:
    // shell
    void FormShow();
    void FormClose();
    void TXRXLEDTimerTimer();
    void ImgLogoClick();
    void ImgAboutMouseDown();
    void ImgMinimizeClick();
    void ImgCloseClick();
    void BtnLogsClick();
    // Switches the interface to the language the switch names, stores it as "Lang" in
    // Form.ini, and has the shown page write its title and sensor texts again.
    void LbChangeLangClick();

    // timers
    void TimerExchTimer();
    void TimerNextActTimer();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    // A key or button press anywhere in the program is the user's next action: an
    // error on the status line has been seen, the page title comes back at the next tick.
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void ShowStatusHistory();
    void FormCreate();
    void BuildShell();
    void BuildStatusLine();
    // The one place where the pages are listed, in menu order.
    void RegisterPages();
    void AddPage(NotebookPage *page);
    void BuildPageMenu();
    void LayoutStatusLine();
    void FitStatusText();
    // The shell's texts in the current language: title bar, tooltips, menu captions.
    void Retext();
    // The menu font: 19 px, a step smaller until the longest caption fits.
    void FitMenuFont();
    // A stored window place, moved onto the primary screen if no screen shows it.
    static QRect OnScreen(const QRect &stored);

    // Border resize.
    void PanBorderMouseDown(Qt::MouseButton button, const QPoint &pos);
    void PanBorderMouseMove(Qt::MouseButtons buttons, const QPoint &pos);
    void PanBorderMouseUp(Qt::MouseButton button);
    // Sets geometry of one resize step for the current zone.
    void ResizeStep(const QPoint &globalPos);

    // Step 4 of the tick with the port gone: mark the readings stale once, then try
    // quietly to open the same port again (true: open again, polling goes on).
    bool ReopenLostPort();
    bool portLost_ = false;
    TPortIdentity reconnectId_;  // what DUT's port may be reopened by (PortIdentityOf); empty: never
    // A tick that could not run the pages' EveryTick tells them why (the long operation
    // in progress, when one runs, else `why`).
    void EveryTickSkipped(const QString &why);
    // A tick met the line busy with a handler's exchange: its every-second work (the
    // data log) runs once the line is free, within the same second, or is reported
    // left out.
    void OweEveryTick();
    void RunOwedTick();
    static constexpr int kOwedTickRetryMs = 50;
    QElapsedTimer owedTick_;  // valid while a tick's work is owed
    // The ticks keep their period from one start to the next, however long a tick's
    // exchanges take: the period is the timer's interval as set before the first tick
    // (1000 ms, or --tick-ms); each tick starts the timer for what is left of it.
    int tickPeriodMs_ = 0;
    QElapsedTimer tickStarted_;
    void StartNextTick();

    void TxActivity();
    void RxActivity();
    void ArmLampTimer();
    static constexpr int kLampGlowMs = 100;
public:
    // "Form.ini": what the pages keep there (the line's retries, the adapters' echo).
    FormIni &Ini() { return *IniStor; }

private:
    QElapsedTimer txClock_;
    QElapsedTimer rxClock_;

    std::array<NotebookPage *, pgCount> pages_{};
    GeneralPage *general_ = nullptr;
    std::array<std::function<void()>, actCount> actions_{};
    std::array<const NotebookPage *, actCount> actionOwners_{};  // for the registration checks
    std::unique_ptr<FormIni> IniStor;
    bool serialNoticeDone_ = false;
    bool settingsNoticeDone_ = false;
    // The window was asked to close while a long operation ran: it closes at its end.
    bool closeAfterOperation_ = false;
    WindowDragger *dragger_ = nullptr;
    int statusIcon_ = -1;
    bool errorHolds_ = false;  // an error stands on the status line until the user acts
    // The shown page's once-a-second reading is running: its failures are the poll's, not
    // the answer to something the user did.
    bool polling_ = false;
    const NotebookPage *titlePage_ = nullptr;  // whose title the status line shows
    bool heldFromPoll_ = false;  // the error that stands came from the poll
    QList<StatusEntry> statusHistory_;

    // resize state
    bool resizing_ = false;
    int resizeZone_ = 0;
    QPoint resizeStartPos_;
    QRect resizeStartGeom_;
};

// The main window, created first at start-up.
extern TFMain *FMain;

// TFMain::Reported for the dialogs: what a sensor operation reported, shown on the
// main window's status line (nothing when there is no window). Returns `ok`.
bool Reported(bool ok, const TDUT *dut = nullptr);
