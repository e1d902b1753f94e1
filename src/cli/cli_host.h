// The command line's side of the standard streams: output lines, and the failure
// line of a command (what an operation reported is in the sensor object's last result).
#pragma once

#include "UDUTCmd.h"

#include <QJsonObject>
#include <QStringList>

// Output on the standard streams, UTF-8, flushed at once.
void PrintOut(const QString &line);
void PrintErr(const QString &line);

// Whether failures are also reported as JSON on stdout (--json); set once the command
// line is read (or seen to hold --json when it cannot be read).
void SetJsonFailures(bool on);
// One failure: "fls-cli: message" on stderr and, with --json, the line
// {"ok":false,"error":{"code":code,"message":message}} (and the command, when known) on
// stdout. Returns exitFailed.
int ReportFailure(const char *code, const QString &message, const QString &command = QString());
// The "error" object of that line, for a result that carries its own failure.
QJsonObject FailureJson(const char *code, const QString &message);
