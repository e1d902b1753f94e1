// The serial link against a scripted line: results of the five calls, the debug-log
// lines, failures that close the port, and answers that arrive late.
#include "URS232.h"
#include "fake_line.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Spaces are taken out before decoding, so a frame can be written here the way the log prints it:
// "3E 01" gives two bytes.
QByteArray hex(const char *s) { return QByteArray::fromHex(QByteArray(s).replace(' ', "")); }
}  // namespace

// All tests drive one shared link, the TRS232 singleton with the globals PortOpen, PortBusy and
// PortState, so a test that left the port open would change the next one. Each test starts on a
// new wire with an empty log, and cleanup closes whatever it opened.
class TestSerialLink : public QObject {
    Q_OBJECT

    FakeWire *wire = nullptr;
    // Filled by the connection made in initTestCase and emptied before each test, so a match comes
    // from the current test, or from after the last clear() inside it.
    QStringList log;

    // Looks for a part of a line, so text around the message, such as a time, doesn't matter. The
    // order of lines and how often one appears are not checked.
    bool logHas(const QString &text) const
    {
        for (const QString &l : log)
            if (l.contains(text)) return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        // Connected once for the whole run. The singleton outlives the single tests, so connecting
        // in init() would add one more receiver per test and store each line several times.
        connect(&TRS232::Instance(), &TRS232::LogLine, this, [this](const QString &l) { log << l; });
    }

    void init()
    {
        // The previous wire is deleted here and not in cleanup(), so it still exists while
        // cleanup() closes the port that uses it.
        delete wire;
        wire = new FakeWire;
        // The lambda copies the pointer's present value, so the factory stays bound to this test's
        // wire. It has to be set again each time, because the wire the former factory captured has
        // just been deleted.
        TRS232::Instance().SetLineFactory([w = wire] { return w->MakeLine(); });
        log.clear();
    }

    void cleanup()
    {
        // QCOMPARE and QVERIFY return from the test function when they fail, so a ClosePort() at
        // the end of a test may not be reached; this one still runs. The condition matters because
        // closing a closed port logs an error.
        if (PortOpen) ClosePort();
    }

    void callsOnClosedPortFailAtOnce()
    {
        // The buffer holds 256 bytes and one receive takes at most 255 (see
        // atMost255BytesAreTaken), so it fits whatever arrives.
        quint8 buf[256];
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        QVERIFY(SendBytes(req, 4) != 0);
        QCOMPARE(ConfigPort(19200), quint8(255));
        QCOMPARE(ReceiveBytes(buf, 100), qint16(-1));
        ClosePort();
        QVERIFY(logHas(QStringLiteral("rs232send: ошибка, порт не открыт.")));
        QVERIFY(logHas(QStringLiteral("rs232conf: ошибка, порт не открыт.")));
        QVERIFY(logHas(QStringLiteral("rs232rd: ошибка, порт не открыт.")));
        QVERIFY(logHas(QStringLiteral("Ошибка close232(). Поток не существует.")));
        QVERIFY(!PortBusy);
        // None of the calls opens the port on its own: the factory's line was not opened even
        // once.
        QCOMPARE(wire->Opens(), 0);
    }

    void openFailures_data()
    {
        QTest::addColumn<bool>("failOpen");
        QTest::addColumn<QString>("line");
        QTest::newRow("missing port") << true << QStringLiteral("1 Ошибка инициализация порта ввода/вывода /dev/x");
        QTest::newRow("cannot configure") << false << QStringLiteral("Ошибка подключения к /dev/x");
    }
    void openFailures()
    {
        QFETCH(bool, failOpen);
        QFETCH(QString, line);
        wire->failOpen = failOpen;
        // Exactly one failure is armed per row: true fails the opening itself, false lets the line
        // open and then fails its configuration. The caller sees the same 255 and stError for
        // both; the log tells them apart.
        wire->failConfigure = !failOpen;
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(255));
        QVERIFY(!PortOpen);
        QCOMPARE(PortState, quint8(stError));
        QVERIFY2(logHas(line), qPrintable(log.join('\n')));
    }

    void openLogsAndReopenIsNoOp()
    {
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 9600), quint8(0));
        QVERIFY(PortOpen);
        QVERIFY(logHas(QStringLiteral("Инициализация порта ввода\\вывода /dev/x...")));
        QVERIFY(logHas(QStringLiteral("Подключение к /dev/x на 9600...")));
        QVERIFY(logHas(QStringLiteral("Подключение к /dev/x - успех!")));
        // Already open: nothing is reopened or reconfigured, whatever the arguments.
        QCOMPARE(OpenPort(QStringLiteral("/dev/y"), 115200), quint8(0));
        // One opening and the single speed 9600 show that the second call touched neither the port
        // nor its speed, although it returned 0 as a success does.
        QCOMPARE(wire->Opens(), 1);
        QCOMPARE(wire->configured, QList<qint32>{9600});
        ClosePort();
        QVERIFY(!PortOpen);
        QVERIFY(logHas(QStringLiteral("Поток завершен")));
    }

    void exchangeLogsAndLamps()
    {
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        // The spies are created after the port is open, so their counts cover the exchanges below
        // and nothing from the opening.
        QSignalSpy tx(&TRS232::Instance(), &TRS232::TxActivity);
        QSignalSpy rx(&TRS232::Instance(), &TRS232::RxActivity);
        wire->Add(hex("3E 01 06 19 10 02 88 13 14"));
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        QCOMPARE(SendBytes(req, 4), quint8(0));
        quint8 buf[256];
        QCOMPARE(ReceiveBytes(buf, 100, 9), qint16(9));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 9), hex("3E 01 06 19 10 02 88 13 14"));
        QVERIFY(logHas(QStringLiteral("Send(4): 31 01 06 6C")));
        QVERIFY(logHas(QStringLiteral("Recv(9): 3E 01 06 19 10 02 88 13 14")));
        QCOMPARE(tx.count(), 1);
        QCOMPARE(rx.count(), 1);
        QVERIFY(!PortBusy);

        // Silence: 0 bytes, "Ответа не дождались", no RX lamp.
        QCOMPARE(SendBytes(req, 4), quint8(0));
        // No answer is scripted for this second request. Silence gives 0, while -1 is kept for a
        // failure, so a caller can tell a quiet sensor from a broken port.
        QCOMPARE(ReceiveBytes(buf, 100, 9), qint16(0));
        QVERIFY(logHas(QStringLiteral("Ответа не дождались")));
        QCOMPARE(rx.count(), 1);
    }

    // Events that become due at the end of a wait (here: posted by the report that
    // ends it) run while the port is still busy, for every call that waits: a handler
    // that runs then must see PortBusy and defer itself instead of nesting an exchange.
    void eventsAtTheEndOfAWaitSeeThePortBusy()
    {
        QList<bool> busySeen;
        const auto c = connect(&TRS232::Instance(), &TRS232::StateReport, this, [&] {
            // The queued call does not run inside the report but on a later turn of the event
            // loop, which is where a timer or a click would run. It records PortBusy as such a
            // handler would find it.
            QMetaObject::invokeMethod(this, [&] { busySeen << PortBusy; }, Qt::QueuedConnection);
        });
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        wire->Add(hex("3E 01 06 19 10 02 88 13 14"));
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        QCOMPARE(SendBytes(req, 4), quint8(0));
        quint8 buf[256];
        // What the opening and the send recorded is dropped, so the checks below judge the receive
        // alone.
        busySeen.clear();
        QCOMPARE(ReceiveBytes(buf, 100, 9), qint16(9));
        // Without this check an empty list would pass the next one, since it contains no false
        // either.
        QVERIFY(!busySeen.isEmpty());
        QVERIFY2(!busySeen.contains(false), "an event ran with the port free inside the receive");
        QVERIFY(!PortBusy);
        ClosePort();
        disconnect(c);
        // Queued calls still pending hold a reference to the local busySeen. They are run here,
        // after the disconnect has stopped new ones, while the list still exists.
        QCoreApplication::processEvents();
    }

    void secretBytesAreMasked()
    {
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        const quint8 req[] = {0x31, 0x01, 0xAA, '1', '2', '3', '4', 0x00};
        // The last two arguments are the position and the count of the bytes to mask: 3 and 4 hide
        // bytes 3 to 6, the digits '1' to '4'. The command before them and the final 00 stay
        // readable.
        QCOMPARE(SendBytes(req, 8, 3, 4), quint8(0));
        QVERIFY2(logHas(QStringLiteral("Send(8): 31 01 AA ** ** ** ** 00")), qPrintable(log.join('\n')));
        QVERIFY(!logHas(QStringLiteral("31 32 33 34")));
        // Masking touches the log only; the wire gets the real bytes.
        QCOMPARE(wire->Written().last(), QByteArray(reinterpret_cast<const char *>(req), 8));
    }

    // A late answer still on the line when the next request goes out cannot be its
    // answer: it is dropped and counted, and the answer after it is clean.
    void lateBytesAreDroppedBeforeTheNextRequest()
    {
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        quint8 buf[256];
        wire->Add(hex("3E 01 06 19 10 02 88 13 14"), 400);  // later than the 120 ms first-byte wait
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        QCOMPARE(SendBytes(req, 4), quint8(0));
        QCOMPARE(ReceiveBytes(buf, 100, 9), qint16(0));
        // This wait starts after the request went out and the first receive gave up, so the answer
        // delayed by 400 ms has landed before the next request is sent.
        QTest::qWait(400);
        // The new answer has the same bytes as the late one, so the 9 returned below would look
        // right even if the old answer were taken. The logged count of 9 dropped bytes is what
        // tells them apart.
        wire->Add(hex("3E 01 06 19 10 02 88 13 14"), 1);
        QCOMPARE(SendBytes(req, 4), quint8(0));
        QCOMPARE(ReceiveBytes(buf, 100, 9), qint16(9));
        QVERIFY2(logHas(QStringLiteral("Отброшено байт, ожидавших до запроса: 9")), qPrintable(log.join('\n')));
        QCOMPARE(TRS232::Instance().LastStale(), 0);  // the receive's own job found none
    }

    // Bytes already waiting when the port opens are no answer to this program.
    void bytesWaitingAtOpenAreDropped()
    {
        // Put on the line with no request behind it and before the port opens, so opening has to
        // find it.
        wire->Inject(hex("3E 01 06 19 10 02 88 13 14"));
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        QVERIFY2(logHas(QStringLiteral("Отброшено байт, ожидавших в порту при открытии: 9")), qPrintable(log.join('\n')));
        quint8 buf[256];
        // An expected length of 9 would match the old frame exactly; 0 shows that none of it
        // survived the opening.
        QCOMPARE(ReceiveBytes(buf, 100, 9), qint16(0));
    }

    // One exchange as one job: answers in pieces are collected to their known length
    // within the deadline; an echo of the request is stripped, a differing one is a
    // collision; an answer short at its deadline comes back short.
    void exchangeJob_data()
    {
        // "thenMs" is the gap between the two pieces. With an echo, 4 + 9 = 13 bytes cross the
        // line but the result is 9, since the echo is not counted. With a 250 ms gap only the
        // first 4 bytes make the deadline.
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("then");
        QTest::addColumn<int>("thenMs");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("fault");
        const QByteArray req = hex("31 01 06 6C");
        const QByteArray live = hex("3E 01 06 19 10 02 88 13 14");
        QTest::newRow("whole") << live << QByteArray() << 0 << 9 << int(LinkFault::None);
        QTest::newRow("two pieces 30 ms apart") << live.left(4) << live.mid(4) << 30 << 9 << int(LinkFault::None);
        QTest::newRow("echo, then the answer") << req << live << 5 << 9 << int(LinkFault::None);
        QTest::newRow("echo and answer in one piece") << req + live << QByteArray() << 0 << 9 << int(LinkFault::None);
        QTest::newRow("short at its deadline") << live.left(5) << QByteArray() << 0 << 5 << int(LinkFault::None);
        QTest::newRow("too late for the deadline") << live.left(4) << live.mid(4) << 250 << 4 << int(LinkFault::None);
    }
    void exchangeJob()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, then);
        QFETCH(int, thenMs);
        QFETCH(int, result);
        QFETCH(int, fault);
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        wire->Add(FakeAnswer{first, 1, then, thenMs});
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        quint8 buf[256];
        const qint16 n = TRS232::Instance().Transact(req, 4, buf, 100, 9, TAnswerStart{hex("3E 01 06"), -1}, true);
        QCOMPARE(n, qint16(result));
        // A short answer carries no fault, so a caller has to compare the returned count with the
        // length it expected.
        QCOMPARE(int(TRS232::Instance().LastFault()), fault);
        if (n == 9) QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 9), hex("3E 01 06 19 10 02 88 13 14"));
    }

    // Once the adapter is known to echo, an echo that differs from the request is a
    // collision, never an answer.
    void differingEchoIsACollision()
    {
        // The mode is On while the port opens and Auto again for the exchange, so the collision
        // below is found in Auto.
        TRS232::Instance().SetEchoMode(EchoMode::On);
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        TRS232::Instance().SetEchoMode(EchoMode::Auto);
        // The echo differs from the request in its third byte, 07 instead of 06. A whole valid
        // answer follows it and must still not be returned.
        wire->Add(hex("31 01 07 6C 3E 01 06 19 10 02 88 13 14"));
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        quint8 buf[256];
        QCOMPARE(TRS232::Instance().Transact(req, 4, buf, 100, 9, TAnswerStart{hex("3E 01 06"), -1}, true), qint16(-1));
        QCOMPARE(TRS232::Instance().LastFault(), LinkFault::Collision);
        QVERIFY(logHas(QStringLiteral("Коллизия на линии")));
    }

    // A known answer length ends a receive early only for bytes that start as the
    // answer does. Here the first bytes arrive at once and an answer follows 15 ms
    // later: past the guard after a complete answer, within the 20 ms silence.
    void knownLengthEndsOnlyTheExpectedAnswer_data()
    {
        // "taken" shows where the receive stopped. 9 means it ended at the known length; 18 (9 +
        // 9) or 19 (10 + 9) means the first bytes did not match the start, so it listened on until
        // silence and took the second answer too.
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("anyAt");
        QTest::addColumn<int>("taken");
        const QByteArray live = hex("3E 01 06 19 10 02 88 13 14");
        const QByteArray liveStart = hex("3E 01 06");
        QTest::newRow("the expected answer") << live << liveStart << -1 << 9;
        QTest::newRow("late answer to another command")
            << hex("3E 01 94 6F 26 01 02 2C 01 33") << liveStart << -1 << 19;
        QTest::newRow("answer of another address") << hex("3E 02 06 19 10 02 88 13 E5") << liveStart << -1 << 18;
        QTest::newRow("not a frame") << hex("00 FF 12 34 56 78 9A BC DE") << liveStart << -1 << 18;
        // The 1 names the position that may hold any value, here the address: 07 is accepted where
        // the start says FF. With -1, as in the rows above, each byte of the start has to match.
        QTest::newRow("broadcast takes any address") << hex("3E 07 06 19 10 02 88 13 00") << hex("3E FF 06") << 1 << 9;
    }
    void knownLengthEndsOnlyTheExpectedAnswer()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, start);
        QFETCH(int, anyAt);
        QFETCH(int, taken);
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        wire->Add(FakeAnswer{first, 1, hex("3E 01 06 19 10 02 88 13 14"), 15});
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        QCOMPARE(SendBytes(req, 4), quint8(0));
        quint8 buf[256];
        QCOMPARE(ReceiveBytes(buf, 100, 9, TAnswerStart{start, anyAt}), qint16(taken));
        // The foreign bytes are handed over in front of the answer, not filtered out; sorting them
        // is left to the caller.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), first.size()), first);
    }

    void atMost255BytesAreTaken()
    {
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 115200), quint8(0));
        // Injected after the opening, which would otherwise drop the bytes. No send follows
        // either, since a send drops what is waiting.
        wire->Inject(QByteArray(300, 'x'));
        quint8 buf[256];
        QCOMPARE(ReceiveBytes(buf, 100), qint16(255));
        // The rest stays for the next call: 255 + 45 = 300, so nothing is lost at the limit.
        QCOMPARE(ReceiveBytes(buf, 100), qint16(45));
    }

    void lineErrorsClosePortForGood_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("line");
        QTest::newRow("send") << 0 << QStringLiteral("При отправке произошла ошибка!");
        QTest::newRow("configure") << 1 << QStringLiteral("ser.config error!");
        // The empty text means that no log line is checked for a failed read, only the result and
        // the closed port.
        QTest::newRow("read") << 2 << QString();
    }
    void lineErrorsClosePortForGood()
    {
        QFETCH(int, which);
        QFETCH(QString, line);
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        quint8 buf[256];
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        if (which == 0) {
            wire->failWrite = true;
            QVERIFY(SendBytes(req, 4) != 0);
        } else if (which == 1) {
            wire->failConfigure = true;
            QCOMPARE(ConfigPort(38400), quint8(255));
        } else {
            wire->failRead = true;
            QCOMPARE(ReceiveBytes(buf, 100), qint16(-1));
        }
        if (!line.isEmpty()) QVERIFY2(logHas(line), qPrintable(log.join(QLatin1Char('\n'))));
        // Polled rather than checked once, because the port may close a little after the failing
        // call has returned.
        QTRY_VERIFY(!PortOpen);
        QVERIFY(!PortBusy);
        // Cleared so that the "not open" line can come only from the send below, which also shows
        // that a send does not reopen the port.
        log.clear();
        QVERIFY(SendBytes(req, 4) != 0);
        QVERIFY(logHas(QStringLiteral("rs232send: ошибка, порт не открыт.")));
    }

    void silentWorkerMakesCallsGiveUp()
    {
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        wire->SetHang(true);
        const quint8 req[] = {0x31, 0x01, 0x06, 0x6C};
        // The call returns an error while the worker is still stuck in the line, and it must free
        // PortBusy, or later exchanges would find the port busy for good.
        QVERIFY(SendBytes(req, 4) != 0);  // gives up after its guard
        QVERIFY(!PortBusy);
        wire->SetHang(false);
        // The worker goes on once the line moves again; the link is usable.
        QTRY_COMPARE(wire->Written().size(), 1);
        // Scripted only after the held-up request has reached the wire, so the next send is an
        // exchange of its own. fromHex skips the stray space, which leaves the usual nine bytes.
        wire->Add(QByteArray::fromHex("3E01061910028813 14"));
        QCOMPARE(SendBytes(req, 4), quint8(0));
        quint8 buf[256];
        QCOMPARE(ReceiveBytes(buf, 100, 9), qint16(9));
    }

    void configChangesSpeed()
    {
        QCOMPARE(OpenPort(QStringLiteral("/dev/x"), 19200), quint8(0));
        QCOMPARE(ConfigPort(57600), quint8(0));
        QVERIFY(logHas(QStringLiteral("Conf: speed 57600")));
        // The first speed comes from the opening, the second from ConfigPort. The extra
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(wire->configured, (QList<qint32>{19200, 57600}));
    }

    void logLineFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("trimmed") << QStringLiteral("  \tRecv(1): 3E \r\n") << QStringLiteral("Recv(1): 3E");
        QTest::newRow("299 kept") << QString(299, 'a') << QString(299, 'a');
        // The length is measured and cut before trimming: 2 spaces + 298 letters make 300, the cut
        // leaves 2 spaces + 28 letters, and trimming leaves 28. Trimmed first, the text would be
        // 298 long and stay whole.
        QTest::newRow("300 cut to 30") << (QStringLiteral("  ") + QString(298, 'b')) << QString(28, 'b');
    }
    void logLineFormat()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // The time has 2 seconds and 4 milliseconds, so the expected "02.004" also checks the
        // padding with zeros.
        const QString line = TRS232::FormatLogLine(QTime(10, 15, 2, 4), text);
        QCOMPARE(line, QStringLiteral("10:15:02.004 ") + shown);
    }
};

// Runs under a QCoreApplication: the waits, queued calls and QTRY checks need its event loop, but
// no display.
QTEST_GUILESS_MAIN(TestSerialLink)
#include "test_serial_link.moc"
