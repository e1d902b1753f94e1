#pragma once
// The General page: the live readings and the level of the connected sensor, the
// way to the device search, the settings password, the network address and the main
// parameters (speed, output mode and interval, filtering, frequency output, pull-up).
//
// It is also what the sensor object shows and asks of the interface: the password
// box text and mark, the three live labels, and the values a parameters journal
// record takes (the main window passes these on from its sensor host).

#include "main/pages/page.h"

#include "UDUTCmd.h"

class BCTrackbarUpdown;
class GroupPanel;
class LevelBar;
class LiveChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class TMyBCP;
class TMyChBox;

class GeneralPage : public NotebookPage {
    Q_OBJECT

public:
    explicit GeneralPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnGeneralClick(); }
    // Every text of the page; the output mode list keeps its selection.
    void Retext() override;
    void PollStep() override;
    void FormShow() override;
    // Greys the readings and the level until the next good poll.
    void ShowStale() override;
    void SensorChanged() override;
    // Nothing connected: the readings and the level are emptied.
    void ClearReadings();
    // The sensor's settings may have changed behind the page (a factory or master
    // reset, a firmware update, the port opened again): they are read again with the
    // identity and the pull-up, and every field shows them. False when the sensor did
    // not answer: the fields are then not the sensor's, the status line says so, and
    // "Записать" writes nothing until they have been read.
    bool ReloadSettings();
    // A sensor is connected (by the device search, or its port opened again): once its
    // settings and identity were read whole, the connection goes into the history.
    void RecordConnection();
    // A firmware update has ended: the sensor starts its new firmware at its address
    // and speed. It is looked for there for a few seconds; found, its settings and
    // identity are read and the page polls it; silent, nothing is shown as connected.
    void AfterFirmwareUpdate();

    // What the sensor object asks of the interface.
    QString PasswordText() const;
    void MarkPassword(PwdMark mark);
    void ShowLive(const QString &levelN, const QString &freqF, const QString &tempT);
    TParamsSnapshot ParamsSnapshot() const;

    QScrollArea *GeneralScroll;
    TMyBCP *MBtnDevSel;
    GroupPanel *GbData;
    QLabel *LbLevelN;
    QLabel *LbFreqF;
    QLabel *LbTempT;
    // "График": shows the live chart of the readings under the page's groups.
    TMyChBox *ChBChart;
    LiveChart *ChartLive;
    GroupPanel *GbPwd;
    QLabel *LbDUTEnterPwd;
    QLineEdit *EdDUTPwd;
    TMyChBox *ChBPwdHide;
    TMyBCP *MBtnPwdCheck;
    GroupPanel *GbAddr;
    QLabel *LbDUTAddrCur;
    QLabel *LbDUTAddrNew;
    BCTrackbarUpdown *BCTBDUTAddr;
    TMyBCP *MBtnNewAddr;
    GroupPanel *GbParams;
    QLabel *LbPortSpeed;
    QComboBox *ComboComPortSpeed;
    QLabel *LbDefaultMode;
    QComboBox *ComboOutMode;
    QLabel *LbOutputInterval;
    BCTrackbarUpdown *BCTBOutInterval;
    QLabel *LbFilterSec;
    BCTrackbarUpdown *BCTBAverageInterval;
    QLabel *LbFreqOut;
    QLabel *LbFreqOut30Hz;
    BCTrackbarUpdown *BCTBOutFreqMax;
    QLabel *LbFreqOutHz;
    TMyChBox *ChBFreqPull;
    QLabel *LbSerNum;
    QLabel *LbFwVer;
    // The sensor's last service in the history ("Последнее обслуживание: ..."), once its
    // serial number is read.
    QLabel *LbLastService;
    TMyBCP *MBtnParamSave;
    GroupPanel *GbLevel;
    QLabel *LbGnrlRawFreq;
    LevelBar *Chart1;
    QLabel *LbLevelProc;

public slots:
    void MBtnGeneralClick();
    void MBtnDevSelClick();
    void MBtnPwdCheckClick();
    void MBtnNewAddrClick();
    void MBtnParamSaveClick();
    void ChBPwdHideClick();

private:
    void BuildContent();
    // The address, speed and parameter fields from DUT.
    void ShowSettings();
    void BlankSettings();
    // Serial number, firmware version and pull-up, each shown when read.
    void ReadIdentity();
    bool identityRead_ = false;  // the last ReadIdentity read all three
    // Level bar, percent and raw frequency from DUT.
    void ShowGeneralLevel();
    void ShowRawFreq();  // empty while none was read
    void SetReadingsColor(const QColor &c);
    void SetLiveLabels(const QString &levelN, const QString &freqF, const QString &tempT);
    // The connected sensor's name in the live chart ("адрес 1").
    QString ChartSensorName() const;
    // The three readings' labels in the current language (see liveShown_).
    void ShowLiveTexts();
    // The current address line: `prefix` and `address` when given (the named text that
    // introduces it), else the ones shown last; the caption alone before any.
    void ShowAddress(QString (*prefix)() = nullptr, int address = 0);
    bool stale_ = false;
    bool settingsRead_ = false;  // the parameter fields hold the sensor's settings
    bool liveShown_ = false;  // the readings labels hold values read from the sensor
    QString (*addrPrefix_)() = nullptr;
    int addrShown_ = 0;
    qint32 rawFreqShown_ = -1;  // -1: none read
    // LbLastService from the history of `serviceSerial_` (0: no sensor read, the label
    // empty); its event is looked up again on a language switch.
    void ShowLastService();
    quint32 serviceSerial_ = 0;
};
