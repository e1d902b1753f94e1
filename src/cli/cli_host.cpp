#include "cli_host.h"

#include "cli_command.h"
#include "uresstr.h"
#include "URS232.h"
#include "records_recorder.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>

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

namespace {
bool g_jsonFailures = false;
}

void SetJsonFailures(bool on) { g_jsonFailures = on; }

QJsonObject FailureJson(const char *code, const QString &message)
{
    return {{QStringLiteral("code"), QString::fromLatin1(code)}, {QStringLiteral("message"), message}};
}

int ReportFailure(const char *code, const QString &message, const QString &command)
{
    PrintErr(QStringLiteral("fls-cli: ") + message);
    if (g_jsonFailures) {
        QJsonObject o;
        if (!command.isEmpty()) o.insert(QStringLiteral("command"), command);
        o.insert(QStringLiteral("ok"), false);
        if (DUT) o.insert(QStringLiteral("retries"), DUT->RetryCount);
        o.insert(QStringLiteral("error"), FailureJson(code, message));
        PrintOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    return exitFailed;
}

void CliContext::result(const QString &command, QJsonObject json, const QStringList &lines) const
{
    if (opt.json) {
        QJsonObject o;
        o.insert(QStringLiteral("command"), command);
        o.insert(QStringLiteral("ok"), true);
        // Reads sent again on this run, when a sensor was talked to.
        if (DUT) o.insert(QStringLiteral("retries"), DUT->RetryCount);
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
    // The window's status line says "Ошибка в полученных данных" for any read that
    // failed; here the message follows the status word beside it.
    if (r.status == DutStatus::NoAnswer && text == msg_dutcmd_data_err()) text = msg_dutcmd_not_ack();
    if (text.isEmpty()) text = (r.status == DutStatus::Refused && !refused.isEmpty()) ? refused : r.errorString();
    // A lost port says why, as its line told it (a server that closed the connection).
    const QString lost = DUT->link().LostReason();
    if (r.status == DutStatus::PortLost && !lost.isEmpty() && !text.contains(lost)) text += QStringLiteral(": ") + lost;
    return ReportFailure(DutStatusCode(r.status), context.isEmpty() ? text : context + QStringLiteral(": ") + text,
                         command);
}

int CliContext::failure(const char *code, const QString &message) const
{
    return ReportFailure(code, message, command);
}

void ReadIdentity()
{
    if (!DUT || !PortOpen) return;
    if (DUT->SerialNumber == 0) DUT->ReadSerialNumber();
    if (DUT->FwVersion.isEmpty()) DUT->ReadFirmwareVersion();
}

void RecordEvent(Records::Kind kind, const QJsonObject &details, const QString &vehicle, const QString &tank,
                 bool identify)
{
    if (!DUT) return;
    if (identify) ReadIdentity();
    // An event of no known sensor would be nobody's history: without the serial number
    // (its read lost) nothing is recorded, and that is said.
    const QString why = DUT->SerialNumber == 0 && identify
                            ? QCoreApplication::translate("cli", "серийный номер датчика не прочитан, событие не записано")
                            : Records::Record(*DUT, kind, details, vehicle, tank);
    if (!why.isEmpty()) PrintErr(QStringLiteral("fls-cli: ") + QCoreApplication::translate("cli", "История: %1").arg(why));
}
