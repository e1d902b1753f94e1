// The one way this program saves a file: into a temporary file beside it, written
// unbuffered (a failed write, a full disk, is seen at that write), flushed to the disk
// and checked, then renamed over the old file. Any failure leaves the old file as it
// was and names the system's reason. (A buffered QSaveFile of Qt 6.4 commits even
// when its last flush failed: a full disk then gave "saved" and an empty file.)
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>

struct SaveOutcome {
    int Errno = 0;  // the system's error number; 0 when it is not known
    QString Text;   // the reason; empty when the file was saved
    bool ok() const { return Text.isEmpty(); }
};

// Saves `bytes` as `path`.
SaveOutcome SaveFileBytes(const QString &path, const QByteArray &bytes);

// The same in two steps, for a caller that must know the file can be made before it
// starts its work (fls-cli opens its --out file before anything is sent): open, then
// commit the bytes. An opened file that is never committed leaves the old one.
std::unique_ptr<QSaveFile> OpenSaveFile(const QString &path, SaveOutcome *why);
SaveOutcome CommitSaveFile(QSaveFile &file, const QByteArray &bytes);
