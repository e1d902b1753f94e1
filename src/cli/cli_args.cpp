// The command line (global options, the command and its arguments), the argument
// checks shared by the subcommands, and the interruption of long commands.
#include "cli_command.h"
#include "cli_texts.h"

#include "UDUTCmd.h"
#include "net_line.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <memory>
#include <unistd.h>

quint64 parseNumber(const QString &text, const QString &what, quint64 min, quint64 max)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    bool ok = digits.match(text).hasMatch();
    const quint64 v = ok ? text.toULongLong(&ok, 10) : 0;
    // Twelve digits at most: a longer run of digits is out of range too.
    static const QRegularExpression anyDigits(QStringLiteral("^[0-9]+$"));
    if (!ok && !anyDigits.match(text).hasMatch()) throw UsageError(cli_not_number().arg(what, text));
    if (!ok || v < min || v > max) throw UsageError(cli_out_of_range().arg(what, text).arg(min).arg(max));
    return v;
}

qint32 parseBaud(const QString &text)
{
    bool ok = false;
    const qint32 baud = text.toInt(&ok, 10);
    if (!ok || BaudIndex(baud) < 0)
        throw UsageError(cli_bad_speed().arg(text));
    return baud;
}

bool parseOnOff(const QString &text, const QString &what)
{
    if (text == QLatin1String("on")) return true;
    if (text == QLatin1String("off")) return false;
    throw UsageError(cli_on_off().arg(what, text));
}

void expectArgs(const QStringList &args, int n, const QString &command)
{
    if (args.size() != n)
        throw UsageError(cli_arg_count().arg(command).arg(n).arg(args.size()));
}

QMap<QString, QString> parseOptions(const QStringList &args, const QStringList &known, const QString &command,
                                    QStringList *positional)
{
    QMap<QString, QString> v;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            if (positional) {
                positional->append(a);
                continue;
            }
            throw UsageError(cli_unexpected_arg().arg(command, a));
        }
        QString value;
        const int eq = a.indexOf(QLatin1Char('='));
        if (eq > 0) {
            value = a.mid(eq + 1);
            a = a.left(eq);
        } else if (known.contains(a)) {
            if (i + 1 >= args.size()) throw UsageError(QCoreApplication::translate("cli", "%1: после %2 нужно значение").arg(command, a));
            value = args[++i];
        }
        if (!known.contains(a) || v.contains(a)) throw UsageError(cli_unexpected_arg().arg(command, args[i]));
        v.insert(a, value);
    }
    return v;
}

// ---------------------------------------------------------------- the command line

QString devicePath(const QString &port)
{
    return port.contains(QLatin1Char('/')) ? port : QStringLiteral("/dev/") + port;
}

namespace {

QString takeValue(const QStringList &args, int &i, const QString &name)
{
    const QString a = args[i];
    if (a.startsWith(name + QLatin1Char('='))) return a.mid(name.size() + 1);
    if (i + 1 >= args.size()) throw UsageError(cli_needs_value().arg(name));
    return args[++i];
}

bool matchesOption(const QString &a, const QString &name)
{
    return a == name || a.startsWith(name + QLatin1Char('='));
}

// Takes the global options wherever they stand; the rest is the command and its arguments.
// `others` gets every argument but the --port options and their values.
QStringList parseGlobals(const QStringList &args, GlobalOptions &opt, bool &help, bool &version, QStringList &others)
{
    QStringList rest;
    QStringList devices;  // the ports given, each as the device it reaches
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (matchesOption(a, QStringLiteral("--port"))) {
            const QString port = takeValue(args, i, QStringLiteral("--port"));
            if (port.isEmpty()) throw UsageError(cli_needs_value().arg(QStringLiteral("--port")));
            if (IsNetworkPort(port) && !NetAddressError(port).isEmpty()) throw UsageError(NetAddressError(port), false);
            // Two workers on one port would disturb each other's exchanges, whatever
            // names (a link, a device name, the device path) the port is given by.
            const QString device = QFileInfo(devicePath(port)).canonicalFilePath();
            const QString key = device.isEmpty() ? devicePath(port) : device;
            if (devices.contains(key)) throw UsageError(cli_port_twice().arg(port));
            devices << key;
            opt.ports << port;
            if (opt.port.isEmpty()) opt.port = port;
            continue;
        }
        others << a;
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            help = true;
        } else if (matchesOption(a, QStringLiteral("--baud"))) {
            opt.baud = parseBaud(takeValue(args, i, QStringLiteral("--baud")));
            if (!a.contains(QLatin1Char('='))) others << args[i];
        } else if (matchesOption(a, QStringLiteral("--address"))) {
            opt.address = int(parseNumber(takeValue(args, i, QStringLiteral("--address")), QStringLiteral("--address"), 0, 255));
            if (!a.contains(QLatin1Char('='))) others << args[i];
        } else if (matchesOption(a, QStringLiteral("--retries"))) {
            opt.retries = int(parseNumber(takeValue(args, i, QStringLiteral("--retries")), QStringLiteral("--retries"), 0, 10));
            if (!a.contains(QLatin1Char('='))) others << args[i];
        } else if (matchesOption(a, QStringLiteral("--echo"))) {
            const QString v = takeValue(args, i, QStringLiteral("--echo"));
            if (v != QLatin1String("on") && v != QLatin1String("off") && v != QLatin1String("auto"))
                throw UsageError(cli_expected_one_of().arg(QStringLiteral("--echo"), QStringLiteral("on|off|auto"), v));
            opt.echo = v;
            if (!a.contains(QLatin1Char('='))) others << args[i];
        } else if (matchesOption(a, QStringLiteral("--records"))) {
            opt.records = takeValue(args, i, QStringLiteral("--records"));
            if (!a.contains(QLatin1Char('='))) others << args[i];
        } else if (a == QLatin1String("--rs485")) {
            opt.rs485 = true;
        } else if (a == QLatin1String("--json")) {
            opt.json = true;
        } else if (a == QLatin1String("--log")) {
            opt.log = true;
        } else if (a == QLatin1String("--version")) {
            version = true;
        } else {
            rest << a;
        }
    }
    return rest;
}

}  // namespace

void ParseCommandLine(const QStringList &args, CommandLine &cl)
{
    const QStringList rest = parseGlobals(args, cl.opt, cl.help, cl.version, cl.argsWithoutPorts);

    // The table after the options: a command may check its arguments against them.
    addReadCommands(cl.table);
    addWriteCommands(cl.table, cl.opt);
    addTarirCommands(cl.table);
    addJournalCommands(cl.table);
    addFirmwareCommands(cl.table);
    addSearchCommands(cl.table);
    addProfileCommands(cl.table);
    addTankCommands(cl.table);
    addTableCommands(cl.table);
    addHistoryCommands(cl.table);
    if (cl.help || cl.version) return;

    if (rest.isEmpty()) throw UsageError(cli_no_command());
    // An option the tool does not know, before the command or among its arguments (the
    // options of the commands: --out, --watch, --range, and those of profile-save).
    // A command's synopsis names its options too ("--portion L"): those are its own.
    static const QRegularExpression commandOption(QStringLiteral("^--(out|watch|range|with-calibration|with-speed|dac|use-table)(=.*)?$"));
    for (const CommandDef &d : cl.table)
        if (d.name == rest.first()) cl.def = &d;
    const auto ownOption = [&](const QString &a) {
        if (commandOption.match(a).hasMatch()) return true;
        if (!cl.def) return false;
        const QString name = a.section(QLatin1Char('='), 0, 0);
        static const QRegularExpression word(QStringLiteral("--[a-z][a-z0-9-]*"));
        for (auto it = word.globalMatch(cl.def->synopsis); it.hasNext();)
            if (it.next().captured() == name) return true;
        return false;
    };
    // A negative number ("--tilt -20") is a value, not an option.
    static const QRegularExpression negative(QStringLiteral("^-[0-9.,]"));
    for (int i = 0; i < rest.size(); ++i) {
        const bool taken = i > 0 && (ownOption(rest[i]) || negative.match(rest[i]).hasMatch());
        if (rest[i].startsWith(QLatin1Char('-')) && rest[i].size() > 1 && !taken)
            throw UsageError(cli_unknown_option().arg(rest[i]));
    }
    if (!cl.def) throw UsageError(cli_unknown_command().arg(rest.first()));
    if (cl.opt.port.isEmpty() && !cl.def->offline) throw UsageError(cli_port_required());
    cl.run = cl.def->prepare(rest.mid(1));
    // Checked before any secret is read and before the port opens: nothing is sent.
    if (cl.def->changesSensor && cl.opt.address == 255) throw UsageError(cli_address_needed().arg(cl.def->name), false, ErrCode::AddressNeeded);
    if (cl.opt.ports.size() > 1 && !cl.def->offline) {
        // Several ports: one worker per port, their output gathered. A watch never
        // ends to be gathered, and one --out FILE would be written by every worker.
        const QStringList commandArgs = rest.mid(1);
        for (const QString &a : commandArgs) {
            if (a == QLatin1String("--watch") && cl.def->synopsis.contains(a)) throw UsageError(cli_ports_watch().arg(cl.def->name), false);
            if (matchesOption(a, QStringLiteral("--out")) && cl.def->synopsis.contains(QLatin1String("--out"))) throw UsageError(cli_ports_out().arg(cl.def->name), false);
        }
        // A profile saved from every port needs a file of its own for each.
        if (cl.def->name == QLatin1String("profile-save")) {
            bool patterned = false;
            for (const QString &a : commandArgs)
                patterned = patterned || a.contains(QLatin1String("{serial}")) || a.contains(QLatin1String("{port}"));
            if (!patterned) throw UsageError(cli_ports_one_file().arg(cl.def->name), false);
        }
    }
}

// ---------------------------------------------------------------- interruption

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_signal = 0;
int g_wakePipe[2] = {-1, -1};

extern "C" void onInterrupt(int sig)
{
    g_interrupted = 1;
    g_signal = sig;
    if (g_wakePipe[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_wakePipe[1], &c, 1);
    }
}

}  // namespace

void InstallInterruptHandlers()
{
    if (g_wakePipe[0] < 0 && ::pipe(g_wakePipe) != 0) g_wakePipe[0] = g_wakePipe[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool Interrupted() { return g_interrupted != 0; }

int InterruptSignal() { return int(g_signal); }

int InterruptWakeFd() { return g_wakePipe[0]; }

void InterruptibleWait(int ms)
{
    if (Interrupted() || ms <= 0) return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::unique_ptr<QSocketNotifier> wake;
    if (g_wakePipe[0] >= 0) {
        wake = std::make_unique<QSocketNotifier>(g_wakePipe[0], QSocketNotifier::Read);
        QObject::connect(wake.get(), &QSocketNotifier::activated, &loop, [&] {
            char buf[16];
            [[maybe_unused]] const ssize_t n = ::read(g_wakePipe[0], buf, sizeof buf);
            if (Interrupted()) loop.quit();
        });
    }
    timer.start(ms);
    if (!Interrupted()) loop.exec();
}
