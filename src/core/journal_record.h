// One record of the sensor's change journal, decoded: when it was made, by which PC,
// the kind of change and the kind's data bytes. Serves fls-cli's journal-record
// command and the configurator's Journal page; no widgets.
//
// The 16 bytes of a record: year - 2000, month, day, hour, minute, second, the PC
// identifier (4 bytes, high byte first), the change kind, then up to five data bytes.
// A day of 255 marks an erroneous record (an erased slot, all 0xFF, is one too).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

constexpr int kJournalRecordSize = 16;

struct JournalRecord {
    QByteArray Raw;      // the 16 bytes as the sensor sent them
    bool Empty = true;   // marked erroneous (day 255); the fields below are then unset
    int Year = 0;        // in full: 2000 + the stored byte
    int Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    quint32 PcId = 0;    // identifier of the PC that made the change
    quint8 Kind = 0;     // change record kind: chAddress, chParams, ...
    QByteArray Data;     // the kind's data bytes, JournalRecordDataBytes(Kind) of them

    QString DateText() const;   // "15.03.2019"
    QString IsoDate() const;    // "2019-03-15"
    QString TimeText() const;   // "10:20:30"
    QString PcIdText() const;   // "1A2B3C4D"
    QString DataHex() const;    // "21 05 0A 07 D0"
    // The date and time bytes make a real moment (no month 13, no 30 February, no
    // hour 25); false for a slot without a record.
    bool TimeValid() const;
};

// How many data bytes follow the kind byte of a change record (0 for a kind that carries none).
int JournalRecordDataBytes(quint8 kind);

// Decodes kJournalRecordSize bytes as read from the sensor.
JournalRecord DecodeJournalRecord(const quint8 *bytes);

// The fields of a record for machine-readable output, one shape for fls-cli's journal
// and journal-record: "error" (marked erroneous, or date and time bytes that make no
// real moment), "time" (ISO 8601, null for no real moment) and "text" (the report's
// description); a record not marked erroneous adds "pc_id", "type" (the change kind)
// and "params" (the five bytes after it, as numbers).
QJsonObject JournalRecordFields(const JournalRecord &r);

// The record in one line: "Ошибочная запись", as the report's line says, or
// "15.03.2019 10:20:30, ПК 1A2B3C4D, вид 7, данные 21 05 0A 07 D0".
QString JournalRecordText(const JournalRecord &r);
