// The firmware file checks: the block limits and the size of a file beyond them, a partial last block, which bytes the
// checksum covers, the trailer fields and the version text. The fixture files are
// written to a temporary folder and loaded as the dialog loads them.
#include "firmware_image.h"
#include "firmware_transfer.h"

#include "uresstr.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Firmware::LoadError;

// A file of `blocks` blocks whose trailer is laid out byte by byte here: version 1.4,
// build 27 (0x001B), date word 0x2665 (5 March 2019), the checksum over the image and
// the first five trailer bytes, the unused bytes 0xA5.
QByteArray fixture(int blocks)
{
    QByteArray f(qsizetype(blocks) * 64, '\0');
    for (qsizetype i = 0; i < f.size() - 64; ++i) f[i] = char((i * 7 + 3) & 0xFF);
    const qsizetype t = f.size() - 64;
    const char head[] = {1, 4, 0x1B, 0x00, 0x65, 0x26};
    for (int i = 0; i < 6; ++i) f[t + i] = head[i];
    for (int i = 8; i < 64; ++i) f[t + i] = char(0xA5);
    const quint16 crc = Firmware::Crc16Modbus(reinterpret_cast<const quint8 *>(f.constData()), t + 5);
    f[t + 6] = char(crc & 0xFF);
    f[t + 7] = char(crc >> 8);
    return f;
}

Firmware::LoadedFile loadFromDisk(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    f.close();
    return Firmware::LoadImage(path);
}

}  // namespace

class TestFirmwareImage : public QObject {
    Q_OBJECT
private slots:
    void crcCheckValue()
    {
        QCOMPARE(Firmware::Crc16Modbus(reinterpret_cast<const quint8 *>("123456789"), 9), quint16(0x4B37));
    }

    // Sizes at both limits, and a partial last block anywhere in the range.
    void sizes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        const QString corrupt = msg_ffwupd_file_corrupt(), unreadable = msg_ffwupd_file_err();
        QTest::newRow("63 blocks") << fixture(63) << int(LoadError::TooShort) << corrupt;
        QTest::newRow("64 blocks") << fixture(64) << int(LoadError::None) << QString();
        QTest::newRow("638 blocks") << fixture(638) << int(LoadError::None) << QString();
        QTest::newRow("639 blocks") << fixture(639) << int(LoadError::TooLong) << unreadable;
        // One byte beyond 638 blocks is a 639th block.
        QTest::newRow("638 blocks and a byte") << fixture(638) + 'x' << int(LoadError::TooLong) << unreadable;
        QTest::newRow("1 MiB") << fixture(16384) << int(LoadError::TooLong) << unreadable;
        QTest::newRow("100 blocks and 10 bytes") << fixture(100) + QByteArray(10, '\0') << int(LoadError::PartialBlock)
                                                 << corrupt;
        QTest::newRow("63 blocks and a byte") << fixture(63) + 'x' << int(LoadError::PartialBlock) << corrupt;
        QTest::newRow("empty") << QByteArray() << int(LoadError::TooShort) << corrupt;
    }

    void sizes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(QString, message);
        const Firmware::LoadedFile r = loadFromDisk(bytes);
        QCOMPARE(int(r.Error), error);
        // The file's size, also where only its first bytes were read.
        QCOMPARE(r.Size, qint64(bytes.size()));
        QCOMPARE(Firmware::LoadErrorText(r.Error), message);
        if (r.ok()) {
            // The trailer is not part of what is sent.
            QCOMPARE(r.File.ImageBlocks(), bytes.size() / 64 - 1);
            QCOMPARE(r.File.Image, bytes.left(bytes.size() - 64));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.File.Block(r.File.ImageBlocks() - 1)), 64),
                     bytes.mid(bytes.size() - 128, 64));
        } else {
            QVERIFY(r.File.Image.isEmpty());
        }
    }

    void missingFileIsUnreadable()
    {
        const Firmware::LoadedFile r = Firmware::LoadImage(QStringLiteral("/nonexistent/fw.bin"));
        QCOMPARE(int(r.Error), int(LoadError::Unreadable));
        QCOMPARE(Firmware::LoadErrorText(r.Error), msg_ffwupd_file_err());
    }

    // Every byte of the image and the first five trailer bytes are covered; the high
    // byte of the date and the unused bytes are not. (A change of the stored checksum
    // itself is a mismatch as well.)
    void checksumCoverage_data()
    {
        QTest::addColumn<int>("offset");  // from the end of the file when negative
        QTest::addColumn<bool>("detected");
        QTest::newRow("first image byte") << 0 << true;
        QTest::newRow("a middle image byte") << 2000 << true;
        QTest::newRow("last image byte") << -65 << true;
        QTest::newRow("major") << -64 << true;
        QTest::newRow("minor") << -63 << true;
        QTest::newRow("build low") << -62 << true;
        QTest::newRow("build high") << -61 << true;
        QTest::newRow("date low") << -60 << true;
        QTest::newRow("date high") << -59 << false;
        QTest::newRow("checksum low") << -58 << true;
        QTest::newRow("checksum high") << -57 << true;
        QTest::newRow("first unused") << -56 << false;
        QTest::newRow("last unused") << -1 << false;
    }

    void checksumCoverage()
    {
        QFETCH(int, offset);
        QFETCH(bool, detected);
        QByteArray f = fixture(80);
        const qsizetype at = offset < 0 ? f.size() + offset : offset;
        QVERIFY(Firmware::ParseImage(f).ok());
        f[at] = char(f[at] ^ 0x10);
        QCOMPARE(int(Firmware::ParseImage(f).Error), int(detected ? LoadError::BadChecksum : LoadError::None));
    }

    void trailerAndVersionText()
    {
        const Firmware::LoadedFile r = loadFromDisk(fixture(64));
        QVERIFY(r.ok());
        const Firmware::FirmwareTrailer &t = r.File.Trailer;
        QCOMPARE(t.Major, quint8(1));
        QCOMPARE(t.Minor, quint8(4));
        QCOMPARE(t.Build, quint16(27));
        QCOMPARE(t.Year(), 2019);
        QCOMPARE(t.Month(), 3);
        QCOMPARE(t.Day(), 5);
        QCOMPARE(Firmware::VersionText(t), QStringLiteral("1.4.27 - 20190305"));
        QCOMPARE(msg_ffwupd_file_ver() + Firmware::VersionText(t), QStringLiteral("Загружен файл v. 1.4.27 - 20190305"));
    }

    // Larger numbers have no leading zeros; the date fields are padded; bit 15 is not the year.
    void versionTextFields()
    {
        Firmware::FirmwareTrailer t;
        t.Major = 12;
        t.Minor = 0;
        t.Build = 65535;
        t.Date = quint16(0x8000 | (31 << 9) | (12 << 5) | 31);
        QCOMPARE(Firmware::VersionText(t), QStringLiteral("12.0.65535 - 20311231"));
    }

    // The progress text: two decimals, at least one integer digit, the locale's
    // decimal separator and nothing else of the locale.
    void progressText_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("first block, comma") << 5 << 637 << "ru_RU" << QStringLiteral("Обновление ПО: блок 5/637 : 0,78%");
        QTest::newRow("first block, point") << 5 << 637 << "en_US" << QStringLiteral("Обновление ПО: блок 5/637 : 0.78%");
        QTest::newRow("last block") << 63 << 63 << "ru_RU" << QStringLiteral("Обновление ПО: блок 63/63 : 100,00%");
        QTest::newRow("rounded half") << 1 << 8 << "de_DE" << QStringLiteral("Обновление ПО: блок 1/8 : 12,50%");
    }

    void progressText()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(Firmware::ProgressText(done, total, QLocale(locale)), text);
    }

    // A file made by MakeFile loads with the same fields and image.
    void makeFileRoundTrip()
    {
        Firmware::FirmwareTrailer t;
        t.Major = 2;
        t.Minor = 7;
        t.Build = 300;
        t.Date = quint16((24 << 9) | (11 << 5) | 9);
        const QByteArray image(200 * 64, char(0x5A));
        const Firmware::LoadedFile r = Firmware::ParseImage(Firmware::MakeFile(image, t));
        QVERIFY(r.ok());
        QCOMPARE(r.File.Image, image);
        QCOMPARE(Firmware::VersionText(r.File.Trailer), QStringLiteral("2.7.300 - 20241109"));
    }
};

QTEST_GUILESS_MAIN(TestFirmwareImage)
#include "test_firmware_image.moc"
