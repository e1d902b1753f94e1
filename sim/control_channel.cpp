/*
 * Turns one line of text into one operation on the sensor bus or the terminal server and gives
 * back one answer string. execute() takes the first word as the verb and tries the branches in
 * order, each returning its own answer. A value for `set` passes through parseValue() and nest()
 * to become a JSON patch, while `get` takes a sensor's JSON through lookup() and compact().
 * Sensors are reached by handing forSensors() a selector word and a lambda; a false result becomes
 * an error answer. The bus is a reference and must outlive the channel, but the server pointer may
 * be null.
 */
#include "control_channel.h"

#include "fault.h"
#include "json_util.h"
#include "pty_server.h"
#include "sensor_bus.h"
#include "wire_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace flssim {

namespace {

const char *const kHelp =
    "commands: set SENSOR FIELD VALUE | get SENSOR FIELD | fault SENSOR CMD KIND [COUNT] [delay=MS] "
    "[status=N] [length=N] [skip=N] | clear-faults [SENSOR] | delivery [whole|paced|usb|split] | "
    "echo [on|off|corrupt N] | dump | frames | stats | flush | quit | help; "
    "SENSOR is an address, #index or *";

// Fields whose value is text even when it looks like a number.
bool isTextField(const QString &path)
{
    // The whole dotted path has to match, so "firmware.date" is text while a plain "date" is not.
    static const QStringList text{"name", "password", "master_password", "factory_password", "password_hex",
                                  "master_password_hex", "factory_password_hex", "reboot_code", "firmware.date",
                                  "bootloader.image_file", "bootloader.firmware_after_update.date"};
    return text.contains(path);
}

QString unquote(const QString &s)
{
    // The size test keeps a lone quote character from counting as both ends. Escapes inside the
    // quotes are left as typed.
    if (s.size() >= 2 && s.startsWith('"') && s.endsWith('"'))
        return s.mid(1, s.size() - 2);
    return s;
}

bool parseValue(const QString &path, const QString &text, QJsonValue *out)
{
    // This test has to come first: otherwise a name of 42 would turn into a number and a name of
    // auto into null.
    if (isTextField(path)) {
        *out = unquote(text);
        return true;
    }
    if (text == "auto") {
        *out = QJsonValue(QJsonValue::Null);
        return true;
    }
    // Any JSON value: number, true/false, null, "text", {object}, [array].
    QJsonParseError err;
    // The brackets make a document of any single value, since older Qt parsers take only an object
    // or array at the top. "12" is parsed as [12] and gives the number 12; "1,2" parses as two
    // elements, fails the size test and is kept as the text "1,2".
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + text + "]").toUtf8(), &err);
    if (err.error == QJsonParseError::NoError && doc.array().size() == 1) {
        *out = doc.array().at(0);
        return true;
    }
    *out = text; // a bare word
    return true;
}

// {"a": {"b": value}} from "a.b".
QJsonObject nest(const QString &path, const QJsonValue &value)
{
    const QStringList parts = path.split('.');
    QJsonValue v = value;
    // Wraps from the innermost name outwards: for "a.b" the first pass makes {"b": value} and the
    // second puts that under "a".
    for (int i = parts.size() - 1; i >= 0; --i)
        v = QJsonObject{{parts.at(i), v}};
    return v.toObject();
}

QJsonValue lookup(const QJsonObject &o, const QString &path)
{
    // Walks one path part at a time: a name selects an object member, a number an array element. A
    // missing member or an index past the end gives Undefined, and any further part then ends in
    // the last branch, so the caller sees Undefined as well.
    QJsonValue v = o;
    for (const QString &p : path.split('.')) {
        if (v.isObject())
            v = v.toObject().value(p);
        else if (v.isArray())
            v = v.toArray().at(p.toInt());
        else
            return QJsonValue(QJsonValue::Undefined);
    }
    return v;
}

QString compact(const QJsonValue &v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // QJsonDocument holds only an object or an array, so a plain value is wrapped and the brackets
    // cut off again: [42] becomes 42. A string keeps its quotes.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

QString ControlChannel::execute(const QString &rawLine, bool *quit)
{
    const QString line = rawLine.trimmed();
    // Cleared before the first return, so the caller never acts on a value left from an earlier
    // line.
    if (quit)
        *quit = false;
    if (line.isEmpty())
        return "error: empty command";
    const QStringList words = line.split(QRegularExpression("\\s+"));
    // There is at least one word, because the trimmed line is not empty. Only the verb is lowered
    // here; selectors, fields and values keep their case.
    const QString verb = words.at(0).toLower();
    QString error;

    if (verb == "help")
        return QString("ok ") + kHelp;
    if (verb == "quit" || verb == "exit") {
        if (quit)
            *quit = true;
        return "ok";
    }
    if (verb == "dump")
        return "ok " + compact(m_bus.toJson());
    if (verb == "frames")
        return QStringLiteral("ok %1").arg(m_server ? m_server->stats().frames : 0);
    if (verb == "stats") {
        // Without a server the answer has the same keys, filled from a default ServerStats.
        const ServerStats s = m_server ? m_server->stats() : ServerStats{};
        return "ok " + compact(QJsonObject{
                           {"frames", double(s.frames)},
                           {"answers", double(s.answers)},
                           {"ignored", double(s.ignored)},
                           {"bad_crc", double(s.badCrc)},
                           {"garbage_bytes", double(s.garbageBytes)},
                           {"collisions", double(s.collisions)},
                           {"line_speed", m_server ? m_server->lineSpeed() : 0},
                       });
    }
    if (verb == "flush") {
        if (m_server)
            m_server->flushLine();
        return "ok";
    }
    if (verb == "delivery") {
        // delivery [MODE]: without a mode, the current one
        if (words.size() == 1)
            return QStringLiteral("ok ") + deliveryName(m_bus.delivery().mode);
        // Has no value until deliveryFromName() succeeds, and is read only after that.
        Delivery mode;
        if (words.size() != 2 || !deliveryFromName(words.at(1).toLower(), &mode))
            return "error: usage: delivery [whole|paced|usb|split]";
        m_bus.setDeliveryMode(mode);
        return "ok";
    }
    if (verb == "echo") {
        // echo [on|off|corrupt N]: without an argument, whether it is on
        const QString what = words.size() > 1 ? words.at(1).toLower() : QString();
        // The word reaches jsonInt() as a JSON string, so `echo corrupt 0x10` is accepted and
        // means 16.
        qint64 n = 0;
        if (words.size() == 1)
            return m_bus.echo() ? "ok on" : "ok off";
        if (words.size() == 2 && (what == "on" || what == "off"))
            m_bus.setEcho(what == "on");
        else if (words.size() == 3 && what == "corrupt" && jsonInt(words.at(2), 0, 1000000, &n))
            m_bus.corruptEchoes(int(n));
        else
            return "error: usage: echo [on|off|corrupt N]";
        return "ok";
    }
    if (verb == "set") {
        // set SENSOR FIELD VALUE (the value is the rest of the line)
        const QRegularExpression re("^\\S+\\s+(\\S+)\\s+(\\S+)\\s+(.+)$");
        // Matches the whole line instead of using `words`, because splitting would lose the
        // spacing inside the value: "set * name Left  tank" captures "*", "name" and "Left  tank".
        const auto m = re.match(line);
        if (!m.hasMatch())
            return "error: usage: set SENSOR FIELD VALUE";
        const QString field = m.captured(2);
        QJsonValue value;
        // The result needs no check: what is not JSON is taken as a bare word, so parseValue()
        // returns true on every path.
        parseValue(field, m.captured(3).trimmed(), &value);
        const QJsonObject patch = nest(field, value);
        if (!m_bus.forSensors(
                m.captured(1),
                [&](Sensor &s, double now, QString *err) { return s.apply(patch, now, err); }, &error))
            return "error: " + error;
        return "ok";
    }
    if (verb == "get") {
        if (words.size() != 3)
            return "error: usage: get SENSOR FIELD";
        QJsonValue result;
        int matches = 0;
        if (!m_bus.forSensors(
                words.at(1),
                [&](Sensor &s, double now, QString *) {
                    // A later match overwrites an earlier one. That does no harm, as the answer is
                    // given only when the count shows no more than one match.
                    result = lookup(s.toJson(now), words.at(2));
                    ++matches;
                    return true;
                },
                &error))
            return "error: " + error;
        if (matches > 1)
            return "error: more than one sensor matches; use #index";
        // Undefined means that the path leads nowhere; a field that exists and is null is answered
        // with "ok null".
        if (result.isUndefined())
            return "error: no field " + words.at(2);
        return "ok " + compact(result);
    }
    if (verb == "fault") {
        // fault SENSOR CMD KIND [COUNT] [key=value ...]
        if (words.size() < 4)
            return "error: usage: fault SENSOR CMD KIND [COUNT] [delay=MS] [status=N] [length=N] [skip=N]";
        // Builds the same JSON object that Fault::fromJson() takes, so the names and ranges are
        // checked there and not a second time here.
        QJsonObject f{{"command", words.at(2)}, {"kind", words.at(3)}};
        for (int i = 4; i < words.size(); ++i) {
            const QString w = words.at(i);
            const int eq = w.indexOf('=');
            qint64 n = 0;
            if (eq < 0) {
                // A word without "=" is a count and is accepted only at index 4, directly after
                // the kind.
                if (i != 4)
                    return "error: the count comes right after the kind";
                // Zero stands for permanent; Fault::fromJson() turns it into remaining = -1.
                if (w == "permanent" || w == "forever")
                    n = 0;
                else if (!jsonInt(w, 0, 1000000, &n))
                    return "error: bad count " + w;
                f["count"] = double(n);
                continue;
            }
            const QString key = w.left(eq);
            // Maps the option words to the JSON keys. For "delay=250" the key is "delay" and the
            // result is delay_ms = 250.
            static const QHash<QString, QString> keys{{"delay", "delay_ms"}, {"delay_ms", "delay_ms"},
                                                      {"status", "status"}, {"length", "length"},
                                                      {"skip", "skip"}};
            // The limit here is only a coarse one; fromJson() then holds each field to its own
            // range, such as 0..255 for status.
            if (!keys.contains(key) || !jsonInt(w.mid(eq + 1), 0, 1000000, &n))
                return "error: bad option " + w;
            f[keys.value(key)] = double(n);
        }
        Fault fault;
        // The fault is checked completely before forSensors() runs, so a bad one is not added to
        // some of the sensors.
        if (!Fault::fromJson(f, &fault, &error))
            return "error: " + error;
        if (!m_bus.forSensors(
                words.at(1),
                [&](Sensor &s, double, QString *) {
                    s.addFault(fault);
                    return true;
                },
                &error))
            return "error: " + error;
        return "ok";
    }
    if (verb == "clear-faults") {
        // Without a selector the faults of all sensors are cleared.
        const QString who = words.size() > 1 ? words.at(1) : QStringLiteral("*");
        if (!m_bus.forSensors(
                who,
                [](Sensor &s, double, QString *) {
                    s.state().faults.clear();
                    return true;
                },
                &error))
            return "error: " + error;
        return "ok";
    }
    return "error: unknown command '" + verb + "' (try help)";
}

} // namespace flssim
