#pragma once
// NotebookPage: one page of the main window's notebook. A page brings its menu entry
// (button name, caption, icon), its status-line title, its content, the handler that
// enters it (the page button's click, which is also its deferred action), the actions
// it owns, what the exchange timer does for it each second, and what a language
// switch means for it while it is shown.
//
// Adding a page: derive from NotebookPage in its own files under main/pages/, build
// the content in the constructor, write its texts in Retext, own the page's action
// codes with OwnAction, give it its index and codes in UMain.h and add one line to
// TFMain::RegisterPages (docs/architecture.md, "Adding a page"). Every handler that
// talks to the sensor begins with `if (Deferred(actXxx)) return;` and, on a page with
// live data, sets PollEnabled again at its normal end.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TFMain;
class TMyBCP;

// Turns polling back on when a handler of a page with live data ends, however it
// ends: a refused write must not freeze the live readings until the page is entered
// again. Nothing is resumed without a connected sensor.
class ResumePolling {
public:
    ResumePolling() = default;
    ~ResumePolling();
    ResumePolling(const ResumePolling &) = delete;
    ResumePolling &operator=(const ResumePolling &) = delete;
};

class NotebookPage : public QWidget {
    Q_OBJECT

public:
    struct MenuEntry {
        int Index;               // page index in the notebook (PageIndex)
        const char *PageName;    // object name of the page ("General")
        const char *ButtonName;  // object name of its menu button ("MBtnGeneral")
        int Icon;                // index in Pictures::pageIcons()
        int EntryAction;         // the deferred action that enters it (actGeneral)
        bool RestoresTitle;      // the error countdown writes the title back
    };

    NotebookPage(TFMain &main, const MenuEntry &entry);

    const MenuEntry &Entry() const { return entry_; }
    TMyBCP *Button() const { return button_; }

    // Menu caption and status-line title (texts of the current language).
    virtual QString Caption() const = 0;
    virtual QString Title() const = 0;

    // The page button's handler: the common entry sequence, then the page's loading.
    virtual void Enter() = 0;

    // Exchange-timer step while this page is shown and polling is on.
    virtual void PollStep() {}
    // Exchange-timer step on every page, polling on or off (data logging).
    virtual void EveryTick() {}
    // The exchange timer could not run EveryTick this second: `why` it was left out, in
    // the user's words (the long operation that holds the line, another exchange, a lost
    // port, no sensor). A log that skips the second says so.
    virtual void EveryTickSkipped(const QString &why) { Q_UNUSED(why); }
    // The port of the connected sensor was lost: what the page shows of the sensor is
    // no longer live. The page shows its readings as stale until its next good read.
    virtual void ShowStale() {}
    // A sensor was connected (another one, or the same after a new search): what the
    // page holds that came from the sensor before is no longer this sensor's.
    virtual void SensorChanged() {}
    // The main window is shown for the first time / closes.
    virtual void FormShow() {}
    virtual void FormClose() {}

    // Writes every text the page shows in the current interface language: captions,
    // titles, tooltips, list items, and the values shown in labels, rebuilt from the
    // last values the page showed. The main window calls it once when it adds the page;
    // every language switch calls it again (QEvent::LanguageChange, NotebookPage::changeEvent).
    virtual void Retext() {}
    // The interface language was switched while this page is shown; every page has
    // written its texts again by then. By default the status line shows the page's title
    // in the new language; a page whose status line must stay, or whose texts come from
    // the sensor, does otherwise.
    virtual void languageSwitched();

    // The actions this page owns, with their handlers (the entry action included).
    struct Action {
        int Code;
        std::function<void()> Run;
    };
    const std::vector<Action> &Actions() const { return actions_; }

protected:
    void changeEvent(QEvent *e) override;

    // The common page-entry sequence; false when the click was ignored (a long
    // operation runs) or deferred (a serial call waits).
    bool EnterPage();
    // The deferral rule every sensor handler starts with (true: deferred, return).
    bool Deferred(int code);
    // No sensor connected: says so on the status line (`message`, by default "Нет
    // связи с датчиком.") and returns true; the handler then sends nothing.
    bool NotConnected(const QString &message = QString());
    void OwnAction(int code, std::function<void()> run);
    // For a handler without an action code of its own: while a serial call waits, the
    // handler runs again 50 ms later (once, however often it was clicked) instead of
    // putting its frames between that call's. True: it will run later, return now.
    bool RetryWhenPortBusy(std::function<void()> run);

    TFMain &Main;

private:
    friend class TFMain;
    MenuEntry entry_;
    TMyBCP *button_ = nullptr;  // set by TFMain when it builds the menu
    std::vector<Action> actions_;
    bool retryPending_ = false;
};

// The maker of a page listed in FLS_PAGES (main/UMain.h), in the page's own file.
#define FLS_PAGE(Page)                                              \
    NotebookPage *Make##Page(TFMain &main) { return new Page(main); }
