#pragma once
// The two-sensor logging page: the readings of the two sensors at addresses 3 and 5
// written to "TernLOG.txt" (in the user's data folder, ~/.local/share/fls-configurator,
// unless the working folder has one) every second while a tank is filled,
// and shown on two panels (level, frequency, temperature, raw frequency, level bar,
// serial number and calibration frequencies). It owns the two sensor objects it polls.
// Its texts follow the interface language; the readings shown stay when it changes.

#include "main/pages/page.h"

#include "log_lines.h"

#include <memory>
#include <optional>

class LevelBar;
class QLabel;
class QScrollArea;
class TDUT;

class LoggingPage : public NotebookPage {
    Q_OBJECT

public:
    explicit LoggingPage(TFMain &main);
    ~LoggingPage() override;

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnTarirLogClick(); }
    // One tick of the two-sensor log while the page is shown and polling is on.
    void PollStep() override { TarirLogToFile(); }
    // Makes LogDut1 and LogDut2 when the main window is first shown.
    void FormShow() override;
    // Every text of the page in the current language, the readings shown included.
    void Retext() override;
    // A production-line page: the status line keeps the message it shows; the page's
    // title there is shown in the new language.
    void languageSwitched() override;

    // The controls of one sensor's panel (names end in A on the first, B on the second).
    struct SensorPanel {
        QWidget *BCPTL = nullptr;
        QLabel *LbTLTitle = nullptr;
        QLabel *LbTLLevel = nullptr;
        QLabel *LbTLFreq = nullptr;
        QLabel *LbTLTemp = nullptr;
        QLabel *LbTLRAWFreq = nullptr;
        QLabel *LbTLChartPerc = nullptr;
        LevelBar *ChartTL = nullptr;
        QLabel *LbTLSN = nullptr;
        QLabel *LbTLFullFreq = nullptr;
        QLabel *LbTLEptyFreq = nullptr;
        // The sensor's number and line settings in the panel title.
        int Number = 0;
        int Address = 0;
        // The last reading shown (none: the panel shows its dashes).
        std::optional<LogLines::SensorReading> Shown;
    };

    QScrollArea *TarirLogScroll;
    QLabel *LbTLTitle;
    SensorPanel PanelA;  // LogDut1, address 3
    SensorPanel PanelB;  // LogDut2, address 5

public slots:
    void MBtnTarirLogClick();

private:
    void BuildContent();
    SensorPanel BuildPanel(QWidget *content, const QString &suffix, int number, int address);
    // The panel's live texts back to their dashes, grey, without a bar.
    static void ResetPanel(SensorPanel &panel);
    // The panel from a sensor's fresh live data and raw frequency.
    static void ShowReading(SensorPanel &panel, const TDUT &dut);
    // The panel's live texts in the current language: its reading, or its dashes.
    static void ShowLiveTexts(const SensorPanel &panel);
    // One tick: both panels, then one data line appended to "TernLOG.txt".
    void TarirLogToFile();

    // The status line names a sensor that gave no reading at the last tick.
    bool silentShown_ = false;
};

// The two sensor objects of the two-sensor log page (addresses 3 and 5, 19200 baud,
// on the port of the connected sensor), made when the main window is first shown.
extern TDUT *LogDut1;
extern TDUT *LogDut2;
