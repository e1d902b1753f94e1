// The port list of the device search and of the debug log window: the serial ports
// the system knows, in natural order, each followed by its stable /dev/serial/by-id/
// names, then the paths the program was given (virtual and bridged ports,
// pseudo-terminals). Each entry carries what the system tells of its adapter.
#include "URS232.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// Built on the first call, so it is ready whatever order static objects start in. AddExtraComPort
// fills it, ListComPortInfos reads it.
QStringList &extraPorts()
{
    static QStringList list;
    return list;
}

// ASCII digits only; QChar::isDigit would also take the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// <0, 0, >0 as a comes before, with, after b in natural order.
int naturalCompare(const QString &a, const QString &b)
{
    // The two indexes move separately, because equal numbers may be written with different lengths
    // ("01" and "1").
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the numbers: leading zeros aside, the longer run is larger, and
            // runs of one length compare digit by digit.
            qsizetype ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            // Stopping one short of the end keeps a last digit, so "000" is compared as "0" and
            // not as an empty run. Nothing is converted to an integer, so a long run of digits
            // cannot overflow.
            qsizetype si = i, sj = j;
            while (si + 1 < ei && a[si] == QLatin1Char('0')) ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0')) ++sj;
            // "ttyUSB10" against "ttyUSB9": two digits against one, so 10 comes after 9, where a
            // plain text comparison would put it first.
            if (ei - si != ej - sj) return (ei - si) < (ej - sj) ? -1 : 1;
            for (; si < ei; ++si, ++sj)
                if (a[si] != b[sj]) return a[si] < b[sj] ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toLower(), cb = b[j].toLower();
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is the beginning of the other and the shorter goes first: "ttyS" before "ttyS0".
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    return QString::compare(a, b);  // same in natural order ("ttyS01", "ttyS1"): a fixed order all the same
}

// The device a path names, at the end of its chain of links.
QString deviceOf(const QString &path)
{
    // canonicalFilePath() is empty for a path that does not exist. The path itself then stands in,
    // so a missing port still equals itself in comparisons.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

}  // namespace

// Only identical strings tie, so a sort gives the same order whatever order the names came in.
bool NaturalLess(const QString &a, const QString &b) { return naturalCompare(a, b) < 0; }

void AddExtraComPort(const QString &path)
{
    const QString p = path.trimmed();
    // Duplicates are found by exact text: two different names of one device both stay.
    if (!p.isEmpty() && !extraPorts().contains(p)) extraPorts().append(p);
}

void ClearExtraComPorts() { extraPorts().clear(); }

// Maps each device's canonical path to the absolute paths of its links; one device may have
// several.
QMultiHash<QString, QString> ByIdLinks(const QString &byIdDir)
{
    QMultiHash<QString, QString> linksOf;
    const QDir byId(byIdDir);
    // QDir::System is needed: the links lead to device files, which QDir::Files alone leaves out.
    QStringList links = byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    std::sort(links.begin(), links.end(), NaturalLess);
    for (const QString &name : links) {
        const QString link = byId.absoluteFilePath(name);
        const QFileInfo fi(link);
        const QString device = fi.canonicalFilePath();  // empty for a link to nothing
        if (fi.isSymLink() && !device.isEmpty()) linksOf.insert(device, link);
    }
    return linksOf;
}

QString ByIdNameOf(const QString &path, const QString &byIdDir)
{
    // A QMultiHash returns the values of one key newest first. ByIdLinks inserts in natural order,
    // so first() is the naturally last of several links.
    const QStringList links = ByIdLinks(byIdDir).values(deviceOf(path));
    return links.isEmpty() ? QString() : links.first();
}

// A plain device path yields an empty name: a number such as that of ttyUSB0 may go to another
// adapter after replugging, so it identifies nothing.
QString ReopenNameOf(const QString &path, const QString &byIdDir)
{
    const QString byId = ByIdNameOf(path, byIdDir);
    if (!byId.isEmpty()) return byId;
    return QFileInfo(path).isSymLink() ? path : QString();
}

TPortIdentity PortIdentityOf(const QString &path, const QList<TComPortInfo> &ports, const QString &byIdDir)
{
    TPortIdentity id;
    id.Name = ReopenNameOf(path, byIdDir);
    // A stable name is enough by itself; the USB identifiers stay unset and FindPortOf goes by the
    // name alone.
    if (!id.Name.isEmpty()) return id;
    const QString device = deviceOf(path);
    for (const TComPortInfo &p : ports) {
        // Without a serial number the vendor and product would match every adapter of the model.
        // The device comparison comes last because it reads the file system.
        if (p.SerialNumber.isEmpty() || p.VendorId == 0 || deviceOf(p.Path) != device) continue;
        id.VendorId = p.VendorId;
        id.ProductId = p.ProductId;
        id.SerialNumber = p.SerialNumber;
        break;
    }
    return id;
}

QString FindPortOf(const TPortIdentity &id, const QList<TComPortInfo> &ports)
{
    // The name decides alone: when it is gone the answer is empty, with no search by identifiers.
    // exists() follows links, so a link to nothing counts as gone.
    if (!id.Name.isEmpty()) return QFileInfo::exists(id.Name) ? id.Name : QString();
    if (id.SerialNumber.isEmpty()) return QString();
    QString found;
    QSet<QString> devices;
    for (const TComPortInfo &p : ports) {
        if (p.VendorId != id.VendorId || p.ProductId != id.ProductId || p.SerialNumber != id.SerialNumber) continue;
        const QString device = deviceOf(p.Path);
        if (devices.contains(device)) continue;  // a link to a device already counted
        devices.insert(device);
        // A link's entry holds the system path in Target, so the result is the device's own path
        // whichever entry matched first.
        found = p.Target.isEmpty() ? p.Path : p.Target;
    }
    // Two adapters with the same identifiers and serial number, on ttyUSB0 and ttyUSB1, make two
    // devices: the result is empty, as either could be the wrong one.
    return devices.size() == 1 ? found : QString();
}

QString FindPortOf(const TPortIdentity &id)
{
    // The ports are enumerated only for an identity without a name, since the search by name does
    // not look at the list.
    return FindPortOf(id, id.Name.isEmpty() && !id.IsEmpty() ? ListComPortInfos() : QList<TComPortInfo>());
}

QList<TComPortInfo> ArrangeComPorts(QList<TComPortInfo> system, const QStringList &extra, const QString &byIdDir)
{
    std::sort(system.begin(), system.end(),
              [](const TComPortInfo &a, const TComPortInfo &b) { return NaturalLess(a.Path, b.Path); });
    const QMultiHash<QString, QString> linksOf = ByIdLinks(byIdDir);  // by the device they name

    QList<TComPortInfo> out;
    QSet<QString> seen;
    auto add = [&](const TComPortInfo &e) {
        // The first entry of a path wins, so a system port keeps its adapter details when the same
        // path is also among the extra ones.
        if (seen.contains(e.Path)) return;
        seen.insert(e.Path);
        out.append(e);
    };
    QHash<QString, TComPortInfo> byDevice;
    for (const TComPortInfo &port : system) {
        add(port);
        const QString device = deviceOf(port.Path);
        byDevice.insert(device, port);
        // The hash gives the links back in reverse order of insertion, hence the second sort.
        QStringList named = linksOf.values(device);
        std::sort(named.begin(), named.end(), NaturalLess);
        for (const QString &link : named) {
            TComPortInfo e = port;
            e.Path = link;
            e.Target = port.Path;
            add(e);
        }
    }
    for (const QString &path : extra) {
        TComPortInfo e;
        e.Path = path;
        if (QFileInfo(path).isSymLink()) {
            const QString device = deviceOf(path);
            // A link to a known port takes over that port's adapter details; a link to anything
            // else keeps the blank entry. Path and Target are set afterwards because value()
            // replaces the whole entry.
            e = byDevice.value(device, e);
            e.Path = path;
            e.Target = device;
        }
        add(e);
    }
    return out;
}

QList<TComPortInfo> ListComPortInfos()
{
    QList<TComPortInfo> system;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        TComPortInfo e;
        e.Path = (info.systemLocation().isEmpty() ? info.portName() : info.systemLocation()).trimmed();
        e.Description = info.description().trimmed();
        e.Manufacturer = info.manufacturer().trimmed();
        e.SerialNumber = info.serialNumber().trimmed();
        // Without an identifier the field keeps its default; PortIdentityOf passes over a vendor
        // of 0.
        if (info.hasVendorIdentifier()) e.VendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) e.ProductId = info.productIdentifier();
        system.append(e);
    }
    return ArrangeComPorts(system, extraPorts(), QStringLiteral("/dev/serial/by-id"));
}

QStringList ListComPorts()
{
    QStringList names;
    for (const TComPortInfo &e : ListComPortInfos()) names.append(e.Path);
    return names;
}
