#pragma once
// TFMain: the program's borderless main window. A page menu on the left, a self-drawn
// title bar on top, the notebook of seven pages in the middle and the status line at
// the bottom; the two timers that drive all traffic with the connected sensor.
//
// The window's handlers are split by page: UMain.cpp (shell, status line, frame,
// lamps, Form.ini), main_timers.cpp (exchange timer, deferred actions), one
// main_<page>.cpp per page.
//
// Waiting model: a serial call waits in a local event loop, so clicks and timer ticks
// arrive while an exchange is in progress. Every handler that talks to the sensor
// therefore begins with the deferral rule: clear PollEnabled; if PortBusy, store its
// action code with SetNextAction and return. The exchange timer exchanges only while
// PollEnabled is set and switches itself off while it exchanges.

#include "UDUTCmd.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <memory>

class ActiveLabel;
class BCTrackbarUpdown;
class FlashProgressBar;
class FlatPanel;
class FormIni;
class Lamp;
class LevelBar;
class QComboBox;
class GroupPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TMyBCP;
class TMyChBox;
class WindowDragger;

// Deferred action codes: each is stored by exactly one handler and runs it again.
enum TNextAction : int {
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
    actCount = 26
};

// The exchange timer talks to the sensor only while this is set.
extern bool PollEnabled;
// The one pending deferred action (actNone: nothing pending).
extern int NextAction;
// Set while a long multi-exchange operation runs; page buttons ignore clicks then.
extern bool OperationRunning;

// Page indices of NB1.
enum TPageIndex : int {
    pgGeneral = 0,
    pgCalibro = 1,
    pgTarir = 2,
    pgLog = 3,
    pgService = 4,
    pgConfig = 5,
    pgTarirLog = 6,
    pgCount = 7
};

class TFMain : public QWidget, public IDutHost {
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 1152;
    static constexpr int DefaultHeight = 766;
    static constexpr int MinWidth = 700;
    static constexpr int MinHeight = 560;
    static constexpr int FirstRunWidth = 920;
    static constexpr int FirstRunHeight = 590;

    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    // ---- IDutHost
    // Status line: kind 0 success, 1 error (the page title returns after three
    // exchange-timer ticks), 2 neutral; other kinds keep the icon.
    void StatMsg(int kind, const QString &text) override;
    QString PasswordText() override;
    void MarkPassword(PwdMark mark) override;
    void ShowLive(const QString &levelN, const QString &freqF, const QString &tempT) override;
    TParamsSnapshot ParamsSnapshot() override;

    // Marks one page button as selected and records it in CurrentPageButton.
    void MenuSelect(TMyBCP *button);
    // Stores a deferred action (replacing any still pending) and starts TimerNextAct.
    void SetNextAction(int code);
    // The start of every handler that talks to the sensor: polling pauses, and while a
    // serial call still waits the action is stored to run again later (true: deferred).
    bool Deferred(int code);
    // Runs the handler of an action code; false for codes without a handler yet.
    bool RunAction(int code);

    // The status-line title of the page of a menu button (the error countdown restores
    // it on every page but the two-sensor log page).
    QString PageTitle(const TMyBCP *button) const;
    TMyBCP *PageButton(int pageIndex) const { return pageButtons_[size_t(pageIndex)]; }

    // ---- frame
    FlatPanel *PanBorder;
    FlatPanel *PanLeft;
    FlatPanel *PanTop;
    FlatPanel *PanCLNT;
    FlatPanel *PanBottom;

    // ---- page menu
    TMyBCP *MBtnGeneral;
    TMyBCP *MBtnCalib;
    TMyBCP *MBtnTarir;
    TMyBCP *MBtnLog;
    TMyBCP *MBtnService;
    TMyBCP *MBtnConfig;
    TMyBCP *MBtnTarirLog;
    ActiveLabel *ImgLogo;
    QPushButton *BtnLogs;  // never visible; Ctrl+Shift+L runs its handler

    // ---- title bar
    QLabel *LblTitle;
    ActiveLabel *LbChangeLang;  // hidden
    ActiveLabel *ImgAbout;
    ActiveLabel *ImgMinimize;
    ActiveLabel *ImgClose;

    // ---- notebook
    QStackedWidget *NB1;
    QWidget *General;
    QWidget *Calibro;
    QWidget *Tarir;
    QWidget *Log;
    QWidget *Service;
    QWidget *Config;
    QWidget *TarirLog;

    // ---- status line
    ActiveLabel *ImgStatusBar;
    QLabel *LbStatusBar;
    FlashProgressBar *BGRAFlashProgressBar1;
    QLabel *LbStatusBar1;
    Lamp *LedTX;
    Lamp *LedRX;

    // ---- timers
    QTimer *TimerExch;
    QTimer *TimerNextAct;
    QTimer *TXRXLEDTimer;

    // ---- General page
    QScrollArea *GeneralScroll;
    TMyBCP *MBtnDevSel;
    GroupPanel *GbData;
    QLabel *LbLevelN;
    QLabel *LbFreqF;
    QLabel *LbTempT;
    GroupPanel *GbPwd;
    QLabel *LbDUTEnterPwd;
    QLineEdit *EdDUTPwd;
    TMyChBox *ChBPwdHide;
    TMyBCP *MBtnPwdCheck;
    GroupPanel *GbAddr;
    QLabel *LbDUTAddrCur;
    QLabel *LbDUTAddrNew;
    BCTrackbarUpdown *BCTBDUTAddr;
    TMyBCP *MBtnNewAddr;
    GroupPanel *GbParams;
    QLabel *LbPortSpeed;
    QComboBox *ComboComPortSpeed;
    QLabel *LbDefaultMode;
    QComboBox *ComboOutMode;
    QLabel *LbOutputInterval;
    BCTrackbarUpdown *BCTBOutInterval;
    QLabel *LbFilterSec;
    BCTrackbarUpdown *BCTBAverageInterval;
    QLabel *LbFreqOut;
    QLabel *LbFreqOut30Hz;
    BCTrackbarUpdown *BCTBOutFreqMax;
    QLabel *LbFreqOutHz;
    TMyChBox *ChBFreqPull;
    QLabel *LbSerNum;
    QLabel *LbFwVer;
    TMyBCP *MBtnParamSave;
    GroupPanel *GbLevel;
    QLabel *LbGnrlRawFreq;
    LevelBar *Chart1;
    QLabel *LbLevelProc;

    // ---- unit state
    TMyBCP *CurrentPageButton = nullptr;
    int StatusCountdown = 0;
    // The icon index shown in ImgStatusBar (2 success, 3 error, 4 neutral).
    int StatusIcon() const;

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

    // timers
    void TimerExchTimer();
    void TimerNextActTimer();

    // page buttons
    void MBtnGeneralClick();
    void MBtnCalibClick();
    void MBtnTarirClick();
    void MBtnLogClick();
    void MBtnServiceClick();
    void MBtnConfigClick();
    void MBtnTarirLogClick();

    // General page
    void MBtnDevSelClick();
    void MBtnPwdCheckClick();
    void MBtnNewAddrClick();
    void MBtnParamSaveClick();
    void ChBPwdHideClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void FormCreate();
    void BuildShell();
    void BuildPageMenu();
    void BuildStatusLine();
    void BuildGeneralPage();
    QWidget *BuildEmptyPage(const QString &objectName);
    void LayoutStatusLine();

    // The common page-entry sequence; false when the click was ignored or deferred.
    bool EnterPage(TMyBCP *button, int pageIndex, int actionCode, const QString &title);
    // Level bar, percent and raw frequency of the General page from DUT.
    void ShowGeneralLevel();

    // Border resize.
    void PanBorderMouseDown(Qt::MouseButton button, const QPoint &pos);
    void PanBorderMouseMove(Qt::MouseButtons buttons, const QPoint &pos);
    void PanBorderMouseUp(Qt::MouseButton button);
    // Sets geometry of one resize step for the current zone.
    void ResizeStep(const QPoint &globalPos);

    void TxActivity();
    void RxActivity();
    void ArmLampTimer();
    static constexpr int kLampGlowMs = 100;
    QElapsedTimer txClock_;
    QElapsedTimer rxClock_;

    std::array<TMyBCP *, pgCount> pageButtons_{};
    std::unique_ptr<FormIni> IniStor;
    WindowDragger *dragger_ = nullptr;
    bool shownOnce_ = false;
    int statusIcon_ = -1;

    // resize state
    bool resizing_ = false;
    int resizeZone_ = 0;
    QPoint resizeStartPos_;
    QRect resizeStartGeom_;
};

// The main window, created first at start-up.
extern TFMain *FMain;
// The two sensor objects of the two-sensor log page (addresses 3 and 5, 19200 baud),
// made when the main window is first shown.
extern TDUT *LogDut1;
extern TDUT *LogDut2;
