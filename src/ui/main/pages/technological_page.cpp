// The technological page of the main window; its content comes with the work on the page (see technological_page.h).
#include "main/pages/technological_page.h"

#include "uresstr.h"

#include "controls/image_list.h"
#include "main/UMain.h"

TTechnologicalPage::TTechnologicalPage(TFMain &main) : TPage(main, {pgConfig, "Config", "MBtnConfig", Pictures::PageTechnological, actConfig, true}) {}

QString TTechnologicalPage::Caption() const { return QStringLiteral("Служебно"); }
QString TTechnologicalPage::Title() const { return QStringLiteral("Технологические операции"); }

void TTechnologicalPage::MBtnConfigClick()
{
    if (!EnterPage()) return;
    // The page's own loading follows the entry sequence here.
}
