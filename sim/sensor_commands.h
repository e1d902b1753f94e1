// What the files of the sensor model share: the status bytes a refusal
// carries, the size of the tarir table and the byte pickers the answers are
// built with. Used by sensor_model.cpp and the command groups (sensor_live,
// sensor_calibration, sensor_table, sensor_journal, sensor_service,
// sensor_bootloader); nothing outside the sensor model includes it.
#pragma once

#include <cstdint>

namespace flssim {

// Status bytes the sensor sends when it says no.
constexpr uint8_t kRefused = 1;
constexpr uint8_t kNotInBootMode = 2;
constexpr uint8_t kBadArgument = 3;
// Calibration error code for a refusal that has no calibration reason.
constexpr uint8_t kCalibOtherError = 0xFF;

constexpr int kTarirLines = 128;

// Bytes of a value: lo is bits 0..7, mid 8..15, hi3 16..23, hi4 24..31.
inline uint8_t lo(uint32_t v) { return uint8_t(v & 0xFF); }
inline uint8_t mid(uint32_t v) { return uint8_t((v >> 8) & 0xFF); }
inline uint8_t hi3(uint32_t v) { return uint8_t((v >> 16) & 0xFF); }
inline uint8_t hi4(uint32_t v) { return uint8_t((v >> 24) & 0xFF); }

} // namespace flssim
