// The sensor's live data and its identity and parameters: level,
// temperature and frequencies, settings, serial number, firmware version,
// pull-up, and the writes of address, port speed, output mode and interval,
// filter and FreqOutMax. Part of the sensor model (sensor_model.h).

#include "sensor_commands.h"
#include "sensor_model.h"
#include "wire_commands.h"

namespace flssim {

namespace {

// Last byte of the raw frequency answer: the reading is stable or not.
constexpr uint8_t kStableMarker = 0x37;
constexpr uint8_t kUnstableMarker = 0x00;

} // namespace

bool Sensor::executeLive(const Request &q, SensorReply &r)
{
    SensorState &s = m_state;
    switch (q.code) {
    case cmd::LiveData: {
        const uint32_t n = uint32_t(levelAt(q.now));
        const uint32_t freq = freqFAt(q.now);
        r.answer = answerFrame(q.code, {uint8_t(int8_t(temperatureAt(q.now))), lo(n), mid(n), lo(freq), mid(freq)});
        break;
    }
    case cmd::ReadSettings:
        r.answer = answerFrame(q.code, {uint8_t(s.outputMode), uint8_t(s.outputInterval), uint8_t(s.filterSeconds),
                                        mid(uint32_t(s.freqOutMax)), lo(uint32_t(s.freqOutMax)),
                                        uint8_t(s.bootMode ? 1 : 0)});
        break;
    case cmd::RawFreq: {
        const uint32_t raw = rawFreqAt(q.now);
        r.answer = answerFrame(q.code, {hi4(raw), hi3(raw), mid(raw), lo(raw),
                                        s.stable ? kStableMarker : kUnstableMarker});
        break;
    }
    case cmd::ReadSerialNumber:
        r.answer = answerFrame(q.code, {hi4(s.serialNumber), hi3(s.serialNumber), mid(s.serialNumber),
                                        lo(s.serialNumber)});
        break;
    case cmd::ReadFirmwareVersion: {
        const uint16_t date = s.firmware.packedDate();
        r.answer = answerFrame(q.code, {lo(date), mid(date), uint8_t(s.firmware.major), uint8_t(s.firmware.minor),
                                        lo(uint32_t(s.firmware.build)), mid(uint32_t(s.firmware.build))});
        break;
    }
    case cmd::ReadFreqPullUp:
        r.answer = answerFrame(q.code, {uint8_t(s.freqPullUp ? 1 : 0)});
        break;
    case cmd::WriteAddress:
        if (q.data[0] == kBroadcastAddress) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "refused: 255 is the broadcast address";
        } else {
            // The answer still carries the old address.
            r.answer = statusFrame(q.code, 0);
            s.address = q.data[0];
        }
        break;
    case cmd::WritePortSpeed: {
        const int speed = speedFromCode(q.data[0]);
        if (!speed) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "refused: unknown speed code";
        } else {
            // Answered at the old speed; the line pacing uses the speed the
            // request came in at, so switching here is "right after the answer".
            r.answer = statusFrame(q.code, 5);
            s.speed = speed;
        }
        break;
    }
    case cmd::WriteOutputMode:
        if (q.data[0] > 2) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "refused: unknown output mode";
        } else {
            s.outputMode = q.data[0];
            r.answer = statusFrame(q.code, 0);
        }
        break;
    case cmd::WriteOutputInterval:
        s.outputInterval = q.data[0];
        r.answer = statusFrame(q.code, 0);
        break;
    case cmd::WriteFilterFreqMax:
        s.filterSeconds = q.data[0];
        s.freqOutMax = (q.data[1] << 8) | q.data[2];
        r.answer = statusFrame(q.code, 0);
        break;
    case cmd::WriteFreqPullUp:
        s.freqPullUp = q.data[0] != 0;
        r.answer = statusFrame(q.code, 0);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace flssim
