#pragma once
// The Calibration page: calibration of the connected sensor on an empty and on a full
// tank, its reset, the calibration frequencies typed by hand, and the stability of the
// level watched every second.

#include "main/pages/page.h"

class TCalibrationPage : public TPage {
    Q_OBJECT

public:
    explicit TCalibrationPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnCalibClick(); }

public slots:
    void MBtnCalibClick();
};
