#include "serial_line.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

class QSerialPortLine final : public ISerialLine {
public:
    bool open(const QString &name) override
    {
        port_.setPortName(name);
        return port_.open(QIODevice::ReadWrite);
    }

    bool configure(qint32 baud) override
    {
        // Each setting is applied even if an earlier one failed, so that the error
        // reported is the first real one.
        bool ok = port_.setBaudRate(baud);
        ok = port_.setDataBits(QSerialPort::Data8) && ok;
        ok = port_.setParity(QSerialPort::NoParity) && ok;
        ok = port_.setStopBits(QSerialPort::OneStop) && ok;
        ok = port_.setFlowControl(QSerialPort::NoFlowControl) && ok;
        return ok;
    }

    bool write(const QByteArray &data) override
    {
        if (port_.write(data) != data.size()) return false;
        // Flush to the system; a pseudo-terminal or an adapter takes the bytes at once.
        while (port_.bytesToWrite() > 0) {
            if (!port_.waitForBytesWritten(1000)) return false;
        }
        return true;
    }

    int bytesWaiting() override { return int(port_.bytesAvailable()); }

    WaitResult waitForBytes(int ms) override
    {
        if (port_.waitForReadyRead(ms)) return WaitResult::Data;
        const auto err = port_.error();
        if (err == QSerialPort::TimeoutError || err == QSerialPort::NoError) {
            port_.clearError();
            return WaitResult::Timeout;
        }
        return WaitResult::Error;
    }

    QByteArray read(int max) override { return port_.read(max); }

    QString errorString() const override { return port_.errorString(); }

    void close() override
    {
        if (port_.isOpen()) port_.close();
    }

private:
    QSerialPort port_;
};

}  // namespace

std::unique_ptr<ISerialLine> makeQSerialPortLine()
{
    return std::make_unique<QSerialPortLine>();
}
