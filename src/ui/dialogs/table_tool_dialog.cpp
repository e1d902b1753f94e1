// The preview of joining, smoothing or resampling the table (see table_tool_dialog.h).
#include "dialogs/table_tool_dialog.h"

#include "table_tools.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/style.h"
#include "controls/tarir_curve.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QLocale>

#include <cmath>

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;
// Row backgrounds in STGDiff for changed, added and removed rows; unchanged rows stay white.
// kBefore draws the curve of the grid before the tool.
const QColor kChanged{255, 236, 200};
const QColor kAdded{214, 240, 214};
const QColor kRemoved{255, 210, 210};
const QColor kBefore{230, 120, 20};

// A value within 1e-9 of an integer counts as whole, so the rounding noise of a calculation is not
// shown: 120.0000000001 gives "120", while 120.34 keeps one decimal, with the default locale's
// decimal mark.
QString litres(double v)
{
    // Whole litres are shown whole; a mean or a bound keeps one decimal.
    if (std::abs(v - std::round(v)) < 1e-9) return QString::number(qint64(std::llround(v)));
    return QLocale().toString(v, 'f', 1);
}

// Only a gain needs its sign added: 3 gives "+3", -3 brings its own minus and 0 stays bare.
QString signedLitres(double v)
{
    const QString s = litres(v);
    return v > 0 ? QStringLiteral("+") + s : s;
}

}  // namespace

// One layout serves every tool: all controls are created and those the tool does not use are
// hidden. Starting values are set before the signals are connected, so they start no calculation;
// the closing retranslateUi() runs recompute() once for the first preview.
TableToolDialog::TableToolDialog(QWidget *parent, Tool tool, const Tarir::TableRows &grid, const Tarir::TableRows &other,
                                 const QString &otherName)
    : BorderlessDialog(parent, 38),
      LbRows(FormKit::MakeLabel(QString(), "LbRows", this, 14)),
      BCTBRows(FormKit::MakeUpDown("BCTBRows", 2, Tarir::kMaxRows, Tarir::kMaxRows, this, 70)),
      LbWindow(FormKit::MakeLabel(QString(), "LbWindow", this, 14)),
      BCTBWindow(FormKit::MakeUpDown("BCTBWindow", 2, 20, 5, this, 70)),
      ChBoxMaxError(FormKit::MakeCheckBox(QString(), "ChBoxMaxError", this, 250)),
      EdMaxError(new QDoubleSpinBox(this)),
      LbSummary(FormKit::MakeLabel(QString(), "LbSummary", this, 14)),
      STGDiff(new QTableWidget(this)),
      ChartDiff(new TarirCurve(this)),
      MBtnCancel(FormKit::MakeButton(QString(), "MBtnCancel", this, 160, 32)),
      MBtnApply(FormKit::MakeButton(QString(), "MBtnApply", this, 160, 32)),
      tool_(tool),
      grid_(grid),
      other_(other),
      otherName_(otherName)
{
    setObjectName(QStringLiteral("FTableTool"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    EdMaxError->setObjectName(QStringLiteral("EdMaxError"));
    EdMaxError->setRange(0.1, 1000);
    EdMaxError->setDecimals(1);
    EdMaxError->setSingleStep(0.5);
    EdMaxError->setValue(1.0);
    EdMaxError->setFont(Style::font(14));
    EdMaxError->setFixedWidth(90);
    ChBoxMaxError->setCaptionFont(Style::font(14));

    // Resampling starts from half the rows, so that the first preview shows what it does.
    const int rows = TableTools::FromRows(grid_).size();
    // With 31 rows the count starts at 15; with 3 rows, 3 / 2 = 1 is raised to 2.
    if (tool_ == Tool::Resample) BCTBRows->setValue(qBound(2, rows / 2, Tarir::kMaxRows));

    LbSummary->setWordWrap(true);
    LbSummary->setMinimumHeight(44);
    LbSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    STGDiff->setObjectName(QStringLiteral("STGDiff"));
    STGDiff->setColumnCount(4);
    STGDiff->setFont(Style::font(14));
    STGDiff->horizontalHeader()->setFont(Style::font(13, true));
    STGDiff->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    STGDiff->verticalHeader()->hide();
    STGDiff->setEditTriggers(QAbstractItemView::NoEditTriggers);
    STGDiff->setSelectionMode(QAbstractItemView::NoSelection);
    STGDiff->setFixedWidth(420);
    ChartDiff->setObjectName(QStringLiteral("ChartDiff"));

    // Settings in one line under the title.
    auto *settings = new QHBoxLayout;
    settings->setSpacing(8);
    settings->addWidget(LbRows);
    settings->addWidget(BCTBRows);
    settings->addWidget(LbWindow);
    settings->addWidget(BCTBWindow);
    settings->addSpacing(16);
    settings->addWidget(ChBoxMaxError);
    settings->addWidget(EdMaxError);
    settings->addStretch(1);
    // Hidden widgets take no room in the layout, so the settings that remain close up to the left.
    const bool rowsShown = tool_ != Tool::Smooth;
    LbRows->setVisible(rowsShown);
    BCTBRows->setVisible(rowsShown);
    LbWindow->setVisible(tool_ == Tool::Smooth);
    BCTBWindow->setVisible(tool_ == Tool::Smooth);
    ChBoxMaxError->setVisible(tool_ == Tool::Resample);
    EdMaxError->setVisible(tool_ == Tool::Resample);

    auto *views = new QHBoxLayout;
    views->setSpacing(10);
    views->addWidget(STGDiff);
    views->addWidget(ChartDiff, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(MBtnCancel);
    buttons->addStretch(1);
    buttons->addWidget(MBtnApply);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, titleBarBottom() + 8, 14, FrameWidth + 10);
    v->setSpacing(8);
    v->addLayout(settings);
    v->addWidget(LbSummary);
    v->addLayout(views, 1);
    v->addLayout(buttons);

    connect(BCTBRows, qOverload<int>(&QSpinBox::valueChanged), this, &TableToolDialog::recompute);
    connect(BCTBWindow, qOverload<int>(&QSpinBox::valueChanged), this, &TableToolDialog::recompute);
    connect(EdMaxError, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TableToolDialog::recompute);
    // The limit reaches Resample() only while the box is ticked, so switching the box can change
    // the result though the field's value stays the same.
    connect(ChBoxMaxError, &TMyChBox::OnCh, this, [this](bool on) {
        EdMaxError->setEnabled(on);
        recompute();
    });
    EdMaxError->setEnabled(false);
    connect(MBtnCancel, &TMyBCP::clicked, this, &QDialog::reject);
    // The same rule that disables the button in recompute(), kept at the click: without resulting
    // rows the dialog is not accepted.
    connect(MBtnApply, &TMyBCP::clicked, this, [this] {
        if (!result_.isEmpty()) accept();
    });
    setTabOrder(BCTBRows, BCTBWindow);
    setTabOrder(BCTBWindow, EdMaxError);
    setTabOrder(EdMaxError, MBtnCancel);
    setTabOrder(MBtnCancel, MBtnApply);
    retranslateUi();
}

QString TableToolDialog::ToolName(Tool tool)
{
    switch (tool) {
    case Tool::Merge: return tr("Объединение таблиц");
    case Tool::Smooth: return tr("Сглаживание");
    case Tool::Resample: return tr("Прореживание");
    }
    return QString();
}

QString TableToolDialog::Summary() const { return summary_; }

void TableToolDialog::retranslateUi()
{
    switch (tool_) {
    case Tool::Merge: setTitle(tr("Объединить с таблицей из файла")); break;
    case Tool::Smooth: setTitle(tr("Сгладить таблицу")); break;
    case Tool::Resample: setTitle(tr("Проредить таблицу")); break;
    }
    LbRows->setText(tool_ == Tool::Merge ? tr("Строк не больше") : tr("Строк"));
    LbWindow->setText(tr("Строк в окне сглаживания"));
    ChBoxMaxError->setCaption(tr("Наибольшая ошибка не больше, л"));
    STGDiff->setHorizontalHeaderLabels({tr("Знач. ДУТ"), tr("Было, л"), tr("Стало, л"), tr("Изменение, л")});
    MBtnCancel->setCaption(tr("Отменить"));
    MBtnApply->setCaption(tr("Применить"));
    // The summary and the core's texts in the new language.
    recompute();
}

// Rebuilds the whole preview from grid_ and the current settings, not from the previous result, so
// changes do not add up: moving the window from 5 to 7 smooths the original rows again, not the
// smoothed ones.
void TableToolDialog::recompute()
{
    // Cleared first and filled by a branch only after ok(), so a failure cannot leave the rows of
    // an earlier run ready to be applied.
    result_.clear();
    failed_ = false;
    QString error;
    QStringList lines;
    switch (tool_) {
    case Tool::Merge: {
        const TableTools::MergeResult r = TableTools::Merge(grid_, other_, BCTBRows->value());
        if (!r.ok()) {
            error = r.Error;
            break;
        }
        result_ = r.Rows;
        // Each arg() call fills the lowest placeholders still left, so the calls must follow the
        // numbers: the two bounds take %1 and %2, the count %3, the two mismatches %4 and %5.
        lines << tr("Общий диапазон объёмов %1…%2 л; сравнено строк: %3; расхождение наибольшее %4 л, среднее %5 л.")
                     .arg(litres(r.OverlapLow), litres(r.OverlapHigh))
                     .arg(r.Compared)
                     .arg(litres(r.MaxMismatch), litres(r.MeanMismatch));
        if (r.Resampled > 0)
            lines << tr("Из %1 строк оставлено %2, наибольшая ошибка прореживания %3 л.")
                         .arg(r.Resampled)
                         .arg(r.Rows.size())
                         .arg(litres(r.ResampleError));
        if (!otherName_.isEmpty()) lines.prepend(tr("Вторая таблица: %1.").arg(otherName_));
        break;
    }
    case Tool::Smooth: {
        const TableTools::SmoothResult r = TableTools::Smooth(grid_, BCTBWindow->value());
        if (!r.ok()) {
            error = r.Error;
            break;
        }
        result_ = r.Rows;
        lines << tr("Наибольшее изменение строки %1 л.").arg(litres(r.MaxChange));
        break;
    }
    case Tool::Resample: {
        // The field's lowest value is 0.1, so the -1 passed while the box is clear cannot be
        // confused with a limit the user entered.
        const double bound = ChBoxMaxError->checked() ? EdMaxError->value() : -1;
        const TableTools::ResampleResult r = TableTools::Resample(grid_, BCTBRows->value(), bound);
        if (!r.ok()) {
            error = r.Error;
            break;
        }
        result_ = r.Rows;
        lines << tr("Оставлено строк: %1 из %2; наибольшая ошибка %3 л.")
                     .arg(r.Rows.size())
                     .arg(TableTools::FromRows(grid_).size())
                     .arg(litres(r.MaxError));
        break;
    }
    }
    // The error takes the place of the summary, in red, and the empty result disables the Apply
    // button below.
    if (!error.isEmpty()) {
        failed_ = true;
        result_.clear();
        summary_ = error;
    } else {
        summary_ = lines.join(QLatin1Char(' '));
    }
    LbSummary->setText(summary_);
    FormKit::SetLabelColor(LbSummary, failed_ ? QColor(190, 0, 0) : QColor(0, 0, 0));
    MBtnApply->setEnabled(!result_.isEmpty());
    showDiff();
}

void TableToolDialog::showDiff()
{
    const QVector<TableTools::DiffLine> diff = TableTools::Diff(grid_, result_);
    // An empty result leaves the table without rows, whatever Diff() returned for it.
    STGDiff->setRowCount(result_.isEmpty() ? 0 : diff.size());
    if (!result_.isEmpty()) {
        for (int i = 0; i < diff.size(); ++i) {
            const TableTools::DiffLine &d = diff[i];
            // NaN marks the side that has no row at this X, and its cell shows a dash. It needs
            // isnan(), because NaN does not compare equal even to itself.
            const bool added = std::isnan(d.Before), removed = std::isnan(d.After);
            const QStringList cells{QString::number(qint64(std::llround(d.X))), added ? QStringLiteral("—") : litres(d.Before),
                                    removed ? QStringLiteral("—") : litres(d.After), signedLitres(d.Change)};
            // The first match wins: a row missing on one side is coloured as added or removed
            // before its change is looked at, and a change of up to 1e-9 counts as none.
            const QColor back = added ? kAdded : removed ? kRemoved : std::abs(d.Change) > 1e-9 ? kChanged : QColor(Qt::white);
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                item->setTextAlignment(Qt::AlignCenter);
                item->setBackground(back);
                // The table takes ownership of the item and deletes the one it replaces, so
                // nothing is freed here when the preview is refilled.
                STGDiff->setItem(i, c, item);
            }
        }
    }
    // The new table as the page draws it, and the grid's curve dashed in orange.
    ChartDiff->SetRows(result_);
    // Drops whatever follows the first two series, so that the dashed curve appended by an earlier
    // call does not stay and pile up with each new preview.
    Plot::Frame &f = ChartDiff->frame();
    while (f.series.size() > 2) f.series.removeLast();
    // Built from grid_ whatever the result is, so after a failure the chart still shows the curve
    // the user started from.
    Plot::Series before;
    before.kind = Plot::Kind::Line;
    before.pen = QPen(kBefore, 1.5, Qt::DashLine);
    for (const TableTools::Point &p : TableTools::FromRows(grid_)) before.points.append(QPointF(p.X, p.Y));
    // TarirCurve keeps its own two series first; the grid's curve, dashed, goes over them.
    f.series.append(before);
    // The series was appended through a reference to the frame, after SetRows() had returned, so
    // the repaint is requested here.
    ChartDiff->update();
}
