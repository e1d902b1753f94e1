// The firmware update dialog against the simulator's bootloader: a file is chosen and
// checked, the transfer shows its progress, the close image does nothing while it
// runs, the success message leads to the General page, and the image the sensor kept
// is the file's. A damaged file is refused and leaves the update button disabled.
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "firmware_image.h"
#include "long_operation.h"
#include "uresstr.h"

#include "controls/ActiveLabel.h"
#include "controls/FlashProgressBar.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"
#include "main/pages/technological_page.h"

#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Sensor 1 of the default bus, its bootloader writing the received image to `imageFile`.
QJsonObject busWithImageFile(const QString &imageFile)
{
    QJsonObject bus = defaultBus();
    QJsonArray sensors = bus.value(QStringLiteral("sensors")).toArray();
    QJsonObject one = sensors.at(0).toObject();
    one.insert(QStringLiteral("bootloader"), QJsonObject{{QStringLiteral("image_file"), imageFile}});
    sensors[0] = one;
    bus.insert(QStringLiteral("sensors"), sensors);
    return bus;
}

QByteArray firmwareFile(int fileBlocks)
{
    QByteArray image(qsizetype(fileBlocks - 1) * Firmware::kBlockBytes, '\0');
    for (qsizetype i = 0; i < image.size(); ++i) image[i] = char((i * 13 + 5) & 0xFF);
    Firmware::FirmwareTrailer t;
    t.Major = 1;
    t.Minor = 4;
    t.Build = 27;
    t.Date = 0x2665;
    return Firmware::MakeFile(image, t);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class TestFirmwareDialog : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    void refusalThenUpdate()
    {
        GuiRig rig;
        const QString imageFile = rig.dir() + QStringLiteral("/received.bin");
        const QString good = rig.dir() + QStringLiteral("/fw.bin");
        const QString damaged = rig.dir() + QStringLiteral("/damaged.bin");
        const QByteArray file = firmwareFile(64);
        QByteArray bad = file;
        bad[10] = char(bad[10] ^ 0x01);
        QVERIFY(writeFile(good, file));
        QVERIFY(writeFile(damaged, bad));
        QVERIFY(rig.startSim(busWithImageFile(imageFile)));
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));

        // The data log of the Technological page runs every second on every page; its
        // frames must not go between the firmware's.
        const QString logFile = rig.dir() + QStringLiteral("/data.txt");
        auto *tech = static_cast<TechnologicalPage *>(FMain->Page(pgConfig));
        click(FMain->PageButton(pgConfig));
        QVERIFY(QTest::qWaitFor([] { return !PortBusy; }, 10000));
        {
            QTimer saver;
            QObject::connect(&saver, &QTimer::timeout, [&] {
                if (!tech->SaveDlgLog || !tech->SaveDlgLog->isVisible()) return;
                tech->SaveDlgLog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(logFile);
                static_cast<QDialog *>(tech->SaveDlgLog)->accept();
            });
            saver.start(20);
            click(tech->MBtnSNPlus1);
        }
        QVERIFY(tech->DataLogOpen());
        click(tech->ChBoxLogging);
        QVERIFY(QTest::qWaitFor([&] { QFile f(logFile); return f.open(QIODevice::ReadOnly) && f.size() > 0; }, 10000));

        click(FMain->PageButton(pgService));
        QVERIFY(QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgService && !PortBusy; }, 10000));

        TFFWUpd *d = FFWUpd;
        QString chosen;
        d->ChooseFile = [&chosen](QWidget *) { return chosen; };
        d->open();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(d->LbTitle->text(), QStringLiteral("Обновление ПО"));
        QVERIFY(!d->MBtnFwUpd->isEnabled());
        QVERIFY(!d->BGRAFlashProgressBar1->isVisible());

        // A good file: its version, the update button enabled.
        chosen = good;
        click(d->MBtnOpenFile);
        const QString version = QStringLiteral("Загружен файл v. 1.4.27 - 20190305");
        QCOMPARE(d->LbText->text(), version);
        QCOMPARE(d->EdFwFilePath->text(), good);
        QVERIFY(d->MBtnFwUpd->isEnabled());

        // A damaged one: the message, the button disabled, the text as it was.
        chosen = damaged;
        {
            MessageAnswer answer;
            click(d->MBtnOpenFile);
            QCOMPARE(answer.text, msg_ffwupd_file_corrupt());
        }
        QCOMPARE(FMyMsgDlg->message().Title, QStringLiteral("Обновление ПО"));
        QVERIFY(!d->MBtnFwUpd->isEnabled());
        QCOMPARE(d->LbText->text(), version);
        const int before = rig.sim.requests().size();
        click(d->MBtnFwUpd);  // disabled: nothing is sent
        QCOMPARE(rig.sim.requests().size(), before);

        // The good file again, and the update. While it runs the close image and the
        // open button do nothing, and the progress text counts the blocks.
        chosen = good;
        click(d->MBtnOpenFile);
        QVERIFY(d->MBtnFwUpd->isEnabled());
        QStringList progress;
        bool closedWhileBusy = false, runningSeen = false;
        QTimer poke;
        QObject::connect(&poke, &QTimer::timeout, [&] {
            if (!d->FwBusy) return;
            runningSeen = runningSeen || OperationRunning;
            progress << d->LbText->text();
            chosen = damaged;
            click(d->MBtnOpenFile);  // a second load is not taken
            QTest::mouseClick(d->ImgFClose, Qt::LeftButton);
            closedWhileBusy = closedWhileBusy || !d->isVisible();
            QVERIFY(!d->MBtnCancel->isEnabled());
        });
        poke.start(100);
        {
            MessageAnswer answer;
            click(d->MBtnFwUpd);
            QCOMPARE(answer.text, msg_ffwupd_fw_ok1());
        }
        poke.stop();
        QVERIFY(runningSeen);
        QVERIFY(!OperationRunning);
        QVERIFY(!closedWhileBusy);
        QVERIFY(!progress.isEmpty());
        // (The last look may fall after the finish, while the success message shows.)
        QVERIFY2(std::any_of(progress.begin(), progress.end(),
                             [](const QString &t) { return t.startsWith(QStringLiteral("Обновление ПО: блок ")); }),
                 qPrintable(progress.join(QLatin1Char('|'))));
        QCOMPARE(FMyMsgDlg->message().Title, QStringLiteral("Обновление ПО"));
        QCOMPARE(d->LbText->text(), msg_ffwupd_fw_ok());
        QCOMPARE(d->BGRAFlashProgressBar1->value(), 63);
        QVERIFY(!d->isVisible());
        QCOMPARE(FMain->NB1->currentIndex(), int(pgGeneral));

        // Only bootloader frames from the start to the finish: nothing else on the line.
        QList<quint8> commands;
        bool inTransfer = false;
        for (const QByteArray &r : rig.sim.requests()) {
            const quint8 cmd = quint8(r.at(2));
            inTransfer = inTransfer || cmd == 0x40;
            if (inTransfer) commands << cmd;
            if (cmd == 0x42) break;
        }
        QCOMPARE(commands.size(), 1 + 63 + 1);  // no live-data or raw-frequency read of the data log among them
        QCOMPARE(commands.count(0x41), 63);
        QCOMPARE(commands.last(), quint8(0x42));

        rig.destroyForms();
        rig.sim.stop();
        QFile received(imageFile);
        QVERIFY(received.open(QIODevice::ReadOnly));
        QCOMPARE(received.readAll(), file.left(file.size() - 64));
    }

    // A sensor found in its bootloader and updated is looked for again at its address
    // and speed: answering, it is polled on the General page with its settings read
    // again; silent, nothing is shown as connected and the status line says so.
    void afterUpdateFromBootloader_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("answers") << true;
        QTest::newRow("silent") << false;
    }
    void afterUpdateFromBootloader()
    {
        QFETCH(bool, answers);
        GuiRig rig;
        const QString good = rig.dir() + QStringLiteral("/fw.bin");
        QVERIFY(writeFile(good, firmwareFile(64)));
        QVERIFY(rig.startSim());
        QVERIFY(rig.sim.command("set 1 boot_mode true").startsWith("ok"));
        rig.createForms();
        {
            MessageAnswer notice;  // "Режим загрузчика"
            QVERIFY(rig.connectLine(kLineSensor1));
        }
        QTRY_COMPARE_WITH_TIMEOUT(FMain->LbStatusBar->text(), QStringLiteral("Датчик находится в режиме загрузчика"),
                                  2500);
        if (!answers) QVERIFY(rig.sim.command("fault 1 read_settings none").startsWith("ok"));

        TFFWUpd *d = FFWUpd;
        d->ChooseFile = [&good](QWidget *) { return good; };
        d->open();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        click(d->MBtnOpenFile);
        QVERIFY(d->MBtnFwUpd->isEnabled());
        {
            MessageAnswer answer;
            click(d->MBtnFwUpd);
            QCOMPARE(answer.text, msg_ffwupd_fw_ok1());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible() && !PortBusy, 10000);
        QCOMPARE(FMain->NB1->currentIndex(), int(pgGeneral));
        auto *g = FMain->General();
        if (!answers) {
            QVERIFY(!DUT->Connected);
            QCOMPARE(FMain->LbStatusBar->text(), QStringLiteral("Датчик не отвечает после обновления ПО. Выполните поиск датчика"));
            QVERIFY2(!g->LbLevelN->text().contains(QRegularExpression(QStringLiteral("\\d"))),
                     qPrintable(g->LbLevelN->text()));
            return;
        }
        QVERIFY(DUT->Connected);
        QCOMPARE(DUT->BootMode, 0);
        // Its live data are read again, and shown.
        const auto liveReads = [&rig] {
            int n = 0;
            for (const QByteArray &r : rig.sim.requests()) n += quint8(r.at(2)) == 0x06;
            return n;
        };
        const int before = liveReads();
        QTRY_VERIFY_WITH_TIMEOUT(liveReads() >= before + 2, 5000);
        QVERIFY(FMain->LbStatusBar->text() != QStringLiteral("Датчик находится в режиме загрузчика"));
        QVERIFY2(g->LbLevelN->text().contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(g->LbLevelN->text()));
        QVERIFY(g->LbSerNum->text().startsWith(QStringLiteral("S/n: ")));
    }
};

QTEST_MAIN(TestFirmwareDialog)
#include "tst_firmware_dialog.moc"
