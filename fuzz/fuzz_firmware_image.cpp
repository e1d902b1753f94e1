// Fuzz target "firmware_image": the firmware file loader (src/core/firmware_image.h).
//
// Input: the file's bytes. Files of the accepted sizes are rare among random inputs,
// so the first byte also picks a second form: the rest made into a file of whole
// blocks (at least 64) with a correct checksum, then one byte of it changed.
//
// Checked: a file loads exactly when its size is 64..638 whole blocks and the stored
// checksum is the CRC-16 of the image and the first five trailer bytes; a loaded file
// holds every block but the trailer; a refusal always has the dialog's message; the
// version text keeps its form.
#include "fuzz_support.h"

#include "firmware_image.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApp();
    QByteArray bytes = FuzzBytes(data, size);
    if (!bytes.isEmpty() && (quint8(bytes[0]) & 1)) {
        // A well-formed file made of the input, one byte of it then flipped.
        QByteArray image = bytes.mid(1).left(Firmware::kMaxFileBlocks * Firmware::kBlockBytes);
        const qsizetype blocks = qMax<qsizetype>(Firmware::kMinFileBlocks - 1, image.size() / Firmware::kBlockBytes);
        image = image.leftJustified(blocks * Firmware::kBlockBytes, '\0', true);
        Firmware::FirmwareTrailer t;
        t.Major = quint8(bytes.size());
        t.Date = quint16(bytes.size() * 977);
        bytes = Firmware::MakeFile(image, t);
        FUZZ_CHECK(Firmware::ParseImage(bytes).ok() == (bytes.size() <= Firmware::kMaxFileBytes));
        const qsizetype at = qsizetype(quint8(data[0]) >> 1) * 331 % bytes.size();
        bytes[at] = char(bytes[at] ^ (data[size - 1] | 1));
    }

    const Firmware::LoadedFile r = Firmware::ParseImage(bytes);
    const qsizetype n = bytes.size();
    const bool sizeOk = n % Firmware::kBlockBytes == 0 && n >= Firmware::kMinFileBlocks * Firmware::kBlockBytes &&
                        n <= Firmware::kMaxFileBytes;
    FUZZ_CHECK(r.Size == n);
    if (!sizeOk) {
        FUZZ_CHECK(!r.ok() && r.Error != Firmware::LoadError::BadChecksum);
    } else {
        const auto *p = reinterpret_cast<const quint8 *>(bytes.constData());
        const qsizetype trailer = n - Firmware::kBlockBytes;
        const quint16 stored = quint16(p[trailer + 6] | (p[trailer + 7] << 8));
        FUZZ_CHECK(r.ok() == (Firmware::Crc16Modbus(p, trailer + 5) == stored));
    }
    if (r.ok()) {
        FUZZ_CHECK(r.File.Image == bytes.left(n - Firmware::kBlockBytes));
        FUZZ_CHECK(r.File.FileBlocks() == n / Firmware::kBlockBytes);
        static const QRegularExpression form(QStringLiteral("^[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,5} - 20[0-9]{2}[0-9]{2}[0-9]{2}$"));
        FUZZ_CHECK(form.match(Firmware::VersionText(r.File.Trailer)).hasMatch());
        FUZZ_CHECK(Firmware::LoadErrorText(r.Error).isEmpty());
    } else {
        FUZZ_CHECK(!Firmware::LoadErrorText(r.Error).isEmpty());
        FUZZ_CHECK(r.File.Image.isEmpty());
    }
    return 0;
}
