#pragma once
// The technological page, for production and repair: the sensor's serial number and
// averaging delta (read and written), its two calibration frequencies, and the data log
// that appends the connected sensor's readings to a file of the operator's choice once
// a second, whatever page is shown. Its texts follow the interface language; the values
// it shows stay when the language changes.

#include "main/pages/page.h"

#include "log_lines.h"

#include <optional>
#include <utility>

class BCTrackbarUpdown;
class GroupPanel;
class QFileDialog;
class QLabel;
class QLineEdit;
class QScrollArea;
class TMyBCP;
class TMyChBox;

class TechnologicalPage : public NotebookPage {
    Q_OBJECT

public:
    explicit TechnologicalPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnConfigClick(); }
    // One data-log line while a log file is open and the check box is ticked.
    void EveryTick() override;
    // A second the data log leaves out: one note when the log pauses, saying why.
    void EveryTickSkipped(const QString &why) override;
    // The data-log file is closed with the main window.
    void FormClose() override;
    // Every text of the page in the current language, the values shown included.
    void Retext() override;
    // A production-line page: the status line keeps the message it shows; the page's
    // title there is shown in the new language.
    void languageSwitched() override;

    // The accepted averaging delta.
    static constexpr int kDeltaMin = 100;
    static constexpr int kDeltaMax = 10000;

    // Whether a data-log file is open, and its name.
    bool DataLogOpen() const { return DataLogFile.IsOpen(); }
    QString DataLogFileName() const { return DataLogFile.FileName(); }

    QScrollArea *ConfigScroll;
    // Serial number
    GroupPanel *BCPSensAddr1;
    QLabel *LbCurrSN;
    QLabel *LbNewSN;
    TMyBCP *MBtnSNMinus;
    QLineEdit *EdNewSN;
    TMyBCP *MBtnSNPlus;
    TMyBCP *MBtnNewSN;
    // Averaging delta
    GroupPanel *BCPSensAddr4;
    QLabel *LbCurDeltaStab;
    QLabel *LbNewDeltaStab;
    QLineEdit *EdNewDeltaStab;
    TMyBCP *MBtnNewDeltaStab;
    // Calibration frequencies
    GroupPanel *BCPSensAddr3;
    // The line: how often a read whose answer was lost is sent again (Form.ini
    // "ReadRetries"), for every sensor object of the program.
    GroupPanel *BCPLine;
    QLabel *LbReadRetries;
    BCTrackbarUpdown *BCTBReadRetries;
    QLabel *LbCalibFreqMin;
    QLabel *LbCalibFreqMax;
    // Data log
    GroupPanel *BCPSensAddr2;
    QLineEdit *EdLogFilePath;
    TMyBCP *MBtnSNPlus1;
    TMyChBox *ChBoxLogging;
    // The file choice of the data log (made on first use, and again after a language
    // switch: Qt's own texts of the dialog are not written again).
    QFileDialog *SaveDlgLog = nullptr;

public slots:
    void MBtnConfigClick();
    void MBtnNewSNClick();
    void MBtnSNMinusClick();
    void MBtnSNPlusClick();
    void EdNewSNKeyPress();
    void MBtnNewDeltaStabClick();
    void MBtnSNPlus1Click();

private:
    void BuildContent();
    // The serial number, calibration frequencies and averaging delta last read or
    // written, in the current language.
    void ShowValues();
    // EdNewSN as a signed 32-bit number; on failure the status message and the light-red
    // mark.
    bool NewSN(qint32 &value);
    // Steps EdNewSN by +1 or -1 as an unsigned 32-bit number, within 0..4294967295.
    void StepSN(int step);
    // Opens the chosen data-log file; on failure the message, and no log stays open.
    void OpenDataLog(const QString &fileName);
    // One line of the data log (GetAndSaveLogData).
    void GetAndSaveLogData();
    // Writes a line of the data log (`data`: a reading, counted when lost). A line the
    // file refuses is lost, not kept: the first refusal is said on the status line;
    // every later line is tried, and the first that goes in again is preceded by a
    // note of the lines lost.
    bool WriteDataLog(const QString &line, bool data);
    // A plain message box of the page.
    static void ShowPlainMessage(const QString &title, const QString &text);

    LogLines::LogAppender DataLogFile;

    // What the value labels show: the serial number's digits and the delta (empty
    // before the first read, "---" after a failed one), the full and empty tank
    // frequencies (none: not read); whether the log field names a file.
    QString snShown_;
    QString deltaShown_;
    std::optional<std::pair<qint32, qint32>> freqsShown_;
    bool logFileNamed_ = false;
    // The data log has noted a pause and writes no note again until it goes on.
    bool dataLogPaused_ = false;
    // The data log's file refuses lines: since when, why (the first refusal), and how
    // many readings were lost.
    struct Unwritten {
        QDateTime since;
        QString reason;
        int lines = 0;
    };
    std::optional<Unwritten> unwritten_;
};
