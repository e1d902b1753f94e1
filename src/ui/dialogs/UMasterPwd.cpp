// The master password dialog of the Service page (see UMasterPwd.h).
#include "dialogs/UMasterPwd.h"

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
#include "dialogs/UPwdChange.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TFMasterPwd *FMasterPwd = nullptr;

TFMasterPwd *CreateFMasterPwd(QWidget *parent)
{
    // As the dialog is made once, the parent given to a later call has no effect.
    if (!FMasterPwd) FMasterPwd = new TFMasterPwd(parent);
    return FMasterPwd;
}

namespace {
const QColor clUserText{0, 0, 128};
}  // namespace

using namespace PwdDialog;

// The labels and captions made here are set again by retranslateUi() at the end, which also gives
// LbUserText its first text.
TFMasterPwd::TFMasterPwd(QWidget *parent)
    : BorderlessDialog(parent, 38),
      LbTitle(titleLabel()),
      ImgFClose(closeImage()),
      LbUserText(FormKit::MakeLabel(QString(), "LbUserText", this, 14)),
      LbMasterPwd(FormKit::MakeLabel(tr("Мастер-пароль"), "LbMasterPwd", this, 16)),
      EdMasterPwd(MakeField("EdMasterPwd", this)),
      ChBPwdHide(MakeHideBox(msg_masterpwd_hide(), this, 0)),
      MBtnCancel(FormKit::MakeButton(msg_masterpwd_cancel(), "MBtnCancel", this)),
      MBtnChange(FormKit::MakeButton(msg_masterpwd_reset(), "MBtnChange", this))
{
    setObjectName(QStringLiteral("FMasterPwd"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    int y = titleBarBottom() + 6;
    LbUserText->setAlignment(Qt::AlignCenter);
    FormKit::SetLabelColor(LbUserText, clUserText);
    LbUserText->setGeometry(8, y, kWidth - 16, 56);
    // The text block is 56 high and 6 pixels part it from the password row.
    y += 62;
    PlaceRow(LbMasterPwd, EdMasterPwd, y);
    // Typed digits only; a pasted text with anything else is refused at the click.
    EdMasterPwd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdMasterPwd));
    // Lets eventFilter() below see the field's key presses, which clear its error mark.
    EdMasterPwd->installEventFilter(this);
    // Keeps the x the box was created with and changes its y alone: 34 below the password row.
    ChBPwdHide->move(ChBPwdHide->x(), y + 34);
    PlaceButtons(MBtnCancel, MBtnChange);
    setTabOrder(EdMasterPwd, ChBPwdHide);
    setTabOrder(ChBPwdHide, MBtnCancel);
    setTabOrder(MBtnCancel, MBtnChange);

    connect(ChBPwdHide, &TMyChBox::OnCh, this, [this](bool hidden) { SetHidden({EdMasterPwd}, hidden); });
    connect(MBtnCancel, &TMyBCP::clicked, this, &TFMasterPwd::MBtnCancelClick);
    connect(MBtnChange, &TMyBCP::clicked, this, &TFMasterPwd::MBtnChangeClick);

    retranslateUi();
}

void TFMasterPwd::retranslateUi()
{
    setTitle(tr("Сброс пароля"));
    LbUserText->setText(tr("Мастер-пароль используется для") + QLatin1Char('\n')
                        + tr("восстановления доступа к датчику") + QLatin1Char('\n')
                        + tr("в случае утери пароля пользователя."));
    LbMasterPwd->setText(tr("Мастер-пароль"));
    ChBPwdHide->setCaption(msg_masterpwd_hide());
    MBtnCancel->setCaption(msg_masterpwd_cancel());
    MBtnChange->setCaption(msg_masterpwd_reset());
}

// The same dialog serves each showing, so the field and the hide box are reset before the focus
// goes to the field.
void TFMasterPwd::FormShow()
{
    ResetFields(ChBPwdHide, {EdMasterPwd});
    EdMasterPwd->setFocus(Qt::OtherFocusReason);
}

// Checks the text, sends it to the sensor, then reports and records the success. A failed check
// marks the field and returns before the sensor is addressed, and a refusal by the sensor returns
// before anything is recorded.
void TFMasterPwd::MBtnChangeClick()
{
    // The repeated call starts from the top, so it reads and checks the text the field holds at
    // that time.
    if (RetryWhenPortBusy([this] { MBtnChangeClick(); })) return;
    const QString pwd = EdMasterPwd->text();
    if (!FourBytes(pwd)) {
        Style::setErrorMark(EdMasterPwd, true);
        StatusMessage(skError, msg_masterpwd_4());
        return;
    }
    // The conversion is just a test and its value is dropped: "12a4" fails it. The password is
    // sent as text, so the leading zeros of "0042" are kept.
    bool number = false;
    pwd.toUInt(&number);
    if (!number) {
        Style::setErrorMark(EdMasterPwd, true);
        StatusMessage(skError, msg_masterpwd_wrong_char());
        return;
    }
    // Created once the text has passed both checks, and held to the end of the method, over the
    // reset, the record and the signal.
    const SensorWork work(this);
    // A refusal carries its message ("Неверный мастер-пароль").
    if (!Reported(DUT->ResetPasswordByMaster(pwd))) return;
    StatusMessage(skSuccess, msg_masterpwd_pwd_rst());
    // The master password is no more recorded than the settings password.
    RecordSensorEvent(Records::Kind::PasswordChange, {{QStringLiteral("changed"), true}, {QStringLiteral("by_master"), true}});
    // Emitted last, when the message and the record are done. The dialog does not close itself
    // here.
    emit PasswordReset();
}

void TFMasterPwd::MBtnCancelClick() { reject(); }

bool TFMasterPwd::eventFilter(QObject *watched, QEvent *e)
{
    // The mark goes at the next key press in the field, before the key is handled. The event is
    // then passed on, so the character is still typed.
    if (watched == EdMasterPwd && e->type() == QEvent::KeyPress) Style::setErrorMark(EdMasterPwd, false);
    return BorderlessDialog::eventFilter(watched, e);
}
