// The Tarir page of the main window; its content comes with the work on the page (see tarir_page.h).
#include "main/pages/tarir_page.h"

#include "uresstr.h"

#include "controls/image_list.h"
#include "main/UMain.h"

TTarirPage::TTarirPage(TFMain &main) : TPage(main, {pgTarir, "Tarir", "MBtnTarir", Pictures::PageTarir, actTarir, true}) {}

QString TTarirPage::Caption() const { return msg_mm_taring(); }
QString TTarirPage::Title() const { return msg_stat_mntarir(); }

void TTarirPage::MBtnTarirClick()
{
    if (!EnterPage()) return;
    // The page's own loading follows the entry sequence here.
}
