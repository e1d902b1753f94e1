// The Service page of the main window: the operations that change the sensor's access
// and state (see service_page.h). Serves the engineer at the "Сервис" menu button.
#include "main/pages/service_page.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "uresstr.h"

#include "controls/FlatPanel.h"
#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMyMsgDlg.h"
#include "dialogs/UPwdChange.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"
#include "main/sensor_defaults.h"
#include "main/sensor_history.h"
#include "controls/MyChBox.h"
#include "dialogs/UProfileDiff.h"
#include "sensor_profile.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>

using namespace FormKit;

namespace {
constexpr int kRowWidth = 700;  // the whole page at the smallest window: one line a description
constexpr int kRowHeight = 40;
constexpr int kRowPitch = 46;  // row to row: the six rows and the analog output group fit the smallest window
constexpr int kLeft = 8;
constexpr int kDacHeight = 152;
constexpr int kRowTop(int i) { return 8 + i * kRowPitch; }
constexpr int kDacTop = kRowTop(6);
constexpr int kProfileButtonWidth = 190;
constexpr int kDacFieldWidth = 80;
constexpr const char *kFormValue = "formValue";  // an analog output field's value as the form has it
}  // namespace

ServicePage::ServicePage(TFMain &main)
    : NotebookPage(main, {pgService, "Service", "MBtnService", Pictures::PageService, actService, true})
{
    BuildContent();
}

QString ServicePage::Caption() const { return msg_mm_service(); }
QString ServicePage::Title() const { return msg_stat_mnservice(); }

FlatPanel *ServicePage::MakeRow(QWidget *content, const char *name, int top, TMyBCP **button,
                                const char *buttonName)
{
    auto *row = new FlatPanel(content);
    row->setObjectName(QLatin1String(name));
    row->setBorderColor(Style::clScrollBar);
    row->setGeometry(kLeft, top, kRowWidth, kRowHeight);
    // Made inside its row: a button moved into another parent after it was made takes
    // the parent's black text for its caption.
    *button = MakeButton(QString(), buttonName, row);
    (*button)->setGeometry(8, (kRowHeight - 32) / 2, 190, 32);
    QLabel *desc = MakeLabel(QString(), "LbDescription", row, 16);
    descriptions_.push_back(desc);
    desc->setWordWrap(true);
    desc->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    desc->setGeometry(210, 2, kRowWidth - 218, kRowHeight - 4);
    return row;
}

QLineEdit *ServicePage::MakeDacField(const char *name, const QString &value, int top)
{
    QLabel *label = MakeLabel(QString(), "LbDAC", BCPServiceDAC);
    label->move(12, top + 3);
    dacLabels_.push_back(label);
    auto *ed = new QLineEdit(value, BCPServiceDAC);
    ed->setObjectName(QLatin1String(name));
    ed->setProperty(kFormValue, value);  // what a change of sensor puts back
    ed->setAlignment(Qt::AlignCenter);
    ed->setMaxLength(4);
    ed->setFont(Style::font(kLabelPx));
    ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ed));
    ed->setGeometry(kRowWidth - 12 - kDacFieldWidth, top, kDacFieldWidth, 24);
    // Editing a refused field takes its own mark away.
    connect(ed, &QLineEdit::textEdited, ed, [ed] { Style::setErrorMark(ed, false); });
    connect(ed, &QLineEdit::textChanged, this, [this] {
        dacWritten_ = false;  // changed: not yet the sensor's
        ShowDacSource();
    });
    return ed;
}

void ServicePage::BuildContent()
{
    QWidget *content = MakePageScroll(this, "ScrollBoxService", "ServiceContent", &ScrollBoxService);

    BCPServiceChangePwd = MakeRow(content, "BCPServiceChangePwd", kRowTop(0), &MBtnPwdChange, "MBtnPwdChange");
    BCPServiceResetPwd = MakeRow(content, "BCPServiceResetPwd", kRowTop(1), &MBtnResetPwd, "MBtnResetPwd");
    BCPServiceFWUpd = MakeRow(content, "BCPServiceFWUpd", kRowTop(2), &MBtnFwUpd, "MBtnFwUpd");
    BCPServiceDefault = MakeRow(content, "BCPServiceDefault", kRowTop(3), &MBtnDefault, "MBtnDefault");
    BCPServiceResetDUT = MakeRow(content, "BCPServiceResetDUT", kRowTop(4), &MBtnRestartDUT, "MBtnRestartDUT");
    connect(MBtnPwdChange, &TMyBCP::clicked, this, &ServicePage::MBtnPwdChangeClick);
    connect(MBtnResetPwd, &TMyBCP::clicked, this, &ServicePage::MBtnResetPwdClick);
    connect(MBtnFwUpd, &TMyBCP::clicked, this, &ServicePage::MBtnFwUpdClick);
    connect(MBtnDefault, &TMyBCP::clicked, this, &ServicePage::MBtnDefaultClick);
    connect(MBtnRestartDUT, &TMyBCP::clicked, this, &ServicePage::MBtnRestartDUTClick);

    // Sensor profiles: one row of two buttons and what a save takes in besides.
    BCPServiceProfile = new FlatPanel(content);
    BCPServiceProfile->setObjectName(QStringLiteral("BCPServiceProfile"));
    BCPServiceProfile->setBorderColor(Style::clScrollBar);
    BCPServiceProfile->setGeometry(kLeft, kRowTop(5), kRowWidth, kRowHeight);
    const int buttonY = (kRowHeight - 32) / 2;
    MBtnProfileSave = MakeButton(QString(), "MBtnProfileSave", BCPServiceProfile);
    MBtnProfileSave->setGeometry(8, buttonY, kProfileButtonWidth, 32);
    MBtnProfileApply = MakeButton(QString(), "MBtnProfileApply", BCPServiceProfile);
    MBtnProfileApply->setGeometry(16 + kProfileButtonWidth, buttonY, kProfileButtonWidth, 32);
    const int boxLeft = 24 + 2 * kProfileButtonWidth;
    ChBProfileCalib = MakeCheckBox(QString(), "ChBProfileCalib", BCPServiceProfile, kRowWidth - 8 - boxLeft);
    ChBProfileCalib->move(boxLeft, (kRowHeight - 24) / 2);
    connect(MBtnProfileSave, &TMyBCP::clicked, this, &ServicePage::MBtnProfileSaveClick);
    connect(MBtnProfileApply, &TMyBCP::clicked, this, &ServicePage::MBtnProfileApplyClick);

    // The analog output group: the sensor has the output, so the group is shown.
    BCPServiceDAC = new FlatPanel(content);
    BCPServiceDAC->setObjectName(QStringLiteral("BCPServiceDAC"));
    BCPServiceDAC->setBorderColor(Style::clScrollBar);
    BCPServiceDAC->setGeometry(kLeft, kDacTop, kRowWidth, kDacHeight);
    LbDACTitle = MakeLabel(QString(), "LbDACTitle", BCPServiceDAC, 16);
    LbDACTitle->setFont(Style::font(16, true));
    SetLabelColor(LbDACTitle, Style::clTitleText);
    LbDACTitle->move(12, 6);
    EdDAC_Vdd = MakeDacField("EdDAC_Vdd", QStringLiteral("5000"), 30);
    EdDAC_VMin = MakeDacField("EdDAC_VMin", QStringLiteral("500"), 58);
    EdDAC_VMax = MakeDacField("EdDAC_VMax", QStringLiteral("4500"), 86);
    MBtnDAC_Save = MakeButton(QString(), "MBtnDAC_Save", BCPServiceDAC, 144, 32);
    // Below the fields, at the right edge of the group.
    MBtnDAC_Save->move(kRowWidth - 12 - 144, kDacHeight - 6 - 32);
    connect(MBtnDAC_Save, &TMyBCP::clicked, this, &ServicePage::MBtnDAC_SaveClick);
    LbDACSource = MakeLabel(QString(), "LbDACSource", BCPServiceDAC, 13);
    LbDACSource->setWordWrap(true);
    LbDACSource->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LbDACSource->setGeometry(12, kDacHeight - 6 - 32, kRowWidth - 12 - 144 - 24, 32);
    SetLabelColor(LbDACSource, Style::clStale);
    setTabOrder(EdDAC_Vdd, EdDAC_VMin);
    setTabOrder(EdDAC_VMin, EdDAC_VMax);
    setTabOrder(EdDAC_VMax, MBtnDAC_Save);

    content->setMinimumSize(kLeft * 2 + kRowWidth, BCPServiceDAC->geometry().bottom() + 8);
}

void ServicePage::Retext()
{
    MBtnPwdChange->setCaption(msg_serv_pwd_change());
    MBtnResetPwd->setCaption(msg_serv_pwd_reset());
    MBtnFwUpd->setCaption(msg_serv_fw_update());
    MBtnDefault->setCaption(msg_serv_default());
    MBtnRestartDUT->setCaption(msg_serv_reboot());
    MBtnProfileSave->setCaption(msg_prof_save());
    MBtnProfileApply->setCaption(msg_prof_apply());
    MBtnProfileSave->setToolTip(tr("Сохранить настройки и тарировочную таблицу датчика в файл"));
    MBtnProfileApply->setToolTip(tr("Записать в датчик настройки и тарировочную таблицу из файла профиля"));
    ChBProfileCalib->setCaption(tr("с калибровкой и скоростью"));
    ChBProfileCalib->setToolTip(tr("с частотами калибровки и скоростью порта"));
    MBtnDAC_Save->setCaption(msg_mf_new_addr_write());
    // In the order of the rows and of the fields.
    const QString descriptions[] = {
        tr("Изменить пароль для защиты настроек датчика"), tr("Сброс пароля пользователя с помощью мастер-пароля"),
        tr("Обновление программного обеспечения датчика"), tr("Сброс настроек датчика к заводским установкам"),
        tr("Отправить в датчик команду на перезагрузку")};
    for (size_t i = 0; i < descriptions_.size(); ++i) descriptions_[i]->setText(descriptions[i]);
    // A file dialog made before a switch: its own texts in the new language.
    if (SDProfileSave) {
        SDProfileSave->setWindowTitle(msg_prof_save());
        SDProfileSave->setNameFilter(tr("Профили датчика (*.json)"));
    }
    if (ODProfileOpen) {
        ODProfileOpen->setWindowTitle(msg_prof_apply());
        ODProfileOpen->setNameFilter(tr("Профили датчика (*.json)"));
    }
    LbDACTitle->setText(tr("Параметры аналогового выхода"));
    LbDACTitle->adjustSize();
    const QString fields[] = {tr("Напряжение питания АЦП (Vdd), мв"), tr("Минимальное напряжение (VMin, пустой бак), мв"),
                              tr("Максимальное напряжение (VMax, полный бак), мв")};
    for (size_t i = 0; i < dacLabels_.size(); ++i) {
        dacLabels_[i]->setText(fields[i]);
        dacLabels_[i]->adjustSize();
    }
    ShowDacSource();
}

void ServicePage::ShowDacSource()
{
    LbDACSource->setText(dacWritten_ ? tr("Значения записаны в датчик")
                                     : tr("Датчик не сообщает эти значения: они не прочитаны из датчика"));
}

void ServicePage::SensorChanged()
{
    // What was typed or written was for the sensor before: the form's own values again.
    for (QLineEdit *ed : {EdDAC_Vdd, EdDAC_VMin, EdDAC_VMax}) {
        ed->setText(ed->property(kFormValue).toString());
        Style::setErrorMark(ed, false);
    }
    dacWritten_ = false;
    ShowDacSource();
}

// ---------------------------------------------------------------- handlers

void ServicePage::MBtnServiceClick()
{
    // The entry sequence leaves polling off: the page shows nothing live.
    EnterPage();
}

void ServicePage::MBtnPwdChangeClick()
{
    if (NotConnected(msg_mfsc_noconnect())) return;
    // The dialog talks to the sensor: opened inside another exchange, it would wait on
    // that exchange for as long as it is shown.
    if (RetryWhenPortBusy([this] { MBtnPwdChangeClick(); })) return;
    // Later writes authenticate with the new password.
    connect(FPwdChange, &TFPwdChange::PasswordChanged, Main.General()->EdDUTPwd, &QLineEdit::setText,
            Qt::UniqueConnection);
    FPwdChange->exec();
}

void ServicePage::MBtnResetPwdClick()
{
    if (NotConnected(msg_mfsc_noconnect())) return;
    if (RetryWhenPortBusy([this] { MBtnResetPwdClick(); })) return;
    connect(FMasterPwd, &TFMasterPwd::PasswordReset, this, &ServicePage::TakeFactoryPassword, Qt::UniqueConnection);
    FMasterPwd->exec();
}

void ServicePage::TakeFactoryPassword()
{
    Main.General()->EdDUTPwd->setText(SensorDefaults::FactoryPassword());
    // What the reset changed besides the password is shown as the sensor now has it.
    Main.General()->ReloadSettings();
}

void ServicePage::MBtnFwUpdClick()
{
    // The dialog checks its file and talks to the bootloader itself.
    if (RetryWhenPortBusy([this] { MBtnFwUpdClick(); })) return;
    FFWUpd->exec();
}

void ServicePage::MBtnDefaultClick()
{
    if (RetryWhenPortBusy([this] { MBtnDefaultClick(); })) return;
    FMyMsgDlg->ShowMyMsgDlg(Pictures::MsgWarning, msg_serv_default(), msg_serv_default_query(), 6,
                            msg_mfsc_calibrst_cancel(), msg_masterpwd_reset());
    if (FMyMsgDlg->MsgResult != 2) return;
    if (!Main.Reported(DUT->ResetToDefaults())) {
        Main.StatMsg(skError, msg_serv_default_err());
        return;
    }
    Main.StatMsg(skSuccess, msg_serv_default_ok());
    RecordSensorEvent(Records::Kind::FactoryReset, {{QStringLiteral("baud"), DUT->Baud}});
    // The General page shows the factory settings, the speed among them: a later
    // "Записать" must not send back what the sensor had before.
    Main.General()->ReloadSettings();
}

void ServicePage::MBtnRestartDUTClick()
{
    if (NotConnected(msg_mfsc_noconnect())) return;
    if (RetryWhenPortBusy([this] { MBtnRestartDUTClick(); })) return;
    if (Main.Reported(DUT->Reboot())) Main.StatMsg(skSuccess, msg_mfsc_reboot_send());
}

void ServicePage::MBtnDAC_SaveClick()
{
    if (RetryWhenPortBusy([this] { MBtnDAC_SaveClick(); })) return;
    quint16 value[3] = {};
    QLineEdit *const fields[3] = {EdDAC_Vdd, EdDAC_VMax, EdDAC_VMin};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        value[i] = fields[i]->text().toUShort(&ok);
        if (!ok) {
            Style::setErrorMark(fields[i], true);
            Main.StatMsg(skError, msg_dac_paramerr());
            return;
        }
    }
    const quint16 vdd = value[0], vmax = value[1], vmin = value[2];
    if (!DacParamsValid(vdd, vmax, vmin)) {
        for (QLineEdit *ed : fields) Style::setErrorMark(ed, true);
        Main.StatMsg(skError, msg_dac_paramerr());
        return;
    }
    // The three values pass the rules together: no field stays marked as refused.
    for (QLineEdit *ed : fields) Style::setErrorMark(ed, false);
    // The sensor does not report them: known before only when written from here.
    const QJsonObject before = dacWritten_ ? QJsonObject{{QStringLiteral("vdd"), DUT->DacVdd},
                                                         {QStringLiteral("vmax"), DUT->DacVMax},
                                                         {QStringLiteral("vmin"), DUT->DacVMin}}
                                           : QJsonObject();
    if (Main.Reported(DUT->WriteDacParams(vdd, vmax, vmin))) {
        dacWritten_ = true;
        ShowDacSource();
        Main.StatMsg(skSuccess, msg_mfsc_savesett_ok());
        RecordSensorEvent(Records::Kind::Settings,
                          Records::ChangeDetails(before, {{QStringLiteral("vdd"), vdd},
                                                          {QStringLiteral("vmax"), vmax},
                                                          {QStringLiteral("vmin"), vmin}}));
    } else
        Main.StatMsg(skError, msg_mfsc_savesett_err());
}

// ---------------------------------------------------------------- profiles

void ServicePage::ProfileStep(std::optional<TLongOperation> &op, int done, int total)
{
    if (done == 0)
        op.emplace(total);
    else if (op)
        op->Step();
    // The interface keeps painting between two blocks; nothing else reaches the port.
    const bool was = PortBusy;
    PortBusy = true;
    QCoreApplication::processEvents();
    PortBusy = was;
}

void ServicePage::MBtnProfileSaveClick()
{
    if (NotConnected(msg_mfsc_noconnect())) return;
    if (OperationRunning) return;
    if (RetryWhenPortBusy([this] { MBtnProfileSaveClick(); })) return;
    if (!SDProfileSave) {
        SDProfileSave = new QFileDialog(this, msg_prof_save(), QString(), tr("Профили датчика (*.json)"));
        SDProfileSave->setObjectName(QStringLiteral("SDProfileSave"));
        SDProfileSave->setAcceptMode(QFileDialog::AcceptSave);
        SDProfileSave->setFileMode(QFileDialog::AnyFile);
        SDProfileSave->setDefaultSuffix(QStringLiteral("json"));
        SDProfileSave->setOptions(QFileDialog::DontUseNativeDialog);
    }
    if (SDProfileSave->exec() != QDialog::Accepted || SDProfileSave->selectedFiles().isEmpty()) return;
    const QString path = SDProfileSave->selectedFiles().constFirst();

    Profile::ReadOptions options;
    options.WithCalibration = options.WithSpeed = ChBProfileCalib->checked();
    Profile::ReadReport r;
    {
        const TOperationRun run(msg_op_profile_read());
        std::optional<TLongOperation> op;
        Main.StatMsg(skInfo, msg_op_profile_read());
        r = Profile::ReadSensor(*DUT, options, QDateTime::currentDateTime(),
                                [&](int done, int total) { ProfileStep(op, done, total); });
    }
    if (!r.ok()) {
        Main.StatMsg(skError, r.Error);
        return;
    }
    const QString error = Profile::SaveFile(path, r.Profile);
    if (!error.isEmpty()) {
        Main.StatMsg(skError, msg_prof_save_err().arg(path, error));
        return;
    }
    // Saved, but without what could not go into a file: said in place of the plain success.
    if (!r.Warning.isEmpty())
        Main.StatMsg(skInfo, msg_prof_saved().arg(path) + QStringLiteral(". ") + r.Warning);
    else
        Main.StatMsg(skSuccess, msg_prof_saved().arg(path));
}

void ServicePage::MBtnProfileApplyClick()
{
    if (NotConnected(msg_mfsc_noconnect())) return;
    if (OperationRunning) return;
    if (RetryWhenPortBusy([this] { MBtnProfileApplyClick(); })) return;
    if (!ODProfileOpen) {
        ODProfileOpen = new QFileDialog(this, msg_prof_apply(), QString(), tr("Профили датчика (*.json)"));
        ODProfileOpen->setObjectName(QStringLiteral("ODProfileOpen"));
        ODProfileOpen->setAcceptMode(QFileDialog::AcceptOpen);
        ODProfileOpen->setFileMode(QFileDialog::ExistingFile);
        ODProfileOpen->setOptions(QFileDialog::DontUseNativeDialog);
    }
    // A modal dialog returns only once an exchange its event loop let start has ended:
    // the port is free again when it closes.
    if (ODProfileOpen->exec() != QDialog::Accepted || ODProfileOpen->selectedFiles().isEmpty()) return;
    // A file refused is named with its field; nothing is sent.
    const Profile::LoadedFile file = Profile::LoadFile(ODProfileOpen->selectedFiles().constFirst());
    if (!file.ok()) {
        Main.StatMsg(skError, file.Error);
        return;
    }

    const Profile::SensorProfile &profile = file.Profile;
    Profile::ReadReport now;
    {
        const TOperationRun run(msg_op_profile_read());
        std::optional<TLongOperation> op;
        Main.StatMsg(skInfo, msg_op_profile_read());
        now = Profile::ReadSensor(*DUT, {bool(profile.Baud), bool(profile.Calib), true}, QDateTime::currentDateTime(),
                                  [&](int done, int total) { ProfileStep(op, done, total); });
    }
    if (!now.ok()) {
        Main.StatMsg(skError, now.Error);
        return;
    }
    const QVector<Profile::FieldDiff> diff = Profile::Diff(profile, now.Profile);
    if (diff.isEmpty()) {
        Main.StatMsg(skSuccess, msg_prof_equal());
        return;
    }
    {
        TFProfileDiff ask(&Main);
        ask.ShowDiff(profile, diff, now.Profile.Firmware);
        Main.StatMsg(skInfo, msg_prof_apply());
        if (ask.exec() != QDialog::Accepted) {
            Main.ShowPageTitle(this);
            return;
        }
    }
    Profile::ApplyReport a;
    const int retriesBefore = DUT->RetryCount;
    {
        const TOperationRun run(msg_op_profile_apply());
        const TCancelScope cancel;  // "Отмена" stops it between two writes or two blocks
        std::optional<TLongOperation> op;
        Main.StatMsg(skInfo, msg_op_profile_apply());
        // What the user confirmed is what is written: the sensor as just read.
        a = Profile::Apply(*DUT, profile, now.Profile, [&](int done, int total) { ProfileStep(op, done, total); },
                           [] { return CancelRequested(); });
    }
    // The General page shows what the sensor now has (its speed among them): a later
    // "Записать" there must not send back the settings from before.
    if (!a.ReadFailed) Main.General()->ReloadSettings();
    if (a.equal()) {
        Main.StatMsg(skSuccess, a.SuccessText() + RetriesNote(DUT->RetryCount - retriesBefore));
        RecordSensorEvent(Records::Kind::ProfileApply, Records::ApplyDetails(a));
    } else if (a.ReadFailed || (!a.Written && a.Status == DutStatus::WrongPassword))
        Main.StatMsg(skError, a.Error);  // nothing was written: no "in part"
    else
        Main.StatMsg(skError, msg_prof_apply_partial().arg(a.Error.isEmpty() ? msg_prof_apply_differs() : a.Error));
    if (a.ReadFailed) return;
    TFProfileDiff result(&Main);
    result.ShowReport(profile, a, DUT->FwVersion);
    result.exec();
}

FLS_PAGE(ServicePage)
