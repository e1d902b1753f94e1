// The program's settings: the optional INI file "fls.ini" (in the working folder
// unless another path is set), read once and kept. Serves the configurator (about
// box, password box) and fls-cli alike; a missing file or key gives the built-in value.
//
//   [Maker]   Name, Address, Phone, Web   the maker's details; Web is opened by the logo
//   [Sensor]  InitialPassword=0000        initial text of the settings password box:
//                                         four ASCII characters, else "0000"
//             FactoryPassword=0000        the user password a sensor has from the factory:
//                                         four digits, else "0000"
//             RebootCode=52 53 54         the three bytes (hex) the sensor requires before
//                                         it restarts, else 52 53 54; the environment
//                                         variable FLS_REBOOT_CODE (hex) takes its place
//   [Company] Name                        the installer's company on tank certificates
//   [Port]    RS485DelayBefore=0          RS-485 by the driver: RTS delay before and after
//             RS485DelayAfter=0           a send, ms (0..1000), else 0
//   [Records] Installer=                  the installer's name on every event of the service
//                                         history (FLS_INSTALLER takes its place)
//             Server=                     the team's history server,
//                                         postgresql://USER@HOST:PORT/DB (FLS_RECORDS takes
//                                         its place); its password only in ~/.pgpass
//             Database=                   the local history database's path (FLS_RECORDS_DB
//                                         takes its place); empty: "records.sqlite" in the
//                                         user's data folder
//
// Loading the settings hands the restart code to the protocol layer (SetRebootCodeSetting).
#pragma once

#include <QByteArray>
#include <QString>

class FlsSettings {
public:
    struct MakerInfo {
        QString name;
        QString address;
        QString phone;
        QString web;
    };

    // The built-in values.
    FlsSettings();
    // The file at path over the built-in values, FLS_REBOOT_CODE over the file.
    // Reads only: nothing is handed to the protocol layer.
    static FlsSettings read(const QString &path);

    // The settings in force: the settings file as read by the last load(), or on first use.
    static const FlsSettings &current();
    // Reads the settings file (again) and hands its restart code to the protocol layer.
    // Both programs call it at start.
    static void load();
    // The settings file; "fls.ini" until changed. Changing it loads the new file at once.
    static QString file();
    static void setFile(const QString &path);

    const MakerInfo &maker() const { return maker_; }
    // The installer's company, as its tank certificates name it; empty: not set.
    QString company() const { return company_; }
    QString initialPassword() const { return initialPassword_; }
    QString factoryPassword() const { return factoryPassword_; }
    QByteArray rebootCode() const { return rebootCode_; }
    int rs485DelayBeforeMs() const { return rs485Before_; }
    int rs485DelayAfterMs() const { return rs485After_; }
    // [Records] as written in the file; empty when not set (records_recorder.h applies the
    // environment's overrides and the default database).
    QString recordsInstaller() const { return recordsInstaller_; }
    QString recordsServer() const { return recordsServer_; }
    QString recordsDatabase() const { return recordsDatabase_; }

private:
    MakerInfo maker_;
    QString company_;
    QString initialPassword_;
    QString factoryPassword_;
    QByteArray rebootCode_;
    int rs485Before_ = 0;
    int rs485After_ = 0;
    QString recordsInstaller_;
    QString recordsServer_;
    QString recordsDatabase_;
};
