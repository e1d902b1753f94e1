// fls-cli's service history: history lists the events of this machine's database
// (every sensor worked on, newest first), history-sync exchanges them with the team's
// server, history-export writes the events shown as CSV. None of them needs a port.
//
// The server is given by --records URL or FLS_RECORDS ("postgresql://USER@HOST:PORT/DB");
// its password comes from libpq's ~/.pgpass (or PGPASSFILE), never from the command line.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_texts.h"

#include "records.h"
#include "records_recorder.h"
#include "safe_save.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The filters of history and history-export.
Records::Query parseQuery(const QMap<QString, QString> &o)
{
    // A filter that is not given leaves its field as Records::Query sets it up. Vehicle is the
    // exception: it is assigned in every case, and a missing option, or one of spaces only, makes
    // it empty.
    Records::Query q;
    // The bounds are those of quint32 without 0, so the cast loses nothing and serial number 0
    // cannot be asked for.
    if (o.contains(QStringLiteral("--serial")))
        q.Serial = quint32(parseNumber(o.value(QStringLiteral("--serial")), QStringLiteral("--serial"), 1, 0xFFFFFFFFu));
    q.Vehicle = o.value(QStringLiteral("--vehicle")).trimmed();
    if (o.contains(QStringLiteral("--since"))) {
        // Qt::ISODate turns a date that does not exist, such as 2024-02-30, into an invalid QDate.
        // It is refused here, while the arguments are prepared and before the database is opened;
        // otherwise the search would start from an invalid time.
        const QDate d = QDate::fromString(o.value(QStringLiteral("--since")), Qt::ISODate);
        if (!d.isValid())
            throw UsageError(QCoreApplication::translate("cli", "--since: нужна дата ГГГГ-ММ-ДД, дано '%1'").arg(o.value(QStringLiteral("--since"))));
        // The day starts at midnight UTC, the same moment on every machine, while eventLine prints
        // local time. At UTC+3, --since 2024-03-01 means from 03:00 of that day on the printed
        // clock.
        q.Since = QDateTime(d, QTime(0, 0), Qt::UTC);
    }
    // At least one event must be asked for; the upper bound of a million fits an int, so the cast
    // is exact.
    if (o.contains(QStringLiteral("--limit")))
        q.Limit = int(parseNumber(o.value(QStringLiteral("--limit")), QStringLiteral("--limit"), 1, 1000000));
    return q;
}

// One event for machine-readable output. The keys vehicle, tank and corrects are there only when
// the event has them, so a reader must test for the key; installer is written even when it is
// empty.
QJsonObject eventJson(const Records::Event &e)
{
    // The time goes out in UTC with milliseconds, so output of machines in different zones
    // compares directly. The serial number passes through qint64 because QJsonValue takes no
    // unsigned type and values above 2147483647 do not fit an int.
    QJsonObject o{{QStringLiteral("id"), e.Id.toString(QUuid::WithoutBraces)},
                  {QStringLiteral("time"), e.Time.toUTC().toString(Qt::ISODateWithMs)},
                  {QStringLiteral("kind"), QString::fromLatin1(Records::KindName(e.Type))},
                  {QStringLiteral("serial"), qint64(e.Serial)},
                  {QStringLiteral("firmware"), e.Firmware},
                  {QStringLiteral("address"), e.Address},
                  {QStringLiteral("speed"), e.Speed},
                  {QStringLiteral("machine"), e.Machine},
                  {QStringLiteral("installer"), e.Installer},
                  {QStringLiteral("details"), e.Details}};
    if (!e.Vehicle.isEmpty()) o.insert(QStringLiteral("vehicle"), e.Vehicle);
    if (!e.Tank.isEmpty()) o.insert(QStringLiteral("tank"), e.Tank);
    // The id of another event, written only when it is not null, in the same form without braces
    // as "id", so the two can be matched as text.
    if (!e.Corrects.isNull()) o.insert(QStringLiteral("corrects"), e.Corrects.toString(QUuid::WithoutBraces));
    return o;
}

// One event for a person: local time to the second, the kind and the sensor, then vehicle and
// installer when known. An empty one is left out with its separator, so the fourth part may be
// either of them; a script should use the JSON form.
QString eventLine(const Records::Event &e)
{
    QStringList parts{e.Time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), Records::KindText(e.Type),
                      QCoreApplication::translate("cli", "датчик %1").arg(e.Serial)};
    if (!e.Vehicle.isEmpty()) parts << e.Vehicle;
    if (!e.Installer.isEmpty()) parts << e.Installer;
    return parts.join(QStringLiteral("  "));
}

// The local database (its folder made when missing), or the failure that it cannot be
// opened.
Records::Store *openStore(CliContext &c)
{
    // A null result has already been reported through c.failure, so callers only return exitFailed
    // and add no message. They use the store without deleting it.
    QString error;
    Records::Store *store = Records::ThreadStore(&error);
    if (!store) c.failure(ErrCode::FileError, error);
    return store;
}

// The options parseQuery understands, shared by history and history-export. A new filter has to be
// added both here and in parseQuery, or it is refused by one or ignored by the other.
const QStringList kFilters{"--serial", "--vehicle", "--since", "--limit"};

CommandRun prepareHistory(const QStringList &args)
{
    // Parsing happens now, not in the run, so a wrong argument throws before the database is
    // touched. The run keeps its own copy of q because it is called after this function has
    // returned.
    const Records::Query q = parseQuery(parseOptions(args, kFilters, QStringLiteral("history")));
    return [q](CliContext &c) {
        Records::Store *store = openStore(c);
        if (!store) return int(exitFailed);
        const QVector<Records::Event> events = store->Search(q);
        // An empty search is a success in both forms: JSON gives an empty "events" array, the text
        // form one line saying that there are no events.
        if (c.opt.json) {
            QJsonArray list;
            for (const Records::Event &e : events) list.append(eventJson(e));
            c.result(QStringLiteral("history"), {{QStringLiteral("events"), list}}, {});
        } else {
            QStringList lines;
            for (const Records::Event &e : events) lines << eventLine(e);
            if (lines.isEmpty()) lines << QCoreApplication::translate("cli", "Событий нет");
            c.result(QStringLiteral("history"), {}, lines);
        }
        return int(exitOk);
    };
}

CommandRun prepareHistoryExport(const QStringList &args)
{
    // A copy, because kFilters is shared with history, which must go on refusing --out.
    QStringList known = kFilters;
    known << QStringLiteral("--out");
    const QMap<QString, QString> o = parseOptions(args, known, QStringLiteral("history-export"));
    const QString out = o.value(QStringLiteral("--out"));
    // value() gives an empty string for a missing key, so a missing --out and an empty one are
    // refused alike, before any search is made.
    if (out.isEmpty()) throw UsageError(QCoreApplication::translate("cli", "%1: нужен --out ФАЙЛ").arg(QStringLiteral("history-export")));
    const Records::Query q = parseQuery(o);
    return [q, out](CliContext &c) {
        Records::Store *store = openStore(c);
        if (!store) return int(exitFailed);
        const QVector<Records::Event> events = store->Search(q);
        // The CSV is built whole in memory before the file is touched. A search that finds nothing
        // still goes through the save and reports 0 events.
        const SaveOutcome saved = SaveFileBytes(out, Records::ToCsv(events));
        // c.failure reports the error and its result is the exit code, so it can be returned
        // directly. It is an int; the other returns are cast to int because a lambda without a
        // declared return type needs all of them alike.
        if (!saved.ok()) return c.failure(ErrCode::FileError, QStringLiteral("%1: %2").arg(out, saved.Text));
        c.result(QStringLiteral("history-export"), {{QStringLiteral("events"), int(events.size())}, {QStringLiteral("file"), out}},
                 {QCoreApplication::translate("cli", "Событий записано в %1: %2").arg(out).arg(events.size())});
        return int(exitOk);
    };
}

CommandRun prepareHistorySync(const QStringList &args)
{
    expectArgs(args, 0, QStringLiteral("history-sync"));
    return [](CliContext &c) {
        // An address on the command line wins over the configured one, which is looked up only
        // when --records is empty.
        const QString server = !c.opt.records.isEmpty() ? c.opt.records : Records::ServerAddress();
        if (server.isEmpty()) {
            c.failure(ErrCode::Usage, QCoreApplication::translate("cli", "Сервер истории не задан: --records, FLS_RECORDS или [Records] Server в fls.ini"));
            // The address is known only from the context, so this usage error is found in the run
            // and not in the preparation. The exit code is set to exitUsage by hand, and the local
            // database has not been opened yet.
            return int(exitUsage);
        }
        Records::Store *store = openStore(c);
        if (!store) return int(exitFailed);
        // One call does both directions. Its counts are used only after ok(); a failed exchange
        // reports just the error text, under the port error code.
        const Records::SyncReport r = store->Sync(server);
        if (!r.ok()) return c.failure(ErrCode::PortError, r.Error);
        QStringList lines;
        // An extra line for the run that set up the server's schema; JSON carries schema_created
        // in each successful run, true or false.
        if (r.SchemaCreated) lines << QCoreApplication::translate("cli", "Схема истории создана на сервере");
        lines << QCoreApplication::translate("cli", "Отправлено событий: %1, получено: %2").arg(r.Uploaded).arg(r.Downloaded);
        c.result(QStringLiteral("history-sync"),
                 {{QStringLiteral("uploaded"), r.Uploaded}, {QStringLiteral("downloaded"), r.Downloaded},
                  {QStringLiteral("schema_created"), r.SchemaCreated}},
                 lines);
        return int(exitOk);
    };
}

}  // namespace

void addHistoryCommands(std::vector<CommandDef> &table)
{
    CommandDef history;
    history.name = QStringLiteral("history");
    history.synopsis = QStringLiteral("[--serial N] [--vehicle TEXT] [--since YYYY-MM-DD] [--limit N]");
    history.summary = QCoreApplication::translate("cli", "история обслуживания этого компьютера, новые события первыми; порт не нужен");
    history.prepare = prepareHistory;
    // The runs in this file never touch DUT, which is what allows this flag. A command added here
    // that talks to the sensor must not set it.
    history.offline = true;
    table.push_back(history);

    CommandDef sync;
    sync.name = QStringLiteral("history-sync");
    sync.synopsis = QString();
    sync.summary = QCoreApplication::translate("cli", "отправить события на сервер истории (--records или FLS_RECORDS) и получить события коллег; порт не нужен");
    sync.prepare = prepareHistorySync;
    sync.offline = true;
    table.push_back(sync);

    CommandDef exp;
    exp.name = QStringLiteral("history-export");
    exp.synopsis = QStringLiteral("[--serial N] [--vehicle TEXT] [--since YYYY-MM-DD] [--limit N] --out FILE.csv");
    exp.summary = QCoreApplication::translate("cli", "события истории в файл CSV; порт не нужен");
    exp.prepare = prepareHistoryExport;
    exp.offline = true;
    table.push_back(exp);
}
