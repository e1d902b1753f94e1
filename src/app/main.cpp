// fls-configurator: start-up. Title, style, the interface language, the sensor object,
// then the forms in their order; the program ends when the main window closes.
#include "command_line.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "fls_settings.h"

#include "controls/MyChBox.h"
#include "controls/style.h"
#include "language.h"
#include "dialogs/UDevSel.h"
#include "main/UMain.h"
#include "main/app_forms.h"
#include "main/pages/general_page.h"
#include "main/pages/technological_page.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Waits for the first paint of the main window and reports it.
class ShownReporter : public QObject {
public:
    ShownReporter(QWidget *w, const QElapsedTimer &clock) : clock_(clock) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Reported after the paint has been handled.
            QTimer::singleShot(0, [ms = clock_.elapsed()] {
                std::printf("shown %lld\n", static_cast<long long>(ms));
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    QElapsedTimer clock_;
};

// The user's way to a sensor, unattended: "Выбор датчика", broadcast search on `port`,
// the first result.
void AutoConnect(const QString &port)
{
    QTimer::singleShot(0, FDevSel, [port] {
        const int i = FDevSel->ComboComPort->findText(port);
        if (i >= 0) FDevSel->ComboComPort->setCurrentIndex(i);
        FDevSel->ChBoxSearchBroadCast->setChecked(true);
        FDevSel->ChBoxSearchRange->setChecked(false);
        FDevSel->MBtnSearchClick();
        if (FDevSel->FoundCount > 0)
            FDevSel->PRes0Click(0);
        else
            FDevSel->reject();
    });
    FMain->General()->MBtnDevSelClick();
    std::printf("%s\n", DUT->Connected ? "connected" : "not connected");
    std::fflush(stdout);
}

// The data log, unattended: the file typed into the log's file dialog and "Save", then
// "Включить логирование" ticked. Prints "data log FILE" or "data log not started".
void AutoDataLog(const QString &file)
{
    auto *tech = static_cast<TechnologicalPage *>(FMain->Page(pgConfig));
    auto *answer = new QTimer(tech);
    QObject::connect(answer, &QTimer::timeout, tech, [tech, file] {
        QFileDialog *dlg = tech->SaveDlgLog;
        if (!dlg || !dlg->isVisible()) return;
        if (auto *name = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) name->setText(file);
        static_cast<QDialog *>(dlg)->accept();
    });
    answer->start(20);
    tech->MBtnSNPlus1Click();
    answer->deleteLater();
    // The box's click handler only refuses a tick with no file open.
    if (tech->DataLogOpen()) tech->ChBoxLogging->setChecked(true);
    const bool on = tech->DataLogOpen() && tech->ChBoxLogging->checked();
    std::printf("%s\n", on ? qPrintable(QStringLiteral("data log ") + tech->DataLogFileName()) : "data log not started");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char *argv[])
{
    // Every log line and lamp reads the local time; with TZ unset the C library checks
    // the zone file on each of those reads. Naming the zone file once spares that.
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");

    // --version and --help are answered before the application object exists: they
    // need no display and open no window.
    {
        QStringList raw;
        for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
        const CommandLine early = ParseCommandLine(raw);
        if (early.version) {
            std::printf("fls-configurator %s\n", FLS_VERSION);
            return 0;
        }
        if (early.help) {
            std::fputs(qPrintable(CommandLineUsage()), stdout);
            return 0;
        }
    }
    QElapsedTimer clock;
    clock.start();

    QApplication app(argc, argv);
    // The program's name: the folders of its files below ~/.config and ~/.local/share
    // (user_dirs.h), the program a port's lock file names.
    QApplication::setApplicationName(QStringLiteral("fls-configurator"));
    QApplication::setApplicationDisplayName(QStringLiteral("FLS PALMIR"));
    // The icon of the task bar and the window list; the desktop entry it belongs to
    // (packaging/, installed as <id>.desktop), which Wayland compositors match.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fls/img/app_icon.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral(FLS_DESKTOP_ID));

    const CommandLine cl = ParseCommandLine(QApplication::arguments());
    if (!cl.error.isEmpty()) {
        std::fprintf(stderr, "fls-configurator: %s\nusage: fls-configurator [--port PATH]...\n",
                     qPrintable(cl.error));
        return 2;
    }
    // The settings file: the maker's details, the password box's first text, the restart code.
    FlsSettings::load();
    for (const QString &p : cl.ports) AddExtraComPort(p);
    if (!cl.connectPort.isEmpty()) AddExtraComPort(cl.connectPort);

    // An unattended run (benchmarks, screenshots) is not stopped by a notice.
    if (!cl.connectPort.isEmpty() || cl.reportShown) TFMain::SetSerialGroupCheck([] { return SerialAccessNotice(); });

    Style::applyApplicationStyle(app);
    QApplication::setQuitOnLastWindowClosed(false);

    // Russian first (Qt's own dialogs included); the main window switches to English on
    // show when Form.ini asks for it.
    TLanguage::Apply(QStringLiteral("RU"));
    CreateForms();
    // The device search preselects the first port given on the command line.
    if (!cl.ports.isEmpty()) FDevSel->SetPreferredPort(cl.ports.first());
    QObject::connect(FMain, &TFMain::closed, &app, &QApplication::quit, Qt::QueuedConnection);

    std::unique_ptr<ShownReporter> reporter;
    if (cl.reportShown) reporter = std::make_unique<ShownReporter>(FMain, clock);
    FMain->show();

    if (cl.tickMs > 0) FMain->TimerExch->setInterval(cl.tickMs);
    if (!cl.connectPort.isEmpty())
        QTimer::singleShot(300, FMain, [port = cl.connectPort, log = cl.dataLog] {
            AutoConnect(port);
            if (!log.isEmpty()) AutoDataLog(log);
        });

    const int rc = app.exec();
    DestroyForms();
    return rc;
}
