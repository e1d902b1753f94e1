/*
 * Reads integers, booleans and hex text out of JSON values, and formats bytes as hex. The readers
 * report failure through their return value and write *out only on success, so a caller can preset
 * a default. readInt() adds a message naming the key and range to what jsonInt() decides.
 */
#include "json_util.h"

#include <cmath>

namespace flssim {

bool jsonInt(const QJsonValue &v, qint64 min, qint64 max, qint64 *out)
{
    qint64 x = 0;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Up to 9.0e15, just below 2^53, a double holds each integer exactly, so the cast loses
        // nothing.
        if (std::floor(d) != d || std::fabs(d) > 9.0e15)
            return false;
        x = qint64(d);
    } else if (v.isString()) {
        QString s = v.toString().trimmed();
        bool ok = false;
        // Only a 0x prefix selects hex; "010" is ten.
        if (s.startsWith("0x", Qt::CaseInsensitive))
            x = s.mid(2).toLongLong(&ok, 16);
        else
            x = s.toLongLong(&ok, 10);
        if (!ok)
            return false;
    } else {
        return false;
    }
    if (x < min || x > max)
        return false;
    *out = x;
    return true;
}

bool readInt(const QJsonObject &o, const QString &key, qint64 min, qint64 max, qint64 *out, QString *error)
{
    // A missing key reads as Undefined and therefore fails as well.
    if (!jsonInt(o.value(key), min, max, out)) {
        *error = QStringLiteral("'%1' must be an integer %2..%3").arg(key).arg(min).arg(max);
        return false;
    }
    return true;
}

bool readBool(const QJsonObject &o, const QString &key, bool *out, QString *error)
{
    const QJsonValue v = o.value(key);
    if (v.isBool()) {
        *out = v.toBool();
        return true;
    }
    // The numbers 0 and 1 pass as booleans; 2 or the text "true" does not.
    if (v.isDouble() && (v.toDouble() == 0 || v.toDouble() == 1)) {
        *out = v.toDouble() != 0;
        return true;
    }
    *error = QStringLiteral("'%1' must be true or false").arg(key);
    return false;
}

bool parseHex(const QString &text, std::vector<uint8_t> *out)
{
    QString s;
    for (QChar c : text)
        if (!c.isSpace() && c != '-' && c != ':')
            s.append(c);
    // Counted after the separators are gone: "31-01" gives two bytes, "310" is refused.
    if (s.size() % 2)
        return false;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < s.size(); i += 2) {
        bool ok = false;
        const uint v = s.mid(i, 2).toUInt(&ok, 16);
        if (!ok)
            return false;
        bytes.push_back(uint8_t(v));
    }
    *out = bytes;
    return true;
}

QString toHex(const uint8_t *data, size_t len)
{
    QString s;
    s.reserve(int(len * 3));
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < len; ++i) {
        if (i)
            s.append(' ');
        s.append(QChar(digits[data[i] >> 4]));
        s.append(QChar(digits[data[i] & 0x0F]));
    }
    return s;
}

bool checkKeys(const QJsonObject &o, const QStringList &known, const QString &where, QString *error)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!known.contains(it.key())) {
            *error = QStringLiteral("unknown key '%1' in %2").arg(it.key(), where);
            return false;
        }
    return true;
}

} // namespace flssim
