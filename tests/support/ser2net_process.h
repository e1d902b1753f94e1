// Debian's ser2net as a child process in front of a terminal, for the tests and the
// benchmarks of network ports: a configuration of its own in a private folder, with a
// raw TCP accepter and a Telnet RFC 2217 accepter on 127.0.0.1 at free ports. It runs
// in the foreground, without UUCP locks (the simulator locks its link) and with its pid
// file in that folder: the system's service and its configuration are never touched.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class Ser2NetProcess {
public:
    Ser2NetProcess() = default;
    ~Ser2NetProcess();
    Ser2NetProcess(const Ser2NetProcess &) = delete;
    Ser2NetProcess &operator=(const Ser2NetProcess &) = delete;

    // The ser2net program on PATH or in /usr/sbin; empty when it is not installed.
    static QString program();

    // Serves `device`; the raw accepter keeps the line at rawSettings ("19200n81"),
    // the RFC 2217 one starts it at 9600n81 and takes what the client sets. False
    // (error() says why) when ser2net is missing, fails, or does not listen in time.
    bool start(const QString &device, const QString &rawSettings = QStringLiteral("19200n81"));
    QString error() const { return error_; }

    QString rawUrl() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(rawPort_); }
    QString rfc2217Url() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(telnetPort_); }
    quint16 rawPort() const { return rawPort_; }
    quint16 telnetPort() const { return telnetPort_; }

    // SIGTERM: ser2net closes its connections and ends.
    void stop();
    bool running() const { return proc_.state() != QProcess::NotRunning; }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    quint16 rawPort_ = 0, telnetPort_ = 0;
    QString error_;
};

// A TCP port on 127.0.0.1 that nothing listens on now.
quint16 freeLoopbackPort();
// Something listens on 127.0.0.1:port (from /proc/net/tcp; nothing is connected).
bool loopbackListening(quint16 port);
