/*
 * Sends the RS-485 settings to a serial driver and words the outcome for the log. EnableRs485
 * makes the request through the ioctl function it is given and sorts the errno of a refusal into
 * unsupported or failed. Rs485Note then turns that result into one line of text.
 */
#include "rs485.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>

#include <linux/serial.h>
#include <sys/ioctl.h>

IoctlFunction SystemIoctl()
{
    return [](int fd, unsigned long request, void *arg) { return ::ioctl(fd, request, arg); };
}

TRs485Result EnableRs485(int fd, int delayBeforeMs, int delayAfterMs, const IoctlFunction &ioctl)
{
    serial_rs485 conf;
    // Clears the reserved fields too, as the kernel reads the whole structure.
    std::memset(&conf, 0, sizeof conf);
    conf.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;  // RTS_AFTER_SEND clear: RTS off after the send
    // Out-of-range delays are clamped: -5 becomes 0, 5000 becomes 1000.
    conf.delay_rts_before_send = __u32(qBound(0, delayBeforeMs, 1000));
    conf.delay_rts_after_send = __u32(qBound(0, delayAfterMs, 1000));
    // A replacement function may fail without setting errno; clearing it keeps an older error from
    // being reported.
    errno = 0;
    if (ioctl(fd, TIOCSRS485, &conf) == 0) return {};
    const int err = errno;
    if (err == ENOTTY || err == EOPNOTSUPP) return {Rs485Outcome::NotSupported, err};
    return {Rs485Outcome::Failed, err};
}

QString Rs485Note(const TRs485Result &r, const QString &port, int delayBeforeMs, int delayAfterMs)
{
    switch (r.Outcome) {
    case Rs485Outcome::Applied:
        return QStringLiteral("RS-485: направление на %1 переключает драйвер (RTS при передаче, задержки %2/%3 мс)")
            .arg(port)
            .arg(delayBeforeMs)
            .arg(delayAfterMs);
    case Rs485Outcome::NotSupported:
        return QStringLiteral("RS-485: драйвер %1 не переключает направление (%2): адаптер делает это сам, работа как прежде")
            .arg(port, QString::fromLocal8Bit(std::strerror(r.Error)));
    case Rs485Outcome::Failed:
        break;
    }
    return QStringLiteral("RS-485: драйвер %1 отклонил настройку (%2): работа как прежде")
        .arg(port, QString::fromLocal8Bit(std::strerror(r.Error)));
}
