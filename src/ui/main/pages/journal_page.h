#pragma once
// The Journal page: the sensor's own journal of settings changes, loaded, decoded and
// saved as text.

#include "main/pages/page.h"

class TJournalPage : public TPage {
    Q_OBJECT

public:
    explicit TJournalPage(TFMain &main);

    QString Caption() const override;
    QString Title() const override;
    void Enter() override { MBtnLogClick(); }

public slots:
    void MBtnLogClick();
};
