// Fuzz target "cli_args": fls-cli's command line (global options, the command table,
// every command's own argument checks) as main() parses it before any secret is
// read or any port opened.
//
// Input: the arguments after the program name, one per line (UTF-8, as the
// arguments reach the program); an empty line is an empty argument.
//
// Checked: a command line is either refused with a UsageError that has a message,
// or gives the help or the version, or a command of the table with its job and valid global options
// (a port, one of the five speeds, an address 0..255), and each of its ports with the
// rest of the line parses to the same command (what a worker of several ports gets). Any other exception escapes
// and is reported as a crash.
#include "fuzz_support.h"

#include "UDUTCmd.h"
#include "cli_command.h"

#include <QStringList>

// The language switch lives in fls-cli's main.cpp, which is not compiled in here; the
// command line never switches it while it is parsed.
void SetCliEnglish(bool) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApp();
    QStringList args;
    for (const QByteArray &word : FuzzBytes(data, size).split('\n')) args << QString::fromUtf8(word);
    if (size == 0) args.clear();

    CommandLine cl;
    try {
        ParseCommandLine(args, cl);
    } catch (const UsageError &e) {
        FUZZ_CHECK(!e.text.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!cl.table.empty());
    if (cl.help || cl.version) return 0;
    FUZZ_CHECK(cl.def != nullptr);
    FUZZ_CHECK(cl.def >= cl.table.data() && cl.def < cl.table.data() + cl.table.size());
    FUZZ_CHECK(bool(cl.run));
    FUZZ_CHECK(!cl.opt.port.isEmpty());
    FUZZ_CHECK(BaudIndex(cl.opt.baud) >= 0);
    FUZZ_CHECK(cl.opt.address >= 0 && cl.opt.address <= 255);
    FUZZ_CHECK(cl.opt.ports.first() == cl.opt.port);
    // What a worker of one port gets (several --port) is the same command line with
    // that port alone.
    for (const QString &port : cl.opt.ports) {
        CommandLine one;
        try {
            ParseCommandLine(cl.argsWithoutPorts + QStringList{QStringLiteral("--port"), port}, one);
        } catch (const UsageError &) {
            FUZZ_CHECK(false);
        }
        FUZZ_CHECK(one.opt.ports == QStringList{port});
        FUZZ_CHECK(one.def && one.def->name == cl.def->name);
        FUZZ_CHECK(one.opt.baud == cl.opt.baud && one.opt.address == cl.opt.address);
        FUZZ_CHECK(one.opt.json == cl.opt.json && one.opt.log == cl.opt.log);
    }
    return 0;
}
