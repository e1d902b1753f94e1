// The simulator library: its pure parts (CRC, framer, scripts, live values)
// and its sensors served on a real pseudo-terminal inside the test process.

#include "request_framer.h"
#include "sim_rig.h"
#include "terminal_lock.h"
#include "value_script.h"

#include <QtTest>

#include <thread>

using namespace flssim;

namespace {

// The text goes between the brackets as it is, so one string can hold several sensors separated by
// commas, and "{}" gives one sensor with its default settings.
QByteArray busOf(const QByteArray &sensor)
{
    return "{\"sensors\": [" + sensor + "]}";
}

// "F[..]" frame, "U[..]" unknown command, "B[..]" bad CRC, "G[..]" garbage,
// "S[..]" stale after silence; blank separated.
QString describe(const std::vector<RequestFramer::Event> &events)
{
    QStringList parts;
    for (const auto &e : events) {
        const QByteArray bytes(reinterpret_cast<const char *>(e.bytes.data()), int(e.bytes.size()));
        // The event kind is used as an index into the letters, so they must stand in the order of
        // the enumerators; a new or moved kind needs its letter at the same place.
        parts << QStringLiteral("%1[%2]").arg(QChar("FUBGS"[int(e.kind)]), show(bytes));
    }
    return parts.join(' ');
}

// The first data byte of an answer, which follows the start byte, the address and the command. An
// answer too short to have one gives -1, so silence is never taken for status 0; the cast keeps
// codes from 0x80 up positive.
int statusOf(const QByteArray &answer)
{
    return answer.size() > 3 ? uint8_t(answer.at(3)) : -1;
}

} // namespace

// QtTest runs the slots in turn, and a slot with a _data twin once for each row of it. Tests on
// the line build a SimRig of their own, so sensor state, faults and speeds do not carry over from
// one row or test to the next.
class TestSimLibrary : public QObject
{
    Q_OBJECT

private slots:
    void checksums();
    void framer_data();
    void framer();
    void valueScript_data();
    void valueScript();
    void liveValuesFollowTheLevel();
    void workedFrames_data();
    void workedFrames();
    void journalStampsFillTheRing();
    void protectedWrites_data();
    void protectedWrites();
    void speedGate();
    void broadcastCollision();
    void resyncOnTheLine();
    void answerPacing_data();
    void answerPacing();
    void faults_data();
    void faults();
    void refusalLeavesStateAlone();
    void calibration_data();
    void calibration();
    void bootloaderReceivesImage();
    void controlChannel();
    void terminalLock_data();
    void terminalLock();
};

void TestSimLibrary::checksums()
{
    const QByteArray digits = "123456789";
    const auto *p = reinterpret_cast<const uint8_t *>(digits.constData());
    // 0xA1 and 0x4B37 are the published check values of these two CRCs over the digits 1 to 9.
    // They tie the code to the standard variants, where a mere round trip would also pass with a
    // wrong polynomial.
    QCOMPARE(int(crc8(p, 9)), 0xA1);
    QCOMPARE(int(crc8(p, 0)), 0);
    QCOMPARE(int(crc16Modbus(p, 9)), 0x4B37);
}

void TestSimLibrary::framer_data()
{
    // '|' splits the input into separate reads, a trailing '~' is a silence.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("events");
    QTest::newRow("one frame") << "31 01 06 6C" << "F[31 01 06 6C]";
    QTest::newRow("split over reads") << "31 01 | 06 | 6C" << "F[31 01 06 6C]";
    QTest::newRow("garbage first") << "00 FF 31 01 06 6C" << "G[00 FF] F[31 01 06 6C]";
    // After a bad CRC the scan goes on one byte behind the false start, so 01 06 00 shows up
    // twice: in the B event and again as garbage. Skipping the whole bad frame could lose a good
    // one that begins inside it.
    QTest::newRow("bad CRC, then rescan") << "31 01 06 00 31 01 06 6C"
                                          << "B[31 01 06 00] G[01 06 00] F[31 01 06 6C]";
    // The length of a stamp depends on its record type, the byte after the ten that follow the
    // command: type 01 brings one more byte, 07 five and 02 none. This one has 3 + 10 + 1 + 1
    // bytes and the CRC, 16 in all.
    QTest::newRow("stamp with a 1-byte record") << "31 05 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 75"
                                                << "F[31 05 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 75]";
    QTest::newRow("stamp with a 5-byte record")
        << "31 05 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 07 22 05 0A 07 D0 E0 | 31 01 06 6C"
        << "F[31 05 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 07 22 05 0A 07 D0 E0] F[31 01 06 6C]";
    // The CRC fits, so the bytes are reported as an unknown command and not as garbage.
    QTest::newRow("unknown command without data") << "31 01 77 CA" << "U[31 01 77 CA]";
    QTest::newRow("unfinished request waits") << "31 01 8C 00 11" << "";
    QTest::newRow("silence drops an unfinished request") << "31 01 8C 00 11 ~" << "S[31 01 8C 00 11]";
    // Dropping the unfinished request must not drop what came after it: only 31 01 8C is stale,
    // and the rest is scanned again.
    QTest::newRow("silence still finds a frame behind it") << "31 01 8C 31 01 06 6C ~"
                                                          << "S[31 01 8C] F[31 01 06 6C]";
}

void TestSimLibrary::framer()
{
    QFETCH(QString, input);
    QFETCH(QString, events);
    RequestFramer f;
    std::vector<RequestFramer::Event> all;
    QString text = input;
    const bool silence = text.endsWith('~');
    // The mark goes before the split, so that the parts hold nothing but hex digits and the blanks
    // fromHex skips.
    text.remove('~');
    for (const QString &part : text.split('|')) {
        const QByteArray b = QByteArray::fromHex(part.toLatin1());
        f.push(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
        // Events are taken after each read, not once at the end, so a frame cut over several reads
        // has to survive the calls between them.
        const auto got = f.take();
        all.insert(all.end(), got.begin(), got.end());
    }
    if (silence) {
        const auto got = f.flushAfterSilence();
        all.insert(all.end(), got.begin(), got.end());
        QVERIFY(!f.hasPending());
    }
    QCOMPARE(describe(all), events);
}

void TestSimLibrary::valueScript_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("value");
    const QByteArray ramp = R"({"from": 30, "to": 4095, "seconds": 600})";
    const QByteArray rampRepeat = R"({"from": 30, "to": 4095, "seconds": 600, "repeat": true})";
    const QByteArray points = R"({"points": [[0, 18], [300, 23], [600, 18]], "repeat": true})";
    QTest::newRow("ramp start") << ramp << 0.0 << 30.0;
    // Half of the 600 seconds gives half of the rise: 30 + 4065 / 2 = 2062.5.
    QTest::newRow("ramp half way") << ramp << 300.0 << 2062.5;
    QTest::newRow("ramp holds its end") << ramp << 900.0 << 4095.0;
    // With a period of 600, second 900 is second 300 of the next round, hence the same value as
    // half way through the first.
    QTest::newRow("repeating ramp starts again") << rampRepeat << 900.0 << 2062.5;
    QTest::newRow("points, rising") << points << 150.0 << 20.5;
    QTest::newRow("points, falling") << points << 450.0 << 20.5;
    // Second 750 is second 150 of the next period, half way from 18 to 23.
    QTest::newRow("points, next period") << points << 750.0 << 20.5;
}

void TestSimLibrary::valueScript()
{
    QFETCH(QByteArray, script);
    QFETCH(double, at);
    QFETCH(double, value);
    ValueScript s;
    QString error;
    QVERIFY2(ValueScript::fromJson(QJsonDocument::fromJson(script).object(), &s, &error), qPrintable(error));
    // QCOMPARE allows doubles a small relative error, so the interpolation need not be exact to
    // the last bit.
    QCOMPARE(s.valueAt(at), value);

    // What the dump writes reads back as the same script.
    ValueScript again;
    QVERIFY(ValueScript::fromJson(s.toJson(), &again, &error));
    QCOMPARE(again.valueAt(at), value);
}

void TestSimLibrary::liveValuesFollowTheLevel()
{
    Sensor s;
    QString error;
    QVERIFY2(s.apply(QJsonDocument::fromJson(R"({"freq_out_max": 2000,
                 "level_script": {"from": 30, "to": 4095, "seconds": 600},
                 "calibration": {"empty_freq": 95000, "full_freq": 88128}})").object(), 10.0, &error),
             qPrintable(error));
    // Half way through the script, 300 s after it was set at t = 10.
    QCOMPARE(s.levelAt(310.0), 2063);
    QCOMPARE(s.rawFreqAt(310.0), 91563u); // 95000 - 6872 * (2063 - 30) / 4065
    // The rounded level scaled to freq_out_max: 2063 * 2000 / 4095 is 1007.6, which gives 1008.
    QCOMPARE(s.freqFAt(310.0), 1008u);
    // At the start of the script the level is 30, the empty end of the scale, so the raw frequency
    // is exactly empty_freq.
    QCOMPARE(s.rawFreqAt(10.0), 95000u);

    // Two scripts that must be refused: points whose times run backwards, and a ramp without its
    // duration.
    QVERIFY(!s.apply(QJsonDocument::fromJson(R"({"level_script": {"points": [[5, 1], [2, 3]]}})").object(), 0, &error));
    QVERIFY(!s.apply(QJsonDocument::fromJson(R"({"level_script": {"from": 1, "to": 2}})").object(), 0, &error));
    QCOMPARE(s.levelAt(310.0), 2063); // a refused change leaves the script alone
}

void TestSimLibrary::workedFrames_data()
{
    QTest::addColumn<QByteArray>("sensor");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");

    // Behind the start byte, address and command come 19 for 25 degrees, 10 02 for level 528 and
    // 88 13 for 5000, both low byte first, then the CRC.
    QTest::newRow("live data") << QByteArray(R"({"temperature": 25, "level": 528, "freq_f": 5000})")
                               << hex("31 01 06 6C") << hex("3E 01 06 19 10 02 88 13 14");
    // The temperature is a signed byte: F6 is 246 - 256 = -10.
    QTest::newRow("live data below zero") << QByteArray(R"({"temperature": -10, "level": 528, "freq_f": 5000})")
                                          << hex("31 01 06 6C") << hex("3E 01 06 F6 10 02 88 13 A1");
    // The date takes two bytes, low byte first: 0x266F is (19 << 9) + (3 << 5) + 15, the year
    // counted from 2000, the month and the day. Then come 1, 2 and the build as 2C 01, which is
    // 300.
    QTest::newRow("firmware version")
        << QByteArray(R"({"firmware": {"major": 1, "minor": 2, "build": 300, "date": "2019-03-15"}})")
        << hex("31 01 94 C1") << hex("3E 01 94 6F 26 01 02 2C 01 33");
    QTest::newRow("tarir lines from 0")
        << QByteArray(R"({"tarir": {"lines": [[0, 30], [10, 500], [20, 1000], [30, 1500]]}})")
        << hex("31 01 91 00 6B") << hex("3E 01 91 00 00 1E 00 0A 00 F4 01 14 00 E8 03 1E 00 DC 05 9C");
    // 7D is 125, the first start line from which four lines no longer fit.
    QTest::newRow("tarir start above 124 is not answered") << QByteArray("{}") << hex("31 01 91 7D 6E") << QByteArray();
    // Three bytes each, high byte first and full before empty: 01 58 40 is 88128 and 01 73 18 is
    // 95000.
    QTest::newRow("calibration frequencies")
        << QByteArray(R"({"calibration": {"full_freq": 88128, "empty_freq": 95000}})") << hex("31 01 B2 3F")
        << hex("3E 01 B2 01 58 40 01 73 18 A8");
    // The work time clock is stopped, since a running one could change the answer between loading
    // and reading. 10 27 00 is 10000, low byte first.
    QTest::newRow("journal info")
        << QByteArray(R"({"journal": {"power_on_count": 42, "change_count": 5, "work_time": 10000, "work_time_runs": false}})")
        << hex("31 01 99 3C") << hex("3E 01 99 00 2A 00 05 10 27 00 72");
    QTest::newRow("raw frequency, stable") << QByteArray(R"({"raw_freq": 95000, "stable": true})")
                                           << hex("31 01 6E CB") << hex("3E 01 6E 00 01 73 18 37 8B");
    // No raw_freq is given here, so it is derived from the level: 4095 is the full end and yields
    // full_freq, 88128.
    QTest::newRow("raw frequency follows a full tank")
        << QByteArray(R"({"level": 4095, "calibration": {"full_freq": 88128, "empty_freq": 95000}})")
        << hex("31 01 6E CB") << hex("3E 01 6E 00 01 58 40 37 DF");
    // A sensor called by the broadcast address FF answers under its own, here 7. The output
    // maximum goes high byte first: 07 D0 is 2000.
    QTest::newRow("settings to the broadcast address")
        << QByteArray(R"({"address": 7, "output_mode": 1, "output_interval": 5, "filter_seconds": 2, "freq_out_max": 2000})")
        << hex("31 FF 93 07") << hex("3E 07 93 01 05 02 07 D0 00 42");
    QTest::newRow("serial number") << QByteArray(R"({"serial_number": 123456789})") << hex("31 01 B0 83")
                                   << hex("3E 01 B0 07 5B CD 15 B0");
    QTest::newRow("pull-up") << QByteArray(R"({"freq_pull_up": true})") << hex("31 01 B5 BC") << hex("3E 01 B5 01 55");
    QTest::newRow("unknown command") << QByteArray("{}") << hex("31 01 77 CA") << QByteArray();
}

void TestSimLibrary::workedFrames()
{
    QFETCH(QByteArray, sensor);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    SimRig rig(busOf(sensor));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    // Compared as hex text, so that a failure prints both frames; a row with an empty answer
    // expects silence.
    QCOMPARE(show(rig.exchange(request)), show(answer));
}

void TestSimLibrary::journalStampsFillTheRing()
{
    // Slot 255 is the last of the ring, so the three stamps land in slots 255, 0 and 1. The
    // stopped work time keeps the journal info read at the end fixed.
    SimRig rig(busOf(R"({"address": 5, "journal": {"next_slot": 255, "power_on_count": 1,
                         "work_time": 0, "work_time_runs": false}})"));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    const QByteArray stamps[] = {
        hex("31 05 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 75"),                // address changed to 5
        hex("31 05 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 07 22 05 0A 07 D0 E0"),    // output parameters
        hex("31 05 9B 13 03 0F 0A 14 1E 1A 2B 3C 4D 02 0E"),                   // password changed
    };
    for (const QByteArray &s : stamps) {
        const QByteArray a = rig.exchange(s);
        QCOMPARE(a.size(), 5);
        QCOMPARE(statusOf(a), 0);
    }
    // The ring wraps from slot 255 to 0; short records are padded with zeros.
    QCOMPARE(show(rig.exchange(hex("31 05 9A FF E3"))),
             show(hex("3E 05 9A 13 03 0F 0A 14 1E 1A 2B 3C 4D 01 05 00 00 00 00 A5")));
    QCOMPARE(show(rig.exchange(hex("31 05 9A 00 D6"))),
             show(hex("3E 05 9A 13 03 0F 0A 14 1E 1A 2B 3C 4D 07 22 05 0A 07 D0 6C")));
    QCOMPARE(show(rig.exchange(hex("31 05 9A 01 88"))),
             show(hex("3E 05 9A 13 03 0F 0A 14 1E 1A 2B 3C 4D 02 00 00 00 00 00 2E")));
    const QByteArray empty = rig.exchange(frame("31 05 9A 02"));
    QCOMPARE(empty.size(), 20);
    // A slot never written reads as sixteen FF bytes, whereas the unused tail of a written record
    // is zeros. That is how the two can be told apart.
    QCOMPARE(show(empty.mid(3, 16)), show(QByteArray(16, char(0xFF))));
    // Three stamps bring the change count from 0 to 3; the power-on count keeps its 1.
    QCOMPARE(show(rig.exchange(hex("31 05 99 07"))), show(hex("3E 05 99 00 01 00 03 00 00 00 72")));
}

void TestSimLibrary::protectedWrites_data()
{
    // The frames sent before the protected write. Each row changes what stands between the
    // password check and the write, since the check opens only the very next frame to that sensor.
    QTest::addColumn<QList<QByteArray>>("before");
    QTest::addColumn<bool>("accepted");
    const QByteArray check = hex("31 01 AA 30 30 30 30 95");
    QTest::newRow("no password check") << QList<QByteArray>{} << false;
    QTest::newRow("correct check right before") << QList<QByteArray>{check} << true;
    QTest::newRow("wrong password") << QList<QByteArray>{hex("31 01 AA 31 32 33 34 61")} << false;
    QTest::newRow("another frame to the sensor in between") << QList<QByteArray>{check, hex("31 01 06 6C")} << false;
    // The unlock belongs to one sensor, so traffic to its neighbour does not use it up.
    QTest::newRow("a frame to another sensor in between") << QList<QByteArray>{check, frame("31 02 93")} << true;
    // The pull-up write in between consumes the unlock, and the address write that follows finds
    // the sensor locked again.
    QTest::newRow("one check opens one write") << QList<QByteArray>{check, frame("31 01 B6 01")} << false;
}

void TestSimLibrary::protectedWrites()
{
    QFETCH(QList<QByteArray>, before);
    QFETCH(bool, accepted);
    SimRig rig(busOf(R"({"address": 1}, {"address": 2})"));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    // Every preparing frame must be answered, a wrong password included; otherwise a row could end
    // in a refusal merely because a frame was lost.
    for (const QByteArray &b : before)
        QVERIFY(!rig.exchange(b).isEmpty());

    const QByteArray a = rig.exchange(frame("31 01 80 09")); // new address 9
    QCOMPARE(a.size(), 5);
    QVERIFY(crcOk(a));
    QCOMPARE(statusOf(a) == 0, accepted);
    QCOMPARE(rig.sensorJson(0).value("address").toInt(), accepted ? 9 : 1);
    // The settings read goes to address 9, which exists only if the write took effect: 10 bytes
    // then, silence otherwise.
    QCOMPARE(rig.exchange(frame("31 09 93")).size(), accepted ? 10 : 0);
}

void TestSimLibrary::speedGate()
{
    SimRig rig(busOf(R"({"address": 1, "speed": 9600}, {"address": 2, "speed": 19200})"));
    QVERIFY2(rig.ok, qPrintable(rig.error));

    // Sensor 1 runs at 9600 and must not hear a line at 19200, while sensor 2 on the same bus
    // answers.
    QCOMPARE(rig.exchange(hex("31 01 06 6C")).size(), 0); // line at 19200
    QCOMPARE(rig.exchange(frame("31 02 93")).size(), 10);
    QVERIFY(rig.setSpeed(9600));
    QCOMPARE(rig.exchange(hex("31 01 06 6C")).size(), 9);

    // An unknown speed code is refused and changes nothing.
    const QByteArray refused = rig.unlocked(frame("31 01 B1 03"));
    // When its password check fails, unlocked returns a text instead of a frame, so the size is
    // checked before the status is read.
    QCOMPARE(refused.size(), 5);
    // For this command 5 is the status of success, not 0, so a refusal is any other code.
    QVERIFY(statusOf(refused) != 5);
    QCOMPARE(rig.exchange(hex("31 01 06 6C")).size(), 9);

    // Answered at the old speed with status 5, then only the new speed works.
    QCOMPARE(show(rig.unlocked(hex("31 01 B1 04 CB"))), show(hex("3E 01 B1 05 0F")));
    // The line is still at 9600 but the sensor has moved to 38400, so the request goes unheard
    // until the line follows.
    QCOMPARE(rig.exchange(hex("31 01 06 6C")).size(), 0);
    QVERIFY(rig.setSpeed(38400));
    QCOMPARE(rig.exchange(hex("31 01 06 6C")).size(), 9);
    QCOMPARE(rig.sensorJson(0).value("speed").toInt(), 38400);
}

void TestSimLibrary::broadcastCollision()
{
    SimRig rig(busOf(R"({"address": 1}, {"address": 2}, {"address": 3, "speed": 9600})"));
    QVERIFY2(rig.ok, qPrintable(rig.error));

    // Sensors 1 and 2 both answer the broadcast at 19200, and their answers collide. The PC must
    // see bytes with a failing CRC rather than silence or one clean answer; sensor 3 stays out of
    // it at 9600.
    const QByteArray clash = rig.exchange(hex("31 FF 93 07"));
    QVERIFY(!clash.isEmpty());
    QVERIFY2(!crcOk(clash), qPrintable(show(clash)));

    QVERIFY(rig.setSpeed(9600)); // one sensor alone at this speed
    const QByteArray single = rig.exchange(hex("31 FF 93 07"));
    QCOMPARE(single.size(), 10);
    QVERIFY(crcOk(single));
    QCOMPARE(int(single.at(1)), 3);
}

void TestSimLibrary::resyncOnTheLine()
{
    SimRig rig(busOf("{}"));
    QVERIFY2(rig.ok, qPrintable(rig.error));

    // Garbage and a broken frame in front of a good one: one answer only.
    const QByteArray a = rig.exchange(hex("00 FF 31 01 06 00 31 01 06 6C"));
    // Nine bytes are exactly one live data answer; a second answer to the broken frame would make
    // it longer.
    QCOMPARE(a.size(), 9);
    QVERIFY(crcOk(a));

    // The start of a long request, then silence: it must not swallow the next request.
    QCOMPARE(rig.exchange(hex("31 01 8C 00"), 60).size(), 0);
    QCOMPARE(rig.exchange(hex("31 01 06 6C")).size(), 9);
    // The broken frame sent first has to show in the server's counters, not only be skipped.
    QVERIFY(rig.server->stats().badCrc >= 1);
}

// An answer comes in one piece unless the bus asks for pacing; paced, its last byte
// cannot arrive before the answer's wire time has passed since the request.
void TestSimLibrary::answerPacing_data()
{
    QTest::addColumn<bool>("paced");
    QTest::newRow("whole") << false;
    QTest::newRow("paced") << true;
}

void TestSimLibrary::answerPacing()
{
    QFETCH(bool, paced);
    const QByteArray pace = paced ? "true" : "false";
    SimRig rig(R"({"latency_ms": 0, "pace": )" + pace + R"(, "sensors": [{"address": 1, "speed": 9600}]})");
    QVERIFY2(rig.ok, qPrintable(rig.error));
    QVERIFY(rig.setSpeed(9600));
    QCOMPARE(rig.bus.toJson().value("pace").toBool(), paced);

    const QByteArray request = hex("31 01 91 00 6B");
    constexpr int kAnswerBytes = 20;
    QElapsedTimer sinceRequest;
    sinceRequest.start();
    // Written and read here without rig.exchange, which joins the reads and so would hide how the
    // answer was cut.
    QCOMPARE(::write(rig.fd, request.constData(), size_t(request.size())), ssize_t(request.size()));
    // The reads as the bytes come; the time is taken when the last one is in.
    QList<int> reads;
    QByteArray answer;
    qint64 lastByteUs = -1;
    while (answer.size() < kAnswerBytes) {
        pollfd p{rig.fd, POLLIN, 0};
        // One second without data ends the loop, so a lost answer fails at the size check below
        // instead of hanging the test.
        if (poll(&p, 1, 1000) != 1)
            break;
        char buf[64];
        const ssize_t n = ::read(rig.fd, buf, sizeof buf);
        if (n <= 0)
            break;
        lastByteUs = sinceRequest.nsecsElapsed() / 1000;
        reads << int(n);
        answer.append(buf, int(n));
    }
    QCOMPARE(answer.size(), kAnswerBytes);
    QVERIFY(crcOk(answer));
    if (paced) {
        // Ten bits a byte at 8N1: 20 * 10 / 9600 s is 20833 µs. Only this lower bound is tested,
        // since a loaded machine may deliver later but never sooner.
        const qint64 wireUs = kAnswerBytes * 10 * 1000000LL / 9600;
        QVERIFY2(lastByteUs >= wireUs, qPrintable(QStringLiteral("%1 us").arg(lastByteUs)));
    } else {
        // One read with all 20 bytes, which the buffer of 64 could take at once; a second read
        // would mean the answer came in pieces.
        QCOMPARE(reads, QList<int>{kAnswerBytes});
    }
}

void TestSimLibrary::faults_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("spoiled"); // answers spoiled before the fault clears itself
    QTest::addColumn<QString>("expect");
    QTest::newRow("no answer, twice") << "fault 1 0x06 none 2" << 2 << "silent";
    // The command can be given by name as well as by code; live_data is the 0x06 of the other
    // rows.
    QTest::newRow("bad CRC") << "fault 1 live_data bad_crc 1" << 1 << "crc fails";
    QTest::newRow("wrong echo") << "fault 1 0x06 wrong_echo 1" << 1 << "echo";
    QTest::newRow("wrong address") << "fault 1 0x06 wrong_address 1" << 1 << "address";
    QTest::newRow("extra byte") << "fault 1 0x06 extra_byte 1" << 1 << "length 10";
    QTest::newRow("short answer") << "fault 1 0x06 short 1" << 1 << "length 8";
    QTest::newRow("garbage") << "fault 1 0x06 garbage 1 length=6" << 1 << "garbage";
    QTest::newRow("for every command") << "fault 1 * none 1" << 1 << "silent";
    // With 0 spoiled answers the loop is skipped, and only the closing check runs: the fault for
    // 0x93 must not touch 0x06.
    QTest::newRow("other command untouched") << "fault 1 0x93 none 1" << 0 << "normal";
}

void TestSimLibrary::faults()
{
    QFETCH(QString, command);
    QFETCH(int, spoiled);
    QFETCH(QString, expect);
    SimRig rig(busOf(R"({"temperature": 25, "level": 528, "freq_f": 5000})"));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    QCOMPARE(rig.control->execute(command), QString("ok"));

    const QByteArray normal = hex("3E 01 06 19 10 02 88 13 14");
    for (int i = 0; i < spoiled; ++i) {
        const QByteArray a = rig.exchange(hex("31 01 06 6C"));
        if (expect == "silent") {
            QCOMPARE(a.size(), 0);
        } else if (expect == "crc fails") {
            QCOMPARE(a.size(), 9);
            QVERIFY(!crcOk(a));
        } else if (expect == "echo" || expect == "address") {
            QCOMPARE(a.size(), 9);
            // The CRC is valid over the altered bytes, so only a check of the header can catch
            // this fault, not the CRC.
            QVERIFY(crcOk(a));
            const int at = expect == "echo" ? 2 : 1;
            QVERIFY(a.at(at) != normal.at(at));
            // The five data bytes are compared without the CRC, which differs along with the
            // header.
            QCOMPARE(a.mid(3, 5), normal.mid(3, 5));
        } else if (expect.startsWith("length")) {
            // The expected size is the number behind "length ": 10 with a byte added to the usual
            // 9, 8 with one removed.
            QCOMPARE(a.size(), expect.mid(7).toInt());
            QVERIFY(crcOk(a));
            QCOMPARE(a.left(3), normal.left(3));
        } else if (expect == "garbage") {
            QCOMPARE(a.size(), 6);
            QVERIFY(!crcOk(a));
            // Without the start byte 3E no reader can mistake a part of the garbage for the
            // beginning of an answer.
            QVERIFY(!a.contains(char(0x3E)));
        }
    }
    // Once its count is used up the fault has to clear itself, so the next answer is the normal
    // one.
    QCOMPARE(show(rig.exchange(hex("31 01 06 6C"))), show(normal));
}

void TestSimLibrary::refusalLeavesStateAlone()
{
    SimRig rig(busOf(R"({"avg_delta": 500})"));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    QCOMPARE(rig.control->execute("fault 1 write_avg_delta refuse 1 status=7"), QString("ok"));

    // E8 03 asks for 1000. The forced status 7 comes back in place of the usual 0, and the stored
    // value must still be 500.
    QCOMPARE(show(rig.exchange(hex("31 01 B4 E8 03 05"))), show(withCrc(hex("3E 01 B4 07"))));
    QCOMPARE(rig.sensorJson(0).value("avg_delta").toInt(), 500);
    // The same request again, with the fault used up, is accepted, and the read after it returns
    // the new value.
    QCOMPARE(statusOf(rig.exchange(hex("31 01 B4 E8 03 05"))), 0);
    QCOMPARE(show(rig.exchange(hex("31 01 B3 61"))), show(withCrc(hex("3E 01 B3 E8 03"))));
}

void TestSimLibrary::calibration_data()
{
    QTest::addColumn<QByteArray>("sensor");
    // 1 calibrates empty, 2 full and 3 resets. In the state, 1 means that empty is set, 2 that
    // full is set and 3 both, so accepting the missing half turns 1 or 2 into 3.
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("emptyAfter");
    QTest::addColumn<int>("fullAfter");

    // Rows that name no frequencies rely on the defaults, 95000 for empty and 88128 for full.
    // Error 1 is an unstable level, 2 an empty frequency not above the full one and 3 too small a
    // distance.
    QTest::newRow("empty on an unstable level")
        << QByteArray(R"({"stable": false, "raw_freq": 96000, "calibration": {"state": 0}})") << 1 << 0 << 1 << 95000 << 88128;
    QTest::newRow("empty not above full is inverted")
        << QByteArray(R"({"raw_freq": 88000, "calibration": {"state": 2, "full_freq": 88128}})") << 1 << 2 << 2 << 95000 << 88128;
    // 88500 is above full but only by 372, less than the min_delta of 1000, so this is error 3 and
    // not 2.
    QTest::newRow("empty too close to full")
        << QByteArray(R"({"raw_freq": 88500, "calibration": {"state": 2, "full_freq": 88128, "min_delta": 1000}})")
        << 1 << 2 << 3 << 95000 << 88128;
    QTest::newRow("forced error code")
        << QByteArray(R"({"raw_freq": 96000, "calibration": {"state": 0, "force_error": 13}})") << 1 << 0 << 13 << 95000 << 88128;
    QTest::newRow("empty accepted")
        << QByteArray(R"({"raw_freq": 96000, "calibration": {"state": 2, "full_freq": 88128}})") << 1 << 3 << 0 << 96000 << 88128;
    QTest::newRow("full accepted")
        << QByteArray(R"({"raw_freq": 87000, "calibration": {"state": 1, "empty_freq": 95000}})") << 2 << 3 << 0 << 95000 << 87000;
    // Equal frequencies count as inverted: 95000 is not below 95000.
    QTest::newRow("full not below empty is inverted")
        << QByteArray(R"({"raw_freq": 95000, "calibration": {"state": 1, "empty_freq": 95000}})") << 2 << 1 << 2 << 95000 << 88128;
    QTest::newRow("reset") << QByteArray(R"({"calibration": {"state": 3}})") << 3 << 0 << 0 << 95000 << 88128;
}

void TestSimLibrary::calibration()
{
    QFETCH(QByteArray, sensor);
    QFETCH(int, action);
    QFETCH(int, state);
    QFETCH(int, error);
    QFETCH(int, emptyAfter);
    QFETCH(int, fullAfter);
    SimRig rig(busOf(sensor));
    QVERIFY2(rig.ok, qPrintable(rig.error));

    QByteArray request = hex("31 01 97");
    request.append(char(action));
    const QByteArray a = rig.unlocked(withCrc(request));
    // Start byte, address, command, status, state, error and CRC. A failed password check would
    // return a text of another length.
    QCOMPARE(a.size(), 7);
    QVERIFY(crcOk(a));
    // Only zero or not zero is compared, as the exact failure status is not part of this test; the
    // error code says what went wrong.
    QCOMPARE(statusOf(a) == 0, error == 0);
    QCOMPARE(int(uint8_t(a.at(4))), state);
    QCOMPARE(int(uint8_t(a.at(5))), error);

    // The state and the error are read once more with a separate command, to show that they were
    // stored and not just put into the answer.
    const QByteArray info = rig.exchange(frame("31 01 96"));
    QCOMPARE(info.size(), 12);
    QCOMPARE(int(uint8_t(info.at(3))), state);
    QCOMPARE(int(uint8_t(info.at(10))), error);
    const QJsonObject c = rig.sensorJson(0).value("calibration").toObject();
    QCOMPARE(c.value("empty_freq").toInt(), emptyAfter);
    QCOMPARE(c.value("full_freq").toInt(), fullAfter);
}

void TestSimLibrary::bootloaderReceivesImage()
{
    SimRig rig(busOf("{}"));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    // A block request carries its number in two bytes, low byte first, and 64 bytes of image, all
    // covered by the CRC.
    auto block = [](int number, char fill) {
        QByteArray b = hex("31 01 41");
        b.append(char(number & 0xFF)).append(char(number >> 8)).append(QByteArray(64, fill));
        return withCrc(b);
    };

    // Command 42 answers 2 outside boot mode, 1 in boot mode with nothing received and 0 once the
    // image is in.
    QCOMPARE(statusOf(rig.exchange(frame("31 01 42 00"))), 2); // not in boot mode
    QCOMPARE(statusOf(rig.exchange(hex("31 01 40 F7"))), 0);
    // The last data byte of the settings tells whether the sensor is in boot mode; it goes back to
    // 0 after the final 42.
    QCOMPARE(int(rig.exchange(frame("31 01 93")).at(8)), 1);
    QCOMPARE(rig.exchange(hex("31 01 06 6C")).size(), 0); // the bootloader has no live data
    QCOMPARE(statusOf(rig.exchange(frame("31 01 42 00"))), 1); // nothing received yet

    QCOMPARE(statusOf(rig.exchange(block(0, 'a'))), 0);
    // Block 1 is due, so 2 is refused and its data dropped; sending 1 afterwards carries on as if
    // nothing had happened.
    QCOMPARE(statusOf(rig.exchange(block(2, 'x'))), 1); // out of order
    QCOMPARE(statusOf(rig.exchange(block(1, 'b'))), 0);
    QCOMPARE(show(rig.exchange(hex("31 01 42 00 66"))), show(withCrc(hex("3E 01 42 00"))));
    QCOMPARE(int(rig.exchange(frame("31 01 93")).at(8)), 0);

    // The refused block of 'x' is in neither the count nor the CRC: two blocks of 64 make the 128
    // bytes.
    const QByteArray image = QByteArray(64, 'a') + QByteArray(64, 'b');
    const QJsonObject boot = rig.sensorJson(0).value("bootloader").toObject();
    QCOMPARE(boot.value("blocks_received").toInt(), 2);
    QCOMPARE(boot.value("image_crc16").toString(),
             QString::asprintf("%04X", crc16Modbus(reinterpret_cast<const uint8_t *>(image.constData()), 128)));
}

void TestSimLibrary::controlChannel()
{
    SimRig rig(busOf(R"({"address": 1, "freq_f": 5000})"));
    QVERIFY2(rig.ok, qPrintable(rig.error));

    // A password of digits stays text.
    QCOMPARE(rig.control->execute("set 1 password 1234"), QString("ok"));
    QCOMPARE(statusOf(rig.exchange(hex("31 01 AA 31 32 33 34 61"))), 0);
    QCOMPARE(rig.control->execute("get 1 password"), QString("ok \"1234\""));

    QCOMPARE(rig.control->execute("set 1 level 1000"), QString("ok"));
    // Bytes 4 and 5 of the live data are the level, low byte first: E8 03 is 1000. The change made
    // over the control channel reaches the line at once.
    QCOMPARE(show(rig.exchange(hex("31 01 06 6C")).mid(4, 2)), show(hex("E8 03")));
    // A dot leads to a field inside a nested object.
    QCOMPARE(rig.control->execute("set 1 calibration.empty_freq 96000"), QString("ok"));
    QCOMPARE(rig.sensorJson(0).value("calibration").toObject().value("empty_freq").toInt(), 96000);

    QVERIFY(rig.control->execute("set 1 speed 14400").startsWith("error: "));
    QVERIFY(rig.control->execute("set 1 no_such_field 5").startsWith("error: "));
    QVERIFY(rig.control->execute("fault 9 0x06 none").startsWith("error: "));
    QVERIFY(rig.control->execute("fault 1 0x06 explode").startsWith("error: "));
    QVERIFY(rig.control->execute("fault 1 0x06 refuse").startsWith("error: ")); // a read has no status
    // Only requests from the line are counted, here the password check and the live data read; the
    // control commands are not.
    QCOMPARE(rig.control->execute("frames"), QString("ok 2"));

    const QString dump = rig.control->execute("dump");
    QVERIFY(dump.startsWith("ok {"));
    // Skips the "ok " in front of the JSON.
    const QJsonObject state = QJsonDocument::fromJson(dump.mid(3).toUtf8()).object();
    QCOMPARE(state.value("sensors").toArray().at(0).toObject().value("password").toString(), QString("1234"));
}

// The lock of a terminal's own name: taken when free, taken over from a process that
// has ended, waited for while a live holder releases it, never taken from a live
// holder that keeps it.
void TestSimLibrary::terminalLock_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("taken");
    QTest::newRow("free") << "none" << true;
    QTest::newRow("left by a process that ended") << "ended" << true;
    QTest::newRow("released while waited for") << "releasing" << true;
    QTest::newRow("kept by a live process") << "keeping" << false;
}

void TestSimLibrary::terminalLock()
{
    QFETCH(QString, holder);
    QFETCH(bool, taken);
    // A device name of this test's own: its lock file goes to the system's lock folder.
    const QString device = QStringLiteral("/dev/fls-test-%1-%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    const QString file = serialLockFilePath(device);
    QVERIFY2(!file.isEmpty(), "no lock folder");
    QVERIFY(file.endsWith("/LCK.." + device.mid(5)));
    const auto removeLeftOver = qScopeGuard([&file] { QFile::remove(file); }); // after a failure

    QLockFile other(file);
    std::thread release;
    if (holder == "ended") {
        QProcess gone;
        // A process that has run and ended supplies a number that no live process should hold any
        // more.
        gone.start("true");
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The layout QLockFile itself writes: process number, program and host, a line each. The
        // host must be this machine, because QLockFile cannot tell whether a process on another
        // one is alive.
        f.write(QByteArray::number(pid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    } else if (holder != "none") {
        // The live holder is the test process itself: a second QLockFile on the same file is
        // refused even within one process.
        QVERIFY(other.tryLock(0));
        if (holder == "releasing")
            release = std::thread([&other] {
                // 300 ms is well inside the 2000 ms that acquire waits, so the lock comes free
                // during the wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                other.unlock();
            });
    }
    QString error;
    {
        // The inner block destroys the lock before the end of the test, so that the last check can
        // see the file gone.
        TerminalLock lock;
        QCOMPARE(lock.acquire(device, &error), taken);
        if (release.joinable())
            release.join();
        // While the lock is held, another QLockFile must fail to take it. When it was refused, the
        // message has to name the holder's process, which is this one.
        if (taken)
            QCOMPARE(QLockFile(file).tryLock(0), false);
        else
            QVERIFY2(error.contains(QString::number(QCoreApplication::applicationPid())), qPrintable(error));
    }
    // Matters for the row that kept the lock throughout; in the others this object no longer holds
    // anything and the call does nothing.
    other.unlock();
    QVERIFY(!QFileInfo::exists(file)); // released with the lock
}

// A core application without a GUI is enough, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(TestSimLibrary)
#include "tst_sim_library.moc"
