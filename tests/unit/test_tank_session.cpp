// The tank calibration session without a window or a port: the settle detector on
// recorded series, the session file (its round trip and its refusals), the table a
// session gives the sensor (resampled to 128 rows) and its checksum, the raw log.
#include "log_lines.h"
#include "tank_session.h"
#include "tank_session_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <functional>

using namespace TankSession;
using State = SettleDetector::State;

namespace {

// A recorded series, one reading a second: from second `at` the level is `value`
// (plus `slope` counts per 100 s since `at`, plus the noise pattern of amplitude
// `noise`), with the sensor's flag `stable`; a value of -1 is no reading at all.
struct Step {
    int at;
    int value;
    bool stable;
    int noise = 0;  // 0, 1 or 4
    int slope = 0;
};
using Series = QVector<Step>;

// Deterministic noise: each ten seconds add up to 0, every value within ± the amplitude.
constexpr int kNoise1[10] = {0, 1, 0, -1, 1, -1, 0, 1, -1, 0};
constexpr int kNoise4[10] = {0, 4, -3, 2, -4, 1, 3, -1, -2, 0};

struct Reading {
    int value = -1;  // -1: none this second
    bool stable = false;
};

Reading readingAt(const Series &series, int second)
{
    const Step *step = nullptr;
    for (const Step &s : series)
        if (s.at <= second) step = &s;
    if (!step || step->value < 0) return {};
    int v = step->value + step->slope * (second - step->at) / 100;
    if (step->noise == 1) v += kNoise1[second % 10];
    if (step->noise == 4) v += kNoise4[second % 10];
    return {v, step->stable};
}

const QDateTime kStart(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::OffsetFromUTC, 3 * 3600);

// What a detector did over a series: the first second it left Resting and the first
// second it was Settled (-1: never), with the value then.
struct Outcome {
    int leftRest = -1;
    int settledAt = -1;
    int value = -1;
};

Outcome feed(SettleDetector &d, const Series &series, int end, int restartAt = -1)
{
    Outcome o;
    for (int s = 0; s <= end; ++s) {
        if (s == restartAt) d.Restart();
        const Reading r = readingAt(series, s);
        if (r.value < 0) continue;
        // Ticks of a real timer are not exactly a second apart.
        d.Feed(kStart.addMSecs(s * 1000 + (s % 3) * 7), quint16(r.value), r.stable);
        if (o.leftRest < 0 && d.state() != State::Resting) o.leftRest = s;
        if (d.state() == State::Settled) {
            o.settledAt = s;
            o.value = d.SettledValue();
            return o;
        }
    }
    return o;
}

Session sampleSession()
{
    Session s;
    s.Number = QStringLiteral("ТС-2026/031");
    s.Vehicle = QStringLiteral("Седельный тягач \"Север\"");
    s.Vin = QStringLiteral("XTC54115R12345678");
    s.Customer = QStringLiteral("ООО «Перевозки»");
    s.TankName = QStringLiteral("левый, 600 л");
    s.Installer = QStringLiteral("Иванов И. И.");
    s.Company = QStringLiteral("Сервис\\Центр");
    s.NominalVolume = 600;
    s.Equipment = QStringLiteral("Мерник М2Р-10");
    s.EquipmentVerified = QStringLiteral("2025-11-20");
    s.Method = Session::Mode::Portions;
    s.Portion = 12.5;
    s.StartVolume = 3.2;
    s.ValueIsF = false;
    s.Settle = SettleRule{5, 30, false};
    SensorInfo a;
    a.Address = 3;
    a.Serial = QStringLiteral("000001001");
    a.Firmware = QStringLiteral("1.4.27");
    a.Speed = 19200;
    a.EmptyFreq = 95000;
    a.FullFreq = 88128;
    a.FreqOutMax = 1200;
    SensorInfo b = a;
    b.Address = 5;
    b.Serial = QStringLiteral("000001002");
    b.Speed = 38400;
    s.Sensors = {a, b};
    s.Remarks = QStringLiteral("строка 1\nстрока 2\t«кавычки»");
    s.Started = kStart.addMSecs(123);
    s.Updated = kStart.addSecs(3600).addMSecs(999);
    s.Finished = true;
    s.WrittenTo = {3, 5};
    const QDateTime utc(QDate(2026, 3, 1), QTime(7, 30, 0, 5), Qt::UTC);
    s.Rows = {
        {3.2, {31, 40}, {-3, -2}, kStart.addMSecs(60'001), false},
        {15.7, {150, 162}, {-2, -2}, utc, false},
        {28.2, {271, 285}, {0, 1}, QDateTime(QDate(2026, 3, 1), QTime(10, 40, 0, 777), Qt::OffsetFromUTC, -4 * 3600 - 1800),
         true},
    };
    return s;
}

void compareSessions(const Session &a, const Session &b)
{
    QCOMPARE(a.Number, b.Number);
    QCOMPARE(a.Vehicle, b.Vehicle);
    QCOMPARE(a.Vin, b.Vin);
    QCOMPARE(a.Customer, b.Customer);
    QCOMPARE(a.TankName, b.TankName);
    QCOMPARE(a.Installer, b.Installer);
    QCOMPARE(a.Company, b.Company);
    QCOMPARE(a.NominalVolume, b.NominalVolume);
    QCOMPARE(a.Equipment, b.Equipment);
    QCOMPARE(a.EquipmentVerified, b.EquipmentVerified);
    QCOMPARE(a.Method, b.Method);
    QCOMPARE(a.Portion, b.Portion);
    QCOMPARE(a.StartVolume, b.StartVolume);
    QCOMPARE(a.ValueIsF, b.ValueIsF);
    QCOMPARE(a.Settle.Counts, b.Settle.Counts);
    QCOMPARE(a.Settle.Seconds, b.Settle.Seconds);
    QCOMPARE(a.Settle.SensorStable, b.Settle.SensorStable);
    QCOMPARE(a.Sensors.size(), b.Sensors.size());
    for (int i = 0; i < a.Sensors.size(); ++i) {
        const SensorInfo &x = a.Sensors[i], &y = b.Sensors[i];
        QCOMPARE(x.Address, y.Address);
        QCOMPARE(x.Serial, y.Serial);
        QCOMPARE(x.Firmware, y.Firmware);
        QCOMPARE(x.Speed, y.Speed);
        QCOMPARE(x.EmptyFreq, y.EmptyFreq);
        QCOMPARE(x.FullFreq, y.FullFreq);
        QCOMPARE(x.FreqOutMax, y.FreqOutMax);
    }
    QCOMPARE(a.Remarks, b.Remarks);
    QCOMPARE(a.Started, b.Started);
    QCOMPARE(a.Updated, b.Updated);
    QCOMPARE(a.Finished, b.Finished);
    QCOMPARE(a.WrittenTo, b.WrittenTo);
    QCOMPARE(a.Rows.size(), b.Rows.size());
    for (int i = 0; i < a.Rows.size(); ++i) {
        const Row &x = a.Rows[i], &y = b.Rows[i];
        QCOMPARE(x.Volume, y.Volume);
        QCOMPARE(x.Values, y.Values);
        QCOMPARE(x.Temperatures, y.Temperatures);
        QCOMPARE(x.Time.toMSecsSinceEpoch(), y.Time.toMSecsSinceEpoch());
        QCOMPARE(x.Time.offsetFromUtc(), y.Time.offsetFromUtc());
        QCOMPARE(x.Manual, y.Manual);
    }
}

using Edit = std::function<void(QJsonObject &)>;

// Sets a value by a path of keys and indexes ("rows", 1, "values"); a path ending in a
// key of no value removes it.
Edit put(const QVariantList &path, const QJsonValue &v)
{
    return [=](QJsonObject &root) {
        std::function<QJsonValue(const QJsonValue &, int)> at = [&](const QJsonValue &node, int k) -> QJsonValue {
            if (k == path.size()) return v;
            if (path[k].typeId() == QMetaType::Int) {
                QJsonArray a = node.toArray();
                a[path[k].toInt()] = at(a[path[k].toInt()], k + 1);
                return a;
            }
            QJsonObject o = node.toObject();
            const QString key = path[k].toString();
            if (k + 1 == path.size() && v.isUndefined())
                o.remove(key);
            else
                o[key] = at(o[key], k + 1);
            return o;
        };
        root = at(root, 0).toObject();
    };
}

// The rows of a session with one sensor.
Session oneSensor(const QVector<QPair<double, int>> &rows)
{
    Session s;
    s.Sensors = {SensorInfo{}};
    for (const auto &r : rows) s.Rows.append({r.first, {quint16(r.second)}, {20}, kStart, false});
    return s;
}

// The volume a table gives at `value`, on the line between the rows around it (values
// must rise).
double interpolate(const Tarir::TableRows &t, int value)
{
    for (int i = 1; i < t.size(); ++i) {
        const double x0 = t[i - 1].Value.toDouble(), x1 = t[i].Value.toDouble();
        if (value <= x1) {
            const double y0 = t[i - 1].Volume.toDouble(), y1 = t[i].Volume.toDouble();
            return y0 + (y1 - y0) * (value - x0) / (x1 - x0);
        }
    }
    return t.last().Volume.toDouble();
}

// The largest difference between the full table's volumes and what `kept` gives at
// their values.
double errorOf(const Tarir::TableRows &full, const Tarir::TableRows &kept)
{
    double worst = 0;
    for (const Tarir::TableRow &r : full)
        worst = std::max(worst, std::abs(r.Volume.toDouble() - interpolate(kept, r.Value.toInt())));
    return worst;
}

} // namespace

Q_DECLARE_METATYPE(Series)
Q_DECLARE_METATYPE(Edit)

class TestTankSession : public QObject {
    Q_OBJECT

private slots:
    // Recorded series through the rule of ± 4 counts and 20 s: when the detector leaves
    // rest, when it settles and on what. `restOn`: the row it rests on when the series
    // begins (-1: none yet, the first row is to come).
    void settleSeries_data()
    {
        QTest::addColumn<Series>("series");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("sensorStable");
        QTest::addColumn<int>("restOn");
        QTest::addColumn<int>("restartAt");
        QTest::addColumn<int>("leftRest");
        QTest::addColumn<int>("settledAt");
        QTest::addColumn<int>("value");

        // The first row: the level at the start, once it stands still.
        QTest::newRow("the first row: the level at the start") << Series{{0, 1000, true, 1}} << 60 << true << -1 << -1 << 0 << 20 << 1000;
        QTest::newRow("the first row after the foam of a pour at the start")
            << Series{{0, 1020, false}, {3, 1008, false}, {5, 1000, true, 1}} << 60 << true << -1 << -1 << 0 << 25 << 1000;
        QTest::newRow("noise of ± 4 at rest: no pour") << Series{{0, 1000, true, 4}} << 200 << true << 1000 << -1 << -1 << -1 << -1;
        // 45 counts up over 300 s, a pour of its own more than ten times over; then a
        // real pour is still seen, on the drifted base.
        QTest::newRow("slow drift, then a pour")
            << Series{{0, 1000, true, 1, 15}, {300, 1100, false}, {303, 1200, true, 1}} << 360 << true << 1000 << -1 << 300 << 323
            << 1200;
        // The countdown starts on the first reading inside the band and runs 20 s.
        QTest::newRow("clean pour")
            << Series{{0, 1000, true, 1}, {30, 1040, false}, {31, 1090, false}, {32, 1130, false}, {33, 1148, false}, {34, 1150, true, 1}}
            << 90 << true << 1000 << -1 << 30 << 53 << 1150;
        QTest::newRow("a second pour during the countdown")
            << Series{{0, 1000, true, 1}, {30, 1150, true, 1}, {40, 1230, false}, {41, 1290, false}, {42, 1300, true, 1}} << 100
            << true << 1000 << -1 << 30 << 62 << 1300;
        QTest::newRow("the sensor's flag off until 75 s")
            << Series{{0, 1000, true, 1}, {30, 1150, false, 1}, {75, 1150, true, 1}} << 100 << true << 1000 << -1 << 30 << 75 << 1150;
        QTest::newRow("the same without the sensor's flag in the rule")
            << Series{{0, 1000, true, 1}, {30, 1150, false, 1}, {75, 1150, true, 1}} << 100 << false << 1000 << -1 << 30 << 50 << 1150;
        QTest::newRow("a splash that falls back: no row")
            << Series{{0, 1000, true, 1}, {30, 1030, false}, {31, 1012, false}, {32, 1000, true, 1}} << 120 << true << 1000 << -1 << 30
            << -1 << -1;
        QTest::newRow("readings missing for 10 s: the countdown starts over")
            << Series{{0, 1000, true, 1}, {30, 1150, true, 1}, {40, -1, false}, {50, 1150, true, 1}} << 100 << true << 1000 << -1 << 30
            << 70 << 1150;
        QTest::newRow("Restart() at 40 s: the countdown starts over")
            << Series{{0, 1000, true, 1}, {30, 1150, true, 1}} << 100 << true << 1000 << 40 << 30 << 60 << 1150;
    }

    void settleSeries()
    {
        QFETCH(Series, series);
        QFETCH(int, end);
        QFETCH(bool, sensorStable);
        QFETCH(int, restOn);
        QFETCH(int, restartAt);
        QFETCH(int, leftRest);
        QFETCH(int, settledAt);
        QFETCH(int, value);
        SettleDetector d(SettleRule{4, 20, sensorStable});
        if (restOn >= 0) d.RestOn(quint16(restOn));
        const Outcome o = feed(d, series, end, restartAt);
        QCOMPARE(o.leftRest, leftRest);
        QCOMPARE(o.settledAt, settledAt);
        QCOMPARE(o.value, value);
        if (settledAt < 0) {
            // Resting at the level it came to, however long it was watched.
            QCOMPARE(d.state(), State::Resting);
            QVERIFY2(std::abs(int(*d.Base()) - readingAt(series, end).value) <= 4, qPrintable(QString::number(*d.Base())));
        }
    }

    // What the countdown reports on its way, and the detector around its rows: the first
    // row taken at the start, the next after a pour, the level that moves on while
    // Settled.
    void countdownReportsAndRows()
    {
        SettleDetector d;  // the default rule
        const Series series{{0, 1000, true, 1}, {30, 1040, false}, {31, 1090, false}, {32, 1130, false}, {33, 1148, false},
                            {34, 1150, true, 1}};
        auto at = [&](int s) {
            const Reading r = readingAt(series, s);
            d.Feed(kStart.addSecs(s), quint16(r.value), r.stable);
        };
        QCOMPARE(d.state(), State::Settling);
        QCOMPARE(d.SecondsLeft(), 20.0);
        for (int s = 0; s < 20; ++s) at(s);
        QCOMPARE(d.state(), State::Settling);
        QCOMPARE(d.SecondsLeft(), 1.0);
        at(20);
        QCOMPARE(d.state(), State::Settled);
        QCOMPARE(d.SettledValue(), quint16(1000));
        d.RestOn(d.SettledValue());  // the first row, at StartVolume
        for (int s = 21; s <= 29; ++s) at(s);
        QCOMPARE(d.state(), State::Resting);
        QCOMPARE(d.SecondsLeft(), 0.0);
        for (int s = 30; s <= 43; ++s) at(s);
        QCOMPARE(d.state(), State::Settling);
        QCOMPARE(d.SecondsLeft(), 10.0);  // counting since 33
        QCOMPARE(d.Spread(), 3);          // 1148 .. 1151
        QVERIFY(!d.WaitsForSensor());
        for (int s = 44; s <= 53; ++s) at(s);
        QCOMPARE(d.state(), State::Settled);
        QCOMPARE(d.SecondsLeft(), 0.0);
        const quint16 row = d.SettledValue();
        QCOMPARE(row, quint16(1150));
        // Still settled a while on; then a reading without the flag waits for it, one
        // outside the band starts over from it.
        at(54);
        QCOMPARE(d.state(), State::Settled);
        d.Feed(kStart.addSecs(55), 1150, false);
        QCOMPARE(d.state(), State::Settling);
        QVERIFY(d.WaitsForSensor());
        d.Feed(kStart.addSecs(56), 1151, true);
        QCOMPARE(d.state(), State::Settled);
        d.Feed(kStart.addSecs(57), 1160, true);
        QCOMPARE(d.state(), State::Settling);
        QCOMPARE(d.SecondsLeft(), 20.0);
        // A reading from before is ignored.
        d.Feed(kStart.addSecs(50), 1150, true);
        QCOMPARE(d.Spread(), 0);
        d.RestOn(row);
        QCOMPARE(d.state(), State::Resting);
        QCOMPARE(d.Base(), std::optional<quint16>(row));
        // The sensor's flag counts for the first row too.
        SettleDetector unflagged;
        for (int s = 0; s <= 30; ++s) unflagged.Feed(kStart.addSecs(s), 1000, false);
        QCOMPARE(unflagged.state(), State::Settling);
        QVERIFY(unflagged.WaitsForSensor());
    }

    // Two sensors in one tank: each detector on its own series gives its own value; the
    // caller takes a row once both are settled (the first one stays Settled meanwhile).
    void twoSensors()
    {
        const Series one{{0, 1000, true, 1}, {30, 1040, false}, {31, 1090, false}, {32, 1130, false}, {33, 1148, false}, {34, 1150, true, 1}};
        const Series two{{0, 2010, false}, {2, 2000, true, 1}, {30, 2050, false}, {36, 2102, true, 1}};
        SettleDetector d1, d2;
        QVector<int> rowsAt;
        QVector<QPair<quint16, quint16>> rows;
        int firstSettled = -1;
        for (int s = 0; s <= 90; ++s) {
            const Reading a = readingAt(one, s), b = readingAt(two, s);
            d1.Feed(kStart.addSecs(s), quint16(a.value), a.stable);
            d2.Feed(kStart.addSecs(s), quint16(b.value), b.stable);
            if (!rows.isEmpty() && firstSettled < 0 && (d1.state() == State::Settled || d2.state() == State::Settled))
                firstSettled = s;
            if (d1.state() == State::Settled && d2.state() == State::Settled) {
                rowsAt.append(s);
                rows.append({d1.SettledValue(), d2.SettledValue()});
                d1.RestOn(d1.SettledValue());
                d2.RestOn(d2.SettledValue());
            }
        }
        QCOMPARE(rowsAt, (QVector<int>{22, 56}));  // the second sensor's start settles from 2 s
        QCOMPARE(firstSettled, 53);
        const QVector<QPair<quint16, quint16>> expected{{1000, 2000}, {1150, 2102}};
        QCOMPARE(rows, expected);
    }

    void nextVolume()
    {
        Session s;
        s.StartVolume = 20;
        s.Portion = 12.5;
        QCOMPARE(s.NextVolume(), 20.0);
        s.Rows = {{20, {30}, {20}, kStart, false}, {32.5, {90}, {20}, kStart, false}};
        QCOMPARE(s.NextVolume(), 45.0);
        s.Method = Session::Mode::Cumulative;
        QCOMPARE(s.NextVolume(), 32.5);
        s.Rows.clear();
        QCOMPARE(s.NextVolume(), 20.0);
    }

    // A session written and read back is the same session, and written again the same
    // bytes; through Save and Load as well. Times keep their milliseconds and offsets.
    void fileRoundTrip()
    {
        Session s = sampleSession();
        const QByteArray json = ToJson(s);
        QString error;
        const std::optional<Session> back = FromJson(json, &error);
        QVERIFY2(back, qPrintable(error));
        compareSessions(*back, s);
        QCOMPARE(ToJson(*back), json);
        const QJsonObject root = QJsonDocument::fromJson(json).object();
        QCOMPARE(root["format"].toString(), QStringLiteral("fls-tank-session"));
        QCOMPARE(root["version"].toInt(), 1);
        QCOMPARE(root["started"].toString(), QStringLiteral("2026-03-01T10:00:00.123+03:00"));

        // Times of this computer's own zone, a session not yet started, cumulative, F.
        s.Started = QDateTime();
        s.Updated = QDateTime::currentDateTime();
        s.Method = Session::Mode::Cumulative;
        s.ValueIsF = true;
        s.Rows[0].Time = QDateTime(QDate(2026, 7, 1), QTime(12, 0, 0, 42), Qt::LocalTime);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tank.json"));
        QVERIFY2(Save(s, path, &error), qPrintable(error));
        const std::optional<Session> loaded = Load(path, &error);
        QVERIFY2(loaded, qPrintable(error));
        compareSessions(*loaded, s);
        QVERIFY(!loaded->Started.isValid());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray onDisk = f.readAll();
        QCOMPARE(ToJson(*loaded), onDisk);
        QVERIFY(Save(*loaded, path, &error));  // a resumed session written again
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), onDisk);
    }

    // Every refusal names the field (or says what the file is), and nothing is taken.
    void fileRefusals_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("field");  // empty: the file as a whole
        QTest::addColumn<QString>("says");

        const QJsonObject sensor = QJsonDocument::fromJson(ToJson(sampleSession())).object()["sensors"].toArray()[0].toObject();
        QTest::newRow("another format") << put({"format"}, "fls-profile") << "" << "fls-tank-session";
        QTest::newRow("version 2") << put({"version"}, 2) << "" << "версии 2";
        QTest::newRow("version as text") << put({"version"}, "1") << "version" << "нужно целое число";
        QTest::newRow("portion as text") << put({"setup", "portion"}, "12.5") << "setup.portion" << "нужно число";
        QTest::newRow("portion of 0 litres") << put({"setup", "portion"}, 0) << "setup.portion" << "больше 0";
        QTest::newRow("unknown method") << put({"setup", "method"}, "litres") << "setup.method" << "cumulative";
        QTest::newRow("value neither N nor F") << put({"setup", "value"}, "n") << "setup.value" << "\"F\"";
        QTest::newRow("settle seconds 0") << put({"setup", "settle", "seconds"}, 0) << "setup.settle.seconds" << "1..3600";
        QTest::newRow("tank missing") << put({"setup", "tank"}, QJsonValue::Undefined) << "setup.tank" << "отсутствует";
        QTest::newRow("remarks as a number") << put({"setup", "remarks"}, 1) << "setup.remarks" << "нужна строка";
        QTest::newRow("three sensors") << put({"sensors"}, QJsonArray{sensor, sensor, sensor}) << "sensors" << "один или два";
        QTest::newRow("no sensor") << put({"sensors"}, QJsonArray{}) << "sensors" << "один или два";
        QTest::newRow("two sensors at one address") << put({"sensors", 1, "address"}, 3) << "sensors[1].address" << "датчика 1";
        QTest::newRow("a speed the sensor has not") << put({"sensors", 0, "speed"}, 14400) << "sensors[0].speed" << "115200";
        QTest::newRow("a row with one value of two") << put({"rows", 1, "values"}, QJsonArray{150}) << "rows[1].values" << "датчиков: 2";
        QTest::newRow("a row with three temperatures")
            << put({"rows", 0, "temperatures"}, QJsonArray{1, 2, 3}) << "rows[0].temperatures" << "датчиков: 2";
        QTest::newRow("a value beyond 16 bits") << put({"rows", 2, "values", 1}, 70000) << "rows[2].values[1]" << "0..65535";
        QTest::newRow("a value as text") << put({"rows", 2, "values", 0}, "271") << "rows[2].values[0]" << "нужно целое число";
        QTest::newRow("a negative volume") << put({"rows", 0, "volume"}, -1) << "rows[0].volume" << "вне диапазона";
        QTest::newRow("a row time without its offset")
            << put({"rows", 0, "time"}, "2026-03-01T10:01:00.001") << "rows[0].time" << "смещением";
        QTest::newRow("a row without time") << put({"rows", 0, "time"}, QJsonValue::Null) << "rows[0].time" << "ISO 8601";
        QTest::newRow("manual as text") << put({"rows", 2, "manual"}, "yes") << "rows[2].manual" << "true";
        QTest::newRow("an unknown key in a row") << put({"rows", 1, "note"}, "x") << "rows[1].note" << "неизвестное поле";
        QTest::newRow("started not a date") << put({"started"}, "yesterday") << "started" << "ISO 8601";
        QTest::newRow("rows as an object") << put({"rows"}, QJsonObject{}) << "rows" << "нужен список";
        QTest::newRow("written_to of an address beyond 255") << put({"written_to", 0}, 256) << "written_to[0]" << "0..255";
    }

    void fileRefusals()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, field);
        QFETCH(QString, says);
        QJsonObject root = QJsonDocument::fromJson(ToJson(sampleSession())).object();
        QString error;
        QVERIFY(FromJson(QJsonDocument(root).toJson(), &error));  // the file before the edit is taken
        edit(root);
        QVERIFY(!FromJson(QJsonDocument(root).toJson(), &error));
        if (!field.isEmpty()) QVERIFY2(error.contains(QStringLiteral("поле ") + field + QStringLiteral(":")), qPrintable(error));
        QVERIFY2(error.contains(says), qPrintable(error));
    }

    // What is no session file at all: damaged JSON by its line, JSON that is no object,
    // a key given twice.
    void notASessionFile()
    {
        const QByteArray good = ToJson(sampleSession());
        QString error;
        const QByteArray cut = good.left(good.indexOf("\"rows\"") + 20);  // in the first row
        QVERIFY(!FromJson(cut, &error));
        QVERIFY2(error.contains(QStringLiteral("ошибка JSON в строке %1").arg(cut.count('\n') + 1)), qPrintable(error));
        QVERIFY(!FromJson(QByteArray(), &error));
        QVERIFY2(error.contains(QStringLiteral("ошибка JSON")), qPrintable(error));
        QVERIFY(!FromJson("[1, 2]", &error));
        QVERIFY2(error.contains(QStringLiteral("не файл сеанса тарировки")), qPrintable(error));
        QByteArray twice = good;
        twice.replace("\"finished\": true,", "\"finished\": true, \"finished\": false,");
        QVERIFY(!FromJson(twice, &error));
        QVERIFY2(error.contains(QStringLiteral("поле finished: задано дважды")), qPrintable(error));
    }

    // Save writes nothing that would not load back; Load takes regular files of a sane
    // size only, and returns at once for a FIFO.
    void saveAndLoadRefusals()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tank.json"));
        QString error;
        QVERIFY(Save(sampleSession(), path, &error));
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        Session bad = sampleSession();
        bad.Rows[1].Values.removeLast();
        QVERIFY(!Save(bad, path, &error));
        QVERIFY2(error.contains(QStringLiteral("не сохранен")) && error.contains(QStringLiteral("rows[1].values")), qPrintable(error));
        bad = sampleSession();
        bad.Rows[0].Volume = std::nan("");
        QVERIFY(!Save(bad, path, &error));
        QVERIFY2(error.contains(QStringLiteral("rows[0].volume")), qPrintable(error));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);

        const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!Load(fifo, &error));  // returns at once: nothing writes to the FIFO
        QVERIFY2(error.contains(QStringLiteral("не обычный файл")), qPrintable(error));
        QVERIFY(!Load(dir.filePath(QStringLiteral("none.json")), &error));
        QVERIFY2(error.contains(QStringLiteral("Не удалось прочитать")), qPrintable(error));
        const QString big = dir.filePath(QStringLiteral("big.json"));
        QFile b(big);
        QVERIFY(b.open(QIODevice::WriteOnly));
        QVERIFY(b.resize(kMaxFileBytes + 1));
        b.close();
        QVERIFY(!Load(big, &error));
        QVERIFY2(error.contains(QStringLiteral("слишком большой")), qPrintable(error));
    }

    // A long run resampled to 128 rows: the first and the last kept, every row one of the
    // run's, the error said being the error of the table kept, and no worse than taking
    // every n-th row; a straight line loses nothing.
    void tableResampled_data()
    {
        QTest::addColumn<bool>("straight");
        QTest::newRow("a curved tank") << false;
        QTest::newRow("a straight tank") << true;
    }

    void tableResampled()
    {
        QFETCH(bool, straight);
        QVector<QPair<double, int>> rows;
        for (int i = 0; i < 300; ++i)
            rows.append({straight ? 5.0 * i : 10.0 * i + 300 * std::sin(M_PI * i / 299), 30 + 13 * i});
        const Session s = oneSensor(rows);
        double maxError = -1;
        const Tarir::TableRows full = [&] {
            Tarir::TableRows t;
            for (const auto &r : rows) t.append({QString::number(std::llround(r.first)), QString::number(r.second)});
            return t;
        }();
        const Tarir::TableRows t = TableOf(s, 0, &maxError);
        QCOMPARE(t.size(), Tarir::kMaxRows);
        QCOMPARE(t.first(), full.first());
        QCOMPARE(t.last(), full.last());
        int k = 0;
        for (const Tarir::TableRow &r : t) {
            while (k < full.size() && !(full[k] == r)) ++k;
            QVERIFY2(k < full.size(), qPrintable(r.Volume + ";" + r.Value));
        }
        QVERIFY(Tarir::CheckRows(t, nullptr).ok());
        QCOMPARE(maxError, errorOf(full, t));
        if (straight) {
            QCOMPARE(maxError, 0.0);
            return;
        }
        Tarir::TableRows everyNth;
        for (int i = 0; i < Tarir::kMaxRows; ++i) everyNth.append(full[int(std::lround(i * 299.0 / (Tarir::kMaxRows - 1)))]);
        QVERIFY(maxError > 0);
        QVERIFY2(maxError <= errorOf(full, everyNth), qPrintable(QString::number(maxError)));
        QVERIFY2(maxError < 2, qPrintable(QString::number(maxError)));
    }

    // Up to 128 rows the table is the run's, volumes rounded; rows that do not rise stay
    // for the table's checks to name, in a long run too.
    void tableKeepsFaults()
    {
        double maxError = -1;
        Session s = oneSensor({{0, 30}, {12.5, 150}, {24.4, 270}, {36.6, 270}, {50, 400}});
        const Tarir::TableRows t = TableOf(s, 0, &maxError);
        QCOMPARE(maxError, 0.0);
        const Tarir::TableRows expected{{"0", "30"}, {"13", "150"}, {"24", "270"}, {"37", "270"}, {"50", "400"}};
        QCOMPARE(t, expected);
        Tarir::TableCheck check = Tarir::CheckRows(t, nullptr);
        QCOMPARE(check.Kind, Tarir::TableCheck::Order);
        QCOMPARE(check.Row, 4);

        QVector<QPair<double, int>> rows;
        for (int i = 0; i < 300; ++i) rows.append({5.0 * i, 30 + 10 * i});
        rows[150].second = rows[149].second;  // the level did not rise for this pour
        check = Tarir::CheckRows(TableOf(oneSensor(rows), 0, &maxError), nullptr);
        QCOMPARE(check.Kind, Tarir::TableCheck::Order);
        QCOMPARE(check.Col, 2);

        QVERIFY(TableOf(s, 1).isEmpty());  // no such sensor
    }

    // CRC-32 of zlib over the table's CSV (the values by zlib.crc32), whatever blanks or
    // leading zeros the cells were typed with; any changed cell changes it.
    void tableChecksum()
    {
        const Tarir::TableRows table{{"0", "30"}, {"50", "400"}, {"100", "900"}};
        QCOMPARE(Tarir::TableChecksum(table), 0xED762C0Eu);
        QCOMPARE(Tarir::TableChecksum({{"5", "31"}}), 0x886C0A2Eu);
        QCOMPARE(Tarir::TableChecksum({}), 0u);
        const Tarir::TableRows typed{{" 0", "30 "}, {"\t50", " 0400"}, {"100 ", "900"}};
        QCOMPARE(Tarir::TableChecksum(typed), Tarir::TableChecksum(table));
        Tarir::TableRows changed = table;
        changed[1].Value = QStringLiteral("401");
        QVERIFY(Tarir::TableChecksum(changed) != Tarir::TableChecksum(table));
        QCOMPARE(Tarir::ChecksumText(0xCBF43926u), QStringLiteral("CBF43926"));
        QCOMPARE(Tarir::ChecksumText(0x0000ABCDu), QStringLiteral("0000ABCD"));
    }

    // The raw log: one line a reading with the sensor's address, ended with CR LF by the
    // appender, beside the session file.
    void rawLog()
    {
        const Session s = sampleSession();
        Sample a{kStart.addMSecs(250), 0, 1234, 567, -3, true};
        Sample b{kStart.addMSecs(1250), 1, 2000, 1001, 21, false};
        QCOMPARE(RawLogLine(s, a), QByteArray("2026-03-01T10:00:00.250+03:00;3;1234;567;-3;1"));
        QCOMPARE(RawLogLine(s, b), QByteArray("2026-03-01T10:00:01.250+03:00;5;2000;1001;21;0"));
        QVERIFY(RawLogLine(s, Sample{kStart, 2}).isEmpty());
        QCOMPARE(RawLogHeader().split(';').size(), RawLogLine(s, a).split(';').size());
        QCOMPARE(QString::fromUtf8(RawLogHeader()), QStringLiteral("time;address;level N;frequency F;temperature, °C;stable"));

        QTemporaryDir dir;
        const QString path = RawLogPath(dir.filePath(QStringLiteral("tank.json")));
        QCOMPARE(path, dir.filePath(QStringLiteral("tank.samples.csv")));
        LogLines::LogAppender log;
        QVERIFY(log.Open(path));
        for (const QByteArray &line : {RawLogHeader(), RawLogLine(s, a), RawLogLine(s, b)}) QVERIFY(log.WriteLine(QString::fromUtf8(line)));
        log.Close();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), RawLogHeader() + "\r\n" + RawLogLine(s, a) + "\r\n" + RawLogLine(s, b) + "\r\n");

        QCOMPARE(RawLogPath(QStringLiteral("/a/Tank.JSON")), QStringLiteral("/a/Tank.samples.csv"));
        QCOMPARE(RawLogPath(QStringLiteral("/a/tank")), QStringLiteral("/a/tank.samples.csv"));
        QCOMPARE(RawLogPath(QStringLiteral("/a/tank.json.bak")), QStringLiteral("/a/tank.json.bak.samples.csv"));
    }

    // The runner: rows by themselves at the typed litres (cumulative), by hand only from
    // readings of now and only above the last row, undo in the file too.
    void runnerRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.json"));
        Session s;
        s.Sensors = {SensorInfo{}};
        s.Method = Session::Mode::Cumulative;
        s.Settle = SettleRule{2, 3, true};
        s.Started = kStart;
        Runner run(s, path);
        int second = 0;
        auto feed = [&](quint16 n, std::optional<double> typed = {}) {
            Sample x{kStart.addSecs(second++), 0, n, quint16(n / 2), 20, true};
            return run.Feed({x}, typed);
        };
        for (int i = 0; i < 5 && run.session().Rows.isEmpty(); ++i) feed(500);
        QCOMPARE(run.session().Rows.size(), 1);
        QCOMPARE(run.session().Rows[0].Volume, s.StartVolume);
        // Settled after a pour, but no litres typed: the row waits for them.
        bool waited = false;
        for (int i = 0; i < 6; ++i) waited = feed(800).waitingVolume || waited;
        QVERIFY(waited);
        QCOMPARE(run.session().Rows.size(), 1);
        QVERIFY(feed(800, 12.5).rowTaken);
        QCOMPARE(run.session().Rows[1].Volume, 12.5);
        QCOMPARE(run.session().Rows[1].Values, (QVector<quint16>{800}));

        QString why, error;
        QVERIFY(!run.TakeByHand(20, &why, &error));  // the level has not risen
        feed(900);
        QVERIFY(!run.TakeByHand(12, &why, &error));  // fewer litres than the last row
        run.Restart();                                // a gap: no reading of now
        QVERIFY(!run.TakeByHand(20, &why, &error));
        feed(900);
        QVERIFY2(run.TakeByHand(20, &why, &error), qPrintable(why));
        QVERIFY(error.isEmpty());
        QCOMPARE(Load(path, &why)->Rows.size(), 3);
        QVERIFY(Load(path, &why)->Rows.last().Manual);
        QVERIFY(run.Undo(&error));
        QCOMPARE(Load(path, &why)->Rows.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTankSession)
#include "test_tank_session.moc"
