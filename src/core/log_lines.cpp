// The line formats of the data log and of "TernLOG.txt", and the appender that writes
// them (see log_lines.h).
#include "log_lines.h"

#include "user_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace LogLines {

// Formats the lines of the two file logs and appends them to disk. The formatting functions only
// build text, beginning with the local date and time and joining the data fields with semicolons,
// and mark missing values so that later fields keep their places. LogAppender holds one descriptor
// from Open to Close, and WriteLine adds the line end and cuts a partly written line off again.
// AppendLine does all of this for a single line.
QString DateText(const QDateTime &at, const QLocale &locale)
{
    return locale.toString(at.date(), QLocale::ShortFormat);
}

// The pattern removes a word made only of t's, not a t inside a longer word. Trimming covers a
// locale that puts the zone first.
QString TimeText(const QDateTime &at, const QLocale &locale)
{
    // The long time format ends with the time-zone name ("HH:mm:ss t"); a log line
    // keeps the clock time only.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    return locale.toString(at.time(), format.trimmed());
}

QString TernHeaderLine(const QDateTime &at, const SensorIdentity &dut1, const SensorIdentity &dut2,
                       const QLocale &locale)
{
    QString line = QStringLiteral("========== LOG START at") + DateText(at, locale) + QLatin1Char(' ')
                   + TimeText(at, locale);
    // Generic because the serial number and the frequencies have different types. The test is
    // whether a value is present, so a frequency of 0 is written as 0.
    const auto text = [](const auto &value) {
        return value ? QString::number(*value) : QString::fromLatin1(kNoReading);
    };
    const std::pair<const char *, const SensorIdentity *> duts[] = {{"dut1", &dut1}, {"dut2", &dut2}};
    for (const auto &[name, d] : duts) {
        const QString prefix = QLatin1Char(' ') + QLatin1String(name);
        line += prefix + QStringLiteral(".sn=") + text(d->SerialNumber);
        line += prefix + QStringLiteral(".full.freq=") + text(d->FullFreq);
        line += prefix + QStringLiteral(".empty.freq=") + text(d->EmptyFreq);
    }
    return line + QStringLiteral(" ==========");
}

QString TernDataLine(const QDateTime &at, const std::optional<SensorReading> &dut1,
                     const std::optional<SensorReading> &dut2, const QLocale &locale)
{
    QStringList fields{DateText(at, locale), TimeText(at, locale)};
    for (const std::optional<SensorReading> *d : {&dut1, &dut2}) {
        if (!*d) {
            // Must match the number of fields added for a reading below, or the second sensor's
            // columns would shift.
            for (int i = 0; i < 5; ++i) fields << QLatin1String(kNoReading);
            continue;
        }
        const SensorReading &r = **d;
        fields << QString::number(r.LevelN) << QString::number(r.FreqF) << QString::number(r.Temperature)
               << QString::number(r.RawFreq) << QString::number(r.FreqStable ? 1 : 0);
    }
    return fields.join(QLatin1Char(';'));
}

// The raw frequency and the live values can be missing independently: no raw value with N 2000 and
// F 700 gives 999999;2000;700 after the time.
QString DataLogLine(const QDateTime &at, std::optional<qint32> rawFreq, std::optional<LiveValues> live,
                    const QLocale &locale)
{
    const QString none = QLatin1String(kNoValue);
    return QStringList{DateText(at, locale), TimeText(at, locale),
                       rawFreq ? QString::number(*rawFreq) : none,
                       live ? QString::number(live->LevelN) : none,
                       live ? QString::number(live->FreqF) : none}
        .join(QLatin1Char(';'));
}

QString DataLogNote(const QDateTime &at, const QString &text, const QLocale &locale)
{
    return QStringList{DateText(at, locale), TimeText(at, locale), QStringLiteral("# ") + text}.join(QLatin1Char(';'));
}

namespace {

QString SystemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

}  // namespace

bool LogAppender::Open(const QString &fileName)
{
    // The old descriptor is closed even if the new file then fails to open, so later lines cannot
    // land in the previous file.
    Close();
    fileName_ = fileName;
    error_.clear();
    // A log file the user picked: a FIFO there would block the window at the open.
    UserFileError why;
    fd_ = OpenUserFd(fileName, O_WRONLY | O_APPEND | O_CREAT, &why);
    if (fd_ < 0) {
        error_ = why.Text;
        return false;
    }
    return true;
}

void LogAppender::Close()
{
    if (fd_ >= 0) ::close(fd_);
    // Marks the file as closed, so a second Close, such as the one in the destructor, does not
    // close a number the system may have given out again.
    fd_ = -1;
}

bool LogAppender::WriteLine(const QString &line)
{
    if (fd_ < 0) {
        error_ = SystemReason(EBADF);
        return false;
    }
    // The end is joined to the text first, so both normally go out in the same write.
    const QByteArray bytes = (line + QLatin1String(kLineEnd)).toUtf8();
    // Where the line starts: the file is cut back to it if the line does not go in whole.
    const off_t start = ::lseek(fd_, 0, SEEK_END);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        // Saved before ftruncate can change errno. A write that returns 0 sets no error, so it is
        // reported as a full disk.
        const int err = n < 0 ? errno : ENOSPC;
        // With nothing written there is nothing to cut, and a negative start means the descriptor
        // cannot seek, so there is no length to go back to.
        if (done > 0 && start >= 0) {
            int rc;
            do rc = ::ftruncate(fd_, start);
            while (rc != 0 && errno == EINTR);
        }
        error_ = SystemReason(err);
        return false;
    }
    error_.clear();
    return true;
}

bool LogAppender::AppendLine(const QString &fileName, const QString &line, QString *why)
{
    LogAppender log;
    // WriteLine is not tried after a failed Open, so the message is still the one from opening.
    // The file is closed when log goes out of scope.
    const bool ok = log.Open(fileName) && log.WriteLine(line);
    if (why) *why = log.ErrorString();
    return ok;
}

}  // namespace LogLines
