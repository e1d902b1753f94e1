// The window's side of the service history: an operation on the sensor that succeeded
// as a whole leaves its event (records_recorder.h). A failure to record does not touch
// the operation's result: it is added under the result on the status line.
#pragma once

#include "records_recorder.h"

class TDUT;

// Records one event of `dut` (the connected sensor when null); false when nothing was
// recorded, and the status line then says why ("История: ...").
bool RecordSensorEvent(Records::Kind kind, const QJsonObject &details = {}, const QString &vehicle = {},
                       const QString &tank = {}, const TDUT *dut = nullptr);

// What a connection records: the identity and the settings of `dut` as read (the
// pull-up switch included).
QJsonObject ConnectionDetails(const TDUT &dut);

// The settings the General page writes, as `dut` holds them: speed, output mode,
// interval, filtering, the frequency output's maximum, the pull-up.
QJsonObject GeneralSettingsOf(const TDUT &dut);
// {"before": ..., "after": ...} of the fields whose values differ.
QJsonObject ChangedFields(const QJsonObject &before, const QJsonObject &after);
