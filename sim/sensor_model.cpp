/*
 * Models one sensor: its state is set from JSON, changes with commands and time, and can be dumped
 * back to JSON. apply() runs the parsing helpers on a copy of the state and keeps the copy only if
 * everything was valid. handle() takes a request through the password permission, boot mode and
 * refusal faults, passes it to the command groups, and lets the remaining faults spoil the answer.
 * Level, temperature, frequencies and work time are computed on demand from the time passed in, so
 * callers must use the same clock for apply, handle and toJson.
 */
#include "sensor_model.h"

#include "json_util.h"
#include "sensor_commands.h"
#include "sim_crc.h"
#include "wire_commands.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace flssim {

namespace {

constexpr int kLevelMin = 30;
constexpr int kLevelMax = 4095;
constexpr int kWorkTimeTick = 360; // seconds in a tenth of an hour

// Uses the same keys as a sensor configuration because a factory reset is applied through applyTo.
// Whatever is not listed, such as address, passwords and calibration, survives a reset unless the
// configured "factory" object adds it.
QJsonObject defaultFactorySettings()
{
    return QJsonObject{
        {"speed", 19200},
        {"output_mode", 0},
        {"output_interval", 0},
        {"filter_seconds", 10},
        {"freq_out_max", 2000},
        {"freq_pull_up", false},
        {"use_tarir_table", false},
        {"avg_delta", 1000},
        {"dac", QJsonObject{{"vdd", 5000}, {"vmax", 4500}, {"vmin", 500}}},
    };
}

bool validSpeed(qint64 s)
{
    return s == 9600 || s == 19200 || s == 38400 || s == 57600 || s == 115200;
}

// Accepts 0x20 to 0x7E, the characters putPassword can write as plain text.
bool isPrintable(const Bytes4 &b)
{
    return std::all_of(b.begin(), b.end(), [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

// The text form counts UTF-8 bytes, not characters: "abé" has three characters but four bytes and
// is accepted. *out is written only after the length has been checked.
bool parsePassword(const QJsonValue &v, bool hex, Bytes4 *out)
{
    if (!v.isString())
        return false;
    std::vector<uint8_t> bytes;
    if (hex) {
        if (!parseHex(v.toString(), &bytes))
            return false;
    } else {
        const QByteArray u = v.toString().toUtf8();
        bytes.assign(u.begin(), u.end());
    }
    if (bytes.size() != 4)
        return false;
    std::copy(bytes.begin(), bytes.end(), out->begin());
    return true;
}

// Picks the key that parsePassword can read back to the same four bytes: plain text if printable,
// otherwise the "_hex" variant.
void putPassword(QJsonObject &o, const QString &key, const Bytes4 &b)
{
    if (isPrintable(b))
        o[key] = QString::fromLatin1(reinterpret_cast<const char *>(b.data()), 4);
    else
        o[key + "_hex"] = toHex(b.data(), b.size());
}

bool parseDate(const QString &text, Firmware *fw)
{
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid() || d.year() < 2000 || d.year() > 2031)
        return false;
    fw->year = d.year();
    fw->month = d.month();
    fw->day = d.day();
    return true;
}

// Absent keys keep the value already in *fw. Fields are stored one at a time, so after an error
// *fw may be partly changed; callers pass a copy they can throw away.
bool parseFirmware(const QJsonObject &o, Firmware *fw, QString *error)
{
    if (!checkKeys(o, {"major", "minor", "build", "date"}, "firmware", error))
        return false;
    qint64 v = 0;
    if (o.contains("major")) {
        if (!readInt(o, "major", 0, 255, &v, error))
            return false;
        fw->major = int(v);
    }
    if (o.contains("minor")) {
        if (!readInt(o, "minor", 0, 255, &v, error))
            return false;
        fw->minor = int(v);
    }
    if (o.contains("build")) {
        if (!readInt(o, "build", 0, 65535, &v, error))
            return false;
        fw->build = int(v);
    }
    if (o.contains("date") && !parseDate(o.value("date").toString(), fw)) {
        *error = QStringLiteral("firmware 'date' must be YYYY-MM-DD with a year 2000..2031");
        return false;
    }
    return true;
}

QJsonObject firmwareJson(const Firmware &fw)
{
    return QJsonObject{
        {"major", fw.major},
        {"minor", fw.minor},
        {"build", fw.build},
        {"date", QDate(fw.year, fw.month, fw.day).toString(Qt::ISODate)},
    };
}

// Builds the 16-byte slot in a local, so *slot changes only on success. The object form fills
// bytes 0..5 with the time, 6..9 with the PC id, 10 with the kind and 11..15 with the data.
bool parseJournalRecord(const QJsonValue &v, JournalSlot *slot, QString *error)
{
    JournalSlot s;
    s.fill(0x00);
    // The hex form sets raw bytes from the start of the slot and leaves the rest zero. Dumps use
    // it with all 16 bytes, so unused slots filled with 0xFF come back unchanged.
    if (v.isString()) {
        std::vector<uint8_t> bytes;
        if (!parseHex(v.toString(), &bytes) || bytes.empty() || bytes.size() > 16) {
            *error = QStringLiteral("journal record '%1' must be 1..16 bytes of hex").arg(v.toString());
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), s.begin());
        *slot = s;
        return true;
    }
    if (!v.isObject()) {
        *error = QStringLiteral("a journal record is a hex string or an object");
        return false;
    }
    const QJsonObject o = v.toObject();
    if (!checkKeys(o, {"time", "pc_id", "kind", "data"}, "journal record", error))
        return false;
    const QDateTime t = QDateTime::fromString(o.value("time").toString(), Qt::ISODate);
    // The year is stored as one byte counted from 2000, which gives the range: 2024 becomes 24 and
    // 2255 becomes 255.
    if (!t.isValid() || t.date().year() < 2000 || t.date().year() > 2255) {
        *error = QStringLiteral("journal record 'time' must be YYYY-MM-DDTHH:MM:SS");
        return false;
    }
    s[0] = uint8_t(t.date().year() - 2000);
    s[1] = uint8_t(t.date().month());
    s[2] = uint8_t(t.date().day());
    s[3] = uint8_t(t.time().hour());
    s[4] = uint8_t(t.time().minute());
    s[5] = uint8_t(t.time().second());
    std::vector<uint8_t> pc;
    // A missing id counts as four zero bytes.
    if (!parseHex(o.value("pc_id").toString("00000000"), &pc) || pc.size() != 4) {
        *error = QStringLiteral("journal record 'pc_id' must be 4 bytes of hex");
        return false;
    }
    std::copy(pc.begin(), pc.end(), s.begin() + 6);
    qint64 kind = 0;
    if (!readInt(o, "kind", 0, 255, &kind, error))
        return false;
    s[10] = uint8_t(kind);
    std::vector<uint8_t> data;
    if (o.contains("data") && (!parseHex(o.value("data").toString(), &data) || data.size() > 5)) {
        *error = QStringLiteral("journal record 'data' must be up to 5 bytes of hex");
        return false;
    }
    // Starting at byte 11 leaves room for exactly 5 bytes, hence the limit above; shorter data
    // leaves zeros behind it.
    std::copy(data.begin(), data.end(), s.begin() + 11);
    *slot = s;
    return true;
}

bool parseOptionalU32(const QJsonObject &o, const QString &key, std::optional<uint32_t> *out, QString *error)
{
    const QJsonValue v = o.value(key);
    // null and "auto" both remove the fixed value, after which freqFAt and rawFreqAt compute
    // theirs from the level. An absent key is not null, so callers check that the key is there
    // first.
    if (v.isNull() || (v.isString() && v.toString() == "auto")) {
        out->reset();
        return true;
    }
    qint64 x = 0;
    if (!readInt(o, key, 0, 0xFFFFFFFFLL, &x, error))
        return false;
    *out = uint32_t(x);
    return true;
}

bool parseScript(const QJsonObject &o, const QString &key, std::optional<ValueScript> *out, QString *error)
{
    const QJsonValue v = o.value(key);
    // null removes the script, and the plain value applies again.
    if (v.isNull()) {
        out->reset();
        return true;
    }
    if (!v.isObject()) {
        *error = QStringLiteral("'%1' must be an object or null").arg(key);
        return false;
    }
    ValueScript s;
    if (!ValueScript::fromJson(v.toObject(), &s, error)) {
        *error = key + ": " + *error;
        return false;
    }
    *out = s;
    return true;
}

// Reads an integer key if present into an int-like field.
template <typename T>
bool optInt(const QJsonObject &o, const QString &key, qint64 min, qint64 max, T *field, QString *error)
{
    // An absent key counts as success and leaves the field alone, which lets callers chain many of
    // these with && and stop at the first real error.
    if (!o.contains(key))
        return true;
    qint64 v = 0;
    if (!readInt(o, key, min, max, &v, error))
        return false;
    *field = T(v);
    return true;
}

bool optBool(const QJsonObject &o, const QString &key, bool *field, QString *error)
{
    if (!o.contains(key))
        return true;
    return readBool(o, key, field, error);
}

// The default argument can stand only here, not again at the definition. allowFactory is false
// while factory settings are themselves applied, which stops a factory object from holding another
// one.
bool applyTo(SensorState &s, const QJsonObject &o, double now, QString *error, bool allowFactory = true);

// Work time in tenths of an hour; while it runs, one more per 360 s.
uint32_t workTimeOf(const SensorState &s, double now)
{
    // The sum is made in 64 bits and then capped at 0xFFFFFF, the three bytes the journal answer
    // has room for.
    uint64_t t = s.workTime;
    // The comparison keeps a negative difference out of the unsigned conversion. With 100 stored
    // and 750 s gone, 750 / 360 gives 2 whole ticks and the result is 102.
    if (s.workTimeRuns && now > s.workTimeStart)
        t += uint64_t((now - s.workTimeStart) / kWorkTimeTick);
    return uint32_t(std::min<uint64_t>(t, 0xFFFFFF));
}

bool applyCalibration(SensorState &s, const QJsonObject &c, QString *error)
{
    if (!checkKeys(c, {"state", "empty_freq", "full_freq", "error", "force_error", "min_delta"}, "calibration", error))
        return false;
    // In "state", bit 0 means the empty point is set and bit 1 the full point, so 3 is both. A
    // "force_error" of 0 means that no error is forced.
    return optInt(c, "state", 0, 3, &s.calibState, error) && optInt(c, "empty_freq", 0, 0xFFFFFF, &s.emptyFreq, error)
        && optInt(c, "full_freq", 0, 0xFFFFFF, &s.fullFreq, error) && optInt(c, "error", 0, 255, &s.calibError, error)
        && optInt(c, "force_error", 0, 255, &s.calibForceError, error)
        && optInt(c, "min_delta", 0, 0xFFFFFF, &s.calibMinDelta, error);
}

bool applyTarir(SensorState &s, const QJsonObject &t, QString *error)
{
    if (!checkKeys(t, {"count", "lines"}, "tarir", error))
        return false;
    if (t.contains("lines")) {
        const QJsonArray lines = t.value("lines").toArray();
        if (!t.value("lines").isArray() || lines.size() > kTarirLines) {
            *error = QStringLiteral("tarir 'lines' must be an array of at most 128 [volume, value] pairs");
            return false;
        }
        // Giving "lines" replaces the whole table; lines not listed fall back to a default
        // TarirLine.
        s.tarir.fill(TarirLine{});
        for (int i = 0; i < lines.size(); ++i) {
            const QJsonArray pair = lines.at(i).toArray();
            qint64 vol = 0, val = 0;
            if (pair.size() != 2 || !jsonInt(pair.at(0), 0, 65535, &vol) || !jsonInt(pair.at(1), 0, 65535, &val)) {
                *error = QStringLiteral("tarir line %1 must be [volume, value], each 0..65535").arg(i);
                return false;
            }
            s.tarir[size_t(i)] = TarirLine{uint16_t(vol), uint16_t(val)};
        }
        // Without an explicit count, the first volume of 0xFFFF ends the table: volumes 0, 100,
        // 65535 give a count of 2.
        if (!t.contains("count")) {
            int n = 0;
            while (n < kTarirLines && s.tarir[size_t(n)].volume != 0xFFFF)
                ++n;
            s.tarirCount = n;
        }
    }
    // An explicit count is taken as given, within 0..128, and is not compared with the lines.
    return optInt(t, "count", 0, kTarirLines, &s.tarirCount, error);
}

bool applyJournal(SensorState &s, const QJsonObject &j, double now, QString *error)
{
    if (!checkKeys(j, {"power_on_count", "change_count", "work_time", "work_time_runs", "next_slot", "records", "slots"},
                   "journal", error))
        return false;
    // Both keys fill the same ring, from slot 0 on: "records" is a list of entries in use, "slots"
    // an image of the ring as toJson writes it. Given together they would compete.
    if (j.contains("records") && j.contains("slots")) {
        *error = QStringLiteral("journal has either 'records' or 'slots'");
        return false;
    }
    int filled = -1;
    if (j.contains("records") || j.contains("slots")) {
        const bool bySlot = j.contains("slots");
        const QJsonArray arr = j.value(bySlot ? "slots" : "records").toArray();
        if (arr.size() > 256) {
            *error = QStringLiteral("the journal holds at most 256 records");
            return false;
        }
        JournalSlot empty;
        // Slots without a record read as 0xFF throughout, as in a new SensorState.
        empty.fill(0xFF);
        s.journal.fill(empty);
        for (int i = 0; i < arr.size(); ++i)
            if (!parseJournalRecord(arr.at(i), &s.journal[size_t(i)], error))
                return false;
        if (bySlot) {
            filled = 0;
            // Byte 2 of a record is the day of the month, so 0xFF there marks an unused slot.
            // Three records followed by unused slots give 3.
            while (filled < 256 && s.journal[size_t(filled)][2] != 0xFF)
                ++filled;
        } else {
            filled = int(arr.size());
        }
        // 256 filled slots wrap to 0, because the next stamp then overwrites the first slot.
        if (!j.contains("next_slot"))
            s.journalNext = filled % 256;
        // Not derived from "slots": the change counter runs on past 256 while the ring starts
        // over, so its fill level does not tell the count.
        if (!bySlot && !j.contains("change_count"))
            s.changeCount = filled;
    }
    if (j.contains("work_time")) {
        if (!optInt(j, "work_time", 0, 0xFFFFFF, &s.workTime, error))
            return false;
        // Counting goes on from the given value as of now; an old start time would add hours that
        // have already passed.
        s.workTimeStart = now;
    }
    if (j.contains("work_time_runs")) {
        // Freeze or restart the clock at the current value.
        bool runs = s.workTimeRuns;
        if (!readBool(j, "work_time_runs", &runs, error))
            return false;
        // Must run before the flag changes, since workTimeOf adds elapsed time only while the old
        // flag says the clock runs. With 10 stored and 720 s counted, 12 is kept and counting
        // restarts from now.
        if (!j.contains("work_time"))
            s.workTime = workTimeOf(s, now); // keep what has been counted so far
        s.workTimeRuns = runs;
        s.workTimeStart = now;
    }
    return optInt(j, "power_on_count", 0, 65535, &s.powerOnCount, error)
        && optInt(j, "change_count", 0, 65535, &s.changeCount, error)
        && optInt(j, "next_slot", 0, 255, &s.journalNext, error);
}

bool applyBootloader(SensorState &s, const QJsonObject &b, QString *error)
{
    // The counters and checksum are written by the dump; reading a dump back
    // as a configuration ignores them.
    if (!checkKeys(b,
                   {"firmware_after_update", "image_file", "max_blocks", "blocks_received", "image_size",
                    "image_crc16", "updates_completed", "expected_block"},
                   "bootloader", error))
        return false;
    if (b.contains("firmware_after_update")) {
        const QJsonValue v = b.value("firmware_after_update");
        // With null, a finished update leaves the firmware version as it is.
        if (v.isNull()) {
            s.firmwareAfterUpdate.reset();
        } else {
            // Starts from the version set earlier, or else the current one, so {"build": 7}
            // changes the build and nothing else.
            Firmware fw = s.firmwareAfterUpdate.value_or(s.firmware);
            if (!v.isObject() || !parseFirmware(v.toObject(), &fw, error)) {
                // parseFirmware is skipped when the value is not an object, so nothing has filled
                // in a message in that case.
                if (error->isEmpty())
                    *error = QStringLiteral("'firmware_after_update' must be an object or null");
                return false;
            }
            s.firmwareAfterUpdate = fw;
        }
    }
    if (b.contains("image_file"))
        s.imageFile = b.value("image_file").toString();
    // Block numbers in a write request have 16 bits, 0..65535, so at most 65536 blocks can be
    // addressed.
    return optInt(b, "max_blocks", 1, 65536, &s.maxBlocks, error);
}

// Replaces the whole fault list, unlike addFault. The new list is built aside, so a bad entry
// leaves the old faults in place.
bool applyFaults(SensorState &s, const QJsonValue &v, QString *error)
{
    if (!v.isArray()) {
        *error = QStringLiteral("'faults' must be an array");
        return false;
    }
    std::vector<Fault> faults;
    for (const QJsonValue &f : v.toArray()) {
        Fault fault;
        if (!f.isObject() || !Fault::fromJson(f.toObject(), &fault, error)) {
            if (error->isEmpty())
                *error = QStringLiteral("a fault is an object");
            return false;
        }
        faults.push_back(fault);
    }
    s.faults = faults;
    return true;
}

// Writes key by key straight into s, so after an error s may hold part of the new settings;
// apply() therefore passes a copy. Keys that are absent keep their current value.
bool applyTo(SensorState &s, const QJsonObject &o, double now, QString *error, bool allowFactory)
{
    // Any other key is an error. "runtime" is listed but not read, so that a dump from toJson can
    // be loaded as a configuration.
    static const QStringList known{
        "name", "address", "speed", "latency_ms", "password", "password_hex", "master_password",
        "master_password_hex", "factory_password", "factory_password_hex", "reboot_code", "serial_number",
        "firmware", "output_mode", "output_interval", "filter_seconds", "freq_out_max", "freq_pull_up",
        "use_tarir_table", "avg_delta", "dac", "boot_mode", "temperature", "temperature_script", "level",
        "level_script", "freq_f", "raw_freq", "stable", "calibration", "tarir", "journal", "bootloader",
        "faults", "factory", "runtime"};
    if (!checkKeys(o, known, "sensor", error))
        return false;

    if (o.contains("name"))
        s.name = o.value("name").toString();
    // 255 is left out because it is the broadcast address.
    if (!optInt(o, "address", 0, 254, &s.address, error))
        return false;
    if (o.contains("speed")) {
        qint64 v = 0;
        if (!jsonInt(o.value("speed"), 0, 1000000, &v) || !validSpeed(v)) {
            *error = QStringLiteral("'speed' must be 9600, 19200, 38400, 57600 or 115200");
            return false;
        }
        s.speed = int(v);
    }
    if (o.contains("latency_ms")) {
        // null is stored as -1, which makes the bus use its own latency for this sensor; toJson
        // writes null for it again.
        if (o.value("latency_ms").isNull())
            s.latencyMs = -1;
        else if (!optInt(o, "latency_ms", 0, 60000, &s.latencyMs, error))
            return false;
    }
    struct PwdKey {
        const char *key;
        Bytes4 *field;
    };
    for (const PwdKey &p : {PwdKey{"password", &s.password}, PwdKey{"master_password", &s.masterPassword},
                            PwdKey{"factory_password", &s.factoryPassword}}) {
        const QString key = p.key;
        // The text key is read before the "_hex" one, so the hex form wins if both are present.
        for (bool hex : {false, true}) {
            const QString k = hex ? key + "_hex" : key;
            if (o.contains(k) && !parsePassword(o.value(k), hex, p.field)) {
                *error = hex ? QStringLiteral("'%1' must be 4 bytes of hex").arg(k)
                             : QStringLiteral("'%1' must be a text of exactly 4 bytes").arg(k);
                return false;
            }
        }
    }
    if (o.contains("reboot_code")) {
        std::vector<uint8_t> b;
        if (!parseHex(o.value("reboot_code").toString(), &b) || b.size() != 3) {
            *error = QStringLiteral("'reboot_code' must be 3 bytes of hex, e.g. \"52 53 54\"");
            return false;
        }
        std::copy(b.begin(), b.end(), s.rebootCode.begin());
    }
    if (!optInt(o, "serial_number", 0, 0xFFFFFFFFLL, &s.serialNumber, error))
        return false;
    if (o.contains("firmware")) {
        if (!o.value("firmware").isObject()) {
            *error = QStringLiteral("'firmware' must be an object");
            return false;
        }
        if (!parseFirmware(o.value("firmware").toObject(), &s.firmware, error))
            return false;
    }
    if (!optInt(o, "output_mode", 0, 255, &s.outputMode, error)
        || !optInt(o, "output_interval", 0, 255, &s.outputInterval, error)
        || !optInt(o, "filter_seconds", 0, 255, &s.filterSeconds, error)
        || !optInt(o, "freq_out_max", 0, 65535, &s.freqOutMax, error)
        || !optBool(o, "freq_pull_up", &s.freqPullUp, error)
        || !optBool(o, "use_tarir_table", &s.useTarirTable, error)
        || !optInt(o, "avg_delta", 0, 65535, &s.avgDelta, error) || !optBool(o, "boot_mode", &s.bootMode, error)
        || !optBool(o, "stable", &s.stable, error))
        return false;
    if (o.contains("dac")) {
        const QJsonObject d = o.value("dac").toObject();
        if (!checkKeys(d, {"vdd", "vmax", "vmin"}, "dac", error) || !optInt(d, "vdd", 0, 65535, &s.dacVdd, error)
            || !optInt(d, "vmax", 0, 65535, &s.dacVMax, error) || !optInt(d, "vmin", 0, 65535, &s.dacVMin, error))
            return false;
    }
    if (o.contains("temperature")) {
        qint64 t = 0;
        // The range is that of the signed byte the live data answer carries.
        if (!readInt(o, "temperature", -128, 127, &t, error))
            return false;
        s.temperature = double(t);
        // A fixed value ends a running script. The script key is read after it, so a dump, which
        // holds both, gets its script back; the other order would remove the script just set.
        s.temperatureScript.reset();
    }
    if (o.contains("temperature_script")) {
        if (!parseScript(o, "temperature_script", &s.temperatureScript, error))
            return false;
        // Script time counts from here, so a loaded script plays from its beginning.
        s.temperatureScriptStart = now;
    }
    if (o.contains("level")) {
        qint64 n = 0;
        if (!readInt(o, "level", 0, 65535, &n, error))
            return false;
        s.level = double(n);
        s.levelScript.reset();
    }
    if (o.contains("level_script")) {
        if (!parseScript(o, "level_script", &s.levelScript, error))
            return false;
        s.levelScriptStart = now;
    }
    if ((o.contains("freq_f") && !parseOptionalU32(o, "freq_f", &s.freqF, error))
        || (o.contains("raw_freq") && !parseOptionalU32(o, "raw_freq", &s.rawFreq, error)))
        return false;
    // parseOptionalU32 allows 32 bits, which "raw_freq" needs, but the live data answer has only
    // two bytes for this value.
    if (s.freqF && *s.freqF > 0xFFFF) {
        *error = QStringLiteral("'freq_f' must be 0..65535");
        return false;
    }
    if (o.contains("calibration") && !applyCalibration(s, o.value("calibration").toObject(), error))
        return false;
    if (o.contains("tarir") && !applyTarir(s, o.value("tarir").toObject(), error))
        return false;
    if (o.contains("journal") && !applyJournal(s, o.value("journal").toObject(), now, error))
        return false;
    if (o.contains("bootloader") && !applyBootloader(s, o.value("bootloader").toObject(), error))
        return false;
    if (o.contains("faults") && !applyFaults(s, o.value("faults"), error))
        return false;
    if (o.contains("factory")) {
        if (!allowFactory || !o.value("factory").isObject()) {
            *error = QStringLiteral("'factory' must be an object of sensor settings");
            return false;
        }
        // New keys are laid over the present factory settings: {"speed": 9600} keeps a filter time
        // of 10. The merge covers the top level only, so a given "dac" object replaces the former
        // one as a whole.
        QJsonObject merged = s.factory;
        const QJsonObject f = o.value("factory").toObject();
        for (auto it = f.begin(); it != f.end(); ++it)
            merged[it.key()] = it.value();
        // A trial run on a throwaway copy reports a bad factory setting now, not later when a
        // reset applies it. The sensor's current values are not affected.
        SensorState probe = s;
        if (!applyTo(probe, merged, now, error, false)) {
            *error = "factory: " + *error;
            return false;
        }
        s.factory = merged;
    }
    return true;
}

} // namespace

// Returns 0 for an unknown code, which the port speed command answers with a refusal. The speeds
// must match those validSpeed accepts, or a sensor could be set to one that its own dump cannot
// load.
int speedFromCode(int code)
{
    switch (code) {
    case 1: return 9600;
    case 2: return 19200;
    case 4: return 38400;
    case 6: return 57600;
    case 12: return 115200;
    default: return 0;
    }
}

SensorState::SensorState()
{
    JournalSlot empty;
    empty.fill(0xFF);
    journal.fill(empty);
    factory = defaultFactorySettings();
}

// All or nothing: the state is replaced only when every key was accepted. error may be null here;
// the helpers write through their pointer unchecked, so they get a local string.
bool Sensor::apply(const QJsonObject &o, double now, QString *error)
{
    SensorState s = m_state;
    QString err;
    if (!applyTo(s, o, now, &err)) {
        if (error)
            *error = err;
        return false;
    }
    m_state = std::move(s);
    return true;
}

int Sensor::levelAt(double now) const
{
    const double v = m_state.levelScript ? m_state.levelScript->valueAt(now - m_state.levelScriptStart) : m_state.level;
    // Limited to 16 bits because the live data answer sends the level in two bytes; a script may
    // yield values outside that range.
    return int(std::lround(std::clamp(v, 0.0, 65535.0)));
}

int Sensor::temperatureAt(double now) const
{
    const double v = m_state.temperatureScript ? m_state.temperatureScript->valueAt(now - m_state.temperatureScriptStart)
                                               : m_state.temperature;
    return int(std::lround(std::clamp(v, -128.0, 127.0)));
}

uint32_t Sensor::freqFAt(double now) const
{
    if (m_state.freqF)
        return *m_state.freqF;
    // The frequency output spans 0..freq_out_max over the level codes 0..4095.
    const int n = std::clamp(levelAt(now), 0, kLevelMax);
    // Computed in double so that the fraction is rounded, not cut off. Level 2048 with a maximum
    // of 2000 gives 1000.24, so 1000; levels above 4095 count as 4095.
    return uint32_t(std::lround(double(n) * m_state.freqOutMax / kLevelMax));
}

uint32_t Sensor::rawFreqAt(double now) const
{
    if (m_state.rawFreq)
        return *m_state.rawFreq;
    // Straight line from the empty-tank frequency at N = 30 to the
    // full-tank frequency at N = 4095.
    const int n = std::clamp(levelAt(now), kLevelMin, kLevelMax);
    // Both ends become double before subtracting, because the full frequency is normally the lower
    // one and an unsigned difference would wrap. With empty 30000 and full 10000, level 2062 gives
    // 30000 - 20000 * 2032 / 4065, rounded to 20002; levels up to 30 give 30000.
    const double f = double(m_state.emptyFreq)
        + (double(m_state.fullFreq) - double(m_state.emptyFreq)) * (n - kLevelMin) / double(kLevelMax - kLevelMin);
    return uint32_t(std::lround(std::max(0.0, f)));
}

uint32_t Sensor::workTimeAt(double now) const
{
    return workTimeOf(m_state, now);
}

// Writes the state in the form apply() reads, plus values for information that it skips. 32-bit
// numbers go out as double, which holds them exactly, and optional settings that are not set
// become null.
QJsonObject Sensor::toJson(double now) const
{
    const SensorState &s = m_state;
    QJsonObject o;
    if (!s.name.isEmpty())
        o["name"] = s.name;
    o["address"] = s.address;
    o["speed"] = s.speed;
    o["latency_ms"] = s.latencyMs < 0 ? QJsonValue() : QJsonValue(s.latencyMs);
    putPassword(o, "password", s.password);
    putPassword(o, "master_password", s.masterPassword);
    putPassword(o, "factory_password", s.factoryPassword);
    o["reboot_code"] = toHex(s.rebootCode.data(), s.rebootCode.size());
    o["serial_number"] = double(s.serialNumber);
    o["firmware"] = firmwareJson(s.firmware);
    o["output_mode"] = s.outputMode;
    o["output_interval"] = s.outputInterval;
    o["filter_seconds"] = s.filterSeconds;
    o["freq_out_max"] = s.freqOutMax;
    o["freq_pull_up"] = s.freqPullUp;
    o["use_tarir_table"] = s.useTarirTable;
    o["avg_delta"] = s.avgDelta;
    o["dac"] = QJsonObject{{"vdd", s.dacVdd}, {"vmax", s.dacVMax}, {"vmin", s.dacVMin}};
    o["boot_mode"] = s.bootMode;
    // The fixed value, not the scripted one; the value at this moment is under "runtime".
    o["temperature"] = int(std::lround(s.temperature));
    o["temperature_script"] = s.temperatureScript ? QJsonValue(s.temperatureScript->toJson()) : QJsonValue();
    o["level"] = int(std::lround(s.level));
    o["level_script"] = s.levelScript ? QJsonValue(s.levelScript->toJson()) : QJsonValue();
    o["freq_f"] = s.freqF ? QJsonValue(double(*s.freqF)) : QJsonValue();
    o["raw_freq"] = s.rawFreq ? QJsonValue(double(*s.rawFreq)) : QJsonValue();
    o["stable"] = s.stable;
    o["calibration"] = QJsonObject{
        {"state", s.calibState},
        {"empty_freq", double(s.emptyFreq)},
        {"full_freq", double(s.fullFreq)},
        {"error", s.calibError},
        {"force_error", s.calibForceError},
        {"min_delta", double(s.calibMinDelta)},
    };
    QJsonArray lines;
    for (const TarirLine &l : s.tarir)
        lines.append(QJsonArray{l.volume, l.value});
    // All 128 lines are written along with the count, so loading restores the count instead of
    // deriving it from the volumes.
    o["tarir"] = QJsonObject{{"count", s.tarirCount}, {"lines", lines}};
    QJsonArray slotList;
    for (const JournalSlot &j : s.journal)
        slotList.append(toHex(j.data(), j.size()));
    // Work time is written as counted up to now. Loading takes it as the new base, so time between
    // dump and load is not added.
    o["journal"] = QJsonObject{
        {"power_on_count", s.powerOnCount},
        {"change_count", s.changeCount},
        {"work_time", double(workTimeAt(now))},
        {"work_time_runs", s.workTimeRuns},
        {"next_slot", s.journalNext},
        {"slots", slotList},
    };
    // The received image appears only as its size and checksum. Blocks are numbered from 0, so the
    // number received is also the number of the block expected next.
    QJsonObject boot{
        {"max_blocks", s.maxBlocks},
        {"blocks_received", s.blocksReceived},
        {"expected_block", s.blocksReceived},
        {"image_size", int(s.image.size())},
        {"image_crc16", QString::asprintf("%04X", crc16Modbus(s.image.data(), s.image.size()))},
        {"updates_completed", s.updatesCompleted},
        {"firmware_after_update", s.firmwareAfterUpdate ? QJsonValue(firmwareJson(*s.firmwareAfterUpdate)) : QJsonValue()},
    };
    if (!s.imageFile.isEmpty())
        boot["image_file"] = s.imageFile;
    o["bootloader"] = boot;
    QJsonArray faults;
    for (const Fault &f : s.faults)
        faults.append(f.toJson());
    o["faults"] = faults;
    o["factory"] = s.factory;
    o["runtime"] = QJsonObject{
        {"level_now", levelAt(now)},
        {"temperature_now", temperatureAt(now)},
        {"freq_f_now", double(freqFAt(now))},
        {"raw_freq_now", double(rawFreqAt(now))},
        {"unlocked", s.unlocked},
        {"requests", double(s.requests)},
        {"answers", double(s.answers)},
    };
    return o;
}

// A fault with the same command and kind is replaced, so its remaining count starts afresh. The
// new one goes to the end and is applied after the others.
void Sensor::addFault(const Fault &f)
{
    auto &v = m_state.faults;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const Fault &x) { return x.command == f.command && x.kind == f.kind; }),
            v.end());
    v.push_back(f);
}

// Puts start byte, address and command before the data and a CRC over all of them behind it, so
// one data byte makes a 5-byte frame. The address is read at the time of the call, so a command
// that changes it must build its answer first.
std::vector<uint8_t> Sensor::answerFrame(uint8_t code, const std::vector<uint8_t> &data) const
{
    std::vector<uint8_t> a;
    a.reserve(data.size() + 4);
    a.push_back(kAnswerStart);
    a.push_back(uint8_t(m_state.address));
    a.push_back(code);
    for (uint8_t b : data)
        a.push_back(b);
    a.push_back(crc8(a));
    return a;
}

std::vector<uint8_t> Sensor::statusFrame(uint8_t code, uint8_t status) const
{
    return answerFrame(code, {status});
}

// A status answer of the command's own length that says no.
std::vector<uint8_t> Sensor::refusal(uint8_t code, uint8_t status) const
{
    // The command must be known; handle() has already turned unknown codes away. answerLength
    // includes the four frame bytes, and at least one data byte must remain to hold the status.
    const CommandInfo *info = commandInfo(code);
    std::vector<uint8_t> data(size_t(info->answerLength - 4), 0x00);
    data[0] = status;
    // Calibration answers carry status, calibration state and error in that order. The error code
    // here says that the refusal has no calibration reason, and the stored calibration error is
    // not touched.
    if (code == cmd::Calibrate || code == cmd::WriteCalibFreq) {
        data[1] = uint8_t(m_state.calibState);
        data[2] = kCalibOtherError;
    }
    return answerFrame(code, data);
}

// Expects a whole frame with its CRC already checked. An empty answer in the reply means the
// sensor stays silent, and the note says why.
SensorReply Sensor::handle(const std::vector<uint8_t> &frame, double now)
{
    const uint8_t code = frame[2];
    const CommandInfo *info = commandInfo(code);
    SensorReply r;
    ++m_state.requests;

    // Every frame addressed to the sensor ends a password permission; only
    // a correct password check (below) grants a new one.
    const bool wasUnlocked = m_state.unlocked;
    // Cleared ahead of the early returns, so even an unknown command or one ignored in boot mode
    // uses up the permission. A protected write must therefore directly follow the password check.
    m_state.unlocked = false;

    if (!info) {
        r.note = "ignored: unknown command";
        return r;
    }
    // Reading the settings stays possible because its answer includes the boot mode flag, which
    // lets the PC see the mode.
    if (m_state.bootMode && !info->bootloader && code != cmd::ReadSettings) {
        r.note = "ignored: sensor is in boot mode";
        return r;
    }

    // A refusal fault stands in for the sensor saying no.
    for (auto it = m_state.faults.begin(); it != m_state.faults.end(); ++it) {
        // takeTurn() is asked last, so a fault for another command, or for one without a status
        // byte, is not given a turn. The command itself is not executed, and the sensor's settings
        // stay as they were.
        if (it->kind == FaultKind::Refuse && it->matches(code) && info->hasStatus && it->takeTurn()) {
            r.answer = refusal(code, uint8_t(it->status));
            r.note = "fault refuse";
            // A count that starts at 0 or below never runs out. erase() invalidates the iterator,
            // so the loop has to end right after it.
            if (it->remaining > 0 && --it->remaining == 0)
                m_state.faults.erase(it);
            break;
        }
    }
    // Checked after the refusal faults, so a fault decides the status byte even if the password
    // check is missing too.
    if (r.answer.empty()) {
        if (info->isProtected && !wasUnlocked) {
            r.answer = refusal(code, kRefused);
            r.note = "refused: no password check before this write";
        } else {
            r = execute(frame, now);
        }
    }

    // Faults on the way back.
    QStringList applied;
    // Without an answer there is nothing to spoil, and the faults keep their remaining counts.
    if (!r.answer.empty()) {
        // An index is used because erasing moves the next fault into the same place: if the first
        // of two faults expires, the second is then at 0 and is looked at next. So i advances only
        // when nothing was erased.
        for (size_t i = 0; i < m_state.faults.size();) {
            Fault &f = m_state.faults[i];
            if (f.kind == FaultKind::Refuse || !f.matches(code) || !f.takeTurn()) {
                ++i;
                continue;
            }
            // The answer is changed in place, so several faults act on it one after another and
            // their delays add up. f refers into the vector and must not be used after the erase
            // below.
            r.extraDelayMs += spoilAnswer(f, r.answer);
            applied << QString("fault %1").arg(faultKindName(f.kind));
            if (f.remaining > 0 && --f.remaining == 0)
                m_state.faults.erase(m_state.faults.begin() + long(i));
            else
                ++i;
            // Once a fault has swallowed the answer, later faults are not applied and keep their
            // counts.
            if (r.answer.empty())
                break;
        }
    }
    if (!applied.isEmpty())
        r.note = r.note.isEmpty() ? applied.join(", ") : r.note + "; " + applied.join(", ");
    // Counted after the faults, so an answer that was swallowed raises "requests" but not
    // "answers".
    if (!r.answer.empty())
        ++m_state.answers;
    return r;
}

// Works on the live state, with its own factory object as input. Passing false ensures that
// applyTo does not modify that object while reading from it. Settings outside the factory object
// keep their values.
bool Sensor::applyFactorySettings(double now, QString *error)
{
    return applyTo(m_state, m_state.factory, now, error, false);
}

SensorReply Sensor::execute(const std::vector<uint8_t> &frame, double now)
{
    using Group = bool (Sensor::*)(const Request &, SensorReply &);
    // Each group returns false for a code it does not handle, and the first one that returns true
    // ends the search. A new group must be added here to be reached.
    static constexpr Group kGroups[] = {
        &Sensor::executeLive,    &Sensor::executeCalibration, &Sensor::executeTable,
        &Sensor::executeJournal, &Sensor::executeService,     &Sensor::executeBootloader,
    };
    // The data starts after start byte, address and command, and the CRC is left out: a 5-byte
    // frame has one data byte. The request only points into the frame, so it must not outlive it.
    // The groups index the data without checking its size and rely on the frame having the right
    // length for its command.
    const Request q{frame[2], frame.data() + 3, frame.size() - 4, now};
    SensorReply r;
    for (Group g : kGroups) {
        if ((this->*g)(q, r))
            return r;
    }
    // Reached when a code is in the command table but no group handles it; the sensor then stays
    // silent.
    r.note = "ignored: unknown command";
    return r;
}

} // namespace flssim
