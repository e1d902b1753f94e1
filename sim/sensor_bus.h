// The bus: every simulated sensor on the one line. Decides which sensors
// hear a request (address and speed), collects their answers and merges
// simultaneous answers into the garbage a real line would carry.
#pragma once

#include "sensor_model.h"

#include <QJsonObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace flssim {

// How an answer travels from the sensor to the PC's program.
enum class Delivery {
    Whole, // in one write after the latency
    Paced, // byte by byte at the wire rate
    Usb,   // as a USB serial adapter hands them on: at its latency ticks or in full bursts
    Split, // cut in two at a random place, with a gap between the pieces
};
const char *deliveryName(Delivery d);
bool deliveryFromName(const QString &name, Delivery *out);

struct DeliverySettings {
    static constexpr int kDefaultUsbLatencyMs = 16;
    static constexpr int kDefaultUsbBurst = 62;
    static constexpr int kDefaultSplitGapMs = 30;
    static constexpr qint64 kDefaultSplitSeed = 1;

    Delivery mode = Delivery::Whole;
    int usbLatencyMs = kDefaultUsbLatencyMs; // the adapter's free-running latency timer
    int usbBurst = kDefaultUsbBurst;         // bytes the adapter passes on without waiting for a tick
    int splitGapMs = kDefaultSplitGapMs;     // between the two pieces of a split answer
    qint64 splitSeed = kDefaultSplitSeed;    // of the places split answers are cut
};

struct BusOutcome {
    std::vector<uint8_t> answer; // empty: the line stays silent
    int latencyMs = 0;           // before the first answer byte
    int responders = 0;
    QString rxNote;              // about the request (why it was ignored)
    QString txNote;              // about the answer (faults, collision)
};

class SensorBus
{
public:
    static constexpr int kDefaultLatencyMs = 3;
    static constexpr int kDefaultLineSpeed = 19200;

    SensorBus();

    // {"latency_ms": 3, "line_speed": 19200, "delivery": "whole", "echo": false, "sensors": [ {...}, ... ]}
    // plus the delivery's own keys (applyLineKeys).
    bool load(const QJsonObject &config, QString *error);
    QJsonObject toJson() const;

    BusOutcome handleFrame(const std::vector<uint8_t> &frame, int lineSpeed);

    int latencyMs() const;
    int initialLineSpeed() const { return m_lineSpeed; }

    // The keys of the line's behaviour over the current settings, all or nothing:
    // "delivery", "pace" (true is "delivery": "paced"), "usb_latency_ms", "usb_burst",
    // "split_gap_ms", "split_seed", "echo". Other keys are an error.
    bool applyLineKeys(const QJsonObject &keys, QString *error);
    DeliverySettings delivery() const;
    void setDeliveryMode(Delivery mode);
    // Echo: every byte the PC sends comes straight back to it, as on a 2-wire line
    // whose adapter does not suppress its own transmission.
    bool echo() const { return m_echo; }
    void setEcho(bool on) { m_echo = on; }
    // The next n echoes come back with one byte altered (0 cancels).
    void corruptEchoes(int n) { m_corruptEchoes = n; }
    // True (and one fewer to go) if the echo about to be sent is to be altered.
    bool takeEchoCorruption();

    int sensorCount() const;

    // Runs fn on every sensor that `selector` names: an address ("7"),
    // "#N" for the N-th sensor of the configuration (from 0), or "*".
    // Fails when nothing matches. fn runs under the bus lock.
    bool forSensors(const QString &selector, const std::function<bool(Sensor &, double now, QString *error)> &fn,
                    QString *error);

    // Seconds on the bus clock (monotonic, 0 at construction).
    double now() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Sensor> m_sensors;
    int m_latencyMs = kDefaultLatencyMs;
    int m_lineSpeed = kDefaultLineSpeed;
    DeliverySettings m_delivery;
    std::atomic<bool> m_echo{false};
    std::atomic<int> m_corruptEchoes{0};
    std::chrono::steady_clock::time_point m_start;
};

// Merges answers that went out at the same time: the bytewise AND of the
// frames (a missing byte counts as 0xFF, the idle line level). If the
// result would still pass the CRC check, its last byte is inverted.
std::vector<uint8_t> collide(const std::vector<std::vector<uint8_t>> &answers);

} // namespace flssim
