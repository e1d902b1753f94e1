/*
 * Each call reads the current settings afresh; nothing is cached or checked here.
 */
#include "main/sensor_defaults.h"

#include "fls_settings.h"

namespace SensorDefaults {

QString InitialPassword() { return FlsSettings::current().initialPassword(); }

QString FactoryPassword() { return FlsSettings::current().factoryPassword(); }

}  // namespace SensorDefaults
