// The serial ports as the device search offers them: the natural order of port names,
// the stable /dev/serial/by-id/ names beside the device they name, the extra paths;
// and why a port did not open (a missing device, another process holding it under any
// name of the device, brltty and ModemManager); what gives a user access to the
// machine's serial devices, and the texts that tell it.
#include "URS232.h"
#include "device_search.h"
#include "serial_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(SerialDeviceOwner)
Q_DECLARE_METATYPE(SerialUser)
Q_DECLARE_METATYPE(TPortOpenFailure)

namespace {

bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

}  // namespace

class TestSerialPorts : public QObject {
    Q_OBJECT

private slots:
    void naturalOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("numbers") << QStringList{"ttyS10", "ttyS2", "ttyS1"} << QStringList{"ttyS1", "ttyS2", "ttyS10"};
        QTest::newRow("paths") << QStringList{"/dev/ttyUSB10", "/dev/ttyS3", "/dev/ttyUSB9", "/dev/ttyACM0"}
                               << QStringList{"/dev/ttyACM0", "/dev/ttyS3", "/dev/ttyUSB9", "/dev/ttyUSB10"};
        QTest::newRow("case") << QStringList{"COM10", "com2", "COM1"} << QStringList{"COM1", "com2", "COM10"};
        QTest::newRow("leading zeros") << QStringList{"ttyS010", "ttyS9", "ttyS01"}
                                       << QStringList{"ttyS01", "ttyS9", "ttyS010"};
        QTest::newRow("several numbers") << QStringList{"usb-A10-port0", "usb-A2-port10", "usb-A2-port2"}
                                         << QStringList{"usb-A2-port2", "usb-A2-port10", "usb-A10-port0"};
        QTest::newRow("prefix") << QStringList{"ttyS1x", "ttyS1", "ttyS"} << QStringList{"ttyS", "ttyS1", "ttyS1x"};
    }
    void naturalOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        std::sort(names.begin(), names.end(), NaturalLess);
        QCOMPARE(names, sorted);
        // A strict order, so that sorting is well defined: names equal as numbers too.
        for (const QString &a : sorted)
            for (const QString &b : sorted) QVERIFY(!(NaturalLess(a, b) && NaturalLess(b, a)));
        QVERIFY(NaturalLess("ttyS01", "ttyS1") != NaturalLess("ttyS1", "ttyS01"));
    }

    // The by-id links of a folder follow the port they name (relative and absolute
    // links, two links to one port); links to nothing or to a port the system did not
    // list are left out; an extra link gets its device's details; no path twice.
    void byIdNamesBesideTheirPorts()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir root(tmp.path());
        QVERIFY(root.mkpath("dev") && root.mkpath("serial/by-id"));
        const QString dev = root.filePath("dev"), byId = root.filePath("serial/by-id");
        for (const char *d : {"ttyUSB0", "ttyUSB1", "ttyS2", "ttyS10", "ttyACM5"}) QVERIFY(touch(dev + '/' + d));
        const QString ftdi = byId + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
        const QString prolific = byId + "/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";
        const QString ch340 = byId + "/usb-1a86_USB2.0-Ser_-if00-port0";
        QVERIFY(QFile::link("../../dev/ttyUSB1", ftdi));
        QVERIFY(QFile::link(dev + "/ttyUSB0", prolific));
        QVERIFY(QFile::link("../../dev/ttyUSB0", ch340));
        QVERIFY(QFile::link("../../dev/ttyUSB7", byId + "/usb-gone-if00-port0"));
        QVERIFY(QFile::link("../../dev/ttyACM5", byId + "/usb-Arduino-if00"));
        const QString bridge = root.filePath("ttyV0");
        QVERIFY(QFile::link(dev + "/ttyUSB1", bridge));

        TComPortInfo usb1;
        usb1.Path = dev + "/ttyUSB1";
        usb1.Description = "FT232R USB UART";
        usb1.Manufacturer = "FTDI";
        usb1.SerialNumber = "A50285BI";
        TComPortInfo usb0;
        usb0.Path = dev + "/ttyUSB0";
        usb0.Description = "USB-Serial Controller";
        TComPortInfo s10, s2;
        s10.Path = dev + "/ttyS10";
        s2.Path = dev + "/ttyS2";

        const QList<TComPortInfo> out =
            ArrangeComPorts({usb1, s10, usb0, s2}, {bridge, "/nonexistent/pts/7", ftdi, usb0.Path}, byId);

        struct Want {
            QString path, target, description, serial;
        };
        const QList<Want> want{
            {s2.Path, {}, {}, {}},
            {s10.Path, {}, {}, {}},
            {usb0.Path, {}, usb0.Description, {}},
            {ch340, usb0.Path, usb0.Description, {}},
            {prolific, usb0.Path, usb0.Description, {}},
            {usb1.Path, {}, usb1.Description, usb1.SerialNumber},
            {ftdi, usb1.Path, usb1.Description, usb1.SerialNumber},
            {bridge, QFileInfo(usb1.Path).canonicalFilePath(), usb1.Description, usb1.SerialNumber},
            {"/nonexistent/pts/7", {}, {}, {}},
        };
        QCOMPARE(out.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            QCOMPARE(out[i].Path, want[i].path);
            QCOMPARE(out[i].Target, want[i].target);
            QCOMPARE(out[i].Description, want[i].description);
            QCOMPARE(out[i].SerialNumber, want[i].serial);
        }
        QCOMPARE(out[6].Manufacturer, QStringLiteral("FTDI"));

        // The name a lost adapter is reopened by: the by-id link of its device, also
        // when the port was opened through another link to it.
        QCOMPARE(ByIdNameOf(dev + "/ttyUSB1", byId), ftdi);
        QCOMPARE(ByIdNameOf(bridge, byId), ftdi);
        QCOMPARE(ByIdNameOf(dev + "/ttyS2", byId), QString());

        // Reopened without the user only by an identity: the adapter's by-id link, or a
        // link the user gave; never a bare name, which may be someone else's terminal
        // or another adapter by then.
        QCOMPARE(ReopenNameOf(dev + "/ttyUSB1", byId), ftdi);
        QCOMPARE(ReopenNameOf(bridge, byId), ftdi);
        const QString userLink = dev + "/my-sensor";
        QVERIFY(QFile::link(dev + "/ttyS2", userLink));
        QCOMPARE(ReopenNameOf(userLink, byId), userLink);
        QCOMPARE(ReopenNameOf(dev + "/ttyS2", byId), QString());
        QCOMPARE(ReopenNameOf(QStringLiteral("/dev/pts/7"), byId), QString());
    }

    // A USB adapter without a by-id link is known again by its vendor, product and
    // serial number, under whatever ttyUSBn it comes back as; an adapter without a
    // serial number, a bare terminal, and two adapters alike are no identity.
    void usbIdentity()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString byId = tmp.filePath("by-id");  // none there
        auto port = [](const QString &path, quint16 vid, quint16 pid, const QString &serial) {
            TComPortInfo p;
            p.Path = path;
            p.VendorId = vid;
            p.ProductId = pid;
            p.SerialNumber = serial;
            return p;
        };
        const QList<TComPortInfo> atConnect{port("/dev/ttyUSB0", 0x0403, 0x6001, "A1B2"),
                                            port("/dev/ttyUSB1", 0x1a86, 0x7523, ""),
                                            port("/dev/pts/4", 0, 0, "")};
        const TPortIdentity usb = PortIdentityOf("/dev/ttyUSB0", atConnect, byId);
        QVERIFY(!usb.IsEmpty());
        QVERIFY(PortIdentityOf("/dev/ttyUSB1", atConnect, byId).IsEmpty());  // no serial number
        QVERIFY(PortIdentityOf("/dev/pts/4", atConnect, byId).IsEmpty());

        const struct {
            const char *what;
            QList<TComPortInfo> now;
            QString found;
        } cases[] = {
            {"back under another number", {port("/dev/ttyUSB3", 0x0403, 0x6001, "A1B2")}, "/dev/ttyUSB3"},
            {"another adapter of the kind", {port("/dev/ttyUSB0", 0x0403, 0x6001, "Z9Z9")}, ""},
            {"another maker, same serial", {port("/dev/ttyUSB0", 0x10c4, 0xea60, "A1B2")}, ""},
            {"two alike", {port("/dev/ttyUSB0", 0x0403, 0x6001, "A1B2"), port("/dev/ttyUSB1", 0x0403, 0x6001, "A1B2")}, ""},
            {"gone", {}, ""},
        };
        for (const auto &c : cases) QVERIFY2(FindPortOf(usb, c.now) == c.found, c.what);
        QCOMPARE(FindPortOf(TPortIdentity{}, atConnect), QString());
    }

    // Why a port did not open: the device is missing; another process holds it, named
    // by a live lock file (found for the device behind a by-id link too) or seen in
    // /proc; a lock file of a process that has ended does not count.
    void openFailure()
    {
        QTemporaryDir tmp, locks;
        QVERIFY(tmp.isValid() && locks.isValid());
        const QString device = QFileInfo(tmp.filePath("ttyUSB0")).absoluteFilePath();
        QVERIFY(touch(device));
        const QString link = tmp.filePath("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        QVERIFY(QFile::link(device, link));
        const QString canonical = QFileInfo(device).canonicalFilePath();
        const QString lockFile = locks.filePath("LCK.." + QString(canonical).replace('/', '_'));
        const QString lockText = "Permission error while locking the device";

        const TPortOpenFailure missing = DiagnoseOpenFailure(
            tmp.filePath("ttyUSB9"), QSerialPort::DeviceNotFoundError, "No such file or directory", {locks.path()});
        QCOMPARE(int(missing.Kind), int(PortOpenError::NotFound));
        QCOMPARE(missing.Text, QStringLiteral("No such file or directory"));

        auto writeLock = [&](qint64 pid, const QByteArray &program) {
            QFile f(lockFile);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::number(pid).rightJustified(10, ' ') + '\n' + program + "\nhost\n");
        };

        writeLock(QCoreApplication::applicationPid(), "minicom");
        const TPortOpenFailure held = DiagnoseOpenFailure(link, QSerialPort::PermissionError, lockText, {locks.path()});
        QCOMPARE(int(held.Kind), int(PortOpenError::Busy));
        QCOMPARE(held.Pid, QCoreApplication::applicationPid());
        QCOMPARE(held.Program, QStringLiteral("minicom"));

        QProcess gone;
        gone.start("true", {});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        writeLock(deadPid, "minicom");
        const TPortOpenFailure stale = DiagnoseOpenFailure(link, QSerialPort::PermissionError, lockText, {locks.path()});
        QCOMPARE(int(stale.Kind), int(PortOpenError::Other));
        QCOMPARE(stale.Text, lockText);

        QFile open(device);
        QVERIFY(open.open(QIODevice::ReadWrite));
        const TPortOpenFailure seen = DiagnoseOpenFailure(link, QSerialPort::PermissionError, lockText, {locks.path()});
        QCOMPARE(int(seen.Kind), int(PortOpenError::Busy));
        QCOMPARE(seen.Pid, QCoreApplication::applicationPid());
        QFile comm("/proc/self/comm");
        QVERIFY(comm.open(QIODevice::ReadOnly));
        QCOMPARE(seen.Program, QString::fromLocal8Bit(comm.readAll()).trimmed());
    }

    // What gives a user access to a device: joining its group only where the group may
    // read and write it and is not root; a session begun before the user joined needs
    // a new one; otherwise the udev rule. Root and a device open to the user: nothing.
    void serialAccessAdvice_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<uint>("gid");
        QTest::addColumn<QString>("member");  // "no", "session" (this session's groups), "listed" (joined since)
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<int>("advice");
        const int none = int(SerialAdvice::None), join = int(SerialAdvice::JoinGroup),
                  relog = int(SerialAdvice::LogInAgain), udev = int(SerialAdvice::UdevRule);
        QTest::newRow("dialout 0660, not in it") << 0660u << 20u << "no" << false << join;
        QTest::newRow("dialout 0660, joined since") << 0660u << 20u << "listed" << false << relog;
        QTest::newRow("dialout 0660, in it, still refused") << 0660u << 20u << "session" << false << udev;
        QTest::newRow("dialout 0660, in it") << 0660u << 20u << "session" << true << none;
        QTest::newRow("root 0600") << 0600u << 0u << "no" << false << udev;
        QTest::newRow("root 0660") << 0660u << 0u << "no" << false << udev;
        QTest::newRow("dialout 0600") << 0600u << 20u << "no" << false << udev;
        QTest::newRow("dialout 0640") << 0640u << 20u << "listed" << false << udev;
        QTest::newRow("root 0600, open by an ACL") << 0600u << 0u << "no" << true << none;
    }
    void serialAccessAdvice()
    {
        QFETCH(uint, mode);
        QFETCH(uint, gid);
        QFETCH(QString, member);
        QFETCH(bool, accessible);
        QFETCH(int, advice);
        const SerialDeviceOwner device{"/dev/ttyUSB0", gid, gid ? "dialout" : "root", accessible, mode};
        SerialUser user{false, {1000, 24}, {1000, 24}};
        if (member != "no") user.listedIn << gid;
        if (member == "session") user.groups << gid;
        QCOMPARE(int(SerialAccessAdvice(device, user)), advice);
        user.root = true;
        QCOMPARE(int(SerialAccessAdvice(device, user)), int(SerialAdvice::None));
    }

    // The notice at start: the first device with advice, in the list's order; a built-in
    // port the group gives no access to is left out (the rule is for USB adapters).
    void serialAccessNotice_data()
    {
        QTest::addColumn<QList<SerialDeviceOwner>>("devices");
        QTest::addColumn<SerialUser>("user");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("advice");
        const SerialDeviceOwner usbDialout{"/dev/ttyUSB0", 20, "dialout", false, 0660};
        const SerialDeviceOwner sDialout{"/dev/ttyS0", 20, "dialout", false, 0660};
        const SerialDeviceOwner usbUucp{"/dev/ttyUSB1", 10, "uucp", false, 0660};
        const SerialDeviceOwner sRoot{"/dev/ttyS0", 0, "root", false, 0600};
        const SerialDeviceOwner usbRoot{"/dev/ttyUSB0", 0, "root", false, 0600};
        const SerialDeviceOwner usbOpenToAll{"/dev/ttyUSB0", 20, "dialout", true, 0660};
        const SerialUser plain{false, {1000, 24, 27}, {1000, 24, 27}};
        const int none = int(SerialAdvice::None), join = int(SerialAdvice::JoinGroup), udev = int(SerialAdvice::UdevRule);
        QTest::newRow("not in the group") << QList{usbDialout, sDialout} << plain << "/dev/ttyUSB0" << join;
        QTest::newRow("in the group") << QList{sDialout} << SerialUser{false, {1000, 20}, {}} << "" << none;
        QTest::newRow("root") << QList{usbDialout} << SerialUser{true, {0}, {}} << "" << none;
        QTest::newRow("no device") << QList<SerialDeviceOwner>{} << plain << "" << none;
        QTest::newRow("only root's built-in ports") << QList{sRoot} << plain << "" << none;
        QTest::newRow("an adapter of root's") << QList{sRoot, usbRoot} << plain << "/dev/ttyUSB0" << udev;
        QTest::newRow("the first lacking") << QList{usbOpenToAll, usbUucp, sDialout} << plain << "/dev/ttyUSB1" << join;
    }
    void serialAccessNotice()
    {
        QFETCH(QList<SerialDeviceOwner>, devices);
        QFETCH(SerialUser, user);
        QFETCH(QString, device);
        QFETCH(int, advice);
        const SerialAccessNotice n = SerialAccessNoticeFor(devices, user);
        QCOMPARE(int(n.advice), advice);
        QCOMPARE(n.device, device);
    }

    // What the user reads: the group to join never root, the udev rule's command where
    // the group gives no access; brltty and ModemManager named with the way to stop them.
    void adviceTexts_data()
    {
        QTest::addColumn<TPortOpenFailure>("why");
        QTest::addColumn<QStringList>("has");
        QTest::addColumn<QStringList>("hasNot");
        const QString rule = UdevRuleCommand();
        const QString mask = "sudo systemctl mask brltty.service brltty-udev.service";
        TPortOpenFailure join;
        join.Kind = PortOpenError::NoAccess;
        join.Group = "dialout";
        join.Mode = 0660;
        join.Advice = SerialAdvice::JoinGroup;
        TPortOpenFailure root = join;
        root.Group = "root";
        root.Mode = 0600;
        root.Advice = SerialAdvice::UdevRule;
        TPortOpenFailure relog = join;
        relog.Advice = SerialAdvice::LogInAgain;
        TPortOpenFailure mm;
        mm.Kind = PortOpenError::Busy;
        mm.Pid = 812;
        mm.Program = "ModemManager";
        mm.Grabber = PortGrabber::ModemManager;
        TPortOpenFailure brl = mm;
        brl.Program = "brltty";
        brl.Grabber = PortGrabber::Brltty;
        TPortOpenFailure unseen = mm;
        unseen.Pid = 0;
        unseen.Program.clear();
        TPortOpenFailure gone;
        gone.Kind = PortOpenError::NotFound;
        gone.Grabber = PortGrabber::Brltty;
        QTest::newRow("join dialout") << join << QStringList{"sudo usermod -aG dialout $USER"} << QStringList{rule};
        QTest::newRow("root 0600") << root << QStringList{rule, "root", "0600"} << QStringList{"usermod"};
        QTest::newRow("joined since") << relog << QStringList{"Войдите в систему заново"} << QStringList{"usermod", rule};
        QTest::newRow("ModemManager") << mm << QStringList{"ModemManager, PID 812", "ID_MM_DEVICE_IGNORE", rule}
                                      << QStringList{mask};
        QTest::newRow("brltty") << brl << QStringList{"brltty, PID 812", mask, "sudo apt remove brltty"}
                                << QStringList{rule};
        QTest::newRow("ModemManager unseen") << unseen << QStringList{"вероятно программой ModemManager", rule}
                                             << QStringList{"PID"};
        QTest::newRow("vanished, brltty") << gone << QStringList{"Порт не найден: /dev/ttyUSB0", mask}
                                          << QStringList{rule};
    }
    void adviceTexts()
    {
        QFETCH(TPortOpenFailure, why);
        QFETCH(QStringList, has);
        QFETCH(QStringList, hasNot);
        const QString text = PortOpenFailureText("/dev/ttyUSB0", why);
        for (const QString &h : has) QVERIFY2(text.contains(h), qPrintable(h + " not in: " + text));
        for (const QString &h : hasNot) QVERIFY2(!text.contains(h), qPrintable(h + " in: " + text));
        QVERIFY(!text.contains("-aG root"));
    }

    // The notice's texts: the udev rule's command for root's adapter, a new session for
    // a group joined since, no text for nothing to tell.
    void noticeTexts()
    {
        const QString udev = SerialAccessNoticeText({SerialAdvice::UdevRule, "/dev/ttyUSB0", "root", 0600});
        QVERIFY2(udev.contains(UdevRuleCommand()) && udev.contains("/dev/ttyUSB0") && !udev.contains("usermod"),
                 qPrintable(udev));
        QVERIFY(SerialAccessNoticeText({SerialAdvice::LogInAgain, "/dev/ttyUSB0", "dialout", 0660}).contains("dialout"));
        QCOMPARE(SerialAccessNoticeText({}), QString());
        QVERIFY(UdevRuleCommand().contains("/etc/udev/rules.d/") && UdevRuleCommand().contains("udevadm trigger"));
    }

    // A lock file of another name of the same device counts, read back as a path (its
    // '_' a '/' or itself); one of another device or of an ended process does not.
    void lockOfAnotherName()
    {
        QTemporaryDir tmp, locks;
        const QString device = QFileInfo(tmp.filePath("tty_0")).absoluteFilePath();
        const QString other = tmp.filePath("ttyUSB1");
        QVERIFY(touch(device) && touch(other));
        const QString byId = tmp.filePath("usb-FTDI_FT232R_A50-if00");
        const QString mine = tmp.filePath("sensor_line");
        QVERIFY(QFile::link(device, byId) && QFile::link(device, mine));
        const auto writeLock = [&](const QString &name, qint64 pid) {
            QFile f(locks.filePath("LCK.." + QString(name).replace('/', '_')));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::number(pid).rightJustified(10, ' ') + "\nminicom\nhost\n");
        };
        writeLock(byId, QCoreApplication::applicationPid());
        TPortLock lock;
        for (const QString &name : {mine, device, byId}) {
            QVERIFY2(FindPortLock(name, {locks.path()}, &lock), qPrintable(name));
            QCOMPARE(lock.Pid, QCoreApplication::applicationPid());
            QCOMPARE(lock.Program, QStringLiteral("minicom"));
        }
        QVERIFY(!FindPortLock(other, {locks.path()}, &lock));

        QProcess gone;
        gone.start("true", {});
        QVERIFY(gone.waitForFinished());
        writeLock(byId, gone.processId());
        QVERIFY(!FindPortLock(mine, {locks.path()}, &lock));
    }

    // brltty is on the machine when a process of that name runs or its udev rules are
    // installed; the services are known by their program names.
    void brlttyPresent()
    {
        QTemporaryDir proc, rules;
        QVERIFY(QDir(proc.path()).mkpath("412") && QDir(proc.path()).mkpath("self"));
        QFile comm(proc.filePath("412/comm"));
        QVERIFY(comm.open(QIODevice::WriteOnly));
        comm.write("bash\n");
        comm.close();
        QVERIFY(!BrlttyPresent(proc.path(), {rules.path()}));
        QVERIFY(touch(rules.filePath("85-brltty.rules")));
        QVERIFY(BrlttyPresent(proc.path(), {rules.path()}));
        QVERIFY(QFile::remove(rules.filePath("85-brltty.rules")));
        QVERIFY(comm.open(QIODevice::WriteOnly | QIODevice::Truncate));
        comm.write("brltty\n");
        comm.close();
        QVERIFY(BrlttyPresent(proc.path(), {rules.path()}));
        QCOMPARE(ProcessNamed("brltty", proc.path()), qint64(412));
        QCOMPARE(int(GrabberOfProgram("ModemManager")), int(PortGrabber::ModemManager));
        QCOMPARE(int(GrabberOfProgram("minicom")), int(PortGrabber::None));
    }

    // The devices of a folder: USB adapters first, then ACM, then the built-in ports,
    // each in natural order; other names (a console, a lock file, a by-id folder) left out.
    void serialDevicesOfAFolder()
    {
        QTemporaryDir tmp;
        for (const char *name : {"ttyS10", "ttyS2", "ttyACM0", "ttyUSB10", "ttyUSB9", "tty0", "ttyUSB0.lock", "ttySx"})
            QVERIFY(touch(tmp.filePath(name)));
        QVERIFY(QDir(tmp.path()).mkdir("ttyUSB3"));
        QStringList paths;
        for (const SerialDeviceOwner &d : ListSerialDeviceOwners(tmp.path())) {
            paths << QFileInfo(d.path).fileName();
            QCOMPARE(d.gid, uint(QFileInfo(d.path).groupId()));
            QVERIFY(d.accessible);  // files of this test's own user
        }
        QCOMPARE(paths, (QStringList{"ttyUSB9", "ttyUSB10", "ttyACM0", "ttyS2", "ttyS10"}));
    }
};

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "test_serial_ports.moc"
