#pragma once
// TFPwdChange: the dialog of the Service page in which the engineer changes the
// sensor's settings password. Borderless 328 x 238, title "Изменение пароля" that
// drags it, close image; fields for the current password, the new one and its
// confirmation, "Скрыть символы" (ticked = the fields show "*"), "Отмена" and
// "Изменить".
//
// "Изменить" checks, in order, each failure painting its field light red and ending
// the click: the current password is four bytes; the new one equals its
// confirmation; the new one is four bytes; the sensor accepts the current one; then
// the sensor takes the new one and PasswordChanged hands it on (the Service page puts
// it into the General page's password box, so that later writes authenticate with
// it). The dialog stays open either way; the results are in the main window's status
// line. No password is kept or logged here.
//
// The shared pieces of the two password dialogs (this one and TFMasterPwd) are in
// namespace PwdDialog below.

#include "dialogs/borderless_dialog.h"

#include <initializer_list>

class ActiveLabel;
class QLabel;
class QLineEdit;
class TMyBCP;
class TMyChBox;

namespace PwdDialog {

constexpr int kWidth = 328;
constexpr int kHeight = 238;

// A borderless, centred 16 px field of at most four characters.
QLineEdit *MakeField(const char *name, QWidget *parent);
// A caption on the left and its field on the right, at row top y.
void PlaceRow(QLabel *label, QLineEdit *field, int y);
// "Скрыть символы" at top y.
TMyChBox *MakeHideBox(const QString &caption, QWidget *parent, int y);
// Cancel on the left, the action on the right, at the bottom of the dialog.
void PlaceButtons(TMyBCP *cancel, TMyBCP *action);
// The fields show "*" (hidden) or their characters.
void SetHidden(std::initializer_list<QLineEdit *> fields, bool hidden);
// What every show does: the box ticked, the fields empty, hidden and unmarked.
void ResetFields(TMyChBox *hide, std::initializer_list<QLineEdit *> fields);
// Whether a password has the four bytes the sensor takes (UTF-8 of the text).
bool FourBytes(const QString &pwd);

}  // namespace PwdDialog

class TFPwdChange : public BorderlessDialog
{
    Q_OBJECT

public:
    explicit TFPwdChange(QWidget *parent = nullptr);

    ActiveLabel *const LbTitle;
    ActiveLabel *const ImgFClose;
    QLabel *const LbCurPwd;
    QLineEdit *const EdCurPwd;
    QLabel *const LbNewPwd;
    QLineEdit *const EdNewPwd;
    QLabel *const LbNewPwdConform;
    QLineEdit *const EdNewPwdConform;
    TMyChBox *const ChBPwdHide;
    TMyBCP *const MBtnCancel;
    TMyBCP *const MBtnChange;

signals:
    // The sensor took the new settings password.
    void PasswordChanged(const QString &pwd);

public slots:
    void FormShow() override;
    void MBtnChangeClick();
    void MBtnCancelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // A key in the current password field clears its mark; in either new password
    // field it clears the mark of both.
    void EdCurPwdKeyPress();
    void EdNewPwdKeyPress();
    void retranslateUi() override;
};

// The password change dialog, or null before CreateFPwdChange().
extern TFPwdChange *FPwdChange;

// Creates FPwdChange (once; later calls return the same dialog).
TFPwdChange *CreateFPwdChange(QWidget *parent);
