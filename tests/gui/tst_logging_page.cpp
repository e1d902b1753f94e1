// The two-sensor Logging page against the simulator, on a bus of the sensors at
// addresses 3 and 5: both answering (panels, header and data lines of "TernLOG.txt"),
// the second one silent (its panel keeps the dashes, its fields stay 0), and a
// "TernLOG.txt" that cannot be written (the message, and no polling).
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

QStringList ternLines(GuiRig &rig)
{
    QFile f(rig.dir() + QStringLiteral("/TernLOG.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool enterLogging(GuiRig &rig, int lines)
{
    click(FMain->PageButton(pgTarirLog));
    return QTest::qWaitFor([&] { return ternLines(rig).size() >= lines && !PortBusy; }, 8000);
}

// The data fields of a line after its date and time.
QString values(const QString &line) { return line.section(QLatin1Char(';'), 2); }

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
        QCOMPARE(b.LbTLChartPerc->text(), QStringLiteral("0 %"));
        QVERIFY(!b.ChartTL->hasBar());
        const QStringList lines = ternLines(rig);
        QVERIFY2(lines.first().contains(QStringLiteral(" dut2.sn=0 ")), qPrintable(lines.first()));
        for (int i = 1; i < lines.size(); ++i)
            QCOMPARE(values(lines[i]), QStringLiteral("2063;1500;-5;91000;1;0;0;0;0;0"));

        // A "TernLOG.txt" that cannot be written: the message, and the page is not polled.
        click(FMain->PageButton(pgGeneral));
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 10000));
        QVERIFY(QFile::remove(rig.dir() + QStringLiteral("/TernLOG.txt")));
        QVERIFY(QDir(rig.dir()).mkdir(QStringLiteral("TernLOG.txt")));
        click(FMain->PageButton(pgTarirLog));
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 10000));
        QCOMPARE(status(), QStringLiteral("Ошибка записи в файл лога"));
        QTest::qWait(1200);
        QVERIFY(!PollEnabled);
    }

    // Without a sensor only the page and the status line change; no file is touched.
    void noSensor()
    {
        GuiRig rig;
        rig.createForms();
        click(FMain->PageButton(pgTarirLog));
        QCOMPARE(FMain->NB1->currentIndex(), int(pgTarirLog));
        QCOMPARE(status(), QStringLiteral("Логирование тарировки двух ДУТ в файл"));
        QVERIFY(!QFile::exists(rig.dir() + QStringLiteral("/TernLOG.txt")));
    }
};

QTEST_MAIN(TestLoggingPage)
#include "tst_logging_page.moc"
