// Two-sensor log page: the readings of the sensors at addresses 3 and 5 to a file.
#include "main/UMain.h"

void TFMain::MBtnTarirLogClick()
{
    if (!EnterPage(MBtnTarirLog, pgTarirLog, actTarirLog, PageTitle(MBtnTarirLog))) return;
    // The page's own loading follows here once the page has its content.
}
