// The tank level as a share of the sensor's range.
#pragma once
#include <QtGlobal>

// Level codes run from kLevelMinN (empty) to kLevelMaxN (full).
constexpr int kLevelMinN = 30;
constexpr int kLevelMaxN = 4095;

// (N - 30) / 4065 * 100, rounded to the nearest integer (an exact half goes to the
// even neighbour), held as a signed 16-bit value and clamped to 0..100.
qint16 LevelPercent(quint16 levelN);
