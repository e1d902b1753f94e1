/*
 * Builds the about box once, lays out its labels by hand in pixels and fills them from
 * AppSettings. The constructor places the widgets and connects the signals, then runs
 * retranslateUi() and FormShow(), which both fetch the texts through ShowTexts(). A language
 * switch or a new showing can thus refresh the same dialog. The logo and the link open the same
 * web address and change their look under the pointer.
 */
#include "dialogs/UAbout.h"

#include "app_settings.h"
#include "controls/ActiveLabel.h"
#include "controls/FlatPanel.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "uresstr.h"

#include <QKeyEvent>
#include <QLabel>

TFAbout *FAbout = nullptr;

TFAbout *CreateFAbout(QWidget *parent)
{
    // Only the first call uses `parent`; later calls return the existing dialog, whatever they
    // pass.
    if (!FAbout)
        FAbout = new TFAbout(parent);
    return FAbout;
}

TFAbout::TFAbout(QWidget *parent)
    : BorderlessDialog(parent, 40),
      LbAbout(titleLabel()),
      ImgFClose(closeImage()),
      ImgLogo(new ActiveLabel(this)),
      LbAppName(new QLabel(this)),
      LbAppVer(new QLabel(this)),
      BGRAShape1(new FlatPanel(this)),
      LbDorvan(new QLabel(this)),
      LbDorvanAddr(new QLabel(this)),
      LbDorvanPhone(new QLabel(this)),
      LbDorvanWeb(new QLabel(this)),
      LbDorvanRU(new ActiveLabel(this))
{
    setObjectName(QStringLiteral("FAbout"));
    setModal(true);
    resize(460, 210);
    setMinimumSize(460, 210);
    LbAbout->setObjectName(QStringLiteral("LbAbout"));

    const int top = titleBarBottom();
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->setGeometry(FrameWidth + 6, top + 5, 200, 150);
    ImgLogo->setImages(&Pictures::logoLarge(), Pictures::LogoNormal);
    ImgLogo->setCursor(Qt::PointingHandCursor);

    // QRect::right() is left + width - 1, so + 10 leaves a gap of 9 pixels after the logo.
    const int x = ImgLogo->geometry().right() + 10;
    // Relies on the resize() above and keeps the same FrameWidth + 6 margin on the right as the
    // logo has on the left.
    const int w = width() - FrameWidth - 6 - x;
    const QFont f = Style::font(15);
    int y = top + 8;
    // Puts a label at the current y and then moves y down by `step`, so the order of the calls is
    // the order on screen. From top + 8 the name's step of 22 puts the version at top + 30, and
    // its step of 28 takes y to top + 58.
    auto place = [&](QLabel *l, const char *name, int step) {
        l->setObjectName(QLatin1String(name));
        l->setFont(f);
        l->setGeometry(x, y, w, 20);
        y += step;
    };
    place(LbAppName, "LbAppName", 22);
    QFont bold = f;
    bold.setBold(true);
    // Has to follow place(), which sets the plain font.
    LbAppName->setFont(bold);
    place(LbAppVer, "LbAppVer", 28);

    BGRAShape1->setObjectName(QStringLiteral("BGRAShape1"));
    BGRAShape1->setGeometry(x, y - 4, 200, 3);
    BGRAShape1->setColor(Style::clScrollBar);
    BGRAShape1->setBorderWidth(0);
    y += 6;

    place(LbDorvan, "LbDorvan", 20);
    place(LbDorvanAddr, "LbDorvanAddr", 20);
    place(LbDorvanPhone, "LbDorvanPhone", 26);
    // A step of 0 keeps y on this row, where the link is placed next.
    place(LbDorvanWeb, "LbDorvanWeb", 0);
    LbDorvanWeb->setText(QStringLiteral("Web:"));
    // Shrinks the label from the full width given by place() to its text, since the link's x
    // position is computed from this width.
    LbDorvanWeb->adjustSize();

    LbDorvanRU->setObjectName(QStringLiteral("LbDorvanRU"));
    QFont link = f;
    link.setUnderline(true);
    LbDorvanRU->setFont(link);
    LbDorvanRU->setTextColor(Style::clLink);
    LbDorvanRU->setCursor(Qt::PointingHandCursor);
    LbDorvanRU->move(x + LbDorvanWeb->width() + 6, y);

    connect(ImgLogo, &ActiveLabel::clicked, this, &TFAbout::ImgLogoClick);
    connect(ImgLogo, &ActiveLabel::mouseEntered, this, &TFAbout::ImgLogoMouseEnter);
    connect(ImgLogo, &ActiveLabel::mouseLeft, this, &TFAbout::ImgLogoMouseLeave);
    connect(LbDorvanRU, &ActiveLabel::clicked, this, &TFAbout::LbDorvanRUClick);
    connect(LbDorvanRU, &ActiveLabel::mouseEntered, this, &TFAbout::LbDorvanRUMouseEnter);
    connect(LbDorvanRU, &ActiveLabel::mouseLeft, this, &TFAbout::LbDorvanRUMouseLeave);

    // Needs all the labels to exist. Called from a constructor, both virtual methods resolve to
    // the versions of this class.
    retranslateUi();
    FormShow();
}

void TFAbout::retranslateUi()
{
    setTitle(tr("О программе"));
    ImgLogo->setToolTip(tr("Перейти на сайт компании"));
    LbDorvanRU->setToolTip(tr("Перейти на сайт компании"));
    ShowTexts();
}

void TFAbout::FormShow()
{
    ShowTexts();
    // The dialog is reused, so the look under the pointer may remain from the last time; picture
    // and link background go back to rest.
    ImgLogo->setImageIndex(Pictures::LogoNormal);
    LbDorvanRU->setBackgroundColor(QColor());
}

void TFAbout::ShowTexts()
{
    LbAppVer->setText(msg_appver() + AppSettings::appVersionText());
    LbAppName->setText(AppSettings::appName());
    // Fetched once, so that all four labels come from the same record.
    const AppSettings::MakerInfo m = AppSettings::makerShown();
    LbDorvan->setText(m.name);
    LbDorvanAddr->setText(m.address);
    LbDorvanPhone->setText(m.phone);
    LbDorvanRU->setText(m.web);
    // The link has no fixed geometry; its area must follow the length of the address.
    LbDorvanRU->adjustSize();
}

void TFAbout::keyPressEvent(QKeyEvent *e)
{
    FormKeyPress(e);
    // FormKeyPress() reports through the event's accepted flag: Escape ends there, and other keys
    // go on to the base class.
    if (!e->isAccepted())
        BorderlessDialog::keyPressEvent(e);
}

void TFAbout::FormKeyPress(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        close();
    } else {
        // Key events arrive already accepted, so without this call keyPressEvent() would take
        // every key as handled.
        e->ignore();
    }
}

void TFAbout::ImgLogoClick()
{
    // Uses the address as displayed; fromUserInput() adds a scheme when the text has none.
    AppSettings::openWebAddress(QUrl::fromUserInput(LbDorvanRU->text()));
}

void TFAbout::ImgLogoMouseEnter()
{
    ImgLogo->setImageIndex(Pictures::LogoHover);
}

void TFAbout::ImgLogoMouseLeave()
{
    ImgLogo->setImageIndex(Pictures::LogoNormal);
}

void TFAbout::LbDorvanRUClick()
{
    AppSettings::openWebAddress(QUrl::fromUserInput(LbDorvanRU->text()));
}

void TFAbout::LbDorvanRUMouseEnter()
{
    LbDorvanRU->setBackgroundColor(Style::cl3DLight);
}

void TFAbout::LbDorvanRUMouseLeave()
{
    LbDorvanRU->setBackgroundColor(QColor());
}
