// "Выбор датчика" against the simulator: broadcast and range searches at the five
// speeds, the wrong range, abort, a selection clicked during a search, and closing.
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
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

QString line(const GuiRig &rig, int n, int addr, int baud)
{
    return QStringLiteral(" %1. %2 : %3 : %4 ").arg(n).arg(rig.sim.pty()).arg(addr).arg(baud);
}

void chooseRange(int first, int last)
{
    click(FDevSel->ChBoxSearchRange);
    FDevSel->BCTBStart->setValue(first);
    FDevSel->BCTBStop->setValue(last);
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
            FDevSel->reject();
        });
        QCOMPARE(lines, (QStringList{line(rig, 1, 1, 19200), line(rig, 2, 3, 57600)}));
        QCOMPARE(maximum, probes);
        QCOMPARE(value, probes);
        QVERIFY(barShown);
        QVERIFY(barHiddenAfter);
        QVERIFY(statusDuring.contains(QStringLiteral("Поиск датчиков...")));
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Поиск датчиков завершен"));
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
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            chooseRange(6, 5);
            click(FDevSel->MBtnSearch);
            startBg = FDevSel->BCTBStart->backgroundColor();
            stopBg = FDevSel->BCTBStop->backgroundColor();
            caption = FDevSel->MBtnSearch->caption();
            linesHidden = visibleResultLines().isEmpty();
            FDevSel->BCTBStop->setValue(7);
            afterEdit = FDevSel->BCTBStart->backgroundColor();
            FDevSel->reject();
        });
        QCOMPARE(startBg, Style::clErrorMark);
        QCOMPARE(stopBg, Style::clErrorMark);
        QCOMPARE(afterEdit, Style::clWindow);
        QCOMPARE(caption, QStringLiteral("Поиск"));
        QVERIFY(linesHidden);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Указан неверный диапазон адресов"));
        QCOMPARE(FMain->StatusIcon(), 3);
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
            FDevSel->reject();
        });
        QCOMPARE(lines, QStringList{line(rig, 1, 1, 19200)});
        QCOMPARE(maximum, 55);
        // 11 probes at 9600, then 19200 from address 0: the sensor at 1, one or two more.
        QVERIFY2(value >= 13 && value <= 15, qPrintable(QString::number(value)));
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Поиск датчиков: прервано"));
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
        QCOMPARE(DUT->PortName, rig.sim.pty());
        QCOMPARE(FMain->General()->LbDUTAddrCur->text(), QStringLiteral("Текущий адрес: 1"));
        QCOMPARE(FMain->General()->LbSerNum->text(), QStringLiteral("S/n: 000001234"));
        QVERIFY(PollEnabled);
        QCOMPARE(FMain->NB1->currentIndex(), int(pgGeneral));
    }

    // Closing the dialog with its close image leaves no sensor connected, even after a
    // connection, and the polling stops; a click on "Датчики не найдены" connects nothing.
    void closeAndNothingFound()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor3));
        QCOMPARE(DUT->Baud, 57600);
        QCOMPARE(FMain->General()->ComboComPortSpeed->currentText(), QStringLiteral("57600"));

        rig.withDeviceDialog([&] { QTest::mousePress(FDevSel->ImgFClose, Qt::LeftButton); });
        QVERIFY(!DUT->Connected);
        const int sent = rig.sim.requests().size();
        QTest::qWait(1300);
        QCOMPARE(rig.sim.requests().size(), sent);

        QStringList lines;
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            chooseRange(20, 21);
            click(FDevSel->MBtnSearch);
            lines = visibleResultLines();
            click(FDevSel->PRes[0]);
            QVERIFY(FDevSel->isVisible());
            FDevSel->reject();
        });
        QCOMPARE(lines, QStringList{QStringLiteral("Датчики не найдены")});
        QVERIFY(!DUT->Connected);
    }
};

QTEST_MAIN(TestDeviceSearch)
#include "tst_device_search.moc"
