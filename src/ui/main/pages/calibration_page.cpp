// The Calibration page of the main window; its content comes with the work on the page (see calibration_page.h).
#include "main/pages/calibration_page.h"

#include "uresstr.h"

#include "controls/image_list.h"
#include "main/UMain.h"

TCalibrationPage::TCalibrationPage(TFMain &main) : TPage(main, {pgCalibro, "Calibro", "MBtnCalib", Pictures::PageCalibration, actCalib, true}) {}

QString TCalibrationPage::Caption() const { return msg_mm_calib(); }
QString TCalibrationPage::Title() const { return msg_stat_mncalib(); }

void TCalibrationPage::MBtnCalibClick()
{
    if (!EnterPage()) return;
    // The page's own loading follows the entry sequence here.
}
