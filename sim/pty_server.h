// Serves a sensor bus on a pseudo-terminal. The PC side opens the slave
// (its path is slavePath()); the server owns the master, keeps the slave
// open itself so that reads never fail when the PC closes its end, reads
// the speed the PC configured from the terminal settings, cuts requests
// out of the byte stream and writes the answers at the wire rate.
#pragma once

#include "frame_log.h"
#include "request_framer.h"
#include "sensor_bus.h"
#include "terminal_lock.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

namespace flssim {

struct ServerStats {
    quint64 frames = 0;       // requests with a correct CRC (unknown commands included)
    quint64 answers = 0;      // answers written (collisions included)
    quint64 ignored = 0;      // correct requests that got no answer
    quint64 badCrc = 0;       // candidates whose CRC failed
    quint64 garbageBytes = 0; // bytes dropped while resynchronising
    quint64 collisions = 0;
};

// One write of an answer: `bytes` more bytes, `atNs` after the answer's first bit.
struct AnswerPiece {
    long long atNs = 0;
    size_t bytes = 0;
};

// The writes that bring an answer of `len` bytes to the PC under `d`, in time order.
// `firstTickNs`: the USB adapter's next latency tick after the answer's first bit
// (0 <= firstTickNs < the tick period); `splitAt`: where a split answer is cut
// (1..len-1). Either is used only by its own delivery.
std::vector<AnswerPiece> planAnswer(const DeliverySettings &d, size_t len, long long byteNs, long long firstTickNs,
                                    size_t splitAt);

class PtyServer
{
public:
    explicit PtyServer(SensorBus &bus);
    ~PtyServer();
    PtyServer(const PtyServer &) = delete;
    PtyServer &operator=(const PtyServer &) = delete;

    // Before open(): hold the terminal's own name as a port in use for the whole run
    // (terminal_lock.h), so that only a link to the terminal opens it.
    void setLockTerminal(bool on) { m_lockTerminal = on; }
    // Creates the pseudo-terminal: raw mode, 8N1, the bus's initial speed.
    bool open(QString *error);
    QString slavePath() const { return m_slavePath; }

    bool openFrameLog(const QString &path, QString *error) { return m_log.open(path, error); }

    bool start(QString *error);
    void stop();

    // Drops answer bytes the PC has not read yet.
    void flushLine();
    ServerStats stats() const;

    // Speed the PC side has configured, in bit/s (0 if not a standard speed).
    int lineSpeed() const;

private:
    void run();
    void process(const std::vector<RequestFramer::Event> &events, const timespec &chunkStart);
    bool sleepUntil(const timespec &deadline);
    // Writes an answer that starts at `start` as the bus's delivery says.
    void sendAnswer(const std::vector<uint8_t> &bytes, const timespec &start, long byteNs, QString *note);
    // Sends what the PC wrote straight back (bus echo on).
    void echo(const uint8_t *data, size_t len);
    // Writes to the line, waiting a little for room; the number of bytes written.
    size_t writeLine(const uint8_t *data, size_t len);
    // Where the next split answer of `len` bytes is cut.
    size_t splitPoint(size_t len);

    SensorBus &m_bus;
    FrameLog m_log;
    RequestFramer m_framer;
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    QString m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    timespec m_lastByte{};
    timespec m_tickOrigin{};      // the USB adapter's latency timer ticks from here
    uint64_t m_splitState = 0;    // of the places split answers are cut
    bool m_echoCorrupted = false; // the next request logged had its echo altered

    bool m_lockTerminal = false;
    TerminalLock m_terminalLock; // released after the terminal is closed (the destructor's body)

    std::atomic<quint64> m_frames{0}, m_answers{0}, m_ignored{0}, m_badCrc{0}, m_garbage{0}, m_collisions{0};
};

// Helpers on CLOCK_MONOTONIC times.
timespec monotonicNow();
timespec addNs(timespec t, long long ns);
long long diffNs(const timespec &a, const timespec &b); // a - b

} // namespace flssim
