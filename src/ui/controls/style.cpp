/*
 * Picks the program's fonts, builds one application style sheet from the named colours and
 * installs both on the QApplication. applyApplicationStyle() sets the base style first, then font,
 * palette and sheet. The error mark works through that sheet: setErrorMark() changes a dynamic
 * property and repolishes the widget so that the matching selector takes effect.
 */
#include "controls/style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace Style {

QString uiFamily()
{
    // The lambda runs once, on the first call, and the result is kept for the life of the program.
    // QFontDatabase needs a running GUI application, so do not call this from a static
    // initialiser.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &f : families)
            if (f.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
                return f;
        return QStringLiteral("DejaVu Sans");
    }();
    return family;
}

QString monoFamily()
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        if (families.contains(QLatin1String("DejaVu Sans Mono")))
            return QStringLiteral("DejaVu Sans Mono");
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

QFont font(int pixelSize, bool bold)
{
    QFont f(uiFamily());
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont fixedFont(int pixelSize)
{
    QFont f(monoFamily());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    return f;
}

QString css(const QColor &c)
{
    // Alpha is dropped, so a translucent colour comes out opaque.
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QString appStyleSheet()
{
    // The placeholders follow the order of the arg() list: %1 is clFrame, %5 clBtnFocus, %6
    // clErrorMark. A new colour goes at the end, or the numbers shift.
    return QStringLiteral(
               "QToolTip { color: black; background-color: rgb(255, 255, 225);"
               " border: 1px solid %1; padding: 2px; }\n"
               "QPushButton { background-color: %2; border: 1px solid %1;"
               " padding: 4px 10px; min-height: 18px; }\n"
               "QPushButton:hover { background-color: %3; }\n"
               "QPushButton:pressed { background-color: %4; }\n"
               "QPushButton:disabled { color: %1; }\n"
               "QLineEdit, QPlainTextEdit, QTextEdit { background-color: white;"
               " border: 1px solid %1; selection-background-color: %1; }\n"
               "QLineEdit { padding: 1px 3px; }\n"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border-color: %5; }\n"
               "QLineEdit[errorMark=\"true\"], QPlainTextEdit[errorMark=\"true\"],"
               " QTextEdit[errorMark=\"true\"] { background-color: %6; }\n")
        .arg(css(clFrame), css(clForm), css(cl3DLight), css(clScrollBar), css(clBtnFocus),
             css(clErrorMark));
}

void applyApplicationStyle(QApplication &app)
{
    // create() returns null when the style is not available; the current style then stays.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setFont(font(13));
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, clForm);
    pal.setColor(QPalette::Button, clForm);
    pal.setColor(QPalette::Light, cl3DLight);
    QApplication::setPalette(pal);
    app.setStyleSheet(appStyleSheet());
}

void setErrorMark(QWidget *w, bool on)
{
    // An unset property reads as false, so clearing a widget that was never marked returns here
    // without a repolish.
    if (!w || hasErrorMark(w) == on)
        return;
    w->setProperty("errorMark", on);
    // Style sheet selectors on dynamic properties need a fresh polish.
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

bool hasErrorMark(const QWidget *w)
{
    return w && w->property("errorMark").toBool();
}

} // namespace Style
