// The interface side of the sensor object for the command line: collects the
// status messages of an operation, hands out the settings password, keeps the live
// labels, and gives the values a kind 7 journal record takes.
#pragma once

#include "UDUTCmd.h"

#include <QStringList>

class CliHost final : public IDutHost {
public:
    // Forgets the messages of the previous operation.
    void BeginOperation();

    // Error messages (skError) reported since BeginOperation, oldest first.
    const QStringList &Errors() const { return errors_; }
    // The last success message (skSuccess) since BeginOperation; empty when there was none.
    QString LastSuccess() const { return success_; }

    QString LevelText, FreqText, TempText;

    void SetPassword(const QString &pwd) { password_ = pwd; }

    // IDutHost
    void StatMsg(int kind, const QString &text) override;
    QString PasswordText() override { return password_; }
    // A refused password is reported by its message; there is no box to colour.
    void MarkPassword(PwdMark) override {}
    void ShowLive(const QString &levelN, const QString &freqF, const QString &tempT) override;
    // The sensor's settings as the sensor object holds them (read first, then
    // updated by the write that stamps), and the line speed in use.
    TParamsSnapshot ParamsSnapshot() override;

private:
    QString password_;
    QStringList errors_;
    QString success_;
};

// Output on the standard streams, UTF-8, flushed at once.
void PrintOut(const QString &line);
void PrintErr(const QString &line);
