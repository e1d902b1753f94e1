// fls-cli's tank calibration: tank-session records a tank poured in portions on a test
// rig or a pump (a row by itself each time the level settles after a rise), and
// session-certificate makes the certificate of a session file.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_texts.h"

#include "UDUTCmd.h"
#include "fls_settings.h"
#include "URS232.h"
#include "records_recorder.h"
#include "tank_certificate.h"
#include "tank_session_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QTranslator>

#include <cmath>
#include <memory>

namespace {

// Takes a comma as well as a point as the decimal sign: "12,5" becomes "12.5" in a copy and reads
// as 12.5, while the messages still quote the text as it was typed. An empty text fails the
// conversion and is reported as not a number.
double parseLitres(const QString &text, const QString &what, double min)
{
    bool ok = false;
    const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw UsageError(cli_not_number().arg(what, text));
    // Both ends are inclusive: with min 0.001 a "0" is refused, and 60000 itself is still
    // accepted.
    if (v < min || v > 60000) throw UsageError(cli_out_of_range().arg(what, text, QString::number(min), QStringLiteral("60000")));
    return v;
}

// `index` counts from 0 and must name an existing row; the "row" field counts from 1, as rowLine
// does. "values" and "temperature_c" are parallel arrays, so a reader pairs them by position.
QJsonObject rowJson(const TankSession::Session &s, int index)
{
    const TankSession::Row &r = s.Rows[index];
    QJsonArray values, temps;
    for (quint16 v : r.Values) values.append(int(v));
    for (int t : r.Temperatures) temps.append(t);
    return {{QStringLiteral("row"), index + 1},
            {QStringLiteral("volume_l"), r.Volume},
            {QStringLiteral("values"), values},
            {QStringLiteral("temperature_c"), temps},
            {QStringLiteral("time"), r.Time.toString(Qt::ISODateWithMs)},
            {QStringLiteral("manual"), r.Manual}};
}

// The text form of the row that rowJson gives as JSON; both are handed to the same c.result call,
// so a change to one usually belongs in the other.
QString rowLine(const TankSession::Session &s, int index)
{
    const TankSession::Row &r = s.Rows[index];
    QStringList values;
    // Temperatures are taken with value(i), which gives 0 past the end of the list, so a row with
    // fewer temperatures than values still prints without indexing out of range.
    for (int i = 0; i < r.Values.size(); ++i)
        values << QStringLiteral("%1 %2 (%3 °C)")
                      .arg(s.ValueIsF ? QStringLiteral("F") : QStringLiteral("N"))
                      .arg(r.Values[i])
                      .arg(r.Temperatures.value(i));
    return QCoreApplication::translate("cli", "Строка %1: %2 л, %3").arg(index + 1).arg(r.Volume).arg(values.join(QStringLiteral("; ")));
}

// ---------------------------------------------------------------- tank-session

CommandRun prepareTankSession(const QStringList &args)
{
    // What the arguments alone can show to be wrong is raised here as UsageError; checks that need
    // the global options, the session file or a sensor wait for the returned run.
    const QString cmd = QStringLiteral("tank-session");
    const QMap<QString, QString> o = parseOptions(
        args,
        {"--portion", "--start-volume", "--settle-seconds", "--settle-counts", "--rows", "--out", "--second-address",
         "--value", "--vehicle", "--customer", "--tank", "--installer"},
        cmd);
    // Presence is enough for --portion, since an empty value fails later in parseLitres. --out is
    // tested for emptiness instead, as no later step here would check its text.
    if (!o.contains(QStringLiteral("--portion"))) throw UsageError(QCoreApplication::translate("cli", "%1: нужен --portion ЛИТРЫ").arg(cmd));
    if (o.value(QStringLiteral("--out")).isEmpty()) throw UsageError(QCoreApplication::translate("cli", "%1: нужен --out ФАЙЛ").arg(cmd));
    TankSession::Session s;
    // A portion must be above zero, hence the minimum of 0.001 l; the start volume may be 0, for a
    // tank that begins empty.
    s.Portion = parseLitres(o.value(QStringLiteral("--portion")), QStringLiteral("--portion"), 0.001);
    if (o.contains(QStringLiteral("--start-volume")))
        s.StartVolume = parseLitres(o.value(QStringLiteral("--start-volume")), QStringLiteral("--start-volume"), 0);
    // The settle limits are replaced only when their options are given; otherwise the Session's
    // own defaults stand.
    if (o.contains(QStringLiteral("--settle-seconds")))
        s.Settle.Seconds = int(parseNumber(o.value(QStringLiteral("--settle-seconds")), QStringLiteral("--settle-seconds"), 1, 3600));
    if (o.contains(QStringLiteral("--settle-counts")))
        s.Settle.Counts = int(parseNumber(o.value(QStringLiteral("--settle-counts")), QStringLiteral("--settle-counts"), 0, 1000));
    // N is the default. The comparison is case-sensitive, so "f" is refused rather than silently
    // taken as N.
    const QString value = o.value(QStringLiteral("--value"), QStringLiteral("N"));
    if (value != QLatin1String("N") && value != QLatin1String("F"))
        throw UsageError(QCoreApplication::translate("cli", "%1: --value: нужно N или F, дано '%2'").arg(cmd, value));
    s.ValueIsF = value == QLatin1String("F");
    s.Vehicle = o.value(QStringLiteral("--vehicle"));
    s.Customer = o.value(QStringLiteral("--customer"));
    s.TankName = o.value(QStringLiteral("--tank"));
    s.Installer = o.value(QStringLiteral("--installer"));
    s.Company = FlsSettings::current().company();
    // 0 stands for no limit and cannot be typed, as the option starts at 1: without --rows the
    // session goes on until Ctrl+C or an error.
    const int rows = o.contains(QStringLiteral("--rows"))
                         ? int(parseNumber(o.value(QStringLiteral("--rows")), QStringLiteral("--rows"), 1, 10000))
                         : 0;
    // -1 means there is no second sensor. 0 could not serve for that, because it is a valid
    // address.
    const int second = o.contains(QStringLiteral("--second-address"))
                           ? int(parseNumber(o.value(QStringLiteral("--second-address")), QStringLiteral("--second-address"), 0, 254))
                           : -1;
    const QString out = o.value(QStringLiteral("--out"));

    // The captures are copies, because the locals of the prepare step are gone by the time the
    // command runs.
    return [s, rows, second, out](CliContext &c) mutable {
        // A session stores its sensors' addresses and compares them when it is continued, so it
        // needs one definite address and 255 is turned away.
        if (c.opt.address == 255)
            return c.failure(ErrCode::AddressNeeded, QCoreApplication::translate("cli", "tank-session: нужен --address датчика (0..254)"));
        // With equal addresses both objects would talk to the same sensor, and the row would hold
        // it twice.
        if (second == c.opt.address)
            return c.failure(ErrCode::Usage, QCoreApplication::translate("cli", "tank-session: --second-address совпадает с --address"));

        // The sensors on the line: the connected one, and a second at its own address.
        std::unique_ptr<TDUT> other;
        // The vector holds bare pointers: DUT is not owned here, and the second object belongs to
        // `other`, which is declared first and so outlives the vector. The position in this vector
        // is the sensor's index in the session as well.
        QVector<TDUT *> duts{DUT};
        if (second >= 0) {
            other = std::make_unique<TDUT>(&TRS232::Instance());
            other->Address = quint8(second);
            // Both sensors share one line, so the second is addressed at the speed DUT uses now.
            other->Baud = DUT->Baud;
            duts.push_back(other.get());
        }

        // A session file of an earlier run goes on where it stopped, when it is this
        // run's sensors' and not finished.
        TankSession::Session session = s;
        int resumedRows = 0;
        if (QFileInfo::exists(out)) {
            QString error;
            std::optional<TankSession::Session> old = TankSession::Load(out, &error);
            // A file that exists but cannot be loaded ends the run. Going on as a new session
            // would overwrite it at the first save.
            if (!old) return c.failure(ErrCode::BadFile, error);
            if (old->Finished)
                return c.failure(ErrCode::BadFile, QCoreApplication::translate("cli", "Сеанс в файле %1 уже завершён: укажите другой файл").arg(out));
            // The order counts as well as the set: a session of addresses 1 and 2 is not continued
            // by a run given 2 and 1, because samples are matched to sensors by position.
            bool same = old->Sensors.size() == duts.size();
            for (int i = 0; same && i < duts.size(); ++i) same = old->Sensors[i].Address == duts[i]->Address;
            if (!same)
                return c.failure(ErrCode::BadFile, QCoreApplication::translate("cli", "Сеанс в файле %1 записан для других адресов датчиков").arg(out));
            // The same addresses may be other sensors now: their serial numbers decide.
            for (int i = 0; i < duts.size(); ++i) {
                std::optional<TankSession::SensorInfo> info = TankSession::ReadSensorInfo(*duts[i]);
                if (!info) {
                    // c.fail() reports for DUT; for the second sensor the status and text come
                    // from its own lastResult(), and the message carries the address to tell the
                    // two apart.
                    if (duts[i] == DUT) return c.fail();
                    return c.failure(DutStatusCode(duts[i]->lastResult().status),
                                     QCoreApplication::translate("cli", "Датчик с адресом %1: %2").arg(duts[i]->Address).arg(duts[i]->lastResult().errorString()));
                }
                if (info->Serial != old->Sensors[i].Serial)
                    return c.failure(ErrCode::BadFile,
                                     QCoreApplication::translate("cli", "Датчик с адресом %1 не тот, что в сеансе %2 (серийный номер %3, в сеансе %4)")
                                         .arg(duts[i]->Address).arg(out, info->Serial, old->Sensors[i].Serial));
            }
            // The loaded session replaces the one built from this run's options, so the portion,
            // settle limits, N or F choice and the certificate texts are those of the file. --rows
            // is kept apart from the session and still applies.
            session = *old;
            resumedRows = int(session.Rows.size());
        } else {
            for (TDUT *d : duts) {
                std::optional<TankSession::SensorInfo> info = TankSession::ReadSensorInfo(*d);
                if (!info) {
                    if (d == DUT) return c.fail();
                    return c.failure(DutStatusCode(d->lastResult().status),
                                     QCoreApplication::translate("cli", "Датчик с адресом %1: %2").arg(d->Address).arg(d->lastResult().errorString()));
                }
                // 0 means the sensor information came without a speed; the speed this run was
                // started with is stored instead.
                if (info->Speed == 0) info->Speed = c.opt.baud;
                session.Sensors.push_back(*info);
            }
            session.Started = QDateTime::currentDateTime();
            // Start time plus the first sensor's serial number: a session begun at 14:07:09 has
            // "-140709-" between the date and the serial. A continued session keeps the number it
            // has.
            session.Number = QStringLiteral("%1-%2")
                                 .arg(session.Started.toString(QStringLiteral("yyyyMMdd-HHmmss")))
                                 .arg(session.Sensors.first().Serial);
        }

        // From here on the runner's session is the current one; the local `session` does not
        // receive the new rows, so the code below reads run.session().
        TankSession::Runner run(session, out);
        QString error;
        // Saving before the first reading shows at once whether the file can be written, before
        // anything is poured.
        if (!run.SaveNow(&error)) return c.failure(ErrCode::FileError, error);
        if (resumedRows > 0 && !c.opt.json)
            PrintErr(QCoreApplication::translate("cli", "Сеанс продолжен: строк в файле %1").arg(resumedRows));

        ProgressLine progress(c);
        QElapsedTimer clock;
        clock.start();
        qint64 next = 0;
        // Counts the pours of this run, not those in the file: continuing a session of three pours
        // with --rows 5 takes five more.
        int taken = 0;
        // A lasting log error is printed once, not every second. The value is overwritten on each
        // pass, also with an empty text, so the same error is printed again if it returns after a
        // good pass.
        QString lastLogError;
        while (!Interrupted()) {
            if (!PortOpen) return c.failure(ErrCode::PortError, msg_mfsc_porterr());
            QVector<std::optional<TankSession::Sample>> readings;
            // A sensor that gave no sample still gets an empty entry, which keeps the positions in
            // `readings` in step with `duts`.
            for (int i = 0; i < duts.size(); ++i) readings.push_back(TankSession::ReadSample(*duts[i], i));
            const TankSession::Runner::Tick t = run.Feed(readings);
            if (!t.logError.isEmpty() && t.logError != lastLogError) {
                progress.End();
                PrintErr(QStringLiteral("fls-cli: ") + t.logError);
            }
            lastLogError = t.logError;
            if (t.rowTaken) {
                progress.End();
                const int index = int(run.session().Rows.size()) - 1;
                // The row is reported before the save error is looked at, so a measurement that
                // could not be saved is still on the output when the run ends with FileError.
                c.result(QStringLiteral("tank-session"), rowJson(run.session(), index), {rowLine(run.session(), index)});
                if (!t.saveError.isEmpty()) return c.failure(ErrCode::FileError, t.saveError);
                // The first row is the level at the start; --rows counts the pours.
                if (index > 0 && rows > 0 && ++taken >= rows) {
                    // Reaching --rows is what finishes a session, and a finished file is refused
                    // at the next start. With --rows 2 the rows at index 0, 1 and 2 are taken: the
                    // first is not counted, the third brings `taken` to 2 and ends the run.
                    if (!run.Finish(&error)) return c.failure(ErrCode::FileError, error);
                    const TankSession::Session &done = run.session();
                    RecordEvent(Records::Kind::Session, Records::SessionDetails(done, QFileInfo(out).absoluteFilePath()),
                                done.Vehicle, done.TankName);
                    return int(exitOk);
                }
            } else {
                // The progress line follows the first sensor alone, also when two are read. The
                // seconds left are rounded up, so 0.2 s shows as 1 and not as 0.
                const TankSession::SettleDetector &d = run.detector(0);
                if (d.state() == TankSession::SettleDetector::State::Settling)
                    progress.Show(QCoreApplication::translate("cli", "Уровень успокаивается: осталось %1 с, разброс %2")
                                      .arg(std::ceil(d.SecondsLeft()))
                                      .arg(d.Spread()));
                else if (readings.first())
                    progress.Show(QCoreApplication::translate("cli", "Ожидание налива: N %1").arg(readings.first()->LevelN));
                else
                    progress.Show(QCoreApplication::translate("cli", "Нет ответа датчика"));
            }
            // Passes are due at fixed one-second marks, so the time spent reading does not add up:
            // a pass that took 300 ms is followed by a wait of about 700 ms.
            next += 1000;
            // After a pass that overran its mark the schedule restarts from now. Without this, a
            // slow stretch would be followed by a burst of passes with no wait between them.
            if (next < clock.elapsed()) next = clock.elapsed();
            InterruptibleWait(int(next - clock.elapsed()));
        }
        // Ctrl+C: the file holds every row taken, whole; a new run on it goes on.
        progress.End();
        if (!c.opt.json) PrintErr(QCoreApplication::translate("cli", "Сеанс остановлен: строк в файле %1").arg(run.session().Rows.size()));
        // Stopping by Ctrl+C is a normal way to end a session, so it counts as success.
        return int(exitOk);
    };
}

// ---------------------------------------------------------------- session-certificate

CommandRun prepareSessionCertificate(const QStringList &args)
{
    const QString cmd = QStringLiteral("session-certificate");
    QStringList files;
    // Arguments that are not options are collected in `files`; exactly one, the session file, is
    // expected.
    const QMap<QString, QString> o = parseOptions(args, {"--out", "--lang"}, cmd, &files);
    if (files.size() != 1) throw UsageError(cli_arg_count().arg(cmd).arg(1).arg(files.size()));
    const QString out = o.value(QStringLiteral("--out"));
    if (out.isEmpty()) throw UsageError(QCoreApplication::translate("cli", "%1: нужен --out ФАЙЛ.pdf").arg(cmd));
    const QString lang = o.value(QStringLiteral("--lang"));
    if (!lang.isEmpty() && lang != QLatin1String("ru") && lang != QLatin1String("en"))
        throw UsageError(QCoreApplication::translate("cli", "%1: --lang: нужно ru или en, дано '%2'").arg(cmd, lang));
    const QString in = files.first();
    return [in, out, lang](CliContext &c) {
        QString error;
        // The file is loaded in the run and not in the prepare step, so a bad session is reported
        // as BadFile and not as a usage error.
        const std::optional<TankSession::Session> s = TankSession::Load(in, &error);
        if (!s) return c.failure(ErrCode::BadFile, error);
        // The certificate's language: --lang, else the messages'.
        const bool english = lang.isEmpty() ? !CliRussian() : lang == QLatin1String("en");
        // The language is a program-wide switch, so it is set just for the saving of the PDF.
        SetCliEnglish(english);
        const bool ok = SaveTankCertificatePdf(out, *s, &error);
        // Set back before `ok` is tested, so that the success and the failure path both go on in
        // the messages' language.
        SetCliEnglish(!CliRussian());
        if (!ok) return c.failure(ErrCode::FileError, error);
        c.result(QStringLiteral("session-certificate"),
                 {{QStringLiteral("file"), out}, {QStringLiteral("pages"), TankCertificatePageCount(*s)}},
                 {QCoreApplication::translate("cli", "Сертификат сохранён: %1 (страниц: %2)").arg(out).arg(TankCertificatePageCount(*s))});
        // No port: the sensor is the session's first, as its file names it.
        const TDUT sensor = Records::SessionSensor(*s);
        QJsonObject details{{QStringLiteral("session_file"), QFileInfo(in).absoluteFilePath()},
                            {QStringLiteral("certificate_file"), QFileInfo(out).absoluteFilePath()}};
        // A session without a number leaves the key out instead of storing an empty one.
        if (!s->Number.isEmpty()) details.insert(QStringLiteral("number"), s->Number);
        // The certificate is already saved at this point, so a history that could not be written
        // gives a warning and the command still succeeds.
        const QString why = Records::Record(sensor, Records::Kind::Certificate, details, s->Vehicle, s->TankName);
        if (!why.isEmpty()) PrintErr(QStringLiteral("fls-cli: ") + QCoreApplication::translate("cli", "История: %1").arg(why));
        return int(exitOk);
    };
}

}  // namespace

// Both entries fill CommandDef by position (name, synopsis, summary, needs, prepare), so the order
// of its fields matters here. The 0 for needs means that no password is asked for.
void addTankCommands(std::vector<CommandDef> &table)
{
    CommandDef session{QStringLiteral("tank-session"),
                       QStringLiteral("--portion L [--start-volume L] [--settle-seconds S] [--settle-counts K] [--rows N] "
                                      "[--second-address A] [--value N|F] [--vehicle TEXT] [--customer TEXT] [--tank TEXT] "
                                      "[--installer TEXT] --out SESSION.json"),
                       QCoreApplication::translate("cli", "тарировка бака проливом: строка по каждому успокоившемуся подъёму уровня, файл сеанса после каждой строки; Ctrl+C - стоп, файл цел, повторный запуск продолжает"),
                       0,
                       prepareTankSession};
    table.push_back(session);
    CommandDef cert{QStringLiteral("session-certificate"), QStringLiteral("SESSION.json --out FILE.pdf [--lang ru|en]"),
                    QCoreApplication::translate("cli", "сертификат тарировки (PDF) из файла сеанса; порт не нужен"), 0, prepareSessionCertificate};
    // Run without a port, so the certificate command must take everything from the session file
    // and must not use DUT.
    cert.offline = true;
    table.push_back(cert);
}
