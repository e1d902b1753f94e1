// Frames, Exchange results and every command's encoding and decoding, against a
// scripted line; the protected-write sequence and the journal stamp.
#include "UDUTCmd.h"
#include "URS232.h"
#include "fake_line.h"
#include "uresstr.h"

#include <QtTest>

namespace {

// Drives one TDUT against a FakeWire that replays scripted answers and records the frames written
// to it. Before each test init() closes the port, makes a new wire, points the line factory of the
// shared TRS232 at it and opens the port again, so the frames a test counts are its own. A test
// queues answers in the order the requests will need them, calls an operation, then compares the
// bytes sent, the fields of dut and dut.lastResult(). A protected write that succeeds normally
// uses three answers: password, command and journal stamp.
QByteArray hex(const QString &s) { return QByteArray::fromHex(s.toLatin1().replace(' ', "")); }

// An answer frame: start byte, address, echo, data, CRC.
QByteArray answer(quint8 addr, quint8 cmd, const QByteArray &data)
{
    QByteArray f;
    f.append(char(0x3E)).append(char(addr)).append(char(cmd)).append(data);
    // The CRC runs over the bytes before it, so an answer built here with a wrong length, address
    // or echo still has a right CRC and reaches the checks that come after it.
    f.append(char(Crc8(reinterpret_cast<const quint8 *>(f.constData()), int(f.size()))));
    return f;
}

// Status 0 is acceptance for the password check and many writes, but not everywhere: the speed
// change (B1) and the serial number (AF) take a first byte of 0 as a refusal. Built by count
// because a literal holding just a zero would give an empty array.
const QByteArray kOk = QByteArray(1, '\0');

// A message as the caller shows it: kind (TStatKind) and text.
using Msg = QPair<int, QString>;

// What a caller shows after the operation: the message of its result, if any.
QList<Msg> shownOf(const TDUT &dut)
{
    // An operation without a message gives an empty list, so silence and text are compared the
    // same way. Only the last operation is seen, not those before it.
    const DutResult &r = dut.lastResult();
    if (r.message.isEmpty()) return {};
    return {{int(r.messageKind), r.message}};
}

}  // namespace

class TestProtocol : public QObject {
    Q_OBJECT

    FakeWire *wire = nullptr;
    // Replaced by a fresh TDUT in init(), so no cached value is carried from one test to the next.
    TDUT dut;
    QList<Msg> shown() const { return shownOf(dut); }

    void open(qint32 baud = 19200)
    {
        // No such device is needed: the factory set in init() supplies the line. A QCOMPARE that
        // fails here leaves only this helper, and the calling test goes on.
        QCOMPARE(OpenPort(QStringLiteral("/dev/fake"), baud), quint8(0));
    }
    QList<QByteArray> sent() const { return wire->Written(); }

private slots:
    void initTestCase()
    {
        // The fixed clock makes the stamps predictable: 2019-03-15 10:20:30 is sent as 13 03 0F 0A
        // 14 1E, with the year counted from 2000.
        TDUT::Now = [] { return QDateTime(QDate(2019, 3, 15), QTime(10, 20, 30)); };
    }

    void init()
    {
        // The port closes before its wire is deleted, because the open line was made by that wire.
        if (PortOpen) ClosePort();
        delete wire;
        wire = new FakeWire;
        // Has to be in place before open() below, which gets its line from it. The lambda keeps
        // its own copy of the pointer.
        TRS232::Instance().SetLineFactory([w = wire] { return w->MakeLine(); });
        dut = TDUT{};
        dut.Password = QStringLiteral("1234");
        dut.Address = 1;
        // Appears in each stamp as 1A 2B 3C 4D, high byte first.
        dut.PcId = 0x1A2B3C4D;
        dut.Baud = 19200;
        // One scripted answer a request: the cases below see each exchange's own
        // outcome; lostAnswers shows the retries.
        SetReadRetriesSetting(0);
        open();
    }

    void crc8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("check string") << QByteArray("123456789") << 0xA1;
        // Fixes the start value: with nothing to add, 0 comes back.
        QTest::newRow("no bytes") << QByteArray() << 0x00;
        // The CRCs 6C, 07 and 14 of these last three rows also close frames in reads(),
        // settingsProbeIsSilent() and exchangeResults(), so an error in Crc8 is seen here first.
        QTest::newRow("live request") << hex("31 01 06") << 0x6C;
        QTest::newRow("settings broadcast") << hex("31 FF 93") << 0x07;
        QTest::newRow("live answer") << hex("3E 01 06 19 10 02 88 13") << 0x14;
    }
    void crc8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, crc);
        QCOMPARE(int(Crc8(reinterpret_cast<const quint8 *>(bytes.constData()), int(bytes.size()))), crc);
    }

    // Exchange's result for an answer, in the order the checks run.
    void exchangeResults_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        // Three header bytes, five of data and the CRC make 9, the length returned for a valid
        // answer. Of the other results, 0 is silence, -2 a wrong CRC and -3 a frame that does not
        // fit the request.
        const QByteArray good = hex("3E 01 06 19 10 02 88 13 14");
        QByteArray badCrc = good;
        badCrc[8] = char(0x15);
        QByteArray badCrcAndStart = badCrc;
        badCrcAndStart[0] = char(0x3F);
        QTest::newRow("valid") << 1 << good << 9;
        QTest::newRow("silence") << 1 << QByteArray() << 0;
        QTest::newRow("crc wrong") << 1 << badCrc << -2;
        // Start byte and CRC are both wrong and the result is -2, so the CRC is looked at first.
        // The next row has the same start byte with a right CRC and gets -3.
        QTest::newRow("crc tested before start") << 1 << badCrcAndStart << -2;
        QByteArray wrongStart = hex("3F 01 06 19 10 02 88 13");
        wrongStart.append(char(Crc8(reinterpret_cast<const quint8 *>(wrongStart.constData()), 8)));
        QTest::newRow("start byte, crc right") << 1 << wrongStart << -3;
        QTest::newRow("other address to 5") << 5 << answer(7, 0x06, hex("19 10 02 88 13")) << -3;
        // The row above refuses these same bytes from address 7 when 5 was asked; 255 is the
        // broadcast address, to which any sensor may answer.
        QTest::newRow("any address to 255") << 255 << answer(7, 0x06, hex("19 10 02 88 13")) << 9;
        QTest::newRow("echo differs") << 1 << answer(1, 0x07, hex("19 10 02 88 13")) << -3;
        // A sixth data byte with a right CRC passes here, because the length is left to the
        // command: failedReadsKeepTheCache shows ReadLiveData refusing such an answer.
        QTest::newRow("longer answer kept") << 1 << answer(1, 0x06, hex("19 10 02 88 13 00")) << 10;
        // One or three bytes cannot hold a header and a CRC, and count as a bad frame. The five
        // bytes of garbage below are long enough for the CRC test and fail that instead.
        QTest::newRow("one byte") << 1 << hex("3E") << -3;
        QTest::newRow("three bytes") << 1 << hex("3E 01 06") << -3;
        QTest::newRow("garbage") << 1 << hex("00 FF 12 34 56") << -2;
    }
    void exchangeResults()
    {
        QFETCH(int, address);
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        dut.Address = quint8(address);
        wire->Add(reply);
        const DutResult r = dut.request(DutCommand::ReadLiveData);
        QCOMPARE(r.exchange, result);
        // One frame even after a bad answer, since init() turned the retries off.
        QCOMPARE(sent().size(), 1);
    }

    void exchangeOnClosedPortIsNotSent()
    {
        ClosePort();
        QCOMPARE(dut.request(DutCommand::ReadLiveData).exchange, int(exNotSent));
        QVERIFY(!dut.ReadLiveData());
        // A request that was not sent also differs in text from one that was not answered: silence
        // to the live read gives msg_dutcmd_not_ack() instead.
        QCOMPARE(shown(), (QList<Msg>{{skError, msg_dutcmd_data_err()}}));
        QCOMPARE(dut.lastResult().status, DutStatus::NotSent);
    }

    // What went wrong reaches the caller as a status, with the text the status line got.
    void failuresAreTyped()
    {
        QByteArray badCrc = answer(1, 0xB0, hex("00 00 00 07"));
        // Index 7 is the CRC, after three header and four data bytes. One flipped bit spoils it
        // and leaves the data as they were.
        badCrc[7] = char(badCrc[7] ^ 0x01);
        struct Case {
            const char *name;
            QList<QByteArray> replies;
            std::function<bool()> op;
            DutStatus status;
            QString message;
        };
        // Status and text vary independently. Silence is NoAnswer in four rows, yet the text is
        // the data error for the serial number, the missing acknowledgement for the live read,
        // nothing for the settings and the password error for the check. In the calibration row
        // the second data byte should hold the state reached, 03 after calFull; 00 there makes it
        // a refusal.
        const QList<Case> cases = {
            {"silence", {QByteArray()}, [&] { return dut.ReadSerialNumber(); }, DutStatus::NoAnswer,
             msg_dutcmd_data_err()},
            {"silence to the live read", {QByteArray()}, [&] { return dut.ReadLiveData(); }, DutStatus::NoAnswer,
             msg_dutcmd_not_ack()},
            {"bad crc", {badCrc}, [&] { return dut.ReadSerialNumber(); }, DutStatus::BadCrc, msg_dutcmd_data_err()},
            {"one byte short", {answer(1, 0xB0, hex("00 00 07"))}, [&] { return dut.ReadSerialNumber(); },
             DutStatus::BadFrame, msg_dutcmd_data_err()},
            {"echo of another command", {answer(1, 0xB1, hex("00 00 00 07"))}, [&] { return dut.ReadSerialNumber(); },
             DutStatus::BadFrame, msg_dutcmd_data_err()},
            {"the settings probe stays silent", {QByteArray()}, [&] { return dut.ReadSettings(); },
             DutStatus::NoAnswer, QString()},
            {"password refused", {answer(1, 0xAA, hex("01"))}, [&] { return dut.WriteOutputMode(1); },
             DutStatus::WrongPassword, msg_dutcmd_pwd_err()},
            // The check itself got no answer: the status says so, the line keeps its text.
            {"password check unanswered", {QByteArray()}, [&] { return dut.WriteOutputMode(1); }, DutStatus::NoAnswer,
             msg_dutcmd_pwd_err()},
            {"calibration refused by its state bits", {answer(1, 0xAA, kOk), answer(1, 0x97, hex("00 00 03"))},
             [&] { return dut.Calibrate(calFull); }, DutStatus::Refused, QString()},
            {"bootloader refuses a block", {answer(1, 0x41, hex("01"))},
             [&] { return dut.bldrWriteBlock(3, reinterpret_cast<const quint8 *>(QByteArray(64, 'x').constData())); },
             DutStatus::Refused, QString()},
        };
        for (const Case &c : cases) {
            for (const QByteArray &r : c.replies) wire->Add(r);
            QVERIFY2(!c.op(), c.name);
            const DutResult &r = dut.lastResult();
            QVERIFY2(r.status == c.status, c.name);
            QVERIFY2(r.message == c.message, c.name);
            QVERIFY2(c.message.isEmpty() ? shown().isEmpty() : shown() == (QList<Msg>{{skError, c.message}}),
                     c.name);
            // A failure without a message falls back to the general text of its status, so a
            // caller can still name the cause.
            QVERIFY2(r.errorString() == (c.message.isEmpty() ? DutStatusText(c.status) : c.message), c.name);
        }
    }

    void exchangeLeavesTxBufBeyondItsFrame()
    {
        // The live request is four bytes long, so index 20 lies well past it. The mark would be
        // lost if the exchange cleared or filled the whole buffer.
        TxBuf[20] = 0xA5;
        wire->Add(hex("3E 01 06 19 10 02 88 13 14"));
        QVERIFY(dut.ReadLiveData());
        QCOMPARE(TxBuf[20], quint8(0xA5));
    }

    // Each read: request frame, answer, and what lands in the cache.
    void reads()
    {
        // request is nullptr where the test compares only the decoding; check runs after op has
        // succeeded and looks at the fields of dut.
        struct Case {
            const char *name;
            std::function<bool()> op;
            const char *request;
            QByteArray reply;
            std::function<void()> check;
        };
        const QList<Case> cases = {
            {"live", [&] { return dut.ReadLiveData(); }, "31 01 06 6C", hex("3E 01 06 19 10 02 88 13 14"),
             [&] {
                 // The data are 19 10 02 88 13: 19 is 25 degrees, 10 02 is 0210 = 528 and 88 13 is
                 // 1388 = 5000, both low byte first.
                 QCOMPARE(int(dut.Temperature), 25);
                 QCOMPARE(int(dut.LevelN), 528);
                 QCOMPARE(int(dut.FreqF), 5000);
                 const TLiveTexts t = LiveTexts(dut.LevelN, dut.FreqF, dut.Temperature);
                 QCOMPARE((QStringList{t.LevelN, t.FreqF, t.TempT}),
                          (QStringList{QStringLiteral("Уровень (N) : 528"), QStringLiteral("Частота (F) : 5000"),
                                       QStringLiteral("Температура : 25°С")}));
             }},
            {"live below zero", [&] { return dut.ReadLiveData(); }, "31 01 06 6C", answer(1, 0x06, hex("F6 1E 00 00 00")),
             [&] {
                 // F6 is read as a signed byte, -10 and not 246.
                 QCOMPARE(int(dut.Temperature), -10);
                 QCOMPARE(LiveTexts(dut.LevelN, dut.FreqF, dut.Temperature).TempT, QStringLiteral("Температура : -10°С"));
             }},
            {"settings", [&] { return dut.ReadSettings(); }, "31 01 93 42", answer(1, 0x93, hex("02 0A 03 07 D0 01")),
             [&] {
                 QCOMPARE(dut.OutMode, 2);
                 QCOMPARE(int(dut.OutInterval), 10);
                 QCOMPARE(int(dut.FilterSec), 3);
                 // 07 D0 is 2000 with the high byte first, the opposite of the words in the live
                 // answer.
                 QCOMPARE(int(dut.FreqOutMax), 2000);
                 QCOMPARE(int(dut.BootMode), 1);
             }},
            {"raw frequency", [&] { return dut.ReadRawFreq(); }, nullptr, answer(1, 0x6E, hex("00 01 73 18 37")),
             [&] {
                 // 01 73 18, high byte first, is 65536 + 29464 = 95000.
                 QCOMPARE(dut.RawFreq, 95000);
                 QVERIFY(dut.FreqStable);
             }},
            {"serial", [&] { return dut.ReadSerialNumber(); }, nullptr, answer(1, 0xB0, hex("07 5B CD 15")),
             [&] { QCOMPARE(dut.SerialNumber, 123456789u); }},
            {"firmware", [&] { return dut.ReadFirmwareVersion(); }, nullptr, hex("3E 01 94 6F 26 01 02 2C 01 33"),
             [&] {
                 // 6F 26 is 266F, low byte first, a packed date: seven bits of year from 2000,
                 // four of month and five of day give 19, 3 and 15. In the version 2C 01 is 012C =
                 // 300. The next case shows that a date of 0 is printed as 20000000 and not
                 // rejected.
                 QCOMPARE(dut.FwDate, QStringLiteral("20190315"));
                 QCOMPARE(dut.FwVersion, QStringLiteral("1.2.300"));
             }},
            {"firmware date 0", [&] { return dut.ReadFirmwareVersion(); }, nullptr, answer(1, 0x94, hex("00 00 01 00 00 00")),
             [&] { QCOMPARE(dut.FwDate, QStringLiteral("20000000")); }},
            {"pull-up", [&] { return dut.ReadFreqPullUp(); }, nullptr, answer(1, 0xB5, hex("01")),
             [&] { QVERIFY(dut.FreqPullUp); }},
            {"calibration frequencies", [&] { return dut.ReadCalibFreqs(); }, nullptr, hex("3E 01 B2 01 58 40 01 73 18 A8"),
             [&] {
                 // Three bytes each, high byte first: 01 58 40 is 65536 + 22592 = 88128.
                 QCOMPARE(dut.FullFreq, 88128);
                 QCOMPARE(dut.EmptyFreq, 95000);
             }},
            {"calibration state", [&] { return dut.ReadCalibState(); }, nullptr,
             answer(1, 0x96, hex("03 10 00 00 00 00 00 02")),
             [&] {
                 QCOMPARE(int(dut.CalibState), 3);
                 QCOMPARE(int(dut.TarirCount), 16);
                 QCOMPARE(int(dut.CalibError), 2);
             }},
            {"tarir lines", [&] { return dut.ReadTarirLines(0); }, "31 01 91 00 6B",
             hex("3E 01 91 00 00 1E 00 0A 00 F4 01 14 00 E8 03 1E 00 DC 05 9C"),
             [&] {
                 QCOMPARE(int(dut.TarirTable[1].Volume), 10);
                 QCOMPARE(int(dut.TarirTable[1].Value), 500);
                 QCOMPARE(int(dut.TarirTable[3].Volume), 30);
                 QCOMPARE(int(dut.TarirTable[3].Value), 1500);
             }},
            {"journal info", [&] { return dut.ReadJournalInfo(); }, nullptr, hex("3E 01 99 00 2A 00 05 10 27 00 72"),
             [&] {
                 // Low byte first again: 2A 00 is 42, and the three bytes 10 27 00 are 2710 =
                 // 10000.
                 QCOMPARE(int(dut.PowerOnCount), 42);
                 QCOMPARE(int(dut.ChangeCount), 5);
                 QCOMPARE(dut.WorkTime, 10000);
             }},
            {"journal record", [&] { return dut.ReadJournalRecord(0); }, "31 01 9A 00 48",
             answer(1, 0x9A, hex("13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 00 00 00 00")),
             [&] {
                 // The record is kept as 16 raw bytes in the order of the stamps checked below:
                 // six of time, four of PC id, then the kind and its data.
                 const auto &r = dut.journalRecord();
                 QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.data()), int(r.size())),
                          hex("13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 00 00 00 00"));
             }},
            {"averaging delta", [&] { return dut.ReadAvgDelta(); }, nullptr, answer(1, 0xB3, hex("E8 03")),
             [&] { QCOMPARE(int(dut.AvgDelta), 1000); }},
        };
        QSet<int> covered;
        for (const Case &c : cases) {
            // Cleared so that sent().value(0) below is the first frame of this case and not of an
            // earlier one.
            wire->ClearWritten();
            wire->Add(c.reply);
            QVERIFY2(c.op(), c.name);
            if (c.request) QCOMPARE(sent().value(0), hex(QString::fromLatin1(c.request)));
            c.check();
            covered.insert(int(dut.lastResult().command));
        }
        // Every read of the command table has its case above.
        for (const DutCommandSpec &spec : DutCommandTable())
            if (IsReadCommand(spec))
                QVERIFY2(covered.contains(int(spec.id)), qPrintable(QStringLiteral("no case in reads() for %1")
                                                                        .arg(QLatin1String(spec.name))));
    }

    // A failed read reports once, and leaves the cache as it was.
    void failedReadsKeepTheCache_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("silence") << QByteArray() << msg_dutcmd_not_ack();
        QTest::newRow("short") << answer(1, 0x06, hex("19 10 02 88")) << msg_dutcmd_data_err();
        QTest::newRow("long") << answer(1, 0x06, hex("19 10 02 88 13 00")) << msg_dutcmd_data_err();
        QTest::newRow("bad crc") << hex("3E 01 06 19 10 02 88 13 15") << msg_dutcmd_data_err();
    }
    void failedReadsKeepTheCache()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        // Neither value occurs in the replies, which carry 528 and 25, so an update from a short
        // or spoiled answer would be noticed.
        dut.LevelN = 777;
        dut.Temperature = 5;
        wire->Add(reply);
        QVERIFY(!dut.ReadLiveData());
        QCOMPARE(int(dut.LevelN), 777);
        QCOMPARE(int(dut.Temperature), 5);
        QCOMPARE(shown(), (QList<Msg>{{skError, message}}));
    }

    void settingsProbeIsSilent()
    {
        // No answer is scripted, so the request meets silence.
        QVERIFY(!dut.ReadSettings());
        QVERIFY(shown().isEmpty());
        dut.Address = 255;
        wire->ClearWritten();
        wire->Add(answer(7, 0x93, hex("00 00 00 00 00 00")));
        QVERIFY(dut.ReadSettings());
        QCOMPARE(sent().value(0), hex("31 FF 93 07"));
        QCOMPARE(int(dut.lastResult().address), 7);  // the answering address, for the search
    }

    // The password check, the password change and the master reset show neither the
    // password nor the CRC computed over it; the frames on the wire are whole.
    void passwordFramesAreMaskedInTheLog()
    {
        QStringList sends;
        const auto c = connect(&TRS232::Instance(), &TRS232::LogLine, this, [&](const QString &l) {
            // The text in front of Send( is cut off, so that the frame alone is compared.
            if (l.contains(QStringLiteral("Send("))) sends << l.mid(l.indexOf(QStringLiteral("Send(")));
        });
        // One answer for each frame: the check alone; then check, change and stamp; then master
        // reset and stamp. The master reset is not preceded by a password check.
        for (quint8 cmd : {0xAA, 0xAA, 0xAB, 0x9B, 0xAC, 0x9B}) wire->Add(answer(1, cmd, kOk));
        QCOMPARE(dut.CheckPassword(QStringLiteral("1234")), int(pwdAccepted));
        QVERIFY(dut.ChangePassword(QStringLiteral("9876")));
        QVERIFY(dut.ResetPasswordByMaster(QStringLiteral("4321")));
        // The shared TRS232 outlives this test and the slot writes to a local list, so the
        // connection must not stay.
        disconnect(c);
        // Five masks in a frame of eight bytes: the three header bytes stay readable, the four
        // password bytes and the CRC do not.
        const QString masked = QStringLiteral(" ** ** ** ** **");
        QCOMPARE(sends.size(), 6);
        QCOMPARE(sends[0], QStringLiteral("Send(8): 31 01 AA") + masked);
        QCOMPARE(sends[1], QStringLiteral("Send(8): 31 01 AA") + masked);
        QCOMPARE(sends[2], QStringLiteral("Send(8): 31 01 AB") + masked);
        QCOMPARE(sends[4], QStringLiteral("Send(8): 31 01 AC") + masked);
        for (int stamp : {3, 5}) QVERIFY2(!sends[stamp].contains(QLatin1Char('*')), qPrintable(sends[stamp]));
        const QByteArray master = sent().value(4);
        // The literal is split because the hex escape before it would otherwise take the digits
        // that follow as part of itself.
        QCOMPARE(master.left(7), QByteArray("\x31\x01\xAC" "4321"));
        QCOMPARE(quint8(master.at(7)), Crc8(reinterpret_cast<const quint8 *>(master.constData()), 7));
    }

    void checkPasswordResults_data()
    {
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("frames");
        // The results 0 to 4 are accepted, refused, too short, too long and no usable answer. A
        // wrong length is found before anything is sent, so those rows expect 0 frames.
        QTest::newRow("accepted") << "1234" << answer(1, 0xAA, kOk) << 0 << 1;
        QTest::newRow("refused") << "1234" << answer(1, 0xAA, hex("01")) << 1 << 1;
        QTest::newRow("three characters") << "123" << QByteArray() << 2 << 0;
        QTest::newRow("five characters") << "12345" << QByteArray() << 3 << 0;
        // Four characters but seven bytes in UTF-8: the limit counts bytes.
        QTest::newRow("cyrillic is too long") << "пар1" << QByteArray() << 3 << 0;
        QTest::newRow("no answer") << "1234" << QByteArray() << 4 << 1;
        QTest::newRow("wrong length") << "1234" << answer(1, 0xAA, hex("00 00")) << 4 << 1;
    }
    void checkPasswordResults()
    {
        QFETCH(QString, pwd);
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        QFETCH(int, frames);
        if (!reply.isEmpty()) wire->Add(reply);
        QCOMPARE(dut.CheckPassword(pwd), result);
        QCOMPARE(sent().size(), frames);
        if (frames) QCOMPARE(sent()[0].mid(0, 7), QByteArray("\x31\x01\xAA") + pwd.toUtf8());
        // The check itself leaves no message, even when refused; the protected writes that use it
        // report the password error.
        QVERIFY(shown().isEmpty());
    }

    // Protected writes: password, command, stamp; with the request and the record.
    void protectedWrites()
    {
        struct Case {
            const char *name;
            std::function<bool()> op;
            QByteArray reply;
            const char *command;  // the command frame
            const char *record;   // kind and data at the end of the stamp, before the CRC
        };
        // Stamped as 41 0A 02 07 D0. The first byte joins speed and mode: 4 in the high half for
        // 38400, which is 4 times 9600, and mode 1 in the low half. Then come 10, 2 and 2000, high
        // byte first.
        const TParamsSnapshot params{1, 2, 10, 2, 2000};  // binary, 38400, 10, 2 s, 2000 Hz
        // The speed reply carries 05 where many others carry 00, since 0 would be a refusal there.
        // The analog output frame holds 5000, 500 and 4500, low byte first, so its order is not
        // that of the arguments. The frequency 88128 is stamped as 40 58 01 00. Calibration
        // answers have the state in their second byte and an error in the third; the reset is
        // accepted even with error 05.
        const QList<Case> cases = {
            {"speed", [&] { return dut.WritePortSpeed(38400, &params); }, hex("3E 01 B1 05 0F"), "31 01 B1 04 CB",
             "07 41 0A 02 07 D0"},
            {"output mode", [&] { return dut.WriteOutputMode(1, &params); }, answer(1, 0x17, kOk), nullptr,
             "07 41 0A 02 07 D0"},
            {"filter and maximum", [&] { return dut.WriteFilterAndFreqMax(2, 2000, 0, &params); }, answer(1, 0x92, kOk),
             "31 01 92 02 07 D0 00 0F", "07 41 0A 02 07 D0"},
            {"pull-up", [&] { return dut.WriteFreqPullUp(true); }, answer(1, 0xB6, kOk), nullptr, "0C 01"},
            {"analog output", [&] { return dut.WriteDacParams(5000, 4500, 500); }, answer(1, 0xB8, kOk),
             "31 01 B8 88 13 F4 01 94 11 D4", "0D 94 91 3E 20 4E"},
            {"use table", [&] { return dut.WriteUseTarirTable(false); }, answer(1, 0xBA, kOk), nullptr, "0E 00"},
            {"calibration frequency", [&] { return dut.WriteCalibFreq(1, 88128); }, answer(1, 0xBB, hex("00 03 00")),
             nullptr, "0F 02 40 58 01 00"},
            {"clear table", [&] { return dut.ClearTarirTable(); }, answer(1, 0x8E, kOk), nullptr, "08"},
            {"table count", [&] { return dut.WriteTarirCount(128); }, answer(1, 0x8F, kOk), nullptr, "09"},
            {"calibrate empty", [&] { return dut.Calibrate(calEmpty); }, answer(1, 0x97, hex("00 01 00")), nullptr, "05"},
            {"calibrate full", [&] { return dut.Calibrate(calFull); }, answer(1, 0x97, hex("00 03 00")), nullptr, "06"},
            {"calibration reset despite error byte", [&] { return dut.Calibrate(calReset); },
             answer(1, 0x97, hex("00 00 05")), nullptr, "04"},
            {"new password", [&] { return dut.ChangePassword(QStringLiteral("9876")); }, answer(1, 0xAB, kOk), nullptr, "02"},
        };
        for (const Case &c : cases) {
            wire->ClearWritten();
            wire->Add(answer(1, 0xAA, kOk));
            wire->Add(c.reply);
            wire->Add(answer(dut.Address, 0x9B, kOk));
            QVERIFY2(c.op(), c.name);
            const auto frames = sent();
            // Password, command and stamp, and no more: a fourth frame would mean a retry or a
            // read back.
            QCOMPARE(frames.size(), 3);
            QCOMPARE(frames[0], hex("31 01 AA 31 32 33 34") + QByteArray(1, char(Crc8(reinterpret_cast<const quint8 *>("\x31\x01\xAA" "1234"), 7))));
            if (c.command) QCOMPARE(frames[1], hex(QString::fromLatin1(c.command)));
            const QByteArray stamp = frames[2];
            // Three header bytes, six of time and four of PC id make 13. What lies between them
            // and the CRC is the record, hence size - 14 below.
            QCOMPARE(stamp.left(13), hex("31 01 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D"));
            QCOMPARE(stamp.mid(13, stamp.size() - 14), hex(QString::fromLatin1(c.record)));
            QCOMPARE(quint8(stamp.back()), Crc8(reinterpret_cast<const quint8 *>(stamp.constData()), int(stamp.size()) - 1));
            QVERIFY(!dut.lastResult().marksPassword);
            // Only the speed case gets here. The PC has to follow the sensor to 38400, or the
            // stamp would go out at a speed the sensor has left. Baud is set back so that later
            // cases skip this branch.
            if (dut.Baud != 19200) {  // the speed change switches the PC's port before the stamp
                QCOMPARE(wire->configured.last(), 38400);
                dut.Baud = 19200;
            }
        }
        QCOMPARE(dut.DacVdd, quint16(5000));
        // The state comes from the reset, the last calibration in the list, and the message below
        // from the password change, the last case of all.
        QCOMPARE(int(dut.CalibState), 0);
        QCOMPARE(shown(), (QList<Msg>{{skSuccess, msg_dutcmd_pwd_save()}}));
    }

    void addressStampGoesToTheNewAddress()
    {
        wire->Add(answer(1, 0xAA, kOk));
        wire->Add(answer(1, 0x80, kOk));
        // The first two answers come from address 1 and this one from 5, because the sensor has
        // moved once it accepts the change.
        wire->Add(answer(5, 0x9B, kOk));
        QVERIFY(dut.WriteAddress(5));
        QCOMPARE(dut.Address, quint8(5));
        // The record is 01 05, its kind and the new address, and 75 is the CRC.
        QCOMPARE(sent().value(2), hex("31 05 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 75"));
    }

    void lostStampKeepsTheResult()
    {
        wire->Add(answer(1, 0xAA, kOk));
        wire->Add(answer(1, 0xB6, kOk));
        // The stamp is sent but its answer is missing. The write has taken effect by then, so it
        // is still reported as done, and lastResult() stays with the write and not with the stamp.
        QVERIFY(dut.WriteFreqPullUp(false));
        QCOMPARE(sent().size(), 3);
        QCOMPARE(dut.lastResult().command, DutCommand::WriteFreqPullUp);
        QCOMPARE(dut.lastResult().status, DutStatus::Ok);
    }

    void refusedPasswordSendsNothingFurther_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("marks");
        // marks is the marksPassword flag expected after a refusal: set for the address and the
        // defaults, left clear for the table, although all three give the same message.
        QTest::newRow("address") << 0 << true;
        QTest::newRow("clear table keeps the colour") << 1 << false;
        QTest::newRow("defaults") << 2 << true;
    }
    void refusedPasswordSendsNothingFurther()
    {
        QFETCH(int, which);
        QFETCH(bool, marks);
        wire->Add(answer(1, 0xAA, hex("01")));
        const bool ok = which == 0 ? dut.WriteAddress(9) : which == 1 ? dut.ClearTarirTable() : dut.ResetToDefaults();
        QVERIFY(!ok);
        // The password frame alone: after a refusal the command itself is not sent, and the cached
        // address below stays 1.
        QCOMPARE(sent().size(), 1);
        QCOMPARE(dut.lastResult().marksPassword, marks);
        QCOMPARE(shown(), (QList<Msg>{{skError, msg_dutcmd_pwd_err()}}));
        QCOMPARE(dut.Address, quint8(1));
    }

    void shortPasswordSendsNothing()
    {
        // Three characters fail the local check, so not even the password frame goes out, yet the
        // password is marked as the cause.
        dut.Password = QStringLiteral("123");
        QVERIFY(!dut.WriteOutputInterval(5));
        QVERIFY(sent().isEmpty());
        QVERIFY(dut.lastResult().marksPassword);
    }

    // Argument checks and refusals, each with the frames that go out and the message.
    void refusals()
    {
        struct Case {
            const char *name;
            QList<QByteArray> replies;
            std::function<bool()> op;
            int frames;
            QString message;  // empty: no message
            DutStatus status;
        };
        const QList<Case> cases = {
            {"table count 0", {}, [&] { return dut.WriteTarirCount(0); }, 0, msg_dutcmd_tbl_fail(), DutStatus::BadArgument},
            {"table count 129", {}, [&] { return dut.WriteTarirCount(129); }, 0, msg_dutcmd_tbl_fail(), DutStatus::BadArgument},
            {"table line 125", {}, [&] { return dut.ReadTarirLines(125); }, 0, msg_dutcmd_wrong_line(), DutStatus::BadArgument},
            {"write lines 125", {}, [&] { return dut.WriteTarirLines(125); }, 0, msg_dutcmd_wrong_line(), DutStatus::BadArgument},
            {"new password of 3", {}, [&] { return dut.ChangePassword(QStringLiteral("123")); }, 0, msg_dutcmd_pwd_4(), DutStatus::BadArgument},
            {"master of 5", {}, [&] { return dut.ResetPasswordByMaster(QStringLiteral("12345")); }, 0, msg_dutcmd_pwd_4(), DutStatus::BadArgument},
            {"analog range after the password", {answer(1, 0xAA, kOk)},
             [&] { return dut.WriteDacParams(5000, 4500, 3600); }, 1, QString(), DutStatus::BadArgument},
            {"speed status 0 is a refusal", {answer(1, 0xAA, kOk), answer(1, 0xB1, kOk)},
             [&] { return dut.WritePortSpeed(57600); }, 2, QString(), DutStatus::Refused},
            // A speed without a code of its own: the two ends would part.
            {"speed not one of the five", {}, [&] { return dut.WritePortSpeed(14400); }, 0, QString(), DutStatus::BadArgument},
            {"serial status 0", {answer(1, 0xAF, hex("00 00 00"))}, [&] { return dut.WriteSerialNumber(5); }, 1,
             msg_dutcmd_answ_err(), DutStatus::Refused},
            {"master refused", {answer(1, 0xAC, hex("01"))}, [&] { return dut.ResetPasswordByMaster(QStringLiteral("4321")); },
             1, msg_dutcmd_master_err(), DutStatus::Refused},
            {"reboot code refused", {answer(1, 0x95, hex("01"))}, [&] { return dut.Reboot(); }, 1,
             msg_dutcmd_rstcode_err(), DutStatus::Refused},
            {"defaults, bad length", {answer(1, 0xAA, kOk), answer(1, 0xBC, hex("00 00"))},
             [&] { return dut.ResetToDefaults(); }, 2, QStringLiteral("ошибка"), DutStatus::Unconfirmed},
            {"write refused silently", {answer(1, 0xAA, kOk), answer(1, 0x13, hex("03"))},
             [&] { return dut.WriteOutputInterval(5); }, 2, QString(), DutStatus::Refused},
        };
        for (const Case &c : cases) {
            wire->ClearWritten();
            for (const QByteArray &r : c.replies) wire->Add(r);
            QVERIFY2(!c.op(), c.name);
            QVERIFY2(sent().size() == c.frames, c.name);
            if (c.message.isEmpty())
                QVERIFY2(shown().isEmpty(), c.name);
            else
                QVERIFY2(shown() == (QList<Msg>{{skError, c.message}}), c.name);
            QVERIFY2(dut.lastResult().status == c.status, c.name);
        }
        // A refused write must leave the cache alone: 5 was asked for, and 0 is what the fresh
        // TDUT held.
        QCOMPARE(int(dut.OutInterval), 0);
        QCOMPARE(dut.Baud, 19200);
        QCOMPARE(wire->configured, QList<qint32>{19200});  // the port was never switched
    }

    void calibrationErrorIsKeptOnRefusal()
    {
        wire->Add(answer(1, 0xAA, kOk));
        // The second byte 01 is the state asked for, but the third is an error, and that makes it
        // a refusal. The error is kept for the caller while the state stays 0, and no stamp
        // follows.
        wire->Add(answer(1, 0x97, hex("00 01 01")));
        QVERIFY(!dut.Calibrate(calEmpty));
        QCOMPARE(int(dut.CalibError), 1);
        QCOMPARE(int(dut.CalibState), 0);
        QCOMPARE(sent().size(), 2);
    }

    void factoryResetReturnsTo19200()
    {
        // init() opened the port at 19200, so the test starts from another speed to make the
        // return visible.
        ClosePort();
        open(57600);
        dut.Baud = 57600;
        wire->Add(answer(1, 0xAA, kOk));
        wire->Add(answer(1, 0xBC, kOk));
        wire->Add(answer(1, 0x9B, kOk));
        QVERIFY(dut.ResetToDefaults());
        QCOMPARE(dut.Baud, 19200);
        QCOMPARE(wire->configured.last(), 19200);
        // Byte 13 follows three header bytes, six of time and four of PC id, and holds the kind of
        // record.
        QCOMPARE(sent().value(2).at(13), char(chDefaults));
    }

    void tarirLinesAndCommandsWithoutPassword()
    {
        // 124 is the last start of a four-line block in a table of 128. The lines become (0,
        // 4095), (100, 4094), (200, 4093) and (300, 4092).
        for (int i = 0; i < 4; ++i) dut.TarirTable[124 + i] = {quint16(100 * i), quint16(4095 - i)};
        wire->Add(answer(1, 0x8C, kOk));
        QVERIFY(dut.WriteTarirLines(124));
        // Three header bytes, the line number, four lines of four bytes and the CRC.
        QCOMPARE(sent().value(0).size(), 21);
        // 7C is 124, 00 00 the volume 0 and FF 0F the value 4095, low byte first.
        QCOMPARE(sent().value(0).mid(3, 5), hex("7C 00 00 FF 0F"));

        wire->ClearWritten();
        wire->Add(answer(1, 0xAF, hex("05 00 00")));
        QVERIFY(dut.WriteSerialNumber(123456789));
        // High byte first, while the averaging delta below goes low byte first: E8 03 is 1000.
        QCOMPARE(sent().value(0).mid(3, 4), hex("07 5B CD 15"));

        wire->ClearWritten();
        wire->Add(answer(1, 0xB4, kOk));
        QVERIFY(dut.WriteAvgDelta(1000));
        QCOMPARE(sent().value(0).mid(3, 2), hex("E8 03"));

        wire->ClearWritten();
        wire->Add(answer(1, 0x95, kOk));
        QVERIFY(dut.Reboot());
        QCOMPARE(sent().value(0).mid(3, 3), RebootCodeSetting());
        // No password check went before the reboot and no stamp after it.
        QCOMPARE(sent().size(), 1);
    }

    void stampParamsWithoutSelectedSpeedUsesTheLineSpeed()
    {
        // The -1 means that no speed is selected, so the stamp takes dut.Baud instead: 115200 is
        // 12 times 9600, and C in the high half over mode 2 gives C2.
        const TParamsSnapshot params{2, -1, 0, 0, 0};
        dut.Baud = 115200;
        wire->Add(answer(1, 0x9B, kOk));
        QVERIFY(dut.StampParams(&params));
        QCOMPARE(quint8(sent().value(0).at(14)), quint8(0xC2));
    }

    // A lost or spoiled answer: a read is sent again, a write that may be sent again
    // goes through its whole sequence, and a write that may not is unconfirmed until
    // a read back says what the sensor holds.
    void lostAnswers_data()
    {
        QTest::addColumn<int>("op");  // 0 live read, 1 interval write, 2 address write
        QTest::addColumn<int>("retries");
        QTest::addColumn<QList<QByteArray>>("answers");  // empty: silence
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("codes");  // command byte of each request
        const QByteArray live = answer(1, 0x06, hex("19 10 02 88 13"));
        const QByteArray pwd = answer(1, 0xAA, kOk);
        const QByteArray wrote = answer(1, 0x13, kOk);
        const QByteArray stamp1 = answer(1, 0x9B, kOk);
        QByteArray spoiled = live;
        spoiled[8] = char(spoiled[8] ^ 0x01);
        // Settings of address 5 (the new address answering) and of 1 with interval 7.
        const QByteArray settings5 = answer(5, 0x93, hex("01 07 05 03 E8 00"));
        // The second data byte, 07, is the interval that the write asks for, so this read back
        // confirms it.
        const QByteArray settings1 = answer(1, 0x93, hex("01 07 05 03 E8 00"));
        const QByteArray stamp5 = answer(5, 0x9B, kOk);
        const int ok = int(DutStatus::Ok), noAnswer = int(DutStatus::NoAnswer), unconf = int(DutStatus::Unconfirmed);
        QTest::newRow("read, lost once") << 0 << 2 << QList<QByteArray>{{}, live} << true << ok << hex("06 06");
        QTest::newRow("read, bad crc once") << 0 << 2 << QList<QByteArray>{spoiled, live} << true << ok << hex("06 06");
        // Two retries make three requests, after which the read gives up with NoAnswer.
        QTest::newRow("read, lost three times") << 0 << 2 << QList<QByteArray>{{}, {}, {}} << false << noAnswer
                                                << hex("06 06 06");
        QTest::newRow("read, retries off") << 0 << 0 << QList<QByteArray>{{}, live} << false << noAnswer << hex("06");
        // The repeat starts again from the password (AA) and not from the lost command (13).
        QTest::newRow("interval, whole sequence again")
            << 1 << 2 << QList<QByteArray>{pwd, {}, pwd, wrote, stamp1} << true << ok << hex("AA 13 AA 13 9B");
        QTest::newRow("interval, no retries: read back equal")
            << 1 << 0 << QList<QByteArray>{pwd, {}, settings1, stamp1} << true << ok << hex("AA 13 93 9B");
        // Retries are allowed here, yet 80 goes out once: a sensor that took it no longer answers
        // at 1. The settings are read at address 5 instead, and an answer there confirms the
        // change; the next row gets none and ends as unconfirmed.
        QTest::newRow("address, read back at the new address")
            << 2 << 2 << QList<QByteArray>{pwd, {}, settings5, stamp5} << true << ok << hex("AA 80 93 9B");
        QTest::newRow("address, silent at the new address")
            << 2 << 0 << QList<QByteArray>{pwd, {}, {}} << false << unconf << hex("AA 80 93");
    }
    void lostAnswers()
    {
        QFETCH(int, op);
        QFETCH(int, retries);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(bool, ok);
        QFETCH(int, status);
        QFETCH(QByteArray, codes);
        SetReadRetriesSetting(retries);
        for (const QByteArray &a : answers) wire->Add(a);
        const int before = dut.RetryCount;
        bool done = false;
        if (op == 0) done = dut.ReadLiveData();
        if (op == 1) done = dut.WriteOutputInterval(7);
        if (op == 2) done = dut.WriteAddress(5);
        QCOMPARE(done, ok);
        QCOMPARE(int(dut.lastResult().status), status);
        QByteArray sentCodes;
        for (const QByteArray &f : sent()) sentCodes.append(f.at(2));
        // Compared as hex text, so that a failure prints both sequences in readable form.
        QCOMPARE(sentCodes.toHex(' '), codes.toHex(' '));
        // The read back (and the stamp after it) goes to the new address.
        if (op == 2) QCOMPARE(int(quint8(sent().last().at(1))), 5);
        // Without an answer from the new address dut goes on using the old one.
        if (op == 2 && !ok) QCOMPARE(int(dut.Address), 1);
        // The first request is not a retry: 06 06 06 adds 2 to the counter.
        if (op == 0) QCOMPARE(dut.RetryCount - before, codes.size() - 1);
        if (!ok && op != 0) QVERIFY(!shown().isEmpty() && shown().last().second.startsWith(QStringLiteral("Запись не подтверждена")));
    }
};

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
