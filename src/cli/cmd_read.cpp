// Subcommands that only read from the sensor: live data, settings, identity,
// calibration, tarir lines, journal and averaging delta.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_texts.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "journal_record.h"
#include "records_recorder.h"
#include "uresstr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QDateTime>

namespace {

// Pads with zeros to nine digits: 12345 gives "000012345". Nine is a minimum width, so a ten-digit
// number is printed whole.
QString nineDigits(quint32 sn) { return QStringLiteral("%1").arg(sn, 9, 10, QLatin1Char('0')); }

// The name for the text output only. An unknown mode gives "?", and settings() prints the number
// beside it, so the value itself is not lost.
QString outModeName(int mode)
{
    switch (mode) {
    case 0: return msg_mf_cboutputmode1();
    case 1: return msg_mf_cboutputmode2();
    case 2: return msg_mf_cboutputmode3();
    default: return QStringLiteral("?");
    }
}

// A command without arguments whose run is the given function.
CommandDef simple(const QString &name, const QString &summary, std::function<int(CliContext &)> run)
{
    CommandDef d;
    d.name = name;
    d.summary = summary;
    // The lambda holds copies of name and run, since it is called from the command table long
    // after this function has returned. Arguments are refused at this point, before the run.
    d.prepare = [name, run](const QStringList &args) -> CommandRun {
        expectArgs(args, 0, name);
        return run;
    };
    return d;
}

// ---------------------------------------------------------------- live

bool readLive(CliContext &c, bool stamped)
{
    // A failed reading is reported here and the caller gets only false. A single reading turns
    // that into the exit code; --watch goes on to the next one.
    if (!DUT->ReadLiveData()) {
        c.fail();
        return false;
    }
    // JSON gets the plain numbers, the text line the forms made by LiveTexts, so formatting for
    // people never reaches scripts.
    QJsonObject o{{QStringLiteral("level_n"), DUT->LevelN},
                  {QStringLiteral("freq_f"), DUT->FreqF},
                  {QStringLiteral("temperature"), DUT->Temperature}};
    const TLiveTexts t = LiveTexts(DUT->LevelN, DUT->FreqF, DUT->Temperature);
    QString line = t.LevelN + QStringLiteral("  ") + t.FreqF + QStringLiteral("  ") + t.TempT;
    if (stamped) {
        // Local time with its offset from UTC: "2026-12-16T05:30:14.123+02:00".
        QDateTime now = QDateTime::currentDateTime();
        // Qt writes a local time in ISO form without any offset. Converting it to a time with a
        // fixed offset keeps the same clock reading and makes the offset appear in the string; the
        // text line needs only the time of day.
        now = now.toOffsetFromUtc(now.offsetFromUtc());
        o.insert(QStringLiteral("time"), now.toString(Qt::ISODateWithMs));
        line = now.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + line;
    }
    c.result(QStringLiteral("live"), o, {line});
    return true;
}

CommandRun prepareLive(const QStringList &args)
{
    bool watch = false;
    for (const QString &a : args) {
        // The !watch test makes a second --watch an unexpected argument, like any other word.
        if (a == QLatin1String("--watch") && !watch)
            watch = true;
        else
            throw UsageError(cli_unexpected_arg().arg(QStringLiteral("live"), a));
    }
    if (!watch) return [](CliContext &c) { return readLive(c, false) ? exitOk : exitFailed; };
    return [](CliContext &c) {
        // One reading a second, on a fixed schedule, until SIGINT or SIGTERM. The run
        // succeeded when its last reading did (so not when none did).
        QElapsedTimer clock;
        clock.start();
        // When the next reading is due, in milliseconds of clock. Counting from the start, not
        // from the end of the last reading, keeps the time a reading takes from adding up.
        qint64 next = 0;
        // False until a reading succeeds, so a run stopped before its first reading ends with
        // exitFailed.
        bool lastOk = false;
        while (!Interrupted()) {
            // A failed reading alone does not end the loop, because the sensor may answer again. A
            // closed port does: without this test each later reading would fail until the user
            // stopped the command.
            if (!PortOpen) {
                return c.failure(ErrCode::PortError, msg_mfsc_porterr());
            }
            lastOk = readLive(c, true);
            next += 1000;
            // A reading of 300 ms leaves next at 1000 and a wait of about 700 ms. One of 1400 ms
            // has passed its turn, so next moves up to 1400 and the following reading starts at
            // once; missed turns are dropped, not made up in a burst.
            if (next < clock.elapsed()) next = clock.elapsed();
            InterruptibleWait(int(next - clock.elapsed()));
        }
        return int(lastOk ? exitOk : exitFailed);
    };
}

// ---------------------------------------------------------------- settings and identity

int settings(CliContext &c)
{
    if (!DUT->ReadSettings()) return c.fail(QString(), cli_settings_unread());
    // out_mode stays a number in JSON, and the text form adds its name. boot_mode is true only for
    // the value 1; any other value reads as no.
    c.result(QStringLiteral("settings"),
             {{QStringLiteral("out_mode"), int(DUT->OutMode)},
              {QStringLiteral("out_interval"), DUT->OutInterval},
              {QStringLiteral("filter_sec"), DUT->FilterSec},
              {QStringLiteral("freq_out_max"), DUT->FreqOutMax},
              {QStringLiteral("boot_mode"), DUT->BootMode == 1}},
             {cli_lb_outmode() + QString::number(DUT->OutMode) + QStringLiteral(" (") + outModeName(DUT->OutMode)
                  + QLatin1Char(')'),
              cli_lb_interval() + QString::number(DUT->OutInterval),
              cli_lb_filter() + QString::number(DUT->FilterSec),
              cli_lb_freqmax() + QString::number(DUT->FreqOutMax) + msg_mfsc_hz(),
              cli_lb_bootmode() + (DUT->BootMode == 1 ? cli_yes() : cli_no())});
    // The read of a sensor's setup is its connection in the history: who it is and
    // what it holds.
    ReadIdentity();
    // Recorded after ReadIdentity so that DUT holds the identity when the details are collected.
    // Both steps come after the result is out and do not affect the exit code: the settings were
    // read.
    RecordEvent(Records::Kind::Connect, Records::ConnectDetails(*DUT));
    return exitOk;
}

int rawFreq(CliContext &c)
{
    if (!DUT->ReadRawFreq()) return c.fail();
    // Frequency and the stable flag both come from the one read above; an unstable measurement is
    // still a successful command.
    c.result(QStringLiteral("raw-freq"),
             {{QStringLiteral("raw_freq"), DUT->RawFreq}, {QStringLiteral("stable"), DUT->FreqStable}},
             {cli_lb_rawfreq() + QString::number(DUT->RawFreq) + msg_mfsc_hz(),
              cli_lb_stable() + (DUT->FreqStable ? cli_yes() : cli_no())});
    return exitOk;
}

int serial(CliContext &c)
{
    if (!DUT->ReadSerialNumber()) return c.fail();
    const QString digits = nineDigits(DUT->SerialNumber);
    // JSON has both forms: the number for comparing, and the text with the leading zeros that a
    // number cannot keep.
    c.result(QStringLiteral("serial"),
             {{QStringLiteral("serial_number"), qint64(DUT->SerialNumber)}, {QStringLiteral("serial_text"), digits}},
             {cli_lb_serial() + digits});
    return exitOk;
}

// The firmware's build date as the sensor gives it, "20190305", in ISO 8601:
// "2019-03-05"; a text that is no such date stays as it came.
QString isoFirmwareDate(const QString &yyyymmdd)
{
    // The pattern must match the whole text and name a real day: "20191305" has month 13 and comes
    // back unchanged, so nothing the sensor said is lost.
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(Qt::ISODate) : yyyymmdd;
}

int version(CliContext &c)
{
    if (!DUT->ReadFirmwareVersion()) return c.fail();
    // Only JSON gets the ISO date; the text line shows the date just as the sensor gave it.
    c.result(QStringLiteral("version"),
             {{QStringLiteral("version"), DUT->FwVersion}, {QStringLiteral("date"), isoFirmwareDate(DUT->FwDate)}},
             {cli_lb_fw() + DUT->FwVersion + QStringLiteral(" - ") + DUT->FwDate});
    return exitOk;
}

int pullup(CliContext &c)
{
    if (!DUT->ReadFreqPullUp()) return c.fail();
    c.result(QStringLiteral("pullup"), {{QStringLiteral("pull_up"), DUT->FreqPullUp}},
             {cli_lb_pullup() + (DUT->FreqPullUp ? cli_on() : cli_off())});
    return exitOk;
}

// ---------------------------------------------------------------- calibration

int calibState(CliContext &c)
{
    if (!DUT->ReadCalibState()) return c.fail();
    // Bit 0 stands for the empty tank, bit 1 for the full one: a state of 2 means only full is
    // calibrated, 3 means both. The raw value goes into JSON too, so other bits remain visible.
    const bool empty = DUT->CalibState & 0x01;
    const bool full = DUT->CalibState & 0x02;
    c.result(QStringLiteral("calib-state"),
             {{QStringLiteral("calib_state"), DUT->CalibState},
              {QStringLiteral("empty_calibrated"), empty},
              {QStringLiteral("full_calibrated"), full},
              {QStringLiteral("tarir_count"), DUT->TarirCount},
              {QStringLiteral("calib_error"), DUT->CalibError}},
             {cli_lb_calib_empty() + (empty ? cli_calibrated() : cli_notcalibrated()),
              cli_lb_calib_full() + (full ? cli_calibrated() : cli_notcalibrated()),
              cli_lb_tarir_count() + QString::number(DUT->TarirCount),
              cli_lb_calib_error() + QString::number(DUT->CalibError) + QStringLiteral(" (")
                  + cli_calib_error_text(DUT->CalibError) + QLatin1Char(')')});
    return exitOk;
}

int calibFreqs(CliContext &c)
{
    if (!DUT->ReadCalibFreqs()) return c.fail();
    // These are the frequencies for the full and the empty tank, under the labels calib-state uses
    // for their condition.
    c.result(QStringLiteral("calib-freqs"),
             {{QStringLiteral("full_freq"), DUT->FullFreq}, {QStringLiteral("empty_freq"), DUT->EmptyFreq}},
             {cli_lb_calib_full() + QString::number(DUT->FullFreq) + msg_mfsc_hz(),
              cli_lb_calib_empty() + QString::number(DUT->EmptyFreq) + msg_mfsc_hz()});
    return exitOk;
}

// ---------------------------------------------------------------- tarir table

CommandRun prepareTarirLines(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("tarir-lines"));
    // 124 is the last start from which four lines end at 127. The bound also keeps the cast to
    // quint8 exact.
    const quint8 start = quint8(parseNumber(args[0], QStringLiteral("START"), 0, 124));
    return [start](CliContext &c) {
        if (!DUT->ReadTarirLines(start)) return c.fail();
        QJsonArray lines;
        QStringList human;
        // TarirTable is indexed by the line's own number, not by its place in the answer: START 8
        // fills the output from entries 8 to 11. Only these four are fresh from this read.
        for (int i = start; i < start + 4; ++i) {
            const TTarirLine &l = DUT->TarirTable[i];
            lines.append(QJsonObject{{QStringLiteral("line"), i},
                                     {QStringLiteral("volume"), l.Volume},
                                     {QStringLiteral("value"), l.Value}});
            human << cli_lb_tarir_line().arg(i).arg(l.Volume).arg(l.Value);
        }
        c.result(QStringLiteral("tarir-lines"), {{QStringLiteral("start"), start}, {QStringLiteral("lines"), lines}},
                 human);
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- journal

int journalInfo(CliContext &c)
{
    if (!DUT->ReadJournalInfo()) return c.fail();
    // WorkTime counts tenths of an hour: 1234 is 123.4 hours. JSON carries both the raw count and
    // the hours, the text form only the hours with one decimal.
    const double hours = DUT->WorkTime / 10.0;
    c.result(QStringLiteral("journal-info"),
             {{QStringLiteral("power_on_count"), DUT->PowerOnCount},
              {QStringLiteral("change_count"), DUT->ChangeCount},
              {QStringLiteral("work_time"), DUT->WorkTime},
              {QStringLiteral("work_hours"), hours}},
             {cli_lb_poweron() + QString::number(DUT->PowerOnCount),
              cli_lb_changes() + QString::number(DUT->ChangeCount),
              cli_lb_worktime() + QString::number(hours, 'f', 1)});
    return exitOk;
}

CommandRun prepareJournalRecord(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("journal-record"));
    // The whole range of quint8, so each slot can be asked for and the cast loses nothing.
    const quint8 index = quint8(parseNumber(args[0], QStringLiteral("INDEX"), 0, 255));
    return [index](CliContext &c) {
        if (!DUT->ReadJournalRecord(index)) return c.fail();
        // The bytes belong to the record just read and are decoded at once, before another read
        // could replace them. Fields and text are then both made from this one decoded record.
        const JournalRecord record = DecodeJournalRecord(DUT->journalRecord().data());
        QJsonObject o = JournalRecordFields(record);
        // The slot in the ring as the user gave it, added because the record's own fields do not
        // tell it. It is not the record's number by age.
        o.insert(QStringLiteral("index"), index);
        c.result(QStringLiteral("journal-record"), o, {cli_lb_record().arg(index) + JournalRecordText(record)});
        return int(exitOk);
    };
}

int avgDelta(CliContext &c)
{
    if (!DUT->ReadAvgDelta()) return c.fail();
    // The same shape as the other plain reads: nothing is printed until the read has succeeded,
    // and a failure returns what c.fail() gives.
    c.result(QStringLiteral("avg-delta"), {{QStringLiteral("avg_delta"), DUT->AvgDelta}},
             {cli_lb_delta() + QString::number(DUT->AvgDelta)});
    return exitOk;
}

}  // namespace

void addReadCommands(std::vector<CommandDef> &table)
{
    // Commands with arguments are filled in by position, so the order of CommandDef's fields
    // counts here; those without go through simple(), which also refuses stray arguments. Fields
    // not named keep their defaults: nothing in this table is marked offline or as changing the
    // sensor.
    table.push_back({QStringLiteral("live"), QStringLiteral("[--watch]"),
                     QCoreApplication::translate("cli", "уровень N, частота F и температура; --watch: раз в секунду до Ctrl+C, код 1, если не удалось последнее чтение"),
                     0,
                     prepareLive});
    table.push_back(simple(QStringLiteral("settings"), QCoreApplication::translate("cli", "режим выдачи, интервал, фильтрация, максимум частоты, режим загрузчика"), settings));
    table.push_back(simple(QStringLiteral("raw-freq"), QCoreApplication::translate("cli", "частота измерения без обработки и её стабильность"), rawFreq));
    table.push_back(simple(QStringLiteral("serial"), QCoreApplication::translate("cli", "серийный номер"), serial));
    table.push_back(simple(QStringLiteral("version"), QCoreApplication::translate("cli", "версия и дата прошивки"), version));
    table.push_back(simple(QStringLiteral("pullup"), QCoreApplication::translate("cli", "подтяжка частотного выхода"), pullup));
    table.push_back(simple(QStringLiteral("calib-state"), QCoreApplication::translate("cli", "состояние калибровки, число строк тарировки, ошибка калибровки"), calibState));
    table.push_back(simple(QStringLiteral("calib-freqs"), QCoreApplication::translate("cli", "частоты калибровки полного и пустого бака"), calibFreqs));
    // The range in this text repeats the bounds given to parseNumber in prepareTarirLines; the two
    // must change together.
    table.push_back({QStringLiteral("tarir-lines"), QStringLiteral("START"),
                     QCoreApplication::translate("cli", "четыре строки тарировочной таблицы от START (0..124)"), 0, prepareTarirLines});
    table.push_back(simple(QStringLiteral("journal-info"), QCoreApplication::translate("cli", "число включений, число изменений, наработка"), journalInfo));
    table.push_back({QStringLiteral("journal-record"), QStringLiteral("INDEX"),
                     QCoreApplication::translate("cli", "одна запись журнала (ячейка 0..255)"), 0, prepareJournalRecord});
    table.push_back(simple(QStringLiteral("avg-delta"), QCoreApplication::translate("cli", "дельта усреднения"), avgDelta));
}
