// The serial link over a real pseudo-terminal: opening, closing, calls on a closed
// port, a receive that gets nothing, and a late answer.
#include "sim_fixture.h"

#include "URS232.h"
#include "uresstr.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The texts of the debug-log lines written while it lives, without their time stamps.
class LogCapture {
public:
    LogCapture()
    {
        c_ = QObject::connect(&TRS232::Instance(), &TRS232::LogLine, [this](const QString &l) { lines_ << l; });
    }
    ~LogCapture() { QObject::disconnect(c_); }
    QStringList texts() const
    {
        static const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d (.*)$"));
        QStringList t;
        for (const QString &l : lines_) {
            const auto m = stamped.match(l);
            t << (m.hasMatch() ? m.captured(1) : QStringLiteral("<no time stamp> ") + l);
        }
        return t;
    }

private:
    QStringList lines_;
    QMetaObject::Connection c_;
};

const QString kMissing = QStringLiteral("/nonexistent/fls-tty");

}  // namespace

class TestSerialLink : public QObject {
    Q_OBJECT

private slots:
    // Each exchange's own outcome: the retries are shown where they are the subject.
    void initTestCase() { SetReadRetriesSetting(0); }

    void cleanup()
    {
        if (PortOpen) ClosePort();
    }

    void openMissingPathFails()
    {
        LogCapture log;
        QCOMPARE(OpenPort(kMissing, 19200), quint8(255));
        QVERIFY(!PortOpen);
        const QStringList t = log.texts();
        QVERIFY2(t.contains(QStringLiteral("1 Ошибка инициализация порта ввода/вывода ") + kMissing),
                 qPrintable(t.join('\n')));
    }

    void openWhenOpenLeavesThePortAsItIs()
    {
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        SensorLink link(sim.port(), 19200, 1);
        QVERIFY(link.opened());

        LogCapture log;
        QCOMPARE(OpenPort(kMissing, 9600), quint8(0));
        QVERIFY(PortOpen);
        QVERIFY2(log.texts().isEmpty(), qPrintable(log.texts().join('\n')));
        // The simulator answers only at its own speed: still the same port at 19200.
        QVERIFY(link.dut.ReadSettings());
    }

    void callsOnAClosedPortFailAtOnce_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("line");
        QTest::newRow("send") << 0 << QStringLiteral("rs232send: ошибка, порт не открыт.");
        QTest::newRow("config") << 1 << QStringLiteral("rs232conf: ошибка, порт не открыт.");
        QTest::newRow("receive") << 2 << QStringLiteral("rs232rd: ошибка, порт не открыт.");
    }

    void callsOnAClosedPortFailAtOnce()
    {
        QFETCH(int, call);
        QFETCH(QString, line);
        QVERIFY(!PortOpen);
        LogCapture log;
        quint8 buf[256] = {0x31, 0x01, 0x06, 0x6C};
        switch (call) {
        case 0: QVERIFY(SendBytes(buf, 4) != 0); break;
        case 1: QCOMPARE(ConfigPort(19200), quint8(255)); break;
        default: QCOMPARE(ReceiveBytes(buf, 100), qint16(-1)); break;
        }
        QCOMPARE(log.texts(), QStringList{line});
        QVERIFY(!PortBusy);
    }

    void closeWithoutAPortOnlyLogs()
    {
        QVERIFY(!PortOpen);
        LogCapture log;
        ClosePort();
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Ошибка close232(). Поток не существует.")});
        QVERIFY(!PortOpen);
    }

    void receiveWithoutAnswer()
    {
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        SensorLink link(sim.port(), 19200, 1);
        QVERIFY(link.opened());

        QSignalSpy rx(&TRS232::Instance(), &TRS232::RxActivity);
        LogCapture log;
        quint8 buf[256];
        QCOMPARE(ReceiveBytes(buf, 100), qint16(0));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Ответа не дождались")});
        QCOMPARE(rx.count(), 0);
        // An answer does light the lamp.
        QVERIFY(link.dut.ReadSettings());
        QCOMPARE(rx.count(), 1);
    }

    // A late answer waiting on the line when the next request goes out cannot be its
    // answer: it is dropped and counted, and the next exchange is clean.
    void lateAnswerIsDroppedBeforeTheNextRequest()
    {
        QJsonObject sensor = simSensor(1, 19200);
        sensor.insert(QStringLiteral("serial_number"), 210000123);
        sensor.insert(QStringLiteral("avg_delta"), 1000);
        SimProcess sim(simBus({sensor}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        SensorLink link(sim.port(), 19200, 1);
        QVERIFY(link.opened());
        QCOMPARE(sim.command(QStringLiteral("fault 1 read_serial_number late 1 delay=300")), QStringLiteral("ok"));

        link.dut.SerialNumber = 777;
        QVERIFY(!link.dut.ReadSerialNumber());
        QCOMPARE(link.errors(), QStringList({msg_dutcmd_data_err()}));
        QCOMPARE(link.dut.SerialNumber, 777u);
        // The late answer is on the line before the next request goes out.
        QVERIFY(sim.waitForAnswers(1));
        QTest::qWait(30);

        QVERIFY2(link.dut.ReadAvgDelta(), qPrintable(link.errors().join('\n')));
        QCOMPARE(link.dut.AvgDelta, quint16(1000));
        QCOMPARE(link.dut.link().LastStale(), 8);
        QVERIFY(link.dut.ReadSerialNumber());
        QCOMPARE(link.dut.link().LastStale(), 0);
        QCOMPARE(link.dut.SerialNumber, 210000123u);
        QVERIFY(link.errors().isEmpty());
    }

    // The simulator holds its terminal's own name as a port in use: a program that
    // opens the terminal by its number (a window still reopening a vanished port whose
    // number this terminal got) is refused before a byte is sent, and learns who holds
    // it; the link, another name of the same terminal, opens.
    void terminalByItsNumberIsRefusedLinkOpens()
    {
        SimProcess sim(simBus({simSensor(1, 19200)}));
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QCOMPARE(OpenPort(sim.pty(), 19200), quint8(255));
        QVERIFY(!PortOpen);
        const TPortOpenFailure why = LastOpenError();
        QCOMPARE(why.Kind, PortOpenError::Busy);
        QCOMPARE(why.Pid, sim.pid());
        QCOMPARE(why.Program, QStringLiteral("fls-sim"));

        SensorLink link(sim.port(), 19200, 1);
        QVERIFY(link.opened());
        QVERIFY(link.dut.ReadSettings());
        QCOMPARE(sim.received().size(), 1);
    }

    // One terminal under two names: the second program to open it is refused whichever
    // name each takes, root too (whom the kernel's exclusive mode lets through), and
    // learns who holds it. A terminal of its own (no simulator lock) behind a link of
    // the test's, so that only the names differ.
    void terminalHeldUnderAnotherNameIsRefused_data()
    {
        QTest::addColumn<bool>("firstByLink");
        QTest::newRow("link, then the terminal's number") << true;
        QTest::newRow("the terminal's number, then the link") << false;
    }
    void terminalHeldUnderAnotherNameIsRefused()
    {
        QFETCH(bool, firstByLink);
        SimProcess sim(simBus({simSensor(1, 19200)}));
        sim.setLink(QString());
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("sensor"));
        QVERIFY(QFile::link(sim.pty(), link));
        const QString first = firstByLink ? link : sim.pty();
        const QString second = firstByLink ? sim.pty() : link;

        SensorLink held(first, 19200, 1);
        QVERIFY(held.opened());
        TRS232 other;
        QCOMPARE(other.OpenPort(second, 19200), quint8(255));
        QVERIFY(!other.IsOpen());
        const TPortOpenFailure why = other.LastOpenError();
        QCOMPARE(why.Kind, PortOpenError::Busy);
        QCOMPARE(why.Pid, QCoreApplication::applicationPid());

        // Another program, by the other name: refused with the holder named, nothing sent.
        const CliRun cli = runCli({QStringLiteral("--port"), second, QStringLiteral("--baud"), QStringLiteral("19200"),
                                   QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("serial")});
        QVERIFY2(cli.exitCode != 0, qPrintable(cli.out));
        QVERIFY2(cli.err.contains(QStringLiteral("Порт занят: %1").arg(second))
                     && cli.err.contains(QStringLiteral("PID %1").arg(QCoreApplication::applicationPid())),
                 qPrintable(cli.err));
        QVERIFY(held.dut.ReadSettings());
        QCOMPARE(sim.received().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_serial_link.moc"
