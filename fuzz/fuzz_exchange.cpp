// Fuzz target "exchange": TDUT::Exchange with an arbitrary answer on the scripted
// line, for every command of the sensor with the answer length it expects.
//
// Input: [0] the command (low 6 bits, modulo the table), bit 6 "the answer starts
// right" (start byte, address, echo: the serial layer then ends the answer by its
// length, not by a silence) and bit 7 "give the answer its right CRC" (so that the
// checks after the CRC are reached); [1] the address the request goes to; [2..] the
// answer bytes, at most 255. Shorter inputs would mean silence, which costs the
// whole first-byte wait and is left to the unit tests.
//
// Checked: the request frame on the wire; the result against the rules of an answer
// (too short, CRC, start byte, address unless broadcast, command echo, in that
// order); a good answer lands unchanged in RxBuf.
#include "fuzz_support.h"
#include "fuzz_wire.h"

#include "UDUTCmd.h"

#include <cstring>
#include <iterator>

namespace {

struct Command {
    quint8 code;
    quint8 dataLen;    // command byte and data, as Exchange counts them
    quint8 answerLen;  // the whole answer the command expects
};

// Every command of the sensor; the journal stamp with each of its record lengths.
constexpr Command kCommands[] = {
    {0x06, 1, 9},  {0x13, 2, 5},  {0x17, 2, 5},  {0x6E, 1, 9},  {0x80, 2, 5},  {0x8C, 18, 5}, {0x8E, 1, 5},
    {0x8F, 2, 5},  {0x91, 2, 20}, {0x92, 5, 5},  {0x93, 1, 10}, {0x94, 1, 10}, {0x95, 4, 5},  {0x96, 1, 12},
    {0x97, 2, 7},  {0x99, 1, 11}, {0x9A, 2, 20}, {0x9B, 12, 5}, {0x9B, 13, 5}, {0x9B, 17, 5}, {0xAA, 5, 5},
    {0xAB, 5, 5},  {0xAC, 5, 5},  {0xAF, 5, 7},  {0xB0, 1, 8},  {0xB1, 2, 5},  {0xB2, 1, 10}, {0xB3, 1, 6},
    {0xB4, 3, 5},  {0xB5, 1, 5},  {0xB6, 2, 5},  {0xB8, 7, 5},  {0xBA, 2, 5},  {0xBB, 6, 7},  {0xBC, 1, 5},
};

const quint8 *bytes(const QByteArray &a) { return reinterpret_cast<const quint8 *>(a.constData()); }

// What Exchange must return for this answer to a request to `address`.
int expectedResult(const QByteArray &answer, quint8 address, quint8 code)
{
    const int L = int(answer.size());
    if (L < 4) return exFrameError;
    if (Crc8(bytes(answer), L - 1) != quint8(answer[L - 1])) return exCrcError;
    if (quint8(answer[0]) != 0x3E) return exFrameError;
    if (address != 255 && quint8(answer[1]) != address) return exFrameError;
    if (quint8(answer[2]) != code) return exFrameError;
    return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) return 0;
    FakeWire &wire = FuzzWire();
    const Command &c = kCommands[(data[0] & 0x3F) % std::size(kCommands)];
    const bool fixHead = data[0] & 0x40;
    const bool fixCrc = data[0] & 0x80;
    const quint8 address = data[1];
    QByteArray answer = FuzzBytes(data + 2, size - 2).left(255);
    if (fixHead) {
        const char head[] = {char(0x3E), char(address), char(c.code)};
        for (int i = 0; i < 3 && i < answer.size(); ++i) answer[i] = head[i];
    }
    if (fixCrc) answer.back() = char(Crc8(bytes(answer), int(answer.size()) - 1));

    static TDUT dut;
    dut.Address = address;
    std::memset(TxBuf, 0, sizeof TxBuf);
    TxBuf[2] = c.code;
    wire.Add(answer, 0);
    const bool secret = c.code == 0xAA || c.code == 0xAB || c.code == 0xAC;
    const qint16 r = dut.Exchange(c.dataLen, c.answerLen, secret);

    const QList<QByteArray> sent = wire.Written();
    FUZZ_CHECK(sent.size() == 1);
    const QByteArray &req = sent[0];
    FUZZ_CHECK(req.size() == c.dataLen + 3);
    FUZZ_CHECK(quint8(req[0]) == 0x31 && quint8(req[1]) == address && quint8(req[2]) == c.code);
    FUZZ_CHECK(Crc8(bytes(req), int(req.size()) - 1) == quint8(req.back()));

    FUZZ_CHECK(r == expectedResult(answer, address, c.code));
    if (r > 0) FUZZ_CHECK(std::memcmp(RxBuf, answer.constData(), size_t(r)) == 0);
    return 0;
}
