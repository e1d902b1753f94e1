#pragma once
// Defaults of the sensor side that are settings, not literals: the text the settings
// password box starts with. They live in the program's settings file (see
// AppSettings::settingsFile()), section "Sensor":
//   InitialPassword=0000   four ASCII characters
#include <QString>

namespace SensorDefaults {

// The initial text of the password box; "0000" when unset or not four ASCII characters.
QString InitialPassword();

}  // namespace SensorDefaults
