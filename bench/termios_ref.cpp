// What the line itself allows: the exchanges of the other benchmarks made by a bare
// raw termios client, next to the same ideal (every frame's bytes at 10 bits a byte
// plus the simulator's latency before each answer). It links no code of src/: the
// port is opened raw 8N1 at the speed, the request written in one write(), and the
// answer taken whole with VMIN set to its known length, so the kernel wakes the
// client once, when the last byte is in. The program's own link is set against it.
//
// Rows, for each speed: one exchange (live data, 9-byte answer), one journal-record
// exchange (20 bytes), a journal of 256 records (the info, then every record), and a
// 128-row table written and read in 32 blocks of 4 lines. The program's table
// transfers add a few exchanges of their own around the blocks (the calibration state
// before a read; password, line count and journal stamp after a write); the ideal
// here counts only the frames made here.
//
//   termios_ref [--baud B] [--runs N] [--count N] [--latency MS]
//
// --runs: runs of the journal and of the table (5); --count: single exchanges (200);
// --baud: one speed instead of 19200 and 115200.
#include "sim_process.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------- the client

constexpr uint8_t kRequest = 0x31, kAnswer = 0x3E, kAddress = 1;
constexpr int kAnswerTimeoutMs = 500;

uint8_t crc8(const uint8_t *p, size_t n)
{
    uint8_t crc = 0;
    while (n--) {
        uint8_t d = *p++;
        for (int i = 0; i < 8; ++i) {
            const bool mix = (crc ^ d) & 1;
            crc >>= 1;
            if (mix) crc ^= 0x8C;
            d >>= 1;
        }
    }
    return crc;
}

double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

speed_t speedCode(int baud)
{
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

struct Port {
    int fd = -1;
    termios tio{};
    qint64 bytes = 0;  // both directions, since the counts were last cleared
    qint64 exchanges = 0;

    ~Port() { if (fd >= 0) ::close(fd); }

    bool open(const QString &path, int baud)
    {
        // Non-blocking: read() takes what is there and never waits; poll() does the waiting.
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 || tcgetattr(fd, &tio) != 0) return false;
        cfmakeraw(&tio);  // 8 data bits, no parity, no echo, no translation
        tio.c_cflag &= ~(CSTOPB | CRTSCTS);
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        if (cfsetispeed(&tio, speedCode(baud)) != 0 || cfsetospeed(&tio, speedCode(baud)) != 0) return false;
        return tcsetattr(fd, TCSANOW, &tio) == 0 && tcflush(fd, TCIOFLUSH) == 0;
    }

    // One request (start byte, address, command, data, CRC) and its answer of `len` bytes
    // (start byte, address, command echo, data, CRC) into `answer`.
    bool exchange(uint8_t command, const uint8_t *data, size_t n, uint8_t *answer, size_t len)
    {
        uint8_t req[64] = {kRequest, kAddress, command};
        std::memcpy(req + 3, data, n);
        req[3 + n] = crc8(req, 3 + n);
        // VTIME stays 0: with VMIN and VTIME both set the timer starts only at the first
        // byte, and a sensor that never answers would hold read() for ever. With VTIME 0
        // the terminal reports itself readable to poll() only once VMIN bytes are in, and
        // poll()'s time-out ends the wait.
        if (tio.c_cc[VMIN] != len) {
            tio.c_cc[VMIN] = cc_t(len);
            if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
        }
        if (::write(fd, req, 4 + n) != ssize_t(4 + n)) return false;
        const double deadline = nowMs() + kAnswerTimeoutMs;
        size_t got = 0;
        while (got < len) {
            const int left = int(deadline - nowMs()) + 1;
            pollfd p{fd, POLLIN, 0};
            const int rc = left > 0 ? poll(&p, 1, left) : 0;
            if (rc < 0 && errno == EINTR) continue;
            if (rc <= 0) return false;
            const ssize_t r = ::read(fd, answer + got, len - got);
            if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (r <= 0) return false;
            got += size_t(r);
        }
        bytes += qint64(4 + n + len);
        ++exchanges;
        return answer[0] == kAnswer && answer[1] == kAddress && answer[2] == command
               && crc8(answer, len - 1) == answer[len - 1];
    }
};

// ---------------------------------------------------------------- the operations

bool liveData(Port &p)
{
    uint8_t a[9];
    return p.exchange(0x06, nullptr, 0, a, sizeof a);
}

bool journalRecord(Port &p, uint8_t index)
{
    uint8_t a[20];
    return p.exchange(0x9A, &index, 1, a, sizeof a);
}

bool journal(Port &p)
{
    uint8_t info[11];
    if (!p.exchange(0x99, nullptr, 0, info, sizeof info)) return false;
    for (int i = 0; i < 256; ++i)
        if (!journalRecord(p, uint8_t(i))) return false;
    return true;
}

// Row i of the table: volume i * 10, value 30 + i * 30, as the table benchmark writes.
void tableBlock(int start, uint8_t *lines)
{
    for (int i = 0; i < 4; ++i) {
        const int volume = (start + i) * 10, value = 30 + (start + i) * 30;
        const uint8_t l[4] = {uint8_t(volume), uint8_t(volume >> 8), uint8_t(value), uint8_t(value >> 8)};
        std::memcpy(lines + 4 * i, l, 4);
    }
}

bool writeTable(Port &p)
{
    for (int start = 0; start < 128; start += 4) {
        uint8_t data[17] = {uint8_t(start)}, a[5];
        tableBlock(start, data + 1);
        if (!p.exchange(0x8C, data, sizeof data, a, sizeof a) || a[3] != 0) return false;
    }
    return true;
}

// The lines read back must be those written.
bool readTable(Port &p)
{
    for (int start = 0; start < 128; start += 4) {
        const uint8_t s = uint8_t(start);
        uint8_t a[20], lines[16];
        tableBlock(start, lines);
        if (!p.exchange(0x91, &s, 1, a, sizeof a) || std::memcmp(a + 3, lines, sizeof lines) != 0) return false;
    }
    return true;
}

// ---------------------------------------------------------------- figures

struct Figures {
    std::vector<double> timesMs;
    qint64 exchanges = 0, bytes = 0;  // of one run
    int failures = 0;

    double median() const
    {
        std::vector<double> v = timesMs;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double max() const { return timesMs.empty() ? 0 : *std::max_element(timesMs.begin(), timesMs.end()); }
};

template <typename Op>
void measure(Port &p, Figures &f, Op op)
{
    p.bytes = p.exchanges = 0;
    const double t0 = nowMs();
    if (!op()) ++f.failures;
    f.timesMs.push_back(nowMs() - t0);
    f.exchanges = p.exchanges;
    f.bytes = p.bytes;
}

void printRow(const char *label, int baud, int latencyMs, const Figures &f, int runs)
{
    const double ideal = double(f.bytes) * 10.0 * 1000.0 / baud + double(f.exchanges) * latencyMs;
    const double median = f.median();
    std::printf("%7d %-8s %7lld %7lld %9.2f %10.2f %9.2f %6.2f %13.2f\n", baud, label, 2 * f.exchanges,
                f.bytes, ideal, median, f.max(), ideal > 0 ? median / ideal : 0.0,
                (median - ideal) / double(std::max<qint64>(1, f.exchanges)));
    if (f.failures) std::printf("        %d of %d runs failed\n", f.failures, runs);
    std::fflush(stdout);
}

// Every journal slot filled, and more changes than slots: the sensor holds 256 records.
QJsonObject fullJournal()
{
    QJsonArray records;
    for (int i = 0; i < 256; ++i)
        records.append(QStringLiteral("1803070E0509") + QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0'))
                       + QStringLiteral("0721020507D0"));
    return QJsonObject{{QStringLiteral("records"), records},
                       {QStringLiteral("change_count"), 300},
                       {QStringLiteral("work_time_runs"), false}};
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5, count = 200, latencyMs = 3, baudOnly = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--count")) count = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--latency")) latencyMs = std::max(0, args[i + 1].toInt());
        if (args[i] == QLatin1String("--baud")) baudOnly = args[i + 1].toInt();
    }
    const std::vector<int> speeds = baudOnly ? std::vector<int>{baudOnly} : std::vector<int>{19200, 115200};
    for (int baud : speeds)
        if (speedCode(baud) == B0) {
            std::printf("no termios speed for %d bit/s\n", baud);
            return 1;
        }

    std::printf("raw termios client (VMIN = answer length, poll() time-out) against fls-sim over a "
                "pseudo-terminal; %d exchanges per single row, %d runs per transfer row; simulator latency %d ms\n",
                count, runs, latencyMs);
    std::printf("%7s %-8s %7s %7s %9s %10s %9s %6s %13s\n", "speed", "op", "frames", "bytes", "ideal ms", "median ms",
                "max ms", "ratio", "over/exch ms");
    for (int baud : speeds) {
        QJsonObject sensor = simSensor(kAddress, baud);
        sensor.insert(QStringLiteral("journal"), fullJournal());
        QJsonObject bus = simBus({sensor});
        bus.insert(QStringLiteral("latency_ms"), latencyMs);
        SimProcess sim(bus);
        sim.setRecording(false);  // no frame log between a request and its answer
        sim.setPaced(true);       // the ideal is the wire time of every frame
        if (!sim.start()) {
            std::printf("cannot start the simulator: %s\n", qPrintable(sim.error()));
            return 1;
        }
        Port port;
        if (!port.open(sim.port(), baud)) {
            std::printf("cannot open %s: %s\n", qPrintable(sim.port()), std::strerror(errno));
            return 1;
        }
        for (int i = 0; i < 5; ++i) {  // warm-up
            liveData(port);
            journalRecord(port, 0);
        }

        Figures live, record, load, write, read;
        for (int i = 0; i < count; ++i) measure(port, live, [&] { return liveData(port); });
        for (int i = 0; i < count; ++i) measure(port, record, [&] { return journalRecord(port, 0); });
        for (int run = 0; run < runs; ++run) measure(port, load, [&] { return journal(port); });
        for (int run = 0; run < runs; ++run) {
            measure(port, write, [&] { return writeTable(port); });
            measure(port, read, [&] { return readTable(port); });
        }
        printRow("exchange", baud, latencyMs, live, count);
        printRow("record", baud, latencyMs, record, count);
        printRow("journal", baud, latencyMs, load, runs);
        printRow("write", baud, latencyMs, write, runs);
        printRow("read", baud, latencyMs, read, runs);
    }
    return 0;
}
