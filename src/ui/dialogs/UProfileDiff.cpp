// The diff and report dialog of sensor profiles (see UProfileDiff.h).
#include "dialogs/UProfileDiff.h"

#include "uresstr.h"

#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/style.h"

#include <QHeaderView>
#include <QJsonValue>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>

namespace {
constexpr int kWidth = 700;

// The profile's value; a table that differs from the sensor's names the rows.
QString profileValue(Profile::ProfileField f, const QJsonValue &sensor, const QJsonValue &profile)
{
    QString text = Profile::ValueText(f, profile);
    // Without an array from the sensor there are no rows to compare, and the cell keeps the plain
    // value text.
    if (f == Profile::ProfileField::Table && sensor.isArray()) {
        const QString rows = Profile::TableDiffText(sensor, profile);
        if (!rows.isEmpty()) text += QLatin1Char('\n') + rows;
    }
    return text;
}
constexpr int kHeight = 440;
constexpr int kMargin = 14;
}  // namespace

TFProfileDiff::TFProfileDiff(QWidget *parent)
    : BorderlessDialog(parent, 38),
      LbSource(FormKit::MakeLabel(QString(), "LbSource", this, 14)),
      STGFields(new QTableWidget(this)),
      MBtnCancel(FormKit::MakeButton(QString(), "MBtnCancel", this)),
      MBtnApply(FormKit::MakeButton(QString(), "MBtnApply", this)),
      MBtnTables(FormKit::MakeButton(QString(), "MBtnTables", this))
{
    setObjectName(QStringLiteral("FProfileDiff"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    const int inner = kWidth - 2 * kMargin;
    int y = titleBarBottom() + 6;
    LbSource->setWordWrap(true);
    LbSource->setGeometry(kMargin, y, inner, 40);
    y += 44;
    STGFields->setObjectName(QStringLiteral("STGFields"));
    STGFields->setFont(Style::font(14));
    STGFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    STGFields->setSelectionMode(QAbstractItemView::NoSelection);
    STGFields->setFocusPolicy(Qt::NoFocus);
    STGFields->verticalHeader()->hide();
    STGFields->setWordWrap(true);
    STGFields->horizontalHeader()->setFont(Style::font(14, true));
    // The buttons are 32 high and stand 10 above the frame; the grid takes the height left between
    // the heading and a gap of 10 over them.
    const int buttonY = kHeight - FrameWidth - 10 - 32;
    STGFields->setGeometry(kMargin, y, inner, buttonY - 10 - y);
    MBtnCancel->setGeometry(kMargin, buttonY, 160, 32);
    MBtnApply->setGeometry(kWidth - kMargin - 160, buttonY, 160, 32);
    MBtnTables->setGeometry((kWidth - 160) / 2, buttonY, 160, 32);
    setTabOrder(MBtnCancel, MBtnTables);
    setTabOrder(MBtnTables, MBtnApply);
    connect(MBtnTables, &TMyBCP::clicked, this, &TFProfileDiff::showTables);
    // Both buttons only end exec() with a result code; applying the profile is left to the caller.
    connect(MBtnCancel, &TMyBCP::clicked, this, &QDialog::reject);
    connect(MBtnApply, &TMyBCP::clicked, this, &QDialog::accept);
    // Gives the buttons their captions, which were created empty. With no rows stored yet, the
    // grid gets only its headings and the tables button stays hidden.
    retranslateUi();
}

void TFProfileDiff::ShowDiff(const Profile::SensorProfile &source, const QVector<Profile::FieldDiff> &diff,
                             const QString &sensorFirmware)
{
    // The mode and the data must be stored before retranslateUi, which builds the title, buttons
    // and rows from them. A report kept from an earlier use stays in apply_ but is not read in
    // this mode.
    report_ = false;
    sensorFirmware_ = sensorFirmware;
    source_ = source;
    diff_ = diff;
    retranslateUi();
}

void TFProfileDiff::ShowReport(const Profile::SensorProfile &source, const Profile::ApplyReport &report,
                               const QString &sensorFirmware)
{
    // Switches the same widgets to four columns and hides the apply button, so a report can be
    // closed but not accepted through a button.
    report_ = true;
    sensorFirmware_ = sensorFirmware;
    source_ = source;
    apply_ = report;
    retranslateUi();
}

void TFProfileDiff::retranslateUi()
{
    setTitle(report_ ? tr("Результат применения профиля") : tr("Применить профиль"));
    // The source with a long firmware string cut, so that the date stays in view; the
    // whole of it in the tooltip. Another firmware on the sensor is said in red.
    const QString warning = Profile::FirmwareWarning(source_, sensorFirmware_);
    LbSource->setText(tr("Профиль: %1").arg(Profile::SourceText(source_))
                      + (warning.isEmpty() ? QString() : QStringLiteral("<br><font color=\"#be0000\">%1</font>").arg(warning.toHtmlEscaped())));
    LbSource->setTextFormat(warning.isEmpty() ? Qt::PlainText : Qt::RichText);
    LbSource->setToolTip(source_.Firmware);
    MBtnCancel->setCaption(report_ ? tr("Закрыть") : tr("Отменить"));
    MBtnApply->setCaption(tr("Применить"));
    MBtnApply->setVisible(!report_);
    MBtnTables->setCaption(tr("Таблицы"));
    // Null pointers ask only whether there is a table to show, without copying its values.
    MBtnTables->setVisible(tables(nullptr, nullptr));
    // The rows are rebuilt too, because field names, outcomes and headings are produced as text at
    // this moment.
    fill();
}

void TFProfileDiff::fill()
{
    QStringList heads{tr("Параметр"), tr("В датчике"), tr("В профиле")};
    if (report_) heads << tr("Результат");
    // Removes the old items and headings but not the column count, which differs between the
    // modes. The count has to be set before the labels, since labels beyond the existing columns
    // are dropped.
    STGFields->clear();
    STGFields->setColumnCount(heads.size());
    STGFields->setHorizontalHeaderLabels(heads);
    // Puts one text in a cell and repeats it as the tooltip, so a value cut by the column can
    // still be read. The table takes ownership of the item and deletes it at the next clear().
    auto put = [this](int row, int col, const QString &text, bool bad = false) {
        auto *item = new QTableWidgetItem(text);
        item->setToolTip(text);
        if (bad) item->setForeground(QColor(190, 0, 0));
        STGFields->setItem(row, col, item);
    };
    if (!report_) {
        STGFields->setRowCount(diff_.size());
        for (int i = 0; i < diff_.size(); ++i) {
            const Profile::FieldDiff &d = diff_[i];
            put(i, 0, Profile::FieldName(d.Field));
            put(i, 1, Profile::ValueText(d.Field, d.Before));
            put(i, 2, profileValue(d.Field, d.Before, d.After));
        }
    } else {
        STGFields->setRowCount(apply_.Fields.size());
        for (int i = 0; i < apply_.Fields.size(); ++i) {
            const Profile::FieldReport &f = apply_.Fields[i];
            using O = Profile::FieldOutcome;
            // These four outcomes are written in red because the profile's value is not confirmed
            // on the sensor; any other outcome keeps the normal colour.
            const bool bad = f.Outcome == O::Failed || f.Outcome == O::Mismatch || f.Outcome == O::NotAttempted
                             || f.Outcome == O::Unread;
            QString outcome = Profile::OutcomeText(f.Outcome);
            // A mismatch also names the value that was read back, and an error text, if there is
            // one, follows it. Both can stand in the same cell, each after a colon.
            if (f.Outcome == O::Mismatch) outcome += QStringLiteral(": ") + Profile::ValueText(f.Field, f.ReadBack);
            if (!f.Error.isEmpty()) outcome += QStringLiteral(": ") + f.Error;
            put(i, 0, Profile::FieldName(f.Field));
            put(i, 1, Profile::ValueText(f.Field, f.Before));
            put(i, 2, profileValue(f.Field, f.Before, f.After));
            put(i, 3, outcome, bad);
        }
    }
    QHeaderView *h = STGFields->horizontalHeader();
    // Interactive mode lets the widths set below take effect and leaves the user free to drag the
    // columns.
    h->setSectionResizeMode(QHeaderView::Interactive);
    const int w = STGFields->viewport()->width();
    if (report_) {
        // For a viewport 670 wide the integer divisions give 201, 113 and 113, which leaves 243
        // for the outcome, the longest text.
        STGFields->setColumnWidth(0, w * 30 / 100);
        STGFields->setColumnWidth(1, w * 17 / 100);
        STGFields->setColumnWidth(2, w * 17 / 100);
    } else {
        // At the same 670 the first two columns get 294 and 187, and the profile's value gets the
        // remaining 189.
        STGFields->setColumnWidth(0, w * 44 / 100);
        STGFields->setColumnWidth(1, w * 28 / 100);
    }
    // The last column takes whatever is left, including the pixels lost to rounding.
    h->setStretchLastSection(true);
    // Has to come after the widths, because wrapped text needs more or fewer lines as its column
    // changes.
    STGFields->resizeRowsToContents();
}

// Either pointer may be null. The outputs are written only when the result is true, so a caller
// must not use them after false.
bool TFProfileDiff::tables(QJsonValue *sensor, QJsonValue *profile) const
{
    if (!report_) {
        // In a diff the presence of a table entry is enough, without comparing its two values.
        for (const Profile::FieldDiff &d : diff_)
            if (d.Field == Profile::ProfileField::Table) {
                if (sensor) *sensor = d.Before;
                if (profile) *profile = d.After;
                return true;
            }
        return false;
    }
    // A report can also hold fields that did not change, so here the table counts only if its
    // values before and after differ.
    for (const Profile::FieldReport &f : apply_.Fields)
        if (f.Field == Profile::ProfileField::Table && f.Before != f.After) {
            if (sensor) *sensor = f.Before;
            if (profile) *profile = f.After;
            return true;
        }
    return false;
}

void TFProfileDiff::showTables()
{
    // The local profileValue hides the helper function of that name for the rest of this method.
    QJsonValue sensorValue, profileValue;
    if (!tables(&sensorValue, &profileValue)) return;
    const Profile::ProfileTableRows a = Profile::TableRowsOf(sensorValue), b = Profile::TableRowsOf(profileValue);
    // The row numbers in this list start at 1, while grid rows start at 0. Hence the r + 1 in the
    // loop and the - 1 when scrolling: number 3 is grid row 2.
    const QVector<int> differ = Profile::TableRowsDiffering(sensorValue, profileValue);

    // Lives on the stack for one showing; the grid and the close button are its children and are
    // destroyed with it.
    BorderlessDialog view(this);
    view.setObjectName(QStringLiteral("FProfileTables"));
    view.setModal(true);
    view.setTitle(tr("Таблицы: в датчике и в профиле"));
    view.setFixedSize(560, 480);
    auto *grid = new QTableWidget(&view);
    STGTables = grid;
    grid->setObjectName(QStringLiteral("STGTables"));
    grid->setFont(Style::font(14));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setFont(Style::font(14, true));
    grid->setColumnCount(5);
    grid->setFocusPolicy(Qt::NoFocus);
    // Two lines a heading: the whole words stand in columns of a fifth of the width.
    grid->setHorizontalHeaderLabels({tr("№"), tr("Датчик, л").replace(QStringLiteral(", "), QStringLiteral(",\n")),
                                     tr("Датчик, знач.").replace(QStringLiteral(", "), QStringLiteral(",\n")),
                                     tr("Профиль, л").replace(QStringLiteral(", "), QStringLiteral(",\n")),
                                     tr("Профиль, знач.").replace(QStringLiteral(", "), QStringLiteral(",\n"))});
    // The longer table sets the row count. With 3 rows in the sensor and 5 in the profile, rows 4
    // and 5 have empty sensor cells.
    const int rows = int(std::max(a.size(), b.size()));
    grid->setRowCount(rows);
    const QColor mark(255, 198, 198);
    for (int r = 0; r < rows; ++r) {
        const bool bad = differ.contains(r + 1);
        const QStringList cells{QString::number(r + 1), r < a.size() ? QString::number(a[r].Volume) : QString(),
                                r < a.size() ? QString::number(a[r].Value) : QString(),
                                r < b.size() ? QString::number(b[r].Volume) : QString(),
                                r < b.size() ? QString::number(b[r].Value) : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            if (bad) item->setBackground(mark);
            grid->setItem(r, c, item);
        }
    }
    const int top = view.titleBarBottom() + 8;
    grid->setGeometry(kMargin, top, 560 - 2 * kMargin, 480 - BorderlessDialog::FrameWidth - 10 - 32 - 10 - top);
    // This call sets all sections, so the exception for column 0 must come after it. The number
    // column then keeps its 50 pixels and the other four share the rest.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    grid->setColumnWidth(0, 50);
    TMyBCP *close = FormKit::MakeButton(tr("Закрыть"), "MBtnClose", &view);
    close->setGeometry(560 - kMargin - 160, 480 - BorderlessDialog::FrameWidth - 10 - 32, 160, 32);
    connect(close, &TMyBCP::clicked, &view, &QDialog::accept);
    // The first row that differs in view.
    if (!differ.isEmpty()) grid->scrollToItem(grid->item(differ.first() - 1, 0), QAbstractItemView::PositionAtCenter);
    view.exec();
    // The grid is destroyed when view goes out of scope, so the public pointer is cleared before
    // it could dangle.
    STGTables = nullptr;
}
