// Technological page: serial number, averaging delta, data log.
#include "main/UMain.h"

void TFMain::MBtnConfigClick()
{
    if (!EnterPage(MBtnConfig, pgConfig, actConfig, PageTitle(MBtnConfig))) return;
    // The page's own loading follows here once the page has its content.
}
