// Subcommands of the firmware file: firmware-info shows what a .bin file holds and
// whether it may be sent; firmware-update checks it before the port is opened and
// sends it through the sensor's bootloader (Firmware::Transfer), for service benches
// and production lines.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"

#include "UDUTCmd.h"
#include "firmware_image.h"
#include "firmware_transfer.h"
#include "records_recorder.h"
#include "uresstr.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

namespace {

// Works like the macro of cli_texts.h and uses the same translation context, but without inline:
// these functions sit in the unnamed namespace of a single source file. Texts with %1 and higher
// are completed by the callers.
#define FLS_FW_TEXT(name, text) \
    QString name() { return QCoreApplication::translate("cli", text); }
FLS_FW_TEXT(cli_fw_file,        QT_TRANSLATE_NOOP("cli", "Файл: "))
FLS_FW_TEXT(cli_fw_version,     QT_TRANSLATE_NOOP("cli", "Версия: "))
FLS_FW_TEXT(cli_fw_date,        QT_TRANSLATE_NOOP("cli", "Дата сборки: "))
FLS_FW_TEXT(cli_fw_blocks,      QT_TRANSLATE_NOOP("cli", "Блоков: %1, к отправке: %2"))
FLS_FW_TEXT(cli_fw_crc_ok,      QT_TRANSLATE_NOOP("cli", "Контрольная сумма: верна (%1)"))
FLS_FW_TEXT(cli_fw_crc_bad,     QT_TRANSLATE_NOOP("cli", "Контрольная сумма: неверна (в файле %1, вычислена %2)"))
FLS_FW_TEXT(cli_fw_too_long,    QT_TRANSLATE_NOOP("cli", "%1 байт: больше %2 блоков по %3 байта, больше %4 байт"))
FLS_FW_TEXT(cli_fw_too_short,   QT_TRANSLATE_NOOP("cli", "%1 байт: меньше %2 блоков по %3 байта, меньше %4 байт"))
FLS_FW_TEXT(cli_fw_partial,     QT_TRANSLATE_NOOP("cli", "%1 байт: не целое число блоков по %2 байта"))
#undef FLS_FW_TEXT

QString hex16(quint16 v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')); }

// Pads with zeros to four, two and two digits, so year 2024, month 3, day 7 gives 2024-03-07.
QString isoDate(const Firmware::FirmwareTrailer &t)
{
    return QStringLiteral("%1-%2-%3").arg(t.Year(), 4, 10, QLatin1Char('0')).arg(t.Month(), 2, 10, QLatin1Char('0')).arg(t.Day(), 2, 10, QLatin1Char('0'));
}
// Numbers are not padded: 1, 4 and 12 give "1.4.12". The same form is stored in DUT->FwVersion
// after an update.
QString versionOnly(const Firmware::FirmwareTrailer &t) { return QStringLiteral("%1.%2.%3").arg(t.Major).arg(t.Minor).arg(t.Build); }

// The reason a file is refused: the dialog's message, and what it was about, with the
// file's own size.
QString refusal(const QString &path, const Firmware::LoadedFile &r)
{
    using Firmware::kBlockBytes;
    // Stays empty when there is no figure to add; the message then ends without parentheses.
    QString detail;
    switch (r.Error) {
    case Firmware::LoadError::None:
    case Firmware::LoadError::Unreadable:
        break;
    case Firmware::LoadError::TooLong:
        detail = cli_fw_too_long().arg(r.Size).arg(Firmware::kMaxFileBlocks).arg(kBlockBytes).arg(Firmware::kMaxFileBytes);
        break;
    case Firmware::LoadError::TooShort:
        // The limit in bytes is computed here from blocks, in 64 bits because of the cast on the
        // first factor.
        detail = cli_fw_too_short()
                     .arg(r.Size)
                     .arg(Firmware::kMinFileBlocks)
                     .arg(kBlockBytes)
                     .arg(qint64(Firmware::kMinFileBlocks) * kBlockBytes);
        break;
    case Firmware::LoadError::PartialBlock:
        detail = cli_fw_partial().arg(r.Size).arg(kBlockBytes);
        break;
    // The trailer and the computed sum are filled in although the load failed, so both can be
    // shown side by side.
    case Firmware::LoadError::BadChecksum:
        detail = cli_fw_crc_bad().arg(hex16(r.File.Trailer.Checksum), hex16(r.File.ComputedCrc));
        break;
    }
    // Path and message go into one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return QStringLiteral("%1: %2").arg(path, Firmware::LoadErrorText(r.Error)) +
           (detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail));
}

// ---------------------------------------------------------------- firmware-info

CommandRun prepareInfo(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("firmware-info"));
    const QString path = args[0];
    // The path is captured by value because the run is called after args may be gone. The file is
    // loaded inside the run, unlike in prepareUpdate, so a bad file is an ordinary failure of the
    // command and not a usage error.
    return [path](CliContext &c) {
        const Firmware::LoadedFile r = Firmware::LoadImage(path);
        // A wrong checksum still leaves a readable trailer, which is worth showing. With the other
        // errors there is nothing to print but the reason.
        const bool haveTrailer = r.ok() || r.Error == Firmware::LoadError::BadChecksum;
        if (!haveTrailer) return c.failure(r.Error == Firmware::LoadError::Unreadable ? ErrCode::FileError : ErrCode::BadFile, refusal(path, r));
        const Firmware::FirmwareTrailer &t = r.File.Trailer;
        // One block of the file is not part of what is sent, hence the minus one: a file of 11
        // blocks reports blocks 11 and image_blocks 10. The division is exact, since a partial
        // block has been refused above.
        const int imageBlocks = int(r.Size / Firmware::kBlockBytes) - 1;
        QJsonObject o{{QStringLiteral("file"), path},
                      {QStringLiteral("version"), versionOnly(t)},
                      {QStringLiteral("date"), isoDate(t)},
                      {QStringLiteral("blocks"), imageBlocks + 1},
                      {QStringLiteral("image_blocks"), imageBlocks},
                      {QStringLiteral("checksum"), hex16(t.Checksum)},
                      {QStringLiteral("checksum_ok"), r.ok()}};
        // The text form writes the date as day.month.year, for example 07.03.2024, while the JSON
        // object keeps the ISO order.
        const QStringList lines{cli_fw_file() + path,
                                cli_fw_version() + versionOnly(t),
                                cli_fw_date() + QStringLiteral("%1.%2.%3").arg(t.Day(), 2, 10, QLatin1Char('0')).arg(t.Month(), 2, 10, QLatin1Char('0')).arg(t.Year()),
                                cli_fw_blocks().arg(imageBlocks + 1).arg(imageBlocks),
                                r.ok() ? cli_fw_crc_ok().arg(hex16(t.Checksum))
                                       : cli_fw_crc_bad().arg(hex16(t.Checksum), hex16(r.File.ComputedCrc))};
        if (!r.ok()) {
            // The trailer is shown, and the result is a failure: with --json one line says both.
            if (c.opt.json) {
                // Both keys go in before c.result prints the object, so the one JSON line carries
                // the trailer and the failure together.
                o.insert(QStringLiteral("ok"), false);
                o.insert(QStringLiteral("error"), FailureJson(ErrCode::BadFile, refusal(path, r)));
            }
            c.result(QStringLiteral("firmware-info"), o, lines);
            // PrintErr and not ReportFailure, which with --json would add a second line to stdout.
            PrintErr(QStringLiteral("fls-cli: ") + refusal(path, r));
            // The cast keeps the return type int in every branch, as a lambda without a declared
            // return type needs.
            return int(exitFailed);
        }
        c.result(QStringLiteral("firmware-info"), o, lines);
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- firmware-update

CommandRun prepareUpdate(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("firmware-update"));
    const QString path = args[0];
    // A file that cannot be sent is refused here: nothing is sent, the port stays shut.
    auto load = std::make_shared<Firmware::LoadedFile>(Firmware::LoadImage(path));
    // Thrown while the command is still being prepared, before the run that talks to the sensor
    // exists.
    if (!load->ok())
        throw UsageError(refusal(path, *load), false,
                         load->Error == Firmware::LoadError::Unreadable ? ErrCode::FileError : ErrCode::BadFile);
    // The run shares the image loaded above and does not read the file again, so the bytes that
    // were checked are the bytes that are sent, even if the file changes in between. The path
    // serves only for the output and the history.
    return [load, path](CliContext &c) {
        // The transfer's requests are the bootloader's alone: the history gets the sensor
        // by its address and speed, the old version as not known.
        const QString oldVersion = DUT->FwVersion;
        // "Обновление ПО: блок j/k : p%" on the progress line.
        ProgressLine progress(c);
        // The callback redraws the progress line with the blocks done and the total. Interrupted
        // is handed over so that the transfer itself can stop between blocks.
        const Firmware::TransferOutcome o = Firmware::Transfer(
            *DUT, load->File, [&progress](int done, int total) { progress.Show(Firmware::ProgressText(done, total)); },
            {}, Interrupted);
        // Ended here and not left to the destructor, which would run only after the messages below
        // and leave them on the progress line.
        progress.End();
        // Ctrl+C: stopped before a block; the message says how to finish.
        if (o.Result == Firmware::TransferResult::Cancelled) {
            c.failure(ErrCode::Interrupted, Firmware::OutcomeText(o));
            // 130 is the shell's usual code for a program ended by Ctrl+C, 128 plus signal number
            // 2. It replaces the value that c.failure returns.
            return 130;
        }
        if (!o.ok()) {
            // A transfer can fail although the last request itself went well. Refused is reported
            // in that case, so that a failure does not carry the code of a success.
            const DutResult &last = DUT->lastResult();
            return c.failure(last.ok() ? DutStatusCode(DutStatus::Refused) : DutStatusCode(last.status),
                             Firmware::OutcomeText(o));
        }
        const Firmware::FirmwareTrailer &t = load->File.Trailer;
        c.result(QStringLiteral("firmware-update"),
                 {{QStringLiteral("file"), path},
                  {QStringLiteral("version"), versionOnly(t)},
                  {QStringLiteral("date"), isoDate(t)},
                  {QStringLiteral("image_blocks"), load->File.ImageBlocks()},
                  {QStringLiteral("start_attempts"), o.StartAttempts}},
                 {msg_ffwupd_fw_ok1()});
        // The sensor restarts into the new image: its version is the file's.
        DUT->FwVersion = versionOnly(t);
        // Uses the old version saved before the transfer, since DUT->FwVersion already holds the
        // new one; an unknown old version is recorded as null. Only the file name is kept, so
        // /tmp/fw.bin becomes fw.bin. The final false skips reading the identity from a sensor
        // that is just restarting.
        RecordEvent(Records::Kind::Firmware,
                    {{QStringLiteral("old_version"), oldVersion.isEmpty() ? QJsonValue() : QJsonValue(oldVersion)},
                     {QStringLiteral("new_version"), versionOnly(t)},
                     {QStringLiteral("date"), isoDate(t)},
                     {QStringLiteral("file"), QFileInfo(path).fileName()}},
                    {}, {}, false);
        return int(exitOk);
    };
}

}  // namespace

// Appends both commands to the caller's table. The prepare functions are only stored here and run
// later, when the command has been chosen.
void addFirmwareCommands(std::vector<CommandDef> &table)
{
    CommandDef info;
    info.name = QStringLiteral("firmware-info");
    info.synopsis = QStringLiteral("FILE.bin");
    info.summary = QCoreApplication::translate("cli", "версия, дата сборки, блоки и проверка контрольной суммы файла прошивки; код 0 только для файла, который можно отправить");
    info.prepare = prepareInfo;
    // This command works on the file alone and does not touch DUT.
    info.offline = true;
    table.push_back(info);

    CommandDef update;
    update.name = QStringLiteral("firmware-update");
    update.synopsis = QStringLiteral("FILE.bin");
    update.summary = QCoreApplication::translate("cli", "отправить файл прошивки через загрузчик датчика; файл, который нельзя отправить, - код 2, ничего не отправляется; код 0 только после принятого завершения");
    update.prepare = prepareUpdate;
    // Marks the command as one that writes to the sensor, which firmware-info does not do.
    update.changesSensor = true;
    table.push_back(update);
}
