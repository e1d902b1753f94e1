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

    // {"latency_ms": 3, "line_speed": 19200, "pace": false, "sensors": [ {...}, ... ]}
    bool load(const QJsonObject &config, QString *error);
    QJsonObject toJson() const;

    BusOutcome handleFrame(const std::vector<uint8_t> &frame, int lineSpeed);

    int latencyMs() const;
    int initialLineSpeed() const { return m_lineSpeed; }
    // Paced: the answer bytes go out one at a time at the wire rate; otherwise the
    // whole answer in one write after the latency.
    bool paced() const { return m_paced; }
    void setPaced(bool on) { m_paced = on; }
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
    std::atomic<bool> m_paced{false};
    std::chrono::steady_clock::time_point m_start;
};

// Merges answers that went out at the same time: the bytewise AND of the
// frames (a missing byte counts as 0xFF, the idle line level). If the
// result would still pass the CRC check, its last byte is inverted.
std::vector<uint8_t> collide(const std::vector<std::vector<uint8_t>> &answers);

} // namespace flssim
