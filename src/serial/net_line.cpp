/*
 * Opens a serial line that a network server exposes, over plain TCP or over Telnet with the RFC
 * 2217 port control option, behind the same interface as a local port. PortLine looks at the name
 * and creates either a NetLine or a local serial line, then forwards calls to it. NetLine must be
 * opened first, then configured, then read and written. Received bytes go from the socket through
 * the Telnet decoder, which splits them into port data, kept until it is read, and negotiation
 * events, which update option state and queue answers. The waiting functions drive the socket and
 * send those answers, so no event loop is needed.
 */
#include "net_line.h"

#include "uresstr.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <map>
#include <poll.h>
#include <utility>

// ---------------------------------------------------------------- addresses

namespace {

QString schemeOf(const QString &name)
{
    const int colon = int(name.indexOf(QLatin1String("://")));
    return colon > 0 ? name.left(colon).toLower() : QString();
}

}  // namespace

bool IsNetworkPort(const QString &name)
{
    const QString s = schemeOf(name.trimmed());
    return s == QLatin1String("tcp") || s == QLatin1String("rfc2217");
}

TNetAddress ParseNetAddress(const QString &name)
{
    static const QRegularExpression form(
        QStringLiteral("^(tcp|rfc2217)://(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+):([0-9]{1,5})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(name.trimmed());
    if (!m.hasMatch()) return {};
    // The pattern admits up to five digits, so 99999 gets this far. The range check must come
    // before the cast to quint16, where 65536 would wrap to 0.
    const uint port = m.captured(3).toUInt();
    if (port == 0 || port > 65535) return {};
    TNetAddress a;
    a.kind = m.captured(1).toLower() == QLatin1String("tcp") ? TNetAddress::Kind::RawTcp : TNetAddress::Kind::Rfc2217;
    a.host = m.captured(2);
    // The brackets only keep the colons of an IPv6 address apart from the port; the socket classes
    // want the bare address.
    if (a.host.startsWith(QLatin1Char('['))) a.host = a.host.mid(1, a.host.size() - 2);
    a.port = quint16(port);
    return a;
}

// An empty string means the address is well formed. It says nothing about whether the host exists.
QString NetAddressError(const QString &name)
{
    return ParseNetAddress(name).kind == TNetAddress::Kind::None ? msg_net_bad_address().arg(name) : QString();
}

// ---------------------------------------------------------------- Telnet coding

namespace Telnet {

// Doubles each IAC (255) so that the receiver does not take it for the start of a command: 01 FF
// 02 becomes 01 FF FF 02. Must be applied once only, to data and not to finished commands.
QByteArray Escape(const QByteArray &data)
{
    if (!data.contains(char(kIac))) return data;
    QByteArray out;
    out.reserve(data.size() + 8);
    for (char c : data) {
        out += c;
        if (quint8(c) == kIac) out += c;
    }
    return out;
}

// Only the payload is escaped, since the framing IACs must stay single. A speed of 65280 holds the
// bytes 00 00 FF 00 and goes out as 00 00 FF FF 00; unescaped, the FF would break the block.
QByteArray SubNegotiation(quint8 option, const QByteArray &payload)
{
    QByteArray out;
    out += char(kIac);
    out += char(kSb);
    out += char(option);
    out += Escape(payload);
    out += char(kIac);
    out += char(kSe);
    return out;
}

// The state lives in members, so a command cut between two socket reads continues in the next
// call. Results are appended to both outputs, which are not cleared here. The relative order of
// data and events is not kept.
void Decoder::feed(const QByteArray &in, QByteArray *data, QList<Event> *events)
{
    for (char ch : in) {
        const quint8 c = quint8(ch);
        switch (state_) {
        case State::Data:
            if (c == kIac)
                state_ = State::Iac;
            else
                *data += ch;
            break;
        case State::Iac:
            if (c == kIac) {
                *data += ch;  // a doubled IAC is one data byte
                state_ = State::Data;
            } else if (c == kWill || c == kWont || c == kDo || c == kDont) {
                // The verb is stored because its option byte may arrive only with the next call.
                verb_ = c;
                state_ = State::Option;
            } else if (c == kSb) {
                sub_.clear();
                state_ = State::Sub;
            } else {
                state_ = State::Data;  // NOP, GA, and the other two-byte commands carry nothing here
            }
            break;
        case State::Option: {
            Event e;
            e.kind = verb_ == kWill ? Event::Kind::Will
                     : verb_ == kWont ? Event::Kind::Wont
                     : verb_ == kDo   ? Event::Kind::Do
                                      : Event::Kind::Dont;
            e.option = c;
            events->append(e);
            state_ = State::Data;
            break;
        }
        case State::Sub:
            if (c == kIac)
                state_ = State::SubIac;
            else
                sub_ += ch;
            break;
        case State::SubIac:
            if (c == kIac) {
                sub_ += ch;
                state_ = State::Sub;
            } else {
                // IAC SE ends it; any other command ends a malformed one all the same.
                if (c == kSe && !sub_.isEmpty()) {
                    Event e;
                    e.kind = Event::Kind::Sub;
                    e.option = quint8(sub_[0]);
                    e.payload = sub_.mid(1);
                    events->append(e);
                }
                sub_.clear();
                state_ = State::Data;
            }
            break;
        }
    }
}

}  // namespace Telnet

// ---------------------------------------------------------------- the line

namespace {

using namespace Telnet;

// Connecting and the negotiations stay well inside the open guard of the link
// (SerialTiming::kOpenGuardMs); a speed change inside a job's guard.
constexpr int kConnectMs = 3000;
constexpr int kNegotiateMs = 1500;
// Limits both the wait for setting answers and the wait for the timing mark. For rfc2217 the three
// limits add up to 3000 + 1500 + 1000 = 5500 ms, with the name lookup and blocking writes on top.
constexpr int kAckMs = 1000;
// A serial server sends what its line delivered when the line pauses or its packet
// timer runs out; between two pieces of one answer it may hold the second this long.
constexpr int kPieceGapMs = 250;

// Microseconds since the timer was started. Only differences between two readings have a meaning.
qint64 nowUs(const QElapsedTimer &t) { return t.nsecsElapsed() / 1000; }

// Most significant byte first, the order RFC 2217 uses for the speed: 115200 becomes 00 01 C2 00.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

// Takes any length, so one-byte settings and the four-byte speed are compared by the same code.
// The quint8 cast stops bytes above 127 from being sign-extended. Empty input gives 0, and of more
// than four bytes the last four count.
quint32 fromBe(const QByteArray &b)
{
    quint32 v = 0;
    for (char c : b) v = (v << 8) | quint8(c);
    return v;
}

// A blocking client with one socket. data_ holds decoded bytes for the caller, reply_ holds
// answers for the server, and acks_ carries setting answers from pump() to configure(). There is
// no locking, so one thread must own the object.
class NetLine final : public ISerialLine {
public:
    // Every deadline and latency below is a reading of this clock, so it has to run before any
    // other method is called.
    NetLine() { clock_.start(); }

    bool open(const QString &name) override
    {
        name_ = name;
        addr_ = ParseNetAddress(name);
        if (addr_.kind == TNetAddress::Kind::None) return failOpen(msg_net_bad_address().arg(name));
        telnet_ = addr_.kind == TNetAddress::Kind::Rfc2217;

        QList<QHostAddress> candidates;
        QHostAddress literal;
        // A numeric address needs no name lookup.
        if (literal.setAddress(addr_.host)) {
            candidates << literal;
        } else {
            // Blocks until the lookup ends; the connect time starts only afterwards.
            const QHostInfo info = QHostInfo::fromName(addr_.host);
            if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
                return failOpen(msg_net_not_found().arg(host(), port()));
            candidates = info.addresses();
        }
        // Each address of the name in turn, within the one connect time.
        const qint64 end = nowUs(clock_) + qint64(kConnectMs) * 1000;
        QString why;
        for (const QHostAddress &a : std::as_const(candidates)) {
            // What is left of the shared time: if the first address used 2000 ms, the second gets
            // 1000 ms.
            const qint64 left = (end - nowUs(clock_)) / 1000;
            if (left <= 0) break;
            const qint64 t0 = nowUs(clock_);
            sock_.connectToHost(a, addr_.port);
            if (sock_.waitForConnected(int(left))) {
                // Times the successful attempt alone. Time lost on dead addresses would inflate
                // the latency.
                connectUs_ = nowUs(clock_) - t0;
                why.clear();
                break;
            }
            // The reason is taken before abort(), while the socket's error still belongs to this
            // attempt. Abort then leaves the socket unconnected, ready for the next address.
            why = connectFailure();
            sock_.abort();
        }
        if (sock_.state() != QAbstractSocket::ConnectedState)
            return failOpen(why.isEmpty() ? msg_net_timeout().arg(host(), port()).arg(kConnectMs / 1000) : why);
        // Turns off the delay that gathers small writes, which would hold back short requests.
        sock_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        sock_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        // A TCP connect takes about one round trip, so it is the first estimate. negotiate() may
        // raise it.
        latencyUs_ = connectUs_;

        if (telnet_ && !negotiate()) {
            sock_.abort();
            return failOpen(error_);
        }
        failure_ = {};
        return true;
    }

    TPortOpenFailure openFailure() const override { return failure_; }

    // Sends the four settings in one batch, so they cost about one round trip together, then
    // demands an answer with the same value for each. On raw TCP the speed is ignored and only the
    // connection is checked.
    bool configure(qint32 baud) override
    {
        if (!telnet_) {
            // The server's line keeps the speed it was set to there.
            noteLatency(QStringLiteral("TCP"));
            return sock_.state() == QAbstractSocket::ConnectedState;
        }
        // Each setting is acknowledged by the server with the value it took.
        const std::pair<quint8, QByteArray> settings[] = {
            {kSetBaud, be32(quint32(baud))},
            {kSetDataSize, QByteArray(1, char(8))},
            {kSetParity, QByteArray(1, char(kParityNone))},
            {kSetStopSize, QByteArray(1, char(kStopOne))},
        };
        QByteArray out;
        for (const auto &s : settings) {
            // Drops answers from an earlier call, which would otherwise count as answers to this
            // one. The server answers with the command number plus kServerOffset.
            acks_.erase(quint8(s.first + kServerOffset));
            out += SubNegotiation(kComPort, QByteArray(1, char(s.first)) + s.second);
        }
        if (!send(out)) return false;
        const qint64 end = nowUs(clock_) + qint64(kAckMs) * 1000;
        for (;;) {
            bool all = true;
            for (const auto &s : settings) all = all && acks_.count(quint8(s.first + kServerOffset));
            if (all) break;
            const qint64 left = end - nowUs(clock_);
            // Running out of time only leaves the loop; the check below then names the setting
            // that went unanswered.
            if (left <= 0) break;
            if (waitUs(left, false) == WaitResult::Error) return false;
        }
        for (const auto &s : settings) {
            const auto it = acks_.find(quint8(s.first + kServerOffset));
            const QString what = settingName(s.first);
            if (it == acks_.end()) return fail(msg_net_no_ack().arg(host(), port(), what));
            // An answer with another value is a failure: asking for 115200 and getting 57600
            // returns false with both numbers in the message.
            if (fromBe(it->second) != fromBe(s.second))
                return fail(msg_net_other_value().arg(host(), port(), what).arg(fromBe(it->second)).arg(fromBe(s.second)));
        }
        noteLatency(QStringLiteral("RFC 2217"));
        return true;
    }

    // Raw TCP has no command bytes, so doubling there would corrupt the data.
    bool write(const QByteArray &data) override { return send(telnet_ ? Escape(data) : data); }

    // Does not wait. It counts what the socket object has already buffered; without an event loop,
    // it is the wait functions that bring bytes in from the system.
    int bytesWaiting() override
    {
        pump();
        return int(data_.size());
    }

    WaitResult waitForBytes(int ms) override { return waitUs(qint64(ms) * 1000, true); }
    WaitResult waitForBytesUs(qint64 us) override { return waitUs(us, true); }

    // May return fewer than max bytes, or none. The rest stays in data_ in order.
    QByteArray read(int max) override
    {
        pump();
        const QByteArray out = data_.left(max);
        data_.remove(0, out.size());
        return out;
    }

    QString errorString() const override { return error_.isEmpty() ? sock_.errorString() : error_; }

    // Allows 200 ms for an orderly end, then drops the connection. The second state check is there
    // because disconnectFromHost() can finish at once, leaving nothing to wait for.
    void close() override
    {
        if (sock_.state() == QAbstractSocket::UnconnectedState) return;
        sock_.disconnectFromHost();
        if (sock_.state() != QAbstractSocket::UnconnectedState) sock_.waitForDisconnected(200);
        sock_.abort();
    }

    bool canSetSpeed() const override { return telnet_; }
    qint64 latencyUs() const override { return latencyUs_; }
    qint64 pieceGapUs() const override { return qint64(kPieceGapMs) * 1000; }
    // Hands the notes over and empties the list, so each note is delivered once.
    QStringList takeNotes() override { return std::exchange(notes_, {}); }

private:
    QString host() const { return addr_.host; }
    QString port() const { return QString::number(addr_.port); }

    // Sets both error_ and failure_, so errorString() and openFailure() tell the same story.
    // Failures after opening use fail(), which leaves failure_ alone.
    bool failOpen(const QString &text)
    {
        error_ = text;
        failure_ = TPortOpenFailure::Other(text);
        return false;
    }

    bool fail(const QString &text)
    {
        error_ = text;
        return false;
    }

    QString connectFailure() const
    {
        switch (sock_.error()) {
        case QAbstractSocket::ConnectionRefusedError: return msg_net_refused().arg(host(), port());
        case QAbstractSocket::HostNotFoundError: return msg_net_not_found().arg(host(), port());
        case QAbstractSocket::SocketTimeoutError: return msg_net_timeout().arg(host(), port()).arg(kConnectMs / 1000);
        case QAbstractSocket::NetworkError: return msg_net_unreachable().arg(host(), port(), sock_.errorString());
        default: break;
        }
        return msg_net_failed().arg(host(), port(), sock_.errorString());
    }

    static QString settingName(quint8 command)
    {
        switch (command) {
        case kSetBaud: return msg_net_set_baud();
        case kSetDataSize: return msg_net_set_datasize();
        case kSetParity: return msg_net_set_parity();
        default: break;
        }
        return msg_net_set_stopsize();
    }

    void noteLatency(const QString &kind)
    {
        // configure() may run many times, but the note is added once per object.
        if (latencyNoted_) return;
        latencyNoted_ = true;
        notes_ << QStringLiteral("Сетевой порт %1 (%2): время прохождения %3 мс, ожидание ответа увеличено на него; "
                                 "части одного ответа ждутся до %4 мс")
                      .arg(name_, kind)
                      .arg(double(latencyUs_) / 1000.0, 0, 'f', 2)
                      .arg(kPieceGapMs);
    }

    // Returns true once the socket object has passed all bytes to the system, not when the server
    // has them. The 1000 ms limit applies to each step of progress, so a long write over a slow
    // link can take longer in total.
    bool send(const QByteArray &bytes)
    {
        if (sock_.state() != QAbstractSocket::ConnectedState) return fail(msg_net_closed().arg(host(), port()));
        if (sock_.write(bytes) != bytes.size()) return fail(msg_net_failed().arg(host(), port(), sock_.errorString()));
        while (sock_.bytesToWrite() > 0) {
            if (!sock_.waitForBytesWritten(1000)) {
                if (sock_.state() != QAbstractSocket::ConnectedState) return fail(msg_net_closed().arg(host(), port()));
                return fail(msg_net_failed().arg(host(), port(), sock_.errorString()));
            }
        }
        return true;
    }

    // Takes what the socket holds; returns the count of new data bytes.
    int pump()
    {
        const qint64 n = sock_.bytesAvailable();
        if (n <= 0) return 0;
        const QByteArray in = sock_.read(n);
        if (!telnet_) {
            data_ += in;
            return int(in.size());
        }
        // Counts port data only: ten raw bytes that include one three-byte command give 7. A read
        // holding nothing but negotiation gives 0, so a wait for data goes on.
        const qsizetype before = data_.size();
        QList<Event> events;
        decoder_.feed(in, &data_, &events);
        // Answers are only queued here. waitUs() sends them after pump() returns.
        for (const Event &e : std::as_const(events)) answer(e);
        return int(data_.size() - before);
    }

    // The options this end takes: COM-PORT-OPTION and binary transmission on our side,
    // binary and suppress-go-ahead on the server's. Every other option is refused; an
    // answer goes out only where the state changes, so that no loop starts.
    void answer(const Event &e)
    {
        // The server's answer to our DO TIMING-MARK, either way: a Telnet round trip.
        if (e.option == kTimingMark && (e.kind == Event::Kind::Will || e.kind == Event::Kind::Wont)) {
            // Counts only the first answer after the mark was sent. An unrequested or repeated one
            // leaves the measured time as it is.
            if (markSentUs_ >= 0 && markUs_ < 0) markUs_ = nowUs(clock_) - markSentUs_;
            return;
        }
        switch (e.kind) {
        case Event::Kind::Do: request(local_, e.option, true, e.option == kComPort || e.option == kBinary); break;
        case Event::Kind::Dont: request(local_, e.option, false, false); break;
        case Event::Kind::Will: request(remote_, e.option, true, e.option == kBinary || e.option == kSuppressGoAhead); break;
        case Event::Kind::Wont: request(remote_, e.option, false, false); break;
        case Event::Kind::Sub:
            // The server's answers to our settings; its notifications (line and
            // modem state) and anything else are taken and dropped.
            if (e.option == kComPort && !e.payload.isEmpty() && quint8(e.payload[0]) > kServerOffset)
                acks_[quint8(e.payload[0])] = e.payload.mid(1);
            break;
        }
    }

    // One side of the options: ours (the server says DO/DONT, we WILL/WONT) or the
    // server's (it says WILL/WONT, we DO/DONT).
    struct Side {
        // WILL and WONT for local_, DO and DONT for remote_.
        quint8 yes, no;  // our verbs for this side
        // on: the option is in force. asked: our offer awaits an answer. refused: the server
        // turned down an offer or switched the option off. An option not yet seen reads as false
        // in all three.
        std::map<quint8, bool> on, asked, refused;
    };

    // The server asks for an option on `side` to be on or off.
    void request(Side &side, quint8 option, bool enable, bool supported)
    {
        // References into a std::map stay valid when other entries are added, so both can be held
        // through the whole function.
        bool &on = side.on[option];
        bool &asked = side.asked[option];
        if (enable && !supported) {
            reply(side.no, option);
        } else if (enable && !on) {
            // If we had offered the option, this is the server's consent and needs no reply. After
            // our WILL, a DO sets on silently, and a second DO finds on already set and is silent
            // too.
            on = true;
            if (!asked) reply(side.yes, option);
        } else if (!enable) {
            if (on) reply(side.no, option);
            // Must run before on is cleared. negotiate() watches refused to stop waiting early.
            if (on || asked) side.refused[option] = true;
            on = false;
        }
        // Whatever the server said about the option, our offer is now settled.
        asked = false;
    }

    // Queues the three bytes; flushReplies() sends them.
    void reply(quint8 verb, quint8 option)
    {
        const char b[3] = {char(kIac), char(verb), char(option)};
        reply_.append(b, 3);
    }

    // Waits up to us for new data (forData) or for any bytes at all (the negotiation).
    WaitResult waitUs(qint64 us, bool forData)
    {
        // A negative time counts as zero. Even then buffered bytes are taken and replies sent once
        // before Timeout is returned.
        const qint64 end = nowUs(clock_) + std::max<qint64>(us, 0);
        for (;;) {
            // Comes before the poll because bytes already inside the socket object no longer show
            // on the descriptor, and polling for them would wait in vain.
            const int got = pump();
            if (!flushReplies()) return WaitResult::Error;
            if (got > 0 && forData) return WaitResult::Data;
            // Checked after the data return above, so bytes that came before the server closed
            // still reach the caller.
            if (sock_.state() != QAbstractSocket::ConnectedState) {
                fail(msg_net_closed().arg(host(), port()));
                return WaitResult::Error;
            }
            const qint64 left = end - nowUs(clock_);
            if (left <= 0) return WaitResult::Timeout;
            pollfd p{int(sock_.socketDescriptor()), POLLIN, 0};
            // ppoll takes nanoseconds, which keeps waits shorter than a millisecond exact. With
            // left = 1500000 this is 1 s and 500000000 ns.
            timespec ts{time_t(left / 1000000), long((left % 1000000) * 1000)};
            const int rc = ::ppoll(&p, 1, &ts, nullptr);
            if (rc < 0 && errno != EINTR) return WaitResult::Error;
            // A signal or an expired wait goes round again, and the time left is computed afresh,
            // so interruptions do not lengthen the wait.
            if (rc <= 0) continue;
            // Qt takes the bytes (or sees the connection closed) without waiting.
            sock_.waitForReadyRead(0);
            // During negotiation any bytes end the wait, so that the caller can look at its own
            // condition again. When waiting for data, the loop returns to pump() at the top
            // instead.
            if (!forData && sock_.bytesAvailable() > 0) {
                pump();
                if (!flushReplies()) return WaitResult::Error;
                return WaitResult::Data;
            }
        }
    }

    bool flushReplies()
    {
        if (reply_.isEmpty()) return true;
        const QByteArray out = std::exchange(reply_, {});
        return send(out);
    }

    // WILL COM-PORT-OPTION and binary both ways; the server must take COM-PORT-OPTION.
    bool negotiate()
    {
        // Marked before the offers go out, so that the server's consent is recognised as an answer
        // and not replied to.
        local_.asked[kComPort] = local_.asked[kBinary] = remote_.asked[kBinary] = true;
        reply(kWill, kComPort);
        reply(kWill, kBinary);
        reply(kDo, kBinary);
        if (!flushReplies()) return false;
        const qint64 end = nowUs(clock_) + qint64(kNegotiateMs) * 1000;
        // Each wait may end on unrelated bytes, so the flags are tested again every time. Only
        // COM-PORT-OPTION is waited for; the answers about binary mode may come later.
        while (!local_.on[kComPort] && !local_.refused[kComPort]) {
            const qint64 left = end - nowUs(clock_);
            if (left <= 0) break;
            if (waitUs(left, false) == WaitResult::Error) return false;
        }
        // Covers a refusal and silence alike.
        if (!local_.on[kComPort]) return fail(msg_net_comport_refused().arg(host(), port()));
        // The round trip through the server's Telnet side (RFC 860): it answers a
        // DO TIMING-MARK at once, with WILL or WONT.
        markSentUs_ = nowUs(clock_);
        reply(kDo, kTimingMark);
        if (!flushReplies()) return false;
        const qint64 markEnd = markSentUs_ + qint64(kAckMs) * 1000;
        // A missing mark is not an error: after kAckMs the connect time simply stays as the
        // latency.
        while (markUs_ < 0) {
            const qint64 left = markEnd - nowUs(clock_);
            if (left <= 0) break;
            if (waitUs(left, false) == WaitResult::Error) return false;
        }
        // The larger value wins. With a connect of 2000 µs and a mark answered after 9000 µs, the
        // latency is 9000 µs.
        if (markUs_ >= 0) latencyUs_ = std::max(latencyUs_, markUs_);
        return true;
    }

    QTcpSocket sock_;
    QElapsedTimer clock_;
    QString name_;
    TNetAddress addr_;
    // True for rfc2217. It decides on escaping, decoding and whether the speed can be set.
    bool telnet_ = false;
    // Keeps a half-received command between two calls of pump().
    Decoder decoder_;
    QByteArray data_;   // data bytes received and not yet read
    QByteArray reply_;  // negotiation answers not yet sent
    Side local_{kWill, kWont, {}, {}, {}};
    Side remote_{kDo, kDont, {}, {}, {}};
    std::map<quint8, QByteArray> acks_;  // server command -> value, of the last settings
    QString error_;
    TPortOpenFailure failure_;
    qint64 connectUs_ = 0;
    qint64 markSentUs_ = -1, markUs_ = -1;  // the timing mark: sent at, answered after
    qint64 latencyUs_ = 0;
    bool latencyNoted_ = false;
    QStringList notes_;
};

// A serial or a network line, chosen by the name it opens.
class PortLine final : public ISerialLine {
public:
    // Each open creates a new inner line and destroys the previous one. The options are handed
    // over before the inner open, so they are in place when it runs.
    bool open(const QString &name) override
    {
        inner_ = IsNetworkPort(name) ? makeNetLine() : makeQSerialPortLine();
        inner_->setOptions(options_);
        return inner_->open(name);
    }
    // This and the other transfer calls use inner_ unchecked, so open() must have been called
    // first. The status getters, takeNotes() and close() also work before that.
    bool configure(qint32 baud) override { return inner_->configure(baud); }
    bool write(const QByteArray &data) override { return inner_->write(data); }
    int bytesWaiting() override { return inner_->bytesWaiting(); }
    WaitResult waitForBytes(int ms) override { return inner_->waitForBytes(ms); }
    WaitResult waitForBytesUs(qint64 us) override { return inner_->waitForBytesUs(us); }
    QByteArray read(int max) override { return inner_->read(max); }
    QString errorString() const override { return inner_ ? inner_->errorString() : QString(); }
    void close() override
    {
        if (inner_) inner_->close();
    }
    TPortOpenFailure openFailure() const override { return inner_ ? inner_->openFailure() : TPortOpenFailure{}; }
    // Only stored here; they take effect at the next open().
    void setOptions(const TLineOptions &o) override { options_ = o; }
    // Before open() the kind of line is unknown, and the answer is true.
    bool canSetSpeed() const override { return !inner_ || inner_->canSetSpeed(); }
    qint64 latencyUs() const override { return inner_ ? inner_->latencyUs() : 0; }
    qint64 pieceGapUs() const override { return inner_ ? inner_->pieceGapUs() : 0; }
    QStringList takeNotes() override { return inner_ ? inner_->takeNotes() : QStringList(); }

private:
    std::unique_ptr<ISerialLine> inner_;
    TLineOptions options_;
};

}  // namespace

std::unique_ptr<ISerialLine> makeNetLine() { return std::make_unique<NetLine>(); }

std::unique_ptr<ISerialLine> makePortLine() { return std::make_unique<PortLine>(); }
