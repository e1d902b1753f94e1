#pragma once
// The Journal page: the sensor's own journal of settings changes. Entering the page
// refreshes the three counters; "Загрузить журнал" reads the counters and the records
// (the ring-wrap rule of journal_report.h) into a fixed-pitch report in the memo, with
// the progress bar; "Экспорт в файл" saves the memo as UTF-8 text with CR LF line ends.
// A load that stops at a record ends the memo with a line saying how many were read,
// keeps the error on the status line, and saving that memo asks first.

#include "main/pages/page.h"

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
    // The buttons, the save dialog, and the memo back to its empty header.
    void Retext() override;
    // The counters of the header come from the sensor: besides the title, the page is
    // entered again (deferred while a serial call waits, as any entry).
    void languageSwitched() override
    {
        NotebookPage::languageSwitched();
        Enter();
    }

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
    bool loading_ = false;  // a journal load writes the memo
    bool stopped_ = false;  // the memo holds a load that stopped before its last record
};
