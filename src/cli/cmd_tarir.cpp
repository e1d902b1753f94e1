// Subcommands that move the whole tarir table between a file (CSV or an Excel
// workbook) and the sensor:
// tarir-read prints the sensor's table (or saves it), tarir-write sends a file's
// table and commits its count. For production lines and service scripts; the
// transfers themselves are the core's (Tarir::ReadTable, Tarir::WriteTable).
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_tables.h"
#include "cli_texts.h"

#include "UDUTCmd.h"
#include "records_recorder.h"
#include "tarir_export.h"
#include "tarir_transfer.h"
#include "uresstr.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <memory>

namespace {

// How far a transfer came: the blocks done and their total, as its step last said.
struct Blocks {
    int done = 0;
    int total = 0;
};

// The step of a transfer as "<operation> блок j/k" on the progress line.
Tarir::BlockStep blockStep(ProgressLine &line, const QString &what, Blocks &blocks)
{
    return [&line, what, &blocks](int done, int total) {
        blocks = {done, total};
        line.Show(what + QLatin1Char(' ') + cli_tarir_block().arg(done).arg(total));
    };
}

QJsonValue cellJson(const QString &cell)
{
    bool ok = false;
    const uint v = cell.toUInt(&ok);
    return ok ? QJsonValue(int(v)) : QJsonValue();  // a row the sensor left out between used ones
}

// ---------------------------------------------------------------- tarir-read

CommandRun prepareTarirRead(const QStringList &args)
{
    const QString out = ParseOutOption(args, QStringLiteral("tarir-read"));
    return [out](CliContext &c) {
        // The file is opened before anything is sent: a place that cannot be written
        // costs no transfer. It replaces the old file only when the whole table came.
        std::unique_ptr<QSaveFile> file;
        if (!out.isEmpty() && !(file = OpenOutFile(c, out))) return int(exitFailed);

        Tarir::TableRows rows;
        int found = 0;
        Blocks blocks;
        ProgressLine progress(c);
        const Tarir::ReadResult r = Tarir::ReadTable(
            *DUT, rows, blockStep(progress, msg_mfsc_tar_table_loading(), blocks), &found, Interrupted);  // Ctrl+C: before the next block
        progress.End();
        switch (r) {
        case Tarir::ReadResult::Ok: break;
        case Tarir::ReadResult::Cancelled:
            // Nothing printed, no file written: an old file stays as it was.
            if (file) file->cancelWriting();
            c.failure(ErrCode::Interrupted, msg_mfsc_tar_table_read_stopped().arg(blocks.done).arg(blocks.total));
            return 130;
        case Tarir::ReadResult::NoTable: return c.failure(ErrCode::NotFound, msg_mfsc_tar_table_notexist());
        case Tarir::ReadResult::NoRows:
            return c.failure(ErrCode::Partial, msg_mfsc_tar_table_norows().arg(DUT->TarirCount));
        case Tarir::ReadResult::CountMismatch:
            return c.failure(ErrCode::Partial, msg_mfsc_tar_table_partial().arg(found).arg(DUT->TarirCount));
        case Tarir::ReadResult::StateFailed:
        case Tarir::ReadResult::BlockFailed: return c.fail();
        }

        if (file && !WriteTableFile(c, *file, out, rows)) return int(exitFailed);
        // The checksum a tank certificate prints for the table: a reader checks a sensor
        // against its certificate.
        const QString checksum = Tarir::ChecksumText(Tarir::TableChecksum(rows));
        if (c.opt.json) {
            QJsonArray list;
            for (const Tarir::TableRow &row : rows)
                list.append(QJsonObject{{QStringLiteral("volume"), cellJson(row.Volume)},
                                        {QStringLiteral("value"), cellJson(row.Value)}});
            QJsonObject o{{QStringLiteral("count"), DUT->TarirCount}, {QStringLiteral("rows"), list},
                          {QStringLiteral("checksum"), checksum}};
            if (file) o.insert(QStringLiteral("file"), out);
            c.result(QStringLiteral("tarir-read"), o, {});
        } else if (file) {
            c.result(QStringLiteral("tarir-read"), {},
                     {msg_mfsc_tar_table_loadok() + RetriesNote(DUT->RetryCount), cli_tarir_checksum().arg(checksum)});
        } else {
            // The table alone on stdout (a script keeps it as a file); the checksum beside it.
            const QByteArray csv = Tarir::WriteCsv(rows);
            std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
            std::fflush(stdout);
            PrintErr(cli_tarir_checksum().arg(checksum));
        }
        RecordEvent(Records::Kind::TableRead, Records::TableDetails(rows));
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- tarir-write

CommandRun prepareTarirWrite(const QStringList &args)
{
    expectArgs(args, 1, QStringLiteral("tarir-write"));
    // Any fault of the file is a usage error (exit 2), raised before the port is opened.
    auto table = std::make_shared<Tarir::TableRecords>();
    const Tarir::TableRows rows = LoadCheckedTable(args[0], table.get());
    const int n = rows.size();
    return [table, n, rows](CliContext &c) {
        DUT->TarirTable = *table;
        Blocks blocks;
        int sent = 0;
        ProgressLine progress(c);
        const Tarir::WriteResult r = Tarir::WriteTable(
            *DUT, n, blockStep(progress, msg_mfsc_tar_table_writing(), blocks), Interrupted, &sent);
        progress.End();
        if (r == Tarir::WriteResult::Cancelled) {
            c.failure(ErrCode::Interrupted, Tarir::WriteStopText(sent, blocks.total));
            return 130;
        }
        // A block or the count refused by its status reports nothing of its own.
        if (r != Tarir::WriteResult::Ok) return c.fail(cli_refused());
        c.result(QStringLiteral("tarir-write"), {{QStringLiteral("count"), n}}, {msg_mfsc_tar_table_writeok() + RetriesNote(DUT->RetryCount)});
        RecordEvent(Records::Kind::TableWrite, Records::TableDetails(rows));
        return int(exitOk);
    };
}

}  // namespace

void addTarirCommands(std::vector<CommandDef> &table)
{
    CommandDef read;
    read.name = QStringLiteral("tarir-read");
    read.synopsis = QStringLiteral("[--out FILE]");
    read.summary = QCoreApplication::translate("cli", "тарировочная таблица датчика строками объём;значение или в файл FILE (.csv, .xls или .xlsx по расширению)");
    read.prepare = prepareTarirRead;
    table.push_back(read);

    CommandDef write;
    write.name = QStringLiteral("tarir-write");
    write.synopsis = QStringLiteral("FILE");
    write.summary = QCoreApplication::translate("cli", "записать таблицу из FILE (.csv: строки объём;значение, .xls или .xlsx: столбцы B и C под строкой заголовка) и её число строк; ошибочный файл - код 2, ничего не отправляется");
    write.needs = needSettingsPassword;
    write.prepare = prepareTarirWrite;
    write.changesSensor = true;
    table.push_back(write);
}
