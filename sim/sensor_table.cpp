// The sensor's tarir table commands: reading and writing four lines at a
// time, the line count, clearing the table and switching its use on or off.
// Part of the sensor model (sensor_model.h).

#include "sensor_commands.h"
#include "sensor_model.h"
#include "wire_commands.h"

namespace flssim {

bool Sensor::executeTable(const Request &q, SensorReply &r)
{
    SensorState &s = m_state;
    switch (q.code) {
    case cmd::ReadTarirLines: {
        const int start = q.data[0];
        // The table has 128 lines and a read takes four, so 124 is the last start; 125 would run
        // past the end. r.answer is left unset here, so the sensor stays silent, yet the command
        // counts as handled.
        if (start > kTarirLines - 4) {
            r.note = "ignored: tarir start line above 124";
            break;
        }
        std::vector<uint8_t> data;
        for (int i = start; i < start + 4; ++i) {
            const TarirLine &l = s.tarir[size_t(i)];
            // Four bytes a line, low byte first: volume 10 with value 500 goes out as 0A 00 F4 01.
            data.insert(data.end(), {lo(l.volume), mid(l.volume), lo(l.value), mid(l.value)});
        }
        r.answer = answerFrame(q.code, data);
        break;
    }
    case cmd::WriteTarirLines: {
        const int start = q.data[0];
        if (start > kTarirLines - 4) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "refused: tarir start line above 124";
            break;
        }
        for (int i = 0; i < 4; ++i) {
            // Byte 0 is the start line, so line i begins at 1 + 4 * i and the last of the four
            // ends at byte 16.
            const uint8_t *p = q.data + 1 + 4 * i;
            s.tarir[size_t(start + i)] = TarirLine{uint16_t(p[0] | p[1] << 8), uint16_t(p[2] | p[3] << 8)};
        }
        r.answer = statusFrame(q.code, 0);
        break;
    }
    case cmd::WriteTarirCount:
        if (q.data[0] < 1 || q.data[0] > kTarirLines) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "refused: tarir count outside 1..128";
        } else {
            s.tarirCount = q.data[0];
            r.answer = statusFrame(q.code, 0);
        }
        break;
    case cmd::ClearTarirTable:
        s.tarir.fill(TarirLine{});
        // WriteTarirCount refuses 0, so among these commands only clearing brings the count to 0.
        s.tarirCount = 0;
        r.answer = statusFrame(q.code, 0);
        break;
    case cmd::WriteUseTarirTable:
        s.useTarirTable = q.data[0] != 0;
        r.answer = statusFrame(q.code, 0);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace flssim
