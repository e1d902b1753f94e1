// Cuts the byte stream from the PC into request frames. Requests carry no
// length field: the length follows from the command code (and, for the
// journal stamp, from the change-record kind). The framer resynchronises on
// garbage: a byte that cannot start a frame is dropped, a frame whose CRC
// fails loses its first byte and the rest is scanned again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flssim {

class RequestFramer
{
public:
    struct Event {
        enum Kind {
            Frame,          // complete request with a correct CRC
            UnknownCommand, // a 4-byte frame with a correct CRC and a command the sensor does not know
            BadCrc,         // a candidate of the right length whose CRC fails (its first byte was dropped)
            Garbage,        // bytes that could not start a frame
            Stale,          // the unfinished rest of a frame, dropped after the line went silent
        };
        Kind kind;
        std::vector<uint8_t> bytes;
    };

    void push(const uint8_t *data, size_t len);
    // Everything that can be decided now; an unfinished candidate stays buffered.
    std::vector<Event> take();
    // The line has been silent: nothing buffered can be completed any more.
    // Complete frames further in are still found; the rest is reported Stale.
    std::vector<Event> flushAfterSilence();

    bool hasPending() const { return !m_buf.empty(); }
    void clear() { m_buf.clear(); }

    // Request length for a candidate at the start of buf: > 0 the whole frame
    // length, 0 not yet decidable, -1 unknown command.
    static int frameLength(const uint8_t *buf, size_t have);

private:
    std::vector<Event> scan(bool silence);
    std::vector<uint8_t> m_buf;
};

} // namespace flssim
