// fls-cli: the command-line companion of the configurator. One sensor operation per
// run; human-readable output or one JSON object per result; exit code 0 only when
// the sensor answered and accepted. Several --port: one worker process per port
// (port_fanout.h).
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_secrets.h"
#include "cli_texts.h"
#include "port_fanout.h"
#include "uresstr.h"
#include "catalogue_dirs.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "device_search.h"
#include "net_line.h"
#include "fls_settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTranslator>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <memory>

// The built-in catalogue (lang/CMakeLists.txt); outside any namespace, as the
// resource's initialiser is declared.
static void InitCatalogueResource()
{
#ifdef FLS_HAVE_CATALOGUE
    // Resource data linked in from a static library is registered only once this macro has run;
    // before that, paths under ":/lang" find nothing. In a build without FLS_HAVE_CATALOGUE the
    // function is empty.
    Q_INIT_RESOURCE(fls_lang);
#endif
}

namespace {

// Keep this text plain ASCII: usageLine converts it with fromLatin1, so other characters would
// come out garbled.
const char *const kSynopsis =
    "fls-cli --port PATH [--port PATH]... [--baud 9600|19200|38400|57600|115200] [--address 0..255] [--retries 0..10] [--echo on|off|auto] [--rs485] [--json] [--log] "
    "COMMAND [ARGS]";

// "Usage:" in the language of the messages; the synopsis is the same in every language.
QString usageLine() { return QCoreApplication::translate("cli", "Использование:") + QLatin1Char(' ') + QString::fromLatin1(kSynopsis); }

// The lookup happens at run time, so a literal passed in must also be marked with
// QT_TRANSLATE_NOOP under the same "cli" context, or the translation tools will not collect it.
QString helpText(const char *text) { return QCoreApplication::translate("cli", text); }

// The help, in the language of the messages. A synopsis too long for its column puts
// the summary on a line of its own.
void printHelp(const std::vector<CommandDef> &table)
{
    // Width of the command column. A head of 29 characters is padded to 30 and its summary follows
    // on the same line; a head of 30 gets its own line, and the summary goes below, behind the
    // same padding, so all summaries line up.
    constexpr int kColumn = 30;
    QStringList out;
    out << usageLine() << QString() << QCoreApplication::translate("cli", "Параметры:")
        << QStringLiteral("  --port PATH     ") + QCoreApplication::translate("cli", "последовательный порт: путь устройства, например /dev/ttyUSB0, или псевдотерминал; можно повторить (см. ниже)")
        << QStringLiteral("                  ") + QCoreApplication::translate("cli", "или сервер порта: tcp://УЗЕЛ:ПОРТ (TCP как есть, скорость задается на сервере) или rfc2217://УЗЕЛ:ПОРТ (RFC 2217); без шифрования")
        << QStringLiteral("  --baud BAUD     ") + QCoreApplication::translate("cli", "скорость линии: 9600 19200 38400 57600 115200 (по умолчанию 19200)")
        << QStringLiteral("  --address N     ") + QCoreApplication::translate("cli", "сетевой адрес датчика, 0..255 (по умолчанию 255: любой датчик; только чтение)")
        << QStringLiteral("  --json          ") + QCoreApplication::translate("cli", "один компактный объект JSON на результат или ошибку, по одному в строке")
        << QStringLiteral("  --log           ") + QCoreApplication::translate("cli", "отладочные строки последовательной линии в stderr")
        << QStringLiteral("  --retries N     ") + QCoreApplication::translate("cli", "повторов чтения после потерянного или искаженного ответа (по умолчанию 2, 0 - без повторов)")
        << QStringLiteral("  --echo MODE     ") + QCoreApplication::translate("cli", "эхо адаптера RS-485: auto (распознать), on, off (по умолчанию auto)")
        << QStringLiteral("  --rs485         ") + QCoreApplication::translate("cli", "RS-485: направление переключает драйвер порта (задержки RTS - fls.ini [Port]); адаптер, который делает это сам, работает как прежде")
        << QStringLiteral("  -h, --help      ") + QCoreApplication::translate("cli", "эта справка")
        << QStringLiteral("  --version       ") + QCoreApplication::translate("cli", "версия программы")
        << QString() << QCoreApplication::translate("cli", "Команды:");
    for (const CommandDef &d : table) {
        const QString head = d.synopsis.isEmpty() ? d.name : d.name + QLatin1Char(' ') + d.synopsis;
        QStringList marks;
        if (d.changesSensor) marks << QStringLiteral("A");
        // needs is a bit mask. Only the settings password earns a mark; the new and master
        // passwords are explained in the paragraphs below. A command that changes the sensor and
        // needs the settings password ends in " [A,P]".
        if (d.needs & needSettingsPassword) marks << QStringLiteral("P");
        const QString mark = marks.isEmpty() ? QString() : QStringLiteral(" [") + marks.join(QLatin1Char(',')) + QLatin1Char(']');
        if (head.size() < kColumn) {
            out << QStringLiteral("  %1 %2").arg(head, -kColumn).arg(d.summary + mark);
        } else {
            out << QStringLiteral("  ") + head;
            out << QStringLiteral("  %1 %2").arg(QString(), -kColumn).arg(d.summary + mark);
        }
    }
    out << QString();
    // Each paragraph is translated whole and only then split at its line breaks, so a translation
    // may have a different number of lines than the source.
    for (const char *paragraph :
         {QT_TRANSLATE_NOOP("cli", "[A] команда изменяет датчик, ей нужен --address 0..254: адрес 255 приняли бы\n"
                                   "все датчики на линии (их показывает fls-cli search). [P] нужен пароль настроек."),
          QT_TRANSLATE_NOOP("cli", "Пароли никогда не берутся из командной строки: пароль настроек - из FLS_PASSWORD,\n"
                                   "новый пароль change-password - из FLS_NEW_PASSWORD, мастер-пароль - из\n"
                                   "FLS_MASTER_PASSWORD. Если переменная не задана, а stdin - терминал, пароль\n"
                                   "запрашивается без эха."),
          QT_TRANSLATE_NOOP("cli", "Несколько --port: команда выполняется на всех портах сразу, по процессу на порт.\n"
                                   "Результаты - в порядке портов, каждый под строкой \"== ПОРТ ==\" (с --json в каждом\n"
                                   "объекте \"port\"), сообщения - \"fls-cli: ПОРТ: ...\". Код выхода 0, только если\n"
                                   "успешно на всех портах. live --watch и --out FILE - только с одним портом."),
          QT_TRANSLATE_NOOP("cli", "Код выхода: 0 датчик ответил и принял; 1 нет ответа, ошибочный ответ, отказ или\n"
                                   "порт не открывается (сообщение в stderr; с --json и объект с \"ok\": false в stdout);\n"
                                   "2 ошибка командной строки, ничего не отправлено."),
          QT_TRANSLATE_NOOP("cli", "Язык сообщений и справки - русский, если LC_ALL, LC_MESSAGES или LANG (первая\n"
                                   "заданная) начинается с \"ru\", иначе английский.")})
        out << helpText(paragraph).split(QLatin1Char('\n')) << QString();
    // Drops the blank line added after the last paragraph, so the help does not end with an empty
    // line.
    out.removeLast();
    for (const QString &l : out) PrintOut(l);
}

// Fetches one password and checks its length in UTF-8 bytes, not characters: "1234" passes, and so
// do two Cyrillic letters of two bytes each, while four Cyrillic letters make eight bytes and are
// refused. The UsageError ends the run in main before a port is opened.
QString checkedPassword(const char *env, const QString &prompt, const QString &confirm = QString())
{
    const QString pwd = ObtainSecret(env, prompt, confirm);
    // The sensor takes exactly four bytes of the text.
    if (pwd.toUtf8().size() != 4)
        throw UsageError(msg_dutcmd_pwd_4() + QStringLiteral(" (%1)").arg(QString::fromLatin1(env)), false);
    return pwd;
}

// Asks only for the passwords whose bits are set in needs, always in the order settings, new,
// master. The bits are tested independently, so one command may need several; the fields not asked
// for keep their initial value.
Secrets obtainSecrets(unsigned needs)
{
    Secrets s;
    if (needs & needSettingsPassword) s.settings = checkedPassword("FLS_PASSWORD", cli_prompt_pwd());
    if (needs & needNewPassword)
        s.fresh = checkedPassword("FLS_NEW_PASSWORD", cli_prompt_new(), cli_prompt_confirm());
    if (needs & needMasterPassword) {
        s.master = checkedPassword("FLS_MASTER_PASSWORD", cli_prompt_master());
        static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
        // The length check has already passed here, so this rejects four-byte texts that are not
        // all digits, such as "12a4".
        if (!digits.match(s.master).hasMatch())
            throw UsageError(cli_pwd_digits() + QStringLiteral(" (FLS_MASTER_PASSWORD)"), false);
    }
    return s;
}

// A clear message for a path that is missing or not a character device.
bool checkPortPath(const QString &port, const QString &command)
{
    if (IsNetworkPort(port)) return true;  // a serial server: the connection tells
    struct stat st {};
    const QByteArray path = devicePath(port).toLocal8Bit();
    // stat follows symbolic links, so a link to a serial device is accepted, while a dangling one
    // is reported as missing.
    if (::stat(path.constData(), &st) != 0) {
        ReportFailure(ErrCode::PortMissing, cli_port_missing() + QStringLiteral(": ") + port, command);
        return false;
    }
    // Pseudo-terminals are character devices too and pass; a regular file or a directory is
    // refused before any attempt to open it.
    if (!S_ISCHR(st.st_mode)) {
        ReportFailure(ErrCode::PortError, cli_port_not_serial() + QStringLiteral(": ") + port, command);
        return false;
    }
    return true;
}

const char *openFailureCode(PortOpenError kind)
{
    // Every enumerator is listed and there is no default, so the compiler can warn when a new kind
    // is added. Kinds without a code of their own leave the switch and become PortError.
    switch (kind) {
    case PortOpenError::NotFound: return ErrCode::PortMissing;
    case PortOpenError::NoAccess: return ErrCode::PortDenied;
    case PortOpenError::Busy: return ErrCode::PortBusy;
    case PortOpenError::None:
    case PortOpenError::Other: break;
    }
    return ErrCode::PortError;
}

// Lets the last reports of the serial worker arrive before the tool exits.
void drainEvents(int ms)
{
    // main never calls exec(), so queued signals are delivered only while events are processed
    // explicitly. The loop runs for the full time even when the queue is empty, because the worker
    // may still be about to post.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The language of the messages and of the help: Russian, the program's own, under a
// Russian locale (CliRussian); else English from the configurator's catalogue, a
// catalogue in "lang" beside the program first, as the window loads it.
QTranslator *g_language = nullptr;
// Set once the catalogue has been read into the translator, so that switching back to English
// later installs it again without another search.
bool g_languageLoaded = false;

void installLanguage(QTranslator &tr)
{
    // Remembered even under a Russian locale, so that a later SetCliEnglish(true) has a translator
    // to work with. It points to a local of main and is valid only while main runs.
    g_language = &tr;
    if (CliRussian()) return;
    SetCliEnglish(true);
}

}  // namespace

// Switches the message language at run time. The source texts are Russian, so removing the
// translator is enough to return to them. Before installLanguage has run, the call does nothing.
void SetCliEnglish(bool english)
{
    if (!g_language) return;
    if (!english) {
        QCoreApplication::removeTranslator(g_language);
        return;
    }
    if (g_languageLoaded) {
        QCoreApplication::installTranslator(g_language);
        return;
    }
    QTranslator &tr = *g_language;
    InitCatalogueResource();
    // The first directory with a loadable fls_en wins and the built-in copy comes last, so a
    // catalogue on disk overrides it. If none loads, the messages stay Russian and the next call
    // searches again.
    const QStringList dirs = CatalogueDirs() << QStringLiteral(":/lang");
    for (const QString &dir : dirs)
        if (tr.load(QStringLiteral("fls_en"), dir)) {
            g_languageLoaded = true;
            QCoreApplication::installTranslator(&tr);
            return;
        }
}

int main(int argc, char **argv)
{
    // The certificate is painted with fonts: that command runs a GUI application on the
    // offscreen platform, which needs no display. Every other command stays a console
    // program.
    bool paints = false;
    // The raw arguments are scanned because the kind of application must be chosen before it is
    // constructed, while the real parsing needs the constructed object.
    for (int i = 1; i < argc; ++i) paints = paints || std::strcmp(argv[i], "session-certificate") == 0;
    if (paints) {
        // Must be set before QGuiApplication is constructed, since the platform plugin is picked
        // there.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a runtime folder the platform warns on stderr; a private one of ours.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // The user id in the name keeps users who share a temporary folder apart.
            const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/fls-cli-runtime-" + QByteArray::number(uint(getuid()));
            struct stat st {};
            // An existing folder is reused only if it is a real directory, owned by this user and
            // closed to everyone else: mode 0700 passes, 0755 leaves 0055 after the mask and
            // fails. lstat does not follow links, so a symbolic link under this name fails as
            // well. On failure the variable stays unset and the run continues.
            if ((mkdir(dir.constData(), 0700) == 0 || errno == EEXIST) && lstat(dir.constData(), &st) == 0
                && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0)
                qputenv("XDG_RUNTIME_DIR", dir);
        }
    }
    std::unique_ptr<QCoreApplication> application(paints ? new QGuiApplication(argc, argv)
                                                         : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("fls-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FLS_VERSION));
    // Declared after the application, so it is destroyed first, while the application it is
    // installed in still exists. The language is set before parsing because help and usage errors
    // are already translated.
    QTranslator language;
    installLanguage(language);
    // The settings file "fls.ini": the restart code the reboot command sends.
    FlsSettings::load();

    CommandLine cl;
    // A reference, not a copy: it shows the values that ParseCommandLine fills in below.
    const GlobalOptions &opt = cl.opt;
    Secrets secrets;
    try {
        ParseCommandLine(app.arguments().mid(1), cl);
        // Help and version return before any password is requested and before cl.def is used.
        if (cl.help) {
            printHelp(cl.table);
            return exitOk;
        }
        if (cl.version) {
            PrintOut(QStringLiteral("fls-cli ") + QCoreApplication::applicationVersion());
            return exitOk;
        }
        SetJsonFailures(opt.json);
        // Passwords are collected here, before the run is split by port, so RunOnPorts receives
        // them ready instead of each port having to ask.
        secrets = obtainSecrets(cl.def->needs);
    } catch (const UsageError &e) {
        // --json may stand after the fault that stopped the parsing.
        SetJsonFailures(cl.opt.json || app.arguments().mid(1).contains(QStringLiteral("--json")));
        // cl.def is still null when parsing stopped before a command was recognised. Password
        // errors carry syntax == false, so the usage line is not printed for them.
        ReportFailure(e.code, e.text, cl.def ? cl.def->name : QString());
        if (e.syntax) PrintErr(QStringLiteral("fls-cli: ") + usageLine());
        return exitUsage;
    }

    // An offline command skips this branch even with several ports and runs once below, without a
    // port check or a sensor object.
    if (cl.opt.ports.size() > 1 && !cl.def->offline) return RunOnPorts(cl, secrets);
    if (cl.def->offline) {
        CliContext ctx{opt, secrets, cl.def->name};
        return cl.run(ctx);
    }
    if (!checkPortPath(opt.port, cl.def->name)) return exitFailed;

    TDUT dut;
    // The global points to a local object, so it is cleared again before main returns.
    DUT = &dut;
    dut.GetPcId();
    dut.Password = secrets.settings;
    dut.PortName = opt.port;
    dut.Baud = opt.baud;
    dut.Address = quint8(opt.address);

    // With no receiver object given, the lambda runs directly in the thread that emits LogLine and
    // does not wait for event processing.
    if (opt.log) QObject::connect(&TRS232::Instance(), &TRS232::LogLine, [](const QString &line) { PrintErr(line); });
    SetReadRetriesSetting(opt.retries);
    // Any value other than "on" or "off" selects automatic detection. Retries, echo mode and line
    // options are all set before OpenPort is called.
    TRS232::Instance().SetEchoMode(opt.echo == QLatin1String("on")    ? EchoMode::On
                                   : opt.echo == QLatin1String("off") ? EchoMode::Off
                                                                      : EchoMode::Auto);
    TLineOptions line;
    line.rs485 = opt.rs485;
    line.rs485DelayBeforeMs = FlsSettings::current().rs485DelayBeforeMs();
    line.rs485DelayAfterMs = FlsSettings::current().rs485DelayAfterMs();
    TRS232::Instance().SetLineOptions(line);
    InstallInterruptHandlers();

    int code = exitFailed;
    if (OpenPort(opt.port, opt.baud) != 0) {
        // The reason is fetched right after the failed open, and both the error code and the text
        // are built from this one record.
        const TPortOpenFailure why = LastOpenError();
        ReportFailure(openFailureCode(why.Kind), PortOpenFailureText(opt.port, why), cl.def->name);  // says why
        drainEvents(50);
    } else {
        CliContext ctx{opt, secrets, cl.def->name};
        code = cl.run(ctx);
        // The command may have closed the port itself, so the flag is checked first.
        if (PortOpen) ClosePort();
        drainEvents(10);
    }
    DUT = nullptr;
    return code;
}
