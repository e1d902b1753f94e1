#pragma once
// The Service page: password change and master reset, firmware update, factory reset,
// restart and the analog output of the connected sensor.

#include "main/pages/page.h"

class TServicePage : public TPage {
    Q_OBJECT

public:
    explicit TServicePage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnServiceClick(); }

public slots:
    void MBtnServiceClick();
};
