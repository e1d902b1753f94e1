// Every timing constant of the serial link in one place.
#pragma once
#include <QtGlobal>

namespace SerialTiming {

// Waiting of the blocking calls on the interface thread: the worker must report
// within this many pauses of this length, or the call gives up.
constexpr int kOpenPolls = 501;
constexpr int kOpenPollMs = 10;     // OpenPort / ClosePort
constexpr int kJobPolls = 501;
constexpr int kJobPollMs = 2;       // ConfigPort / SendBytes / ReceiveBytes
constexpr int kOpenGuardMs = kOpenPolls * kOpenPollMs;
constexpr int kJobGuardMs = kJobPolls * kJobPollMs + 300;  // a receive may legally take ~660 ms
constexpr int kCloseTailMs = 60;    // six 10 ms pauses after the worker has gone

// The worker's wake-up limit when nobody sets the wake event.
constexpr int kWorkerIdleWaitMs = 500;

// Receiving. The first byte is awaited (WaitMs / 10 + 2) * 10 ms.
inline int firstByteWaitMs(int waitMs) { return (waitMs / 10 + 2) * 10; }
// Without a known answer length, an answer is complete after this silence...
constexpr int kSilenceMs = 20;
// ...and collecting stops after this long in any case.
constexpr int kCollectLimitMs = 26 * 20;
constexpr int kMaxAnswer = 255;

// With a known answer length the answer is complete once that many bytes came.
// An exchange that closes an operation (a write, a table's count, a firmware finish)
// then waits for the line to stay silent for 3.5 character times (10 bits a
// character), at least 0.75 ms: a byte within it means the answer was longer than it
// should be, and the operation is not reported a success. Exchanges inside a transfer
// take the answer at its length and leave the guard to the next request: the line
// must have been quiet for one character since the last byte before a request goes
// out, and bytes found waiting then are dropped and counted (an over-long answer is
// seen one exchange late). The floor acts at 57600 and 115200 only: there 3.5
// characters (0.61 and 0.30 ms) are short against the scheduling jitter of a loaded
// machine.
constexpr int kMinGuardUs = 750;
inline int guardUs(qint32 baud)
{
    if (baud <= 0) return 2 * kMinGuardUs;
    const qint64 us = 35LL * 1000000LL / baud;
    return us < kMinGuardUs ? kMinGuardUs : int(us);
}

// An answer of known length that has come in part is collected up to its deadline:
// the first-byte wait, plus the answer's own wire time, plus this allowance for an
// adapter that hands bytes over in bursts (a USB adapter's latency timer of 16 ms, a
// laptop that wakes late).
constexpr int kAdapterAllowanceMs = 40;

// One character on the line (10 bits) in microseconds.
inline qint64 charUs(qint32 baud) { return baud > 0 ? 10LL * 1000000LL / baud : 1042; }
// The line's turnaround before a request: one character of quiet after the last byte.
inline qint64 turnaroundUs(qint32 baud) { return charUs(baud); }

// The fixed pauses of the original timing, kept for comparison in the benchmark: the
// first byte awaited in pauses of 10 ms, TxCount / 10 ms after a send and 15 ms after
// every receive, 20 ms silence always.
constexpr int kFixedFirstBytePauseMs = 10;
constexpr int kFixedSilencePolls = 26;
constexpr int kFixedPostReceivePauseMs = 15;
inline int fixedPostSendPauseMs(int txCount) { return txCount / 10; }

}  // namespace SerialTiming
