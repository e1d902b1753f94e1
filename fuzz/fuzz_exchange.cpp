// Fuzz target "exchange": one command of the sensor's table (TDUT::request, which
// goes through Exchange) with an arbitrary answer on the scripted line.
//
// Input: [0] the command (low 6 bits, modulo the table's rows and the journal stamp's
// other record lengths), bit 6 "the answer starts right" (start byte, address, echo:
// the serial layer then ends the answer by its length, not by a silence) and bit 7
// "give the answer its right CRC" (so that the checks after the CRC are reached);
// [1] the address the request goes to; [2..] the answer bytes, at most 255. Shorter
// inputs would mean silence, which costs the whole first-byte wait and is left to
// the unit tests.
//
// Checked: the request frame on the wire (its length from the table); Exchange's
// result against the rules of an answer (too short, CRC, start byte, address unless
// broadcast, command echo, in that order); the typed status that follows from it and
// from the table's answer length and success status; a good answer is kept whole.
#include "fuzz_support.h"
#include "fuzz_wire.h"

#include "UDUTCmd.h"

#include <vector>

namespace {

struct Case {
    DutCommand command;
    int dataLen;
};

// Every row of the table; the journal stamp with the shortest, a middle and the
// longest change record.
std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const DutCommandSpec &c : DutCommandTable()) {
        if (c.dataLen != kVariableData) {
            all.push_back({c.id, c.dataLen});
        } else {
            for (int n : {kStampDataMin, kStampDataMin + 1, kStampDataMax}) all.push_back({c.id, n});
        }
    }
    return all;
}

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

DutStatus expectedStatus(int exchange, const DutCommandSpec &spec, const QByteArray &answer)
{
    if (exchange == spec.answerLen)
        return (spec.okStatus == kNoStatus || quint8(answer[3]) == spec.okStatus) ? DutStatus::Ok : DutStatus::Refused;
    if (exchange > 0 || exchange == exFrameError) return DutStatus::BadFrame;
    if (exchange == exCrcError) return DutStatus::BadCrc;
    if (exchange == exNoAnswer) return DutStatus::NoAnswer;
    return DutStatus::NotSent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) return 0;
    static const std::vector<Case> kCases = cases();
    FakeWire &wire = FuzzWire();
    const Case &c = kCases[(data[0] & 0x3F) % kCases.size()];
    const DutCommandSpec &spec = CommandSpec(c.command);
    const bool fixHead = data[0] & 0x40;
    const bool fixCrc = data[0] & 0x80;
    const quint8 address = data[1];
    QByteArray answer = FuzzBytes(data + 2, size - 2).left(255);
    if (fixHead) {
        const char head[] = {char(0x3E), char(address), char(spec.code)};
        for (int i = 0; i < 3 && i < answer.size(); ++i) answer[i] = head[i];
    }
    if (fixCrc) answer.back() = char(Crc8(bytes(answer), int(answer.size()) - 1));

    static TDUT dut;
    dut.Address = address;
    wire.Add(answer, 0);
    const DutResult r = dut.request(c.command, QByteArray(c.dataLen, '\0'));

    const QList<QByteArray> sent = wire.Written();
    FUZZ_CHECK(sent.size() == 1);
    const QByteArray &req = sent[0];
    FUZZ_CHECK(req.size() == c.dataLen + 4);
    FUZZ_CHECK(quint8(req[0]) == 0x31 && quint8(req[1]) == address && quint8(req[2]) == spec.code);
    FUZZ_CHECK(Crc8(bytes(req), int(req.size()) - 1) == quint8(req.back()));

    FUZZ_CHECK(r.exchange == expectedResult(answer, address, spec.code));
    FUZZ_CHECK(r.status == expectedStatus(r.exchange, spec, answer));
    FUZZ_CHECK(r.answered() == (r.exchange == spec.answerLen));
    if (r.answered()) FUZZ_CHECK(r.answer == answer.left(r.exchange) && r.address == quint8(answer[1]));
    return 0;
}
