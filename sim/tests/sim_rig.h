// A simulated bus served on a real pseudo-terminal inside the test process,
// and the PC's end of the line opened with plain termios through a link of the
// test's own: the terminal's number may be one that a program elsewhere still
// tries to reopen, and the tests never open a terminal by its number.
#pragma once

#include "control_channel.h"
#include "pty_server.h"
#include "sensor_bus.h"
#include "sim_crc.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text)); // blanks are skipped
}

inline QString show(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

inline QByteArray withCrc(QByteArray b)
{
    b.append(char(flssim::crc8(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()))));
    return b;
}

// The request with its CRC-8 appended.
inline QByteArray frame(const char *text)
{
    return withCrc(hex(text));
}

inline bool crcOk(const QByteArray &b)
{
    return b.size() >= 2
        && flssim::crc8(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size() - 1)) == uint8_t(b.back());
}

// The PC's end of the line: raw 8N1 at the given speed.
inline bool setLineSpeed(int fd, int speed)
{
    const speed_t s = speed == 9600 ? B9600
        : speed == 19200            ? B19200
        : speed == 38400            ? B38400
        : speed == 57600            ? B57600
                                    : B115200;
    termios t;
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&t, s);
    cfsetospeed(&t, s);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// Collects an answer: up to `firstByteMs` for the first byte, then until
// the line stays quiet for 40 ms.
inline QByteArray collectAnswer(int fd, int firstByteMs = 300)
{
    QByteArray got;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, got.isEmpty() ? firstByteMs : 40) <= 0)
            return got;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return got;
        got.append(buf, int(n));
    }
}

inline QByteArray exchangeOn(int fd, const QByteArray &request, int firstByteMs = 300)
{
    if (::write(fd, request.constData(), size_t(request.size())) != request.size())
        return QByteArray("write failed");
    return collectAnswer(fd, firstByteMs);
}

class SimRig
{
public:
    explicit SimRig(const QByteArray &configJson)
    {
        const QJsonDocument doc = QJsonDocument::fromJson(configJson);
        if (!doc.isObject()) {
            error = "test config is not JSON";
            return;
        }
        if (!bus.load(doc.object(), &error))
            return;
        server = std::make_unique<flssim::PtyServer>(bus);
        server->setLockTerminal(true);
        control = std::make_unique<flssim::ControlChannel>(bus, server.get());
        if (!server->open(&error) || !server->start(&error))
            return;
        const QString link = linkDir.filePath("tty0");
        if (!linkDir.isValid() || !QFile::link(server->slavePath(), link)) {
            error = "cannot link " + link + " to " + server->slavePath();
            return;
        }
        fd = ::open(link.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd < 0) {
            error = "cannot open " + link;
            return;
        }
        ok = setSpeed(19200);
    }

    ~SimRig()
    {
        if (fd >= 0)
            ::close(fd);
        if (server)
            server->stop();
    }

    bool setSpeed(int speed) { return setLineSpeed(fd, speed); }

    QByteArray exchange(const QByteArray &request, int firstByteMs = 300)
    {
        return exchangeOn(fd, request, firstByteMs);
    }

    // The password check, then the request: the protected-write pattern.
    QByteArray unlocked(const QByteArray &request, int address = 1, const char *password = "30 30 30 30")
    {
        QByteArray check;
        check.append(char(0x31)).append(char(address)).append(char(0xAA)).append(hex(password));
        check = withCrc(check);
        const QByteArray a = exchange(check);
        if (a.size() != 5 || a.at(3) != 0)
            return "password check failed: " + a.toHex(' ');
        return exchange(request);
    }

    QJsonObject sensorJson(int index)
    {
        return bus.toJson().value("sensors").toArray().at(index).toObject();
    }

    flssim::SensorBus bus;
    std::unique_ptr<flssim::PtyServer> server;
    std::unique_ptr<flssim::ControlChannel> control;
    int fd = -1;
    bool ok = false;
    QString error;
    // Last, so that the link goes before the terminal does.
    QTemporaryDir linkDir{QDir::tempPath() + "/fls-XXXXXX"};
};
