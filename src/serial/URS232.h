// The serial link: one port at a time, owned by the worker thread TVCOMThread, behind
// five blocking calls that run on the interface thread.
//
// A blocking call posts its job to the worker and waits in a local event loop until
// the worker reports back (or a guard runs out). While it waits, timers and clicks
// keep being processed: every caller that starts an exchange tests PortBusy first.
#pragma once

#include "serial_line.h"
#include "serial_timing.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTime>
#include <QList>
#include <QPair>
#include <QMetaType>
#include <QWaitCondition>

#include <atomic>
#include <optional>

// Worker status codes, mirrored into PortState.
enum : quint8 {
    stIdle = 0,       // idle; the last request finished well
    stPosted = 1,     // a request is posted and not yet taken up
    stSending = 2,
    stReceiving = 3,  // also: changing the speed
    stStarting = 5,   // starting; also while ClosePort waits for the worker to stop
    stError = 13,     // the worker releases the port and ends
};

// How an expected answer starts. A receive that knows the answer length ends early
// only when the bytes received start with Bytes; the byte at AnyAt (if >= 0) may be
// anything. An empty Bytes accepts any start.
struct TAnswerStart {
    QByteArray Bytes;
    int AnyAt = -1;
    bool Matches(const QByteArray &head) const;
};

// Unit globals of the window's link (TRS232::Instance()); written on the interface
// thread only. Another link object keeps its own.
extern bool PortOpen;
extern bool PortBusy;

// Lets events run for `ms` milliseconds with PortBusy set, so that no handler or
// timer starts an exchange meanwhile (a pause between two exchanges of one operation).
void WaitWithPortBusy(int ms);
extern quint8 PortState;

// What a 2-wire RS-485 adapter without echo suppression does: every request comes
// back before its answer. Auto finds out from the first bytes received.
enum class EchoMode { Auto, On, Off };

// Why a call of the link failed, beyond its return value.
enum class LinkFault {
    None,
    NotOpen,    // no port was open for the call
    Lost,       // the port failed under the call (an adapter pulled, a terminal gone)
    Collision,  // the echo of the request differs from what was sent
    Busy,       // another call of this link was still waiting
};

// One request to the worker. The blocking call fills it once; the worker takes it
// whole. Only the fields of its kind are used.
struct SerialJob {
    enum class Kind { Send, Receive, Config, Exchange, Settle, Drain };
    Kind kind = Kind::Send;
    quint64 id = 0;        // set by the link object; the worker's report names it
    QByteArray tx;         // Send, Exchange: the bytes
    QString txShown;       // Send, Exchange: the bytes as the debug log shows them
    quint16 waitMs = 0;    // Receive, Exchange: the caller's wait for the first byte
    int expectedLen = 0;   // Receive, Exchange: the whole answer length, 0 when not known
    TAnswerStart start;    // Receive, Exchange: how the answer starts
    bool guard = true;     // Receive, Exchange: wait the guard after a complete answer
    qint32 baud = 0;       // Config: the new speed
    int quietMs = 0;       // Drain: the quiet that ends it
};

// What the worker hands back for one job, once: its status, the answer, and every
// debug-log line and lamp of the job.
struct SerialReport {
    quint64 id = 0;
    quint8 status = stIdle;
    QByteArray rx;
    QList<QPair<QTime, QString>> lines;
    bool txLit = false;
    bool rxLit = false;
    LinkFault fault = LinkFault::None;
    int stale = 0;          // bytes discarded before the request
    int trailing = 0;       // of them, bytes that followed the previous answer
    bool echo = false;      // the request's echo was stripped from the answer
    QString reason;         // fault Lost: what the line said
};
Q_DECLARE_METATYPE(SerialReport)

class TVCOMThread : public QThread {
    Q_OBJECT
public:
    TVCOMThread(const QString &portName, qint32 baud, SerialLineFactory factory, bool fixedPauses,
                EchoMode echo = EchoMode::Auto);
    ~TVCOMThread() override;

    // Job posting (interface thread). A job not yet taken up is replaced.
    void post(SerialJob job);
    void askTerminate();

signals:
    // Status and text of an event; an empty text mirrors the status without a log line.
    void LogStatus(quint8 status, const QString &text, const QTime &at);
    void opened();
    // The port did not open (or not configure); sent before the error's log line.
    void openFailed(const TPortOpenFailure &why);
    void released();
    void jobDone(const SerialReport &report);

public:
    // Known once opened() has been sent: the line's speed is set elsewhere.
    bool speedFixed() const { return speedFixed_; }

protected:
    void run() override;

private:
    void log(quint8 status, const QString &text);
    void note(SerialReport &rep, const QString &text);
    bool sendJob(const SerialJob &job, SerialReport &rep);
    bool receiveJob(const SerialJob &job, SerialReport &rep, const QByteArray &echoOf);
    bool receiveFixed(const SerialJob &job, SerialReport &rep);
    bool configJob(const SerialJob &job, SerialReport &rep);
    bool settleJob(SerialReport &rep);
    bool drainJob(const SerialJob &job, SerialReport &rep);
    // Waits until the line has been quiet since the last answer for the turnaround,
    // then drops what is waiting (a late answer, or the rest of an over-long one).
    bool dropStale(SerialReport &rep);
    // Bytes available, after a look at the line that does not wait.
    int available();
    bool lineFailed(SerialReport &rep);
    void release();

    const QString portName_;
    SerialLineFactory factory_;
    std::unique_ptr<ISerialLine> serial_;
    const bool fixedPauses_;
    qint32 baud_;
    const EchoMode echoMode_;
    bool echoSeen_ = false;  // the adapter echoes: found out on this port, kept
    std::atomic<bool> speedFixed_{false};
    qint64 latencyUs_ = 0;   // the line's own delay, added to the answer waits
    qint64 pieceGapUs_ = 0;  // the line's lag between pieces of an answer, added to its deadline

    // The posted job and the stop request, handed over under the mutex.
    QMutex mutex_;
    QWaitCondition wakeEvent_;
    bool wake_ = false;
    bool terminate_ = false;
    std::optional<SerialJob> pending_;

    qint64 lastByteUs_ = 0;    // monotonic time of the last byte received
    bool unguarded_ = false;   // the last answer was taken without waiting its guard
    QByteArray lastTx_;        // a send's bytes, for the receive that follows it alone
};

// A link object: owns the current worker of one port, carries the signals the
// interface connects to, and the settings of the link. Lives on the interface thread.
// The window's link is Instance(); its state is the unit globals PortOpen, PortBusy
// and PortState. Any other link keeps its own.
class TRS232 : public QObject {
    Q_OBJECT
public:
    TRS232();
    ~TRS232() override;
    static TRS232 &Instance();

    // How the worker opens a line; tests put a scripted fake here.
    void SetLineFactory(SerialLineFactory factory);
    SerialLineFactory LineFactory() const { return factory_; }

    // Switches the fixed pauses of the original timing on: the first byte awaited in
    // 10 ms pauses, 20 ms silence always, TxCount/10 ms after a send, 15 ms after a
    // receive. Off by default. Taken when the port opens.
    void SetFixedPauses(bool on) { fixedPauses_ = on; }
    bool FixedPauses() const { return fixedPauses_; }

    // The adapter's echo; taken when the port opens.
    void SetEchoMode(EchoMode mode) { echoMode_ = mode; }
    EchoMode Echo() const { return echoMode_; }

    // What the line takes when it opens (RS-485 by the driver).
    void SetLineOptions(const TLineOptions &o) { lineOptions_ = o; }
    TLineOptions LineOptions() const { return lineOptions_; }

    // False on an open port whose speed is set elsewhere (a serial server in raw mode):
    // ConfigPort succeeds there and changes only the speed the timing assumes.
    bool CanChangeSpeed() const { return !speedFixed_; }
    // The speed the link is set to (or assumes, where it cannot change it).
    qint32 Baud() const { return baud_; }
    // Why the port was lost under the last call that lost it, as the line tells.
    QString LostReason() const { return lostReason_; }

    quint8 OpenPort(const QString &portName, qint32 baud);
    void ClosePort();
    quint8 ConfigPort(qint32 baud);
    quint8 SendBytes(const quint8 *data, quint8 count, int secretFrom = -1, int secretLen = 0);
    qint16 ReceiveBytes(quint8 *data, quint16 waitMs, int expectedLen = 0, const TAnswerStart &start = {});
    // One exchange as one job of the worker: the request written, the answer collected
    // to its known length (or by the silence rule) and handed back once. guard: wait
    // the guard after the answer, so that an over-long answer is seen now; without it
    // an over-long answer is seen before the next request. Returns the answer's length
    // (0: no answer) or -1 (LastFault says why).
    qint16 Transact(const quint8 *tx, quint8 count, quint8 *rx, quint16 waitMs, int expectedLen,
                    const TAnswerStart &start, bool guard, int secretFrom = -1, int secretLen = 0);
    // Waits what is left of the guard after the last answer; false when bytes came
    // meanwhile (the last answer was longer than it should be). They are dropped.
    bool Settle();
    // After a spoiled answer: drops whatever the line still carries until it has been
    // quiet for quietMs (a line that hands an answer over in pieces may still be
    // delivering the rest), so that it cannot spoil the next exchange.
    void Drain(int quietMs = SerialTiming::kAdapterAllowanceMs);

    // Why the last call failed; None after one that did not.
    LinkFault LastFault() const { return lastFault_; }
    // What the last exchange found on the line before its request.
    int LastStale() const { return lastStale_; }
    int LastTrailing() const { return lastTrailing_; }

    bool IsOpen() const { return *open_; }
    bool IsBusy() const { return *busy_; }
    quint8 State() const { return *state_; }
    QString PortName() const { return portName_; }

    // Appends a line to the debug log with the current time.
    void AppendLog(const QString &text);

    // The time-stamped form of a log line: time, ".", milliseconds, a blank, the text.
    static QString FormatLogLine(const QTime &at, const QString &text);

    // Why the last OpenPort failed; Kind None after an OpenPort that succeeded.
    TPortOpenFailure LastOpenError() const { return lastOpenError_; }

signals:
    void LogLine(const QString &line);  // a finished, time-stamped debug-log line
    void TxActivity();
    void RxActivity();
    // Internal: the worker's state as seen here changed (a report was applied).
    void StateReport();

private:
    explicit TRS232(bool *open, bool *busy, quint8 *state);
    void adopt(TVCOMThread *w);
    // The worker has ended and every report it sent before has been applied.
    static bool gone(const QPointer<TVCOMThread> &w);
    // Waits in a local event loop until done() holds, the worker ends, or guardMs passes.
    bool waitFor(const std::function<bool()> &done, int guardMs);
    // Hands the job to the current worker and waits for its report; the answer bytes
    // go to rx. settle: let pending events run once more before the port is free
    // again (receives).
    quint8 runJob(SerialJob job, QByteArray *rx, bool settle = false, int guardMs = 0);
    QString shown(const quint8 *data, quint8 count, int secretFrom, int secretLen) const;
    void setBusy(bool on) { *busy_ = on; }

    bool ownOpen_ = false, ownBusy_ = false;
    quint8 ownState_ = stIdle;
    bool *open_;
    bool *busy_;
    quint8 *state_;

    SerialLineFactory factory_ = makePortLine;
    TLineOptions lineOptions_;
    bool speedFixed_ = false;
    QString lostReason_;
    bool fixedPauses_ = false;
    EchoMode echoMode_ = EchoMode::Auto;
    QPointer<TVCOMThread> worker_;
    QString portName_;
    qint32 baud_ = 0;
    quint64 nextJob_ = 1;
    SerialReport done_;
    bool lost_ = false;  // the port failed under a call and has not been opened again
    LinkFault lastFault_ = LinkFault::None;
    int lastStale_ = 0;
    int lastTrailing_ = 0;
    TPortOpenFailure lastOpenError_;
};

// The five calls of the link, on the window's link object.
quint8 OpenPort(const QString &portName, qint32 baud);
void ClosePort();
quint8 ConfigPort(qint32 baud);
// secretFrom/secretLen: bytes shown as "**" in the debug log (passwords).
quint8 SendBytes(const quint8 *data, quint8 count, int secretFrom = -1, int secretLen = 0);
// expectedLen > 0: the whole answer length the caller expects; the answer is then
// complete as soon as that many bytes came, starting as start says, and the line
// stayed quiet for the guard. An answer of known length that comes in pieces is
// collected up to its deadline. Bytes that start otherwise are collected by the
// silence rule.
qint16 ReceiveBytes(quint8 *data, quint16 waitMs, int expectedLen = 0, const TAnswerStart &start = {});
// Why the last OpenPort failed (TRS232::LastOpenError).
TPortOpenFailure LastOpenError();

// One entry of the port list.
struct TComPortInfo {
    QString Path;          // what is opened: /dev/ttyUSB0, a /dev/serial/by-id/ name, a pseudo-terminal
    QString Target;        // a link (a by-id name, a symlink given to the program): the device it names
    QString Description;   // the adapter's own description, when the system knows it
    QString Manufacturer;
    QString SerialNumber;  // the adapter's serial number, when it has one
    quint16 VendorId = 0;  // a USB adapter's vendor and product, 0 when not known
    quint16 ProductId = 0;
};

// Natural order of port names: digit runs compare as numbers, letters without case
// ("ttyS2" before "ttyS10").
bool NaturalLess(const QString &a, const QString &b);

// The port list from its parts: the system's ports in natural order, each followed by
// the links of byIdDir that name it (the stable /dev/serial/by-id/ names of USB
// adapters, which carry their adapter's description), then the extra paths in their
// order (a link among them names its device). No path appears twice.
QList<TComPortInfo> ArrangeComPorts(QList<TComPortInfo> system, const QStringList &extra, const QString &byIdDir);

// The links of byIdDir (/dev/serial/by-id/), by the device each names, in natural order.
QMultiHash<QString, QString> ByIdLinks(const QString &byIdDir);
// The first by-id link that names the same device as path; empty when none does.
QString ByIdNameOf(const QString &path, const QString &byIdDir = QStringLiteral("/dev/serial/by-id"));
// The name by which a port that went away may be opened again without the user: the
// by-id link of its device (a USB adapter's own identity, whatever ttyUSBn it gets
// back), else the path itself when it is a link the user gave (a name they chose).
// Empty when the path carries no identity: a bare /dev/pts/N is handed to the next
// program that opens a terminal, and a bare device name may be another adapter.
QString ReopenNameOf(const QString &path, const QString &byIdDir = QStringLiteral("/dev/serial/by-id"));

// What a port that went away is known by, remembered when its sensor is connected:
// the reopen name above, or a USB adapter's vendor, product and serial number (an
// adapter without a by-id link). Empty: nothing identifies it, it is not opened again
// without the user.
struct TPortIdentity {
    QString Name;          // ReopenNameOf
    quint16 VendorId = 0;  // with ProductId and SerialNumber: the USB adapter
    quint16 ProductId = 0;
    QString SerialNumber;
    bool IsEmpty() const { return Name.isEmpty() && SerialNumber.isEmpty(); }
};
// The identity of `path` among `ports` (the machine's ports, ListComPortInfos).
TPortIdentity PortIdentityOf(const QString &path, const QList<TComPortInfo> &ports,
                             const QString &byIdDir = QStringLiteral("/dev/serial/by-id"));
// Where the identified port is now among `ports`: its name when that exists, else the
// port of the same vendor, product and serial number (one only: two alike are no
// identity). Empty when it is not there.
QString FindPortOf(const TPortIdentity &id, const QList<TComPortInfo> &ports);
// The same among the machine's ports now (listed only for a USB identity).
QString FindPortOf(const TPortIdentity &id);

// The serial ports of the machine with their by-id names, then the extra paths the
// program was given.
QList<TComPortInfo> ListComPortInfos();
// The paths of ListComPortInfos.
QStringList ListComPorts();
void AddExtraComPort(const QString &path);
void ClearExtraComPorts();
