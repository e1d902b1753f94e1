#pragma once
// TFDevSel: the device search dialog. The user picks a port and a search mode (one
// broadcast probe, or every address of a range), runs the search at the five port
// speeds, and clicks one of up to eight found sensors. The selection reopens the port
// at that sensor's speed, checks that it answers, and marks DUT connected.
//
// A click on a result line while the search runs asks the search to stop; the
// selection then runs from TmrNextAct once the search has returned and the port is free.
//
// Each result line keeps the port it was found on (the box may show another port by
// the time it is clicked); a long path is shortened in the middle so that address and
// speed stay readable, the full line being its tooltip. A port that does not open, or
// fails during the search, is reported with its reason. Closed without a selection,
// the dialog gives the sensor connected before it back its port, speed and address.
// A second click that follows within the double-click time (on "Поиск" or on a line)
// is the same click again and is ignored. Its texts follow the interface language,
// the state of the search button and the "nothing found" line included.

#include "dialogs/borderless_dialog.h"

#include "URS232.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtGlobal>

#include <array>

class BCTrackbarUpdown;
class FlatPanel;
class QComboBox;
class QLabel;
class QTimer;
class TMyBCP;
class TMyChBox;

class TFDevSel : public BorderlessDialog {
    Q_OBJECT

public:
    static constexpr int ResultLines = 8;

    struct SearchSlot {
        FlatPanel *Panel = nullptr;
        quint8 Addr = 0;
        qint32 Baud = 0;
        QString Port;  // the port the search found the sensor on
    };

    explicit TFDevSel(QWidget *parent = nullptr);

    ActiveLabel *const LbTitle;
    ActiveLabel *const ImgFClose;
    QLabel *LbSerialSelect;
    QComboBox *ComboComPort;
    TMyBCP *MBtnPortList;
    QLabel *LbSearchMode;
    // The adapter's echo on the chosen port: detected, or set by hand for an adapter
    // that must be forced; kept per port in Form.ini ("PortEcho").
    QLabel *LbEcho;
    QComboBox *ComboEcho;
    // RS-485 direction switched by the port's driver; kept per port in Form.ini ("PortRS485").
    TMyChBox *ChBoxRs485;
    // Adds a serial server (tcp://HOST:PORT, rfc2217://HOST:PORT) to the port box; the
    // ones added are kept in Form.ini ("NetworkPorts").
    TMyBCP *MBtnAddNet;
    TMyChBox *ChBoxSearchBroadCast;
    TMyChBox *ChBoxSearchRange;
    BCTrackbarUpdown *BCTBStart;
    QLabel *LbRangeDash;
    BCTrackbarUpdown *BCTBStop;
    QLabel *LbDiscovered;
    std::array<FlatPanel *, ResultLines> PRes{};
    TMyBCP *MBtnSearch;
    QTimer *TmrNextAct;

    std::array<SearchSlot, ResultLines> SearchResults{};
    int FoundCount = 0;
    bool SearchAbort = false;
    int PendingSelect = 0;  // 1-based line clicked during a search; 0 = none

    // True while a search runs (the search button reads "Прервать").
    bool Searching() const;

    // The port preselected in the port box, ahead of the one remembered in Form.ini
    // ("--port" of the command line; later the port of the last selection).
    void SetPreferredPort(const QString &path);
    // The path of the port chosen in the port box (the box may show it shortened).
    QString SelectedPort() const;

public slots:
    void FormShow() override;
    void MBtnPortListClick();
    void MBtnAddNetClick();
    // Adds a network port typed in; false (and a status message) when it is not one.
    bool AddNetworkPort(const QString &address);
    void MBtnSearchClick();
    void ChBoxSearchBroadCastClick();
    void ChBoxSearchRangeClick();
    void BCTBStartChange();
    void BCTBStopChange();
    void PRes0Click(int slot);
    void TmrNextActTimer();
    void ImgFCloseMouseDown();
    void reject() override;

protected:
    void closeImageMouseDown(Qt::MouseButton button) override;

private:
    void FormCreate();
    void retranslateUi() override;
    // A search runs (the button reads "Прервать") or not ("Поиск").
    void setSearching(bool on);
    // The port box's details and tooltips of ports_, in the current language.
    void ShowPortDetails();
    void SearchDevices();
    // Steps 2 onwards of a selection: reopen the port at the slot's speed and probe.
    void SelectResult(int slot);
    void ClearResultLines();
    // Fills the port box and chooses its entry: `keep` if listed, else the preferred
    // port, else the one in Form.ini, else the first.
    void FillPortList(const QString &keep);
    void ShowResultLine(int slot);
    // Closed without a selection: the sensor connected before the dialog opened gets
    // its port back at its speed and address; without one the port is closed.
    void RestorePrevious();
    // A click that repeats `last` within the double-click time; restarts `last` if not.
    static bool RepeatedClick(QElapsedTimer &last);

    QString preferredPort_;
    QList<TComPortInfo> ports_;  // the ports the port box lists
    bool searching_ = false;
    struct {
        bool Connected = false;
        QString PortName;
        qint32 Baud = 0;
        quint8 Address = 0;
        TPortIdentity Id;  // what its port is known by (PortIdentityOf), taken while it is open
    } previous_;               // DUT when the dialog was opened
    QSet<QString> searched_;   // the ports searched since the dialog was opened
    bool portTouched_ = false;  // a search or a selection has closed and reopened the port
    bool selecting_ = false;
    bool restorePending_ = false;  // closed while a search or a selection ran
    bool acceptPending_ = false;   // selected; the dialog closes once the double-click time is over
    QElapsedTimer searchClick_, lineClick_;
};

extern TFDevSel *FDevSel;
