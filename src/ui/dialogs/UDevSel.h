#pragma once
// TFDevSel: the device search dialog. The user picks a port and a search mode (one
// broadcast probe, or every address of a range), runs the search at the five port
// speeds, and clicks one of up to eight found sensors. The selection reopens the port
// at that sensor's speed, checks that it answers, and marks DUT connected.
//
// A click on a result line while the search runs asks the search to stop; the
// selection then runs from TmrNextAct once the search has returned and the port is free.

#include "dialogs/borderless_dialog.h"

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

    struct TSearchSlot {
        FlatPanel *Panel = nullptr;
        quint8 Addr = 0;
        qint32 Baud = 0;
    };

    explicit TFDevSel(QWidget *parent = nullptr);

    ActiveLabel *const LbTitle;
    ActiveLabel *const ImgFClose;
    QLabel *LbSerialSelect;
    QComboBox *ComboComPort;
    TMyBCP *MBtnPortList;
    QLabel *LbSearchMode;
    TMyChBox *ChBoxSearchBroadCast;
    TMyChBox *ChBoxSearchRange;
    BCTrackbarUpdown *BCTBStart;
    QLabel *LbRangeDash;
    BCTrackbarUpdown *BCTBStop;
    QLabel *LbDiscovered;
    std::array<FlatPanel *, ResultLines> PRes{};
    TMyBCP *MBtnSearch;
    QTimer *TmrNextAct;

    std::array<TSearchSlot, ResultLines> SearchResults{};
    int FoundCount = 0;
    bool SearchAbort = false;
    int PendingSelect = 0;  // 1-based line clicked during a search; 0 = none

    // True while a search runs (the search button reads "Прервать").
    bool Searching() const;

public slots:
    void FormShow();
    void MBtnPortListClick();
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
    void showEvent(QShowEvent *e) override;
    void closeImageMouseDown(Qt::MouseButton button) override;

private:
    void FormCreate();
    void SearchDevices();
    // Steps 2 onwards of a selection: reopen the port at the slot's speed and probe.
    void SelectResult(int slot);
    void ClearResultLines();
};

extern TFDevSel *FDevSel;
