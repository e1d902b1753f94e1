#pragma once
// TFMyMsgDlg: the program's modal message box. A caller fills and shows it
// with ShowMyMsgDlg() and then reads MsgResult:
//   0 closed without any of its controls (set at every show),
//   1 closed by BtnCancel or by the close image (any mouse button),
//   2 closed by BtnApply - the only value that confirms a question.
// Buttons is a bit set: 2 shows the left button BtnCancel, 4 the right
// button BtnApply; bit 1 means nothing.
//
// Icons (ImageIndex): 0 information, 1 question, 2 warning, 3 success,
// 4 error (Pictures::messageIcons()).
//
// The program shows every message through the one instance FMyMsgDlg,
// created at start-up by CreateFMyMsgDlg(). The class also works on its own.
// Its own texts (the defaults shown before any message is set, the tooltip)
// follow the interface language; a caller's message is shown as given.

#include "dialogs/borderless_dialog.h"

#include <QString>

class QLabel;
class TMyBCP;

struct TMyMsg
{
    int ImageIndex = 0;
    QString Title;
    QString Text;
    int Buttons = 6;
    QString CancelCaption;
    QString OkCaption;
};

class TFMyMsgDlg : public BorderlessDialog
{
    Q_OBJECT

public:
    explicit TFMyMsgDlg(QWidget *parent = nullptr);

    // Copies the six arguments into the pending message and shows the dialog
    // modally; returns when it is closed. Read MsgResult afterwards.
    void ShowMyMsgDlg(int ImageIndex, const QString &Title, const QString &Text, int Buttons,
                      const QString &CancelCaption, const QString &OkCaption);

    // The message shown at the next show.
    const TMyMsg &message() const { return m_msg; }

    int MsgResult = 0;

    ActiveLabel *const LbTitle;
    ActiveLabel *const ImgFClose;
    QLabel *const Image1;
    QLabel *const LbText;
    TMyBCP *const BtnCancel;
    TMyBCP *const BtnApply;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeImageMouseDown(Qt::MouseButton button) override;
    // Enter and Return press the default button (Esc closes with MsgResult 0).
    void keyPressEvent(QKeyEvent *e) override;
    void retranslateUi() override;

private slots:
    void FormShow() override;
    void BtnCancelClick();
    void BtnApplyClick();

private:
    static constexpr int TextHeight = 71;

    void FormCreate();
    // The pending message into the title, text, picture and buttons.
    void showMessage();
    void fitText();
    void placeButtons();

    // The button Enter presses: the only one shown, or "cancel" when both are, so
    // that a stray Enter never confirms a reset or a deletion.
    TMyBCP *defaultButton() const;

    TMyMsg m_msg;
    bool m_defaults = true;  // m_msg holds the defaults of FormCreate
};

// The program's message dialog, or null before CreateFMyMsgDlg().
extern TFMyMsgDlg *FMyMsgDlg;

// Creates FMyMsgDlg (once; later calls return the same dialog). `parent` is
// normally the main window, over which the dialog is centred.
TFMyMsgDlg *CreateFMyMsgDlg(QWidget *parent);
