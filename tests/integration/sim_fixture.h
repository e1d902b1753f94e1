// Shared fixture of the integration tests: the simulator process (from the test
// support library), the sensor object on an open link, and a way to run fls-cli.
#pragma once

#include "sim_process.h"

#include "UDUTCmd.h"

#include <QProcessEnvironment>
#include <QStringList>

// The sensor object on an open link: opens the port at construction and closes it
// at destruction. DUT points to the object while it lives.
class SensorLink {
public:
    SensorLink(const QString &port, qint32 baud, quint8 address);
    ~SensorLink();
    bool opened() const { return opened_; }
    // The error a caller shows after the last operation: its message, if it failed
    // with one.
    QStringList errors() const;
    TDUT dut;

private:
    bool opened_ = false;
};

// Runs fls-cli to its end.
struct CliRun {
    int exitCode = -1;
    bool crashed = false;
    QString out, err;
};
// env: variables to set on top of the environment, which is cleared of FLS_* (but
// FLS_RECORDS_DB, the test's history database) and of
// the locale variables and set to LC_ALL=ru_RU.UTF-8: fls-cli speaks Russian unless
// env says otherwise (it decides by the variables' text, installed locale or not).
CliRun runCli(const QStringList &args, const QStringList &env = {}, int timeoutMs = 30000);
QProcessEnvironment cliEnvironment(const QStringList &env = {});
QString cliPath();
