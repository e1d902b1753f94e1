// The output file and the progress line of the long commands; see cli_output.h.
#include "cli_output.h"

#include "safe_save.h"

#include "cli_host.h"
#include "cli_texts.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <unistd.h>

// Walks the arguments once. Only the first --out is taken: once haveOut is set, a repeat such as
// "--out a.csv --out b.csv" falls to the last branch and is refused as an unexpected argument. The
// value may be empty in neither form, so an empty return can only mean that the option was not
// given.
QString ParseOutOption(const QStringList &args, const QString &command)
{
    QString out;
    bool haveOut = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--out") && !haveOut) {
            if (i + 1 >= args.size()) throw UsageError(cli_out_needs_file().arg(command));
            // Steps over the value as well, so the loop does not take the file name for a stray
            // argument.
            out = args[++i];
        } else if (a.startsWith(QLatin1String("--out=")) && !haveOut) {
            out = a.mid(6);
        } else {
            throw UsageError(cli_unexpected_arg().arg(command, a));
        }
        haveOut = true;
        if (out.isEmpty()) throw UsageError(cli_out_needs_file().arg(command));
    }
    return out;
}

// On failure the reason is reported here, so a caller that gets null only has to stop.
std::unique_ptr<QSaveFile> OpenOutFile(const CliContext &c, const QString &path)
{
    SaveOutcome why;
    std::unique_ptr<QSaveFile> file = OpenSaveFile(path, &why);
    if (!file)
        c.failure(ErrCode::FileError,
                  QStringLiteral("%1: %2 (%3)").arg(cli_file_unwritten(), path, SystemErrorText(why.Errno, why.Text)));
    return file;
}

bool CommitOutFile(const CliContext &c, QSaveFile &file, const QByteArray &content)
{
    const QString name = file.fileName();
    const SaveOutcome o = CommitSaveFile(file, content);
    if (o.ok()) return true;
    c.failure(ErrCode::FileError,
              QStringLiteral("%1: %2 (%3)").arg(cli_file_unwritten(), name, SystemErrorText(o.Errno, o.Text)));
    return false;
}

QString SystemErrorText(int errnum, const QString &fallback)
{
    // Zero means that no errno was recorded, so the text that came with the failure is all there
    // is.
    if (errnum == 0) return fallback;
    if (CliRussian()) {
        switch (errnum) {
        case ENOENT: return cli_errno_enoent();
        case EACCES: return cli_errno_eacces();
        case EISDIR: return cli_errno_eisdir();
        case ENOSPC: return cli_errno_enospc();
        default: break;
        }
    }
    // The system's words in the C locale: English, whatever locale the program runs in.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    // The C locale is created once and kept for the life of the process. If it could not be
    // created, the fallback text is used.
    return c ? QString::fromLocal8Bit(::strerror_l(errnum, c)) : fallback;
}

ProgressLine::ProgressLine(const CliContext &c) : on_(!c.opt.log && ::isatty(STDERR_FILENO)) {}

void ProgressLine::Show(const QString &text)
{
    if (!on_) return;
    std::fputs((QLatin1Char('\r') + text).toUtf8().constData(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressLine::End()
{
    // Makes a second call harmless: after an explicit End() the destructor prints no further
    // newline.
    if (!shown_) return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    shown_ = false;
}

bool CliRussian()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray v = qgetenv(name);
        // The first variable with a value decides alone: LC_ALL=C with LANG=ru_RU.UTF-8 gives
        // false.
        if (!v.isEmpty()) return v.startsWith("ru");
    }
    return false;
}
