// A tank calibrated pour by pour: the installer pours a measured portion, the level
// rises, settles, and the row (litres, the sensor's value) is taken by itself. This is
// the part without a window and without a port: the settle detector fed with readings,
// the session with its set-up and rows, its file (JSON, written after every row, read
// back to resume), the table it gives the sensor (at most 128 rows: a longer run is
// resampled and the error said) and its raw log of samples. The Tank session page and
// fls-cli's tank-session drive it; the certificate is made from its file.
#pragma once

#include "tarir_table.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

namespace TankSession {

constexpr int kFormatVersion = 1;
constexpr int kMaxSensors = 2;

// When a level counts as settled: every reading of the last `Seconds` within ± `Counts`
// of the first of them, and (if `SensorStable`) the sensor's own stability flag set on
// the last reading. A pour is a rise of more than `Counts` above the level the detector
// rests on (the last row's, or the settled level before the pour).
//
// The defaults: foam and the slosh of a pour settle within tens of seconds, and 4
// counts of the level's 4096 are about 0.1 % of the probe's height.
struct SettleRule {
    int Counts = 4;
    int Seconds = 20;
    bool SensorStable = true;
};

// One reading of one sensor, as measured: the level N (0..4095), the frequency F, the
// temperature, and the sensor's stability flag.
struct Sample {
    QDateTime Time;
    int Sensor = 0;  // index in Session::Sensors
    quint16 LevelN = 0;
    quint16 FreqF = 0;
    int TemperatureC = 0;
    bool Stable = false;
};

// The settle detector of one sensor, fed once a second with the chosen value (N or F).
//
// The first row: a detector that has rested on no row yet (no RestOn since it was made)
// starts with the countdown running from its first reading, so that the level at the
// start, once it has settled, is the first row. Base() is that first reading meanwhile.
//
// Resting (after RestOn: the row just taken): a reading more than `Counts` above the
// base is a pour: Settling. The base follows a slow drift of the level (temperature):
// whenever the readings of the last `Seconds` all lie within ± `Counts` of their
// rounded mean, that mean becomes the base. A drift slower than `Counts` per `Seconds`
// thus stays within `Counts` of the base (the mean lags the level by half the window)
// and is never taken for a pour; a level that fell and stays down is rested on after
// `Seconds` too.
//
// Settling: the countdown holds the readings since it began. A reading outside
// ± `Counts` of its first reading (more fuel poured, foam) starts it over from that
// reading. Once the readings span `Seconds` (less a quarter of a second, for the poll
// timer's jitter) and (with `SensorStable`) the last one has the sensor's flag set, the
// level has settled. After a row, a settled level not more than `Counts` above the base
// (the level came back down, or a blip of noise) is no row: the detector rests on it.
// Otherwise: Settled.
//
// Settled: readings within the band keep it Settled and go into the mean; a reading
// outside the band starts the countdown over (Settling), and one without the sensor's
// flag (with `SensorStable`) waits for the flag again (Settling, WaitsForSensor). It
// stays so until the caller takes the row and calls RestOn(SettledValue()).
//
// A reading more than kMaxGapSeconds after the one before (the poll paused) starts the
// countdown over from it, as Restart() does: a level is only taken as settled over
// readings that came in one after another.
class SettleDetector {
public:
    enum class State {
        Resting,   // no pour seen since the last row
        Settling,  // a pour was seen (or no row yet); the level is settling (countdown running)
        Settled,   // settled since the pour: the row may be taken (SettledValue() gives it)
    };

    static constexpr int kMaxGapSeconds = 5;

    explicit SettleDetector(SettleRule rule = {});

    // The level the detector rests on: the row just taken.
    void RestOn(quint16 value);
    // Forgets the readings (a pause, a lost port, a replug): a countdown starts over;
    // a detector at rest keeps its base.
    void Restart();
    // Feeds one reading (of the chosen value: N or F). Times must not run backwards; a
    // reading not newer than the one before is ignored.
    void Feed(const QDateTime &t, quint16 value, bool sensorStable);

    State state() const { return state_; }
    // Seconds left of the countdown while Settling (0 when Settled, at rest, or while
    // the countdown is over and waits for the sensor's flag).
    double SecondsLeft() const;
    // Settling with the countdown over: only the sensor's stability flag is missing.
    bool WaitsForSensor() const;
    // The spread (max - min) of the readings the countdown holds (0 at rest).
    int Spread() const;
    // The settled value: the rounded mean of the countdown's readings. Meaningful when
    // Settled; 0 while the countdown holds no reading.
    quint16 SettledValue() const;
    std::optional<quint16> Base() const { return base_; }

private:
    struct Reading {
        QDateTime Time;
        quint16 Value;
    };
    void feedResting(const Reading &r);
    void feedCountdown(const Reading &r);
    void trimRest(const QDateTime &newest);

    SettleRule rule_;
    State state_ = State::Settling;
    bool rested_ = false;      // RestOn was called: a settled level must be a rise
    std::optional<quint16> base_;
    QVector<Reading> window_;  // the readings since the countdown began
    QVector<Reading> rest_;    // at rest: the readings of the last `Seconds`
    QDateTime last_;           // the time of the last reading taken
    bool lastStable_ = false;
};

struct SensorInfo {
    int Address = 1;
    QString Serial;
    QString Firmware;
    int Speed = 19200;
    quint32 EmptyFreq = 0;  // calibration points as read at the start
    quint32 FullFreq = 0;
    int FreqOutMax = 0;
};

struct Row {
    double Volume = 0;          // litres, as poured (or typed)
    QVector<quint16> Values;    // one per sensor, in Session::Sensors order
    QVector<int> Temperatures;  // °C, one per sensor
    QDateTime Time;
    bool Manual = false;        // taken by hand (the last portion)
};

struct Session {
    // The set-up.
    QString Number;  // the certificate's unique number
    QString Vehicle, Vin, Customer, TankName, Installer, Company;
    double NominalVolume = 0;  // litres; 0: not given
    QString Equipment, EquipmentVerified;  // the measuring equipment and its verification date
    enum class Mode { Portions, Cumulative } Method = Mode::Portions;
    double Portion = 10;      // litres a pour (Portions)
    double StartVolume = 0;   // litres at the first row
    bool ValueIsF = false;    // the table holds F instead of N
    SettleRule Settle;
    QVector<SensorInfo> Sensors;  // one or two
    QString Remarks;

    // The run.
    QDateTime Started, Updated;
    QVector<Row> Rows;
    bool Finished = false;          // ended by the installer
    QVector<int> WrittenTo;         // addresses the table was written to and read back from

    // The volume of the next row: in Portions mode StartVolume + Portion for each row
    // taken (the first row is at StartVolume); in Cumulative mode, where the installer
    // types each row's litres, the last row's volume (StartVolume before the first).
    double NextVolume() const;
};

// The session file: UTF-8 JSON, {"format": "fls-tank-session", "version": 1, ...}
// (docs/tank-session.md): keys in a fixed order, one row a line, times in ISO 8601 with
// milliseconds and the offset from UTC, so that a file read and written again gives the
// same bytes. A time that is not valid (Started, Updated not set) is written as null.
inline constexpr const char *kFormat = "fls-tank-session";
QByteArray ToJson(const Session &s);
// Reads a session file; on failure returns nullopt and says why in `error` (the line of
// damaged JSON, or the field: "rows[3].values"). Strict: a missing or unknown field, a
// key twice, a value of the wrong type or out of range, no sensor or more than two, a
// row without one value and one temperature per sensor, a time without its offset are
// refused. A file of a newer version is refused by name.
std::optional<Session> FromJson(const QByteArray &data, QString *error);
// Files larger than this are refused before they are read (1000 rows of two sensors
// are about 128 KiB).
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
// Saves the file the one safe way (SaveFileBytes); false and the reason on failure. A
// session that its own file would not load back as (a third sensor, a row short of a
// value, a volume that is no number) is not written, and the field is named.
bool Save(const Session &s, const QString &path, QString *error);
// Reads a file the user picked: a regular file only (a FIFO is refused at once).
std::optional<Session> Load(const QString &path, QString *error);

// The table of one sensor's column: volumes rounded to whole litres. At most 128 rows;
// a longer run is resampled to 128 rows keeping the first and the last, and
// `maxError` (if given) gets the largest difference in litres between a dropped row
// and the resampled table's line through it (0 when nothing was dropped).
//
// The resampling drops, one at a time, the inner row whose removal changes the line
// volume(value) the least: the largest difference, over every row dropped so far
// between the two rows left around it, to the straight line between those two. Rows
// of the rounded table whose volume or value do not rise stay as they are (they are
// kept while rising rows can be dropped instead): Tarir::CheckRows names them, the
// table does not hide them. An unknown sensor gives no rows.
Tarir::TableRows TableOf(const Session &s, int sensor, double *maxError = nullptr);

// The raw log: every reading of every sensor, one line each, ';'-separated UTF-8.
// A line is handed out without its end, as LogLines' are: LogLines::LogAppender ends
// each with CR LF.
// "time;address;level N;frequency F;temperature, °C;stable"
QByteArray RawLogHeader();
// ISO 8601 time with milliseconds and offset, the sensor's address, N, F, temperature,
// stable (1 or 0). Empty for a sample of a sensor the session does not have.
QByteArray RawLogLine(const Session &s, const Sample &sample);
// The raw log beside a session file: "<file without .json>.samples.csv".
QString RawLogPath(const QString &sessionPath);

} // namespace TankSession
