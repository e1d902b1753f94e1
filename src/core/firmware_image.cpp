// Loading and checking a firmware file (see firmware_image.h).
#include "firmware_image.h"

#include "user_file.h"

#include "uresstr.h"

#include <QFile>

namespace Firmware {

quint16 Crc16Modbus(const quint8 *data, qsizetype len, quint16 crc)
{
    for (qsizetype i = 0; i < len; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

namespace {
quint16 le16(const quint8 *p) { return quint16(p[0] | (p[1] << 8)); }
}  // namespace

LoadedFile ParseImage(const QByteArray &bytes)
{
    LoadedFile r;
    const qsizetype size = bytes.size();
    r.Size = size;
    // A partial last block counts as a block, as the dialog always counted it: one byte
    // beyond 638 blocks is a 639th block and a file too long.
    const qsizetype blocks = (size + kBlockBytes - 1) / kBlockBytes;
    if (blocks > kMaxFileBlocks) {
        r.Error = LoadError::TooLong;
        return r;
    }
    if (blocks < kMinFileBlocks) {
        r.Error = LoadError::TooShort;
        return r;
    }
    // Its missing bytes would be sent as whatever they happen to be: refused.
    if (size % kBlockBytes != 0) {
        r.Error = LoadError::PartialBlock;
        return r;
    }
    const auto *p = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype trailerAt = size - kBlockBytes;
    const quint8 *t = p + trailerAt;
    r.File.Trailer.Major = t[0];
    r.File.Trailer.Minor = t[1];
    r.File.Trailer.Build = le16(t + 2);
    r.File.Trailer.Date = le16(t + 4);
    r.File.Trailer.Checksum = le16(t + 6);
    r.File.ComputedCrc = Crc16Modbus(p, trailerAt + kTrailerCrcBytes);
    if (r.File.ComputedCrc != r.File.Trailer.Checksum) {
        r.Error = LoadError::BadChecksum;
        return r;
    }
    r.File.Image = bytes.left(trailerAt);
    r.Error = LoadError::None;
    return r;
}

LoadedFile LoadImage(const QString &path)
{
    QFile f;
    if (!OpenUserFile(f, path)) return LoadedFile{};  // a FIFO or a device is never read
    const QByteArray bytes = f.read(kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError) return LoadedFile{};
    LoadedFile r = ParseImage(bytes);
    if (bytes.size() <= kMaxFileBytes) return r;
    // Too long: the size is the file's, not what was read of it. A pipe tells none
    // but by being read to its end (an empty read).
    if (!f.isSequential()) {
        r.Size = f.size();
        return r;
    }
    for (;;) {
        const QByteArray more = f.read(1 << 16);
        if (f.error() != QFileDevice::NoError) return LoadedFile{};
        if (more.isEmpty()) return r;
        r.Size += more.size();
    }
}

QByteArray MakeFile(const QByteArray &image, const FirmwareTrailer &t)
{
    QByteArray trailer(kBlockBytes, char(0xFF));
    trailer[0] = char(t.Major);
    trailer[1] = char(t.Minor);
    trailer[2] = char(t.Build & 0xFF);
    trailer[3] = char(t.Build >> 8);
    trailer[4] = char(t.Date & 0xFF);
    trailer[5] = char(t.Date >> 8);
    QByteArray file = image + trailer;
    const quint16 crc = Crc16Modbus(reinterpret_cast<const quint8 *>(file.constData()), image.size() + kTrailerCrcBytes);
    file[image.size() + 6] = char(crc & 0xFF);
    file[image.size() + 7] = char(crc >> 8);
    return file;
}

QString LoadErrorText(LoadError e)
{
    switch (e) {
    case LoadError::None: return QString();
    case LoadError::Unreadable:
    case LoadError::TooLong: return msg_ffwupd_file_err();
    default: return msg_ffwupd_file_corrupt();
    }
}

QString VersionText(const FirmwareTrailer &t)
{
    return QStringLiteral("%1.%2.%3 - %4%5%6")
        .arg(t.Major)
        .arg(t.Minor)
        .arg(t.Build)
        .arg(t.Year(), 4, 10, QLatin1Char('0'))
        .arg(t.Month(), 2, 10, QLatin1Char('0'))
        .arg(t.Day(), 2, 10, QLatin1Char('0'));
}

}  // namespace Firmware
