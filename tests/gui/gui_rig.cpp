#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"

#include "app_settings.h"
#include "controls/FlatPanel.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "dialogs/UDevSel.h"
#include "main/UMain.h"
#include "main/app_forms.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

// ---------------------------------------------------------------- simulator

SimProcess::~SimProcess() { stop(); }

bool SimProcess::start(const QJsonObject &bus, const QString &dir)
{
    const QString config = dir + QStringLiteral("/bus.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(bus).toJson());
    f.close();
    frameLog_ = dir + QStringLiteral("/frames.log");
    QFile::remove(frameLog_);
    proc_.setProgram(QStringLiteral(FLS_SIM_EXE));
    proc_.setArguments({QStringLiteral("--config"), config, QStringLiteral("--frame-log"), frameLog_,
                        QStringLiteral("--exit-on-eof")});
    proc_.setProcessChannelMode(QProcess::SeparateChannels);
    proc_.start();
    if (!proc_.waitForStarted(5000)) return false;
    if (!proc_.canReadLine() && !proc_.waitForReadyRead(5000)) return false;
    pty_ = QString::fromLocal8Bit(proc_.readLine()).trimmed();
    return !pty_.isEmpty();
}

void SimProcess::stop()
{
    if (proc_.state() == QProcess::NotRunning) return;
    proc_.closeWriteChannel();  // --exit-on-eof
    if (!proc_.waitForFinished(3000)) {
        proc_.kill();
        proc_.waitForFinished(3000);
    }
}

QString SimProcess::command(const QString &line)
{
    proc_.write(line.toUtf8() + '\n');
    proc_.waitForBytesWritten(2000);
    while (!proc_.canReadLine())
        if (!proc_.waitForReadyRead(5000)) return QStringLiteral("error: no answer");
    return QString::fromUtf8(proc_.readLine()).trimmed();
}

QJsonObject SimProcess::dump()
{
    const QString a = command(QStringLiteral("dump"));
    if (!a.startsWith(QLatin1String("ok "))) return {};
    return QJsonDocument::fromJson(a.mid(3).toUtf8()).object();
}

QJsonValue SimProcess::sensorField(int address, const QString &field)
{
    const QJsonArray sensors = dump().value(QStringLiteral("sensors")).toArray();
    for (const QJsonValue &s : sensors)
        if (s.toObject().value(QStringLiteral("address")).toInt() == address) return s.toObject().value(field);
    return {};
}

QList<QByteArray> SimProcess::requests() const
{
    // "2025-03-15 10:20:30.123 RX 19200 31 01 06 6C [# note]"
    QList<QByteArray> out;
    QFile f(frameLog_);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const int hash = line.indexOf('#');
        const QByteArray note = hash >= 0 ? line.mid(hash) : QByteArray();
        const QList<QByteArray> w = (hash >= 0 ? line.left(hash) : line).simplified().split(' ');
        if (w.size() < 5 || w[2] != "RX" || note.contains("ignored")) continue;
        QByteArray frame;
        for (int i = 4; i < w.size(); ++i) frame.append(char(w[i].toInt(nullptr, 16)));
        out.append(frame);
    }
    return out;
}

QList<quint8> SimProcess::commandsSince(int from) const
{
    QList<quint8> out;
    const QList<QByteArray> r = requests();
    for (int i = from; i < r.size(); ++i) {
        if (r[i].size() < 3) continue;
        const quint8 cmd = quint8(r[i][2]);
        if (cmd == 0x06 || cmd == 0x6E) continue;
        out.append(cmd);
    }
    return out;
}

QJsonObject defaultBus()
{
    return QJsonObject{
        {"latency_ms", 2},
        {"sensors",
         QJsonArray{
             QJsonObject{{"name", "one"},
                         {"address", 1},
                         {"speed", 19200},
                         {"password", "0000"},
                         {"serial_number", 1234},
                         {"output_mode", 1},
                         {"output_interval", 5},
                         {"filter_seconds", 10},
                         {"freq_out_max", 2000},
                         {"level_script", QJsonObject{{"from", 30}, {"to", 4095}, {"seconds", 20}, {"repeat", true}}}},
             QJsonObject{{"name", "three"},
                         {"address", 3},
                         {"speed", 57600},
                         {"password", "4321"},
                         {"level", 2063}},
         }},
    };
}

// ---------------------------------------------------------------- forms

GuiRig::GuiRig() : oldCwd_(QDir::currentPath())
{
    QDir::setCurrent(tmp_.path());
    AppSettings::setSettingsFile(tmp_.path() + QStringLiteral("/fls.ini"));
    ClearExtraComPorts();
}

GuiRig::~GuiRig()
{
    destroyForms();
    sim.stop();
    QDir::setCurrent(oldCwd_);
}

bool GuiRig::startSim(const QJsonObject &bus)
{
    if (!sim.start(bus, tmp_.path())) return false;
    AddExtraComPort(sim.pty());
    return true;
}

void GuiRig::createForms()
{
    CreateForms();
    FMain->show();
    if (!QTest::qWaitForWindowExposed(FMain)) qWarning("main window not exposed");
}

void GuiRig::destroyForms()
{
    if (!FMain) return;
    if (PortOpen) ClosePort();
    DestroyForms();
    delete DUT;
    DUT = nullptr;
    PollEnabled = false;
    NextAction = actNone;
    OperationRunning = false;
}

void GuiRig::withDeviceDialog(const std::function<void()> &inDialog)
{
    QTimer::singleShot(0, FDevSel, [inDialog] {
        if (FDevSel->isVisible()) inDialog();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, FDevSel, [] {
        if (FDevSel->isVisible()) FDevSel->reject();
    });
    guard.start(30000);
    click(FMain->MBtnDevSel);
}

void GuiRig::pickSimPort()
{
    const int i = FDevSel->ComboComPort->findText(sim.pty());
    FDevSel->ComboComPort->setCurrentIndex(i);
}

bool GuiRig::connectLine(int line)
{
    withDeviceDialog([this, line] {
        pickSimPort();
        if (!FDevSel->ChBoxSearchBroadCast->checked()) click(FDevSel->ChBoxSearchBroadCast);
        click(FDevSel->MBtnSearch);
        click(FDevSel->PRes[size_t(line)]);
    });
    return DUT->Connected;
}

QStringList visibleResultLines()
{
    QStringList out;
    for (FlatPanel *p : FDevSel->PRes)
        if (p->isVisible()) out << p->text();
    return out;
}

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
