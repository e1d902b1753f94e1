// How the window and fls-cli leave an event in the service history after an operation
// on a sensor: the sensor's identity (serial number, firmware, address, speed) from the
// sensor object, the installer's name and the machine's identifier from the settings,
// into this thread's local store. A failure to record never fails the operation itself:
// it is returned for the caller to show beside its result.
//
// Settings (fls.ini):
//   [Records] Installer=   the installer's name on every event (FLS_INSTALLER overrides)
//             Server=      the team's server, postgresql://USER@HOST:PORT/DB (FLS_RECORDS
//                          overrides); its password only in libpq's ~/.pgpass
//             Database=    the local database's path (FLS_RECORDS_DB overrides); default
//                          "records.sqlite" in the user's data folder
#pragma once

#include "records.h"
#include "tarir_table.h"

#include "UDUTCmd.h"

namespace Profile {
struct ApplyReport;
}
namespace TankSession {
struct Session;
}

namespace Records {

QString InstallerName();
QString ServerAddress();
QString LocalDatabasePath();

// This thread's store, opened on first use at LocalDatabasePath() (and again when that
// path changed); null with `error` set when it cannot be opened.
Store *ThreadStore(QString *error = nullptr);

// Records one event of the connected sensor `dut`; empty on success, else why nothing
// was recorded. `details` must hold no secret (Append refuses one).
QString Record(const TDUT &dut, Kind kind, const QJsonObject &details = {}, const QString &vehicle = {},
               const QString &tank = {});

// The newest event of the sensor with this serial number other than a connection, for
// "last worked on".
std::optional<Event> LastEvent(quint32 serial);

// The details the window and fls-cli give alike.
// A table written or read: {"rows": [[volume, value], ...], "count": n, "checksum": "XXXXXXXX"}
// (a cell that is no number, a row the sensor left out, is null).
QJsonObject TableDetails(const Tarir::TableRows &rows);
// A profile applied: {"fields": [{"field", "before", "after", "read_back", "outcome"}, ...]}.
QJsonObject ApplyDetails(const Profile::ApplyReport &report);
// A finished tank session: its rows, the checks of each sensor's table, the addresses
// its table went to, the certificate's number and "session_file": `path`.
QJsonObject SessionDetails(const TankSession::Session &session, const QString &path);
// A connection: the sensor's identity (serial number, firmware and its date, address,
// speed) and its settings as `dut` read them.
QJsonObject ConnectDetails(const TDUT &dut);
// The sensor `index` of a session as its file names it (serial number, firmware,
// address, speed), for the events of a session that has no sensor object at hand or
// whose object was not asked who it is.
TDUT SessionSensor(const TankSession::Session &session, int index = 0);
// A change of settings: {"before": before, "after": after}.
QJsonObject ChangeDetails(const QJsonObject &before, const QJsonObject &after);

} // namespace Records
