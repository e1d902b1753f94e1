// Injected line and sensor faults. All faults except `refuse` act on the
// answer only: the sensor has carried out the command, the answer is lost
// or damaged on its way back.
#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace flssim {

enum class FaultKind {
    NoAnswer,     // the sensor stays silent
    BadCrc,       // last byte inverted
    WrongEcho,    // command byte changed, CRC recomputed
    WrongAddress, // address byte changed, CRC recomputed
    ExtraByte,    // one more data byte (0x00) before the CRC, CRC recomputed
    ShortAnswer,  // last data byte dropped, CRC recomputed
    Late,         // answer delayed by delay_ms on top of the latency
    Garbage,      // a run of bytes that is no frame instead of the answer
    Refuse,       // command not carried out, non-success status (status commands only)
};

struct Fault {
    int command = -1;     // command code, -1 for every command
    FaultKind kind = FaultKind::NoAnswer;
    int remaining = -1;   // answers still to spoil, -1 = permanent
    int delayMs = 200;    // Late
    int status = 1;       // Refuse: the status byte sent
    int length = 8;       // Garbage: number of bytes
    int skip = 0;         // answers that pass untouched before the fault starts

    bool matches(uint8_t code) const { return command < 0 || command == code; }
    // Whether this matching answer is spoiled; an answer still to skip counts down.
    bool takeTurn()
    {
        if (skip <= 0)
            return true;
        --skip;
        return false;
    }
    QJsonObject toJson() const;
    static bool fromJson(const QJsonObject &o, Fault *out, QString *error);
};

const char *faultKindName(FaultKind k);
bool faultKindFromName(const std::string &name, FaultKind *out);

// Applies one answer-side fault to a finished answer frame (CRC included).
// Returns the extra delay in ms (Late), 0 otherwise.
int spoilAnswer(const Fault &f, std::vector<uint8_t> &answer);

} // namespace flssim
