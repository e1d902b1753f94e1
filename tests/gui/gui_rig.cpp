/*
 * Runs the configurator's real forms against a simulated sensor bus, with the files and settings
 * of one test kept in temporary folders. A test builds a GuiRig, calls startSim and createForms,
 * then reaches a sensor through connectLine, which drives the device dialog by mouse clicks. Modal
 * dialogs hold up their caller, so withDeviceDialog and MessageAnswer set timers beforehand that
 * act from inside the dialog's event loop. The forms, DUT and the port state are globals, so
 * destroyForms resets them before the next rig.
 */
#include "form_ini.h"
#include "gui_rig.h"

#include "URS232.h"
#include "UDUTCmd.h"

#include "app_settings.h"
#include "controls/FlatPanel.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/app_forms.h"
#include "main/pages/general_page.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QTimer>

// ---------------------------------------------------------------- simulator

QJsonObject defaultBus()
{
    // A change of address or speed here must be checked against kLineSensor1 and kLineSensor3,
    // which index the search's result lines.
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

GuiRig::GuiRig()
    : oldConfigHome_(qgetenv("XDG_CONFIG_HOME")), oldDataHome_(qgetenv("XDG_DATA_HOME")),
      oldRecordsDb_(qgetenv("FLS_RECORDS_DB")), oldRecordsServer_(qgetenv("FLS_RECORDS")), oldCwd_(QDir::currentPath())
{
    // The old folder and environment were saved in the initialiser list, before anything here
    // replaces them.
    QDir::setCurrent(tmp_.path());
    AppSettings::setSettingsFile(tmp_.path() + QStringLiteral("/fls.ini"));
    FormIni::SetFile(tmp_.path() + QStringLiteral("/Form.ini"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg_.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg_.filePath(QStringLiteral("data"))));
    qunsetenv("FLS_RECORDS_DB");
    qunsetenv("FLS_RECORDS");
    ClearExtraComPorts();
    // Whatever groups the machine's user has: no notice over the window unless a test asks.
    TFMain::SetSerialGroupCheck([] { return SerialAccessNotice(); });
}

GuiRig::~GuiRig()
{
    // The forms go first, while the simulator still runs and the private paths still hold, so
    // closing the port and any last writes stay inside the rig.
    destroyForms();
    sim.stop();
    QDir::setCurrent(oldCwd_);
    FormIni::SetFile(QString());
    const auto restore = [](const char *name, const QByteArray &old) {
        // qgetenv gives an empty array for an unset variable, so an empty old value is put back by
        // unsetting.
        if (old.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, old);
    };
    restore("XDG_CONFIG_HOME", oldConfigHome_);
    restore("XDG_DATA_HOME", oldDataHome_);
    restore("FLS_RECORDS_DB", oldRecordsDb_);
    restore("FLS_RECORDS", oldRecordsServer_);
}

QString GuiRig::configDir() const { return xdg_.filePath(QStringLiteral("config/fls-configurator")); }
QString GuiRig::dataDir() const { return xdg_.filePath(QStringLiteral("data/fls-configurator")); }

bool GuiRig::startSim(const QJsonObject &bus, bool bareTerminal)
{
    sim.setBus(bus);
    // The program opens a link of this test's own, never the terminal's number: tests
    // run side by side, and a terminal number freed by one simulator is the next one
    // handed out. A window still reopening a vanished port must not reach another
    // test's simulator (the simulator removes the link before it closes the terminal).
    // A test of what the window does with a bare terminal asks for one.
    sim.setLink(bareTerminal ? QString() : linkDir_.path() + QStringLiteral("/tty0"));
    if (!sim.start()) return false;
    AddExtraComPort(sim.port());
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
    // Lets the destructor follow a test that never made the forms.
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
    // Queued before the click below, because that click does not return until the dialog closes;
    // the timer fires in the dialog's own loop. If the dialog did not open, inDialog is skipped.
    QTimer::singleShot(0, FDevSel, [inDialog] {
        if (FDevSel->isVisible()) inDialog();
    });
    // A local timer: returning from this method destroys it, so the guard cannot close a later
    // dialog.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, FDevSel, [] {
        if (FDevSel->isVisible()) FDevSel->reject();
    });
    guard.start(30000);
    click(FMain->General()->MBtnDevSel);
}

void GuiRig::pickSimPort()
{
    // findText gives -1 for a port not in the list, and setting that index leaves nothing
    // selected.
    const int i = FDevSel->ComboComPort->findText(sim.port());
    FDevSel->ComboComPort->setCurrentIndex(i);
}

bool GuiRig::connectLine(int line)
{
    withDeviceDialog([this, line] {
        pickSimPort();
        // A click toggles the box, so it is clicked only when broadcast search is off.
        if (!FDevSel->ChBoxSearchBroadCast->checked()) click(FDevSel->ChBoxSearchBroadCast);
        click(FDevSel->MBtnSearch);
        click(FDevSel->PRes[size_t(line)]);
    });
    return DUT->Connected;
}

QStringList visibleResultLines()
{
    // Hidden panels are skipped, so an index in this list can differ from the one in PRes.
    QStringList out;
    for (FlatPanel *p : FDevSel->PRes)
        if (p->isVisible()) out << p->text();
    return out;
}

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

MessageAnswer::MessageAnswer(bool confirm)
{
    // Polls every 20 ms, since the question may open deep inside a call the test is waiting on.
    // The timer stops before the click, so a second question raised by the answer is left alone,
    // and the text is read while the dialog still shows it.
    QObject::connect(&timer_, &QTimer::timeout, [this, confirm] {
        if (!FMyMsgDlg || !FMyMsgDlg->isVisible()) return;
        timer_.stop();
        text = FMyMsgDlg->LbText->text();
        click(confirm ? FMyMsgDlg->BtnApply : FMyMsgDlg->BtnCancel);
    });
    timer_.start(20);
}

// Create it after the GuiRig, whose constructor chooses the Form.ini written here; it is then also
// destroyed first, while that file is still the current one.
NoReadRetries::NoReadRetries()
{
    // The window takes the retries from Form.ini in the rig's folder when it is made.
    FormIni().setReadRetries(0);
    SetReadRetriesSetting(0);
}
NoReadRetries::~NoReadRetries()
{
    // Puts back the fixed value 2, not whatever was set before.
    FormIni().setReadRetries(2);
    SetReadRetriesSetting(2);
}
