/*
 * Keeps the main window's stored values in one section of an INI file. Each getter and setter
 * opens its own QSettings on the path fixed when the object was made, so the object holds no
 * values itself, and each setter syncs before it returns. Settings kept per port are lists packed
 * into one string with ';' between entries; a setter reads the list, changes it and writes it back
 * whole. Text that would break such a list is refused on writing, and a missing or unusable value
 * falls back to a default on reading.
 */
#include "form_ini.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "user_dirs.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
const QString kSection = QStringLiteral("MainForm");
}

namespace {
// A function-local static is built at its first use, so the path can be set or asked for whatever
// the order in which the program's globals are constructed.
QString &fileSet()
{
    static QString path;
    return path;
}
}  // namespace

QString FormIni::DefaultFile()
{
    if (!fileSet().isEmpty()) return fileSet();
    return UserDirs::Resolve(QStringLiteral("Form.ini"), UserDirs::ConfigDir());
}

// Affects objects made with the default name from now on; an existing FormIni keeps the path it
// resolved in its constructor.
void FormIni::SetFile(const QString &path) { fileSet() = path; }

// Made absolute once, so a later change of the working folder does not move the file between two
// calls. A path that is already absolute stays as it is.
FormIni::FormIni(const QString &fileName) : fileName_(QDir::current().absoluteFilePath(fileName)) {}

// `reason` must not be null: a failed open writes to it without a test.
bool FormIni::checkWritable(QString *reason) const
{
    if (!UserDirs::MakeDir(QFileInfo(fileName_).absolutePath(), reason)) return false;
    const QByteArray p = QFile::encodeName(fileName_);
    // An existing file is opened for writing and left as it is; a missing one is made
    // and removed again, as QSettings would make it.
    const bool existed = QFileInfo::exists(fileName_);
    // O_EXCL makes the open fail if the file has appeared since the exists() test, so the unlink
    // below removes only a file made here and not somebody's settings. There is no O_TRUNC, which
    // keeps an existing file's contents.
    const int fd = ::open(p.constData(), O_WRONLY | O_CLOEXEC | (existed ? 0 : O_CREAT | O_EXCL), 0644);
    if (fd < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    if (!existed) ::unlink(p.constData());
    return true;
}

QString FormIni::value(const QString &key, const QString &def) const
{
    QSettings ini(fileName_, QSettings::IniFormat);
    return ini.value(kSection + QLatin1Char('/') + key, def).toString();
}

void FormIni::setValue(const QString &key, const QString &value)
{
    QSettings ini(fileName_, QSettings::IniFormat);
    ini.setValue(kSection + QLatin1Char('/') + key, value);
    ini.sync();
}

QString FormIni::settings() const { return value(QStringLiteral("Settings"), QStringLiteral("1")); }
QString FormIni::lang() const { return value(QStringLiteral("Lang"), QStringLiteral("RU")); }
void FormIni::setSettings(const QString &v) { setValue(QStringLiteral("Settings"), v); }
void FormIni::setLang(const QString &v) { setValue(QStringLiteral("Lang"), v); }
int FormIni::readRetries() const
{
    bool ok = false;
    const int n = value(QStringLiteral("ReadRetries"), QStringLiteral("2")).toInt(&ok);
    // "0" to "10" are taken as they are; "11", "-1" or text that is no number gives 2.
    // setReadRetries() stores its argument unchecked and relies on this test.
    return ok && n >= 0 && n <= 10 ? n : 2;
}

void FormIni::setReadRetries(int n) { setValue(QStringLiteral("ReadRetries"), QString::number(n)); }

namespace {
// "PATH=on;PATH=off" as pairs; a path with '=' or ';' in it is not kept.
QList<QPair<QString, QString>> echoPairs(const QString &text)
{
    QList<QPair<QString, QString>> out;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Split at the last '=': "/dev/ttyUSB0=on" has it at 12, giving "/dev/ttyUSB0" and "on".
        // An item without '=' (-1) or with an empty port (0) is dropped.
        const int eq = int(item.lastIndexOf(QLatin1Char('=')));
        if (eq > 0) out.append({item.left(eq), item.mid(eq + 1)});
    }
    return out;
}
}  // namespace

QString FormIni::portEcho(const QString &port) const
{
    for (const auto &p : echoPairs(value(QStringLiteral("PortEcho"), QString())))
        if (p.first == port && (p.second == QLatin1String("on") || p.second == QLatin1String("off"))) return p.second;
    return QStringLiteral("auto");
}

// "auto" is stored as the absence of an entry: any mode but "on" and "off" just removes the port's
// own. With "A=on;B=off" stored, setting A to "auto" leaves "B=off", and setting A to "off" gives
// "B=off;A=off".
void FormIni::setPortEcho(const QString &port, const QString &mode)
{
    // Either character in the port would make echoPairs() cut the list in the wrong place, so the
    // stored value is left untouched.
    if (port.contains(QLatin1Char(';')) || port.contains(QLatin1Char('='))) return;
    QStringList items;
    for (const auto &p : echoPairs(value(QStringLiteral("PortEcho"), QString())))
        if (p.first != port) items << p.first + QLatin1Char('=') + p.second;
    if (mode == QLatin1String("on") || mode == QLatin1String("off")) items << port + QLatin1Char('=') + mode;
    setValue(QStringLiteral("PortEcho"), items.join(QLatin1Char(';')));
}

namespace {
QStringList listOf(const QString &text) { return text.split(QLatin1Char(';'), Qt::SkipEmptyParts); }
}  // namespace

bool FormIni::portRs485(const QString &port) const { return listOf(value(QStringLiteral("PortRS485"), QString())).contains(port); }

void FormIni::setPortRs485(const QString &port, bool on)
{
    // Only ';' matters here, since these entries carry no '='.
    if (port.contains(QLatin1Char(';'))) return;
    QStringList ports = listOf(value(QStringLiteral("PortRS485"), QString()));
    // Removing before appending keeps a port in the list at most once, however often it is
    // switched on.
    ports.removeAll(port);
    if (on) ports << port;
    setValue(QStringLiteral("PortRS485"), ports.join(QLatin1Char(';')));
}

QStringList FormIni::networkPorts() const { return listOf(value(QStringLiteral("NetworkPorts"), QString())); }

void FormIni::addNetworkPort(const QString &address)
{
    QStringList ports = networkPorts();
    // A known address returns before the write, so the list keeps its order and has no repeats
    // from here.
    if (address.contains(QLatin1Char(';')) || ports.contains(address)) return;
    setValue(QStringLiteral("NetworkPorts"), (ports << address).join(QLatin1Char(';')));
}

QString FormIni::lastPort() const { return value(QStringLiteral("LastPort"), QString()); }
void FormIni::setLastPort(const QString &v) { setValue(QStringLiteral("LastPort"), v); }
bool FormIni::serialGroupNoticeShown() const
{
    return value(QStringLiteral("SerialGroupNotice"), QString()) == QLatin1String("1");
}
void FormIni::setSerialGroupNoticeShown() { setValue(QStringLiteral("SerialGroupNotice"), QStringLiteral("1")); }

QRect FormIni::geometry() const
{
    QSettings ini(fileName_, QSettings::IniFormat);
    ini.beginGroup(kSection);
    // The order must match the arguments of the QRect built from v below.
    const QStringList keys = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                              QStringLiteral("Height")};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = ini.value(keys[i]).toInt(&ok);
        // toInt() reports failure for a missing key as well as for text that is no number. One bad
        // key voids the whole geometry, so no half-restored rectangle comes back.
        if (!ok) return {};
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

void FormIni::setGeometry(const QRect &r)
{
    QSettings ini(fileName_, QSettings::IniFormat);
    ini.beginGroup(kSection);
    // Width and height are stored, not right() and bottom(), which in QRect lie one less than left
    // + width and top + height.
    ini.setValue(QStringLiteral("Left"), r.left());
    ini.setValue(QStringLiteral("Top"), r.top());
    ini.setValue(QStringLiteral("Width"), r.width());
    ini.setValue(QStringLiteral("Height"), r.height());
    ini.endGroup();
    ini.sync();
}
