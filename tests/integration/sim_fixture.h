// Shared fixture of the integration tests: one fls-sim process on a pseudo-terminal,
// its control channel, its frame log and its state dump; a host for the sensor
// object; and a way to run fls-cli.
#pragma once

#include "UDUTCmd.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// One sensor of a bus configuration; further fields may be inserted by the caller.
QJsonObject simSensor(int address, int speed, const QString &password = QStringLiteral("1234"));
QJsonObject simBus(const QJsonArray &sensors);

// One line of the simulator's frame log.
struct SimFrame {
    bool request = false;  // RX at the simulator: a request from the PC
    int speed = 0;         // line speed the simulator saw
    QByteArray bytes;
    QString note;
};

class SimProcess {
public:
    explicit SimProcess(const QJsonObject &config);
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts fls-sim and reads the terminal path from its first stdout line.
    bool start();
    QString error() const { return error_; }
    QString port() const { return port_; }

    // One control command; returns the answer line ("ok ...", "error: ...").
    QString control(const QString &line);

    // The frame log so far.
    QList<SimFrame> frames() const;
    QList<SimFrame> requests() const;
    // Waits until the frame log holds at least n answers (TX lines); false on time-out.
    bool waitForAnswers(int n, int timeoutMs = 3000) const;

    // Stops the simulator with SIGTERM and returns the state it dumped.
    QJsonObject stop();

private:
    QTemporaryDir dir_;
    QProcess proc_;
    QJsonObject config_;
    QString port_;
    QString error_;
    QByteArray out_;
    QString readLine(int timeoutMs);
};

// The sensor of a dumped state, by its index in the configuration.
QJsonObject dumpedSensor(const QJsonObject &dump, int index = 0);
// The journal records a dumped sensor holds, oldest first (16 bytes each, as the
// sensor returns them: date, time, PC identifier, kind, data).
QList<QByteArray> journalRecords(const QJsonObject &sensor);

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
// env: variables to set on top of the environment, which is cleared of FLS_*.
CliRun runCli(const QStringList &args, const QStringList &env = {}, int timeoutMs = 30000);
QString cliPath();
