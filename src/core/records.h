// The service history: every operation that reads a sensor's setup or changes it leaves
// one event. Events are append-only (a correction is a new event naming the one it
// corrects), identified by a UUID, kept in a local SQLite database always, and, when a
// shared PostgreSQL server is configured, uploaded to it (idempotent by UUID) and the
// team's events downloaded from it. No secret ever goes into an event: a password, or a
// CRC of one, is refused by Append.
//
// One Store per thread (Qt SQL connections belong to the thread that opened them).
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVector>

#include <functional>
#include <optional>

class QSqlDatabase;

namespace Records {

// The kinds of event, with the names stored ("connect", "settings", ...).
enum class Kind {
    Connect,       // a connection: the sensor's identity and settings as read
    Settings,      // settings written (details: before, after)
    Calibration,   // an empty or full point calibrated, or both reset
    TableWrite,    // a tarir table written (details: rows, checksum)
    TableRead,     // a tarir table read (details: rows, checksum)
    ProfileApply,  // a profile applied (details: the fields, before and after, outcome)
    Firmware,      // a firmware update (details: old and new version, file name)
    PasswordChange,  // the password changed (details: nothing of the passwords)
    FactoryReset,  // a factory reset
    Session,       // a tank calibration session finished (details: rows, checks, vehicle, tank)
    Certificate,   // a certificate issued (details: its number, the session's file)
    Correction,    // a correction of an earlier event (Corrects names it)
};
const char *KindName(Kind k);
std::optional<Kind> KindByName(const QString &name);
// The kind in the user's words ("Подключение", "Запись таблицы", ...).
QString KindText(Kind k);

struct Event {
    QUuid Id;              // made by Append when null
    QDateTime Time;        // UTC; Append takes now when invalid
    QString Machine;       // the PC's identifier (Store::MachineId when empty)
    QString Installer;     // the installer's name, a setting
    quint32 Serial = 0;    // the sensor's serial number (0: not known)
    QString Firmware;
    int Address = -1;      // -1: not known
    qint32 Speed = 0;      // baud, 0: not known
    Kind Type = Kind::Connect;
    QJsonObject Details;   // before/after, the table and its checksum, the certificate's number ...
    QString Vehicle;       // from the session, when it gives one
    QString Tank;
    QUuid Corrects;        // Correction: the event corrected
    bool operator==(const Event &o) const;
};

// What a search asks for; empty fields do not filter. Newest first.
struct Query {
    std::optional<quint32> Serial;
    QString Vehicle;         // a part of the vehicle's text, case-insensitive
    QDateTime Since;         // UTC, inclusive
    QDateTime Until;         // UTC, exclusive
    std::optional<Kind> Type;
    int Limit = 1000;        // at most this many
};

// The events as CSV (UTF-8, ';', a header line): time, kind, serial, firmware, address,
// speed, vehicle, tank, installer, machine, id, details as JSON.
QByteArray ToCsv(const QVector<Event> &events);

// True when the JSON holds something that must never be recorded: a key naming a
// password or a PIN, or its CRC ("password", "pwd", "pin", "crc_password", ... in any
// case, at any depth, in arrays too). "pin" counts as a word of the key ("pin_code",
// "newPin"), not inside one ("damping").
bool HoldsSecret(const QJsonObject &details);

// The outcome of a sync, as fls-cli history-sync and the page report it.
struct SyncReport {
    int Uploaded = 0;      // events the server did not have yet
    int Downloaded = 0;    // the team's events this machine did not have yet
    bool SchemaCreated = false;  // the server was empty and this role made the schema
    QString Error;         // empty when it succeeded (a failure leaves both sides whole)
    bool ok() const { return Error.isEmpty(); }
};

class Store {
public:
    // Opens (creating, migrating) the local database `path`; default: "records.sqlite"
    // in the user's data folder. ok() and error() tell how it went, then how the last
    // Append went (a Store that did not open refuses everything).
    explicit Store(const QString &path = QString());
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // The schema version the database now has (the newest after the migrations).
    int schemaVersion() const;
    static int latestSchemaVersion();

    // This PC's identifier, made once and kept in the database.
    QString MachineId() const;

    // Appends an event; false (error() says why) for a secret in its details or a
    // failed write. `stored`, when given, gets the event as stored (id and time set).
    bool Append(Event e, Event *stored = nullptr);
    QVector<Event> Search(const Query &q) const;
    std::optional<Event> Find(const QUuid &id) const;
    // Events not yet on the server.
    int PendingUpload() const;

    // Uploads what the server lacks and downloads what this database lacks, each in its
    // own transaction. `server`: "postgresql://USER@HOST:PORT/DB?sslmode=..." (no
    // password: libpq's ~/.pgpass or PGPASSFILE gives it). An empty server database gets
    // the schema when the role may create it; else the error names the schema file.
    SyncReport Sync(const QString &server);

    // For the tests of a server lost in the middle of a sync: called once the events are
    // sent to the server, before its COMMIT.
    void SetUploadHook(std::function<void()> hook);

private:
    bool upload(QSqlDatabase &pg, SyncReport *report);
    bool download(QSqlDatabase &pg, SyncReport *report);

    QString connection_;
    mutable QString error_;
    bool opened_ = false;
    std::function<void()> uploadHook_;
};

// The schema file the server's administrator applies (docs/records-schema.sql): the
// table, its indexes, and the grants of INSERT and SELECT only to the installers' role.
QString ServerSchemaSql();

} // namespace Records
