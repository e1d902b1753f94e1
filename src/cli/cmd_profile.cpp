// Subcommands of sensor profiles (src/core/sensor_profile): profile-save reads a
// sensor's whole setup into a JSON file, profile-diff shows what applying a file would
// change, profile-apply writes what differs and reads everything back. A file is
// checked before the port opens: a refused one is exit 2 with nothing sent.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_texts.h"

#include "UDUTCmd.h"
#include "records_recorder.h"
#include "sensor_profile.h"
#include "uresstr.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>

#include <memory>
#include <optional>

namespace {

// The profile of a file, or a usage error (bad_file or file_error, exit 2) naming why.
std::shared_ptr<Profile::SensorProfile> loadProfile(const QString &path)
{
    // Called while arguments are prepared, so its exceptions come before the run. The result is
    // shared because the run outlives the prepare function and copies of the run can then hold one
    // profile.
    const Profile::LoadedFile l = Profile::LoadFile(path);
    // A file that could not be read gets the FileError code, one that was read but refused gets
    // BadFile below. With a system error number the text is built from that number; without one,
    // LoadFile's own text is used.
    if (l.Unreadable)  // the system's reason in the language of the messages
        throw UsageError(l.SystemError ? QStringLiteral("%1: %2 (%3)").arg(cli_file_unread(), path,
                                                                           SystemErrorText(l.SystemError, QString()))
                                       : path + QStringLiteral(": ") + l.Error,
                         false, ErrCode::FileError);
    if (!l.ok()) throw UsageError(path + QStringLiteral(": ") + l.Error, false, ErrCode::BadFile);
    return std::make_shared<Profile::SensorProfile>(l.Profile);
}

// A failed read: the sensor object's status word, or `partial` for a table that did
// not come whole (the sensor answered every request).
int readFailure(CliContext &c, const QString &message)
{
    // lastResult() describes the latest exchange, so this must be called right after the failed
    // read, before anything else is sent. An Ok status here means that the last exchange itself
    // went well and the data as a whole did not, hence Partial.
    const DutStatus s = DUT->lastResult().status;
    return c.failure(s == DutStatus::Ok ? ErrCode::Partial : DutStatusCode(s), message);
}

// Speed and calibration are read only when the profile holds them, so a diff does not ask the
// sensor for what it could not compare. The values are given by position: their order must follow
// ReadOptions.
Profile::ReadOptions optionsFor(const Profile::SensorProfile &p) { return {bool(p.Baud), bool(p.Calib), true}; }

// ---------------------------------------------------------------- profile-save

CommandRun prepareSave(const QStringList &args)
{
    // The arguments are walked by hand because a free file name mixes with flags, an option of one
    // value and one of three. Options and name may come in any order.
    const QString cmd = QStringLiteral("profile-save");
    QString path;
    Profile::ReadOptions options;
    // The sensor does not report these two, so they enter the profile only as the user states
    // them. Being optional keeps "not given" apart from a real value: --use-table off is stored as
    // false, its absence as nothing.
    std::optional<Profile::DacParams> dac;
    std::optional<bool> useTable;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--with-calibration")) {
            options.WithCalibration = true;
        } else if (a == QLatin1String("--with-speed")) {
            options.WithSpeed = true;
        } else if (a == QLatin1String("--dac")) {
            // Three values must follow. For FILE --dac 5000 4000, i is 1 and the size 4, so 1 + 3
            // >= 4 refuses it, and the message gives 4 - 1 - 1 = 2 values found. Without this
            // check args[++i] would run past the end.
            if (i + 3 >= args.size()) throw UsageError(cli_arg_count().arg(QStringLiteral("--dac")).arg(3).arg(args.size() - i - 1));
            Profile::DacParams d;
            // Each ++i takes the next argument, so the order VDD, VMAX, VMIN is fixed by these
            // three lines, and the loop then goes on after the last of them.
            d.Vdd = int(parseNumber(args[++i], QStringLiteral("VDD"), 0, 65535));
            d.VMax = int(parseNumber(args[++i], QStringLiteral("VMAX"), 0, 65535));
            d.VMin = int(parseNumber(args[++i], QStringLiteral("VMIN"), 0, 65535));
            // Each number is in range by now; this checks the three together. dac is set only
            // after it, so a refused set never reaches the run.
            if (!Profile::DacValid(d)) throw UsageError(cli_dac_rules(), false);
            dac = d;
        } else if (a == QLatin1String("--use-table")) {
            if (i + 1 >= args.size()) throw UsageError(cli_on_off().arg(QStringLiteral("--use-table"), QString()));
            // The value is taken with ++i; otherwise the next round of the loop would see "on" or
            // "off" as the file name.
            useTable = parseOnOff(args[++i], QStringLiteral("--use-table"));
        } else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            // Reached by an unknown option and by a second file name alike. The test stands after
            // the known options, since they begin with two dashes too; a file name that begins so
            // is not accepted.
            throw UsageError(cli_unknown_option().arg(a));
        } else {
            path = a;
        }
    }
    if (path.isEmpty()) throw UsageError(cli_arg_count().arg(cmd).arg(1).arg(0));
    return [=](CliContext &c) {
        // {port} is the port's own name, {serial} the sensor's serial number: a file for
        // each sensor of a production line. Without {serial} the file is opened before
        // anything is sent; it is replaced only when the whole profile was read.
        QString name = path;
        // Only the last part of the port's path is used: /dev/ttyUSB0 gives ttyUSB0. The whole
        // path would put slashes into the file name and point it at other folders.
        name.replace(QLatin1String("{port}"), QFileInfo(c.opt.port).fileName());
        const bool bySerial = name.contains(QLatin1String("{serial}"));
        std::unique_ptr<QSaveFile> file;
        // A destination that cannot be opened ends the run here, before the sensor has spent time
        // on a long read.
        if (!bySerial && !(file = OpenOutFile(c, name))) return int(exitFailed);
        ProgressLine progress(c);
        Profile::ReadReport r = Profile::ReadSensor(*DUT, options, QDateTime::currentDateTime(), [&](int done, int total) {
            progress.Show(msg_mfsc_tar_table_loading() + QLatin1Char(' ') + cli_tarir_block().arg(done).arg(total));
        });
        progress.End();
        // Returning here drops the QSaveFile without a commit, which discards what was written and
        // leaves an existing file as it was.
        if (!r.ok()) return readFailure(c, r.Error);
        // Set after the read, since ReadSensor replaces the whole report. Options not given are
        // assigned as well, and leave both fields empty.
        r.Profile.Dac = dac;
        r.Profile.UseTable = useTable;
        if (bySerial) {
            // The serial number is known only now, so the file is opened this late. It is written
            // without leading zeros: sensor 12345 gives 12345 in the name, not the nine digits
            // that the serial command prints.
            name.replace(QLatin1String("{serial}"), QString::number(r.Profile.SerialNumber));
            if (!(file = OpenOutFile(c, name))) return int(exitFailed);
        }
        if (!CommitOutFile(c, *file, Profile::ToJson(r.Profile))) return int(exitFailed);
        // A warning does not make the save fail: the file is already committed, the exit code
        // stays 0, and the text goes both to PrintErr and into the JSON result.
        if (!r.Warning.isEmpty()) PrintErr(QStringLiteral("fls-cli: ") + r.Warning);
        QJsonObject saved{{QStringLiteral("file"), name},
                          {QStringLiteral("serial_number"), qint64(r.Profile.SerialNumber)},
                          {QStringLiteral("rows"), r.Profile.Table.size()}};
        if (!r.Warning.isEmpty()) saved.insert(QStringLiteral("warning"), r.Warning);
        c.result(cmd, saved,
                 {QCoreApplication::translate("cli", "Профиль датчика сохранен: %1").arg(name)});
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- profile-diff

QString arrow(Profile::ProfileField f, const QJsonValue &before, const QJsonValue &after)
{
    // The three texts are put in by one arg() call. With chained calls, a value that itself
    // contains something like %2 would be taken for a place to fill.
    QString line = QStringLiteral("%1: %2 -> %3")
                       .arg(Profile::FieldName(f), Profile::ValueText(f, before), Profile::ValueText(f, after));
    // Two tables alike in count and ends: which rows differ.
    if (f == Profile::ProfileField::Table && before.isArray()) {
        // ValueText can give the same words for two different tables, which would make the line
        // look like no change. When TableDiffText has nothing to say, no empty brackets are added.
        const QString rows = Profile::TableDiffText(before, after);
        if (!rows.isEmpty()) line += QStringLiteral(" (") + rows + QLatin1Char(')');
    }
    return line;
}

// Where the profile came from, first; and a word when the sensor's firmware is another.
QJsonObject sourceJson(const Profile::SensorProfile &p)
{
    return {{QStringLiteral("serial_number"), qint64(p.SerialNumber)},
            {QStringLiteral("firmware"), p.Firmware},
            {QStringLiteral("saved"), p.Saved.toString(Qt::ISODate)}};
}

// Shared by profile-diff and profile-apply. The source line is prepended, so it comes first
// although the field lines are already in the list; lines added after this call still go to the
// end.
void addSource(const Profile::SensorProfile &p, const QString &sensorFirmware, QJsonObject &json, QStringList &lines)
{
    json.insert(QStringLiteral("source"), sourceJson(p));
    lines.prepend(QCoreApplication::translate("cli", "Профиль: %1").arg(Profile::SourceText(p)));
    // The firmware passed in is the connected sensor's, the one in p is that of the sensor the
    // profile was saved from. A difference is only told: it neither stops the command nor changes
    // its exit code.
    const QString warning = Profile::FirmwareWarning(p, sensorFirmware);
    if (warning.isEmpty()) return;
    json.insert(QStringLiteral("warning"), warning);
    PrintErr(QStringLiteral("fls-cli: ") + warning);
}

CommandRun prepareDiff(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("profile-diff"));
    const auto profile = loadProfile(args[0]);
    return [profile](CliContext &c) {
        ProgressLine progress(c);
        // Reads the sensor with the options drawn from the profile, so both sides of the
        // comparison hold the same optional parts.
        const Profile::ReadReport r = Profile::ReadSensor(*DUT, optionsFor(*profile), QDateTime::currentDateTime(), [&](int done, int total) {
            progress.Show(msg_mfsc_tar_table_loading() + QLatin1Char(' ') + cli_tarir_block().arg(done).arg(total));
        });
        progress.End();
        if (!r.ok()) return readFailure(c, r.Error);
        // The order of the arguments sets the direction: the profile first, the sensor's present
        // state second. "before" is then what the sensor holds now and "after" what applying would
        // make of it.
        const QVector<Profile::FieldDiff> diff = Profile::Diff(*profile, r.Profile);
        QJsonArray list;
        QStringList lines;
        for (const Profile::FieldDiff &d : diff) {
            list.append(QJsonObject{{QStringLiteral("field"), Profile::FieldKey(d.Field)},
                                    {QStringLiteral("before"), d.Before},
                                    {QStringLiteral("after"), d.After}});
            lines << arrow(d.Field, d.Before, d.After);
        }
        // Without differences the text form says so, and JSON has an empty "differences" array.
        if (diff.isEmpty()) lines << msg_prof_equal();
        QJsonObject json{{QStringLiteral("differences"), list}};
        addSource(*profile, r.Profile.Firmware, json, lines);
        c.result(QStringLiteral("profile-diff"), json, lines);
        // The exit code tells only that the comparison was made; it is 0 with differences too. A
        // script has to look at the "differences" array.
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- profile-apply

CommandRun prepareApply(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("profile-apply"));
    const auto profile = loadProfile(args[0]);
    return [profile](CliContext &c) {
        const QString cmd = QStringLiteral("profile-apply");
        ProgressLine progress(c);
        // Apply does the whole sequence of reading, writing and reading back, and returns a report
        // for each field. What follows only presents that report and chooses the exit code.
        const Profile::ApplyReport a = Profile::Apply(*DUT, *profile, [&](int done, int total) {
            progress.Show(cli_tarir_block().arg(done).arg(total));
        });
        progress.End();
        // The read before failed: nothing was written, a plain failure.
        if (a.ReadFailed) return readFailure(c, a.Error);

        QJsonArray list;
        QStringList lines;
        for (const Profile::FieldReport &f : a.Fields) {
            QJsonObject o{{QStringLiteral("field"), Profile::FieldKey(f.Field)},
                          {QStringLiteral("before"), f.Before},
                          {QStringLiteral("after"), f.After},
                          {QStringLiteral("read_back"), f.ReadBack},
                          {QStringLiteral("outcome"), Profile::OutcomeKey(f.Outcome)}};
            // The line grows in steps: name, before -> after, then the outcome.
            QString line = arrow(f.Field, f.Before, f.After) + QStringLiteral(": ") + Profile::OutcomeText(f.Outcome);
            // On a mismatch the wanted value is already in the line, so the value really read back
            // is added in brackets. A field that also has an error gets that in a second pair.
            if (f.Outcome == Profile::FieldOutcome::Mismatch)
                line += QStringLiteral(" (%1)").arg(Profile::ValueText(f.Field, f.ReadBack));
            if (!f.Error.isEmpty()) {
                o.insert(QStringLiteral("error"), f.Error);
                line += QStringLiteral(" (%1)").arg(f.Error);
            }
            list.append(o);
            lines << line;
        }
        QJsonObject json{{QStringLiteral("fields"), list}};
        addSource(*profile, DUT->FwVersion, json, lines);
        // The only way to exit code 0. RetriesNote adds to the success text what the exchange cost
        // in repeats.
        if (a.equal()) {
            lines << a.SuccessText() + RetriesNote(DUT->RetryCount);
            c.result(cmd, json, lines);
            // An event is recorded in this branch alone, after the result is out; an apply that
            // ended in part leaves none from here.
            RecordEvent(Records::Kind::ProfileApply, Records::ApplyDetails(a));
            return int(exitOk);
        }
        // Written in part, or not read back equal: the report, and the failure after it.
        // A refused password wrote nothing; a lost port is said as such.
        const bool nothing = !a.Written && a.Status == DutStatus::WrongPassword;
        // Without an error text every exchange went through and the values still differ, so the
        // general "differs" message fills the place of the reason.
        const QString why = nothing ? a.Error
                                    : msg_prof_apply_partial().arg(a.Error.isEmpty() ? msg_prof_apply_differs() : a.Error);
        // Tested in this order: a refused password with nothing written, then a lost port, even
        // when fields were written before it; everything else is Partial, including a password
        // refused midway.
        const char *code = nothing                              ? DutStatusCode(DutStatus::WrongPassword)
                           : a.Status == DutStatus::PortLost    ? DutStatusCode(DutStatus::PortLost)
                                                                : ErrCode::Partial;
        if (c.opt.json) {
            // The failure is put into the same object as the field reports, so a JSON reader gets
            // one result with both. Calling c.failure here would report the error apart from the
            // fields.
            json.insert(QStringLiteral("ok"), false);
            json.insert(QStringLiteral("error"), FailureJson(code, why));
        }
        c.result(cmd, json, lines);
        PrintErr(QStringLiteral("fls-cli: ") + why);
        return int(exitFailed);
    };
}

}  // namespace

void addProfileCommands(std::vector<CommandDef> &table)
{
    CommandDef save;
    save.name = QStringLiteral("profile-save");
    save.synopsis = QStringLiteral("FILE [--with-calibration] [--with-speed] [--dac VDD VMAX VMIN] [--use-table on|off]");
    save.summary = QCoreApplication::translate("cli", "сохранить настройки и тарировочную таблицу датчика в профиль FILE (JSON); аналоговый выход и "
                      "пересчет по таблице датчик не сообщает - только если заданы --dac и --use-table; {serial} и {port} в имени - "
                      "серийный номер датчика и имя порта (на нескольких портах обязательно)");
    save.prepare = prepareSave;
    table.push_back(save);

    CommandDef diff;
    diff.name = QStringLiteral("profile-diff");
    diff.synopsis = QStringLiteral("FILE");
    diff.summary = QCoreApplication::translate("cli", "что изменит применение профиля FILE: поле, сейчас, станет; ничего не записывается");
    diff.prepare = prepareDiff;
    table.push_back(diff);

    CommandDef apply;
    apply.name = QStringLiteral("profile-apply");
    apply.synopsis = QStringLiteral("FILE");
    apply.summary = QCoreApplication::translate("cli", "записать в датчик то, что отличается от профиля FILE, и прочитать все обратно; код 0 только "
                       "если датчик совпадает с профилем; ошибочный файл - код 2, ничего не отправляется");
    // Of the three commands only this one writes to the sensor, so it alone asks for the settings
    // password and sets changesSensor.
    apply.needs = needSettingsPassword;
    apply.prepare = prepareApply;
    apply.changesSensor = true;
    table.push_back(apply);
}
