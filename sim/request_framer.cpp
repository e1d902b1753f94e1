/*
 * Cuts requests out of a byte stream that may hold noise or partial frames. push() only appends;
 * take() and flushAfterSilence() both run scan(), which consumes the buffer from the front and
 * returns events in stream order. An unfinished candidate stays buffered for the next push(), but
 * a scan after silence always empties the buffer.
 */
#include "request_framer.h"

#include "sim_crc.h"
#include "wire_commands.h"

namespace flssim {

void RequestFramer::push(const uint8_t *data, size_t len)
{
    m_buf.insert(m_buf.end(), data, data + len);
}

// 0 means more bytes are needed, -1 an unknown command. Otherwise the total counts 3 leading
// bytes, the data and the CRC: 2 data bytes give 6.
int RequestFramer::frameLength(const uint8_t *buf, size_t have)
{
    if (have < 3)
        return 0;
    const CommandInfo *info = commandInfo(buf[2]);
    if (!info)
        return -1;
    int data = info->requestData;
    if (data < 0) { // journal stamp: 11 fixed bytes + the record's data bytes
        if (have < size_t(3 + kStampKindOffset + 1))
            return 0;
        data = kStampKindOffset + 1 + journalRecordDataBytes(buf[3 + kStampKindOffset]);
    }
    return 3 + data + 1;
}

std::vector<RequestFramer::Event> RequestFramer::take()
{
    return scan(false);
}

std::vector<RequestFramer::Event> RequestFramer::flushAfterSilence()
{
    return scan(true);
}

std::vector<RequestFramer::Event> RequestFramer::scan(bool silence)
{
    std::vector<Event> out;
    Event run{Event::Garbage, {}};
    // Neighbouring dropped bytes of one kind merge into a single event.
    auto dropFirst = [&](Event::Kind kind) {
        if (!run.bytes.empty() && run.kind != kind) {
            out.push_back(run);
            run.bytes.clear();
        }
        run.kind = kind;
        run.bytes.push_back(m_buf.front());
        m_buf.erase(m_buf.begin());
    };
    auto flushRun = [&]() {
        if (!run.bytes.empty()) {
            out.push_back(run);
            run.bytes.clear();
        }
    };
    // Reports dropped bytes first to keep stream order. It copies without erasing, so the caller
    // decides how much to consume.
    auto emit = [&](Event::Kind kind, size_t n) {
        flushRun();
        out.push_back({kind, std::vector<uint8_t>(m_buf.begin(), m_buf.begin() + long(n))});
    };

    // After a silence every byte that is dropped belongs to the dead request.
    const Event::Kind dropped = silence ? Event::Stale : Event::Garbage;
    while (!m_buf.empty()) {
        if (m_buf[0] != kRequestStart) {
            dropFirst(dropped);
            continue;
        }
        const int len = frameLength(m_buf.data(), m_buf.size());
        if (len < 0) {
            // Unknown command: recognised only as a frame without data.
            if (m_buf.size() < 4) {
                if (!silence)
                    break;
                dropFirst(Event::Stale);
                continue;
            }
            if (crc8(m_buf.data(), 3) == m_buf[3]) {
                emit(Event::UnknownCommand, 4);
                m_buf.erase(m_buf.begin(), m_buf.begin() + 4);
            } else {
                dropFirst(dropped);
            }
            continue;
        }
        if (len == 0 || m_buf.size() < size_t(len)) {
            if (!silence)
                break;
            // Dropping one byte at a time still finds a complete frame behind a false start.
            dropFirst(Event::Stale);
            continue;
        }
        if (crc8(m_buf.data(), size_t(len - 1)) == m_buf[size_t(len - 1)]) {
            emit(Event::Frame, size_t(len));
            m_buf.erase(m_buf.begin(), m_buf.begin() + len);
        } else {
            emit(Event::BadCrc, size_t(len));
            // Only the start byte goes, since a real frame may begin inside the failed candidate;
            // the remaining bytes are scanned again and can reappear in later events.
            m_buf.erase(m_buf.begin());
        }
    }
    flushRun();
    return out;
}

} // namespace flssim
