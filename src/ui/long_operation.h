#pragma once
// What dialogs and pages reach of the main window's status line: the message with its
// kind, and the progress bar of long operations. The main window is the host; a
// dialog never reaches into the main window's fields.
//
// TLongOperation is the shape every long operation takes (the search, a table
// transfer, the journal load, a firmware update): it shows the progress bar, steps it,
// and on every way out (normal end, early return, exception) hides the bar again and
// gives the page buttons back.

#include <QString>

#include <optional>

// Set while a long multi-exchange operation runs (table read or write, journal load,
// firmware update); the page buttons ignore clicks then.
extern bool OperationRunning;

// Called once each time the last long operation ends (OperationRunning falls back to
// false): the main window closes then when it was asked to close meanwhile.
void SetOperationEndedHook(void (*hook)());

// The long operation in progress, in the user's words ("Загрузка журнала"); empty when
// none runs. The exchange timer names it when it leaves out a second of the data log.
QString RunningOperation();

// OperationRunning and the operation's name for a long operation's whole run, from
// before its first exchange (before its progress bar is shown) to its end: the scope's
// end or End(), whichever comes first. What was in force before comes back then.
class TOperationRun {
public:
    explicit TOperationRun(const QString &name);
    ~TOperationRun() { End(); }
    TOperationRun(const TOperationRun &) = delete;
    TOperationRun &operator=(const TOperationRun &) = delete;
    void End();

private:
    bool active_ = true;
    bool wasRunning_;
    QString wasName_;
};

class IStatusHost {
public:
    virtual ~IStatusHost() = default;
    // Status line: kind is a TStatKind (0 success, 1 error, 2 neutral).
    virtual void StatMsg(int kind, const QString &text) = 0;
    // The progress bar of the status line: shown from 0 to max, moved, hidden.
    virtual void ShowProgress(int max) = 0;
    virtual void SetProgress(int value) = 0;
    virtual int Progress() const = 0;
    virtual void HideProgress() = 0;
    // The "Отмена" beside the progress bar, for an operation that can stop at a safe point.
    virtual void ShowCancel(bool on) { Q_UNUSED(on); }
};

// The host in force (the main window once it exists); null before and after.
IStatusHost *StatusHost();
void SetStatusHost(IStatusHost *host);

// StatMsg on the host, if there is one.
void StatusMessage(int kind, const QString &text);

// Whether the user asked the operation under way to stop ("Отмена" beside the progress
// bar); the operation asks at its safe points. RequestCancel is the button's click.
bool CancelRequested();
void RequestCancel();

// For its life the host shows "Отмена" (unless the operation has a stop of its own,
// `hostButton` false: a modal dialog's), and a click makes CancelRequested() true.
// Nested scopes share one request: it is cleared when the outermost one begins and ends.
class TCancelScope {
public:
    explicit TCancelScope(bool hostButton = true);
    ~TCancelScope();
    TCancelScope(const TCancelScope &) = delete;
    TCancelScope &operator=(const TCancelScope &) = delete;
};

class TLongOperation {
public:
    // Whether the operation keeps the page buttons from switching pages. A table
    // transfer or the journal load does; the device search, modal by itself, does not.
    enum Exclusive { KeepPages, LockPages };

    // A name given is the running operation's (RunningOperation) for this one's run;
    // without one, the name in force stays (the TOperationRun around it).
    // `cancellable`: the progress bar has its "Отмена" while this operation runs, and
    // CancelRequested() tells the operation when it was clicked.
    explicit TLongOperation(int progressMax, Exclusive exclusive = LockPages, const QString &name = QString(),
                            bool cancellable = false);
    ~TLongOperation();
    TLongOperation(const TLongOperation &) = delete;
    TLongOperation &operator=(const TLongOperation &) = delete;

    // One step further on the progress bar.
    void Step(int n = 1);
    void SetPosition(int value);
    int Position() const;

private:
    bool locks_;
    std::optional<TCancelScope> cancel_;
    bool wasRunning_;
    bool named_;
    QString wasName_;
};
