/*
 * Collects the samples of a calibration run into rows and keeps the session file in step with
 * them. Feed logs each sample, passes it to that sensor's settle detector and, once all detectors
 * are settled, appends a row of their settled values; TakeByHand builds its row straight from the
 * last samples. Both, like Undo, change the rows first, then rest the detectors on the new last
 * row, then save, so a failed write leaves the change in memory.
 */
#include "tank_session_run.h"

#include "UDUTCmd.h"
#include "uresstr.h"

#include <QFileInfo>

namespace TankSession {

std::optional<SensorInfo> ReadSensorInfo(TDUT &dut)
{
    // The first failed read stops the chain, so the fields below are copied only after all four
    // succeeded.
    if (!dut.ReadSerialNumber() || !dut.ReadFirmwareVersion() || !dut.ReadCalibFreqs() || !dut.ReadSettings())
        return std::nullopt;
    SensorInfo info;
    info.Address = dut.Address;
    info.Serial = QString::number(dut.SerialNumber);
    info.Firmware = dut.FwVersion;
    info.Speed = dut.Baud;
    info.EmptyFreq = quint32(dut.EmptyFreq);
    info.FullFreq = quint32(dut.FullFreq);
    info.FreqOutMax = dut.FreqOutMax;
    return info;
}

std::optional<Sample> ReadSample(TDUT &dut, int sensor)
{
    if (!dut.ReadLiveData() || !dut.ReadRawFreq()) return std::nullopt;
    Sample s;
    s.Time = QDateTime::currentDateTime();
    s.Sensor = sensor;
    s.LevelN = dut.LevelN;
    s.FreqF = dut.FreqF;
    s.TemperatureC = dut.Temperature;
    s.Stable = dut.FreqStable;
    return s;
}

Runner::Runner(Session session, const QString &path)
    : session_(std::move(session)), path_(path)
{
    // Both vectors get their size here, while later loops index them by sensorCount(): the number
    // of sensors must not change afterwards.
    for (int i = 0; i < sensorCount(); ++i) detectors_.push_back(SettleDetector(session_.Settle));
    last_.resize(sensorCount());
    RestAll();
}

void Runner::RestAll()
{
    for (int i = 0; i < sensorCount(); ++i) {
        detectors_[i] = SettleDetector(session_.Settle);
        // Before the first row the level at the start settles by itself; after it, a
        // pour is what the detector waits for.
        if (!session_.Rows.isEmpty()) detectors_[i].RestOn(session_.Rows.last().Values.value(i));
    }
}

bool Runner::Save(QString *error)
{
    session_.Updated = QDateTime::currentDateTime();
    return TankSession::Save(session_, path_, error);
}

Runner::Tick Runner::Feed(const QVector<std::optional<Sample>> &readings, std::optional<double> typedVolume)
{
    Tick t;
    if (!raw_.IsOpen()) {
        const QString log = RawLogPath(path_);
        // Checked before Open, which may create the file; a resumed session's log gets no second
        // header.
        const bool fresh = !QFileInfo(log).exists() || QFileInfo(log).size() == 0;
        if (raw_.Open(log) && fresh) raw_.WriteLine(QString::fromUtf8(RawLogHeader()).trimmed());
    }
    for (int i = 0; i < sensorCount(); ++i) {
        last_[i] = i < readings.size() ? readings[i] : std::nullopt;
        if (last_[i] && raw_.IsOpen() && !raw_.WriteLine(QString::fromUtf8(RawLogLine(session_, *last_[i])).trimmed()))
            t.logError = raw_.ErrorString();
    }
    if (!raw_.IsOpen()) t.logError = raw_.ErrorString();
    // Placed after the loop above so that a paused run still logs and refreshes last_, which
    // TakeByHand reads.
    if (paused_ || session_.Finished) return t;

    bool all = sensorCount() > 0;
    for (int i = 0; i < sensorCount(); ++i) {
        if (last_[i])
            detectors_[i].Feed(last_[i]->Time, ValueOf(*last_[i]), last_[i]->Stable);
        else
            detectors_[i].Restart();  // a second without this sensor's reading: no row on a guess
        all = all && detectors_[i].state() == SettleDetector::State::Settled;
    }
    if (!all) return t;

    double volume = session_.Rows.isEmpty() ? session_.StartVolume : session_.NextVolume();
    if (!session_.Rows.isEmpty() && session_.Method == Session::Mode::Cumulative) {
        // The detectors are left Settled, so a later Feed can take the row once the litres fit:
        // after a row at 40, typing 40 keeps waiting and 45 passes.
        if (!typedVolume || *typedVolume <= session_.Rows.last().Volume) {
            t.waitingVolume = true;
            return t;
        }
        volume = *typedVolume;
    }
    Row r;
    r.Volume = volume;
    // A missing sample restarts its detector, which then is not Settled, so every last_ holds a
    // sample here.
    r.Time = last_[0]->Time;
    for (int i = 0; i < sensorCount(); ++i) {
        r.Values.push_back(detectors_[i].SettledValue());
        r.Temperatures.push_back(last_[i]->TemperatureC);
    }
    session_.Rows.push_back(r);
    RestAll();
    t.rowTaken = true;
    QString error;
    if (!Save(&error)) t.saveError = error;
    return t;
}

bool Runner::TakeByHand(double volume, QString *why, QString *saveError)
{
    Row r;
    r.Volume = volume;
    r.Manual = true;
    for (int i = 0; i < sensorCount(); ++i) {
        if (!last_[i]) {
            *why = msg_tank_hand_no_reading();
            return false;
        }
        const quint16 v = ValueOf(*last_[i]);
        // One count of rise is enough by hand, whatever the settle rule: after 1200, 1200 is
        // refused and 1201 accepted. Nothing is stored until every check has passed.
        if (!session_.Rows.isEmpty() && v <= session_.Rows.last().Values.value(i)) {
            *why = msg_tank_hand_no_rise();
            return false;
        }
        r.Values.push_back(v);
        r.Temperatures.push_back(last_[i]->TemperatureC);
        r.Time = last_[i]->Time;
    }
    if (!session_.Rows.isEmpty() && volume <= session_.Rows.last().Volume) {
        *why = msg_tank_hand_volume_low();
        return false;
    }
    session_.Rows.push_back(r);
    RestAll();
    QString error;
    if (!Save(&error) && saveError) *saveError = error;  // the row stands all the same
    return true;
}

bool Runner::Undo(QString *saveError)
{
    if (session_.Rows.isEmpty()) return false;
    session_.Rows.removeLast();
    session_.WrittenTo.clear();  // a table written before no longer is this session's
    // If the level still stands at the dropped row, it counts as a new pour: with rows at 1000 and
    // 1100, undo rests on 1000, and readings of 1100 settle into a row again.
    RestAll();
    QString error;
    if (!Save(&error) && saveError) *saveError = error;
    return true;
}

void Runner::SetPaused(bool paused)
{
    if (paused_ == paused) return;
    paused_ = paused;
    // The detectors got no samples during the pause, so their old readings must not count towards
    // a settled level.
    if (!paused_)
        for (SettleDetector &d : detectors_) d.Restart();
}

void Runner::Restart()
{
    for (SettleDetector &d : detectors_) d.Restart();
    // The last readings are no longer of now: a row by hand waits for the next ones.
    for (std::optional<Sample> &s : last_) s.reset();
}

bool Runner::Finish(QString *saveError)
{
    // Stays set even if the save fails; from then on Feed only logs.
    session_.Finished = true;
    return Save(saveError);
}

bool Runner::SaveNow(QString *saveError) { return Save(saveError); }

} // namespace TankSession
