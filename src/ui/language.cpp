// Switching the interface language: one translator for the program's catalogue and
// one for Qt's own texts, installed on the application (see language.h).
#include "language.h"

#include "catalogue_dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

// The built-in catalogue (lang/CMakeLists.txt); a build without Qt's linguist tools
// has none.
static void InitCatalogueResource()
{
#ifdef FLS_HAVE_CATALOGUE
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(fls_lang);
        done = true;
    }
#endif
}

namespace {

const QString kCatalogue = QStringLiteral("fls_en");

struct Translators {
    QTranslator ours;  // fls_en.qm
    QTranslator qt;    // qtbase_ru.qm
    bool oursInstalled = false;
    bool qtInstalled = false;
    QString current = QStringLiteral("RU");
};

Translators &translators()
{
    static Translators t;
    return t;
}

bool LoadCatalogue(QTranslator &tr)
{
    InitCatalogueResource();
    for (const QString &dir : CatalogueDirs())
        if (tr.load(kCatalogue, dir)) return true;
    return tr.load(kCatalogue, QStringLiteral(":/lang"));
}

// Installs or removes one translator; Qt sends QEvent::LanguageChange on each change.
void Use(QTranslator &tr, bool &installed, bool want)
{
    if (want == installed) return;
    installed = want ? QCoreApplication::installTranslator(&tr) : !QCoreApplication::removeTranslator(&tr);
}

}  // namespace

bool TLanguage::Apply(const QString &lang)
{
    Translators &t = translators();
    const bool english = lang == QLatin1String("EN");
    bool ok = true;
    if (english) {
        Use(t.qt, t.qtInstalled, false);
        Use(t.ours, t.oursInstalled, false);  // a catalogue changed on disk is read again
        ok = LoadCatalogue(t.ours);
        if (ok) Use(t.ours, t.oursInstalled, true);
    } else {
        Use(t.ours, t.oursInstalled, false);
        if (!t.qtInstalled
            && t.qt.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            Use(t.qt, t.qtInstalled, true);
    }
    t.current = english ? QStringLiteral("EN") : QStringLiteral("RU");
    // The application posts the change to the top-level windows: delivered now, the
    // switch is complete when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return ok;
}

QString TLanguage::Current() { return translators().current; }
