#pragma once
// The History page ("История"): the service history of the local database
// (records.h). A search by serial number, by a part of the vehicle's text
// (case-insensitive) and from a date; "Датчик на линии" searches the connected
// sensor's serial number. The events, newest first, in a list; the selected one below
// it: its fields and its details in lines ("ключ: значение", a setting written as
// "before → after"), a table it holds in a small grid with its checksum and its curve,
// and "Сертификат" for an event naming a tank session's file. "Экспорт CSV" saves the
// events listed.
//
// Entering the page with a sensor connected offers that sensor's history (its serial
// number as the sensor object read it: the page sends nothing to the sensor); without
// one, the newest events of every sensor.

#include "main/pages/page.h"

#include "records.h"
#include "tarir_table.h"

#include <QVector>

#include <optional>

class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTableWidget;
class GroupPanel;
class TarirCurve;
class TMyBCP;
class TMyChBox;

class HistoryPage : public NotebookPage {
    Q_OBJECT

public:
    explicit HistoryPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnHistoryClick(); }
    // Texts, the list's kinds and the selected event's lines in the current language.
    void Retext() override;

    // The newest events the page lists when no filter is given.
    static constexpr int EntryLimit = 200;
    // At most this many events a search lists.
    static constexpr int SearchLimit = 1000;

    // The events listed, newest first (what the export writes).
    const QVector<Records::Event> &Events() const { return events_; }
    // The event selected in the list, if any.
    const Records::Event *Selected() const;
    // The table the selected event holds (empty when it holds none).
    const Tarir::TableRows &SelectedRows() const { return rows_; }

    QScrollArea *HistoryScroll;
    QLineEdit *EdHistorySerial;
    QLineEdit *EdHistoryVehicle;
    TMyChBox *ChBoxHistorySince;
    QDateEdit *DeHistorySince;
    TMyBCP *MBtnHistoryFind;
    TMyBCP *MBtnHistoryOnLine;
    TMyBCP *MBtnHistoryExport;
    TMyBCP *MBtnHistorySync;  // with the team's server
    QLabel *LbHistoryCount;
    QTableWidget *STGHistory;
    GroupPanel *GbHistoryEvent;
    QPlainTextEdit *MemoHistoryDetails;
    TMyBCP *MBtnHistoryCert;
    GroupPanel *GbHistoryTable;
    QTableWidget *STGHistoryTable;
    QLabel *LbHistoryChecksum;
    TarirCurve *ChartHistoryCurve;
    // The save dialog, built on first use; tests answer it while it is shown.
    QFileDialog *SDHistorySave = nullptr;

public slots:
    void MBtnHistoryClick();
    void MBtnHistoryFindClick();
    void MBtnHistoryOnLineClick();
    void MBtnHistoryExportClick();
    void MBtnHistorySyncClick();
    void MBtnHistoryCertClick();

private:
    // Runs the query and lists what it found; false (the status line says why) when the
    // database could not be read.
    bool Search(const Records::Query &q);
    // The query of the search fields; nullopt (the status line says why) for a serial
    // number that is none.
    std::optional<Records::Query> QueryFromFields() const;
    void ShowEvents();
    void ShowCount();
    void ShowSelected();
    QString SessionFile() const;

    QVector<Records::Event> events_;
    int limit_ = EntryLimit;  // the limit of the search that gave events_
    bool searched_ = false;   // events_ are a search's (none before the first)
    Tarir::TableRows rows_;
};
