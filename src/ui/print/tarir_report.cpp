// The printed volume (tarir) table and its preview (see tarir_report.h). Everything
// is placed in pixels of a 96-dpi page and scaled to the printer's resolution when it
// is painted; the page's paintable area is taken in points from the printer's page
// layout, so the rows a column holds do not depend on the resolution.

#include "tarir_report.h"

#include "uresstr.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPxPerPt = 96.0 / 72.0;

// The page: margins (left, top, right, bottom) and the gap between the two columns.
constexpr double kMarginLeft = 108, kMarginTop = 36, kMarginRight = 36, kMarginBottom = 36;
constexpr int kColumns = 2;
constexpr double kColumnGap = 18;

// The title band of the first page and the title's place in it.
constexpr double kTitleBand = 64;
constexpr double kTitleTop = 8, kTitleHeight = 26;
constexpr double kTitlePt = 14;

// A column's table: the header band (its cells 24 high at its bottom, so the header's
// lower line is the first row's upper line), the rows, the cell widths.
constexpr double kHeaderBand = 25, kHeaderCell = 24;
constexpr double kRowHeight = 24;
constexpr double kCellWidth[3] = {51, 110, 96};
constexpr double kTableWidth = kCellWidth[0] + kCellWidth[1] + kCellWidth[2];
constexpr double kCellPt = 10;
const QColor kHeaderFill(216, 216, 216);

// The report on a page whose paintable area is `area` (96-dpi pixels).
struct TLayout {
    QSizeF Area;
    double ColumnWidth = 0;
    int FirstPageRows = 1;  // rows one column holds on the first page (below the title)
    int PageRows = 1;       // ... on the later pages

    explicit TLayout(const QSizeF &area) : Area(area)
    {
        ColumnWidth = (area.width() - kColumnGap * (kColumns - 1)) / kColumns;
        // A row that fits to within a hair's breadth still counts.
        auto fits = [](double height) {
            return std::max(1, int(std::floor((height - kHeaderBand) / kRowHeight + 1e-6)));
        };
        FirstPageRows = fits(area.height() - kTitleBand);
        PageRows = fits(area.height());
    }

    int RowsOnPage(int page) const { return kColumns * (page == 0 ? FirstPageRows : PageRows); }

    int PageCount(int rows) const
    {
        const int later = rows - RowsOnPage(0);
        if (later <= 0)
            return 1;
        return 1 + (later + RowsOnPage(1) - 1) / RowsOnPage(1);
    }
};

QPageLayout ReportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom) / kPxPerPt,
                       QPageLayout::Point);
}

QSizeF AreaOf(const QPageLayout &layout)
{
    return layout.paintRect(QPageLayout::Point).size() * kPxPerPt;
}

// Paints 96-dpi rectangles on a device of another resolution.
class TCellPainter
{
public:
    TCellPainter(QPainter &p, double scale) : p_(p), k_(scale)
    {
        QPen pen(Qt::black, k_);
        pen.setJoinStyle(Qt::MiterJoin);
        pen_ = pen;
        cellFont_ = QFont(QStringLiteral("Arial"));
        cellFont_.setPointSizeF(kCellPt);
        boldFont_ = cellFont_;
        boldFont_.setBold(true);
    }

    QRectF Map(double x, double y, double w, double h) const { return QRectF(x * k_, y * k_, w * k_, h * k_); }

    void Title(double width, const QString &text)
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(kTitlePt);
        p_.setFont(f);
        p_.setPen(Qt::black);
        p_.drawText(Map(0, kTitleTop, width, kTitleHeight), Qt::AlignCenter | Qt::TextSingleLine, text);
    }

    // One line of three framed cells starting at (x, y).
    void Line(double x, double y, double height, const QString (&texts)[3], bool header)
    {
        p_.setFont(header ? boldFont_ : cellFont_);
        for (int c = 0; c < 3; ++c) {
            const QRectF r = Map(x, y, kCellWidth[c], height);
            if (header)
                p_.fillRect(r, kHeaderFill);
            p_.setPen(pen_);
            p_.setBrush(Qt::NoBrush);
            p_.drawRect(r);
            p_.setPen(Qt::black);
            p_.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texts[c]);
            x += kCellWidth[c];
        }
    }

private:
    QPainter &p_;
    double k_;
    QPen pen_;
    QFont cellFont_, boldFont_;
};

bool PaintReport(QPrinter *printer, const Tarir::TableRows &rows, const TReportTexts &texts)
{
    if (!printer)
        return false;
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // Smooth lines in the preview, where a frame line is about one screen pixel.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TLayout layout(AreaOf(printer->pageLayout()));
    TCellPainter cells(painter, printer->resolution() / 96.0);
    const QString header[3] = {QString(), texts.Volume, texts.Value};

    const int n = rows.size();
    int next = 0;  // the first row not yet printed
    for (int page = 0;; ++page) {
        if (page > 0)
            printer->newPage();
        double top = 0;
        if (page == 0) {
            cells.Title(layout.Area.width(), texts.Title);
            top = kTitleBand;
        }
        const int perColumn = page == 0 ? layout.FirstPageRows : layout.PageRows;
        for (int col = 0; col < kColumns; ++col) {
            const int count = std::min(perColumn, n - next);
            // The first column of the first page is headed even when the table is empty.
            if (count <= 0 && !(page == 0 && col == 0))
                break;
            const double x = col * (layout.ColumnWidth + kColumnGap) + (layout.ColumnWidth - kTableWidth) / 2;
            double y = top;
            cells.Line(x, y + kHeaderBand - kHeaderCell, kHeaderCell, header, true);
            y += kHeaderBand;
            for (int i = 0; i < count; ++i, y += kRowHeight) {
                const Tarir::TableRow &row = rows[next + i];
                const QString line[3] = {QString::number(next + i + 1), row.Volume, row.Value};
                cells.Line(x, y, kRowHeight, line, false);
            }
            next += std::max(count, 0);
        }
        if (next >= n)
            break;
    }
    return painter.end();
}

} // namespace

TReportTexts DefaultReportTexts()
{
    return {msg_mfsc_tar_table(), msg_tar_value(), msg_tar_sensor()};
}

void SetupTarirReportPage(QPrinter *printer)
{
    printer->setFullPage(false);
    printer->setPageLayout(ReportPageLayout());
}

void PaintTarirReport(QPrinter *printer, const Tarir::TableRows &rows, const TReportTexts &texts)
{
    PaintReport(printer, rows, texts);
}

int TarirReportPageCount(int rows)
{
    return TLayout(AreaOf(ReportPageLayout())).PageCount(rows);
}

bool SaveTarirReportPdf(const QString &path, const Tarir::TableRows &rows, QString *error)
{
    // The PDF writer does not say why a file cannot be made: try it first.
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    const TReportTexts texts = DefaultReportTexts();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(texts.Title);
    SetupTarirReportPage(&printer);
    if (!PaintReport(&printer, rows, texts) || QFileInfo(path).size() == 0) {
        QFile file(path);
        if (error)
            *error = file.errorString();
        file.remove();  // no empty file left behind
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the preview

std::function<QString(QWidget *)> TTarirReportDialog::ChoosePdfFile = [](QWidget *parent) {
    // The suffix goes on before the dialog asks about an existing file: "report"
    // typed where "report.pdf" is asks before anything is overwritten.
    QFileDialog dialog(parent, msg_tarprint_save_pdf(), QString(), msg_tarprint_pdf_filter());
    dialog.setObjectName(QStringLiteral("SDTarirReportPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
};

std::function<void(QWidget *, bool, const QString &)> TTarirReportDialog::ShowSaveResult =
    [](QWidget *parent, bool saved, const QString &text) {
        if (saved)
            QMessageBox::information(parent, msg_tarprint_save_pdf(), text);
        else
            QMessageBox::warning(parent, msg_tarprint_save_pdf(), text);
    };

void SavePreviewPdf(QWidget *dialog, const std::function<QString(QWidget *)> &choose,
                    const std::function<void(QWidget *, bool, const QString &)> &show,
                    const std::function<bool(const QString &, QString *)> &save)
{
    QString path = choose ? choose(dialog) : QString();
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString why;
    const bool saved = save(path, &why);
    const QString text = saved ? msg_tarprint_pdf_saved().arg(QDir::toNativeSeparators(path))
                               : msg_tarfile_write_err().arg(QDir::toNativeSeparators(path), why);
    if (show)
        show(dialog, saved, text);
}

void AddSavePdfAction(QPrintPreviewDialog *dialog, QAction *act)
{
    act->setObjectName(QStringLiteral("ActSavePdf"));
    act->setText(msg_tarprint_save_pdf());
    act->setToolTip(msg_tarprint_save_pdf());
    act->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogSaveButton));
    if (auto *bar = dialog->findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addAction(act);
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(act)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        dialog->addAction(act);
    }
}

TTarirReportDialog::TTarirReportDialog(QWidget *parent, const Tarir::TableRows &rows)
    : QPrintPreviewDialog(parent), ActSavePdf(new QAction(this)), rows_(rows)
{
    setObjectName(QStringLiteral("FTarirReport"));
    setWindowTitle(msg_tarprint_preview());

    const TReportTexts texts = DefaultReportTexts();
    SetupTarirReportPage(printer());
    printer()->setDocName(texts.Title);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this, texts](QPrinter *p) { PaintTarirReport(p, rows_, texts); });

    AddSavePdfAction(this, ActSavePdf);
    connect(ActSavePdf, &QAction::triggered, this, &TTarirReportDialog::SavePdfClick);

    resize(1200, 800);
}

QPrintPreviewWidget *TTarirReportDialog::Preview() const
{
    return findChild<QPrintPreviewWidget *>();
}

void TTarirReportDialog::showEvent(QShowEvent *e)
{
    QPrintPreviewDialog::showEvent(e);
    if (fitted_)
        return;
    fitted_ = true;
    // Through the dialog's own "fit width" action, so its tool bar shows the mode.
    for (QAction *a : findChildren<QAction *>()) {
        if (a->objectName() == QLatin1String("fitWidthAction")) {
            if (!a->isChecked())
                a->trigger();
            break;
        }
    }
    if (QPrintPreviewWidget *preview = Preview()) {
        if (preview->zoomMode() != QPrintPreviewWidget::FitToWidth)
            preview->fitToWidth();
        // Fitting centres the first page in the view: open at its top once the view
        // has its size.
        QTimer::singleShot(0, preview, [preview] {
            if (auto *view = preview->findChild<QAbstractScrollArea *>())
                view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
        });
    }
}

void TTarirReportDialog::SavePdfClick()
{
    SavePreviewPdf(this, ChoosePdfFile, ShowSaveResult,
                   [this](const QString &path, QString *why) { return SaveTarirReportPdf(path, rows_, why); });
}

void ShowTarirReport(QWidget *parent, const Tarir::TableRows &rows)
{
    TTarirReportDialog dialog(parent, rows);
    dialog.exec();
}
