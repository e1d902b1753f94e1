// "Form.ini", section "MainForm" (where it is: DefaultFile): the main window's geometry
// ("Left", "Top", "Width", "Height") and the stored values "Settings" (first-run
// marker, "1" until the window has been closed once), "Lang" ("RU" or "EN") and
// "LastPort" (the port of the sensor selected last, preselected in the device search) and
// "SerialGroupNotice" ("1" once the user has been told to join the serial devices' group),
// "ReadRetries" (how often a read whose answer was lost is sent again, "2") and
// "PortEcho" (the adapters' echo the user set in the device search, per port:
// "PATH=on;PATH=off"; a port not named there is detected),
// "PortRS485" (the ports whose RS-485 direction the driver switches: "PATH;PATH") and
// "NetworkPorts" (the serial servers the user added to the search: "tcp://HOST:PORT;...").
// Passwords are never stored here.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class FormIni {
public:
    // A relative name is resolved against the current working folder when the object is made.
    explicit FormIni(const QString &fileName = DefaultFile());

    // Where the window keeps it: the file SetFile names (the tests' own), else
    // Form.ini in the working folder when one is there (a portable set-up), else
    // Form.ini in the user's configuration folder (~/.config/fls-configurator).
    static QString DefaultFile();
    // Empty: back to the rule above.
    static void SetFile(const QString &path);

    QString fileName() const { return fileName_; }
    // Whether the file can be written (its folder made if missing); else the system's
    // reason. Writes nothing into an existing file.
    bool checkWritable(QString *reason) const;

    // Stored values, with their defaults when the file or the key is missing.
    QString settings() const;  // "1"
    QString lang() const;      // "RU"
    QString lastPort() const;  // empty
    bool firstRun() const { return settings() == QLatin1String("1"); }
    bool serialGroupNoticeShown() const;
    int readRetries() const;                    // 0..10, default 2
    QString portEcho(const QString &port) const;  // "on", "off" or "auto"
    bool portRs485(const QString &port) const;     // false
    QStringList networkPorts() const;             // empty

    // The saved geometry; invalid when any of the four keys is missing.
    QRect geometry() const;

    void setSettings(const QString &value);
    void setLang(const QString &value);
    void setLastPort(const QString &value);
    void setSerialGroupNoticeShown();
    void setReadRetries(int n);
    void setPortEcho(const QString &port, const QString &mode);
    void setPortRs485(const QString &port, bool on);
    void addNetworkPort(const QString &address);
    void setGeometry(const QRect &r);

private:
    QString value(const QString &key, const QString &def) const;
    void setValue(const QString &key, const QString &value);
    QString fileName_;
};
