// The exchange timer (the once-a-second poll of the connected sensor) and the action
// timer that runs a handler again once the port is free.
#include "main/UMain.h"

#include "URS232.h"
#include "uresstr.h"

#include "dialogs/UDevSel.h"
#include "main/pages/general_page.h"
#include "main/pages/page.h"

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
    // Each code belongs to the page that registered it (NotebookPage::OwnAction).
    if (code <= actNone || code >= actCount || !actions_[size_t(code)]) return false;
    actions_[size_t(code)]();
    return true;
}

void TFMain::StartNextTick()
{
    const qint64 left = tickPeriodMs_ - (tickStarted_.isValid() ? tickStarted_.elapsed() : 0);
    TimerExch->start(int(qBound<qint64>(1, left, qint64(tickPeriodMs_))));
}

void TFMain::TimerExchTimer()
{
    // The next tick is due one period after this one began, not after its exchanges:
    // a data log of one line a second would lose a second every ten or so.
    if (tickPeriodMs_ == 0) tickPeriodMs_ = TimerExch->interval();
    tickStarted_.start();
    if (TimerExch->isActive()) TimerExch->setInterval(tickPeriodMs_);  // from now
    NotebookPage *page = CurrentPage();
    // 1. The page title returns at the first tick after the user has acted on an error
    //    message (an error stands until then).
    if (StatusCountdown > 0) {
        --StatusCountdown;
        if (StatusCountdown == 0 && page && page->Entry().RestoresTitle) ShowPageTitle(page);
    }
    // 2. A connected sensor in bootloader mode is never polled. (A search that met a
    //    sensor in bootloader mode leaves BootMode set; with nothing connected the
    //    message would stand for no sensor at all.)
    if (DUT->Connected && DUT->BootMode == 1) {
        StatMsg(skInfo, msg_mfsc_sensinbldr());
        EveryTickSkipped(msg_mfsc_sensinbldr());
        return;
    }
    // 3. No sensor selected.
    if (!DUT->Connected) {
        EveryTickSkipped(msg_mfsc_sens_no_connect());
        return;
    }
    // 4. The port went away after the connection (an unplugged adapter): the readings
    //    are shown as stale, and the same port is tried again every tick.
    bool reopened = false;
    if (!PortOpen) {
        StatMsg(skError, msg_mfsc_porterr());
        if (!ReopenLostPort()) {
            EveryTickSkipped(msg_mfsc_porterr());
            return;
        }
        reopened = true;
    }
    portLost_ = false;
    // 5. No tick starts while this one exchanges.
    TimerExch->stop();
    // The sensor behind a port opened again may have been changed meanwhile: its
    // settings are read again before anything is polled or written.
    if (reopened) {
        if (General()->ReloadSettings()) {
            StatMsg(skSuccess, msg_mfsc_port_restored());
            General()->RecordConnection();
        }
        StartNextTick();
        return;
    }
    // While "Выбор датчика" is open the line and the sensor object's address and speed
    // are the search's: the data log would record whatever its last probe reached as
    // the connected sensor's readings. The log pauses, with its note.
    if (FDevSel && FDevSel->isVisible()) {
        EveryTickSkipped(msg_op_search());
        StartNextTick();
        return;
    }
    // 6. What runs every second on every page, polling or not (the data log); not
    //    while a long operation (a table, the journal, a firmware image) holds the
    //    line, nor inside another exchange: its frames would go between theirs. The
    //    pages hear why the second was left out.
    if (!OperationRunning && !PortBusy)
        for (NotebookPage *p : pages_) p->EveryTick();
    else if (!OperationRunning)
        OweEveryTick();  // a handler's exchange holds the line for a moment
    else
        EveryTickSkipped(msg_op_exchange());
    // 7. Handlers and pages without live data keep the line quiet.
    if (PollEnabled && page && !OperationRunning) {
        // 8..11. The shown page's own reading: live data and level (General), raw
        //    frequency (Calibration, Tarir), the two log sensors (two-sensor log).
        polling_ = true;
        page->PollStep();
        polling_ = false;
    }
    StartNextTick();
}

void TFMain::EveryTickSkipped(const QString &why)
{
    // A long operation in progress is the reason, whatever state the tick met (the
    // search, for one, leaves no sensor connected while it runs).
    const QString operation = RunningOperation();
    for (NotebookPage *p : pages_) p->EveryTickSkipped(operation.isEmpty() ? why : operation);
}

void TFMain::OweEveryTick()
{
    if (owedTick_.isValid()) return;
    owedTick_.start();
    QTimer::singleShot(kOwedTickRetryMs, this, &TFMain::RunOwedTick);
}

void TFMain::RunOwedTick()
{
    if (!owedTick_.isValid()) return;
    if (PortBusy || OperationRunning) {
        // Still busy: tried again, until the second is over; then it is left out, and
        // said so.
        if (!OperationRunning && owedTick_.elapsed() + kOwedTickRetryMs < (tickPeriodMs_ ? tickPeriodMs_ : TimerExch->interval())) {
            QTimer::singleShot(kOwedTickRetryMs, this, &TFMain::RunOwedTick);
            return;
        }
        owedTick_.invalidate();
        EveryTickSkipped(msg_op_exchange());
        return;
    }
    owedTick_.invalidate();
    // The second's work, late: only for the sensor the tick found.
    if (DUT->Connected && DUT->BootMode != 1 && PortOpen)
        for (NotebookPage *p : pages_) p->EveryTick();
}

void TFMain::SensorConnected()
{
    portLost_ = false;
    // Only the same device is opened again by itself (see PortIdentityOf).
    reconnectId_ = PortIdentityOf(DUT->PortName, ListComPortInfos());
    // What was last written of the use-table switch was written to the sensor before.
    DUT->UseTarirTableKnown = false;
    // Its identity is this sensor's only once read from it: a failed read must not leave
    // the sensor before's serial number to file events and show histories under.
    DUT->SerialNumber = 0;
    DUT->FwVersion.clear();
    for (NotebookPage *p : pages_) p->SensorChanged();
}

bool TFMain::ReopenLostPort()
{
    if (!portLost_) {
        portLost_ = true;
        for (NotebookPage *p : pages_) p->ShowStale();
    }
    if (PortBusy) return false;
    // A port without an identity of its own stays closed: the user searches again.
    if (reconnectId_.IsEmpty()) return false;
    const QString path = FindPortOf(reconnectId_);
    if (path.isEmpty()) return false;
    TimerExch->stop();  // opening waits; no tick may start meanwhile
    const bool open = OpenPort(path, DUT->Baud) == 0;
    TimerExch->start();
    if (open) DUT->PortName = path;
    return open;
}
