// The Calibration page of the main window: both calibration points of the connected
// sensor, their calibration, reset and manual frequencies, and the level's stability
// (see calibration_page.h).
#include "main/pages/calibration_page.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "calibration_texts.h"
#include "uresstr.h"

#include "controls/ActiveLabel.h"
#include "controls/FlatPanel.h"
#include "controls/MyBCP.h"
#include "controls/WindowDragger.h"
#include "controls/form_kit.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UCalibFreqChange.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/sensor_history.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace FormKit;

namespace {

// A calibrated point and a stable level; a point not calibrated and an unstable level.
const QColor clCalibrated{200, 255, 200};
const QColor clNotCalibrated{255, 200, 200};
// Nothing read from a sensor yet: neither state is claimed.
const QColor clNoSensor{235, 235, 235};
// Background of a frequency label under the pointer.
const QColor clValueHover{192, 192, 192};

// Bits of the sensor's calibration state.
constexpr quint8 kEmptyBit = 0x01;
constexpr quint8 kFullBit = 0x02;

// Widths of the three panels of a point's row and its height.
constexpr int kPanelWidth[3] = {290, 200, 160};
constexpr int kRowHeight = 76;
constexpr int kRowSpacing = 4;
constexpr int kRowWidth = kPanelWidth[0] + kPanelWidth[1] + kPanelWidth[2] + 2 * kRowSpacing;

FlatPanel *MakePanel(const QString &name, QWidget *parent, int w, int h)
{
    auto *p = new FlatPanel(parent);
    p->setObjectName(name);
    p->setColor(clNoSensor);
    p->setBorderColor(Style::clScrollBar);
    p->setFixedSize(w, h);
    return p;
}

}  // namespace

void ShowCalibError(const DutResult &result)
{
    // The sensor's reason code explains a refusal of the sensor only; a refused
    // password or a lost answer says what it was.
    const QString why = result.status == DutStatus::Refused ? CalibErrorText(DUT->CalibError) : result.errorString();
    FMyMsgDlg->ShowMyMsgDlg(Pictures::MsgError, msg_mfsc_sens_calib(), why, 4, QString(), QStringLiteral("Ok"));
}

CalibrationPage::CalibrationPage(TFMain &main)
    : NotebookPage(main, {pgCalibro, "Calibro", "MBtnCalib", Pictures::PageCalibration, actCalib, true})
{
    BuildContent();
    OwnAction(actCalibReset, [this] { MBtnCalibResetClick(); });
    OwnAction(actCalibEmpty, [this] { MBtnCalibEmptyClick(); });
    OwnAction(actCalibFull, [this] { MBtnCalibFullClick(); });
    // A deferred click on a frequency is run again for the label that was clicked.
    OwnAction(actManualCalibFull, [this] { LbCalibFullValueClick(LbCalibFullValue); });
    OwnAction(actManualCalibEmpty, [this] { LbCalibFullValueClick(LbCalibEmptyValue); });
}

QString CalibrationPage::Caption() const { return msg_mm_calib(); }
QString CalibrationPage::Title() const { return msg_stat_mncalib(); }

void CalibrationPage::BuildContent()
{
    QWidget *content = MakePageScroll(this, "CalibScroll", "CalibContent", &CalibScroll);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(kRowSpacing);

    LbCalTitle = MakeLabel(QString(), "LbCalTitle", nullptr, 19);
    LbCalTitle->setFont(Style::font(19, true));
    SetLabelColor(LbCalTitle, Style::clTitleText);
    new WindowDragger(LbCalTitle, &Main);
    column->addWidget(LbCalTitle);

    LbCalibText = MakeLabel(QString(), "LbCalibText");
    LbCalibText->setWordWrap(true);
    LbCalibText->setFixedWidth(kRowWidth);
    column->addWidget(LbCalibText);
    column->addSpacing(10);

    BuildPointRow(content, true, fullRow_);
    connect(MBtnCalibFull, &TMyBCP::clicked, this, &CalibrationPage::MBtnCalibFullClick);
    BuildPointRow(content, false, emptyRow_);
    connect(MBtnCalibEmpty, &TMyBCP::clicked, this, &CalibrationPage::MBtnCalibEmptyClick);

    for (const PointRow *row : {&fullRow_, &emptyRow_}) {
        auto *h = new QHBoxLayout;
        h->setSpacing(kRowSpacing);
        for (FlatPanel *p : {row->Panel1, row->Panel2, row->Panel3}) h->addWidget(p);
        h->addStretch(1);
        column->addLayout(h);
    }

    BCPCalibLevel = MakePanel(QStringLiteral("BCPCalibLevel"), content, kRowWidth, 40);
    LbCalibStab = MakeLabel(QString(), "LbCalibStab");
    LbCalibStab->setFont(Style::font(kLabelPx, true));
    LbCalibStab->setAlignment(Qt::AlignCenter);
    {
        auto *h = new QHBoxLayout(BCPCalibLevel);
        h->setContentsMargins(8, 0, 8, 0);
        h->addWidget(LbCalibStab);
    }
    column->addSpacing(6);
    column->addWidget(BCPCalibLevel);

    MBtnCalibReset = MakeButton(QString(), "MBtnCalibReset", content, 200, 34);
    connect(MBtnCalibReset, &TMyBCP::clicked, this, &CalibrationPage::MBtnCalibResetClick);
    column->addSpacing(10);
    column->addWidget(MBtnCalibReset);
    column->addStretch(1);
    TabInLayoutOrder(content);
}

void CalibrationPage::BuildPointRow(QWidget *content, bool full, const PointRow &row)
{
    const QString panel = QLatin1String(full ? "BCPCalibFull" : "BCPCalibEmpty");
    FlatPanel *const panels[3] = {
        row.Panel1 = MakePanel(panel + QLatin1Char('1'), content, kPanelWidth[0], kRowHeight),
        row.Panel2 = MakePanel(panel + QLatin1Char('2'), content, kPanelWidth[1], kRowHeight),
        row.Panel3 = MakePanel(panel + QLatin1Char('3'), content, kPanelWidth[2], kRowHeight),
    };

    row.Picture = new QLabel;
    row.Picture->setObjectName(QLatin1String(full ? "Image2" : "Image1"));
    row.Picture->setPixmap(Pictures::tankImages().pixmap(full ? Pictures::TankFull : Pictures::TankEmpty));
    row.Picture->setFixedSize(104, 60);
    row.Name = MakeLabel(QString(), full ? "LbCalibFull" : "LbCalibEmpty");
    row.Name->setWordWrap(true);
    {
        auto *h = new QHBoxLayout(panels[0]);
        h->setContentsMargins(8, 4, 8, 4);
        h->setSpacing(10);
        h->addWidget(row.Picture);
        h->addWidget(row.Name, 1);
    }

    row.State = MakeLabel(QString(), full ? "LbCalibFullState" : "LbCalibEmptyState");
    row.State->setFont(Style::font(kLabelPx, true));
    row.Value = new ActiveLabel;
    row.Value->setObjectName(QLatin1String(full ? "LbCalibFullValue" : "LbCalibEmptyValue"));
    row.Value->setProperty("Tag", full ? 0 : 1);
    QFont link = Style::font(kLabelPx);
    link.setUnderline(true);
    row.Value->setFont(link);
    row.Value->setTextColor(Style::clLink);
    row.Value->setCursor(Qt::PointingHandCursor);
    ActiveLabel *value = row.Value;
    connect(value, &ActiveLabel::clicked, this, [this, value] { LbCalibFullValueClick(value); });
    connect(value, &ActiveLabel::mouseEntered, this, [this, value] { LbCalibFullValueMouseEnter(value); });
    connect(value, &ActiveLabel::mouseLeft, this, [this, value] { LbCalibFullValueMouseLeave(value); });
    {
        auto *v = new QVBoxLayout(panels[1]);
        v->setContentsMargins(10, 6, 10, 6);
        v->setSpacing(4);
        v->addWidget(row.State, 0, Qt::AlignLeft);
        v->addWidget(row.Value, 0, Qt::AlignLeft);
    }

    // Made inside its panel: a button moved into another parent loses its caption colour.
    row.Button = MakeButton(QString(), full ? "MBtnCalibFull" : "MBtnCalibEmpty", panels[2], 140, 34);
    {
        auto *h = new QHBoxLayout(panels[2]);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(row.Button, 0, Qt::AlignCenter);
    }
}

void CalibrationPage::Retext()
{
    LbCalTitle->setText(tr("Калибровка датчика"));
    LbCalibText->setText(msg_calib_text());
    LbCalibFull->setText(tr("Калибровка по полному баку"));
    LbCalibEmpty->setText(tr("Калибровка по пустому баку"));
    for (const PointRow *row : {&fullRow_, &emptyRow_}) {
        row->Value->setToolTip(tr("Нажмите, чтобы вручную изменить частоту калибровки"));
        row->Button->setCaption(msg_calib_btn());
        ShowPointTexts(*row);
    }
    ShowLevelText();
    MBtnCalibReset->setCaption(msg_calib_reset_btn());
}

// ---------------------------------------------------------------- showing the sensor

void CalibrationPage::ShowPoint(const PointRow &row, bool calibrated, qint32 freq)
{
    for (FlatPanel *p : {row.Panel1, row.Panel2, row.Panel3}) p->setColor(calibrated ? clCalibrated : clNotCalibrated);
    row.Shown = {calibrated, freq, true};
    ShowPointTexts(row);
}

void CalibrationPage::ShowNoSensor()
{
    for (const PointRow *row : {&fullRow_, &emptyRow_}) {
        for (FlatPanel *p : {row->Panel1, row->Panel2, row->Panel3}) p->setColor(clNoSensor);
        row->Shown = ShownState{};
        ShowPointTexts(*row);
    }
    BCPCalibLevel->setColor(clNoSensor);
    levelRead_ = false;
    ShowLevelText();
}

void CalibrationPage::ShowPointTexts(const PointRow &row)
{
    if (!row.Shown.Known)
        row.State->setText(DUT && DUT->Connected ? msg_mfsc_nodata() : msg_calib_no_sensor());
    else
        row.State->setText(row.Shown.Calibrated ? msg_mfsc_calibrated() : msg_mfsc_notcalibrated());
    row.Value->setText(row.Shown.Known && row.Shown.Calibrated ? QString::number(row.Shown.Freq) + msg_mfsc_hz()
                                                               : msg_mfsc_nodata());
}

void CalibrationPage::ShowCalibLevel()
{
    const bool stable = DUT->FreqStable;
    BCPCalibLevel->setColor(stable ? clCalibrated : clNotCalibrated);
    levelShown_ = {stable, DUT->RawFreq, true};
    levelRead_ = true;
    ShowLevelText();
    if (stale_) {
        stale_ = false;
        SetLabelColor(LbCalibStab, Style::clText);
    }
}

void CalibrationPage::ShowLevelText()
{
    if (!levelRead_)
        // Connected, but the stability not read yet: neither word would be the sensor's.
        LbCalibStab->setText(DUT && DUT->Connected ? msg_mfsc_nodata() : msg_calib_no_sensor());
    else
        LbCalibStab->setText((levelShown_.Calibrated ? msg_mfsc_level_stab() : msg_mfsc_level_notstab())
                             + QString::number(levelShown_.Freq) + msg_mfsc_hz());
}

void CalibrationPage::PollStep()
{
    if (Main.Reported(DUT->ReadRawFreq()))
        ShowCalibLevel();
    else if (PortOpen)
        ShowStale();  // no answer this second: the level shown is no longer live
}

void CalibrationPage::ShowStale()
{
    stale_ = true;
    SetLabelColor(LbCalibStab, Style::clStale);
    // Neither stable nor unstable: the panel's colour would say one of them.
    BCPCalibLevel->setColor(clNoSensor);
}

void CalibrationPage::SensorChanged()
{
    // The points and the level shown were the sensor's before; they are read on entry.
    stale_ = false;
    SetLabelColor(LbCalibStab, Style::clText);
    ShowNoSensor();
}

// ---------------------------------------------------------------- handlers

void CalibrationPage::MBtnCalibClick()
{
    if (!EnterPage()) return;
    if (!DUT->Connected) {
        ShowNoSensor();
        return;
    }
    if (Main.Reported(DUT->ReadCalibState())) {
        Main.Reported(DUT->ReadCalibFreqs());  // on failure the frequencies read before are shown
        ShowPoint(emptyRow_, DUT->CalibState & kEmptyBit, DUT->EmptyFreq);
        ShowPoint(fullRow_, DUT->CalibState & kFullBit, DUT->FullFreq);
    }
    if (Main.Reported(DUT->ReadRawFreq()))
        ShowCalibLevel();
    else if (levelRead_)
        ShowStale();
    PollEnabled = true;
}

bool CalibrationPage::Confirmed(const QString &title, const QString &text, const QString &confirm)
{
    FMyMsgDlg->ShowMyMsgDlg(Pictures::MsgQuestion, title, text, 6, msg_mfsc_calibrst_cancel(), confirm);
    return FMyMsgDlg->MsgResult == 2;
}

namespace {

// The calibration points as the sensor object holds them (the page reads them on entry
// and after each change).
QJsonObject calibFreqs()
{
    return {{QStringLiteral("empty_freq"), DUT->EmptyFreq}, {QStringLiteral("full_freq"), DUT->FullFreq}};
}

const char *pointName(int action)
{
    return action == calEmpty ? "empty" : action == calFull ? "full" : "reset";
}

// A point calibrated, both reset, or a frequency typed: what it was and what it is now.
void recordCalibration(const char *point, const QJsonObject &before, bool manual)
{
    QJsonObject details = Records::ChangeDetails(before, calibFreqs());
    details.insert(QStringLiteral("point"), QLatin1String(point));
    details.insert(QStringLiteral("calib_state"), DUT->CalibState);
    if (manual) details.insert(QStringLiteral("manual"), true);
    RecordSensorEvent(Records::Kind::Calibration, details);
}

}  // namespace

void CalibrationPage::CalibratePoint(int action, quint8 stateBit, const QString &query, const QString &done)
{
    // Polling goes on however the handler ends, a declined question included.
    const ResumePolling resume;
    if ((DUT->CalibState & stateBit) && !Confirmed(msg_mfsc_calib(), query, msg_mfsc_calib_yes())) return;
    const QJsonObject before = calibFreqs();
    if (Main.Reported(DUT->Calibrate(action))) {
        MBtnCalibClick();
        Main.StatMsg(skSuccess, done);
        recordCalibration(pointName(action), before, false);
    } else {
        ShowCalibError(DUT->lastResult());
    }
}

void CalibrationPage::MBtnCalibEmptyClick()
{
    if (Deferred(actCalibEmpty)) return;
    if (NotConnected()) return;
    CalibratePoint(calEmpty, kEmptyBit, msg_mfsc_calibempty_query(), msg_mfsc_calibempty_ok());
}

void CalibrationPage::MBtnCalibFullClick()
{
    if (Deferred(actCalibFull)) return;
    if (NotConnected()) return;
    CalibratePoint(calFull, kFullBit, msg_mfsc_calibfull_query(), msg_mfsc_calibfull_ok());
}

void CalibrationPage::MBtnCalibResetClick()
{
    if (Deferred(actCalibReset)) return;
    if (NotConnected()) return;
    const ResumePolling resume;
    const QJsonObject before = calibFreqs();
    // A refused reset shows no error box.
    if (Confirmed(msg_mfsc_calib_reset(), msg_mfsc_calib_rstquery(), msg_mfsc_calibrst_reset())
        && Main.Reported(DUT->Calibrate(calReset))) {
        MBtnCalibClick();  // the page shows the reset state, then the message stands
        Main.StatMsg(skSuccess, msg_mfsc_calibrst_ok());
        recordCalibration(pointName(calReset), before, false);
    }
}

void CalibrationPage::LbCalibFullValueClick(QObject *Sender)
{
    const bool empty = Sender && Sender->property("Tag").toInt() == 1;
    // The point is chosen before the deferral, so the dialog knows it in any case.
    FCalibFreqChange->CalibPoint = empty ? 0 : 1;
    if (Deferred(empty ? actManualCalibEmpty : actManualCalibFull)) return;
    if (NotConnected()) return;
    const ResumePolling resume;
    // Either frequency typed by hand once the full point is calibrated re-calibrates.
    if ((DUT->CalibState & kFullBit) && !Confirmed(msg_mfsc_calib(), msg_calib_manual(), msg_mfsc_calib_yes()))
        return;
    const QJsonObject before = calibFreqs();
    FCalibFreqChange->exec();

    // The refresh reads the sensor's calibration state, which carries an error code of
    // its own: the reason of this write is kept for the error box.
    const quint8 reason = DUT->CalibError;
    const DutResult result = DUT->lastResult();
    MBtnCalibClick();
    DUT->CalibError = reason;
    switch (FCalibFreqChange->ChangeResult) {
    case 1:
        Main.StatMsg(skSuccess, tr("Ручная калибровка - ОК!"));
        recordCalibration(empty ? "empty" : "full", before, true);
        break;
    case 2:
        Main.StatMsg(skError, msg_calib_manual_err());
        ShowCalibError(result);
        break;
    default:  // nothing was sent
        break;
    }
}

void CalibrationPage::LbCalibFullValueMouseEnter(QObject *Sender)
{
    if (auto *l = qobject_cast<ActiveLabel *>(Sender)) l->setBackgroundColor(clValueHover);
}

void CalibrationPage::LbCalibFullValueMouseLeave(QObject *Sender)
{
    if (auto *l = qobject_cast<ActiveLabel *>(Sender)) l->setBackgroundColor(QColor());
}

FLS_PAGE(CalibrationPage)
