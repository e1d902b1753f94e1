// The certificate's preview (see tank_certificate_dialog.h).

#include "tank_certificate_dialog.h"
#include "tarir_report.h"

#include "uresstr.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

// A static shared by all dialogs of this class, so a replacement stays in force until it is set
// back. An empty path is the answer for a cancelled choice, and SavePreviewPdf then stops without
// a message.
std::function<QString(QWidget *)> TankCertificateDialog::ChoosePdfFile = [](QWidget *parent) {
    // The suffix goes on before the dialog asks about an existing file.
    QFileDialog dialog(parent, msg_tarprint_save_pdf(), QString(), msg_tarprint_pdf_filter());
    dialog.setObjectName(QStringLiteral("SDTankCertificatePdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
};

std::function<void(QWidget *, bool, const QString &)> TankCertificateDialog::ShowSaveResult =
    [](QWidget *parent, bool saved, const QString &text) {
        if (saved)
            QMessageBox::information(parent, msg_tarprint_save_pdf(), text);
        else
            QMessageBox::warning(parent, msg_tarprint_save_pdf(), text);
    };

// The dialog keeps its own copy of the session, so repaints and saved PDFs show the same data even
// if the caller's session changes later.
TankCertificateDialog::TankCertificateDialog(QWidget *parent, const TankSession::Session &session)
    : QPrintPreviewDialog(parent), ActSavePdf(new QAction(this)), session_(session)
{
    setObjectName(QStringLiteral("FTankCertificate"));
    setWindowTitle(msg_tarprint_preview());

    // The whole sheet is the page: the certificate keeps its own margins.
    printer()->setFullPage(true);
    // The page is set up before the dialog is shown, because the preview asks for its first
    // painting then.
    SetupTankCertificatePage(printer());
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) { PaintTankCertificate(p, session_); });

    AddSavePdfAction(this, ActSavePdf);
    connect(ActSavePdf, &QAction::triggered, this, &TankCertificateDialog::SavePdfClick);

    resize(1200, 800);
}

QPrintPreviewWidget *TankCertificateDialog::Preview() const
{
    return findChild<QPrintPreviewWidget *>();
}

void TankCertificateDialog::SavePdfClick()
{
    // The lambda runs after a path is chosen and a missing suffix added; cancelling leaves
    // savedPdf_ as it was.
    SavePreviewPdf(this, ChoosePdfFile, ShowSaveResult,
                   [this](const QString &path, QString *why) {
                       const bool saved = SaveTankCertificatePdf(path, session_, why);
                       // One success is kept: a good save followed by a failed one gives true ||
                       // false, so the certificate still counts as issued.
                       savedPdf_ = savedPdf_ || saved;
                       return saved;
                   });
}

bool ShowTankCertificate(QWidget *parent, const TankSession::Session &session)
{
    TankCertificateDialog dialog(parent, session);
    const bool printed = dialog.exec() == QDialog::Accepted;
    // Closing the preview after a save without printing ends as rejected, so the saved flag is
    // checked too.
    return printed || dialog.SavedPdf();
}
