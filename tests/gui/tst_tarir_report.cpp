// The printed volume table: the report printed to PDF and read back with pdftotext and
// pdfinfo (title, headers, rows and their columns and pages), and the preview dialog
// (its size, zoom, pages and the "Сохранить в PDF" action), offscreen.

#include "tarir_report.h"
#include "uresstr.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <algorithm>

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int pdfPages(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                       .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Row i (1-based) of a table of made-up rows: the volume text keeps leading zeros and
// a comma, which the report must print as typed.
Tarir::TableRow madeRow(int i)
{
    return {QStringLiteral("0%1,5").arg(i * 10), QString::number(1000 + i)};
}

Tarir::TableRows madeRows(int n)
{
    Tarir::TableRows rows;
    for (int i = 1; i <= n; ++i)
        rows.append(madeRow(i));
    return rows;
}

// Every "number volume value" triple printed, in reading order, per page.
struct TPrinted {
    QStringList Pages;                // the text of each page
    QVector<QVector<int>> PageNumbers;  // the line numbers printed on each page
    QVector<QVector<int>> LineNumbers;  // the line numbers on each text line (all pages)
    bool ValuesMatch = true;           // each number came with its row's volume and value
};

TPrinted readPrinted(const QString &text, const Tarir::TableRows &rows)
{
    TPrinted r;
    r.Pages = text.split(QLatin1Char('\f'));
    if (!r.Pages.isEmpty() && r.Pages.last().trimmed().isEmpty())
        r.Pages.removeLast();
    static const QRegularExpression triple(QStringLiteral("(\\d+)\\s+(\\S+)\\s+(\\S+)"));
    for (const QString &page : r.Pages) {
        QVector<int> onPage;
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            QVector<int> onLine;
            for (auto it = triple.globalMatch(line); it.hasNext();) {
                const auto m = it.next();
                const int n = m.captured(1).toInt();
                if (n < 1 || n > rows.size() || m.captured(2) != rows[n - 1].Volume ||
                    m.captured(3) != rows[n - 1].Value) {
                    r.ValuesMatch = false;
                    continue;
                }
                onLine.append(n);
            }
            if (!onLine.isEmpty())
                r.LineNumbers.append(onLine);
            onPage += onLine;
        }
        r.PageNumbers.append(onPage);
    }
    return r;
}

} // namespace

class TestTarirReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pdfHoldsEveryRow_data();
    void pdfHoldsEveryRow();
    void longTableFillsColumnsThenPages();
    void emptyTable();

    void previewDialog();
    void savePdfFileName_data();
    void savePdfFileName();
    void nameWithoutSuffixAsksBeforeOverwriting();

private:
    QTemporaryDir dir_;
    std::function<QString(QWidget *)> chooser_;  // the program's own, kept before tests replace it
};

void TestTarirReport::initTestCase()
{
    chooser_ = TTarirReportDialog::ChoosePdfFile;
    QVERIFY(dir_.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext and pdfinfo (poppler-utils) are needed");
}

void TestTarirReport::cleanup()
{
    TTarirReportDialog::ChoosePdfFile = nullptr;
    TTarirReportDialog::ShowSaveResult = nullptr;
}

// A table of n rows printed to PDF: every row once, with its number, volume and value,
// in order, and as many pages as TarirReportPageCount says (40 rows a column on the
// first page, below the title, 42 on the later ones).
void TestTarirReport::pdfHoldsEveryRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("one row") << 1 << 1;
    QTest::newRow("first column full") << 40 << 1;
    QTest::newRow("first page full") << 80 << 1;
    QTest::newRow("one more row") << 81 << 2;
    QTest::newRow("second page full") << 164 << 2;
    QTest::newRow("third page") << 165 << 3;
}

void TestTarirReport::pdfHoldsEveryRow()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QCOMPARE(TarirReportPageCount(rows), pages);

    const Tarir::TableRows table = madeRows(rows);
    const QString pdf = dir_.filePath(QStringLiteral("rows%1.pdf").arg(rows));
    QString error;
    QVERIFY2(SaveTarirReportPdf(pdf, table, &error), qPrintable(error));
    QCOMPARE(pdfPages(pdf), pages);

    const TPrinted printed = readPrinted(pdfText(pdf), table);
    QVERIFY(printed.ValuesMatch);
    QVector<int> all;
    for (const auto &page : printed.PageNumbers)
        all += page;
    std::sort(all.begin(), all.end());
    QVector<int> expected;
    for (int i = 1; i <= rows; ++i)
        expected.append(i);
    QCOMPARE(all, expected);
}

// 128 rows (the most a sensor holds): the first page's second column goes on from the
// first (the text line of row 1 also holds row 41), the rest on page 2, each column
// under its own header, the title on page 1 only.
void TestTarirReport::longTableFillsColumnsThenPages()
{
    const Tarir::TableRows table = madeRows(Tarir::kMaxRows);
    const QString pdf = dir_.filePath(QStringLiteral("long.pdf"));
    QVERIFY(SaveTarirReportPdf(pdf, table));
    QCOMPARE(pdfPages(pdf), TarirReportPageCount(table.size()));
    QCOMPARE(pdfPages(pdf), 2);

    const TPrinted printed = readPrinted(pdfText(pdf), table);
    QVERIFY(printed.ValuesMatch);
    QCOMPARE(printed.Pages.size(), 2);
    QCOMPARE(printed.LineNumbers.first(), (QVector<int>{1, 41}));
    QCOMPARE(printed.LineNumbers.at(39), (QVector<int>{40, 80}));
    // Page 2: rows 81..122 in the first column beside 123..128, then the first column alone.
    QCOMPARE(printed.LineNumbers.at(40), (QVector<int>{81, 123}));
    QCOMPARE(printed.LineNumbers.at(45), (QVector<int>{86, 128}));
    QCOMPARE(printed.LineNumbers.at(46), (QVector<int>{87}));
    QCOMPARE(printed.LineNumbers.last(), (QVector<int>{122}));

    const QString title = msg_mfsc_tar_table();
    QCOMPARE(printed.Pages[0].count(title), 1);
    QCOMPARE(printed.Pages[1].count(title), 0);
    for (const QString &page : printed.Pages) {
        QCOMPARE(page.count(msg_tar_value()), 2);
        QCOMPARE(page.count(msg_tar_sensor()), 2);
    }
    // The title comes before the first header.
    QVERIFY(printed.Pages[0].indexOf(title) < printed.Pages[0].indexOf(msg_tar_value()));
}

void TestTarirReport::emptyTable()
{
    QCOMPARE(TarirReportPageCount(0), 1);
    const QString pdf = dir_.filePath(QStringLiteral("empty.pdf"));
    QVERIFY(SaveTarirReportPdf(pdf, {}));
    QCOMPARE(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    QCOMPARE(text.count(msg_mfsc_tar_table()), 1);
    QCOMPARE(text.count(msg_tar_value()), 1);
    QCOMPARE(text.count(msg_tar_sensor()), 1);
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(text));
}

// ShowTarirReport: the modal preview at 1200 x 800, titled, at page width once shown,
// showing the report's pages; its "Сохранить в PDF" writes the same report.
void TestTarirReport::previewDialog()
{
    const Tarir::TableRows table = madeRows(100);
    const QString pdf = dir_.filePath(QStringLiteral("preview.pdf"));
    TTarirReportDialog::ChoosePdfFile = [&](QWidget *) { return pdf; };
    QStringList results;
    TTarirReportDialog::ShowSaveResult = [&](QWidget *, bool saved, const QString &text) {
        results << (saved ? QStringLiteral("saved: ") : QStringLiteral("failed: ")) + text;
    };

    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TTarirReportDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        auto closeAfter = qScopeGuard([dlg] { dlg->reject(); });
        QCOMPARE(dlg->objectName(), QStringLiteral("FTarirReport"));
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->size(), QSize(1200, 800));
        QCOMPARE(dlg->windowTitle(), msg_tarprint_preview());
        QPrintPreviewWidget *preview = dlg->Preview();
        QVERIFY(preview);
        QCOMPARE(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
        QCOMPARE(preview->pageCount(), TarirReportPageCount(table.size()));
        // It opens at the top of the first page, not at the page's middle.
        auto *view = preview->findChild<QAbstractScrollArea *>();
        QVERIFY(view && view->verticalScrollBar()->maximum() > 0);
        QTRY_COMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->minimum());

        QAction *save = dlg->findChild<QAction *>(QStringLiteral("ActSavePdf"));
        QVERIFY(save);
        QCOMPARE(save->text(), msg_tarprint_save_pdf());
        QToolBar *bar = dlg->findChild<QToolBar *>();
        QVERIFY(bar && bar->actions().contains(save));
        save->trigger();
        checked = true;
    });
    ShowTarirReport(nullptr, table);
    QVERIFY(checked);
    QCOMPARE(results, QStringList{QStringLiteral("saved: ") + msg_tarprint_pdf_saved().arg(pdf)});
    QCOMPARE(pdfPages(pdf), 2);
    QVERIFY(readPrinted(pdfText(pdf), table).ValuesMatch);
}

// The name the chooser gives: ".pdf" is added to a name without an extension, a
// cancelled chooser writes nothing, a file that cannot be made is reported.
void TestTarirReport::savePdfFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");  // empty: nothing written
    QTest::addColumn<QString>("result");   // "saved", "failed" or empty: no message
    QTest::newRow("no extension") << "report" << "report.pdf" << "saved";
    QTest::newRow("with extension") << "table.pdf" << "table.pdf" << "saved";
    QTest::newRow("other extension kept") << "table.v2" << "table.v2" << "saved";
    QTest::newRow("cancelled") << "" << "" << "";
    QTest::newRow("missing folder") << "no/such/folder/report.pdf" << "" << "failed";
}

void TestTarirReport::savePdfFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, result);
    QTemporaryDir dir;
    const QString path = chosen.isEmpty() ? QString() : dir.filePath(chosen);
    TTarirReportDialog::ChoosePdfFile = [&](QWidget *) { return path; };
    QString got, text;
    TTarirReportDialog::ShowSaveResult = [&](QWidget *, bool saved, const QString &t) {
        got = saved ? QStringLiteral("saved") : QStringLiteral("failed");
        text = t;
    };

    TTarirReportDialog dlg(nullptr, madeRows(3));
    dlg.ActSavePdf->trigger();
    QCOMPARE(got, result);
    if (!result.isEmpty())
        QVERIFY2(text.contains(written.isEmpty() ? path : dir.filePath(written)), qPrintable(text));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty())
        QCOMPARE(pdfPages(dir.filePath(written)), 1);
}

QTEST_MAIN(TestTarirReport)
// "report" typed where "report.pdf" is: the file dialog asks before the old file is
// overwritten (the suffix goes on before its check), and a "no" keeps the old file.
void TestTarirReport::nameWithoutSuffixAsksBeforeOverwriting()
{
    QVERIFY(chooser_);
    const QString existing = dir_.filePath(QStringLiteral("report.pdf"));
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString asked;
    bool typed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            asked = box->text();
            box->button(QMessageBox::No)->click();
        } else if (auto *fd = qobject_cast<QFileDialog *>(w)) {
            if (typed) {
                fd->reject();
                return;
            }
            typed = true;
            fd->setDirectory(dir_.path());
            fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("report"));
            // Queued: the overwrite question runs a loop of its own, which this timer's
            // slot must not hold.
            QMetaObject::invokeMethod(fd, [fd] { static_cast<QDialog *>(fd)->accept(); }, Qt::QueuedConnection);
        }
    });
    timer.start(50);
    const QString chosen = chooser_(nullptr);
    QVERIFY2(asked.contains(QStringLiteral("report.pdf")), qPrintable(asked));
    QCOMPARE(chosen, QString());
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

#include "tst_tarir_report.moc"
