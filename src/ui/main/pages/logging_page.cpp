// The two-sensor logging page; see logging_page.h.
#include "main/pages/logging_page.h"

#include "UDUTCmd.h"

#include "controls/image_list.h"
#include "main/UMain.h"

TDUT *LogDut1 = nullptr;
TDUT *LogDut2 = nullptr;

// The two-sensor log page writes no title back after an error message.
TLoggingPage::TLoggingPage(TFMain &main)
    : TPage(main, {pgTarirLog, "TarirLog", "MBtnTarirLog", Pictures::PageLogging, actTarirLog, false})
{
}

QString TLoggingPage::Caption() const { return QStringLiteral("Логирование"); }
QString TLoggingPage::Title() const { return QStringLiteral("Логирование тарировки двух ДУТ в файл"); }

void TLoggingPage::MBtnTarirLogClick()
{
    if (!EnterPage()) return;
    // The page's own loading follows the entry sequence here.
}

void TLoggingPage::FormShow()
{
    if (!LogDut1) LogDut1 = new TDUT;
    if (!LogDut2) LogDut2 = new TDUT;
    const std::pair<TDUT *, quint8> logDuts[] = {{LogDut1, 3}, {LogDut2, 5}};
    for (const auto &[d, addr] : logDuts) {
        d->Connected = true;
        d->Baud = 19200;
        d->Address = addr;
        d->PcId = DUT ? DUT->PcId : 0;
        d->Host = &Main;
    }
}
