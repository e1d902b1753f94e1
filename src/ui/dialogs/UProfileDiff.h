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

    // `source`: the profile's origin as the heading shows it; `sensorFirmware`: the
    // sensor's, which the heading warns of when it is not the profile's.
    void ShowDiff(const Profile::SensorProfile &source, const QVector<Profile::FieldDiff> &diff,
                  const QString &sensorFirmware = QString());
    void ShowReport(const Profile::SensorProfile &source, const Profile::ApplyReport &report,
                    const QString &sensorFirmware = QString());

    QLabel *const LbSource;
    QTableWidget *const STGFields;
    TMyBCP *const MBtnCancel;
    TMyBCP *const MBtnApply;
    // "Таблицы": the sensor's table and the profile's side by side, the rows that
    // differ marked; shown when the table is among the rows.
    TMyBCP *const MBtnTables;
    // The side-by-side view: its grid, built when opened (for the tests: null before).
    QTableWidget *STGTables = nullptr;

private:
    void retranslateUi() override;
    void fill();
    void showTables();
    // The table row's two values (sensor, profile); false when there is none.
    bool tables(QJsonValue *sensor, QJsonValue *profile) const;
    bool report_ = false;
    QString sensorFirmware_;
    Profile::SensorProfile source_;
    QVector<Profile::FieldDiff> diff_;
    Profile::ApplyReport apply_;
};
