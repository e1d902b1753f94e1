#include "serial_access.h"

#include "URS232.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString nameOfGroup(gid_t gid)
{
    struct group gr;
    struct group *found = nullptr;
    char buf[4096];
    if (::getgrgid_r(gid, &gr, buf, sizeof buf, &found) == 0 && found) return QString::fromLocal8Bit(gr.gr_name);
    return QString::number(gid);
}

}  // namespace

QList<SerialDeviceOwner> ListSerialDeviceOwners(const QString &devDir)
{
    QList<SerialDeviceOwner> out;
    const QDir dir(devDir);
    const QStringList names = dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    QHash<uint, QString> groupNames;  // one look-up per group (it may ask a directory service)
    for (const char *kind : {"ttyUSB", "ttyACM", "ttyS"}) {
        const QRegularExpression re(QStringLiteral("^%1\\d+$").arg(QLatin1String(kind)));
        QStringList matching = names.filter(re);
        std::sort(matching.begin(), matching.end(), NaturalLess);
        for (const QString &name : matching) {
            SerialDeviceOwner d;
            d.path = dir.filePath(name);
            const QByteArray p = QFile::encodeName(d.path);
            struct stat st;
            if (::stat(p.constData(), &st) != 0) continue;
            d.gid = st.st_gid;
            auto known = groupNames.constFind(uint(st.st_gid));
            if (known == groupNames.constEnd()) known = groupNames.insert(uint(st.st_gid), nameOfGroup(st.st_gid));
            d.group = *known;
            d.accessible = ::access(p.constData(), R_OK | W_OK) == 0;
            out << d;
        }
    }
    return out;
}

SerialUser CurrentSerialUser()
{
    SerialUser u;
    u.root = ::geteuid() == 0;
    u.groups << uint(::getegid());
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> list(static_cast<size_t>(n));
        const int got = ::getgroups(n, list.data());
        for (int i = 0; i < got; ++i) u.groups << uint(list[size_t(i)]);
    }
    return u;
}

QString SerialGroupToJoin(const QList<SerialDeviceOwner> &devices, const SerialUser &user)
{
    if (user.root) return QString();
    for (const SerialDeviceOwner &d : devices) {
        if (d.accessible || d.gid == 0 || user.groups.contains(d.gid)) continue;
        return d.group;
    }
    return QString();
}

QString SerialGroupToJoin() { return SerialGroupToJoin(ListSerialDeviceOwners(), CurrentSerialUser()); }
