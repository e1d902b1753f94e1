/*
 * Keeps an append-only journal of service events in a local SQLite file and shares it with a
 * PostgreSQL server. Store's constructor opens the file, brings its schema up to date under a
 * write lock and gives the machine an identifier; the methods then find that connection again by
 * its stored name. Append checks and inserts an event flagged as not uploaded, and Search and Find
 * turn rows back into events. Sync uploads the flagged events first, then downloads those missing
 * here, and reports both counts or an error. The statements on both sides and the code that reads
 * their rows depend on one shared order of thirteen columns.
 */
#include "records.h"

#include "user_dirs.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

namespace Records {

namespace {

// Uses the fixed context "Records", so the free functions here and the members of Store look their
// messages up in the same translation group.
QString tr(const char *text) { return QCoreApplication::translate("Records", text); }

// The names are what goes into the kind column here and on the server, so renaming one would make
// the rows already stored with it unreadable to KindByName. A new Kind needs an entry here and a
// text in KindText.
struct KindEntry {
    Kind K;
    const char *Name;
};
constexpr KindEntry kKinds[] = {
    {Kind::Connect, "connect"},
    {Kind::Settings, "settings"},
    {Kind::Calibration, "calibration"},
    {Kind::TableWrite, "table-write"},
    {Kind::TableRead, "table-read"},
    {Kind::ProfileApply, "profile-apply"},
    {Kind::Firmware, "firmware"},
    {Kind::PasswordChange, "password-change"},
    {Kind::FactoryReset, "factory-reset"},
    {Kind::Session, "session"},
    {Kind::Certificate, "certificate"},
    {Kind::Correction, "correction"},
};

// Every connection of the process has a name of its own: the thread that opened it and
// a running number (two Stores of one thread on one file are two connections).
QString connectionName(const char *what)
{
    // Shared by the threads of the process, hence atomic. Relaxed order is enough: the number has
    // to be unique, and no other data is published through it.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("records-%1-%2-%3")
        .arg(QLatin1String(what))
        .arg(quintptr(QThread::currentThreadId()), 0, 16)
        .arg(counter.fetchAndAddRelaxed(1));
}

// The conversion to UTC gives the stored texts one shape, which lets SQL compare them as text:
// 12:00 at +03:00 becomes 09:00:00.000Z and sorts before 09:00:00.001Z.
QString isoTime(const QDateTime &t) { return t.toUTC().toString(Qt::ISODateWithMs); }
QDateTime parseTime(const QString &s)
{
    // A text that does not parse gives an invalid QDateTime, which is passed on as it is and not
    // replaced by some default time.
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    return t.isValid() ? t.toUTC() : t;
}

// Never a null string into a NOT NULL column: both drivers bind a null QString as NULL.
QVariant text(const QString &s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }
// Lower case with hyphens and no braces is also how PostgreSQL prints id::text. Sync relies on
// that: it looks the server's ids up in a set of local ones by plain text comparison.
QString uuidText(const QUuid &id) { return id.toString(QUuid::WithoutBraces); }
QVariant nullableUuid(const QUuid &id)
{
    // A null of string type, not an empty text: corrects is a foreign key, and SQL skips the check
    // for NULL while an empty text would have to match some event's id.
    return id.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(uuidText(id));
}
QString compactJson(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
// Text that is not JSON, or is JSON but not an object, yields an empty object, so a row with
// unreadable details can still be loaded.
QJsonObject parseJson(const QString &s) { return QJsonDocument::fromJson(s.toUtf8()).object(); }

// Reports failure by the return value and writes the driver's text to error only then. After a
// success error keeps what it held before, so callers that reuse one string must go by the result.
bool exec(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.exec(sql)) return true;
    if (error) *error = q.lastError().text();
    return false;
}
bool exec(QSqlQuery &q, QString *error)
{
    if (q.exec()) return true;
    if (error) *error = q.lastError().text();
    return false;
}

// The columns of an event, in the order of the statements below.
const QString kColumns = QStringLiteral(
    "id, time, machine, installer, serial, firmware, address, speed, kind, details, vehicle, tank, corrects");

// Reads by position, so the order of kColumns and the indexes 0 to 12 must change together. A kind
// name that this program does not know sets known to false and leaves Type at its default; the
// callers then drop the event instead of showing it as something else.
Event eventOf(const QSqlQuery &q, bool *known)
{
    Event e;
    e.Id = QUuid(q.value(0).toString());
    e.Time = parseTime(q.value(1).toString());
    e.Machine = q.value(2).toString();
    e.Installer = q.value(3).toString();
    // A serial number is 32 bits unsigned, so 3000000000 would not fit a signed int; it is read as
    // 64 bits and then narrowed.
    e.Serial = quint32(q.value(4).toLongLong());
    e.Firmware = q.value(5).toString();
    e.Address = q.value(6).toInt();
    e.Speed = q.value(7).toInt();
    const std::optional<Kind> k = KindByName(q.value(8).toString());
    *known = k.has_value();
    if (k) e.Type = *k;
    e.Details = parseJson(q.value(9).toString());
    e.Vehicle = q.value(10).toString();
    e.Tank = q.value(11).toString();
    if (!q.value(12).isNull()) e.Corrects = QUuid(q.value(12).toString());
    return e;
}

// ---- The local schema ----------------------------------------------------------------
//
// The version is kept in meta ('schema_version'). Each migration runs in a transaction of
// its own with the version's update, so a database is always at one version or the next;
// a new one is added at the end of kMigrations and never changes once released.

struct Migration {
    // The version the database has once Apply has succeeded, written to meta by Store's
    // constructor and not by the step itself.
    int Version;
    // Returns false and fills error on failure. A step neither begins nor ends a transaction: the
    // constructor holds one around it and rolls it back.
    bool (*Apply)(QSqlDatabase &db, QString *error);
};

// Creates the tables without IF NOT EXISTS, so it can run just once on a file; versionOf returning
// 0 for a file with no meta table is what decides that it is due.
bool migration1(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    const char *statements[] = {
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
        // id: a UUID without braces; time: ISO-8601 UTC with milliseconds (text order is
        // time order); details: compact JSON; uploaded: this machine's bookkeeping, 1 once
        // the server has the event (uploaded from here or downloaded from it).
        "CREATE TABLE events ("
        " id TEXT PRIMARY KEY,"
        " time TEXT NOT NULL,"
        " machine TEXT NOT NULL,"
        " installer TEXT NOT NULL,"
        " serial INTEGER NOT NULL,"
        " firmware TEXT NOT NULL,"
        " address INTEGER NOT NULL,"
        " speed INTEGER NOT NULL,"
        " kind TEXT NOT NULL,"
        " details TEXT NOT NULL,"
        " vehicle TEXT NOT NULL,"
        " tank TEXT NOT NULL,"
        // Deferred: a download brings a correction and its original in one transaction,
        // in whatever order the machines' clocks put them.
        " corrects TEXT NULL REFERENCES events(id) DEFERRABLE INITIALLY DEFERRED,"
        " uploaded INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX events_serial ON events (serial)",
        "CREATE INDEX events_time ON events (time)",
        "CREATE INDEX events_vehicle ON events (vehicle)",
    };
    for (const char *s : statements)
        if (!exec(q, QString::fromLatin1(s), error)) return false;
    return true;
}

// The vehicle's text folded to lower case for the search (SQLite's LIKE and lower() fold
// ASCII letters only, not Cyrillic ones), filled from the rows already there; and the
// index of a search by kind, newest first; and a partial index of the events the server
// does not have yet, for the upload and its count. The fill is the search column's, not an
// event's: the events' own columns are never updated.
bool migration2(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("ALTER TABLE events ADD COLUMN vehicle_folded TEXT NOT NULL DEFAULT ''"), error)
        || !exec(q, QStringLiteral("CREATE INDEX events_kind_time ON events (kind, time)"), error)
        || !exec(q, QStringLiteral("CREATE INDEX events_pending ON events (time) WHERE uploaded = 0"), error)
        || !exec(q, QStringLiteral("SELECT DISTINCT vehicle FROM events WHERE vehicle <> ''"), error))
        return false;
    // The names are collected first, so the SELECT has been read to its end before the same table
    // is updated.
    QStringList vehicles;
    while (q.next()) vehicles << q.value(0).toString();
    QSqlQuery fill(db);
    // One update covers the rows that share a vehicle text. The folding is QString::toLower, as in
    // Append, download and Search; if one of them folded differently, the search would miss rows.
    fill.prepare(QStringLiteral("UPDATE events SET vehicle_folded = ? WHERE vehicle = ?"));
    for (const QString &v : vehicles) {
        // Positional binding starts again from the first placeholder after an exec, so one
        // prepared statement serves the whole loop.
        fill.addBindValue(v.toLower());
        fill.addBindValue(v);
        if (!exec(fill, error)) return false;
    }
    return true;
}

// Kept in ascending order: the constructor applies the steps from first to last, and
// latestSchemaVersion takes the last entry's number as the newest schema this program knows.
constexpr Migration kMigrations[] = {
    {1, migration1},
    {2, migration2},
};

// Gives 0 for a new, empty file: the meta table is looked for in sqlite_master first, because
// selecting from a missing table would be an error. A failed query gives 0 as well.
int versionOf(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'meta'")) || !q.next())
        return 0;
    if (!q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")) || !q.next()) return 0;
    return q.value(0).toInt();
}

// Inserts the key or overwrites its value, so the first write of schema_version and the later ones
// go the same way. It joins whatever transaction is open on the connection, which keeps a
// migration and its version number together.
bool setMeta(QSqlDatabase &db, const QString &key, const QString &value, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES (?, ?) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(key);
    q.addBindValue(value);
    return exec(q, error);
}

// ---- Secrets ---------------------------------------------------------------------------

// "pass", "pwd" and "secret" anywhere in a key ("password", "crc_pass", "oldPwd"); "pin"
// as a word of it ("pin", "PIN", "pin_code", "newPin"), not inside one ("damping").
bool secretKey(const QString &key)
{
    // The search runs on the lowered copy, but the letters around a hit are examined in the
    // original key, where the case still marks the start of a word.
    const QString k = key.toLower();
    if (k.contains(QLatin1String("pass")) || k.contains(QLatin1String("pwd")) || k.contains(QLatin1String("secret")))
        return true;
    // In "newPin" the hit is at 3: 'P' is upper and 'w' before it lower, so a word starts there,
    // and it ends with the key, so the key counts. In "damping" the hit is also at 3, but a letter
    // stands before a lower-case 'p', so it does not. The loop goes on after a rejected hit, as a
    // later one may be a word.
    for (int i = k.indexOf(QLatin1String("pin")); i >= 0; i = k.indexOf(QLatin1String("pin"), i + 1)) {
        const int end = i + 3;
        const bool starts = i == 0 || !key[i - 1].isLetter() || (key[i].isUpper() && key[i - 1].isLower());
        const bool ends = end == key.size() || !key[end].isLetter() || key[end].isUpper();
        if (starts && ends) return true;
    }
    return false;
}

// Declared ahead because the functions call each other: an object goes to HoldsSecret, which
// passes its values back here, and an array is walked element by element. This way
// {"steps":[{"newPin":1}]} is caught two levels down.
bool holdsSecret(const QJsonValue &v);
bool holdsSecretArray(const QJsonArray &a)
{
    for (const QJsonValue &v : a)
        if (holdsSecret(v)) return true;
    return false;
}
bool holdsSecret(const QJsonValue &v)
{
    if (v.isObject()) return HoldsSecret(v.toObject());
    if (v.isArray()) return holdsSecretArray(v.toArray());
    // A plain value is not examined: the decision rests on the names of keys, so a password stored
    // under a neutral key is not noticed.
    return false;
}

// ---- The server ------------------------------------------------------------------------

struct ServerAddress {
    // SslMode stays empty when the address names none; Sync then leaves the option out and libpq
    // uses its own default.
    QString User, Host, Database, SslMode;
    int Port = 5432;
};

// "postgresql://USER@HOST:PORT/DB[?sslmode=MODE]"; a password in it is refused.
bool parseServer(const QString &text, ServerAddress *a, QString *error)
{
    // Strict mode makes a malformed address invalid instead of having QUrl correct it silently.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres"))
        || url.host().isEmpty()) {
        *error = tr("Адрес сервера журнала не понят: нужен postgresql://ПОЛЬЗОВАТЕЛЬ@СЕРВЕР:ПОРТ/БАЗА");
        return false;
    }
    if (!url.password().isEmpty() || text.section(QLatin1Char('@'), 0, 0).count(QLatin1Char(':')) > 1) {
        *error = tr("Пароль сервера не указывают в адресе: его берут из ~/.pgpass");
        return false;
    }
    a->User = url.userName();
    a->Host = url.host();
    a->Port = url.port(5432);
    // The path begins with a slash, so "/fleet" gives "fleet". An empty name or one with a further
    // slash is refused just below.
    a->Database = url.path().mid(1);
    if (a->Database.isEmpty() || a->Database.contains(QLatin1Char('/'))) {
        *error = tr("В адресе сервера журнала нет базы данных: postgresql://ПОЛЬЗОВАТЕЛЬ@СЕРВЕР:ПОРТ/БАЗА");
        return false;
    }
    const QUrlQuery query(url);
    // Anything but a known sslmode is an error and is not skipped, so a mistyped option cannot
    // pass unnoticed. The value is checked against the list because Sync joins it into a string of
    // options separated by ';'.
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                       QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
        if (item.first == QLatin1String("sslmode") && modes.contains(item.second)) {
            a->SslMode = item.second;
            continue;
        }
        // The parameter's name only: its value may be a password given by mistake.
        *error = tr("В адресе сервера журнала понятен только параметр sslmode (%1), дан '%2'")
                     .arg(modes.join(QLatin1String(", ")), item.first);
        return false;
    }
    return true;
}

// The statements of a script: split at ';' outside comments, quoted strings and
// dollar-quoted bodies (the DO block of the role); comments dropped.
QStringList splitStatements(const QString &sql)
{
    // A pass over the characters with cur holding the statement so far. For "A; -- x;y", a new
    // line and "B" it gives "A" and "B": the semicolon inside the comment is skipped along with
    // the comment.
    QStringList out;
    QString cur;
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A doubled quote needs no case of its own: 'it''s' is taken as two literals side by
            // side, 'it' and 's', and both are copied unchanged. A quote that is not closed takes
            // the rest of the script.
            const int end = sql.indexOf(QLatin1Char('\''), i + 1);
            const int stop = end < 0 ? n : end + 1;
            cur += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('$')) {
            const int close = sql.indexOf(QLatin1Char('$'), i + 1);
            if (close > i) {
                // The tag is the text from one '$' to the next, "$$" or "$body$", and the body
                // runs to the same tag again. Without this the semicolons inside the DO block
                // would cut it into pieces the server cannot parse.
                const QString tag = sql.mid(i, close - i + 1);
                const int end = sql.indexOf(tag, close + 1);
                const int stop = end < 0 ? n : end + tag.size();
                cur += sql.mid(i, stop - i);
                i = stop;
                continue;
            }
        }
        if (c == QLatin1Char(';')) {
            // Empty statements are dropped, so two semicolons in a row or blank lines after the
            // last one send nothing to the server.
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
            ++i;
            continue;
        }
        cur += c;
        ++i;
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

constexpr int kUploadRows = 200;      // events in one INSERT
constexpr int kIdPage = 5000;         // ids in one page of the download's scan
constexpr int kFetchRows = 500;       // events fetched by one SELECT

// Besides being returned by ServerSchemaSql, this text is run by ensureServerSchema piece by
// piece, so it must keep to what splitStatements understands: "--" comments, single quotes and
// dollar quotes. A semicolon inside a block comment or a double-quoted name would be taken as the
// end of a statement.
const char kServerSchema[] = R"SQL(-- The shared service history of the fuel level sensor configurators, on PostgreSQL.
--
-- The server's administrator applies it once to the team's database:
--     psql -h HOST -U ADMIN -d DB -f docs/records-schema.sql
-- (the first sync of a role that may create tables and roles applies it too). Applying it
-- again changes nothing.
--
-- The events are append-only: the installers may read and add them, never change or
-- remove one. A mistake is put right by a new event of kind 'correction' whose
-- "corrects" names the event corrected. The configurator uploads its events idempotently
-- (INSERT ... ON CONFLICT (id) DO NOTHING), so a sync repeated after a failure is
-- harmless.
--
-- One login role per installer, a member of fls_installers:
--     CREATE ROLE ivanov LOGIN PASSWORD 'the installer''s password';
--     GRANT fls_installers TO ivanov;
-- The password goes into the installer's ~/.pgpass (HOST:PORT:DB:ivanov:PASSWORD, mode
-- 0600), never into the address the configurator is given, which is
--     postgresql://ivanov@HOST:5432/DB?sslmode=require
-- A role leaving the team: DROP ROLE ivanov (its events stay).

CREATE TABLE IF NOT EXISTS fls_events (
    id        uuid PRIMARY KEY,
    time      timestamptz NOT NULL,           -- when it happened, by the machine's clock
    machine   text NOT NULL,                  -- the machine's identifier
    installer text NOT NULL,
    serial    bigint NOT NULL,                -- the sensor's serial number, 0: not known
    firmware  text NOT NULL,
    address   int NOT NULL,                   -- -1: not known
    speed     int NOT NULL,                   -- baud, 0: not known
    kind      text NOT NULL,                  -- connect, settings, calibration, ...
    details   jsonb NOT NULL,
    vehicle   text NOT NULL,
    tank      text NOT NULL,
    corrects  uuid NULL,                      -- a correction: the event it corrects
    received  timestamptz NOT NULL DEFAULT now()  -- when the server got it
);
CREATE INDEX IF NOT EXISTS fls_events_serial ON fls_events (serial);
CREATE INDEX IF NOT EXISTS fls_events_time ON fls_events (time);
CREATE INDEX IF NOT EXISTS fls_events_vehicle ON fls_events (vehicle);

-- The installers' group: no login of its own.
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'fls_installers') THEN
        CREATE ROLE fls_installers NOLOGIN;
    END IF;
END
$$;

-- Reading and adding only; the table's owner (the administrator) keeps the rest.
REVOKE ALL ON fls_events FROM PUBLIC;
REVOKE UPDATE, DELETE, TRUNCATE ON fls_events FROM fls_installers;
GRANT SELECT, INSERT ON fls_events TO fls_installers;
)SQL";

// The server's columns as the local ones are read: texts of the uuids, the time in UTC
// with milliseconds, the JSON as text.
const QString kServerColumns = QStringLiteral(
    "id::text, to_char(time AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), machine, installer, serial, "
    "firmware, address, speed, kind, details::text, vehicle, tank, corrects::text");

}  // namespace

// ---- Kinds, CSV, secrets ------------------------------------------------------------------

const char *KindName(Kind k)
{
    // A kind missing from kKinds would be stored as "connect", so the table has to be extended
    // together with the enum.
    for (const KindEntry &e : kKinds)
        if (e.K == k) return e.Name;
    return "connect";
}

std::optional<Kind> KindByName(const QString &name)
{
    // The comparison is exact, case included. No match is an expected result and not an error: the
    // shared journal may hold kinds written by a newer program.
    for (const KindEntry &e : kKinds)
        if (name == QLatin1String(e.Name)) return e.K;
    return std::nullopt;
}

QString KindText(Kind k)
{
    // There is no default branch, which lets a compiler that checks enum switches point out a new
    // kind without a text. The empty string after the switch is for a value outside the enum.
    switch (k) {
    case Kind::Connect: return QCoreApplication::translate("Records", "Подключение");
    case Kind::Settings: return QCoreApplication::translate("Records", "Запись настроек");
    case Kind::Calibration: return QCoreApplication::translate("Records", "Калибровка");
    case Kind::TableWrite: return QCoreApplication::translate("Records", "Запись таблицы");
    case Kind::TableRead: return QCoreApplication::translate("Records", "Чтение таблицы");
    case Kind::ProfileApply: return QCoreApplication::translate("Records", "Применение профиля");
    case Kind::Firmware: return QCoreApplication::translate("Records", "Обновление прошивки");
    case Kind::PasswordChange: return QCoreApplication::translate("Records", "Смена пароля");
    case Kind::FactoryReset: return QCoreApplication::translate("Records", "Сброс к заводским настройкам");
    case Kind::Session: return QCoreApplication::translate("Records", "Тарировка бака");
    case Kind::Certificate: return QCoreApplication::translate("Records", "Выдача сертификата");
    case Kind::Correction: return QCoreApplication::translate("Records", "Исправление");
    }
    return QString();
}

bool Event::operator==(const Event &o) const
{
    // Compares the whole event. Times are equal when they are the same instant, even if given in
    // different zones, and the uploaded flag takes no part because it belongs to the table row and
    // not to the event.
    return Id == o.Id && Time == o.Time && Machine == o.Machine && Installer == o.Installer && Serial == o.Serial
        && Firmware == o.Firmware && Address == o.Address && Speed == o.Speed && Type == o.Type
        && Details == o.Details && Vehicle == o.Vehicle && Tank == o.Tank && Corrects == o.Corrects;
}

QByteArray ToCsv(const QVector<Event> &events)
{
    // Quotes a field when it holds the separator, a quote or a line break, and doubles the quotes
    // inside: {"a":1} becomes "{""a"":1}". Other fields go out bare.
    auto field = [](const QString &s) {
        if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
            && !s.contains(QLatin1Char('\r')))
            return s;
        QString q = s;
        q.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    };
    QStringList lines;
    lines << QStringList{QCoreApplication::translate("Records", "Время (UTC)"),
                         QCoreApplication::translate("Records", "Событие"),
                         QCoreApplication::translate("Records", "Серийный номер"),
                         QCoreApplication::translate("Records", "Прошивка"),
                         QCoreApplication::translate("Records", "Адрес"),
                         QCoreApplication::translate("Records", "Скорость"),
                         QCoreApplication::translate("Records", "Транспорт"),
                         QCoreApplication::translate("Records", "Бак"),
                         QCoreApplication::translate("Records", "Установщик"),
                         QCoreApplication::translate("Records", "Компьютер"),
                         QCoreApplication::translate("Records", "Идентификатор"),
                         QCoreApplication::translate("Records", "Подробности")}
                 .join(QLatin1Char(';'));
    for (const Event &e : events) {
        // The order must match the header above. Unknown values become empty cells: serial and
        // speed when 0, the address when negative, since 0 is printed as an address.
        QStringList f{isoTime(e.Time), KindText(e.Type), e.Serial ? QString::number(e.Serial) : QString(),
                      e.Firmware, e.Address >= 0 ? QString::number(e.Address) : QString(),
                      e.Speed ? QString::number(e.Speed) : QString(), e.Vehicle, e.Tank, e.Installer, e.Machine,
                      uuidText(e.Id), compactJson(e.Details)};
        for (QString &s : f) s = field(s);
        lines << f.join(QLatin1Char(';'));
    }
    // Lines are joined with CRLF and the last one gets it too; with no events the result is the
    // header line alone.
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}

bool HoldsSecret(const QJsonObject &details)
{
    // Stops at the first hit. The key is tested before its value, so an object under a key such as
    // "password" is refused whatever it contains.
    for (auto it = details.begin(); it != details.end(); ++it)
        if (secretKey(it.key()) || holdsSecret(it.value())) return true;
    return false;
}

// Returns the same text that Sync applies, so what is handed out and what the program creates
// itself cannot differ.
QString ServerSchemaSql() { return QString::fromUtf8(kServerSchema); }

// ---- Store -------------------------------------------------------------------------------

int Store::latestSchemaVersion() { return kMigrations[std::size(kMigrations) - 1].Version; }

// Does not throw: each early return leaves opened_ false with the reason in error_, and Append,
// Search and Sync check that flag. Qt allows a database connection to be used only in the thread
// that created it, so a Store has to stay in its thread.
Store::Store(const QString &path)
    : connection_(connectionName("local"))
{
    // An empty path means the default file in the user's data folder, and that folder is created
    // first. For a path given by the caller no folder is made.
    QString file = path;
    if (file.isEmpty()) {
        QString reason;
        if (!UserDirs::MakeDir(UserDirs::DataDir(), &reason)) {
            error_ = tr("Папка журнала %1 не создана: %2").arg(UserDirs::DataDir(), reason);
            return;
        }
        file = QDir(UserDirs::DataDir()).filePath(QStringLiteral("records.sqlite"));
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        error_ = tr("Нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite)");
        return;
    }
    // Qt keeps the connection in its own registry under connection_. The methods fetch it from
    // there by name, so no QSqlDatabase has to be held as a member.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(file);
    // A second program on the same file waits for a writer a while instead of failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        error_ = tr("Журнал %1 не открыт: %2").arg(file, db.lastError().text());
        return;
    }
    QString why;
    {
        QSqlQuery q(db);
        // Turning a new file to WAL takes it for a moment alone, and SQLite's wait for a
        // busy file does not cover it: another program opening it just then (fls-cli on
        // several ports) is waited for here, as long as a busy write would be.
        bool wal = exec(q, QStringLiteral("PRAGMA journal_mode=WAL"), &why);
        // A hundred pauses of 50 ms make 5 seconds, the same as the busy timeout set above. The
        // loop ends as soon as the switch succeeds; after the last try why holds the reason.
        for (int i = 0; !wal && i < 100; ++i) {
            QThread::msleep(50);
            wal = exec(q, QStringLiteral("PRAGMA journal_mode=WAL"), &why);
        }
        if (!wal || !exec(q, QStringLiteral("PRAGMA foreign_keys=ON"), &why)) {
            error_ = tr("Журнал %1 не открыт: %2").arg(file, why);
            return;
        }
    }
    // The version is read and the migrations run under the write lock: two programs
    // opening a new or an old file at once (fls-cli on several ports) would otherwise
    // both see the old version and both migrate, and the second fail.
    QSqlQuery tx(db);
    // Sent as SQL text because the lock has to be taken at the start: a plain BEGIN in SQLite
    // would wait for the first write, after the version had already been read.
    if (!exec(tx, QStringLiteral("BEGIN IMMEDIATE"), &why)) {
        error_ = tr("Журнал %1 не обновлён: %2").arg(file, why);
        return;
    }
    // The outcome of ROLLBACK goes to a string of its own, so the reason reported is the one that
    // stopped the work and not a failure of the cleanup.
    const auto abandon = [&](const QString &text) {
        QString ignored;
        exec(tx, QStringLiteral("ROLLBACK"), &ignored);
        error_ = text;
    };
    const int version = versionOf(db);
    // A file of a newer schema is refused and left unchanged, since this program cannot know what
    // the later steps did to the tables.
    if (version > latestSchemaVersion()) {
        abandon(tr("Журнал %1 сделан более новой версией программы (схема %2, эта знает до %3)")
                    .arg(file)
                    .arg(version)
                    .arg(latestSchemaVersion()));
        return;
    }
    // The steps still due share the one transaction begun above: a file at version 0 gets both and
    // ends at 2, or stays at 0 if either fails. A file at 1 skips the first.
    for (const Migration &m : kMigrations) {
        if (m.Version <= version) continue;
        if (!m.Apply(db, &why) || !setMeta(db, QStringLiteral("schema_version"), QString::number(m.Version), &why)) {
            if (why.isEmpty()) why = db.lastError().text();
            abandon(tr("Журнал %1 не обновлён до схемы %2: %3").arg(file).arg(m.Version).arg(why));
            return;
        }
    }
    // Comes after the migrations because meta may not have existed before them. Under the same
    // lock a second program opening the file finds the identifier already written instead of
    // making another.
    if (MachineId().isEmpty()
        && !setMeta(db, QStringLiteral("machine_id"), uuidText(QUuid::createUuid()), &why)) {
        abandon(tr("Журнал %1: идентификатор компьютера не записан: %2").arg(file, why));
        return;
    }
    if (!exec(tx, QStringLiteral("COMMIT"), &why)) {
        abandon(tr("Журнал %1 не обновлён: %2").arg(file, why));
        return;
    }
    // Set last, so a Store counts as opened only once the schema and the machine's identifier are
    // committed.
    opened_ = true;
}

Store::~Store()
{
    {
        // The false keeps Qt from opening the connection again. If the constructor gave up before
        // adding it, the handle is invalid and there is nothing to close.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid()) db.close();
    }
    // Outside the block on purpose: Qt requires that no QSqlDatabase or query still refers to a
    // connection when it is removed.
    QSqlDatabase::removeDatabase(connection_);
}

int Store::schemaVersion() const
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    return db.isOpen() ? versionOf(db) : 0;
}

QString Store::MachineId() const
{
    // An empty result means that no identifier is stored or that the query failed. The constructor
    // takes it as the sign to create one.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'machine_id'")) && q.next())
        return q.value(0).toString();
    return QString();
}

// The hook is called in upload after the inserts and before the server's commit. While one is set,
// upload goes through its transaction even with nothing to send.
void Store::SetUploadHook(std::function<void()> hook) { uploadHook_ = std::move(hook); }

bool Store::Append(Event e, Event *stored)
{
    // Returns before error_ is cleared, so the reason why the store did not open is still there to
    // be read.
    if (!opened_) return false;
    error_.clear();
    if (HoldsSecret(e.Details)) {
        error_ = QCoreApplication::translate("Records", "Событие содержит пароль: не записано");
        return false;
    }
    // This test and the next tie the two fields together: a correction must name an event, and an
    // event of another kind must not.
    if (e.Type == Kind::Correction && e.Corrects.isNull()) {
        error_ = tr("Исправление не называет исправляемое событие: не записано");
        return false;
    }
    if (e.Type != Kind::Correction && !e.Corrects.isNull()) {
        error_ = tr("Другое событие называет только исправление: не записано");
        return false;
    }
    // The table's foreign key would refuse the row too, but with a driver's message. Find also
    // gives nothing for an event of an unknown kind, so such an event cannot be corrected from
    // here.
    if (!e.Corrects.isNull() && !Find(e.Corrects)) {
        error_ = tr("Исправляемого события %1 нет в журнале: не записано").arg(uuidText(e.Corrects));
        return false;
    }
    if (e.Id.isNull()) e.Id = QUuid::createUuid();
    // A missing time becomes the present moment. The missing id and machine are filled in around
    // it, and since e is a copy, the caller sees these values only through stored.
    e.Time = e.Time.isValid() ? e.Time.toUTC() : QDateTime::currentDateTimeUtc();
    // What is stored is what is read back: milliseconds.
    e.Time = parseTime(isoTime(e.Time));
    if (e.Machine.isEmpty()) e.Machine = MachineId();

    QSqlQuery q(QSqlDatabase::database(connection_, false));
    // Fourteen placeholders: the thirteen of kColumns and the folded vehicle, bound below in that
    // order. The literal 0 puts the event in the queue that PendingUpload counts and upload reads.
    // It is a plain INSERT, so an id already present is an error and the existing row stays.
    q.prepare(QStringLiteral("INSERT INTO events (%1, vehicle_folded, uploaded) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                  .arg(kColumns));
    for (const QVariant &v : {QVariant(uuidText(e.Id)), QVariant(isoTime(e.Time)), text(e.Machine), text(e.Installer),
                              QVariant(qint64(e.Serial)), text(e.Firmware), QVariant(e.Address), QVariant(e.Speed),
                              QVariant(QString::fromLatin1(KindName(e.Type))), QVariant(compactJson(e.Details)),
                              text(e.Vehicle), text(e.Tank), nullableUuid(e.Corrects), text(e.Vehicle.toLower())})
        q.addBindValue(v);
    QString why;
    if (!exec(q, &why)) {
        error_ = tr("Событие не записано в журнал: %1").arg(why);
        return false;
    }
    if (stored) *stored = e;
    return true;
}

QVector<Event> Store::Search(const Query &query) const
{
    // Conditions and values are added in pairs, so the n-th placeholder gets the n-th value. A new
    // filter has to add to both lists, before the limit, which is bound last.
    QStringList where;
    QVariantList binds;
    if (query.Serial) {
        where << QStringLiteral("serial = ?");
        binds << qint64(*query.Serial);
    }
    // A substring search with instr instead of LIKE, so '%' and '_' in the user's text stand for
    // themselves.
    if (!query.Vehicle.isEmpty()) {
        where << QStringLiteral("instr(vehicle_folded, ?) > 0");
        binds << query.Vehicle.toLower();
    }
    // Since is included and Until is not, so two periods that meet at midnight do not both show an
    // event of that instant.
    if (query.Since.isValid()) {
        where << QStringLiteral("time >= ?");
        binds << isoTime(query.Since);
    }
    if (query.Until.isValid()) {
        where << QStringLiteral("time < ?");
        binds << isoTime(query.Until);
    }
    if (query.Type) {
        where << QStringLiteral("kind = ?");
        binds << QString::fromLatin1(KindName(*query.Type));
    }
    QString sql = QStringLiteral("SELECT %1 FROM events").arg(kColumns);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QLatin1String(" AND "));
    // The id decides between events of the same millisecond, which keeps their order the same from
    // one search to the next.
    sql += QStringLiteral(" ORDER BY time DESC, id DESC LIMIT ?");
    // SQLite takes a negative LIMIT as no limit at all; here -1 becomes 0 and gives no rows.
    binds << qMax(0, query.Limit);

    QVector<Event> out;
    // A search that succeeds reports no error, whatever an earlier Append said; a store
    // that never opened keeps saying why.
    if (!opened_) return out;
    error_.clear();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : binds) q.addBindValue(v);
    if (!exec(q, &error_)) return out;
    while (q.next()) {
        bool known = false;
        Event e = eventOf(q, &known);
        // The limit has already been applied by SQL, so with rows of unknown kinds among them the
        // result can be shorter than the limit although older matches exist.
        if (known) out << e;  // a kind of a newer program's is not shown by this one
    }
    return out;
}

// Leaves error_ alone: an absent event, a failed query and an unknown kind give the same empty
// result, and the caller supplies its own message.
std::optional<Event> Store::Find(const QUuid &id) const
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT %1 FROM events WHERE id = ?").arg(kColumns));
    q.addBindValue(uuidText(id));
    if (!q.exec() || !q.next()) return std::nullopt;
    bool known = false;
    Event e = eventOf(q, &known);
    if (!known) return std::nullopt;
    return e;
}

int Store::PendingUpload() const
{
    // The condition is the one of the partial index events_pending, so counting does not have to
    // go through the whole journal. A failed query counts as 0.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(QStringLiteral("SELECT count(*) FROM events WHERE uploaded = 0")) && q.next()) return q.value(0).toInt();
    return 0;
}

// ---- Sync --------------------------------------------------------------------------------

namespace {

// Creates the server's schema when its table is missing. False with `error` set when it
// is missing and cannot be made.
bool ensureServerSchema(QSqlDatabase &pg, SyncReport *report)
{
    // Looks for the table first, so a role that may not create anything can still sync with a
    // prepared server. to_regclass gives NULL for a missing table instead of an error.
    QSqlQuery q(pg);
    QString why;
    if (!exec(q, QStringLiteral("SELECT to_regclass('fls_events') IS NOT NULL"), &why) || !q.next()) {
        report->Error = tr("Сервер журнала не ответил на запрос: %1").arg(why);
        return false;
    }
    if (q.value(0).toBool()) return true;
    // PostgreSQL can roll back the creation of tables and roles, so a script that fails halfway
    // leaves nothing behind and the next sync starts over.
    if (!pg.transaction()) {
        report->Error = tr("Сервер журнала не начал транзакцию: %1").arg(pg.lastError().text());
        return false;
    }
    for (const QString &statement : splitStatements(ServerSchemaSql())) {
        if (q.exec(statement)) continue;
        // Copied before the rollback, so that the branches below still have the failed statement's
        // own code and text.
        const QSqlError err = q.lastError();
        pg.rollback();
        // 42501: insufficient_privilege (no CREATE on the schema, no CREATEROLE).
        if (err.nativeErrorCode() == QLatin1String("42501"))
            report->Error = tr("На сервере журнала ещё нет таблицы событий, а этой роли нельзя её создать: "
                               "попросите администратора сервера применить docs/records-schema.sql (%1)")
                                .arg(err.databaseText());
        else
            report->Error = tr("Схема журнала на сервере не создана: %1").arg(err.text());
        return false;
    }
    if (!pg.commit()) {
        report->Error = tr("Схема журнала на сервере не создана: %1").arg(pg.lastError().text());
        pg.rollback();
        return false;
    }
    // Set after the commit, so the report does not claim a schema that was rolled back.
    report->SchemaCreated = true;
    return true;
}

}  // namespace

SyncReport Store::Sync(const QString &server)
{
    SyncReport report;
    if (!opened_) {
        report.Error = error_;
        return report;
    }
    // The address is parsed before the driver is looked for, so a mistake in it is reported even
    // on a machine without PostgreSQL support.
    ServerAddress address;
    if (!parseServer(server, &address, &report.Error)) return report;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        report.Error = tr("Нет драйвера PostgreSQL для Qt (пакет libqt6sql6-psql)");
        return report;
    }
    const QString pgName = connectionName("server");
    {
        QSqlDatabase pg = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), pgName);
        pg.setHostName(address.Host);
        pg.setPort(address.Port);
        pg.setDatabaseName(address.Database);
        pg.setUserName(address.User);
        // No password here: libpq takes it from PGPASSFILE or ~/.pgpass.
        QString options = QStringLiteral("connect_timeout=5");
        if (!address.SslMode.isEmpty()) options += QStringLiteral(";sslmode=") + address.SslMode;
        pg.setConnectOptions(options);
        // Each step runs only if the one before it succeeded. A failed download does not undo the
        // upload, which is committed by then, so a report can hold both an Uploaded count and an
        // Error.
        if (!pg.open())
            report.Error = tr("Сервер журнала не открыт: %1").arg(pg.lastError().text());
        else if (ensureServerSchema(pg, &report) && upload(pg, &report))
            download(pg, &report);
        pg.close();
    }
    // The block above has ended, so its handle and the queries made on it are gone, as Qt requires
    // before a connection is removed.
    QSqlDatabase::removeDatabase(pgName);
    return report;
}

bool Store::upload(QSqlDatabase &pg, SyncReport *report)
{
    QSqlDatabase local = QSqlDatabase::database(connection_, false);
    // The pending rows are read into memory once, and the same list is used to set the flags at
    // the end. An event added by another program during the upload is not in it, so it stays in
    // the queue.
    QVector<QVariantList> rows;
    QString why;
    {
        QSqlQuery q(local);
        q.setForwardOnly(true);
        if (!exec(q, QStringLiteral("SELECT %1 FROM events WHERE uploaded = 0 ORDER BY time, id").arg(kColumns), &why)) {
            report->Error = tr("Журнал не прочитан: %1").arg(why);
            return false;
        }
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < 13; ++i) r << q.value(i);
            rows << r;
        }
    }
    if (rows.isEmpty() && !uploadHook_) return true;

    // The rollback undoes the INSERTs that had already gone through, so the count goes back to 0
    // along with them.
    auto fail = [&](const QString &reason) {
        if (pg.isOpen()) pg.rollback();  // a server gone ends its transaction itself
        report->Uploaded = 0;
        report->Error = tr("События не выгружены на сервер (остались в очереди): %1").arg(reason);
        return false;
    };
    if (!pg.transaction()) return fail(pg.lastError().text());
    // The values of these columns are bound as text, so the casts tell PostgreSQL to read them as
    // uuid, timestamptz and jsonb. There must be one placeholder for each name in kColumns.
    const QString tuple = QStringLiteral(
        "(CAST(? AS uuid), CAST(? AS timestamptz), ?, ?, ?, ?, ?, ?, ?, CAST(? AS jsonb), ?, ?, CAST(? AS uuid))");
    // 450 pending events go out as statements of 200, 200 and 50 rows, a full one carrying 200 x
    // 13 = 2600 values. They share one transaction, so the server gets the whole set or nothing.
    for (int from = 0; from < rows.size(); from += kUploadRows) {
        const int count = qMin(kUploadRows, int(rows.size()) - from);
        QStringList tuples;
        for (int i = 0; i < count; ++i) tuples << tuple;
        QSqlQuery q(pg);
        if (!q.prepare(QStringLiteral("INSERT INTO fls_events (%1) VALUES %2 ON CONFLICT (id) DO NOTHING")
                           .arg(kColumns, tuples.join(QLatin1String(", ")))))
            return fail(q.lastError().text());
        for (int i = from; i < from + count; ++i)
            for (int c = 0; c < 13; ++c) {
                const QVariant &v = rows[i][c];
                // A null text only in corrects (column 12); the rest are NOT NULL.
                q.addBindValue(c == 12 || !v.isNull() ? v : QVariant(QString(QLatin1String(""))));
            }
        if (!q.exec()) return fail(q.lastError().text());
        // Rows the server already had are skipped by ON CONFLICT and not counted, so Uploaded can
        // be smaller than the number sent. The driver's -1 for an unknown count is taken as 0.
        report->Uploaded += qMax(0, q.numRowsAffected());
    }
    if (uploadHook_) uploadHook_();
    if (!pg.commit()) return fail(pg.lastError().text());

    // The server has them now: the flags follow. Should this fail, the next sync sends
    // them again and the server keeps what it has.
    if (!local.transaction()) return true;
    // From here on failures still return true, because the server has committed. The local
    // transaction sets the flags for the whole list or for none of it.
    QSqlQuery mark(local);
    mark.prepare(QStringLiteral("UPDATE events SET uploaded = 1 WHERE id = ?"));
    for (const QVariantList &r : rows) {
        mark.addBindValue(r[0]);
        if (!mark.exec()) {
            local.rollback();
            return true;
        }
    }
    if (!local.commit()) local.rollback();
    return true;
}

// Compares counts to learn how many events are missing, pages through the server's ids to find
// which, then fetches just those. The local inserts are one transaction, so a failure on the way
// leaves the local journal as it was.
bool Store::download(QSqlDatabase &pg, SyncReport *report)
{
    QSqlDatabase local = QSqlDatabase::database(connection_, false);
    QString why;
    // Ends the server's snapshot and clears the count. The local transaction is not touched here,
    // so callers that have one open roll it back first.
    auto fail = [&](const QString &reason) {
        QSqlQuery(pg).exec(QStringLiteral("ROLLBACK"));
        report->Downloaded = 0;
        report->Error = tr("События команды не загружены с сервера: %1").arg(reason);
        return false;
    };
    // One snapshot of the server for the whole download.
    QSqlQuery q(pg);
    q.setForwardOnly(true);
    if (!exec(q, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"), &why)) return fail(why);
    if (!exec(q, QStringLiteral("SELECT count(*) FROM fls_events"), &why) || !q.next()) return fail(why);
    const qint64 onServer = q.value(0).toLongLong();

    // Every local event the server has: those uploaded from here and those downloaded.
    QSet<QString> localIds;
    // Counts the rows flagged as uploaded, while localIds takes the unflagged ones too. The
    // difference matters when an earlier upload reached the server but its flags were not saved.
    qint64 synced = 0;
    {
        QSqlQuery l(local);
        l.setForwardOnly(true);
        if (!exec(l, QStringLiteral("SELECT id, uploaded FROM events"), &why)) return fail(why);
        while (l.next()) {
            localIds.insert(l.value(0).toString());
            synced += l.value(1).toInt();
        }
    }
    // The server's ids, newest first, a page at a time, until as many are found missing
    // here as the server has more: the team's new events are mostly the newest.
    QStringList missing;
    // With 1000 events on the server and 990 flagged here, 10 are expected and the scan ends with
    // the page that brings the tenth. If some local events are on the server without their flag,
    // the number comes out too high and the scan just runs on to the last page.
    const qint64 expected = onServer - synced;
    // The position after the last row read. The time is kept as PostgreSQL's own text, because
    // cutting it to milliseconds could skip or repeat rows at the page's edge.
    QString lastTime, lastId;
    while (expected > 0 && missing.size() < expected) {
        QSqlQuery page(pg);
        page.setForwardOnly(true);
        QString sql = QStringLiteral("SELECT id::text, time::text FROM fls_events ");
        // Comparing the pair matches the ORDER BY: if a page ends between two events of the same
        // time, the next one goes on with the smaller id. With an OFFSET the server would have to
        // walk the earlier pages again.
        if (!lastId.isEmpty()) sql += QStringLiteral("WHERE (time, id) < (CAST(? AS timestamptz), CAST(? AS uuid)) ");
        sql += QStringLiteral("ORDER BY time DESC, id DESC LIMIT %1").arg(kIdPage);
        page.prepare(sql);
        if (!lastId.isEmpty()) {
            page.addBindValue(lastTime);
            page.addBindValue(lastId);
        }
        if (!exec(page, &why)) return fail(why);
        int n = 0;
        while (page.next()) {
            ++n;
            lastId = page.value(0).toString();
            lastTime = page.value(1).toString();
            if (!localIds.contains(lastId)) missing << lastId;
        }
        // A page that is not full was the last one, which ends the loop even when fewer events
        // were missing than expected.
        if (n < kIdPage) break;
    }
    if (missing.isEmpty()) {
        // The transaction was read-only, so this commit just releases the snapshot.
        QSqlQuery(pg).exec(QStringLiteral("COMMIT"));
        return true;
    }

    // One transaction for the batches together: the foreign key of corrects is checked at the
    // commit, so a correction may arrive in the first batch and its original in a later one.
    if (!local.transaction()) return fail(local.lastError().text());
    QSqlQuery ins(local);
    // The literal 1 marks the rows as known to the server, so the next upload does not send them
    // back. OR IGNORE passes over an id that another program has inserted since localIds was read.
    ins.prepare(QStringLiteral("INSERT OR IGNORE INTO events (%1, vehicle_folded, uploaded) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
                    .arg(kColumns));
    int inserted = 0;
    for (int from = 0; from < missing.size(); from += kFetchRows) {
        QSqlQuery rows(pg);
        rows.setForwardOnly(true);
        rows.prepare(QStringLiteral("SELECT %1 FROM fls_events WHERE id = ANY (CAST(? AS uuid[]))").arg(kServerColumns));
        // The ids go as one bound value in PostgreSQL's array form, {id,id,...}, so the statement
        // is the same for a full batch and a short one: 1200 missing events take batches of 500,
        // 500 and 200.
        rows.addBindValue(QLatin1Char('{') + missing.mid(from, kFetchRows).join(QLatin1Char(',')) + QLatin1Char('}'));
        if (!exec(rows, &why)) {
            local.rollback();
            return fail(why);
        }
        while (rows.next()) {
            for (int c = 0; c < 13; ++c) {
                QVariant v = rows.value(c);
                // PostgreSQL prints jsonb with spaces after colons and commas. Parsing it and
                // writing it again gives the compact form that Append stores.
                if (c == 9) v = compactJson(parseJson(v.toString()));
                else if (c == 4) v = v.toLongLong();
                else if (c == 6 || c == 7) v = v.toInt();
                else if (c != 12) v = text(v.toString());
                ins.addBindValue(v);
            }
            // The fourteenth value, made from column 10, the vehicle. It is folded here and not by
            // the server, so that it agrees with the folding Search applies to the text it looks
            // for.
            ins.addBindValue(text(rows.value(10).toString().toLower()));
            if (!exec(ins, &why)) {
                local.rollback();
                return fail(why);
            }
            inserted += qMax(0, ins.numRowsAffected());
        }
    }
    if (!local.commit()) {
        why = local.lastError().text();
        local.rollback();
        return fail(why);
    }
    // The local rows are committed by now, so the result of this statement does not matter.
    QSqlQuery(pg).exec(QStringLiteral("COMMIT"));
    // Set after the local commit and taken from the rows really inserted, not from the number of
    // ids found missing.
    report->Downloaded = inserted;
    return true;
}

}  // namespace Records
