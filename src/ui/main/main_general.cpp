// General page: live readings and level, sensor selection, settings password,
// network address and the main parameters of the connected sensor.
#include "main/UMain.h"

#include "URS232.h"
#include "uresstr.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/LevelBar.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/group_panel.h"
#include "main/owner_drawn_list.h"
#include "main/sensor_defaults.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shared by the labels, the password field and the two level captions, so their text keeps one
// size.
constexpr int kLabelPx = 15;

// Without a parent the label belongs to nobody until a layout installed on a widget takes it in.
// BuildGeneralPage relies on that for its labels, so each one has to end up in a layout.
QLabel *makeLabel(const QString &text, const char *name, QWidget *parent = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(Style::font(kLabelPx));
    return l;
}

GroupPanel *makeGroup(const QString &title, const char *name, QWidget *parent)
{
    auto *g = new GroupPanel(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

TMyBCP *makeButton(const QString &caption, const char *name, int w, int h, QWidget *parent)
{
    auto *b = new TMyBCP(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaptionLayout(Qt::AlignCenter);
    b->setCaption(caption);
    b->setFixedSize(w, h);
    return b;
}

TMyChBox *makeCheckBox(const QString &caption, const char *name, int w, QWidget *parent)
{
    auto *c = new TMyChBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setImages(&Pictures::checkBoxImages());
    c->setCaption(caption);
    c->setFixedSize(w, 24);
    return c;
}

// The range is set before the value so that a start value such as 2000 in 500..2047 meets its
// final limits, not the control's initial ones.
BCTrackbarUpdown *makeUpDown(const char *name, int min, int max, int value, int w, QWidget *parent)
{
    auto *u = new BCTrackbarUpdown(parent);
    u->setObjectName(QString::fromLatin1(name));
    u->setRange(min, max);
    u->setSingleStep(1);
    u->setValue(value);
    u->setFixedWidth(w);
    return u;
}

// Changes a copy of the label's palette and sets it back, so the other colour roles stay as they
// were.
void setFontColor(QLabel *l, const QColor &c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

}  // namespace

// Builds the page from the outside in: scroll area, content widget, then three columns. The values
// given to the controls are only starting values; MBtnDevSelClick and MBtnGeneralClick put the
// sensor's own in their place. It has to run before the page's handlers, which use these controls
// without a null check.
void TFMain::BuildGeneralPage()
{
    General = new QWidget;
    General->setObjectName(QStringLiteral("General"));
    NB1->addWidget(General);

    GeneralScroll = new QScrollArea(General);
    GeneralScroll->setObjectName(QStringLiteral("GeneralScroll"));
    GeneralScroll->setFrameShape(QFrame::NoFrame);
    // The content grows with the window, and scroll bars appear once the viewport is smaller than
    // the columns need.
    GeneralScroll->setWidgetResizable(true);
    auto *pageLayout = new QVBoxLayout(General);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(GeneralScroll);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("GeneralContent"));
    // The Window colour set below shows only if the widget fills its own background.
    content->setAutoFillBackground(true);
    {
        QPalette pal = content->palette();
        pal.setColor(QPalette::Window, QColor(245, 245, 245));
        content->setPalette(pal);
    }
    // The scroll area takes ownership of the content widget, which was created without a parent.
    GeneralScroll->setWidget(content);

    // Left column: selection, readings, password, address.
    MBtnDevSel = makeButton(msg_mf_sensor_select(), "MBtnDevSel", 240, 36, content);
    connect(MBtnDevSel, &TMyBCP::clicked, this, &TFMain::MBtnDevSelClick);

    GbData = makeGroup(tr("Данные"), "GbData", content);
    LbLevelN = makeLabel(msg_dutcmd_leveln(), "LbLevelN");
    LbFreqF = makeLabel(msg_dutcmd_freqf(), "LbFreqF");
    LbTempT = makeLabel(tr("Температура :"), "LbTempT");
    {
        // The layout is installed on GbData, so each addWidget also makes GbData the parent of a
        // label created without one.
        auto *v = new QVBoxLayout(GbData);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        v->addWidget(LbLevelN);
        v->addWidget(LbFreqF);
        v->addWidget(LbTempT);
    }

    GbPwd = makeGroup(tr("Защита настроек"), "GbPwd", content);
    LbDUTEnterPwd = makeLabel(tr("Введите пароль "), "LbDUTEnterPwd");
    EdDUTPwd = new QLineEdit(SensorDefaults::InitialPassword());
    EdDUTPwd->setObjectName(QStringLiteral("EdDUTPwd"));
    // Longer input is cut off here, but shorter input is possible, and MBtnPwdCheckClick has a
    // silent case for it.
    EdDUTPwd->setMaxLength(4);
    EdDUTPwd->setAlignment(Qt::AlignCenter);
    EdDUTPwd->setFont(Style::font(kLabelPx));
    EdDUTPwd->setFixedWidth(64);
    // The field's events pass through TFMain::eventFilter before the field itself sees them.
    EdDUTPwd->installEventFilter(this);
    ChBPwdHide = makeCheckBox(msg_mf_pwd_hide(), "ChBPwdHide", 100, GbPwd);
    connect(ChBPwdHide, &TMyChBox::clicked, this, &TFMain::ChBPwdHideClick);
    MBtnPwdCheck = makeButton(msg_mf_pwd_check(), "MBtnPwdCheck", 110, 30, GbPwd);
    connect(MBtnPwdCheck, &TMyBCP::clicked, this, &TFMain::MBtnPwdCheckClick);
    {
        auto *v = new QVBoxLayout(GbPwd);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(8);
        auto *row1 = new QHBoxLayout;
        row1->addWidget(LbDUTEnterPwd);
        row1->addStretch(1);
        row1->addWidget(EdDUTPwd);
        auto *row2 = new QHBoxLayout;
        row2->addWidget(ChBPwdHide);
        row2->addStretch(1);
        row2->addWidget(MBtnPwdCheck);
        // The prompt and the password field get GbPwd as their parent at this point: a row layout
        // that stands alone cannot give them one.
        v->addLayout(row1);
        v->addLayout(row2);
    }

    GbAddr = makeGroup(tr("Адрес датчика"), "GbAddr", content);
    LbDUTAddrCur = makeLabel(tr("Текущий адрес:"), "LbDUTAddrCur");
    LbDUTAddrNew = makeLabel(tr("Новый адрес:"), "LbDUTAddrNew");
    // Stops at 254, so the value fits the quint8 that MBtnNewAddrClick sends, and 255, the address
    // DUT has before a sensor is connected, cannot be chosen.
    BCTBDUTAddr = makeUpDown("BCTBDUTAddr", 0, 254, 0, 80, GbAddr);
    MBtnNewAddr = makeButton(msg_mf_new_addr_write(), "MBtnNewAddr", 110, 30, GbAddr);
    connect(MBtnNewAddr, &TMyBCP::clicked, this, &TFMain::MBtnNewAddrClick);
    {
        auto *g = new QGridLayout(GbAddr);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(8);
        g->addWidget(LbDUTAddrCur, 0, 0, 1, 2);
        g->addWidget(LbDUTAddrNew, 1, 0);
        g->addWidget(BCTBDUTAddr, 1, 1, Qt::AlignRight);
        g->addWidget(MBtnNewAddr, 2, 1, Qt::AlignRight);
    }

    auto *colA = new QVBoxLayout;
    colA->setSpacing(8);
    colA->addWidget(MBtnDevSel);
    colA->addWidget(GbData);
    colA->addWidget(GbPwd);
    colA->addWidget(GbAddr);
    colA->addStretch(1);
    for (QWidget *w : {static_cast<QWidget *>(GbData), static_cast<QWidget *>(GbPwd), static_cast<QWidget *>(GbAddr)})
        w->setFixedWidth(250);
    // Replaces the 240 given at creation so that the button lines up with the panels below; the
    // height of 36 stays.
    MBtnDevSel->setFixedWidth(250);

    // Middle column: the parameters.
    GbParams = makeGroup(tr("Параметры"), "GbParams", content);
    LbPortSpeed = makeLabel(tr("Скорость порта"), "LbPortSpeed");
    ComboComPortSpeed = new QComboBox;
    ComboComPortSpeed->setObjectName(QStringLiteral("ComboComPortSpeed"));
    MakeOwnerDrawnList(ComboComPortSpeed);
    // Items follow the order of BaudRates because MBtnParamSaveClick uses the item's index to look
    // up the speed. Sorting or filtering this list alone would write a wrong speed.
    for (qint32 b : BaudRates) ComboComPortSpeed->addItem(QString::number(b));
    ComboComPortSpeed->setCurrentIndex(4);
    LbDefaultMode = makeLabel(tr("Режим по умолчанию"), "LbDefaultMode");
    ComboOutMode = new QComboBox;
    ComboOutMode->setObjectName(QStringLiteral("ComboOutMode"));
    MakeOwnerDrawnList(ComboOutMode);
    // The position of an item is the mode number itself: index 0, 1 or 2 is compared with
    // DUT->OutMode and written to the sensor unchanged.
    ComboOutMode->addItems({msg_mf_cboutputmode1(), msg_mf_cboutputmode2(), msg_mf_cboutputmode3()});
    ComboOutMode->setCurrentIndex(0);
    LbOutputInterval = makeLabel(tr("Интервал выдачи"), "LbOutputInterval");
    // The upper limits of this control and the next keep their values within the quint8 casts made
    // when saving.
    BCTBOutInterval = makeUpDown("BCTBOutInterval", 0, 60, 2, 80, GbParams);
    LbFilterSec = makeLabel(tr("Фильтрация, сек."), "LbFilterSec");
    BCTBAverageInterval = makeUpDown("BCTBAverageInterval", 1, 60, 2, 80, GbParams);
    LbFreqOut = makeLabel(tr("Частотный выход"), "LbFreqOut");
    LbFreqOut30Hz = makeLabel(tr("30 Гц -"), "LbFreqOut30Hz");
    BCTBOutFreqMax = makeUpDown("BCTBOutFreqMax", 500, 2047, 2000, 80, GbParams);
    LbFreqOutHz = makeLabel(tr("Гц"), "LbFreqOutHz");
    ChBFreqPull = makeCheckBox(msg_mf_pull_on_off(), "ChBFreqPull", 190, GbParams);
    LbSerNum = makeLabel(QStringLiteral("S/n:"), "LbSerNum");
    LbFwVer = makeLabel(QStringLiteral("Fw:"), "LbFwVer");
    MBtnParamSave = makeButton(msg_mf_new_addr_write(), "MBtnParamSave", 110, 30, GbParams);
    connect(MBtnParamSave, &TMyBCP::clicked, this, &TFMain::MBtnParamSaveClick);
    ComboComPortSpeed->setFixedWidth(110);
    ComboOutMode->setFixedWidth(200);
    {
        auto *g = new QGridLayout(GbParams);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(7);
        // Row counter: a label placed with r shares its row with the control placed with r++. The
        // speed label and its list both land in row 0, then the mode label takes row 1 and its
        // list row 2. A new row therefore needs exactly one increment.
        int r = 0;
        g->addWidget(LbPortSpeed, r, 0);
        g->addWidget(ComboComPortSpeed, r++, 1, Qt::AlignRight);
        g->addWidget(LbDefaultMode, r++, 0, 1, 2);
        g->addWidget(ComboOutMode, r++, 0, 1, 2, Qt::AlignRight);
        g->addWidget(LbOutputInterval, r, 0);
        g->addWidget(BCTBOutInterval, r++, 1, Qt::AlignRight);
        g->addWidget(LbFilterSec, r, 0);
        g->addWidget(BCTBAverageInterval, r++, 1, Qt::AlignRight);
        g->addWidget(LbFreqOut, r++, 0, 1, 2);
        auto *freq = new QHBoxLayout;
        freq->setSpacing(6);
        freq->addStretch(1);
        freq->addWidget(LbFreqOut30Hz);
        freq->addWidget(BCTBOutFreqMax);
        freq->addWidget(LbFreqOutHz);
        // Adding the nested row also gives its two labels their parent, GbParams.
        g->addLayout(freq, r++, 0, 1, 2);
        g->addWidget(ChBFreqPull, r++, 0, 1, 2);
        g->addWidget(LbSerNum, r++, 0, 1, 2);
        g->addWidget(LbFwVer, r++, 0, 1, 2);
        g->addWidget(MBtnParamSave, r++, 0, 1, 2, Qt::AlignRight);
        g->setColumnStretch(0, 1);
    }
    GbParams->setFixedWidth(286);
    auto *colB = new QVBoxLayout;
    colB->addWidget(GbParams);
    colB->addStretch(1);

    // Right column: the level.
    GbLevel = makeGroup(tr("Уровень"), "GbLevel", content);
    LbGnrlRawFreq = makeLabel(QStringLiteral("0 Гц"), "LbGnrlRawFreq");
    LbLevelProc = makeLabel(QStringLiteral("0%"), "LbLevelProc");
    // Overrides the font that makeLabel has set, for these two captions only.
    for (QLabel *l : {LbGnrlRawFreq, LbLevelProc}) {
        l->setFont(Style::font(kLabelPx, true));
        l->setAlignment(Qt::AlignCenter);
        setFontColor(l, Style::clLevelStableText);
    }
    Chart1 = new LevelBar;
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setMinimumSize(90, 180);
    {
        auto *v = new QVBoxLayout(GbLevel);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        v->addWidget(LbGnrlRawFreq);
        // The stretch factor of 1 gives the bar the spare height, while the captions above and
        // below keep theirs.
        v->addWidget(Chart1, 1);
        v->addWidget(LbLevelProc);
    }
    GbLevel->setFixedWidth(128);

    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(10, 10, 10, 10);
    columns->setSpacing(10);
    columns->addLayout(colA);
    columns->addLayout(colB);
    columns->addWidget(GbLevel, 0);
    // Takes up the spare width on the right, so the columns stay together at the left in a wide
    // window.
    columns->addStretch(1);
}

// ---------------------------------------------------------------- handlers

void TFMain::MBtnGeneralClick()
{
    // A false result ends the handler before any control is touched or the sensor is asked for
    // anything.
    if (!EnterPage(MBtnGeneral, pgGeneral, actGeneral, msg_stat_mngeneral())) return;
    if (!DUT->Connected) return;

    // An unexpected mode leaves the selection as it is; an index outside the list would clear it.
    if (DUT->OutMode >= 0 && DUT->OutMode <= 2) ComboOutMode->setCurrentIndex(DUT->OutMode);
    // These values come from the fields DUT already holds, without a new exchange. MBtnDevSelClick
    // calls ReadSettings before it comes here for that reason. Edits not yet saved are
    // overwritten.
    BCTBOutInterval->setValue(DUT->OutInterval);
    BCTBAverageInterval->setValue(DUT->FilterSec);
    BCTBOutFreqMax->setValue(DUT->FreqOutMax);

    // The number is padded with zeros to nine digits: 12345 is shown as 000012345. This read and
    // the two below are independent, so a failed one leaves its control unchanged and the next is
    // still tried.
    if (DUT->ReadSerialNumber()) {
        const QString sn = QStringLiteral("%1").arg(DUT->SerialNumber, 9, 10, QLatin1Char('0'));
        LbSerNum->setText(QStringLiteral("S/n: ") + sn);
        // The technological page shows the same number once it has its content.
    }
    if (DUT->ReadFirmwareVersion())
        LbFwVer->setText(QStringLiteral("Fw: ") + DUT->FwVersion + QStringLiteral(" - ") + DUT->FwDate);
    if (DUT->ReadFreqPullUp()) ChBFreqPull->setChecked(DUT->FreqPullUp);

    // Polling is allowed only after the reads above are done. The direct call then runs a tick at
    // once instead of waiting for the timer, and the flag has to be set first or that tick would
    // skip the page's reading.
    PollEnabled = true;
    TimerExchTimer();
}

void TFMain::MBtnPwdCheckClick()
{
    // Deferred turns polling off in any case. If the port is busy it also stores the action code,
    // and the action timer runs the action later, so this call must leave without touching the
    // sensor. The other handlers here begin the same way.
    if (Deferred(actPwdCheck)) return;
    if (!DUT->Connected) {
        StatMsg(1, msg_mfsc_sens_no_connect());
        return;
    }
    // The text is taken when the check runs, so after a deferral it is whatever the field holds by
    // then.
    switch (DUT->CheckPassword(EdDUTPwd->text())) {
    case pwdAccepted:
        StatMsg(0, msg_mfsc_pwd_ok());
        MarkPassword(PwdMark::Right);
        break;
    case pwdRefused:
        StatMsg(2, msg_mfsc_pwd_err());
        MarkPassword(PwdMark::Wrong);
        break;
    default:  // too short, too long, no valid answer: nothing shown
        break;
    }
    // Polling, stopped by Deferred, resumes after every outcome of the check, including the silent
    // one.
    PollEnabled = true;
}

void TFMain::MBtnNewAddrClick()
{
    if (Deferred(actNewAddr)) return;
    if (!DUT->Connected) {
        StatMsg(1, msg_mfsc_sens_no_connect());
        return;
    }
    // Writing the address the sensor already has is turned down here without an exchange.
    if (BCTBDUTAddr->value() == DUT->Address) {
        StatMsg(2, msg_mfsc_sensaddr_equal());
        PollEnabled = true;  // nothing was sent: the readings go on
        return;
    }
    if (DUT->WriteAddress(quint8(BCTBDUTAddr->value()))) {
        StatMsg(0, msg_mfsc_sens_newaddr_ok());
        // Shows the address held by DUT after the write, not the number in the control.
        LbDUTAddrCur->setText(msg_mfsc_sens_curaddr() + QString::number(DUT->Address));
    }
    PollEnabled = true;
}

// Compares each control with the value in DUT and writes only what differs. If just the output
// interval went from 2 to 5, one write is sent and the success message follows; with no difference
// nothing is sent and the user is told so.
void TFMain::MBtnParamSaveClick()
{
    if (Deferred(actParamSave)) return;
    if (!DUT->Connected) {
        StatMsg(1, msg_mfsc_sens_no_connect());
        return;
    }
    bool changed = false;

    // Fixed order; the first refused write ends the save (earlier writes stay in force).
    const int speedIndex = ComboComPortSpeed->currentIndex();
    // The index is -1 when nothing is selected, so it is checked before the cast to size_t would
    // turn it into a huge number.
    if (speedIndex >= 0 && speedIndex < int(BaudRates.size()) && BaudRates[size_t(speedIndex)] != DUT->Baud) {
        if (!DUT->WritePortSpeed(BaudRates[size_t(speedIndex)])) return;
        changed = true;
    }
    if (BCTBOutInterval->value() != DUT->OutInterval) {
        if (!DUT->WriteOutputInterval(quint8(BCTBOutInterval->value()))) return;
        changed = true;
    }
    // Filter time and maximum frequency travel in one write, so a change to either sends both, the
    // unchanged one with its present value.
    if (BCTBAverageInterval->value() != DUT->FilterSec || BCTBOutFreqMax->value() != DUT->FreqOutMax) {
        if (!DUT->WriteFilterAndFreqMax(quint8(BCTBAverageInterval->value()), quint16(BCTBOutFreqMax->value()), 0))
            return;
        changed = true;
    }
    if (ComboOutMode->currentIndex() != DUT->OutMode) {
        if (!DUT->WriteOutputMode(quint8(ComboOutMode->currentIndex()))) return;
        changed = true;
    }
    // Unlike the writes above, a refusal here shows an error message before the save ends.
    if (ChBFreqPull->checked() != DUT->FreqPullUp) {
        if (!DUT->WriteFreqPullUp(ChBFreqPull->checked())) {
            StatMsg(1, msg_mfsc_savesett_err());
            return;
        }
        changed = true;
    }
    // Reached only when no write was refused, so the success message covers every change made in
    // this save.
    if (changed)
        StatMsg(0, msg_mfsc_savesett_ok());
    else
        StatMsg(2, msg_mfsc_savesett_noch());
    PollEnabled = true;
}

void TFMain::ChBPwdHideClick()
{
    // The box reports the click before it toggles: mask for the state being entered.
    EdDUTPwd->setEchoMode(ChBPwdHide->checked() ? QLineEdit::Normal : QLineEdit::Password);
}

// Takes the values from the controls, not from DUT, so edits that have not been saved are
// included. Nothing is exchanged with the sensor.
TParamsSnapshot TFMain::ParamsSnapshot()
{
    TParamsSnapshot p;
    p.OutModeIndex = ComboOutMode->currentIndex();
    p.SpeedIndex = ComboComPortSpeed->currentIndex();
    p.OutInterval = BCTBOutInterval->value();
    p.FilterSec = BCTBAverageInterval->value();
    p.FreqOutMax = BCTBOutFreqMax->value();
    return p;
}

void TFMain::MBtnDevSelClick()
{
    if (Deferred(actDevSel)) return;
    // Blocks until the dialog is closed; the code below then looks at the state of DUT, not at the
    // dialog's result.
    FDevSel->exec();
    if (!DUT->Connected) return;

    // Both log sensors are reached through the port just selected. Either may not exist yet, hence
    // the null check.
    for (TDUT *d : {LogDut1, LogDut2})
        if (d) d->PortName = DUT->PortName;
    LbDUTAddrCur->setText(msg_mfsc_current_addr() + QString::number(DUT->Address));
    BCTBDUTAddr->setValue(DUT->Address);
    // A speed that is not in the list gives a negative index and leaves the selection alone.
    const int speedIndex = BaudIndex(DUT->Baud);
    if (speedIndex >= 0) ComboComPortSpeed->setCurrentIndex(speedIndex);

    // BootMode is looked at only after a successful read, so a failed one leads to the General
    // page. The read also has to come before MBtnGeneralClick, which copies the settings from DUT
    // into the controls. A sensor in bootloader mode goes to the Service page instead, since the
    // exchange timer does not poll it for live readings.
    if (DUT->ReadSettings() && DUT->BootMode == 1) {
        FMyMsgDlg->ShowMyMsgDlg(1, msg_mfsc_bldr_mode(), msg_mfsc_bldr_mode_text(), 4, QString(),
                                QStringLiteral("OK"));
        MBtnServiceClick();
    } else {
        MBtnGeneralClick();
    }
}
