// fls-sim: a bus of simulated fuel level sensors on a pseudo-terminal.
//
//   fls-sim --config bus.json | --demo [--link PATH] [--dump-state FILE]
//           [--frame-log FILE] [--delivery MODE] [--usb-latency MS] [--usb-burst N]
//           [--split-gap MS] [--split-seed N] [--pace] [--echo] [--quiet] [--exit-on-eof]
//   fls-sim --version | --help
//
// The first line on stdout is the path of the terminal to open. After that
// stdout carries only the answers of the control channel (stdin).

#include "control_channel.h"
#include "pty_server.h"
#include "sensor_bus.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QJsonDocument>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace flssim;

namespace {

// Carries signals into the main loop: onSignal() writes to end 1 and poll() in main() waits on end
// 0.
int g_signalPipe[2] = {-1, -1};

// Does nothing but write(), which is allowed in a signal handler, and leaves the real work to the
// main loop. errno is restored because the handler may run between a failed call and the code that
// inspects its errno.
void onSignal(int sig)
{
    const int saved = errno;
    const char c = char(sig);
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
    errno = saved;
}

// The numeric settings stay text here, and an empty string means that the option was not given.
// applyLineOptions() hands the others to the bus, which does the checking.
struct Options {
    QString config;
    QString link;
    QString dumpState;
    QString frameLog;
    // The line's behaviour, over the configuration's (checked by the bus).
    QString delivery;
    QString usbLatency;
    QString usbBurst;
    QString splitGap;
    QString splitSeed;
    bool pace = false;
    bool echo = false;
    bool quiet = false;
    bool exitOnEof = false;
};

void synopsis(FILE *to)
{
    std::fputs("Usage: fls-sim --config bus.json [OPTION]...\n"
               "  or:  fls-sim --demo [OPTION]...\n",
               to);
}

const char kAbout[] = "Serves simulated fuel level sensors on a pseudo-terminal; prints its path first.\n"
                      "Control commands on stdin, one per line (\"help\" lists them).\n";

// After a command line it does not take.
void usage(FILE *to)
{
    // Goes to the stream the caller names; main() passes stderr, since stdout is reserved for the
    // terminal path and the control answers.
    synopsis(to);
    std::fputs("Options: [--link PATH] [--dump-state FILE] [--frame-log FILE] [--delivery MODE]\n"
               "         [--usb-latency MS] [--usb-burst N] [--split-gap MS] [--split-seed N] [--pace]\n"
               "         [--echo] [--quiet] [--exit-on-eof]; --help lists them.\n",
               to);
    std::fputs(kAbout, to);
}

// The whole help (--help): the usage and every option.
void help()
{
    synopsis(stdout);
    std::fputs(kAbout, stdout);
    std::fputs("\n"
               "Options:\n"
               "  --config FILE      the bus configuration (JSON): the sensors, their addresses,\n"
               "                     speeds, passwords and level scripts\n"
               "  --demo             the demo bus: demo-bus.json in share/fls-configurator beside\n"
               "                     the program's folder (/usr/share/fls-configurator/demo-bus.json\n"
               "                     when installed), else the one of the source tree\n"
               "  --link PATH        also make the symbolic link PATH to the terminal (removed at exit)\n"
               "  --dump-state FILE  at exit write the state of every sensor to FILE as JSON\n"
               "  --frame-log FILE   append one line per request and per answer to FILE\n"
               "  --delivery MODE    how the answers reach the PC (over the configuration's):\n"
               "                       whole  in one write after the latency (the default)\n"
               "                       paced  byte by byte at the wire rate\n"
               "                       usb    as a USB serial adapter passes them on: at the\n"
               "                              ticks of its latency timer or in full bursts\n"
               "                       split  cut in two at a random place, with a gap between\n"
               "  --usb-latency MS   the adapter's latency timer period for usb (default 16)\n"
               "  --usb-burst N      bytes the adapter passes on at once for usb (default 62)\n"
               "  --split-gap MS     the gap between the pieces for split (default 30)\n"
               "  --split-seed N     where split cuts the answers, reproducibly (default 1)\n"
               "  --pace             the same as --delivery paced\n"
               "  --echo             send every byte the PC writes straight back to it, as a\n"
               "                     2-wire line without echo suppression does\n"
               "  --quiet            no informational lines on stderr\n"
               "  --exit-on-eof      exit when stdin reaches end of file\n"
               "  -h, --help         print this help and exit\n"
               "  --version          print the version and exit\n"
               "\n"
               "The simulator runs until SIGTERM, SIGINT or SIGHUP, the control command \"quit\",\n"
               "or the end of stdin with --exit-on-eof. Exit status: 0 normal end, 1 run-time\n"
               "error (terminal, link, dump), 2 bad command line or configuration.\n",
               stdout);
}

// The demo bus: installed beside the program's folder (bin/../share/fls-configurator),
// else the source tree's (a build tree). Empty when neither exists.
QString demoBusPath()
{
    char exe[4096];
    // Asks the kernel for the program's real path, which does not depend on the working directory
    // or on how argv[0] was typed. readlink() adds no terminating zero, so the length n is used
    // below.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    QStringList candidates;
    if (n > 0) {
        QString dir = QString::fromLocal8Bit(exe, int(n));
        // Cuts off the file name: /usr/bin/fls-sim leaves /usr/bin, and the candidate becomes
        // /usr/bin/../share/fls-configurator/demo-bus.json.
        dir.truncate(dir.lastIndexOf(QLatin1Char('/')));
        candidates << dir + QStringLiteral("/../share/fls-configurator/demo-bus.json");
    }
    candidates << QStringLiteral(FLS_SIM_SOURCE_DEMO_BUS);
    // The first candidate that exists wins, so an installed file goes before the source tree's.
    // The canonical path has the ".." resolved.
    for (const QString &c : candidates)
        if (QFile::exists(c))
            return QFileInfo(c).canonicalFilePath();
    return QString();
}

// Reads the arguments from left to right, and a later option overwrites an earlier one. Since
// --demo and --config fill the same field, the last of them decides. On false the message has
// already been printed.
bool parseArgs(int argc, char **argv, Options *o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures the loop index by reference, so taking a value also moves the loop past it. The
        // next argument is taken whatever it looks like, even if it starts with a dash.
        auto value = [&](QString *field) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fls-sim: %s needs a value\n", a.c_str());
                return false;
            }
            *field = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        // The line options need a value that is not empty (empty stands for not given).
        auto lineValue = [&](QString *field) {
            // Tests for emptiness after value() has succeeded, so `--delivery ""` is reported and
            // not silently treated as an option that was left out.
            if (!value(field))
                return false;
            if (field->isEmpty()) {
                std::fprintf(stderr, "fls-sim: %s needs a value\n", a.c_str());
                return false;
            }
            return true;
        };
        if (a == "--config") {
            if (!value(&o->config))
                return false;
        } else if (a == "--link") {
            if (!value(&o->link))
                return false;
        } else if (a == "--dump-state") {
            if (!value(&o->dumpState))
                return false;
        } else if (a == "--frame-log") {
            if (!value(&o->frameLog))
                return false;
        } else if (a == "--delivery") {
            if (!lineValue(&o->delivery))
                return false;
        } else if (a == "--usb-latency") {
            if (!lineValue(&o->usbLatency))
                return false;
        } else if (a == "--usb-burst") {
            if (!lineValue(&o->usbBurst))
                return false;
        } else if (a == "--split-gap") {
            if (!lineValue(&o->splitGap))
                return false;
        } else if (a == "--split-seed") {
            if (!lineValue(&o->splitSeed))
                return false;
        } else if (a == "--pace") {
            o->pace = true;
        } else if (a == "--echo") {
            o->echo = true;
        } else if (a == "--quiet") {
            o->quiet = true;
        } else if (a == "--exit-on-eof") {
            o->exitOnEof = true;
        } else if (a == "--demo") {
            // Resolved to a path at once, so from here on the demo bus is loaded like any other
            // configuration.
            o->config = demoBusPath();
            if (o->config.isEmpty()) {
                std::fputs("fls-sim: --demo: demo-bus.json is neither installed nor in the source tree\n", stderr);
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            // Leaves the program during parsing, so --help works without --config, and arguments
            // to the right of it are not looked at.
            help();
            std::exit(0);
        } else if (a == "--version") {
            std::printf("fls-sim %s\n", FLS_VERSION);
            std::exit(0);
        } else {
            std::fprintf(stderr, "fls-sim: unknown argument %s\n", a.c_str());
            return false;
        }
    }
    // Checked after the loop, because the option may stand anywhere on the command line.
    if (o->config.isEmpty()) {
        std::fputs("fls-sim: --config or --demo is required\n", stderr);
        return false;
    }
    return true;
}

bool loadConfig(const QString &path, SensorBus *bus, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    // The file must hold an object at the top; a valid JSON array is refused too.
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("%1: not a JSON object (%2 at offset %3)").arg(path, pe.errorString()).arg(pe.offset);
        return false;
    }
    // Puts the file name in front of the bus's own message, which is read before it is
    // overwritten.
    if (!bus->load(doc.object(), error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// The line options over the configuration's settings; the message names the option at fault.
bool applyLineOptions(const Options &o, SensorBus *bus)
{
    // Giving both options is fine when they agree. The comparison is exact, so only the spelling
    // "paced" counts as agreement.
    if (o.pace && !o.delivery.isEmpty() && o.delivery != "paced") {
        std::fprintf(stderr, "fls-sim: --pace contradicts --delivery %s\n", qPrintable(o.delivery));
        return false;
    }
    // Pairs each option with its configuration key, so that the command line goes through the same
    // bus call one key at a time. That is what lets the message name the single option at fault.
    const struct {
        const char *option;
        const char *key;
        QString value;
    } given[] = {{"--delivery", "delivery", o.delivery},      {"--usb-latency", "usb_latency_ms", o.usbLatency},
                 {"--usb-burst", "usb_burst", o.usbBurst},     {"--split-gap", "split_gap_ms", o.splitGap},
                 {"--split-seed", "split_seed", o.splitSeed}};
    QString error;
    for (const auto &g : given) {
        if (!g.value.isEmpty() && !bus->applyLineKeys(QJsonObject{{g.key, g.value}}, &error)) {
            std::fprintf(stderr, "fls-sim: %s %s: %s\n", g.option, qPrintable(g.value), qPrintable(error));
            return false;
        }
    }
    // Both switches only turn something on: leaving out --pace or --echo keeps what the
    // configuration says.
    if (o.pace)
        bus->applyLineKeys(QJsonObject{{"pace", true}}, &error);
    if (o.echo)
        bus->setEcho(true);
    return true;
}

// Points `link` at `target`; an existing symlink is replaced, anything else is left alone.
bool makeLink(const QString &link, const QString &target, QString *error)
{
    const QByteArray l = link.toLocal8Bit();
    struct stat st;
    // lstat() looks at the link itself and not at its target, so a link left dangling by an
    // earlier run is still found and replaced.
    if (lstat(l.constData(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            *error = link + " exists and is not a symbolic link";
            return false;
        }
        ::unlink(l.constData());
    }
    if (::symlink(target.toLocal8Bit().constData(), l.constData()) != 0) {
        *error = QStringLiteral("cannot create the link %1: %2").arg(link, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// Removes the link only while it still points at this run's terminal. If another process has since
// pointed it elsewhere, it stays.
void removeLinkIfOurs(const QString &link, const QString &target)
{
    const QByteArray l = link.toLocal8Bit();
    char buf[512];
    // The text is not terminated, so it is compared by its length n. A result of -1, for a missing
    // path or something that is no link, removes nothing.
    const ssize_t n = readlink(l.constData(), buf, sizeof buf - 1);
    if (n > 0 && QString::fromLocal8Bit(buf, int(n)) == target)
        ::unlink(l.constData());
}

bool writeDump(const QString &path, const SensorBus &bus, const PtyServer &server, QString *error)
{
    QJsonObject o = bus.toJson();
    // The server's counters are added to the bus's JSON under "stats", so one file holds both.
    const ServerStats s = server.stats();
    o["stats"] = QJsonObject{
        {"frames", double(s.frames)},         {"answers", double(s.answers)},
        {"ignored", double(s.ignored)},       {"bad_crc", double(s.badCrc)},
        {"garbage_bytes", double(s.garbageBytes)}, {"collisions", double(s.collisions)},
    };
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves an older dump intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(o).toJson(QJsonDocument::Indented)) < 0 || !f.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

} // namespace

// Sets up in a fixed order: options and configuration, signal handling, terminal, link, and only
// then the path line that tells a waiting program it may connect. The loop then serves stdin until
// a signal, `quit`, an error of poll() or, with --exit-on-eof, the end of input. Cleanup runs
// after the loop, so what ends the simulator has to leave the loop and not the process.
int main(int argc, char **argv)
{
    Options opt;
    if (!parseArgs(argc, argv, &opt)) {
        usage(stderr);
        return 2;
    }

    SensorBus bus;
    QString error;
    if (!loadConfig(opt.config, &bus, &error)) {
        std::fprintf(stderr, "fls-sim: %s\n", qPrintable(error));
        return 2;
    }
    // The message is already out; the bus has to be loaded first, because these options override
    // its settings.
    if (!applyLineOptions(opt, &bus))
        return 2;

    // Has to exist before the handlers are installed, as they write to it. O_NONBLOCK keeps a
    // handler from hanging on a full pipe, and O_CLOEXEC keeps the pipe out of executed programs.
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("fls-sim: pipe");
        return 1;
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // Restarts interrupted reads and writes. poll() is not restarted by this flag, hence the EINTR
    // test in the loop.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // With the signal ignored, writing to a closed stdout is an error return and does not kill the
    // process, so the link is still removed at the end.
    std::signal(SIGPIPE, SIG_IGN);

    // The name the terminal's lock file gives (programs refused by it show it).
    QCoreApplication::setApplicationName(QStringLiteral("fls-sim"));
    PtyServer server(bus);
    // With a link, programs open the link: the terminal's own name is held as a port
    // in use, so that one still reopening a vanished terminal of that number is refused.
    server.setLockTerminal(!opt.link.isEmpty());
    // Each step runs only if the one before it succeeded, and `error` holds the message of the one
    // that failed. The frame log is opened before start(), so it is ready when serving begins.
    if (!server.open(&error)
        || (!opt.frameLog.isEmpty() && !server.openFrameLog(opt.frameLog, &error))
        || !server.start(&error)) {
        std::fprintf(stderr, "fls-sim: %s\n", qPrintable(error));
        return 1;
    }
    // The link exists by the time the path line can be read.
    const QString path = server.slavePath();
    // The server is already started at this point, so it is stopped before leaving.
    if (!opt.link.isEmpty() && !makeLink(opt.link, path, &error)) {
        std::fprintf(stderr, "fls-sim: %s\n", qPrintable(error));
        server.stop();
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    // stdout is fully buffered when it is a pipe; without the flush a program waiting for the path
    // would not get it.
    std::fflush(stdout);
    if (!opt.quiet)
        std::fprintf(stderr, "fls-sim: %d sensor(s) on %s%s\n", bus.sensorCount(), qPrintable(path),
                     opt.link.isEmpty() ? "" : qPrintable(" (link " + opt.link + ")"));

    ControlChannel control(bus, &server);
    bool stdinOpen = true;
    // Keeps the bytes of a line whose newline has not arrived yet, from one read to the next.
    std::string pending;
    int exitCode = 0;
    for (bool running = true; running;) {
        // poll() skips a negative descriptor. Once stdin has ended, -1 keeps its hang-up from
        // waking the loop again and again, while signals still get through.
        pollfd fds[2] = {{g_signalPipe[0], POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}};
        // A signal that interrupts poll() has also written its byte to the pipe, so the next round
        // finds it there.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("fls-sim: poll");
            exitCode = 1;
            break;
        }
        // Looked at before stdin, so a signal wins over commands that are waiting. The exit status
        // stays 0, since this is a normal end.
        if (fds[0].revents & POLLIN) {
            char sig = 0;
            [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], &sig, 1);
            if (!opt.quiet)
                std::fprintf(stderr, "fls-sim: signal %d, stopping\n", int(sig));
            break;
        }
        // When the writer closes a pipe, poll() may report POLLHUP without POLLIN; read() is still
        // needed to see the end of file.
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[4096];
            const ssize_t n = ::read(0, buf, sizeof buf);
            if (n <= 0) {
                if (n < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                // End of input or a read error stops only the control channel. Without
                // --exit-on-eof the terminal is served on until a signal arrives.
                stdinOpen = false;
                if (opt.exitOnEof)
                    running = false;
                continue;
            }
            pending.append(buf, size_t(n));
            size_t nl;
            // One read may bring several lines or part of one: "dump\nsta" runs dump and leaves
            // "sta" for later. Testing `running` here makes `quit` drop the lines that follow it.
            while (running && (nl = pending.find('\n')) != std::string::npos) {
                const QString line = QString::fromUtf8(pending.data(), int(nl));
                pending.erase(0, nl + 1);
                // Blank lines and lines starting with # get no answer line, so whoever pairs
                // answers with commands must not count them.
                if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
                    continue;
                bool quit = false;
                const QString reply = control.execute(line, &quit);
                std::printf("%s\n", reply.toUtf8().constData());
                // Flushed per answer, because the other side may wait for this one before it sends
                // the next command.
                std::fflush(stdout);
                if (quit)
                    running = false;
            }
        }
    }

    // The link goes before the terminal does: once the terminal is closed its number is
    // free for the next one opened on this machine, and a program still opening the
    // link must not reach that stranger's terminal.
    if (!opt.link.isEmpty())
        removeLinkIfOurs(opt.link, path);
    server.stop();
    // A failed dump changes only the exit status; the link and the server have been dealt with by
    // then.
    if (!opt.dumpState.isEmpty() && !writeDump(opt.dumpState, bus, server, &error)) {
        std::fprintf(stderr, "fls-sim: %s\n", qPrintable(error));
        exitCode = 1;
    }
    return exitCode;
}
