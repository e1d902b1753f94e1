// The command table of fls-cli: every subcommand parses its own arguments first
// (a usage error sends nothing and does not even open the port), then runs on the
// open port with the sensor object DUT.
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>


// Exit codes of the tool.
enum : int {
    exitOk = 0,      // the sensor answered and accepted
    exitFailed = 1,  // no answer, a bad answer, a refusal, a port that does not open
    exitUsage = 2,   // bad command line or a missing password; nothing was sent
};

// The stable English words of a failure for scripts ("error": {"code": ...} of --json).
// A failure of the sensor object gives DutStatusCode() of its last result ("no_answer",
// "bad_frame", "bad_crc", "refused", "wrong_password", "bad_argument", "not_sent");
// the tool itself adds these. README's fls-cli section lists them all.
namespace ErrCode {
inline constexpr const char *Usage = "usage";                   // bad command line, missing password (exit 2)
inline constexpr const char *AddressNeeded = "address_needed";  // a change without --address 0..254 (exit 2)
inline constexpr const char *BadFile = "bad_file";              // a file that cannot be used: table, image; a table the table-* commands cannot make
inline constexpr const char *FileError = "file_error";          // a file that cannot be read or written
inline constexpr const char *PortMissing = "port_missing";      // no such port
inline constexpr const char *PortBusy = "port_busy";            // another program holds the port
inline constexpr const char *PortDenied = "port_denied";        // the user may not open the port
inline constexpr const char *PortError = "port_error";          // not a serial port, or lost or failing
inline constexpr const char *Partial = "partial";               // a journal or table that came in part
inline constexpr const char *NotFound = "not_found";            // search found nothing; no tarir table
inline constexpr const char *Interrupted = "interrupted";       // stopped by SIGINT or SIGTERM
inline constexpr const char *WorkerFailed = "worker_failed";    // several ports: a port's process did not start or crashed
}  // namespace ErrCode

// A usage error: message on stderr, exit 2, nothing sent. A syntax error also
// shows the usage line; a missing or malformed password does not.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &msg, bool syntax = true, const char *code = ErrCode::Usage)
        : std::runtime_error(msg.toStdString()), text(msg), syntax(syntax), code(code)
    {
    }
    QString text;
    bool syntax;
    const char *code;
};

// A port name without a slash is a device name under /dev, as the serial layer takes it.
QString devicePath(const QString &port);

struct GlobalOptions {
    QString port;       // the port this process opens: the first --port
    QStringList ports;  // every --port, in the order given; several: one worker process per port
    qint32 baud = 19200;
    int address = 255;
    bool json = false;
    bool log = false;
    int retries = 2;               // --retries: reads sent again after a lost or spoiled answer
    QString echo = QStringLiteral("auto");  // --echo on|off|auto: the adapter's echo
    bool rs485 = false;            // --rs485: the driver switches the RS-485 direction
    QString records;               // --records URL: the team's history server (else FLS_RECORDS)
};

// Which secrets a command needs before the port is opened.
enum : unsigned {
    needSettingsPassword = 1u << 0,  // FLS_PASSWORD
    needNewPassword = 1u << 1,       // FLS_NEW_PASSWORD
    needMasterPassword = 1u << 2,    // FLS_MASTER_PASSWORD
};

struct Secrets {
    QString settings, fresh, master;
};

// What a running command sees.
struct CliContext {
    const GlobalOptions &opt;
    const Secrets &secrets;
    QString command;  // the command's name, for the failure line of --json

    // One result: a JSON object (the command name is added) or the human lines.
    void result(const QString &command, QJsonObject json, const QStringList &lines) const;
    // A failed operation of the sensor object, reported by ReportFailure with the code
    // of its last result: the text it reported; for a refusal it left unexplained,
    // `refused`; else the text of what happened (no answer, a bad frame, ...). A
    // `context` goes in front. Returns exitFailed.
    int fail(const QString &refused = QString(), const QString &context = QString()) const;
    // A failure of the tool's own (ErrCode), reported by ReportFailure. Returns exitFailed.
    int failure(const char *code, const QString &message) const;
};

using CommandRun = std::function<int(CliContext &)>;

struct CommandDef {
    QString name;
    QString synopsis;  // arguments, as shown in the usage
    QString summary;
    unsigned needs = 0;
    // Checks the arguments (throws UsageError) and returns the job to run.
    std::function<CommandRun(const QStringList &args)> prepare;
    // Works on files alone: no --port is needed, and none is opened. (Last, so that
    // the tables' brace lists keep their meaning.)
    bool offline = false;
    // Changes the sensor (a write, a calibration, a reset, a restart, a table or a
    // firmware image): it needs an address of its own, never 255, which every sensor
    // on the line would take.
    bool changesSensor = false;
};

// The groups of subcommands.
void addReadCommands(std::vector<CommandDef> &table);
void addWriteCommands(std::vector<CommandDef> &table, const GlobalOptions &opt);
void addTarirCommands(std::vector<CommandDef> &table);
void addJournalCommands(std::vector<CommandDef> &table);
void addFirmwareCommands(std::vector<CommandDef> &table);
void addSearchCommands(std::vector<CommandDef> &table);
void addProfileCommands(std::vector<CommandDef> &table);
void addTankCommands(std::vector<CommandDef> &table);
void addTableCommands(std::vector<CommandDef> &table);  // file commands on volume tables
void addHistoryCommands(std::vector<CommandDef> &table);  // the service history, no port

// Argument helpers; each throws UsageError with a message naming the argument.
quint64 parseNumber(const QString &text, const QString &what, quint64 min, quint64 max);
qint32 parseBaud(const QString &text);
bool parseOnOff(const QString &text, const QString &what);
// Exactly n positional arguments.
void expectArgs(const QStringList &args, int n, const QString &command);
// "--name VALUE" or "--name=VALUE" options of a command, each at most once; an option
// not in `known`, one given twice, or a bare argument (unless `positional` takes the
// bare ones) is a usage error.
QMap<QString, QString> parseOptions(const QStringList &args, const QStringList &known, const QString &command,
                                    QStringList *positional = nullptr);

// The command line as it stands before any secret is read or the port opened: the
// global options, the command table made for them, and the command with its job.
// Not copyable: `def` points into the table, and the jobs may keep the options.
struct CommandLine {
    GlobalOptions opt;
    std::vector<CommandDef> table;
    bool help = false;                // -h or --help: the command is not looked at
    bool version = false;             // --version: likewise
    const CommandDef *def = nullptr;  // the command given
    CommandRun run;                   // its job, the arguments checked
    QStringList argsWithoutPorts;     // the arguments less every --port and its value

    CommandLine() = default;
    CommandLine(const CommandLine &) = delete;
    CommandLine &operator=(const CommandLine &) = delete;
};
// Parses the arguments after the program name into cl. The global options may stand
// anywhere. Throws UsageError; reads no secret and opens no port.
void ParseCommandLine(const QStringList &args, CommandLine &cl);

// SIGINT and SIGTERM set a flag instead of killing the tool, so that the port is
// closed properly; long-running commands (live --watch, search) stop on it.
void InstallInterruptHandlers();
bool Interrupted();
// The messages' language from now on: English from the configurator's catalogue, or
// Russian, the program's own (the certificate of --lang follows it).
void SetCliEnglish(bool english);
// The signal that interrupted (SIGINT or SIGTERM, the last one), 0 before any.
int InterruptSignal();
// A descriptor that becomes readable on each interruption (read it empty); -1 without
// the handlers.
int InterruptWakeFd();
// Waits up to ms with the event loop running; returns early on an interruption.
void InterruptibleWait(int ms);
