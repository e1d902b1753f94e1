#include "main/sensor_history.h"

#include "UDUTCmd.h"

#include "controls/image_list.h"
#include "main/UMain.h"

#include <QCoreApplication>
#include <QLabel>

bool RecordSensorEvent(Records::Kind kind, const QJsonObject &details, const QString &vehicle, const QString &tank,
                       const TDUT *dut)
{
    const TDUT *sensor = dut ? dut : DUT;
    if (!sensor) return false;
    // An event of no known sensor (its serial number not read since it was connected)
    // would be nobody's history, or another sensor's: it is not recorded, and that is said.
    // A firmware update is the exception: a sensor in its bootloader gives no serial
    // number, and the update is still kept (under 0, as fls-cli keeps it).
    const QString why = sensor->SerialNumber == 0 && kind != Records::Kind::Firmware
                            ? QCoreApplication::translate("Records", "серийный номер датчика не прочитан, событие не записано")
                            : Records::Record(*sensor, kind, details, vehicle, tank);
    if (why.isEmpty()) return true;
    if (FMain) {
        // The result stays on the line (with its icon); the note goes under it.
        const QString note = QCoreApplication::translate("Records", "История: %1").arg(why);
        const QString shown = FMain->LbStatusBar->text();
        const int kind = FMain->StatusIcon() == Pictures::StatusSuccess ? skSuccess : skInfo;
        FMain->StatMsg(kind, shown.isEmpty() ? note : shown + QLatin1Char('\n') + note);
    }
    return false;
}

QJsonObject ConnectionDetails(const TDUT &dut)
{
    QJsonObject o = Records::ConnectDetails(dut);
    o.insert(QStringLiteral("pull_up"), dut.FreqPullUp);
    return o;
}

QJsonObject GeneralSettingsOf(const TDUT &dut)
{
    return {{QStringLiteral("baud"), dut.Baud},
            {QStringLiteral("out_mode"), int(dut.OutMode)},
            {QStringLiteral("out_interval"), dut.OutInterval},
            {QStringLiteral("filter_sec"), dut.FilterSec},
            {QStringLiteral("freq_out_max"), dut.FreqOutMax},
            {QStringLiteral("pull_up"), dut.FreqPullUp}};
}

QJsonObject ChangedFields(const QJsonObject &before, const QJsonObject &after)
{
    QJsonObject was, now;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) == it.value()) continue;
        was.insert(it.key(), before.value(it.key()));
        now.insert(it.key(), it.value());
    }
    return Records::ChangeDetails(was, now);
}
