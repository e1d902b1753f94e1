// Opening a file the user picked, for reading. Only a regular file is opened: a FIFO
// would block the program until something wrote to it, and a device may never end.
// The file is opened without blocking and then looked at, so that a FIFO put in place
// of the file between a check and the open is refused too.
#pragma once

#include <QFile>
#include <QString>

struct UserFileError {
    int Errno = 0;        // the system's error number; 0 for a file that is not regular
    bool NotRegular = false;
    QString Text;         // the reason in the user's language
};

// Opens `path` read-only into `file`. False with `error` filled when it is no regular
// file or does not open.
bool OpenUserFile(QFile &file, const QString &path, UserFileError *error = nullptr);
// The same check for any open(2) `flags` (a log appended to: O_WRONLY | O_APPEND |
// O_CREAT): the descriptor, blocking again, or -1 with `error` filled.
int OpenUserFd(const QString &path, int flags, UserFileError *error = nullptr);
// Whether `path` names a regular file or names nothing (a check before the port is
// opened; the open itself checks again).
bool NotARegularFile(const QString &path);
