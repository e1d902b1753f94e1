// Fuzz target "journal_report": the report made of a journal record and of the
// counters (src/core/journal_report.h), for any bytes.
//
// Input: two bytes of change count (high first), two bytes of line number, then the
// record's bytes, cut or padded with 0xFF to 16.
//
// Checked: the plan reads at most 256 distinct slots, all of them once the ring has
// wrapped, the newest last; a record line is one line that starts with the number
// padded to five, and is either the erroneous mark or the date, time, PC and the
// description, which starts with the type's text; the parameter lists of types 7 and
// 13 keep their count of numbers and their ranges; the export ends every line with
// CR LF and reads back as the same text.
#include "fuzz_support.h"

#include "journal_report.h"
#include "uresstr.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApp();
    const QByteArray in = FuzzBytes(data, size);
    const auto byteAt = [&](int i) { return i < in.size() ? quint8(in[i]) : quint8(0); };
    const quint16 changes = quint16((byteAt(0) << 8) | byteAt(1));
    const int number = 1 + ((byteAt(2) << 8) | byteAt(3));
    QByteArray raw = in.mid(4, kJournalRecordSize);
    raw.append(QByteArray(kJournalRecordSize - raw.size(), char(0xFF)));

    const Journal::ReadPlan plan = Journal::PlanFor(changes);
    FUZZ_CHECK(plan.Count == qMin<int>(changes, Journal::kRingSize));
    QSet<int> read;
    for (int i = 0; i < plan.Count; ++i) read.insert(Journal::IndexOf(plan, i));
    FUZZ_CHECK(read.size() == plan.Count);
    // Change k sits in slot (k - 1) mod 256: the newest, change `changes`, is read last.
    if (changes > 0) FUZZ_CHECK(Journal::IndexOf(plan, plan.Count - 1) == (changes - 1) % Journal::kRingSize);

    const JournalRecord r = DecodeJournalRecord(reinterpret_cast<const quint8 *>(raw.constData()));
    const QString line = Journal::RecordLine(number, r);
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    const QString head = QLatin1Char(' ') + QStringLiteral("%1").arg(number, -5);
    FUZZ_CHECK(line.startsWith(head));
    const QString rest = line.mid(head.size());
    if (r.Empty) {
        FUZZ_CHECK(rest == msg_mfsc_log_err_rec());
    } else {
        const QString desc = Journal::Description(r);
        FUZZ_CHECK(rest == r.DateText() + QLatin1Char(' ') + r.TimeText() + QLatin1String("  ") + r.PcIdText()
                               + QLatin1String("  ") + desc);
        const QString type = Journal::TypeText(r.Kind);
        FUZZ_CHECK(desc.startsWith(type));
        const QString params = desc.mid(type.size());
        if (r.Kind == 7) {
            const QStringList v = params.split(QLatin1Char(','));
            FUZZ_CHECK(v.size() == 6);
            FUZZ_CHECK(v.value(0).toInt() <= 15 && v.value(1).toInt() <= 3 && v.value(2).toInt() <= 3);
            FUZZ_CHECK(v.value(5).toInt() <= 65535);
        } else if (r.Kind == 13) {
            const QStringList v = params.split(QStringLiteral(", "));
            FUZZ_CHECK(v.size() == 3);
            for (const QString &s : v) FUZZ_CHECK(s.toInt() >= 0 && s.toInt() <= 0x1FFF);
        } else if (r.Kind == 0 || r.Kind > 16) {
            FUZZ_CHECK(params.isEmpty());
        }
    }

    const QByteArray text = Journal::ExportText({line, line});
    FUZZ_CHECK(text == line.toUtf8() + "\r\n" + line.toUtf8() + "\r\n");
    FUZZ_CHECK(QString::fromUtf8(text) == line + QStringLiteral("\r\n") + line + QStringLiteral("\r\n"));
    return 0;
}
