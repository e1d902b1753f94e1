// The firmware update dialog: a .bin file checked when it is chosen and sent through
// the sensor's bootloader (see UFwUpd.h).
#include "dialogs/UFwUpd.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "firmware_transfer.h"
#include "long_operation.h"
#include "uresstr.h"

#include "controls/ActiveLabel.h"
#include "controls/FlashProgressBar.h"
#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"
#include "main/pages/page.h"
#include "main/sensor_history.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

TFFWUpd *FFWUpd = nullptr;

TFFWUpd *CreateFFWUpd(QWidget *parent)
{
    // The parent counts on the first call alone; a later call with another parent gets the same
    // dialog, still owned by the first.
    if (!FFWUpd) FFWUpd = new TFFWUpd(parent);
    return FFWUpd;
}

namespace {
constexpr int kWidth = 328;
constexpr int kHeight = 238;
constexpr int kLeft = 11;
// kWidth less the margin kLeft on both sides: 328 - 2 * 11 = 306. It is written out, so a change
// of either constant must be carried over here.
constexpr int kInner = 306;

// "Файлы прошивок|*.bin" as the open dialog's filter: "Файлы прошивок (*.bin)".
QString openFilter()
{
    // The text holds a caption and a pattern parted by "|". With any other number of parts the
    // first one is used as it stands, so an unexpected translation still gives a usable string.
    const QStringList parts = msg_ffwupd_open_file().split(QLatin1Char('|'));
    return parts.size() == 2 ? QStringLiteral("%1 (%2)").arg(parts[0], parts[1]) : parts.value(0);
}
}  // namespace

// Rows are laid out from the top with a running y. retranslateUi() comes last because it sets
// texts on the widgets made here.
TFFWUpd::TFFWUpd(QWidget *parent)
    : BorderlessDialog(parent, 38),
      LbTitle(titleLabel()),
      ImgFClose(closeImage()),
      LbFilePath(FormKit::MakeLabel(QString(), "LbFilePath", this)),
      EdFwFilePath(new QLineEdit(this)),
      MBtnOpenFile(FormKit::MakeButton(QString(), "MBtnOpenFile", this, 28, 28)),
      BGRAFlashProgressBar1(new FlashProgressBar(this)),
      LbText(FormKit::MakeLabel(QString(), "LbText", this, 16)),
      MBtnCancel(FormKit::MakeButton(msg_ffwupd_cancel(), "MBtnCancel", this, 136, 32)),
      MBtnFwUpd(FormKit::MakeButton(msg_ffwupd_update(), "MBtnFwUpd", this, 136, 32)),
      MBtnStopFw(FormKit::MakeButton(QString(), "MBtnStopFw", this, 136, 32))
{
    setObjectName(QStringLiteral("FFWUpd"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    setBodyColor(QColor(245, 245, 245));

    int y = titleBarBottom() + 6;
    LbFilePath->setGeometry(kLeft, y, kInner, 20);
    y += 22;
    EdFwFilePath->setObjectName(QStringLiteral("EdFwFilePath"));
    EdFwFilePath->setReadOnly(true);
    EdFwFilePath->setFrame(false);
    EdFwFilePath->setFont(Style::font(14));
    EdFwFilePath->setGeometry(kLeft, y, 272, 28);
    MBtnOpenFile->setPicture(Pictures::toolIcons().pixmap(Pictures::ToolOpenFile), 2);
    // Right-aligned in the inner width: x = 11 + 306 - 28 = 289, which leaves 6 pixels after the
    // path field (11 + 272 = 283).
    MBtnOpenFile->setGeometry(kLeft + kInner - 28, y, 28, 28);
    y += 34;
    BGRAFlashProgressBar1->setObjectName(QStringLiteral("BGRAFlashProgressBar1"));
    BGRAFlashProgressBar1->setBarColor(QColor(220, 0, 0));
    BGRAFlashProgressBar1->setGeometry(kLeft, y, kInner, 18);
    y += 24;
    LbText->setWordWrap(true);
    LbText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LbText->setGeometry(kLeft, y, kInner, 48);

    // Counted from the bottom edge, not from y, so the button row stays put when a row above it
    // changes.
    const int buttonY = kHeight - FrameWidth - 8 - 32;
    MBtnCancel->setGeometry(kLeft, buttonY, 136, 32);
    MBtnFwUpd->setGeometry(kWidth - kLeft - 136, buttonY, 136, 32);
    setTabOrder(MBtnOpenFile, MBtnCancel);
    setTabOrder(MBtnCancel, MBtnFwUpd);

    // openFilter() is called each time the chooser opens, so the filter follows the current
    // language.
    ChooseFile = [](QWidget *p) {
        return QFileDialog::getOpenFileName(p, msg_ffwupd_fwupdate(), QString(), openFilter());
    };
    connect(MBtnOpenFile, &TMyBCP::clicked, this, &TFFWUpd::MBtnOpenFileClick);
    connect(MBtnFwUpd, &TMyBCP::clicked, this, &TFFWUpd::MBtnFwUpdClick);
    connect(MBtnCancel, &TMyBCP::clicked, this, &TFFWUpd::reject);
    // Shown only while the image goes: stops it after the block under way, and the
    // bootloader then waits for the update to be started again.
    MBtnStopFw->setGeometry((kWidth - 136) / 2, buttonY, 136, 32);
    // Centred at x = 96 it overlaps both other buttons, which end at 147 and begin at 181. They
    // are disabled while it shows.
    MBtnStopFw->hide();
    connect(MBtnStopFw, &TMyBCP::clicked, this, [] { RequestCancel(); });

    retranslateUi();
}

void TFFWUpd::retranslateUi()
{
    setTitle(msg_ffwupd_fwupdate());
    LbFilePath->setText(tr("Укажите файл прошивки:"));
    MBtnCancel->setCaption(msg_ffwupd_cancel());
    MBtnFwUpd->setCaption(msg_ffwupd_update());
    MBtnStopFw->setCaption(tr("Остановить"));
    MBtnStopFw->setToolTip(tr("Остановить обновление после текущего блока: датчик останется в режиме загрузчика"));
    showText();
}

// Rebuilds the text from the state, so it can be repeated after a language change. The fields a
// state reads (file_, or progress_ and progressTotal_) must be set before the call.
void TFFWUpd::showText()
{
    switch (textShown_) {
    case TextShown::None: LbText->clear(); break;
    case TextShown::Version: LbText->setText(msg_ffwupd_file_ver() + Firmware::VersionText(file_.Trailer)); break;
    case TextShown::Progress: LbText->setText(Firmware::ProgressText(progress_, progressTotal_)); break;
    case TextShown::Done: LbText->setText(msg_ffwupd_fw_ok()); break;
    }
}

// The one dialog is reused, so the previous showing is wiped: file, text, bar and flags. loaded_
// and the enabled state of MBtnFwUpd are reset together, as a click without a loaded file does
// nothing.
void TFFWUpd::FormShow()
{
    EdFwFilePath->clear();
    textShown_ = TextShown::None;
    showText();
    MBtnFwUpd->setEnabled(false);
    MBtnCancel->setEnabled(true);
    loaded_ = false;
    file_ = Firmware::FirmwareImage();
    BGRAFlashProgressBar1->setVisible(false);
    FwBusy = false;
}

void TFFWUpd::reject()
{
    if (FwBusy) return;
    BorderlessDialog::reject();
}

void TFFWUpd::closeEvent(QCloseEvent *e)
{
    // An ignored close event leaves the dialog open; the transfer's progress callback is still
    // writing to its widgets.
    if (FwBusy) {
        e->ignore();
        return;
    }
    BorderlessDialog::closeEvent(e);
}

void TFFWUpd::showMessage(int icon, const QString &text)
{
    if (FMyMsgDlg) FMyMsgDlg->ShowMyMsgDlg(icon, msg_ffwupd_fwupdate(), text, 4, QString(), QStringLiteral("Ok"));
}

// MBtnOpenFile is left enabled; during a transfer its handler returns on FwBusy instead.
void TFFWUpd::setButtons(bool enabled)
{
    MBtnFwUpd->setEnabled(enabled);
    MBtnCancel->setEnabled(enabled);
}

void TFFWUpd::MBtnOpenFileClick()
{
    // The transfer processes events, so this click can arrive in the middle of it, and loading
    // would replace the file_ being sent.
    if (FwBusy) return;
    const QString path = ChooseFile ? ChooseFile(this) : QString();
    if (path.isEmpty()) return;
    // From here the earlier file no longer counts, so a file that fails to load leaves nothing to
    // send. A cancelled chooser returned above and keeps the earlier file ready.
    MBtnFwUpd->setEnabled(false);
    loaded_ = false;
    EdFwFilePath->setText(path);
    // Shows the beginning of a path too long for the field; the tooltip has the whole of it.
    EdFwFilePath->setCursorPosition(0);
    EdFwFilePath->setToolTip(path);
    const Firmware::LoadedFile r = Firmware::LoadImage(path);
    if (!r.ok()) {
        showMessage(Pictures::MsgError, Firmware::LoadErrorText(r.Error));
        return;
    }
    file_ = r.File;
    loaded_ = true;
    textShown_ = TextShown::Version;
    showText();
    MBtnFwUpd->setEnabled(true);
}

void TFFWUpd::MBtnFwUpdClick()
{
    // A click that arrives while another exchange waits for its answer runs once that
    // exchange is over: the frames must not interleave.
    if (!loaded_ || FwBusy) return;
    // Must come before FwBusy is set: the repeated call starts from the top and would otherwise
    // return at the check above.
    if (RetryWhenPortBusy([this] { MBtnFwUpdClick(); })) return;
    FwBusy = true;
    setButtons(false);
    MBtnStopFw->show();
    // Taken now for the record written at the end, when DUT may already describe the new firmware.
    const QString oldVersion = DUT->FwVersion;
    // Declared outside the block to outlive it: operation and stop end with the block, before the
    // outcome is reported and the main window goes back to the sensor.
    Firmware::TransferOutcome outcome;
    {
        // OperationRunning: the exchange timer and the data log keep off the port.
        TLongOperation operation(file_.ImageBlocks(), TLongOperation::LockPages, msg_ffwupd_fwupdate());
        // The dialog is modal: its own "Остановить", not the main window's "Отмена".
        const TCancelScope stop(false);
        outcome = Firmware::Transfer(*DUT, file_, [this, &operation](int done, int total) {
            // The call with done == 0 opens the progress: with 63 blocks to send the range becomes
            // 0 to 63 and the bar appears. Later calls move the bar, the text and the operation's
            // position.
            if (done == 0) {
                BGRAFlashProgressBar1->setRange(0, total);
                BGRAFlashProgressBar1->setValue(0);
                BGRAFlashProgressBar1->setVisible(true);
            } else {
                BGRAFlashProgressBar1->setValue(done);
                textShown_ = TextShown::Progress;
                progress_ = done;
                progressTotal_ = total;
                showText();
                operation.SetPosition(done);
            }
            // The transfer runs inside this click handler, so without this call nothing would be
            // repainted and a click on MBtnStopFw would not arrive. Other clicks get in as well,
            // hence the FwBusy checks.
            QCoreApplication::processEvents();
        }, {}, [] { return CancelRequested(); });
    }
    MBtnStopFw->hide();
    if (!outcome.ok()) {
        // loaded_ and file_ are untouched, so the next click on MBtnFwUpd sends the same image
        // again.
        FwBusy = false;
        setButtons(true);
        showMessage(Pictures::MsgError, Firmware::OutcomeText(outcome));
        return;
    }
    textShown_ = TextShown::Done;
    showText();
    MBtnFwUpd->setEnabled(false);
    showMessage(Pictures::MsgSuccess, msg_ffwupd_fw_ok1());
    // Cleared after the success message has been requested; until then reject() and closeEvent()
    // still refuse to close the dialog.
    FwBusy = false;
    MBtnCancel->setEnabled(true);
    // The modal dialog closes before the main window is told to go on. The object lives on, so
    // file_ and EdFwFilePath can still be read below.
    accept();
    // The sensor runs its new firmware: found again, it is polled on the General page.
    if (FMain) FMain->General()->AfterFirmwareUpdate();
    // The version is the image's: the sensor may not have answered yet.
    const Firmware::FirmwareTrailer &t = file_.Trailer;
    // A copy, so that the image's version goes into the record without changing DUT. Major 2,
    // Minor 1 and Build 7 give "2.1.7".
    TDUT sensor = *DUT;
    sensor.FwVersion = QStringLiteral("%1.%2.%3").arg(t.Major).arg(t.Minor).arg(t.Build);
    // An unknown old version is recorded as JSON null, not as an empty text, and the file by its
    // name without the folder.
    RecordSensorEvent(Records::Kind::Firmware,
                      {{QStringLiteral("old_version"), oldVersion.isEmpty() ? QJsonValue() : QJsonValue(oldVersion)},
                       {QStringLiteral("new_version"), sensor.FwVersion},
                       {QStringLiteral("file"), QFileInfo(EdFwFilePath->text()).fileName()}},
                      {}, {}, &sensor);
}
