// Decoding of the sensor's journal records for the command-line tool and the Journal page.
#include "journal_record.h"

#include "journal_report.h"

#include "UDUTCmd.h"
#include "uresstr.h"

#include <QDate>
#include <QJsonArray>
#include <QTime>

namespace {

// Pads to at least two digits and never cuts: 5 gives "05", 255 gives "255".
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

// The largest count, 5, fills the record exactly: 11 bytes up to and including the kind, plus 5,
// make 16. A larger count would make DecodeJournalRecord() cut Data short.
int JournalRecordDataBytes(quint8 kind)
{
    switch (kind) {
    case chAddress:
    case chPullUp:
    case chUseTarir: return 1;
    case chParams:
    case chDac:
    case chCalibFreq: return 5;
    default: return 0;
    }
}

// `b` must point to at least kJournalRecordSize readable bytes. They are copied into Raw, so the
// record does not depend on the caller's buffer afterwards.
JournalRecord DecodeJournalRecord(const quint8 *b)
{
    JournalRecord r;
    r.Raw = QByteArray(reinterpret_cast<const char *>(b), kJournalRecordSize);
    r.Empty = b[2] == 255;
    if (r.Empty) return r;
    r.Year = 2000 + b[0];
    r.Month = b[1];
    r.Day = b[2];
    r.Hour = b[3];
    r.Minute = b[4];
    r.Second = b[5];
    // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would
    // run into the sign bit. 1A 2B 3C 4D gives 0x1A2B3C4D.
    r.PcId = (quint32(b[6]) << 24) | (quint32(b[7]) << 16) | (quint32(b[8]) << 8) | quint32(b[9]);
    r.Kind = b[10];
    r.Data = r.Raw.mid(11, JournalRecordDataBytes(r.Kind));
    return r;
}

QString JournalRecord::DateText() const
{
    return twoDigits(Day) + QLatin1Char('.') + twoDigits(Month) + QLatin1Char('.') + QString::number(Year);
}

QString JournalRecord::IsoDate() const
{
    return QString::number(Year) + QLatin1Char('-') + twoDigits(Month) + QLatin1Char('-') + twoDigits(Day);
}

QString JournalRecord::TimeText() const
{
    return twoDigits(Hour) + QLatin1Char(':') + twoDigits(Minute) + QLatin1Char(':') + twoDigits(Second);
}

// Eight digits with leading zeros: 0x2B becomes "0000002B".
QString JournalRecord::PcIdText() const { return QStringLiteral("%1").arg(PcId, 8, 16, QLatin1Char('0')).toUpper(); }

bool JournalRecord::TimeValid() const
{
    // Decoding does not check ranges, so it happens here. Sixteen zero bytes are not Empty, as the
    // day is 0 and not 255, but month 0 makes the date invalid.
    return !Empty && QDate::isValid(Year, Month, Day) && QTime::isValid(Hour, Minute, Second);
}

QString JournalRecord::DataHex() const { return QString::fromLatin1(Data.toHex(' ').toUpper()); }

QJsonObject JournalRecordFields(const JournalRecord &r)
{
    // Both keys hang on TimeValid(), so "time" is null exactly when "error" is true. A record with
    // month 13 still goes on to give its identifier, type and parameters.
    QJsonObject o{{QStringLiteral("error"), !r.TimeValid()},
                  {QStringLiteral("time"), r.TimeValid() ? QJsonValue(r.IsoDate() + QLatin1Char('T') + r.TimeText())
                                                         : QJsonValue(QJsonValue::Null)}};
    if (r.Empty) {
        o.insert(QStringLiteral("text"), msg_mfsc_log_err_rec());  // as the report's line has it
        return o;
    }
    QJsonArray params;
    // Taken from Raw, not Data, so all five bytes appear whatever the kind uses. The quint8 cast
    // keeps 0xD0 at 208 where char is signed; without it the number would be -48.
    for (int i = 11; i < kJournalRecordSize; ++i) params.append(int(quint8(r.Raw[i])));
    o.insert(QStringLiteral("pc_id"), r.PcIdText());
    o.insert(QStringLiteral("type"), int(r.Kind));
    o.insert(QStringLiteral("params"), params);
    o.insert(QStringLiteral("text"), Journal::Description(r));
    return o;
}

QString JournalRecordText(const JournalRecord &r)
{
    if (r.Empty) return msg_mfsc_log_err_rec();  // as the report's line has it
    // Date and time are printed as stored, even when they make no real moment: month 13 reads
    // "15.13.2019".
    return msg_journal_rec_line()
        .arg(r.DateText() + QLatin1Char(' ') + r.TimeText(), r.PcIdText())
        .arg(int(r.Kind))
        .arg(r.DataHex());
}
