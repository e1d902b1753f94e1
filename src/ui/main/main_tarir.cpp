// Tarir page: the volume table of the tank.
#include "main/UMain.h"

void TFMain::MBtnTarirClick()
{
    if (!EnterPage(MBtnTarir, pgTarir, actTarir, PageTitle(MBtnTarir))) return;
    // The page's own loading follows here once the page has its content.
}
