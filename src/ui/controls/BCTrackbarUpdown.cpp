/*
 * Extends QSpinBox with an empty state and a style sheet built around the current background
 * colour. The empty state is the flag m_blank, which textFromValue reads when the spin box renders
 * its number, so the value itself stays untouched. showValue, a step or a typed character ends it.
 */
#include "controls/BCTrackbarUpdown.h"

#include "controls/image_list.h"
#include "controls/style.h"

#include <QKeyEvent>
#include <QLineEdit>

BCTrackbarUpdown::BCTrackbarUpdown(QWidget *parent)
    : QSpinBox(parent), m_background(Style::clWindow)
{
    flsuiInitResources();
    setRange(0, 100);
    setSingleStep(1);
    setAlignment(Qt::AlignCenter);
    setFont(Style::font(15));
    setMinimumHeight(24);
    // Called directly because m_background already holds clWindow: setBackgroundColor with that
    // colour would return before building the style sheet.
    applyLook();
}

void BCTrackbarUpdown::setBackgroundColor(const QColor &c)
{
    if (c == m_background)
        return;
    m_background = c;
    applyLook();
}

void BCTrackbarUpdown::resetBackgroundColor()
{
    setBackgroundColor(Style::clWindow);
}

void BCTrackbarUpdown::applyLook()
{
    setStyleSheet(QStringLiteral(
                      "QSpinBox { background-color: %1; border: 1px solid %2; padding: 0 2px; }\n"
                      "QSpinBox:focus { border-color: %3; }\n"
                      "QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: padding;"
                      " width: 16px; background-color: %4; border: none; border-left: 1px solid %2; }\n"
                      "QSpinBox::up-button { subcontrol-position: top right; border-bottom: 1px solid %5; }\n"
                      "QSpinBox::down-button { subcontrol-position: bottom right; }\n"
                      "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: %5; }\n"
                      "QSpinBox::up-arrow { image: url(:/fls/img/arrow_up.svg); width: 9px; height: 6px; }\n"
                      "QSpinBox::down-arrow { image: url(:/fls/img/arrow_down.svg); width: 9px; height: 6px; }\n")
                      .arg(Style::css(m_background), Style::css(Style::clFrame), Style::css(Style::clBtnFocus),
                           Style::css(Style::clForm), Style::css(Style::clScrollBar)));
}

void BCTrackbarUpdown::setBlank(bool on)
{
    // Set before the text is rewritten below, because that rewrite goes through textFromValue,
    // which reads the flag.
    m_blank = on;
    lineEdit()->setPlaceholderText(on ? QStringLiteral("—") : QString());
    // Rewrites the shown text from the value (the empty text while blank).
    setSpecialValueText(specialValueText());
}

void BCTrackbarUpdown::showValue(int v)
{
    setValue(v);
    setBlank(false);
}

QString BCTrackbarUpdown::textFromValue(int v) const
{
    return m_blank ? QString() : QSpinBox::textFromValue(v);
}

void BCTrackbarUpdown::stepBy(int steps)
{
    // Ends the empty state first, so a number appears even when the step cannot move it: a blank
    // field at 100 of 0..100 stepped up shows 100.
    if (m_blank) setBlank(false);
    QSpinBox::stepBy(steps);
}

void BCTrackbarUpdown::keyPressEvent(QKeyEvent *e)
{
    // A digit typed into the empty field is the user's value from now on.
    if (m_blank && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        // setBlank(false) would put the old number back into the field first: with 50 kept and 7
        // typed, the 7 would join the 50 instead of starting a new number.
        m_blank = false;
        lineEdit()->setPlaceholderText(QString());
    }
    QSpinBox::keyPressEvent(e);
}
