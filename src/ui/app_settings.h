#pragma once
// Program-wide settings of the interface: the maker's contact details shown
// in the about box and opened by the logo, the program's name and version
// text, and the way a web address is opened.
//
// The maker's details and the settings file are those of FlsSettings (src/core):
// the optional INI file "fls.ini" in the working folder, section "Maker", keys
// "Name", "Address", "Phone", "Web"; a missing file or key falls back to the
// built-in defaults.

#include "fls_settings.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace AppSettings {

using MakerInfo = FlsSettings::MakerInfo;

// Built-in values of the "Maker" section.
MakerInfo defaultMaker();
// The "Maker" section of the settings file over the defaults.
MakerInfo maker();
// The same as the about box shows it: the built-in name and address in the interface
// language (a name or address from the settings file as written).
MakerInfo makerShown();

// The settings file ("fls.ini" in the working folder unless changed); changing it
// reads the new file at once.
QString settingsFile();
void setSettingsFile(const QString &path);

// "Конфигуратор ДУТ Palmir" in the interface language.
QString appName();
// The program's version and build date, "1.0.0 (2026-12-19)", shown after the
// "Версия " prefix: the version --version prints, the day the build was configured.
QString appVersionText();

// Opens a web address in the user's browser. The opener can be replaced
// (tests, kiosk set-ups); an empty function restores the desktop default.
using WebOpener = std::function<bool(const QUrl &)>;
void setWebOpener(WebOpener opener);
bool openWebAddress(const QUrl &url);
// Opens maker().web.
bool openMakerWebSite();

} // namespace AppSettings
