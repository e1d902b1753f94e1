#pragma once
// A round activity lamp (TX/RX): a lit or dark disc in its colour.

#include <QColor>
#include <QPixmap>
#include <QWidget>

class Lamp : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit Lamp(QWidget *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool on);

    // Colour of the lit lamp (red by default); the dark lamp is a shade of it.
    QColor color() const { return m_color; }
    void setColor(const QColor &c);

    // The solid colour the lamp sits on, painted by the lamp itself: what lies below it
    // is not painted again each time it lights or goes dark. None by default (the
    // parent shows around the disc).
    void setBackground(const QColor &c);

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The lit and the dark disc, drawn once: the lamps change many times a second
    // while the line is busy, and a gradient fill per change costs far more than a copy.
    QPixmap picture(bool lit);

    bool m_active = false;
    QColor m_color;
    QColor m_background;
    QPixmap m_cache[2];
};
