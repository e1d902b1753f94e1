#include "URS232.h"

#include <QSerialPortInfo>

namespace {
QStringList &extraPorts()
{
    static QStringList list;
    return list;
}
}  // namespace

void AddExtraComPort(const QString &path)
{
    const QString p = path.trimmed();
    if (!p.isEmpty() && !extraPorts().contains(p)) extraPorts().append(p);
}

void ClearExtraComPorts() { extraPorts().clear(); }

QStringList ListComPorts()
{
    // The ports the system lists, in a stable order, then the paths the program was
    // given (virtual and bridged ports, pseudo-terminals).
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        const QString name = info.systemLocation().isEmpty() ? info.portName() : info.systemLocation();
        names.append(name.trimmed());
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (const QString &p : extraPorts()) {
        if (!names.contains(p)) names.append(p);
    }
    return names;
}
