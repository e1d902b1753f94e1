// The settings file "fls.ini": built-in values, values from the file, invalid
// passwords and restart codes falling back, FLS_REBOOT_CODE over the file, and the
// settings in force following the file that is set (the restart code reaching the
// protocol layer with them).
#include "fls_settings.h"

#include "UDUTCmd.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks how settings are read from an INI file and how the settings in force follow the chosen
// file. The table test writes each row's text to a temporary file, sets the environment variable
// if the row has one, and compares a freshly read object with the expected values. The second test
// goes through setFile(), load() and current(), which share process-wide state, so its steps
// depend on their order. There the restart code is checked twice over, as file content and as what
// RebootCodeSetting() returns.
class TestFlsSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Returns the full path, or an empty string when the file can't be opened, which callers must
    // check. Truncating lets a test reuse a name without old text remaining, and the QFile
    // destructor flushes and closes before the caller reads the file.
    QString writeIni(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        f.write(text);
        return path;
    }

private slots:
    // QtTest runs init() before each data row too, so a variable set by one row can't leak into
    // the next.
    void init() { qunsetenv("FLS_REBOOT_CODE"); }
    void cleanupTestCase() { qunsetenv("FLS_REBOOT_CODE"); }

    void read_data()
    {
        QTest::addColumn<QByteArray>("ini");  // empty: no file
        QTest::addColumn<QByteArray>("env");  // FLS_REBOOT_CODE; empty: unset
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("factory");
        QTest::addColumn<QByteArray>("code");  // hex

        const QString maker = QStringLiteral("ООО «Палмир Системс»");
        const QString phone = QStringLiteral("+7 (800) 000-00-00");
        // The defaults are spelled out here instead of taken from FlsSettings(), so changing a
        // built-in value makes these rows fail.
        QTest::newRow("no file") << QByteArray() << QByteArray() << maker << phone << "0000" << "0000"
                                 << QByteArray("525354");
        QTest::newRow("every key")
            << QByteArray("[Maker]\nName=ЗАО «Тест»\nPhone=+7 (900) 111-22-33\n"
                          "[Sensor]\nInitialPassword=a#1Z\nFactoryPassword=4321\nRebootCode=01 0A FF\n")
            << QByteArray() << QStringLiteral("ЗАО «Тест»") << QStringLiteral("+7 (900) 111-22-33") << "a#1Z"
            << "4321" << QByteArray("010AFF");
        // QSettings' INI format takes an unquoted comma as a list separator, so reading such a
        // value as a plain string would lose it.
        QTest::newRow("a comma in a value is kept")
            << QByteArray("[Maker]\nName=Завод, цех 2\nPhone=+7 800, доб. 5\n") << QByteArray()
            << QStringLiteral("Завод, цех 2") << QStringLiteral("+7 800, доб. 5") << "0000" << "0000"
            << QByteArray("525354");
        QTest::newRow("missing keys keep their defaults")
            << QByteArray("[Maker]\nWeb=https://test.example\n[Sensor]\nRebootCode=AABBCC\n") << QByteArray() << maker
            << phone << "0000" << "0000" << QByteArray("AABBCC");
        // This row and the next bracket the accepted lengths: three and five characters fail, as
        // do two and four bytes. "12ab" has the right length, so its letters alone rule it out.
        QTest::newRow("three characters, letters as factory password, two-byte code")
            << QByteArray("[Sensor]\nInitialPassword=123\nFactoryPassword=12ab\nRebootCode=01 02\n") << QByteArray()
            << maker << phone << "0000" << "0000" << QByteArray("525354");
        QTest::newRow("five characters, five digits, four-byte code")
            << QByteArray("[Sensor]\nInitialPassword=12345\nFactoryPassword=12345\nRebootCode=01020304\n")
            << QByteArray() << maker << phone << "0000" << "0000" << QByteArray("525354");
        // Both values are four characters long, so length can't reject them. The full-width digits
        // satisfy QChar::isDigit(), so a check for ASCII digits is needed.
        QTest::newRow("non-ASCII initial password")
            << QByteArray("[Sensor]\nInitialPassword=пар1\nFactoryPassword=０１２３\n") << QByteArray() << maker
            << phone << "0000" << "0000" << QByteArray("525354");
        QTest::newRow("environment over the file")
            << QByteArray("[Sensor]\nRebootCode=01 02 03\n") << QByteArray("a1 b2 c3") << maker << phone << "0000"
            << "0000" << QByteArray("A1B2C3");
        QTest::newRow("environment without a file") << QByteArray() << QByteArray("010203") << maker << phone << "0000"
                                                    << "0000" << QByteArray("010203");
        // A set variable takes the file's place even when it is no code.
        QTest::newRow("invalid environment gives the default")
            << QByteArray("[Sensor]\nRebootCode=01 02 03\n") << QByteArray("0102") << maker << phone << "0000"
            << "0000" << QByteArray("525354");
    }
    void read()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, env);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, initial);
        QFETCH(QString, factory);
        QFETCH(QByteArray, code);
        // No test creates missing.ini, so an empty ini column really exercises an absent file.
        const QString path = ini.isEmpty() ? dir.filePath(QStringLiteral("missing.ini"))
                                           : writeIni(QStringLiteral("read.ini"), ini);
        QVERIFY(!path.isEmpty());
        if (!env.isEmpty()) qputenv("FLS_REBOOT_CODE", env);
        const FlsSettings s = FlsSettings::read(path);
        QCOMPARE(s.maker().name, name);
        QCOMPARE(s.maker().phone, phone);
        QCOMPARE(s.initialPassword(), initial);
        QCOMPARE(s.factoryPassword(), factory);
        // toHex() yields lower case, while the code column is written in upper case.
        QCOMPARE(s.rebootCode().toHex().toUpper(), code);
    }

    // The settings in force come from the file set, read once, and their restart
    // code is the one the sensor object sends.
    void currentFollowsTheFileSet()
    {
        // Must come before any setFile() call, since the file name outlives a single test; read()
        // takes its path directly and leaves the name alone.
        QCOMPARE(FlsSettings::file(), QStringLiteral("fls.ini"));
        const QString a = writeIni(QStringLiteral("a.ini"), "[Maker]\nName=A\n[Sensor]\nInitialPassword=aaaa\n"
                                                            "RebootCode=0A 0B 0C\n");
        QVERIFY(!a.isEmpty());
        FlsSettings::setFile(a);
        QCOMPARE(FlsSettings::file(), a);
        QCOMPARE(FlsSettings::current().maker().name, QStringLiteral("A"));
        QCOMPARE(FlsSettings::current().initialPassword(), QStringLiteral("aaaa"));
        QCOMPARE(RebootCodeSetting(), QByteArray::fromHex("0A0B0C"));

        // Read once: a change of the file counts from the next load.
        QVERIFY(!writeIni(QStringLiteral("a.ini"), "[Sensor]\nInitialPassword=bbbb\nRebootCode=0D0E0F\n").isEmpty());
        // The file on disk already says bbbb, so aaaa shows that current() doesn't reread it.
        QCOMPARE(FlsSettings::current().initialPassword(), QStringLiteral("aaaa"));
        FlsSettings::load();
        QCOMPARE(FlsSettings::current().initialPassword(), QStringLiteral("bbbb"));
        // The rewritten file has no Name key. The name returns to the default instead of staying
        // "A", so a load doesn't merge with the previous settings.
        QCOMPARE(FlsSettings::current().maker().name, FlsSettings().maker().name);
        QCOMPARE(RebootCodeSetting(), QByteArray::fromHex("0D0E0F"));

        FlsSettings::setFile(dir.filePath(QStringLiteral("none.ini")));
        QCOMPARE(FlsSettings::current().initialPassword(), QStringLiteral("0000"));
        // The code must go back to the default as well; keeping 0D0E0F from the previous file
        // would be wrong.
        QCOMPARE(RebootCodeSetting(), QByteArray::fromHex("525354"));
    }
};

QTEST_APPLESS_MAIN(TestFlsSettings)
#include "test_fls_settings.moc"
