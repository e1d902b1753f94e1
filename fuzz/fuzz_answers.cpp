// Fuzz target "answers": every read command of TDUT decodes an answer whose data
// bytes are the fuzz input, in a well-formed frame of the length the command
// expects (the frame checks themselves are the "exchange" target's part); the
// journal record read is also decoded as fls-cli and the Journal page decode it.
//
// Input: [0] the read command (modulo the table); [1] its argument (tarir start
// line, journal slot); [2..] the answer's data bytes, cut or padded with zeros to
// the command's length.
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

#include <vector>

namespace {

using ReadOp = bool (*)(TDUT &, quint8 arg);

// The method that sends each read of the table; nullptr for the other rows. Every
// command is named here, with no default: a command added to DutCommand stops the
// build until it is sorted in.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
ReadOp methodOf(DutCommand c)
{
    switch (c) {
    case DutCommand::ReadLiveData: return [](TDUT &d, quint8) { return d.ReadLiveData(); };
    case DutCommand::ReadSettings: return [](TDUT &d, quint8) { return d.ReadSettings(); };
    case DutCommand::ReadRawFreq: return [](TDUT &d, quint8) { return d.ReadRawFreq(); };
    case DutCommand::ReadSerialNumber: return [](TDUT &d, quint8) { return d.ReadSerialNumber(); };
    case DutCommand::ReadFirmwareVersion: return [](TDUT &d, quint8) { return d.ReadFirmwareVersion(); };
    case DutCommand::ReadFreqPullUp: return [](TDUT &d, quint8) { return d.ReadFreqPullUp(); };
    case DutCommand::ReadCalibFreqs: return [](TDUT &d, quint8) { return d.ReadCalibFreqs(); };
    case DutCommand::ReadCalibState: return [](TDUT &d, quint8) { return d.ReadCalibState(); };
    case DutCommand::ReadTarirLines: return [](TDUT &d, quint8 start) { return d.ReadTarirLines(start); };
    case DutCommand::ReadJournalInfo: return [](TDUT &d, quint8) { return d.ReadJournalInfo(); };
    case DutCommand::ReadJournalRecord: return [](TDUT &d, quint8 slot) { return d.ReadJournalRecord(slot); };
    case DutCommand::ReadAvgDelta: return [](TDUT &d, quint8) { return d.ReadAvgDelta(); };
    // Writes, the password check and the bootloader: the "exchange" target's part.
    case DutCommand::WriteOutputInterval:
    case DutCommand::WriteOutputMode:
    case DutCommand::WriteAddress:
    case DutCommand::WriteTarirLines:
    case DutCommand::ClearTarirTable:
    case DutCommand::WriteTarirCount:
    case DutCommand::WriteFilterAndFreqMax:
    case DutCommand::Reboot:
    case DutCommand::Calibrate:
    case DutCommand::StampChange:
    case DutCommand::CheckPassword:
    case DutCommand::ChangePassword:
    case DutCommand::ResetPasswordByMaster:
    case DutCommand::WriteSerialNumber:
    case DutCommand::WritePortSpeed:
    case DutCommand::WriteAvgDelta:
    case DutCommand::WriteFreqPullUp:
    case DutCommand::WriteDacParams:
    case DutCommand::WriteUseTarirTable:
    case DutCommand::WriteCalibFreq:
    case DutCommand::ResetToDefaults:
    case DutCommand::BldrStart:
    case DutCommand::BldrWriteBlock:
    case DutCommand::BldrFinish: return nullptr;
    }
    return nullptr;
}
#pragma GCC diagnostic pop

// The read rows of the command table; a read without a method here stops the run.
std::vector<const DutCommandSpec *> readRows()
{
    std::vector<const DutCommandSpec *> rows;
    for (const DutCommandSpec &c : DutCommandTable()) {
        if (!IsReadCommand(c)) continue;
        FUZZ_CHECK(methodOf(c.id) != nullptr);
        rows.push_back(&c);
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
    static const std::vector<const DutCommandSpec *> kReads = readRows();
    FakeWire &wire = FuzzWire();
    const DutCommandSpec &rd = *kReads[data[0] % kReads.size()];
    const quint8 arg = data[1];
    QByteArray payload = FuzzBytes(data + 2, size - 2).left(rd.answerLen - 4);
    payload.append(QByteArray(rd.answerLen - 4 - payload.size(), '\0'));

    static TDUT dut;
    dut.Address = 1;
    dut.TarirTable.fill(TTarirLine{});

    const bool refused = rd.id == DutCommand::ReadTarirLines && arg > 124;
    if (!refused) wire.Add(AnswerFrame(1, rd.code, payload), 0);
    const bool ok = methodOf(rd.id)(dut, arg);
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
