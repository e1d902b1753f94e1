#include "app_settings.h"

#include <QDesktopServices>

namespace AppSettings {
namespace {

WebOpener &webOpener()
{
    static WebOpener opener;
    return opener;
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
