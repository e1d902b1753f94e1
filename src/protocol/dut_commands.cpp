/*
 * Turns the command list into a constant table at compile time, and a row that breaks the
 * protocol's limits stops the build. The same list makes the enum, so a command's numeric value is
 * its row index and lookup needs no search. The rest maps the outcome of an exchange to a user's
 * text or a script's word; nothing here touches the port or keeps mutable state.
 */
#include "dut_commands.h"

#include "uresstr.h"

namespace {

using C = DutCommand;
// The letters of the columns of FLS_DUT_COMMANDS.
constexpr bool P = true;   // password first
constexpr bool M = true;   // a refused password marks the box
constexpr bool S = true;   // secret data
constexpr bool G = true;   // the guard is waited after the answer
// Fills the yes/no columns only: RetryPolicy is a scoped enum, so n or G put in the retry column
// does not compile, while P, M, S and G are all plain true and can be swapped unnoticed.
constexpr bool n = false;
constexpr RetryPolicy R = RetryPolicy::Read;
constexpr RetryPolicy W = RetryPolicy::Whole;
constexpr RetryPolicy X = RetryPolicy::Never;

// One row per line of the list, in its order; the name is the method's, as written.
#define FLS_DUT_COMMAND_SPEC(id, method, code, data, answer, ok, pwd, mark, secret, stamp, retry, guard) \
    {C::id, code, #method, data, answer, ok, pwd, mark, secret, stamp, retry, guard},
constexpr std::array<DutCommandSpec, kDutCommandCount> kTable = {{FLS_DUT_COMMANDS(FLS_DUT_COMMAND_SPEC)}};
#undef FLS_DUT_COMMAND_SPEC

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
        // The stamp has no fixed length, so its longest form is tested: 16 data bytes make a
        // 20-byte request.
        const int data = c.dataLen == kVariableData ? kStampDataMax : c.dataLen;
        if (data + 4 > 255 || c.answerLen < 4 || c.answerLen > 255) return false;
        // The status is byte [3] and the CRC follows it, so such an answer needs at least 5 bytes.
        if (c.okStatus != kNoStatus && c.answerLen < 5) return false;
        if (c.marksBox && !c.password) return false;
    }
    return true;
}
static_assert(framesFit(), "every frame fits the protocol's limits");

}  // namespace

const std::array<DutCommandSpec, kDutCommandCount> &DutCommandTable() { return kTable; }

// No bounds check: only a real enumerator may be passed.
const DutCommandSpec &CommandSpec(DutCommand command) { return kTable[std::size_t(command)]; }

bool IsReadCommand(const DutCommandSpec &spec)
{
    // CheckPassword is retried like a read but expects status 0, so it is not one here; Calibrate
    // has no status but fails on its password.
    return !spec.password && spec.stamp == 0 && spec.okStatus == kNoStatus;
}

QString DutStatusText(DutStatus status)
{
    switch (status) {
    case DutStatus::Ok: return QString();
    case DutStatus::NotSent: return msg_mfsc_porterr();
    case DutStatus::NoAnswer: return msg_dutcmd_not_ack();
    // Both share one text; DutStatusCode still tells them apart.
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

// A silent operation that failed still gets its status text; Ok without a message gives an empty
// string.
QString DutResult::errorString() const { return message.isEmpty() ? DutStatusText(status) : message; }
