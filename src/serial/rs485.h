// RS-485 by the driver: the serial driver switches a 2-wire line's direction on RTS
// (TIOCSRS485), RTS high while it sends. USB adapters switch by themselves and their
// drivers, like pseudo-terminals, refuse the request: such a port works as before.
#pragma once

#include <QString>

#include <functional>

enum class Rs485Outcome {
    Applied,       // the driver switches the direction now
    NotSupported,  // the driver has no RS-485 mode (ENOTTY, EOPNOTSUPP)
    Failed,        // the driver refused the settings (errno in TRs485Result::Error)
};

struct TRs485Result {
    Rs485Outcome Outcome = Rs485Outcome::Applied;
    int Error = 0;  // errno of a refusal
};

// The ioctl the request goes through; tests put a recorder here.
using IoctlFunction = std::function<int(int fd, unsigned long request, void *arg)>;
// The system's ioctl.
IoctlFunction SystemIoctl();

// Asks the driver of the open port `fd` for RS-485: enabled, RTS on while sending and
// off after it, with the given RTS delays (ms, 0..1000) before and after a send.
TRs485Result EnableRs485(int fd, int delayBeforeMs, int delayAfterMs, const IoctlFunction &ioctl = SystemIoctl());

// The debug log's line about the outcome on `port`.
QString Rs485Note(const TRs485Result &r, const QString &port, int delayBeforeMs, int delayAfterMs);
