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

#include <iterator>

namespace {

struct Host final : IDutHost {
    QStringList live;
    void StatMsg(int, const QString &) override {}
    QString PasswordText() override { return QString(); }
    void MarkPassword(PwdMark) override {}
    void ShowLive(const QString &n, const QString &f, const QString &t) override { live = {n, f, t}; }
    TParamsSnapshot ParamsSnapshot() override { return {}; }
};

struct Read {
    quint8 code;
    quint8 answerLen;
    bool (*run)(TDUT &, quint8 arg);
};

const Read kReads[] = {
    {0x06, 9, [](TDUT &d, quint8) { return d.ReadLiveData(); }},
    {0x93, 10, [](TDUT &d, quint8) { return d.ReadSettings(); }},
    {0x6E, 9, [](TDUT &d, quint8) { return d.ReadRawFreq(); }},
    {0xB0, 8, [](TDUT &d, quint8) { return d.ReadSerialNumber(); }},
    {0x94, 10, [](TDUT &d, quint8) { return d.ReadFirmwareVersion(); }},
    {0xB5, 5, [](TDUT &d, quint8) { return d.ReadFreqPullUp(); }},
    {0xB2, 10, [](TDUT &d, quint8) { return d.ReadCalibFreqs(); }},
    {0x96, 12, [](TDUT &d, quint8) { return d.ReadCalibState(); }},
    {0x91, 20, [](TDUT &d, quint8 start) { return d.ReadTarirLines(start); }},
    {0x99, 11, [](TDUT &d, quint8) { return d.ReadJournalInfo(); }},
    {0x9A, 20, [](TDUT &d, quint8 slot) { return d.ReadJournalRecord(slot); }},
    {0xB3, 6, [](TDUT &d, quint8) { return d.ReadAvgDelta(); }},
};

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
    FakeWire &wire = FuzzWire();
    const Read &rd = kReads[data[0] % std::size(kReads)];
    const quint8 arg = data[1];
    QByteArray payload = FuzzBytes(data + 2, size - 2).left(rd.answerLen - 4);
    payload.append(QByteArray(rd.answerLen - 4 - payload.size(), '\0'));

    static Host host;
    static TDUT dut;
    dut.Host = &host;
    dut.Address = 1;
    host.live.clear();
    dut.TarirTable.fill(TTarirLine{});

    const bool refused = rd.code == 0x91 && arg > 124;
    if (!refused) wire.Add(AnswerFrame(1, rd.code, payload), 0);
    const bool ok = rd.run(dut, arg);
    FUZZ_CHECK(ok == !refused);
    FUZZ_CHECK(wire.Written().size() == (refused ? 0 : 1));
    if (!ok) return 0;

    switch (rd.code) {
    case 0x06:
        FUZZ_CHECK(host.live.size() == 3);
        FUZZ_CHECK(host.live[0].endsWith(QLatin1Char(' ') + QString::number(dut.LevelN)));
        FUZZ_CHECK(host.live[1].endsWith(QLatin1Char(' ') + QString::number(dut.FreqF)));
        FUZZ_CHECK(host.live[2].endsWith(QString::number(dut.Temperature) + QStringLiteral("°С")));
        break;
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
        const TJournalRecord r = DecodeJournalRecord(RxBuf + 3);
        FUZZ_CHECK(r.Raw == payload);
        FUZZ_CHECK(!JournalRecordText(r).isEmpty());
        FUZZ_CHECK(JournalRecordFields(r).value(QStringLiteral("raw")).toString()
                   == QString::fromLatin1(payload.toHex().toUpper()));
        break;
    }
    default: break;
    }
    return 0;
}
