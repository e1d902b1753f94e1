// Sensor profiles (see sensor_profile.h).
#include "sensor_profile.h"

#include "UDUTCmd.h"
#include "json_strict.h"
#include "safe_save.h"
#include "user_file.h"
#include "uresstr.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Profile {

bool DacValid(const DacParams &d) { return DacParamsValid(d.Vdd, d.VMax, d.VMin); }

namespace {

// The largest number that fits in 24 bits, 16777215; a calibration frequency above it is refused
// when a file is read.
constexpr qint64 kCalibFreqMax = 0xFFFFFF;

// ---------------------------------------------------------------- reading the file

// A refused field: thrown by the checks, caught by FromJson.
struct TRefusal {
    // The dotted path of the refused key, such as "settings.dac.vdd"; FromJson passes it on as
    // LoadedFile::Field, and `text` as its Error.
    QString field;
    QString text;
};

// It does not return, and the checks below rely on that: the code after a failed test may use the
// value without an else branch.
[[noreturn]] void refuse(const QString &field, const QString &why)
{
    throw TRefusal{field, msg_prof_field().arg(field, why)};
}

// Builds the path shown to the user: "settings.dac" and "vdd" give "settings.dac.vdd", while a key
// of the root, with an empty path, stands alone.
QString join(const QString &path, const QString &key) { return path.isEmpty() ? key : path + QLatin1Char('.') + key; }

// Every key of `o` is one of `known`; each of `required` is there.
void checkKeys(const QJsonObject &o, const QString &path, const QStringList &known, const QStringList &required)
{
    // Unknown keys are looked for before missing ones, so a misspelt required key is reported by
    // the name the file has and not as absent.
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        if (!known.contains(it.key())) refuse(join(path, it.key()), msg_prof_unknown());
    for (const QString &k : required)
        if (!o.contains(k)) refuse(join(path, k), msg_prof_missing());
}

// Reads a whole number within min and max, both inclusive. Callers choose the range so that the
// result also fits the narrower type they cast it to.
qint64 integer(const QJsonObject &o, const QString &path, const QString &key, qint64 min, qint64 max)
{
    const QJsonValue v = o.value(key);
    const QString field = join(path, key);
    // JSON numbers arrive as doubles: 5.0 passes as 5, and 5.5 is refused. Beyond about 9.007e15 a
    // double no longer holds each whole number exactly, so the limit sits just below that. An
    // absent key gives an undefined value, which fails isDouble and is refused too.
    if (!v.isDouble() || std::floor(v.toDouble()) != v.toDouble() || std::abs(v.toDouble()) > 9.0e15)
        refuse(field, msg_prof_need_int());
    const qint64 n = qint64(v.toDouble());
    if (n < min || n > max) refuse(field, msg_prof_range().arg(min).arg(max));
    return n;
}

// No conversion is made: 1 or "true" is refused, as only a JSON true or false passes. The text and
// object readers below are as strict about their own types.
bool boolean(const QJsonObject &o, const QString &path, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (!v.isBool()) refuse(join(path, key), msg_prof_need_bool());
    return v.toBool();
}

QString text(const QJsonObject &o, const QString &path, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (!v.isString()) refuse(join(path, key), msg_prof_need_text());
    return v.toString();
}

QJsonObject object(const QJsonObject &o, const QString &path, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (!v.isObject()) refuse(join(path, key), msg_prof_need_object());
    return v.toObject();
}

// A key that may be absent or null: then nothing.
bool present(const QJsonObject &o, const QString &key) { return o.contains(key) && !o.value(key).isNull(); }

// Builds the profile section by section and throws TRefusal at the first fault, so a caller gets
// either a complete profile or none. `version` decides which keys the calibration must have.
SensorProfile parse(const QJsonObject &root, qint64 version)
{
    SensorProfile p;
    // The same five keys are known and required, so the root may hold nothing else. The optional
    // values sit one level down, in the settings.
    checkKeys(root, QString(), {"format", "version", "source", "settings", "table"},
              {"format", "version", "source", "settings", "table"});

    const QJsonObject src = object(root, QString(), QStringLiteral("source"));
    const QString s = QStringLiteral("source");
    checkKeys(src, s, {"serial_number", "firmware", "saved"}, {"serial_number", "firmware", "saved"});
    p.SerialNumber = quint32(integer(src, s, QStringLiteral("serial_number"), 0, 0xFFFFFFFFll));
    p.Firmware = text(src, s, QStringLiteral("firmware"));
    // A text that is no ISO date gives an invalid QDateTime instead of an error, so the validity
    // has to be tested after the conversion.
    p.Saved = QDateTime::fromString(text(src, s, QStringLiteral("saved")), Qt::ISODate);
    if (!p.Saved.isValid()) refuse(QStringLiteral("source.saved"), msg_prof_date());

    const QJsonObject set = object(root, QString(), QStringLiteral("settings"));
    const QString t = QStringLiteral("settings");
    // The second list is shorter than the first: dac, use_table, speed and calibration may be left
    // out, and the profile then says nothing about them and an apply leaves them alone.
    checkKeys(set, t,
              {"output_mode", "output_interval", "filter_seconds", "freq_out_max", "freq_pull_up", "avg_delta", "dac",
               "use_table", "speed", "calibration"},
              {"output_mode", "output_interval", "filter_seconds", "freq_out_max", "freq_pull_up", "avg_delta"});
    p.OutMode = int(integer(set, t, QStringLiteral("output_mode"), 0, 2));
    p.OutInterval = int(integer(set, t, QStringLiteral("output_interval"), 0, 60));
    p.FilterSec = int(integer(set, t, QStringLiteral("filter_seconds"), 1, 60));
    p.FreqOutMax = int(integer(set, t, QStringLiteral("freq_out_max"), 500, 2047));
    p.PullUp = boolean(set, t, QStringLiteral("freq_pull_up"));
    p.AvgDelta = int(integer(set, t, QStringLiteral("avg_delta"), 100, 10000));
    // An absent key and an explicit null mean the same here. ToJson writes null for a profile
    // without DAC values, so this branch must accept its own output.
    if (present(set, QStringLiteral("dac"))) {
        const QJsonObject d = object(set, t, QStringLiteral("dac"));
        const QString dp = QStringLiteral("settings.dac");
        checkKeys(d, dp, {"vdd", "vmax", "vmin"}, {"vdd", "vmax", "vmin"});
        DacParams dac;
        dac.Vdd = int(integer(d, dp, QStringLiteral("vdd"), 0, 65535));
        dac.VMax = int(integer(d, dp, QStringLiteral("vmax"), 0, 65535));
        dac.VMin = int(integer(d, dp, QStringLiteral("vmin"), 0, 65535));
        // The three ranges above just make the numbers fit 16 bits; whether they suit one another
        // is decided here, and the refusal names the whole group and not one of its keys.
        if (!DacValid(dac)) refuse(dp, msg_prof_dac_rules());
        p.Dac = dac;
    }
    if (present(set, QStringLiteral("use_table"))) p.UseTable = boolean(set, t, QStringLiteral("use_table"));
    if (present(set, QStringLiteral("speed"))) {
        const qint64 baud = integer(set, t, QStringLiteral("speed"), 0, 115200);
        // The range alone is not enough: 115199 lies inside it, yet a speed is accepted only if
        // BaudIndex finds it in its list.
        if (BaudIndex(qint32(baud)) < 0) refuse(QStringLiteral("settings.speed"), msg_prof_speed());
        p.Baud = qint32(baud);
    }
    if (present(set, QStringLiteral("calibration"))) {
        const QJsonObject c = object(set, t, QStringLiteral("calibration"));
        const QString cp = QStringLiteral("settings.calibration");
        // Version 2 added the two calibrated flags. They are required from then on and refused as
        // unknown keys in a version 1 file, where the flags keep the values CalibFreqs starts
        // with.
        if (version >= 2)
            checkKeys(c, cp, {"empty_freq", "full_freq", "empty_calibrated", "full_calibrated"},
                      {"empty_freq", "full_freq", "empty_calibrated", "full_calibrated"});
        else
            checkKeys(c, cp, {"empty_freq", "full_freq"}, {"empty_freq", "full_freq"});
        CalibFreqs f;
        f.Empty = integer(c, cp, QStringLiteral("empty_freq"), 0, kCalibFreqMax);
        f.Full = integer(c, cp, QStringLiteral("full_freq"), 0, kCalibFreqMax);
        if (version >= 2) {
            f.EmptySet = boolean(c, cp, QStringLiteral("empty_calibrated"));
            f.FullSet = boolean(c, cp, QStringLiteral("full_calibrated"));
        }
        // The sensor refuses a full-tank frequency at or above the empty tank's: such a
        // pair would leave it half calibrated.
        if (f.EmptySet && f.FullSet && f.Full >= f.Empty) refuse(cp, msg_prof_calib_order());
        p.Calib = f;
    }

    // checkKeys has made sure that the key is there, so this catches a value of the wrong type,
    // null included. A profile without a table has to say so with an empty list.
    const QJsonValue table = root.value(QStringLiteral("table"));
    if (!table.isArray()) refuse(QStringLiteral("table"), msg_prof_need_list());
    const QJsonArray rows = table.toArray();
    // From here on `text` is the list of rows and hides the text() reader used above. The rows go
    // back to strings because CheckRows takes cells as text.
    Tarir::TableRows text;
    for (int i = 0; i < rows.size(); ++i) {
        const QString rp = QStringLiteral("table[%1]").arg(i);
        if (!rows[i].isObject()) refuse(rp, msg_prof_need_object());
        const QJsonObject r = rows[i].toObject();
        checkKeys(r, rp, {"volume", "value"}, {"volume", "value"});
        // Any whole number here; the table's own checks below say what the sensor takes.
        const qint64 volume = integer(r, rp, QStringLiteral("volume"), 0, 1ll << 40);
        const qint64 value = integer(r, rp, QStringLiteral("value"), 0, 1ll << 40);
        text.append({QString::number(volume), QString::number(value)});
    }
    // The checks of a table written from a file: count, cells, rising volumes and values.
    if (!text.isEmpty()) {
        const Tarir::TableCheck check = Tarir::CheckRows(text, nullptr);
        if (!check.ok()) throw TRefusal{QStringLiteral("table"), msg_prof_table().arg(Tarir::CheckText(check))};
    }
    // Done after the check on purpose: toInt gives 0 for a number too large for an int, and the
    // ranges above let through values up to 2 to the power of 40.
    for (const Tarir::TableRow &r : text) p.Table.append({r.Volume.toInt(), r.Value.toInt()});
    return p;
}

} // namespace

// The order of the tests decides which error the user sees: damaged JSON, no object, a repeated
// key, a foreign format, a newer version, and then the first bad field. On an error the Profile in
// the result stays at its defaults.
LoadedFile FromJson(const QByteArray &json)
{
    LoadedFile l;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        l.Error = msg_prof_damaged().arg(err.offset);
        return l;
    }
    if (!doc.isObject()) {  // JSON, but no object: whatever it is, no profile
        l.Error = msg_prof_foreign();
        l.Field = QStringLiteral("format");
        return l;
    }
    const QJsonObject root = doc.object();
    // Qt keeps the last of two equal keys: a file that says a thing twice is refused,
    // whichever it meant.
    const QString twice = FirstDuplicateKey(json);
    if (!twice.isEmpty()) {
        l.Error = msg_prof_field().arg(twice, msg_prof_twice());
        l.Field = twice;
        return l;
    }
    // The format and the version first: a foreign or newer file is named as such, not
    // by the first field this version does not know.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat)) {
        l.Error = msg_prof_foreign();
        l.Field = QStringLiteral("format");
        return l;
    }
    try {
        // Read before parse() so that a newer file gets its own message. The wide upper limit lets
        // version numbers far above kVersion reach that comparison instead of failing as out of
        // range.
        const qint64 version = integer(root, QString(), QStringLiteral("version"), 1, 1ll << 31);
        if (version > kVersion) {
            l.Error = msg_prof_newer().arg(version).arg(kVersion);
            l.Field = QStringLiteral("version");
            return l;
        }
        // parse() throws before the assignment takes place, so a refused file leaves no
        // half-filled profile here.
        l.Profile = parse(root, version);
    } catch (const TRefusal &r) {
        l.Error = r.text;
        l.Field = r.field;
    }
    return l;
}

// Unreadable is set when the system could not open or read the file, and left unset when the
// content was refused, so a caller can tell the two apart.
LoadedFile LoadFile(const QString &path)
{
    LoadedFile l;
    const QFileInfo info(path);
    // A first test that spares opening a file known to be too large. It covers regular files; the
    // read below sets the limit for the rest.
    if (info.exists() && info.isFile() && info.size() > kMaxFileBytes) {
        l.Error = msg_prof_file_too_big();
        return l;
    }
    QFile f;
    UserFileError why;
    if (!OpenUserFile(f, path, &why)) {
        l.Unreadable = true;
        l.SystemError = why.Errno;
        l.Error = msg_prof_file_unread().arg(why.Text);
        return l;
    }
    // One byte more than allowed is asked for, so a file of exactly kMaxFileBytes passes while a
    // longer one, even one that grew after the size test, shows itself by the extra byte.
    const QByteArray bytes = f.read(kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        l.Unreadable = true;
        l.Error = msg_prof_file_unread().arg(f.errorString());
        return l;
    }
    if (bytes.size() > kMaxFileBytes) {
        l.Error = msg_prof_file_too_big();
        return l;
    }
    return FromJson(bytes);
}

// ---------------------------------------------------------------- writing the file

namespace {

QByteArray compact(const QJsonValue &v)
{
    // A scalar as JSON text: wrapped in an array, which has no keys to sort.
    QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Drops the two brackets: the array text ["ab"] has 6 bytes, and the middle 4 are the quoted
    // string with its escapes already made.
    return a.mid(1, a.size() - 2);
}

// Qt writes a local time in ISO form without its offset. Converting to the same offset as a fixed
// one adds it, for example +03:00, so the saved moment reads the same in another time zone.
QString isoDate(const QDateTime &t) { return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate); }

} // namespace

// The result has to pass FromJson again, so a key added here must also be added to the lists in
// parse(). The version written is kVersion, even for a profile that came from an older file.
QByteArray ToJson(const SensorProfile &p)
{
    // Written by hand: the keys in the order a reader expects them, one table row a line.
    QByteArray o;
    // `last` leaves out the comma after the final key of an object. JSON allows no trailing comma,
    // so the flag must follow the keys that are really written.
    auto line = [&o](int indent, const char *key, const QByteArray &value, bool last) {
        o += QByteArray(indent, ' ') + '"' + key + "\": " + value + (last ? "\n" : ",\n");
    };
    auto num = [](qint64 n) { return QByteArray::number(n); };
    auto boolean = [](bool b) { return QByteArray(b ? "true" : "false"); };
    o += "{\n";
    line(2, "format", compact(QString::fromLatin1(kFormat)), false);
    line(2, "version", num(kVersion), false);
    o += "  \"source\": {\n";
    line(4, "serial_number", num(p.SerialNumber), false);
    line(4, "firmware", compact(p.Firmware), false);
    line(4, "saved", compact(isoDate(p.Saved)), true);
    o += "  },\n  \"settings\": {\n";
    line(4, "output_mode", num(p.OutMode), false);
    line(4, "output_interval", num(p.OutInterval), false);
    line(4, "filter_seconds", num(p.FilterSec), false);
    line(4, "freq_out_max", num(p.FreqOutMax), false);
    line(4, "freq_pull_up", boolean(p.PullUp), false);
    line(4, "avg_delta", num(p.AvgDelta), false);
    line(4, "dac",
         p.Dac ? "{\"vdd\": " + num(p.Dac->Vdd) + ", \"vmax\": " + num(p.Dac->VMax) + ", \"vmin\": " + num(p.Dac->VMin) + "}"
               : QByteArray("null"),
         false);
    // Decides the comma after use_table. With a speed but no calibration, use_table gets a comma
    // and speed does not; with neither, use_table itself ends the object.
    const bool more = p.Baud || p.Calib;
    line(4, "use_table", p.UseTable ? boolean(*p.UseTable) : QByteArray("null"), !more);
    if (p.Baud) line(4, "speed", num(*p.Baud), !p.Calib);
    if (p.Calib)
        line(4, "calibration",
             "{\"empty_freq\": " + num(p.Calib->Empty) + ", \"full_freq\": " + num(p.Calib->Full)
                 + ", \"empty_calibrated\": " + boolean(p.Calib->EmptySet) + ", \"full_calibrated\": "
                 + boolean(p.Calib->FullSet) + "}",
             true);
    o += "  },\n  \"table\": [";
    // The separator comes before a row and not after it, so the last row needs no special case:
    // the first row starts with a line break, the later ones with a comma and a line break.
    for (int i = 0; i < p.Table.size(); ++i)
        o += QByteArray(i ? ",\n" : "\n") + "    {\"volume\": " + num(p.Table[i].Volume) + ", \"value\": "
             + num(p.Table[i].Value) + "}";
    o += p.Table.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    return o;
}

// Returns the reason of a failure. SaveOutcome leaves its text empty on success, so an empty
// string means that the file was saved.
QString SaveFile(const QString &path, const SensorProfile &p) { return SaveFileBytes(path, ToJson(p)).Text; }

// ---------------------------------------------------------------- the sensor

namespace {

// The sensor object's text for its last failure.
QString lastError(const TDUT &dut)
{
    // Holds for the latest command alone, so it has to be asked before another command goes to the
    // sensor.
    const DutResult &r = dut.lastResult();
    return r.message.isEmpty() ? r.errorString() : r.message;
}

QString readFailure(const QString &what, const QString &why) { return msg_prof_read_failed().arg(what, why); }

// Gives the reason of a failed table read. The first three results return an empty text, because
// ReadSensor does not ask about a table that was read or is absent.
QString tableReadError(TDUT &dut, Tarir::ReadResult r, int found)
{
    switch (r) {
    case Tarir::ReadResult::Ok:
    case Tarir::ReadResult::NoTable:
    case Tarir::ReadResult::Cancelled: break;  // a profile read passes no cancel
    case Tarir::ReadResult::NoRows: return msg_mfsc_tar_table_norows().arg(dut.TarirCount);
    case Tarir::ReadResult::CountMismatch: return msg_mfsc_tar_table_partial().arg(found).arg(dut.TarirCount);
    case Tarir::ReadResult::StateFailed:
    case Tarir::ReadResult::BlockFailed: return lastError(dut);
    }
    return QString();
}

} // namespace

// Reads what a profile holds, one command after another, and stops at the first failure. `saved`
// is the caller's time stamp. The DAC values and the use of the table are left unset, as the
// sensor cannot report them.
ReadReport ReadSensor(TDUT &dut, const ReadOptions &options, const QDateTime &saved, const Tarir::BlockStep &step)
{
    ReadReport r;
    SensorProfile &p = r.Profile;
    // Pairs a read command of the sensor with the function that names it, so the loop below can
    // say which one failed. The name is fetched at the failure and not before.
    struct Step {
        bool (TDUT::*read)();
        QString (*what)();
    };
    const Step steps[] = {{&TDUT::ReadSerialNumber, msg_prof_r_serial},   {&TDUT::ReadFirmwareVersion, msg_prof_r_version},
                          {&TDUT::ReadSettings, msg_prof_r_settings},     {&TDUT::ReadFreqPullUp, msg_prof_r_pullup},
                          {&TDUT::ReadAvgDelta, msg_prof_r_avg_delta}};
    for (const Step &s : steps)
        if (!(dut.*s.read)()) {
            r.Error = readFailure(s.what(), lastError(dut));
            return r;
        }
    p.SerialNumber = dut.SerialNumber;
    p.Firmware = dut.FwVersion;
    p.Saved = saved;
    p.OutMode = int(dut.OutMode);
    p.OutInterval = dut.OutInterval;
    p.FilterSec = dut.FilterSec;
    p.FreqOutMax = dut.FreqOutMax;
    p.PullUp = dut.FreqPullUp;
    p.AvgDelta = dut.AvgDelta;

    Tarir::TableRows rows;
    int found = 0;
    const Tarir::ReadResult t = Tarir::ReadTable(dut, rows, step, &found);
    // In both cases the sensor claims a table that did not come whole. With AcceptBrokenTable this
    // is noted and the read goes on, so that Apply can still replace such a table; otherwise the
    // read fails.
    const bool broken = t == Tarir::ReadResult::NoRows || t == Tarir::ReadResult::CountMismatch;
    if (broken && options.AcceptBrokenTable) {
        p.TableBroken = true;
        p.TableFound = found;
        p.TableCount = dut.TarirCount;
    } else if (t != Tarir::ReadResult::Ok && t != Tarir::ReadResult::NoTable) {
        r.Error = readFailure(msg_prof_r_table(), tableReadError(dut, t, found));
        return r;
    }
    for (const Tarir::TableRow &row : rows) p.Table.append({row.Volume.toInt(), row.Value.toInt()});

    if (options.WithCalibration) {
        // Comes after ReadTable because the calibrated bits used below are left in `dut` by that
        // read; moved before it, they could be stale.
        if (!dut.ReadCalibFreqs()) {
            r.Error = readFailure(msg_prof_r_calib(), lastError(dut));
            return r;
        }
        // The state bits came with the table's read (its count is in the same answer).
        CalibFreqs c{dut.EmptyFreq, dut.FullFreq, (dut.CalibState & 0x01) != 0, (dut.CalibState & 0x02) != 0};
        // The same rule as in parse(). Such a pair is left out with a warning and the read still
        // succeeds, so a caller must not take a missing Calib for a failed read.
        if (c.EmptySet && c.FullSet && c.Full >= c.Empty)
            r.Warning = msg_prof_calib_left_out().arg(c.Full).arg(c.Empty);  // a pair no file may hold
        else
            p.Calib = c;
    }
    // The speed the sensor answered all this at.
    if (options.WithSpeed) p.Baud = dut.Baud;
    return r;
}

// ---------------------------------------------------------------- diff

QString FieldKey(ProfileField f)
{
    // These keys match the file's own key names, and ApplyDetails stores them in the service
    // history. Renaming one would make new events differ from those already recorded.
    switch (f) {
    case ProfileField::OutMode: return QStringLiteral("output_mode");
    case ProfileField::OutInterval: return QStringLiteral("output_interval");
    case ProfileField::FilterSec: return QStringLiteral("filter_seconds");
    case ProfileField::FreqOutMax: return QStringLiteral("freq_out_max");
    case ProfileField::PullUp: return QStringLiteral("freq_pull_up");
    case ProfileField::AvgDelta: return QStringLiteral("avg_delta");
    case ProfileField::Dac: return QStringLiteral("dac");
    case ProfileField::Table: return QStringLiteral("table");
    case ProfileField::UseTable: return QStringLiteral("use_table");
    case ProfileField::Calib: return QStringLiteral("calibration");
    case ProfileField::Baud: return QStringLiteral("speed");
    }
    return QString();
}

QString FieldName(ProfileField f)
{
    switch (f) {
    case ProfileField::OutMode: return msg_prof_f_out_mode();
    case ProfileField::OutInterval: return msg_prof_f_interval();
    case ProfileField::FilterSec: return msg_prof_f_filter();
    case ProfileField::FreqOutMax: return msg_prof_f_freq_max();
    case ProfileField::PullUp: return msg_prof_f_pullup();
    case ProfileField::AvgDelta: return msg_prof_f_avg_delta();
    case ProfileField::Dac: return msg_prof_f_dac();
    case ProfileField::Table: return msg_prof_f_table();
    case ProfileField::UseTable: return msg_prof_f_use_table();
    case ProfileField::Calib: return msg_prof_f_calib();
    case ProfileField::Baud: return msg_prof_f_speed();
    }
    return QString();
}

// Turns a value made by valueOf into words. Null stands for a value that is not known, such as the
// present DAC values of a sensor.
QString ValueText(ProfileField f, const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined()) return msg_prof_v_unknown();
    switch (f) {
    case ProfileField::PullUp:
    case ProfileField::UseTable: return v.toBool() ? msg_prof_v_on() : msg_prof_v_off();
    case ProfileField::OutMode: {
        // As the General page's list names the modes.
        const int mode = v.toInt();
        const QString names[] = {msg_mf_cboutputmode1(), msg_mf_cboutputmode2(), msg_mf_cboutputmode3()};
        // A mode outside the list is shown as its number, which also keeps the index within the
        // array.
        return mode >= 0 && mode <= 2 ? names[mode] : QString::number(mode);
    }
    case ProfileField::Dac: {
        const QJsonObject o = v.toObject();
        return QStringLiteral("%1, %2, %3")
            .arg(o.value(QStringLiteral("vdd")).toInt())
            .arg(o.value(QStringLiteral("vmax")).toInt())
            .arg(o.value(QStringLiteral("vmin")).toInt());
    }
    case ProfileField::Calib: {
        const QJsonObject o = v.toObject();
        // The flag counts as true when it is absent, so an object with frequencies alone shows its
        // numbers. A point marked as not calibrated gets a word in place of its frequency.
        auto point = [&o](const char *freq, const char *set) {
            return o.value(QLatin1String(set)).toBool(true) ? QString::number(qint64(o.value(QLatin1String(freq)).toDouble()))
                                                             : msg_prof_v_uncalibrated();
        };
        return point("empty_freq", "empty_calibrated") + QStringLiteral(", ") + point("full_freq", "full_calibrated");
    }
    case ProfileField::Table: {
        // valueOf gives a string for a table that did not come whole. "broken " is 7 characters
        // long, so "broken 12/30" leaves "12/30", which is 12 rows found out of 30 announced.
        if (v.isString()) {
            const QStringList n = v.toString().mid(7).split(QLatin1Char('/'));
            return msg_prof_v_table_broken().arg(n.value(0), n.value(1));
        }
        const QJsonArray rows = v.toArray();
        if (rows.isEmpty()) return msg_prof_v_no_table();
        // The table is summed up by its ends: the row count, the first and last volume, and the
        // first and last value. As both columns rise, these are also their limits.
        const QJsonArray first = rows.first().toArray(), last = rows.last().toArray();
        return msg_prof_v_table()
            .arg(rows.size())
            .arg(first.at(0).toInt())
            .arg(last.at(0).toInt())
            .arg(first.at(1).toInt())
            .arg(last.at(1).toInt());
    }
    default: return QString::number(qint64(v.toDouble()));
    }
}

namespace {

// A row becomes the pair [volume, value], shorter than the object used in the file. TableRowsOf,
// TableRowsDiffering and ValueText depend on this order.
QJsonValue tableJson(const ProfileTableRows &rows)
{
    QJsonArray a;
    for (const ProfileTableRow &r : rows) a.append(QJsonArray{r.Volume, r.Value});
    return a;
}

QJsonValue dacJson(const DacParams &d)
{
    return QJsonObject{{QStringLiteral("vdd"), d.Vdd}, {QStringLiteral("vmax"), d.VMax}, {QStringLiteral("vmin"), d.VMin}};
}

QJsonValue calibJson(const CalibFreqs &c)
{
    // The frequency of a point that is not calibrated means nothing: it compares as 0.
    return QJsonObject{{QStringLiteral("empty_freq"), c.EmptySet ? c.Empty : 0},
                       {QStringLiteral("full_freq"), c.FullSet ? c.Full : 0},
                       {QStringLiteral("empty_calibrated"), c.EmptySet},
                       {QStringLiteral("full_calibrated"), c.FullSet}};
}

// Every field `profile` holds, in the order of an apply, with the value `p` has (null
// where `p` does not hold it).
QVector<ProfileField> fieldsOf(const SensorProfile &profile)
{
    // The first six fields and the table are part of a profile in any case; the others join when
    // the profile holds them. Diff and Apply both start from this list, so a field left out here
    // is neither compared nor written.
    QVector<ProfileField> f{ProfileField::OutMode, ProfileField::OutInterval, ProfileField::FilterSec, ProfileField::FreqOutMax, ProfileField::PullUp,
                      ProfileField::AvgDelta};
    if (profile.Dac) f << ProfileField::Dac;
    f << ProfileField::Table;
    if (profile.UseTable) f << ProfileField::UseTable;
    if (profile.Calib) f << ProfileField::Calib;
    if (profile.Baud) f << ProfileField::Baud;
    return f;
}

// Both sides of a comparison pass through here, so equal settings give equal JSON. A value the
// profile does not hold gives null, which differs from any value that is held.
QJsonValue valueOf(const SensorProfile &p, ProfileField f)
{
    switch (f) {
    case ProfileField::OutMode: return p.OutMode;
    case ProfileField::OutInterval: return p.OutInterval;
    case ProfileField::FilterSec: return p.FilterSec;
    case ProfileField::FreqOutMax: return p.FreqOutMax;
    case ProfileField::PullUp: return p.PullUp;
    case ProfileField::AvgDelta: return p.AvgDelta;
    case ProfileField::Dac: return p.Dac ? dacJson(*p.Dac) : QJsonValue();
    case ProfileField::Table:
        // A table that did not come whole is none the profile's could equal.
        if (p.TableBroken) return QStringLiteral("broken %1/%2").arg(p.TableFound).arg(p.TableCount);
        return tableJson(p.Table);
    case ProfileField::UseTable: return p.UseTable ? QJsonValue(*p.UseTable) : QJsonValue();
    case ProfileField::Calib: return p.Calib ? calibJson(*p.Calib) : QJsonValue();
    case ProfileField::Baud: return p.Baud ? QJsonValue(*p.Baud) : QJsonValue();
    }
    return QJsonValue();
}

// The sensor cannot report these: they always may differ.
bool unreadable(ProfileField f) { return f == ProfileField::Dac || f == ProfileField::UseTable; }

} // namespace

// The reverse of tableJson. The string of a broken table, or null, is no array and gives no rows.
ProfileTableRows TableRowsOf(const QJsonValue &v)
{
    ProfileTableRows rows;
    for (const QJsonValue &r : v.toArray()) rows.append({r.toArray().at(0).toInt(), r.toArray().at(1).toInt()});
    return rows;
}

// Gives row numbers counted from 1, as people count them. A row that one side lacks counts as
// different: 3 rows against 5 with the same first 3 give 4 and 5.
QVector<int> TableRowsDiffering(const QJsonValue &a, const QJsonValue &b)
{
    const ProfileTableRows x = TableRowsOf(a), y = TableRowsOf(b);
    QVector<int> rows;
    for (int i = 0; i < std::max(x.size(), y.size()); ++i)
        if (i >= x.size() || i >= y.size() || !(x[i] == y[i])) rows.append(i + 1);
    return rows;
}

// Up to 8 differing rows are listed in full. With 9 or more, the text gives the count and the
// first 5 numbers: rows 1 to 9 become 9 and "1, 2, 3, 4, 5…". No difference gives an empty text.
QString TableDiffText(const QJsonValue &a, const QJsonValue &b)
{
    constexpr int kAll = 8, kFirst = 5;
    const QVector<int> rows = TableRowsDiffering(a, b);
    if (rows.isEmpty()) return QString();
    QStringList shown;
    for (int i = 0; i < rows.size() && i < (rows.size() <= kAll ? kAll : kFirst); ++i) shown << QString::number(rows[i]);
    const QString list = shown.join(QStringLiteral(", "));
    return rows.size() <= kAll ? msg_prof_rows_differ().arg(list) : msg_prof_rows_differ_n().arg(rows.size()).arg(list + QStringLiteral("…"));
}

QString SourceText(const SensorProfile &p)
{
    constexpr int kFirmwareShown = 24;
    // A firmware text of up to 24 characters is shown whole; a longer one keeps 23 and the
    // ellipsis takes the last place.
    const QString fw = p.Firmware.size() > kFirmwareShown ? p.Firmware.left(kFirmwareShown - 1) + QStringLiteral("…") : p.Firmware;
    // The serial number is padded to nine digits, so 1234 shows as 000001234. The firmware and the
    // date go in with one call, so a percent sign and digit inside the firmware text is not taken
    // for a place to fill.
    return msg_prof_source()
        .arg(p.SerialNumber, 9, 10, QLatin1Char('0'))
        .arg(fw, p.Saved.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

QString FirmwareWarning(const SensorProfile &p, const QString &sensorFirmware)
{
    // With either version unknown there is nothing to compare, and no warning is given.
    if (p.Firmware.isEmpty() || sensorFirmware.isEmpty() || p.Firmware == sensorFirmware) return QString();
    return msg_prof_fw_differs().arg(sensorFirmware, p.Firmware);
}

// Lists what an apply would have to write. Fields the profile does not hold are left out. A field
// the sensor cannot report is listed every time, with null as its old value, since nothing shows
// that it is already right.
QVector<FieldDiff> Diff(const SensorProfile &profile, const SensorProfile &sensor)
{
    QVector<FieldDiff> d;
    for (ProfileField f : fieldsOf(profile)) {
        const QJsonValue before = unreadable(f) ? QJsonValue() : valueOf(sensor, f);
        const QJsonValue after = valueOf(profile, f);
        if (unreadable(f) || before != after) d.append({f, before, after});
    }
    return d;
}

// ---------------------------------------------------------------- apply

QString OutcomeText(FieldOutcome o)
{
    switch (o) {
    case FieldOutcome::Unchanged: return msg_prof_o_unchanged();
    case FieldOutcome::Verified: return msg_prof_o_verified();
    case FieldOutcome::Mismatch: return msg_prof_o_mismatch();
    case FieldOutcome::Failed: return msg_prof_o_failed();
    case FieldOutcome::NotAttempted: return msg_prof_o_not_tried();
    case FieldOutcome::Unverifiable: return msg_prof_o_unverifiable();
    case FieldOutcome::Unread: return msg_prof_o_unread();
    }
    return QString();
}

QString OutcomeKey(FieldOutcome o)
{
    // The words stored in events through ApplyDetails, apart from the display texts above, which
    // may change without touching the history.
    switch (o) {
    case FieldOutcome::Unchanged: return QStringLiteral("unchanged");
    case FieldOutcome::Verified: return QStringLiteral("verified");
    case FieldOutcome::Mismatch: return QStringLiteral("mismatch");
    case FieldOutcome::Failed: return QStringLiteral("failed");
    case FieldOutcome::NotAttempted: return QStringLiteral("not_attempted");
    case FieldOutcome::Unverifiable: return QStringLiteral("written_unverifiable");
    case FieldOutcome::Unread: return QStringLiteral("written_unread");
    }
    return QString();
}

// Unverifiable counts as equal: the write was accepted and there is no way to ask for the value.
// Unread does not, because that field could have been checked and was not.
bool ApplyReport::equal() const
{
    if (!Error.isEmpty() || ReadFailed) return false;
    for (const FieldReport &f : Fields)
        if (f.Outcome != FieldOutcome::Unchanged && f.Outcome != FieldOutcome::Verified && f.Outcome != FieldOutcome::Unverifiable)
            return false;
    return true;
}

// Meant for a report that equal() accepts. It names the fields written without a check, so the
// success text does not promise more than was seen.
QString ApplyReport::SuccessText() const
{
    QStringList unchecked;
    for (const FieldReport &f : Fields)
        if (f.Outcome == FieldOutcome::Unverifiable) unchecked << FieldName(f.Field);
    return unchecked.isEmpty() ? msg_prof_apply_ok() : msg_prof_apply_ok_unchecked().arg(unchecked.join(QStringLiteral("; ")));
}

namespace {

// The calibration as the profile has it. A point the profile holds as calibrated is
// written when its frequency differs or the sensor does not hold it as calibrated (a
// write marks it so); a point the profile holds as not calibrated is never written,
// and where the sensor holds it calibrated the calibration is reset first (the reset
// clears both points; the profile's calibrated ones are written after it). The
// frequencies go in the order the sensor takes them: it refuses an empty point that
// is not above a calibrated full point; the order with the wider margin on the way is
// the one that passes.
// Whether any write of the apply got as far as the sensor: a field written, or one
// whose write failed after the password was taken.
bool anyWent(const ApplyReport &a)
{
    for (const FieldReport &f : a.Fields)
        if (f.Outcome == FieldOutcome::Verified || f.Outcome == FieldOutcome::Unverifiable) return true;
    return false;
}

bool writeCalib(TDUT &dut, const CalibFreqs &sensor, const CalibFreqs &want)
{
    // A local picture of what the sensor holds. It follows a reset, so the order and the need of
    // the writes are judged by the state after it.
    CalibFreqs now = sensor;
    if ((!want.EmptySet && now.EmptySet) || (!want.FullSet && now.FullSet)) {
        if (!dut.Calibrate(calReset)) return false;
        now.EmptySet = now.FullSet = false;
    }
    // The sensor at 30000 empty and 20000 full, wanted 18000 and 10000: -2000 is less than 20000,
    // so full goes first, as an empty point of 18000 would lie below the old full one. Wanted
    // 50000 and 35000: 30000 beats -5000, so empty goes first.
    const bool emptyFirst = !now.FullSet || want.Empty - now.Full >= now.Empty - want.Full;
    const int order[2] = {emptyFirst ? 0 : 1, emptyFirst ? 1 : 0};
    for (int which : order) {
        const bool set = which == 0 ? want.EmptySet : want.FullSet;
        const qint64 value = which == 0 ? want.Empty : want.Full;
        // A point counts as held just when it is both calibrated and equal. After a reset neither
        // is, so the wanted points are written again even if their numbers did not change.
        const bool holds = which == 0 ? (now.EmptySet && now.Empty == value) : (now.FullSet && now.Full == value);
        if (set && !holds && !dut.WriteCalibFreq(which, quint32(value))) return false;
    }
    return true;
}

} // namespace

// Reads the sensor first and hands over to the other Apply. When this read fails, ReadFailed is
// set and nothing has been written.
ApplyReport Apply(TDUT &dut, const SensorProfile &profile, const Tarir::BlockStep &step, const Tarir::CancelCheck &cancel)
{
    const ReadReport before = ReadSensor(dut, {bool(profile.Baud), bool(profile.Calib), true}, QDateTime::currentDateTime(), step);
    if (!before.ok()) {
        ApplyReport a;
        a.ReadFailed = true;
        a.Error = msg_prof_apply_unread().arg(before.Error);
        return a;
    }
    return Apply(dut, profile, before.Profile, step, cancel);
}

// `now` must be a fresh reading of this same sensor, because fields that look equal in it are not
// written. The work has three parts: a report with a line for each field, the needed writes in a
// fixed order, and a read back that has the last word.
ApplyReport Apply(TDUT &dut, const SensorProfile &profile, const SensorProfile &now, const Tarir::BlockStep &step,
             const Tarir::CancelCheck &cancel)
{
    ApplyReport a;
    // The read back asks for the speed and the calibration when the profile holds them, and
    // accepts a broken table, so a table that was stopped halfway is reported as a difference and
    // not as a failed read.
    const ReadOptions options{bool(profile.Baud), bool(profile.Calib), true};
    const QVector<FieldDiff> diff = Diff(profile, now);
    auto differs = [&diff](ProfileField f) {
        for (const FieldDiff &d : diff)
            if (d.Field == f) return true;
        return false;
    };
    // A field starts as Unchanged, and one that needs no write stays so unless the read back shows
    // otherwise.
    for (ProfileField f : fieldsOf(profile))
        a.Fields.append({f, unreadable(f) ? QJsonValue() : valueOf(now, f), valueOf(profile, f), QJsonValue(),
                         FieldOutcome::Unchanged, QString()});

    // The writes, in order; the filter and the frequency maximum are one command.
    struct Write {
        // The fields one command covers. `op` runs inside this function, as its captures refer to
        // local variables here.
        QVector<ProfileField> fields;
        std::function<bool()> op;
    };
    const SensorProfile &p = profile;
    QString tableStop;  // what the sensor holds of a table write the user stopped
    QVector<Write> writes;
    writes.append({{ProfileField::OutMode}, [&] { return dut.WriteOutputMode(quint8(p.OutMode)); }});
    writes.append({{ProfileField::OutInterval}, [&] { return dut.WriteOutputInterval(quint8(p.OutInterval)); }});
    // When just one of the two values differs, the other is sent again with the value the profile
    // has for it, which the sensor already holds.
    writes.append({{ProfileField::FilterSec, ProfileField::FreqOutMax},
                   [&] { return dut.WriteFilterAndFreqMax(quint8(p.FilterSec), quint16(p.FreqOutMax), 0); }});
    writes.append({{ProfileField::PullUp}, [&] { return dut.WriteFreqPullUp(p.PullUp); }});
    writes.append({{ProfileField::AvgDelta}, [&] { return dut.WriteAvgDelta(quint16(p.AvgDelta)); }});
    if (p.Dac)
        writes.append({{ProfileField::Dac}, [&] {
                           return dut.WriteDacParams(quint16(p.Dac->Vdd), quint16(p.Dac->VMax), quint16(p.Dac->VMin));
                       }});
    writes.append({{ProfileField::Table}, [&] {
                       // No rows in the profile means that the sensor's table is cleared; there is
                       // nothing for WriteTable to send.
                       if (p.Table.isEmpty()) return dut.ClearTarirTable();
                       Tarir::TableRows rows;
                       for (const ProfileTableRow &r : p.Table) rows.append({QString::number(r.Volume), QString::number(r.Value)});
                       Tarir::TableRecords table;
                       if (!Tarir::CheckRows(rows, &table).ok()) return false;  // refused when the file was read
                       // WriteTable is given the row count and not the rows, so the records have
                       // to be in the sensor object before the call.
                       dut.TarirTable = table;
                       // Rounds up to blocks of 4 rows: 28 rows give 7 blocks and 30 give 8.
                       // `sent` and `blocks` serve the text that tells how far a stopped write
                       // came.
                       int sent = 0, blocks = (int(rows.size()) + 3) / 4;
                       const Tarir::WriteResult w = Tarir::WriteTable(dut, rows.size(), step, cancel, &sent);
                       // A stop in the middle of the table still returns false below, so the loop
                       // treats it as a write that did not finish; tableStop tells it apart from a
                       // real failure.
                       if (w == Tarir::WriteResult::Cancelled) {
                           a.Cancelled = true;
                           tableStop = Tarir::WriteStopText(sent, blocks);
                       }
                       return w == Tarir::WriteResult::Ok;
                   }});
    if (p.UseTable) writes.append({{ProfileField::UseTable}, [&] { return dut.WriteUseTarirTable(*p.UseTable); }});
    if (p.Calib) writes.append({{ProfileField::Calib}, [&] { return writeCalib(dut, *now.Calib, *p.Calib); }});
    // Last: the port follows the sensor to its new speed.
    if (p.Baud) writes.append({{ProfileField::Baud}, [&] { return dut.WritePortSpeed(*p.Baud); }});

    // Called just for fields that differ. These come from the same fieldsOf(profile) list as the
    // report, so a missing one would be an error in this code and not in the data.
    auto report = [&a](ProfileField f) -> FieldReport & {
        for (FieldReport &r : a.Fields)
            if (r.Field == f) return r;
        throw std::logic_error("field not in the report");
    };
    bool stopped = false;
    bool wrote = false;
    for (const Write &w : writes) {
        bool needed = false;
        for (ProfileField f : w.fields) needed = needed || differs(f);
        // A write whose fields are all right already is skipped, before the cancel check, so a
        // stop requested when nothing more is needed does not turn a finished apply into a stopped
        // one.
        if (!needed) continue;
        if (!stopped && cancel && cancel()) {
            // Stopped by the user between two writes: the rest is not attempted.
            stopped = a.Cancelled = true;
            a.Error = msg_prof_apply_stopped();
        }
        // The loop goes on after a stop or a failure so that the remaining differing fields are
        // marked as not attempted and do not pass for unchanged.
        if (stopped) {
            for (ProfileField f : w.fields)
                if (differs(f)) report(f).Outcome = FieldOutcome::NotAttempted;
            continue;
        }
        const bool ok = w.op();
        wrote = true;
        for (ProfileField f : w.fields) {
            // The other field of a shared command stays Unchanged, as its value was the right one
            // before.
            if (!differs(f)) continue;
            FieldReport &r = report(f);
            if (ok) {
                r.Outcome = unreadable(f) ? FieldOutcome::Unverifiable : FieldOutcome::Verified;  // until read back
            } else {
                r.Outcome = FieldOutcome::Failed;
                // After a stopped table the sensor's last result is no reason to show, so the text
                // of the stop is used.
                r.Error = tableStop.isEmpty() ? lastError(dut) : tableStop;
            }
        }
        if (!ok && !tableStop.isEmpty()) {
            stopped = true;
            a.Error = msg_prof_apply_stopped() + QStringLiteral(": ") + tableStop;
        } else if (!ok) {
            stopped = true;
            // Taken now because the read back below runs further commands, which leave their own
            // result in `dut`.
            a.Status = dut.lastResult().status;
            a.Error = msg_prof_write_failed().arg(FieldName(w.fields.first()), lastError(dut));
        }
    }
    // A write that was refused before it went out (a wrong password) wrote nothing.
    a.Written = wrote && (a.Status != DutStatus::WrongPassword || anyWent(a));
    // With nothing sent there is nothing to read back. Written is settled before the read back
    // because anyWent looks for outcomes that the loop below may turn into Mismatch or Unread.
    if (!wrote) return a;

    // Everything read back: a write that went out is only reported applied when its
    // field reads back equal.
    const ReadReport after = ReadSensor(dut, options, QDateTime::currentDateTime(), step);
    for (FieldReport &r : a.Fields) {
        // These keep Unverifiable and a null ReadBack, since valueOf would find nothing in `after`
        // to compare.
        if (unreadable(r.Field)) continue;
        if (!after.ok()) {
            // Not read back: neither applied nor known to be as it was.
            if (r.Outcome == FieldOutcome::Verified || r.Outcome == FieldOutcome::Unchanged) r.Outcome = FieldOutcome::Unread;
            continue;
        }
        // Filled in for failed and unattempted fields as well, so the report shows what the sensor
        // holds now, while their outcome stays as it is.
        r.ReadBack = valueOf(after.Profile, r.Field);
        const bool same = r.ReadBack == r.After;
        // An unchanged field is checked too: if a write to another setting disturbed it, it turns
        // into a Mismatch here. A Failed field stays Failed even when its value reads back equal.
        if ((r.Outcome == FieldOutcome::Verified || r.Outcome == FieldOutcome::Unchanged) && !same)
            r.Outcome = FieldOutcome::Mismatch;
    }
    // An earlier write error or stop keeps its place, as it is the cause the user needs first; the
    // failed read back then shows in the Unread fields.
    if (!after.ok() && a.Error.isEmpty()) {
        a.Error = msg_prof_readback_failed().arg(after.Error);
        a.Status = dut.lastResult().status;
    }
    return a;
}

} // namespace Profile
