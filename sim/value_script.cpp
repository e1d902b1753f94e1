/*
 * Reads a time script from JSON, writes it back and gives its value at a given moment. Both JSON
 * forms end up as the same list of (seconds, value) points, so valueAt needs no case of its own
 * for ramps; the m_ramp flag just remembers which form toJson has to produce. fromJson refuses
 * times that go backwards, and valueAt relies on that order when it looks for the segment.
 */
#include "value_script.h"

#include <QJsonArray>

#include <cmath>

namespace flssim {

bool ValueScript::fromJson(const QJsonObject &o, ValueScript *out, QString *error)
{
    // Filled locally and copied at the end, so a rejected script leaves *out as it was.
    ValueScript s;
    for (auto it = o.begin(); it != o.end(); ++it) {
        static const QStringList known{"from", "to", "seconds", "repeat", "points"};
        if (!known.contains(it.key())) {
            *error = QStringLiteral("unknown script key '%1'").arg(it.key());
            return false;
        }
    }
    s.m_repeat = o.value("repeat").toBool(false);
    if (o.contains("points")) {
        if (o.contains("from") || o.contains("to") || o.contains("seconds")) {
            *error = QStringLiteral("a script has either points or from/to/seconds");
            return false;
        }
        const QJsonArray pts = o.value("points").toArray();
        if (pts.isEmpty()) {
            *error = QStringLiteral("script points must be a non-empty array of [seconds, value]");
            return false;
        }
        double lastT = -1;
        for (const QJsonValue &p : pts) {
            const QJsonArray pair = p.toArray();
            if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble()) {
                *error = QStringLiteral("script points must be [seconds, value] pairs of numbers");
                return false;
            }
            const double t = pair.at(0).toDouble();
            // Equal times pass and make a step: with [5, 10] followed by [5, 20] and a later
            // point, valueAt gives 10 at 5 s and goes on from 20 right after.
            if (t < 0 || t < lastT) {
                *error = QStringLiteral("script point times must be >= 0 and ascending");
                return false;
            }
            lastT = t;
            s.m_points.emplace_back(t, pair.at(1).toDouble());
        }
    } else {
        if (!o.value("from").isDouble() || !o.value("to").isDouble() || !o.value("seconds").isDouble()
            || o.value("seconds").toDouble() <= 0) {
            *error = QStringLiteral("a ramp script needs numbers from, to and seconds > 0");
            return false;
        }
        s.m_ramp = true;
        s.m_points.emplace_back(0.0, o.value("from").toDouble());
        s.m_points.emplace_back(o.value("seconds").toDouble(), o.value("to").toDouble());
    }
    *out = s;
    return true;
}

QJsonObject ValueScript::toJson() const
{
    QJsonObject o;
    // fromJson gives a ramp exactly two points, the first at 0 s, so front and back hold all three
    // numbers.
    if (m_ramp) {
        o["from"] = m_points.front().second;
        o["to"] = m_points.back().second;
        o["seconds"] = m_points.back().first;
    } else {
        QJsonArray pts;
        for (const auto &p : m_points)
            pts.append(QJsonArray{p.first, p.second});
        o["points"] = pts;
    }
    o["repeat"] = m_repeat;
    return o;
}

double ValueScript::valueAt(double elapsed) const
{
    if (m_points.empty())
        return 0;
    const double period = m_points.back().first;
    double t = elapsed < 0 ? 0 : elapsed;
    // The end of a period counts as the start of the next: a repeating ramp from 0 to 100 in 10 s
    // gives 50 at 25 s but 0, not 100, at 10 s. A period of 0 is left alone because fmod by 0
    // yields NaN.
    if (m_repeat && period > 0)
        t = std::fmod(t, period);
    if (t <= m_points.front().first)
        return m_points.front().second;
    for (size_t i = 1; i < m_points.size(); ++i) {
        const auto &a = m_points[i - 1];
        const auto &b = m_points[i];
        if (t <= b.first) {
            if (b.first <= a.first)
                return b.second;
            return a.second + (b.second - a.second) * (t - a.first) / (b.first - a.first);
        }
    }
    return m_points.back().second;
}

} // namespace flssim
