// The command line's side of the standard streams: output lines, and the failure
// line of a command (what an operation reported is in the sensor object's last result).
#pragma once

#include "UDUTCmd.h"
#include "records.h"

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

// Leaves the event of an operation on DUT that succeeded as a whole in the service
// history (records_recorder.h). The serial number and the firmware version are read
// first when the command did not read them (`identify` false: the sensor cannot answer
// now, the event goes without them). A failure to record is one line on stderr; the
// operation's result and exit code stand.
void RecordEvent(Records::Kind kind, const QJsonObject &details = {}, const QString &vehicle = {},
                 const QString &tank = {}, bool identify = true);
// Reads the serial number and the firmware version when DUT does not hold them yet,
// silently: a sensor that does not answer leaves them unknown.
void ReadIdentity();
