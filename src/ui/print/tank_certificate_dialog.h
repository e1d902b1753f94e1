#pragma once
// The window's preview of the tank calibration certificate: the certificate painted
// on the preview's printer by the same painter as the PDF (tank_certificate.h), with
// the preview's own zoom, page and print actions and "Сохранить в PDF".

#include "tank_certificate.h"

#include <QPrintPreviewDialog>

#include <functional>

class QAction;
class QPrintPreviewWidget;

// 1200 x 800, titled "Предварительный просмотр", object name "FTankCertificate".
class TankCertificateDialog : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    TankCertificateDialog(QWidget *parent, const TankSession::Session &session);

    // The file chooser of "Сохранить в PDF": the path, or an empty text when the user
    // cancelled. The default is the save dialog with the filter "Документ PDF (*.pdf)";
    // the tests put their own.
    static std::function<QString(QWidget *parent)> ChoosePdfFile;
    // Tells the user how the save went (`saved`: the PDF was written). The default is a
    // message box; the tests put their own.
    static std::function<void(QWidget *parent, bool saved, const QString &text)> ShowSaveResult;

    // "Сохранить в PDF" on the preview's tool bar (object name "ActSavePdf").
    QAction *const ActSavePdf;
    QPrintPreviewWidget *Preview() const;
    // The certificate went out: saved as PDF (and written whole) since the dialog opened.
    // A print is the dialog's acceptance.
    bool SavedPdf() const { return savedPdf_; }

public slots:
    void SavePdfClick();

private:
    TankSession::Session session_;
    bool savedPdf_ = false;
};

// Shows the preview of the certificate of `session` modally; true when the certificate
// was issued: printed, or saved as PDF.
bool ShowTankCertificate(QWidget *parent, const TankSession::Session &session);
