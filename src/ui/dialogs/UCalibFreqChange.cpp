// The manual calibration dialog of the Calibration page: one point's frequency typed
// by hand and written into the connected sensor (see UCalibFreqChange.h).
#include "dialogs/UCalibFreqChange.h"

#include "main/UMain.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "uresstr.h"

#include "controls/ActiveLabel.h"
#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/image_list.h"
#include "controls/style.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

// Runs one modal dialog that takes a calibration frequency for the point in CalibPoint and writes
// it to the sensor through DUT. The caller sets CalibPoint before showing the dialog, because
// FormShow reads it to pick the picture, the texts and the starting frequency. A click on the
// write button or Enter in the field leads to MBtnChangeClick, which checks the text, sends it and
// leaves the outcome in ChangeResult for the caller to read after the dialog closes.
TFCalibFreqChange *FCalibFreqChange = nullptr;

TFCalibFreqChange *CreateFCalibFreqChange(QWidget *parent)
{
    // The parent counts only on the first call; later calls ignore theirs.
    if (!FCalibFreqChange) FCalibFreqChange = new TFCalibFreqChange(parent);
    return FCalibFreqChange;
}

namespace {
constexpr int kWidth = 344;
constexpr int kHeight = 272;
constexpr int kMargin = 12;
constexpr qulonglong kMaxCalibFreq = 0xFFFFFF;
}  // namespace

TFCalibFreqChange::TFCalibFreqChange(QWidget *parent)
    : BorderlessDialog(parent, 38),
      LbTitle(titleLabel()),
      ImgFClose(closeImage()),
      LbCalibTitle(FormKit::MakeLabel(QString(), "LbCalibTitle", this)),
      Image1(new ActiveLabel(this)),
      LbCalibText(FormKit::MakeLabel(QString(), "LbCalibText", this, 14)),
      EdNewFreq(new QLineEdit(this)),
      MBtnCancel(FormKit::MakeButton(msg_ffwupd_cancel(), "MBtnCancel", this)),
      MBtnChange(FormKit::MakeButton(msg_mf_new_addr_write(), "MBtnChange", this)),
      ImLiTanks(Pictures::tankImages())
{
    setObjectName(QStringLiteral("FCalibFreqChange"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    // 344 - 2 * 12 leaves 320 pixels for the labels; y then runs down the form, each step being
    // the widget's height plus a gap of 2.
    const int inner = kWidth - 2 * kMargin;
    int y = titleBarBottom() + 6;
    LbCalibTitle->setFont(Style::font(FormKit::kLabelPx, true));
    LbCalibTitle->setAlignment(Qt::AlignCenter);
    LbCalibTitle->setGeometry(kMargin, y, inner, 22);
    y += 24;

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry((kWidth - 104) / 2, y, 104, 60);
    Image1->setImages(&ImLiTanks, Pictures::TankEmpty);
    y += 62;

    LbCalibText->setWordWrap(true);
    LbCalibText->setAlignment(Qt::AlignCenter);
    LbCalibText->setGeometry(kMargin, y, inner, 56);
    y += 58;

    EdNewFreq->setObjectName(QStringLiteral("EdNewFreq"));
    EdNewFreq->setAlignment(Qt::AlignCenter);
    EdNewFreq->setMaxLength(8);  // 0..16777215 Hz: the sensor keeps 24 bits
    // An empty field passes this pattern too, so Enter still emits returnPressed there and
    // MBtnChangeClick has to refuse it.
    EdNewFreq->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdNewFreq));
    EdNewFreq->setFont(Style::font(FormKit::kLabelPx));
    EdNewFreq->setGeometry((kWidth - 100) / 2, y, 100, 26);
    EdNewFreq->installEventFilter(this);

    const int buttonY = kHeight - FrameWidth - 8 - 30;
    MBtnCancel->setGeometry(kMargin + 8, buttonY, 140, 30);
    MBtnChange->setGeometry(kWidth - kMargin - 8 - 140, buttonY, 140, 30);
    setTabOrder(EdNewFreq, MBtnCancel);
    setTabOrder(MBtnCancel, MBtnChange);

    connect(MBtnCancel, &TMyBCP::clicked, this, &TFCalibFreqChange::MBtnCancelClick);
    connect(MBtnChange, &TMyBCP::clicked, this, &TFCalibFreqChange::MBtnChangeClick);
    // Enter in the field writes, as the button does.
    connect(EdNewFreq, &QLineEdit::returnPressed, this, &TFCalibFreqChange::MBtnChangeClick);

    // The labels were made with empty texts and get them here, so this call has to follow the
    // creation of the widgets.
    retranslateUi();
}

void TFCalibFreqChange::retranslateUi()
{
    setTitle(tr("Ручная калибровка"));
    MBtnCancel->setCaption(msg_ffwupd_cancel());
    MBtnChange->setCaption(msg_mf_new_addr_write());
    ShowPointTexts();
}

void TFCalibFreqChange::ShowPointTexts()
{
    const bool full = CalibPoint == 1;
    LbCalibTitle->setText(full ? msg_mfsc_manualcalibfull_title() : msg_mfsc_manualcalibempty_title());
    LbCalibText->setText(full ? msg_mfsc_manualcalibfull() : msg_mfsc_manualcalibempty());
}

void TFCalibFreqChange::FormShow()
{
    // The same dialog object is shown again and again, so the last opening's result, error mark
    // and typed text are all replaced here.
    ChangeResult = 0;
    MBtnCancel->setCaption(msg_ffwupd_cancel());
    MBtnChange->setCaption(msg_mf_new_addr_write());
    Style::setErrorMark(EdNewFreq, false);
    const bool full = CalibPoint == 1;
    Image1->setImageIndex(full ? Pictures::TankFull : Pictures::TankEmpty);
    EdNewFreq->setText(QString::number(full ? DUT->FullFreq : DUT->EmptyFreq));
    ShowPointTexts();
    EdNewFreq->selectAll();
    EdNewFreq->setFocus(Qt::OtherFocusReason);
}

void TFCalibFreqChange::MBtnChangeClick()
{
    if (RetryWhenPortBusy([this] { MBtnChangeClick(); })) return;
    // Nothing is sent for a field that is no frequency the sensor can keep (Enter
    // included): the field is marked until it is typed in again.
    bool ok = false;
    const qulonglong freq = EdNewFreq->text().toULongLong(&ok);
    // Eight digits can still exceed 24 bits: 16777215 passes, 16777216 is marked. Empty text fails
    // the conversion and leaves ok false.
    if (!ok || freq > kMaxCalibFreq) {
        Style::setErrorMark(EdNewFreq, true);
        return;
    }
    {
        const SensorWork work(this);
        // The range check above makes the narrowing to quint32 lossless.
        ChangeResult = Reported(DUT->WriteCalibFreq(CalibPoint, quint32(freq))) ? 1 : 2;
    }
    // The dialog closes as accepted after a refusal as well, so only ChangeResult tells 1 from 2.
    accept();
}

// ChangeResult keeps the 0 that FormShow gave it.
void TFCalibFreqChange::MBtnCancelClick() { reject(); }

void TFCalibFreqChange::EdNewFreqKeyPress() { Style::setErrorMark(EdNewFreq, false); }

bool TFCalibFreqChange::eventFilter(QObject *watched, QEvent *e)
{
    // The filter sees the key before the field does: Enter on a bad value clears the mark, then
    // MBtnChangeClick sets it again. The key is still passed on to the base class.
    if (watched == EdNewFreq && e->type() == QEvent::KeyPress) EdNewFreqKeyPress();
    return BorderlessDialog::eventFilter(watched, e);
}
