/*
 * Answers lookups in the simulated sensor's command table and gives the data size of journal
 * record kinds. The table is built from FLSSIM_COMMANDS at compile time, and both lookups return
 * pointers into it, which stay valid for the whole run and must not be freed.
 */
#include "wire_commands.h"

#include <cstdlib>
#include <cstring>

namespace flssim {

namespace {

#define FLSSIM_COMMAND_ROW(id, code, name, requestData, answerLength, hasStatus, successStatus, \
                           isProtected, bootloader) \
    {cmd::id, name, requestData, answerLength, hasStatus, successStatus, isProtected, bootloader},
constexpr CommandInfo kCommands[] = {
    FLSSIM_COMMANDS(FLSSIM_COMMAND_ROW)
};
#undef FLSSIM_COMMAND_ROW

// A code listed twice would leave its later row unreachable through commandInfo.
constexpr bool codesAreUnique()
{
    constexpr int n = int(sizeof kCommands / sizeof kCommands[0]);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (kCommands[i].code == kCommands[j].code)
                return false;
    return true;
}
static_assert(codesAreUnique(), "two commands in FLSSIM_COMMANDS share a code");

} // namespace

const CommandInfo *commandInfo(uint8_t code)
{
    for (const CommandInfo &c : kCommands)
        if (c.code == code)
            return &c;
    return nullptr;
}

const CommandInfo *commandByName(const std::string &s)
{
    for (const CommandInfo &c : kCommands)
        if (s == c.name)
            return &c;
    if (s.empty())
        return nullptr;
    // Decimal, or hexadecimal with a 0x prefix.
    const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    char *end = nullptr;
    const long v = std::strtol(s.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    // The whole text must be a number: "12a" stops at the a and is refused. The range check comes
    // before the cast, which would turn 300 into 44.
    if (end && *end == '\0' && v >= 0 && v <= 255)
        return commandInfo(uint8_t(v));
    return nullptr;
}

int journalRecordDataBytes(uint8_t kind)
{
    switch (kind) {
    case 1: case 12: case 14:
        return 1;
    case 7: case 13: case 15:
        return 5;
    // Kinds without data and unknown kinds both give 0, so the result cannot tell them apart.
    default:
        return 0;
    }
}

} // namespace flssim
