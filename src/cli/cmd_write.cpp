// Subcommands that change the sensor: the password check, the protected writes
// (each checks the settings password first and leaves a record in the sensor's
// journal), and the service commands.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_texts.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "records_recorder.h"
#include "uresstr.h"

namespace {

// Nine is the least width, not a limit: 12345 gives "000012345", while 4294967295, the largest
// quint32, keeps all its ten digits.
QString nineDigits(quint32 sn) { return QStringLiteral("%1").arg(sn, 9, 10, QLatin1Char('0')); }

// The ranges of the configurator's General page: output interval, filtering time in
// seconds, and the upper end of the frequency output (which starts at 30 Hz).
constexpr quint64 kIntervalMin = 0, kIntervalMax = 60;
// These limits serve both the argument check and the help text in addWriteCommands, so a change
// here reaches the two together. The upper one must stay within 255, as the seconds are cast to
// quint8.
constexpr quint64 kFilterMin = 1, kFilterMax = 60;
constexpr quint64 kFreqMaxMin = 500, kFreqMaxMax = 2047;
constexpr quint64 kCalibFreqMax = 0xFFFFFF;

// Runs one operation of the sensor object; on failure prints what it reported, or
// `refused` for a refusing status it left unexplained.
template <typename Op>
bool perform(CliContext &c, Op op, const QString &refused, int *code)
{
    // On success `code` is left untouched, so a caller may return it only after perform gave
    // false.
    if (op()) return true;
    *code = c.fail(refused);
    return false;
}

// The writes that leave a kind 7 record read the settings first, so that the
// record carries the sensor's settings as they stand after the change.
bool readSettingsFirst(CliContext &c, int *code)
{
    // A failed read ends the command before anything is written; the second text tells the user
    // that it was the settings that could not be read.
    if (DUT->ReadSettings()) return true;
    *code = c.fail(QString(), cli_settings_unread());
    return false;
}

// Fills the fields these commands share. changesSensor is not among them: addWriteCommands sets it
// afterwards, by name.
CommandDef def(const QString &name, const QString &synopsis, const QString &summary, unsigned needs,
               std::function<CommandRun(const QStringList &)> prepare)
{
    CommandDef d;
    d.name = name;
    d.synopsis = synopsis;
    d.summary = summary;
    d.needs = needs;
    d.prepare = std::move(prepare);
    return d;
}

// A command whose run is one operation and one confirmation line; `setting`: a setting
// written, whose event has `json` as "after". Its "before" is empty: the first request
// of a write is its password check, and the command reads nothing else for the history.
CommandRun single(const QString &name, std::function<bool()> op, const QString &refused, QJsonObject json,
                  QString okText, bool setting = false)
{
    // Everything is captured by copy, since the run is called after the prepare function has
    // returned. For the same reason `op` must hold its own values and must not refer to the
    // caller's locals.
    return [=](CliContext &c) {
        int code = exitFailed;
        if (!perform(c, op, refused, &code)) return code;
        c.result(name, json, {okText});
        // The event comes after a successful write and for settings alone; reboot leaves the flag
        // at false and so records nothing here.
        if (setting) RecordEvent(Records::Kind::Settings, Records::ChangeDetails({}, json));
        return int(exitOk);
    };
}

// The settings ReadSettings gives, by the keys of the output.
QJsonObject cachedSettings()
{
    // These are fields kept in DUT, not a request to the sensor, so they mean something only after
    // ReadSettings has succeeded. The keys must be spelled as in the JSON given to paramsWrite,
    // because fieldsOf matches them by name.
    return {{QStringLiteral("out_mode"), int(DUT->OutMode)},
            {QStringLiteral("out_interval"), DUT->OutInterval},
            {QStringLiteral("filter_sec"), DUT->FilterSec},
            {QStringLiteral("freq_out_max"), DUT->FreqOutMax}};
}

// The fields of `all` that `keys` names.
QJsonObject fieldsOf(const QJsonObject &all, const QJsonObject &keys)
{
    // Narrows the old settings to what the command writes: for keys {out_interval} the result is
    // the old out_interval alone. A key missing from `all` yields an undefined value, which
    // QJsonObject does not store, so it drops out.
    QJsonObject o;
    for (auto it = keys.begin(); it != keys.end(); ++it) o.insert(it.key(), all.value(it.key()));
    return o;
}

// A command whose run reads the settings, writes, and stamps them.
CommandRun paramsWrite(const QString &name, std::function<bool()> op, QJsonObject json)
{
    // Unlike single, this has the old values at hand, because the settings must be read before the
    // write anyway. The event can therefore show both before and after.
    return [=](CliContext &c) {
        int code = exitFailed;
        if (!readSettingsFirst(c, &code)) return code;
        // Taken between the read and the write, so that it holds the values just read, whatever
        // the write does to the fields of DUT.
        const QJsonObject before = fieldsOf(cachedSettings(), json);
        if (!perform(c, op, cli_refused(), &code)) return code;
        c.result(name, json, {msg_mfsc_savesett_ok()});
        RecordEvent(Records::Kind::Settings, Records::ChangeDetails(before, json));
        return int(exitOk);
    };
}

// The calibration points as the sensor has them; empty when it did not answer.
QJsonObject calibFreqs()
{
    // No answer is not an error here: calibrate goes on, and its history entry lacks these
    // frequencies.
    if (!DUT->ReadCalibFreqs()) return {};
    return {{QStringLiteral("empty_freq"), DUT->EmptyFreq}, {QStringLiteral("full_freq"), DUT->FullFreq}};
}

// ---------------------------------------------------------------- password and address

CommandRun prepareCheckPassword(const QStringList &args)
{
    expectArgs(args, 0, QStringLiteral("check-password"));
    return [](CliContext &c) {
        // A refused password and one of the wrong length are given the codes of the matching
        // sensor statuses, so a script sees the same codes as for those statuses elsewhere. Any
        // other result counts as no valid answer.
        switch (DUT->CheckPassword(c.secrets.settings)) {
        case pwdAccepted:
            c.result(QStringLiteral("check-password"), {}, {msg_mfsc_pwd_ok()});
            return int(exitOk);
        case pwdRefused: return c.failure(DutStatusCode(DutStatus::WrongPassword), msg_mfsc_pwd_err());
        case pwdTooShort:
        case pwdTooLong: return c.failure(DutStatusCode(DutStatus::BadArgument), msg_dutcmd_pwd_4());
        default: c.fail(QString(), cli_no_valid_answer()); break;
        }
        // Reached from the default branch alone; the other cases have returned.
        return int(exitFailed);
    };
}

// One step more than the other prepare functions: the current address is a global option and not
// an argument of the command, so it is bound when the table is built. The options must therefore
// be parsed before addWriteCommands is called.
std::function<CommandRun(const QStringList &)> prepareSetAddress(const GlobalOptions &opt)
{
    const int current = opt.address;
    return [current](const QStringList &args) -> CommandRun {
        expectArgs(args, 1, QStringLiteral("set-address"));
        // The limit of 254 keeps 255 out as a sensor address and makes the cast to quint8
        // lossless.
        const quint8 addr = quint8(parseNumber(args[0], QStringLiteral("N"), 0, 254));
        // Writing the address already in use is refused before anything is sent. If the run uses
        // 255 this never matches, as N ends at 254.
        if (addr == current) throw UsageError(msg_mfsc_sensaddr_equal(), false);
        return [addr, current](CliContext &c) {
            int code = exitFailed;
            // The old address was bound earlier and not taken from DUT here, because the event
            // below still needs it after the write.
            if (!perform(c, [addr] { return DUT->WriteAddress(addr); }, cli_refused(), &code)) return code;
            // The second line shows DUT->Address as it stands after the write, so the user sees
            // which address the program goes on with.
            c.result(QStringLiteral("set-address"), {{QStringLiteral("address"), addr}},
                     {msg_mfsc_sens_newaddr_ok(), msg_mfsc_sens_curaddr() + QString::number(DUT->Address)});
            RecordEvent(Records::Kind::Settings, Records::ChangeDetails({{QStringLiteral("address"), current}},
                                                                        {{QStringLiteral("address"), addr}}));
            return int(exitOk);
        };
    };
}

// ---------------------------------------------------------------- output parameters

CommandRun prepareSetSpeed(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("set-speed"));
    const qint32 baud = parseBaud(args[0]);
    return [baud](CliContext &c) {
        int code = exitFailed;
        if (!readSettingsFirst(c, &code)) return code;
        // Has to be read before the write: afterwards DUT->Baud can no longer be relied on to hold
        // the old speed for the history.
        const qint32 old = DUT->Baud;
        if (!perform(c, [baud] { return DUT->WritePortSpeed(baud); }, cli_refused(), &code)) return code;
        QJsonObject json{{QStringLiteral("baud"), baud}};
        QStringList lines{cli_speed_ok() + QStringLiteral(": ") + QString::number(baud)};
        if (!TRS232::Instance().CanChangeSpeed()) {
            // The sensor took it; the serial server still has the old speed.
            const QString note = msg_net_set_gateway().arg(baud).arg(c.opt.port);
            // Lets a script see from the JSON that the speed of the serial server is still to be
            // changed by hand; the same note is added to the text lines for a person.
            json.insert(QStringLiteral("server_speed"), QStringLiteral("manual"));
            json.insert(QStringLiteral("note"), note);
            lines << note;
        }
        c.result(QStringLiteral("set-speed"), json, lines);
        // A serial server still at the old speed: the sensor cannot be asked who it is now.
        RecordEvent(Records::Kind::Settings,
                    Records::ChangeDetails({{QStringLiteral("baud"), old}}, {{QStringLiteral("baud"), baud}}), {}, {},
                    TRS232::Instance().CanChangeSpeed());
        return int(exitOk);
    };
}

CommandRun prepareSetOutputMode(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("set-output-mode"));
    // The three modes of the help text: 0 no output, 1 binary, 2 symbolic.
    const quint8 mode = quint8(parseNumber(args[0], QStringLiteral("mode"), 0, 2));
    // "out_mode" is also a key of cachedSettings, which is how the event finds the mode that was
    // set before.
    return paramsWrite(QStringLiteral("set-output-mode"), [mode] { return DUT->WriteOutputMode(mode); },
                       {{QStringLiteral("out_mode"), mode}});
}

CommandRun prepareSetInterval(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("set-interval"));
    // 0 is a valid interval, and the upper limit of 60 fits in quint8.
    const quint8 v = quint8(parseNumber(args[0], QStringLiteral("N"), kIntervalMin, kIntervalMax));
    return paramsWrite(QStringLiteral("set-interval"), [v] { return DUT->WriteOutputInterval(v); },
                       {{QStringLiteral("out_interval"), v}});
}

CommandRun prepareSetFilter(const QStringList &args)
{
    // Both values are required, since they go to the sensor in one operation: there is no way here
    // to change the filtering time and leave the frequency limit out.
    expectArgs(args, 2, QStringLiteral("set-filter"));
    const quint8 sec = quint8(parseNumber(args[0], QStringLiteral("SECONDS"), kFilterMin, kFilterMax));
    const quint16 max = quint16(parseNumber(args[1], QStringLiteral("FREQMAX"), kFreqMaxMin, kFreqMaxMax));
    // Two keys, so the history gets both old values: `set-filter 5 1000` is recorded with
    // filter_sec 5 and freq_out_max 1000 as the state after, beside what was read before.
    return paramsWrite(QStringLiteral("set-filter"), [sec, max] { return DUT->WriteFilterAndFreqMax(sec, max, 0); },
                       {{QStringLiteral("filter_sec"), sec}, {QStringLiteral("freq_out_max"), max}});
}

CommandRun prepareSetPullup(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("set-pullup"));
    const bool on = parseOnOff(args[0], QStringLiteral("set-pullup"));
    // Goes through single and not paramsWrite, because the pull-up is not among the settings
    // cachedSettings returns, so there would be no old value to show.
    return single(QStringLiteral("set-pullup"), [on] { return DUT->WriteFreqPullUp(on); }, msg_mfsc_savesett_err(),
                  {{QStringLiteral("pull_up"), on}}, msg_mfsc_savesett_ok(), true);
}

// ---------------------------------------------------------------- calibration and table

CommandRun prepareCalibrate(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("calibrate"));
    // The word picks the action and its confirmation together. The initial 0 never reaches
    // Calibrate as a default, because an unknown word throws in the last branch.
    int action = 0;
    QString ok;
    if (args[0] == QLatin1String("empty")) {
        action = calEmpty;
        ok = cli_calibempty_ok();
    } else if (args[0] == QLatin1String("full")) {
        action = calFull;
        ok = cli_calibfull_ok();
    } else if (args[0] == QLatin1String("reset")) {
        action = calReset;
        ok = cli_calibrst_ok();
    } else {
        throw UsageError(cli_expected_one_of().arg(QStringLiteral("calibrate"), QStringLiteral("empty | full | reset"), args[0]));
    }
    const QString what = args[0];
    return [=](CliContext &c) {
        // Read before the calibration changes the points. If the read fails the object is empty
        // and the calibration is still carried out.
        const QJsonObject before = calibFreqs();
        // Called directly and not through perform, because the text for a refusal depends on
        // CalibError, which is known only after the call.
        if (!DUT->Calibrate(action)) {
            // A refusal carries its reason in the calibration error code.
            const bool explained = DUT->lastResult().status == DutStatus::Refused && DUT->CalibError != 0;
            // The calibration code is used only when the sensor did refuse and the code is not 0;
            // with any other status, such as a missing answer, the code would not belong to this
            // failure.
            return c.fail(explained ? cli_calib_error_text(DUT->CalibError) : cli_refused());
        }
        c.result(QStringLiteral("calibrate"),
                 {{QStringLiteral("action"), what}, {QStringLiteral("calib_state"), DUT->CalibState}}, {ok});
        // Reads the points a second time, now for the state after. The command has already
        // succeeded and been reported, so a failed read here makes the entry poorer but does not
        // change the result.
        QJsonObject details = Records::ChangeDetails(before, calibFreqs());
        details.insert(QStringLiteral("point"), what);
        details.insert(QStringLiteral("calib_state"), DUT->CalibState);
        RecordEvent(Records::Kind::Calibration, details);
        return int(exitOk);
    };
}

CommandRun prepareSetCalibFreq(const QStringList &args)
{
    expectArgs(args, 2, QStringLiteral("set-calib-freq"));
    // 0 selects the empty point and 1 the full one; -1 is never sent, since any other word throws.
    int which = -1;
    if (args[0] == QLatin1String("empty"))
        which = 0;
    else if (args[0] == QLatin1String("full"))
        which = 1;
    else
        throw UsageError(cli_expected_one_of().arg(QStringLiteral("set-calib-freq"), QStringLiteral("empty | full"), args[0]));
    // The sensor keeps its calibration frequencies in 24 bits.
    const quint32 hz = quint32(parseNumber(args[1], QStringLiteral("HZ"), 0, kCalibFreqMax));
    const QString what = args[0];
    return [=](CliContext &c) {
        // The same key names as in calibFreqs, so manual and automatic calibrations read alike in
        // the history: `full 5000` is stored as full_freq 5000.
        const QString key = which == 0 ? QStringLiteral("empty_freq") : QStringLiteral("full_freq");
        if (!DUT->WriteCalibFreq(which, hz)) {
            // The same test as in calibrate, but here the general error text is always given and
            // the reason, when there is one, is added after it.
            const bool explained = DUT->lastResult().status == DutStatus::Refused && DUT->CalibError != 0;
            return c.fail(explained ? msg_calib_manual_err() + QLatin1Char(' ') + cli_calib_error_text(DUT->CalibError)
                                    : msg_calib_manual_err());
        }
        // qint64 holds the whole quint32 range, so the frequency reaches the JSON without a change
        // of sign.
        c.result(QStringLiteral("set-calib-freq"), {{QStringLiteral("point"), what}, {QStringLiteral("freq"), qint64(hz)}},
                 {cli_calibfreq_ok()});
        // Before: not read (the write's first request is its password check).
        QJsonObject details = Records::ChangeDetails({}, {{key, qint64(hz)}});
        details.insert(QStringLiteral("point"), what);
        // Marks a typed frequency; the entry of calibrate has the same kind and no such field.
        details.insert(QStringLiteral("manual"), true);
        RecordEvent(Records::Kind::Calibration, details);
        return int(exitOk);
    };
}

CommandRun prepareTarirClear(const QStringList &args)
{
    expectArgs(args, 0, QStringLiteral("tarir-clear"));
    return [](CliContext &c) {
        int code = exitFailed;
        if (!perform(c, [] { return DUT->ClearTarirTable(); }, cli_refused(), &code)) return code;
        c.result(QStringLiteral("tarir-clear"), {}, {cli_tarir_cleared()});
        // Clearing is recorded as the writing of an empty table, the same kind of event that
        // tarir-write leaves; "cleared" tells the two apart.
        QJsonObject details = Records::TableDetails({});
        details.insert(QStringLiteral("cleared"), true);
        RecordEvent(Records::Kind::TableWrite, details);
        return int(exitOk);
    };
}

CommandRun prepareUseTarir(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("use-tarir"));
    const bool on = parseOnOff(args[0], QStringLiteral("use-tarir"));
    // With the last argument true the change is recorded as a setting; the old state is not read,
    // so the event has the new one alone.
    return single(QStringLiteral("use-tarir"), [on] { return DUT->WriteUseTarirTable(on); }, cli_refused(),
                  {{QStringLiteral("use_tarir"), on}}, msg_mfsc_savesett_ok(), true);
}

// ---------------------------------------------------------------- service

CommandRun prepareChangePassword(const QStringList &args)
{
    expectArgs(args, 0, QStringLiteral("change-password"));
    return [](CliContext &c) {
        int code = exitFailed;
        // The new password comes from the secrets gathered for the run and not from the arguments,
        // so it does not appear on the command line. The needNewPassword flag in the table is what
        // asks for it.
        const QString fresh = c.secrets.fresh;
        if (!perform(c, [fresh] { return DUT->ChangePassword(fresh); }, cli_refused(), &code)) return code;
        c.result(QStringLiteral("change-password"), {}, {msg_dutcmd_pwd_save()});
        // That it changed, nothing of either password.
        RecordEvent(Records::Kind::PasswordChange, {{QStringLiteral("changed"), true}});
        return int(exitOk);
    };
}

CommandRun prepareMasterReset(const QStringList &args)
{
    expectArgs(args, 0, QStringLiteral("master-reset"));
    return [](CliContext &c) {
        int code = exitFailed;
        // The master password stands in for the settings password, which may be lost, so this
        // command is listed with needMasterPassword alone.
        const QString master = c.secrets.master;
        if (!perform(c, [master] { return DUT->ResetPasswordByMaster(master); }, msg_dutcmd_master_err(), &code))
            return code;
        c.result(QStringLiteral("master-reset"), {}, {cli_master_ok()});
        // The same kind of event as an ordinary change; "by_master" shows which way the password
        // was replaced.
        RecordEvent(Records::Kind::PasswordChange, {{QStringLiteral("changed"), true}, {QStringLiteral("by_master"), true}});
        return int(exitOk);
    };
}

CommandRun prepareReboot(const QStringList &args)
{
    expectArgs(args, 0, QStringLiteral("reboot"));
    // The JSON is empty and `setting` stays false: a reboot changes no value, so there is nothing
    // to record as before and after.
    return single(QStringLiteral("reboot"), [] { return DUT->Reboot(); }, cli_refused(), {}, cli_reboot_ok());
}

CommandRun prepareFactoryReset(const QStringList &args)
{
    expectArgs(args, 0, QStringLiteral("factory-reset"));
    return [](CliContext &c) {
        int code = exitFailed;
        if (!perform(c, [] { return DUT->ResetToDefaults(); }, cli_default_err(), &code)) return code;
        // The speed is read from DUT after the reset, because the reset moves the port to the
        // factory speed and the old value would mislead.
        c.result(QStringLiteral("factory-reset"), {{QStringLiteral("baud"), DUT->Baud}}, {cli_default_ok()});
        // The last argument follows the rule of set-speed: when the program cannot change the
        // speed of the line itself, the sensor may be out of reach after the reset and is not
        // asked who it is.
        RecordEvent(Records::Kind::FactoryReset, {{QStringLiteral("baud"), DUT->Baud}},
                    {}, {}, TRS232::Instance().CanChangeSpeed());
        return int(exitOk);
    };
}

CommandRun prepareSetDac(const QStringList &args)
{
    expectArgs(args, 3, QStringLiteral("set-dac"));
    // The range here just makes the casts to quint16 lossless; whether the three voltages fit
    // together is decided below.
    const quint16 vdd = quint16(parseNumber(args[0], QStringLiteral("VDD"), 0, 65535));
    const quint16 vmax = quint16(parseNumber(args[1], QStringLiteral("VMAX"), 0, 65535));
    const quint16 vmin = quint16(parseNumber(args[2], QStringLiteral("VMIN"), 0, 65535));
    // The sensor object tests the same rules only after the password exchange.
    if (!DacParamsValid(vdd, vmax, vmin)) throw UsageError(cli_dac_rules(), false);
    return single(QStringLiteral("set-dac"), [=] { return DUT->WriteDacParams(vdd, vmax, vmin); }, msg_mfsc_savesett_err(),
                  {{QStringLiteral("vdd"), vdd}, {QStringLiteral("vmax"), vmax}, {QStringLiteral("vmin"), vmin}},
                  msg_mfsc_savesett_ok(), true);
}

CommandRun prepareSetSerial(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("set-serial"));
    // The whole 32-bit range is allowed, so a serial number may have ten digits although it is
    // shown with at least nine.
    const quint32 sn = quint32(parseNumber(args[0], QStringLiteral("N"), 0, 0xFFFFFFFFull));
    // The number goes into the JSON as qint64, because values above 2147483647 do not fit in an
    // int; "serial_text" carries the form with leading zeros that is also shown to the user.
    return single(QStringLiteral("set-serial"), [sn] { return DUT->WriteSerialNumber(sn); }, cli_refused(),
                  {{QStringLiteral("serial_number"), qint64(sn)}, {QStringLiteral("serial_text"), nineDigits(sn)}},
                  cli_serial_ok() + QLatin1Char(' ') + cli_lb_serial() + nineDigits(sn), true);
}

CommandRun prepareSetAvgDelta(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("set-avg-delta"));
    bool ok = false;
    const qint64 v = args[0].toLongLong(&ok);
    // A whole number outside 100..10000 gets the message about the delta's range: "50" stops here.
    // Text that is not a number, or one too long for 64 bits, leaves `ok` false and is handled by
    // parseNumber below.
    if (ok && (v < 100 || v > 10000)) throw UsageError(cli_delta_range(), false);
    // Repeats the limits, so the cast to quint16 is lossless whichever of the two checks a value
    // meets.
    const quint16 delta = quint16(parseNumber(args[0], QStringLiteral("N"), 100, 10000));
    return single(QStringLiteral("set-avg-delta"), [delta] { return DUT->WriteAvgDelta(delta); }, cli_delta_err(),
                  {{QStringLiteral("avg_delta"), delta}}, cli_delta_ok(), true);
}

}  // namespace

// A new command that changes the sensor must be added in two places: to the table and, under
// exactly the same name, to the list in the loop at the end. A name left out or misspelled there
// raises no error, and the command keeps the default changesSensor.
void addWriteCommands(std::vector<CommandDef> &table, const GlobalOptions &opt)
{
    const unsigned pwd = needSettingsPassword;
    table.push_back(def(QStringLiteral("check-password"), {}, QCoreApplication::translate("cli", "проверить пароль настроек"), pwd,
                        prepareCheckPassword));
    // prepareSetAddress is called here, not passed: its result, with the current address bound in,
    // becomes the prepare function.
    table.push_back(def(QStringLiteral("set-address"), QStringLiteral("N"), QCoreApplication::translate("cli", "новый сетевой адрес 0..254"),
                        pwd, prepareSetAddress(opt)));
    table.push_back(def(QStringLiteral("set-speed"), QStringLiteral("BAUD"),
                        QCoreApplication::translate("cli", "новая скорость датчика; порт переходит на неё"), pwd, prepareSetSpeed));
    table.push_back(def(QStringLiteral("set-output-mode"), QStringLiteral("0|1|2"),
                        QCoreApplication::translate("cli", "выдача по умолчанию: 0 нет, 1 двоичная, 2 символьная"), pwd, prepareSetOutputMode));
    table.push_back(def(QStringLiteral("set-interval"), QStringLiteral("N"),
                        QCoreApplication::translate("cli", "интервал выдачи %1..%2").arg(kIntervalMin).arg(kIntervalMax), pwd,
                        prepareSetInterval));
    table.push_back(def(QStringLiteral("set-filter"), QStringLiteral("SECONDS FREQMAX"),
                        QCoreApplication::translate("cli", "время фильтрации %1..%2 с и максимум частотного выхода %3..%4 Гц")
                            .arg(kFilterMin)
                            .arg(kFilterMax)
                            .arg(kFreqMaxMin)
                            .arg(kFreqMaxMax),
                        pwd,
                        prepareSetFilter));
    table.push_back(def(QStringLiteral("set-pullup"), QStringLiteral("on|off"),
                        QCoreApplication::translate("cli", "подтяжка частотного выхода"), pwd, prepareSetPullup));
    table.push_back(def(QStringLiteral("calibrate"), QStringLiteral("empty|full|reset"),
                        QCoreApplication::translate("cli", "калибровка по пустому или полному баку или сброс калибровки"), pwd,
                        prepareCalibrate));
    // The upper limit in the help is filled in from the constant that checks the argument, which
    // gives 0..16777215 Hz.
    table.push_back(def(QStringLiteral("set-calib-freq"), QStringLiteral("empty|full HZ"),
                        QCoreApplication::translate("cli", "задать частоту калибровки вручную (0..%1 Гц)").arg(kCalibFreqMax), pwd, prepareSetCalibFreq));
    table.push_back(def(QStringLiteral("tarir-clear"), {}, QCoreApplication::translate("cli", "очистить тарировочную таблицу в датчике"), pwd,
                        prepareTarirClear));
    table.push_back(def(QStringLiteral("use-tarir"), QStringLiteral("on|off"),
                        QCoreApplication::translate("cli", "пересчитывает ли датчик уровень по своей тарировочной таблице"), pwd,
                        prepareUseTarir));
    // The needs are bit flags joined with |: this command asks for the present settings password
    // and for the new one.
    table.push_back(def(QStringLiteral("change-password"), {},
                        QCoreApplication::translate("cli", "новый пароль настроек из FLS_NEW_PASSWORD (или с запросом)"),
                        pwd | needNewPassword, prepareChangePassword));
    table.push_back(def(QStringLiteral("master-reset"), {},
                        QCoreApplication::translate("cli", "сбросить пароль настроек мастер-паролем FLS_MASTER_PASSWORD (или с запросом)"),
                        needMasterPassword, prepareMasterReset));
    table.push_back(def(QStringLiteral("reboot"), {}, QCoreApplication::translate("cli", "перезагрузить датчик"), 0, prepareReboot));
    table.push_back(def(QStringLiteral("factory-reset"), {},
                        QCoreApplication::translate("cli", "вернуть заводские настройки; порт переходит на 19200"), pwd,
                        prepareFactoryReset));
    table.push_back(def(QStringLiteral("set-dac"), QStringLiteral("VDD VMAX VMIN"),
                        QCoreApplication::translate("cli", "аналоговый выход в мВ: 4500<=VDD<=5500, VMIN<VMAX<VDD, VMAX-VMIN>=1000"), pwd,
                        prepareSetDac));
    table.push_back(def(QStringLiteral("set-serial"), QStringLiteral("N"), QCoreApplication::translate("cli", "записать серийный номер"), 0,
                        prepareSetSerial));
    table.push_back(def(QStringLiteral("set-avg-delta"), QStringLiteral("N"),
                        QCoreApplication::translate("cli", "записать дельту усреднения 100..10000"), 0, prepareSetAvgDelta));
    // Everything here changes the sensor except the password check.
    for (const char *name : {"set-address", "set-speed", "set-output-mode", "set-interval", "set-filter", "set-pullup",
                             "calibrate", "set-calib-freq", "tarir-clear", "use-tarir", "change-password",
                             "master-reset", "reboot", "factory-reset", "set-dac", "set-serial", "set-avg-delta"})
        for (CommandDef &d : table)
            if (d.name == QLatin1String(name)) d.changesSensor = true;
}
