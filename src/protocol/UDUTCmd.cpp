#include "UDUTCmd.h"

#include "URS232.h"
#include "uresstr.h"

#include <QFile>

quint8 TxBuf[256];
quint8 RxBuf[256];
TDUT *DUT = nullptr;

std::function<QDateTime()> TDUT::Now = [] { return QDateTime::currentDateTime(); };

namespace {

constexpr quint8 kRequestStart = 0x31;
constexpr quint8 kAnswerStart = 0x3E;
constexpr quint16 kAnswerWaitMs = 100;

// Command codes.
enum : quint8 {
    cmdReadLiveData = 0x06,
    cmdWriteOutputInterval = 0x13,
    cmdWriteOutputMode = 0x17,
    cmdReadRawFreq = 0x6E,
    cmdWriteAddress = 0x80,
    cmdWriteTarirLines = 0x8C,
    cmdClearTarirTable = 0x8E,
    cmdWriteTarirCount = 0x8F,
    cmdReadTarirLines = 0x91,
    cmdWriteFilterAndFreqMax = 0x92,
    cmdReadSettings = 0x93,
    cmdReadFirmwareVersion = 0x94,
    cmdReboot = 0x95,
    cmdReadCalibState = 0x96,
    cmdCalibrate = 0x97,
    cmdReadJournalInfo = 0x99,
    cmdReadJournalRecord = 0x9A,
    cmdStampChange = 0x9B,
    cmdCheckPassword = 0xAA,
    cmdChangePassword = 0xAB,
    cmdResetPasswordByMaster = 0xAC,
    cmdWriteSerialNumber = 0xAF,
    cmdReadSerialNumber = 0xB0,
    cmdWritePortSpeed = 0xB1,
    cmdReadCalibFreqs = 0xB2,
    cmdReadAvgDelta = 0xB3,
    cmdWriteAvgDelta = 0xB4,
    cmdReadFreqPullUp = 0xB5,
    cmdWriteFreqPullUp = 0xB6,
    cmdWriteDacParams = 0xB8,
    cmdWriteUseTarirTable = 0xBA,
    cmdWriteCalibFreq = 0xBB,
    cmdResetToDefaults = 0xBC,
};

// The sensor answers status 5 instead of 0 to a speed change and a serial number.
constexpr quint8 kStatusOk = 0;
constexpr quint8 kStatusOk5 = 5;

quint16 le16(int at) { return quint16(RxBuf[at] | (RxBuf[at + 1] << 8)); }
quint16 be16(int at) { return quint16((RxBuf[at] << 8) | RxBuf[at + 1]); }
quint32 be32(int at)
{
    return (quint32(RxBuf[at]) << 24) | (quint32(RxBuf[at + 1]) << 16) | (quint32(RxBuf[at + 2]) << 8)
           | quint32(RxBuf[at + 3]);
}
quint32 be24(int at) { return (quint32(RxBuf[at]) << 16) | (quint32(RxBuf[at + 1]) << 8) | quint32(RxBuf[at + 2]); }

QByteArray &rebootCode()
{
    // The restart code the sensor firmware requires. It is a setting, not a constant
    // of the code: the program's settings hand it in through SetRebootCodeSetting.
    static QByteArray code("\x52\x53\x54", 3);
    return code;
}

}  // namespace

QByteArray RebootCodeSetting() { return rebootCode(); }
void SetRebootCodeSetting(const QByteArray &code)
{
    if (code.size() == 3) rebootCode() = code;
}

quint8 Crc8(const quint8 *buf, int len)
{
    quint8 crc = 0;
    for (int i = 0; i < len; ++i) {
        quint8 data = buf[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool mix = (crc ^ data) & 1;
            crc >>= 1;
            if (mix) crc ^= 0x8C;
            data >>= 1;
        }
    }
    return crc;
}

quint8 SpeedCode(qint32 baud)
{
    switch (baud) {
    case 9600: return 1;
    case 19200: return 2;
    case 38400: return 4;
    case 57600: return 6;
    case 115200: return 12;
    default: return 1;
    }
}

int BaudIndex(qint32 baud)
{
    for (size_t i = 0; i < BaudRates.size(); ++i)
        if (BaudRates[i] == baud) return int(i);
    return -1;
}

// ---------------------------------------------------------------- TDUT basics

TDUT::TDUT() = default;

quint32 TDUT::GetPcId()
{
    // A stable 32-bit value for this PC: FNV-1a over the machine identifier.
    QByteArray id;
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly)) {
            id = f.readAll().trimmed();
            if (!id.isEmpty()) break;
        }
    }
    quint32 h = 0x46534C31;  // the fixed value when the machine has no identifier
    if (!id.isEmpty()) {
        h = 2166136261u;
        for (char c : id) {
            h ^= quint8(c);
            h *= 16777619u;
        }
    }
    PcId = h;
    return PcId;
}

void TDUT::Msg(TStatKind kind, const QString &text)
{
    if (Host) Host->StatMsg(kind, text);
}

qint16 TDUT::Exchange(quint8 DataLen, int AnswerLen, bool Secret)
{
    TxBuf[0] = kRequestStart;
    TxBuf[1] = Address;
    TxBuf[DataLen + 2] = Crc8(TxBuf, DataLen + 2);
    // The CRC is masked with the data: computed over the password, it would narrow
    // the password down to a few candidates.
    const int secretFrom = Secret ? 3 : -1;
    const int secretLen = Secret ? DataLen : 0;
    if (SendBytes(TxBuf, quint8(DataLen + 3), secretFrom, secretLen) != 0) return exNotSent;

    // The answer starts with the start byte, the address and the command echo; to the
    // broadcast address the sensor answers with its own address.
    const char head[] = {char(kAnswerStart), char(TxBuf[1]), char(TxBuf[2])};
    TAnswerStart start;
    start.Bytes = QByteArray(head, 3);
    if (TxBuf[1] == 255) start.AnyAt = 1;
    const qint16 L = ReceiveBytes(RxBuf, kAnswerWaitMs, AnswerLen, start);
    if (L < 0) return exNotSent;  // the line failed while collecting
    if (L == 0) return exNoAnswer;
    if (L < 4) return exFrameError;  // too short to be a frame
    if (Crc8(RxBuf, L - 1) != RxBuf[L - 1]) return exCrcError;
    if (RxBuf[0] != kAnswerStart) return exFrameError;
    if (TxBuf[1] != 255 && RxBuf[1] != TxBuf[1]) return exFrameError;
    if (RxBuf[2] != TxBuf[2]) return exFrameError;
    return L;
}

bool TDUT::Transact(quint8 DataLen, int AnswerLen, const QString &errText)
{
    if (Exchange(DataLen, AnswerLen) == AnswerLen) return true;
    Msg(skError, errText);
    return false;
}

bool TDUT::Transact(quint8 DataLen, int AnswerLen) { return Transact(DataLen, AnswerLen, msg_dutcmd_data_err()); }

bool TDUT::PutPassword(const QString &pwd)
{
    const QByteArray bytes = pwd.toUtf8();
    if (bytes.size() != 4) return false;
    for (int i = 0; i < 4; ++i) TxBuf[3 + i] = quint8(bytes[i]);
    return true;
}

bool TDUT::Authorize(bool markBox)
{
    const int r = CheckPassword(Host ? Host->PasswordText() : QString());
    if (r == pwdAccepted) return true;
    if (markBox && Host) Host->MarkPassword(PwdMark::Wrong);
    Msg(skError, msg_dutcmd_pwd_err());
    return false;
}

bool TDUT::ProtectedWrite(std::initializer_list<quint8> Command, int AnswerLen, quint8 OkStatus, bool MarkBox,
                          const QString &ErrText)
{
    // The password check uses TxBuf too: the command goes in after it.
    if (!Authorize(MarkBox)) return false;
    int i = 2;
    for (quint8 b : Command) TxBuf[i++] = b;
    if (!Transact(quint8(Command.size()), AnswerLen, ErrText.isNull() ? msg_dutcmd_data_err() : ErrText))
        return false;
    return RxBuf[3] == OkStatus;
}

bool TDUT::StampChange(quint8 RecLen)
{
    const QDateTime now = Now();
    const QDate d = now.date();
    const QTime t = now.time();
    TxBuf[2] = cmdStampChange;
    TxBuf[3] = quint8(d.year() - 2000);
    TxBuf[4] = quint8(d.month());
    TxBuf[5] = quint8(d.day());
    TxBuf[6] = quint8(t.hour());
    TxBuf[7] = quint8(t.minute());
    TxBuf[8] = quint8(t.second());
    TxBuf[9] = quint8(PcId >> 24);
    TxBuf[10] = quint8(PcId >> 16);
    TxBuf[11] = quint8(PcId >> 8);
    TxBuf[12] = quint8(PcId);
    return Exchange(quint8(RecLen + 11), 5) == 5 && RxBuf[3] == kStatusOk;
}

bool TDUT::StampParams()
{
    const TParamsSnapshot p = Host ? Host->ParamsSnapshot() : TParamsSnapshot{};
    // With no speed selected, the speed the line runs at is recorded.
    const qint32 speed = (p.SpeedIndex >= 0 && p.SpeedIndex < int(BaudRates.size())) ? BaudRates[p.SpeedIndex] : Baud;
    TxBuf[13] = chParams;
    TxBuf[14] = quint8((p.OutModeIndex & 0x0F) | (SpeedCode(speed) << 4));
    TxBuf[15] = quint8(p.OutInterval);
    TxBuf[16] = quint8(p.FilterSec);
    TxBuf[17] = quint8(p.FreqOutMax >> 8);
    TxBuf[18] = quint8(p.FreqOutMax);
    return StampChange(6);
}

// ---------------------------------------------------------------- live data, identity, parameters

bool TDUT::ReadLiveData()
{
    TxBuf[2] = cmdReadLiveData;
    const qint16 r = Exchange(1, 9);
    if (r != 9) {
        Msg(skError, r == exNoAnswer ? msg_dutcmd_not_ack() : msg_dutcmd_data_err());
        return false;
    }
    Temperature = qint8(RxBuf[3]);
    LevelN = le16(4);
    FreqF = le16(6);
    if (Host) {
        const TLiveTexts t = LiveTexts(LevelN, FreqF, Temperature);
        Host->ShowLive(t.LevelN, t.FreqF, t.TempT);
    }
    return true;
}

TLiveTexts LiveTexts(quint16 levelN, quint16 freqF, int temperature)
{
    return {msg_dutcmd_leveln() + QString::number(levelN), msg_dutcmd_freqf() + QString::number(freqF),
            msg_dutcmd_tempr() + QString::number(temperature) + msg_dutcmd_degc()};
}

bool TDUT::ReadSettings()
{
    // Also the presence probe of the device search: silent on failure.
    TxBuf[2] = cmdReadSettings;
    if (Exchange(1, 10) != 10) return false;
    OutMode = RxBuf[3];
    OutInterval = RxBuf[4];
    FilterSec = RxBuf[5];
    FreqOutMax = be16(6);
    BootMode = RxBuf[8];
    return true;
}

bool TDUT::ReadRawFreq()
{
    TxBuf[2] = cmdReadRawFreq;
    if (!Transact(1, 9)) return false;
    RawFreq = qint32(be32(3));
    FreqStable = RxBuf[7] == 0x37;
    return true;
}

bool TDUT::ReadSerialNumber()
{
    TxBuf[2] = cmdReadSerialNumber;
    if (!Transact(1, 8)) return false;
    SerialNumber = be32(3);
    return true;
}

bool TDUT::ReadFirmwareVersion()
{
    TxBuf[2] = cmdReadFirmwareVersion;
    if (!Transact(1, 10)) return false;
    const quint16 D = le16(3);
    const int year = 2000 + ((D >> 9) & 0x1F);
    const int month = (D >> 5) & 0x0F;
    const int day = D & 0x1F;
    FwDate = QStringLiteral("%1%2%3")
                 .arg(year)
                 .arg(month, 2, 10, QLatin1Char('0'))
                 .arg(day, 2, 10, QLatin1Char('0'));
    FwVersion = QStringLiteral("%1.%2.%3").arg(RxBuf[5]).arg(RxBuf[6]).arg(le16(7));
    return true;
}

bool TDUT::ReadFreqPullUp()
{
    TxBuf[2] = cmdReadFreqPullUp;
    if (!Transact(1, 5)) return false;
    FreqPullUp = RxBuf[3] != 0;
    return true;
}

int TDUT::CheckPassword(const QString &Pwd)
{
    const QByteArray bytes = Pwd.toUtf8();
    if (bytes.size() < 4) return pwdTooShort;
    if (bytes.size() > 4) return pwdTooLong;
    TxBuf[2] = cmdCheckPassword;
    PutPassword(Pwd);
    if (Exchange(5, 5, true) != 5) return pwdNoAnswer;
    return RxBuf[3] == kStatusOk ? pwdAccepted : pwdRefused;
}

bool TDUT::WriteAddress(quint8 NewAddr)
{
    if (!ProtectedWrite({cmdWriteAddress, NewAddr}, 5)) return false;
    Address = NewAddr;  // the stamp goes to the new address
    TxBuf[13] = chAddress;
    TxBuf[14] = NewAddr;
    StampChange(2);
    return true;
}

bool TDUT::WritePortSpeed(qint32 NewBaud)
{
    // Only the five speeds have a code: any other would leave the two ends apart.
    if (BaudIndex(NewBaud) < 0) return false;
    if (!ProtectedWrite({cmdWritePortSpeed, SpeedCode(NewBaud)}, 5, kStatusOk5)) return false;
    Baud = NewBaud;
    ConfigPort(NewBaud);  // the stamp travels at the new speed
    StampParams();
    return true;
}

bool TDUT::WriteOutputMode(quint8 Mode)
{
    if (!ProtectedWrite({cmdWriteOutputMode, Mode}, 5)) return false;
    OutMode = Mode;
    StampParams();
    return true;
}

bool TDUT::WriteOutputInterval(quint8 Value)
{
    if (!ProtectedWrite({cmdWriteOutputInterval, Value}, 5)) return false;
    OutInterval = Value;
    StampParams();
    return true;
}

bool TDUT::WriteFilterAndFreqMax(quint8 NewFilterSec, quint16 NewFreqOutMax, quint8 Extra)
{
    if (!ProtectedWrite({cmdWriteFilterAndFreqMax, NewFilterSec, quint8(NewFreqOutMax >> 8), quint8(NewFreqOutMax), Extra},
                        5))
        return false;
    FilterSec = NewFilterSec;
    FreqOutMax = NewFreqOutMax;
    StampParams();
    return true;
}

bool TDUT::WriteFreqPullUp(bool On)
{
    if (!ProtectedWrite({cmdWriteFreqPullUp, quint8(On ? 1 : 0)}, 5)) return false;
    FreqPullUp = On;
    TxBuf[13] = chPullUp;
    TxBuf[14] = On ? 1 : 0;
    StampChange(2);
    return true;
}

// ---------------------------------------------------------------- calibration

bool TDUT::ReadCalibFreqs()
{
    TxBuf[2] = cmdReadCalibFreqs;
    if (!Transact(1, 10)) return false;
    FullFreq = qint32(be24(3));
    EmptyFreq = qint32(be24(6));
    return true;
}

bool TDUT::ReadCalibState()
{
    TxBuf[2] = cmdReadCalibState;
    if (!Transact(1, 12)) return false;
    CalibState = RxBuf[3];
    TarirCount = RxBuf[4];
    CalibError = RxBuf[10];
    return true;
}

bool TDUT::Calibrate(int Action)
{
    if (!Authorize()) return false;
    TxBuf[2] = cmdCalibrate;
    TxBuf[3] = quint8(Action);
    if (!Transact(2, 7)) return false;
    CalibError = RxBuf[5];  // kept even when the sensor refuses, for the page to explain
    const quint8 state = RxBuf[4];
    quint8 kind = 0;
    if (Action == calReset && state == 0)
        kind = chCalibReset;
    else if (Action == calEmpty && (state & 0x01) && RxBuf[5] == 0)
        kind = chCalibEmpty;
    else if (Action == calFull && (state & 0x02) && RxBuf[5] == 0)
        kind = chCalibFull;
    if (!kind) return false;
    CalibState = state;
    TxBuf[13] = kind;
    StampChange(1);
    return true;
}

bool TDUT::WriteCalibFreq(int Which, quint32 Freq)
{
    if (!Authorize()) return false;
    TxBuf[2] = cmdWriteCalibFreq;
    TxBuf[3] = quint8(Which + 1);
    for (int i = 0; i < 4; ++i) TxBuf[4 + i] = quint8(Freq >> (8 * i));
    if (!Transact(6, 7)) return false;
    CalibError = RxBuf[5];
    if (RxBuf[3] != kStatusOk) return false;
    TxBuf[13] = chCalibFreq;
    TxBuf[14] = quint8(Which + 1);
    for (int i = 0; i < 4; ++i) TxBuf[15 + i] = quint8(Freq >> (8 * i));
    StampChange(6);
    return true;
}

// ---------------------------------------------------------------- tarir table

bool TDUT::ReadTarirLines(quint8 Start)
{
    if (Start > 124) {
        Msg(skError, msg_dutcmd_wrong_line());
        return false;
    }
    TxBuf[2] = cmdReadTarirLines;
    TxBuf[3] = Start;
    if (!Transact(2, 20)) return false;
    for (int i = 0; i < 4; ++i) {
        TarirTable[Start + i].Volume = le16(3 + 4 * i);
        TarirTable[Start + i].Value = le16(5 + 4 * i);
    }
    return true;
}

bool TDUT::WriteTarirLines(quint8 Start)
{
    if (Start > 124) {
        Msg(skError, msg_dutcmd_wrong_line());
        return false;
    }
    TxBuf[2] = cmdWriteTarirLines;
    TxBuf[3] = Start;
    for (int i = 0; i < 4; ++i) {
        const TTarirLine &l = TarirTable[Start + i];
        TxBuf[4 + 4 * i] = quint8(l.Volume);
        TxBuf[5 + 4 * i] = quint8(l.Volume >> 8);
        TxBuf[6 + 4 * i] = quint8(l.Value);
        TxBuf[7 + 4 * i] = quint8(l.Value >> 8);
    }
    if (!Transact(18, 5)) return false;
    return RxBuf[3] == kStatusOk;
}

bool TDUT::WriteTarirCount(quint8 Count)
{
    if (Count == 0 || Count > 128) {
        Msg(skError, msg_dutcmd_tbl_fail());
        return false;
    }
    if (!ProtectedWrite({cmdWriteTarirCount, Count}, 5)) return false;
    TxBuf[13] = chTarirCount;
    StampChange(1);
    return true;
}

bool TDUT::ClearTarirTable()
{
    // A refused password leaves the colour of the password box alone here.
    if (!ProtectedWrite({cmdClearTarirTable}, 5, kStatusOk, false)) return false;
    TxBuf[13] = chTarirCleared;
    StampChange(1);
    return true;
}

bool TDUT::WriteUseTarirTable(bool On)
{
    if (!ProtectedWrite({cmdWriteUseTarirTable, quint8(On ? 1 : 0)}, 5)) return false;
    UseTarirTable = On;
    TxBuf[13] = chUseTarir;
    TxBuf[14] = On ? 1 : 0;
    StampChange(2);
    return true;
}

// ---------------------------------------------------------------- journal

bool TDUT::ReadJournalInfo()
{
    TxBuf[2] = cmdReadJournalInfo;
    if (!Transact(1, 11)) return false;
    PowerOnCount = be16(3);
    ChangeCount = be16(5);
    WorkTime = qint32(RxBuf[7] | (RxBuf[8] << 8) | (RxBuf[9] << 16));
    return true;
}

bool TDUT::ReadJournalRecord(quint8 Index)
{
    TxBuf[2] = cmdReadJournalRecord;
    TxBuf[3] = Index;
    return Transact(2, 20);
}

// ---------------------------------------------------------------- service

bool TDUT::ChangePassword(const QString &NewPwd)
{
    if (NewPwd.toUtf8().size() != 4) {
        Msg(skError, msg_dutcmd_pwd_4());
        return false;
    }
    if (!Authorize()) return false;
    TxBuf[2] = cmdChangePassword;
    PutPassword(NewPwd);
    if (Exchange(5, 5, true) != 5) {
        Msg(skError, msg_dutcmd_data_err());
        return false;
    }
    if (RxBuf[3] != kStatusOk) return false;
    Msg(skSuccess, msg_dutcmd_pwd_save());
    TxBuf[13] = chPassword;
    StampChange(1);
    return true;
}

bool TDUT::ResetPasswordByMaster(const QString &MasterPwd)
{
    if (MasterPwd.toUtf8().size() != 4) {
        Msg(skError, msg_dutcmd_pwd_4());
        return false;
    }
    TxBuf[2] = cmdResetPasswordByMaster;
    PutPassword(MasterPwd);
    if (Exchange(5, 5, true) != 5) {
        Msg(skError, msg_dutcmd_data_err());
        return false;
    }
    if (RxBuf[3] != kStatusOk) {
        Msg(skError, msg_dutcmd_master_err());
        return false;
    }
    TxBuf[13] = chPasswordByMaster;
    StampChange(1);
    return true;
}

bool TDUT::Reboot()
{
    const QByteArray code = RebootCodeSetting();
    TxBuf[2] = cmdReboot;
    for (int i = 0; i < 3; ++i) TxBuf[3 + i] = quint8(code[i]);
    if (!Transact(4, 5)) return false;
    if (RxBuf[3] != kStatusOk) {
        Msg(skError, msg_dutcmd_rstcode_err());
        return false;
    }
    return true;
}

bool TDUT::ResetToDefaults()
{
    if (!ProtectedWrite({cmdResetToDefaults}, 5, kStatusOk, true, QStringLiteral("ошибка"))) return false;
    Baud = 19200;
    ConfigPort(19200);  // the sensor is back at its factory speed
    TxBuf[13] = chDefaults;
    StampChange(1);
    return true;
}

bool TDUT::WriteDacParams(quint16 Vdd, quint16 VMax, quint16 VMin)
{
    if (!Authorize()) return false;
    if (Vdd < 4500 || Vdd > 5500 || VMin >= VMax || VMax >= Vdd || VMax - VMin < 1000) return false;
    TxBuf[2] = cmdWriteDacParams;
    TxBuf[3] = quint8(Vdd);
    TxBuf[4] = quint8(Vdd >> 8);
    TxBuf[5] = quint8(VMin);
    TxBuf[6] = quint8(VMin >> 8);
    TxBuf[7] = quint8(VMax);
    TxBuf[8] = quint8(VMax >> 8);
    if (!Transact(7, 5)) return false;
    if (RxBuf[3] != kStatusOk) return false;
    DacVdd = Vdd;
    DacVMax = VMax;
    DacVMin = VMin;
    // Three 13-bit fields: Vdd * 2^26 + VMin * 2^13 + VMax, least significant byte first.
    const quint64 packed = (quint64(Vdd) << 26) + (quint64(VMin) << 13) + quint64(VMax);
    TxBuf[13] = chDac;
    for (int i = 0; i < 5; ++i) TxBuf[14 + i] = quint8(packed >> (8 * i));
    StampChange(6);
    return true;
}

bool TDUT::WriteSerialNumber(quint32 SN)
{
    TxBuf[2] = cmdWriteSerialNumber;
    TxBuf[3] = quint8(SN >> 24);
    TxBuf[4] = quint8(SN >> 16);
    TxBuf[5] = quint8(SN >> 8);
    TxBuf[6] = quint8(SN);
    if (!Transact(5, 7)) return false;
    if (RxBuf[3] != kStatusOk5) {
        Msg(skError, msg_dutcmd_answ_err());
        return false;
    }
    SerialNumber = SN;
    return true;
}

bool TDUT::ReadAvgDelta()
{
    TxBuf[2] = cmdReadAvgDelta;
    if (!Transact(1, 6)) return false;
    AvgDelta = le16(3);
    return true;
}

bool TDUT::WriteAvgDelta(quint16 Value)
{
    TxBuf[2] = cmdWriteAvgDelta;
    TxBuf[3] = quint8(Value);
    TxBuf[4] = quint8(Value >> 8);
    if (!Transact(3, 5)) return false;
    if (RxBuf[3] != kStatusOk) return false;
    AvgDelta = Value;
    return true;
}
