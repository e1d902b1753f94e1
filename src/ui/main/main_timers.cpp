// The exchange timer (the once-a-second poll of the connected sensor) and the action
// timer that runs a handler again once the port is free.
#include "main/UMain.h"

#include "URS232.h"
#include "level_percent.h"
#include "uresstr.h"

#include "controls/LevelBar.h"
#include "controls/MyBCP.h"
#include "controls/style.h"

#include <QLabel>
#include <QTimer>

void TFMain::SetNextAction(int code)
{
    NextAction = code;
    TimerNextAct->start();
}

bool TFMain::Deferred(int code)
{
    PollEnabled = false;
    if (!PortBusy) return false;
    SetNextAction(code);
    return true;
}

void TFMain::TimerNextActTimer()
{
    if (PortBusy) return;  // try again 50 ms later
    PollEnabled = false;
    TimerNextAct->stop();
    // The code is taken before its handler runs: a click deferred while that handler
    // waits on the port stays pending and runs next.
    const int code = NextAction;
    NextAction = actNone;
    if (code == actNone) return;
    RunAction(code);
}

bool TFMain::RunAction(int code)
{
    using Handler = void (TFMain::*)();
    // One entry per code; an empty entry is an action whose page content (and handler)
    // comes with the work on that page: calibration (12..14, 24, 25), tarir table
    // (15..21, 23), technological page (22).
    static const Handler table[actCount] = {
        nullptr,                         // actNone
        &TFMain::MBtnGeneralClick,       // actGeneral
        &TFMain::MBtnCalibClick,         // actCalib
        &TFMain::MBtnTarirClick,         // actTarir
        &TFMain::MBtnLogClick,           // actLog
        &TFMain::MBtnServiceClick,       // actService
        &TFMain::MBtnConfigClick,        // actConfig
        &TFMain::MBtnTarirLogClick,      // actTarirLog
        &TFMain::MBtnPwdCheckClick,      // actPwdCheck
        &TFMain::MBtnNewAddrClick,       // actNewAddr
        &TFMain::MBtnParamSaveClick,     // actParamSave
        &TFMain::MBtnDevSelClick,        // actDevSel
        nullptr,                         // actCalibReset: MBtnCalibResetClick
        nullptr,                         // actCalibEmpty: MBtnCalibEmptyClick
        nullptr,                         // actCalibFull: MBtnCalibFullClick
        nullptr,                         // actGetTarTbl: MBtnGetTarTblClick
        nullptr,                         // actClearTarTblPC: MBtnClearTarTblPCClick
        nullptr,                         // actClearTarTblDUT: MBtnClearTarTblDUTClick
        nullptr,                         // actTarTblWrite: MBtnTarTblWriteClick
        nullptr,                         // actTarirAdd: MBtnTarirAddClick
        nullptr,                         // actTarirExport: MBtnTarirExportClick
        nullptr,                         // actTarirImport: MBtnTarirImportClick
        nullptr,                         // actNewSN: MBtnNewSNClick
        nullptr,                         // actUseTarTbl: ChBoxUseTarTblCh
        nullptr,                         // actManualCalibFull: LbCalibFullValueClick (full label)
        nullptr,                         // actManualCalibEmpty: LbCalibFullValueClick (empty label)
    };
    if (code <= actNone || code >= actCount || !table[code]) return false;
    (this->*table[code])();
    return true;
}

void TFMain::TimerExchTimer()
{
    // 1. The page title returns three ticks after an error message.
    if (StatusCountdown > 0) {
        --StatusCountdown;
        if (StatusCountdown == 0 && CurrentPageButton != MBtnTarirLog) StatMsg(2, PageTitle(CurrentPageButton));
    }
    // 2. A sensor in bootloader mode is never polled.
    if (DUT->BootMode == 1) {
        StatMsg(2, msg_mfsc_sensinbldr());
        return;
    }
    // 3. No sensor selected.
    if (!DUT->Connected) return;
    // 4. The port went away after the connection.
    if (!PortOpen) {
        StatMsg(1, msg_mfsc_porterr());
        return;
    }
    // 5. No tick starts while this one exchanges.
    TimerExch->stop();
    // 6. The data log of the technological page writes its record here, on every page,
    //    once that page exists.
    // 7. Handlers and pages without live data keep the line quiet.
    if (!PollEnabled) {
        TimerExch->start();
        return;
    }
    if (CurrentPageButton == MBtnGeneral) {
        // 8. Live readings and the level.
        if (DUT->ReadLiveData() && DUT->ReadRawFreq()) ShowGeneralLevel();
    }
    // 9..11. The tarir, calibration and two-sensor log pages read here once they have
    //    their content.
    TimerExch->start();
}

void TFMain::ShowGeneralLevel()
{
    const qint16 p = LevelPercent(DUT->LevelN);
    const bool stable = DUT->FreqStable;
    Chart1->clear();
    Chart1->setBar(p, stable ? Style::clLevelStable : Style::clLevelUnstable);
    const QColor text = stable ? Style::clLevelStableText : Style::clLevelUnstable;
    auto paint = [&](QLabel *l, const QString &caption) {
        // A new palette re-polishes the label under the style sheet: only on a change.
        if (l->palette().color(QPalette::WindowText) != text) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, text);
            l->setPalette(pal);
        }
        l->setText(caption);
    };
    paint(LbLevelProc, QString::number(p) + QLatin1Char('%'));
    paint(LbGnrlRawFreq, QString::number(DUT->RawFreq) + msg_mfsc_hz());
}
