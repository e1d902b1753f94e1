#include "wire_commands.h"

#include <cstdlib>
#include <cstring>

namespace flssim {

namespace {

// code, name, request data, answer length, status?, success, protected, bootloader
const CommandInfo kCommands[] = {
    {cmd::LiveData, "live_data", 0, 9, false, 0, false, false},
    {cmd::WriteOutputInterval, "write_output_interval", 1, 5, true, 0, true, false},
    {cmd::WriteOutputMode, "write_output_mode", 1, 5, true, 0, true, false},
    {cmd::BootStart, "boot_start", 0, 5, true, 0, false, true},
    {cmd::BootWriteBlock, "boot_write_block", 66, 5, true, 0, false, true},
    {cmd::BootFinish, "boot_finish", 1, 5, true, 0, false, true},
    {cmd::RawFreq, "raw_freq", 0, 9, false, 0, false, false},
    {cmd::WriteAddress, "write_address", 1, 5, true, 0, true, false},
    {cmd::WriteTarirLines, "write_tarir_lines", 17, 5, true, 0, false, false},
    {cmd::ClearTarirTable, "clear_tarir_table", 0, 5, true, 0, true, false},
    {cmd::WriteTarirCount, "write_tarir_count", 1, 5, true, 0, true, false},
    {cmd::ReadTarirLines, "read_tarir_lines", 1, 20, false, 0, false, false},
    {cmd::WriteFilterFreqMax, "write_filter_freq_max", 4, 5, true, 0, true, false},
    {cmd::ReadSettings, "read_settings", 0, 10, false, 0, false, false},
    {cmd::ReadFirmwareVersion, "read_firmware_version", 0, 10, false, 0, false, false},
    {cmd::Reboot, "reboot", 3, 5, true, 0, false, false},
    {cmd::ReadCalibState, "read_calib_state", 0, 12, false, 0, false, false},
    {cmd::Calibrate, "calibrate", 1, 7, true, 0, true, false},
    {cmd::ReadJournalInfo, "read_journal_info", 0, 11, false, 0, false, false},
    {cmd::ReadJournalRecord, "read_journal_record", 1, 20, false, 0, false, false},
    {cmd::JournalStamp, "journal_stamp", -1, 5, true, 0, false, false},
    {cmd::CheckPassword, "check_password", 4, 5, true, 0, false, false},
    {cmd::ChangePassword, "change_password", 4, 5, true, 0, true, false},
    {cmd::ResetPasswordByMaster, "reset_password_by_master", 4, 5, true, 0, false, false},
    {cmd::WriteSerialNumber, "write_serial_number", 4, 7, true, 5, false, false},
    {cmd::ReadSerialNumber, "read_serial_number", 0, 8, false, 0, false, false},
    {cmd::WritePortSpeed, "write_port_speed", 1, 5, true, 5, true, false},
    {cmd::ReadCalibFreqs, "read_calib_freqs", 0, 10, false, 0, false, false},
    {cmd::ReadAvgDelta, "read_avg_delta", 0, 6, false, 0, false, false},
    {cmd::WriteAvgDelta, "write_avg_delta", 2, 5, true, 0, false, false},
    {cmd::ReadFreqPullUp, "read_freq_pull_up", 0, 5, false, 0, false, false},
    {cmd::WriteFreqPullUp, "write_freq_pull_up", 1, 5, true, 0, true, false},
    {cmd::WriteDacParams, "write_dac_params", 6, 5, true, 0, true, false},
    {cmd::WriteUseTarirTable, "write_use_tarir_table", 1, 5, true, 0, true, false},
    {cmd::WriteCalibFreq, "write_calib_freq", 5, 7, true, 0, true, false},
    {cmd::FactoryReset, "factory_reset", 0, 5, true, 0, true, false},
};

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
    default:
        return 0;
    }
}

} // namespace flssim
