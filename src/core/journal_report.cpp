// The journal report and its load (see journal_report.h).
#include "journal_report.h"

#include "UDUTCmd.h"
#include "uresstr.h"

namespace Journal {

namespace {

// Turns the sensor's change journal into numbered text lines. Load reads the counters, lets
// PlanFor choose the ring slots, then decodes and formats one record at a time through RecordLine,
// Description, TypeText and ParamText. LoadedJournal keeps the decoded records beside their lines,
// so Retext can rebuild the text without the sensor, and Report puts a freshly built header above
// them. A line count below the plan's count is what marks a load as stopped.
QString onOff(quint8 p) { return p != 0 ? msg_mfsc_log_acton() : msg_mfsc_log_actoff(); }

}  // namespace

// After 255 changes the plan is {0, 255}, after 256 it is {0, 256}, and after 300 it is {44, 256}:
// slots 44 to 255 are read, then 0 to 43.
ReadPlan PlanFor(quint16 changeCount)
{
    if (changeCount < kRingSize) return {0, changeCount};
    return {changeCount % kRingSize, kRingSize};
}

QString TypeText(quint8 type)
{
    switch (type) {
    case 1: return msg_mfsc_log_type1();
    case 2: return msg_mfsc_log_type2();
    case 3: return msg_mfsc_log_type3();
    case 4: return msg_mfsc_log_type4();
    case 5: return msg_mfsc_log_type5();
    case 6: return msg_mfsc_log_type6();
    case 7: return msg_mfsc_log_type7();
    case 8: return msg_mfsc_log_type8();
    case 9: return msg_mfsc_log_type9();
    case 10: return msg_mfsc_log_type10();
    case 11: return msg_mfsc_log_type11();
    case 12: return msg_mfsc_log_type12();
    case 13: return msg_mfsc_log_type13();
    case 14: return msg_mfsc_log_type14();
    case 15: return msg_mfsc_log_type15();
    case 16: return msg_mfsc_log_type16();
    default: return msg_mfsc_log_type17();
    }
}

// Types without a case here give an empty string. The highest byte used is p[4], so the caller
// must supply at least five bytes.
QString ParamText(quint8 type, const quint8 *p)
{
    switch (type) {
    case 1: return QString::number(p[0]);
    // The first byte packs three numbers: 0x5A gives 5, 2 and 2. The frequency has its high byte
    // first, so 1 and 244 give 500.
    case 7: {
        // Speed code, bits 2..3, output mode, output interval, filtering time, frequency maximum.
        const int values[] = {p[0] >> 4, (p[0] >> 2) & 3, p[0] & 3, p[1], p[2], p[3] * 256 + p[4]};
        QStringList parts;
        for (int v : values) parts << QString::number(v);
        return parts.join(QLatin1Char(','));
    }
    case 12:
    case 14: return onOff(p[0]);
    case 13: {
        // Supply, minimum and maximum output voltage, 13 bits each, least significant byte first.
        quint64 v = 0;
        // Starting at p[4] leaves p[0] in the lowest bits. Bytes 01 20 00 0C 00 make 0x0C002001,
        // printed as "3, 1, 1"; the top bit of the 40 is not used.
        for (int i = 4; i >= 0; --i) v = (v << 8) | p[i];
        return QStringLiteral("%1, %2, %3").arg((v >> 26) & 0x1FFF).arg((v >> 13) & 0x1FFF).arg(v & 0x1FFF);
    }
    case 15: {
        // The casts come before the shifts: a byte of 128 or more moved up by 24 would overflow a
        // signed int.
        const quint32 f = quint32(p[1]) | (quint32(p[2]) << 8) | (quint32(p[3]) << 16) | (quint32(p[4]) << 24);
        if (p[0] == calEmpty) return msg_calib_mnl_empty() + QString::number(f) + msg_mfsc_hz();
        if (p[0] == calFull) return msg_calib_mnl_full() + QString::number(f) + msg_mfsc_hz();
        return {};
    }
    default: return {};
    }
}

QString Description(const JournalRecord &r)
{
    if (r.Empty) return {};
    const auto *b = reinterpret_cast<const quint8 *>(r.Raw.constData());
    return TypeText(r.Kind) + ParamText(r.Kind, b + 11);
}

QString RecordLine(int number, const JournalRecord &r)
{
    // The negative width pads on the right, so the dates line up for record 1 as well as for 256.
    const QString head = QLatin1Char(' ') + QStringLiteral("%1").arg(number, -5);
    if (r.Empty) return head + msg_mfsc_log_err_rec();
    return head + r.DateText() + QLatin1Char(' ') + r.TimeText() + QLatin1String("  ") + r.PcIdText()
        + QLatin1String("  ") + Description(r);
}

QString WorkTimeLine(qint32 workTime, const QLocale &locale)
{
    const double hours = (workTime % 240) / 10.0;
    return msg_log_line2() + QString::number(workTime / 240) + msg_mfsc_log_days()
        + locale.toString(hours, 'g', QLocale::FloatingPointShortest) + msg_mfsc_log_hours();
}

QStringList HeaderLines()
{
    return {QString(), msg_log_line1(), QString(), msg_log_line2(), msg_log_line3(), msg_log_line4(), QString(),
            msg_log_line5(), QString(85, QLatin1Char('-'))};
}

QStringList HeaderLines(const JournalCounters &c, const QLocale &locale)
{
    QStringList lines = HeaderLines();
    // WorkTimeLine brings its own caption, so this line is replaced, while the next two keep
    // theirs and get a number added. The indexes hold only while HeaderLines() keeps its order.
    lines[kCounterLine] = WorkTimeLine(c.WorkTime, locale);
    lines[kCounterLine + 1] += QString::number(c.PowerOnCount);
    lines[kCounterLine + 2] += QString::number(c.ChangeCount);
    return lines;
}

QByteArray ExportText(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

void LoadedJournal::Retext()
{
    // Lines are replaced in place and none is added, so Stopped() gives the same answer after a
    // language switch.
    for (int i = 0; i < Lines.size() && i < Records.size(); ++i) Lines[i] = RecordLine(i + 1, Records[i]);
}

QString LoadedJournal::StopLine() const { return msg_mfsc_log_stopped().arg(Lines.size()).arg(Plan.Count); }

QStringList LoadedJournal::Report(const QLocale &locale) const
{
    QStringList lines = HeaderLines(Counters, locale) + Lines;
    if (Stopped()) lines << StopLine();
    return lines;
}

LoadResult Load(TDUT &dut, LoadedJournal &out, const StepFn &step, const std::function<bool()> &cancel)
{
    // Cleared before the first exchange, so a failed info read leaves no records of an earlier
    // load in out.
    out = LoadedJournal{};
    if (!dut.ReadJournalInfo()) return LoadResult::InfoFailed;
    out.Counters = {dut.PowerOnCount, dut.ChangeCount, dut.WorkTime};
    out.Plan = PlanFor(dut.ChangeCount);
    const int n = out.Plan.Count;
    out.Records.reserve(n);
    out.Lines.reserve(n);
    if (step) step(0, n);
    if (n == 0) return LoadResult::Empty;
    for (int i = 0; i < n; ++i) {
        // Leaving here or at the failed read below keeps the records read so far, fewer than the
        // plan's count, so Report adds the stop line.
        if (cancel && cancel()) return LoadResult::Cancelled;
        if (!dut.ReadJournalRecord(IndexOf(out.Plan, i))) return LoadResult::RecordFailed;
        out.Records.append(DecodeJournalRecord(dut.journalRecord().data()));
        out.Lines.append(RecordLine(i + 1, out.Records.last()));
        if (step) step(i + 1, n);
    }
    // The last record was taken at its length: its guard is waited before success.
    if (!dut.Settle()) return LoadResult::RecordFailed;
    return LoadResult::Ok;
}

} // namespace Journal
