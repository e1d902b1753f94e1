// The password change dialog of the Service page (see UPwdChange.h), and the pieces
// it shares with the master password dialog.
#include "dialogs/UPwdChange.h"

#include "main/UMain.h"
#include "main/sensor_history.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "long_operation.h"
#include "uresstr.h"

#include "controls/ActiveLabel.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/style.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

TFPwdChange *FPwdChange = nullptr;

TFPwdChange *CreateFPwdChange(QWidget *parent)
{
    // The dialog is created on the first call and reused, which is why its fields have to be
    // emptied at each show.
    if (!FPwdChange) FPwdChange = new TFPwdChange(parent);
    return FPwdChange;
}

namespace PwdDialog {

namespace {
constexpr int kMargin = 20;
constexpr int kFieldWidth = 96;
constexpr int kRowHeight = 26;
constexpr int kButtonWidth = 136;
constexpr int kButtonHeight = 32;
}  // namespace

QLineEdit *MakeField(const char *name, QWidget *parent)
{
    auto *ed = new QLineEdit(parent);
    ed->setObjectName(QLatin1String(name));
    ed->setFrame(false);
    ed->setAlignment(Qt::AlignCenter);
    // This limits characters, not bytes, so FourBytes is still needed before a password is sent.
    ed->setMaxLength(4);
    ed->setFont(Style::font(16));
    // Hidden characters show as "*".
    ed->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return ed;
}

void PlaceRow(QLabel *label, QLineEdit *field, int y)
{
    // The label gets the width that the margins, the field and a gap of 8 leave over, so the
    // fields line up at the right edge.
    label->setGeometry(kMargin, y, kWidth - 2 * kMargin - kFieldWidth - 8, kRowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setGeometry(kWidth - kMargin - kFieldWidth, y, kFieldWidth, kRowHeight);
}

TMyChBox *MakeHideBox(const QString &caption, QWidget *parent, int y)
{
    TMyChBox *box = FormKit::MakeCheckBox(caption, "ChBPwdHide", parent, 160);
    box->move(kMargin, y);
    return box;
}

// Works from the shared dialog size, not from the parent's current one, so a dialog using it must
// have the size kWidth x kHeight.
void PlaceButtons(TMyBCP *cancel, TMyBCP *action)
{
    const int y = kHeight - BorderlessDialog::FrameWidth - 10 - kButtonHeight;
    cancel->setGeometry(kMargin, y, kButtonWidth, kButtonHeight);
    action->setGeometry(kWidth - kMargin - kButtonWidth, y, kButtonWidth, kButtonHeight);
}

void SetHidden(std::initializer_list<QLineEdit *> fields, bool hidden)
{
    for (QLineEdit *ed : fields) ed->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

void ResetFields(TMyChBox *hide, std::initializer_list<QLineEdit *> fields)
{
    hide->setChecked(true);
    // Called directly as well, so the fields are masked even if setting the box does not emit
    // OnCh, for instance because it was already ticked.
    SetHidden(fields, true);
    for (QLineEdit *ed : fields) {
        // Removes what was typed at an earlier show, together with any error mark left by it.
        ed->clear();
        Style::setErrorMark(ed, false);
    }
}

// Counts UTF-8 bytes: "1234" passes, while four Cyrillic letters fit the field but take eight
// bytes and are refused. An empty text fails too.
bool FourBytes(const QString &pwd) { return pwd.toUtf8().size() == 4; }

}  // namespace PwdDialog

using namespace PwdDialog;

TFPwdChange::TFPwdChange(QWidget *parent)
    : BorderlessDialog(parent, 38),
      LbTitle(titleLabel()),
      ImgFClose(closeImage()),
      LbCurPwd(FormKit::MakeLabel(tr("Текущий пароль"), "LbCurPwd", this, 16)),
      EdCurPwd(MakeField("EdCurPwd", this)),
      LbNewPwd(FormKit::MakeLabel(tr("Новый пароль"), "LbNewPwd", this, 16)),
      EdNewPwd(MakeField("EdNewPwd", this)),
      LbNewPwdConform(FormKit::MakeLabel(tr("Подтверждение"), "LbNewPwdConform", this, 16)),
      EdNewPwdConform(MakeField("EdNewPwdConform", this)),
      ChBPwdHide(MakeHideBox(msg_pwdchange_hide(), this, 0)),
      MBtnCancel(FormKit::MakeButton(msg_pwdchange_cancel(), "MBtnCancel", this)),
      MBtnChange(FormKit::MakeButton(msg_pwdchange_change(), "MBtnChange", this))
{
    setObjectName(QStringLiteral("FPwdChange"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    int y = titleBarBottom() + 10;
    for (auto [label, field] : {std::pair{LbCurPwd, EdCurPwd}, std::pair{LbNewPwd, EdNewPwd},
                                std::pair{LbNewPwdConform, EdNewPwdConform}}) {
        PlaceRow(label, field, y);
        // Routes key presses through eventFilter, which removes the error marks as soon as the
        // user types again.
        field->installEventFilter(this);
        y += 32;
    }
    // The box was created at height 0 because its row is known only now: after three rows of 32 it
    // stands 108 below the title bar.
    ChBPwdHide->move(ChBPwdHide->x(), y + 2);
    PlaceButtons(MBtnCancel, MBtnChange);
    setTabOrder(EdCurPwd, EdNewPwd);
    setTabOrder(EdNewPwd, EdNewPwdConform);
    setTabOrder(EdNewPwdConform, ChBPwdHide);
    setTabOrder(ChBPwdHide, MBtnCancel);
    setTabOrder(MBtnCancel, MBtnChange);

    // Ticked means hidden, whether the box is clicked or toggled from the keyboard.
    connect(ChBPwdHide, &TMyChBox::OnCh, this,
            [this](bool hidden) { SetHidden({EdCurPwd, EdNewPwd, EdNewPwdConform}, hidden); });
    connect(MBtnCancel, &TMyBCP::clicked, this, &TFPwdChange::MBtnCancelClick);
    connect(MBtnChange, &TMyBCP::clicked, this, &TFPwdChange::MBtnChangeClick);

    // The title is set only here, so the constructor needs this call even though the other
    // captions already have their texts.
    retranslateUi();
}

void TFPwdChange::retranslateUi()
{
    setTitle(tr("Изменение пароля"));
    LbCurPwd->setText(tr("Текущий пароль"));
    LbNewPwd->setText(tr("Новый пароль"));
    LbNewPwdConform->setText(tr("Подтверждение"));
    ChBPwdHide->setCaption(msg_pwdchange_hide());
    MBtnCancel->setCaption(msg_pwdchange_cancel());
    MBtnChange->setCaption(msg_pwdchange_change());
}

void TFPwdChange::FormShow()
{
    ResetFields(ChBPwdHide, {EdCurPwd, EdNewPwd, EdNewPwdConform});
    EdCurPwd->setFocus(Qt::OtherFocusReason);
}

void TFPwdChange::MBtnChangeClick()
{
    // The whole click is passed as the retry, so the fields are read and checked again when it
    // runs. This must stay ahead of the checks to keep a postponed click from acting on old texts.
    if (RetryWhenPortBusy([this] { MBtnChangeClick(); })) return;
    const QString cur = EdCurPwd->text();
    const QString fresh = EdNewPwd->text();
    if (!FourBytes(cur)) {
        Style::setErrorMark(EdCurPwd, true);
        StatusMessage(skError, msg_pwdchange_pwd_fail());
        return;
    }
    // Compared before the length check, so two different entries are reported as a mismatch
    // whatever their length. Once they are equal, checking one of them below covers both.
    if (fresh != EdNewPwdConform->text()) {
        Style::setErrorMark(EdNewPwd, true);
        Style::setErrorMark(EdNewPwdConform, true);
        StatusMessage(skError, msg_pwdchange_notidentical());
        return;
    }
    if (!FourBytes(fresh)) {
        Style::setErrorMark(EdNewPwd, true);
        StatusMessage(skError, msg_pwdchange_pwd_4());
        return;
    }
    // Created only after the local checks have passed, and held until the method returns, so it
    // spans the command and the handling of its result.
    const SensorWork work(this);
    // The current password typed here opens the change; the result carries its message
    // ("Новый пароль сохранен!" or its error).
    if (Reported(DUT->ChangePassword(fresh, cur))) {
        // The dialog is not closed on success, and the fields keep their text until the next show.
        emit PasswordChanged(fresh);
        // That it changed, nothing of either password.
        RecordSensorEvent(Records::Kind::PasswordChange, {{QStringLiteral("changed"), true}});
        return;
    }
    // Only a rejected current password points to a particular field. For other failures no field
    // is marked and the message already reported stays.
    if (DUT->lastResult().status == DutStatus::WrongPassword) {
        Style::setErrorMark(EdCurPwd, true);
        StatusMessage(skError, msg_pwdchange_pwd_fail());
    }
}

void TFPwdChange::MBtnCancelClick() { reject(); }

void TFPwdChange::EdCurPwdKeyPress() { Style::setErrorMark(EdCurPwd, false); }

void TFPwdChange::EdNewPwdKeyPress()
{
    // Both marks go together, because a mismatch sets both and editing either field may resolve
    // it.
    Style::setErrorMark(EdNewPwd, false);
    Style::setErrorMark(EdNewPwdConform, false);
}

bool TFPwdChange::eventFilter(QObject *watched, QEvent *e)
{
    // Any key counts, even an arrow key. The event is then passed on to the base class, so the
    // field still receives the character.
    if (e->type() == QEvent::KeyPress) {
        if (watched == EdCurPwd)
            EdCurPwdKeyPress();
        else if (watched == EdNewPwd || watched == EdNewPwdConform)
            EdNewPwdKeyPress();
    }
    return BorderlessDialog::eventFilter(watched, e);
}
