#include "app_settings.h"

#include <QDesktopServices>
#include <QSettings>

namespace AppSettings {
namespace {

QString &settingsPath()
{
    static QString path = QStringLiteral("fls.ini");
    return path;
}

WebOpener &webOpener()
{
    static WebOpener opener;
    return opener;
}

} // namespace

MakerInfo defaultMaker()
{
    return MakerInfo{
        QStringLiteral("ООО «Палмир Системс»"),
        QStringLiteral("г. Энск, ул. Приборная, д. 1"),
        QStringLiteral("+7 (800) 000-00-00"),
        QStringLiteral("https://palmir.example"),
    };
}

MakerInfo maker()
{
    MakerInfo m = defaultMaker();
    QSettings ini(settingsFile(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Maker"));
    m.name = ini.value(QStringLiteral("Name"), m.name).toString();
    m.address = ini.value(QStringLiteral("Address"), m.address).toString();
    m.phone = ini.value(QStringLiteral("Phone"), m.phone).toString();
    m.web = ini.value(QStringLiteral("Web"), m.web).toString();
    ini.endGroup();
    return m;
}

QString settingsFile()
{
    return settingsPath();
}

void setSettingsFile(const QString &path)
{
    settingsPath() = path;
}

QString appName()
{
    return QStringLiteral("Конфигуратор ДУТ Palmir");
}

QString appVersionText()
{
    return QStringLiteral("2.1.0 (2019-03-05)");
}

void setWebOpener(WebOpener opener)
{
    webOpener() = std::move(opener);
}

bool openWebAddress(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (webOpener())
        return webOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool openMakerWebSite()
{
    return openWebAddress(QUrl::fromUserInput(maker().web));
}

} // namespace AppSettings
