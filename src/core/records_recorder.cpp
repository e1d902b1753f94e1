// The recorder of the service history: the settings it takes, one store per thread,
// the event of an operation from the sensor object.
#include "records_recorder.h"

#include "fls_settings.h"
#include "sensor_profile.h"
#include "tank_session.h"
#include "user_dirs.h"

#include "UDUTCmd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QThread>
#include <QThreadStorage>

#include <memory>

namespace Records {

namespace {

// The environment value is trimmed before the test, so a variable set to blanks counts as not set
// and the fallback from the settings is used. The fallback itself is returned untrimmed.
QString fromEnvironment(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name).trimmed();
    return v.isEmpty() ? fallback : v;
}

// A thread's store and the path it was opened at.
struct ThreadEntry {
    // Kept beside the store so that ThreadStore can notice a changed setting. It is also set when
    // the open failed; Opened then stays null.
    QString Path;
    std::unique_ptr<Store> Opened;
};

// QThreadStorage owns the pointer it holds: the entry, and with it the store's SQL connection, is
// deleted when the thread ends or when setLocalData replaces it.
QThreadStorage<ThreadEntry *> &threadStores()
{
    static QThreadStorage<ThreadEntry *> stores;
    return stores;
}

// The main thread's store goes while the application still stands: its SQL driver is
// a plugin, unloaded with the application.
void dropMainStore()
{
    if (threadStores().hasLocalData()) threadStores().setLocalData(nullptr);
}

// A cell that ParseCell rejects becomes JSON null and not 0, so a missing value stays distinct
// from a true zero in the event.
QJsonValue cellValue(const QString &cell)
{
    quint16 v = 0;
    return Tarir::ParseCell(cell, &v) == Tarir::CellFault::None ? QJsonValue(int(v)) : QJsonValue();
}

}  // namespace

QString InstallerName() { return fromEnvironment("FLS_INSTALLER", FlsSettings::current().recordsInstaller()); }

QString ServerAddress() { return fromEnvironment("FLS_RECORDS", FlsSettings::current().recordsServer()); }

// The path is made absolute because ThreadStore compares it as text and takes the folder from it.
// A configured relative path is resolved against the process's current directory at the time of
// the call.
QString LocalDatabasePath()
{
    const QString path = fromEnvironment("FLS_RECORDS_DB", FlsSettings::current().recordsDatabase());
    if (!path.isEmpty()) return QFileInfo(path).absoluteFilePath();
    return QDir(UserDirs::DataDir()).filePath(QStringLiteral("records.sqlite"));
}

// The returned store belongs to the thread's entry. The pointer holds until a later call finds
// another path or the thread ends, so callers must not delete it, keep it for long or hand it to
// another thread.
Store *ThreadStore(QString *error)
{
    const QString path = LocalDatabasePath();
    QThreadStorage<ThreadEntry *> &stores = threadStores();
    // The entry made below stays even when opening fails, so a retry skips this block and does not
    // add the exit routine again. Other threads need no routine: their entry goes when they end.
    if (!stores.hasLocalData()) {
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            qAddPostRoutine(dropMainStore);
    }
    ThreadEntry *entry = stores.hasLocalData() ? stores.localData() : nullptr;
    if (!entry) {
        entry = new ThreadEntry;
        stores.setLocalData(entry);
    }
    // An entry left without a store by an earlier failure comes through here again even with the
    // same path. When the path changed, the old store is closed before the new one is opened.
    if (!entry->Opened || entry->Path != path) {
        entry->Opened.reset();
        entry->Path = path;
        QString reason;
        // SQLite creates a missing database file but not its folder, so the folder has to be there
        // before the Store is made.
        const QString dir = QFileInfo(path).absolutePath();
        if (!UserDirs::MakeDir(dir, &reason)) {
            if (error)
                *error = QCoreApplication::translate("Records", "Папка журнала %1 не создана: %2").arg(dir, reason);
            return nullptr;
        }
        auto opened = std::make_unique<Store>(path);
        if (!opened->ok()) {
            // Not kept: the next event tries again (the folder may be back by then).
            if (error) *error = opened->error();
            return nullptr;
        }
        entry->Opened = std::move(opened);
    }
    return entry->Opened.get();
}

// The identity is taken from the fields of `dut` as they stand, with no exchange with the sensor,
// so they must have been read or filled in (see SessionSensor) before the call.
QString Record(const TDUT &dut, Kind kind, const QJsonObject &details, const QString &vehicle, const QString &tank)
{
    QString why;
    Store *store = ThreadStore(&why);
    if (!store) return why;
    Event e;
    e.Type = kind;
    e.Details = details;
    e.Vehicle = vehicle.trimmed();
    e.Tank = tank.trimmed();
    e.Serial = dut.SerialNumber;
    e.Firmware = dut.FwVersion;
    // 255 is every sensor on the line, not one's own address.
    e.Address = dut.Address == 255 ? -1 : int(dut.Address);
    e.Speed = dut.Baud;
    e.Installer = InstallerName();
    e.Machine = store->MachineId();
    if (!store->Append(e)) return store->error();
    return {};
}

// Walks the history backwards in pages of 50. If the 50 newest events are all connections and the
// last of them is from 10:00:00.000, the next page asks for events before that time, since Until
// is exclusive.
std::optional<Event> LastEvent(quint32 serial)
{
    Store *store = ThreadStore();
    if (!store) return std::nullopt;
    // Work on the sensor, not the reading of its setup: the connection just made is
    // recorded too, and would always be the newest.
    Query q;
    q.Serial = serial;
    q.Limit = 50;
    for (;;) {
        const QVector<Event> found = store->Search(q);
        for (const Event &e : found)
            if (e.Type != Kind::Connect) return e;
        // A page that is not full was the last one: 12 events for a limit of 50 means nothing
        // older is left.
        if (found.size() < q.Limit) return std::nullopt;
        // The page before (events of that very millisecond are few); a time that does
        // not move back would show the same page again.
        const QDateTime before = found.last().Time;
        if (!before.isValid() || (q.Until.isValid() && before >= q.Until)) return std::nullopt;
        q.Until = before;
    }
}

// The checksum is taken over the rows as given, not over the JSON list, and the count includes
// rows whose cells became null.
QJsonObject TableDetails(const Tarir::TableRows &rows)
{
    QJsonArray list;
    for (const Tarir::TableRow &r : rows) list.append(QJsonArray{cellValue(r.Volume), cellValue(r.Value)});
    return {{QStringLiteral("rows"), list},
            {QStringLiteral("count"), int(rows.size())},
            {QStringLiteral("checksum"), Tarir::ChecksumText(Tarir::TableChecksum(rows))}};
}

QJsonObject ApplyDetails(const Profile::ApplyReport &report)
{
    QJsonArray fields;
    for (const Profile::FieldReport &f : report.Fields) {
        QJsonObject o{{QStringLiteral("field"), Profile::FieldKey(f.Field)},
                      {QStringLiteral("before"), f.Before},
                      {QStringLiteral("after"), f.After},
                      {QStringLiteral("read_back"), f.ReadBack},
                      {QStringLiteral("outcome"), Profile::OutcomeKey(f.Outcome)}};
        if (!f.Error.isEmpty()) o.insert(QStringLiteral("error"), f.Error);
        fields.append(o);
    }
    return {{QStringLiteral("fields"), fields}};
}

QJsonObject SessionDetails(const TankSession::Session &s, const QString &path)
{
    QJsonArray rows;
    for (const TankSession::Row &r : s.Rows) {
        QJsonArray values;
        for (quint16 v : r.Values) values.append(int(v));
        rows.append(QJsonObject{{QStringLiteral("volume_l"), r.Volume}, {QStringLiteral("values"), values}});
    }
    // Each sensor's table as it comes out of the rows, and whether the sensor takes it.
    QJsonArray checks;
    // The index ties a sensor to its table, so TableOf must get the same `i` as s.Sensors. A table
    // that fails the check is still recorded, with its fault in words.
    for (int i = 0; i < s.Sensors.size(); ++i) {
        const Tarir::TableRows table = TankSession::TableOf(s, i);
        const Tarir::TableCheck check = Tarir::CheckRows(table, nullptr);
        QJsonObject o{{QStringLiteral("address"), s.Sensors[i].Address},
                      {QStringLiteral("serial"), s.Sensors[i].Serial},
                      {QStringLiteral("table_rows"), int(table.size())},
                      {QStringLiteral("checksum"), Tarir::ChecksumText(Tarir::TableChecksum(table))},
                      {QStringLiteral("ok"), check.ok()}};
        if (!check.ok()) o.insert(QStringLiteral("fault"), Tarir::CheckText(check));
        checks.append(o);
    }
    QJsonArray written;
    for (int a : s.WrittenTo) written.append(a);
    QJsonObject o{{QStringLiteral("rows"), rows},
                  {QStringLiteral("count"), int(s.Rows.size())},
                  {QStringLiteral("checks"), checks},
                  {QStringLiteral("written_to"), written},
                  {QStringLiteral("value"), s.ValueIsF ? QStringLiteral("F") : QStringLiteral("N")},
                  {QStringLiteral("session_file"), path}};
    if (!s.Number.isEmpty()) o.insert(QStringLiteral("number"), s.Number);
    return o;
}

QJsonObject ConnectDetails(const TDUT &dut)
{
    // The serial number is 32 bits unsigned and can reach 4294967295, more than an int holds,
    // hence the wider cast.
    return {{QStringLiteral("serial_number"), qint64(dut.SerialNumber)},
            {QStringLiteral("firmware"), dut.FwVersion},
            {QStringLiteral("firmware_date"), dut.FwDate},
            {QStringLiteral("address"), int(dut.Address)},
            {QStringLiteral("baud"), dut.Baud},
            {QStringLiteral("out_mode"), int(dut.OutMode)},
            {QStringLiteral("out_interval"), dut.OutInterval},
            {QStringLiteral("filter_sec"), dut.FilterSec},
            {QStringLiteral("freq_out_max"), dut.FreqOutMax},
            {QStringLiteral("boot_mode"), dut.BootMode == 1}};
}

// An index outside the session gives a default TDUT. A serial number that is not a number becomes
// 0, which an event reads as not known. An address of -1 becomes 255 in the cast, and Record turns
// 255 back into -1.
TDUT SessionSensor(const TankSession::Session &session, int index)
{
    TDUT sensor;
    if (index < 0 || index >= session.Sensors.size()) return sensor;
    const TankSession::SensorInfo &info = session.Sensors[index];
    sensor.SerialNumber = info.Serial.toUInt();
    sensor.FwVersion = info.Firmware;
    sensor.Address = quint8(info.Address);
    sensor.Baud = info.Speed;
    return sensor;
}

QJsonObject ChangeDetails(const QJsonObject &before, const QJsonObject &after)
{
    return {{QStringLiteral("before"), before}, {QStringLiteral("after"), after}};
}

}  // namespace Records
