// A tank session while it runs: the readings of every second go in, the rows come out.
// One settle detector per sensor; a row is taken when every sensor of the session has
// settled after a pour (the first row: when the level at the start stands still), at
// the next portion's litres or at the litres typed, and the session file is written
// after every row (and after an undo), the one safe way. Every reading goes to the raw
// log beside the file. The Tank session page and fls-cli's tank-session drive it; what
// reads the sensors is theirs.
#pragma once

#include "log_lines.h"
#include "tank_session.h"

#include <QString>
#include <QVector>

#include <optional>

class TDUT;

namespace TankSession {

// What the session records of a sensor at its start: serial number, firmware, the
// calibration points and FreqOutMax, read from `dut` (at its Address, at the link's
// speed). nullopt when a read failed: dut.lastResult() says why.
std::optional<SensorInfo> ReadSensorInfo(TDUT &dut);
// One second's reading of a sensor: the live data (N, F, temperature) and the raw
// frequency's stability flag. nullopt when either read failed.
std::optional<Sample> ReadSample(TDUT &dut, int sensor);

class Runner {
public:
    // `path`: the session file (written after each row); `resumed`: the session read
    // back from it, whose rows stand as they were.
    Runner(Session session, const QString &path);

    const Session &session() const { return session_; }
    Session &setup() { return session_; }  // the set-up fields, before the first row
    const QString &path() const { return path_; }
    int sensorCount() const { return int(session_.Sensors.size()); }
    const SettleDetector &detector(int sensor) const { return detectors_[sensor]; }

    // What one second brought.
    struct Tick {
        bool rowTaken = false;      // a row was taken (session().Rows.last())
        bool waitingVolume = false; // settled, but the typed litres are not above the last row's
        QString saveError;          // the row was taken but the file could not be written
        QString logError;           // the raw log refused the line
    };
    // The readings of this second, one per sensor (an empty optional: that sensor gave
    // none; its countdown starts over). `typedVolume`: the litres typed for the next row
    // (the cumulative method); ignored for portions.
    Tick Feed(const QVector<std::optional<Sample>> &readings, std::optional<double> typedVolume = {});

    // The row by hand (the last portion): the last readings of every sensor, at
    // `volume` litres. False and `why` when a sensor gave no reading in the last
    // second, or the volume is not above the last row's.
    // A row taken whose file could not be written gives true and `saveError`.
    bool TakeByHand(double volume, QString *why, QString *saveError);
    // Drops the last row; the detectors rest on the row before. False without rows.
    bool Undo(QString *saveError);
    // Paused: readings still go to the raw log, no row is taken; on resume every
    // countdown starts over.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // The readings stopped for a while (a long operation, a lost port): every countdown
    // starts over.
    void Restart();
    // Ends the session (Finished) and writes the file.
    bool Finish(QString *saveError);
    // Writes the file now (the set-up changed, a table was written).
    bool SaveNow(QString *saveError);

    // The volume the next row gets (portions), for the screen.
    double NextVolume() const { return session_.NextVolume(); }

private:
    void RestAll();
    bool Save(QString *error);
    quint16 ValueOf(const Sample &s) const { return session_.ValueIsF ? s.FreqF : s.LevelN; }

    Session session_;
    QString path_;
    QVector<SettleDetector> detectors_;
    QVector<std::optional<Sample>> last_;
    LogLines::LogAppender raw_;
    bool paused_ = false;
};

} // namespace TankSession
