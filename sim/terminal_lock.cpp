#include "terminal_lock.h"

#include <QFileInfo>
#include <QStringList>

namespace flssim {

namespace {
constexpr int kReleaseWaitMs = 2000;
} // namespace

QString serialLockFilePath(const QString &path)
{
    static const QStringList kDirs = {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                      "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};
    QString name = path.startsWith("/dev/") ? path.mid(5) : path;
    name.replace('/', '_');
    for (const QString &dir : kDirs) {
        const QString file = dir + "/LCK.." + name;
        const QFileInfo info(dir);
        if (info.isReadable() && (QFileInfo::exists(file) || info.isWritable()))
            return file;
    }
    return QString();
}

bool TerminalLock::acquire(const QString &path, QString *error)
{
    const QString file = serialLockFilePath(path);
    if (file.isEmpty())
        return true;
    auto lock = std::make_unique<QLockFile>(file);
    // A live holder keeps its lock however old it is; only one whose process ended
    // is taken over.
    lock->setStaleLockTime(0);
    // The terminal's number is free, so whoever holds its lock no longer has the
    // terminal: a simulator that has just closed its own releases the lock right after.
    if (!lock->tryLock(kReleaseWaitMs)) {
        qint64 pid = 0;
        QString host, program;
        lock->getLockInfo(&pid, &host, &program);
        *error = QStringLiteral("cannot lock %1: held by %2 (PID %3)").arg(file, program).arg(pid);
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

} // namespace flssim
