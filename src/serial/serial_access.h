#pragma once
// Whether the user may open the machine's serial devices, and if not, what gives the
// access: the window tells a user once (TFMain), the way "Нет доступа к порту" tells it
// when a port is refused. The devices are /dev/ttyUSB*, /dev/ttyACM* and /dev/ttyS*
// (usually owned by the group "dialout", mode 0660).
#include "serial_line.h"

#include <QList>
#include <QString>

struct SerialDeviceOwner {
    QString path;
    uint gid = 0;
    QString group;            // the group's name (its number when it has none)
    bool accessible = false;  // the user may read and write it already (mode, ACL)
    uint mode = 0660;         // the permission bits
};

struct SerialUser {
    bool root = false;
    QList<uint> groups;       // this session's: the effective group and the supplementary groups
    QList<uint> listedIn;     // the groups the group database lists the user in now
};

// What gives `user` access to `device`. Joining a group helps only where the group may
// read and write the device and is not root (nobody is told to join root): otherwise,
// and where the user is in the group and still refused, a udev rule does.
SerialAdvice SerialAccessAdvice(const SerialDeviceOwner &device, const SerialUser &user);

// The serial devices in `devDir`: ttyUSB<n>, then ttyACM<n>, then ttyS<n>, each kind in
// natural order.
QList<SerialDeviceOwner> ListSerialDeviceOwners(const QString &devDir = QStringLiteral("/dev"));
// The user this program runs as.
SerialUser CurrentSerialUser();
// The device at `path` as ListSerialDeviceOwners sees it; false when it cannot be read.
bool SerialDeviceOwnerOf(const QString &path, SerialDeviceOwner *owner);

// What the window tells at start: the first device with advice, its group and mode.
struct SerialAccessNotice {
    SerialAdvice advice = SerialAdvice::None;
    QString device;
    QString group;
    uint mode = 0;
};
// Nothing (None) when the user is root, there is no device, or every device is one the
// user may open or one of a group the user is in. A built-in port (ttyS) the group
// gives no access to is left out: the udev rule of the package is for USB adapters,
// and such a port is seldom one the machine has at all.
SerialAccessNotice SerialAccessNoticeFor(const QList<SerialDeviceOwner> &devices, const SerialUser &user);
// The same for this machine and this user.
SerialAccessNotice SerialAccessNoticeFor();
