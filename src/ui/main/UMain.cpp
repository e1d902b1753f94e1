// The main window's shell: start and stop, the frame (drag, border resize, minimise,
// close), the page menu, the status line, the TX/RX lamps and Form.ini.
#include "main/UMain.h"

#include "main/pages/general_page.h"

#include "URS232.h"
#include "form_ini.h"
#include "device_search.h"
#include "serial_access.h"
#include "uresstr.h"

#include "app_settings.h"
#include "language.h"
#include "controls/ActiveLabel.h"
#include "controls/FlashProgressBar.h"
#include "controls/FlatPanel.h"
#include "controls/Lamp.h"
#include "controls/MyChBox.h"
#include "controls/MyBCP.h"
#include "controls/WindowDragger.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UAbout.h"
#include "dialogs/ULogs.h"
#include "dialogs/UMyMsgDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

TFMain *FMain = nullptr;

bool PollEnabled = false;
int NextAction = actNone;

namespace {

constexpr int kBorder = 8;        // resize margin around the four regions
constexpr int kLeftWidth = 180;
constexpr int kTopHeight = 42;
constexpr int kBottomHeight = 33;
constexpr int kMenuButtonWidth = 174;
constexpr int kMenuButtonHeight = 40;
constexpr int kMenuPitch = 42;
constexpr int kStatusPx = 16;          // the status line's text
constexpr int kStatusTwoLinePx = 13;   // the same on two lines

const QColor clPanBorder{200, 200, 200};
const QColor clPanLight{232, 232, 232};  // title bar and status line
const QColor clPageBack{245, 245, 245};

}  // namespace

TFMain::TFMain(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("FLS PALMIR"));
    setMinimumSize(MinWidth, MinHeight);
    IniStor = std::make_unique<FormIni>();

    BuildShell();
    BuildStatusLine();
    RegisterPages();
    BuildPageMenu();
    SetStatusHost(this);

    // Timers.
    TimerExch = new QTimer(this);
    TimerExch->setObjectName(QStringLiteral("TimerExch"));
    TimerExch->setInterval(1000);
    connect(TimerExch, &QTimer::timeout, this, &TFMain::TimerExchTimer);
    TimerNextAct = new QTimer(this);
    TimerNextAct->setObjectName(QStringLiteral("TimerNextAct"));
    TimerNextAct->setInterval(50);
    connect(TimerNextAct, &QTimer::timeout, this, &TFMain::TimerNextActTimer);
    TXRXLEDTimer = new QTimer(this);
    TXRXLEDTimer->setObjectName(QStringLiteral("TXRXLEDTimer"));
    TXRXLEDTimer->setSingleShot(true);
    connect(TXRXLEDTimer, &QTimer::timeout, this, &TFMain::TXRXLEDTimerTimer);

    TRS232 &link = TRS232::Instance();
    connect(&link, &TRS232::TxActivity, this, &TFMain::TxActivity);
    connect(&link, &TRS232::RxActivity, this, &TFMain::RxActivity);

    // The hidden log button's way in for service engineers.
    auto *logs = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+L")), this);
    connect(logs, &QShortcut::activated, this, &TFMain::BtnLogsClick);

    // Geometry kept by Form.ini; the default size otherwise.
    const QRect saved = IniStor->geometry();
    if (!IniStor->firstRun() && saved.isValid())
        setGeometry(OnScreen(QRect(saved.x(), saved.y(), qMax(saved.width(), MinWidth), qMax(saved.height(), MinHeight))));
    else
        resize(DefaultWidth, DefaultHeight);

    FormCreate();
    Retext();
    TimerExch->start();
}

TFMain::~TFMain()
{
    if (StatusHost() == this) SetStatusHost(nullptr);
    if (FMain == this) FMain = nullptr;
}

void TFMain::FormCreate()
{
    ImgLogo->setImageIndex(Pictures::LogoNormal);
}

void TFMain::Retext()
{
    LblTitle->setText(tr("ДАТЧИК  УРОВНЯ  ТОПЛИВА  PALMIR"));
    LbChangeLang->setToolTip(tr("Переключить язык интерфейса"));
    MBtnCancelOp->setCaption(tr("Отмена"));
    MBtnCancelOp->setToolTip(tr("Остановить операцию после текущего блока"));
    ImgAbout->setToolTip(tr("О программе"));
    ImgMinimize->setToolTip(tr("Свернуть"));
    ImgClose->setToolTip(tr("Закрыть программу"));
    ImgLogo->setToolTip(tr("Перейти на сайт компании"));
    BtnLogs->setText(tr("Логи"));
    ImgStatusBar->setToolTip(tr("Статус сообщения"));
    for (Lamp *l : {LedTX, LedRX}) l->setToolTip(tr("Статус подключения к дисплею"));
    for (const NotebookPage *p : pages_) p->Button()->setCaption(p->Caption());
    FitMenuFont();
}

void TFMain::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) Retext();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- building

void TFMain::BuildShell()
{
    PanBorder = new FlatPanel(this);
    PanBorder->setObjectName(QStringLiteral("PanBorder"));
    PanBorder->setColor(clPanBorder);
    PanBorder->setBorderColor(Style::clFrame);
    PanBorder->setBorderWidth(1);
    PanBorder->setMouseTracking(true);
    PanBorder->setCursor(Qt::SizeFDiagCursor);
    connect(PanBorder, &FlatPanel::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &p) { PanBorderMouseDown(b, p); });
    connect(PanBorder, &FlatPanel::mouseMoved, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, const QPoint &p) { PanBorderMouseMove(b, p); });
    connect(PanBorder, &FlatPanel::mouseReleased, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &) { PanBorderMouseUp(b); });

    PanTop = new FlatPanel(PanBorder);
    PanTop->setObjectName(QStringLiteral("PanTop"));
    PanTop->setColor(clPanLight);
    PanTop->setBorderColor(clPanLight);

    LblTitle = new QLabel(PanTop);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    LblTitle->setAlignment(Qt::AlignCenter);
    LblTitle->setFont(Style::font(19, true));
    {
        QPalette pal = LblTitle->palette();
        pal.setColor(QPalette::WindowText, Style::clTitleText);
        LblTitle->setPalette(pal);
    }
    dragger_ = new WindowDragger(PanTop, this);
    dragger_->addHandle(LblTitle);

    LbChangeLang = new ActiveLabel(QStringLiteral("EN"), PanTop);
    LbChangeLang->setObjectName(QStringLiteral("LbChangeLang"));
    LbChangeLang->setCursor(Qt::PointingHandCursor);
    LbChangeLang->setFont(Style::font(15, true));
    LbChangeLang->setTextColor(Style::clLangNormal);
    connect(LbChangeLang, &ActiveLabel::mouseEntered, this, [this] { LbChangeLang->setTextColor(Style::clLangHover); });
    connect(LbChangeLang, &ActiveLabel::mouseLeft, this, [this] { LbChangeLang->setTextColor(Style::clLangNormal); });
    connect(LbChangeLang, &ActiveLabel::clicked, this, &TFMain::LbChangeLangClick);

    auto makeImage = [this](const char *name, int normal, int hover) {
        auto *img = new ActiveLabel(PanTop);
        img->setObjectName(QString::fromLatin1(name));
        img->resize(24, 24);
        img->setCursor(Qt::PointingHandCursor);
        img->setImages(&Pictures::mainIcons(), normal);
        connect(img, &ActiveLabel::mouseEntered, img, [img, hover] { img->setImageIndex(hover); });
        connect(img, &ActiveLabel::mouseLeft, img, [img, normal] { img->setImageIndex(normal); });
        return img;
    };
    ImgAbout = makeImage("ImgAbout", Pictures::MainAbout, Pictures::MainAboutHover);
    ImgMinimize = makeImage("ImgMinimize", Pictures::MainMinimize, Pictures::MainMinimizeHover);
    ImgClose = makeImage("ImgClose", Pictures::MainClose, Pictures::MainCloseHover);
    connect(ImgAbout, &ActiveLabel::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &) {
                if (b == Qt::LeftButton) ImgAboutMouseDown();
            });
    connect(ImgMinimize, &ActiveLabel::clicked, this, &TFMain::ImgMinimizeClick);
    connect(ImgClose, &ActiveLabel::clicked, this, &TFMain::ImgCloseClick);

    PanLeft = new FlatPanel(PanBorder);
    PanLeft->setObjectName(QStringLiteral("PanLeft"));
    PanLeft->setColor(Style::clPanLeft);
    PanLeft->setBorderColor(Style::clPanLeft);

    PanCLNT = new FlatPanel(PanBorder);
    PanCLNT->setObjectName(QStringLiteral("PanCLNT"));
    PanCLNT->setColor(clPageBack);
    PanCLNT->setBorderColor(clPageBack);
    NB1 = new QStackedWidget(PanCLNT);
    NB1->setObjectName(QStringLiteral("NB1"));

    PanBottom = new FlatPanel(PanBorder);
    PanBottom->setObjectName(QStringLiteral("PanBottom"));
    PanBottom->setColor(clPanLight);
    PanBottom->setBorderColor(clPanLight);
    // The status line is solid: a lamp lighting or going dark repaints the lamp and the
    // line below it, not the window's frame and the window too.
    PanBottom->setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFMain::RegisterPages()
{
    // The notebook's pages in menu order; each brings its button, title and actions.
#define FLS_ADD_PAGE(index, page) AddPage(Make##page(*this));
    FLS_PAGES(FLS_ADD_PAGE)
#undef FLS_ADD_PAGE
    general_ = static_cast<GeneralPage *>(pages_[pgGeneral]);

    // A page missing or an action code nobody owns is a programming error: the program
    // stops here, at start, in every build.
    if (NB1->count() != pgCount) qFatal("TFMain: %d pages registered, the menu has %d", NB1->count(), int(pgCount));
    for (int code = actNone + 1; code < actCount; ++code)
        if (!actionOwners_[size_t(code)]) qFatal("TFMain: no page owns action code %d", code);
}

void TFMain::AddPage(NotebookPage *page)
{
    const NotebookPage::MenuEntry &entry = page->Entry();
    const int index = entry.Index;
    if (index != NB1->count())
        qFatal("TFMain: page \"%s\" has index %d, but is added as page %d (pages are added in menu order)",
               entry.PageName, index, NB1->count());
    if (index >= pgCount) qFatal("TFMain: page \"%s\" has index %d, past the last page", entry.PageName, index);
    pages_[size_t(index)] = page;
    NB1->addWidget(page);
    // The page's texts in the current language, written once it is whole.
    page->Retext();
    for (const NotebookPage::Action &a : page->Actions()) {
        if (a.Code <= actNone || a.Code >= actCount)
            qFatal("TFMain: page \"%s\" owns action code %d, outside %d..%d", entry.PageName, a.Code, actNone + 1,
                   actCount - 1);
        if (const NotebookPage *owner = actionOwners_[size_t(a.Code)])
            qFatal("TFMain: page \"%s\" owns action code %d, already owned by page \"%s\"", entry.PageName, a.Code,
                   owner->Entry().PageName);
        actions_[size_t(a.Code)] = a.Run;
        actionOwners_[size_t(a.Code)] = page;
    }
}

void TFMain::FitMenuFont()
{
    // Captions are 19 px; a sans wider than Tahoma steps down until every caption fits,
    // a caption of two words on two lines if need be.
    QFont menuFont = Style::menuButtonFont();
    const QRect room(0, 0, kMenuButtonWidth - 40 - 4, kMenuButtonHeight);
    for (int px = menuFont.pixelSize(); px > 14; --px) {
        menuFont.setPixelSize(px);
        const QFontMetrics fm(menuFont);
        bool fits = true;
        for (const NotebookPage *p : pages_) {
            const QRect need = fm.boundingRect(room, Qt::TextWordWrap, p->Caption());
            fits = fits && need.width() <= room.width() && need.height() <= room.height();
        }
        if (fits) break;
    }
    for (const NotebookPage *p : pages_) p->Button()->setCaptionFont(menuFont);
}

void TFMain::BuildPageMenu()
{
    const int x = (kLeftWidth - kMenuButtonWidth) / 2;
    for (int i = 0; i < pgCount; ++i) {
        NotebookPage *page = pages_[size_t(i)];
        auto *b = new TMyBCP(PanLeft);
        b->setObjectName(QString::fromLatin1(page->Entry().ButtonName));
        b->setGeometry(x, x + i * kMenuPitch, kMenuButtonWidth, kMenuButtonHeight);
        b->setCaptionColor(Style::clBtnText);
        b->setCaptionLayout(Qt::AlignLeft | Qt::AlignVCenter, 40, 2);
        b->mlbl->setWordWrap(true);
        b->setPicture(Pictures::pageIcons().pixmap(page->Entry().Icon), 8);
        connect(b, &TMyBCP::clicked, page, &NotebookPage::Enter);
        page->button_ = b;
    }

    ImgLogo = new ActiveLabel(PanLeft);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->resize(70, 58);
    ImgLogo->setCursor(Qt::PointingHandCursor);
    ImgLogo->setImages(&Pictures::logoSmall(), Pictures::LogoNormal);
    connect(ImgLogo, &ActiveLabel::mouseEntered, this, [this] { ImgLogo->setImageIndex(Pictures::LogoHover); });
    connect(ImgLogo, &ActiveLabel::mouseLeft, this, [this] { ImgLogo->setImageIndex(Pictures::LogoNormal); });
    connect(ImgLogo, &ActiveLabel::clicked, this, &TFMain::ImgLogoClick);

    BtnLogs = new QPushButton(PanLeft);
    BtnLogs->setObjectName(QStringLiteral("BtnLogs"));
    BtnLogs->hide();
    connect(BtnLogs, &QPushButton::clicked, this, &TFMain::BtnLogsClick);
}

void TFMain::BuildStatusLine()
{
    ImgStatusBar = new ActiveLabel(PanBottom);
    ImgStatusBar->setObjectName(QStringLiteral("ImgStatusBar"));
    ImgStatusBar->resize(24, 24);
    ImgStatusBar->setImages(&Pictures::mainIcons(), -1);

    LbStatusBar = new QLabel(PanBottom);
    LbStatusBar->setObjectName(QStringLiteral("LbStatusBar"));
    LbStatusBar->setFont(Style::font(kStatusPx));
    LbStatusBar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A click lists the last messages; any key or button press is the user's next action.
    LbStatusBar->setCursor(Qt::PointingHandCursor);
    qApp->installEventFilter(this);

    BGRAFlashProgressBar1 = new FlashProgressBar(PanBottom);
    BGRAFlashProgressBar1->setObjectName(QStringLiteral("BGRAFlashProgressBar1"));
    BGRAFlashProgressBar1->resize(120, 18);
    MBtnCancelOp = new TMyBCP(PanBottom);
    MBtnCancelOp->setObjectName(QStringLiteral("MBtnCancelOp"));
    MBtnCancelOp->setCaptionLayout(Qt::AlignCenter);
    MBtnCancelOp->resize(100, 26);
    MBtnCancelOp->hide();
    // Only a flag: the operation stops at its next safe point, between two blocks.
    connect(MBtnCancelOp, &TMyBCP::clicked, this, [] { RequestCancel(); });

    LbStatusBar1 = new QLabel(QStringLiteral("TX/RX:"), PanBottom);
    LbStatusBar1->setObjectName(QStringLiteral("LbStatusBar1"));
    LbStatusBar1->setFont(Style::font(15));
    LbStatusBar1->adjustSize();

    LedTX = new Lamp(PanBottom);
    LedTX->setObjectName(QStringLiteral("LedTX"));
    LedRX = new Lamp(PanBottom);
    LedRX->setObjectName(QStringLiteral("LedRX"));
    for (Lamp *l : {LedTX, LedRX}) {
        l->resize(24, 24);
        // They light and go dark with the exchanges of every poll: only they repaint.
        l->setBackground(PanBottom->color());
    }
}

// ---------------------------------------------------------------- geometry

QRect TFMain::OnScreen(const QRect &stored)
{
    // A stored place no screen shows any more (a monitor was removed or rearranged):
    // the frameless window could not be dragged back, so it is brought onto the
    // primary screen. Enough of the title bar to grab counts as shown.
    const QRect titleBar(stored.x(), stored.y(), stored.width(), kBorder + kTopHeight);
    for (const QScreen *s : QGuiApplication::screens()) {
        const QRect seen = s->availableGeometry().intersected(titleBar);
        if (seen.width() >= 100 && seen.height() >= kTopHeight / 2) return stored;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary) return stored;
    const QRect avail = primary->availableGeometry();
    QRect g(stored.topLeft(), QSize(qMin(stored.width(), qMax(avail.width(), MinWidth)),
                                    qMin(stored.height(), qMax(avail.height(), MinHeight))));
    g.moveLeft(qBound(avail.left(), g.left(), qMax(avail.left(), avail.right() + 1 - g.width())));
    g.moveTop(qBound(avail.top(), g.top(), qMax(avail.top(), avail.bottom() + 1 - g.height())));
    return g;
}

void TFMain::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int W = width(), H = height();
    PanBorder->setGeometry(0, 0, W, H);
    const int innerW = W - 2 * kBorder;
    const int middleH = H - 2 * kBorder - kTopHeight - kBottomHeight;
    PanTop->setGeometry(kBorder, kBorder, innerW, kTopHeight);
    PanLeft->setGeometry(kBorder, kBorder + kTopHeight, kLeftWidth, middleH);
    PanCLNT->setGeometry(kBorder + kLeftWidth, kBorder + kTopHeight, innerW - kLeftWidth, middleH);
    PanBottom->setGeometry(kBorder, H - kBorder - kBottomHeight, innerW, kBottomHeight);
    NB1->setGeometry(0, 0, PanCLNT->width(), PanCLNT->height());

    // Title bar: three images at the right end, the title centred in the rest.
    int x = innerW - 9 - 24;
    const int y = (kTopHeight - 24) / 2;
    ImgClose->move(x, y);
    x -= 24 + 6;
    ImgMinimize->move(x, y);
    x -= 24 + 6;
    ImgAbout->move(x, y);
    LbChangeLang->setGeometry(x - 40, y, 32, 24);
    LblTitle->setGeometry(0, 0, innerW, kTopHeight);
    LblTitle->lower();

    ImgLogo->move((kLeftWidth - ImgLogo->width()) / 2, middleH - ImgLogo->height() - 8);
    LayoutStatusLine();
}

void TFMain::LayoutStatusLine()
{
    const int w = PanBottom->width();
    const int h = PanBottom->height();
    const int barLeft = w - 128;
    BGRAFlashProgressBar1->move(barLeft, (h - BGRAFlashProgressBar1->height()) / 2);
    // Lamps just left of the progress bar's place.
    const int lampY = (h - 24) / 2;
    LedRX->move(barLeft - 8 - 24, lampY);
    LedTX->move(LedRX->x() - 4 - 24, lampY);
    LbStatusBar1->move(LedTX->x() - 6 - LbStatusBar1->width(), (h - LbStatusBar1->height()) / 2);
    ImgStatusBar->move(6, (h - 24) / 2);
    MBtnCancelOp->move(LbStatusBar1->x() - 8 - MBtnCancelOp->width(), (h - MBtnCancelOp->height()) / 2);
    const int textLeft = ImgStatusBar->x() + 24 + 6;
    const int textRight = MBtnCancelOp->isVisible() ? MBtnCancelOp->x() : LbStatusBar1->x();
    const int room = textRight - 8 - textLeft;
    LbStatusBar->setGeometry(textLeft, 0, qMax(0, room), h);
    FitStatusText();
}

void TFMain::FitStatusText()
{
    // One line at the line's own size; a text too long for it goes on two lines in a
    // smaller size when they hold it. Longer still, it is cut, and the tooltip has it all.
    const QString text = LbStatusBar->text();
    const QFont one = Style::font(kStatusPx);
    const QFont two = Style::font(kStatusTwoLinePx);
    const int w = LbStatusBar->width();
    const bool wrap = QFontMetrics(one).horizontalAdvance(text) > w &&
                      QFontMetrics(two).boundingRect(QRect(0, 0, w, 1000), Qt::TextWordWrap, text).height() <=
                          LbStatusBar->height();
    LbStatusBar->setFont(wrap ? two : one);
    LbStatusBar->setWordWrap(wrap);
}

// ---------------------------------------------------------------- show and close

void TFMain::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TFMain::FormShow()
{
    resizing_ = false;
    dragger_->cancel();

    BGRAFlashProgressBar1->move(PanBottom->width() - 128, BGRAFlashProgressBar1->y());
    BGRAFlashProgressBar1->hide();

    if (IniStor->firstRun()) {
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
        QRect g(0, 0, FirstRunWidth, FirstRunHeight);
        g.moveCenter(desk.center());
        setGeometry(g);
    }

    // The window starts on the first page of the menu.
    NotebookPage *start = pages_.front();
    CurrentPageButton = start->Button();
    start->Enter();

    txClock_.invalidate();
    rxClock_.invalidate();
    LedTX->setActive(false);
    LedRX->setActive(false);

    PollEnabled = false;

    // Each page resets what it shows (the password box masked, the journal's empty
    // header, the tarir value boxes) and makes what it needs (the two log sensors).
    for (NotebookPage *page : pages_) page->FormShow();
    OperationRunning = false;

    // "Lang" = "EN": the interface starts in English.
    if (IniStor->lang() == QLatin1String("EN") && LbChangeLang->text() == QLatin1String("EN")) LbChangeLangClick();

    // Over the shown window, in the language it starts in.
    QTimer::singleShot(0, this, [this] {
        SettingsFileNotice();
        SerialGroupNotice();
    });
}

void TFMain::SettingsFileNotice()
{
    if (settingsNoticeDone_) return;
    settingsNoticeDone_ = true;
    QString reason;
    if (!IniStor->checkWritable(&reason))
        StatMsg(skError, msg_settings_unwritable().arg(QDir::toNativeSeparators(IniStor->fileName()), reason));
}

namespace {

TFMain::SerialGroupCheck &serialGroupCheck()
{
    static TFMain::SerialGroupCheck check;
    return check;
}

}  // namespace

void TFMain::SetSerialGroupCheck(SerialGroupCheck check) { serialGroupCheck() = std::move(check); }

void TFMain::SerialGroupNotice()
{
    if (serialNoticeDone_ || !isVisible() || !FMyMsgDlg) return;
    serialNoticeDone_ = true;
    if (IniStor->serialGroupNoticeShown()) return;
    const QString text =
        SerialAccessNoticeText(serialGroupCheck() ? serialGroupCheck()() : SerialAccessNoticeFor());
    if (text.isEmpty()) return;
    IniStor->setSerialGroupNoticeShown();
    // The dialog lets events run: no handler starts an exchange meanwhile.
    const bool busy = PortBusy;
    PortBusy = true;
    FMyMsgDlg->ShowMyMsgDlg(Pictures::MsgWarning, msg_serial_group_title(), text, 4,
                            QString(), QStringLiteral("OK"));
    PortBusy = busy;
}

void TFMain::closeEvent(QCloseEvent *e)
{
    // A table transfer, the journal, a firmware update or a profile apply stopped in
    // the middle would leave the sensor half written: the window closes at its end.
    if (OperationRunning) {
        e->ignore();
        if (!closeAfterOperation_) {
            closeAfterOperation_ = true;
            SetOperationEndedHook([] {
                SetOperationEndedHook(nullptr);
                if (FMain) QTimer::singleShot(0, FMain, &QWidget::close);
            });
        }
        StatMsg(skInfo, msg_mf_close_after().arg(RunningOperation()));
        return;
    }
    FormClose();
    QWidget::closeEvent(e);
    if (FLogs) FLogs->close();
    emit closed();
}

void TFMain::FormClose()
{
    IniStor->setSettings(QStringLiteral("2"));
    for (NotebookPage *page : pages_) page->FormClose();  // the data-log file among others
    const QRect g = isMinimized() ? normalGeometry() : geometry();
    IniStor->setGeometry(g);
}

// ---------------------------------------------------------------- page menu and status line

void TFMain::MenuSelect(TMyBCP *button)
{
    CurrentPageButton = button;
    for (const NotebookPage *p : pages_) {
        TMyBCP *b = p->Button();
        b->setColors(Style::clBtnNormal);
        b->setClnormal(Style::clBtnNormal);
        b->setClfocus(Style::clBtnFocus);
    }
    button->setColors(Style::clBtnSelected);
    button->setClnormal(Style::clBtnSelected);
    button->setClfocus(Style::clBtnSelected);
}

TMyBCP *TFMain::PageButton(int pageIndex) const { return pages_[size_t(pageIndex)]->Button(); }

NotebookPage *TFMain::CurrentPage() const
{
    for (NotebookPage *p : pages_)
        if (p->Button() == CurrentPageButton) return p;
    return nullptr;
}

QString TFMain::PageTitle(const TMyBCP *button) const
{
    for (const NotebookPage *p : pages_)
        if (p->Button() == button) return p->Title();
    return QString();
}

void TFMain::ShowPageTitle(const NotebookPage *page)
{
    StatMsg(skInfo, page->Title());
    titlePage_ = page;  // also while another page is the current one
}

bool TFMain::EnterPage(NotebookPage *page)
{
    if (OperationRunning || Deferred(page->Entry().EntryAction)) return false;
    MenuSelect(page->Button());
    NB1->setCurrentIndex(page->Entry().Index);
    ShowPageTitle(page);
    QCoreApplication::processEvents();
    return true;
}

void TFMain::StatMsg(int kind, const QString &text)
{
    // The refusal of what the user did stands until the user acts again: the poll's
    // next failure (the sensor still not answering, most often the refusal's very
    // reason) does not write over it.
    if (polling_ && errorHolds_ && !heldFromPoll_) return;
    // Whose title the line shows from now on, if any: a language switch writes it again.
    NotebookPage *shown = CurrentPage();
    titlePage_ = shown && kind == skInfo && text == shown->Title() ? shown : nullptr;
    switch (kind) {
    case skSuccess:
        statusIcon_ = Pictures::StatusSuccess;
        break;
    case skError:
        statusIcon_ = Pictures::StatusError;
        break;
    case skInfo:
        statusIcon_ = Pictures::StatusNeutral;
        break;
    default:
        break;
    }
    // An error stands until the user's next action; any other message stands until
    // the next message (an error's countdown does not reach it).
    errorHolds_ = kind == skError;
    heldFromPoll_ = polling_;
    StatusCountdown = 0;
    ImgStatusBar->setImageIndex(statusIcon_);
    LbStatusBar->setText(text);
    FitStatusText();
    // A text longer than the line's two lines is cut on the screen: the whole of it is the tooltip.
    LbStatusBar->setToolTip(text);
    if (!text.isEmpty() && (statusHistory_.isEmpty() || statusHistory_.constLast().text != text)) {
        statusHistory_.append({QTime::currentTime(), kind, text});
        while (statusHistory_.size() > kStatusHistory) statusHistory_.removeFirst();
    }
    QCoreApplication::processEvents();
}

bool TFMain::eventFilter(QObject *watched, QEvent *e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::KeyPress) {
        if (errorHolds_) {
            errorHolds_ = false;
            StatusCountdown = 1;
        }
        if (watched == LbStatusBar && t == QEvent::MouseButtonPress) {
            ShowStatusHistory();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TFMain::ShowStatusHistory()
{
    if (statusHistory_.isEmpty()) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("StatusHistory"));
    for (auto it = statusHistory_.crbegin(); it != statusHistory_.crend(); ++it) {
        const int icon = it->kind == skError ? Pictures::StatusError
                         : it->kind == skSuccess ? Pictures::StatusSuccess
                                                 : Pictures::StatusNeutral;
        QAction *a = menu.addAction(Pictures::mainIcons().icon(icon), it->time.toString(QStringLiteral("HH:mm:ss  ")) + it->text);
        a->setData(it->text);
    }
    // Choosing a line copies its text.
    if (QAction *chosen = menu.exec(LbStatusBar->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu.sizeHint().height())))
        QGuiApplication::clipboard()->setText(chosen->data().toString());
}

int TFMain::StatusIcon() const { return statusIcon_; }

// ---------------------------------------------------------------- sensor results

bool Reported(bool ok, const TDUT *dut) { return FMain ? FMain->Reported(ok, dut) : ok; }

bool TFMain::Reported(bool ok, const TDUT *dut)
{
    const DutResult &r = (dut ? dut : DUT)->lastResult();
    if (!ok && r.marksPassword) general_->MarkPassword(PwdMark::Wrong);
    // A failure's message, or a success that has one of its own.
    if (!r.message.isEmpty() && (!ok || r.messageKind != skError)) StatMsg(r.messageKind, r.message);
    return ok;
}

// ---------------------------------------------------------------- progress bar

void TFMain::ShowProgress(int max)
{
    BGRAFlashProgressBar1->setRange(0, max);
    BGRAFlashProgressBar1->setValue(0);
    BGRAFlashProgressBar1->show();
}

void TFMain::SetProgress(int value) { BGRAFlashProgressBar1->setValue(value); }
int TFMain::Progress() const { return BGRAFlashProgressBar1->value(); }
void TFMain::HideProgress() { BGRAFlashProgressBar1->hide(); }

void TFMain::ShowCancel(bool on)
{
    MBtnCancelOp->setVisible(on);
    LayoutStatusLine();  // the message makes room for it
}

// ---------------------------------------------------------------- lamps

// The lamp timer wakes only when a lamp is due to go dark (100 ms after its last
// activity) instead of every 10 ms: the same lamps for a fraction of the wake-ups.
// Activity is timed on the monotonic clock, which costs no time-zone look-up.
void TFMain::TxActivity()
{
    txClock_.start();
    LedTX->setActive(true);
    ArmLampTimer();
}

void TFMain::RxActivity()
{
    rxClock_.start();
    LedRX->setActive(true);
    ArmLampTimer();
}

void TFMain::ArmLampTimer()
{
    qint64 due = -1;
    for (auto [lamp, clock] : {std::pair{LedTX, &txClock_}, std::pair{LedRX, &rxClock_}}) {
        if (!lamp->isActive()) continue;
        const qint64 rest = clock->isValid() ? qMax<qint64>(0, kLampGlowMs + 1 - clock->elapsed()) : 0;
        due = due < 0 ? rest : qMin(due, rest);
    }
    if (due < 0)
        TXRXLEDTimer->stop();
    else
        TXRXLEDTimer->start(int(due));
}

void TFMain::TXRXLEDTimerTimer()
{
    if (!txClock_.isValid() || txClock_.elapsed() > kLampGlowMs) LedTX->setActive(false);
    if (!rxClock_.isValid() || rxClock_.elapsed() > kLampGlowMs) LedRX->setActive(false);
    ArmLampTimer();  // stops the timer once both lamps are dark
}

// ---------------------------------------------------------------- title bar and logo

void TFMain::ImgLogoClick() { AppSettings::openMakerWebSite(); }

void TFMain::ImgAboutMouseDown()
{
    if (FAbout) FAbout->exec();
}

void TFMain::ImgMinimizeClick() { showMinimized(); }

void TFMain::ImgCloseClick() { close(); }

void TFMain::BtnLogsClick()
{
    if (FLogs) FLogs->ShowNearScreen();
}

void TFMain::LbChangeLangClick()
{
    const bool english = LbChangeLang->text() == QLatin1String("EN");
    const QString lang = english ? QStringLiteral("EN") : QStringLiteral("RU");
    // Every page and dialog writes its texts again (QEvent::LanguageChange), the output
    // mode list keeping its selection; a missing catalogue leaves the Russian texts.
    TLanguage::Apply(lang);
    IniStor->setLang(lang);
    LbChangeLang->setText(english ? QStringLiteral("RU") : QStringLiteral("EN"));

    // The page shown decides what else a switch means for it (its status-line title,
    // texts read again from the sensor).
    if (NotebookPage *page = CurrentPage()) page->languageSwitched();
}

// ---------------------------------------------------------------- border resize

void TFMain::PanBorderMouseMove(Qt::MouseButtons, const QPoint &pos)
{
    if (resizing_) {
        ResizeStep(QCursor::pos());
        return;
    }
    const int W = PanBorder->width(), H = PanBorder->height();
    const int x = pos.x(), y = pos.y();
    int zone = 0;
    if (x < 10)
        zone = y < 20 ? 1 : (y > H - 20 ? 7 : 8);
    else if (x > W - 10)
        zone = y < 20 ? 3 : (y > H - 20 ? 5 : 4);
    else if (y < 10)
        zone = x < 20 ? 1 : (x > W - 20 ? 3 : 2);
    else if (y > H - 10)
        zone = x < 20 ? 7 : (x > W - 20 ? 5 : 6);
    if (zone == 0) return;
    resizeZone_ = zone;
    static const Qt::CursorShape cursors[9] = {Qt::ArrowCursor,    Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                               Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeFDiagCursor,
                                               Qt::SizeVerCursor,  Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    PanBorder->setCursor(cursors[zone]);
}

void TFMain::PanBorderMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::LeftButton || resizing_) return;
    if (resizeZone_ == 0) PanBorderMouseMove(Qt::NoButton, pos);
    if (resizeZone_ == 0) return;
    // The window system resizes where it can; the steps below are the fallback.
    static const Qt::Edges edges[9] = {{},
                                       Qt::TopEdge | Qt::LeftEdge,
                                       Qt::TopEdge,
                                       Qt::TopEdge | Qt::RightEdge,
                                       Qt::RightEdge,
                                       Qt::BottomEdge | Qt::RightEdge,
                                       Qt::BottomEdge,
                                       Qt::BottomEdge | Qt::LeftEdge,
                                       Qt::LeftEdge};
    if (windowHandle() && windowHandle()->startSystemResize(edges[resizeZone_])) return;
    resizing_ = true;
    resizeStartPos_ = QCursor::pos();
    resizeStartGeom_ = geometry();
}

void TFMain::PanBorderMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) resizing_ = false;
}

void TFMain::ResizeStep(const QPoint &globalPos)
{
    BGRAFlashProgressBar1->move(PanBottom->width() - 128, BGRAFlashProgressBar1->y());
    const int dx = globalPos.x() - resizeStartPos_.x();
    const int dy = globalPos.y() - resizeStartPos_.y();
    const QRect s = resizeStartGeom_;
    int left = s.x(), top = s.y(), w = s.width(), h = s.height();
    const int z = resizeZone_;
    const bool leftEdge = z == 1 || z == 7 || z == 8;
    const bool rightEdge = z == 3 || z == 4 || z == 5;
    const bool topEdge = z == 1 || z == 2 || z == 3;
    const bool bottomEdge = z == 5 || z == 6 || z == 7;
    if (rightEdge) w = s.width() + dx;
    if (bottomEdge) h = s.height() + dy;
    if (leftEdge) {
        w = s.width() - dx;
        if (w > MinWidth) {
            left = s.x() + dx;
        } else {  // the left edge stops at the minimum width: the right edge stays put
            w = MinWidth;
            left = s.x() + s.width() - MinWidth;
        }
    }
    if (topEdge) {
        h = s.height() - dy;
        if (h > MinHeight) {
            top = s.y() + dy;
        } else {
            h = MinHeight;
            top = s.y() + s.height() - MinHeight;
        }
    }
    setGeometry(left, top, qMax(w, MinWidth), qMax(h, MinHeight));
    if (z == 7 || z == 8) QCoreApplication::processEvents();
}
