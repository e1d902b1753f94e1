#pragma once
// The up-down number field: an integer with minimum, maximum and step, a
// flat frame and a settable background colour (the light red error mark).
// Value, range, step and valueChanged(int) are those of QSpinBox. A field whose
// value nobody has read or typed yet can be shown empty (setBlank): it shows a dash
// as a placeholder until a value is set with showValue(), stepped or typed.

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

    // Empty until a value is shown, stepped or typed; value() keeps its last number.
    void setBlank(bool on);
    bool isBlank() const { return m_blank; }
    // Sets the value and shows it (ends the empty state).
    void showValue(int v);

protected:
    QString textFromValue(int v) const override;
    void stepBy(int steps) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void applyLook();

    QColor m_background;
    bool m_blank = false;
};
