// Decoding of journal records: the data bytes each change kind carries, the erroneous
// record, the line and fields fls-cli prints, and that fls-cli and the report mark the
// same records erroneous.
#include "journal_record.h"
#include "journal_report.h"

#include <QJsonDocument>
#include <QtTest>

class TestJournalRecord : public QObject {
    Q_OBJECT
private slots:
    // fls-cli's journal and journal-record give a record one shape: error, an ISO 8601
    // time (null for no real moment), and for a record not marked erroneous the PC, the
    // type and the five parameter bytes; "text" is the report line's description.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("record");  // the 16 bytes, hex
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("fields");  // JSON, "text" aside

        QTest::newRow("erased slot") << QByteArray("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF") << QStringLiteral("Ошибочная запись")
                                    << QByteArray(R"({"error":true,"time":null})");
        // Only the day marks a record erroneous; the other bytes do not matter.
        QTest::newRow("day 255 with other bytes set")
            << QByteArray("1303FF0A141E1A2B3C4D072105 0A07D0") << QStringLiteral("Ошибочная запись")
            << QByteArray(R"({"error":true,"time":null})");
        QTest::newRow("kind 7: settings, five bytes")
            << QByteArray("13030F0A141E1A2B3C4D0721050A07D0")
            << QStringLiteral("15.03.2019 10:20:30, ПК 1A2B3C4D, вид 7, данные 21 05 0A 07 D0")
            << QByteArray(R"({"error":false,"time":"2019-03-15T10:20:30","pc_id":"1A2B3C4D","type":7,)"
                          R"("params":[33,5,10,7,208]})");
        // The params are the five bytes after the kind, whatever the kind uses of them.
        QTest::newRow("kind 1: address, one byte")
            << QByteArray("13030F0A141E1A2B3C4D0105AABBCCDD")
            << QStringLiteral("15.03.2019 10:20:30, ПК 1A2B3C4D, вид 1, данные 05")
            << QByteArray(R"({"error":false,"time":"2019-03-15T10:20:30","pc_id":"1A2B3C4D","type":1,)"
                          R"("params":[5,170,187,204,221]})");
        QTest::newRow("kind 15: calibration frequency, five bytes")
            << QByteArray("180C1F173B3BFFFFFFFF0F00000174CC")
            << QStringLiteral("31.12.2024 23:59:59, ПК FFFFFFFF, вид 15, данные 00 00 01 74 CC")
            << QByteArray(R"({"error":false,"time":"2024-12-31T23:59:59","pc_id":"FFFFFFFF","type":15,)"
                          R"("params":[0,0,1,116,204]})");
        QTest::newRow("kind 2: password; small numbers padded")
            << QByteArray("05010100000000000001020102030405")
            << QStringLiteral("01.01.2005 00:00:00, ПК 00000001, вид 2, данные ")
            << QByteArray(R"({"error":false,"time":"2005-01-01T00:00:00","pc_id":"00000001","type":2,)"
                          R"("params":[1,2,3,4,5]})");
        QTest::newRow("unknown kind 99")
            << QByteArray("13030F0A141E1A2B3C4D630102030405")
            << QStringLiteral("15.03.2019 10:20:30, ПК 1A2B3C4D, вид 99, данные ")
            << QByteArray(R"({"error":false,"time":"2019-03-15T10:20:30","pc_id":"1A2B3C4D","type":99,)"
                          R"("params":[1,2,3,4,5]})");
        // Bytes that make no real moment: the record is in error, its time null.
        QTest::newRow("month 13, hour 25")
            << QByteArray("130D0F19141E1A2B3C4D0721050A07D0")
            << QStringLiteral("15.13.2019 25:20:30, ПК 1A2B3C4D, вид 7, данные 21 05 0A 07 D0")
            << QByteArray(R"({"error":true,"time":null,"pc_id":"1A2B3C4D","type":7,"params":[33,5,10,7,208]})");
    }
    void decode()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, text);
        QFETCH(QByteArray, fields);
        const QByteArray bytes = QByteArray::fromHex(record.replace(' ', ""));
        QCOMPARE(bytes.size(), kJournalRecordSize);
        const JournalRecord r = DecodeJournalRecord(reinterpret_cast<const quint8 *>(bytes.constData()));
        QCOMPARE(JournalRecordText(r), text);
        QJsonParseError err{};
        const QJsonObject expected = QJsonDocument::fromJson(fields, &err).object();
        QVERIFY2(err.error == QJsonParseError::NoError, qPrintable(err.errorString()));
        QJsonObject got = JournalRecordFields(r);
        // The text is the one the report's line ends with.
        const QString described = got.take(QStringLiteral("text")).toString();
        QVERIFY(!described.isEmpty());
        QVERIFY2(Journal::RecordLine(1, r).endsWith(described), qPrintable(described));
        QCOMPARE(got, expected);
    }

    // fls-cli journal-record and the report's line say the same of the same bytes: the
    // erroneous mark for day 255, whatever else the slot holds, else the record's date.
    void same_mark_both_paths_data()
    {
        QTest::addColumn<QByteArray>("record");  // the 16 bytes, hex
        QTest::addColumn<QString>("shown");      // what both start with
        const QString mark = QStringLiteral("Ошибочная запись");
        QTest::newRow("erased slot") << QByteArray(32, 'F') << mark;
        QTest::newRow("day 255, rest zero") << QByteArray("0000FF00000000000000000000000000") << mark;
        QTest::newRow("day 255 in a written record") << QByteArray("1303FF0A141E1A2B3C4D0721050A07D0") << mark;
        QTest::newRow("all zero: a record of day 0") << QByteArray(32, '0') << QStringLiteral("00.00.2000 00:00:00");
        QTest::newRow("all 0xFF but the day") << QByteArray("FFFF1FFFFFFFFFFFFFFFFFFFFFFFFFFF") << QStringLiteral("31.255.2255 255:255:255");
        QTest::newRow("a record") << QByteArray("13030F0A141E1A2B3C4D0721050A07D0") << QStringLiteral("15.03.2019 10:20:30");
    }
    void same_mark_both_paths()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, shown);
        const QByteArray bytes = QByteArray::fromHex(record);
        QCOMPARE(bytes.size(), kJournalRecordSize);
        const JournalRecord r = DecodeJournalRecord(reinterpret_cast<const quint8 *>(bytes.constData()));
        const QString cli = JournalRecordText(r);
        const QString report = Journal::RecordLine(1, r).mid(6);  // after " 1    "
        QVERIFY2(cli.startsWith(shown), qPrintable(cli));
        QVERIFY2(report.startsWith(shown), qPrintable(report));
        const bool marked = shown == QStringLiteral("Ошибочная запись");
        QCOMPARE(cli == shown, marked);
        QCOMPARE(report == shown, marked);
    }

    // Whether the date and time bytes make a real moment (the year byte is 2000 + 0..255,
    // always a year).
    void time_valid_data()
    {
        QTest::addColumn<QByteArray>("stamp");  // bytes 0..5, hex
        QTest::addColumn<bool>("valid");
        QTest::newRow("15.03.2019 10:20:30") << QByteArray("13030F0A141E") << true;
        QTest::newRow("31.12.2255 23:59:59") << QByteArray("FF0C1F173B3B") << true;
        QTest::newRow("29 February of a leap year") << QByteArray("18021D000000") << true;
        QTest::newRow("29 February of another year") << QByteArray("17021D000000") << false;
        QTest::newRow("month 13, hour 25, minute 61, second 99") << QByteArray("FF0D1F193D63") << false;
        QTest::newRow("month 0") << QByteArray("13000F0A141E") << false;
        QTest::newRow("day 0") << QByteArray("1303000A141E") << false;
        QTest::newRow("31 April") << QByteArray("13041F0A141E") << false;
        QTest::newRow("hour 24") << QByteArray("13030F18141E") << false;
        QTest::newRow("minute 60") << QByteArray("13030F0A3C1E") << false;
        QTest::newRow("second 60") << QByteArray("13030F0A143C") << false;
        QTest::newRow("day 255: no record") << QByteArray("1303FF0A141E") << false;
    }
    void time_valid()
    {
        QFETCH(QByteArray, stamp);
        QFETCH(bool, valid);
        const QByteArray bytes = QByteArray::fromHex(stamp) + QByteArray::fromHex("1A2B3C4D0721050A07D0");
        QCOMPARE(bytes.size(), kJournalRecordSize);
        QCOMPARE(DecodeJournalRecord(reinterpret_cast<const quint8 *>(bytes.constData())).TimeValid(), valid);
    }
};

QTEST_APPLESS_MAIN(TestJournalRecord)
#include "test_journal_record.moc"
