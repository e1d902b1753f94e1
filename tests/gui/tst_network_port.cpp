// "Выбор датчика" with a sensor behind a serial server: a network port added by its
// address and kept in Form.ini, a search through ser2net over RFC 2217 at the five
// speeds and over raw TCP at the server's one only, an address that is not one, and
// the per-port RS-485 setting.
#include "gui_rig.h"
#include "ser2net_process.h"

#include "URS232.h"
#include "UDUTCmd.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "dialogs/UDevSel.h"
#include "main/UMain.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTest>

namespace {

QString formValue(const GuiRig &rig, const QString &key)
{
    return QSettings(rig.dir() + QStringLiteral("/Form.ini"), QSettings::IniFormat)
        .value(QStringLiteral("MainForm/") + key)
        .toString();
}

}  // namespace

class TestNetworkPort : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!Ser2NetProcess::program().isEmpty(), "ser2net not found: run scripts/install-deps.sh");
    }

    void search_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::newRow("rfc2217") << false;
        QTest::newRow("raw TCP") << true;
    }

    void search()
    {
        QFETCH(bool, raw);
        GuiRig rig;
        QVERIFY(rig.startSim());
        Ser2NetProcess server;
        QVERIFY2(server.start(rig.sim.port(), QStringLiteral("57600n81")), qPrintable(server.error()));
        const QString url = raw ? server.rawUrl() : server.rfc2217Url();
        rig.createForms();
        QStringList lines, ports;
        QString status;
        rig.withDeviceDialog([&] {
            QVERIFY(FDevSel->AddNetworkPort(url));
            QCOMPARE(FDevSel->SelectedPort(), url);
            DUT->Baud = 57600;  // the speed a raw server keeps is the one searched there
            click(FDevSel->MBtnSearch);
            lines = visibleResultLines();
            status = FMain->LbStatusBar->text();
            for (int i = 0; i < FDevSel->ComboComPort->count(); ++i) ports << FDevSel->ComboComPort->itemText(i);
            FDevSel->reject();
        });
        QVERIFY(ports.contains(url));
        QCOMPARE(formValue(rig, QStringLiteral("NetworkPorts")), url);
        if (raw) {
            // Only the server's speed: sensor 3 at 57600 answers, sensor 1 at 19200 cannot.
            QCOMPARE(lines, QStringList{QStringLiteral(" 1. %1 : 3 : 57600 ").arg(url)});
            QVERIFY2(status.contains(QStringLiteral("задается на сервере и отсюда не меняется: поиск только на 57600")),
                     qPrintable(status));
        } else {
            QCOMPARE(lines, (QStringList{QStringLiteral(" 1. %1 : 1 : 19200 ").arg(url),
                                         QStringLiteral(" 2. %1 : 3 : 57600 ").arg(url)}));
            QCOMPARE(status, QStringLiteral("Поиск датчиков завершен"));
        }

        // The next start lists the server again.
        rig.destroyForms();
        rig.createForms();
        ports.clear();
        rig.withDeviceDialog([&] {
            for (int i = 0; i < FDevSel->ComboComPort->count(); ++i) ports << FDevSel->ComboComPort->itemText(i);
            FDevSel->reject();
        });
        QVERIFY(ports.contains(url));
    }

    void notAnAddress()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        bool added = true;
        QString status;
        rig.withDeviceDialog([&] {
            added = FDevSel->AddNetworkPort(QStringLiteral("rfc2217://gateway"));
            status = FMain->LbStatusBar->text();
            FDevSel->reject();
        });
        QVERIFY(!added);
        QVERIFY2(status.contains(QStringLiteral("неверный сетевой адрес rfc2217://gateway")), qPrintable(status));
        QVERIFY(formValue(rig, QStringLiteral("NetworkPorts")).isEmpty());
    }

    // The RS-485 box is per port: kept in Form.ini and handed to the link.
    void rs485PerPort()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        bool onAfterToggle = false, offOnOtherPort = true;
        rig.withDeviceDialog([&] {
            rig.pickSimPort();
            click(FDevSel->ChBoxRs485);
            onAfterToggle = FDevSel->ChBoxRs485->checked() && TRS232::Instance().LineOptions().rs485;
            QVERIFY(FDevSel->AddNetworkPort(QStringLiteral("tcp://127.0.0.1:1")));
            offOnOtherPort = !FDevSel->ChBoxRs485->checked() && !TRS232::Instance().LineOptions().rs485;
            rig.pickSimPort();
            FDevSel->reject();
        });
        QVERIFY(onAfterToggle);
        QVERIFY(offOnOtherPort);
        QCOMPARE(formValue(rig, QStringLiteral("PortRS485")), rig.sim.port());
        TLineOptions none;
        TRS232::Instance().SetLineOptions(none);
    }
};

QTEST_MAIN(TestNetworkPort)
#include "tst_network_port.moc"
