/*
 * Puts the sensor object on an open line for the integration tests and runs fls-cli as a child
 * process in a controlled environment. The SensorLink constructor fills in the connection data,
 * publishes the object through the global DUT and opens the port; the destructor undoes both.
 * runCli starts the program from cliPath with the variables of cliEnvironment and gathers exit
 * state and both output streams into one CliRun.
 */
#include "sim_fixture.h"

#include "URS232.h"

#include <QProcess>
#include <QProcessEnvironment>

// ---------------------------------------------------------------- the link

QStringList SensorLink::errors() const
{
    const DutResult &r = dut.lastResult();
    // A failure without a text, or with a message of another kind than skError, gives an empty
    // list just as success does.
    if (r.ok() || r.message.isEmpty() || r.messageKind != skError) return {};
    return {r.message};
}

SensorLink::SensorLink(const QString &port, qint32 baud, quint8 address)
{
    dut.PcId = 0x1A2B3C4D;
    dut.Password = QStringLiteral("1234");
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
        // The service history's database stays the test's own (its ENVIRONMENT).
        if ((k.startsWith(QLatin1String("FLS_")) && k != QLatin1String("FLS_RECORDS_DB")) || k == QLatin1String("LANG")
            || k.startsWith(QLatin1String("LC_")))
            e.remove(k);
    e.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    for (const QString &kv : env) {
        // Only the first '=' separates name and value, so a value may hold more of them: A=b=c
        // sets A to b=c.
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
    // A run that outlives timeoutMs is killed and reported as crashed.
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
