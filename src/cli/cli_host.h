// The interface side of the sensor object for the command line: hands out the
// settings password, keeps the live labels, and gives the values a kind 7 journal
// record takes. What an operation reported is in the sensor object's last result.
#pragma once

#include "UDUTCmd.h"

#include <QJsonObject>
#include <QStringList>

class CliHost final : public IDutHost {
public:
    QString LevelText, FreqText, TempText;

    void SetPassword(const QString &pwd) { password_ = pwd; }

    // IDutHost
    // The status line has no place here: a failure's text travels in its result.
    void StatMsg(int, const QString &) override {}
    QString PasswordText() override { return password_; }
    // A refused password is reported by its message; there is no box to colour.
    void MarkPassword(PwdMark) override {}
    void ShowLive(const QString &levelN, const QString &freqF, const QString &tempT) override;
    // The sensor's settings as the sensor object holds them (read first, then
    // updated by the write that stamps), and the line speed in use.
    TParamsSnapshot ParamsSnapshot() override;

private:
    QString password_;
};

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
