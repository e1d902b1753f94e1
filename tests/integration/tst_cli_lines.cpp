// fls-cli on several ports at once (a production line): one result per port in the
// order given, a port that fails failing alone, the worst exit code, usage errors
// reported once before any worker starts, and Ctrl+C or SIGTERM passed on to the
// workers.
#include "sim_fixture.h"

#include "uresstr.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QFileInfo>
#include <QDir>

#include <QElapsedTimer>

#include <csignal>
#include <memory>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString kPwd = QStringLiteral("FLS_PASSWORD=1234");
const QString kMissing = QStringLiteral("/nonexistent/fls-line-tty");

// The settings password prompt as the tool shows it (Russian, as runCli sets the locale).
QString cli_prompt() { return QStringLiteral("Пароль для изменения настроек: "); }

QList<QJsonObject> jsonLines(const QString &out)
{
    QList<QJsonObject> list;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &err);
        list << (err.error == QJsonParseError::NoError && doc.isObject() ? doc.object() : QJsonObject());
    }
    return list;
}

// The human output cut at its "== PORT ==" lines: (port, its lines) in the order printed.
QList<QPair<QString, QStringList>> sections(const QString &out)
{
    QList<QPair<QString, QStringList>> list;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("== ")) && line.endsWith(QLatin1String(" ==")))
            list << qMakePair(line.mid(3, line.size() - 6), QStringList());
        else if (!list.isEmpty())
            list.last().second << line;
        else
            list << qMakePair(QString(), QStringList{line});  // a line before any header
    }
    return list;
}

// Three simulators with one sensor each (address 1, serial numbers 1001, 1002, 1003).
struct Line {
    std::vector<std::unique_ptr<SimProcess>> sims;
    bool start()
    {
        for (int i = 0; i < 3; ++i) {
            QJsonObject s = simSensor(1, 19200);
            s.insert(QStringLiteral("serial_number"), 1001 + i);
            s.insert(QStringLiteral("output_interval"), 3);
            sims.push_back(std::make_unique<SimProcess>(simBus({s})));
            if (!sims.back()->start()) return false;
        }
        return true;
    }
    QStringList ports() const
    {
        QStringList list;
        for (const auto &s : sims) list << s->port();
        return list;
    }
    int received() const
    {
        int n = 0;
        for (const auto &s : sims) n += int(s->received().size());
        return n;
    }
};

QStringList portArgs(const QStringList &ports)
{
    QStringList args;
    for (const QString &p : ports) args << QStringLiteral("--port") << p;
    return args;
}

}  // namespace

class TestCliLines : public QObject {
    Q_OBJECT

private slots:
    // A read and a write on three simulators, with and without a missing port among
    // them: each port's own result under its name, in the order given; the missing
    // port fails alone with port_missing and makes the exit code 1.
    void eachPortItsOwnResult_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("portsLast");  // as --port=PATH after the command
        const QStringList read{"serial"}, write{"set-interval", "9"};
        QTest::newRow("read, missing port") << read << false << true << false;
        QTest::newRow("read, missing port, json") << read << true << true << false;
        QTest::newRow("write, missing port") << write << false << true << false;
        QTest::newRow("write, missing port, json") << write << true << true << false;
        QTest::newRow("read, all good, json") << read << true << false << false;
        QTest::newRow("write, all good") << write << false << false << false;
        QTest::newRow("write, all good, --port=PATH last") << write << true << false << true;
    }
    void eachPortItsOwnResult()
    {
        QFETCH(QStringList, command);
        QFETCH(bool, json);
        QFETCH(bool, missing);
        QFETCH(bool, portsLast);
        Line line;
        QVERIFY(line.start());
        QStringList ports = line.ports();
        if (missing) ports.insert(2, kMissing);  // between working ports
        QStringList args = portsLast ? QStringList() : portArgs(ports);
        args += QStringList{"--address", "1"} + command;
        if (portsLast)
            for (const QString &p : ports) args << QStringLiteral("--port=") + p;
        if (json) args << QStringLiteral("--json");

        const CliRun r = runCli(args, {kPwd});
        QVERIFY(!r.crashed);
        QVERIFY2(r.exitCode == (missing ? 1 : 0), qPrintable(r.err));
        const bool write = command.first() == QLatin1String("set-interval");
        const auto serialText = [&](const QString &port) {
            return QStringLiteral("%1").arg(1001 + line.ports().indexOf(port), 9, 10, QLatin1Char('0'));
        };

        if (json) {
            const QList<QJsonObject> objects = jsonLines(r.out);
            QCOMPARE(objects.size(), ports.size());
            for (int i = 0; i < ports.size(); ++i) {
                const QJsonObject &o = objects[i];
                QCOMPARE(o.value(QStringLiteral("port")).toString(), ports[i]);
                QCOMPARE(o.value(QStringLiteral("command")).toString(), command.first());
                if (ports[i] == kMissing) {
                    QCOMPARE(o.value(QStringLiteral("ok")), QJsonValue(false));
                    QCOMPARE(o.value(QStringLiteral("error")).toObject().value(QStringLiteral("code")).toString(),
                             QStringLiteral("port_missing"));
                } else {
                    QCOMPARE(o.value(QStringLiteral("ok")), QJsonValue(true));
                    if (write)
                        QCOMPARE(o.value(QStringLiteral("out_interval")), QJsonValue(9));
                    else
                        QCOMPARE(o.value(QStringLiteral("serial_text")).toString(), serialText(ports[i]));
                }
            }
        } else {
            const auto parts = sections(r.out);
            QCOMPARE(parts.size(), ports.size());
            for (int i = 0; i < ports.size(); ++i) {
                QCOMPARE(parts[i].first, ports[i]);
                if (ports[i] == kMissing)
                    QCOMPARE(parts[i].second, QStringList());
                else if (write)
                    QVERIFY(!parts[i].second.isEmpty());
                else
                    QCOMPARE(parts[i].second, QStringList{QStringLiteral("S/n: ") + serialText(ports[i])});
            }
        }
        // stderr: only the missing port, named after "fls-cli: ".
        const QStringList err = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (missing) {
            QCOMPARE(err.size(), 1);
            QVERIFY2(err[0].startsWith(QStringLiteral("fls-cli: ") + kMissing + QStringLiteral(": ")), qPrintable(err[0]));
            QVERIFY2(err[0].contains(QStringLiteral("Порт не найден")), qPrintable(err[0]));
        } else {
            QCOMPARE(err, QStringList());
        }
        // The write reached every sensor, with the password from the environment.
        if (write)
            for (const auto &sim : line.sims) QCOMPARE(sim->sensorField(1, QStringLiteral("output_interval")), QJsonValue(9));
    }

    // A fault that does not depend on the port is reported once, by the tool itself,
    // before any worker starts: nothing reaches any simulator.
    void usageErrorOnceNothingSent_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("messageHas");
        const QStringList pwd{kPwd};
        QTest::newRow("number out of range") << QStringList{"--address", "1", "set-interval", "99"} << pwd << "usage"
                                             << QStringLiteral("0..60");
        QTest::newRow("no password") << QStringList{"--address", "1", "set-interval", "9"} << QStringList() << "usage"
                                     << QStringLiteral("FLS_PASSWORD");
        QTest::newRow("no address") << QStringList{"set-interval", "9"} << pwd << "address_needed"
                                    << QStringLiteral("--address 0..254");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << pwd << "usage" << QStringLiteral("frobnicate");
        QTest::newRow("watch") << QStringList{"live", "--watch"} << pwd << "usage" << QStringLiteral("--watch");
        QTest::newRow("out file") << QStringList{"journal", "--out", "/nonexistent/dir/j.txt"} << pwd << "usage"
                                  << QStringLiteral("--out");
        QTest::newRow("one profile file") << QStringList{"profile-save", "/tmp/fls-one-profile.json"} << pwd << "usage"
                                          << QStringLiteral("{port}");
    }
    void usageErrorOnceNothingSent()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        QFETCH(QString, code);
        QFETCH(QString, messageHas);
        Line line;
        QVERIFY(line.start());
        const CliRun r = runCli(portArgs(line.ports()) + args + QStringList{"--json"}, env);
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 2);
        const QList<QJsonObject> objects = jsonLines(r.out);
        QCOMPARE(objects.size(), 1);
        QVERIFY(!objects[0].contains(QStringLiteral("port")));
        const QJsonObject e = objects[0].value(QStringLiteral("error")).toObject();
        QCOMPARE(e.value(QStringLiteral("code")).toString(), code);
        QVERIFY2(e.value(QStringLiteral("message")).toString().contains(messageHas), qPrintable(r.err));
        QCOMPARE(r.err.split(QLatin1Char('\n')).first(), QStringLiteral("fls-cli: ") + e.value(QStringLiteral("message")).toString());
        QCOMPARE(r.err.count(messageHas), 1);
        QCOMPARE(line.received(), 0);
    }

    // A profile from every sensor of a line, each in its own file: {serial} and {port}.
    void profileSavedFromEveryPort()
    {
        Line line;
        QVERIFY(line.start());
        QTemporaryDir dir;
        const CliRun r = runCli(portArgs(line.ports()) + QStringList{"--json", "profile-save", dir.filePath("p-{serial}-{port}.json")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        for (int i = 0; i < 3; ++i) {
            const QString file = dir.filePath(QStringLiteral("p-%1-%2.json").arg(1001 + i).arg(QFileInfo(line.ports()[i]).fileName()));
            QFile f(file);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
            QVERIFY(f.readAll().contains(QByteArray("\"serial_number\": ") + QByteArray::number(1001 + i)));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    }

    // The same port twice would put two workers on one line: refused, nothing sent.
    void portTwiceRefused()
    {
        Line line;
        QVERIFY(line.start());
        const QString p = line.ports().first();
        // The same port by another name: a link to it.
        QTemporaryDir dir;
        const QString alias = dir.filePath("alias");
        QVERIFY(QFile::link(p, alias));
        for (const QString &again : {p, alias}) {
            const CliRun r = runCli({"--port", p, "--port", line.ports()[1], "--port", again, "serial"});
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(r.err.startsWith(QStringLiteral("fls-cli: ")) && r.err.contains(again), qPrintable(r.err));
            QCOMPARE(r.out, QString());
        }
        QCOMPARE(line.received(), 0);
    }

    // On a terminal the settings password is asked for once, by the tool itself, and
    // reaches every worker: each sensor takes the write.
    void passwordAskedOnceOnATerminal()
    {
        Line line;
        QVERIFY(line.start());
        QList<QByteArray> argv{cliPath().toLocal8Bit()};
        for (const QString &a : portArgs(line.ports()) + QStringList{"--address", "1", "set-interval", "9"})
            argv << a.toLocal8Bit();
        QList<QByteArray> envp;
        for (const QString &kv : cliEnvironment().toStringList()) envp << kv.toLocal8Bit();
        std::vector<char *> av, ev;
        for (QByteArray &a : argv) av.push_back(a.data());
        for (QByteArray &e : envp) ev.push_back(e.data());
        av.push_back(nullptr);
        ev.push_back(nullptr);

        int master = -1;
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ::execve(av[0], av.data(), ev.data());
            ::_exit(127);
        }
        // Everything the tool writes to its terminal, the password typed at the prompt.
        const QByteArray prompt = cli_prompt().toUtf8();
        QByteArray screen;
        bool typed = false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            // Typed once the prompt is shown and has turned the echo off (which also
            // flushes anything typed before).
            termios mode{};
            if (!typed && screen.contains(prompt) && ::tcgetattr(master, &mode) == 0 && !(mode.c_lflag & ECHO)) {
                QCOMPARE(::write(master, "1234\n", 5), ssize_t(5));
                typed = true;
            }
            pollfd fd{master, POLLIN, 0};
            if (::poll(&fd, 1, 20) <= 0) continue;
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;  // the tool and its workers closed the terminal
            screen.append(buf, int(n));
        }
        ::close(master);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, screen.constData());
        QCOMPARE(screen.count(prompt), 1);
        for (const auto &sim : line.sims) QCOMPARE(sim->sensorField(1, QStringLiteral("output_interval")), QJsonValue(9));
    }

    // Ctrl+C or SIGTERM to the tool reaches every worker: a long search on each port
    // stops, each port says so under its name, and the tool ends without waiting for
    // the searches to run out.
    void interruptionReachesEveryWorker_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void interruptionReachesEveryWorker()
    {
        QFETCH(int, sig);
        Line line;
        QVERIFY(line.start());
        QProcess p;
        p.setProcessEnvironment(cliEnvironment());
        // Nobody at 100..254: five speeds of 155 silent addresses each, minutes of probes.
        p.start(cliPath(), portArgs(line.ports()) + QStringList{"search", "--range", "100", "254"});
        QVERIFY(p.waitForStarted());
        for (const auto &sim : line.sims) QTRY_VERIFY_WITH_TIMEOUT(!sim->received().isEmpty(), 10000);
        ::kill(pid_t(p.processId()), sig);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        for (const QString &port : line.ports())
            QVERIFY2(err.contains(QStringLiteral("fls-cli: ") + port + QStringLiteral(": ") + msg_devsel_search_abort()),
                     qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestCliLines)
#include "tst_cli_lines.moc"
