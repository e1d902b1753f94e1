// Subcommand that reads the sensor's whole journal of settings changes and prints it
// as the Journal page shows it: `journal [--out FILE] [--json]`. For service scripts
// that keep a sensor's history; the load and the report are the core's
// (Journal::Load, journal_report.h).
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_texts.h"

#include "UDUTCmd.h"
#include "journal_record.h"
#include "journal_report.h"
#include "uresstr.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSaveFile>

#include <memory>

namespace {

// One record for machine-readable output: its number in the report and the ring slot
// before the fields every record has (JournalRecordFields).
QJsonObject recordJson(int number, quint8 index, const JournalRecord &r)
{
    QJsonObject o = JournalRecordFields(r);
    o.insert(QStringLiteral("number"), number);
    o.insert(QStringLiteral("index"), int(index));
    return o;
}

CommandRun prepareJournal(const QStringList &args)
{
    const QString out = ParseOutOption(args, QStringLiteral("journal"));
    return [out](CliContext &c) {
        // Opened before anything is sent; the old file is replaced only by a whole journal.
        std::unique_ptr<QSaveFile> file;
        if (!out.isEmpty() && !(file = OpenOutFile(c, out))) return int(exitFailed);

        Journal::LoadedJournal journal;
        ProgressLine progress(c);
        const Journal::LoadResult r = Journal::Load(
            *DUT, journal,
            [&progress](int done, int total) {
                if (total > 0) progress.Show(msg_mfsc_getting_log() + QStringLiteral(" %1/%2").arg(done).arg(total));
            },
            [] { return Interrupted(); });
        progress.End();
        // Ctrl+C: stopped between two records; no file, the old one stays.
        if (r == Journal::LoadResult::Cancelled) {
            if (file) file->cancelWriting();
            c.failure(ErrCode::Interrupted, msg_mfsc_log_stopped().arg(journal.Lines.size()).arg(journal.Plan.Count));
            return 130;
        }
        if (r == Journal::LoadResult::InfoFailed || r == Journal::LoadResult::RecordFailed)
            return c.fail();

        const QStringList report = journal.Report();
        if (file) {
            if (!CommitOutFile(c, *file, Journal::ExportText(report))) return int(exitFailed);
        }
        if (c.opt.json) {
            QJsonArray records;
            for (int i = 0; i < journal.Records.size(); ++i)
                records.append(recordJson(i + 1, Journal::IndexOf(journal.Plan, i), journal.Records[i]));
            QJsonObject o{{QStringLiteral("power_on_count"), journal.Counters.PowerOnCount},
                          {QStringLiteral("change_count"), journal.Counters.ChangeCount},
                          {QStringLiteral("work_time"), journal.Counters.WorkTime},
                          {QStringLiteral("records"), records}};
            if (file) o.insert(QStringLiteral("file"), out);
            c.result(QStringLiteral("journal"), o, {});
        } else if (file) {
            c.result(QStringLiteral("journal"), {}, {msg_mfsc_log_save_ok()});
        } else {
            c.result(QStringLiteral("journal"), {}, report);
        }
        return int(exitOk);
    };
}

}  // namespace

void addJournalCommands(std::vector<CommandDef> &table)
{
    CommandDef journal;
    journal.name = QStringLiteral("journal");
    journal.synopsis = QStringLiteral("[--out FILE]");
    journal.summary = QCoreApplication::translate("cli", "весь журнал изменений настроек текстовым отчётом; --out: сохранить его (UTF-8, CR LF) вместо вывода");
    journal.prepare = prepareJournal;
    table.push_back(journal);
}
