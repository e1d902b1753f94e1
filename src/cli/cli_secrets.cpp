/*
 * Gets a secret from the environment or, failing that, from a terminal prompt with echo turned
 * off. While the prompt waits, SIGINT and SIGTERM go to a handler that puts the terminal back and
 * exits. The saved terminal state and the echo flag are shared with that handler, so g_saved has
 * to be filled before g_echoOff is set.
 */
#include "cli_secrets.h"

#include "cli_command.h"
#include "cli_texts.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

struct termios g_saved;
volatile std::sig_atomic_t g_echoOff = 0;

// Restricted to calls that are allowed in a signal handler, hence write and _exit instead of stdio
// and exit.
extern "C" void onPromptInterrupt(int)
{
    if (g_echoOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, "\n", 1);
    _exit(exitUsage);  // nothing has been sent yet
}

QString promptNoEcho(const QString &prompt)
{
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);

    struct sigaction sa {}, oldInt {}, oldTerm {};
    sa.sa_handler = onPromptInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt);
    sigaction(SIGTERM, &sa, &oldTerm);

    if (tcgetattr(STDIN_FILENO, &g_saved) == 0) {
        struct termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL still echoes the Enter key, so later output starts on a new line.
        quiet.c_lflag |= ECHONL;
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0) g_echoOff = 1;
    }
    QByteArray line;
    char buf[256];
    // A line longer than the buffer arrives in pieces, which are joined until the newline or end
    // of input.
    while (std::fgets(buf, sizeof buf, stdin)) {
        line += buf;
        if (line.endsWith('\n')) break;
    }
    if (g_echoOff) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        g_echoOff = 0;
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);

    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

}  // namespace

QString ObtainSecret(const char *envName, const QString &prompt, const QString &confirmPrompt)
{
    // A variable that is set but empty counts as an answer: an empty secret is returned without a
    // prompt.
    if (qEnvironmentVariableIsSet(envName)) return qEnvironmentVariable(envName);
    if (!isatty(STDIN_FILENO)) throw UsageError(cli_pwd_missing().arg(QString::fromLatin1(envName)), false);
    const QString first = promptNoEcho(prompt);
    if (!confirmPrompt.isEmpty()) {
        const QString again = promptNoEcho(confirmPrompt);
        if (again != first) throw UsageError(cli_pwd_mismatch(), false);
    }
    return first;
}
