// Fuzz target "answers": every read command of TDUT decodes an answer whose data
// bytes are the fuzz input, in a well-formed frame of the length the command
// expects (the frame checks themselves are the "exchange" target's part); the
// journal record read is also decoded as fls-cli and the Journal page decode it.
//
// Input: [0] the read command (modulo the reads of the table); [1] its argument
// (tarir start line, journal slot); [2..] the answer's data bytes, cut or padded
// with zeros to the command's length.
//
// Checked: a well-formed answer is accepted whatever its data; a tarir start above
// 124 is refused before anything is sent; what a read shows stays in its form (the
// firmware date is eight digits, the version three numbers, the live labels end in
// their values); a tarir read changes its four lines and no other.
#include "fuzz_support.h"
#include "fuzz_wire.h"

#include "UDUTCmd.h"
#include "journal_record.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <functional>
#include <vector>

namespace {

using ReadOp = std::function<bool(TDUT &, quint8 arg)>;

// A method of TDUT as a read: one without arguments, or one of the argument byte
// (tarir start line, journal slot); empty for any other kind of method.
ReadOp readOp(bool (TDUT::*method)()) { return [method](TDUT &d, quint8) { return (d.*method)(); }; }
ReadOp readOp(bool (TDUT::*method)(quint8)) { return [method](TDUT &d, quint8 arg) { return (d.*method)(arg); }; }
template <typename Method> ReadOp readOp(Method) { return {}; }

struct ReadRow {
    const DutCommandSpec *spec;
    ReadOp op;
};

// The read rows of the command table with the methods that send them. The method of
// every command of the list is taken here: a command whose method TDUT lacks stops
// the build, a read whose method is not of a kind above stops the run.
std::vector<ReadRow> readRows()
{
#define FLS_READ_OP(id, method, ...) readOp(&TDUT::method),
    const std::array<ReadOp, kDutCommandCount> ops = {FLS_DUT_COMMANDS(FLS_READ_OP)};
#undef FLS_READ_OP
    std::vector<ReadRow> rows;
    for (const DutCommandSpec &c : DutCommandTable()) {
        if (!IsReadCommand(c)) continue;
        const ReadOp &op = ops[std::size_t(c.id)];
        FUZZ_CHECK(bool(op));
        rows.push_back({&c, op});
    }
    return rows;
}

bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) return 0;
    static const std::vector<ReadRow> kReads = readRows();
    FakeWire &wire = FuzzWire();
    const ReadRow &row = kReads[data[0] % kReads.size()];
    const DutCommandSpec &rd = *row.spec;
    const quint8 arg = data[1];
    QByteArray payload = FuzzBytes(data + 2, size - 2).left(rd.answerLen - 4);
    payload.append(QByteArray(rd.answerLen - 4 - payload.size(), '\0'));

    static TDUT dut;
    dut.Address = 1;
    dut.TarirTable.fill(TTarirLine{});

    const bool refused = rd.id == DutCommand::ReadTarirLines && arg > 124;
    if (!refused) wire.Add(AnswerFrame(1, rd.code, payload), 0);
    const bool ok = row.op(dut, arg);
    FUZZ_CHECK(ok == !refused);
    FUZZ_CHECK(dut.lastResult().status == (refused ? DutStatus::BadArgument : DutStatus::Ok));
    FUZZ_CHECK(wire.Written().size() == (refused ? 0 : 1));
    if (!ok) return 0;

    switch (rd.code) {
    case 0x06:
    {
        const TLiveTexts t = LiveTexts(dut.LevelN, dut.FreqF, dut.Temperature);
        FUZZ_CHECK(t.LevelN.endsWith(QLatin1Char(' ') + QString::number(dut.LevelN)));
        FUZZ_CHECK(t.FreqF.endsWith(QLatin1Char(' ') + QString::number(dut.FreqF)));
        FUZZ_CHECK(t.TempT.endsWith(QString::number(dut.Temperature) + QStringLiteral("°С")));
        break;
    }
    case 0x94: {
        FUZZ_CHECK(dut.FwDate.size() == 8 && allDigits(dut.FwDate));
        static const QRegularExpression version(QStringLiteral("^[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,5}$"));
        FUZZ_CHECK(version.match(dut.FwVersion).hasMatch());
        break;
    }
    case 0x91:
        for (int i = 0; i < int(dut.TarirTable.size()); ++i) {
            if (i >= arg && i < arg + 4) continue;
            FUZZ_CHECK(dut.TarirTable[i].Volume == 0xFFFF && dut.TarirTable[i].Value == 0xFFFF);
        }
        break;
    case 0x9A: {
        const JournalRecord r = DecodeJournalRecord(dut.journalRecord().data());
        FUZZ_CHECK(r.Raw == payload);
        FUZZ_CHECK(!JournalRecordText(r).isEmpty());
        FUZZ_CHECK(JournalRecordFields(r).value(QStringLiteral("error")).toBool() == !r.TimeValid());
        break;
    }
    default: break;
    }
    return 0;
}
