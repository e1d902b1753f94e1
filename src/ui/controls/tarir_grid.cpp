// The volume table's grid; see tarir_grid.h.
#include "controls/tarir_grid.h"

#include "controls/style.h"
#include "uresstr.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

// Cells: centred text; editors accept digits only; the marked cell light red.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(TarirGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // Covers text that arrives without key presses, such as a paste from the context menu.
            // The pattern also accepts empty text, so a cell can be cleared.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
            edit->setAlignment(Qt::AlignCenter);
            edit->setFrame(false);
            // Sends the editor's key presses through TarirGrid::eventFilter(), so that typing in a
            // cell obeys the same filter and emits keyTyped() as the grid itself does.
            edit->installEventFilter(grid_);
        }
        return w;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // ErrRow() counts from 1 and the model from 0, hence the + 1; 0 means that no cell is
        // marked.
        if (grid_->ErrRow() != 0 && index.row() + 1 == grid_->ErrRow() && index.column() == grid_->ErrCol()) {
            p->fillRect(option.rect, Style::clErrorMark);
            QStyleOptionViewItem o = option;
            o.state &= ~QStyle::State_Selected;  // the mark shows through the selection
            o.backgroundBrush = QBrush(Style::clErrorMark);
            QStyledItemDelegate::paint(p, o, index);
            return;
        }
        QStyledItemDelegate::paint(p, option, index);
    }

private:
    TarirGrid *grid_;
};

bool isDigitOrControl(QKeyEvent *e)
{
    const QString t = e->text();
    if (t.isEmpty()) return true;  // arrows, Tab, function keys: not typed characters
    // The bound of 128 refuses digits of other scripts, which isDigit() alone would accept. The
    // codes let through are backspace (8), delete (127), Enter, Tab and Escape (27).
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != QChar(8) && c != QChar(127) && c != QLatin1Char('\r')
            && c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QChar(27))
            return false;
    return true;
}

} // namespace

TarirGrid::TarirGrid(QWidget *parent) : QTableWidget(0, 3, parent)
{
    Retext();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The sensor's column takes the room a hidden scroll bar leaves: no empty header strip.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QFont hf = Style::font(13, true);
    horizontalHeader()->setFont(hf);
    setColumnWidth(0, 43);
    setColumnWidth(1, 96);
    setColumnWidth(2, 96);
    setFont(Style::font(16));
    verticalHeader()->setDefaultSectionSize(26);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellDelegate(this));
    setGridStyle(Qt::SolidLine);
    setTabKeyNavigation(true);
    // Edits made by the user reach contentChanged() here. Methods that write several cells raise
    // bulk_ meanwhile and emit the signal once themselves.
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!bulk_) emit contentChanged();
    });
}

// Returns a new item that the caller must hand to setItem(); the table then owns it and deletes
// the one it replaces.
QTableWidgetItem *TarirGrid::NumberItem(int dataRow) const
{
    auto *it = new QTableWidgetItem(QString::number(dataRow));
    it->setFlags(Qt::ItemIsEnabled);  // the number column cannot be edited or selected
    it->setTextAlignment(Qt::AlignCenter);
    it->setBackground(Style::cl3DLight);
    return it;
}

QString TarirGrid::Cell(int dataRow, int col) const
{
    // A cell that never received an item reads as empty text.
    const QTableWidgetItem *it = item(dataRow - 1, col);
    return it ? it->text() : QString();
}

void TarirGrid::SetCell(int dataRow, int col, const QString &text)
{
    QTableWidgetItem *it = item(dataRow - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        setItem(dataRow - 1, col, it);
    }
    it->setText(text);
}

// Returns the raw texts of all rows, including empty or unparsable ones; judging them is left to
// the user of the result.
Tarir::TableRows TarirGrid::Rows() const
{
    Tarir::TableRows rows;
    rows.reserve(rowCount());
    for (int r = 1; r <= rowCount(); ++r) rows.push_back({Cell(r, 1), Cell(r, 2)});
    return rows;
}

void TarirGrid::SetRows(const Tarir::TableRows &rows)
{
    // Without the flag each of the cells written below would announce a change while the table is
    // only partly filled.
    bulk_ = true;
    setRowCount(rows.size());
    for (int r = 1; r <= rows.size(); ++r) {
        setItem(r - 1, 0, NumberItem(r));
        SetCell(r, 1, rows[r - 1].Volume);
        SetCell(r, 2, rows[r - 1].Value);
    }
    bulk_ = false;
    emit contentChanged();
}

bool TarirGrid::AppendRow(const QString &volume, const QString &value)
{
    if (rowCount() >= Tarir::kMaxRows) return false;
    bulk_ = true;
    const int r = rowCount() + 1;
    setRowCount(r);
    setItem(r - 1, 0, NumberItem(r));
    SetCell(r, 1, volume);
    SetCell(r, 2, value);
    bulk_ = false;
    emit contentChanged();
    return true;
}

void TarirGrid::InsertEmptyRow(int row)
{
    bulk_ = true;
    insertRow(row);
    // SetCell() counts data rows from 1, so the new table row `row` is data row `row + 1`.
    SetCell(row + 1, 1, QString());
    SetCell(row + 1, 2, QString());
    bulk_ = false;
    // Called after bulk_ is lowered, since Renumber() manages the flag itself. The rows below the
    // new one have moved down and need new numbers.
    Renumber();
    emit contentChanged();
}

void TarirGrid::RemoveRow(int row)
{
    removeRow(row);
    Renumber();
    // The mark is kept as a row number, not tied to an item; after a removal it could point at a
    // different row's cell.
    ClearErrCell();
    emit contentChanged();
}

// Replaces every number item. It leaves bulk_ false on return, so calling it in the middle of
// another bulk write would end that write's silence early.
void TarirGrid::Renumber()
{
    bulk_ = true;
    for (int r = 1; r <= rowCount(); ++r) setItem(r - 1, 0, NumberItem(r));
    bulk_ = false;
}

void TarirGrid::SetErrCell(int dataRow, int col)
{
    errRow_ = dataRow;
    errCol_ = col;
    // The mark is not model data, so changing it causes no repaint by itself; the delegate reads
    // it on the next paint.
    viewport()->update();
}

void TarirGrid::ClearErrCell()
{
    if (!errRow_ && !errCol_) return;
    errRow_ = errCol_ = 0;
    viewport()->update();
}

bool TarirGrid::FilterKey(QKeyEvent *e)
{
    // Emitted before the decision, so a refused key also counts as typed.
    emit keyTyped();
    return !isDigitOrControl(e);
}

void TarirGrid::keyPressEvent(QKeyEvent *e)
{
    // Must come before the base handler: with AnyKeyPressed set, a letter would otherwise open a
    // cell editor.
    if (FilterKey(e)) return;
    // The grid grows by itself when the cursor leaves the last row downwards.
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && currentRow() == rowCount() - 1
        && rowCount() < Tarir::kMaxRows) {
        // Keeps the column, but never lands in the number column: 0, or -1 when there is no
        // current cell, becomes 1.
        const int col = qMax(1, currentColumn());
        AppendRow();
        setCurrentCell(rowCount() - 1, col);
        return;
    }
    QTableWidget::keyPressEvent(e);
}

bool TarirGrid::focusNextPrevChild(bool next)
{
    const QModelIndex at = currentIndex();
    const bool edge = !at.isValid()
                      || (next ? at.row() == rowCount() - 1 && at.column() == columnCount() - 1
                               : at.row() == 0 && at.column() == 0);
    // Calling QWidget directly steps over the item view's own Tab handling, which would wrap round
    // to the opposite end of the grid. With no current cell, Tab also leaves at once.
    if (edge) return QWidget::focusNextPrevChild(next);
    return QTableWidget::focusNextPrevChild(next);
}

bool TarirGrid::eventFilter(QObject *watched, QEvent *e)
{
    // Only line edits are filtered here; events of other watched objects go to the base class.
    // Returning true swallows the key before the editor sees it.
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        if (FilterKey(static_cast<QKeyEvent *>(e))) return true;
    }
    return QTableWidget::eventFilter(watched, e);
}

void TarirGrid::Retext()
{
    setHorizontalHeaderLabels({QStringLiteral("№"), msg_tar_value(), msg_tar_sensor()});
}

void TarirGrid::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) Retext();
    QTableWidget::changeEvent(e);
}
