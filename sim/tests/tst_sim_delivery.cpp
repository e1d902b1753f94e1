// How answers reach the PC: the delivery plans worked by hand, the line keys, and
// usb, split and echo as the PC's end of the pseudo-terminal sees them, timed.

#include "sim_rig.h"

#include <QtTest>

#include <thread>

using namespace flssim;

namespace {

// One read on the PC's end: when (µs from the request) and how many bytes.
struct TimedRead {
    qint64 us = 0;
    int bytes = 0;
};

// Writes the request and reads until `want` bytes are in (or nothing more comes
// for a second) into *got.
QList<TimedRead> timedExchange(int fd, const QByteArray &request, int want, QByteArray *got)
{
    QList<TimedRead> reads;
    got->clear();
    QElapsedTimer since;
    since.start();
    if (::write(fd, request.constData(), size_t(request.size())) != request.size())
        return reads;
    while (got->size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1000) != 1)
            break;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        reads.append({since.nsecsElapsed() / 1000, int(n)});
        got->append(buf, int(n));
    }
    return reads;
}

QString describe(const QList<TimedRead> &reads)
{
    QStringList parts;
    for (const TimedRead &r : reads)
        parts << QStringLiteral("%1 B at %2 ms").arg(r.bytes).arg(r.us / 1000.0, 0, 'f', 1);
    return parts.join(", ");
}

const QByteArray kTableRead = hex("31 01 91 00 6B"); // four tarir lines: a 20-byte answer

QByteArray busOf(const QByteArray &sensor)
{
    return "{\"sensors\": [" + sensor + "]}";
}

QByteArray busWith(const QByteArray &lineKeys, int speed)
{
    return "{" + lineKeys + (lineKeys.isEmpty() ? "" : ", ") + R"("latency_ms": 0, "sensors": [{"address": 1, "speed": )"
        + QByteArray::number(speed) + "}]}";
}

} // namespace

class TestSimDelivery : public QObject
{
    Q_OBJECT

private slots:
    void plans_data();
    void plans();
    void lineKeys_data();
    void lineKeys();
    void usbHandsOverAtTicks();
    void usbPassesLongAnswersInBursts();
    void splitCutsInTwoWithTheGap();
    void echoComesBackBeforeTheAnswer();
};

// Times in ms from the answer's first bit, one byte per ms on the wire.
void TestSimDelivery::plans_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("usbLatencyMs");
    QTest::addColumn<int>("usbBurst");
    QTest::addColumn<int>("len");
    QTest::addColumn<int>("firstTickMs");
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<QString>("pieces"); // "time:bytes ..."

    QTest::newRow("whole") << "whole" << 16 << 62 << 9 << 0 << 0 << "0:9";
    QTest::newRow("paced") << "paced" << 16 << 62 << 3 << 0 << 0 << "1:1 2:1 3:1";
    QTest::newRow("usb, the tick after the answer") << "usb" << 16 << 62 << 5 << 10 << 0 << "10:5";
    QTest::newRow("usb, a tick inside the answer cuts it") << "usb" << 16 << 62 << 9 << 4 << 0 << "4:4 20:5";
    QTest::newRow("usb, a tick before the first byte is complete") << "usb" << 16 << 62 << 9 << 0 << 0 << "16:9";
    QTest::newRow("usb, ticks shorter than the answer") << "usb" << 16 << 62 << 40 << 5 << 0 << "5:5 21:16 37:16 53:3";
    QTest::newRow("usb, full bursts before the tick") << "usb" << 200 << 62 << 150 << 199 << 0 << "62:62 124:62 199:26";
    QTest::newRow("usb, a burst counts from the tick") << "usb" << 1000 << 62 << 100 << 30 << 0 << "30:30 92:62 1030:8";
    QTest::newRow("usb, a burst on a tick") << "usb" << 16 << 4 << 6 << 4 << 0 << "4:4 20:2";
    QTest::newRow("split") << "split" << 16 << 62 << 9 << 0 << 4 << "4:4 39:5";
    QTest::newRow("split at the last byte") << "split" << 16 << 62 << 9 << 0 << 8 << "8:8 39:1";
    QTest::newRow("split of one byte") << "split" << 16 << 62 << 1 << 0 << 0 << "1:1";
}

void TestSimDelivery::plans()
{
    QFETCH(QString, mode);
    QFETCH(int, usbLatencyMs);
    QFETCH(int, usbBurst);
    QFETCH(int, len);
    QFETCH(int, firstTickMs);
    QFETCH(int, splitAt);
    QFETCH(QString, pieces);
    constexpr long long kMs = 1000000;
    DeliverySettings d;
    QVERIFY(deliveryFromName(mode, &d.mode));
    d.usbLatencyMs = usbLatencyMs;
    d.usbBurst = usbBurst;
    d.splitGapMs = 30;
    QStringList got;
    for (const AnswerPiece &p : planAnswer(d, size_t(len), kMs, firstTickMs * kMs, size_t(splitAt)))
        got << QStringLiteral("%1:%2").arg(p.atNs / kMs).arg(p.bytes);
    QCOMPARE(got.join(' '), pieces);
}

// The keys as loaded and as toJson writes them back; what it writes loads again.
void TestSimDelivery::lineKeys_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("expect"); // the line keys of toJson, or "error: <part of the message>"

    const QString defaults = R"({"delivery":"whole","echo":false,"pace":false,"split_gap_ms":30,"split_seed":1,)"
                             R"("usb_burst":62,"usb_latency_ms":16})";
    QTest::newRow("defaults") << QByteArray() << defaults;
    QTest::newRow("every key")
        << QByteArray(R"("delivery": "usb", "usb_latency_ms": 8, "usb_burst": 30, "split_gap_ms": 45, "split_seed": "0x1F", "echo": true)")
        << R"({"delivery":"usb","echo":true,"pace":false,"split_gap_ms":45,"split_seed":31,"usb_burst":30,"usb_latency_ms":8})";
    QTest::newRow("pace is paced") << QByteArray(R"("pace": true)")
                                   << QString(defaults).replace(R"("whole")", R"("paced")").replace("\"pace\":false", "\"pace\":true");
    QTest::newRow("pace false with a delivery") << QByteArray(R"("pace": false, "delivery": "split")")
                                                << QString(defaults).replace(R"("whole")", R"("split")");
    QTest::newRow("unknown delivery") << QByteArray(R"("delivery": "fast")") << "error: 'delivery'";
    QTest::newRow("pace against another delivery") << QByteArray(R"("pace": true, "delivery": "usb")") << "error: contradicts";
    QTest::newRow("no latency timer") << QByteArray(R"("usb_latency_ms": 0)") << "error: 'usb_latency_ms'";
    QTest::newRow("empty burst") << QByteArray(R"("usb_burst": 0)") << "error: 'usb_burst'";
    QTest::newRow("negative gap") << QByteArray(R"("split_gap_ms": -1)") << "error: 'split_gap_ms'";
    QTest::newRow("echo as a word") << QByteArray(R"("echo": "yes")") << "error: 'echo'";
}

void TestSimDelivery::lineKeys()
{
    QFETCH(QByteArray, keys);
    QFETCH(QString, expect);
    auto lineKeysOf = [](const QJsonObject &o) {
        QJsonObject k;
        for (const char *key : {"delivery", "pace", "usb_latency_ms", "usb_burst", "split_gap_ms", "split_seed", "echo"})
            k.insert(key, o.value(key));
        return QString::fromUtf8(QJsonDocument(k).toJson(QJsonDocument::Compact));
    };
    SensorBus bus;
    QString error;
    const bool loaded = bus.load(QJsonDocument::fromJson(busWith(keys, 19200)).object(), &error);
    if (expect.startsWith("error: ")) {
        QVERIFY(!loaded);
        QVERIFY2(error.contains(expect.mid(7)), qPrintable(error));
        return;
    }
    QVERIFY2(loaded, qPrintable(error));
    QCOMPARE(lineKeysOf(bus.toJson()), expect);
    SensorBus again;
    QVERIFY2(again.load(bus.toJson(), &error), qPrintable(error));
    QCOMPARE(lineKeysOf(again.toJson()), expect);
}

// A 20-byte answer at 9600 bit/s lasts 20.8 ms on the wire; with a 20 ms latency
// timer it reaches the PC in two or three pieces a tick apart, never byte by byte.
// The timer runs free, so requests sent at other moments are cut elsewhere.
void TestSimDelivery::usbHandsOverAtTicks()
{
    constexpr int kTickMs = 20;
    SimRig rig(busWith(R"("delivery": "usb", "usb_latency_ms": 20)", 9600));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    QVERIFY(rig.setSpeed(9600));

    QSet<int> firstPieces;
    int cutAnswers = 0;
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7 * i)); // another phase of the timer
        QByteArray answer;
        const QList<TimedRead> reads = timedExchange(rig.fd, kTableRead, 20, &answer);
        QCOMPARE(answer.size(), 20);
        QVERIFY(crcOk(answer));
        QVERIFY2(reads.size() <= 3, qPrintable(describe(reads)));
        // Not before the request (5 bytes) and the answer have passed on the wire.
        QVERIFY2(reads.last().us >= 20000, qPrintable(describe(reads)));
        for (int r = 1; r < reads.size(); ++r)
            // A quarter of a tick at least (a byte lasts 1 ms): a server thread that woke
            // late for one tick (a loaded or instrumented build) hands over at the next.
            QVERIFY2(reads.at(r).us - reads.at(r - 1).us >= kTickMs * 1000 / 4, qPrintable(describe(reads)));
        firstPieces << reads.first().bytes;
        cutAnswers += reads.size() > 1;
    }
    QVERIFY(cutAnswers > 0);
    QVERIFY2(firstPieces.size() > 1, "every answer was cut at the same place");
}

// With a latency timer longer than the answer, a 150-byte answer goes in full bursts
// of 62 bytes and the rest at the tick.
void TestSimDelivery::usbPassesLongAnswersInBursts()
{
    SimRig rig(busWith(R"("delivery": "usb", "usb_latency_ms": 200)", 9600));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    QVERIFY(rig.setSpeed(9600));
    QCOMPARE(rig.control->execute("fault 1 0x06 garbage length=150"), QString("ok"));

    QByteArray answer;
    const QList<TimedRead> reads = timedExchange(rig.fd, hex("31 01 06 6C"), 150, &answer);
    QCOMPARE(answer.size(), 150);
    int largest = 0;
    for (const TimedRead &r : reads)
        largest = std::max(largest, r.bytes);
    QVERIFY2(reads.size() >= 3 && largest == 62, qPrintable(describe(reads)));
}

// Split, switched on at run time: two pieces with at least the gap between them, cut
// at the same places again under the same seed.
void TestSimDelivery::splitCutsInTwoWithTheGap()
{
    constexpr int kGapMs = 60;
    auto cuts = [](QList<int> *firstPieces) {
        SimRig rig(busWith(R"("split_gap_ms": 60, "split_seed": 7)", 19200));
        QVERIFY2(rig.ok, qPrintable(rig.error));
        QByteArray answer;
        QCOMPARE(timedExchange(rig.fd, kTableRead, 20, &answer).size(), 1); // whole
        QCOMPARE(rig.control->execute("delivery split"), QString("ok"));
        QCOMPARE(rig.control->execute("delivery"), QString("ok split"));
        for (int i = 0; i < 4; ++i) {
            const QList<TimedRead> reads = timedExchange(rig.fd, kTableRead, 20, &answer);
            QCOMPARE(answer.size(), 20);
            QVERIFY(crcOk(answer));
            QVERIFY2(reads.size() == 2, qPrintable(describe(reads)));
            QVERIFY2(reads.at(1).us - reads.at(0).us >= kGapMs * 1000 * 3 / 4, qPrintable(describe(reads)));
            *firstPieces << reads.at(0).bytes;
        }
        QVERIFY(rig.control->execute("delivery slow").startsWith("error: "));
        QCOMPARE(rig.control->execute("delivery"), QString("ok split"));
    };
    QList<int> first, second;
    cuts(&first);
    if (QTest::currentTestFailed())
        return;
    cuts(&second);
    QCOMPARE(second, first);
}

// Echo on: every byte the PC writes comes back before any answer, also when no sensor
// answers; a corrupted echo differs from the request in one byte.
void TestSimDelivery::echoComesBackBeforeTheAnswer()
{
    SimRig rig(busOf(R"({"temperature": 25, "level": 528, "freq_f": 5000})"));
    QVERIFY2(rig.ok, qPrintable(rig.error));
    const QByteArray request = hex("31 01 06 6C");
    const QByteArray answer = hex("3E 01 06 19 10 02 88 13 14");
    QCOMPARE(show(rig.exchange(request)), show(answer));

    QCOMPARE(rig.control->execute("echo on"), QString("ok"));
    QCOMPARE(rig.control->execute("echo"), QString("ok on"));
    QCOMPARE(show(rig.exchange(request)), show(request + answer));
    QCOMPARE(show(rig.exchange(frame("31 09 06"))), show(frame("31 09 06"))); // nobody at 9
    QCOMPARE(show(rig.exchange(hex("00 FF"))), show(hex("00 FF")));

    QCOMPARE(rig.control->execute("echo corrupt 1"), QString("ok"));
    const QByteArray spoiled = rig.exchange(request);
    QCOMPARE(spoiled.size(), request.size() + answer.size());
    int differing = 0;
    for (int i = 0; i < request.size(); ++i)
        differing += spoiled.at(i) != request.at(i);
    QCOMPARE(differing, 1);
    QCOMPARE(show(spoiled.mid(request.size())), show(answer)); // the sensor heard it right
    QCOMPARE(show(rig.exchange(request)), show(request + answer)); // only the next one
    QVERIFY(rig.control->execute("echo corrupt many").startsWith("error: "));

    QCOMPARE(rig.control->execute("echo off"), QString("ok"));
    QCOMPARE(show(rig.exchange(request)), show(answer));
}

QTEST_GUILESS_MAIN(TestSimDelivery)
#include "tst_sim_delivery.moc"
