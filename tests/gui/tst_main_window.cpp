// The main window against the simulator: start and Form.ini, polling and the level
// display, the General page's writes, deferred clicks, the status-line countdown and
// the bootloader notice.
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "form_ini.h"
#include "level_percent.h"

#include "controls/ActiveLabel.h"
#include "controls/BCTrackbarUpdown.h"
#include "controls/FlashProgressBar.h"
#include "controls/Lamp.h"
#include "controls/LevelBar.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UDevSel.h"
#include "dialogs/ULogs.h"
#include "dialogs/UMyMsgDlg.h"
#include "language.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

const QString kGeneralTitle = QStringLiteral("Информация и основные настройки датчика");

QColor fontColor(const QLabel *l) { return l->palette().color(QPalette::WindowText); }

// Waits until the next exchange-timer tick has polled (both reads of a tick done).
bool waitForPoll(SimProcess &sim, int timeoutMs = 10000)
{
    const int before = sim.requests().size();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QTest::qWait(20);
        const QList<QByteArray> r = sim.requests();
        if (r.size() > before && quint8(r.last()[2]) == 0x6E && !PortBusy) return true;
    }
    return false;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    // First start without Form.ini: centred at 920 x 590 on the General page; closing
    // writes "Settings" = "2" and the geometry, which the next start restores.
    void firstStartThenRestore()
    {
        GuiRig rig;
        QVERIFY(!QFile::exists(rig.dir() + "/Form.ini"));
        rig.createForms();
        const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(FMain->size(), QSize(920, 590));
        QRect centred(0, 0, 920, 590);
        centred.moveCenter(desk.center());
        QCOMPARE(FMain->geometry(), centred);
        QCOMPARE(FMain->NB1->currentIndex(), int(pgGeneral));
        QCOMPARE(FMain->LbStatusBar->text(), kGeneralTitle);
        QCOMPARE(FMain->StatusIcon(), 4);
        QCOMPARE(FMain->PageButton(pgGeneral)->color(), Style::clBtnSelected);
        QCOMPARE(FMain->General()->EdDUTPwd->echoMode(), QLineEdit::Password);

        const QRect moved(37, 41, 1003, 707);
        FMain->setGeometry(moved);
        FMain->close();
        rig.destroyForms();
        QSettings ini(rig.dir() + "/Form.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("MainForm/Settings").toString(), QStringLiteral("2"));
        QCOMPARE(ini.value("MainForm/Width").toInt(), 1003);

        rig.createForms();
        QCOMPARE(FMain->geometry(), moved);

        // A place no screen shows any more (a monitor was removed): the window comes
        // back onto the primary screen, where its title bar can be grabbed.
        FMain->move(-5000, 9000);
        FMain->close();
        rig.destroyForms();
        rig.createForms();
        // (The test screen, 800 wide, is narrower than the smallest window: the title bar
        // is what must be on it.)
        const QRect titleBar(FMain->x(), FMain->y(), qMin(FMain->width(), desk.width()), 40);
        QVERIFY2(desk.contains(titleBar), qPrintable(QStringLiteral("%1,%2").arg(FMain->x()).arg(FMain->y())));
    }

    // Form.ini where the system keeps settings: a fresh start with none in the working
    // folder writes it to the configuration folder ($XDG_CONFIG_HOME/fls-configurator)
    // and the language chosen comes back at the next start; a Form.ini already in the
    // working folder is used where it is (a portable set-up), the other left alone.
    void formIniInTheConfigurationFolder()
    {
        GuiRig rig;
        FormIni::SetFile(QString());  // the program's own rule, not the rig's file
        const auto restore = qScopeGuard([] { TLanguage::Apply(QStringLiteral("RU")); });
        const QString config = rig.configDir() + "/Form.ini", here = rig.dir() + "/Form.ini";
        const auto lang = [](const QString &file) {
            return QSettings(file, QSettings::IniFormat).value("MainForm/Lang").toString();
        };

        rig.createForms();
        QCOMPARE(FMain->LbStatusBar->text(), kGeneralTitle);  // nothing to complain of
        click(FMain->LbChangeLang);
        FMain->close();
        rig.destroyForms();
        QVERIFY(!QFile::exists(here));
        QCOMPARE(lang(config), QStringLiteral("EN"));
        QCOMPARE(QSettings(config, QSettings::IniFormat).value("MainForm/Settings").toString(), QStringLiteral("2"));
        rig.createForms();
        QCOMPARE(FMain->LbChangeLang->text(), QStringLiteral("RU"));  // started in English
        rig.destroyForms();
        TLanguage::Apply(QStringLiteral("RU"));

        const auto bytes = [](const QString &file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray configBefore = bytes(config);
        QVERIFY(!configBefore.isEmpty());
        QSettings(here, QSettings::IniFormat).setValue("MainForm/Settings", "2");
        rig.createForms();
        QCOMPARE(FMain->LbChangeLang->text(), QStringLiteral("EN"));  // Russian: this file has no Lang
        click(FMain->LbChangeLang);
        rig.destroyForms();
        QCOMPARE(lang(here), QStringLiteral("EN"));
        QCOMPARE(bytes(config), configBefore);
    }

    // A Form.ini that cannot be written is said once on the status line at start, with
    // its path and the system's reason (a folder in its way here: root is refused too).
    void unwritableFormIniIsSaid()
    {
        GuiRig rig;
        const QString blocker = rig.dir() + "/settings";
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString file = blocker + "/Form.ini";
        FormIni::SetFile(file);
        rig.createForms();
        QCoreApplication::processEvents();
        const QString expected = QStringLiteral("Настройки окна не сохранятся: нельзя записать %1 (%2)")
                                     .arg(file, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        QCOMPARE(FMain->LbStatusBar->text(), expected);
        QCOMPARE(FMain->StatusIcon(), int(Pictures::StatusError));
        int said = 0;
        for (const auto &e : FMain->StatusHistory()) said += e.text == expected;
        QCOMPARE(said, 1);
        rig.destroyForms();
    }

    // The serial devices' group: a user not in it is told once, over the shown window,
    // with the command that fixes it and in the language the window starts in. A start
    // with nothing to tell leaves Form.ini unmarked, so the notice still comes at the
    // first start that needs it, and never after that.
    void serialGroupNotice_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("RU") << "RU" << QStringLiteral("Доступ к COM-портам")
                            << QStringLiteral("COM-порты этого компьютера принадлежат группе dialout, а вы "
                                              "в неё не входите: программа не сможет открыть порт. Добавьте себя в "
                                              "группу командой\n\nsudo usermod -aG dialout $USER\n\nи войдите в "
                                              "систему заново.");
        QTest::newRow("EN") << "EN" << QStringLiteral("Access to serial ports")
                            << QStringLiteral("The serial ports of this computer belong to the group dialout, and you "
                                              "are not a member of it: the program cannot open a port. Add yourself "
                                              "to the group with\n\nsudo usermod -aG dialout $USER\n\nthen log out "
                                              "and log in again.");
    }
    void serialGroupNotice()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QFETCH(QString, text);
        GuiRig rig;
        QSettings(rig.dir() + "/Form.ini", QSettings::IniFormat).setValue("MainForm/Lang", lang);
        SerialAccessNotice notice;
        int asked = 0;
        TFMain::SetSerialGroupCheck([&] {
            ++asked;
            return notice;
        });
        // The next test starts in Russian, with nothing to tell.
        const auto restore = qScopeGuard([] {
            TFMain::SetSerialGroupCheck([] { return SerialAccessNotice(); });
            TLanguage::Apply(QStringLiteral("RU"));
        });
        struct Shown {
            int count = 0;
            QString title, text;
            bool cancel = true, busy = false;
        } shown;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&] {
            if (!FMyMsgDlg || !FMyMsgDlg->isVisible()) return;
            ++shown.count;
            shown.title = FMyMsgDlg->LbTitle->text();
            shown.text = FMyMsgDlg->LbText->text();
            shown.cancel = FMyMsgDlg->BtnCancel->isVisible();
            shown.busy = PortBusy;
            click(FMyMsgDlg->BtnApply);
        });
        watcher.start(20);
        const auto start = [&] {
            rig.createForms();
            QCoreApplication::processEvents();  // the notice runs once the window is shown
        };
        const auto noticeMark = [&] {
            return QSettings(rig.dir() + "/Form.ini", QSettings::IniFormat).value("MainForm/SerialGroupNotice").toString();
        };

        // Nothing to tell (root, in the group, no device).
        start();
        QCOMPARE(asked, 1);
        QCOMPARE(shown.count, 0);
        rig.destroyForms();
        QCOMPARE(noticeMark(), QString());

        // Not in the group: told, in the window's language, with the dialog's one button.
        notice = {SerialAdvice::JoinGroup, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("dialout"), 0660};
        start();
        QCOMPARE(shown.count, 1);
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.text, text);
        QVERIFY(!shown.cancel);
        QVERIFY(shown.busy);  // no exchange starts while the dialog waits
        QVERIFY(!PortBusy);
        QCOMPARE(FMyMsgDlg->MsgResult, 2);
        QCOMPARE(FMain->LbChangeLang->text(), lang == "EN" ? QStringLiteral("RU") : QStringLiteral("EN"));
        rig.destroyForms();
        QCOMPARE(noticeMark(), QStringLiteral("1"));

        // Still not in the group at the next start: not told again.
        start();
        QCOMPARE(shown.count, 1);
        rig.destroyForms();
    }

    // After a search that met a sensor in bootloader mode, nothing connected: the
    // bootloader message is not repeated for a sensor that is not there.
    void bootloaderMessageOnlyForTheConnectedSensor()
    {
        GuiRig rig;
        rig.createForms();
        FMain->TimerExch->stop();
        DUT->BootMode = 1;
        DUT->Connected = false;
        FMain->StatMsg(skInfo, QStringLiteral("—"));
        FMain->TimerExchTimer();
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("—"));
        DUT->Connected = true;
        FMain->TimerExchTimer();
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Датчик находится в режиме загрузчика"));
        DUT->Connected = false;
        DUT->BootMode = 0;
    }

    // A page button pressed twice while a read waits: only the second page is entered,
    // once the port is free; the page buttons' colours follow the selection.
    void pageClickDuringExchangeRunsAfterwards()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));
        // Slow live-data answers keep the port busy long enough to click twice.
        QVERIFY(rig.sim.command("fault 1 live_data late 0 delay=80").startsWith("ok"));

        QList<int> entered;
        connect(FMain->NB1, &QStackedWidget::currentChanged, FMain, [&](int i) { entered << i; });
        bool clicked = false, busyAtClick = false;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, FMain, [&] {
            if (clicked || !PortBusy || lastRequestCode() != 0x06) return;
            clicked = true;
            busyAtClick = PortBusy;
            click(FMain->PageButton(pgCalibro));
            click(FMain->PageButton(pgLog));
        });
        sampler.start(2);
        QTRY_VERIFY_WITH_TIMEOUT(clicked, 5000);
        QVERIFY(busyAtClick);
        QCOMPARE(FMain->NB1->currentIndex(), int(pgGeneral));  // nothing entered while busy
        QCOMPARE(NextAction, int(actLog));
        QTRY_COMPARE_WITH_TIMEOUT(FMain->NB1->currentIndex(), int(pgLog), 10000);
        sampler.stop();
        QCOMPARE(entered, QList<int>{pgLog});
        QCOMPARE(NextAction, int(actNone));
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Журнал изменений параметров датчика"));
        QCOMPARE(FMain->PageButton(pgLog)->color(), Style::clBtnSelected);
        QCOMPARE(FMain->PageButton(pgGeneral)->color(), Style::clBtnNormal);
        QCOMPARE(FMain->PageButton(pgGeneral)->clfocus(), Style::clBtnFocus);
    }

    // An error message stands until the user acts (a key or a click), then gives way
    // to the page title at the next exchange-timer tick; kinds 0 and 2 stay, and the
    // two-sensor log page has no title to restore. The whole text is the tooltip.
    void countdown_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("after");
        QTest::newRow("general, error") << int(pgGeneral) << 1 << kGeneralTitle;
        QTest::newRow("calibration, error")
            << int(pgCalibro) << 1 << QStringLiteral("Калибровка датчика по полному/пустому баку");
        QTest::newRow("technological, error") << int(pgConfig) << 1 << QStringLiteral("Технологические операции");
        QTest::newRow("calibration, success") << int(pgCalibro) << 0 << QStringLiteral("сообщение");
        QTest::newRow("general, neutral") << int(pgGeneral) << 2 << QStringLiteral("сообщение");
        QTest::newRow("two-sensor log, error") << int(pgTarirLog) << 1 << QStringLiteral("сообщение");
    }
    void countdown()
    {
        QFETCH(int, page);
        QFETCH(int, kind);
        QFETCH(QString, after);
        GuiRig rig;
        rig.createForms();
        FMain->TimerExch->stop();
        click(FMain->PageButton(page));
        QCOMPARE(FMain->NB1->currentIndex(), page);
        FMain->StatMsg(kind, QStringLiteral("сообщение"));
        for (int i = 0; i < 5; ++i) FMain->TimerExchTimer();
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("сообщение"));
        QCOMPARE(FMain->LbStatusBar->toolTip(), QStringLiteral("сообщение"));
        QTest::keyClick(FMain, Qt::Key_Shift);
        FMain->TimerExchTimer();
        QCOMPARE(FMain->LbStatusBar->text(), after);
        if (after != QStringLiteral("сообщение")) QCOMPARE(FMain->StatusIcon(), 4);
    }

    // A message written after an error the user has acted on stands; the last messages
    // can be read again, newest last.
    void messagesAfterAnErrorStand()
    {
        GuiRig rig;
        rig.createForms();
        FMain->TimerExch->stop();
        FMain->StatMsg(skError, QStringLiteral("ошибка"));
        QTest::keyClick(FMain, Qt::Key_Shift);
        FMain->StatMsg(skSuccess, QStringLiteral("готово"));
        for (int i = 0; i < 4; ++i) FMain->TimerExchTimer();
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("готово"));
        const QList<TFMain::StatusEntry> &h = FMain->StatusHistory();
        QVERIFY(h.size() >= 2);
        QCOMPARE(h[h.size() - 2].text, QStringLiteral("ошибка"));
        QCOMPARE(h[h.size() - 2].kind, int(skError));
        QCOMPARE(h.last().text, QStringLiteral("готово"));
    }

    // Connected, the General page shows the readings every second; the level bar and
    // the percent follow N, in green while stable and red when not. The lamps light
    // with the traffic and go dark after it; a closed port shows "Ошибка порта".
    void livePolling()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        bool txLitAtSend = false;
        connect(&TRS232::Instance(), &TRS232::TxActivity, FMain, [&] { txLitAtSend = FMain->LedTX->isActive(); });
        QVERIFY(rig.connectLine(kLineSensor1));
        QCOMPARE(FMain->General()->LbSerNum->text(), QStringLiteral("S/n: 000001234"));
        QCOMPARE(FMain->General()->LbDUTAddrCur->text(), QStringLiteral("Текущий адрес: 1"));
        QCOMPARE(FMain->General()->ComboComPortSpeed->currentText(), QStringLiteral("19200"));
        QCOMPARE(FMain->General()->ComboOutMode->currentIndex(), 1);
        QCOMPARE(FMain->General()->BCTBAverageInterval->value(), 10);

        // The rising level: three different readings in a row, each shown consistently.
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(waitForPoll(rig.sim));
            const int p = LevelPercent(DUT->LevelN);
            QCOMPARE(FMain->General()->LbLevelN->text(), QStringLiteral("Уровень (N) : %1").arg(DUT->LevelN));
            QCOMPARE(FMain->General()->LbLevelProc->text(), QStringLiteral("%1%").arg(p));
            QCOMPARE(int(FMain->General()->Chart1->value()), p);
            QCOMPARE(FMain->General()->Chart1->barColor(), Style::clLevelStable);
            QCOMPARE(fontColor(FMain->General()->LbLevelProc), Style::clLevelStableText);
            QCOMPARE(FMain->General()->LbGnrlRawFreq->text(), QStringLiteral("%1 Гц").arg(DUT->RawFreq));
            QVERIFY(FMain->General()->LbTempT->text().startsWith(QStringLiteral("Температура : ")));
            seen << FMain->General()->LbLevelN->text();
        }
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), 3);
        QVERIFY(txLitAtSend);

        // Ctrl+Shift+L opens the debug log, which has the link's trace of the polling.
        FMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FMain));
        QVERIFY(!FLogs->isVisible());
        QTest::keyClick(FMain, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(FLogs->isVisible());
        QVERIFY(FLogs->Memo1->toPlainText().contains(QStringLiteral("Send(4): 31 01 06 ")));
        QVERIFY(FLogs->Memo1->toPlainText().contains(QStringLiteral("Recv(9): 3E 01 06 ")));
        QTRY_VERIFY_WITH_TIMEOUT(!FMain->LedTX->isActive() && !FMain->LedRX->isActive(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!FMain->TXRXLEDTimer->isActive(), 10000);

        QVERIFY(rig.sim.command("set 1 stable false").startsWith("ok"));
        QVERIFY(waitForPoll(rig.sim));
        QCOMPARE(FMain->General()->Chart1->barColor(), Style::clLevelUnstable);
        QCOMPARE(fontColor(FMain->General()->LbLevelProc), Style::clLevelUnstable);
        QCOMPARE(fontColor(FMain->General()->LbGnrlRawFreq), Style::clLevelUnstable);

        // The port closes while its device is still there: it is opened again within a
        // tick, the recovery is reported, and the same sensor is polled on.
        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 10000);
        ClosePort();
        QTRY_COMPARE_WITH_TIMEOUT(FMain->LbStatusBar->text(),
                                  QStringLiteral("Порт снова доступен, опрос датчика продолжен"), 2500);
        QCOMPARE(FMain->StatusIcon(), 2);
        QVERIFY(waitForPoll(rig.sim));
        QVERIFY(PortOpen);

        // The adapter goes away with its device (the simulator ends, and its terminal
        // with it): an error every tick, and the readings are shown greyed, not live.
        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 10000);
        rig.sim.stop();
        QTRY_COMPARE_WITH_TIMEOUT(FMain->LbStatusBar->text(), QStringLiteral("Ошибка порта"), 10000);
        QCOMPARE(FMain->StatusIcon(), 3);
        QVERIFY(!PortOpen);
        for (const QLabel *l : {FMain->General()->LbLevelN, FMain->General()->LbLevelProc})
            QCOMPARE(fontColor(l), Style::clStale);
        QCOMPARE(FMain->General()->Chart1->barColor(), Style::clStale);
        QTest::qWait(1200);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Ошибка порта"));
        QVERIFY(!PortOpen);
    }

    // Readings that are no longer live are not shown as live: a sensor that stops
    // answering (the port still open) greys them, and its answers bring them back; a
    // sensor in its bootloader, chosen next, shows none of the first one's.
    void readingsNoLongerLive()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        QVERIFY(rig.sim.command("set 3 boot_mode true").startsWith("ok"));
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));
        GeneralPage *g = FMain->General();
        QVERIFY(waitForPoll(rig.sim));
        QTRY_VERIFY_WITH_TIMEOUT(g->Chart1->hasBar() && fontColor(g->LbLevelN) == Style::clText, 5000);

        QVERIFY(rig.sim.command("fault 1 * none").startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(fontColor(g->LbLevelN), Style::clStale, 10000);
        QVERIFY(PortOpen);
        for (const QLabel *l : {g->LbFreqF, g->LbTempT, g->LbLevelProc, g->LbGnrlRawFreq}) QCOMPARE(fontColor(l), Style::clStale);
        QCOMPARE(g->Chart1->barColor(), Style::clStale);
        QVERIFY(rig.sim.command("clear-faults").startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(fontColor(g->LbLevelN), Style::clText, 10000);
        QVERIFY(g->Chart1->barColor() != Style::clStale);

        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 10000);
        {
            MessageAnswer ok;  // "the sensor is in its bootloader"
            QVERIFY(rig.connectLine(kLineSensor3));
        }
        QCOMPARE(int(DUT->Address), 3);
        QCOMPARE(g->LbLevelN->text(), QStringLiteral("Уровень (N) : "));
        QCOMPARE(g->LbFreqF->text(), QStringLiteral("Частота (F) : "));
        QCOMPARE(g->LbTempT->text(), QStringLiteral("Температура :"));
        QVERIFY(!g->Chart1->hasBar());
        QCOMPARE(g->LbLevelProc->text(), QString());
        QCOMPARE(g->LbGnrlRawFreq->text(), QString());
        QCOMPARE(g->LbSerNum->text(), QStringLiteral("S/n:"));
    }

    // A sensor connected on a bare terminal number: the port lost, it is not opened
    // again by itself, though a terminal of that number exists and answers (the next
    // program to open a terminal gets the number: its terminal is no sensor's). The
    // status line keeps saying so, and nothing more is sent.
    void bareTerminalIsNotReopened()
    {
        GuiRig rig;
        QVERIFY(rig.startSim(defaultBus(), true));
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));
        QVERIFY(DUT->Connected);
        QCOMPARE(DUT->PortName, rig.sim.pty());
        QVERIFY(waitForPoll(rig.sim));
        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 10000);
        ClosePort();
        const int sent = rig.sim.requests().size();
        QTRY_COMPARE_WITH_TIMEOUT(FMain->LbStatusBar->text(), QStringLiteral("Ошибка порта"), 2500);
        QTest::qWait(2500);
        QVERIFY(!PortOpen);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Ошибка порта"));
        QCOMPARE(rig.sim.requests().size(), sent);
    }

    // "Записать" writes only what differs from the sensor, in the fixed order, each
    // write behind a password check and followed by its journal stamp; the first
    // refusal ends the save.
    void saveParameters()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));
        const QList<quint8> none;

        int mark = rig.sim.requests().size();
        click(FMain->General()->MBtnParamSave);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Параметры не изменились"));
        QCOMPARE(FMain->StatusIcon(), 4);
        QCOMPARE(rig.sim.commandsSince(mark), none);

        // Filter time and output mode: one combined filter/maximum write, then the mode.
        FMain->General()->BCTBAverageInterval->setValue(12);
        FMain->General()->ComboOutMode->setCurrentIndex(2);
        mark = rig.sim.requests().size();
        click(FMain->General()->MBtnParamSave);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Параметры сохранены"));
        QCOMPARE(FMain->StatusIcon(), 2);
        QCOMPARE(rig.sim.commandsSince(mark), (QList<quint8>{0xAA, 0x92, 0x9B, 0xAA, 0x17, 0x9B}));
        QCOMPARE(rig.sim.sensorField(1, "filter_seconds").toInt(), 12);
        QCOMPARE(rig.sim.sensorField(1, "freq_out_max").toInt(), 2000);
        QCOMPARE(rig.sim.sensorField(1, "output_mode").toInt(), 2);
        QVERIFY(PollEnabled);

        // Speed and mode with the speed refused: the mode is not written, polling pauses.
        QVERIFY(rig.sim.command("fault 1 write_port_speed refuse 1 status=2").startsWith("ok"));
        FMain->General()->ComboComPortSpeed->setCurrentIndex(2);  // 38400
        FMain->General()->ComboOutMode->setCurrentIndex(0);
        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 10000);
        mark = rig.sim.requests().size();
        FMain->StatMsg(2, QStringLiteral("—"));
        click(FMain->General()->MBtnParamSave);
        QCOMPARE(rig.sim.commandsSince(mark), (QList<quint8>{0xAA, 0xB1}));
        QCOMPARE(rig.sim.sensorField(1, "speed").toInt(), 19200);
        QCOMPARE(rig.sim.sensorField(1, "output_mode").toInt(), 2);
        QCOMPARE(DUT->Baud, 19200);
        QVERIFY(PollEnabled);  // the readings stay live after a refusal
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("—"));  // no summary after a refusal
    }

    // A refused password marks the box light red and nothing further is sent; a key
    // press clears the mark; with the right password the address change goes through.
    void passwordAndAddress()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));
        const QString red = Style::css(Style::clErrorMark);

        FMain->General()->EdDUTPwd->setText("1111");
        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 10000);
        int mark = rig.sim.requests().size();
        click(FMain->General()->MBtnPwdCheck);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Пароль неверный!"));
        QCOMPARE(FMain->StatusIcon(), 4);
        QVERIFY(FMain->General()->EdDUTPwd->styleSheet().contains(red));
        QCOMPARE(rig.sim.commandsSince(mark), QList<quint8>{0xAA});
        // Keys that change nothing keep the mark; typing clears it.
        for (Qt::Key k : {Qt::Key_End, Qt::Key_Shift, Qt::Key_Left})
            QTest::keyClick(FMain->General()->EdDUTPwd, k);
        QVERIFY(FMain->General()->EdDUTPwd->styleSheet().contains(red));
        QTest::keyClick(FMain->General()->EdDUTPwd, Qt::Key_Backspace);
        QCOMPARE(FMain->General()->EdDUTPwd->styleSheet(), QString());
        QTest::keyClicks(FMain->General()->EdDUTPwd, QStringLiteral("1"));

        FMain->General()->BCTBDUTAddr->setValue(9);
        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 10000);
        mark = rig.sim.requests().size();
        click(FMain->General()->MBtnNewAddr);
        QCOMPARE(rig.sim.commandsSince(mark), QList<quint8>{0xAA});
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Неверный пароль для изменения настроек"));
        QVERIFY(FMain->General()->EdDUTPwd->styleSheet().contains(red));
        QCOMPARE(rig.sim.sensorField(1, "address").toInt(), 1);

        FMain->General()->EdDUTPwd->setText("0000");
        QTest::keyClick(FMain->General()->EdDUTPwd, Qt::Key_Return);  // Enter checks, as the button does
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Пароль верный!"));
        QVERIFY(FMain->General()->EdDUTPwd->styleSheet().contains("204, 255, 204"));

        QTRY_VERIFY_WITH_TIMEOUT(!PortBusy, 10000);
        mark = rig.sim.requests().size();
        click(FMain->General()->MBtnNewAddr);
        QCOMPARE(rig.sim.commandsSince(mark), (QList<quint8>{0xAA, 0x80, 0x9B}));
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Адрес датчика изменен!"));
        QCOMPARE(FMain->General()->LbDUTAddrCur->text(), QStringLiteral("Текущий адрес: 9"));
        QCOMPARE(rig.sim.sensorField(9, "address").toInt(), 9);
        // Polling goes on at the new address.
        QVERIFY(waitForPoll(rig.sim));
        QCOMPARE(quint8(rig.sim.requests().last()[1]), quint8(9));

        // The same address again: nothing is sent.
        mark = rig.sim.requests().size();
        click(FMain->General()->MBtnNewAddr);
        QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Текущий адрес совпадает с новым!"));
        QCOMPARE(rig.sim.commandsSince(mark), QList<quint8>());
    }

    // A sensor in bootloader mode: the notice (one "OK" button) is shown, and however it
    // is closed the program goes on to the Service page and stops polling.
    void bootloaderNotice_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button") << true << 2;
        QTest::newRow("close image") << false << 1;
    }
    void bootloaderNotice()
    {
        QFETCH(bool, byButton);
        QFETCH(int, result);
        GuiRig rig;
        QVERIFY(rig.startSim());
        QVERIFY(rig.sim.command("set 1 boot_mode true").startsWith("ok"));
        rig.createForms();

        QString title, text;
        bool cancelShown = true, applyShown = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, FMain, [&] {
            if (!FMyMsgDlg->isVisible()) return;
            watcher.stop();
            title = FMyMsgDlg->LbTitle->text();
            text = FMyMsgDlg->LbText->text();
            cancelShown = FMyMsgDlg->BtnCancel->isVisible();
            applyShown = FMyMsgDlg->BtnApply->isVisible();
            if (byButton)
                click(FMyMsgDlg->BtnApply);
            else
                QTest::mousePress(FMyMsgDlg->ImgFClose, Qt::RightButton);
        });
        watcher.start(20);
        QVERIFY(rig.connectLine(kLineSensor1));
        QCOMPARE(title, QStringLiteral("Режим загрузчика"));
        QCOMPARE(text, QStringLiteral("Выбранный датчик находится в режиме загрузчика. Необходимо обновление "
                                      "встроенного ПО датчика."));
        QVERIFY(!cancelShown);
        QVERIFY(applyShown);
        QCOMPARE(FMyMsgDlg->MsgResult, result);
        QCOMPARE(FMain->NB1->currentIndex(), int(pgService));
        const int sent = rig.sim.requests().size();
        QTRY_COMPARE_WITH_TIMEOUT(FMain->LbStatusBar->text(), QStringLiteral("Датчик находится в режиме загрузчика"),
                                  2500);
        QCOMPARE(rig.sim.requests().size(), sent);
    }

    // Every action code is run by the page that owns it, and each page button enters
    // its own page: the registration of the pages is the whole wiring.
    void pagesOwnTheirActions()
    {
        GuiRig rig;
        rig.createForms();
        for (int page = pgCount - 1; page >= 0; --page) {
            QVERIFY(FMain->RunAction(FMain->Page(page)->Entry().EntryAction));
            QCOMPARE(FMain->NB1->currentIndex(), page);
            QCOMPARE(FMain->CurrentPageButton, FMain->PageButton(page));
            QCOMPARE(FMain->LbStatusBar->text(), FMain->PageTitle(FMain->PageButton(page)));
        }
        QVERIFY(!FMain->RunAction(actNone));
        QVERIFY(!FMain->RunAction(actCount));
        // A page button ignores clicks while a long operation runs.
        OperationRunning = true;
        click(FMain->PageButton(pgLog));
        QCOMPARE(FMain->NB1->currentIndex(), int(pgGeneral));
        OperationRunning = false;
    }

    // A long operation shows and steps the progress bar and, on any way out, hides it
    // and gives the page buttons back.
    void longOperationCleansUp()
    {
        GuiRig rig;
        rig.createForms();
        FlashProgressBar *bar = FMain->BGRAFlashProgressBar1;
        auto transfer = [&](int failAt) {
            TLongOperation op(10);
            for (int i = 0; i < 10; ++i) {
                if (i == failAt) throw std::runtime_error("cut");
                op.Step();
                if (i == 2 && failAt < 0) return 3;
            }
            return 10;
        };
        QVERIFY(!bar->isVisible());
        {
            TLongOperation op(10);
            QVERIFY(OperationRunning);
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->maximum(), 10);
            op.Step(4);
            QCOMPARE(bar->value(), 4);
        }
        QVERIFY(!OperationRunning);
        QVERIFY(!bar->isVisible());
        QCOMPARE(transfer(-1), 3);  // early return
        QVERIFY(!OperationRunning);
        QVERIFY(!bar->isVisible());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, transfer(5));
        QVERIFY(!OperationRunning);
        QVERIFY(!bar->isVisible());
        {
            TLongOperation search(5, TLongOperation::KeepPages);
            QVERIFY(!OperationRunning);
            QVERIFY(bar->isVisible());
        }
        QVERIFY(!bar->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
