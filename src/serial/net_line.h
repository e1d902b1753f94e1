// Network ports: a sensor behind a serial server, reached over TCP.
//   tcp://HOST:PORT      raw TCP: the server passes the bytes as they are, and its
//                        line speed is set on the server (configure() changes nothing)
//   rfc2217://HOST:PORT  Telnet with the COM-PORT-OPTION (RFC 2217): the speed and the
//                        8N1 framing set from here, each acknowledged by the server
// Nothing is encrypted. HOST is a name, an IPv4 address or an IPv6 address in brackets.
#pragma once

#include "serial_line.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct TNetAddress {
    enum class Kind { None, RawTcp, Rfc2217 };
    Kind kind = Kind::None;
    QString host;
    quint16 port = 0;
};

// The address a port name gives; kind None for a name that is not a network address,
// or not a valid one (NetAddressError tells why).
TNetAddress ParseNetAddress(const QString &name);
// The name starts with a network scheme (tcp://, rfc2217://), valid or not.
bool IsNetworkPort(const QString &name);
// Empty for a valid network address, else what is wrong with it (Russian, as shown).
QString NetAddressError(const QString &name);

std::unique_ptr<ISerialLine> makeNetLine();

// The Telnet side of RFC 2217: the byte coding and the option commands.
namespace Telnet {

constexpr quint8 kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr quint8 kBinary = 0, kSuppressGoAhead = 3, kTimingMark = 6, kComPort = 44;
// COM-PORT-OPTION commands from the client; the server answers each with it + 100.
constexpr quint8 kSetBaud = 1, kSetDataSize = 2, kSetParity = 3, kSetStopSize = 4;
constexpr quint8 kServerOffset = 100;
constexpr quint8 kParityNone = 1, kStopOne = 1;

// The data with each IAC byte doubled, as it goes out.
QByteArray Escape(const QByteArray &data);
// One subnegotiation, IAC SB option payload IAC SE, its payload escaped.
QByteArray SubNegotiation(quint8 option, const QByteArray &payload);

struct Event {
    enum class Kind { Will, Wont, Do, Dont, Sub };
    Kind kind = Kind::Will;
    quint8 option = 0;
    QByteArray payload;  // Sub: the bytes between the option and IAC SE, unescaped
};

// The bytes off the connection, split into the data and the Telnet commands. A command
// cut between two pieces is completed by the next one.
class Decoder {
public:
    void feed(const QByteArray &in, QByteArray *data, QList<Event> *events);

private:
    enum class State { Data, Iac, Option, Sub, SubIac };
    State state_ = State::Data;
    quint8 verb_ = 0;
    QByteArray sub_;
};

}  // namespace Telnet
