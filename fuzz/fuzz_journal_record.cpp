// Fuzz target "journal_record": the decoder of the sensor's 16-byte journal records
// (src/core/journal_record.h) and the line and fields made of a record.
//
// Input: the record's bytes, cut or padded with 0xFF (an unwritten slot) to 16.
//
// Checked: a day of 255 and nothing else marks an empty slot; a filled record
// carries exactly the data bytes its kind has, taken after the kind byte; the
// texts keep their form (two-digit date and time fields, eight hex digits of the PC
// identifier) whatever the bytes; the JSON fields give an ISO time exactly when the
// bytes make a real moment, and "error" otherwise.
#include "fuzz_support.h"

#include "journal_record.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApp();
    QByteArray raw = FuzzBytes(data, size).left(kJournalRecordSize);
    raw.append(QByteArray(kJournalRecordSize - raw.size(), char(0xFF)));
    const auto *b = reinterpret_cast<const quint8 *>(raw.constData());

    const JournalRecord r = DecodeJournalRecord(b);
    FUZZ_CHECK(r.Raw == raw);
    FUZZ_CHECK(r.Empty == (b[2] == 255));
    const QJsonObject fields = JournalRecordFields(r);
    FUZZ_CHECK(!JournalRecordText(r).isEmpty());
    FUZZ_CHECK(fields.value(QStringLiteral("error")).toBool() == !r.TimeValid());
    FUZZ_CHECK(fields.value(QStringLiteral("time")).isNull() == !r.TimeValid());
    if (r.TimeValid()) {
        static const QRegularExpression iso(QStringLiteral("^2[0-9]{3}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$"));
        FUZZ_CHECK(iso.match(fields.value(QStringLiteral("time")).toString()).hasMatch());
    }
    if (r.Empty) {
        FUZZ_CHECK(fields.size() == 3);  // error, time, text
        return 0;
    }

    const int n = JournalRecordDataBytes(r.Kind);
    FUZZ_CHECK(n >= 0 && n <= 5);
    FUZZ_CHECK(r.Kind == b[10]);
    FUZZ_CHECK(r.Data == raw.mid(11, n));
    FUZZ_CHECK(fields.value(QStringLiteral("params")).toArray().size() == 5);
    FUZZ_CHECK(fields.value(QStringLiteral("type")).toInt() == r.Kind);
    FUZZ_CHECK(r.DataHex().size() == (n ? 3 * n - 1 : 0));

    static const QRegularExpression time(QStringLiteral("^[0-9]{2,3}:[0-9]{2,3}:[0-9]{2,3}$"));
    static const QRegularExpression date(QStringLiteral("^[0-9]{2,3}\\.[0-9]{2,3}\\.2[0-9]{3}$"));
    static const QRegularExpression pcId(QStringLiteral("^[0-9A-F]{8}$"));
    FUZZ_CHECK(time.match(r.TimeText()).hasMatch());
    FUZZ_CHECK(date.match(r.DateText()).hasMatch());
    FUZZ_CHECK(pcId.match(r.PcIdText()).hasMatch());
    FUZZ_CHECK(fields.value(QStringLiteral("pc_id")).toString() == r.PcIdText());
    return 0;
}
