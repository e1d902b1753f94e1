#include "app_settings.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace AppSettings {
namespace {

WebOpener &webOpener()
{
    static WebOpener opener;
    return opener;
}

// The maker's texts in the interface language: the built-in ones are in the catalogue
// (FlsSettings marks them); a value from the settings file has no translation and is
// shown as written.
QString shown(const QString &value)
{
    return QCoreApplication::translate("AppSettings", value.toUtf8().constData());
}

} // namespace

MakerInfo defaultMaker()
{
    return FlsSettings().maker();
}

MakerInfo maker()
{
    return FlsSettings::current().maker();
}

MakerInfo makerShown()
{
    MakerInfo m = maker();
    m.name = shown(m.name);
    m.address = shown(m.address);
    return m;
}

QString settingsFile()
{
    return FlsSettings::file();
}

void setSettingsFile(const QString &path)
{
    FlsSettings::setFile(path);
}

QString appName()
{
    return QCoreApplication::translate("AppSettings", "Конфигуратор ДУТ Palmir");
}

QString appVersionText()
{
    return QStringLiteral(FLS_VERSION " (" FLS_BUILD_DATE ")");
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
