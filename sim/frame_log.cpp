/*
 * Appends timestamped lines of hex bytes to a file; one mutex covers both swapping the file and
 * writing a line.
 */
#include "frame_log.h"

#include "json_util.h"

#include <QDateTime>

#include <cerrno>
#include <cstring>

namespace flssim {

FrameLog::~FrameLog()
{
    if (m_file)
        std::fclose(m_file);
}

bool FrameLog::open(const QString &path, QString *error)
{
    // Append mode keeps earlier lines. Opening before the old file is closed means that a failure
    // leaves the current log in use.
    FILE *f = std::fopen(path.toLocal8Bit().constData(), "a");
    if (!f) {
        *error = QStringLiteral("cannot open the frame log %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file)
        std::fclose(m_file);
    m_file = f;
    return true;
}

void FrameLog::write(const char *direction, int speed, const std::vector<uint8_t> &bytes, const QString &note)
{
    // Held for the whole line, so lines from several threads do not mix.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_file)
        return;
    QString line = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
    line += QStringLiteral(" %1 %2 %3").arg(QLatin1String(direction)).arg(speed).arg(toHex(bytes));
    if (!note.isEmpty())
        line += " # " + note;
    line += '\n';
    const QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), m_file);
    std::fflush(m_file);
}

} // namespace flssim
