// One worker process per port; see port_fanout.h.
#include "port_fanout.h"

#include "cli_host.h"
#include "cli_texts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

struct Worker {
    QString port;
    QProcess proc;
    bool done = false;
    bool printed = false;
    int code = exitFailed;
    QString failure;  // why the worker gave no result of its own (crash, no start)
};

QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> list = text.split('\n');
    if (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
    return list;
}

void printWorker(Worker &w, bool json, const QString &command)
{
    const QByteArray out = w.proc.readAllStandardOutput();
    if (json) {
        for (const QByteArray &line : lines(out)) {
            QJsonParseError err;
            QJsonDocument doc = QJsonDocument::fromJson(line, &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject()) {
                PrintOut(QString::fromUtf8(line));
                continue;
            }
            QJsonObject o = doc.object();
            o.insert(QStringLiteral("port"), w.port);
            PrintOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        }
    } else {
        PrintOut(QStringLiteral("== %1 ==").arg(w.port));
        // As the worker wrote it (a table's CSV lines too), whole lines.
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        if (!out.isEmpty() && !out.endsWith('\n')) std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    static const QString tool = QStringLiteral("fls-cli: ");
    for (const QByteArray &raw : lines(w.proc.readAllStandardError())) {
        QString line = QString::fromUtf8(raw);
        if (line.startsWith(tool)) line = line.mid(tool.size());
        PrintErr(tool + w.port + QStringLiteral(": ") + line);
    }
    if (!w.failure.isEmpty()) {
        PrintErr(tool + w.port + QStringLiteral(": ") + w.failure);
        if (json) {
            const QJsonObject o{{QStringLiteral("command"), command},
                                {QStringLiteral("ok"), false},
                                {QStringLiteral("port"), w.port},
                                {QStringLiteral("error"), FailureJson(ErrCode::WorkerFailed, w.failure)}};
            PrintOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        }
    }
}

}  // namespace

int RunOnPorts(const CommandLine &cl, const Secrets &secrets)
{
    InstallInterruptHandlers();

    // The passwords as this process has them (prompted for once, or from its own
    // environment), never on a command line.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const unsigned needs = cl.def->needs;
    if (needs & needSettingsPassword) env.insert(QStringLiteral("FLS_PASSWORD"), secrets.settings);
    if (needs & needNewPassword) env.insert(QStringLiteral("FLS_NEW_PASSWORD"), secrets.fresh);
    if (needs & needMasterPassword) env.insert(QStringLiteral("FLS_MASTER_PASSWORD"), secrets.master);

    std::vector<std::unique_ptr<Worker>> workers;
    QEventLoop loop;
    int running = 0;

    // Prints, in the order given, every finished worker whose predecessors are printed.
    const auto printReady = [&] {
        for (const auto &w : workers) {
            if (!w->done) break;
            if (w->printed) continue;
            printWorker(*w, cl.opt.json, cl.def->name);
            w->printed = true;
        }
    };
    const auto finish = [&](Worker &w) {
        if (w.done) return;
        w.done = true;
        if (w.proc.exitStatus() == QProcess::NormalExit && w.proc.error() != QProcess::FailedToStart) {
            w.code = w.proc.exitCode();
        } else {
            w.code = exitFailed;
            // In the language of the messages: Qt's own reason would be English.
            w.failure = w.proc.error() == QProcess::FailedToStart ? cli_worker_unstarted() : cli_worker_failed();
        }
        printReady();
        if (--running == 0) loop.quit();
    };

    for (const QString &port : cl.opt.ports) {
        auto w = std::make_unique<Worker>();
        w->port = port;
        w->proc.setProgram(QCoreApplication::applicationFilePath());
        w->proc.setArguments(cl.argsWithoutPorts + QStringList{QStringLiteral("--port"), port});
        w->proc.setProcessEnvironment(env);
        w->proc.setStandardInputFile(QProcess::nullDevice());
        // A tool killed outright (SIGKILL) leaves no worker behind: each gets SIGTERM
        // and stops as on Ctrl+C.
        w->proc.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        Worker *raw = w.get();
        QObject::connect(&w->proc, &QProcess::finished, &loop, [&finish, raw] { finish(*raw); });
        QObject::connect(&w->proc, &QProcess::errorOccurred, &loop, [&finish, raw](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) finish(*raw);
        });
        workers.push_back(std::move(w));
    }

    // Ctrl+C or SIGTERM: the same signal to each worker still running; each ends as it
    // would alone, and what they printed is gathered as usual.
    std::unique_ptr<QSocketNotifier> wake;
    if (InterruptWakeFd() >= 0) {
        wake = std::make_unique<QSocketNotifier>(InterruptWakeFd(), QSocketNotifier::Read);
        QObject::connect(wake.get(), &QSocketNotifier::activated, &loop, [&workers] {
            char buf[16];
            [[maybe_unused]] const ssize_t n = ::read(InterruptWakeFd(), buf, sizeof buf);
            const int sig = InterruptSignal() ? InterruptSignal() : SIGTERM;
            for (const auto &w : workers)
                if (!w->done && w->proc.processId() > 0) ::kill(pid_t(w->proc.processId()), sig);
        });
    }

    running = int(workers.size());
    for (const auto &w : workers) w->proc.start();
    if (running > 0) loop.exec();

    bool usage = false, failed = false;
    for (const auto &w : workers) {
        usage = usage || w->code == exitUsage;
        failed = failed || w->code != exitOk;
    }
    return usage ? exitUsage : failed ? exitFailed : exitOk;
}
