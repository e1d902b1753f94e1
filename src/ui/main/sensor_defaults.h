#pragma once
// Defaults of the sensor side that are settings, not literals. They live in the
// program's settings file (FlsSettings in src/core; see AppSettings::settingsFile()),
// section "Sensor":
//   InitialPassword=0000   four ASCII characters
//   FactoryPassword=0000   four digits
#include <QString>

namespace SensorDefaults {

// The initial text of the password box; "0000" when unset or not four ASCII characters.
QString InitialPassword();

// The user password a sensor has from the factory; "0000" when unset or not four digits.
QString FactoryPassword();

}  // namespace SensorDefaults
