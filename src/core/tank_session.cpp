// The tank calibration session (see tank_session.h and docs/tank-session.md).
#include "tank_session.h"

#include "UDUTCmd.h"
#include "json_strict.h"
#include "safe_save.h"
#include "user_file.h"
#include "uresstr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TankSession {

namespace {

// The rounded mean (halves up) of readings; 0 for none.
template <class Readings>
quint16 roundedMean(const Readings &readings)
{
    if (readings.isEmpty()) return 0;
    qint64 sum = 0;
    for (const auto &r : readings) sum += r.Value;
    const qint64 n = readings.size();
    return quint16((2 * sum + n) / (2 * n));
}

template <class Readings>
qint64 spanMs(const Readings &readings)
{
    return readings.isEmpty() ? 0 : readings.first().Time.msecsTo(readings.last().Time);
}

// A poll timer's second is not exactly one: 21 readings a second apart cover 20 s even
// when the last came a few milliseconds early.
constexpr qint64 kTickSlackMs = 250;

bool covers(qint64 ms, int seconds) { return ms >= qint64(seconds) * 1000 - kTickSlackMs; }

} // namespace

// ---------------------------------------------------------------- the settle detector

SettleDetector::SettleDetector(SettleRule rule) : rule_(rule) {}

void SettleDetector::RestOn(quint16 value)
{
    base_ = value;
    rested_ = true;
    state_ = State::Resting;
    window_.clear();
    rest_.clear();
}

void SettleDetector::Restart()
{
    window_.clear();
    rest_.clear();
    last_ = QDateTime();
    lastStable_ = false;
    if (state_ != State::Resting) state_ = State::Settling;
}

void SettleDetector::Feed(const QDateTime &t, quint16 value, bool sensorStable)
{
    if (!t.isValid()) return;
    const qint64 step = last_.isValid() ? last_.msecsTo(t) : 0;
    if (last_.isValid() && step <= 0) return;
    if (step > qint64(kMaxGapSeconds) * 1000) {
        // The poll paused: what came before is no part of one settling any more.
        rest_.clear();
        window_.clear();
        if (state_ != State::Resting) state_ = State::Settling;
    }
    last_ = t;
    lastStable_ = sensorStable;
    if (!base_) base_ = value;  // before the first row: the first reading
    const Reading r{t, value};
    if (state_ == State::Resting)
        feedResting(r);
    else
        feedCountdown(r);
}

// The last `Seconds` of rest: the oldest reading goes once the one after it is that old.
void SettleDetector::trimRest(const QDateTime &newest)
{
    while (rest_.size() >= 2 && covers(rest_[1].Time.msecsTo(newest), rule_.Seconds)) rest_.removeFirst();
}

void SettleDetector::feedResting(const Reading &r)
{
    if (int(r.Value) > int(*base_) + rule_.Counts) {
        rest_.clear();
        state_ = State::Settling;
        window_.clear();
        feedCountdown(r);
        return;
    }
    rest_.append(r);
    trimRest(r.Time);
    if (!covers(spanMs(rest_), rule_.Seconds)) return;
    const quint16 mean = roundedMean(rest_);
    for (const Reading &x : rest_)
        if (std::abs(int(x.Value) - int(mean)) > rule_.Counts) return;
    base_ = mean;  // the level has rested there for `Seconds`: a slow drift is followed
}

void SettleDetector::feedCountdown(const Reading &r)
{
    if (!window_.isEmpty() && std::abs(int(r.Value) - int(window_.first().Value)) > rule_.Counts) window_.clear();
    window_.append(r);
    const bool spans = covers(spanMs(window_), rule_.Seconds);
    if (!spans || (rule_.SensorStable && !lastStable_)) {
        state_ = State::Settling;
        return;
    }
    const quint16 settled = SettledValue();
    if (rested_ && int(settled) <= int(*base_) + rule_.Counts) {
        // Settled where it rests (the level came back down, or noise): no row.
        base_ = settled;
        state_ = State::Resting;
        rest_ = window_;
        trimRest(r.Time);
        window_.clear();
        return;
    }
    state_ = State::Settled;
}

double SettleDetector::SecondsLeft() const
{
    if (state_ != State::Settling || WaitsForSensor()) return 0;
    return std::max(0.0, rule_.Seconds - spanMs(window_) / 1000.0);
}

bool SettleDetector::WaitsForSensor() const
{
    return state_ == State::Settling && !window_.isEmpty() && covers(spanMs(window_), rule_.Seconds);
}

int SettleDetector::Spread() const
{
    if (window_.isEmpty()) return 0;
    int lo = window_.first().Value, hi = lo;
    for (const Reading &r : window_) {
        lo = std::min(lo, int(r.Value));
        hi = std::max(hi, int(r.Value));
    }
    return hi - lo;
}

quint16 SettleDetector::SettledValue() const { return roundedMean(window_); }

// ---------------------------------------------------------------- the session

double Session::NextVolume() const
{
    if (Method == Mode::Cumulative) return Rows.isEmpty() ? StartVolume : Rows.last().Volume;
    return StartVolume + Portion * Rows.size();
}

// ---------------------------------------------------------------- writing the file

namespace {

QString isoTime(const QDateTime &t) { return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs); }

QByteArray jsonText(const QString &s)
{
    // A string as JSON text: wrapped in an array, which has no keys to sort.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// The shortest text that reads back as the same double; what is no number is null (and
// refused when read).
QByteArray jsonNumber(double v)
{
    if (!std::isfinite(v)) return "null";
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1();
}

QByteArray jsonTime(const QDateTime &t) { return t.isValid() ? jsonText(isoTime(t)) : QByteArray("null"); }

QByteArray jsonBool(bool b) { return b ? "true" : "false"; }

template <class Ints>
QByteArray jsonInts(const Ints &v)
{
    QByteArray o = "[";
    for (int i = 0; i < v.size(); ++i) o += (i ? ", " : "") + QByteArray::number(qint64(v[i]));
    return o + "]";
}

} // namespace

QByteArray ToJson(const Session &s)
{
    // Written by hand: the keys in the order a reader expects them, one row a line.
    QByteArray o;
    auto line = [&o](int indent, const char *key, const QByteArray &value, bool last) {
        o += QByteArray(indent, ' ') + '"' + key + "\": " + value + (last ? "\n" : ",\n");
    };
    auto num = [](qint64 n) { return QByteArray::number(n); };
    o += "{\n";
    line(2, "format", jsonText(QString::fromLatin1(kFormat)), false);
    line(2, "version", num(kFormatVersion), false);
    o += "  \"setup\": {\n";
    line(4, "number", jsonText(s.Number), false);
    line(4, "vehicle", jsonText(s.Vehicle), false);
    line(4, "vin", jsonText(s.Vin), false);
    line(4, "customer", jsonText(s.Customer), false);
    line(4, "tank", jsonText(s.TankName), false);
    line(4, "installer", jsonText(s.Installer), false);
    line(4, "company", jsonText(s.Company), false);
    line(4, "nominal_volume", jsonNumber(s.NominalVolume), false);
    line(4, "equipment", jsonText(s.Equipment), false);
    line(4, "equipment_verified", jsonText(s.EquipmentVerified), false);
    line(4, "method", s.Method == Session::Mode::Portions ? "\"portions\"" : "\"cumulative\"", false);
    line(4, "portion", jsonNumber(s.Portion), false);
    line(4, "start_volume", jsonNumber(s.StartVolume), false);
    line(4, "value", s.ValueIsF ? "\"F\"" : "\"N\"", false);
    line(4, "settle",
         "{\"counts\": " + num(s.Settle.Counts) + ", \"seconds\": " + num(s.Settle.Seconds)
             + ", \"sensor_stable\": " + jsonBool(s.Settle.SensorStable) + "}",
         false);
    line(4, "remarks", jsonText(s.Remarks), true);
    o += "  },\n  \"sensors\": [";
    for (int i = 0; i < s.Sensors.size(); ++i) {
        const SensorInfo &d = s.Sensors[i];
        o += QByteArray(i ? ",\n" : "\n") + "    {\"address\": " + num(d.Address) + ", \"serial\": " + jsonText(d.Serial)
             + ", \"firmware\": " + jsonText(d.Firmware) + ", \"speed\": " + num(d.Speed)
             + ", \"empty_freq\": " + num(d.EmptyFreq) + ", \"full_freq\": " + num(d.FullFreq)
             + ", \"freq_out_max\": " + num(d.FreqOutMax) + "}";
    }
    o += s.Sensors.isEmpty() ? "],\n" : "\n  ],\n";
    line(2, "started", jsonTime(s.Started), false);
    line(2, "updated", jsonTime(s.Updated), false);
    line(2, "finished", jsonBool(s.Finished), false);
    line(2, "written_to", jsonInts(s.WrittenTo), false);
    o += "  \"rows\": [";
    for (int i = 0; i < s.Rows.size(); ++i) {
        const Row &r = s.Rows[i];
        o += QByteArray(i ? ",\n" : "\n") + "    {\"volume\": " + jsonNumber(r.Volume) + ", \"values\": " + jsonInts(r.Values)
             + ", \"temperatures\": " + jsonInts(r.Temperatures) + ", \"time\": " + jsonTime(r.Time)
             + ", \"manual\": " + jsonBool(r.Manual) + "}";
    }
    o += s.Rows.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    return o;
}

// ---------------------------------------------------------------- reading the file

namespace {

// Generous bounds of a volume in litres and of a number of counts.
constexpr double kMaxLitres = 1e9;

// A refused field: thrown by the checks, caught where the file is read.
struct Refusal {
    QString field;  // empty: the whole file
    QString text;   // the whole message when `field` is empty, else what is wrong with it
};

[[noreturn]] void refuse(const QString &field, const QString &why) { throw Refusal{field, why}; }

QString join(const QString &path, const QString &key) { return path.isEmpty() ? key : path + QLatin1Char('.') + key; }
QString item(const QString &path, int i) { return path + QStringLiteral("[%1]").arg(i); }

// Every key of `o` is known and every known key is there: each field is written always.
void checkKeys(const QJsonObject &o, const QString &path, const QStringList &keys)
{
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        if (!keys.contains(it.key())) refuse(join(path, it.key()), msg_prof_unknown());
    for (const QString &k : keys)
        if (!o.contains(k)) refuse(join(path, k), msg_prof_missing());
}

qint64 integerValue(const QJsonValue &v, const QString &field, qint64 min, qint64 max)
{
    if (!v.isDouble() || std::floor(v.toDouble()) != v.toDouble() || std::abs(v.toDouble()) > 9.0e15)
        refuse(field, msg_prof_need_int());
    const qint64 n = qint64(v.toDouble());
    if (n < min || n > max) refuse(field, msg_prof_range().arg(min).arg(max));
    return n;
}

qint64 integer(const QJsonObject &o, const QString &path, const char *key, qint64 min, qint64 max)
{
    return integerValue(o.value(QLatin1String(key)), join(path, QLatin1String(key)), min, max);
}

// A number of litres: 0 or more.
double litres(const QJsonObject &o, const QString &path, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    const QString field = join(path, QLatin1String(key));
    if (!v.isDouble() || !std::isfinite(v.toDouble())) refuse(field, msg_tank_need_number());
    const double d = v.toDouble();
    if (d < 0 || d > kMaxLitres) refuse(field, msg_prof_range().arg(0).arg(qint64(kMaxLitres)));
    return d;
}

bool boolean(const QJsonObject &o, const QString &path, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isBool()) refuse(join(path, QLatin1String(key)), msg_prof_need_bool());
    return v.toBool();
}

QString text(const QJsonObject &o, const QString &path, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString()) refuse(join(path, QLatin1String(key)), msg_prof_need_text());
    return v.toString();
}

QJsonObject objectValue(const QJsonValue &v, const QString &field)
{
    if (!v.isObject()) refuse(field, msg_prof_need_object());
    return v.toObject();
}

QJsonArray list(const QJsonObject &o, const QString &path, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray()) refuse(join(path, QLatin1String(key)), msg_prof_need_list());
    return v.toArray();
}

// A time in ISO 8601 with its offset from UTC (a time without one would read as this
// computer's local time, whatever the computer that wrote it). Null when `nullable`.
QDateTime time(const QJsonObject &o, const QString &path, const char *key, bool nullable)
{
    const QJsonValue v = o.value(QLatin1String(key));
    const QString field = join(path, QLatin1String(key));
    if (nullable && v.isNull()) return QDateTime();
    if (!v.isString()) refuse(field, msg_tank_date_offset());
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid() || t.timeSpec() == Qt::LocalTime) refuse(field, msg_tank_date_offset());
    return t;
}

// One integer per sensor.
template <class T>
QVector<T> perSensor(const QJsonObject &o, const QString &path, const char *key, int sensors, qint64 min, qint64 max)
{
    const QJsonArray a = list(o, path, key);
    const QString field = join(path, QLatin1String(key));
    if (a.size() != sensors) refuse(field, msg_tank_per_sensor().arg(sensors));
    QVector<T> out;
    for (int i = 0; i < a.size(); ++i) out.append(T(integerValue(a[i], item(field, i), min, max)));
    return out;
}

Session parse(const QJsonObject &root)
{
    Session s;
    checkKeys(root, QString(),
              {"format", "version", "setup", "sensors", "started", "updated", "finished", "written_to", "rows"});

    const QString sp = QStringLiteral("setup");
    const QJsonObject setup = objectValue(root.value(sp), sp);
    checkKeys(setup, sp,
              {"number", "vehicle", "vin", "customer", "tank", "installer", "company", "nominal_volume", "equipment",
               "equipment_verified", "method", "portion", "start_volume", "value", "settle", "remarks"});
    s.Number = text(setup, sp, "number");
    s.Vehicle = text(setup, sp, "vehicle");
    s.Vin = text(setup, sp, "vin");
    s.Customer = text(setup, sp, "customer");
    s.TankName = text(setup, sp, "tank");
    s.Installer = text(setup, sp, "installer");
    s.Company = text(setup, sp, "company");
    s.NominalVolume = litres(setup, sp, "nominal_volume");
    s.Equipment = text(setup, sp, "equipment");
    s.EquipmentVerified = text(setup, sp, "equipment_verified");
    const QString method = setup.value(QLatin1String("method")).toString();
    if (method == QLatin1String("portions"))
        s.Method = Session::Mode::Portions;
    else if (method == QLatin1String("cumulative"))
        s.Method = Session::Mode::Cumulative;
    else
        refuse(QStringLiteral("setup.method"), msg_tank_method());
    s.Portion = litres(setup, sp, "portion");
    if (s.Method == Session::Mode::Portions && s.Portion <= 0) refuse(QStringLiteral("setup.portion"), msg_tank_need_positive());
    s.StartVolume = litres(setup, sp, "start_volume");
    const QString value = setup.value(QLatin1String("value")).toString();
    if (value != QLatin1String("N") && value != QLatin1String("F")) refuse(QStringLiteral("setup.value"), msg_tank_value_kind());
    s.ValueIsF = value == QLatin1String("F");
    const QString st = QStringLiteral("setup.settle");
    const QJsonObject settle = objectValue(setup.value(QLatin1String("settle")), st);
    checkKeys(settle, st, {"counts", "seconds", "sensor_stable"});
    s.Settle.Counts = int(integer(settle, st, "counts", 1, 65535));
    s.Settle.Seconds = int(integer(settle, st, "seconds", 1, 3600));
    s.Settle.SensorStable = boolean(settle, st, "sensor_stable");
    s.Remarks = text(setup, sp, "remarks");

    const QJsonArray sensors = list(root, QString(), "sensors");
    if (sensors.isEmpty() || sensors.size() > kMaxSensors) refuse(QStringLiteral("sensors"), msg_tank_sensor_count());
    for (int i = 0; i < sensors.size(); ++i) {
        const QString p = item(QStringLiteral("sensors"), i);
        const QJsonObject o = objectValue(sensors[i], p);
        checkKeys(o, p, {"address", "serial", "firmware", "speed", "empty_freq", "full_freq", "freq_out_max"});
        SensorInfo d;
        d.Address = int(integer(o, p, "address", 0, 255));
        for (int k = 0; k < i; ++k)
            if (s.Sensors[k].Address == d.Address) refuse(join(p, QStringLiteral("address")), msg_tank_same_address().arg(k + 1));
        d.Serial = text(o, p, "serial");
        d.Firmware = text(o, p, "firmware");
        d.Speed = int(integer(o, p, "speed", 0, 115200));
        if (BaudIndex(d.Speed) < 0) refuse(join(p, QStringLiteral("speed")), msg_prof_speed());
        d.EmptyFreq = quint32(integer(o, p, "empty_freq", 0, 0xFFFFFFFFll));
        d.FullFreq = quint32(integer(o, p, "full_freq", 0, 0xFFFFFFFFll));
        d.FreqOutMax = int(integer(o, p, "freq_out_max", 0, 65535));
        s.Sensors.append(d);
    }

    s.Started = time(root, QString(), "started", true);
    s.Updated = time(root, QString(), "updated", true);
    s.Finished = boolean(root, QString(), "finished");
    const QJsonArray written = list(root, QString(), "written_to");
    for (int i = 0; i < written.size(); ++i)
        s.WrittenTo.append(int(integerValue(written[i], item(QStringLiteral("written_to"), i), 0, 255)));

    const QJsonArray rows = list(root, QString(), "rows");
    const int n = s.Sensors.size();
    for (int i = 0; i < rows.size(); ++i) {
        const QString p = item(QStringLiteral("rows"), i);
        const QJsonObject o = objectValue(rows[i], p);
        checkKeys(o, p, {"volume", "values", "temperatures", "time", "manual"});
        Row r;
        r.Volume = litres(o, p, "volume");
        r.Values = perSensor<quint16>(o, p, "values", n, 0, 65535);
        r.Temperatures = perSensor<int>(o, p, "temperatures", n, -128, 127);
        r.Time = time(o, p, "time", false);
        r.Manual = boolean(o, p, "manual");
        s.Rows.append(r);
    }
    return s;
}

// The whole file read, or the refusal. The format and the version come first: a
// foreign or newer file is named as such, not by the first field this version does not
// know.
Session read(const QByteArray &data)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError) {
        const int at = std::clamp(err.offset, 0, int(data.size()));
        refuse(QString(), msg_tank_damaged().arg(data.left(at).count('\n') + 1).arg(at));
    }
    if (!doc.isObject()) refuse(QString(), msg_tank_foreign());
    // Qt keeps the last of two equal keys: a file that says a thing twice is refused,
    // whichever it meant.
    const QString twice = FirstDuplicateKey(data);
    if (!twice.isEmpty()) refuse(twice, msg_prof_twice());
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kFormat)) refuse(QString(), msg_tank_foreign());
    const qint64 version = integer(root, QString(), "version", 1, 1ll << 31);
    if (version > kFormatVersion) refuse(QString(), msg_tank_newer().arg(version).arg(kFormatVersion));
    return parse(root);
}

} // namespace

std::optional<Session> FromJson(const QByteArray &data, QString *error)
{
    try {
        Session s = read(data);
        if (error) error->clear();
        return s;
    } catch (const Refusal &r) {
        if (error) *error = r.field.isEmpty() ? r.text : msg_tank_field().arg(r.field, r.text);
        return std::nullopt;
    }
}

bool Save(const Session &s, const QString &path, QString *error)
{
    const QByteArray bytes = ToJson(s);
    try {
        read(bytes);  // what would not load back is not written
    } catch (const Refusal &r) {
        if (error) *error = msg_tank_not_saved().arg(r.field, r.text);
        return false;
    }
    const SaveOutcome saved = SaveFileBytes(path, bytes);
    if (error) *error = saved.Text;
    return saved.ok();
}

std::optional<Session> Load(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error) *error = why;
        return std::nullopt;
    };
    const QString tooBig = msg_tank_file_too_big().arg(kMaxFileBytes / (1024 * 1024));
    const QFileInfo info(path);
    if (info.isFile() && info.size() > kMaxFileBytes) return fail(tooBig);
    QFile f;
    UserFileError why;
    if (!OpenUserFile(f, path, &why)) return fail(msg_tank_file_unread().arg(why.Text));
    const QByteArray bytes = f.read(kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError) return fail(msg_tank_file_unread().arg(f.errorString()));
    if (bytes.size() > kMaxFileBytes) return fail(tooBig);  // it grew since it was looked at
    return FromJson(bytes, error);
}

// ---------------------------------------------------------------- the table

namespace {

struct Point {
    qint64 x;  // the sensor's value
    qint64 y;  // litres, rounded
};

// How far `p` lies from the straight line through `a` and `b` (by value). Between rows of
// one value the line is not a function: the farther of the two is taken.
double deviation(const Point &p, const Point &a, const Point &b)
{
    if (a.x == b.x) return double(std::max(std::abs(p.y - a.y), std::abs(p.y - b.y)));
    const double line = double(a.y) + double(b.y - a.y) * double(p.x - a.x) / double(b.x - a.x);
    return std::abs(double(p.y) - line);
}

} // namespace

Tarir::TableRows TableOf(const Session &s, int sensor, double *maxError)
{
    if (maxError) *maxError = 0;
    Tarir::TableRows out;
    if (sensor < 0 || sensor >= s.Sensors.size()) return out;
    QVector<Point> pts;
    for (const Row &r : s.Rows) {
        // A row without this sensor's value, or without a volume, has nothing to give.
        if (sensor >= r.Values.size() || !std::isfinite(r.Volume)) continue;
        pts.append({qint64(r.Values[sensor]), qint64(std::llround(r.Volume))});
    }
    const int n = pts.size();
    QVector<bool> kept(n, true);
    if (n > Tarir::kMaxRows) {
        QVector<int> prev(n), next(n);
        for (int i = 0; i < n; ++i) {
            prev[i] = i - 1;
            next[i] = i + 1;
        }
        constexpr double kKeep = std::numeric_limits<double>::infinity();
        // What dropping inner row i costs: the farthest of the rows between its two kept
        // neighbours from the line between them. A stretch that does not rise is kept.
        auto costOf = [&](int i) {
            const int a = prev[i], b = next[i];
            for (int k = a; k < b; ++k)
                if (pts[k + 1].x <= pts[k].x || pts[k + 1].y <= pts[k].y) return kKeep;
            double worst = 0;
            for (int k = a + 1; k < b; ++k) worst = std::max(worst, deviation(pts[k], pts[a], pts[b]));
            return worst;
        };
        QVector<double> cost(n, kKeep);
        for (int i = 1; i < n - 1; ++i) cost[i] = costOf(i);
        for (int left = n; left > Tarir::kMaxRows; --left) {
            int best = next[0];
            for (int i = next[0]; i < n - 1; i = next[i])
                if (cost[i] < cost[best]) best = i;
            kept[best] = false;
            next[prev[best]] = next[best];
            prev[next[best]] = prev[best];
            if (prev[best] > 0) cost[prev[best]] = costOf(prev[best]);
            if (next[best] < n - 1) cost[next[best]] = costOf(next[best]);
        }
        // The error of the table as kept, row by dropped row.
        double worst = 0;
        int a = 0;
        for (int k = 1; k < n; ++k) {
            if (kept[k]) {
                a = k;
                continue;
            }
            int b = k + 1;
            while (!kept[b]) ++b;  // the last row is always kept
            worst = std::max(worst, deviation(pts[k], pts[a], pts[b]));
        }
        if (maxError) *maxError = worst;
    }
    for (int i = 0; i < n; ++i)
        if (kept[i]) out.append({QString::number(pts[i].y), QString::number(pts[i].x)});
    return out;
}

// ---------------------------------------------------------------- the raw log

QByteArray RawLogHeader() { return QByteArray("time;address;level N;frequency F;temperature, \xC2\xB0" "C;stable"); }

QByteArray RawLogLine(const Session &s, const Sample &sample)
{
    if (sample.Sensor < 0 || sample.Sensor >= s.Sensors.size()) return QByteArray();
    const QByteArray time = sample.Time.isValid() ? isoTime(sample.Time).toLatin1() : QByteArray();
    return time + ';' + QByteArray::number(s.Sensors[sample.Sensor].Address) + ';' + QByteArray::number(sample.LevelN)
           + ';' + QByteArray::number(sample.FreqF) + ';' + QByteArray::number(sample.TemperatureC) + ';'
           + (sample.Stable ? '1' : '0');
}

QString RawLogPath(const QString &sessionPath)
{
    QString base = sessionPath;
    if (base.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) base.chop(5);
    return base + QStringLiteral(".samples.csv");
}

} // namespace TankSession
