// The page base: entry sequence, deferral and owned actions; see page.h.
#include "main/pages/page.h"

#include "URS232.h"
#include "uresstr.h"
#include "main/UMain.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTimer>

// Made inside the notebook, so that its controls take their looks under the window
// they will live in.
NotebookPage::NotebookPage(TFMain &main, const MenuEntry &entry) : QWidget(main.NB1), Main(main), entry_(entry)
{
    setObjectName(QString::fromLatin1(entry.PageName));
    OwnAction(entry.EntryAction, [this] { Enter(); });
}

void NotebookPage::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) Retext();
    QWidget::changeEvent(e);
}

void NotebookPage::languageSwitched() { Main.ShowPageTitle(this); }

bool NotebookPage::EnterPage() { return Main.EnterPage(this); }

bool NotebookPage::Deferred(int code) { return Main.Deferred(code); }

bool NotebookPage::NotConnected(const QString &message)
{
    if (DUT->Connected) return false;
    Main.StatMsg(skError, message.isEmpty() ? msg_mfsc_sens_no_connect() : message);
    return true;
}

void NotebookPage::OwnAction(int code, std::function<void()> run) { actions_.push_back({code, std::move(run)}); }

bool NotebookPage::RetryWhenPortBusy(std::function<void()> run)
{
    if (!PortBusy) return false;
    if (!retryPending_) {
        retryPending_ = true;
        QTimer::singleShot(50, this, [this, run = std::move(run)] {
            retryPending_ = false;
            run();
        });
    }
    return true;
}

ResumePolling::~ResumePolling()
{
    if (DUT && DUT->Connected) PollEnabled = true;
}
