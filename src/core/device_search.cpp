// The search loop shared by the configurator's device search and fls-cli's search.
#include "device_search.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "net_line.h"
#include "uresstr.h"

// Probes a serial line for sensors at each speed and address, and turns search results and port
// failures into user texts. RunDeviceSearch reopens the port and hands over to SearchOnOpenPort,
// which sets the speed, probes through dut.ReadSettings and reports through the hooks. A caller
// that already holds an open port can enter at SearchOnOpenPort. The progress maximum counts
// probes: addresses 1 to 10 at five speeds give 9 * 5 + 5 = 50.
int SearchProgressMax(int first, int last) { return (last - first) * int(BaudRates.size()) + int(BaudRates.size()); }

QString SearchResultText(int number, const QString &portName, quint8 addr, qint32 baud)
{
    return QStringLiteral("%1. %2 : %3 : %4").arg(number).arg(portName).arg(addr).arg(baud);
}

QString SearchResultCaption(int number, const QString &portName, quint8 addr, qint32 baud)
{
    return QLatin1Char(' ') + SearchResultText(number, portName, addr, baud) + QLatin1Char(' ');
}

SearchOutcome RunDeviceSearch(TDUT &dut, const QString &portName, int first, int last, const SearchHooks &hooks,
                              std::vector<SearchResult> *results)
{
    TRS232 &link = dut.link();
    link.ClosePort();
    // This speed only gets the port open; the search sets its own before probing.
    if (link.OpenPort(portName, BaudRates[0]) != 0) {
        link.ClosePort();
        if (results) results->clear();
        return SearchOutcome::PortFailed;
    }
    return SearchOnOpenPort(dut, first, last, hooks, results);
}

std::vector<qint32> SearchSpeeds(const TDUT &dut)
{
    if (dut.link().CanChangeSpeed()) return {BaudRates.begin(), BaudRates.end()};
    // dut.Baud may hold a value outside the table; then the link's own speed is used.
    return {BaudIndex(dut.Baud) >= 0 ? dut.Baud : dut.link().Baud()};
}

SearchOutcome SearchOnOpenPort(TDUT &dut, int first, int last, const SearchHooks &hooks,
                               std::vector<SearchResult> *results)
{
    std::vector<SearchResult> found;
    // A probe is not sent again: silence is the usual answer of an empty address, and
    // answers that collide at the broadcast address collide again.
    const int keptRetries = dut.Retries;
    dut.Retries = 0;
    auto aborted = [&] { return hooks.Aborted && hooks.Aborted(); };
    // Every return after this goes through finish, so Retries is restored and the results found so
    // far are handed over even on an abort or a port failure.
    auto finish = [&](SearchOutcome o) {
        dut.Retries = keptRetries;
        if (results) *results = found;
        return o;
    };

    if (aborted()) return finish(SearchOutcome::Aborted);
    for (qint32 baud : SearchSpeeds(dut)) {
        // The hook replaces ConfigPort rather than adding to it, and their success values differ:
        // true for the hook, 0 for ConfigPort.
        if (hooks.Speed ? !hooks.Speed(baud) : dut.link().ConfigPort(baud) != 0) return finish(SearchOutcome::PortFailed);
        // An int, because a quint8 counter would wrap from 255 to 0 and never pass a last of 255.
        for (int a = first; a <= last; ++a) {
            if (hooks.Probe) hooks.Probe();
            dut.Address = quint8(a);
            if (dut.ReadSettings()) {
                // The address comes from the reply: a probe sent to 255 is answered by a sensor
                // with its own address.
                const SearchResult r{dut.lastResult().address, baud};
                found.push_back(r);
                if (hooks.Found) hooks.Found(int(found.size()) - 1, r);
                if (int(found.size()) >= kMaxSearchResults)
                    return finish(aborted() ? SearchOutcome::Aborted : SearchOutcome::Finished);
            } else if (!dut.link().IsOpen()) {
                // A failed read on an open port counts as silence and the loop goes on; only a
                // closed port ends the search here.
                return finish(SearchOutcome::PortFailed);
            }
            // Aborted is asked again after both loops, so once true it must stay true; a hook that
            // fell back to false would let the next speed start.
            if (aborted()) break;
        }
        if (aborted()) break;
    }
    return finish(aborted() ? SearchOutcome::Aborted : SearchOutcome::Finished);
}

QString UdevRuleCommand()
{
    return QStringLiteral("sudo cp %1 /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger")
        .arg(QLatin1String(kUdevRuleFile));
}

namespace {

// Four octal digits with leading zeros, as chmod takes them: 432 becomes 0660.
QString modeText(uint mode) { return QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0')); }

QString noAccessText(const QString &portName, const TPortOpenFailure &why)
{
    const QString group = why.Group.isEmpty() ? QStringLiteral("dialout") : why.Group;
    switch (why.Advice) {
    case SerialAdvice::UdevRule:
        // The multi-argument arg() fills all places in one pass, so a %1 inside a port name is not
        // replaced again.
        return msg_port_no_access_udev().arg(portName, group, modeText(why.Mode), UdevRuleCommand());
    case SerialAdvice::LogInAgain:
        return msg_port_no_access_relogin().arg(portName, group);
    case SerialAdvice::None:
    case SerialAdvice::JoinGroup:
        break;
    }
    return msg_port_no_access().arg(portName, group);
}

QString busyText(const QString &portName, const TPortOpenFailure &why)
{
    QString text;
    const QString grabber = why.Grabber == PortGrabber::Brltty         ? QStringLiteral("brltty")
                            : why.Grabber == PortGrabber::ModemManager ? QStringLiteral("ModemManager")
                                                                       : QString();
    // From the surest knowledge to the least: program and process number, number alone, a likely
    // grabber, none. The remedies below are added whichever line was chosen.
    if (why.Pid > 0 && !why.Program.isEmpty())
        text = msg_port_busy_by().arg(portName, why.Program, QString::number(why.Pid));
    else if (why.Pid > 0)
        text = msg_port_busy_pid().arg(portName, QString::number(why.Pid));
    else if (!grabber.isEmpty())
        text = msg_port_busy_likely().arg(portName, grabber);
    else
        text = msg_port_busy().arg(portName);
    if (why.Grabber == PortGrabber::Brltty) text += QStringLiteral(". ") + msg_port_brltty_what() + QStringLiteral(". ") + msg_port_fix_brltty();
    if (why.Grabber == PortGrabber::ModemManager) text += QStringLiteral(". ") + msg_port_fix_mm().arg(UdevRuleCommand());
    return text;
}

}  // namespace

QString PortOpenFailureText(const QString &portName, const TPortOpenFailure &why)
{
    switch (why.Kind) {
    case PortOpenError::NoAccess:
        return noAccessText(portName, why);
    case PortOpenError::Busy:
        return busyText(portName, why);
    case PortOpenError::NotFound:
        if (why.Grabber == PortGrabber::Brltty) return msg_port_gone_brltty().arg(portName) + QStringLiteral(". ") + msg_port_fix_brltty();
        return msg_port_not_found().arg(portName);
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
    // A serial server: its connection's own reason names the host, the port and the cause.
    if (IsNetworkPort(portName)) return msg_net_connect_fail().arg(portName, why.Text);
    // None and Other on a local port end here, with why.Text in brackets when it is not empty.
    QString text = msg_devsel_port_fail() + QStringLiteral(": ") + portName;
    if (!why.Text.isEmpty()) text += QStringLiteral(" (") + why.Text + QLatin1Char(')');
    return text;
}

QString SerialAccessNoticeText(const SerialAccessNotice &notice)
{
    switch (notice.advice) {
    case SerialAdvice::JoinGroup:
        return msg_serial_group_text().arg(notice.group);
    case SerialAdvice::LogInAgain:
        return msg_serial_relogin_text().arg(notice.group);
    case SerialAdvice::UdevRule:
        return msg_serial_udev_text().arg(notice.device, notice.group, modeText(notice.mode), UdevRuleCommand());
    case SerialAdvice::None:
        break;
    }
    return QString();
}
