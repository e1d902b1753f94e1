// The line formats of the data log and of "TernLOG.txt", and the appender that writes
// them (see log_lines.h).
#include "log_lines.h"

#include <QRegularExpression>
#include <QStringList>

namespace LogLines {

QString DateText(const QDateTime &at, const QLocale &locale)
{
    return locale.toString(at.date(), QLocale::ShortFormat);
}

QString TimeText(const QDateTime &at, const QLocale &locale)
{
    // The long time format ends with the time-zone name ("HH:mm:ss t"); a log line
    // keeps the clock time only.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    return locale.toString(at.time(), format.trimmed());
}

QString TernHeaderLine(const QDateTime &at, const TSensorIdentity &dut1, const TSensorIdentity &dut2,
                       const QLocale &locale)
{
    QString line = QStringLiteral("========== LOG START at") + DateText(at, locale) + QLatin1Char(' ')
                   + TimeText(at, locale);
    const auto text = [](const auto &value) {
        return value ? QString::number(*value) : QString::fromLatin1(kNoReading);
    };
    const std::pair<const char *, const TSensorIdentity *> duts[] = {{"dut1", &dut1}, {"dut2", &dut2}};
    for (const auto &[name, d] : duts) {
        const QString prefix = QLatin1Char(' ') + QLatin1String(name);
        line += prefix + QStringLiteral(".sn=") + text(d->SerialNumber);
        line += prefix + QStringLiteral(".full.freq=") + text(d->FullFreq);
        line += prefix + QStringLiteral(".empty.freq=") + text(d->EmptyFreq);
    }
    return line + QStringLiteral(" ==========");
}

QString TernDataLine(const QDateTime &at, const std::optional<TSensorReading> &dut1,
                     const std::optional<TSensorReading> &dut2, const QLocale &locale)
{
    QStringList fields{DateText(at, locale), TimeText(at, locale)};
    for (const std::optional<TSensorReading> *d : {&dut1, &dut2}) {
        if (!*d) {
            for (int i = 0; i < 5; ++i) fields << QLatin1String(kNoReading);
            continue;
        }
        const TSensorReading &r = **d;
        fields << QString::number(r.LevelN) << QString::number(r.FreqF) << QString::number(r.Temperature)
               << QString::number(r.RawFreq) << QString::number(r.FreqStable ? 1 : 0);
    }
    return fields.join(QLatin1Char(';'));
}

QString DataLogLine(const QDateTime &at, std::optional<qint32> rawFreq, std::optional<TLiveValues> live,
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

bool TLogAppender::Open(const QString &fileName)
{
    Close();
    file_.setFileName(fileName);
    return file_.open(QIODevice::WriteOnly | QIODevice::Append);
}

void TLogAppender::Close()
{
    if (file_.isOpen()) file_.close();
}

bool TLogAppender::WriteLine(const QString &line)
{
    if (!file_.isOpen()) return false;
    const QByteArray bytes = (line + QLatin1String(kLineEnd)).toUtf8();
    return file_.write(bytes) == bytes.size() && file_.flush();
}

bool TLogAppender::AppendLine(const QString &fileName, const QString &line)
{
    TLogAppender log;
    return log.Open(fileName) && log.WriteLine(line);
}

}  // namespace LogLines
