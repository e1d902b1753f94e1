// Shared fixture of the integration tests: the simulator process (from the test
// support library), a host for the sensor object, the sensor object on an open link,
// and a way to run fls-cli.
#pragma once

#include "sim_process.h"

#include "UDUTCmd.h"

#include <QProcessEnvironment>
#include <QStringList>

// The interface side of the sensor object for the tests.
class TestHost final : public IDutHost {
public:
    explicit TestHost(TDUT *dut) : dut_(dut) {}
    QString password = QStringLiteral("1234");
    QStringList errors;
    QStringList successes;
    int wrongMarks = 0;

    void StatMsg(int kind, const QString &text) override;
    QString PasswordText() override { return password; }
    void MarkPassword(PwdMark mark) override;
    void ShowLive(const QString &, const QString &, const QString &) override {}
    // As the command-line tool does: the sensor object's cached settings and its speed.
    TParamsSnapshot ParamsSnapshot() override;

private:
    TDUT *dut_;
};

// The sensor object on an open link: opens the port at construction and closes it
// at destruction. DUT points to the object while it lives.
class SensorLink {
public:
    SensorLink(const QString &port, qint32 baud, quint8 address);
    ~SensorLink();
    bool opened() const { return opened_; }
    TDUT dut;
    TestHost host{&dut};

private:
    bool opened_ = false;
};

// Runs fls-cli to its end.
struct CliRun {
    int exitCode = -1;
    bool crashed = false;
    QString out, err;
};
// env: variables to set on top of the environment, which is cleared of FLS_* and of
// the locale variables and set to LC_ALL=ru_RU.UTF-8: fls-cli speaks Russian unless
// env says otherwise (it decides by the variables' text, installed locale or not).
CliRun runCli(const QStringList &args, const QStringList &env = {}, int timeoutMs = 30000);
QProcessEnvironment cliEnvironment(const QStringList &env = {});
QString cliPath();
