// The two-sensor Logging page against the simulator, on a bus of the sensors at
// addresses 3 and 5: both answering (panels, header and data lines of "TernLOG.txt" in the
// user's data folder, or in the working folder when one is there),
// the second one absent (its panel keeps the dashes, its fields are "-"), one falling
// silent and answering again (dashes, "-" and the status line naming it, then its
// values again), and a "TernLOG.txt" that cannot be written (the message, and no polling).
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"

#include "controls/LevelBar.h"
#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/style.h"
#include "main/UMain.h"
#include "main/pages/logging_page.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

namespace {

LoggingPage *page() { return static_cast<LoggingPage *>(FMain->Page(pgTarirLog)); }
QString status() { return FMain->LbStatusBar->text(); }

QJsonObject sensor(int address, int serial, int level, int temperature, int freqF, int raw, bool stable,
                   int fullFreq, int emptyFreq)
{
    QJsonObject s = simSensor(address, 19200);
    s["serial_number"] = serial;
    s["level"] = level;
    s["temperature"] = temperature;
    s["freq_f"] = freqF;
    s["raw_freq"] = raw;
    s["stable"] = stable;
    s["calibration"] = QJsonObject{{"state", 3}, {"full_freq", fullFreq}, {"empty_freq", emptyFreq}};
    return s;
}

const QJsonObject kSensor3 = sensor(3, 1234, 2063, -5, 1500, 91000, true, 88128, 95000);
const QJsonObject kSensor5 = sensor(5, 987654321, 4095, 30, 2000, 87000, false, 86000, 96000);

// The connected sensor is the one at address 3, selected as the search would leave it
// (a broadcast search cannot tell two sensors of one speed apart).
bool connectSensor3(GuiRig &rig, const QJsonArray &sensors)
{
    if (!rig.startSim(simBus(sensors))) return false;
    rig.createForms();
    if (OpenPort(rig.sim.port(), 19200) != 0) return false;
    DUT->PortName = rig.sim.port();
    DUT->Baud = 19200;
    DUT->Address = 3;
    DUT->Connected = true;
    FMain->SensorConnected();
    return true;
}

QStringList ternLinesOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList ternLines(GuiRig &rig) { return ternLinesOf(rig.dataDir() + QStringLiteral("/TernLOG.txt")); }

bool enterLogging(GuiRig &rig, int lines)
{
    click(FMain->PageButton(pgTarirLog));
    return QTest::qWaitFor([&] { return ternLines(rig).size() >= lines && !PortBusy; }, 8000);
}

// The data fields of a line after its date and time.
QString values(const QString &line) { return line.section(QLatin1Char(';'), 2); }

// Waits for a new data line whose values are `expected`; the status is read after the
// tick that wrote it.
bool waitForValues(GuiRig &rig, const QString &expected)
{
    const int from = ternLines(rig).size();
    return QTest::qWaitFor(
        [&] {
            const QStringList lines = ternLines(rig);
            return !PortBusy && lines.size() > from && values(lines.last()) == expected;
        },
        8000);
}

const QString kValues3 = QStringLiteral("2063;1500;-5;91000;1");
const QString kValues5 = QStringLiteral("4095;2000;30;87000;0");
const QString kSilent = QStringLiteral("-;-;-;-;-");

} // namespace

class TestLoggingPage : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    void bothAnswering()
    {
        GuiRig rig;
        QVERIFY(connectSensor3(rig, {kSensor3, kSensor5}));
        QVERIFY(enterLogging(rig, 4));
        QVERIFY(PollEnabled);
        const LoggingPage::SensorPanel &a = page()->PanelA;
        const LoggingPage::SensorPanel &b = page()->PanelB;
        QCOMPARE(a.LbTLSN->text(), QStringLiteral("SN: 000001234"));
        QCOMPARE(b.LbTLSN->text(), QStringLiteral("SN: 987654321"));
        QCOMPARE(a.LbTLFullFreq->text(), QStringLiteral("Full Freq: 88128 Hz"));
        QCOMPARE(b.LbTLEptyFreq->text(), QStringLiteral("Empty Freq: 96000 Hz"));
        QCOMPARE(a.LbTLLevel->text(), QStringLiteral("Уровень (N) : 2063"));
        QCOMPARE(a.LbTLFreq->text(), QStringLiteral("Частота (F) : 1500"));
        QCOMPARE(a.LbTLTemp->text(), QStringLiteral("Температура : -5°С"));
        QCOMPARE(a.LbTLRAWFreq->text(), QStringLiteral("RAW Freq: 91000 Hz"));
        // Stable: green; not stable: red.
        QCOMPARE(a.LbTLChartPerc->text(), QStringLiteral("50%"));
        QCOMPARE(a.ChartTL->value(), 50.0);
        QCOMPARE(a.ChartTL->barColor(), Style::clLevelStable);
        QCOMPARE(FormKit::LabelColor(a.LbTLRAWFreq), Style::clLevelStableText);
        QCOMPARE(b.LbTLChartPerc->text(), QStringLiteral("100%"));
        QCOMPARE(b.ChartTL->barColor(), Style::clLevelUnstable);
        QCOMPARE(FormKit::LabelColor(b.LbTLChartPerc), Style::clLevelUnstable);

        const QStringList lines = ternLines(rig);
        QVERIFY2(QRegularExpression(QStringLiteral(
                     "^========== LOG START at\\S.* \\d\\d:\\d\\d:\\d\\d dut1\\.sn=1234 dut1\\.full\\.freq=88128 "
                     "dut1\\.empty\\.freq=95000 dut2\\.sn=987654321 dut2\\.full\\.freq=86000 "
                     "dut2\\.empty\\.freq=96000 ==========$"))
                     .match(lines.first())
                     .hasMatch(),
                 qPrintable(lines.first()));
        for (int i = 1; i < lines.size(); ++i) {
            QCOMPARE(lines[i].count(QLatin1Char(';')), 11);
            QCOMPARE(values(lines[i]), QStringLiteral("2063;1500;-5;91000;1;4095;2000;30;87000;0"));
        }

        // Leaving the page stops the log; entering it again appends a new header.
        click(FMain->PageButton(pgGeneral));
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 10000));
        const int n = ternLines(rig).size();
        QTest::qWait(2200);
        QCOMPARE(ternLines(rig).size(), n);
        QVERIFY(enterLogging(rig, n + 2));
        QVERIFY(ternLines(rig)[n].startsWith(QStringLiteral("========== LOG START at")));
    }

    // A fresh start writes TernLOG.txt to the user's data folder (bothAnswering); one
    // already in the working folder (a portable set-up) is appended to where it is.
    void ternLogOfTheWorkingFolder()
    {
        GuiRig rig;
        const QString here = rig.dir() + QStringLiteral("/TernLOG.txt");
        QFile kept(here);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("earlier run\r\n");
        kept.close();
        QVERIFY(connectSensor3(rig, {kSensor3}));
        click(FMain->PageButton(pgTarirLog));
        QVERIFY(QTest::qWaitFor([&] { return ternLinesOf(here).size() >= 3 && !PortBusy; }, 8000));
        const QStringList lines = ternLinesOf(here);
        QCOMPARE(lines.first(), QStringLiteral("earlier run"));
        QVERIFY(lines[1].startsWith(QStringLiteral("========== LOG START at")));
        QVERIFY(!QFile::exists(rig.dataDir() + QStringLiteral("/TernLOG.txt")));
    }

    void secondSilent()
    {
        GuiRig rig;
        QVERIFY(connectSensor3(rig, {kSensor3}));
        QVERIFY(enterLogging(rig, 3));
        QVERIFY(PollEnabled);
        const LoggingPage::SensorPanel &b = page()->PanelB;
        QCOMPARE(b.LbTLSN->text(), QStringLiteral("SN: ---------"));
        QCOMPARE(b.LbTLFullFreq->text(), QStringLiteral("Full Freq: ----- Hz"));
        QCOMPARE(b.LbTLLevel->text(), QStringLiteral("Уровень (N) :"));
        QCOMPARE(b.LbTLRAWFreq->text(), QStringLiteral("RAW Freq: ----- Hz"));
        QCOMPARE(b.LbTLChartPerc->text(), QStringLiteral("0%"));
        QVERIFY(!b.ChartTL->hasBar());
        QCOMPARE(status(), QStringLiteral("Датчик не ответил: ДУТ-2 (B)"));
        // Nothing it did not answer is written as a number: not in the header, not in a line.
        const QStringList lines = ternLines(rig);
        QVERIFY2(lines.first().contains(QStringLiteral(" dut2.sn=- dut2.full.freq=- dut2.empty.freq=- ")),
                 qPrintable(lines.first()));
        for (int i = 1; i < lines.size(); ++i) QCOMPARE(values(lines[i]), kValues3 + QLatin1Char(';') + kSilent);

        // A "TernLOG.txt" that cannot be written: the message, and the page is not polled.
        click(FMain->PageButton(pgGeneral));
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 10000));
        QVERIFY(QFile::remove(rig.dataDir() + QStringLiteral("/TernLOG.txt")));
        QVERIFY(QDir(rig.dataDir()).mkdir(QStringLiteral("TernLOG.txt")));
        click(FMain->PageButton(pgTarirLog));
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 10000));
        QCOMPARE(status(), QStringLiteral("Ошибка записи в файл лога"));
        QTest::qWait(1200);
        QVERIFY(!PollEnabled);
    }

    // A sensor that stops answering: its fields are "-" and its panel is back to its
    // dashes, not its last values, and the status line names it (both, when both are
    // silent). Answering again, its values are back, and the status line shows the title.
    void sensorFallsSilent()
    {
        GuiRig rig;
        QVERIFY(connectSensor3(rig, {kSensor3, kSensor5}));
        QVERIFY(enterLogging(rig, 2));
        QVERIFY(waitForValues(rig, kValues3 + QLatin1Char(';') + kValues5));
        const LoggingPage::SensorPanel &a = page()->PanelA;
        const LoggingPage::SensorPanel &b = page()->PanelB;

        QVERIFY(rig.sim.command("fault 5 * none").startsWith("ok"));
        QVERIFY(waitForValues(rig, kValues3 + QLatin1Char(';') + kSilent));
        QCOMPARE(status(), QStringLiteral("Датчик не ответил: ДУТ-2 (B)"));
        QCOMPARE(b.LbTLLevel->text(), QStringLiteral("Уровень (N) :"));
        QCOMPARE(b.LbTLFreq->text(), QStringLiteral("Частота (F) :"));
        QCOMPARE(b.LbTLTemp->text(), QStringLiteral("Температура : ----"));
        QCOMPARE(b.LbTLRAWFreq->text(), QStringLiteral("RAW Freq: ----- Hz"));
        QCOMPARE(b.LbTLChartPerc->text(), QStringLiteral("0%"));
        QCOMPARE(FormKit::LabelColor(b.LbTLRAWFreq), QColor(128, 128, 128));
        QCOMPARE(FormKit::LabelColor(b.LbTLChartPerc), QColor(128, 128, 128));
        QVERIFY(!b.ChartTL->hasBar());
        QCOMPARE(a.LbTLLevel->text(), QStringLiteral("Уровень (N) : 2063"));

        QVERIFY(rig.sim.command("fault 3 * none").startsWith("ok"));
        QVERIFY(waitForValues(rig, kSilent + QLatin1Char(';') + kSilent));
        QCOMPARE(status(), QStringLiteral("Датчик не ответил: ДУТ-1 (A), ДУТ-2 (B)"));
        QCOMPARE(a.LbTLLevel->text(), QStringLiteral("Уровень (N) :"));

        // Sensor 5 answers again, with a level of its own meanwhile.
        QVERIFY(rig.sim.command("set 5 level 30").startsWith("ok"));
        QVERIFY(rig.sim.command("clear-faults").startsWith("ok"));
        QVERIFY(waitForValues(rig, kValues3 + QStringLiteral(";30;2000;30;87000;0")));
        QCOMPARE(status(), QStringLiteral("Логирование тарировки двух ДУТ в файл"));
        QCOMPARE(b.LbTLLevel->text(), QStringLiteral("Уровень (N) : 30"));
        QCOMPARE(b.LbTLChartPerc->text(), QStringLiteral("0%"));
        QCOMPARE(FormKit::LabelColor(b.LbTLRAWFreq), Style::clLevelUnstable);
    }

    // Without a sensor only the page and the status line change; no file is touched.
    void noSensor()
    {
        GuiRig rig;
        rig.createForms();
        click(FMain->PageButton(pgTarirLog));
        QCOMPARE(FMain->NB1->currentIndex(), int(pgTarirLog));
        QCOMPARE(status(), QStringLiteral("Логирование тарировки двух ДУТ в файл"));
        QVERIFY(!QFile::exists(rig.dataDir() + QStringLiteral("/TernLOG.txt")));
    }
};

QTEST_MAIN(TestLoggingPage)
#include "tst_logging_page.moc"
