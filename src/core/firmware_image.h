// The firmware file (.bin) as the firmware dialog, fls-cli and the fuzzer load it:
// whole 64-byte blocks, the image blocks followed by one trailer block that holds the
// version, the build, the build date and a CRC-16/MODBUS. Loading checks everything
// that can be checked before a byte is sent, so a file that loads is one that can be
// sent; anything else is refused with the dialog's message for it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Firmware {

constexpr int kBlockBytes = 64;
// Blocks of a file, the trailer included: 4096 .. 40832 bytes.
constexpr int kMinFileBlocks = 64;
constexpr int kMaxFileBlocks = 638;
constexpr qint64 kMaxFileBytes = qint64(kMaxFileBlocks) * kBlockBytes;
// The checksum covers the image and this many bytes of the trailer (versions, build,
// the low byte of the date).
constexpr int kTrailerCrcBytes = 5;

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
quint16 Crc16Modbus(const quint8 *data, qsizetype len, quint16 crc = 0xFFFF);

// The trailer block, little-endian fields.
struct FirmwareTrailer {
    quint8 Major = 0;
    quint8 Minor = 0;
    quint16 Build = 0;
    quint16 Date = 0;      // bits 0-4 day, 5-8 month, 9-14 year - 2000
    quint16 Checksum = 0;  // as stored in the file

    int Day() const { return Date & 0x1F; }
    int Month() const { return (Date >> 5) & 0x0F; }
    int Year() const { return 2000 + ((Date >> 9) & 0x3F); }
};

enum class LoadError {
    None,
    Unreadable,   // the file does not open or cannot be read
    TooLong,      // more than 638 blocks
    TooShort,     // fewer than 64 blocks
    PartialBlock, // the length is not a whole number of blocks
    BadChecksum,  // the stored checksum is not the computed one
};

struct FirmwareImage {
    QByteArray Image;  // the blocks that are sent: every block but the trailer
    FirmwareTrailer Trailer;
    quint16 ComputedCrc = 0;

    int ImageBlocks() const { return int(Image.size() / kBlockBytes); }
    int FileBlocks() const { return ImageBlocks() + 1; }
    const quint8 *Block(int b) const { return reinterpret_cast<const quint8 *>(Image.constData()) + qsizetype(b) * kBlockBytes; }
};

struct LoadedFile {
    LoadError Error = LoadError::Unreadable;
    // The file's size in bytes: of a file too long the whole of it, though no more
    // than one byte beyond the largest file is read.
    qint64 Size = 0;
    FirmwareImage File;         // the trailer once the size is right; the image only for a good file
    bool ok() const { return Error == LoadError::None; }
};

// Checks the bytes of a file.
LoadedFile ParseImage(const QByteArray &bytes);
// Reads and checks a file; never keeps more than one byte beyond the largest file.
LoadedFile LoadImage(const QString &path);

// The dialog's message for a refusal: "Ошибка открытия файла" for a file that does not
// open or is too long, "Файл прошивки поврежден" for the rest.
QString LoadErrorText(LoadError e);

// A file of `image` (whole blocks) and a trailer with t's fields, its checksum computed
// (t.Checksum is ignored), as a firmware build lays it out; the tests and the
// benchmark make their files with it.
QByteArray MakeFile(const QByteArray &image, const FirmwareTrailer &t);

// "1.4.27 - 20190305": major.minor.build, then the date as yyyymmdd.
QString VersionText(const FirmwareTrailer &t);

}  // namespace Firmware
