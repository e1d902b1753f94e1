#include "sim_fixture.h"

#include "URS232.h"

#include <QProcess>
#include <QProcessEnvironment>

// ---------------------------------------------------------------- host and link

void TestHost::StatMsg(int kind, const QString &text)
{
    if (kind == 1)
        errors.append(text);
    else if (kind == 0)
        successes.append(text);
}

void TestHost::MarkPassword(PwdMark mark)
{
    if (mark == PwdMark::Wrong) ++wrongMarks;
}

TParamsSnapshot TestHost::ParamsSnapshot()
{
    TParamsSnapshot p;
    p.OutModeIndex = int(dut_->OutMode);
    p.SpeedIndex = BaudIndex(dut_->Baud);
    p.OutInterval = dut_->OutInterval;
    p.FilterSec = dut_->FilterSec;
    p.FreqOutMax = dut_->FreqOutMax;
    return p;
}

SensorLink::SensorLink(const QString &port, qint32 baud, quint8 address)
{
    dut.PcId = 0x1A2B3C4D;
    dut.Host = &host;
    dut.PortName = port;
    dut.Baud = baud;
    dut.Address = address;
    DUT = &dut;
    opened_ = OpenPort(port, baud) == 0;
}

SensorLink::~SensorLink()
{
    if (PortOpen) ClosePort();
    DUT = nullptr;
}

// ---------------------------------------------------------------- the command-line tool

QString cliPath()
{
#ifdef FLS_CLI_PATH
    return QStringLiteral(FLS_CLI_PATH);
#else
    return QString();
#endif
}

QProcessEnvironment cliEnvironment(const QStringList &env)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString &k : e.keys())
        if (k.startsWith(QLatin1String("FLS_")) || k == QLatin1String("LANG") || k.startsWith(QLatin1String("LC_")))
            e.remove(k);
    e.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    for (const QString &kv : env) {
        const int eq = kv.indexOf(QLatin1Char('='));
        e.insert(kv.left(eq), kv.mid(eq + 1));
    }
    return e;
}

CliRun runCli(const QStringList &args, const QStringList &env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(cliEnvironment(env));
    p.start(cliPath(), args);
    p.closeWriteChannel();  // standard input is a pipe, not a terminal
    CliRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(3000);
        r.crashed = true;
    }
    r.crashed = r.crashed || p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
