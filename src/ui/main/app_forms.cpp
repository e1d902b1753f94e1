/*
 * Builds the sensor object, the main window and the dialogs, and takes them down again. FMain
 * comes first because it is passed to the other forms, and teardown runs the other way. FLogs has
 * to exist before the serial link's LogLine signal is connected to it. A DUT left from an earlier
 * start is reused.
 */
#include "main/app_forms.h"

#include "URS232.h"
#include "UDUTCmd.h"

#include "dialogs/UAbout.h"
#include "dialogs/UCalibFreqChange.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/ULogs.h"
#include "dialogs/UMyMsgDlg.h"
#include "dialogs/UPwdChange.h"
#include "dialogs/borderless_dialog.h"
#include "main/UMain.h"
#include "main/pages/logging_page.h"

#include <QObject>

void CreateForms()
{
    if (!DUT) {
        DUT = new TDUT;
        DUT->GetPcId();
    }
    FMain = new TFMain;
    BorderlessDialog::setMainWindow(FMain);
    CreateFLogs(FMain);
    TFLogs::setPortListProvider([] { return ListComPorts(); });
    QObject::connect(&TRS232::Instance(), &TRS232::LogLine, FLogs, &TFLogs::AddLine);
    CreateFAbout(FMain);
    CreateFMyMsgDlg(FMain);
    FDevSel = new TFDevSel(FMain);
    CreateFPwdChange(FMain);
    CreateFMasterPwd(FMain);
    CreateFFWUpd(FMain);
    CreateFCalibFreqChange(FMain);
}

void DestroyForms()
{
    delete FCalibFreqChange;
    FCalibFreqChange = nullptr;
    delete FFWUpd;
    FFWUpd = nullptr;
    delete FMasterPwd;
    FMasterPwd = nullptr;
    delete FPwdChange;
    FPwdChange = nullptr;
    delete FDevSel;
    FDevSel = nullptr;
    delete FMyMsgDlg;
    FMyMsgDlg = nullptr;
    delete FAbout;
    FAbout = nullptr;
    delete FLogs;
    FLogs = nullptr;
    delete FMain;  // clears FMain
    FMain = nullptr;
    // Deleting a null pointer does nothing, so this holds whether or not the two log sensors were
    // created.
    delete LogDut1;
    LogDut1 = nullptr;
    delete LogDut2;
    LogDut2 = nullptr;
    BorderlessDialog::setMainWindow(nullptr);
}
