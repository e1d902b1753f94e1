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

// Set while a long multi-exchange operation runs (table read or write, journal load);
// the page buttons ignore clicks then.
extern bool OperationRunning;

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
};

// The host in force (the main window once it exists); null before and after.
IStatusHost *StatusHost();
void SetStatusHost(IStatusHost *host);

// StatMsg on the host, if there is one.
void StatusMessage(int kind, const QString &text);

class TLongOperation {
public:
    // Whether the operation keeps the page buttons from switching pages. A table
    // transfer or the journal load does; the device search, modal by itself, does not.
    enum Exclusive { KeepPages, LockPages };

    explicit TLongOperation(int progressMax, Exclusive exclusive = LockPages);
    ~TLongOperation();
    TLongOperation(const TLongOperation &) = delete;
    TLongOperation &operator=(const TLongOperation &) = delete;

    // One step further on the progress bar.
    void Step(int n = 1);
    void SetPosition(int value);
    int Position() const;

private:
    bool locks_;
    bool wasRunning_;
};
