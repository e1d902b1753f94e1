// What the configurator's interface tests share: the simulator (from the test support
// library) on a pseudo-terminal, a private working folder (Form.ini lives there), the
// program's forms, and a user's way to connect a sensor through "Выбор датчика".
#pragma once

#include "sim_process.h"

#include <QDir>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// For the length of a test: reads are not sent again, so that one injected fault is
// the outcome the test looks at.
struct NoReadRetries {
    NoReadRetries();
    ~NoReadRetries();
};

class FlatPanel;
class QWidget;

// The default bus: sensor 1 at 19200 (password "0000", serial number 1234, its level
// rising over 20 s) and sensor 3 at 57600 (password "4321", level 2063).
QJsonObject defaultBus();

// Broadcast search lines for that bus: 1 at 19200, then 3 at 57600.
constexpr int kLineSensor1 = 0;
constexpr int kLineSensor3 = 1;

// Forms and working folder for one test. The constructor makes a private working folder
// current and sets the settings file and Form.ini there; the user's configuration and
// data folders (XDG_CONFIG_HOME, XDG_DATA_HOME) are private folders of the rig too, and
// so is the service history's database (records.sqlite in dataDir(); FLS_RECORDS_DB and
// FLS_RECORDS of the user's environment are set aside while the rig stands).
// start() creates the forms and shows FMain.
class GuiRig {
public:
    GuiRig();
    ~GuiRig();

    // `bareTerminal`: no link, the program sees the terminal's own /dev/pts/N name.
    bool startSim(const QJsonObject &bus = defaultBus(), bool bareTerminal = false);
    void createForms();
    void destroyForms();
    QString dir() const { return tmp_.path(); }
    // The program's folders below the rig's XDG_CONFIG_HOME and XDG_DATA_HOME (TernLOG.txt
    // is written to dataDir()).
    QString configDir() const;
    QString dataDir() const;

    // Opens "Выбор датчика" with a click, runs `inDialog` while it is shown, and returns
    // when it has closed. A guard closes the dialog if it is still open after 30 s.
    void withDeviceDialog(const std::function<void()> &inDialog);
    // Selects the simulator's terminal in the dialog's port list.
    void pickSimPort();
    // Broadcast search and a click on result line `line`: the user's way to a sensor.
    bool connectLine(int line);

    SimProcess sim;

private:
    QTemporaryDir tmp_;
    QTemporaryDir xdg_;
    QByteArray oldConfigHome_, oldDataHome_, oldRecordsDb_, oldRecordsServer_;
    // Holds the simulator's link; a short name, so that result lines show it whole.
    QTemporaryDir linkDir_{QDir::tempPath() + QStringLiteral("/fls-XXXXXX")};
    QString oldCwd_;
};

// Answers the next message dialog (FMyMsgDlg) as soon as it shows: with its confirm
// button, or its cancel button; keeps the dialog's text. Lives for one question.
class MessageAnswer {
public:
    explicit MessageAnswer(bool confirm = true);
    QString text;

private:
    QTimer timer_;
};

// The visible result lines of the search dialog, in order.
QStringList visibleResultLines();
// Left click on a widget (press and release at its centre).
void click(QWidget *w);
