#pragma once
// The Tank session page ("Тарировка бака"): a tank calibrated pour by pour. The set-up
// (vehicle, customer, tank, installer, equipment, the portion or the typed litres, the
// settle rule, one sensor or two on the line), then "Начать сеанс": every second the
// sensors are read (with the data log, on whatever page is shown), a pour is seen as a
// rise of the level, a countdown runs while it settles, and the row is taken by itself
// with a sound and a green flash. "Отменить последнюю строку", "Пауза" and a row by
// hand (the last portion) are there; every row is in the session file at once, and an
// unfinished session is offered again at the next start. "Завершить" shows the checks
// of the table it makes, "Записать в датчик" writes it with read back, "Сертификат"
// previews the certificate. The rows, their curve and the live chart are the right
// side's tabs.

#include "main/pages/page.h"

#include "tank_session_run.h"

#include <memory>
#include <optional>

class LiveChart;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class TarirCurve;
class TMyBCP;
class TMyChBox;
class GroupPanel;

class TankSessionPage : public NotebookPage {
    Q_OBJECT

public:
    explicit TankSessionPage(TFMain &main);
    ~TankSessionPage() override;

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnTankSessionClick(); }
    void EveryTick() override;
    void EveryTickSkipped(const QString &why) override;
    void ShowStale() override;
    void SensorChanged() override;
    void FormShow() override;
    void Retext() override;

    // The folder of the session files: the user's data folder's "sessions".
    static QString SessionsDir();
    // The session running or shown (none before a start or an opening).
    const TankSession::Runner *Run() const { return run_.get(); }
    bool Running() const { return run_ && active_; }

    // Opens the session file `path` to go on with it (or to look at a finished one):
    // its rows and set-up are shown, "Продолжить сеанс" starts reading again.
    bool OpenSession(const QString &path, QString *why);

    // Set-up.
    QLineEdit *EdTankVehicle, *EdTankVin, *EdTankCustomer, *EdTankName, *EdTankInstaller, *EdTankEquipment,
        *EdTankVerified, *EdTankRemarks;
    QDoubleSpinBox *SpTankNominal, *SpTankPortion, *SpTankStart, *SpTankTyped;
    QComboBox *CbTankMethod, *CbTankValue;
    QSpinBox *SpTankCounts, *SpTankSeconds, *SpTankSecond;
    TMyChBox *ChBoxTankSecond;
    // Running.
    TMyBCP *MBtnTankStart, *MBtnTankPause, *MBtnTankUndo, *MBtnTankHand, *MBtnTankFinish, *MBtnTankWrite,
        *MBtnTankCert, *MBtnTankOpen;
    QLabel *LbTankState, *LbTankLive, *LbTankFile, *LbTankCheck;
    QTabWidget *TabsTank;
    QTableWidget *GridTankRows;
    TarirCurve *ChartTankCurve;
    LiveChart *ChartTankLive;

    // The cue of a row taken: a sound and the flash (tests count the rows taken).
    int RowsCued() const { return rowsCued_; }

public slots:
    void MBtnTankSessionClick();
    void MBtnTankStartClick();
    void MBtnTankPauseClick();
    void MBtnTankUndoClick();
    void MBtnTankHandClick();
    void MBtnTankFinishClick();
    void MBtnTankWriteClick();
    void MBtnTankCertClick();
    void MBtnTankOpenClick();

private:
    TankSession::Session SetupFromForm() const;
    void ShowSetup(const TankSession::Session &s);
    void SetupEnabled(bool on);
    void ShowRows();
    void ShowState(const TankSession::Runner::Tick *tick);
    void ShowButtons();
    void CueRow();
    void ReportSave(const QString &error);
    std::vector<TDUT *> SessionDuts();
    QString ValueName(int sensor) const;

    std::unique_ptr<TankSession::Runner> run_;
    std::unique_ptr<TDUT> second_;  // the second sensor on the line, at its own address
    std::optional<QString> offered_;  // an unfinished session found at start
    int rowsCued_ = 0;
    bool reading_ = false;  // a second's reads are under way
    bool active_ = false;   // the session reads and takes rows
    QString lastError_;
};
