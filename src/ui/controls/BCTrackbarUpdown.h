#pragma once
// The up-down number field: an integer with minimum, maximum and step, a
// flat frame and a settable background colour (the light red error mark).
// Value, range, step and valueChanged(int) are those of QSpinBox.

#include <QColor>
#include <QSpinBox>

class BCTrackbarUpdown : public QSpinBox
{
    Q_OBJECT

public:
    explicit BCTrackbarUpdown(QWidget *parent = nullptr);

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &c);
    // Back to the window colour (clears an error mark).
    void resetBackgroundColor();

private:
    void applyLook();

    QColor m_background;
};
