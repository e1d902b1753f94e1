// The sensor's commands as data: one constant row per command, the sensor's own and
// its bootloader's, and the typed result every exchange of TDUT ends in.
//
// A row says what goes on the wire and what comes back: the command code, how many
// data bytes follow it, the whole answer length, which status byte means success,
// whether the settings password is checked first (and whether a refused password
// paints the password box), whether the data bytes are a secret, and which change
// record the sensor's journal gets afterwards. TDUT's methods send their command
// through this table and only decode the fields of the answer.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

// Journal change record kinds.
enum : quint8 {
    chAddress = 1,
    chPassword = 2,
    chPasswordByMaster = 3,
    chCalibReset = 4,
    chCalibEmpty = 5,
    chCalibFull = 6,
    chParams = 7,
    chTarirCleared = 8,
    chTarirCount = 9,
    chPullUp = 12,
    chDac = 13,
    chUseTarir = 14,
    chCalibFreq = 15,
    chDefaults = 16,
};

// Every command, one line each: the enum DutCommand, the table and the read ops of
// the fuzz target "answers" are all made from this list, in its order. A line gives
// the command's name, the TDUT method that sends it, and its DutCommandSpec columns:
//   code, data and answer lengths, ok: the status of a success (kNoStatus: none);
//   pwd P: the password is checked first; mark M: a refused password marks the box;
//   secret S: the data bytes are masked in the log; stamp: the change record kind;
//   retry R: Read, W: Whole, X: Never; guard G: the guard is waited; n: no.
// The letters are defined where the table is made (dut_commands.cpp); an expansion
// that takes only the names and the method (the enum, the fuzz target) needs none.
// clang-format off
//      id                     method                 code data answer ok        pwd mark secret stamp retry guard
#define FLS_DUT_COMMANDS(ROW) \
    ROW(ReadLiveData,          ReadLiveData,          0x06,  0,  9, kNoStatus, n, n, n, 0, R, n) \
    ROW(WriteOutputInterval,   WriteOutputInterval,   0x13,  1,  5, 0,         P, M, n, chParams, W, G) \
    ROW(WriteOutputMode,       WriteOutputMode,       0x17,  1,  5, 0,         P, M, n, chParams, W, G) \
    ROW(ReadRawFreq,           ReadRawFreq,           0x6E,  0,  9, kNoStatus, n, n, n, 0, R, n) \
    ROW(WriteAddress,          WriteAddress,          0x80,  1,  5, 0,         P, M, n, chAddress, X, G) \
    /* The lines travel unprotected: the count written after them carries password and record. */ \
    ROW(WriteTarirLines,       WriteTarirLines,       0x8C, 17,  5, 0,         n, n, n, 0, W, n) \
    /* A refused password leaves the colour of the password box alone here. */ \
    ROW(ClearTarirTable,       ClearTarirTable,       0x8E,  0,  5, 0,         P, n, n, chTarirCleared, W, G) \
    ROW(WriteTarirCount,       WriteTarirCount,       0x8F,  1,  5, 0,         P, M, n, chTarirCount, W, G) \
    ROW(ReadTarirLines,        ReadTarirLines,        0x91,  1, 20, kNoStatus, n, n, n, 0, R, n) \
    ROW(WriteFilterAndFreqMax, WriteFilterAndFreqMax, 0x92,  4,  5, 0,         P, M, n, chParams, W, G) \
    ROW(ReadSettings,          ReadSettings,          0x93,  0, 10, kNoStatus, n, n, n, 0, R, n) \
    ROW(ReadFirmwareVersion,   ReadFirmwareVersion,   0x94,  0, 10, kNoStatus, n, n, n, 0, R, n) \
    ROW(Reboot,                Reboot,                0x95,  3,  5, 0,         n, n, n, 0, X, G) \
    ROW(ReadCalibState,        ReadCalibState,        0x96,  0, 12, kNoStatus, n, n, n, 0, R, n) \
    /* [3] is not examined: the state bits [4] and the error code [5] decide. */ \
    ROW(Calibrate,             Calibrate,             0x97,  1,  7, kNoStatus, P, M, n, kStampByOutcome, X, G) \
    ROW(ReadJournalInfo,       ReadJournalInfo,       0x99,  0, 11, kNoStatus, n, n, n, 0, R, n) \
    ROW(ReadJournalRecord,     ReadJournalRecord,     0x9A,  1, 20, kNoStatus, n, n, n, 0, R, n) \
    ROW(StampChange,           StampChange,           0x9B, kVariableData, 5, 0, n, n, n, 0, X, G) \
    ROW(CheckPassword,         CheckPassword,         0xAA,  4,  5, 0,         n, n, S, 0, R, n) \
    ROW(ChangePassword,        ChangePassword,        0xAB,  4,  5, 0,         P, M, S, chPassword, X, G) \
    ROW(ResetPasswordByMaster, ResetPasswordByMaster, 0xAC,  4,  5, 0,         n, n, S, chPasswordByMaster, X, G) \
    /* The sensor answers status 5 to a new serial number and to a new speed. */ \
    ROW(WriteSerialNumber,     WriteSerialNumber,     0xAF,  4,  7, 5,         n, n, n, 0, W, G) \
    ROW(ReadSerialNumber,      ReadSerialNumber,      0xB0,  0,  8, kNoStatus, n, n, n, 0, R, n) \
    ROW(WritePortSpeed,        WritePortSpeed,        0xB1,  1,  5, 5,         P, M, n, chParams, X, G) \
    ROW(ReadCalibFreqs,        ReadCalibFreqs,        0xB2,  0, 10, kNoStatus, n, n, n, 0, R, n) \
    ROW(ReadAvgDelta,          ReadAvgDelta,          0xB3,  0,  6, kNoStatus, n, n, n, 0, R, n) \
    ROW(WriteAvgDelta,         WriteAvgDelta,         0xB4,  2,  5, 0,         n, n, n, 0, W, G) \
    ROW(ReadFreqPullUp,        ReadFreqPullUp,        0xB5,  0,  5, kNoStatus, n, n, n, 0, R, n) \
    ROW(WriteFreqPullUp,       WriteFreqPullUp,       0xB6,  1,  5, 0,         P, M, n, chPullUp, W, G) \
    ROW(WriteDacParams,        WriteDacParams,        0xB8,  6,  5, 0,         P, M, n, chDac, W, G) \
    ROW(WriteUseTarirTable,    WriteUseTarirTable,    0xBA,  1,  5, 0,         P, M, n, chUseTarir, W, G) \
    ROW(WriteCalibFreq,        WriteCalibFreq,        0xBB,  5,  7, 0,         P, M, n, chCalibFreq, W, G) \
    ROW(ResetToDefaults,       ResetToDefaults,       0xBC,  0,  5, 0,         P, M, n, chDefaults, X, G) \
    /* The bootloader of the firmware update. */ \
    ROW(BldrStart,             bldrStart,             0x40,  0,  5, 0,         n, n, n, 0, X, G) \
    /* The block number, low byte first, and the block's 64 bytes. */ \
    ROW(BldrWriteBlock,        bldrWriteBlock,        0x41, 66,  5, 0,         n, n, n, 0, X, n) \
    ROW(BldrFinish,            bldrFinish,            0x42,  1,  5, 0,         n, n, n, 0, X, G)
// clang-format on

// Every command, in the order of the list.
#define FLS_DUT_COMMAND_ID(id, ...) id,
enum class DutCommand : quint8 { FLS_DUT_COMMANDS(FLS_DUT_COMMAND_ID) };
#undef FLS_DUT_COMMAND_ID
#define FLS_DUT_COMMAND_ONE(...) +1
constexpr std::size_t kDutCommandCount = 0 FLS_DUT_COMMANDS(FLS_DUT_COMMAND_ONE);
#undef FLS_DUT_COMMAND_ONE

// A status column value: the answer has no status byte, or it is not what decides.
constexpr int kNoStatus = -1;
// A data length column value: the journal stamp carries 11..16 data bytes (the date,
// the PC identifier and a change record of 1..6 bytes).
constexpr int kVariableData = -1;
constexpr int kStampDataMin = 11, kStampDataMax = 16;
// A stamp column value: the kind depends on what the command did (calibration).
constexpr quint8 kStampByOutcome = 0xFF;

// What may be sent again when an answer is lost or spoiled (no answer, a bad frame, a
// bad CRC, a collision on the line).
enum class RetryPolicy : quint8 {
    Read,   // a read that changes nothing on the sensor: sent again as it is
    Whole,  // a write of a value that the sensor takes the same way twice: the whole
            // sequence (password check, write; the stamp follows only a success) again
    Never,  // a write the sensor may have taken with effects a repeat would change
            // (a new address or speed, a calibration, a stamp): it stays unconfirmed
};

struct DutCommandSpec {
    DutCommand id;
    quint8 code;
    const char *name;  // the method that sends it
    int dataLen;       // data bytes after the command code, or kVariableData
    int answerLen;     // the whole answer frame: start, address, echo, data, CRC
    int okStatus;      // the status byte [3] of a success, or kNoStatus
    bool password;     // the settings password is checked first
    bool marksBox;     // a refused password paints the password box
    bool secret;       // the data bytes are masked in the debug log
    quint8 stamp;      // change record kind sent after a success; 0: none
    RetryPolicy retry; // what a lost answer allows
    bool guard;        // the exchange waits the guard: it closes an operation (a write);
                       // reads and blocks of a transfer leave it to the next request
};

const std::array<DutCommandSpec, kDutCommandCount> &DutCommandTable();
const DutCommandSpec &CommandSpec(DutCommand command);
// Whether a row is a plain read: no password, no stamp, no status to test.
bool IsReadCommand(const DutCommandSpec &spec);

// ---------------------------------------------------------------- typed result

// Kinds of a status-line message. The values are what StatMsg has always taken: a
// kind outside these three keeps the icon that is shown.
enum TStatKind : int {
    skSuccess = 0,  // green tick; stays until the next message
    skError = 1,    // red cross; the page title returns after three exchange-timer ticks
    skInfo = 2,     // neutral; stays until the next message
};

enum class DutStatus : quint8 {
    Ok,
    NotSent,        // the request did not go out: no port, a send error
    NoAnswer,       // silence within the answer wait
    BadFrame,       // a frame of the wrong length, start byte, address or echo
    BadCrc,         // the last byte is not the CRC of the bytes before it
    Refused,        // a well-formed answer whose status byte is not the success value
    WrongPassword,  // the password check before the command was refused
    BadArgument,    // refused before anything was sent
    Unconfirmed,    // a write went out and its answer was lost or spoiled: the sensor
                    // may have taken it
    PortLost,       // the port went away under the operation (an adapter pulled)
    Collision,      // the echo of the request differed from it: another sender on the line
};

// The outcome of one command of the sensor, as QModbusReply keeps error() with
// errorString(): what happened, the answer's fields, and the text its caller shows
// for it (the window on its status line, fls-cli on stderr), if any.
struct DutResult {
    DutCommand command = DutCommand::ReadLiveData;
    DutStatus status = DutStatus::Ok;
    int exchange = 0;        // Exchange's own result: the answer length, or 0, -1, -2, -3
    quint8 address = 0;      // the address that answered (the device search reads it)
    quint8 statusByte = 0;   // [3] of a well-formed answer
    QByteArray answer;       // the whole well-formed answer frame; empty otherwise
    QString message;         // the text the operation reports; empty when it is silent
    TStatKind messageKind = skError;
    // A refused settings password of a command whose password box turns red.
    bool marksPassword = false;
    int retries = 0;         // how many times it was sent again before this outcome
    // Unconfirmed writes: what a read back found. Equal: the sensor holds the value
    // written (the write then counts as a success); Different: it holds another.
    enum class ReadBack : quint8 { None, Equal, Different, Failed };
    ReadBack readBack = ReadBack::None;

    bool ok() const { return status == DutStatus::Ok; }
    // An answer of the command's length came back, whatever its status byte.
    bool answered() const { return !answer.isEmpty(); }
    // The text for a user: the one reported, or the one of the status.
    QString errorString() const;

    // Answer fields by their frame index [k], as the command descriptions give them.
    quint8 at(int k) const { return quint8(answer.at(k)); }
    quint16 le16(int k) const { return quint16(at(k) | (at(k + 1) << 8)); }
    quint16 be16(int k) const { return quint16((at(k) << 8) | at(k + 1)); }
    quint32 be24(int k) const { return (quint32(at(k)) << 16) | (quint32(at(k + 1)) << 8) | at(k + 2); }
    quint32 be32(int k) const { return (quint32(at(k)) << 24) | be24(k + 1); }
};

// The text of a status when the operation reported none.
QString DutStatusText(DutStatus status);
// A stable English word for scripts: "ok", "no_answer", "bad_frame", ...
const char *DutStatusCode(DutStatus status);
