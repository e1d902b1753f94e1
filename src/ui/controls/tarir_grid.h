#pragma once
// TarirGrid: the editable grid of the volume table (STGTarTbl). A fixed number column
// "№" and two data columns, volume in litres and the sensor value; data rows 1..n
// (the header row is the grid's own header). What it adds to a plain table:
//  - only the digits and backspace can be typed (also into the cell editor, and a
//    paste keeps only digits); every key typed clears the erroneous-cell marker;
//  - the marked erroneous cell is painted light red;
//  - the down arrow on the last row appends a numbered row, up to the row limit, as
//    the grid's own way to grow;
//  - the number column is kept equal to the row index by whoever changes the rows
//    (Renumber).
// Rows are counted as data rows: row r of the table is data row r + 1.

#include "tarir_table.h"

#include <QTableWidget>

class TarirGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit TarirGrid(QWidget *parent = nullptr);

    // Data rows: count, read and replace (the numbers are written too).
    int DataRows() const { return rowCount(); }
    Tarir::TableRows Rows() const;
    void SetRows(const Tarir::TableRows &rows);
    QString Cell(int dataRow, int col) const;  // dataRow 1-based, col 1 or 2
    void SetCell(int dataRow, int col, const QString &text);

    // Appends a data row with its number; false at the row limit.
    bool AppendRow(const QString &volume = {}, const QString &value = {});
    // Inserts an empty row before table row `row` (0-based).
    void InsertEmptyRow(int row);
    // Removes table row `row` (0-based), renumbers, and drops the error mark.
    void RemoveRow(int row);
    // Writes 1..n into the number column.
    void Renumber();

    // The erroneous-cell marker (data row 1-based, column 1 or 2; 0: none).
    int ErrRow() const { return errRow_; }
    int ErrCol() const { return errCol_; }
    void SetErrCell(int dataRow, int col);
    void ClearErrCell();

    // The column titles in the current language ("№", "Объём, л", "Знач. ДУТ").
    void Retext();

signals:
    // A key was typed into the grid or one of its cell editors (before it is filtered).
    void keyTyped();
    // Any change of the table's content (cells, rows).
    void contentChanged();

protected:
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // Tab walks the cells; from the last cell (Shift+Tab: the first) it goes on to the
    // next control of the page instead of round the grid again.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // True when the key must not reach the grid or the editor.
    bool FilterKey(QKeyEvent *e);
    QTableWidgetItem *NumberItem(int dataRow) const;
    int errRow_ = 0, errCol_ = 0;
    bool bulk_ = false;  // SetRows in progress: one contentChanged at the end
};
