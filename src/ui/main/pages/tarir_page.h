#pragma once
// The Tarir page: the volume table of the tank (litres against the sensor value), built
// from the live level while the tank is filled, and its transfer to and from the sensor.

#include "main/pages/page.h"

class TTarirPage : public TPage {
    Q_OBJECT

public:
    explicit TTarirPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnTarirClick(); }

public slots:
    void MBtnTarirClick();
};
