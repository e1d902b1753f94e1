/*
 * Writes bytes through a QSaveFile and turns a failure into an error number with its text.
 * SaveFileBytes opens and commits in one go, while a caller that opened its file earlier passes it
 * to CommitSaveFile itself. errno is cleared before the Qt calls, so that a number left by earlier
 * work is not taken for their failure.
 */
#include "safe_save.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

SaveOutcome failed(int err, const QString &fallback)
{
    SaveOutcome o;
    o.Errno = err;
    o.Text = err ? QString::fromLocal8Bit(std::strerror(err)) : fallback;
    // SaveOutcome::ok() reads an empty Text as success, so a failure without words still needs
    // one.
    if (o.Text.isEmpty()) o.Text = QStringLiteral("?");
    return o;
}

}  // namespace

std::unique_ptr<QSaveFile> OpenSaveFile(const QString &path, SaveOutcome *why)
{
    auto f = std::make_unique<QSaveFile>(path);
    errno = 0;
    if (!f->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (why) *why = failed(errno, f->errorString());
        return nullptr;
    }
    if (why) *why = {};
    return f;
}

SaveOutcome CommitSaveFile(QSaveFile &f, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            // A write that takes no bytes and sets no errno is reported as a full disk.
            const SaveOutcome o = failed(errno ? errno : ENOSPC, f.errorString());
            f.cancelWriting();
            return o;
        }
        done += n;
    }
    // What the system still holds for the disk: a delayed failure shows here.
    if (f.handle() >= 0 && ::fsync(f.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        const SaveOutcome o = failed(errno, f.errorString());
        f.cancelWriting();
        return o;
    }
    errno = 0;
    if (!f.commit()) return failed(errno, f.errorString());
    return {};
}

SaveOutcome SaveFileBytes(const QString &path, const QByteArray &bytes)
{
    SaveOutcome why;
    const std::unique_ptr<QSaveFile> f = OpenSaveFile(path, &why);
    if (!f) return why;
    return CommitSaveFile(*f, bytes);
}
