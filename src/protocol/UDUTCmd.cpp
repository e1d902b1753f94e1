/*
 * Turns sensor operations into checked request and answer exchanges over a serial link. An
 * operation hands its command and data to run, which checks the password where the command's spec
 * asks for it, calls request, repeats spoiled exchanges as the retry policy allows, then updates
 * the cached fields and sends a change stamp. Below it, request and Exchange build the frame and
 * validate the answer. The outcome stays in last_, which the next exchange made through run
 * overwrites, so a read made inside a write goes through readBack, which restores it.
 */
#include "UDUTCmd.h"

#include "URS232.h"
#include "uresstr.h"

#include <QFile>

#include <algorithm>
#include <cstring>

quint8 TxBuf[256];
quint8 RxBuf[256];
TDUT *DUT = nullptr;

// StampChange takes its time from this function object, so assigning another one changes the date
// and time that go into the stamps.
std::function<QDateTime()> TDUT::Now = [] { return QDateTime::currentDateTime(); };

namespace {

constexpr quint8 kRequestStart = 0x31;
constexpr quint8 kAnswerStart = 0x3E;
constexpr quint16 kAnswerWaitMs = 100;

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
    // A code of another length is ignored and the previous one stays in force.
    if (code.size() == 3) rebootCode() = code;
}

// Bitwise CRC, lowest bit first, starting at 0, with 0x8C as the reflected polynomial. The single
// byte 0x01 gives 0x5E; a length of zero gives 0.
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

// The codes are the speed divided by 9600, so 57600 gives 6 and 115200 gives 12, and each fits the
// four bits StampParams has for it. An unlisted speed gets the code of 9600, which is why
// WritePortSpeed tests BaudIndex before it comes here.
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

namespace {
int g_readRetries = 2;
}  // namespace

int ReadRetriesSetting() { return g_readRetries; }
void SetReadRetriesSetting(int retries) { g_readRetries = std::clamp(retries, 0, 10); }

TDUT::TDUT(TRS232 *link) : link_(link) {}

TRS232 &TDUT::link() const { return link_ ? *link_ : TRS232::Instance(); }

// An object on the shared link works in the global TxBuf and RxBuf; one with a link of its own
// uses its own arrays, so that two links do not overwrite each other's frames. Methods that build
// frames keep the result in a local of the same name, which hides the global.
quint8 *TDUT::tx() { return (!link_ || link_ == &TRS232::Instance()) ? TxBuf : ownTx_.data(); }
quint8 *TDUT::rx() { return (!link_ || link_ == &TRS232::Instance()) ? RxBuf : ownRx_.data(); }

// A negative Retries means the program-wide setting applies; zero is a real value and turns
// repeats off for this object.
int TDUT::retries() const { return Retries >= 0 ? Retries : g_readRetries; }

quint32 TDUT::GetPcId()
{
    // A stable 32-bit value for this PC: FNV-1a over the machine identifier.
    QByteArray id;
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly)) {
            id = f.readAll().trimmed();
            // An unreadable or empty first file lets the loop go on to the second path.
            // StampChange sends PcId as it stands and does not call this method, so it has to run
            // earlier for the stamps to carry the value computed here.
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

// The caller has already put the command at index 2 and its data from index 3; DataLen counts the
// command byte plus the data. With one data byte DataLen is 2, the CRC lands at index 4 and five
// bytes go out. Returns the length of the whole answer, CRC included, or one of the ex codes.
qint16 TDUT::Exchange(quint8 DataLen, int AnswerLen, bool Secret, bool Guard)
{
    quint8 *TxBuf = tx();
    quint8 *RxBuf = rx();
    TxBuf[0] = kRequestStart;
    TxBuf[1] = Address;
    TxBuf[DataLen + 2] = Crc8(TxBuf, DataLen + 2);
    // The CRC is masked with the data: computed over the password, it would narrow
    // the password down to a few candidates.
    const int secretFrom = Secret ? 3 : -1;
    // The masked stretch is the data and the CRC together. For a four-byte password DataLen is 5,
    // which covers indexes 3 to 7: four password bytes and the CRC after them.
    const int secretLen = Secret ? DataLen : 0;

    // The answer starts with the start byte, the address and the command echo; to the
    // broadcast address the sensor answers with its own address.
    const char head[] = {char(kAnswerStart), char(TxBuf[1]), char(TxBuf[2])};
    TAnswerStart start;
    start.Bytes = QByteArray(head, 3);
    if (TxBuf[1] == 255) start.AnyAt = 1;
    // One job of the link: the request written and its answer collected.
    TRS232 &l = link();
    const qint16 L = l.Transact(TxBuf, quint8(DataLen + 3), RxBuf, kAnswerWaitMs, AnswerLen, start, Guard,
                                secretFrom, secretLen);
    if (L < 0) {
        if (l.LastFault() == LinkFault::Lost) return exPortLost;
        if (l.LastFault() == LinkFault::Collision) return exCollision;
        return exNotSent;  // the request did not go out
    }
    if (L == 0) return exNoAnswer;
    if (L < 4) return exFrameError;  // too short to be a frame
    // The CRC is tested before the header fields, so a byte damaged on the line is reported as a
    // CRC error, and the frame errors below mean an intact frame with the wrong start, address or
    // command.
    if (Crc8(RxBuf, L - 1) != RxBuf[L - 1]) return exCrcError;
    if (RxBuf[0] != kAnswerStart) return exFrameError;
    if (TxBuf[1] != 255 && RxBuf[1] != TxBuf[1]) return exFrameError;
    if (RxBuf[2] != TxBuf[2]) return exFrameError;
    return L;
}

bool TDUT::Settle() { return link().Settle(); }

// Reads the global buffer, so it reports requests built there and not those of an object with its
// own link.
quint8 lastRequestCode() { return TxBuf[2]; }

// ---------------------------------------------------------------- the one path

DutResult TDUT::request(DutCommand command, const QByteArray &data)
{
    const DutCommandSpec &spec = CommandSpec(command);
    DutResult r;
    r.command = command;
    const int n = int(data.size());
    // The length is checked before the transmit buffer is touched: data of the wrong size ends as
    // BadArgument with nothing sent. Variable data has a range, other commands one exact size.
    const bool sized = spec.dataLen == kVariableData ? (n >= kStampDataMin && n <= kStampDataMax) : n == spec.dataLen;
    if (!sized) {
        r.status = DutStatus::BadArgument;
        return r;
    }
    quint8 *TxBuf = tx();
    quint8 *RxBuf = rx();
    TxBuf[2] = spec.code;
    if (n > 0) std::memmove(TxBuf + 3, data.constData(), size_t(n));
    const qint16 L = Exchange(quint8(n + 1), spec.answerLen, spec.secret, spec.guard);
    r.exchange = L;
    if (L == spec.answerLen) {
        // The answer is copied out of the receive buffer, because a stamp or a read back that
        // follows reuses that buffer while the result is still being read.
        r.answer = QByteArray(reinterpret_cast<const char *>(RxBuf), L);
        r.address = RxBuf[1];
        r.statusByte = RxBuf[3];
        // A command marked kNoStatus is Ok by its length alone. For the others byte 3 has to equal
        // the expected status, and a different value is a refusal, which is not repeated.
        r.status = (spec.okStatus == kNoStatus || RxBuf[3] == spec.okStatus) ? DutStatus::Ok : DutStatus::Refused;
    } else if (L > 0) {
        r.status = DutStatus::BadFrame;  // a frame, but not of this command's length
    } else if (L == exNoAnswer) {
        r.status = DutStatus::NoAnswer;
    } else if (L == exNotSent) {
        r.status = DutStatus::NotSent;
    } else if (L == exCrcError) {
        r.status = DutStatus::BadCrc;
    } else if (L == exPortLost) {
        r.status = DutStatus::PortLost;
    } else if (L == exCollision) {
        r.status = DutStatus::Collision;
    } else {
        r.status = DutStatus::BadFrame;
    }
    // A spoiled answer may have more of itself still on its way (a line that hands it
    // over in pieces): the line is let go quiet before anything else is sent.
    if (r.status == DutStatus::BadFrame || r.status == DutStatus::BadCrc || r.status == DutStatus::Collision)
        link().Drain();
    return r;
}

namespace {

// The answer was lost or spoiled on the line; another try may get it.
bool lineSpoiled(DutStatus s)
{
    return s == DutStatus::NoAnswer || s == DutStatus::BadFrame || s == DutStatus::BadCrc || s == DutStatus::Collision;
}

}  // namespace

bool TDUT::run(DutCommand command, const QByteArray &data, const Apply &apply, const QByteArray &record,
               unsigned flags, const Verify &verify)
{
    const DutCommandSpec &spec = CommandSpec(command);
    // With two retries allowed the loop sends at most three requests, tries 0, 1 and 2. A policy
    // of Never makes the first request the last.
    const int allowed = spec.retry == RetryPolicy::Never ? 0 : retries();
    for (int tries = 0;; ++tries) {
        // A write sent again goes through its whole sequence: the password first.
        const bool authorized = (flags & runAuthorized) && tries == 0;
        // runAuthorized spares the check on the first try; a repeat checks the Password field
        // again. When authorize fails it has already filled last_ for this command, so only the
        // count of tries is added here.
        if (spec.password && !authorized && !authorize(spec)) {
            last_.retries = tries;
            return false;
        }
        last_ = request(command, data);
        last_.retries = tries;
        if (!retryAfter(spec, tries, allowed)) break;
    }
    if (!last_.answered()) {
        // A policy other than Read counts as a write, so a command that is never repeated is also
        // treated as possibly taken. NotSent and PortLost do not enter this branch and get the
        // plain messages further down.
        const bool write = spec.retry != RetryPolicy::Read;
        if (write && lineSpoiled(last_.status)) {
            // The request went out: the sensor may have taken it. A read back decides
            // where there is one; the write is never sent again blindly.
            last_.status = DutStatus::Unconfirmed;
            if (verify) last_.readBack = verify();
            if (last_.readBack == DutResult::ReadBack::Equal) {
                // A read back that matches makes the write a success like an answered one: apply
                // and the stamp still run, and readBack stays Equal in last_ to show how it was
                // confirmed.
                last_.status = DutStatus::Ok;
                succeed(spec, apply, record);
                return true;
            }
            if (!(flags & runQuiet))
                report(last_.readBack == DutResult::ReadBack::Different ? msg_dutcmd_unconf_diff()
                                                                        : msg_dutcmd_unconfirmed());
            return false;
        }
        if (!(flags & runQuiet)) report(last_.status == DutStatus::PortLost ? msg_dutcmd_port_lost() : msg_dutcmd_data_err());
        return false;
    }
    // A refusing status byte: no message here, the operation or its caller explains.
    if (!last_.ok()) return false;
    succeed(spec, apply, record);
    return true;
}

// Apply has to run before the stamp: WriteAddress and WritePortSpeed change the address and speed
// there, and the stamp must reach the sensor under the new ones. A stamp that fails does not turn
// the write into a failure, as its result is dropped. kStampByOutcome sends nothing here and
// leaves the stamp to the operation.
void TDUT::succeed(const DutCommandSpec &spec, const Apply &apply, const QByteArray &record)
{
    if (apply) apply(last_);
    if (spec.stamp == chParams)
        StampParams(stampValues_);
    else if (spec.stamp != 0 && spec.stamp != kStampByOutcome)
        stamp(spec.stamp, record);
}

// Says whether to go round again and, when it does, also counts and logs the repeat, so it must be
// called once per try. Tries count from zero: with 2 allowed it agrees after tries 0 and 1 and
// declines after 2.
bool TDUT::retryAfter(const DutCommandSpec &spec, int tries, int allowed)
{
    if (last_.answered() || !lineSpoiled(last_.status) || tries >= allowed) return false;
    ++RetryCount;
    link().AppendLog(QStringLiteral("Повтор %1 из %2: %3 (%4)")
                         .arg(tries + 1)
                         .arg(allowed)
                         .arg(QLatin1String(spec.name), QLatin1String(DutStatusCode(last_.status))));
    return true;
}

// The read overwrites last_, so the write's own outcome is put back before returning. The cached
// fields stay as the read left them, and holds compares those; after Different the cache therefore
// shows what the sensor reported.
DutResult::ReadBack TDUT::readBack(const std::function<bool()> &read, const std::function<bool()> &holds)
{
    const DutResult kept = last_;
    const bool ok = read();
    last_ = kept;
    if (!ok) return DutResult::ReadBack::Failed;
    return holds() ? DutResult::ReadBack::Equal : DutResult::ReadBack::Different;
}

// Without a password argument the Password field is used. A failure is rewritten under the
// command's own id, so the caller sees its command fail and not the check. With explain false a
// wrong password stays silent for the caller to word, while a failed exchange is still reported.
bool TDUT::authorize(const DutCommandSpec &spec, const QString *password, bool explain)
{
    const int r = CheckPassword(password ? *password : Password);
    if (r == pwdAccepted) return true;
    // The check's own failure becomes the command's: a refused or malformed password, or
    // the exchange of the check that went wrong.
    const DutStatus why = (r == pwdRefused || r == pwdTooShort || r == pwdTooLong) ? DutStatus::WrongPassword
                                                                                   : last_.status;
    last_ = DutResult{};
    last_.command = spec.id;
    last_.status = why;
    if (!explain && why == DutStatus::WrongPassword) return false;
    last_.marksPassword = spec.marksBox;
    report(msg_dutcmd_pwd_err());
    return false;
}

// Replaces the whole of last_ and returns false, so that a caller can end with it in one
// statement. An empty message leaves the text to the caller.
bool TDUT::fail(DutCommand command, DutStatus status, const QString &message)
{
    last_ = DutResult{};
    last_.command = command;
    last_.status = status;
    if (!message.isEmpty()) report(message);
    return false;
}

// Writes into last_ and shows nothing itself. It has to follow the assignment of a fresh result,
// which would otherwise wipe the text.
void TDUT::report(const QString &text, TStatKind kind)
{
    last_.message = text;
    last_.messageKind = kind;
}

// The record is put where it will stand in the finished frame: the stamp's data starts at index 3
// and opens with ten bytes of date, time and PC, which puts the kind at 13 and its data from 14.
bool TDUT::stamp(quint8 kind, const QByteArray &data)
{
    quint8 *TxBuf = tx();
    TxBuf[13] = kind;
    std::memcpy(TxBuf + 14, data.constData(), size_t(data.size()));
    return StampChange(quint8(1 + data.size()));
}

// RecLen counts the kind byte too, so a one-byte record gives 2 and twelve data bytes. The year
// goes as an offset from 2000, and PcId goes highest byte first: 0x11223344 is sent as 11 22 33
// 44.
bool TDUT::StampChange(quint8 RecLen)
{
    const QDateTime now = Now();
    const QDate d = now.date();
    const QTime t = now.time();
    // The change record is already at TxBuf[13..12+RecLen]; the date and the PC go before it.
    QByteArray data(10 + RecLen, '\0');
    data[0] = char(d.year() - 2000);
    data[1] = char(d.month());
    data[2] = char(d.day());
    data[3] = char(t.hour());
    data[4] = char(t.minute());
    data[5] = char(t.second());
    data[6] = char(PcId >> 24);
    data[7] = char(PcId >> 16);
    data[8] = char(PcId >> 8);
    data[9] = char(PcId);
    std::memcpy(data.data() + 10, tx() + 13, RecLen);
    // Goes straight to request and not through run, so last_ keeps the outcome of the write being
    // stamped, and the stamp is neither repeated nor preceded by a password check.
    return request(DutCommand::StampChange, data).ok();
}

bool TDUT::StampParams(const TParamsSnapshot *values)
{
    const TParamsSnapshot p = values ? *values : CacheSnapshot(*this);
    // With no speed selected, the speed the line runs at is recorded.
    const qint32 speed = (p.SpeedIndex >= 0 && p.SpeedIndex < int(BaudRates.size())) ? BaudRates[p.SpeedIndex] : Baud;
    // The first byte holds the mode in its low half and the speed code in its high half: mode 1 at
    // 115200 gives 0xC1. FreqOutMax follows high byte first, so 2000 goes as 07 D0.
    const char record[] = {char((p.OutModeIndex & 0x0F) | (SpeedCode(speed) << 4)), char(p.OutInterval),
                           char(p.FilterSec), char(p.FreqOutMax >> 8), char(p.FreqOutMax)};
    return stamp(chParams, QByteArray(record, 5));
}

namespace {

QByteArray bytes(std::initializer_list<quint8> list)
{
    QByteArray a;
    a.reserve(int(list.size()));
    for (quint8 b : list) a.append(char(b));
    return a;
}

QByteArray le32(quint32 v) { return bytes({quint8(v), quint8(v >> 8), quint8(v >> 16), quint8(v >> 24)}); }

}  // namespace

namespace {

// The values of a write's kind 7 record, for the length of the write.
struct ScopedStamp {
    // The slot is TDUT's stampValues_, which StampParams reads during the write; the values must
    // live until the write returns. The destructor clears the slot on every way out, early returns
    // included, and a null slot makes StampParams use the cache. It does not restore an earlier
    // pointer, so scopes must not be nested.
    ScopedStamp(const TParamsSnapshot *&slot, const TParamsSnapshot *values) : slot_(slot) { slot_ = values; }
    ~ScopedStamp() { slot_ = nullptr; }
    ScopedStamp(const ScopedStamp &) = delete;
    ScopedStamp &operator=(const ScopedStamp &) = delete;

private:
    const TParamsSnapshot *&slot_;
};

}  // namespace

// ---------------------------------------------------------------- live data, identity, parameters

bool TDUT::ReadLiveData()
{
    // Run is kept quiet because a missing answer gets a text of its own here.
    if (!run(DutCommand::ReadLiveData, {}, {}, {}, runQuiet)) {
        report(last_.status == DutStatus::NoAnswer   ? msg_dutcmd_not_ack()
               : last_.status == DutStatus::PortLost ? msg_dutcmd_port_lost()
                                                     : msg_dutcmd_data_err());
        return false;
    }
    // The byte is signed: 0xF6 becomes -10.
    Temperature = qint8(last_.at(3));
    LevelN = last_.le16(4);
    FreqF = last_.le16(6);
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
    if (!run(DutCommand::ReadSettings, {}, {}, {}, runQuiet)) return false;
    // These fields are also what the read backs of the setting writes compare. The port speed is
    // not taken from the answer, so Baud stays as it was.
    OutMode = last_.at(3);
    OutInterval = last_.at(4);
    FilterSec = last_.at(5);
    FreqOutMax = last_.be16(6);
    BootMode = last_.at(8);
    return true;
}

bool TDUT::ReadRawFreq()
{
    if (!run(DutCommand::ReadRawFreq)) return false;
    RawFreq = qint32(last_.be32(3));
    FreqStable = last_.at(7) == 0x37;
    return true;
}

bool TDUT::ReadSerialNumber()
{
    if (!run(DutCommand::ReadSerialNumber)) return false;
    SerialNumber = last_.be32(3);
    return true;
}

bool TDUT::ReadFirmwareVersion()
{
    if (!run(DutCommand::ReadFirmwareVersion)) return false;
    // The date is packed into 16 bits: day in bits 0 to 4, month in bits 5 to 8, year since 2000
    // in bits 9 to 13. 0x3267 splits into day 7, month 3 and year 25.
    const quint16 D = last_.le16(3);
    const int year = 2000 + ((D >> 9) & 0x1F);
    const int month = (D >> 5) & 0x0F;
    const int day = D & 0x1F;
    FwDate = QStringLiteral("%1%2%3")
                 .arg(year)
                 .arg(month, 2, 10, QLatin1Char('0'))
                 .arg(day, 2, 10, QLatin1Char('0'));
    FwVersion = QStringLiteral("%1.%2.%3").arg(last_.at(5)).arg(last_.at(6)).arg(last_.le16(7));
    return true;
}

bool TDUT::ReadFreqPullUp()
{
    if (!run(DutCommand::ReadFreqPullUp)) return false;
    FreqPullUp = last_.at(3) != 0;
    return true;
}

int TDUT::CheckPassword(const QString &Pwd)
{
    // The length is measured in UTF-8 bytes, not characters, so two Cyrillic letters already fill
    // the four bytes. A wrong length costs no exchange.
    const QByteArray bytes = Pwd.toUtf8();
    if (bytes.size() != 4) {
        fail(DutCommand::CheckPassword, DutStatus::WrongPassword);
        return bytes.size() < 4 ? pwdTooShort : pwdTooLong;
    }
    // The check changes nothing on the sensor: a lost answer is asked again.
    for (int tries = 0;; ++tries) {
        // The loop calls request directly: run may call authorize, which comes back here.
        last_ = request(DutCommand::CheckPassword, bytes);
        last_.retries = tries;
        if (!retryAfter(CommandSpec(DutCommand::CheckPassword), tries, retries())) break;
    }
    // A failed exchange keeps its line status in last_, and authorize passes that on as the
    // reason; only a refusal is turned into WrongPassword below.
    if (!last_.answered()) return pwdNoAnswer;
    if (!last_.ok()) {
        last_.status = DutStatus::WrongPassword;
        return pwdRefused;
    }
    return pwdAccepted;
}

bool TDUT::WriteAddress(quint8 NewAddr)
{
    // The stamp goes to the new address.
    const quint8 oldAddr = Address;
    // A lost answer: the sensor answers at its new address if it took it.
    const Verify verify = [&] {
        Address = NewAddr;
        // An answer at the new address is the proof in itself, so there is nothing further to
        // compare. Silence there is taken as a write that did not arrive, and the old address
        // comes back into use.
        const auto r = readBack([&] { return ReadSettings(); }, [] { return true; });
        if (r != DutResult::ReadBack::Equal) Address = oldAddr;
        return r == DutResult::ReadBack::Failed ? DutResult::ReadBack::Different : r;
    };
    return run(DutCommand::WriteAddress, bytes({NewAddr}), [&](const DutResult &) { Address = NewAddr; },
               bytes({NewAddr}), 0, verify);
}

bool TDUT::WritePortSpeed(qint32 NewBaud, const TParamsSnapshot *stamp)
{
    const ScopedStamp scoped(stampValues_, stamp);
    // Only the five speeds have a code: any other would leave the two ends apart.
    if (BaudIndex(NewBaud) < 0) return fail(DutCommand::WritePortSpeed, DutStatus::BadArgument);
    const qint32 oldBaud = Baud;
    // A lost answer: the sensor answers at the new speed if it took it; else the link
    // goes back to the old one.
    const Verify verify = [&] {
        if (link().ConfigPort(NewBaud) != 0) return DutResult::ReadBack::Failed;
        auto r = readBack([&] { return ReadSettings(); }, [] { return true; });
        // Different needs an answer at the old speed. If the sensor is silent at both speeds the
        // result stays Failed, since nothing shows which one it runs at.
        if (r != DutResult::ReadBack::Equal) {
            link().ConfigPort(oldBaud);
            if (readBack([&] { return ReadSettings(); }, [] { return true; }) == DutResult::ReadBack::Equal)
                r = DutResult::ReadBack::Different;
        }
        return r;
    };
    return run(DutCommand::WritePortSpeed, bytes({SpeedCode(NewBaud)}), [&](const DutResult &r) {
        Baud = NewBaud;
        // After a normal answer the port is still at the old speed and switches here. A write
        // confirmed by read back has already moved it.
        if (r.answered()) link().ConfigPort(NewBaud);  // the stamp travels at the new speed
    }, {}, 0, verify);
}

bool TDUT::WriteOutputMode(quint8 Mode, const TParamsSnapshot *stamp)
{
    const ScopedStamp scoped(stampValues_, stamp);
    // ReadSettings fills OutMode from the sensor before the comparison, so the requested mode is
    // tested against what the sensor reports. The interval, filter and pull-up writes confirm
    // themselves in the same way.
    return run(DutCommand::WriteOutputMode, bytes({Mode}), [&](const DutResult &) { OutMode = Mode; }, {}, 0,
               [&] { return readBack([&] { return ReadSettings(); }, [&] { return OutMode == Mode; }); });
}

bool TDUT::WriteOutputInterval(quint8 Value, const TParamsSnapshot *stamp)
{
    const ScopedStamp scoped(stampValues_, stamp);
    return run(DutCommand::WriteOutputInterval, bytes({Value}), [&](const DutResult &) { OutInterval = Value; }, {},
               0, [&] { return readBack([&] { return ReadSettings(); }, [&] { return OutInterval == Value; }); });
}

bool TDUT::WriteFilterAndFreqMax(quint8 NewFilterSec, quint16 NewFreqOutMax, quint8 Extra,
                                 const TParamsSnapshot *stamp)
{
    const ScopedStamp scoped(stampValues_, stamp);
    // Extra is sent, but it is neither cached nor compared in the read back. The frequency goes
    // high byte first, so 1023 is sent as 03 FF.
    return run(DutCommand::WriteFilterAndFreqMax,
               bytes({NewFilterSec, quint8(NewFreqOutMax >> 8), quint8(NewFreqOutMax), Extra}),
               [&](const DutResult &) {
                   FilterSec = NewFilterSec;
                   FreqOutMax = NewFreqOutMax;
               },
               {}, 0, [&] {
                   return readBack([&] { return ReadSettings(); },
                                   [&] { return FilterSec == NewFilterSec && FreqOutMax == NewFreqOutMax; });
               });
}

bool TDUT::WriteFreqPullUp(bool On)
{
    const quint8 v = On ? 1 : 0;
    return run(DutCommand::WriteFreqPullUp, bytes({v}), [&](const DutResult &) { FreqPullUp = On; }, bytes({v}), 0,
               [&] { return readBack([&] { return ReadFreqPullUp(); }, [&] { return FreqPullUp == On; }); });
}

// ---------------------------------------------------------------- calibration

bool TDUT::ReadCalibFreqs()
{
    if (!run(DutCommand::ReadCalibFreqs)) return false;
    // The full frequency comes before the empty one in the answer.
    FullFreq = qint32(last_.be24(3));
    EmptyFreq = qint32(last_.be24(6));
    return true;
}

bool TDUT::ReadCalibState()
{
    if (!run(DutCommand::ReadCalibState)) return false;
    CalibState = last_.at(3);
    TarirCount = last_.at(4);
    CalibError = last_.at(10);
    return true;
}

bool TDUT::Calibrate(int Action)
{
    if (!run(DutCommand::Calibrate, bytes({quint8(Action)}))) {
        if (last_.status == DutStatus::Unconfirmed) {
            // What the sensor's state bits say now; the calibration itself is not repeated.
            const quint8 bit = Action == calEmpty ? 0x01 : Action == calFull ? 0x02 : 0x00;
            last_.readBack = readBack([&] { return ReadCalibState(); },
                                      [&] { return bit ? (CalibState & bit) != 0 : (CalibState & 0x03) == 0; });
        }
        return false;
    }
    CalibError = last_.at(5);  // kept even when the sensor refuses, for the page to explain
    const quint8 state = last_.at(4);
    quint8 kind = 0;
    // An answer alone is not success. For the two points the matching state bit must be set and
    // the error byte zero: calEmpty with state 0x01 and error 0 gives chCalibEmpty, while error 3
    // leaves kind 0 and ends as Refused. A reset needs the whole state to be zero and does not
    // look at the error.
    if (Action == calReset && state == 0)
        kind = chCalibReset;
    else if (Action == calEmpty && (state & 0x01) && last_.at(5) == 0)
        kind = chCalibEmpty;
    else if (Action == calFull && (state & 0x02) && last_.at(5) == 0)
        kind = chCalibFull;
    if (!kind) {
        last_.status = DutStatus::Refused;
        return false;
    }
    CalibState = state;
    stamp(kind);
    return true;
}

bool TDUT::WriteCalibFreq(int Which, quint32 Freq)
{
    // Which counts from zero, with 0 for empty, and is sent as 1 or more. The frequency goes
    // lowest byte first, and the same five bytes serve as the change record.
    const QByteArray data = bytes({quint8(Which + 1)}) + le32(Freq);
    const bool ok = run(DutCommand::WriteCalibFreq, data, {}, data, 0, [&] {
        return readBack([&] { return ReadCalibFreqs(); },
                        [&] { return quint32(Which == 0 ? EmptyFreq : FullFreq) == Freq; });
    });
    if (last_.answered()) CalibError = last_.at(5);  // from every answer, a refusing one too
    return ok;
}

// ---------------------------------------------------------------- tarir table

bool TDUT::ReadTarirLines(quint8 Start)
{
    // Four lines travel per request, so 124 is the last start that stays within 128 lines,
    // covering 124 to 127.
    if (Start > 124) return fail(DutCommand::ReadTarirLines, DutStatus::BadArgument, msg_dutcmd_wrong_line());
    if (!run(DutCommand::ReadTarirLines, bytes({Start}))) return false;
    for (int i = 0; i < 4; ++i) {
        TarirTable[Start + i].Volume = last_.le16(3 + 4 * i);
        TarirTable[Start + i].Value = last_.le16(5 + 4 * i);
    }
    return true;
}

bool TDUT::WriteTarirLines(quint8 Start)
{
    if (Start > 124) return fail(DutCommand::WriteTarirLines, DutStatus::BadArgument, msg_dutcmd_wrong_line());
    // The lines come from TarirTable, which must hold the wanted values before the call. The data
    // is the start line and 16 bytes. No read back is passed, so a lost answer leaves the write
    // unconfirmed.
    QByteArray data = bytes({Start});
    for (int i = 0; i < 4; ++i) {
        const TTarirLine &l = TarirTable[Start + i];
        data += bytes({quint8(l.Volume), quint8(l.Volume >> 8), quint8(l.Value), quint8(l.Value >> 8)});
    }
    return run(DutCommand::WriteTarirLines, data);
}

bool TDUT::WriteTarirCount(quint8 Count)
{
    // The count is tested before the password.
    if (Count == 0 || Count > 128)
        return fail(DutCommand::WriteTarirCount, DutStatus::BadArgument, msg_dutcmd_tbl_fail());
    return run(DutCommand::WriteTarirCount, bytes({Count}));
}

bool TDUT::ClearTarirTable() { return run(DutCommand::ClearTarirTable); }

bool TDUT::WriteUseTarirTable(bool On)
{
    const quint8 v = On ? 1 : 0;
    return run(DutCommand::WriteUseTarirTable, bytes({v}), [&](const DutResult &) {
        UseTarirTable = On;
        UseTarirTableKnown = true;
    }, bytes({v}));
}

// ---------------------------------------------------------------- journal

bool TDUT::ReadJournalInfo()
{
    if (!run(DutCommand::ReadJournalInfo)) return false;
    PowerOnCount = last_.be16(3);
    ChangeCount = last_.be16(5);
    // The work time is three bytes, lowest first, unlike the two counters before it: 10 27 00 in
    // hex gives 10000.
    WorkTime = qint32(last_.at(7) | (last_.at(8) << 8) | (last_.at(9) << 16));
    return true;
}

bool TDUT::ReadJournalRecord(quint8 Index)
{
    if (!run(DutCommand::ReadJournalRecord, bytes({Index}))) return false;
    // Run returned true, so the answer has exactly the length in the command's spec. That length
    // must cover the three header bytes, the whole record array and the CRC, or this copy would
    // run past the record.
    std::memcpy(journalRecord_.data(), last_.answer.constData() + 3, journalRecord_.size());
    return true;
}

// ---------------------------------------------------------------- service

bool TDUT::ChangePassword(const QString &NewPwd, const QString &CurrentPwd)
{
    const QByteArray fresh = NewPwd.toUtf8();
    if (fresh.size() != 4) return fail(DutCommand::ChangePassword, DutStatus::BadArgument, msg_dutcmd_pwd_4());
    unsigned flags = 0;
    // Null and empty differ: a null string means that no current password was given and run checks
    // the Password field, while an empty one is checked itself and fails as too short.
    if (!CurrentPwd.isNull()) {
        // The password being replaced opens the change, not the one in the box.
        if (!authorize(CommandSpec(DutCommand::ChangePassword), &CurrentPwd, false)) return false;
        flags = runAuthorized;
    }
    // The new password itself is not recorded.
    return run(DutCommand::ChangePassword, fresh, [&](const DutResult &) { report(msg_dutcmd_pwd_save(), skSuccess); },
               {}, flags);
}

bool TDUT::ResetPasswordByMaster(const QString &MasterPwd)
{
    const QByteArray master = MasterPwd.toUtf8();
    if (master.size() != 4)
        return fail(DutCommand::ResetPasswordByMaster, DutStatus::BadArgument, msg_dutcmd_pwd_4());
    if (run(DutCommand::ResetPasswordByMaster, master)) return true;
    // Run leaves a refusal without a message, so the operation adds the text that fits; Reboot and
    // WriteSerialNumber do the same.
    if (last_.status == DutStatus::Refused) report(msg_dutcmd_master_err());
    return false;
}

bool TDUT::Reboot()
{
    const QByteArray code = RebootCodeSetting();
    if (run(DutCommand::Reboot, code)) return true;
    if (last_.status == DutStatus::Refused) report(msg_dutcmd_rstcode_err());
    return false;
}

bool TDUT::ResetToDefaults()
{
    const bool ok = run(DutCommand::ResetToDefaults, {}, [&](const DutResult &) {
        // The other cached settings keep their old values until they are read again.
        Baud = 19200;
        link().ConfigPort(19200);  // the sensor is back at its factory speed; the stamp follows at it
    }, {}, runQuiet);
    // A failed exchange says only this; a refused password has said its own.
    if (!ok && !last_.answered() && last_.message.isEmpty()) report(msg_dutcmd_plain_err());
    return ok;
}

bool TDUT::WriteDacParams(quint16 Vdd, quint16 VMax, quint16 VMin)
{
    // The password goes first, then the rules; a value outside them costs the check only.
    if (!authorize(CommandSpec(DutCommand::WriteDacParams))) return false;
    if (!DacParamsValid(Vdd, VMax, VMin)) return fail(DutCommand::WriteDacParams, DutStatus::BadArgument);
    // The order on the wire is Vdd, VMin, VMax, each low byte first, while the parameters come as
    // Vdd, VMax, VMin.
    const QByteArray data = bytes({quint8(Vdd), quint8(Vdd >> 8), quint8(VMin), quint8(VMin >> 8), quint8(VMax),
                                   quint8(VMax >> 8)});
    // Three 13-bit fields: Vdd * 2^26 + VMin * 2^13 + VMax, least significant byte first.
    const quint64 packed = (quint64(Vdd) << 26) + (quint64(VMin) << 13) + quint64(VMax);
    QByteArray record;
    for (int i = 0; i < 5; ++i) record.append(char(packed >> (8 * i)));
    return run(DutCommand::WriteDacParams, data, [&](const DutResult &) {
        DacVdd = Vdd;
        DacVMax = VMax;
        DacVMin = VMin;
    }, record, runAuthorized);
}

bool TDUT::WriteSerialNumber(quint32 SN)
{
    // The serial number goes highest byte first, the order in which ReadSerialNumber takes it
    // back.
    const QByteArray data = bytes({quint8(SN >> 24), quint8(SN >> 16), quint8(SN >> 8), quint8(SN)});
    if (run(DutCommand::WriteSerialNumber, data, [&](const DutResult &) { SerialNumber = SN; }, {}, 0,
            [&] { return readBack([&] { return ReadSerialNumber(); }, [&] { return SerialNumber == SN; }); }))
        return true;
    if (last_.status == DutStatus::Refused) report(msg_dutcmd_answ_err());
    return false;
}

bool TDUT::ReadAvgDelta()
{
    if (!run(DutCommand::ReadAvgDelta)) return false;
    AvgDelta = last_.le16(3);
    return true;
}

bool TDUT::WriteAvgDelta(quint16 Value)
{
    return run(DutCommand::WriteAvgDelta, bytes({quint8(Value), quint8(Value >> 8)}),
               [&](const DutResult &) { AvgDelta = Value; }, {}, 0,
               [&] { return readBack([&] { return ReadAvgDelta(); }, [&] { return AvgDelta == Value; }); });
}

// ---------------------------------------------------------------- bootloader

bool TDUT::bldrStart() { return run(DutCommand::BldrStart, {}, {}, {}, runQuiet); }

bool TDUT::bldrWriteBlock(quint16 block, const quint8 *bytes64)
{
    // The block number goes low byte first, so 300 is sent as 2C 01. The pointer must give 64
    // readable bytes, since that many are copied whatever the image holds.
    QByteArray data = bytes({quint8(block & 0xFF), quint8(block >> 8)});
    data.append(reinterpret_cast<const char *>(bytes64), 64);
    return run(DutCommand::BldrWriteBlock, data, {}, {}, runQuiet);
}

bool TDUT::bldrFinish() { return run(DutCommand::BldrFinish, bytes({0x00}), {}, {}, runQuiet); }

QString RetriesNote(int retries) { return retries > 0 ? msg_dutcmd_retries().arg(retries) : QString(); }

bool DacParamsValid(int Vdd, int VMax, int VMin)
{
    // The arguments are int, so VMax - VMin goes negative instead of wrapping when they are
    // swapped. 5000, 4500, 500 passes; VMax equal to Vdd fails, and so does a span of 999.
    return Vdd >= 4500 && Vdd <= 5500 && VMin < VMax && VMax < Vdd && VMax - VMin >= 1000;
}

TParamsSnapshot CacheSnapshot(const TDUT &dut)
{
    TParamsSnapshot p;
    p.OutModeIndex = int(dut.OutMode);
    // A speed outside the table gives -1 here, and StampParams then falls back to Baud.
    p.SpeedIndex = BaudIndex(dut.Baud);
    p.OutInterval = dut.OutInterval;
    p.FilterSec = dut.FilterSec;
    p.FreqOutMax = dut.FreqOutMax;
    return p;
}
