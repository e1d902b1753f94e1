// One simulated fuel level sensor: its whole state and its side of every
// command. The model knows nothing about the line; the bus hands it request
// frames that are addressed to it and arrived at its speed. The state, its
// JSON form and the checks every request passes are in sensor_model.cpp;
// the commands themselves, by group, in sensor_live.cpp,
// sensor_calibration.cpp, sensor_table.cpp, sensor_journal.cpp,
// sensor_service.cpp and sensor_bootloader.cpp.
#pragma once

#include "fault.h"
#include "value_script.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flssim {

using Bytes4 = std::array<uint8_t, 4>;

struct Firmware {
    int major = 1;
    int minor = 2;
    int build = 300;
    int year = 2019;
    int month = 3;
    int day = 15;

    // Day in bits 0..4, month in bits 5..8, year - 2000 from bit 9 on.
    uint16_t packedDate() const { return uint16_t(((year - 2000) << 9) | (month << 5) | day); }
};

struct TarirLine {
    uint16_t volume = 0xFFFF;
    uint16_t value = 0xFFFF;
};

using JournalSlot = std::array<uint8_t, 16>;

struct SensorState {
    QString name;
    int address = 1;
    int speed = 19200;
    int latencyMs = -1; // -1: the bus latency

    Bytes4 password{{'0', '0', '0', '0'}};
    Bytes4 masterPassword{{'9', '9', '9', '9'}};
    Bytes4 factoryPassword{{'0', '0', '0', '0'}};
    std::array<uint8_t, 3> rebootCode{{0x52, 0x53, 0x54}};

    uint32_t serialNumber = 210000123;
    Firmware firmware;

    int outputMode = 0;
    int outputInterval = 0;
    int filterSeconds = 10;
    int freqOutMax = 2000;
    bool freqPullUp = false;
    bool useTarirTable = false;
    int avgDelta = 1000;
    int dacVdd = 5000;
    int dacVMax = 4500;
    int dacVMin = 500;
    bool bootMode = false;

    // Live readings. A script, when present, overrides the fixed value.
    double level = 528;
    std::optional<ValueScript> levelScript;
    double levelScriptStart = 0;
    double temperature = 25;
    std::optional<ValueScript> temperatureScript;
    double temperatureScriptStart = 0;
    std::optional<uint32_t> freqF;   // unset: derived from the level
    std::optional<uint32_t> rawFreq; // unset: derived from the level and the calibration
    bool stable = true;

    // Calibration. Full tank gives the lower raw frequency.
    int calibState = 3;
    uint32_t emptyFreq = 95000;
    uint32_t fullFreq = 88128;
    int calibError = 0;
    int calibForceError = 0;     // non-zero: every calibration is refused with this code
    uint32_t calibMinDelta = 1000;

    std::array<TarirLine, 128> tarir{};
    int tarirCount = 0;

    std::array<JournalSlot, 256> journal{};
    int journalNext = 0;
    int powerOnCount = 1;
    int changeCount = 0;
    uint32_t workTime = 0;       // tenths of an hour at workTimeStart
    bool workTimeRuns = true;
    double workTimeStart = 0;

    // Bootloader.
    std::vector<uint8_t> image;
    int blocksReceived = 0;
    int maxBlocks = 1024;
    int updatesCompleted = 0;
    std::optional<Firmware> firmwareAfterUpdate;
    QString imageFile;

    std::vector<Fault> faults;
    QJsonObject factory; // settings restored by a factory reset

    // Not part of the configuration.
    bool unlocked = false;
    quint64 requests = 0;
    quint64 answers = 0;

    SensorState();
};

struct SensorReply {
    std::vector<uint8_t> answer; // whole frame; empty: no answer
    QString note;                // for the frame log
    int extraDelayMs = 0;        // late-answer fault
};

class Sensor
{
public:
    Sensor() = default;
    explicit Sensor(const SensorState &s) : m_state(s) {}

    // Reads a sensor object of the configuration (or a part of one for the
    // control channel's `set`). All or nothing: on error nothing changes.
    bool apply(const QJsonObject &o, double now, QString *error);
    QJsonObject toJson(double now) const;

    // A request frame (with its CRC) that reached this sensor.
    SensorReply handle(const std::vector<uint8_t> &frame, double now);

    // Current live values.
    int levelAt(double now) const;
    int temperatureAt(double now) const;
    uint32_t freqFAt(double now) const;
    uint32_t rawFreqAt(double now) const;
    uint32_t workTimeAt(double now) const;

    SensorState &state() { return m_state; }
    const SensorState &state() const { return m_state; }

    // Adds a fault; a fault with the same command and kind is replaced.
    void addFault(const Fault &f);

private:
    // A request that passed the boot mode, fault and password checks, as
    // the command groups see it.
    struct Request {
        uint8_t code;
        const uint8_t *data; // request data: after the command code, before the CRC
        size_t dataSize;
        double now;
    };

    std::vector<uint8_t> answerFrame(uint8_t code, const std::vector<uint8_t> &data) const;
    // A status answer: one data byte.
    std::vector<uint8_t> statusFrame(uint8_t code, uint8_t status) const;
    std::vector<uint8_t> refusal(uint8_t code, uint8_t status) const;
    // Hands the request to the command group that knows its code.
    SensorReply execute(const std::vector<uint8_t> &frame, double now);

    // The command groups. Each carries out the commands of its group into
    // `r` and returns false, touching nothing, for any other code. A new
    // command goes into the group of its kind; a new group also goes into
    // the list in execute().
    bool executeLive(const Request &q, SensorReply &r);        // sensor_live.cpp: readings, identity, parameters
    bool executeCalibration(const Request &q, SensorReply &r); // sensor_calibration.cpp
    bool executeTable(const Request &q, SensorReply &r);       // sensor_table.cpp: the tarir table
    bool executeJournal(const Request &q, SensorReply &r);     // sensor_journal.cpp
    bool executeService(const Request &q, SensorReply &r);     // sensor_service.cpp: passwords, resets, DAC, serial
    bool executeBootloader(const Request &q, SensorReply &r);  // sensor_bootloader.cpp

    // Error code (0: none) for setting one calibration point; sensor_calibration.cpp.
    int calibrationError(bool settingEmpty, uint32_t freq) const;
    // Applies the `factory` settings over the current ones (factory reset).
    bool applyFactorySettings(double now, QString *error);

    SensorState m_state;
};

// Speed code of the port speed command: speed / 9600.
int speedFromCode(int code);

} // namespace flssim
