// The output file and the progress line of the long commands; see cli_output.h.
#include "cli_output.h"

#include "cli_host.h"
#include "cli_texts.h"

#include <cstdio>
#include <unistd.h>

QString ParseOutOption(const QStringList &args, const QString &command)
{
    QString out;
    bool haveOut = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--out") && !haveOut) {
            if (i + 1 >= args.size()) throw UsageError(QStringLiteral("%1: --out needs a file name").arg(command));
            out = args[++i];
        } else if (a.startsWith(QLatin1String("--out=")) && !haveOut) {
            out = a.mid(6);
        } else {
            throw UsageError(QStringLiteral("%1: unexpected argument '%2'").arg(command, a));
        }
        haveOut = true;
        if (out.isEmpty()) throw UsageError(QStringLiteral("%1: --out needs a file name").arg(command));
    }
    return out;
}

std::unique_ptr<QSaveFile> OpenOutFile(const QString &path)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        PrintErr(QStringLiteral("%1: %2 (%3)").arg(cli_file_unwritten(), path, file->errorString()));
        return nullptr;
    }
    return file;
}

bool CommitOutFile(QSaveFile &file, const QByteArray &content)
{
    if (file.write(content) == content.size() && file.commit()) return true;
    PrintErr(QStringLiteral("%1: %2 (%3)").arg(cli_file_unwritten(), file.fileName(), file.errorString()));
    return false;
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
    if (!shown_) return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    shown_ = false;
}
