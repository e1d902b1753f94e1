#pragma once
// The Journal page: the sensor's own journal of settings changes. Entering the page
// refreshes the three counters; "Загрузить журнал" reads the counters and the records
// (the ring-wrap rule of journal_report.h) into a fixed-pitch report in the memo, with
// the progress bar; "Экспорт в файл" saves the memo as UTF-8 text with CR LF line ends.
// A load that stops at a record ends the memo with a line saying how many were read,
// keeps the error on the status line, and saving that memo asks first. The counters
// and records last read are kept: a language switch writes the memo again from them,
// without asking the sensor.

#include "main/pages/page.h"

#include "journal_report.h"

#include <optional>

class GroupPanel;
class QFileDialog;
class QPlainTextEdit;
class TMyBCP;

class JournalPage : public NotebookPage {
    Q_OBJECT

public:
    explicit JournalPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnLogClick(); }
    // The buttons, the save dialog, and the memo in the current language from the
    // counters and records last read (a load in progress writes it once it ends).
    void Retext() override;

    // The memo's lines, as the export writes them.
    QStringList MemoLines() const;

    QPlainTextEdit *MemoLog;
    TMyBCP *MBtnLogLoad;
    TMyBCP *MBtnLogSave;
    // The save dialog, built on first use; tests answer it while it is shown.
    QFileDialog *SDLogSave = nullptr;

public slots:
    void MBtnLogClick();
    void MBtnLogLoadClick();
    void MBtnLogSaveClick();

private:
    void SetMemoLines(const QStringList &lines);
    void AppendMemoLine(const QString &line);
    // The memo from counters_ and loaded_: the header, the record lines, and the line
    // of a load that stopped before its last record.
    void ShowJournal();
    bool Stopped() const { return loaded_ && loaded_->Stopped(); }
    bool loading_ = false;        // a journal load writes the memo
    bool retextAfterLoad_ = false;  // the language changed while a load wrote the memo
    void SensorChanged() override;
    std::optional<Journal::JournalCounters> counters_;  // read last, on entry or by a load
    std::optional<Journal::LoadedJournal> loaded_;      // the records of the last load
};
