#include "command_line.h"

CommandLine ParseCommandLine(const QStringList &args)
{
    CommandLine cl;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString *out) {
            if (i + 1 >= args.size()) {
                cl.error = a + QStringLiteral(" needs a value");
                return false;
            }
            *out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--port")) {
            if (!value(&v)) break;
            cl.ports << v;
        } else if (a.startsWith(QLatin1String("--port="))) {
            cl.ports << a.mid(7);
        } else if (a == QLatin1String("--connect")) {
            if (!value(&cl.connectPort)) break;
        } else if (a == QLatin1String("--report-shown")) {
            cl.reportShown = true;
        } else if (a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1String("-platform"))
                   && !a.startsWith(QLatin1String("-style"))) {
            cl.error = QStringLiteral("unknown option ") + a;
            break;
        }
    }
    return cl;
}
