/*
 * Parses the argument list into a CommandLine and holds the usage text. The parser walks the
 * arguments once, stops at the first fault or at a version or help request, and then checks the
 * rules that span several options. A fault is neither thrown nor printed but left in the error
 * field, so a caller has to test that field before it uses the others, which may be partly filled
 * by then.
 */
#include "command_line.h"

#include "net_line.h"

CommandLine ParseCommandLine(const QStringList &args)
{
    CommandLine cl;
    // Index 0 is the program's own name.
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument as the option's value and steps i past it. The text is not
        // inspected, so in "--connect --version" the second word becomes the port path.
        auto value = [&](QString *out) {
            if (i + 1 >= args.size()) {
                cl.error = a + QStringLiteral(" needs a value");
                return false;
            }
            *out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--port")) {
            if (!value(&v)) break;
            cl.ports << v;
        } else if (a.startsWith(QLatin1String("--port="))) {
            cl.ports << a.mid(7);
        } else if (a == QLatin1String("--connect")) {
            if (!value(&cl.connectPort)) break;
        } else if (a == QLatin1String("--data-log")) {
            if (!value(&cl.dataLog)) break;
        } else if (a == QLatin1String("--tick-ms")) {
            if (!value(&v)) break;
            bool ok = false;
            cl.tickMs = v.toInt(&ok);
            // toInt gives 0 for text that is not a number, hence the separate ok. The lower bound
            // also keeps an accepted value apart from 0, which stands for the default period.
            if (!ok || cl.tickMs < 10 || cl.tickMs > 60000) {
                cl.error = QStringLiteral("--tick-ms needs a number of milliseconds from 10 to 60000");
                break;
            }
        } else if (a == QLatin1String("--report-shown")) {
            cl.reportShown = true;
        } else if (a == QLatin1String("--version")) {
            cl.version = true;
            break;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            cl.help = true;
            break;
        } else if (a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1String("-platform"))
                   && !a.startsWith(QLatin1String("-style"))) {
            // main parses the raw argv before QApplication has taken out its own options, so
            // -platform and -style have to pass here. Their separate values, like other words
            // without a dash, match no branch and are ignored.
            cl.error = QStringLiteral("unknown option ") + a;
            break;
        }
    }
    // Only the first bad port is reported, because a set error switches off the checks that follow
    // it.
    for (const QString &p : std::as_const(cl.ports))
        if (cl.error.isEmpty() && IsNetworkPort(p) && ParseNetAddress(p).kind == TNetAddress::Kind::None)
            cl.error = QStringLiteral("--port %1: a network port is tcp://HOST:PORT or rfc2217://HOST:PORT").arg(p);
    if (cl.error.isEmpty() && !cl.version && !cl.help && !cl.dataLog.isEmpty() && cl.connectPort.isEmpty())
        cl.error = QStringLiteral("--data-log needs --connect");
    return cl;
}

QString CommandLineUsage()
{
    return QStringLiteral(
        "Usage: fls-configurator [--port PATH]... [--connect PATH [--data-log FILE]] [--tick-ms MS]\n"
        "                       [--report-shown]\n"
        "The desktop configurator of capacitive fuel level sensors: finds a sensor on a serial\n"
        "port or an RS-485 bus, shows its live level, sets it up and calibrates it.\n"
        "\n"
        "Options:\n"
        "  --port PATH       add PATH to the port list of the device search (repeatable); for\n"
        "                    pseudo-terminals, virtual and bridged ports the system does not list;\n"
        "                    or a serial server: tcp://HOST:PORT (raw TCP, its speed set on the\n"
        "                    server) or rfc2217://HOST:PORT (RFC 2217); nothing is encrypted\n"
        "  --connect PATH    after start, search PATH by broadcast and select the first sensor\n"
        "                    found; prints \"connected\" or \"not connected\"\n"
        "  --data-log FILE   once connected, log the sensor's readings to FILE (the data log\n"
        "                    of \"Служебно\", chosen and ticked as a user would)\n"
        "  --tick-ms MS      poll and log every MS milliseconds instead of every second\n"
        "  --report-shown    print \"shown <ms>\" once the main window has been painted\n"
        "  -h, --help        print this help and exit\n"
        "  --version         print the version and exit\n"
        "\n"
        "Form.ini (window place, language) and fls.ini (settings) are kept in the folder the\n"
        "program is started from.\n");
}
