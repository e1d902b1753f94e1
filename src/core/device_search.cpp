#include "device_search.h"

#include "UDUTCmd.h"
#include "URS232.h"

int SearchProgressMax(int first, int last) { return (last - first) * int(BaudRates.size()) + int(BaudRates.size()); }

QString SearchResultCaption(int number, const QString &portName, quint8 addr, qint32 baud)
{
    return QStringLiteral(" %1. %2 : %3 : %4 ").arg(number).arg(portName).arg(addr).arg(baud);
}

SearchOutcome RunDeviceSearch(TDUT &dut, const QString &portName, int first, int last, const TSearchHooks &hooks,
                              std::vector<TSearchResult> *results)
{
    std::vector<TSearchResult> found;
    auto aborted = [&] { return hooks.Aborted && hooks.Aborted(); };
    auto finish = [&](SearchOutcome o) {
        if (results) *results = found;
        return o;
    };

    ClosePort();
    if (OpenPort(portName, BaudRates[0]) != 0) {
        ClosePort();
        return finish(SearchOutcome::PortFailed);
    }
    for (qint32 baud : BaudRates) {
        ConfigPort(baud);
        for (int a = first; a <= last; ++a) {
            if (hooks.Probe) hooks.Probe();
            dut.Address = quint8(a);
            if (dut.ReadSettings()) {
                const TSearchResult r{RxBuf[1], baud};
                found.push_back(r);
                if (hooks.Found) hooks.Found(int(found.size()) - 1, r);
                if (int(found.size()) >= kMaxSearchResults)
                    return finish(aborted() ? SearchOutcome::Aborted : SearchOutcome::Finished);
            }
            if (aborted()) break;
        }
        if (aborted()) break;
    }
    return finish(aborted() ? SearchOutcome::Aborted : SearchOutcome::Finished);
}
