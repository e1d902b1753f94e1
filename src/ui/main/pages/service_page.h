#pragma once
// The Service page: password change and master reset, firmware update, factory reset,
// restart and the analog output of the connected sensor.
//
// The page polls nothing, and polling stays off while it is shown.
// Each operation is one button; the results go to the status line. The analog output
// group checks its three fields before anything is sent: a field that is not a number,
// or values outside the sensor's rules, are painted light red, and a mark goes away
// when that field is edited. Sensor profiles: "Сохранить профиль" reads the sensor's
// setup into a file, "Применить профиль" shows what a file would change and applies it.

#include "long_operation.h"
#include "main/pages/page.h"

#include <optional>
#include <vector>

class FlatPanel;
class QFileDialog;
class TMyChBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class TMyBCP;

class ServicePage : public NotebookPage {
    Q_OBJECT

public:
    explicit ServicePage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void SensorChanged() override;
    void Enter() override { MBtnServiceClick(); }
    // Button captions, row descriptions and the analog output group's labels.
    void Retext() override;

    QScrollArea *ScrollBoxService;
    FlatPanel *BCPServiceChangePwd;
    TMyBCP *MBtnPwdChange;
    FlatPanel *BCPServiceResetPwd;
    TMyBCP *MBtnResetPwd;
    FlatPanel *BCPServiceFWUpd;
    TMyBCP *MBtnFwUpd;
    FlatPanel *BCPServiceDefault;
    TMyBCP *MBtnDefault;
    FlatPanel *BCPServiceResetDUT;
    TMyBCP *MBtnRestartDUT;
    // Sensor profiles: the whole setup saved to a file, or applied from one.
    FlatPanel *BCPServiceProfile;
    TMyBCP *MBtnProfileSave;
    TMyBCP *MBtnProfileApply;
    TMyChBox *ChBProfileCalib;  // a save takes the calibration frequencies and the speed too
    QFileDialog *SDProfileSave = nullptr;  // made on first use
    QFileDialog *ODProfileOpen = nullptr;
    // The analog output group.
    FlatPanel *BCPServiceDAC;
    QLabel *LbDACTitle;
    QLineEdit *EdDAC_Vdd;
    QLineEdit *EdDAC_VMin;
    QLineEdit *EdDAC_VMax;
    TMyBCP *MBtnDAC_Save;
    // The sensor does not report these values: the note says whose they are.
    QLabel *LbDACSource;

public slots:
    void MBtnServiceClick();
    void MBtnPwdChangeClick();
    void MBtnResetPwdClick();
    void MBtnFwUpdClick();
    void MBtnDefaultClick();
    void MBtnRestartDUTClick();
    void MBtnDAC_SaveClick();
    // Reads the sensor's profile (long operation) and writes it to a chosen file.
    void MBtnProfileSaveClick();
    // A chosen profile file: refused with the field named, or read against the sensor,
    // its differences confirmed in a dialog, applied with the General page's password,
    // the report shown; the General page then shows the sensor's settings.
    void MBtnProfileApplyClick();
    // After a master reset the General page's password box holds the factory password.
    void TakeFactoryPassword();

private:
    void BuildContent();
    // One 700 x 40 row at `top`: its button (made there, named `buttonName`) on the
    // left, its description on the right.
    FlatPanel *MakeRow(QWidget *content, const char *name, int top, TMyBCP **button, const char *buttonName);
    QLineEdit *MakeDacField(const char *name, const QString &value, int top);
    // The step of a profile's table transfer: the progress bar, events let run with
    // the port held busy.
    void ProfileStep(std::optional<TLongOperation> &op, int done, int total);
    std::vector<QLabel *> descriptions_;  // of the rows, top to bottom
    std::vector<QLabel *> dacLabels_;     // of the three fields, top to bottom
    bool dacWritten_ = false;  // the fields hold what this sensor accepted last
    void ShowDacSource();
};
