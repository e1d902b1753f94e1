// The table tools of the Tarir page, as a user works them: the preview of smoothing,
// resampling and joining with a file, its "Применить" and the undo; the export for
// tracking platforms into a file; and a table from the tank's shape taken into the
// grid and written to the simulated sensor.
#include "gui_rig.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "tarir_table.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/tarir_grid.h"
#include "dialogs/table_export_dialog.h"
#include "dialogs/table_tool_dialog.h"
#include "dialogs/tank_shape_dialog.h"
#include "main/UMain.h"
#include "main/pages/tarir_page.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QStackedWidget>
#include <QTimer>

#include <functional>

namespace {

TarirPage *page() { return static_cast<TarirPage *>(FMain->Page(pgTarir)); }
QString status() { return FMain->LbStatusBar->text(); }

// Runs `act` once on the first visible modal dialog of type T, as a user at it would.
template <class T>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(T *)> act)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, act] {
            auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            timer_.stop();
            shown = true;
            act(d);
            // A dialog the answer left open (a button that was off) would hang the test.
            if (d->isVisible()) QTimer::singleShot(0, d, &QDialog::reject);
        });
        timer_.start(20);
    }
    bool shown = false;

private:
    QTimer timer_;
};

// A file dialog answered with a name typed into it.
void answerFile(QFileDialog *d, const QString &path)
{
    d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
    static_cast<QDialog *>(d)->accept();
}

Tarir::TableRows rowsOf(const QList<QPair<int, int>> &pairs)
{
    Tarir::TableRows rows;
    for (const auto &[v, x] : pairs) rows.push_back({QString::number(v), QString::number(x)});
    return rows;
}

} // namespace

class TestTableToolsPage : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(DUT, nullptr); }
    void cleanup() { QVERIFY(!FMain); }

    // Smoothing a table with a row that falls: the preview marks the changed rows
    // before anything is applied, "Применить" leaves a rising table in the grid, and
    // the undo brings the grid back; a cell typed after a tool ends its undo.
    void smoothPreviewApplyUndo()
    {
        GuiRig rig;
        rig.createForms();
        TarirPage *p = page();
        const Tarir::TableRows noisy = rowsOf({{0, 30}, {50, 400}, {104, 800}, {98, 1200}, {210, 1600}, {260, 2000},
                                               {305, 2400}, {362, 2800}, {410, 3200}, {455, 3600}});
        p->STGTarTbl->SetRows(noisy);
        QVERIFY(!Tarir::CheckRows(noisy, nullptr).ok());
        QVERIFY(!p->ActTableUndo->isEnabled());

        // The tools are a menu of the button under the grid.
        click(p->MBtnTarirTools);
        QTRY_VERIFY(p->PopMenuTarTools->isVisible());
        p->PopMenuTarTools->close();

        int changed = -1;
        bool applyOn = false;
        {
            ModalAnswer<TableToolDialog> answer([&](TableToolDialog *d) {
                applyOn = d->MBtnApply->isEnabled();
                changed = 0;
                for (int r = 0; r < d->STGDiff->rowCount(); ++r)
                    if (d->STGDiff->item(r, 3)->text() != QLatin1String("0")) ++changed;
                click(d->MBtnApply);
            });
            p->ActTableSmooth->trigger();
            QVERIFY(answer.shown);
        }
        QVERIFY(applyOn);
        QVERIFY(changed > 0);
        const Tarir::TableRows smooth = p->STGTarTbl->Rows();
        QCOMPARE(smooth.size(), noisy.size());
        QVERIFY2(Tarir::CheckRows(smooth, nullptr).ok(), qPrintable(Tarir::CheckText(Tarir::CheckRows(smooth, nullptr))));
        QVERIFY(status().startsWith(QStringLiteral("Сглаживание: таблица на экране заменена")));
        QCOMPARE(p->ActTableUndo->text(), QStringLiteral("Отменить: Сглаживание"));

        p->ActTableUndo->trigger();
        QCOMPARE(p->STGTarTbl->Rows(), noisy);
        QVERIFY(!p->ActTableUndo->isEnabled());

        // Applied again, then a cell typed: that table is the user's, no undo.
        {
            ModalAnswer<TableToolDialog> answer([](TableToolDialog *d) { click(d->MBtnApply); });
            p->ActTableSmooth->trigger();
            QVERIFY(answer.shown);
        }
        QVERIFY(p->ActTableUndo->isEnabled());
        p->STGTarTbl->SetCell(2, 1, QStringLiteral("51"));
        QVERIFY(!p->ActTableUndo->isEnabled());
    }

    // Resampling within a bound, and a bound it cannot keep: then nothing can be
    // applied and the summary names the error reached. Joining with a second run from
    // a file: the preview says the overlap's mismatch; Cancel leaves the grid.
    void resampleAndMerge()
    {
        GuiRig rig;
        rig.createForms();
        TarirPage *p = page();
        QList<QPair<int, int>> curve;
        for (int i = 0; i < 40; ++i) curve.append({i * i / 4 + i, 30 + 100 * i});  // litres rise faster and faster
        const Tarir::TableRows forty = rowsOf(curve);
        p->STGTarTbl->SetRows(forty);

        QString tight, loose;
        bool tightApply = true;
        {
            ModalAnswer<TableToolDialog> answer([&](TableToolDialog *d) {
                d->BCTBRows->setValue(3);
                click(d->ChBoxMaxError);
                d->EdMaxError->setValue(0.5);
                tight = d->LbSummary->text();
                tightApply = d->MBtnApply->isEnabled();
                d->EdMaxError->setValue(2.0);
                d->BCTBRows->setValue(20);
                loose = d->LbSummary->text();
                click(d->MBtnApply);
            });
            p->ActTableResample->trigger();
            QVERIFY(answer.shown);
        }
        QVERIFY2(!tightApply, qPrintable(tight));
        QVERIFY2(tight.contains(QStringLiteral("0,5")) || tight.contains(QStringLiteral("0.5")), qPrintable(tight));
        QVERIFY2(loose.startsWith(QStringLiteral("Оставлено строк: ")), qPrintable(loose));
        const Tarir::TableRows fewer = p->STGTarTbl->Rows();
        QVERIFY(fewer.size() <= 20 && fewer.size() > 2);
        QCOMPARE(fewer.first(), forty.first());
        QCOMPARE(fewer.last(), forty.last());
        QCOMPARE(p->ActTableUndo->text(), QStringLiteral("Отменить: Прореживание"));

        // The upper half of the same run, 3 l more: the overlap says 3 l.
        p->STGTarTbl->SetRows(forty.mid(0, 25));
        Tarir::TableRows upper;
        for (const Tarir::TableRow &r : forty.mid(20)) upper.push_back({QString::number(r.Volume.toInt() + 3), r.Value});
        const QString path = QDir(rig.dir()).filePath(QStringLiteral("upper.csv"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Tarir::WriteCsv(upper));
        }
        QString summary;
        {
            ModalAnswer<QFileDialog> file([&](QFileDialog *d) { answerFile(d, path); });
            ModalAnswer<TableToolDialog> answer([&](TableToolDialog *d) {
                summary = d->LbSummary->text();
                click(d->MBtnCancel);
            });
            p->ActTableMerge->trigger();
            QVERIFY(file.shown);
            QVERIFY(answer.shown);
        }
        QVERIFY2(summary.contains(QStringLiteral("upper.csv")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("наибольшее 3 л")), qPrintable(summary));
        QCOMPARE(p->STGTarTbl->Rows(), forty.mid(0, 25));
    }

    // The export for tracking platforms: the segments previewed with the table's
    // checksum and written to the file chosen.
    void platformExport()
    {
        GuiRig rig;
        rig.createForms();
        TarirPage *p = page();
        const Tarir::TableRows rows = rowsOf({{0, 30}, {60, 436}, {120, 843}, {300, 2062}});
        p->STGTarTbl->SetRows(rows);
        const QString path = QDir(rig.dir()).filePath(QStringLiteral("segments.txt"));
        QString preview;
        {
            ModalAnswer<QFileDialog> file([&](QFileDialog *d) { answerFile(d, path); });
            ModalAnswer<TableExportDialog> answer([&](TableExportDialog *d) {
                d->CBFormat->setCurrentIndex(3);
                d->EdSerial->setText(QStringLiteral("4301"));
                preview = d->MemoPreview->toPlainText();
                click(d->MBtnSave);
            });
            p->ActTablePlatformExport->trigger();
            QVERIFY(answer.shown);
            QVERIFY(file.shown);
        }
        QVERIFY2(preview.contains(Tarir::ChecksumText(Tarir::TableChecksum(rows))), qPrintable(preview));
        QVERIFY(preview.contains(QStringLiteral("4301")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), preview);
        QCOMPARE(status(), QStringLiteral("Таблица для системы мониторинга сохранена: ") + path);
    }

    // A horizontal cylinder's table taken into the grid, written to the sensor and
    // read back whole.
    void shapeTableToTheSensor()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        QVERIFY(rig.connectLine(kLineSensor1));
        click(FMain->PageButton(pgTarir));
        QVERIFY(QTest::qWaitFor([] { return FMain->NB1->currentIndex() == pgTarir && PollEnabled && !PortBusy; }, 10000));
        TarirPage *p = page();
        Tarir::TableRows previewed;
        {
            ModalAnswer<TankShapeDialog> answer([&](TankShapeDialog *d) {
                d->CbShape->setCurrentIndex(0);
                d->SpDiameter->setValue(800);
                d->SpLength->setValue(1500);
                d->SpWall->setValue(0);
                d->SpSensorLength->setValue(0);
                d->SpSensorOffset->setValue(0);
                d->SpTilt->setValue(0);
                d->SpRows->setValue(21);
                previewed = d->Rows();
                click(d->MBtnApply);
            });
            p->ActTableShape->trigger();
            QVERIFY(answer.shown);
        }
        QCOMPARE(previewed.size(), 21);
        QCOMPARE(p->STGTarTbl->Rows(), previewed);
        // Half the height holds half the volume: pi * 400^2 * 1500 mm3 = 754 l.
        QCOMPARE(previewed[10].Volume, QStringLiteral("377"));
        QCOMPARE(previewed.last().Volume, QStringLiteral("754"));

        click(p->MBtnTarTblWrite);
        QCOMPARE(status(), QStringLiteral("Запись тарировочной таблицы - OK!"));
        const QJsonObject tarir = rig.sim.sensorField(1, "tarir").toObject();
        QCOMPARE(tarir["count"].toInt(), previewed.size());
        const QJsonArray lines = tarir["lines"].toArray();
        QVERIFY(lines.size() >= previewed.size());
        for (int i = 0; i < previewed.size(); ++i)
            QCOMPARE(lines[i].toArray(), (QJsonArray{previewed[i].Volume.toInt(), previewed[i].Value.toInt()}));
        p->STGTarTbl->SetRows({{"0", "30"}});
        click(p->MBtnGetTarTbl);
        QCOMPARE(status(), QStringLiteral("Загрузка тарировочной таблицы - OK!"));
        QCOMPARE(p->STGTarTbl->Rows(), previewed);
    }
};

QTEST_MAIN(TestTableToolsPage)
#include "tst_table_tools_page.moc"
