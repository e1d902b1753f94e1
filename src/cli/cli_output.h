// What the long commands (tarir-read/-write, journal, firmware-update) share: the
// "--out FILE" option, the output file opened before anything is sent, and the
// progress line on stderr.
#pragma once

#include "cli_command.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>

// The value of "--out FILE" or "--out=FILE" among args (empty: not given); any other
// argument is a usage error naming `command`.
QString ParseOutOption(const QStringList &args, const QString &command);

// Opens `path` for replacing, or reports why not (file_error) and returns null. The old
// file stays until the new content is committed whole.
std::unique_ptr<QSaveFile> OpenOutFile(const CliContext &c, const QString &path);
// Writes and commits; false (reported, file_error) when that failed.
bool CommitOutFile(const CliContext &c, QSaveFile &file, const QByteArray &content);
// The system's reason for errno `errnum` in the language of the messages: our own
// Russian words for the common ones, else the system's English words; `fallback` when
// errnum is 0.
QString SystemErrorText(int errnum, const QString &fallback);

// Whether the messages are Russian: LC_ALL, else LC_MESSAGES, else LANG (the first one
// set and not empty) starts with "ru". Decided from the variables' text alone, whether
// or not that locale is installed.
bool CliRussian();

// One progress line on stderr, rewritten in place with '\r'; only when stderr is a
// terminal and the link's debug lines do not go there too. The destructor ends it.
class ProgressLine {
public:
    explicit ProgressLine(const CliContext &c);
    ~ProgressLine() { End(); }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    void Show(const QString &text);
    // Ends the line, so that what follows starts on a line of its own.
    void End();

private:
    bool on_;
    bool shown_ = false;
};
