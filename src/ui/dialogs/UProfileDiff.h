#pragma once
// TFProfileDiff: the dialog of the Service page's "Применить профиль". Borderless
// 700 x 440, title bar that drags it, close image.
//
// Two uses, one instance each time:
//  - ShowDiff(): what applying a profile would change (the field, the sensor's value,
//    the profile's), with "Применить" and "Отменить"; exec() is Accepted only for
//    "Применить";
//  - ShowReport(): what an apply did, one row per field of the profile with its
//    outcome (written and read back, failed with the sensor's reason, not attempted,
//    written where the sensor cannot report it), and "Закрыть".
// The rows are kept as given, so a language switch writes them again.

#include "dialogs/borderless_dialog.h"

#include "sensor_profile.h"

class QLabel;
class QTableWidget;
class TMyBCP;

class TFProfileDiff : public BorderlessDialog
{
    Q_OBJECT

public:
    explicit TFProfileDiff(QWidget *parent = nullptr);

    // `source`: the profile's origin as the heading shows it.
    void ShowDiff(const Profile::TProfile &source, const QVector<Profile::TDiff> &diff);
    void ShowReport(const Profile::TProfile &source, const Profile::TApply &report);

    QLabel *const LbSource;
    QTableWidget *const STGFields;
    TMyBCP *const MBtnCancel;
    TMyBCP *const MBtnApply;

private:
    void retranslateUi() override;
    void fill();
    bool report_ = false;
    Profile::TProfile source_;
    QVector<Profile::TDiff> diff_;
    Profile::TApply apply_;
};
