#pragma once
// The two-sensor logging page: the readings of the two sensors at addresses 3 and 5
// written to a text file every second while a tank is filled. It owns the two sensor
// objects it polls.

#include "main/pages/page.h"

class TDUT;

class TLoggingPage : public TPage {
    Q_OBJECT

public:
    explicit TLoggingPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnTarirLogClick(); }
    // Makes LogDut1 and LogDut2 when the main window is first shown.
    void FormShow() override;

public slots:
    void MBtnTarirLogClick();
};

// The two sensor objects of the two-sensor log page (addresses 3 and 5, 19200 baud,
// on the port of the connected sensor), made when the main window is first shown.
extern TDUT *LogDut1;
extern TDUT *LogDut2;
