// The General page: live readings and level, sensor selection, settings password,
// network address and the main parameters of the connected sensor.
#include "main/pages/general_page.h"

#include "URS232.h"
#include "level_percent.h"
#include "records_recorder.h"
#include "uresstr.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/LevelBar.h"
#include "controls/live_chart.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/group_panel.h"
#include "controls/image_list.h"
#include "controls/label_slot.h"
#include "controls/owner_drawn_list.h"
#include "controls/style.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"
#include "main/pages/logging_page.h"
#include "main/sensor_defaults.h"
#include "main/sensor_history.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace FormKit;

GeneralPage::GeneralPage(TFMain &main)
    : NotebookPage(main, {pgGeneral, "General", "MBtnGeneral", Pictures::PageGeneral, actGeneral, true})
{
    BuildContent();
    OwnAction(actPwdCheck, [this] { MBtnPwdCheckClick(); });
    OwnAction(actNewAddr, [this] { MBtnNewAddrClick(); });
    OwnAction(actParamSave, [this] { MBtnParamSaveClick(); });
    OwnAction(actDevSel, [this] { MBtnDevSelClick(); });
}

QString GeneralPage::Caption() const { return msg_mm_general(); }
QString GeneralPage::Title() const { return msg_stat_mngeneral(); }

void GeneralPage::BuildContent()
{
    QWidget *content = MakePageScroll(this, "GeneralScroll", "GeneralContent", &GeneralScroll);

    // Left column: selection, readings, password, address.
    MBtnDevSel = MakeButton(QString(), "MBtnDevSel", content, 240, 36);
    connect(MBtnDevSel, &TMyBCP::clicked, this, &GeneralPage::MBtnDevSelClick);

    GbData = MakeGroup(QString(), "GbData", content);
    LbLevelN = MakeLabel(QString(), "LbLevelN");
    LbFreqF = MakeLabel(QString(), "LbFreqF");
    LbTempT = MakeLabel(QString(), "LbTempT");
    {
        auto *v = new QVBoxLayout(GbData);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        for (QLabel *l : {LbLevelN, LbFreqF, LbTempT}) v->addWidget(new LabelSlot(l));
    }
    // The live chart under the groups, shown by "График"; hidden, it takes no room.
    ChBChart = MakeCheckBox(QString(), "ChBChart", GbData, 120);
    static_cast<QVBoxLayout *>(GbData->layout())->addWidget(ChBChart);
    ChartLive = new LiveChart(content);
    ChartLive->setObjectName(QStringLiteral("ChartLive"));
    ChartLive->hide();
    connect(ChBChart, &TMyChBox::OnCh, ChartLive, &QWidget::setVisible);

    GbPwd = MakeGroup(QString(), "GbPwd", content);
    LbDUTEnterPwd = MakeLabel(QString(), "LbDUTEnterPwd");
    EdDUTPwd = new QLineEdit(SensorDefaults::InitialPassword());
    EdDUTPwd->setObjectName(QStringLiteral("EdDUTPwd"));
    EdDUTPwd->setMaxLength(4);
    EdDUTPwd->setAlignment(Qt::AlignCenter);
    EdDUTPwd->setFont(Style::font(kLabelPx));
    EdDUTPwd->setFixedWidth(64);
    // Typing removes the green or red mark (Tab, Shift or the arrows do not); Enter
    // checks the password as the button does.
    connect(EdDUTPwd, &QLineEdit::textEdited, this, [this] { MarkPassword(PwdMark::Default); });
    connect(EdDUTPwd, &QLineEdit::returnPressed, this, &GeneralPage::MBtnPwdCheckClick);
    // The protected commands authenticate with what the box holds.
    if (DUT) DUT->Password = EdDUTPwd->text();
    connect(EdDUTPwd, &QLineEdit::textChanged, this, [](const QString &text) {
        if (DUT) DUT->Password = text;
    });
    ChBPwdHide = MakeCheckBox(QString(), "ChBPwdHide", GbPwd, 100);
    connect(ChBPwdHide, &TMyChBox::clicked, this, &GeneralPage::ChBPwdHideClick);
    // Space or Enter on the box toggles it without a click: the mask follows the state.
    connect(ChBPwdHide, &TMyChBox::OnCh, this, [this](bool hide) {
        EdDUTPwd->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    });
    MBtnPwdCheck = MakeButton(QString(), "MBtnPwdCheck", GbPwd, 110, 30);
    connect(MBtnPwdCheck, &TMyBCP::clicked, this, &GeneralPage::MBtnPwdCheckClick);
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
        v->addLayout(row1);
        v->addLayout(row2);
    }

    GbAddr = MakeGroup(QString(), "GbAddr", content);
    LbDUTAddrCur = MakeLabel(QString(), "LbDUTAddrCur");
    LbDUTAddrNew = MakeLabel(QString(), "LbDUTAddrNew");
    BCTBDUTAddr = MakeUpDown("BCTBDUTAddr", 0, 254, 0, GbAddr, 80);
    MBtnNewAddr = MakeButton(QString(), "MBtnNewAddr", GbAddr, 110, 30);
    connect(MBtnNewAddr, &TMyBCP::clicked, this, &GeneralPage::MBtnNewAddrClick);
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
    // The columns take their share of a wider window; these are their narrowest.
    for (QWidget *w : {static_cast<QWidget *>(GbData), static_cast<QWidget *>(GbPwd), static_cast<QWidget *>(GbAddr)})
        w->setMinimumWidth(250);
    MBtnDevSel->setMinimumWidth(250);
    MBtnDevSel->setMaximumWidth(QWIDGETSIZE_MAX);

    // Middle column: the parameters.
    GbParams = MakeGroup(QString(), "GbParams", content);
    LbPortSpeed = MakeLabel(QString(), "LbPortSpeed");
    ComboComPortSpeed = new QComboBox;
    ComboComPortSpeed->setObjectName(QStringLiteral("ComboComPortSpeed"));
    MakeOwnerDrawnList(ComboComPortSpeed);
    for (qint32 b : BaudRates) ComboComPortSpeed->addItem(QString::number(b));
    LbDefaultMode = MakeLabel(QString(), "LbDefaultMode");
    ComboOutMode = new QComboBox;
    ComboOutMode->setObjectName(QStringLiteral("ComboOutMode"));
    MakeOwnerDrawnList(ComboOutMode);  // the items: Retext
    LbOutputInterval = MakeLabel(QString(), "LbOutputInterval");
    BCTBOutInterval = MakeUpDown("BCTBOutInterval", 0, 60, 2, GbParams, 80);
    LbFilterSec = MakeLabel(QString(), "LbFilterSec");
    BCTBAverageInterval = MakeUpDown("BCTBAverageInterval", 1, 60, 2, GbParams, 80);
    LbFreqOut = MakeLabel(QString(), "LbFreqOut");
    LbFreqOut30Hz = MakeLabel(QString(), "LbFreqOut30Hz");
    BCTBOutFreqMax = MakeUpDown("BCTBOutFreqMax", 500, 2047, 2000, GbParams, 80);
    LbFreqOutHz = MakeLabel(QString(), "LbFreqOutHz");
    ChBFreqPull = MakeCheckBox(QString(), "ChBFreqPull", GbParams, 190);
    LbSerNum = MakeLabel(QStringLiteral("S/n:"), "LbSerNum");
    LbFwVer = MakeLabel(QStringLiteral("Fw:"), "LbFwVer");
    LbLastService = MakeLabel(QString(), "LbLastService", nullptr, 13);
    LbLastService->setWordWrap(true);
    MBtnParamSave = MakeButton(QString(), "MBtnParamSave", GbParams, 110, 30);
    connect(MBtnParamSave, &TMyBCP::clicked, this, &GeneralPage::MBtnParamSaveClick);
    ComboComPortSpeed->setFixedWidth(110);
    ComboOutMode->setFixedWidth(200);
    {
        auto *g = new QGridLayout(GbParams);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(7);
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
        g->addLayout(freq, r++, 0, 1, 2);
        g->addWidget(ChBFreqPull, r++, 0, 1, 2);
        g->addWidget(LbSerNum, r++, 0, 1, 2);
        g->addWidget(LbFwVer, r++, 0, 1, 2);
        g->addWidget(LbLastService, r++, 0, 1, 2);
        g->addWidget(MBtnParamSave, r++, 0, 1, 2, Qt::AlignRight);
        g->setColumnStretch(0, 1);
    }
    GbParams->setMinimumWidth(286);
    auto *colB = new QVBoxLayout;
    colB->addWidget(GbParams);
    colB->addStretch(1);

    // Right column: the level.
    GbLevel = MakeGroup(QString(), "GbLevel", content);
    LbGnrlRawFreq = MakeLabel(QString(), "LbGnrlRawFreq");
    LbLevelProc = MakeLabel(QString(), "LbLevelProc");  // empty until a level is read
    for (QLabel *l : {LbGnrlRawFreq, LbLevelProc}) {
        l->setFont(Style::font(kLabelPx, true));
        l->setMinimumHeight(l->fontMetrics().height());  // the bar keeps its place while they are empty
        l->setAlignment(Qt::AlignCenter);
        SetLabelColor(l, Style::clLevelStableText);
    }
    // The readings change every second: each label paints the page's colour below its
    // text itself, so the group and the page behind it are not repainted with it.
    for (QLabel *l : {LbLevelN, LbFreqF, LbTempT, LbGnrlRawFreq, LbLevelProc}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, content->palette().color(QPalette::Window));
        l->setPalette(pal);
        l->setAutoFillBackground(true);
    }
    Chart1 = new LevelBar;
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setMinimumSize(90, 180);
    {
        auto *v = new QVBoxLayout(GbLevel);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        v->addWidget(new LabelSlot(LbGnrlRawFreq));
        v->addWidget(Chart1, 1);
        v->addWidget(new LabelSlot(LbLevelProc));
    }
    GbLevel->setMinimumWidth(128);

    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(10);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(10);
    columns->addLayout(colA, 2);
    columns->addLayout(colB, 2);
    columns->addWidget(GbLevel, 1);
    rows->addLayout(columns);
    rows->addWidget(ChartLive, 1);
    TabInLayoutOrder(content);

    // Nothing is shown as the sensor's settings until a sensor has been read.
    BlankSettings();
    BCTBDUTAddr->setBlank(true);
}

void GeneralPage::Retext()
{
    MBtnDevSel->setCaption(msg_mf_sensor_select());
    GbData->setTitle(tr("Данные"));
    ShowLiveTexts();
    ChBChart->setCaption(tr("График"));
    ChartLive->setSensorName(0, ChartSensorName());
    GbPwd->setTitle(tr("Защита настроек"));
    LbDUTEnterPwd->setText(tr("Введите пароль "));
    ChBPwdHide->setCaption(msg_mf_pwd_hide());
    MBtnPwdCheck->setCaption(msg_mf_pwd_check());
    GbAddr->setTitle(tr("Адрес датчика"));
    ShowAddress();
    LbDUTAddrNew->setText(tr("Новый адрес:"));
    MBtnNewAddr->setCaption(msg_mf_new_addr_write());
    GbParams->setTitle(tr("Параметры"));
    LbPortSpeed->setText(tr("Скорость порта"));
    LbDefaultMode->setText(tr("Режим по умолчанию"));
    const int mode = ComboOutMode->currentIndex();
    ComboOutMode->clear();
    ComboOutMode->addItems({msg_mf_cboutputmode1(), msg_mf_cboutputmode2(), msg_mf_cboutputmode3()});
    ComboOutMode->setCurrentIndex(mode);  // none while no sensor's settings are shown
    LbOutputInterval->setText(tr("Интервал выдачи"));
    LbFilterSec->setText(tr("Фильтрация, сек."));
    LbFreqOut->setText(tr("Частотный выход"));
    LbFreqOut30Hz->setText(tr("30 Гц -"));
    LbFreqOutHz->setText(tr("Гц"));
    ChBFreqPull->setCaption(msg_mf_pull_on_off());
    MBtnParamSave->setCaption(msg_mf_new_addr_write());
    GbLevel->setTitle(tr("Уровень"));
    ShowRawFreq();
    ShowLastService();
}

void GeneralPage::ShowLastService()
{
    if (serviceSerial_ == 0) {
        LbLastService->clear();
        return;
    }
    // A history that cannot be read is not one without records.
    if (!Records::ThreadStore()) {
        LbLastService->setText(tr("Обслуживание: история недоступна"));
        return;
    }
    const std::optional<Records::Event> last = Records::LastEvent(serviceSerial_);
    LbLastService->setText(last ? tr("Последнее обслуживание: %1 — %2")
                                      .arg(last->Time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                           Records::KindText(last->Type))
                                : tr("Обслуживание: записей нет"));
}

void GeneralPage::ShowRawFreq()
{
    LbGnrlRawFreq->setText(rawFreqShown_ < 0 ? QString() : QString::number(rawFreqShown_) + msg_mfsc_hz());
}

void GeneralPage::ShowLiveTexts()
{
    // The sensor's last readings, as the sensor object writes them; the captions alone
    // while nothing was read.
    if (liveShown_) {
        const TLiveTexts t = LiveTexts(DUT->LevelN, DUT->FreqF, DUT->Temperature);
        SetLiveLabels(t.LevelN, t.FreqF, t.TempT);
    } else
        SetLiveLabels(msg_dutcmd_leveln(), msg_dutcmd_freqf(), tr("Температура :"));
}

void GeneralPage::ShowAddress(QString (*prefix)(), int address)
{
    if (prefix) {
        addrPrefix_ = prefix;
        addrShown_ = address;
    }
    LbDUTAddrCur->setText(addrPrefix_ ? addrPrefix_() + QString::number(addrShown_) : tr("Текущий адрес:"));
}

// ---------------------------------------------------------------- handlers

void GeneralPage::MBtnGeneralClick()
{
    if (!EnterPage()) return;
    if (!DUT->Connected) return;
    // Settings left unread by a change behind the page are read before they are shown.
    if (!settingsRead_) settingsRead_ = DUT->ReadSettings();
    ShowSettings();
    ReadIdentity();

    PollEnabled = true;
    Main.TimerExchTimer();
}

void GeneralPage::ShowSettings()
{
    ShowAddress(msg_mfsc_current_addr, DUT->Address);
    BCTBDUTAddr->showValue(DUT->Address);
    if (!settingsRead_) {
        // Values the sensor did not give are not shown as if they were its own.
        BlankSettings();
        return;
    }
    // The speed the link runs at is the sensor's: a factory reset moves both to 19200.
    ComboComPortSpeed->setCurrentIndex(BaudIndex(DUT->Baud));
    ComboOutMode->setCurrentIndex(DUT->OutMode >= 0 && DUT->OutMode <= 2 ? DUT->OutMode : -1);
    BCTBOutInterval->showValue(DUT->OutInterval);
    BCTBAverageInterval->showValue(DUT->FilterSec);
    BCTBOutFreqMax->showValue(DUT->FreqOutMax);
}

void GeneralPage::BlankSettings()
{
    ComboComPortSpeed->setCurrentIndex(-1);
    ComboOutMode->setCurrentIndex(-1);
    for (BCTrackbarUpdown *u : {BCTBOutInterval, BCTBAverageInterval, BCTBOutFreqMax}) u->setBlank(true);
}

void GeneralPage::ReadIdentity()
{
    identityRead_ = false;
    const bool serial = Main.Reported(DUT->ReadSerialNumber());
    if (serial) {
        const QString sn = QStringLiteral("%1").arg(DUT->SerialNumber, 9, 10, QLatin1Char('0'));
        LbSerNum->setText(QStringLiteral("S/n: ") + sn);
        // The technological page shows the same number once it has its content.
        serviceSerial_ = DUT->SerialNumber;
        ShowLastService();
    }
    const bool firmware = Main.Reported(DUT->ReadFirmwareVersion());
    if (firmware) LbFwVer->setText(QStringLiteral("Fw: ") + DUT->FwVersion + QStringLiteral(" - ") + DUT->FwDate);
    const bool pullUp = Main.Reported(DUT->ReadFreqPullUp());
    if (pullUp) ChBFreqPull->setChecked(DUT->FreqPullUp);
    identityRead_ = serial && firmware && pullUp;
}

void GeneralPage::RecordConnection()
{
    // A part read is no connection's record: the next one that reads it all is.
    if (!DUT->Connected || DUT->BootMode == 1 || !settingsRead_ || !identityRead_) return;
    // The label stays: a connection is no service (LastEvent passes over it).
    RecordSensorEvent(Records::Kind::Connect, ConnectionDetails(*DUT));
}

bool GeneralPage::ReloadSettings()
{
    settingsRead_ = DUT->Connected && DUT->ReadSettings();
    ShowSettings();
    if (!settingsRead_) {
        Main.StatMsg(skError, msg_mfsc_settings_unread());
        return false;
    }
    ReadIdentity();
    return true;
}

void GeneralPage::AfterFirmwareUpdate()
{
    // The bootloader mode the search may have met is over once the update is done.
    DUT->BootMode = 0;
    constexpr int kAttempts = 6;
    constexpr int kPauseMs = 500;
    bool answered = false;
    for (int attempt = 0; attempt < kAttempts && !answered; ++attempt) {
        if (attempt > 0) WaitWithPortBusy(kPauseMs);  // the sensor is starting
        answered = DUT->ReadSettings();
    }
    settingsRead_ = answered && DUT->BootMode != 1;
    if (!answered) {
        DUT->Connected = false;
        ClearReadings();
        MBtnGeneralClick();
        Main.StatMsg(skError, msg_ffwupd_no_sensor());
        return;
    }
    // Still in its bootloader: the exchange timer says so and does not poll it.
    MBtnGeneralClick();
}

void GeneralPage::MBtnPwdCheckClick()
{
    if (Deferred(actPwdCheck)) return;
    if (NotConnected()) return;
    switch (DUT->CheckPassword(EdDUTPwd->text())) {
    case pwdAccepted:
        Main.StatMsg(skSuccess, msg_mfsc_pwd_ok());
        MarkPassword(PwdMark::Right);
        break;
    case pwdRefused:
        Main.StatMsg(skInfo, msg_mfsc_pwd_err());
        MarkPassword(PwdMark::Wrong);
        break;
    default:  // too short, too long, no valid answer: nothing shown
        break;
    }
    PollEnabled = true;
}

void GeneralPage::MBtnNewAddrClick()
{
    if (Deferred(actNewAddr)) return;
    if (NotConnected()) return;
    if (BCTBDUTAddr->value() == DUT->Address) {
        Main.StatMsg(skInfo, msg_mfsc_sensaddr_equal());
        PollEnabled = true;  // nothing was sent: the readings go on
        return;
    }
    const int addressBefore = DUT->Address;
    if (Main.Reported(DUT->WriteAddress(quint8(BCTBDUTAddr->value())))) {
        Main.StatMsg(skSuccess, msg_mfsc_sens_newaddr_ok());
        ShowAddress(msg_mfsc_sens_curaddr, DUT->Address);
        RecordSensorEvent(Records::Kind::Settings,
                          Records::ChangeDetails({{QStringLiteral("address"), addressBefore}},
                                                 {{QStringLiteral("address"), int(DUT->Address)}}));
    }
    PollEnabled = true;
}

void GeneralPage::MBtnParamSaveClick()
{
    if (Deferred(actParamSave)) return;
    if (NotConnected()) return;
    const ResumePolling resume;  // a refused write leaves the readings live
    // Fields the sensor's settings were not read into would write values nobody chose.
    if (!settingsRead_ && !ReloadSettings()) return;
    bool changed = false;
    const QJsonObject settingsBefore = GeneralSettingsOf(*DUT);

    // Fixed order; the first refused write ends the save (earlier writes stay in force).
    // A parameters record carries what the fields show when it is written.
    TParamsSnapshot shown;
    const qint32 baudBefore = DUT->Baud;
    const int speedIndex = ComboComPortSpeed->currentIndex();
    if (speedIndex >= 0 && speedIndex < int(BaudRates.size()) && BaudRates[size_t(speedIndex)] != DUT->Baud) {
        shown = ParamsSnapshot();
        if (!Main.Reported(DUT->WritePortSpeed(BaudRates[size_t(speedIndex)], &shown))) return;
        changed = true;
    }
    if (BCTBOutInterval->value() != DUT->OutInterval) {
        shown = ParamsSnapshot();
        if (!Main.Reported(DUT->WriteOutputInterval(quint8(BCTBOutInterval->value()), &shown))) return;
        changed = true;
    }
    if (BCTBAverageInterval->value() != DUT->FilterSec || BCTBOutFreqMax->value() != DUT->FreqOutMax) {
        shown = ParamsSnapshot();
        if (!Main.Reported(DUT->WriteFilterAndFreqMax(quint8(BCTBAverageInterval->value()),
                                                      quint16(BCTBOutFreqMax->value()), 0, &shown)))
            return;
        changed = true;
    }
    if (ComboOutMode->currentIndex() != DUT->OutMode) {
        shown = ParamsSnapshot();
        if (!Main.Reported(DUT->WriteOutputMode(quint8(ComboOutMode->currentIndex()), &shown))) return;
        changed = true;
    }
    if (ChBFreqPull->checked() != DUT->FreqPullUp) {
        if (!Main.Reported(DUT->WriteFreqPullUp(ChBFreqPull->checked()))) {
            Main.StatMsg(skError, msg_mfsc_savesett_err());
            return;
        }
        changed = true;
    }
    // Behind a serial server in raw mode the sensor has the new speed, the server not yet.
    if (changed && DUT->Baud != baudBefore && !TRS232::Instance().CanChangeSpeed())
        Main.StatMsg(skSuccess, msg_mfsc_savesett_ok() + QLatin1Char(' ') + msg_net_set_gateway().arg(DUT->Baud).arg(DUT->PortName));
    else if (changed)
        Main.StatMsg(skSuccess, msg_mfsc_savesett_ok());
    else
        Main.StatMsg(skInfo, msg_mfsc_savesett_noch());
    if (changed) RecordSensorEvent(Records::Kind::Settings, ChangedFields(settingsBefore, GeneralSettingsOf(*DUT)));
}

void GeneralPage::ChBPwdHideClick()
{
    // The box reports the click before it toggles: mask for the state being entered.
    EdDUTPwd->setEchoMode(ChBPwdHide->checked() ? QLineEdit::Normal : QLineEdit::Password);
}

TParamsSnapshot GeneralPage::ParamsSnapshot() const
{
    TParamsSnapshot p;
    p.OutModeIndex = ComboOutMode->currentIndex();
    p.SpeedIndex = ComboComPortSpeed->currentIndex();
    p.OutInterval = BCTBOutInterval->value();
    p.FilterSec = BCTBAverageInterval->value();
    p.FreqOutMax = BCTBOutFreqMax->value();
    return p;
}

void GeneralPage::MBtnDevSelClick()
{
    if (Deferred(actDevSel)) return;
    FDevSel->exec();
    if (!DUT->Connected) {
        // Closed without a sensor (or the one before could not be reopened): nothing
        // is shown as if it were live.
        ClearReadings();
        Main.StatMsg(skInfo, msg_mfsc_no_sensor());
        return;
    }
    Main.SensorConnected();

    for (TDUT *d : {LogDut1, LogDut2})
        if (d) d->PortName = DUT->PortName;
    settingsRead_ = DUT->ReadSettings();
    if (settingsRead_ && DUT->BootMode == 1) {
        // The bootloader's answer is no measuring settings: they are read again once
        // the sensor runs its firmware.
        settingsRead_ = false;
        ShowSettings();
        FMyMsgDlg->ShowMyMsgDlg(1, msg_mfsc_bldr_mode(), msg_mfsc_bldr_mode_text(), 4, QString(),
                                QStringLiteral("OK"));
        Main.Page(pgService)->Enter();
    } else {
        MBtnGeneralClick();
        RecordConnection();
    }
}

void GeneralPage::FormShow()
{
    ChBPwdHide->setChecked(true);
    ChBPwdHideClick();
    EdDUTPwd->setEchoMode(QLineEdit::Password);
}

void GeneralPage::PollStep()
{
    const bool live = Main.Reported(DUT->ReadLiveData());
    if (live) {
        // The labels follow the reading at once, the level with the raw frequency.
        const TLiveTexts t = LiveTexts(DUT->LevelN, DUT->FreqF, DUT->Temperature);
        ShowLive(t.LevelN, t.FreqF, t.TempT);
        // The same reading on the chart; the page knows no volume, so no litres.
        if (ChartLive->sensorName(0) != ChartSensorName()) ChartLive->setSensorName(0, ChartSensorName());
        ChartLive->addSample(0, QDateTime::currentDateTime(), DUT->LevelN, DUT->FreqF, DUT->Temperature, kNoValue);
    }
    if (live && Main.Reported(DUT->ReadRawFreq())) {
        if (stale_) {
            stale_ = false;
            SetReadingsColor(Style::clText);
        }
        ShowGeneralLevel();
    } else if (!stale_ && PortOpen) {
        // The sensor did not answer this second: what the page shows is the last
        // reading, no longer a live one (a lost port is shown so by the timer).
        ShowStale();
    }
}

void GeneralPage::SensorChanged()
{
    // The readings, the level and the identity shown were the sensor's before: a sensor
    // in its bootloader gives none of them, and another sensor's are read anew. Its
    // chart starts empty too.
    ClearReadings();
    ChartLive->clear();
    identityRead_ = false;
}

void GeneralPage::SetReadingsColor(const QColor &c)
{
    for (QLabel *l : {LbLevelN, LbFreqF, LbTempT}) SetLabelColor(l, c);
}

void GeneralPage::ShowStale()
{
    stale_ = true;
    SetReadingsColor(Style::clStale);
    SetLabelColor(LbLevelProc, Style::clStale);
    SetLabelColor(LbGnrlRawFreq, Style::clStale);
    Chart1->setBar(Chart1->value(), Style::clStale);
}

void GeneralPage::ClearReadings()
{
    stale_ = false;
    SetReadingsColor(Style::clText);
    liveShown_ = false;
    ShowLiveTexts();
    Chart1->clear();
    SetLabelColor(LbLevelProc, Style::clLevelStableText);
    SetLabelColor(LbGnrlRawFreq, Style::clLevelStableText);
    // Nothing measured: no level and no frequency, rather than a zero that looks like one.
    LbLevelProc->clear();
    rawFreqShown_ = -1;
    ShowRawFreq();
    LbSerNum->setText(QStringLiteral("S/n:"));
    LbFwVer->setText(QStringLiteral("Fw:"));
    serviceSerial_ = 0;
    ShowLastService();
    // No sensor: its settings are no longer shown.
    settingsRead_ = false;
    BlankSettings();
    BCTBDUTAddr->setBlank(true);
}

void GeneralPage::ShowGeneralLevel()
{
    const qint16 p = LevelPercent(DUT->LevelN);
    const bool stable = DUT->FreqStable;
    Chart1->setBar(p, stable ? Style::clLevelStable : Style::clLevelUnstable);
    const QColor text = stable ? Style::clLevelStableText : Style::clLevelUnstable;
    SetLabelColor(LbLevelProc, text);
    LbLevelProc->setText(QString::number(p) + QLatin1Char('%'));
    SetLabelColor(LbGnrlRawFreq, text);
    rawFreqShown_ = DUT->RawFreq;
    ShowRawFreq();
}

QString GeneralPage::PasswordText() const { return EdDUTPwd->text(); }

void GeneralPage::MarkPassword(PwdMark mark)
{
    switch (mark) {
    case PwdMark::Right:
        EdDUTPwd->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(204, 255, 204); }"));
        break;
    case PwdMark::Wrong:
        EdDUTPwd->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(Style::css(Style::clErrorMark)));
        break;
    case PwdMark::Default:
        EdDUTPwd->setStyleSheet(QString());
        break;
    }
}

void GeneralPage::ShowLive(const QString &levelN, const QString &freqF, const QString &tempT)
{
    liveShown_ = true;
    SetLiveLabels(levelN, freqF, tempT);
}

QString GeneralPage::ChartSensorName() const
{
    return tr("адрес %1").arg(DUT ? DUT->Address : 0);
}

void GeneralPage::SetLiveLabels(const QString &levelN, const QString &freqF, const QString &tempT)
{
    LbLevelN->setText(levelN);
    LbFreqF->setText(freqF);
    LbTempT->setText(tempT);
}

FLS_PAGE(GeneralPage)
