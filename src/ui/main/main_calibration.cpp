// Calibration page: calibration on an empty and a full tank.
#include "main/UMain.h"

void TFMain::MBtnCalibClick()
{
    if (!EnterPage(MBtnCalib, pgCalibro, actCalib, PageTitle(MBtnCalib))) return;
    // The page's own loading follows here once the page has its content.
}
