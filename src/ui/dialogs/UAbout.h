#pragma once
// TFAbout: the about box. Borderless 460 x 210, title "О программе" that
// drags it, close image, Escape closes it. Shows the logo (picture 2 at rest,
// 3 under the pointer; a click opens the maker's web site), the program's
// name and version and the maker's details from AppSettings::maker().
// The web address opens through AppSettings::openWebAddress(), whose opener
// tests can replace.
//
// The program shows the one instance FAbout modally (exec()).

#include "dialogs/borderless_dialog.h"

class QLabel;
class FlatPanel;

class TFAbout : public BorderlessDialog
{
    Q_OBJECT

public:
    explicit TFAbout(QWidget *parent = nullptr);

    ActiveLabel *const LbAbout;     // the title, drag handle
    ActiveLabel *const ImgFClose;
    ActiveLabel *const ImgLogo;
    QLabel *const LbAppName;
    QLabel *const LbAppVer;
    FlatPanel *const BGRAShape1;     // decorative line
    QLabel *const LbDorvan;          // maker's name
    QLabel *const LbDorvanAddr;
    QLabel *const LbDorvanPhone;
    QLabel *const LbDorvanWeb;       // "Web:"
    ActiveLabel *const LbDorvanRU;   // maker's web address (link)

    // Rewrites the texts that depend on the interface language (on every switch).
    void retranslateUi() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private slots:
    void FormShow() override;
    void ImgLogoClick();
    void ImgLogoMouseEnter();
    void ImgLogoMouseLeave();
    void LbDorvanRUClick();
    void LbDorvanRUMouseEnter();
    void LbDorvanRUMouseLeave();

private:
    void FormKeyPress(QKeyEvent *e);
    // Name, version and the maker's details, read again from the settings.
    void ShowTexts();
};

extern TFAbout *FAbout;

// Creates FAbout (once; later calls return the same dialog).
TFAbout *CreateFAbout(QWidget *parent);
