// The line the serial worker drives: what it needs of a serial port, so that the
// real QSerialPort and a scripted fake in the tests are interchangeable.
// All calls are made from the worker thread only.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class ISerialLine {
public:
    enum class WaitResult { Data, Timeout, Error };

    virtual ~ISerialLine() = default;
    // Opens the port by name; a name that is a path (/dev/ttyUSB0, a pseudo-terminal,
    // a symlink) is opened as it is.
    virtual bool open(const QString &name) = 0;
    // 8 data bits, no parity, 1 stop bit, no flow control, at baud bit/s.
    virtual bool configure(qint32 baud) = 0;
    // Hands the bytes to the system; returns when they are handed over.
    virtual bool write(const QByteArray &data) = 0;
    // Bytes received and not yet read.
    virtual int bytesWaiting() = 0;
    // Waits at most ms for more bytes to arrive.
    virtual WaitResult waitForBytes(int ms) = 0;
    // Takes up to max waiting bytes; the rest stays queued.
    virtual QByteArray read(int max) = 0;
    virtual QString errorString() const = 0;
    virtual void close() = 0;
};

using SerialLineFactory = std::function<std::unique_ptr<ISerialLine>()>;

// The QSerialPort line.
std::unique_ptr<ISerialLine> makeQSerialPortLine();
