/*
 * Translates faults between JSON and the Fault struct, and damages finished answer frames as a
 * fault demands. fromJson() resolves the command through commandByName() and the kind through the
 * name table, then checks the ranges; toJson() writes the same keys back. spoilAnswer() edits the
 * frame in place and reseals it where the damage should lie in the contents and not in the CRC. It
 * leaves `skip` and `remaining` alone, so counting turns is up to its caller.
 */
#include "fault.h"

#include "sim_crc.h"
#include "wire_commands.h"

#include <QJsonValue>
#include <QStringList>

namespace flssim {

namespace {

struct KindName {
    FaultKind kind;
    const char *name;
};

// Read in both directions, by faultKindName() and faultKindFromName(). Names are spelled with
// underscores, because the lookup turns every dash into one first.
const KindName kKindNames[] = {
    {FaultKind::NoAnswer, "none"},
    {FaultKind::BadCrc, "bad_crc"},
    {FaultKind::WrongEcho, "wrong_echo"},
    {FaultKind::WrongAddress, "wrong_address"},
    {FaultKind::ExtraByte, "extra_byte"},
    {FaultKind::ShortAnswer, "short"},
    {FaultKind::Late, "late"},
    {FaultKind::Garbage, "garbage"},
    {FaultKind::Refuse, "refuse"},
};

// Recomputes the last byte over all bytes before it, so a changed frame still passes the
// receiver's CRC check.
void resealCrc(std::vector<uint8_t> &a)
{
    if (a.size() >= 2)
        a.back() = crc8(a.data(), a.size() - 1);
}

bool intField(const QJsonObject &o, const char *key, int min, int max, int *out, QString *error)
{
    // An absent key is no error and leaves *out as it was, which is how the defaults of Fault
    // survive.
    if (!o.contains(key))
        return true;
    const QJsonValue v = o.value(key);
    // Comparing with toInt() rejects fractions and numbers beyond int: 2.5 can never equal a whole
    // number.
    if (!v.isDouble() || v.toDouble() != double(v.toInt()) || v.toInt() < min || v.toInt() > max) {
        *error = QStringLiteral("fault field '%1' must be an integer %2..%3").arg(key).arg(min).arg(max);
        return false;
    }
    *out = v.toInt();
    return true;
}

} // namespace

const char *faultKindName(FaultKind k)
{
    for (const KindName &kn : kKindNames)
        if (kn.kind == k)
            return kn.name;
    return "?";
}

bool faultKindFromName(const std::string &name, FaultKind *out)
{
    std::string n = name;
    // Done before the aliases are compared, so "no-answer" becomes "no_answer" and then "none".
    for (char &c : n)
        if (c == '-')
            c = '_';
    if (n == "no_answer" || n == "silent")
        n = "none";
    if (n == "short_answer")
        n = "short";
    if (n == "extra")
        n = "extra_byte";
    for (const KindName &kn : kKindNames)
        if (n == kn.name) {
            *out = kn.kind;
            return true;
        }
    return false;
}

QJsonObject Fault::toJson() const
{
    QJsonObject o;
    if (command < 0) {
        o["command"] = "*";
    } else {
        o["command"] = QString::asprintf("0x%02X", command);
    }
    o["kind"] = faultKindName(kind);
    // The inverse of fromJson(): a permanent fault (-1) is written as 0.
    o["count"] = remaining < 0 ? 0 : remaining;
    if (skip > 0)
        o["skip"] = skip;
    if (kind == FaultKind::Late)
        o["delay_ms"] = delayMs;
    if (kind == FaultKind::Refuse)
        o["status"] = status;
    if (kind == FaultKind::Garbage)
        o["length"] = length;
    return o;
}

bool Fault::fromJson(const QJsonObject &o, Fault *out, QString *error)
{
    static const QStringList known{"command", "kind", "count", "delay_ms", "status", "length", "skip"};
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!known.contains(it.key())) {
            *error = QStringLiteral("unknown fault key '%1'").arg(it.key());
            return false;
        }
    // Filled locally and copied out at the end, so *out is untouched when a check fails.
    Fault f;
    const QJsonValue c = o.value("command");
    if (c.isUndefined() || (c.isString() && (c.toString() == "*" || c.toString() == "any"))) {
        f.command = -1;
    } else {
        // A number is turned into decimal text, so both notations go through the same lookup.
        const std::string s = c.isDouble() ? std::to_string(c.toInt()) : c.toString().toStdString();
        const CommandInfo *info = commandByName(s);
        if (!info) {
            *error = QStringLiteral("fault command '%1' is not a command of the sensor")
                         .arg(QString::fromStdString(s));
            return false;
        }
        f.command = info->code;
    }
    if (!faultKindFromName(o.value("kind").toString().toStdString(), &f.kind)) {
        *error = QStringLiteral("unknown fault kind '%1'").arg(o.value("kind").toString());
        return false;
    }
    int count = 0;
    if (!intField(o, "count", 0, 1000000, &count, error) || !intField(o, "delay_ms", 0, 60000, &f.delayMs, error)
        || !intField(o, "status", 0, 255, &f.status, error) || !intField(o, "length", 1, 255, &f.length, error)
        || !intField(o, "skip", 0, 1000000, &f.skip, error))
        return false;
    // A count that is absent or 0 means permanent, while 3 spoils three answers.
    f.remaining = count == 0 ? -1 : count;
    // For "*" there is no single command to look up, so refuse is accepted there without this
    // check.
    if (f.kind == FaultKind::Refuse && f.command >= 0 && !commandInfo(uint8_t(f.command))->hasStatus) {
        *error = QStringLiteral("refuse needs a command that answers a status byte");
        return false;
    }
    *out = f;
    return true;
}

int spoilAnswer(const Fault &f, std::vector<uint8_t> &a)
{
    if (a.empty())
        return 0;
    switch (f.kind) {
    case FaultKind::NoAnswer:
        a.clear();
        break;
    case FaultKind::BadCrc:
        a.back() ^= 0xFF;
        break;
    case FaultKind::WrongEcho:
        if (a.size() > 2) {
            // Byte 0 is the start byte, 1 the address and 2 the command. Flipping the lowest bit
            // turns 0x06 into 0x07.
            a[2] ^= 0x01;
            resealCrc(a);
        }
        break;
    case FaultKind::WrongAddress:
        if (a.size() > 1) {
            // Goes one up, except that 254 goes down to 253 and so does not become 255.
            a[1] = uint8_t(a[1] == 254 ? 253 : a[1] + 1);
            resealCrc(a);
        }
        break;
    case FaultKind::ExtraByte:
        // end() - 1 is the position of the CRC, so the new byte lands before it as the last data
        // byte.
        a.insert(a.end() - 1, uint8_t(0x00));
        resealCrc(a);
        break;
    case FaultKind::ShortAnswer:
        // Needs at least one data byte besides start, address, command and CRC; a shorter frame
        // goes out unchanged.
        if (a.size() > 4) {
            a.erase(a.end() - 2);
            resealCrc(a);
        }
        break;
    case FaultKind::Late:
        return f.delayMs;
    case FaultKind::Garbage: {
        // Starts with neither frame start byte and ends in a byte that is
        // never the CRC of what precedes it.
        std::vector<uint8_t> g;
        // A fixed seed makes the run repeatable. The first step gives 90 * 37 + 11 = 3341, which
        // is 0x0D in eight bits.
        uint8_t x = 0x5A;
        for (int i = 0; i < f.length; ++i) {
            x = uint8_t(x * 37 + 11);
            if (x == kAnswerStart || x == kRequestStart)
                x ^= 0x80;
            g.push_back(x);
        }
        if (g.size() >= 2 && crc8(g.data(), g.size() - 1) == g.back())
            g.back() ^= 0xFF;
        a = g;
        break;
    }
    case FaultKind::Refuse:
        break; // handled before the command runs
    }
    return 0;
}

} // namespace flssim
