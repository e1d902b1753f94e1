#include "serial_line.h"
#include "rs485.h"
#include "serial_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <cerrno>
#include <utility>
#include <poll.h>
#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file QSerialPort makes for a device: "LCK.." and the device's name below
// /dev/, with '/' written as '_' ("/dev/ttyUSB0" -> "LCK..ttyUSB0").
QString lockFileName(const QString &path)
{
    QString name = path.startsWith(QLatin1String("/dev/")) ? path.mid(5) : path;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

bool processAlive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// A lock file names its holder: the PID on the first line (as text, perhaps padded
// with blanks) and, in the files Qt writes, the program on the second.
bool readLockFile(const QString &file, qint64 *pid, QString *program)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = f.read(4096).split('\n');
    bool ok = false;
    *pid = lines.value(0).trimmed().toLongLong(&ok);
    *program = QString::fromLocal8Bit(lines.value(1).trimmed());
    return ok && *pid > 0;
}

// What a port is compared by: a device by its number, anything else (a plain file
// standing in for one) by its file system and inode. Follows links.
struct FileKey {
    bool valid = false;
    bool device = false;
    quint64 a = 0, b = 0;
    bool operator==(const FileKey &o) const { return valid && o.valid && device == o.device && a == o.a && b == o.b; }
};

FileKey keyOf(const QByteArray &path)
{
    struct stat st;
    FileKey k;
    if (::stat(path.constData(), &st) != 0) return k;
    k.valid = true;
    k.device = S_ISCHR(st.st_mode);
    k.a = k.device ? quint64(st.st_rdev) : quint64(st.st_dev);
    k.b = k.device ? 0 : quint64(st.st_ino);
    return k;
}

// The paths a lock file's name may stand for: "LCK..pts_3" is /dev/pts/3 or
// /dev/pts_3, "LCK.._tmp_a_b" /tmp/a/b, /tmp/a_b and so on (each '_' a '/' or itself).
QStringList lockedPaths(const QString &lockName)
{
    const QString name = lockName.mid(5);
    QList<int> unders;
    for (int i = 0; i < name.size(); ++i)
        if (name[i] == QLatin1Char('_')) unders << i;
    QStringList out;
    const int n = int(unders.size());
    // More than a dozen underscores: only the two readings of every one alike.
    const bool few = n <= 12;
    const quint32 combos = few ? (1u << n) : 2u;
    for (quint32 m = 0; m < combos; ++m) {
        QString c = name;
        for (int j = 0; j < n; ++j)
            if (few ? (m >> j) & 1u : m == 1u) c[unders[j]] = QLatin1Char('/');
        out << QStringLiteral("/dev/") + c;
        if (c.startsWith(QLatin1Char('/'))) out << c;
    }
    return out;
}

// The number N of a pseudo-terminal /dev/pts/N; -1 for anything else.
int ptsIndex(const QString &device)
{
    if (!device.startsWith(QLatin1String("/dev/pts/"))) return -1;
    bool ok = false;
    const int n = device.mid(9).toInt(&ok);
    return ok ? n : -1;
}

// Whether process `pid` holds the master side of pseudo-terminal `index` (its fdinfo
// names the terminal it serves).
bool servesTerminal(qint64 pid, int index)
{
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList fds = QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        const QString target = QFile::symLinkTarget(fdDir + QLatin1Char('/') + fd);
        if (target != QLatin1String("/dev/ptmx") && target != QLatin1String("/dev/pts/ptmx")) continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray &line : info.readAll().split('\n')) {
            bool ok = false;
            if (line.startsWith("tty-index:") && line.mid(10).trimmed().toInt(&ok) == index && ok) return true;
        }
    }
    return false;
}

// A process that has `device` open, from the links in /proc/<pid>/fd (only the
// processes this user may look into): the link names the device, or names another
// device file that reaches the same device; 0 when none is seen.
qint64 holderFromProc(const QString &device)
{
    const QByteArray target = QFile::encodeName(device);
    const FileKey key = keyOf(target);
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &p : pids) {
        bool isPid = false;
        const qint64 pid = p.toLongLong(&isPid);
        if (!isPid) continue;
        const QByteArray fdDir = "/proc/" + p.toLatin1() + "/fd";
        DIR *fds = ::opendir(fdDir.constData());
        if (!fds) continue;
        bool holds = false;
        while (const dirent *e = ::readdir(fds)) {
            char buf[4096];
            const ssize_t n = ::readlink((fdDir + '/' + e->d_name).constData(), buf, sizeof buf);
            if (n <= 0) continue;
            const QByteArray link(buf, int(n));
            // Only device files are looked at further: a stat may wait on a network or
            // user-space file system.
            if (link == target || (link.startsWith("/dev/") && keyOf(link) == key)) {
                holds = true;
                break;
            }
        }
        ::closedir(fds);
        if (holds) return pid;
    }
    return 0;
}

class QSerialPortLine final : public ISerialLine {
public:
    bool open(const QString &name) override
    {
        // Root opens a terminal another program holds under another name: the kernel's
        // exclusive mode does not stop it, and QSerialPort's lock goes by the name.
        TPortLock held;
        if (FindPortLock(name, SerialLockDirs(), &held)) {
            failure_ = {};
            failure_.Kind = PortOpenError::Busy;
            failure_.Text = QStringLiteral("held by PID %1 (%2)").arg(held.Pid).arg(held.File);
            failure_.Pid = held.Pid;
            failure_.Program = held.Program;
            failure_.Grabber = GrabberOfProgram(held.Program);
            port_.setPortName(name);
            return false;
        }
        port_.setPortName(name);
        if (port_.open(QIODevice::ReadWrite)) {
            failure_ = {};
            if (options_.rs485) {
                const TRs485Result r = EnableRs485(int(port_.handle()), options_.rs485DelayBeforeMs, options_.rs485DelayAfterMs);
                notes_ << Rs485Note(r, name, options_.rs485DelayBeforeMs, options_.rs485DelayAfterMs);
            }
            return true;
        }
        failure_ = DiagnoseOpenFailure(name, port_.error(), port_.errorString());
        return false;
    }

    TPortOpenFailure openFailure() const override { return failure_; }
    void setOptions(const TLineOptions &o) override { options_ = o; }
    QStringList takeNotes() override { return std::exchange(notes_, {}); }

    bool configure(qint32 baud) override
    {
        // Each setting is applied even if an earlier one failed, so that the error
        // reported is the first real one.
        bool ok = port_.setBaudRate(baud);
        ok = port_.setDataBits(QSerialPort::Data8) && ok;
        ok = port_.setParity(QSerialPort::NoParity) && ok;
        ok = port_.setStopBits(QSerialPort::OneStop) && ok;
        ok = port_.setFlowControl(QSerialPort::NoFlowControl) && ok;
        return ok;
    }

    bool write(const QByteArray &data) override
    {
        if (port_.write(data) != data.size()) return false;
        // Flush to the system; a pseudo-terminal or an adapter takes the bytes at once.
        while (port_.bytesToWrite() > 0) {
            if (!port_.waitForBytesWritten(1000)) return false;
        }
        return true;
    }

    int bytesWaiting() override { return int(port_.bytesAvailable()); }

    WaitResult waitForBytes(int ms) override
    {
        if (port_.waitForReadyRead(ms)) return WaitResult::Data;
        const auto err = port_.error();
        if (err == QSerialPort::TimeoutError || err == QSerialPort::NoError) {
            port_.clearError();
            return WaitResult::Timeout;
        }
        return WaitResult::Error;
    }

    WaitResult waitForBytesUs(qint64 us) override
    {
        // QSerialPort waits in whole milliseconds: the descriptor is watched here to
        // the microsecond, and QSerialPort then takes what came without waiting.
        const int fd = int(port_.handle());
        if (fd < 0 || us <= 0) return waitForBytes(0);
        const qint64 before = port_.bytesAvailable();
        pollfd p{fd, POLLIN, 0};
        timespec ts{time_t(us / 1000000), long((us % 1000000) * 1000)};
        const int rc = ::ppoll(&p, 1, &ts, nullptr);
        if (rc < 0 && errno != EINTR) return WaitResult::Error;
        if (rc > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN)) return WaitResult::Error;
        if (rc <= 0) return WaitResult::Timeout;
        const WaitResult r = waitForBytes(0);
        if (r == WaitResult::Error) return r;
        return port_.bytesAvailable() > before ? WaitResult::Data : WaitResult::Timeout;
    }

    QByteArray read(int max) override { return port_.read(max); }

    QString errorString() const override { return port_.errorString(); }

    void close() override
    {
        if (port_.isOpen()) port_.close();
    }

private:
    QSerialPort port_;
    TPortOpenFailure failure_;
    TLineOptions options_;
    QStringList notes_;
};

}  // namespace

QStringList SerialLockDirs()
{
    return {QStringLiteral("/var/lock"),        QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"),  QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
}

bool FindPortLock(const QString &path, const QStringList &lockDirs, TPortLock *lock)
{
    const QFileInfo info(path);
    const FileKey key = keyOf(QFile::encodeName(path));
    if (!key.valid) return false;
    const QString ownName = lockFileName(path);
    const int pts = ptsIndex(info.canonicalFilePath());
    for (const QString &dir : lockDirs) {
        const QStringList files = QDir(dir).entryList({QStringLiteral("LCK..*")}, QDir::Files | QDir::System);
        for (const QString &file : files) {
            qint64 pid = 0;
            QString program;
            if (!readLockFile(dir + QLatin1Char('/') + file, &pid, &program) || !processAlive(pid)) continue;
            bool same = false;
            for (const QString &p : lockedPaths(file))
                if (keyOf(QFile::encodeName(p)) == key) {
                    same = true;
                    break;
                }
            if (!same) continue;
            if (file != ownName && pts >= 0 && servesTerminal(pid, pts)) continue;
            lock->Pid = pid;
            lock->Program = program.isEmpty() ? programOf(pid) : program;
            lock->File = dir + QLatin1Char('/') + file;
            return true;
        }
    }
    return false;
}

PortGrabber GrabberOfProgram(const QString &program)
{
    if (program == QLatin1String("brltty")) return PortGrabber::Brltty;
    if (program == QLatin1String("ModemManager")) return PortGrabber::ModemManager;
    return PortGrabber::None;
}

qint64 ProcessNamed(const QString &program, const QString &procDir)
{
    const QStringList pids = QDir(procDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &p : pids) {
        bool isPid = false;
        const qint64 pid = p.toLongLong(&isPid);
        if (!isPid) continue;
        QFile comm(procDir + QLatin1Char('/') + p + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(comm.readAll()).trimmed() == program) return pid;
    }
    return 0;
}

bool BrlttyPresent(const QString &procDir, const QStringList &ruleDirs)
{
    for (const QString &dir : ruleDirs)
        if (QFileInfo::exists(dir + QStringLiteral("/85-brltty.rules"))) return true;
    return ProcessNamed(QStringLiteral("brltty"), procDir) != 0;
}

namespace {

// A USB serial adapter's port: the kind brltty and ModemManager take.
bool isUsbSerialName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"))
           || path.contains(QLatin1String("/serial/by-id/usb-"));
}

void setHolder(TPortOpenFailure *f, qint64 pid, const QString &program)
{
    f->Kind = PortOpenError::Busy;
    f->Pid = pid;
    f->Program = program;
    f->Grabber = GrabberOfProgram(program);
}

}  // namespace

TPortOpenFailure DiagnoseOpenFailure(const QString &path, QSerialPort::SerialPortError error, const QString &text,
                                     const QStringList &lockDirs)
{
    TPortOpenFailure f = TPortOpenFailure::Other(text);
    const QFileInfo info(path);
    if (error == QSerialPort::DeviceNotFoundError || !info.exists()) {
        f.Kind = PortOpenError::NotFound;
        // An adapter's port gone again seconds after it appeared: brltty's rules claim it.
        if (isUsbSerialName(path) && BrlttyPresent()) f.Grabber = PortGrabber::Brltty;
        return f;
    }
    if (error != QSerialPort::PermissionError) return f;

    // The device, when the path is a link to it (a /dev/serial/by-id/ name).
    const QString device = info.canonicalFilePath();
    const QByteArray dev = QFile::encodeName(device);
    if (::access(dev.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        f.Kind = PortOpenError::NoAccess;
        SerialDeviceOwner owner;
        if (SerialDeviceOwnerOf(device, &owner)) {
            f.Group = owner.group;
            f.Mode = owner.mode;
            f.Advice = SerialAccessAdvice(owner, CurrentSerialUser());
        } else {
            f.Advice = SerialAdvice::JoinGroup;
        }
        return f;
    }
    TPortLock lock;
    if (FindPortLock(path, lockDirs, &lock)) {
        setHolder(&f, lock.Pid, lock.Program);
        return f;
    }
    if (const qint64 pid = holderFromProc(device)) {
        setHolder(&f, pid, programOf(pid));
        return f;
    }
    // Held exclusively by a process this user cannot look into: one of the services
    // that take adapters, when it runs.
    if (text.contains(QLatin1String("busy"), Qt::CaseInsensitive)) {
        f.Kind = PortOpenError::Busy;
        if (isUsbSerialName(device) || isUsbSerialName(path)) {
            for (const QString &service : {QStringLiteral("ModemManager"), QStringLiteral("brltty")}) {
                if (ProcessNamed(service) == 0) continue;
                f.Grabber = GrabberOfProgram(service);
                break;
            }
        }
    }
    return f;
}

std::unique_ptr<ISerialLine> makeQSerialPortLine()
{
    return std::make_unique<QSerialPortLine>();
}
