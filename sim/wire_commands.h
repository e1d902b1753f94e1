// The sensor's command set as seen from the sensor: request data sizes,
// answer sizes, status conventions and password protection.
#pragma once

#include <cstdint>
#include <string>

namespace flssim {

constexpr uint8_t kRequestStart = 0x31;
constexpr uint8_t kAnswerStart = 0x3E;
constexpr uint8_t kBroadcastAddress = 255;

// Every command the sensor knows, in lookup order: its constant in cmd, code, short name
// (usable in configs and the control channel), request data bytes after the command code
// (-1: the journal stamp, depending on the kind), whole answer length, whether the first
// answer data byte is a status, the success status, password-protected, a bootloader command.
// A new command is one more row here; the constants below and the command table come from it.
#define FLSSIM_COMMANDS(X) \
    X(LiveData,              0x06, "live_data",                0,  9,  false, 0, false, false) \
    X(WriteOutputInterval,   0x13, "write_output_interval",    1,  5,  true,  0, true,  false) \
    X(WriteOutputMode,       0x17, "write_output_mode",        1,  5,  true,  0, true,  false) \
    X(BootStart,             0x40, "boot_start",               0,  5,  true,  0, false, true) \
    X(BootWriteBlock,        0x41, "boot_write_block",         66, 5,  true,  0, false, true) \
    X(BootFinish,            0x42, "boot_finish",              1,  5,  true,  0, false, true) \
    X(RawFreq,               0x6E, "raw_freq",                 0,  9,  false, 0, false, false) \
    X(WriteAddress,          0x80, "write_address",            1,  5,  true,  0, true,  false) \
    X(WriteTarirLines,       0x8C, "write_tarir_lines",        17, 5,  true,  0, false, false) \
    X(ClearTarirTable,       0x8E, "clear_tarir_table",        0,  5,  true,  0, true,  false) \
    X(WriteTarirCount,       0x8F, "write_tarir_count",        1,  5,  true,  0, true,  false) \
    X(ReadTarirLines,        0x91, "read_tarir_lines",         1,  20, false, 0, false, false) \
    X(WriteFilterFreqMax,    0x92, "write_filter_freq_max",    4,  5,  true,  0, true,  false) \
    X(ReadSettings,          0x93, "read_settings",            0,  10, false, 0, false, false) \
    X(ReadFirmwareVersion,   0x94, "read_firmware_version",    0,  10, false, 0, false, false) \
    X(Reboot,                0x95, "reboot",                   3,  5,  true,  0, false, false) \
    X(ReadCalibState,        0x96, "read_calib_state",         0,  12, false, 0, false, false) \
    X(Calibrate,             0x97, "calibrate",                1,  7,  true,  0, true,  false) \
    X(ReadJournalInfo,       0x99, "read_journal_info",        0,  11, false, 0, false, false) \
    X(ReadJournalRecord,     0x9A, "read_journal_record",      1,  20, false, 0, false, false) \
    X(JournalStamp,          0x9B, "journal_stamp",            -1, 5,  true,  0, false, false) \
    X(CheckPassword,         0xAA, "check_password",           4,  5,  true,  0, false, false) \
    X(ChangePassword,        0xAB, "change_password",          4,  5,  true,  0, true,  false) \
    X(ResetPasswordByMaster, 0xAC, "reset_password_by_master", 4,  5,  true,  0, false, false) \
    X(WriteSerialNumber,     0xAF, "write_serial_number",      4,  7,  true,  5, false, false) \
    X(ReadSerialNumber,      0xB0, "read_serial_number",       0,  8,  false, 0, false, false) \
    X(WritePortSpeed,        0xB1, "write_port_speed",         1,  5,  true,  5, true,  false) \
    X(ReadCalibFreqs,        0xB2, "read_calib_freqs",         0,  10, false, 0, false, false) \
    X(ReadAvgDelta,          0xB3, "read_avg_delta",           0,  6,  false, 0, false, false) \
    X(WriteAvgDelta,         0xB4, "write_avg_delta",          2,  5,  true,  0, false, false) \
    X(ReadFreqPullUp,        0xB5, "read_freq_pull_up",        0,  5,  false, 0, false, false) \
    X(WriteFreqPullUp,       0xB6, "write_freq_pull_up",       1,  5,  true,  0, true,  false) \
    X(WriteDacParams,        0xB8, "write_dac_params",         6,  5,  true,  0, true,  false) \
    X(WriteUseTarirTable,    0xBA, "write_use_tarir_table",    1,  5,  true,  0, true,  false) \
    X(WriteCalibFreq,        0xBB, "write_calib_freq",         5,  7,  true,  0, true,  false) \
    X(FactoryReset,          0xBC, "factory_reset",            0,  5,  true,  0, true,  false)

namespace cmd {
#define FLSSIM_COMMAND_CONSTANT(id, code, ...) id = code,
enum : uint8_t {
    FLSSIM_COMMANDS(FLSSIM_COMMAND_CONSTANT)
};
#undef FLSSIM_COMMAND_CONSTANT
}

struct CommandInfo {
    uint8_t code;
    const char *name;        // short name, usable in configs and the control channel
    int requestData;         // data bytes after the command code; -1: journal stamp (depends on the kind)
    int answerLength;        // whole answer frame: start, address, echo, data, CRC
    bool hasStatus;          // the first answer data byte is a status byte
    uint8_t successStatus;   // value of that byte on success
    bool isProtected;        // accepted only right after a correct password check
    bool bootloader;         // one of the bootloader's own commands
};

// nullptr for a code the sensor does not know.
const CommandInfo *commandInfo(uint8_t code);
// Looks a command up by name ("live_data") or by number ("0x06", "6").
const CommandInfo *commandByName(const std::string &nameOrCode);

// Data bytes that follow the kind byte of a journal change record.
int journalRecordDataBytes(uint8_t kind);

// Offset of the kind byte inside the journal stamp's request data.
constexpr int kStampKindOffset = 10;

} // namespace flssim
