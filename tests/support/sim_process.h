// The simulator fls-sim as a child process, for the integration tests, the interface
// tests and the benchmarks: a bus configuration written to a private folder, a link
// to its terminal in that folder, its control channel, its frame log and its state
// dump. Qt Core only; links no code of src/.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Reads lines of p's standard output until one starts with `prefix` (an empty prefix
// takes the next line); the lines before it are dropped. False when the process ends
// or the time runs out first. The line is stored without its line end.
bool waitForLine(QProcess &p, const QByteArray &prefix, int timeoutMs, QByteArray *line = nullptr);
// SIGTERM, and SIGKILL if the process has not ended after graceMs.
void stopProcess(QProcess &p, int graceMs = 5000);

// One sensor of a bus configuration; further fields may be inserted by the caller.
QJsonObject simSensor(int address, int speed, const QString &password = QStringLiteral("1234"));
QJsonObject simBus(const QJsonArray &sensors);

// The sensor of a dumped state, by its index in the configuration.
QJsonObject dumpedSensor(const QJsonObject &dump, int index = 0);
// The journal records a dumped sensor holds, oldest first (16 bytes each, as the
// sensor returns them: date, time, PC identifier, kind, data).
QList<QByteArray> journalRecords(const QJsonObject &sensor);

// One line of the simulator's frame log.
struct SimFrame {
    bool request = false;  // RX at the simulator: a request from the PC
    int speed = 0;         // line speed the simulator saw
    QByteArray bytes;
    QString note;
};

class SimProcess {
public:
    // `bus` is written to bus.json in the private folder when the simulator starts.
    explicit SimProcess(const QJsonObject &bus = {});
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Settings for start(). The bus to serve.
    void setBus(const QJsonObject &bus) { bus_ = bus; }
    // Serve an existing configuration file instead of the bus.
    void setConfigFile(const QString &file) { configFile_ = file; }
    // Where the symbolic link to the terminal is made; by default tty0 in the private
    // folder (/tmp/fls-XXXXXX/tty0). Empty: no link, and no lock on the terminal; the
    // program under test then opens the bare terminal (/dev/pts/N), as it would a
    // terminal another program made.
    void setLink(const QString &path) { link_ = path; }
    // How the answers reach the program under test (fls-sim --delivery): "whole" (in one
    // piece), "paced" (byte by byte at the wire rate), "usb" (at a USB serial adapter's
    // latency ticks or in its bursts) or "split" (in two pieces with a gap). Unset, the
    // environment variable FLS_SIM_DELIVERY decides when set, so that a whole test run can
    // be switched, else "usb", as most field adapters are; a bus configuration that names its own ("delivery", or
    // "pace": true) keeps it then.
    void setDelivery(const QString &mode) { delivery_ = mode; }
    // The delivery start() asks for; empty when the configuration's own is kept.
    QString delivery() const;
    // Paced answers, for what compares its timing with the wire time: setDelivery("paced");
    // false goes back to the default.
    void setPaced(bool on)
    {
        if (on)
            delivery_ = QStringLiteral("paced");
        else if (delivery_ == QLatin1String("paced"))
            delivery_.clear();
    }
    // Every byte the program under test writes comes straight back to it before any
    // answer (fls-sim --echo), as on a 2-wire line whose adapter does not suppress it.
    void setEcho(bool on) { echo_ = on; }
    // Keep the frame log and the state dump at exit (default); the benchmarks turn
    // them off so that the simulator does nothing on the line but serve.
    void setRecording(bool on) { recording_ = on; }

    // Starts fls-sim and reads the terminal path from its first stdout line. The
    // simulator also ends when this process does (its stdin closes).
    bool start();
    // Why start() failed.
    QString error() const { return error_; }
    // The terminal itself, for checks of what the link names. A program under test
    // opens port(), never this: tests run side by side, a terminal number freed by one
    // simulator is the next one handed out, and a program still reopening a vanished
    // terminal by its number must not reach another test's simulator (fls-sim removes
    // its link before it closes the terminal).
    QString pty() const { return pty_; }
    // The name a program under test opens: the link.
    QString port() const { return link_.isEmpty() ? pty_ : link_; }
    // The simulator's process; it holds the terminal's own name as a port in use.
    qint64 pid() const { return proc_.processId(); }

    // One control-channel command; the answer line ("ok ...", "error: ...").
    QString command(const QString &line);
    // The whole bus state, through the control channel.
    QJsonObject dump();
    // A field of the sensor at `address`, e.g. "filter_seconds".
    QJsonValue sensorField(int address, const QString &field);

    // The frame log so far.
    QList<SimFrame> frames() const;
    // Every frame that reached the simulator (RX lines), ignored ones included.
    QList<SimFrame> received() const;
    // Requests the simulator took (frames addressed to a sensor at its speed), in order.
    QList<QByteArray> requests() const;
    // Command bytes of the requests after the first `from`, without the live-data and
    // raw-frequency polls.
    QList<quint8> commandsSince(int from) const;
    // Waits until the frame log holds at least n answers (TX lines); false on time-out.
    bool waitForAnswers(int n, int timeoutMs = 3000) const;

    // Stops the simulator with SIGTERM and returns the state it dumped at exit
    // (empty without recording).
    QJsonObject stop();

private:
    QTemporaryDir dir_;
    QProcess proc_;
    QJsonObject bus_;
    QString configFile_;
    QString link_;
    QString delivery_;  // empty: the default
    bool echo_ = false;
    bool recording_ = true;
    QString pty_;
    QString error_;
};
