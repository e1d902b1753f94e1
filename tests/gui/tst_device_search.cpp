// "Выбор датчика" against the simulator: broadcast and range searches at the five
// speeds, the wrong range, abort, a selection clicked during a search, long port
// paths, ports that do not open or fail under the search, a selection that fails,
// double clicks, and closing the dialog without a selection.
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"

#include "controls/ActiveLabel.h"
#include "controls/BCTrackbarUpdown.h"
#include "controls/FlashProgressBar.h"
#include "controls/FlatPanel.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/style.h"
#include "dialogs/UDevSel.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

QString line(const GuiRig &rig, int n, int addr, int baud)
{
    return QStringLiteral(" %1. %2 : %3 : %4 ").arg(n).arg(rig.sim.port()).arg(addr).arg(baud);
}

void chooseRange(int first, int last)
{
    click(FDevSel->ChBoxSearchRange);
    FDevSel->BCTBStart->setValue(first);
    FDevSel->BCTBStop->setValue(last);
}

// The status line as the dialog leaves it (the main window takes it over once the
// dialog has closed).
struct StatusLine {
    QString text;
    int icon = -1;
};
StatusLine statusLine() { return {FMain->LbStatusBar->text(), FMain->StatusIcon()}; }

void choosePort(const QString &path) { FDevSel->ComboComPort->setCurrentIndex(FDevSel->ComboComPort->findText(path)); }

// A stable USB adapter name as udev makes it, here a link to the simulator's terminal.
QString makeByIdLink(const GuiRig &rig)
{
    const QString dir = rig.dir() + QStringLiteral("/serial/by-id");
    QDir().mkpath(dir);
    const QString link = dir + QStringLiteral("/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    QFile::link(rig.sim.port(), link);
    return link;
}

// Waits for a live-data read of the sensor at `address` after the first `from`
// requests (the simulator takes a request only at the sensor's speed).
bool polledAfter(const GuiRig &rig, int from, quint8 address)
{
    for (int i = 0; i < 150; ++i) {
        const QList<QByteArray> r = rig.sim.requests();
        for (int k = from; k < r.size(); ++k)
            if (quint8(r[k][1]) == address && quint8(r[k][2]) == 0x06) return true;
        QTest::qWait(20);
    }
    return false;
}

}  // namespace

class TestDeviceSearch : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(!FMain); }

    // Broadcast: five probes, one line per speed at which a sensor answered.
    // Range: every address at every speed, the results grouped by speed.
    void search_data()
    {
        QTest::addColumn<bool>("broadcast");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("probes");
        QTest::newRow("broadcast") << true << 255 << 255 << 5;
        QTest::newRow("range 0..4") << false << 0 << 4 << 25;
    }
    void search()
    {
        QFETCH(bool, broadcast);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, probes);
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QStringList lines, statusDuring;
        int maximum = -1, value = -1;
        bool barShown = false, barHiddenAfter = false;
        QString captionAfter;
        StatusLine status;
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            if (!broadcast) chooseRange(first, last);
            QCOMPARE(FDevSel->ChBoxSearchBroadCast->checked(), broadcast);
            QCOMPARE(FDevSel->ChBoxSearchRange->checked(), !broadcast);
            QTimer probe;
            connect(&probe, &QTimer::timeout, FDevSel, [&] {
                barShown = barShown || FMain->BGRAFlashProgressBar1->isVisible();
                statusDuring << FMain->LbStatusBar->text();
            });
            probe.start(10);
            click(FDevSel->MBtnSearch);
            probe.stop();
            lines = visibleResultLines();
            maximum = FMain->BGRAFlashProgressBar1->maximum();
            value = FMain->BGRAFlashProgressBar1->value();
            barHiddenAfter = !FMain->BGRAFlashProgressBar1->isVisible();
            captionAfter = FDevSel->MBtnSearch->caption();
            status = statusLine();
            FDevSel->reject();
        });
        QCOMPARE(lines, (QStringList{line(rig, 1, 1, 19200), line(rig, 2, 3, 57600)}));
        QCOMPARE(maximum, probes);
        QCOMPARE(value, probes);
        QVERIFY(barShown);
        QVERIFY(barHiddenAfter);
        QVERIFY(statusDuring.contains(QStringLiteral("Поиск датчиков...")));
        QCOMPARE(status.text, QStringLiteral("Поиск датчиков завершен"));
        QCOMPARE(captionAfter, QStringLiteral("Поиск"));
        // Every probe is a settings read, to the probed address.
        const QList<QByteArray> r = rig.sim.requests();
        QCOMPARE(r.size(), 2);  // the simulator takes only what arrives at a sensor's speed
        for (const QByteArray &f : r) QCOMPARE(quint8(f[2]), quint8(0x93));
    }

    // First address above the last: both fields light red, the message, nothing sent;
    // changing a field clears the mark.
    void wrongRange()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QColor startBg, stopBg, afterEdit;
        QString caption;
        bool linesHidden = false;
        StatusLine status;
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            chooseRange(6, 5);
            click(FDevSel->MBtnSearch);
            startBg = FDevSel->BCTBStart->backgroundColor();
            stopBg = FDevSel->BCTBStop->backgroundColor();
            caption = FDevSel->MBtnSearch->caption();
            linesHidden = visibleResultLines().isEmpty();
            status = statusLine();
            FDevSel->BCTBStop->setValue(7);
            afterEdit = FDevSel->BCTBStart->backgroundColor();
            FDevSel->reject();
        });
        QCOMPARE(startBg, Style::clErrorMark);
        QCOMPARE(stopBg, Style::clErrorMark);
        QCOMPARE(afterEdit, Style::clWindow);
        QCOMPARE(caption, QStringLiteral("Поиск"));
        QVERIFY(linesHidden);
        QCOMPARE(status.text, QStringLiteral("Указан неверный диапазон адресов"));
        QCOMPARE(status.icon, 3);
        QCOMPARE(rig.sim.requests().size(), 0);
    }

    // "Прервать" stops the search after the probe in progress; lines found stay.
    void abort()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QStringList lines;
        int value = -1, maximum = -1;
        StatusLine status;
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            chooseRange(0, 10);
            QTimer aborter;
            connect(&aborter, &QTimer::timeout, FDevSel, [&] {
                if (FDevSel->PRes[0]->isVisible() && FDevSel->Searching()) {
                    aborter.stop();
                    QCOMPARE(FDevSel->MBtnSearch->caption(), QStringLiteral("Прервать"));
                    click(FDevSel->MBtnSearch);
                }
            });
            aborter.start(10);
            click(FDevSel->MBtnSearch);
            lines = visibleResultLines();
            value = FMain->BGRAFlashProgressBar1->value();
            maximum = FMain->BGRAFlashProgressBar1->maximum();
            status = statusLine();
            FDevSel->reject();
        });
        QCOMPARE(lines, QStringList{line(rig, 1, 1, 19200)});
        QCOMPARE(maximum, 55);
        // 11 probes at 9600, then 19200 from address 0: the sensor at 1, one or two more.
        QVERIFY2(value >= 13 && value <= 15, qPrintable(QString::number(value)));
        QCOMPARE(status.text, QStringLiteral("Поиск датчиков: прервано"));
        QVERIFY(!DUT->Connected);
    }

    // A click on a result line during a search stops the search; the selection runs
    // once it has ended: the port is reopened at that sensor's speed, it answers, the
    // dialog closes and the General page loads and polls it.
    void selectDuringSearch()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        bool clickedWhileSearching = false;
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            chooseRange(0, 10);
            QTimer picker;
            connect(&picker, &QTimer::timeout, FDevSel, [&] {
                if (FDevSel->PRes[0]->isVisible() && FDevSel->Searching()) {
                    picker.stop();
                    clickedWhileSearching = true;
                    click(FDevSel->PRes[0]);
                    QVERIFY(FDevSel->isVisible());  // not selected inside the search
                }
            });
            picker.start(10);
            click(FDevSel->MBtnSearch);
        });
        QVERIFY(clickedWhileSearching);
        QVERIFY(!FDevSel->isVisible());
        QVERIFY(DUT->Connected);
        QCOMPARE(DUT->Address, quint8(1));
        QCOMPARE(DUT->Baud, 19200);
        QCOMPARE(DUT->PortName, rig.sim.port());
        QCOMPARE(FMain->General()->LbDUTAddrCur->text(), QStringLiteral("Текущий адрес: 1"));
        QCOMPARE(FMain->General()->LbSerNum->text(), QStringLiteral("S/n: 000001234"));
        QVERIFY(PollEnabled);
        QCOMPARE(FMain->NB1->currentIndex(), int(pgGeneral));
    }

    // A sensor at 115200 on a long /dev/serial/by-id/ name given to the program: the
    // box preselects it; the result line keeps the address and the speed whole, the
    // path shortened in its middle, and has the full line as its tooltip. The
    // selection takes the port the line was found on, though the box shows another by
    // then, and Form.ini remembers it for the next start.
    void longPortPath()
    {
        GuiRig rig;
        QVERIFY(rig.startSim(simBus(QJsonArray{simSensor(7, 115200)})));
        const QString link = makeByIdLink(rig);
        AddExtraComPort(link);
        rig.createForms();
        FDevSel->SetPreferredPort(link);
        QString boxPort, boxTip, text, tip;
        int textWidth = 0, lineWidth = 0;
        rig.withDeviceDialog([&] {
            boxPort = FDevSel->SelectedPort();
            boxTip = FDevSel->ComboComPort->toolTip();
            click(FDevSel->MBtnSearch);
            text = FDevSel->PRes[0]->text();
            tip = FDevSel->PRes[0]->toolTip();
            textWidth = QFontMetrics(FDevSel->PRes[0]->font()).horizontalAdvance(text);
            lineWidth = FDevSel->PRes[0]->width();
            choosePort(rig.sim.port());
            click(FDevSel->PRes[0]);
        });
        QCOMPARE(boxPort, link);
        QVERIFY2(boxTip.contains(link) && boxTip.contains(rig.sim.pty()), qPrintable(boxTip));
        QVERIFY2(text.startsWith(QStringLiteral(" 1. /")) && text.endsWith(QStringLiteral(" : 7 : 115200 "))
                     && text.contains(QChar(0x2026)),
                 qPrintable(text));
        QVERIFY2(textWidth <= lineWidth, qPrintable(QStringLiteral("%1 > %2").arg(textWidth).arg(lineWidth)));
        QCOMPARE(tip, QStringLiteral("1. ") + link + QStringLiteral(" : 7 : 115200"));
        QVERIFY(DUT->Connected);
        QCOMPARE(DUT->PortName, link);
        QCOMPARE(DUT->Baud, 115200);
        QCOMPARE(DUT->Address, quint8(7));
        QCOMPARE(QSettings(rig.dir() + "/Form.ini", QSettings::IniFormat).value("MainForm/LastPort").toString(), link);

        rig.destroyForms();
        rig.createForms();
        rig.withDeviceDialog([&] {
            boxPort = FDevSel->SelectedPort();
            FDevSel->reject();
        });
        QVERIFY(FDevSel->ComboComPort->findText(link) > 0);  // not merely the first entry
        QCOMPARE(boxPort, link);
    }

    // A port that does not open says why: a device that is not there, a port another
    // program holds (Qt's lock file names it; the simulator keeps one for its terminal
    // under the terminal's own name, programs open its link). Nothing is sent, no line
    // appears.
    void portRefused_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("missing device") << false;
        QTest::newRow("held by another program") << true;
    }
    void portRefused()
    {
        QFETCH(bool, held);
        GuiRig rig;
        QVERIFY(rig.startSim());
        const QString port = held ? rig.sim.pty() : rig.dir() + QStringLiteral("/ttyUSB9");
        AddExtraComPort(port);
        rig.createForms();
        QStringList lines;
        StatusLine status;
        rig.withDeviceDialog([&] {
            choosePort(port);
            click(FDevSel->MBtnSearch);
            lines = visibleResultLines();
            status = statusLine();
            FDevSel->reject();
        });
        const QString expected = held ? QStringLiteral("Порт занят: %1 (программа fls-sim, PID %2)")
                                            .arg(port)
                                            .arg(rig.sim.pid())
                                      : QStringLiteral("Порт не найден: ") + port;
        QCOMPARE(status.text, expected);
        QCOMPARE(status.icon, 3);
        QVERIFY(lines.isEmpty());
        QCOMPARE(rig.sim.received().size(), 0);
        QVERIFY(!PortOpen);
    }

    // The port fails under a running search (the adapter is pulled out): the search
    // ends with the port's error, not with "Датчики не найдены".
    void portLostDuringSearch()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QStringList lines;
        StatusLine status;
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            chooseRange(10, 40);
            QTimer::singleShot(300, FDevSel, [&] { rig.sim.stop(); });
            click(FDevSel->MBtnSearch);
            lines = visibleResultLines();
            status = statusLine();
            FDevSel->reject();
        });
        QCOMPARE(status.text,
                 QStringLiteral("Связь с портом %1 потеряна во время поиска").arg(rig.sim.port()));
        QVERIFY(lines.isEmpty());
    }

    // A selection that fails says so on the status line and leaves the dialog open for
    // another try: the port has gone since the search, or the sensor no longer answers.
    void selectionFails_data()
    {
        QTest::addColumn<bool>("portGone");
        QTest::newRow("port gone") << true;
        QTest::newRow("no answer") << false;
    }
    void selectionFails()
    {
        QFETCH(bool, portGone);
        GuiRig rig;
        QVERIFY(rig.startSim(simBus(QJsonArray{simSensor(7, 115200)})));
        const QString link = makeByIdLink(rig);
        AddExtraComPort(link);
        rig.createForms();
        bool openAfter = false;
        StatusLine status;
        rig.withDeviceDialog([&] {
            choosePort(link);
            click(FDevSel->MBtnSearch);
            if (portGone)
                QFile::remove(link);
            else
                QVERIFY(rig.sim.command("fault 7 read_settings none 0").startsWith("ok"));
            click(FDevSel->PRes[0]);
            openAfter = FDevSel->isVisible();
            status = statusLine();
            FDevSel->reject();
        });
        QVERIFY(openAfter);
        QVERIFY(!DUT->Connected);
        QCOMPARE(status.text,
                 portGone ? QStringLiteral("Порт не найден: ") + link
                          : QStringLiteral("Датчик 7 не отвечает на порту %1 (115200 бод)").arg(link));
        QCOMPARE(status.icon, 3);
    }

    // A double click on "Поиск" is one search, not a search and its abort; a double
    // click on a result line is one selection: the port opens once.
    void doubleClicks()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        int opened = 0;
        connect(&TRS232::Instance(), &TRS232::LogLine, FMain, [&](const QString &l) {
            if (l.endsWith(QStringLiteral(" - успех!")) && l.contains(QStringLiteral("Подключение к "))) ++opened;
        });
        QStringList lines;
        QString status;
        int openedBeforeSelection = 0;
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            QTimer::singleShot(60, FDevSel, [] { click(FDevSel->MBtnSearch); });
            click(FDevSel->MBtnSearch);
            lines = visibleResultLines();
            status = FMain->LbStatusBar->text();
            openedBeforeSelection = opened;
            QTimer::singleShot(30, FDevSel, [] { click(FDevSel->PRes[kLineSensor1]); });
            click(FDevSel->PRes[kLineSensor1]);
        });
        QCOMPARE(lines, (QStringList{line(rig, 1, 1, 19200), line(rig, 2, 3, 57600)}));
        QCOMPARE(status, QStringLiteral("Поиск датчиков завершен"));
        QCOMPARE(openedBeforeSelection, 1);
        QCOMPARE(opened, 2);
        QVERIFY(DUT->Connected);
        QCOMPARE(DUT->Address, quint8(1));
    }

    // Closed without a selection (Esc, or the close image), the dialog leaves the sensor
    // connected before as it was, its port reopened at its speed if a search took it,
    // and the General page polls it again; with none connected before, the port is
    // closed. A click on "Датчики не найдены" connects nothing.
    void closeKeepsPreviousSensor_data()
    {
        QTest::addColumn<bool>("connectedBefore");
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc after a search") << true << true << true;
        QTest::newRow("close image, only looked") << true << false << false;
        QTest::newRow("none connected before") << false << true << true;
    }
    void closeKeepsPreviousSensor()
    {
        QFETCH(bool, connectedBefore);
        QFETCH(bool, search);
        QFETCH(bool, escape);
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        if (connectedBefore) {
            QVERIFY(rig.connectLine(kLineSensor3));
            QCOMPARE(DUT->Baud, 57600);
        }
        QStringList lines;
        bool openAfterClick = false;
        int mark = 0;
        rig.withDeviceDialog([&] {
            if (search) {
                rig.pickSimPort();
                chooseRange(20, 21);
                click(FDevSel->MBtnSearch);
                lines = visibleResultLines();
                click(FDevSel->PRes[0]);
                openAfterClick = FDevSel->isVisible();
            }
            mark = rig.sim.requests().size();
            if (escape)
                QTest::keyClick(FDevSel, Qt::Key_Escape);
            else
                QTest::mousePress(FDevSel->ImgFClose, Qt::LeftButton);
        });
        if (search) {
            QCOMPARE(lines, QStringList{QStringLiteral("Датчики не найдены")});
            QVERIFY(openAfterClick);
        }
        QVERIFY(!FDevSel->isVisible());
        QCOMPARE(DUT->Connected, connectedBefore);
        QCOMPARE(PortOpen, connectedBefore);
        if (!connectedBefore) return;
        QCOMPARE(DUT->Address, quint8(3));
        QCOMPARE(DUT->Baud, 57600);
        QCOMPARE(DUT->PortName, rig.sim.port());
        QVERIFY(polledAfter(rig, mark, 3));
        QVERIFY(PollEnabled);
    }

    // The dialog searched another port and was closed: the port of the sensor
    // connected before is opened again only when it is known as the same device (a
    // link the user gave); a bare terminal number may be another program's terminal by
    // then, so it stays closed, nothing is sent to it, and nothing shows as connected.
    void closeReopensOnlyAnIdentity_data()
    {
        QTest::addColumn<bool>("bare");
        QTest::newRow("link") << false;
        QTest::newRow("bare terminal") << true;
    }
    void closeReopensOnlyAnIdentity()
    {
        QFETCH(bool, bare);
        GuiRig rig;
        QVERIFY(rig.startSim(defaultBus(), bare));
        const QString elsewhere = rig.dir() + QStringLiteral("/ttyGONE");
        AddExtraComPort(elsewhere);
        rig.createForms();
        const QString path = rig.sim.port();
        QVERIFY(path.startsWith(QStringLiteral("/dev/pts/")) == bare);
        QVERIFY(rig.connectLine(kLineSensor1));
        QVERIFY(DUT->Connected);
        QCOMPARE(DUT->PortName, path);

        int mark = 0;
        rig.withDeviceDialog([&] {
            FDevSel->ComboComPort->setCurrentIndex(FDevSel->ComboComPort->findText(elsewhere));
            click(FDevSel->MBtnSearch);  // the port is not there: the search ends at once
            mark = rig.sim.requests().size();
            QTest::keyClick(FDevSel, Qt::Key_Escape);
        });
        QVERIFY(!FDevSel->isVisible());
        if (!bare) {
            QVERIFY(DUT->Connected);
            QCOMPARE(DUT->PortName, path);
            QVERIFY(polledAfter(rig, mark, 1));
            return;
        }
        QVERIFY(!DUT->Connected);
        QVERIFY(!PortOpen);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Датчик не подключен"));
        QTest::qWait(1500);
        QCOMPARE(rig.sim.requests().size(), mark);
    }
};

QTEST_MAIN(TestDeviceSearch)
#include "tst_device_search.moc"
