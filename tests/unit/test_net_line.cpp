// Network ports: the Telnet coding of RFC 2217, the line against a scripted serial
// server on 127.0.0.1 (acknowledgements checked, other negotiations refused and kept
// out of the data, a closed connection), the raw TCP line that leaves the speed alone,
// and RS-485 by the driver through its ioctl seam and on a pseudo-terminal.
#include "URS232.h"
#include "net_line.h"
#include "rs485.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Telnet;

namespace {

// Exercises the network and RS-485 port code from the outside: pure functions get tables of input,
// while whole lines talk to a real socket. In the socket tests ScriptedServer listens as soon as
// it is constructed, start() runs its blocking loop on a second thread, and a line from
// makePortLine() or a TRS232 connects to its url(). The server stores what it received without a
// lock, so a test closes its line and waits for the thread before reading those buffers. The
// RS-485 tests use a recording function in place of ioctl or open a pseudo-terminal, so they need
// no serial hardware.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// A serial server of one connection, run on its own thread with blocking calls: it
// answers the client's Telnet commands as `mode` says and echoes the data it gets,
// with a modem-state notification and an IAC in the middle of the echo.
class ScriptedServer : public QThread {
public:
    // Accept acknowledges each setting with the value it was sent. The next four keep that script
    // but for one step: DONT instead of DO for the port option, 9600 in the speed acknowledgement,
    // no reply to the stop size, a close once the stop size is acknowledged. Raw decodes nothing
    // and writes nothing back.
    enum class Mode { Accept, RefuseComPort, OtherSpeed, NoStopAck, CloseAfterSetup, Raw };

    explicit ScriptedServer(Mode mode) : mode_(mode)
    {
        // Listening starts here and not in run(), so port() and url() are valid before start(),
        // and a client may connect before the thread is scheduled. Port 0 asks the system for a
        // free one.
        server_.listen(QHostAddress::LocalHost, 0);
        // run() waits on this server and on the socket it hands out, and Qt wants both used from
        // the thread they belong to. The member was created in the test's thread, so it has to
        // move.
        server_.moveToThread(this);
    }
    // Gives run() up to 5 s to return, since it uses members that are destroyed after this body.
    ~ScriptedServer() override { wait(5000); }
    quint16 port() const { return server_.serverPort(); }
    QString url() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(mode_ == Mode::Raw ? "tcp" : "rfc2217").arg(port());
    }
    // What came in, as sent (Telnet-coded).
    QByteArray raw() const { return raw_; }
    QByteArray data() const { return data_; }

protected:
    void run() override
    {
        if (!server_.waitForNewConnection(5000)) return;
        QTcpSocket *s = server_.nextPendingConnection();
        // One decoder for the whole connection: a command may be split between two reads, and its
        // first half has to be remembered.
        Decoder dec;
        if (mode_ != Mode::Raw) {
            // Negotiations of its own first, which the client must refuse.
            s->write(hex("fffb01fffd1f"));  // WILL ECHO, DO NAWS
            s->flush();
        }
        bool setUp = false;
        // Ends when the client disconnects or stays silent for 3 s, so a failed test does not
        // leave the thread waiting.
        while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(3000)) {
            const QByteArray in = s->readAll();
            raw_ += in;
            if (mode_ == Mode::Raw) {
                data_ += in;
                continue;
            }
            QByteArray data;
            QList<Event> events;
            dec.feed(in, &data, &events);
            data_ += data;
            QByteArray out;
            for (const Event &e : events) {
                if (e.kind == Event::Kind::Will && e.option == kComPort)
                    out += mode_ == Mode::RefuseComPort ? hex("fffe2c") : hex("fffd2c");
                // The timing mark is answered WONT (fc). rfc2217Exchange still expects a latency
                // above zero from a server that answers this way.
                if (e.kind == Event::Kind::Do && e.option == kTimingMark) out += hex("fffc06");
                if (e.kind != Event::Kind::Sub || e.option != kComPort) continue;
                const quint8 cmd = quint8(e.payload[0]);
                // What follows the command byte is the requested value. Sent back unchanged it is
                // the acknowledgement, so the client sees a mismatch only when a mode alters it.
                QByteArray value = e.payload.mid(1);
                if (cmd == kSetBaud && mode_ == Mode::OtherSpeed) value = hex("00002580");  // 9600
                if (cmd == kSetStopSize && mode_ == Mode::NoStopAck) continue;
                // A server's code is the client's plus an offset, 100 in RFC 2217: SET-BAUDRATE,
                // 1, is acknowledged as 101 (65).
                out += SubNegotiation(kComPort, QByteArray(1, char(cmd + kServerOffset)) + value);
                setUp = setUp || cmd == kSetStopSize;
            }
            // The acknowledgements are written and waited for before the close, so the client's
            // configure() can succeed and the loss shows up later, while it waits for data.
            if (setUp && mode_ == Mode::CloseAfterSetup) {
                s->write(out);
                s->flush();
                s->waitForBytesWritten(1000);
                s->disconnectFromHost();
                break;
            }
            // For 31 ff 93 the wire carries 31 ff ff, then ff fa 2c 6b 30 ff f0, then 93: a
            // doubled IAC directly followed by a command, which the client has to tell apart. With
            // one or two bytes the second piece is empty.
            if (!data.isEmpty()) {
                // The echo in two pieces, a modem-state notification between them.
                out += Escape(data.left(2)) + SubNegotiation(kComPort, hex("6b30")) + Escape(data.mid(2));
            }
            if (!out.isEmpty()) {
                s->write(out);
                s->flush();
            }
        }
        if (s->state() != QAbstractSocket::UnconnectedState) s->waitForDisconnected(1000);
    }

private:
    Mode mode_;
    QTcpServer server_;
    QByteArray raw_, data_;
};

// Reads up to n bytes within ms.
QByteArray readSome(ISerialLine &line, int n, int ms = 2000)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    // Waits in slices of 50 ms, so the deadline is noticed soon after it passes. A slice that
    // times out still tries a read; an error ends the loop. The result may be shorter than n, and
    // the caller's comparison shows it.
    while (got.size() < n && t.elapsed() < ms) {
        if (line.waitForBytes(50) == ISerialLine::WaitResult::Error) break;
        got += line.read(n - int(got.size()));
    }
    return got;
}

}  // namespace

class TestNetLine : public QObject {
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("raw") << "tcp://10.1.2.3:4001" << int(TNetAddress::Kind::RawTcp) << "10.1.2.3" << 4001;
        QTest::newRow("rfc2217, a name, upper case") << "RFC2217://depot-gw.local:7000" << int(TNetAddress::Kind::Rfc2217)
                                                      << "depot-gw.local" << 7000;
        QTest::newRow("IPv6 in brackets") << "tcp://[::1]:2000" << int(TNetAddress::Kind::RawTcp) << "::1" << 2000;
        QTest::newRow("no port") << "tcp://host" << int(TNetAddress::Kind::None) << "" << 0;
        QTest::newRow("port 0") << "tcp://host:0" << int(TNetAddress::Kind::None) << "" << 0;
        QTest::newRow("port too large") << "rfc2217://host:65536" << int(TNetAddress::Kind::None) << "" << 0;
        QTest::newRow("a path") << "/dev/ttyUSB0" << int(TNetAddress::Kind::None) << "" << 0;
    }

    void addresses()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        const TNetAddress a = ParseNetAddress(name);
        QCOMPARE(int(a.kind), kind);
        if (kind == int(TNetAddress::Kind::None)) {
            QVERIFY(!NetAddressError(name).isEmpty());
            QCOMPARE(IsNetworkPort(name), name.contains(QLatin1String("://")));
            return;
        }
        QTEST(a.host, "host");
        QTEST(int(a.port), "port");
        QVERIFY(NetAddressError(name).isEmpty());
    }

    void escape()
    {
        // Five bytes become eight: each of the three ff is doubled, while 00 and 0d pass as they
        // are, with no 00 added after the carriage return.
        QCOMPARE(Escape(hex("00ff0dffff")), hex("00ffff0dffffffff"));
        QCOMPARE(SubNegotiation(kComPort, hex("01ff")), hex("fffa2c01ffffff" "f0"));
    }

    // The decoder's data and commands, whatever the pieces the connection cuts.
    void decoder_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("events");  // kind letter and option, "S" with the payload
        QTest::newRow("plain") << QList<QByteArray>{hex("3e0193")} << hex("3e0193") << QStringList{};
        QTest::newRow("doubled IAC") << QList<QByteArray>{hex("01ffff02")} << hex("01ff02") << QStringList{};
        // The first piece ends on a lone ff, which may be half of a doubled data byte or the start
        // of a command; the decoder has to hold it until the next piece.
        QTest::newRow("doubled IAC cut") << QList<QByteArray>{hex("01ff"), hex("ff02")} << hex("01ff02") << QStringList{};
        QTest::newRow("WILL cut before its option")
            << QList<QByteArray>{hex("aafffb"), hex("2cbb")} << hex("aabb") << QStringList{"W44"};
        QTest::newRow("DO, DONT, WONT") << QList<QByteArray>{hex("fffd00fffe01fffc03")} << QByteArray()
                                        << QStringList{"D0", "N1", "X3"};
        // NOP (f1) and GA (f9) take no option byte, so the 02 after f9 is data.
        QTest::newRow("NOP and GA dropped") << QList<QByteArray>{hex("01fff1fff902")} << hex("0102") << QStringList{};
        QTest::newRow("notification between data, cut inside")
            << QList<QByteArray>{hex("3efffa2c6b"), hex("30fff0"), hex("01")} << hex("3e01") << QStringList{"S44:6b30"};
        // The cut falls inside a doubled ff. The first ff of the second piece completes it, and
        // the ff f0 left over closes the command; read alone, that piece would look like a doubled
        // ff followed by f0.
        QTest::newRow("IAC inside a subnegotiation")
            << QList<QByteArray>{hex("fffa2c65000000ff"), hex("fffff0")} << QByteArray() << QStringList{"S44:65000000ff"};
    }

    void decoder()
    {
        QFETCH(QList<QByteArray>, pieces);
        Decoder d;
        QByteArray data;
        QList<Event> events;
        for (const QByteArray &p : pieces) d.feed(p, &data, &events);
        QTEST(data, "data");
        QStringList seen;
        for (const Event &e : events) {
            switch (e.kind) {
            case Event::Kind::Will: seen << QStringLiteral("W%1").arg(e.option); break;
            case Event::Kind::Wont: seen << QStringLiteral("X%1").arg(e.option); break;
            case Event::Kind::Do: seen << QStringLiteral("D%1").arg(e.option); break;
            case Event::Kind::Dont: seen << QStringLiteral("N%1").arg(e.option); break;
            case Event::Kind::Sub: seen << QStringLiteral("S%1:%2").arg(e.option).arg(QString::fromLatin1(e.payload.toHex())); break;
            }
        }
        QTEST(seen, "events");
    }

    // A server that takes every setting: the data cross both ways with their IAC
    // bytes doubled on the wire, the server's own negotiations are refused, and its
    // notifications never reach the data.
    void rfc2217Exchange()
    {
        ScriptedServer server(ScriptedServer::Mode::Accept);
        server.start();
        auto line = makePortLine();
        QVERIFY2(line->open(server.url()), qPrintable(line->errorString()));
        QVERIFY2(line->configure(19200), qPrintable(line->errorString()));
        QVERIFY(line->canSetSpeed());
        QVERIFY(line->latencyUs() > 0);
        // Taking the notes also empties the list: the second configure() adds none, so the later
        // call finds nothing.
        QCOMPARE(line->takeNotes().size(), 1);  // the round trip, once
        QVERIFY(line->write(hex("31ff93")));
        QCOMPARE(readSome(*line, 3), hex("31ff93"));
        QVERIFY(line->configure(57600));  // a speed change later on
        QVERIFY(line->takeNotes().isEmpty());
        // The close ends the server's read loop and wait() joins its thread; raw() and data() are
        // complete only after that.
        line->close();
        server.wait(5000);
        const QByteArray raw = server.raw();
        QVERIFY(raw.contains(hex("31ffff93")));
        QVERIFY(raw.contains(hex("fffe01")));  // DONT ECHO
        QVERIFY(raw.contains(hex("fffc1f")));  // WONT NAWS
        QVERIFY(raw.contains(SubNegotiation(kComPort, hex("0100004b00"))));  // SET-BAUDRATE 19200
        // Eight data bits, then parity 1 (none) and stop size 1 (one bit), the RFC 2217 codes for
        // 8N1.
        QVERIFY(raw.contains(SubNegotiation(kComPort, hex("0208"))));
        QVERIFY(raw.contains(SubNegotiation(kComPort, hex("0301"))));
        QVERIFY(raw.contains(SubNegotiation(kComPort, hex("0401"))));
        QCOMPARE(server.data(), hex("31ff93"));
    }

    // Refusals name what was refused.
    void rfc2217Refusals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("error");
        QTest::newRow("COM-PORT-OPTION refused") << int(ScriptedServer::Mode::RefuseComPort) << false
                                                 << "отказ в согласовании COM-PORT-OPTION";
        QTest::newRow("another speed") << int(ScriptedServer::Mode::OtherSpeed) << true
                                       << "настройка отклонена: скорость 9600 вместо 19200";
        QTest::newRow("stop size not acknowledged") << int(ScriptedServer::Mode::NoStopAck) << true
                                                    << "настройка не подтверждена: стоповые биты";
    }

    void rfc2217Refusals()
    {
        QFETCH(int, mode);
        QFETCH(bool, opens);
        QFETCH(QString, error);
        ScriptedServer server{ScriptedServer::Mode(mode)};
        server.start();
        auto line = makePortLine();
        const bool opened = line->open(server.url());
        QCOMPARE(opened, opens);
        if (opened) QVERIFY(!line->configure(19200));
        // A refused option already fails open(), with its text in openFailure(). A wrong or
        // missing acknowledgement fails configure() on a line that did open, and its text is in
        // errorString().
        const QString text = opened ? line->errorString() : line->openFailure().Text;
        QVERIFY2(text.contains(error), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("сервер 127.0.0.1, порт %1").arg(server.port())), qPrintable(text));
        line->close();
    }

    void serverClosesTheConnection()
    {
        ScriptedServer server(ScriptedServer::Mode::CloseAfterSetup);
        server.start();
        auto line = makePortLine();
        QVERIFY(line->open(server.url()));
        QVERIFY(line->configure(9600));
        ISerialLine::WaitResult r = ISerialLine::WaitResult::Timeout;
        // Up to 40 waits of 50 ms, 2 s in all, because the close may arrive some time after
        // configure() has returned. Only a timeout is tried again; another result ends the loop
        // and is compared below.
        for (int i = 0; i < 40 && r == ISerialLine::WaitResult::Timeout; ++i) r = line->waitForBytes(50);
        QCOMPARE(r, ISerialLine::WaitResult::Error);
        QVERIFY2(line->errorString().contains(QStringLiteral("сервер закрыл соединение")), qPrintable(line->errorString()));
    }

    // Raw TCP: the speed stays the server's; configure sends nothing.
    void rawLeavesTheSpeed()
    {
        ScriptedServer server(ScriptedServer::Mode::Raw);
        server.start();
        auto line = makePortLine();
        QVERIFY(line->open(server.url()));
        QVERIFY(line->configure(38400));
        QVERIFY(!line->canSetSpeed());
        QVERIFY(line->write(hex("31ff93")));
        line->close();
        server.wait(5000);
        // Compared whole, not searched: no option and no setting was sent, and ff went out once,
        // not doubled.
        QCOMPARE(server.raw(), hex("31ff93"));
    }

    // The link tells its callers that the speed cannot change, and ConfigPort still
    // succeeds there.
    void linkReportsFixedSpeed()
    {
        ScriptedServer server(ScriptedServer::Mode::Raw);
        server.start();
        TRS232 link;
        QCOMPARE(link.OpenPort(server.url(), 19200), quint8(0));
        QVERIFY(!link.CanChangeSpeed());
        QCOMPARE(link.ConfigPort(57600), quint8(0));
        // Baud() follows the request although nothing changed on the far side, so it is no proof
        // of the real speed there.
        QCOMPARE(link.Baud(), 57600);
        link.ClosePort();
    }

    void refusedConnection()
    {
        quint16 port = 0;
        {
            // The probe takes a free port and gives it back at the end of the block, which leaves
            // a number with no listener behind it.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        auto line = makePortLine();
        QVERIFY(!line->open(QStringLiteral("tcp://127.0.0.1:%1").arg(port)));
        QCOMPARE(line->openFailure().Text, QStringLiteral("сервер 127.0.0.1, порт %1: соединение отклонено").arg(port));
    }

    // The request the driver gets: enabled, RTS on while sending and off after, the
    // delays as set; a refusal says which kind it is.
    void rs485Request_data()
    {
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<int>("outcome");
        QTest::newRow("applied") << 0 << int(Rs485Outcome::Applied);
        QTest::newRow("no RS-485 mode (ENOTTY)") << ENOTTY << int(Rs485Outcome::NotSupported);
        QTest::newRow("refused (EINVAL)") << EINVAL << int(Rs485Outcome::Failed);
    }

    void rs485Request()
    {
        QFETCH(int, errnoValue);
        int fdSeen = -1;
        unsigned long requestSeen = 0;
        serial_rs485 conf{};
        const IoctlFunction recorder = [&](int fd, unsigned long request, void *arg) {
            fdSeen = fd;
            requestSeen = request;
            conf = *static_cast<serial_rs485 *>(arg);
            errno = errnoValue;
            return errnoValue ? -1 : 0;
        };
        // Descriptor 7 need not be open, since the recorder takes the place of the kernel. Of the
        // two delays, 3 passes unchanged and 2000 is cut to 1000.
        const TRs485Result r = EnableRs485(7, 3, 2000, recorder);
        QTEST(int(r.Outcome), "outcome");
        QCOMPARE(r.Error, errnoValue);
        QCOMPARE(fdSeen, 7);
        QCOMPARE(requestSeen, (unsigned long)TIOCSRS485);
        // The mask includes the after-send flag, so the comparison also fails if that bit is set
        // by mistake.
        QCOMPARE(conf.flags & (SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND | SER_RS485_RTS_AFTER_SEND),
                 __u32(SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND));
        QCOMPARE(conf.delay_rts_before_send, __u32(3));
        QCOMPARE(conf.delay_rts_after_send, __u32(1000));  // bounded
    }

    // A pseudo-terminal has no RS-485 mode: the port works as before, and the debug
    // log says so once.
    void rs485OnPseudoTerminal()
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString slave = QString::fromLocal8Bit(::ptsname(master));
        const int fd = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(fd >= 0);
        QCOMPARE(int(EnableRs485(fd, 0, 0).Outcome), int(Rs485Outcome::NotSupported));
        ::close(fd);

        TRS232 link;
        TLineOptions o;
        o.rs485 = true;
        link.SetLineOptions(o);
        QStringList log;
        connect(&link, &TRS232::LogLine, this, [&log](const QString &l) { log << l; });
        QCOMPARE(link.OpenPort(slave, 19200), quint8(0));
        const quint8 req[] = {0x31, 0x01, 0x06, 0x00};
        QCOMPARE(link.SendBytes(req, 4), quint8(0));
        char buf[8] = {};
        // A blocking read: the bytes written to the slave come out here, which shows that the
        // missing mode did not stop the sending. Only their count is compared.
        QCOMPARE(::read(master, buf, sizeof buf), ssize_t(4));
        link.ClosePort();
        ::close(master);
        QCOMPARE(log.filter(QStringLiteral("RS-485: драйвер")).size(), 1);
        QVERIFY(log.filter(QStringLiteral("RS-485: драйвер")).first().contains(QStringLiteral("не переключает направление")));
    }
};

QTEST_GUILESS_MAIN(TestNetLine)
#include "test_net_line.moc"
