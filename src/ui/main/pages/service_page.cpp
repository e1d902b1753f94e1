// The Service page of the main window; its content comes with the work on the page (see service_page.h).
#include "main/pages/service_page.h"

#include "uresstr.h"

#include "controls/image_list.h"
#include "main/UMain.h"

TServicePage::TServicePage(TFMain &main) : TPage(main, {pgService, "Service", "MBtnService", Pictures::PageService, actService, true}) {}

QString TServicePage::Caption() const { return msg_mm_service(); }
QString TServicePage::Title() const { return msg_stat_mnservice(); }

void TServicePage::MBtnServiceClick()
{
    if (!EnterPage()) return;
    // The page's own loading follows the entry sequence here.
}
