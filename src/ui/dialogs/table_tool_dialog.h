#pragma once
// The preview of a change to the Tarir page's table before it replaces the grid:
// joining the grid with a second run read from a file, smoothing it, or resampling it
// to fewer rows. The tool's settings sit at the top and every change of them computes
// the result again; below, the summary (the mismatch in the overlap, the largest
// change of a row, the error the resampling reached), the difference against the grid
// row by row (by the sensor's value: the litres before, after, and the change), and
// both curves, the grid's dashed in orange. "Применить" is offered only for a result that was
// computed; exec() is Accepted for it and Rows() is the new table.

#include "dialogs/borderless_dialog.h"

#include "tarir_table.h"

class BCTrackbarUpdown;
class QDoubleSpinBox;
class QLabel;
class QTableWidget;
class TMyBCP;
class TMyChBox;
class TarirCurve;

class TableToolDialog : public BorderlessDialog
{
    Q_OBJECT

public:
    enum class Tool { Merge, Smooth, Resample };

    // `grid`: the page's rows; for Merge, `other` is the second run and `otherName` its
    // file's name as the summary names it.
    TableToolDialog(QWidget *parent, Tool tool, const Tarir::TableRows &grid, const Tarir::TableRows &other = {},
                    const QString &otherName = {});

    Tool Kind() const { return tool_; }
    // The tool's name as the page's undo names it ("Сглаживание").
    static QString ToolName(Tool tool);
    // The result last computed; empty while there is none (then "Применить" is off).
    const Tarir::TableRows &Rows() const { return result_; }
    // The result's summary as shown (for the page's status line).
    QString Summary() const;

    // The settings: Merge and Resample the most rows, Smooth the window; Resample's
    // bound in litres when its box is marked.
    QLabel *const LbRows;
    BCTrackbarUpdown *const BCTBRows;
    QLabel *const LbWindow;
    BCTrackbarUpdown *const BCTBWindow;
    TMyChBox *const ChBoxMaxError;
    QDoubleSpinBox *const EdMaxError;
    QLabel *const LbSummary;
    QTableWidget *const STGDiff;
    TarirCurve *const ChartDiff;
    TMyBCP *const MBtnCancel;
    TMyBCP *const MBtnApply;

private:
    void retranslateUi() override;
    void recompute();
    void showDiff();

    Tool tool_;
    Tarir::TableRows grid_;
    Tarir::TableRows other_;
    QString otherName_;
    Tarir::TableRows result_;
    QString summary_;
    bool failed_ = false;
};
