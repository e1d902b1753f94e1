#pragma once
// Whether the user may open the machine's serial devices, and if not, the group to
// join: the window tells a user once (TFMain), the way "Нет доступа к порту" tells it
// when a port is refused. The devices are /dev/ttyUSB*, /dev/ttyACM* and /dev/ttyS*
// (usually owned by the group "dialout").
#include <QList>
#include <QString>

struct SerialDeviceOwner {
    QString path;
    uint gid = 0;
    QString group;            // the group's name (its number when it has none)
    bool accessible = false;  // the user may read and write it already (mode, ACL)
};

struct SerialUser {
    bool root = false;
    QList<uint> groups;  // the effective group and the supplementary groups
};

// The serial devices in `devDir`: ttyUSB<n>, then ttyACM<n>, then ttyS<n>, each kind in
// natural order.
QList<SerialDeviceOwner> ListSerialDeviceOwners(const QString &devDir = QStringLiteral("/dev"));
// The user this program runs as.
SerialUser CurrentSerialUser();

// The group the user has to join to open the devices, empty when there is nothing to
// tell: the user is root, there is no device, or every device is one the user may open
// or one of a group the user is in. A device of the group root (gid 0) is never named.
QString SerialGroupToJoin(const QList<SerialDeviceOwner> &devices, const SerialUser &user);
// The same for this machine and this user.
QString SerialGroupToJoin();
