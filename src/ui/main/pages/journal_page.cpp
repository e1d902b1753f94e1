// The Journal page of the main window: the counters on entry, the journal load with
// its progress, and the text export (see journal_page.h). The decoding and the load
// are the core's (journal_report.h).
#include "main/pages/journal_page.h"

#include "journal_report.h"
#include "uresstr.h"

#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/image_list.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/UMain.h"

#include <QCoreApplication>
#include <QFileDialog>
#include "controls/style.h"
#include "safe_save.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <optional>

using namespace FormKit;

JournalPage::JournalPage(TFMain &main)
    : NotebookPage(main, {pgLog, "Log", "MBtnLog", Pictures::PageJournal, actLog, true})
{
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The columns of the report rely on a fixed pitch: the program's own fixed font
    // (DejaVu Sans Mono, which the project installs), whatever else the machine has.
    MemoLog->setFont(Style::fixedFont(13));

    MBtnLogLoad = MakeButton(QString(), "MBtnLogLoad", this, 180, 34);
    MBtnLogSave = MakeButton(QString(), "MBtnLogSave", this, 180, 34);
    connect(MBtnLogLoad, &TMyBCP::clicked, this, &JournalPage::MBtnLogLoadClick);
    connect(MBtnLogSave, &TMyBCP::clicked, this, &JournalPage::MBtnLogSaveClick);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(MBtnLogLoad);
    buttons->addWidget(MBtnLogSave);
    buttons->addStretch(1);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(10);
    v->addWidget(MemoLog, 1);
    v->addLayout(buttons);
}

QString JournalPage::Caption() const { return msg_mm_log(); }
QString JournalPage::Title() const { return msg_stat_mnlog(); }

void JournalPage::Retext()
{
    MBtnLogLoad->setCaption(msg_log_load());
    MBtnLogSave->setCaption(msg_log_export());
    // The next save builds the dialog in the current language (Qt's own texts of a
    // dialog, its side bar among them, are not written again).
    delete SDLogSave;
    SDLogSave = nullptr;
    // The journal shown is written again in the new language from what was read; a
    // load in progress goes on writing and the memo is rewritten once it ends.
    if (loading_)
        retextAfterLoad_ = true;
    else
        ShowJournal();
}

void JournalPage::SensorChanged()
{
    // Records belong to the sensor they came from: neither shown nor saved as another's.
    counters_.reset();
    loaded_.reset();
    ShowJournal();
}

void JournalPage::ShowJournal()
{
    QStringList lines = counters_ ? Journal::HeaderLines(*counters_) : Journal::HeaderLines();
    if (loaded_) {
        loaded_->Retext();
        lines += loaded_->Lines;
        if (loaded_->Stopped()) lines << loaded_->StopLine();
    }
    SetMemoLines(lines);
}

QStringList JournalPage::MemoLines() const { return MemoLog->toPlainText().split(QLatin1Char('\n')); }

void JournalPage::SetMemoLines(const QStringList &lines) { MemoLog->setPlainText(lines.join(QLatin1Char('\n'))); }

void JournalPage::AppendMemoLine(const QString &line)
{
    // appendPlainText would start a paragraph of its own; the memo holds plain lines.
    QTextCursor c(MemoLog->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QLatin1Char('\n') + line);
}

void JournalPage::MBtnLogClick()
{
    if (!EnterPage()) return;
    // Polling stays off while the journal page is shown (EnterPage cleared it); the
    // link keeps the port busy for the length of the exchange.
    if (DUT->Connected && Main.Reported(DUT->ReadJournalInfo())) {
        // Only the counter lines change; the records of the last load stay.
        counters_ = Journal::JournalCounters{DUT->PowerOnCount, DUT->ChangeCount, DUT->WorkTime};
        ShowJournal();
    }
    QCoreApplication::processEvents();
}

void JournalPage::MBtnLogLoadClick()
{
    if (NotConnected()) return;
    if (OperationRunning) return;
    if (RetryWhenPortBusy([this] { MBtnLogLoadClick(); })) return;
    const TOperationRun run(msg_mfsc_reading_log());
    loading_ = true;
    retextAfterLoad_ = false;
    const auto done = qScopeGuard([this] {
        loading_ = false;
        if (retextAfterLoad_) ShowJournal();
        retextAfterLoad_ = false;
    });
    Main.StatMsg(skInfo, msg_mfsc_getting_log());

    std::optional<TLongOperation> op;
    Journal::LoadedJournal journal;
    const int retriesBefore = DUT->RetryCount;
    const Journal::LoadResult r = Journal::Load(*DUT, journal, [&](int n, int total) {
        if (n == 0) {
            // The counters came: from here on the memo is this load's.
            counters_ = journal.Counters;
            loaded_.reset();
            SetMemoLines(Journal::HeaderLines(journal.Counters));
            if (total > 0) op.emplace(total, TLongOperation::LockPages, QString(), true);  // with its "Отмена"
        } else {
            AppendMemoLine(journal.Lines.last());
            op->Step();
        }
        QCoreApplication::processEvents();
    }, [] { return CancelRequested(); });
    if (r != Journal::LoadResult::InfoFailed) loaded_ = journal;
    if (r == Journal::LoadResult::Empty) {
        FMyMsgDlg->ShowMyMsgDlg(1, msg_mfsc_reading_log(), msg_mfsc_log_empty(), 4, QString(), tr("ОК"));
        return;
    }
    // A record without an answer ends the list: the memo says so after the records
    // read, so that neither the page nor a saved file passes for the whole journal.
    if (journal.Stopped()) AppendMemoLine(journal.StopLine());
    op.reset();
    QCoreApplication::processEvents();
    // A failed load leaves the sensor's error on the status line.
    if (r == Journal::LoadResult::Ok)
        Main.StatMsg(skInfo, msg_mfsc_log_rdfin() + RetriesNote(DUT->RetryCount - retriesBefore));
    else if (r == Journal::LoadResult::Cancelled)
        Main.StatMsg(skError, journal.StopLine());  // the records read so far stay, marked
    else
        Main.Reported(false);
}

void JournalPage::MBtnLogSaveClick()
{
    if (OperationRunning) return;
    if (Stopped()) {
        FMyMsgDlg->ShowMyMsgDlg(Pictures::MsgQuestion, msg_log_export(), msg_mfsc_log_save_partial(), 6,
                                msg_mfsc_log_save_cancel(), msg_mfsc_log_save_confirm());
        if (FMyMsgDlg->MsgResult != 2) return;
    }
    if (!SDLogSave) {
        SDLogSave = new QFileDialog(this, tr("Сохранить журнал"), QString(), tr("Текстовые файлы (*.txt)"));
        SDLogSave->setObjectName(QStringLiteral("SDLogSave"));
        SDLogSave->setAcceptMode(QFileDialog::AcceptSave);
        SDLogSave->setFileMode(QFileDialog::AnyFile);
        SDLogSave->setOptions(QFileDialog::DontUseNativeDialog);
    }
    if (SDLogSave->exec() != QDialog::Accepted || SDLogSave->selectedFiles().isEmpty()) return;
    const QString path = SDLogSave->selectedFiles().constFirst();
    const SaveOutcome saved = SaveFileBytes(path, Journal::ExportText(MemoLines()));
    if (!saved.ok()) {
        Main.StatMsg(skError, msg_mfsc_log_save_err() + QStringLiteral(": ") + saved.Text);
        return;
    }
    Main.StatMsg(skSuccess, msg_mfsc_log_save_ok());
}

FLS_PAGE(JournalPage)
