// The search for sensors on the port: by one broadcast probe or over a range of
// addresses, at each of the five speeds. The speed loop is the outer one, so the
// results come grouped by speed, slowest first, and within a speed by address.
// The loop itself is the one the configurator's device search runs (src/core).
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_texts.h"
#include "uresstr.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "device_search.h"

namespace {

CommandRun prepareSearch(const QStringList &args)
{
    int first = kBroadcastAddress, last = kBroadcastAddress;
    if (!args.isEmpty()) {
        if (args.size() != 3 || args[0] != QLatin1String("--range"))
            throw UsageError(cli_search_args());
        first = int(parseNumber(args[1], QStringLiteral("FIRST"), 0, 254));
        last = int(parseNumber(args[2], QStringLiteral("LAST"), 0, 254));
        if (first > last) throw UsageError(msg_devsel_wrong_range(), false);
    }
    return [first, last](CliContext &c) {
        // The port is already open: the search runs on it as it is, each result
        // printed as soon as it answers. A search over a range shows on a terminal
        // which speed and address it probes, as the long transfers show their blocks.
        ProgressLine progress(c);
        const bool range = first != kBroadcastAddress;
        const std::vector<qint32> speeds = SearchSpeeds(*DUT);
        if (speeds.size() == 1) PrintErr(QStringLiteral("fls-cli: ") + msg_net_fixed_speed().arg(c.opt.port).arg(speeds[0]));
        const int perSpeed = last - first + 1, total = int(speeds.size()) * perSpeed;
        int probes = 0;
        qint32 speed = 0;
        SearchHooks hooks;
        hooks.Speed = [&speed](qint32 baud) {
            if (ConfigPort(baud) != 0) return false;
            DUT->Baud = baud;
            speed = baud;
            return true;
        };
        hooks.Probe = [&] {
            if (range)
                progress.Show(cli_search_step().arg(speed).arg(first + probes % perSpeed).arg(probes + 1).arg(total));
            ++probes;
        };
        hooks.Aborted = [] { return Interrupted(); };
        hooks.Found = [&c, &progress](int slot, const SearchResult &r) {
            progress.End();  // the result on a line of its own
            c.result(QStringLiteral("search"),
                     {{QStringLiteral("index"), slot + 1},
                      {QStringLiteral("port"), c.opt.port},
                      {QStringLiteral("address"), int(r.Addr)},
                      {QStringLiteral("baud"), r.Baud}},
                     {SearchResultText(slot + 1, c.opt.port, r.Addr, r.Baud)});
        };
        std::vector<SearchResult> found;
        const SearchOutcome outcome = SearchOnOpenPort(*DUT, first, last, hooks, &found);
        progress.End();
        if (outcome == SearchOutcome::PortFailed) {
            return c.failure(ErrCode::PortError, msg_mfsc_porterr());
        }
        if (outcome == SearchOutcome::Aborted && found.empty())
            return c.failure(ErrCode::Interrupted, msg_devsel_search_abort());
        if (outcome == SearchOutcome::Aborted) PrintErr(QStringLiteral("fls-cli: ") + msg_devsel_search_abort());
        if (found.empty()) return c.failure(ErrCode::NotFound, msg_devsel_not_found());
        return int(exitOk);
    };
}

}  // namespace

void addSearchCommands(std::vector<CommandDef> &table)
{
    table.push_back({QStringLiteral("search"), QStringLiteral("[--range FIRST LAST]"),
                     QCoreApplication::translate("cli", "найти датчики на пяти скоростях: по одному широковещательному запросу или каждый адрес FIRST..LAST (0..254); не более 8 результатов"),
                     0, prepareSearch});
}
