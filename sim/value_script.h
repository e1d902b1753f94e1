// A value that changes with time: a ramp from one value to another, or a
// list of (seconds, value) points with straight lines between them.
#pragma once

#include <QJsonObject>
#include <QString>

#include <utility>
#include <vector>

namespace flssim {

class ValueScript
{
public:
    // {"from": a, "to": b, "seconds": s, "repeat": bool}
    // {"points": [[t0, v0], [t1, v1], ...], "repeat": bool}   (t ascending)
    static bool fromJson(const QJsonObject &o, ValueScript *out, QString *error);
    QJsonObject toJson() const;

    // Value at `elapsed` seconds after the script was started.
    double valueAt(double elapsed) const;

private:
    std::vector<std::pair<double, double>> m_points; // at least one point
    bool m_repeat = false;
    bool m_ramp = false; // written back as from/to/seconds
};

} // namespace flssim
