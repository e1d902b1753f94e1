#pragma once
// TFMasterPwd: the dialog of the Service page that resets the sensor's settings
// password with the master password. Borderless 328 x 238, title "Сброс пароля"
// that drags it, close image; a three-line explanation, the master password field
// (digits only, four of them), "Скрыть символы" (ticked = "*"), "Отмена" and
// "Сбросить".
//
// "Сбросить" refuses a password that is not four bytes or not a whole number (field
// light red, nothing sent); otherwise the sensor checks it and, when it accepts,
// its settings password is the factory one again and PasswordReset tells so (the
// Service page puts the factory user password of the program's settings into the
// General page's password box). The dialog stays
// open either way; the results are in the main window's status line. No password is
// kept or logged here.

#include "dialogs/borderless_dialog.h"

class ActiveLabel;
class QLabel;
class QLineEdit;
class TMyBCP;
class TMyChBox;

class TFMasterPwd : public BorderlessDialog
{
    Q_OBJECT

public:
    explicit TFMasterPwd(QWidget *parent = nullptr);

    ActiveLabel *const LbTitle;
    ActiveLabel *const ImgFClose;
    QLabel *const LbUserText;
    QLabel *const LbMasterPwd;
    QLineEdit *const EdMasterPwd;
    TMyChBox *const ChBPwdHide;
    TMyBCP *const MBtnCancel;
    TMyBCP *const MBtnChange;

signals:
    // The sensor's settings password is its factory password again.
    void PasswordReset();

public slots:
    void FormShow() override;
    void MBtnChangeClick();
    void MBtnCancelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void retranslateUi() override;
};

// The master password dialog, or null before CreateFMasterPwd().
extern TFMasterPwd *FMasterPwd;

// Creates FMasterPwd (once; later calls return the same dialog).
TFMasterPwd *CreateFMasterPwd(QWidget *parent);
