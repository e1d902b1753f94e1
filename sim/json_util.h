// Small helpers for reading and writing the simulator's JSON.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace flssim {

// Integer from a JSON number or a string ("42", "0x2A"); checks the range.
bool jsonInt(const QJsonValue &v, qint64 min, qint64 max, qint64 *out);
bool readInt(const QJsonObject &o, const QString &key, qint64 min, qint64 max, qint64 *out, QString *error);
bool readBool(const QJsonObject &o, const QString &key, bool *out, QString *error);

// "31 01 06 6C", "3101066c" and "31-01-06-6C" are all accepted.
bool parseHex(const QString &text, std::vector<uint8_t> *out);
QString toHex(const uint8_t *data, size_t len);
inline QString toHex(const std::vector<uint8_t> &v) { return toHex(v.data(), v.size()); }

// Fails with a message naming the first key that is not in `known`.
bool checkKeys(const QJsonObject &o, const QStringList &known, const QString &where, QString *error);

} // namespace flssim
