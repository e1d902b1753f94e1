// Reading "fls.ini" for both programs, and handing the restart code to the protocol layer.
#include "fls_settings.h"

#include "UDUTCmd.h"

#include <QSettings>

namespace {

const QString kDefaultPassword = QStringLiteral("0000");
const QByteArray kDefaultRebootCode("\x52\x53\x54", 3);

// A text value as the user wrote it: the INI reader splits an unquoted value at its
// commas ("Address=Street 1, City"); the parts are joined back.
QString iniText(const QSettings &ini, const QString &key, const QString &fallback)
{
    const QVariant v = ini.value(key, fallback);
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

struct Loaded {
    QString file = QStringLiteral("fls.ini");
    FlsSettings values;
    bool done = false;
};

Loaded &loaded()
{
    static Loaded l;
    return l;
}

bool fourOf(const QString &v, char lo, char hi)
{
    if (v.size() != 4) return false;
    for (QChar c : v)
        if (c.unicode() < ushort(lo) || c.unicode() > ushort(hi)) return false;
    return true;
}

}  // namespace

// The maker's built-in name and address, marked for the interface catalogue: the
// configurator shows a value that is one of these in the interface language, and a
// value from the settings file as written.
const char kDefaultMakerName[] = QT_TRANSLATE_NOOP("AppSettings", "ООО «Палмир Системс»");
const char kDefaultMakerAddress[] = QT_TRANSLATE_NOOP("AppSettings", "г. Энск, ул. Приборная, д. 1");

FlsSettings::FlsSettings()
    : maker_{QString::fromUtf8(kDefaultMakerName), QString::fromUtf8(kDefaultMakerAddress),
             QStringLiteral("+7 (800) 000-00-00"), QStringLiteral("https://palmir.example")},
      initialPassword_(kDefaultPassword),
      factoryPassword_(kDefaultPassword),
      rebootCode_(kDefaultRebootCode)
{
}

FlsSettings FlsSettings::read(const QString &path)
{
    FlsSettings s;
    QSettings ini(path, QSettings::IniFormat);

    ini.beginGroup(QStringLiteral("Maker"));
    s.maker_.name = iniText(ini, QStringLiteral("Name"), s.maker_.name);
    s.maker_.address = iniText(ini, QStringLiteral("Address"), s.maker_.address);
    s.maker_.phone = iniText(ini, QStringLiteral("Phone"), s.maker_.phone);
    s.maker_.web = iniText(ini, QStringLiteral("Web"), s.maker_.web);
    ini.endGroup();
    s.company_ = iniText(ini, QStringLiteral("Company/Name"), QString());

    ini.beginGroup(QStringLiteral("Sensor"));
    const QString initial = ini.value(QStringLiteral("InitialPassword"), kDefaultPassword).toString();
    if (fourOf(initial, 0x20, 0x7E)) s.initialPassword_ = initial;  // printable ASCII
    const QString factory = ini.value(QStringLiteral("FactoryPassword"), kDefaultPassword).toString();
    if (fourOf(factory, '0', '9')) s.factoryPassword_ = factory;
    // A set FLS_REBOOT_CODE replaces the file's value, even when it is not a valid code.
    QByteArray hex = qgetenv("FLS_REBOOT_CODE");
    if (hex.isEmpty()) hex = ini.value(QStringLiteral("RebootCode")).toString().toLatin1();
    const QByteArray code = QByteArray::fromHex(hex.replace(' ', ""));
    if (code.size() == 3) s.rebootCode_ = code;
    ini.endGroup();

    ini.beginGroup(QStringLiteral("Port"));
    for (auto [key, field] : {std::pair{"RS485DelayBefore", &s.rs485Before_}, {"RS485DelayAfter", &s.rs485After_}}) {
        bool ok = false;
        const int ms = ini.value(QString::fromLatin1(key)).toInt(&ok);
        if (ok && ms >= 0 && ms <= 1000) *field = ms;
    }
    ini.endGroup();

    ini.beginGroup(QStringLiteral("Records"));
    s.recordsInstaller_ = iniText(ini, QStringLiteral("Installer"), QString()).trimmed();
    s.recordsServer_ = ini.value(QStringLiteral("Server")).toString().trimmed();
    s.recordsDatabase_ = ini.value(QStringLiteral("Database")).toString().trimmed();
    ini.endGroup();
    return s;
}

const FlsSettings &FlsSettings::current()
{
    if (!loaded().done) load();
    return loaded().values;
}

void FlsSettings::load()
{
    Loaded &l = loaded();
    l.values = read(l.file);
    l.done = true;
    SetRebootCodeSetting(l.values.rebootCode_);
}

QString FlsSettings::file() { return loaded().file; }

void FlsSettings::setFile(const QString &path)
{
    loaded().file = path;
    load();
}
