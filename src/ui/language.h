#pragma once
// TLanguage: the interface language of the configurator, Russian (the texts in the
// sources) or English (the catalogue fls_en.qm). The main window's RU/EN switch and
// the start-up use it; the pages and dialogs re-text themselves on the
// QEvent::LanguageChange that installing or removing a translator sends.
//
// The English catalogue is looked for in the "lang" folder beside the program first
// (a catalogue put there overrides the built-in one), then in the installed
// share/fls-configurator/lang (CatalogueDirs), then in the resources (":/lang/fls_en.qm"). Russian also loads Qt's own Russian texts (qtbase_ru), so the
// file dialogs and the print preview speak Russian; English removes them.
#include <QString>

class TLanguage {
public:
    // "EN" or "RU" (anything else counts as "RU"). Returns false when English was asked
    // for and no catalogue loads: the Russian texts then stay. Every widget has
    // re-texted itself when it returns.
    static bool Apply(const QString &lang);
    // The language last applied: "RU" until English is applied.
    static QString Current();
};
