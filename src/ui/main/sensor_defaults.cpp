#include "main/sensor_defaults.h"

#include "app_settings.h"

#include <QSettings>

namespace SensorDefaults {

QString InitialPassword()
{
    const QString fallback = QStringLiteral("0000");
    QSettings ini(AppSettings::settingsFile(), QSettings::IniFormat);
    const QString v = ini.value(QStringLiteral("Sensor/InitialPassword"), fallback).toString();
    if (v.size() != 4) return fallback;
    for (QChar c : v)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return fallback;
    return v;
}

}  // namespace SensorDefaults
