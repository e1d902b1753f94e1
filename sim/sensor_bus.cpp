/*
 * Keeps the simulated sensors that share one line, plus the line settings that decide how their
 * answers reach the PC. handleFrame picks the sensors that match a request's address and speed,
 * lets each one handle it and folds their replies into a single outcome. Sensors and line settings
 * are guarded by one mutex, while the echo flag and the corruption counter are atomics that can be
 * read without it. Configuration is parsed into local values first and stored only once all of it
 * is valid.
 */
#include "sensor_bus.h"

#include "json_util.h"
#include "sim_crc.h"
#include "wire_commands.h"

#include <QJsonArray>

#include <algorithm>

namespace flssim {

namespace {

// Shared by load, which adds its own keys, and applyLineKeys, which accepts just these. A key
// added here must also be read in readLineKeys, or it would be accepted without effect.
const QStringList kLineKeys{"delivery", "pace", "usb_latency_ms", "usb_burst", "split_gap_ms", "split_seed", "echo"};
constexpr qint64 kMaxUsbLatencyMs = 1000;
constexpr qint64 kMaxUsbBurst = 4096;
constexpr qint64 kMaxSplitGapMs = 60000;
constexpr qint64 kMaxSplitSeed = (qint64(1) << 53) - 1; // a JSON number holds it exactly

struct DeliveryNameEntry {
    Delivery mode;
    const char *name;
};
// Used for both directions of the name lookup, so a new mode needs an entry here; without one,
// deliveryName reports it as "whole".
constexpr DeliveryNameEntry kDeliveryNames[] = {
    {Delivery::Whole, "whole"}, {Delivery::Paced, "paced"}, {Delivery::Usb, "usb"}, {Delivery::Split, "split"}};

// The line keys of `o` over *d and *echo; both are left alone on an error.
bool readLineKeys(const QJsonObject &o, DeliverySettings *d, bool *echo, QString *error)
{
    // Work goes on in copies because applyLineKeys passes a pointer to the live settings; an error
    // halfway must not leave them partly changed.
    DeliverySettings out = *d;
    bool echoOut = *echo;
    const bool hasDelivery = o.contains("delivery");
    if (hasDelivery && !deliveryFromName(o.value("delivery").toString(), &out.mode)) {
        *error = QStringLiteral("'delivery' must be whole, paced, usb or split");
        return false;
    }
    if (o.contains("pace")) {
        bool pace = false;
        if (!readBool(o, "pace", &pace, error))
            return false;
        // {"delivery": "usb", "pace": true} is an error, while {"delivery": "usb", "pace": false}
        // is accepted and stays usb.
        if (pace && hasDelivery && out.mode != Delivery::Paced) {
            *error = QStringLiteral("'pace': true contradicts 'delivery': \"%1\"").arg(deliveryName(out.mode));
            return false;
        }
        // Without a "delivery" key, false only turns paced back into whole; a current usb or split
        // mode is kept.
        if (pace)
            out.mode = Delivery::Paced;
        else if (!hasDelivery && out.mode == Delivery::Paced)
            out.mode = Delivery::Whole;
    }
    qint64 v = 0;
    const struct {
        const char *key;
        qint64 min, max;
        int *field;
    } ints[] = {{"usb_latency_ms", 1, kMaxUsbLatencyMs, &out.usbLatencyMs},
                {"usb_burst", 1, kMaxUsbBurst, &out.usbBurst},
                {"split_gap_ms", 0, kMaxSplitGapMs, &out.splitGapMs}};
    for (const auto &i : ints) {
        if (!o.contains(i.key))
            continue;
        if (!readInt(o, i.key, i.min, i.max, &v, error))
            return false;
        *i.field = int(v);
    }
    if (o.contains("split_seed")) {
        // Read apart from the table above because the seed is a qint64 and does not fit the
        // table's int fields.
        if (!readInt(o, "split_seed", 0, kMaxSplitSeed, &v, error))
            return false;
        out.splitSeed = v;
    }
    if (o.contains("echo") && !readBool(o, "echo", &echoOut, error))
        return false;
    *d = out;
    *echo = echoOut;
    return true;
}

} // namespace

const char *deliveryName(Delivery d)
{
    for (const auto &e : kDeliveryNames)
        if (e.mode == d)
            return e.name;
    return "whole";
}

// The comparison is case-sensitive, and *out stays untouched when no name matches.
bool deliveryFromName(const QString &name, Delivery *out)
{
    for (const auto &e : kDeliveryNames)
        if (name == QLatin1String(e.name)) {
            *out = e.mode;
            return true;
        }
    return false;
}

SensorBus::SensorBus() : m_start(std::chrono::steady_clock::now()) {}

// m_start is set once in the constructor, so no lock is needed here, and methods that already hold
// the mutex can call this.
double SensorBus::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

// Keys that are absent get their defaults, not the current values, unlike in applyLineKeys. A
// failed load leaves the running bus as it was.
bool SensorBus::load(const QJsonObject &config, QString *error)
{
    if (!checkKeys(config, QStringList{"latency_ms", "line_speed", "sensors", "stats"} + kLineKeys,
                   "the bus configuration", error))
        return false;
    int latency = kDefaultLatencyMs;
    int lineSpeed = kDefaultLineSpeed;
    DeliverySettings delivery;
    bool echo = false;
    qint64 v = 0;
    if (config.contains("latency_ms")) {
        if (!readInt(config, "latency_ms", 0, 60000, &v, error))
            return false;
        latency = int(v);
    }
    if (config.contains("line_speed")) {
        if (!jsonInt(config.value("line_speed"), 0, 4000000, &v)
            || (v != 9600 && v != 19200 && v != 38400 && v != 57600 && v != 115200)) {
            *error = QStringLiteral("'line_speed' must be 9600, 19200, 38400, 57600 or 115200");
            return false;
        }
        lineSpeed = int(v);
    }
    if (!readLineKeys(config, &delivery, &echo, error))
        return false;
    const QJsonArray arr = config.value("sensors").toArray();
    if (!config.value("sensors").isArray() || arr.isEmpty()) {
        *error = QStringLiteral("'sensors' must be a non-empty array");
        return false;
    }
    std::vector<Sensor> sensors;
    // One time for the whole configuration, so scripts of different sensors start together.
    const double t = now();
    for (int i = 0; i < arr.size(); ++i) {
        Sensor s;
        if (!arr.at(i).isObject()) {
            *error = QStringLiteral("sensor %1 is not an object").arg(i);
            return false;
        }
        // The index in the error counts from 0, like the "#N" selector of forSensors.
        if (!s.apply(arr.at(i).toObject(), t, error)) {
            *error = QStringLiteral("sensor %1: %2").arg(i).arg(*error);
            return false;
        }
        sensors.push_back(std::move(s));
    }
    // Parsing is done by now, so the lock is held just for the exchange and requests are not kept
    // waiting by a long configuration.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sensors = std::move(sensors);
    m_latencyMs = latency;
    m_lineSpeed = lineSpeed;
    m_delivery = delivery;
    m_echo = echo;
    return true;
}

bool SensorBus::applyLineKeys(const QJsonObject &keys, QString *error)
{
    if (!checkKeys(keys, kLineKeys, "the line settings", error))
        return false;
    // The lock spans reading the old settings and storing the new ones, so a setDeliveryMode from
    // another thread cannot get lost in between.
    std::lock_guard<std::mutex> lock(m_mutex);
    bool echo = m_echo;
    if (!readLineKeys(keys, &m_delivery, &echo, error))
        return false;
    m_echo = echo;
    return true;
}

DeliverySettings SensorBus::delivery() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delivery;
}

// The other settings stay, so returning to usb or split later finds its previous latency, burst,
// gap and seed.
void SensorBus::setDeliveryMode(Delivery mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delivery.mode = mode;
}

bool SensorBus::takeEchoCorruption()
{
    int n = m_corruptEchoes.load();
    // A failed exchange reloads n and the loop tries again, so two callers cannot use up the same
    // corruption. With the counter at 2, the exchange stores 1 while n keeps 2, and the result is
    // true; at 0 nothing is written.
    while (n > 0 && !m_corruptEchoes.compare_exchange_weak(n, n - 1)) {
    }
    return n > 0;
}

QJsonObject SensorBus::toJson() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const double t = now();
    QJsonArray sensors;
    for (const Sensor &s : m_sensors)
        sensors.append(s.toJson(t));
    // "pace" is derived from the mode, so the pair never trips the contradiction check when the
    // dump is loaded again. The seed passes through a double without loss thanks to its upper
    // limit.
    return QJsonObject{{"latency_ms", m_latencyMs},
                       {"line_speed", m_lineSpeed},
                       {"delivery", deliveryName(m_delivery.mode)},
                       {"pace", m_delivery.mode == Delivery::Paced},
                       {"usb_latency_ms", m_delivery.usbLatencyMs},
                       {"usb_burst", m_delivery.usbBurst},
                       {"split_gap_ms", m_delivery.splitGapMs},
                       {"split_seed", double(m_delivery.splitSeed)},
                       {"echo", m_echo.load()},
                       {"sensors", sensors}};
}

int SensorBus::latencyMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_latencyMs;
}

int SensorBus::sensorCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_sensors.size());
}

// The mutex is not recursive, so fn must not call bus methods that lock it. The first fn that
// fails ends the run, and sensors already handled keep their changes.
bool SensorBus::forSensors(const QString &selector, const std::function<bool(Sensor &, double, QString *)> &fn,
                           QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const double t = now();
    // Pointers into m_sensors stay valid because load cannot replace the vector while the lock is
    // held.
    std::vector<Sensor *> chosen;
    if (selector == "*") {
        for (Sensor &s : m_sensors)
            chosen.push_back(&s);
    } else if (selector.startsWith('#')) {
        bool ok = false;
        // "#1" picks the second sensor; "#x" or an index past the end picks none and ends in the
        // error below.
        const int i = selector.mid(1).toInt(&ok);
        if (ok && i >= 0 && i < int(m_sensors.size()))
            chosen.push_back(&m_sensors[size_t(i)]);
    } else {
        qint64 addr = 0;
        if (jsonInt(selector, 0, 255, &addr))
            for (Sensor &s : m_sensors)
                if (s.state().address == addr)
                    chosen.push_back(&s);
    }
    if (chosen.empty()) {
        *error = QStringLiteral("no sensor '%1'").arg(selector);
        return false;
    }
    for (Sensor *s : chosen)
        if (!fn(*s, t, error))
            return false;
    return true;
}

std::vector<uint8_t> collide(const std::vector<std::vector<uint8_t>> &answers)
{
    size_t len = 0;
    for (const auto &a : answers)
        len = std::max(len, a.size());
    // 0xFF leaves the other operand of an AND unchanged, so the tail of the longest answer
    // survives as it is. Overlapping bytes 0xF0 and 0x3C become 0x30.
    std::vector<uint8_t> out(len, 0xFF);
    for (const auto &a : answers)
        for (size_t i = 0; i < a.size(); ++i)
            out[i] &= a[i];
    // Identical answers AND to themselves and would still be a valid frame; inverting the CRC byte
    // makes sure that a collision is seen as damage.
    if (len >= 2 && crc8(out.data(), len - 1) == out.back())
        out.back() ^= 0xFF;
    return out;
}

// The frame must be complete: the address is read at index 1 here and the command at index 2 in
// Sensor::handle. lineSpeed is the speed the request was sent at.
BusOutcome SensorBus::handleFrame(const std::vector<uint8_t> &frame, int lineSpeed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    BusOutcome out;
    const uint8_t addr = frame[1];
    const double t = now();

    std::vector<Sensor *> targets;
    bool addressedElsewhere = false;
    for (Sensor &s : m_sensors) {
        const bool addressed = addr == kBroadcastAddress || s.state().address == addr;
        if (!addressed)
            continue;
        // All targets are chosen before any of them handles the frame. A sensor at another speed
        // never sees the request, so its counters and password permission do not change.
        if (s.state().speed == lineSpeed)
            targets.push_back(&s);
        else
            addressedElsewhere = true;
    }
    if (targets.empty()) {
        out.rxNote = addressedElsewhere ? QStringLiteral("ignored: wrong speed") : QStringLiteral("ignored: not addressed");
        return out;
    }

    std::vector<std::vector<uint8_t>> answers;
    QStringList rxNotes, txNotes;
    int latency = 0;
    for (Sensor *s : targets) {
        // Taken before handle(), since an address write changes it there while the answer still
        // carries the old one.
        const int addrBefore = s->state().address;
        SensorReply r = s->handle(frame, t);
        const QString who = targets.size() > 1 ? QStringLiteral("[%1] ").arg(addrBefore) : QString();
        // The note of a silent sensor explains the request and goes to rxNote; with an answer it
        // belongs to txNote.
        if (r.answer.empty()) {
            rxNotes << who + (r.note.isEmpty() ? QStringLiteral("no answer") : r.note);
            continue;
        }
        if (!r.note.isEmpty())
            txNotes << who + r.note;
        // A negative sensor latency means the bus value applies, while 0 is a real setting. With a
        // bus latency of 3, no own value and 50 ms of fault delay, the result is 53. Several
        // answers leave as one, after the slowest.
        const int sensorLatency = s->state().latencyMs >= 0 ? s->state().latencyMs : m_latencyMs;
        latency = std::max(latency, sensorLatency + r.extraDelayMs);
        answers.push_back(std::move(r.answer));
    }
    out.responders = int(answers.size());
    out.latencyMs = latency;
    if (answers.size() == 1) {
        out.answer = std::move(answers.front());
    } else if (answers.size() > 1) {
        out.answer = collide(answers);
        txNotes.prepend(QStringLiteral("collision of %1 answers").arg(answers.size()));
    }
    out.rxNote = rxNotes.join("; ");
    out.txNote = txNotes.join("; ");
    return out;
}

} // namespace flssim
