// The sensor's calibration commands: recording the empty and full tank
// points from the raw frequency or as given values, the reset, and reading
// the two frequencies and the calibration state. Part of the sensor model
// (sensor_model.h).

#include "sensor_commands.h"
#include "sensor_model.h"
#include "wire_commands.h"

#include <QString>

namespace flssim {

// Calibration error for setting one calibration point to `freq`, checked
// against the other point if that one is set. Full tank means lower
// frequency, so full >= empty is inverted.
int Sensor::calibrationError(bool settingEmpty, uint32_t freq) const
{
    const SensorState &s = m_state;
    if (s.calibForceError)
        return s.calibForceError;
    const bool otherSet = settingEmpty ? (s.calibState & 2) : (s.calibState & 1);
    if (!otherSet)
        return 0;
    const uint32_t empty = settingEmpty ? freq : s.emptyFreq;
    const uint32_t full = settingEmpty ? s.fullFreq : freq;
    if (full >= empty)
        return 2;
    if (empty - full < s.calibMinDelta)
        return 3;
    return 0;
}

bool Sensor::executeCalibration(const Request &q, SensorReply &r)
{
    SensorState &s = m_state;
    switch (q.code) {
    case cmd::ReadCalibFreqs:
        r.answer = answerFrame(q.code, {hi3(s.fullFreq), mid(s.fullFreq), lo(s.fullFreq), hi3(s.emptyFreq),
                                        mid(s.emptyFreq), lo(s.emptyFreq)});
        break;
    case cmd::ReadCalibState:
        r.answer = answerFrame(q.code, {uint8_t(s.calibState), uint8_t(s.tarirCount), 0, 0, 0, 0, 0,
                                        uint8_t(s.calibError)});
        break;
    case cmd::Calibrate: {
        const int action = q.data[0];
        int err = 0;
        if (action == 3) {
            s.calibState = 0;
        } else if (action == 1 || action == 2) {
            const bool empty = action == 1;
            const uint32_t raw = rawFreqAt(q.now);
            err = s.calibForceError ? s.calibForceError : (!s.stable ? 1 : calibrationError(empty, raw));
            if (!err) {
                if (empty) {
                    s.emptyFreq = raw;
                    s.calibState |= 1;
                } else {
                    s.fullFreq = raw;
                    s.calibState |= 2;
                }
            }
        } else {
            err = kCalibOtherError;
        }
        s.calibError = err;
        r.answer = answerFrame(q.code, {uint8_t(err ? kRefused : 0), uint8_t(s.calibState), uint8_t(err)});
        if (err)
            r.note = QString("calibration refused, error %1").arg(err);
        break;
    }
    case cmd::WriteCalibFreq: {
        const int which = q.data[0];
        const uint32_t freq = uint32_t(q.data[1]) | uint32_t(q.data[2]) << 8 | uint32_t(q.data[3]) << 16
            | uint32_t(q.data[4]) << 24;
        int err = 0;
        if ((which != 1 && which != 2) || freq > 0xFFFFFF)
            err = kCalibOtherError;
        else
            err = calibrationError(which == 1, freq);
        if (!err) {
            if (which == 1) {
                s.emptyFreq = freq;
                s.calibState |= 1;
            } else {
                s.fullFreq = freq;
                s.calibState |= 2;
            }
        }
        s.calibError = err;
        r.answer = answerFrame(q.code, {uint8_t(err ? kRefused : 0), uint8_t(s.calibState), uint8_t(err)});
        if (err)
            r.note = QString("calibration frequency refused, error %1").arg(err);
        break;
    }
    default:
        return false;
    }
    return true;
}

} // namespace flssim
