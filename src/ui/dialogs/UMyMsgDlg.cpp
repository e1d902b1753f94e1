/*
 * Keeps one message in m_msg, shows it in a modal box and records how the box was closed.
 * ShowMyMsgDlg stores its arguments and blocks in exec(); at the show, FormShow clears MsgResult
 * and showMessage copies m_msg into the widgets. The closing handlers set MsgResult before done(),
 * so a caller must read it after exec() has returned and before the next show. A long text makes
 * fitText resize the dialog, and resizeEvent then moves the buttons to the new bottom edge.
 */
#include "dialogs/UMyMsgDlg.h"

#include "controls/ActiveLabel.h"
#include "controls/MyBCP.h"
#include "controls/image_list.h"
#include "controls/style.h"

#include <QLabel>
#include <QKeyEvent>

TFMyMsgDlg *FMyMsgDlg = nullptr;

TFMyMsgDlg *CreateFMyMsgDlg(QWidget *parent)
{
    // Only the first call uses its parent argument.
    if (!FMyMsgDlg)
        FMyMsgDlg = new TFMyMsgDlg(parent);
    return FMyMsgDlg;
}

namespace {

void styleButton(TMyBCP *b)
{
    b->resize(110, 30);
    b->setCaptionFont(Style::buttonFont());
    b->setCaptionColor(Style::clBtnText);
    b->setCaptionLayout(Qt::AlignCenter);
    b->setClnormal(Style::clBtnNormal);
    b->setClfocus(Style::clBtnFocus);
    b->setColors(Style::clBtnNormal);
}

} // namespace

TFMyMsgDlg::TFMyMsgDlg(QWidget *parent)
    : BorderlessDialog(parent, 38),
      LbTitle(titleLabel()),
      ImgFClose(closeImage()),
      Image1(new QLabel(this)),
      LbText(new QLabel(this)),
      BtnCancel(new TMyBCP(this)),
      BtnApply(new TMyBCP(this))
{
    setObjectName(QStringLiteral("FMyMsgDlg"));
    setModal(true);
    resize(400, 170);
    // The minimum height is also the base from which fitText computes the height, so a short text
    // brings the dialog back to 170.
    setMinimumSize(400, 170);

    const int top = titleBarBottom() + 6;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, top, 48, 48);

    LbText->setObjectName(QStringLiteral("LbText"));
    LbText->setGeometry(10 + 48 + 6, top, 312, TextHeight);
    LbText->setWordWrap(true);
    LbText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LbText->setTextFormat(Qt::PlainText);
    LbText->setFont(Style::font(16));

    BtnApply->setObjectName(QStringLiteral("BtnApply"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    styleButton(BtnApply);
    styleButton(BtnCancel);
    // Needs the sizes from styleButton, because the buttons are placed from the right and bottom
    // edges.
    placeButtons();
    BtnCancel->setToolTip(tr("Закрыть окно"));
    setTabOrder(BtnCancel, BtnApply);

    connect(BtnCancel, &TMyBCP::clicked, this, &TFMyMsgDlg::BtnCancelClick);
    connect(BtnApply, &TMyBCP::clicked, this, &TFMyMsgDlg::BtnApplyClick);

    FormCreate();
}

void TFMyMsgDlg::FormCreate()
{
    m_msg.ImageIndex = 0;
    m_msg.Title = tr("Не инициализировано");
    m_msg.Text = tr("Текст сообщения не задан");
    m_msg.Buttons = 6;
    m_msg.CancelCaption = tr("Отмена");
    m_msg.OkCaption = QStringLiteral("OK");
    m_defaults = true;
}

void TFMyMsgDlg::retranslateUi()
{
    BtnCancel->setToolTip(tr("Закрыть окно"));
    // A message given by the caller keeps its texts; the defaults follow the language.
    if (m_defaults) {
        FormCreate();
        if (isVisible()) showMessage();
    }
}

void TFMyMsgDlg::ShowMyMsgDlg(int ImageIndex, const QString &Title, const QString &Text, int Buttons,
                              const QString &CancelCaption, const QString &OkCaption)
{
    m_msg.ImageIndex = ImageIndex;
    m_msg.Title = Title;
    m_msg.Text = Text;
    m_msg.Buttons = Buttons;
    m_msg.CancelCaption = CancelCaption;
    m_msg.OkCaption = OkCaption;
    m_defaults = false;
    exec();
}

void TFMyMsgDlg::FormShow()
{
    // The dialog is reused, so without this a close that bypasses the handlers would leave the
    // previous answer, perhaps 2, in place.
    MsgResult = 0;
    showMessage();
    if (TMyBCP *b = defaultButton()) b->setFocus(Qt::OtherFocusReason);
}

void TFMyMsgDlg::showMessage()
{
    // Both are hidden first because the tests below only show buttons; one left from the previous
    // message would otherwise remain.
    BtnCancel->hide();
    BtnApply->hide();
    Image1->setPixmap(Pictures::messageIcons().pixmap(m_msg.ImageIndex));
    setTitle(m_msg.Title);
    LbText->setText(m_msg.Text);
    // Must follow setText, since it measures the text now in the label.
    fitText();
    if (m_msg.Buttons & 2) {
        BtnCancel->show();
        BtnCancel->setCaption(m_msg.CancelCaption);
    }
    if (m_msg.Buttons & 4) {
        BtnApply->show();
        BtnApply->setCaption(m_msg.OkCaption);
    }
}

TMyBCP *TFMyMsgDlg::defaultButton() const
{
    const bool cancel = m_msg.Buttons & 2;
    const bool apply = m_msg.Buttons & 4;
    // Buttons 6 or 2 gives BtnCancel, 4 gives BtnApply, and 0 or 1 gives null, which callers must
    // expect.
    if (cancel) return BtnCancel;
    return apply ? BtnApply : nullptr;
}

void TFMyMsgDlg::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        TMyBCP *b = defaultButton();
        if (b == BtnApply)
            BtnApplyClick();
        else if (b == BtnCancel)
            BtnCancelClick();
        // With no button shown the key is still consumed and the dialog stays open.
        e->accept();
        return;
    }
    BorderlessDialog::keyPressEvent(e);
}

void TFMyMsgDlg::fitText()
{
    // The text box is 312 x 71; a longer text (a wider font, a translation)
    // makes the dialog taller instead of being cut off.
    const int needed = LbText->heightForWidth(LbText->width());
    // A text 100 high gives extra 29, so the label becomes 100 and the dialog 199; one 50 high
    // gives 0.
    const int extra = qMax(0, needed - TextHeight);
    LbText->resize(LbText->width(), TextHeight + extra);
    // Counted from the minimum, not the current height, so the extra does not add up from message
    // to message.
    resize(width(), minimumHeight() + extra);
}

void TFMyMsgDlg::placeButtons()
{
    // At 400 x 170 BtnApply stands at (274, 128) and BtnCancel at (148, 128), whichever of them is
    // shown.
    BtnApply->move(width() - 16 - BtnApply->width(), height() - 12 - BtnApply->height());
    BtnCancel->move(BtnApply->x() - 16 - BtnCancel->width(), BtnApply->y());
}

void TFMyMsgDlg::resizeEvent(QResizeEvent *e)
{
    BorderlessDialog::resizeEvent(e);
    placeButtons();
}

void TFMyMsgDlg::BtnCancelClick()
{
    MsgResult = 1;
    done(QDialog::Rejected);
}

void TFMyMsgDlg::BtnApplyClick()
{
    MsgResult = 2;
    done(QDialog::Accepted);
}

void TFMyMsgDlg::closeImageMouseDown(Qt::MouseButton)
{
    MsgResult = 1;
    done(QDialog::Rejected);
}
