// The search for sensors on the port: by one broadcast probe or over a range of
// addresses, at each of the five speeds. The speed loop is the outer one, so the
// results come grouped by speed, slowest first, and within a speed by address.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_texts.h"
#include "uresstr.h"

#include "UDUTCmd.h"
#include "URS232.h"

namespace {

constexpr int kMaxResults = 8;
constexpr int kBroadcast = 255;

CommandRun prepareSearch(const QStringList &args)
{
    int first = kBroadcast, last = kBroadcast;
    if (!args.isEmpty()) {
        if (args.size() != 3 || args[0] != QLatin1String("--range"))
            throw UsageError(QStringLiteral("search takes no arguments or --range FIRST LAST"));
        first = int(parseNumber(args[1], QStringLiteral("FIRST"), 0, 254));
        last = int(parseNumber(args[2], QStringLiteral("LAST"), 0, 254));
        if (first > last) throw UsageError(msg_devsel_wrong_range(), false);
    }
    return [first, last](CliContext &c) {
        int found = 0;
        for (const qint32 baud : BaudRates) {
            if (ConfigPort(baud) != 0) {
                PrintErr(msg_mfsc_porterr());
                return int(exitFailed);
            }
            DUT->Baud = baud;
            for (int addr = first; addr <= last && found < kMaxResults && !Interrupted(); ++addr) {
                DUT->Address = quint8(addr);
                c.host.BeginOperation();
                // The settings read is the probe; the answer names the sensor's address.
                if (!DUT->ReadSettings()) continue;
                const int answered = RxBuf[1];
                ++found;
                c.result(QStringLiteral("search"),
                         {{QStringLiteral("index"), found},
                          {QStringLiteral("port"), c.opt.port},
                          {QStringLiteral("address"), answered},
                          {QStringLiteral("baud"), baud}},
                         {QStringLiteral("%1. %2 : %3 : %4").arg(found).arg(c.opt.port).arg(answered).arg(baud)});
            }
            if (found >= kMaxResults || Interrupted()) break;
        }
        if (Interrupted()) PrintErr(msg_devsel_search_abort());
        if (found == 0) {
            if (!Interrupted()) PrintErr(msg_devsel_not_found());
            return int(exitFailed);
        }
        return int(exitOk);
    };
}

}  // namespace

void addSearchCommands(std::vector<CommandDef> &table)
{
    table.push_back({QStringLiteral("search"), QStringLiteral("[--range FIRST LAST]"),
                     QStringLiteral("find sensors at the five speeds: one broadcast probe each, or every address "
                                    "FIRST..LAST (0..254); at most 8 results"),
                     0, prepareSearch});
}
