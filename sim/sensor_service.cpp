// The sensor's service commands: password check and change, the master
// password reset, restart, factory reset, the analog output (DAC) values,
// the serial number write and the averaging delta. Part of the sensor model
// (sensor_model.h).

#include "sensor_commands.h"
#include "sensor_model.h"
#include "wire_commands.h"

#include <QString>

#include <algorithm>

namespace flssim {

// Carries out one command of this group on m_state and puts the answer, with a note on a refusal,
// into r. A code outside the group returns false with r untouched; a refused command still returns
// true, because it was handled.
bool Sensor::executeService(const Request &q, SensorReply &r)
{
    SensorState &s = m_state;
    switch (q.code) {
    case cmd::CheckPassword: {
        const bool ok = std::equal(s.password.begin(), s.password.end(), q.data);
        // Set on failure too, so a wrong password also closes an unlock won by an earlier check.
        s.unlocked = ok;
        r.answer = statusFrame(q.code, ok ? 0 : kRefused);
        if (!ok)
            r.note = "wrong password";
        break;
    }
    case cmd::ChangePassword:
        std::copy(q.data, q.data + 4, s.password.begin());
        r.answer = statusFrame(q.code, 0);
        break;
    case cmd::ResetPasswordByMaster:
        if (std::equal(s.masterPassword.begin(), s.masterPassword.end(), q.data)) {
            s.password = s.factoryPassword;
            r.answer = statusFrame(q.code, 0);
        } else {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "wrong master password";
        }
        break;
    case cmd::Reboot:
        if (std::equal(s.rebootCode.begin(), s.rebootCode.end(), q.data)) {
            // The count stays within 16 bits: 65535 is followed by 0.
            s.powerOnCount = (s.powerOnCount + 1) & 0xFFFF;
            r.answer = statusFrame(q.code, 0);
        } else {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "wrong restart code";
        }
        break;
    case cmd::FactoryReset: {
        // Answered at the old speed; the new speed holds from the next request.
        QString err;
        if (!applyFactorySettings(q.now, &err)) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "factory settings invalid: " + err;
        } else {
            r.answer = statusFrame(q.code, 0);
        }
        break;
    }
    case cmd::WriteDacParams: {
        // The three values come low byte first: 88 13 is 5000.
        const int vdd = q.data[0] | q.data[1] << 8;
        const int vmin = q.data[2] | q.data[3] << 8;
        const int vmax = q.data[4] | q.data[5] << 8;
        // All limits are tested before the first store, so a refusal leaves the old three values
        // together. With vdd 5000, the pair 500 and 4500 passes; a span of exactly 1000 passes
        // too, while a vmax equal to vdd is refused.
        if (vdd < 4500 || vdd > 5500 || vmin >= vmax || vmax >= vdd || vmax - vmin < 1000) {
            r.answer = statusFrame(q.code, kRefused);
            r.note = "refused: analog output values out of range";
        } else {
            s.dacVdd = vdd;
            s.dacVMin = vmin;
            s.dacVMax = vmax;
            r.answer = statusFrame(q.code, 0);
        }
        break;
    }
    case cmd::WriteSerialNumber:
        // High byte first, unlike the other numbers here: 07 5B CD 15 is 123456789. The casts keep
        // a first byte of 0x80 or more out of the sign bit of an int.
        s.serialNumber = uint32_t(q.data[0]) << 24 | uint32_t(q.data[1]) << 16 | uint32_t(q.data[2]) << 8 | q.data[3];
        r.answer = answerFrame(q.code, {5, 0, 0});
        break;
    case cmd::ReadAvgDelta:
        r.answer = answerFrame(q.code, {lo(uint32_t(s.avgDelta)), mid(uint32_t(s.avgDelta))});
        break;
    case cmd::WriteAvgDelta:
        s.avgDelta = q.data[0] | q.data[1] << 8;
        r.answer = statusFrame(q.code, 0);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace flssim
