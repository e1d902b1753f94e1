// Journal page: the sensor's journal of settings changes.
#include "main/UMain.h"

void TFMain::MBtnLogClick()
{
    if (!EnterPage(MBtnLog, pgLog, actLog, PageTitle(MBtnLog))) return;
    // The page's own loading follows here once the page has its content.
}
