// The lock file serial programs keep for a port they have open, held for the
// simulator's terminal under the terminal's own name ("LCK..pts_3"), where QSerialPort
// looks for it. A program that opens the terminal by that name (a window still
// reopening a vanished /dev/pts/N whose number this terminal got) is refused as from
// a port in use; a program that opens a link to the terminal is not: the lock goes by
// the name opened.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace flssim {

// The lock file of the port at `path` as QSerialPort finds it: "LCK.." and the name
// below /dev/ with '/' written as '_', in the first folder of its list that can be
// read and either holds that file or can be written. Empty when no folder can.
QString serialLockFilePath(const QString &path);

class TerminalLock
{
public:
    // Takes the lock for the port at `path` and holds it until destroyed; a lock left
    // by a process that has ended is taken over, one still held is waited for a
    // while. True also when the system has no lock folder: then no serial program
    // locks, nor checks, anything.
    bool acquire(const QString &path, QString *error);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace flssim
