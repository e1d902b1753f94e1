/*
 * Opens a path first and judges it afterwards with fstat on the descriptor, so the verdict is
 * about the very object that was opened. The QFile form builds on the descriptor form.
 */
#include "user_file.h"

#include "uresstr.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(UserFileError *error, int err, bool notRegular)
{
    if (!error) return;
    error->Errno = err;
    error->NotRegular = notRegular;
    error->Text = notRegular ? msg_file_not_regular() : QString::fromLocal8Bit(std::strerror(err));
}

}  // namespace

int OpenUserFd(const QString &path, int flags, UserFileError *error)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        setError(error, errno, false);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno, so fstat's value is kept first.
        const int err = errno;
        ::close(fd);
        setError(error, err, false);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        // A directory gets EISDIR and the system's text; other non-regular objects get Errno 0 and
        // the program's own message.
        setError(error, S_ISDIR(st.st_mode) ? EISDIR : 0, !S_ISDIR(st.st_mode));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool OpenUserFile(QFile &file, const QString &path, UserFileError *error)
{
    const int fd = OpenUserFd(path, O_RDONLY, error);
    if (fd < 0) return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, EIO, false);
        return false;
    }
    return true;
}

bool NotARegularFile(const QString &path)
{
    const QFileInfo info(path);
    // A path that names nothing gives false, leaving that case to the open.
    return info.exists() && !info.isFile();
}
