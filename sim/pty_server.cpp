#include "pty_server.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace flssim {

namespace {

constexpr long long kNsPerSec = 1000000000LL;
constexpr long long kNsPerMs = 1000000LL;
// Silence that ends an unfinished request: 3.5 characters (at least 2 ms)
// plus this much for scheduling on the PC side.
constexpr long long kSilenceSlackNs = 3 * kNsPerMs;
// How long a write may wait for room in the line's buffer before the rest of
// the answer is dropped (a PC that does not read).
constexpr int kWriteStallMs = 50;

int speedFromTermios(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

speed_t termiosFromSpeed(int s)
{
    switch (s) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B19200;
    }
}

// Time one character takes on the wire: start bit, 8 data bits, stop bit.
long long byteTimeNs(int speed)
{
    return 10 * kNsPerSec / (speed > 0 ? speed : 9600);
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

timespec monotonicNow()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

timespec addNs(timespec t, long long ns)
{
    long long total = t.tv_nsec + ns;
    long long sec = total / kNsPerSec;
    total %= kNsPerSec;
    if (total < 0) {
        total += kNsPerSec;
        --sec;
    }
    t.tv_sec += time_t(sec);
    t.tv_nsec = long(total);
    return t;
}

long long diffNs(const timespec &a, const timespec &b)
{
    return (long long)(a.tv_sec - b.tv_sec) * kNsPerSec + (a.tv_nsec - b.tv_nsec);
}

std::vector<AnswerPiece> planAnswer(const DeliverySettings &d, size_t len, long long byteNs, long long firstTickNs,
                                    size_t splitAt)
{
    std::vector<AnswerPiece> out;
    if (len == 0)
        return out;
    switch (d.mode) {
    case Delivery::Whole:
        out.push_back({0, len});
        break;
    case Delivery::Paced:
        // Byte i when it would be complete on the wire.
        for (size_t i = 0; i < len; ++i)
            out.push_back({(long long)(i + 1) * byteNs, 1});
        break;
    case Delivery::Split:
        if (len < 2) {
            out.push_back({(long long)len * byteNs, len});
            break;
        }
        splitAt = std::clamp<size_t>(splitAt, 1, len - 1);
        out.push_back({(long long)splitAt * byteNs, splitAt});
        out.push_back({(long long)len * byteNs + d.splitGapMs * kNsPerMs, len - splitAt});
        break;
    case Delivery::Usb: {
        // The bytes arrive at the adapter at the wire rate. It passes on what it holds
        // at every tick of its latency timer, and a full burst at once.
        const long long period = std::max(1, d.usbLatencyMs) * kNsPerMs;
        const size_t burst = size_t(std::max(1, d.usbBurst));
        size_t handed = 0;
        long long tick = std::max(0LL, firstTickNs);
        while (handed < len) {
            const size_t full = handed + burst;
            if (full <= len && (long long)full * byteNs <= tick) {
                out.push_back({(long long)full * byteNs, burst});
                handed = full;
                continue;
            }
            const size_t complete = std::min(len, size_t(tick / byteNs));
            if (complete > handed) {
                out.push_back({tick, complete - handed});
                handed = complete;
            }
            tick += period;
        }
        break;
    }
    }
    return out;
}

PtyServer::PtyServer(SensorBus &bus) : m_bus(bus) {}

PtyServer::~PtyServer()
{
    stop();
    for (int fd : {m_master, m_slave, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

bool PtyServer::open(QString *error)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0) {
        *error = "cannot create a pseudo-terminal: " + errnoText();
        return false;
    }
    char name[128];
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        *error = "cannot name the pseudo-terminal: " + errnoText();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Nobody can open the terminal before unlockpt(): the lock is in place by then.
    if (m_lockTerminal && !m_terminalLock.acquire(m_slavePath, error))
        return false;
    if (unlockpt(m_master) != 0) {
        *error = "cannot unlock the pseudo-terminal: " + errnoText();
        return false;
    }
    // Held open for the whole run: without it, reads on the master fail
    // with EIO whenever the PC closes its end.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(m_slavePath, errnoText());
        return false;
    }
    termios t;
    if (tcgetattr(m_slave, &t) != 0) {
        *error = "cannot read the terminal settings: " + errnoText();
        return false;
    }
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, termiosFromSpeed(m_bus.initialLineSpeed()));
    cfsetospeed(&t, termiosFromSpeed(m_bus.initialLineSpeed()));
    if (tcsetattr(m_slave, TCSANOW, &t) != 0) {
        *error = "cannot set the terminal to raw mode: " + errnoText();
        return false;
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = "cannot create a pipe: " + errnoText();
        return false;
    }
    return true;
}

bool PtyServer::start(QString *error)
{
    if (m_master < 0) {
        *error = QStringLiteral("the pseudo-terminal is not open");
        return false;
    }
    m_stop = false;
    // Free-running: the ticks keep their phase whatever the answers do.
    m_tickOrigin = monotonicNow();
    m_splitState = uint64_t(m_bus.delivery().splitSeed);
    m_thread = std::thread([this] { run(); });
    return true;
}

void PtyServer::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    const char c = 'x';
    [[maybe_unused]] ssize_t n = ::write(m_wake[1], &c, 1);
    m_thread.join();
}

void PtyServer::flushLine()
{
    if (m_slave >= 0)
        tcflush(m_slave, TCIFLUSH);
}

ServerStats PtyServer::stats() const
{
    ServerStats s;
    s.frames = m_frames;
    s.answers = m_answers;
    s.ignored = m_ignored;
    s.badCrc = m_badCrc;
    s.garbageBytes = m_garbage;
    s.collisions = m_collisions;
    return s;
}

int PtyServer::lineSpeed() const
{
    termios t;
    if (tcgetattr(m_master, &t) != 0)
        return 0;
    return speedFromTermios(cfgetospeed(&t));
}

void PtyServer::run()
{
    // A real sensor sends its answer bytes back to back. A scheduling delay
    // between two paced writes would split an answer in two on the PC side,
    // and a late wake-up stretches the latency, so this thread asks for
    // precise timers and, where the system allows it, real-time scheduling.
    // Both are best effort.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param sp{};
    sp.sched_priority = 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);

    std::vector<uint8_t> buf(4096);
    timespec chunkStart{};
    while (!m_stop) {
        int timeoutMs = -1;
        if (m_framer.hasPending()) {
            const long long gap = std::max(2 * kNsPerMs, 35 * byteTimeNs(lineSpeed()) / 10) + kSilenceSlackNs;
            const long long left = diffNs(addNs(m_lastByte, gap), monotonicNow());
            timeoutMs = left <= 0 ? 0 : int((left + kNsPerMs - 1) / kNsPerMs);
        }
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int rc = poll(fds, 2, timeoutMs);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (m_stop || (fds[1].revents & POLLIN))
            break;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(m_master, buf.data(), buf.size());
            if (n > 0) {
                const timespec t = monotonicNow();
                if (!m_framer.hasPending())
                    chunkStart = t;
                m_lastByte = t;
                if (m_bus.echo())
                    echo(buf.data(), size_t(n));
                m_framer.push(buf.data(), size_t(n));
                const auto events = m_framer.take();
                if (!events.empty()) {
                    process(events, chunkStart);
                    // What is left began in this read.
                    chunkStart = t;
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                // Not expected while the slave is held open; do not spin.
                poll(nullptr, 0, 10);
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            poll(nullptr, 0, 10);
        } else if (rc == 0 && m_framer.hasPending()) {
            process(m_framer.flushAfterSilence(), chunkStart);
        }
    }
}

void PtyServer::process(const std::vector<RequestFramer::Event> &events, const timespec &chunkStart)
{
    timespec frameStart = chunkStart;
    for (const RequestFramer::Event &ev : events) {
        const int speed = lineSpeed();
        // The first line after an altered echo says so.
        auto logRx = [&](const QString &note) {
            QString n = note;
            if (m_echoCorrupted) {
                n = n.isEmpty() ? QStringLiteral("echo altered") : n + QStringLiteral("; echo altered");
                m_echoCorrupted = false;
            }
            m_log.write("RX", speed, ev.bytes, n);
        };
        switch (ev.kind) {
        case RequestFramer::Event::Garbage:
            m_garbage += ev.bytes.size();
            logRx("garbage dropped");
            continue;
        case RequestFramer::Event::Stale:
            m_garbage += ev.bytes.size();
            logRx("incomplete frame dropped after silence");
            continue;
        case RequestFramer::Event::BadCrc:
            ++m_badCrc;
            logRx("ignored: bad CRC");
            continue;
        case RequestFramer::Event::UnknownCommand:
            ++m_frames;
            ++m_ignored;
            logRx("ignored: unknown command");
            continue;
        case RequestFramer::Event::Frame:
            break;
        }
        ++m_frames;
        const long long byteNs = byteTimeNs(speed);
        // On a real line the request's last byte arrives len byte-times after
        // its first; the pseudo-terminal delivers it at once.
        timespec requestEnd = addNs(frameStart, (long long)ev.bytes.size() * byteNs);
        if (diffNs(m_lastByte, requestEnd) > 0)
            requestEnd = m_lastByte;
        frameStart = requestEnd; // a further frame of the same chunk follows this one

        BusOutcome out = m_bus.handleFrame(ev.bytes, speed);
        logRx(out.rxNote);
        if (out.answer.empty()) {
            ++m_ignored;
            continue;
        }
        if (out.responders > 1)
            ++m_collisions;
        const timespec answerStart = addNs(requestEnd, (long long)out.latencyMs * kNsPerMs);
        if (!sleepUntil(answerStart))
            return;
        QString note = out.txNote;
        sendAnswer(out.answer, answerStart, byteNs, &note);
        ++m_answers;
        m_log.write("TX", speed, out.answer, note);
    }
}

// Sleeps until the deadline; false if the server is being stopped meanwhile.
bool PtyServer::sleepUntil(const timespec &deadline)
{
    for (;;) {
        const long long left = diffNs(deadline, monotonicNow());
        if (left <= 0)
            return !m_stop;
        if (left > 20 * kNsPerMs) {
            // Long waits (late-answer faults) stay responsive to stop().
            pollfd p{m_wake[0], POLLIN, 0};
            if (poll(&p, 1, int((left - 10 * kNsPerMs) / kNsPerMs)) > 0 || m_stop)
                return false;
            continue;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
        return !m_stop;
    }
}

// The pieces are written at their times from `start` (planAnswer). Whole, the answer
// goes in one write at start: a scheduling stall of this thread then cannot split it
// on the PC side. Paced, byte i goes at start + (i + 1) byte times.
void PtyServer::sendAnswer(const std::vector<uint8_t> &bytes, const timespec &start, long byteNs, QString *note)
{
    const DeliverySettings d = m_bus.delivery();
    long long firstTick = 0;
    if (d.mode == Delivery::Usb) {
        const long long period = (long long)d.usbLatencyMs * kNsPerMs;
        const long long since = diffNs(start, m_tickOrigin) % period;
        firstTick = since <= 0 ? -since : period - since;
    }
    const size_t cut = d.mode == Delivery::Split ? splitPoint(bytes.size()) : 0;
    const std::vector<AnswerPiece> pieces = planAnswer(d, bytes.size(), byteNs, firstTick, cut);
    auto addNote = [note](const QString &text) { *note = note->isEmpty() ? text : *note + "; " + text; };
    size_t sent = 0;
    for (const AnswerPiece &p : pieces) {
        if (!sleepUntil(addNs(start, p.atNs)))
            return;
        const size_t n = writeLine(&bytes[sent], p.bytes);
        sent += n;
        if (n < p.bytes) {
            addNote(QStringLiteral("line buffer full, %1 bytes dropped").arg(bytes.size() - sent));
            return;
        }
    }
    if (pieces.size() > 1 && d.mode != Delivery::Paced) {
        QStringList sizes;
        for (const AnswerPiece &p : pieces)
            sizes << QString::number(p.bytes);
        addNote(QStringLiteral("%1 pieces: %2").arg(pieces.size()).arg(sizes.join('+')));
    }
}

void PtyServer::echo(const uint8_t *data, size_t len)
{
    std::vector<uint8_t> back(data, data + len);
    if (m_bus.takeEchoCorruption()) {
        // As if another station had talked over the request: its last byte arrives spoiled.
        back.back() ^= 0xFF;
        m_echoCorrupted = true;
    }
    writeLine(back.data(), back.size());
}

// A PC that does not read fills the line's buffer: after kWriteStallMs without room
// the rest is given up, so that this thread never waits for it for long.
size_t PtyServer::writeLine(const uint8_t *data, size_t len)
{
    size_t sent = 0;
    while (sent < len) {
        const ssize_t n = ::write(m_master, data + sent, len - sent);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{m_master, POLLOUT, 0};
            if (poll(&p, 1, kWriteStallMs) > 0)
                continue;
        }
        break;
    }
    return sent;
}

// Where the next split answer of `len` bytes is cut, 1..len-1 (splitmix64 from the seed:
// the same seed cuts the same answers at the same places).
size_t PtyServer::splitPoint(size_t len)
{
    uint64_t z = (m_splitState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return len < 2 ? len : 1 + size_t(z % (len - 1));
}

} // namespace flssim
