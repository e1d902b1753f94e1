#pragma once
// TFFWUpd: the firmware update dialog. The Service page shows the one instance FFWUpd
// modally (exec()); the engineer picks a .bin file, which is read and checked at once
// (Firmware::LoadImage), and "Обновить" sends it to the bootloader of DUT's address
// (Firmware::Transfer) with a progress bar and a progress text. Borderless 328 x 238,
// title "Обновление ПО" that drags it, close image.
//
// A file that loads is one that can be sent: the smallest file (64 blocks, 63 sent) as
// well, and a file whose length is not a whole number of blocks is refused as damaged.
// FwBusy is set while a transfer runs: the close image, Esc, "Отмена" and a second
// load do nothing then, and OperationRunning keeps the main window's traffic off the
// port. After a success the message box says so, the main window shows its General
// page and the dialog closes; after a failure the file stays loaded for another try.
// "Отмена" closes the dialog; a finish the bootloader does not accept is reported.

#include "dialogs/borderless_dialog.h"

#include "firmware_image.h"

#include <functional>

class ActiveLabel;
class FlashProgressBar;
class QLabel;
class QLineEdit;
class TMyBCP;

class TFFWUpd : public BorderlessDialog
{
    Q_OBJECT

public:
    explicit TFFWUpd(QWidget *parent = nullptr);

    // The file chooser of MBtnOpenFile: the path, or an empty text when the user
    // cancelled. The default is the open dialog with the filter "Файлы прошивок (*.bin)";
    // the tests put their own.
    std::function<QString(QWidget *parent)> ChooseFile;

    bool FwBusy = false;
    // Image blocks of the accepted file (what is sent); 0 when none is accepted.
    int FwBlockCount() const { return loaded_ ? file_.ImageBlocks() : 0; }

    ActiveLabel *const LbTitle;
    ActiveLabel *const ImgFClose;
    QLabel *const LbFilePath;
    QLineEdit *const EdFwFilePath;
    TMyBCP *const MBtnOpenFile;
    FlashProgressBar *const BGRAFlashProgressBar1;
    QLabel *const LbText;
    TMyBCP *const MBtnCancel;
    TMyBCP *const MBtnFwUpd;
    TMyBCP *const MBtnStopFw;  // "Остановить" while the image goes

public slots:
    void FormShow() override;
    void MBtnOpenFileClick();
    void MBtnFwUpdClick();
    // Closes the dialog unless a transfer runs (close image, Esc, "Отмена").
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void showMessage(int icon, const QString &text);
    void setButtons(bool enabled);
    void retranslateUi() override;
    // LbText in the current language, from what it shows.
    void showText();

    Firmware::FirmwareImage file_;
    bool loaded_ = false;
    // What LbText shows: nothing, the loaded file's version, the progress of the
    // transfer (progress_ of progressTotal_ blocks), or its success.
    enum class TextShown { None, Version, Progress, Done } textShown_ = TextShown::None;
    int progress_ = 0;
    int progressTotal_ = 0;
};

// The firmware update dialog, or null before CreateFFWUpd().
extern TFFWUpd *FFWUpd;

// Creates FFWUpd (once; later calls return the same dialog).
TFFWUpd *CreateFFWUpd(QWidget *parent);
