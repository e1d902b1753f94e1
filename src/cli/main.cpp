// fls-cli: the command-line companion of the configurator. One sensor operation per
// run; human-readable output or one JSON object per result; exit code 0 only when
// the sensor answered and accepted.
#include "cli_command.h"
#include "cli_host.h"
#include "cli_secrets.h"
#include "cli_texts.h"
#include "uresstr.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "device_search.h"
#include "fls_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

const char *const kUsageLine =
    "Usage: fls-cli --port PATH [--baud 9600|19200|38400|57600|115200] [--address 0..255] [--json] [--log] "
    "COMMAND [ARGS]";

void printHelp(const std::vector<CommandDef> &table)
{
    QStringList out;
    out << QString::fromLatin1(kUsageLine) << QString()
        << QStringLiteral("Options:")
        << QStringLiteral("  --port PATH     serial port: a device path such as /dev/ttyUSB0, or a pseudo-terminal")
        << QStringLiteral("  --baud BAUD     line speed, one of 9600 19200 38400 57600 115200 (default 19200)")
        << QStringLiteral("  --address N     network address of the sensor, 0..255 (default 255: any sensor; reads only)")
        << QStringLiteral("  --json          print one compact JSON object per result, one per line")
        << QStringLiteral("  --log           print the serial link's debug lines on stderr")
        << QStringLiteral("  -h, --help      show this help") << QString() << QStringLiteral("Commands:");
    for (const CommandDef &d : table) {
        const QString head = d.synopsis.isEmpty() ? d.name : d.name + QLatin1Char(' ') + d.synopsis;
        QStringList marks;
        if (d.changesSensor) marks << QStringLiteral("A");
        if (d.needs & needSettingsPassword) marks << QStringLiteral("P");
        const QString mark = marks.isEmpty() ? QString() : QStringLiteral(" [") + marks.join(QLatin1Char(',')) + QLatin1Char(']');
        out << QStringLiteral("  %1 %2").arg(head, -30).arg(d.summary + mark);
    }
    out << QString()
        << QStringLiteral("[A] the command changes the sensor and needs --address 0..254: address 255 would reach")
        << QStringLiteral("every sensor on the line (fls-cli search lists them). [P] it needs the settings password.")
        << QString()
        << QStringLiteral("Passwords are never taken from the command line: the settings password comes from")
        << QStringLiteral("FLS_PASSWORD, the new one of change-password from FLS_NEW_PASSWORD, the master password")
        << QStringLiteral("from FLS_MASTER_PASSWORD. When one is unset and stdin is a terminal, it is asked for")
        << QStringLiteral("without echo.") << QString()
        << QStringLiteral("Exit status: 0 the sensor answered and accepted; 1 no answer, a bad answer, a refusal")
        << QStringLiteral("or a port that cannot be opened (message on stderr); 2 usage error, nothing sent.");
    for (const QString &l : out) PrintOut(l);
}

QString checkedPassword(const char *env, const QString &prompt, const QString &confirm = QString())
{
    const QString pwd = ObtainSecret(env, prompt, confirm);
    // The sensor takes exactly four bytes of the text.
    if (pwd.toUtf8().size() != 4)
        throw UsageError(msg_dutcmd_pwd_4() + QStringLiteral(" (%1)").arg(QString::fromLatin1(env)), false);
    return pwd;
}

Secrets obtainSecrets(unsigned needs)
{
    Secrets s;
    if (needs & needSettingsPassword) s.settings = checkedPassword("FLS_PASSWORD", cli_prompt_pwd());
    if (needs & needNewPassword)
        s.fresh = checkedPassword("FLS_NEW_PASSWORD", cli_prompt_new(), cli_prompt_confirm());
    if (needs & needMasterPassword) {
        s.master = checkedPassword("FLS_MASTER_PASSWORD", cli_prompt_master());
        static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
        if (!digits.match(s.master).hasMatch())
            throw UsageError(cli_pwd_digits() + QStringLiteral(" (FLS_MASTER_PASSWORD)"), false);
    }
    return s;
}

// A port name without a slash is a device name under /dev, as the serial layer takes it.
QString devicePath(const QString &port)
{
    return port.contains(QLatin1Char('/')) ? port : QStringLiteral("/dev/") + port;
}

// A clear message for a path that is missing or not a character device.
bool checkPortPath(const QString &port)
{
    struct stat st {};
    const QByteArray path = devicePath(port).toLocal8Bit();
    if (::stat(path.constData(), &st) != 0) {
        PrintErr(cli_port_missing() + QStringLiteral(": ") + port);
        return false;
    }
    if (!S_ISCHR(st.st_mode)) {
        PrintErr(cli_port_not_serial() + QStringLiteral(": ") + port);
        return false;
    }
    return true;
}

// Lets the last reports of the serial worker arrive before the tool exits.
void drainEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fls-cli"));
    // The settings file "fls.ini": the restart code the reboot command sends.
    FlsSettings::load();

    CommandLine cl;
    const GlobalOptions &opt = cl.opt;
    Secrets secrets;
    try {
        ParseCommandLine(app.arguments().mid(1), cl);
        if (cl.help) {
            printHelp(cl.table);
            return exitOk;
        }
        secrets = obtainSecrets(cl.def->needs);
    } catch (const UsageError &e) {
        PrintErr(QStringLiteral("fls-cli: ") + e.text);
        if (e.syntax) PrintErr(QString::fromLatin1(kUsageLine));
        return exitUsage;
    }

    if (cl.def->offline) {
        CliHost host;
        CliContext ctx{opt, host, secrets};
        return cl.run(ctx);
    }
    if (!checkPortPath(opt.port)) return exitFailed;

    CliHost host;
    host.SetPassword(secrets.settings);
    TDUT dut;
    DUT = &dut;
    dut.GetPcId();
    dut.Host = &host;
    dut.PortName = opt.port;
    dut.Baud = opt.baud;
    dut.Address = quint8(opt.address);

    if (opt.log) QObject::connect(&TRS232::Instance(), &TRS232::LogLine, [](const QString &line) { PrintErr(line); });
    InstallInterruptHandlers();

    int code = exitFailed;
    if (OpenPort(opt.port, opt.baud) != 0) {
        PrintErr(PortOpenFailureText(opt.port, LastOpenError()));  // says why: no access, busy, missing
        drainEvents(50);
    } else {
        CliContext ctx{opt, host, secrets};
        code = cl.run(ctx);
        if (PortOpen) ClosePort();
        drainEvents(10);
    }
    DUT = nullptr;
    return code;
}
