// The sensor's command set as seen from the sensor: request data sizes,
// answer sizes, status conventions and password protection.
#pragma once

#include <cstdint>
#include <string>

namespace flssim {

constexpr uint8_t kRequestStart = 0x31;
constexpr uint8_t kAnswerStart = 0x3E;
constexpr uint8_t kBroadcastAddress = 255;

namespace cmd {
enum : uint8_t {
    LiveData = 0x06,
    WriteOutputInterval = 0x13,
    WriteOutputMode = 0x17,
    BootStart = 0x40,
    BootWriteBlock = 0x41,
    BootFinish = 0x42,
    RawFreq = 0x6E,
    WriteAddress = 0x80,
    WriteTarirLines = 0x8C,
    ClearTarirTable = 0x8E,
    WriteTarirCount = 0x8F,
    ReadTarirLines = 0x91,
    WriteFilterFreqMax = 0x92,
    ReadSettings = 0x93,
    ReadFirmwareVersion = 0x94,
    Reboot = 0x95,
    ReadCalibState = 0x96,
    Calibrate = 0x97,
    ReadJournalInfo = 0x99,
    ReadJournalRecord = 0x9A,
    JournalStamp = 0x9B,
    CheckPassword = 0xAA,
    ChangePassword = 0xAB,
    ResetPasswordByMaster = 0xAC,
    WriteSerialNumber = 0xAF,
    ReadSerialNumber = 0xB0,
    WritePortSpeed = 0xB1,
    ReadCalibFreqs = 0xB2,
    ReadAvgDelta = 0xB3,
    WriteAvgDelta = 0xB4,
    ReadFreqPullUp = 0xB5,
    WriteFreqPullUp = 0xB6,
    WriteDacParams = 0xB8,
    WriteUseTarirTable = 0xBA,
    WriteCalibFreq = 0xBB,
    FactoryReset = 0xBC,
};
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
