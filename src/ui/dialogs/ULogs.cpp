/*
 * Collects log lines in lines_ and mirrors them in Memo1 while the window is visible. AddLine() is
 * the way in; hideEvent() empties the memo and showEvent() fills it again from Text(), so lines_
 * is the lasting copy and the memo can be rebuilt at any time. ShowBeside() positions a hidden
 * window next to another one, leaving the arithmetic to the static PlaceBeside(). The port list
 * comes from a provider shared by all instances, which can be set before a window exists. Nothing
 * here is locked, and the widgets require calls from the GUI thread.
 */
#include "dialogs/ULogs.h"

#include "controls/style.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TFLogs *FLogs = nullptr;

TFLogs *CreateFLogs(QWidget *parent)
{
    if (!FLogs)
        FLogs = new TFLogs(parent);
    return FLogs;
}

namespace {
// A static inside a function is built at its first use, so the provider can be set at any point of
// the start-up, whatever the order of global objects.
TFLogs::PortListProvider &provider()
{
    static TFLogs::PortListProvider p;
    return p;
}
} // namespace

void TFLogs::setPortListProvider(PortListProvider p)
{
    provider() = std::move(p);
}

TFLogs::TFLogs(QWidget *parent)
    : QWidget(parent, Qt::Window),
      BtnPortList(new QPushButton(this)),
      BtnTest(new QPushButton(this)),
      BtnClearLogs(new QPushButton(this)),
      BtnFind(new QPushButton(this)),
      ChBoFind(new QCheckBox(this)),
      Button1(new QPushButton(this)),
      Memo1(new QPlainTextEdit(this)),
      TmPing(new QTimer(this))
{
    setObjectName(QStringLiteral("FLogs"));
    BtnPortList->setObjectName(QStringLiteral("BtnPortList"));
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnClearLogs->setObjectName(QStringLiteral("BtnClearLogs"));
    BtnFind->setObjectName(QStringLiteral("BtnFind"));
    ChBoFind->setObjectName(QStringLiteral("ChBoFind"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    TmPing->setObjectName(QStringLiteral("TmPing"));

    // The connection test, the device search, the buffer send and the ping box have
    // nothing to do: they are never shown.
    for (QWidget *idle : {static_cast<QWidget *>(BtnTest), static_cast<QWidget *>(BtnFind),
                          static_cast<QWidget *>(Button1), static_cast<QWidget *>(ChBoFind)})
        idle->hide();
    // Only these two buttons enter the layout; the idle ones are children of the window without a
    // place in it.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(BtnPortList);
    buttons->addWidget(BtnClearLogs);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addWidget(Memo1, 1);

    Memo1->setReadOnly(true);
    Memo1->setFont(Style::fixedFont(12));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The same limit as for lines_, so the memo drops its oldest line in step with the deque.
    Memo1->setMaximumBlockCount(MaxLines);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setMinimumSize(200, 200);

    TmPing->setInterval(1000);
    TmPing->stop();

    connect(BtnPortList, &QPushButton::clicked, this, &TFLogs::BtnPortListClick);
    connect(BtnTest, &QPushButton::clicked, this, &TFLogs::BtnTestClick);
    connect(BtnClearLogs, &QPushButton::clicked, this, &TFLogs::BtnClearLogsClick);
    connect(BtnFind, &QPushButton::clicked, this, &TFLogs::BtnFindClick);
    connect(Button1, &QPushButton::clicked, this, &TFLogs::Button1Click);
    connect(ChBoFind, &QCheckBox::toggled, this, &TFLogs::ChBoFindChange);
    connect(TmPing, &QTimer::timeout, this, &TFLogs::TmPingTimer);

    // The main window's key that opens the window closes it here.
    auto *closeKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+L")), this);
    // A shortcut's default context is its window, so this one acts while the log window is the
    // active one.
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    resize(396, 740);
    retranslateUi();
}

void TFLogs::showEvent(QShowEvent *e)
{
    // The lines kept, laid out at once as a text loaded is; the view at the last line.
    if (Memo1->document()->isEmpty() && !lines_.empty()) {
        // The memo is empty only after a hide or when nothing was logged. A window restored from
        // minimised still has its text and is not filled twice.
        Memo1->setPlainText(Text());
        Memo1->moveCursor(QTextCursor::End);
    }
    QWidget::showEvent(e);
}

void TFLogs::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // Minimised, the window stays visible and goes on as shown.
    if (!isVisible())
        Memo1->clear();
}

// Receives the keys the focused child leaves unhandled. Esc with a modifier goes on to the base
// class.
void TFLogs::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Lines already logged keep the language they were written in.
void TFLogs::retranslateUi()
{
    setWindowTitle(QStringLiteral("FLogs"));
    BtnPortList->setText(tr("Список компортов"));
    BtnTest->setText(tr("Тест связи"));
    BtnClearLogs->setText(tr("Очистить логи"));
    BtnFind->setText(tr("Поиск устройств"));
    ChBoFind->setText(QStringLiteral("ChBoFind"));
    Button1->setText(tr("Послать буфер"));
}

void TFLogs::changeEvent(QEvent *e)
{
    // Qt sends this event when a translator is installed or removed. Setting the title in
    // retranslateUi() causes a different change event, so the two do not call each other
    // endlessly.
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(e);
}

void TFLogs::AddLine(const QString &line)
{
    lines_.push_back(line);
    if (lines_.size() > size_t(MaxLines))
        lines_.pop_front();
    if (isVisible())
        Memo1->appendPlainText(line);
}

QString TFLogs::Text() const
{
    // Adds up the final length first so that the text is allocated once. "ab" and "c" need 3 + 2 =
    // 5 characters, "ab\nc\n", and the chop below leaves "ab\nc". With no lines the chop has
    // nothing to remove.
    qsizetype size = 0;
    for (const QString &l : lines_)
        size += l.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString &l : lines_)
        text += l + QLatin1Char('\n');
    text.chop(1);
    return text;
}

QString TFLogs::commaText(const QStringList &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const QString &item : items) {
        bool quote = false;
        for (QChar c : item) {
            // Everything up to 0x20 covers the space, the tab and the other control characters.
            // The items COM1, a b and x"y become COM1,"a b","x""y"; an empty item is not quoted
            // and leaves two commas side by side.
            if (c.unicode() <= 0x20 || c == QLatin1Char('"') || c == QLatin1Char(',')) {
                quote = true;
                break;
            }
        }
        if (quote) {
            QString q = item;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            parts << item;
        }
    }
    return parts.join(QLatin1Char(','));
}

void TFLogs::BtnPortListClick()
{
    // The first pair of parentheses fetches the stored function, the second calls it. Calling an
    // empty std::function throws, hence the test.
    const QStringList ports = provider() ? provider()() : QStringList();
    AddLine(tr("Доступные порты: ") + commaText(ports));
}

void TFLogs::BtnClearLogsClick()
{
    // Both copies have to go: lines left in lines_ would come back at the next show.
    lines_.clear();
    Memo1->clear();
}

void TFLogs::BtnFindClick()
{
}

void TFLogs::BtnTestClick()
{
}

void TFLogs::Button1Click()
{
}

void TFLogs::ChBoFindChange()
{
    if (ChBoFind->isChecked())
        TmPing->start();
    else
        TmPing->stop();
}

void TFLogs::TmPingTimer()
{
}

QRect TFLogs::PlaceBeside(const QRect &mainFrame, QSize frame, const QRect &screen)
{
    // The size is cut to the screen first; otherwise the upper bounds in the qBound calls below
    // could fall under the lower ones.
    frame.setHeight(qMin(frame.height(), screen.height()));
    frame.setWidth(qMin(frame.width(), screen.width()));
    // QRect::right() is the last column inside, hence the + 1 further down. On a screen 1920 wide,
    // a main window from 100 to 1299 leaves 620 on the right; a frame of 400 needs 408 and goes to
    // x = 1308. With the main window from 600 to 1799 only 120 are left there, so it goes to the
    // left, to 600 - 8 - 400 = 192.
    const int roomRight = screen.right() - mainFrame.right();
    const int roomLeft = mainFrame.left() - screen.left();
    int x;
    if (roomRight >= frame.width() + Gap)
        x = mainFrame.right() + 1 + Gap;
    else if (roomLeft >= frame.width() + Gap)
        x = mainFrame.left() - Gap - frame.width();
    else if (roomRight >= roomLeft)
        x = screen.right() + 1 - frame.width();
    else
        x = screen.left();
    // Level with the main window's top, but moved up where the frame would pass the bottom: on a
    // screen 1080 high, a frame of 780 beside a top of 400 gets y = 300.
    const int y = qBound(screen.top(), mainFrame.top(), screen.bottom() + 1 - frame.height());
    return QRect(QPoint(qBound(screen.left(), x, screen.right() + 1 - frame.width()), y), frame);
}

void TFLogs::ShowBeside(const QWidget *main)
{
    // A visible window keeps the place the user gave it. Without `main` a hidden one is shown
    // where it last was.
    if (!isVisible() && main) {
        QScreen *s = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
        if (s) {
            // The frame a window manager adds is known once the window has been shown.
            const QSize extra = frameGeometry().size() - geometry().size();
            const QRect place = PlaceBeside(main->frameGeometry(), size() + extra, s->availableGeometry());
            // PlaceBeside works with frames, while resize() takes the size without the frame and
            // move() the frame's corner; so extra is taken off here but not from the position.
            resize(place.size() - extra);
            move(place.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
}
