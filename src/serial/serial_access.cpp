/*
 * Works out why a user cannot open a serial device and what would help. The device side comes from
 * stat() and access(), the user side from the process's groups and the group database.
 * SerialAccessAdvice weighs one device against one user, and SerialAccessNoticeFor goes through a
 * list of devices and stops at the first one worth telling about.
 */
#include "serial_access.h"

#include "URS232.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString nameOfGroup(gid_t gid)
{
    struct group gr;
    struct group *found = nullptr;
    char buf[4096];
    // gr_name points into buf, so it is copied into a QString before returning. A failed look-up
    // falls through to the number.
    if (::getgrgid_r(gid, &gr, buf, sizeof buf, &found) == 0 && found) return QString::fromLocal8Bit(gr.gr_name);
    return QString::number(gid);
}

}  // namespace

namespace {

// The device at `path`, its group's name from `groupNames` when looked up before.
bool ownerOf(const QString &path, SerialDeviceOwner *owner, QHash<uint, QString> *groupNames)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    if (::stat(p.constData(), &st) != 0) return false;
    owner->path = path;
    owner->gid = st.st_gid;
    auto known = groupNames->constFind(uint(st.st_gid));
    if (known == groupNames->constEnd()) known = groupNames->insert(uint(st.st_gid), nameOfGroup(st.st_gid));
    owner->group = *known;
    // Drops the file type bits: 020660 of a character device becomes 0660.
    owner->mode = uint(st.st_mode & 07777);
    owner->accessible = ::access(p.constData(), R_OK | W_OK) == 0;
    return true;
}

}  // namespace

bool SerialDeviceOwnerOf(const QString &path, SerialDeviceOwner *owner)
{
    QHash<uint, QString> groupNames;
    return ownerOf(path, owner, &groupNames);
}

QList<SerialDeviceOwner> ListSerialDeviceOwners(const QString &devDir)
{
    QList<SerialDeviceOwner> out;
    const QDir dir(devDir);
    const QStringList names = dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    QHash<uint, QString> groupNames;  // one look-up per group (it may ask a directory service)
    for (const char *kind : {"ttyUSB", "ttyACM", "ttyS"}) {
        // The anchors and digits keep out other names with the same beginning, such as ttySAC0.
        const QRegularExpression re(QStringLiteral("^%1\\d+$").arg(QLatin1String(kind)));
        QStringList matching = names.filter(re);
        std::sort(matching.begin(), matching.end(), NaturalLess);
        for (const QString &name : matching) {
            SerialDeviceOwner d;
            // A device that disappears after the listing is skipped.
            if (ownerOf(dir.filePath(name), &d, &groupNames)) out << d;
        }
    }
    return out;
}

SerialUser CurrentSerialUser()
{
    SerialUser u;
    u.root = ::geteuid() == 0;
    // getgroups() need not include the effective group, so it is added here; a duplicate does no
    // harm to the contains() tests.
    u.groups << uint(::getegid());
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> list(static_cast<size_t>(n));
        const int got = ::getgroups(n, list.data());
        // On an error got is -1 and the loop does not run.
        for (int i = 0; i < got; ++i) u.groups << uint(list[size_t(i)]);
    }
    // The group database as it is now: a group joined after this session began is
    // listed there and not in the session's groups.
    if (const passwd *pw = ::getpwuid(::geteuid())) {
        int count = 64;
        std::vector<gid_t> list(static_cast<size_t>(count));
        // When the array is too small the call returns -1 and puts the needed number in count:
        // with 90 groups, 64 becomes 90 and the second call fits. A second failure leaves listedIn
        // empty.
        if (::getgrouplist(pw->pw_name, pw->pw_gid, list.data(), &count) < 0) {
            list.resize(size_t(count));
            if (::getgrouplist(pw->pw_name, pw->pw_gid, list.data(), &count) < 0) count = 0;
        }
        for (int i = 0; i < count; ++i) u.listedIn << uint(list[size_t(i)]);
    }
    return u;
}

SerialAdvice SerialAccessAdvice(const SerialDeviceOwner &device, const SerialUser &user)
{
    if (user.root || device.accessible) return SerialAdvice::None;
    // Both bits are required: 0660 gives 0060 and passes, 0640 gives 0040 and leads to the udev
    // rule.
    const bool groupMayUse = (device.mode & 0060) == 0060;
    if (device.gid == 0 || !groupMayUse || user.groups.contains(device.gid)) return SerialAdvice::UdevRule;
    if (user.listedIn.contains(device.gid)) return SerialAdvice::LogInAgain;
    return SerialAdvice::JoinGroup;
}

SerialAccessNotice SerialAccessNoticeFor(const QList<SerialDeviceOwner> &devices, const SerialUser &user)
{
    for (const SerialDeviceOwner &d : devices) {
        const SerialAdvice advice = SerialAccessAdvice(d, user);
        if (advice == SerialAdvice::None) continue;
        // Only the udev advice is dropped for ttyS; a ttyS port that needs its group joined is
        // still reported.
        if (advice == SerialAdvice::UdevRule && QFileInfo(d.path).fileName().startsWith(QLatin1String("ttyS"))) continue;
        return {advice, d.path, d.group, d.mode};
    }
    return {};
}

SerialAccessNotice SerialAccessNoticeFor() { return SerialAccessNoticeFor(ListSerialDeviceOwners(), CurrentSerialUser()); }
