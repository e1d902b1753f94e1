// Service page: passwords, firmware update, factory settings, restart.
#include "main/UMain.h"

void TFMain::MBtnServiceClick()
{
    if (!EnterPage(MBtnService, pgService, actService, PageTitle(MBtnService))) return;
    // The page's own loading follows here once the page has its content.
}
