// The sensor protocol: frames, CRC-8, the two frame buffers, the one exchange
// routine, and the sensor object TDUT with every command of the sensor.
//
// Request:  31 addr cmd data... crc      Answer:  3E addr cmd data... crc
// CRC-8: reflected polynomial 0x8C, initial value 0, over every byte before it.
#pragma once

#include "dut_commands.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <initializer_list>

// The two frame buffers shared by every exchange. Never cleared between exchanges.
extern quint8 TxBuf[256];
extern quint8 RxBuf[256];

quint8 Crc8(const quint8 *buf, int len);

// The command code of the request last sent, or being sent while an exchange waits.
quint8 lastRequestCode();

// Results of Exchange besides a positive answer length.
enum : qint16 {
    exNoAnswer = 0,
    exNotSent = -1,
    exCrcError = -2,
    exFrameError = -3,  // wrong start byte, answering address or command echo
    exPortLost = -4,    // the port failed under the exchange
    exCollision = -5,   // the echo of the request differed from it
};

// How often a read whose answer was lost or spoiled is sent again (0: never); the
// program's settings hand in the user's choice. Default 2.
int ReadRetriesSetting();
void SetReadRetriesSetting(int retries);

// The five speeds, in the order of the speed lists and of the device search.
constexpr std::array<qint32, 5> BaudRates = {9600, 19200, 38400, 57600, 115200};
// The speed code the sensor understands: the speed divided by 9600; anything else is 1
// (WritePortSpeed refuses such a speed before it sends anything).
quint8 SpeedCode(qint32 baud);
// Index of a speed in BaudRates, or -1.
int BaudIndex(qint32 baud);

struct TTarirLine {
    quint16 Volume = 0xFFFF;  // litres
    quint16 Value = 0xFFFF;   // level N or frequency F
};

// How the settings password box looks after a check.
enum class PwdMark { Default, Right, Wrong };

// The five General-page values a kind 7 journal record carries.
struct TParamsSnapshot {
    int OutModeIndex = 0;     // 0..2
    int SpeedIndex = -1;      // index into BaudRates; -1: none selected
    int OutInterval = 0;
    int FilterSec = 0;
    int FreqOutMax = 0;
};

// The three live readings as the labels show them: "Уровень (N) : 528",
// "Частота (F) : 5000", "Температура : 25°С" (in the interface language).
struct TLiveTexts {
    QString LevelN, FreqF, TempT;
};
TLiveTexts LiveTexts(quint16 levelN, quint16 freqF, int temperature);

// Password check results.
enum : int {
    pwdAccepted = 0,
    pwdRefused = 1,
    pwdTooShort = 2,
    pwdTooLong = 3,
    pwdNoAnswer = 4,
    pwdInternal = 5,
};

// Calibration actions.
enum : int { calEmpty = 1, calFull = 2, calReset = 3 };

class TRS232;

class TDUT {
public:
    // On the window's link, with the frame buffers TxBuf and RxBuf; on any other link
    // the object keeps frame buffers of its own, so that two sensor objects on two
    // links never share a frame.
    explicit TDUT(TRS232 *link = nullptr);

    // The link this object drives.
    TRS232 &link() const;
    void setLink(TRS232 *link) { link_ = link; }

    // Connection
    QString PortName;
    qint32 Baud = 0;
    quint8 Address = 255;
    bool Connected = false;

    // Cache of what was read from the sensor
    qint8 Temperature = 0;
    quint16 LevelN = 0;
    quint16 FreqF = 0;
    qint32 OutMode = 0;
    quint8 OutInterval = 0;
    quint8 FilterSec = 0;
    quint16 FreqOutMax = 0;
    quint8 BootMode = 0;
    quint16 DacVdd = 0, DacVMax = 0, DacVMin = 0;
    quint16 PowerOnCount = 0;
    quint16 ChangeCount = 0;
    qint32 WorkTime = 0;
    quint32 SerialNumber = 0;
    quint16 AvgDelta = 0;
    QString FwDate;
    QString FwVersion;
    qint32 RawFreq = 0;
    bool FreqStable = false;
    quint8 CalibState = 0;
    bool FreqPullUp = false;
    bool UseTarirTable = false;
    // The sensor does not report the use-table switch: UseTarirTable is what was last
    // written to it, and known only once a write was accepted since it was connected.
    bool UseTarirTableKnown = false;
    quint8 CalibError = 0;
    quint8 TarirCount = 0;
    qint32 FullFreq = 0, EmptyFreq = 0;
    std::array<TTarirLine, 128> TarirTable{};
    quint32 PcId = 0;

    // The settings password the protected commands authenticate with, as the caller
    // has it (the General page's password box, fls-cli's --password).
    QString Password;

    // Retries for this object's reads; -1: ReadRetriesSetting(). The device search
    // probes without retries: silence is the usual answer of an empty address.
    int Retries = -1;
    // Every retry this object made, counted from its start: a transfer tells how many
    // it needed from the difference.
    int RetryCount = 0;

    // The PC identifier written into the sensor's journal.
    quint32 GetPcId();

    // One request and its answer. DataLen counts the command byte and its data.
    // AnswerLen: the whole answer length the command expects (lets the line finish
    // as soon as it came); 0 when unknown. Secret: the data bytes and the CRC are
    // masked in the log.
    // Guard: wait the line's guard after the answer (an exchange that closes an
    // operation); without it an over-long answer is seen before the next request.
    qint16 Exchange(quint8 DataLen, int AnswerLen = 0, bool Secret = false, bool Guard = true);
    // Waits out the guard after an operation's last answer that was taken without it;
    // false when the answer was longer than it should be.
    bool Settle();

    // Journal stamp of a change record already placed at TxBuf[13..12+RecLen].
    bool StampChange(quint8 RecLen);
    // The parameters record (kind 7) of `values`, or of the settings as this object
    // holds them when none are given.
    bool StampParams(const TParamsSnapshot *values = nullptr);

    // Live data, identity and parameters
    bool ReadLiveData();
    bool ReadSettings();
    bool ReadRawFreq();
    bool ReadSerialNumber();
    bool ReadFirmwareVersion();
    bool ReadFreqPullUp();
    int CheckPassword(const QString &Pwd);
    bool WriteAddress(quint8 NewAddr);
    // The four parameter writes stamp a kind 7 record of `stamp` (the values the
    // interface shows), or of the settings this object holds when none are given.
    bool WritePortSpeed(qint32 NewBaud, const TParamsSnapshot *stamp = nullptr);  // false at once outside BaudRates
    bool WriteOutputMode(quint8 Mode, const TParamsSnapshot *stamp = nullptr);
    bool WriteOutputInterval(quint8 Value, const TParamsSnapshot *stamp = nullptr);
    bool WriteFilterAndFreqMax(quint8 NewFilterSec, quint16 NewFreqOutMax, quint8 Extra,
                               const TParamsSnapshot *stamp = nullptr);
    bool WriteFreqPullUp(bool On);

    // Calibration, tarir table, journal and service
    bool ReadCalibFreqs();
    bool ReadCalibState();
    bool Calibrate(int Action);
    bool WriteCalibFreq(int Which, quint32 Freq);
    bool ReadTarirLines(quint8 Start);
    bool WriteTarirLines(quint8 Start);
    bool WriteTarirCount(quint8 Count);
    bool ClearTarirTable();
    bool WriteUseTarirTable(bool On);
    bool ReadJournalInfo();
    bool ReadJournalRecord(quint8 Index);
    // Authenticates with Password, or with `CurrentPwd` when given (the password
    // dialog's own field); a refused current password is WrongPassword in lastResult()
    // without a message or a mark on the box: the dialog explains. A success carries
    // its message (of kind skSuccess).
    bool ChangePassword(const QString &NewPwd, const QString &CurrentPwd = QString());
    bool ResetPasswordByMaster(const QString &MasterPwd);
    bool Reboot();
    bool ResetToDefaults();
    bool WriteDacParams(quint16 Vdd, quint16 VMax, quint16 VMin);
    bool WriteSerialNumber(quint32 SN);
    bool ReadAvgDelta();
    bool WriteAvgDelta(quint16 Value);

    // The clock of the journal stamps; tests fix it.
    static std::function<QDateTime()> Now;

    // Bootloader of the firmware update: one command each, one attempt, silent; true
    // when the sensor accepted it (status 0).
    bool bldrStart();
    bool bldrWriteBlock(quint16 block, const quint8 *bytes);  // 64 bytes
    bool bldrFinish();

    // The 16 bytes of the journal record last read by ReadJournalRecord.
    const std::array<quint8, 16> &journalRecord() const { return journalRecord_; }

    // The result of the last operation: of its command, not of the journal stamp that
    // follows a change (the stamp's outcome does not change the operation's result).
    // Its message is for the caller to show: the object shows nothing itself.
    const DutResult &lastResult() const { return last_; }

    // One command of the table as a single exchange: its code and `data` placed in the
    // request, the answer checked for the command's length and success status. No
    // password check, no stamp, no message, and lastResult() is left alone. The
    // operations above are built on it.
    DutResult request(DutCommand command, const QByteArray &data = {});

private:
    enum RunFlag : unsigned {
        runQuiet = 1u,       // no message for a failed exchange: the operation reports its own
        runAuthorized = 2u,  // the password was checked already
    };
    using Apply = std::function<void(const DutResult &)>;
    // After an unconfirmed write: reads the value back; Equal when the sensor holds
    // what was written.
    using Verify = std::function<DutResult::ReadBack()>;
    // The path of every operation: the password check for a protected command, the
    // exchange, the status byte, then `apply` (the cache) and the change record the
    // table names, with `record` as its data. The result is kept as lastResult().
    bool run(DutCommand command, const QByteArray &data = {}, const Apply &apply = {},
             const QByteArray &record = {}, unsigned flags = 0, const Verify &verify = {});
    // After try `tries` (0: the first) of `spec`: whether a lost or spoiled answer is
    // sent again (counted and logged); `allowed` retries at most.
    bool retryAfter(const DutCommandSpec &spec, int tries, int allowed);
    // A success: the cache (`apply`), then the change record the command's row names.
    void succeed(const DutCommandSpec &spec, const Apply &apply, const QByteArray &record);
    // A read of the cache's value done for a Verify; keeps lastResult().
    DutResult::ReadBack readBack(const std::function<bool()> &read, const std::function<bool()> &holds);
    int retries() const;
    quint8 *tx();
    quint8 *rx();
    // The password check before a protected command: with Password, or with `password`
    // when given. `explain`: a refusal carries its message and, as the command's row
    // asks, the mark of the password box.
    bool authorize(const DutCommandSpec &spec, const QString *password = nullptr, bool explain = true);
    // A failure before or without an exchange, with its message when there is one.
    bool fail(DutCommand command, DutStatus status, const QString &message = QString());
    // The message of the current operation's result.
    void report(const QString &text, TStatKind kind = skError);
    bool stamp(quint8 kind, const QByteArray &data = {});

    DutResult last_;
    const TParamsSnapshot *stampValues_ = nullptr;  // for the kind 7 record of the write under way
    std::array<quint8, 16> journalRecord_{};
    TRS232 *link_ = nullptr;  // nullptr: the window's link
    std::array<quint8, 256> ownTx_{}, ownRx_{};
};

// " (повторов: N)" when an operation needed N > 0 retries, else empty: what a transfer's
// closing message says of them.
QString RetriesNote(int retries);

// The main sensor object, created at start with address 255.
extern TDUT *DUT;

// The analog output's rules, as the sensor takes them: 4500 <= Vdd <= 5500 mV,
// VMin < VMax < Vdd and VMax - VMin >= 1000 mV.
bool DacParamsValid(int Vdd, int VMax, int VMin);
// The settings a parameters journal record carries, as the sensor object last read
// or wrote them.
TParamsSnapshot CacheSnapshot(const TDUT &dut);

// The fixed three-byte code the sensor requires before it restarts: 52 53 54 until
// the program's settings (src/core, FlsSettings) hand in another. A code that is not
// three bytes long is ignored.
QByteArray RebootCodeSetting();
void SetRebootCodeSetting(const QByteArray &code);
