// A sensor profile: one sensor's whole setup in a readable, versioned JSON file, so
// that it can be cloned onto other sensors. The window's Service page and fls-cli's
// profile-save, profile-diff and profile-apply share it.
//
// What a profile holds: output mode, output interval, filtering time, frequency
// output maximum, pull-up of the frequency output, averaging delta, the analog
// output (Vdd, VMax, VMin), the volume table and whether the sensor uses it; on
// request also the port speed and the two calibration frequencies (these belong to
// one probe and its tank, so they are left out unless asked for).
//
// The sensor answers no read of its analog output nor of its use-table switch: a
// profile read from a sensor leaves them out (null), a profile may carry them when
// they were given explicitly, and an apply writes them whenever they are present and
// reports them as written without a read back. Everything else is read back after an
// apply and compared.
#pragma once

#include "tarir_table.h"
#include "tarir_transfer.h"
#include "dut_commands.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QVector>

#include <optional>

class TDUT;

namespace Profile {

// "format" and "version" of the file.
inline constexpr const char *kFormat = "fls-profile";
// 2: the calibration carries whether each point is calibrated ("empty_calibrated",
// "full_calibrated"); a version 1 file's calibration counts as both calibrated.
constexpr int kVersion = 2;

struct DacParams {
    int Vdd = 0, VMax = 0, VMin = 0;  // mV
    bool operator==(const DacParams &o) const { return Vdd == o.Vdd && VMax == o.VMax && VMin == o.VMin; }
};
// 4500 <= Vdd <= 5500, VMin < VMax < Vdd, VMax - VMin >= 1000 (the sensor's own rules).
bool DacValid(const DacParams &d);

struct CalibFreqs {
    qint64 Empty = 0, Full = 0;  // Hz, 24 bits each
    // Whether the sensor holds each point as calibrated (the state bits it reports):
    // a frequency left over after a reset is no calibration.
    bool EmptySet = true, FullSet = true;
    bool operator==(const CalibFreqs &o) const
    {
        return Empty == o.Empty && Full == o.Full && EmptySet == o.EmptySet && FullSet == o.FullSet;
    }
};

struct ProfileTableRow {
    int Volume = 0;  // litres
    int Value = 0;   // N or F
    bool operator==(const ProfileTableRow &o) const { return Volume == o.Volume && Value == o.Value; }
};
using ProfileTableRows = QVector<ProfileTableRow>;

struct SensorProfile {
    // Where it came from and when.
    quint32 SerialNumber = 0;
    QString Firmware;  // "1.2.300"
    QDateTime Saved;

    int OutMode = 0;       // 0..2
    int OutInterval = 0;   // 0..60
    int FilterSec = 10;    // 1..60
    int FreqOutMax = 2000; // 500..2047
    bool PullUp = false;
    int AvgDelta = 1000;   // 100..10000
    std::optional<DacParams> Dac;        // absent: not known (the sensor cannot report it)
    std::optional<bool> UseTable;   // likewise
    ProfileTableRows Table;               // empty: the sensor holds no table
    std::optional<qint32> Baud;     // only when asked for
    std::optional<CalibFreqs> Calib;  // only when asked for
    // Read from a sensor whose table did not come whole (its count and its filled rows
    // disagree): Table is empty, and an apply writes the profile's table over it.
    // Never in a file.
    bool TableBroken = false;
    int TableFound = 0, TableCount = 0;
};

// ---------------------------------------------------------------- the file

// A file read: the profile, or why it is refused (the message names the field).
struct LoadedFile {
    SensorProfile Profile;
    QString Error;  // empty when the file was taken
    QString Field;  // the field refused ("settings.output_interval"); empty for the whole file
    int SystemError = 0;  // the file could not be read: errno (0: it was read)
    bool Unreadable = false;  // the file could not be read, as against refused
    bool ok() const { return Error.isEmpty(); }
};
// Strict: damaged JSON, another format, a newer version, a missing or unknown field, a
// value of the wrong type or out of range, and a table that a write from a file would
// refuse are all refused with the field named.
LoadedFile FromJson(const QByteArray &json);
// Files larger than this are refused before they are read (a full table is ~5 KiB).
constexpr qint64 kMaxFileBytes = 256 * 1024;
// Reads and checks a file; a file that cannot be read is refused with its reason.
LoadedFile LoadFile(const QString &path);

// Pretty JSON, keys in a fixed order, dates in ISO 8601 with the offset from UTC, one
// table row a line.
QByteArray ToJson(const SensorProfile &p);
// Writes the file through a temporary one renamed at the end; the error text, or
// empty on success.
QString SaveFile(const QString &path, const SensorProfile &p);

// ---------------------------------------------------------------- the sensor

struct ReadOptions {
    bool WithSpeed = false;        // the line speed the sensor answers at
    bool WithCalibration = false;  // the calibration frequencies
    // A table that did not come whole is taken as TableBroken instead of failing the
    // read: what a diff and an apply need, never a save.
    bool AcceptBrokenTable = false;
};

// A read from the sensor: whole or nothing.
struct ReadReport {
    SensorProfile Profile;
    QString Error;  // what could not be read and why; empty on success
    QString Warning;  // something asked for that the profile leaves out, and why
    bool ok() const { return Error.isEmpty(); }
};
// Reads identity, settings, pull-up, averaging delta, the table (a sensor without one
// gives an empty table) and what the options ask for, through the sensor object's
// read methods. The analog output and the use-table switch stay absent. `saved` is
// the time stamped into the profile. `step` follows the table's blocks.
ReadReport ReadSensor(TDUT &dut, const ReadOptions &options, const QDateTime &saved,
                 const Tarir::BlockStep &step = {});

// One field that differs (or, for the analog output and the use-table switch, may
// differ: the sensor cannot tell).
enum class ProfileField { OutMode, OutInterval, FilterSec, FreqOutMax, PullUp, AvgDelta, Dac, Table, UseTable, Calib, Baud };
struct FieldDiff {
    ProfileField Field;
    QJsonValue Before;  // null: the sensor cannot report it
    QJsonValue After;
};
// The key of a field in the file and in fls-cli's output ("output_mode", ...).
QString FieldKey(ProfileField f);
// The field in the user's words ("Режим выдачи", ...).
QString FieldName(ProfileField f);
// A value as the user reads it: numbers, the output mode by its name, "вкл"/"выкл",
// the table as its row count and range, "неизвестно" for null.
QString ValueText(ProfileField f, const QJsonValue &v);

// The rows (1-based) in which two tables (as the diff carries them) differ: a row
// only one of them has differs too.
QVector<int> TableRowsDiffering(const QJsonValue &a, const QJsonValue &b);
// Those rows in the user's words: all of them when few ("отличаются строки 3, 7"),
// else the count and the first ones; empty when the tables are the same.
QString TableDiffText(const QJsonValue &a, const QJsonValue &b);
// The table of a diff value as rows (volume, value).
ProfileTableRows TableRowsOf(const QJsonValue &v);
// The profile's origin in one line: "датчик № 000001001, ПО 1.4.27, сохранен
// 16.12.2026 07:30"; a firmware string longer than 24 characters is cut with "…" so that
// the date stays readable.
QString SourceText(const SensorProfile &p);
// A warning when the sensor's firmware is not the profile's; empty when it is, or when
// either is not known.
QString FirmwareWarning(const SensorProfile &p, const QString &sensorFirmware);

// What `profile` would change on a sensor that holds `sensor` (read by ReadSensor), in
// the order an apply writes: the settings, the analog output, the table, the use-table
// switch, the calibration frequencies and the speed last. Fields the profile leaves
// out are not compared.
QVector<FieldDiff> Diff(const SensorProfile &profile, const SensorProfile &sensor);

// What became of one field in an apply.
enum class FieldOutcome {
    Unchanged,     // the sensor had it already (and still has it)
    Verified,      // written and read back equal
    Mismatch,      // written (or meant unchanged) but read back different
    Failed,        // the write failed; Error holds the sensor object's text
    NotAttempted,  // not written: an earlier write failed, or the apply was stopped
    Unverifiable,  // written; the sensor cannot report it
    Unread,        // written, but the read back failed
};
// The outcome in the user's words, and its stable English word for scripts.
QString OutcomeText(FieldOutcome o);
QString OutcomeKey(FieldOutcome o);

struct FieldReport {
    ProfileField Field;
    QJsonValue Before, After, ReadBack;  // ReadBack null when not read back
    FieldOutcome Outcome = FieldOutcome::Unchanged;
    QString Error;
};

struct ApplyReport {
    QVector<FieldReport> Fields;  // every field the profile holds, in the order of Diff
    QString Error;      // the first failure: a write, the read before or the read back
    // The sensor object's status of that failure (a refused password, a lost port);
    // Ok when the failure is a read back that differs.
    DutStatus Status = DutStatus::Ok;
    bool ReadFailed = false;  // the read before failed: nothing was written
    bool Written = false;     // some write went out
    bool Cancelled = false;   // `cancel` stopped it between two writes or two blocks
    // The sensor now equals the profile: every field unchanged, verified or written
    // where it cannot be read back, and nothing failed.
    bool equal() const;
    // The line that says so: the fields written that the sensor cannot report are
    // named as written without a check, not as read back equal.
    QString SuccessText() const;
};

// Writes what differs from a fresh read of the sensor, through the sensor object's
// protected writes (with its Password; each write stamps the journal as it always
// does, a parameters record with the settings as they stand after the change), the speed last, the port following it; stops at the first
// write that fails and reports the rest as not attempted; then reads everything back
// and compares. `step` follows the table's blocks (the reads' and the write's).
// `cancel` is asked before each write and each block of the table: a stop leaves the
// rest not attempted, and what was written is read back as after a failure.
ApplyReport Apply(TDUT &dut, const SensorProfile &profile, const Tarir::BlockStep &step = {},
             const Tarir::CancelCheck &cancel = {});
// The same from `before`, what the sensor was read to have just now (the diff a user
// confirmed): it is not read again before the writes.
ApplyReport Apply(TDUT &dut, const SensorProfile &profile, const SensorProfile &before, const Tarir::BlockStep &step = {},
             const Tarir::CancelCheck &cancel = {});

} // namespace Profile
