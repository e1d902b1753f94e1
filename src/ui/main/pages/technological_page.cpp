// The technological page of the main window: serial number, averaging delta,
// calibration frequencies and the data log of the connected sensor (see
// technological_page.h).
#include "main/pages/technological_page.h"

#include "URS232.h"
#include "UDUTCmd.h"
#include "uresstr.h"
#include "user_dirs.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/group_panel.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "dialogs/UMyMsgDlg.h"
#include "form_ini.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"
#include "main/sensor_history.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace FormKit;

namespace {

// The fixed panel width and the spacing of 6 are shared, because the delta panel repeats the
// serial number row's geometry so that the two edit fields line up.
constexpr int kPanelWidth = 250;
constexpr int kTextPx = 16;
constexpr int kRowSpacing = 6;

// "Текущий S/N: " and the General page's "S/n: " show at least nine digits.
QString SerialText(quint32 sn) { return QStringLiteral("%1").arg(sn, 9, 10, QLatin1Char('0')); }

// No panel is passed here: the label becomes a child of its panel when the panel's layout takes it
// in, and the word-wrap loop at the end of BuildContent relies on that.
QLabel *PageLabel(const QString &text, const char *name) { return MakeLabel(text, name, nullptr, kTextPx); }

// The validator lets an empty field through and knows no upper limit, so callers still have to
// check the result of toInt and the range. The edit owns the validator, so both go together. Signs
// and spaces cannot be typed, hence a typed number is never negative.
QLineEdit *DigitsEdit(const QString &text, const char *name, int maxLength)
{
    auto *e = new QLineEdit(text);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setFont(Style::font(kTextPx));
    return e;
}

GroupPanel *Panel(const QString &title, const char *name, QWidget *content)
{
    GroupPanel *p = MakeGroup(title, name, content);
    p->setFixedWidth(kPanelWidth);
    return p;
}

}  // namespace

// BuildContent leaves most texts empty and Retext fills them in. The handler is bound to actNewSN,
// the same code MBtnNewSNClick passes to Deferred, so a serial number write that was put off comes
// back through the same slot and all its checks.
TechnologicalPage::TechnologicalPage(TFMain &main)
    : NotebookPage(main, {pgConfig, "Config", "MBtnConfig", Pictures::PageTechnological, actConfig, true})
{
    BuildContent();
    OwnAction(actNewSN, [this] { MBtnNewSNClick(); });
}

QString TechnologicalPage::Caption() const { return tr("Служебно"); }
QString TechnologicalPage::Title() const { return tr("Технологические операции"); }

// Needs the widgets of BuildContent. The values are redrawn from the stored fields at the end, so
// a language change costs no exchange with the sensor.
void TechnologicalPage::Retext()
{
    BCPSensAddr1->setTitle(tr("Серийник датчика"));
    LbNewSN->setText(tr("Новый S/N:"));
    MBtnNewSN->setCaption(msg_mf_new_addr_write());
    BCPSensAddr4->setTitle(tr("Дельта усреднения"));
    LbNewDeltaStab->setText(tr("Новая дельта (100-10000):"));
    MBtnNewDeltaStab->setCaption(msg_mf_new_addr_write());
    BCPSensAddr3->setTitle(tr("Частоты калибровки"));
    BCPLine->setTitle(tr("Линия"));
    LbReadRetries->setText(tr("Повторов чтения при потере ответа:"));
    BCPSensAddr2->setTitle(tr("Логировать данные"));
    MBtnSNPlus1->setToolTip(tr("Выбрать файл лога"));
    ChBoxLogging->setCaption(tr("Включить логирование"));
    // The placeholder is translated only while no log is named; otherwise the path of the open log
    // would be replaced by it.
    if (!logFileNamed_) EdLogFilePath->setText(tr("имя файла"));
    // The next choice builds the dialog in the current language.
    delete SaveDlgLog;
    SaveDlgLog = nullptr;
    ShowValues();
}

void TechnologicalPage::languageSwitched()
{
    // Without this test a language switch would put this page's title over that of another page.
    if (Main.TitleShown(this)) Main.ShowPageTitle(this);
}

// The single place that writes the value labels; code that changes snShown_, freqsShown_ or
// deltaShown_ calls it afterwards. The pair holds the full tank first and the empty tank second,
// so the label named Min carries the full tank's frequency and Max the empty tank's.
void TechnologicalPage::ShowValues()
{
    LbCurrSN->setText(tr("Текущий S/N: ") + snShown_);
    if (freqsShown_) {
        LbCalibFreqMin->setText(tr("Полный бак: %1 Гц").arg(freqsShown_->first));
        LbCalibFreqMax->setText(tr("Пустой бак: %1 Гц").arg(freqsShown_->second));
    } else {
        LbCalibFreqMin->setText(tr("Полный бак: ---"));
        LbCalibFreqMax->setText(tr("Пустой бак: ---"));
    }
    LbCurDeltaStab->setText(tr("Текущая дельта: ") + deltaShown_);
}

// The order of the panels matters in one place: the delta row measures the serial number's step
// buttons, so BCPSensAddr1 has to be built before BCPSensAddr4.
void TechnologicalPage::BuildContent()
{
    QWidget *content = MakePageScroll(this, "ConfigScroll", "ConfigContent", &ConfigScroll);

    // Serial number.
    BCPSensAddr1 = Panel(QString(), "BCPSensAddr1", content);
    LbCurrSN = PageLabel(QString(), "LbCurrSN");
    LbNewSN = PageLabel(QString(), "LbNewSN");
    MBtnSNMinus = MakeButton(QStringLiteral("−"), "MBtnSNMinus", BCPSensAddr1, 32, 32);
    MBtnSNPlus = MakeButton(QStringLiteral("+"), "MBtnSNPlus", BCPSensAddr1, 32, 32);
    // Ten characters hold any unsigned 32-bit number, but also larger ones, so the length limit
    // does not replace the check in NewSN.
    EdNewSN = DigitsEdit(QStringLiteral("1"), "EdNewSN", 10);
    EdNewSN->setAlignment(Qt::AlignCenter);
    MBtnNewSN = MakeButton(QString(), "MBtnNewSN", BCPSensAddr1, 110, 30);
    connect(MBtnSNMinus, &TMyBCP::clicked, this, &TechnologicalPage::MBtnSNMinusClick);
    connect(MBtnSNPlus, &TMyBCP::clicked, this, &TechnologicalPage::MBtnSNPlusClick);
    connect(MBtnNewSN, &TMyBCP::clicked, this, &TechnologicalPage::MBtnNewSNClick);
    // textEdited is emitted for the user's typing and not for setText, so the number StepSN puts
    // into the field does not come through this slot.
    connect(EdNewSN, &QLineEdit::textEdited, this, &TechnologicalPage::EdNewSNKeyPress);
    {
        auto *v = new QVBoxLayout(BCPSensAddr1);
        v->setSpacing(8);
        v->addWidget(LbCurrSN);
        v->addWidget(LbNewSN);
        auto *h = new QHBoxLayout;
        h->setSpacing(kRowSpacing);
        h->addWidget(MBtnSNMinus);
        h->addWidget(EdNewSN, 1);
        h->addWidget(MBtnSNPlus);
        v->addLayout(h);
        v->addWidget(MBtnNewSN, 0, Qt::AlignRight);
    }

    // Averaging delta.
    BCPSensAddr4 = Panel(QString(), "BCPSensAddr4", content);
    LbCurDeltaStab = PageLabel(QString(), "LbCurDeltaStab");
    LbNewDeltaStab = PageLabel(QString(), "LbNewDeltaStab");
    EdNewDeltaStab = DigitsEdit(QStringLiteral("1000"), "EdNewDeltaStab", 5);
    EdNewDeltaStab->setAlignment(Qt::AlignCenter);
    MBtnNewDeltaStab = MakeButton(QString(), "MBtnNewDeltaStab", BCPSensAddr4, 110, 30);
    connect(MBtnNewDeltaStab, &TMyBCP::clicked, this, &TechnologicalPage::MBtnNewDeltaStabClick);
    {
        auto *v = new QVBoxLayout(BCPSensAddr4);
        v->setSpacing(8);
        v->addWidget(LbCurDeltaStab);
        v->addWidget(LbNewDeltaStab);
        // The field sits as the S/N field does: centred, between the width of the
        // S/N panel's step buttons.
        auto *h = new QHBoxLayout;
        // The layout adds no spacing of its own, so each side is inset by exactly one button and
        // one gap: a button 32 wide and a spacing of 6 make 38 pixels.
        h->setSpacing(0);
        h->addSpacing(MBtnSNMinus->width() + kRowSpacing);
        h->addWidget(EdNewDeltaStab, 1);
        h->addSpacing(MBtnSNPlus->width() + kRowSpacing);
        v->addLayout(h);
        v->addWidget(MBtnNewDeltaStab, 0, Qt::AlignRight);
    }

    // Calibration frequencies.
    BCPSensAddr3 = Panel(QString(), "BCPSensAddr3", content);
    LbCalibFreqMin = PageLabel(QString(), "LbCalibFreqMin");
    LbCalibFreqMax = PageLabel(QString(), "LbCalibFreqMax");
    {
        auto *v = new QVBoxLayout(BCPSensAddr3);
        v->setSpacing(8);
        v->addWidget(LbCalibFreqMin);
        v->addWidget(LbCalibFreqMax);
    }

    // The line's retries, kept in Form.ini.
    BCPLine = Panel(QString(), "BCPLine", content);
    LbReadRetries = PageLabel(QString(), "LbReadRetries");
    BCTBReadRetries = MakeUpDown("BCTBReadRetries", 0, 10, Main.Ini().readRetries(), BCPLine, 80);
    // The signal is connected only below, so the starting value has to be handed over here. It is
    // read back from the box, so the setting in force is the number the operator sees.
    SetReadRetriesSetting(BCTBReadRetries->value());
    // A change takes effect at once and is stored in the same step; there is no separate save
    // button.
    connect(BCTBReadRetries, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
        SetReadRetriesSetting(n);
        Main.Ini().setReadRetries(n);
    });
    {
        auto *v = new QVBoxLayout(BCPLine);
        v->setSpacing(8);
        v->addWidget(LbReadRetries);
        v->addWidget(BCTBReadRetries, 0, Qt::AlignLeft);
    }

    // Data log.
    BCPSensAddr2 = Panel(QString(), "BCPSensAddr2", content);
    EdLogFilePath = new QLineEdit;
    EdLogFilePath->setObjectName(QStringLiteral("EdLogFilePath"));
    // The name comes only from the file dialog. The length limit applies to setText too: a path of
    // more than 300 characters is shown cut, while the log is opened under its full name.
    EdLogFilePath->setReadOnly(true);
    EdLogFilePath->setMaxLength(300);
    EdLogFilePath->setFont(Style::font(kTextPx));
    MBtnSNPlus1 = MakeButton(QString(), "MBtnSNPlus1", BCPSensAddr2, 32, 32);
    MBtnSNPlus1->setPicture(Pictures::toolIcons().pixmap(Pictures::ToolOpenFile), 4);
    connect(MBtnSNPlus1, &TMyBCP::clicked, this, &TechnologicalPage::MBtnSNPlus1Click);
    ChBoxLogging = MakeCheckBox(QString(), "ChBoxLogging", BCPSensAddr2, 215);
    // Logging on with no file would write nothing and say nothing: refused, said.
    connect(ChBoxLogging, &TMyChBox::OnCh, this, [this](bool on) {
        // Switching off is accepted in every state. Taking the tick back below may call this
        // handler again with `on` false, and that call ends here.
        if (!on || DataLogFile.IsOpen()) return;
        ChBoxLogging->setChecked(false);
        Main.StatMsg(skError, tr("Сначала выберите файл лога"));
    });
    {
        auto *v = new QVBoxLayout(BCPSensAddr2);
        v->setSpacing(8);
        auto *h = new QHBoxLayout;
        h->addWidget(EdLogFilePath, 1);
        h->addWidget(MBtnSNPlus1);
        v->addLayout(h);
        v->addWidget(ChBoxLogging);
    }

    // Runs after the layouts are filled, since only then are the labels direct children of their
    // panels. Long translations then wrap inside the fixed panel width.
    for (GroupPanel *p : {BCPSensAddr1, BCPSensAddr2, BCPSensAddr3, BCPSensAddr4, BCPLine})
        for (QLabel *l : p->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) l->setWordWrap(true);

    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(BCPSensAddr1, 0, 0, Qt::AlignTop);
    grid->addWidget(BCPSensAddr4, 0, 1, Qt::AlignTop);
    grid->addWidget(BCPSensAddr3, 1, 0, Qt::AlignTop);
    grid->addWidget(BCPLine, 1, 1, Qt::AlignTop);
    grid->addWidget(BCPSensAddr2, 2, 0, Qt::AlignTop);
    // Column 2 and row 3 hold no panel; they take up the spare space, so the panels stay together
    // at the top left when the window grows.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    TabInLayoutOrder(content);
}

// ---------------------------------------------------------------- page entry

void TechnologicalPage::MBtnConfigClick()
{
    if (!EnterPage()) return;
    // Without a connection the labels keep what they show; polling stays off on this
    // page until a serial number is written.
    if (!DUT->Connected) return;
    // The three reads are independent: one that fails does not stop the next. After a failed read
    // the serial number keeps its earlier text, while the delta turns to dashes.
    if (Main.Reported(DUT->ReadSerialNumber())) snShown_ = SerialText(DUT->SerialNumber);
    // Emptied before the read, so a failure shows dashes and not the frequencies of an earlier
    // read.
    freqsShown_.reset();
    if (Main.Reported(DUT->ReadCalibFreqs())) freqsShown_.emplace(DUT->FullFreq, DUT->EmptyFreq);
    deltaShown_ = Main.Reported(DUT->ReadAvgDelta()) ? QString::number(DUT->AvgDelta) : QStringLiteral("---");
    ShowValues();
}

// ---------------------------------------------------------------- serial number

bool TechnologicalPage::NewSN(qint32 &value)
{
    // The conversion is to a signed number: an empty field fails, and so does 2147483648, although
    // it fits the ten characters. On failure `value` is 0, which is also a valid input, so callers
    // must go by the return value. The mark stays until the field is edited.
    bool ok = false;
    value = EdNewSN->text().toInt(&ok);
    if (ok) return true;
    Main.StatMsg(skError, tr("Некорректный серийник"));
    Style::setErrorMark(EdNewSN, true);
    return false;
}

void TechnologicalPage::MBtnNewSNClick()
{
    // The field is read only after these two checks, so a click that was put off writes the number
    // standing in the field when it finally runs.
    if (Deferred(actNewSN)) return;
    if (NotConnected()) return;
    qint32 sn = 0;
    if (!NewSN(sn)) return;
    const ResumePolling resume;  // after any write attempt
    // Taken before the write, so that the history gets the old number whatever the write does to
    // the sensor object.
    const quint32 before = DUT->SerialNumber;
    if (!Main.Reported(DUT->WriteSerialNumber(quint32(sn)))) return;
    Main.StatMsg(skSuccess, tr("Новый серийник сохранен!"));
    // The labels take the number just written, without reading it back. Both pages use the same
    // padded text: 12345 is shown as 000012345.
    snShown_ = SerialText(quint32(sn));
    ShowValues();
    Main.General()->LbSerNum->setText(QStringLiteral("S/n: ") + snShown_);
    RecordSensorEvent(Records::Kind::Settings,
                      Records::ChangeDetails({{QStringLiteral("serial_number"), qint64(before)}},
                                             {{QStringLiteral("serial_number"), qint64(quint32(sn))}}));
}

void TechnologicalPage::StepSN(int step)
{
    qint32 typed = 0;
    if (!NewSN(typed)) return;
    // The ends are tested before stepping, because unsigned arithmetic would wrap: minus at 0
    // leaves 0 instead of jumping to 4294967295. The result goes back without leading zeros.
    quint32 sn = quint32(typed);
    if (step < 0 && sn != 0) --sn;
    if (step > 0 && sn != 0xFFFFFFFFu) ++sn;
    EdNewSN->setText(QString::number(sn));
}

void TechnologicalPage::MBtnSNMinusClick() { StepSN(-1); }
void TechnologicalPage::MBtnSNPlusClick() { StepSN(+1); }
void TechnologicalPage::EdNewSNKeyPress() { Style::setErrorMark(EdNewSN, false); }

// ---------------------------------------------------------------- averaging delta

void TechnologicalPage::ShowPlainMessage(const QString &title, const QString &text)
{
    FMyMsgDlg->ShowMyMsgDlg(Pictures::MsgError, title, text, 4, QString(), QStringLiteral("Ok"));
}

// The number is checked completely before the port is touched, so a refused value causes no
// exchange.
void TechnologicalPage::MBtnNewDeltaStabClick()
{
    const QString title = tr("Дельта усреднения");
    bool ok = false;
    const int delta = EdNewDeltaStab->text().toInt(&ok);
    if (!ok) {
        ShowPlainMessage(title, tr("Ошибка преобразования дельты стабильности"));
        return;
    }
    // The range is tested on the number as typed: 65636 is refused, not written as 100.
    if (delta < kDeltaMin || delta > kDeltaMax) {
        ShowPlainMessage(title, tr("Дельта вне диапазона [100 .. 10 000]"));
        return;
    }
    // This write has no action code of its own: while another exchange waits, the
    // click is tried again shortly instead of putting its frame between that one's.
    if (RetryWhenPortBusy([this] { MBtnNewDeltaStabClick(); })) return;
    const int before = DUT->AvgDelta;
    if (Main.Reported(DUT->WriteAvgDelta(quint16(delta)))) {
        // Only a successful write changes the label and the history; after a failure the label
        // still shows the earlier delta.
        deltaShown_ = QString::number(delta);
        ShowValues();
        Main.StatMsg(skSuccess, tr("Новая дельта записана"));
        RecordSensorEvent(Records::Kind::Settings,
                          Records::ChangeDetails({{QStringLiteral("avg_delta"), before}}, {{QStringLiteral("avg_delta"), delta}}));
    } else {
        Main.StatMsg(skError, tr("Ошибка записи дельты"));
    }
}

// ---------------------------------------------------------------- data log

void TechnologicalPage::MBtnSNPlus1Click()
{
    if (!SaveDlgLog) {
        SaveDlgLog = new QFileDialog(this, tr("Файл лога"));
        SaveDlgLog->setObjectName(QStringLiteral("SaveDlgLog"));
        SaveDlgLog->setAcceptMode(QFileDialog::AcceptSave);
        SaveDlgLog->setNameFilter(tr("Текстовые файлы (*.txt)"));
        // A name typed without an extension gets one: "tank" becomes "tank.txt".
        SaveDlgLog->setDefaultSuffix(QStringLiteral("txt"));
        // The log is appended to, never overwritten: an existing file needs no question.
        SaveDlgLog->setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
        // The data logs go to the user's data folder unless the user picks another.
        if (UserDirs::MakeDir(UserDirs::DataDir())) SaveDlgLog->setDirectory(UserDirs::DataDir());
    }
    const bool chosen = SaveDlgLog->exec() == QDialog::Accepted && !SaveDlgLog->selectedFiles().isEmpty();
    // The name is copied out before the dialog is released. A cancelled choice gives an empty name
    // and skips OpenDataLog, so a log that is already open goes on unchanged.
    const QString file = chosen ? SaveDlgLog->selectedFiles().constFirst() : QString();
    // No dialog is kept once its choice is made: a file dialog watches its folder, and
    // re-read the growing log at every line appended to it.
    SaveDlgLog->deleteLater();
    SaveDlgLog = nullptr;
    if (chosen) OpenDataLog(file);
}

void TechnologicalPage::OpenDataLog(const QString &fileName)
{
    // The file open before is closed first: a log goes to one file at a time, and a
    // choice that fails leaves logging off rather than on a file the field no longer names.
    dataLogPaused_ = false;
    // Pause and loss belong to the previous file. If they were kept, the new file would begin with
    // a note about lines that were never meant for it.
    unwritten_.reset();
    // Success does not touch the check box: with the tick already set, the next tick of the timer
    // writes to the new file; without it, nothing is written until the operator sets it.
    if (DataLogFile.Open(fileName)) {
        logFileNamed_ = true;
        EdLogFilePath->setText(QFileInfo(fileName).absoluteFilePath());
        return;
    }
    DataLogFile.Close();
    // With the flag off, Retext translates the placeholder again.
    logFileNamed_ = false;
    EdLogFilePath->setText(tr("имя файла"));
    ChBoxLogging->setChecked(false);
    ShowPlainMessage(tr("Логировать данные"), msg_mfsc_logfile_err());
}

void TechnologicalPage::EveryTick()
{
    if (!DataLogFile.IsOpen() || !ChBoxLogging->checked()) return;
    // The note of resumption goes in ahead of the first new reading. If the file refuses it, the
    // flag stays set and the note is tried again next second; the reading is attempted either way.
    if (dataLogPaused_ && WriteDataLog(LogLines::DataLogNote(QDateTime::currentDateTime(), msg_datalog_resumed()), false))
        dataLogPaused_ = false;
    GetAndSaveLogData();
}

void TechnologicalPage::EveryTickSkipped(const QString &why)
{
    // One note for the whole gap, however many seconds it lasts: "date;time;# пауза: why".
    if (!DataLogFile.IsOpen() || !ChBoxLogging->checked() || dataLogPaused_) return;
    // The flag is set only when the note was really written, so a refused pause note is tried
    // again at the next skipped second.
    dataLogPaused_ = WriteDataLog(LogLines::DataLogNote(QDateTime::currentDateTime(), msg_datalog_paused().arg(why)), false);
}

void TechnologicalPage::GetAndSaveLogData()
{
    // The time is taken before the two exchanges, so the line is stamped with the start of the
    // tick and not with the moment the answers arrived.
    const QDateTime now = QDateTime::currentDateTime();
    std::optional<qint32> raw;
    // Values are copied only after a successful read, so an old number left in the sensor object
    // is not logged as a new one. If one or both reads fail, the line is still written with those
    // values absent.
    if (Main.Reported(DUT->ReadRawFreq())) raw = DUT->RawFreq;
    std::optional<LogLines::LiveValues> live;
    if (Main.Reported(DUT->ReadLiveData())) live = LogLines::LiveValues{DUT->LevelN, DUT->FreqF};
    // The whole line in one write: a line cut by the program's end is never half there.
    WriteDataLog(LogLines::DataLogLine(now, raw, live), true);
}

bool TechnologicalPage::WriteDataLog(const QString &line, bool data)
{
    const QDateTime now = QDateTime::currentDateTime();
    // While lines are being lost, the note about the loss is tried first, and the current line
    // only after it went in. Example: readings at 10:00:00, 10:00:01 and 10:00:02 are refused, so
    // the count goes 1, 2, 3; at 10:00:03 the note reports 3 lines lost since 10:00:00 and that
    // second's reading follows it.
    if (unwritten_) {
        const QString since = LogLines::DateText(unwritten_->since) + QLatin1Char(' ') + LogLines::TimeText(unwritten_->since);
        const QString note = msg_datalog_lost().arg(unwritten_->lines).arg(since, unwritten_->reason);
        if (!DataLogFile.WriteLine(LogLines::DataLogNote(now, note))) {
            // Only readings are counted; a refused pause or resume note leaves the number as it
            // is.
            if (data) ++unwritten_->lines;
            return false;
        }
        // Must come before the reset, which discards the count.
        Main.StatMsg(skInfo, msg_datalog_written_again().arg(unwritten_->lines));
        unwritten_.reset();
    }
    if (DataLogFile.WriteLine(line)) return true;
    // The first refusal opens the record, and later ones leave its time and reason alone, so the
    // status line reports the error once and not every second. If the loss note went in but this
    // line did not, a new record starts here.
    unwritten_ = Unwritten{now, DataLogFile.ErrorString(), data ? 1 : 0};
    Main.StatMsg(skError, msg_datalog_not_written().arg(DataLogFile.ErrorString()));
    return false;
}

void TechnologicalPage::FormClose() { DataLogFile.Close(); }

FLS_PAGE(TechnologicalPage)
