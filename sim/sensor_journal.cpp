// The sensor's journal commands: the counters and work time, one record of
// the 256-slot ring, and the change record stamp (0x9B) the PC files after
// a change. Part of the sensor model (sensor_model.h).

#include "sensor_commands.h"
#include "sensor_model.h"
#include "wire_commands.h"

#include <algorithm>

namespace flssim {

bool Sensor::executeJournal(const Request &q, SensorReply &r)
{
    SensorState &s = m_state;
    switch (q.code) {
    case cmd::ReadJournalInfo: {
        const uint32_t wt = workTimeAt(q.now);
        r.answer = answerFrame(q.code, {mid(uint32_t(s.powerOnCount)), lo(uint32_t(s.powerOnCount)),
                                        mid(uint32_t(s.changeCount)), lo(uint32_t(s.changeCount)), lo(wt), mid(wt),
                                        hi3(wt)});
        break;
    }
    case cmd::ReadJournalRecord: {
        const JournalSlot &j = s.journal[q.data[0]];
        r.answer = answerFrame(q.code, std::vector<uint8_t>(j.begin(), j.end()));
        break;
    }
    case cmd::JournalStamp: {
        // Date/time, PC id, kind and the kind's data bytes; the rest of the
        // 16-byte slot is zero.
        JournalSlot slot;
        slot.fill(0x00);
        std::copy(q.data, q.data + std::min<size_t>(q.dataSize, 16), slot.begin());
        s.journal[size_t(s.journalNext)] = slot;
        s.journalNext = (s.journalNext + 1) % 256;
        s.changeCount = (s.changeCount + 1) & 0xFFFF;
        r.answer = statusFrame(q.code, 0);
        break;
    }
    default:
        return false;
    }
    return true;
}

} // namespace flssim
