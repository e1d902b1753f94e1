// The line the serial worker drives: what it needs of a serial port, so that the
// real QSerialPort and a scripted fake in the tests are interchangeable.
// All calls are made from the worker thread only.
#pragma once
#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Why a port did not open, as far as the system tells.
enum class PortOpenError {
    None,      // it opened
    NotFound,  // no such device
    NoAccess,  // the device is there, but the user may not open it
    Busy,      // another program holds it
    Other,     // anything else; Text has the system's words
};

// The system services known to take USB serial adapters from other programs:
// brltty (a braille display driver whose udev rules claim some adapters, so that
// their port vanishes seconds after it appears) and ModemManager (which opens every
// new port to probe it for a modem).
enum class PortGrabber { None, Brltty, ModemManager };

// What fixes a device the user may not open.
enum class SerialAdvice {
    None,        // nothing: the user may open it
    JoinGroup,   // join the device's group (usermod -aG), then log in again
    LogInAgain,  // the user is in the group, but this session began before
    UdevRule,    // the group gives no access (the group root, or a mode without group
                 // read and write): a udev rule that gives it to the user at the seat
};

struct TPortOpenFailure {
    PortOpenError Kind = PortOpenError::None;
    QString Text;     // the system's own error text
    QString Group;    // NoAccess: the group that owns the device (usually "dialout")
    uint Mode = 0;    // NoAccess: the device's permission bits (0660)
    SerialAdvice Advice = SerialAdvice::None;  // NoAccess: what gives the user access
    qint64 Pid = 0;   // Busy: the process that holds the port; 0 when not known
    QString Program;  // Busy: that process's program name, when known
    // Busy or NotFound: the service that holds the port or most likely took it away.
    PortGrabber Grabber = PortGrabber::None;

    static TPortOpenFailure Other(const QString &text)
    {
        TPortOpenFailure f;
        f.Kind = PortOpenError::Other;
        f.Text = text;
        return f;
    }
};

// What a line takes before it opens. RS-485 by the driver: the direction of a 2-wire
// line switched by the serial driver on RTS (TIOCSRS485), with RTS delays in ms
// before and after a send; a port whose driver does not do it works as before.
struct TLineOptions {
    bool rs485 = false;
    int rs485DelayBeforeMs = 0;
    int rs485DelayAfterMs = 0;
};

class ISerialLine {
public:
    enum class WaitResult { Data, Timeout, Error };

    virtual ~ISerialLine() = default;
    // Opens the port by name; a name that is a path (/dev/ttyUSB0, a pseudo-terminal,
    // a symlink) is opened as it is.
    virtual bool open(const QString &name) = 0;
    // 8 data bits, no parity, 1 stop bit, no flow control, at baud bit/s.
    virtual bool configure(qint32 baud) = 0;
    // Hands the bytes to the system; returns when they are handed over.
    virtual bool write(const QByteArray &data) = 0;
    // Bytes received and not yet read.
    virtual int bytesWaiting() = 0;
    // Waits at most ms for more bytes to arrive.
    virtual WaitResult waitForBytes(int ms) = 0;
    // The same to the microsecond; a line that cannot wait finer rounds up.
    virtual WaitResult waitForBytesUs(qint64 us) { return waitForBytes(int((us + 999) / 1000)); }
    // Takes up to max waiting bytes; the rest stays queued.
    virtual QByteArray read(int max) = 0;
    virtual QString errorString() const = 0;
    virtual void close() = 0;
    // After a failed open: why it failed.
    virtual TPortOpenFailure openFailure() const { return TPortOpenFailure::Other(errorString()); }
    // Set before open().
    virtual void setOptions(const TLineOptions &) {}
    // False for a line whose speed is set elsewhere (a serial server in raw mode):
    // configure() then succeeds and changes nothing.
    virtual bool canSetSpeed() const { return true; }
    // What the line adds to every answer's time beyond the wire (a network port's
    // round trip, measured when it opened), in microseconds.
    virtual qint64 latencyUs() const { return 0; }
    // How long a piece of an answer may come after the piece before it, beyond what
    // the deadline of an answer already allows (a serial server's packet timer), in
    // microseconds. Widens only the collection of an answer that has begun.
    virtual qint64 pieceGapUs() const { return 0; }
    // Lines for the debug log about the line itself, gathered since the last call
    // (what the open found out); the worker logs them.
    virtual QStringList takeNotes() { return {}; }
};

using SerialLineFactory = std::function<std::unique_ptr<ISerialLine>()>;

// The QSerialPort line.
std::unique_ptr<ISerialLine> makeQSerialPortLine();
// The line for any port name: a network port (tcp://HOST:PORT, rfc2217://HOST:PORT,
// net_line.h) or a serial port (QSerialPort), chosen when it opens.
std::unique_ptr<ISerialLine> makePortLine();

// The folders where serial port lock files ("LCK..ttyUSB0") are looked for, in the
// order QSerialPort itself tries them.
QStringList SerialLockDirs();

// A live lock file held for the device `path` reaches, under whatever name it was
// opened: the path itself, the device behind a link, another link to it. The name a
// lock file carries is read back as a path and compared as the device it reaches
// (a terminal by its device number, a plain file by its inode), so that root, whom
// the kernel's exclusive mode does not stop, is refused as anyone else is. The lock
// of a pseudo-terminal's server on the terminal's own name (the simulator keeping
// programs that reopen a stale /dev/pts/N off it) guards that name only.
struct TPortLock {
    qint64 Pid = 0;
    QString Program;  // from the lock file, else from /proc
    QString File;     // the lock file
};
bool FindPortLock(const QString &path, const QStringList &lockDirs, TPortLock *lock);

// The service among the known port grabbers by its program name.
PortGrabber GrabberOfProgram(const QString &program);
// Whether brltty runs (a process of that name in `procDir`) or its udev rules are
// installed (85-brltty.rules in one of `ruleDirs`).
bool BrlttyPresent(const QString &procDir = QStringLiteral("/proc"),
                   const QStringList &ruleDirs = {QStringLiteral("/lib/udev/rules.d"),
                                                  QStringLiteral("/usr/lib/udev/rules.d"),
                                                  QStringLiteral("/etc/udev/rules.d")});
// A running process of the given program name in `procDir`; 0 when none.
qint64 ProcessNamed(const QString &program, const QString &procDir = QStringLiteral("/proc"));

// Tells why opening `path` failed with QSerialPort's `error` and `text`: a missing
// device (a USB adapter's, with brltty on the machine: most likely taken by it); a
// device the user has no read/write access to (with the group that owns it, its mode
// and the advice for this user); a port held by another process, known from a live
// lock file in `lockDirs` (FindPortLock) or from /proc (by the device it reaches),
// brltty or ModemManager named as such, and one of them suspected when the holder
// cannot be seen and it runs; else Other.
TPortOpenFailure DiagnoseOpenFailure(const QString &path, QSerialPort::SerialPortError error, const QString &text,
                                     const QStringList &lockDirs = SerialLockDirs());
