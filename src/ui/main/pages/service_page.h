#pragma once
// The Service page: password change and master reset, firmware update, factory reset,
// restart and the analog output of the connected sensor.
//
// The page reads nothing from the sensor, and polling stays off while it is shown.
// Each operation is one button; the results go to the status line. The analog output
// group checks its three fields before anything is sent: a field that is not a number,
// or values outside the sensor's rules, are painted light red, and a mark goes away
// when that field is edited.

#include "main/pages/page.h"

#include <vector>

class FlatPanel;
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
    // The analog output group.
    FlatPanel *BCPServiceDAC;
    QLabel *LbDACTitle;
    QLineEdit *EdDAC_Vdd;
    QLineEdit *EdDAC_VMin;
    QLineEdit *EdDAC_VMax;
    TMyBCP *MBtnDAC_Save;

public slots:
    void MBtnServiceClick();
    void MBtnPwdChangeClick();
    void MBtnResetPwdClick();
    void MBtnFwUpdClick();
    void MBtnDefaultClick();
    void MBtnRestartDUTClick();
    void MBtnDAC_SaveClick();
    // After a master reset the General page's password box holds the factory password.
    void TakeFactoryPassword();

private:
    void BuildContent();
    // One 560 x 48 row at `top`: its button (made there, named `buttonName`) on the
    // left, its description on the right.
    FlatPanel *MakeRow(QWidget *content, const char *name, int top, TMyBCP **button, const char *buttonName);
    QLineEdit *MakeDacField(const char *name, const QString &value, int top);
    std::vector<QLabel *> descriptions_;  // of the rows, top to bottom
    std::vector<QLabel *> dacLabels_;     // of the three fields, top to bottom
};
