// The frame log: one line per request and per answer, flushed at once so
// that a reader can follow it while the simulator runs.
//
//   2025-03-15 10:20:30.123 RX 19200 31 01 06 6C
//   2025-03-15 10:20:30.131 TX 19200 3E 01 06 19 10 02 88 13 14
//   2025-03-15 10:20:31.002 RX 9600 31 01 06 6C # ignored: wrong speed
#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace flssim {

class FrameLog
{
public:
    ~FrameLog();
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_file != nullptr; }
    void write(const char *direction, int speed, const std::vector<uint8_t> &bytes, const QString &note);

private:
    std::mutex m_mutex;
    FILE *m_file = nullptr;
};

} // namespace flssim
