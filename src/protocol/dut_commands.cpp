#include "dut_commands.h"

#include "uresstr.h"

namespace {

using C = DutCommand;
constexpr bool P = true;   // password first
constexpr bool M = true;   // a refused password marks the box
constexpr bool S = true;   // secret data
constexpr bool G = true;   // the guard is waited after the answer
constexpr bool n = false;
constexpr RetryPolicy R = RetryPolicy::Read;
constexpr RetryPolicy W = RetryPolicy::Whole;
constexpr RetryPolicy X = RetryPolicy::Never;

// clang-format off
constexpr std::array<DutCommandSpec, kDutCommandCount> kTable = {{
    //  id                        code  name                     data  answer  ok        pwd mark secret stamp  retry guard
    {C::ReadLiveData,             0x06, "ReadLiveData",             0,  9, kNoStatus, n, n, n, 0, R, n},
    {C::WriteOutputInterval,      0x13, "WriteOutputInterval",      1,  5, 0,         P, M, n, chParams, W, G},
    {C::WriteOutputMode,          0x17, "WriteOutputMode",          1,  5, 0,         P, M, n, chParams, W, G},
    {C::ReadRawFreq,              0x6E, "ReadRawFreq",              0,  9, kNoStatus, n, n, n, 0, R, n},
    {C::WriteAddress,             0x80, "WriteAddress",             1,  5, 0,         P, M, n, chAddress, X, G},
    // The lines travel unprotected: the count written after them carries password and record.
    {C::WriteTarirLines,          0x8C, "WriteTarirLines",         17,  5, 0,         n, n, n, 0, W, n},
    // A refused password leaves the colour of the password box alone here.
    {C::ClearTarirTable,          0x8E, "ClearTarirTable",          0,  5, 0,         P, n, n, chTarirCleared, W, G},
    {C::WriteTarirCount,          0x8F, "WriteTarirCount",          1,  5, 0,         P, M, n, chTarirCount, W, G},
    {C::ReadTarirLines,           0x91, "ReadTarirLines",           1, 20, kNoStatus, n, n, n, 0, R, n},
    {C::WriteFilterAndFreqMax,    0x92, "WriteFilterAndFreqMax",    4,  5, 0,         P, M, n, chParams, W, G},
    {C::ReadSettings,             0x93, "ReadSettings",             0, 10, kNoStatus, n, n, n, 0, R, n},
    {C::ReadFirmwareVersion,      0x94, "ReadFirmwareVersion",      0, 10, kNoStatus, n, n, n, 0, R, n},
    {C::Reboot,                   0x95, "Reboot",                   3,  5, 0,         n, n, n, 0, X, G},
    {C::ReadCalibState,           0x96, "ReadCalibState",           0, 12, kNoStatus, n, n, n, 0, R, n},
    // [3] is not examined: the state bits [4] and the error code [5] decide.
    {C::Calibrate,                0x97, "Calibrate",                1,  7, kNoStatus, P, M, n, kStampByOutcome, X, G},
    {C::ReadJournalInfo,          0x99, "ReadJournalInfo",          0, 11, kNoStatus, n, n, n, 0, R, n},
    {C::ReadJournalRecord,        0x9A, "ReadJournalRecord",        1, 20, kNoStatus, n, n, n, 0, R, n},
    {C::StampChange,              0x9B, "StampChange",  kVariableData,  5, 0,         n, n, n, 0, X, G},
    {C::CheckPassword,            0xAA, "CheckPassword",            4,  5, 0,         n, n, S, 0, R, n},
    {C::ChangePassword,           0xAB, "ChangePassword",           4,  5, 0,         P, M, S, chPassword, X, G},
    {C::ResetPasswordByMaster,    0xAC, "ResetPasswordByMaster",    4,  5, 0,         n, n, S, chPasswordByMaster, X, G},
    // The sensor answers status 5 to a new serial number and to a new speed.
    {C::WriteSerialNumber,        0xAF, "WriteSerialNumber",        4,  7, 5,         n, n, n, 0, W, G},
    {C::ReadSerialNumber,         0xB0, "ReadSerialNumber",         0,  8, kNoStatus, n, n, n, 0, R, n},
    {C::WritePortSpeed,           0xB1, "WritePortSpeed",           1,  5, 5,         P, M, n, chParams, X, G},
    {C::ReadCalibFreqs,           0xB2, "ReadCalibFreqs",           0, 10, kNoStatus, n, n, n, 0, R, n},
    {C::ReadAvgDelta,             0xB3, "ReadAvgDelta",             0,  6, kNoStatus, n, n, n, 0, R, n},
    {C::WriteAvgDelta,            0xB4, "WriteAvgDelta",            2,  5, 0,         n, n, n, 0, W, G},
    {C::ReadFreqPullUp,           0xB5, "ReadFreqPullUp",           0,  5, kNoStatus, n, n, n, 0, R, n},
    {C::WriteFreqPullUp,          0xB6, "WriteFreqPullUp",          1,  5, 0,         P, M, n, chPullUp, W, G},
    {C::WriteDacParams,           0xB8, "WriteDacParams",           6,  5, 0,         P, M, n, chDac, W, G},
    {C::WriteUseTarirTable,       0xBA, "WriteUseTarirTable",       1,  5, 0,         P, M, n, chUseTarir, W, G},
    {C::WriteCalibFreq,           0xBB, "WriteCalibFreq",           5,  7, 0,         P, M, n, chCalibFreq, W, G},
    {C::ResetToDefaults,          0xBC, "ResetToDefaults",          0,  5, 0,         P, M, n, chDefaults, X, G},
    {C::BldrStart,                0x40, "bldrStart",                0,  5, 0,         n, n, n, 0, X, G},
    // The block number, low byte first, and the block's 64 bytes.
    {C::BldrWriteBlock,           0x41, "bldrWriteBlock",          66,  5, 0,         n, n, n, 0, X, n},
    {C::BldrFinish,               0x42, "bldrFinish",               1,  5, 0,         n, n, n, 0, X, G},
}};
// clang-format on

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (std::size_t(kTable[i].id) != i) return false;
    return true;
}
static_assert(inEnumOrder(), "the command table follows the order of DutCommand");

constexpr bool codesUnique()
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        for (std::size_t j = i + 1; j < kTable.size(); ++j)
            if (kTable[i].code == kTable[j].code) return false;
    return true;
}
static_assert(codesUnique(), "every command code has one row");

constexpr bool framesFit()
{
    // A request is at most 255 bytes: start, address, code, data, CRC.
    for (const DutCommandSpec &c : kTable) {
        const int data = c.dataLen == kVariableData ? kStampDataMax : c.dataLen;
        if (data + 4 > 255 || c.answerLen < 4 || c.answerLen > 255) return false;
        if (c.okStatus != kNoStatus && c.answerLen < 5) return false;
        if (c.marksBox && !c.password) return false;
    }
    return true;
}
static_assert(framesFit(), "every frame fits the protocol's limits");

}  // namespace

const std::array<DutCommandSpec, kDutCommandCount> &DutCommandTable() { return kTable; }

const DutCommandSpec &CommandSpec(DutCommand command) { return kTable[std::size_t(command)]; }

bool IsReadCommand(const DutCommandSpec &spec)
{
    return !spec.password && spec.stamp == 0 && spec.okStatus == kNoStatus;
}

QString DutStatusText(DutStatus status)
{
    switch (status) {
    case DutStatus::Ok: return QString();
    case DutStatus::NotSent: return msg_mfsc_porterr();
    case DutStatus::NoAnswer: return msg_dutcmd_not_ack();
    case DutStatus::BadFrame:
    case DutStatus::BadCrc: return msg_dutcmd_data_err();
    case DutStatus::Refused: return msg_dutcmd_refused();
    case DutStatus::WrongPassword: return msg_dutcmd_pwd_err();
    case DutStatus::BadArgument: return msg_dac_paramerr();
    case DutStatus::Unconfirmed: return msg_dutcmd_unconfirmed();
    case DutStatus::PortLost: return msg_dutcmd_port_lost();
    case DutStatus::Collision: return msg_dutcmd_collision();
    }
    return QString();
}

const char *DutStatusCode(DutStatus status)
{
    switch (status) {
    case DutStatus::Ok: return "ok";
    case DutStatus::NotSent: return "not_sent";
    case DutStatus::NoAnswer: return "no_answer";
    case DutStatus::BadFrame: return "bad_frame";
    case DutStatus::BadCrc: return "bad_crc";
    case DutStatus::Refused: return "refused";
    case DutStatus::WrongPassword: return "wrong_password";
    case DutStatus::BadArgument: return "bad_argument";
    case DutStatus::Unconfirmed: return "unconfirmed";
    case DutStatus::PortLost: return "port_lost";
    case DutStatus::Collision: return "collision";
    }
    return "unknown";
}

QString DutResult::errorString() const { return message.isEmpty() ? DutStatusText(status) : message; }
