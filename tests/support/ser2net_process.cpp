/*
 * Runs ser2net for one serial device, offered on two loopback TCP ports: one raw, one speaking
 * telnet with RFC 2217. start() picks the ports, writes a configuration into the temporary folder,
 * launches the program and returns true once both ports show as listening, so a client can connect
 * straight away. The two free functions at the top find a port and check for a listener without
 * connecting to it.
 */
#include "ser2net_process.h"

#include "sim_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Binding to port 0 makes the kernel choose a free port, which getsockname() then reads back. The
// socket is closed before returning, so the port is not reserved and callers must cope with losing
// it. 0 means failure.
quint16 freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool loopbackListening(quint16 port)
{
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // "sl local_address rem_address st ...": 0100007F:PORT in hex, state 0A = LISTEN.
    const QByteArray want = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : f.readAll().split('\n')) {
        // Lines begin with padding, which simplified() removes; otherwise the first word would be
        // empty and the indexes would shift. The size check skips the empty last line.
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() > 3 && w[1] == want && w[3] == "0A") return true;
    }
    return false;
}

QString Ser2NetProcess::program()
{
    // PATH comes first, then the sbin folders, which an ordinary user's PATH often lacks.
    QString p = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
    if (p.isEmpty()) p = QStandardPaths::findExecutable(QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return p;
}

Ser2NetProcess::~Ser2NetProcess() { stop(); }

bool Ser2NetProcess::start(const QString &device, const QString &rawSettings)
{
    const QString exe = program();
    if (exe.isEmpty()) {
        error_ = QStringLiteral("ser2net is not installed (scripts/install-deps.sh installs it)");
        return false;
    }
    rawPort_ = freeLoopbackPort();
    // The first port is free again by now, so the kernel may hand it out twice; the loop asks
    // until the two differ. The test for 0 keeps it from spinning when no port can be had.
    telnetPort_ = freeLoopbackPort();
    while (telnetPort_ == rawPort_ && rawPort_ != 0) telnetPort_ = freeLoopbackPort();
    if (!dir_.isValid() || rawPort_ == 0 || telnetPort_ == 0) {
        error_ = QStringLiteral("no temporary folder or no free port");
        return false;
    }
    // kickolduser: a client that connects takes the line over from one whose close
    // the server has not yet seen.
    const QString config = QStringLiteral(
                               "connection: &raw\n"
                               "  accepter: tcp,127.0.0.1,%1\n"
                               "  connector: serialdev,%3,%4,local\n"
                               "  options:\n"
                               "    kickolduser: true\n"
                               "connection: &rfc2217\n"
                               "  accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n"
                               "  connector: serialdev,%3,9600n81,local\n"
                               "  options:\n"
                               "    kickolduser: true\n")
                               .arg(rawPort_)
                               .arg(telnetPort_)
                               .arg(device, rawSettings);
    QFile f(dir_.filePath(QStringLiteral("ser2net.yaml")));
    if (!f.open(QIODevice::WriteOnly) || f.write(config.toUtf8()) < 0) {
        error_ = QStringLiteral("cannot write the ser2net configuration");
        return false;
    }
    // Closing flushes the buffered text to disk, which must happen before ser2net reads the file.
    f.close();
    // -n keeps ser2net from detaching, so proc_ stays the server itself and stop() ends the right
    // process.
    proc_.setProgram(exe);
    proc_.setArguments({QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-u"), QStringLiteral("-c"), f.fileName(),
                        QStringLiteral("-P"), dir_.filePath(QStringLiteral("ser2net.pid"))});
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    proc_.start();
    if (!proc_.waitForStarted(5000)) {
        error_ = QStringLiteral("ser2net did not start: ") + proc_.errorString();
        return false;
    }
    QElapsedTimer t;
    t.start();
    // Looks every 10 ms, for about 5 seconds at most, until both ports are listening; one alone is
    // not enough.
    while (!(loopbackListening(rawPort_) && loopbackListening(telnetPort_))) {
        if (proc_.state() == QProcess::NotRunning || t.elapsed() > 5000) {
            // A short wait lets the last output arrive, so that the error can quote it.
            proc_.waitForFinished(100);
            error_ = QStringLiteral("ser2net does not listen on %1 and %2: %3")
                         .arg(rawPort_)
                         .arg(telnetPort_)
                         .arg(QString::fromLocal8Bit(proc_.readAll()));
            stop();
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

// Does nothing when no process runs, so the destructor may call it after a failed start() or an
// earlier stop().
void Ser2NetProcess::stop()
{
    if (proc_.state() != QProcess::NotRunning) stopProcess(proc_, 3000);
}
