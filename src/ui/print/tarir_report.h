#pragma once
// The printed volume (tarir) table: the report the Tarir page's "Распечатать" button
// previews, prints or saves as a PDF. The report is painted straight onto a QPrinter,
// so the preview, the paper and the PDF are the same pages.
//
// Layout, in pixels of a 96-dpi page (scaled to the printer's resolution): A4 portrait,
// margins left 108, top 36, right 36, bottom 36; the title "Тарировочная таблица"
// (Arial 14, centred) in a band 64 high across the top of the first page only; below
// it two columns with a gap of 18, filled one after the other (the first column top to
// bottom, then the second, then the next page). Each column is a table 257 wide,
// centred in its column: a grey header (an empty cell 51, "Объём, л" 110 and
// "Знач. ДУТ" 96, bold) in a band 25 high, then one row 24 high per table row: the
// running line number, the volume and the value as typed; framed cells, Arial 10,
// centred. The first page holds 40 rows a column, the later pages 42. An empty table
// prints the title and the header on one page.

#include "tarir_table.h"

#include <QPrintPreviewDialog>
#include <QString>

#include <functional>

class QAction;
class QPrinter;
class QPrintPreviewWidget;

// The report's own texts, in the current language by default.
struct TReportTexts {
    QString Title, Volume, Value;
};
TReportTexts DefaultReportTexts();

// Sets the printer to the report's page: A4 portrait with the report's margins.
void SetupTarirReportPage(QPrinter *printer);

// Paints every page of the report on `printer` (in whatever page it is set to; the
// report's own page is SetupTarirReportPage's). Does nothing if the printer cannot be
// painted on.
void PaintTarirReport(QPrinter *printer, const Tarir::TableRows &rows, const TReportTexts &texts);

// How many pages a table of `rows` rows takes on the report's page (at least one).
int TarirReportPageCount(int rows);

// Writes the report as a PDF (A4) to `path`. On failure returns false and, if `error`
// is given, puts there why (the system's reason).
bool SaveTarirReportPdf(const QString &path, const Tarir::TableRows &rows, QString *error = nullptr);

// "Сохранить в PDF" on a preview's tool bar (object name "ActSavePdf"), beside the
// preview's own print action; the caller connects it.
void AddSavePdfAction(QPrintPreviewDialog *dialog, QAction *act);
// What "Сохранить в PDF" of a preview does: the file chosen (".pdf" added to a name
// without a suffix), saved by `save`, and the outcome told by `show`.
void SavePreviewPdf(QWidget *dialog, const std::function<QString(QWidget *)> &choose,
                    const std::function<void(QWidget *, bool, const QString &)> &show,
                    const std::function<bool(const QString &, QString *)> &save);

// The preview: 1200 x 800, titled "Предварительный просмотр", opening at page width,
// with the preview's own zoom, page and print actions and "Сохранить в PDF".
class TTarirReportDialog : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    TTarirReportDialog(QWidget *parent, const Tarir::TableRows &rows);

    // The file chooser of "Сохранить в PDF": the path, or an empty text when the user
    // cancelled. The default is the save dialog with the filter "Документ PDF (*.pdf)";
    // the tests put their own.
    static std::function<QString(QWidget *parent)> ChoosePdfFile;
    // Tells the user how the save went (`saved`: the PDF was written). The default is a
    // message box; the tests put their own.
    static std::function<void(QWidget *parent, bool saved, const QString &text)> ShowSaveResult;

    // "Сохранить в PDF" on the preview's tool bar (object name "ActSavePdf").
    QAction *const ActSavePdf;
    QPrintPreviewWidget *Preview() const;

public slots:
    void SavePdfClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Tarir::TableRows rows_;
    bool fitted_ = false;
};

// Shows the preview of `rows` modally (object name "FTarirReport").
void ShowTarirReport(QWidget *parent, const Tarir::TableRows &rows);
