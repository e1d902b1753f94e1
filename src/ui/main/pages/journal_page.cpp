// The Journal page of the main window; its content comes with the work on the page (see journal_page.h).
#include "main/pages/journal_page.h"

#include "uresstr.h"

#include "controls/image_list.h"
#include "main/UMain.h"

TJournalPage::TJournalPage(TFMain &main) : TPage(main, {pgLog, "Log", "MBtnLog", Pictures::PageJournal, actLog, true}) {}

QString TJournalPage::Caption() const { return msg_mm_log(); }
QString TJournalPage::Title() const { return msg_stat_mnlog(); }

void TJournalPage::MBtnLogClick()
{
    if (!EnterPage()) return;
    // The page's own loading follows the entry sequence here.
}
