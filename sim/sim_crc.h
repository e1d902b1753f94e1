// Checksums used on the sensor's wire and for received firmware images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flssim {

// CRC-8 of the frames: reflected polynomial 0x8C (x^8 + x^5 + x^4 + 1),
// initial value 0, no final XOR.
uint8_t crc8(const uint8_t *data, size_t len);
inline uint8_t crc8(const std::vector<uint8_t> &v) { return crc8(v.data(), v.size()); }

// CRC-16 with polynomial 0xA001 (reflected 0x8005), initial value 0xFFFF,
// no final XOR. The bootloader reports it over the image it received.
uint16_t crc16Modbus(const uint8_t *data, size_t len);

} // namespace flssim
