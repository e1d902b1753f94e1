#pragma once
// The technological page: serial number and averaging delta of the sensor, and the data
// log of its readings.

#include "main/pages/page.h"

class TTechnologicalPage : public TPage {
    Q_OBJECT

public:
    explicit TTechnologicalPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnConfigClick(); }

public slots:
    void MBtnConfigClick();
};
