/*
 * Builds and paints the shell that the borderless dialogs share and drives it from show to close.
 * A show made by the program runs the subclass's FormShow() first and then centres the dialog over
 * the main window, the parent's window or the screen. A language change rewrites the close image's
 * tooltip and then calls the subclass's retranslateUi(). Handlers that talk to the sensor rely on
 * two flags and the global PortBusy, which decide whether a click runs now, waits for a single
 * timer or is dropped.
 */
#include "dialogs/borderless_dialog.h"

#include "URS232.h"

#include "controls/ActiveLabel.h"
#include "controls/FlatPanel.h"
#include "controls/WindowDragger.h"
#include "controls/image_list.h"
#include "controls/style.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {
// The QPointer turns null when the window is destroyed, so mainWindow() then gives null and
// showEvent() falls back to the parent's window.
QPointer<QWidget> &mainWindowRef()
{
    static QPointer<QWidget> w;
    return w;
}
} // namespace

BorderlessDialog::BorderlessDialog(QWidget *parent, int titleBarHeight)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_titleBar(new FlatPanel(this)),
      m_titleLabel(new ActiveLabel(m_titleBar)),
      m_closeImage(new ActiveLabel(m_titleBar)),
      m_dragger(nullptr),
      m_titleBarHeight(titleBarHeight),
      m_bodyColor(Style::clForm)
{
    setObjectName(QStringLiteral("Pan1"));
    m_titleBar->setObjectName(QStringLiteral("BCPanel2"));
    m_titleBar->setColor(Style::clScrollBar);
    m_titleBar->setBorderColor(Style::clScrollBar);

    m_titleLabel->setObjectName(QStringLiteral("LbTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(Style::titleFont());
    m_titleLabel->setTextColor(Style::clTitleText);
    m_dragger = new WindowDragger(m_titleLabel, this);

    m_closeImage->setObjectName(QStringLiteral("ImgFClose"));
    m_closeImage->resize(24, 24);
    m_closeImage->setImages(&Pictures::closeImages(), Pictures::CloseNormal);
    m_closeImage->setToolTip(tr("Закрыть окно"));
    connect(m_closeImage, &ActiveLabel::mouseEntered, this,
            [this] { m_closeImage->setImageIndex(Pictures::CloseHover); });
    connect(m_closeImage, &ActiveLabel::mouseLeft, this,
            [this] { m_closeImage->setImageIndex(Pictures::CloseNormal); });
    connect(m_closeImage, &ActiveLabel::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &) { closeImageMouseDown(b); });

    setAutoFillBackground(false);
    layoutTitleBar();
}

void BorderlessDialog::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    setWindowTitle(title);
}

QString BorderlessDialog::title() const
{
    return m_titleLabel->text();
}

void BorderlessDialog::setBodyColor(const QColor &c)
{
    m_bodyColor = c;
    update();
}

int BorderlessDialog::titleBarBottom() const
{
    return FrameWidth + m_titleBarHeight;
}

// The image and the title are placed in the title bar's own coordinates. For a dialog 328 wide
// with a bar 38 high, w is 318 and closeX is 288; the title runs from 6 to 282, 6 px short of the
// image, and (38 - 28) / 2 puts it 5 px down.
void BorderlessDialog::layoutTitleBar()
{
    const int w = qMax(0, width() - 2 * FrameWidth);
    m_titleBar->setGeometry(FrameWidth, FrameWidth, w, m_titleBarHeight);
    const int closeX = w - 6 - 24;
    m_closeImage->move(closeX, 6);
    m_titleLabel->setGeometry(6, (m_titleBarHeight - 28) / 2, qMax(0, closeX - 12), 28);
}

void BorderlessDialog::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutTitleBar();
}

void BorderlessDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    // Raised outer edge, then the grey frame, then the body.
    p.setPen(Style::clFrameLight);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Style::clFrameDark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    r.adjust(1, 1, -1, -1);
    p.fillRect(r, Style::clFrame);
    p.fillRect(rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth), m_bodyColor);
}

void BorderlessDialog::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        m_closeImage->setToolTip(tr("Закрыть окно"));
        retranslateUi();
    }
    QDialog::changeEvent(e);
}

void BorderlessDialog::closeImageMouseDown(Qt::MouseButton)
{
    reject();
}

void BorderlessDialog::setMainWindow(QWidget *w)
{
    mainWindowRef() = w;
}

QWidget *BorderlessDialog::mainWindow()
{
    return mainWindowRef();
}

// An anchor that is hidden, or whose window is this dialog itself, leaves area invalid and the
// screen is used instead. With no screen either, the dialog stays where it is.
void BorderlessDialog::centreOver(QWidget *anchor)
{
    QRect area;
    if (anchor && anchor->window() != this && anchor->window()->isVisible())
        area = anchor->window()->frameGeometry();
    if (!area.isValid()) {
        QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        area = s->availableGeometry();
    }
    QRect g = frameGeometry();
    g.moveCenter(area.center());
    move(g.topLeft());
}

void BorderlessDialog::showEvent(QShowEvent *e)
{
    if (!e->spontaneous())
        FormShow();
    if (m_centreOnShow && !e->spontaneous()) {
        QWidget *anchor = mainWindow();
        if (!anchor && parentWidget())
            anchor = parentWidget()->window();
        centreOver(anchor);
    }
    m_dragger->cancel();
    // The image may still show its hover picture from the press that closed the dialog last time.
    m_closeImage->setImageIndex(Pictures::CloseNormal);
    QDialog::showEvent(e);
}

// The dialog's own exchange is tested first, so a click during it is dropped even while PortBusy
// is set, not queued.
bool BorderlessDialog::RetryWhenPortBusy(std::function<void()> run)
{
    if (m_sensorWork) return true;
    if (!PortBusy) return false;
    if (!m_retryPending) {
        m_retryPending = true;
        QTimer::singleShot(50, this, [this, run = std::move(run)] {
            // Cleared before run(), so that a handler which finds the port still busy can queue
            // itself for another 50 ms.
            m_retryPending = false;
            // Closed meanwhile: the click went with the dialog.
            if (isVisible()) run();
        });
    }
    return true;
}
