#pragma once
// The Tarir page: the volume table of the tank (litres against the sensor value), built
// from the live level while the tank is filled, typed by hand, drawn as a curve, and
// moved to and from the sensor (read, write, clear, use of the table).
//
// The live level (N and F computed from the raw frequency, the stability of the last
// five readings, the level bar) is refreshed by the exchange timer every second while
// the page is shown. A row appended from the live level takes the N or F the captions
// of the value selector show at that moment.

#include "main/pages/page.h"

#include "tarir_table.h"

#include <optional>

class BCTrackbarUpdown;
class ChartLevelBar;
class GroupPanel;
class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QScrollArea;
class TMyBCP;
class TMyChBox;
class TarirCurve;
class TarirGrid;

class TarirPage : public NotebookPage {
    Q_OBJECT

public:
    explicit TarirPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnTarirClick(); }
    void PollStep() override;
    void FormShow() override;
    void ShowStale() override;
    void SensorChanged() override;

    // The live level from a raw frequency: N and F into the selector's captions, the
    // level bar and its labels, coloured by the stability of the last five readings.
    void RenewTarirData(quint32 Raw);
    // N and F as last shown; none while no level could be computed (the sensor is not
    // calibrated at both points, or nothing was read).
    std::optional<Tarir::LevelCodes> LiveLevel() const
    {
        return liveShown_ ? std::optional<Tarir::LevelCodes>(live_) : std::nullopt;
    }

    QScrollArea *TarirScroll;
    GroupPanel *BCPTarTbl;
    // Shown above the grid while it holds a table read or measured from the sensor
    // connected before this one.
    QLabel *LbTarTblSource;
    TarirGrid *STGTarTbl;
    TMyBCP *MBtnTarirImport;
    TMyBCP *MBtnTarirExport;
    TMyBCP *MBtnTarirTblPrint;
    // The table tools under the grid: a table from the tank's shape, join with a second
    // run, smooth, resample, the export for tracking platforms, and the undo of the last
    // tool.
    TMyBCP *MBtnTarirTools;
    QMenu *PopMenuTarTools;
    QAction *ActTableShape;
    QAction *ActTableMerge;
    QAction *ActTableSmooth;
    QAction *ActTableResample;
    QAction *ActTablePlatformExport;
    QAction *ActTableUndo;
    QFileDialog *ODTarTblMerge = nullptr;
    // The file dialogs, made when first needed.
    QFileDialog *SDTarTblExport = nullptr;
    QFileDialog *ODTarTblImport = nullptr;
    QMenu *PopMenuTarTbl;
    QAction *AddStr;
    QAction *DelStr;
    GroupPanel *BCPTarirBtn;
    TMyChBox *ChBoxTarirLevelN;
    TMyChBox *ChBoxTarirFreqF;
    QLabel *LbTarirStep;
    BCTrackbarUpdown *BCTBTarirStep;
    TMyBCP *MBtnTarirAdd;
    TMyBCP *MBtnTarirSession;  // to the Tank session page
    TMyBCP *MBtnClearTarTblPC;
    GroupPanel *BCPTarirDut;
    TMyBCP *MBtnGetTarTbl;
    TMyBCP *MBtnTarTblWrite;
    TMyBCP *MBtnClearTarTblDUT;
    QWidget *BCPUseTarTbl;
    TMyChBox *ChBoxUseTarTbl;
    GroupPanel *BCPTarirCurve;
    TarirCurve *ChartTarir;
    GroupPanel *BCPLevelTarir;
    QLabel *LbTarirRawFreq;
    ChartLevelBar *Chart2;
    QLabel *LbLevelProcTarir;

public slots:
    void MBtnTarirClick();
    void MBtnTarirAddClick();
    void MBtnClearTarTblPCClick();
    void AddStrClick();
    void DelStrClick();
    void ChBoxTarirLevelNClick();
    void ChBoxTarirFreqFClick();
    void STGTarTblKeyPress();
    void MBtnGetTarTblClick();
    void MBtnTarTblWriteClick();
    void MBtnClearTarTblDUTClick();
    void ChBoxUseTarTblCh();
    // The table's files: export to a workbook or CSV, import from one, the printed report.
    void MBtnTarirExportClick();
    void MBtnTarirImportClick();
    void MBtnTarirTblPrintClick();
    // The table tools. Each previews its result against the grid; an applied one can be
    // undone while the grid still holds what it made.
    void ActTableShapeClick();
    void ActTableMergeClick();
    void ActTableSmoothClick();
    void ActTableResampleClick();
    void ActTablePlatformExportClick();
    void ActTableUndoClick();
    // Every text of the page in the current language, the live values included.
    void Retext() override;

private:
    // The titles and filters of the file dialogs made so far.
    void RetextFileDialogs();
    // The export or import file dialog (made when first needed); empty when cancelled.
    QString AskFileName(QFileDialog *&dialog, const char *name, bool save);
    void BuildContent();
    // The common start of read, write and clear in the sensor: true when the command
    // may go on (connected, no long operation, not deferred).
    bool TransferPrologue(int code);
    // Marks a cell, reports the message and puts the cursor there.
    void MarkCell(int dataRow, int col, const QString &message);
    // The curve's live marker follows the selected kind of value.
    void UpdateCurveLive();
    // The text colour of the percent and raw-frequency labels.
    void ShowLevelColors(const QColor &text);

    Tarir::FreqRing ring_;
    Tarir::LevelCodes live_;
    bool liveShown_ = false;  // the selector and the curve show a level computed from a reading
    bool liveOk_ = false;     // the last read of the raw frequency answered: the level shown is live
    // The level codes of a tank between its calibration points.
    static constexpr quint16 kLevelMin = 30, kLevelMax = 4095;
    qint64 lastRaw_ = -1;     // the raw frequency last shown; -1: none yet
    // The grid's rows came from the sensor (read, or added from its level); after a
    // change of sensor they are marked as the sensor's before (LbTarTblSource).
    bool gridFromSensor_ = false;
    // Shows or hides the mark of a table from the sensor connected before.
    void MarkEarlierSensor(bool on);
    // The grid holds new rows, from this sensor (read, written, measured) or not
    // (typed, imported, cleared): no mark of the sensor before.
    void NewGrid(bool fromSensor);
    // The use-table box: what was last written to this sensor, or unknown.
    void ShowUseTable();

    // A tool's result into the grid, kept for its undo.
    void ApplyTool(const QString &name, const Tarir::TableRows &rows, const QString &summary);
    // The undo item follows the grid: on while it holds what the last tool made.
    void UpdateUndo();
    struct ToolStep {
        QString Name;
        Tarir::TableRows Before;
        Tarir::TableRows After;
    };
    QVector<ToolStep> undo_;
};
