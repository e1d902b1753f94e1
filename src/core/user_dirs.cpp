#include "user_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace UserDirs {

namespace {
QString below(QStandardPaths::StandardLocation base)
{
    return QStandardPaths::writableLocation(base) + QLatin1Char('/') + QLatin1String(kFolder);
}
}  // namespace

QString ConfigDir() { return below(QStandardPaths::GenericConfigLocation); }
QString DataDir() { return below(QStandardPaths::GenericDataLocation); }

QString Resolve(const QString &name, const QString &dir)
{
    const QString here = QDir::current().absoluteFilePath(name);
    if (QFileInfo::exists(here)) return here;
    return QDir(dir).absoluteFilePath(name);
}

bool MakeDir(const QString &dir, QString *reason)
{
    // Each missing folder in turn, so that the reason is the system's for the first
    // one refused (QDir::mkpath says only whether it worked).
    QString path;
    for (const QString &part : QDir::cleanPath(QDir(dir).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QByteArray p = QFile::encodeName(path);
        if (::mkdir(p.constData(), 0700) == 0 || errno == EEXIST) {
            if (QFileInfo(path).isDir()) continue;
            errno = ENOTDIR;
        }
        if (reason) *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace UserDirs
