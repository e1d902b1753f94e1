#include "cli_host.h"

#include "cli_command.h"

#include <QJsonDocument>

#include <cstdio>

void CliHost::ShowLive(const QString &levelN, const QString &freqF, const QString &tempT)
{
    LevelText = levelN;
    FreqText = freqF;
    TempText = tempT;
}

TParamsSnapshot CliHost::ParamsSnapshot()
{
    TParamsSnapshot p;
    if (!DUT) return p;
    p.OutModeIndex = int(DUT->OutMode);
    p.SpeedIndex = BaudIndex(DUT->Baud);
    p.OutInterval = DUT->OutInterval;
    p.FilterSec = DUT->FilterSec;
    p.FreqOutMax = DUT->FreqOutMax;
    return p;
}

void PrintOut(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintErr(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void CliContext::result(const QString &command, QJsonObject json, const QStringList &lines) const
{
    if (opt.json) {
        QJsonObject o;
        o.insert(QStringLiteral("command"), command);
        o.insert(QStringLiteral("ok"), true);
        for (auto it = json.constBegin(); it != json.constEnd(); ++it) o.insert(it.key(), it.value());
        PrintOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        for (const QString &l : lines) PrintOut(l);
    }
}

int CliContext::fail(const QString &refused, const QString &context) const
{
    const DutResult &r = DUT->lastResult();
    QString text = r.message;
    if (text.isEmpty()) text = (r.status == DutStatus::Refused && !refused.isEmpty()) ? refused : r.errorString();
    PrintErr(context.isEmpty() ? text : context + QStringLiteral(": ") + text);
    return exitFailed;
}
