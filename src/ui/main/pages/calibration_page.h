#pragma once
// The Calibration page: calibration of the connected sensor on an empty and on a full
// tank, its reset, the calibration frequencies typed by hand, and the stability of the
// level watched every second.
//
// The page never works a calibration out itself: after every calibration, reset or
// manual write it reloads what the sensor reports (state bits and both frequencies).

#include "main/pages/page.h"

class ActiveLabel;
class FlatPanel;
class QLabel;
class QScrollArea;
class TMyBCP;

struct DutResult;

// The calibration error box, with one "Ok" button: for a refusal of the sensor the
// reason it gave (DUT's CalibError), else what went wrong with the write itself (a
// refused password, no answer).
void ShowCalibError(const DutResult &result);

class CalibrationPage : public NotebookPage {
    Q_OBJECT

public:
    explicit CalibrationPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnCalibClick(); }
    // The page's texts; the state texts from what was read last.
    void Retext() override;
    // The state texts come from the sensor: besides the title, the page is entered
    // again (deferred while a serial call waits, as any entry).
    void languageSwitched() override
    {
        NotebookPage::languageSwitched();
        Enter();
    }
    // The raw frequency and the stability panel, every second.
    void PollStep() override;
    // Greys the stability text until the next good read.
    void ShowStale() override;
    void SensorChanged() override;

    QScrollArea *CalibScroll;
    QLabel *LbCalTitle;
    QLabel *LbCalibText;
    // Full-tank row: picture and name, state and frequency, the button.
    FlatPanel *BCPCalibFull1;
    FlatPanel *BCPCalibFull2;
    FlatPanel *BCPCalibFull3;
    QLabel *Image2;
    QLabel *LbCalibFull;
    QLabel *LbCalibFullState;
    ActiveLabel *LbCalibFullValue;  // property "Tag" 0
    TMyBCP *MBtnCalibFull;
    // Empty-tank row.
    FlatPanel *BCPCalibEmpty1;
    FlatPanel *BCPCalibEmpty2;
    FlatPanel *BCPCalibEmpty3;
    QLabel *Image1;
    QLabel *LbCalibEmpty;
    QLabel *LbCalibEmptyState;
    ActiveLabel *LbCalibEmptyValue;  // property "Tag" 1
    TMyBCP *MBtnCalibEmpty;
    // Level stability.
    FlatPanel *BCPCalibLevel;
    QLabel *LbCalibStab;
    TMyBCP *MBtnCalibReset;

public slots:
    void MBtnCalibClick();
    void MBtnCalibEmptyClick();
    void MBtnCalibFullClick();
    void MBtnCalibResetClick();
    // Shared by both value labels; Sender is the label clicked (its "Tag" names the point).
    void LbCalibFullValueClick(QObject *Sender);
    void LbCalibFullValueMouseEnter(QObject *Sender);
    void LbCalibFullValueMouseLeave(QObject *Sender);

private:
    // What a row (or the stability panel) shows: calibrated (stable) and the frequency.
    struct ShownState {
        bool Calibrated = false;
        qint32 Freq = 0;
        bool Known = false;  // read from a sensor; false: no sensor, nothing claimed
    };
    // One calibration point's controls: the named members of its row.
    struct PointRow {
        FlatPanel *&Panel1;
        FlatPanel *&Panel2;
        FlatPanel *&Panel3;
        QLabel *&Picture;
        QLabel *&Name;
        QLabel *&State;
        ActiveLabel *&Value;
        TMyBCP *&Button;
        ShownState &Shown;
    };
    void BuildContent();
    // No sensor, or none read yet: neutral grey panels that claim neither state.
    void ShowNoSensor();
    // Makes one calibration point's row: its panels, its tank picture and name, its
    // state and frequency label, its button.
    void BuildPointRow(QWidget *content, bool full, const PointRow &row);
    // One point's row from the cached state: green with the frequency when its bit of
    // CalibState is set, red with "нет данных" when not.
    void ShowPoint(const PointRow &row, bool calibrated, qint32 freq);
    void ShowPointTexts(const PointRow &row);
    // The stability panel from DUT's RawFreq and FreqStable.
    void ShowCalibLevel();
    // Its text from levelShown_ ("Уровень нестабилен" until the first read).
    void ShowLevelText();
    // Calibrates one point (calEmpty or calFull), asking first when it is calibrated.
    void CalibratePoint(int action, quint8 stateBit, const QString &query, const QString &done);
    // A question of the page: confirmed only by the confirm button.
    static bool Confirmed(const QString &title, const QString &text, const QString &confirm);

    ShownState fullShown_;
    ShownState emptyShown_;
    ShownState levelShown_;
    bool levelRead_ = false;
    const PointRow fullRow_{BCPCalibFull1, BCPCalibFull2,    BCPCalibFull3,    Image2,       LbCalibFull,
                             LbCalibFullState, LbCalibFullValue, MBtnCalibFull, fullShown_};
    const PointRow emptyRow_{BCPCalibEmpty1, BCPCalibEmpty2,    BCPCalibEmpty3,    Image1,        LbCalibEmpty,
                              LbCalibEmptyState, LbCalibEmptyValue, MBtnCalibEmpty, emptyShown_};
    bool stale_ = false;
};
