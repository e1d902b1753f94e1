#include "serial_line.h"
#include "rs485.h"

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

// A process that has `device` open, from the links in /proc/<pid>/fd (only the
// processes this user may look into); 0 when none is seen.
qint64 holderFromProc(const QString &device)
{
    const QByteArray target = QFile::encodeName(device);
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
            if (n == target.size() && target == QByteArray(buf, int(n))) {
                holds = true;
                break;
            }
        }
        ::closedir(fds);
        if (holds) return pid;
    }
    return 0;
}

QString groupName(gid_t gid)
{
    struct group gr;
    struct group *found = nullptr;
    char buf[4096];
    if (::getgrgid_r(gid, &gr, buf, sizeof buf, &found) == 0 && found) return QString::fromLocal8Bit(gr.gr_name);
    return QString::number(gid);
}

class QSerialPortLine final : public ISerialLine {
public:
    bool open(const QString &name) override
    {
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

TPortOpenFailure DiagnoseOpenFailure(const QString &path, QSerialPort::SerialPortError error, const QString &text,
                                     const QStringList &lockDirs)
{
    TPortOpenFailure f = TPortOpenFailure::Other(text);
    const QFileInfo info(path);
    if (error == QSerialPort::DeviceNotFoundError || !info.exists()) {
        f.Kind = PortOpenError::NotFound;
        return f;
    }
    if (error != QSerialPort::PermissionError) return f;

    // The device, when the path is a link to it (a /dev/serial/by-id/ name).
    const QString device = info.canonicalFilePath();
    const QByteArray dev = QFile::encodeName(device);
    if (::access(dev.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        f.Kind = PortOpenError::NoAccess;
        struct stat st;
        if (::stat(dev.constData(), &st) == 0) f.Group = groupName(st.st_gid);
        return f;
    }
    for (const QString &name : {path, device}) {
        for (const QString &dir : lockDirs) {
            qint64 pid = 0;
            QString program;
            if (readLockFile(dir + QLatin1Char('/') + lockFileName(name), &pid, &program) && processAlive(pid)) {
                f.Kind = PortOpenError::Busy;
                f.Pid = pid;
                f.Program = program.isEmpty() ? programOf(pid) : program;
                return f;
            }
        }
    }
    if (const qint64 pid = holderFromProc(device)) {
        f.Kind = PortOpenError::Busy;
        f.Pid = pid;
        f.Program = programOf(pid);
        return f;
    }
    // Held exclusively by a process this user cannot look into.
    if (text.contains(QLatin1String("busy"), Qt::CaseInsensitive)) f.Kind = PortOpenError::Busy;
    return f;
}

std::unique_ptr<ISerialLine> makeQSerialPortLine()
{
    return std::make_unique<QSerialPortLine>();
}
