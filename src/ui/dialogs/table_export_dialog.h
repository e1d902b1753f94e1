#pragma once
// "Экспорт для систем мониторинга": the Tarir page's table in a form a fleet tracking
// platform takes (X/Y CSV with its separator and decimal mark, "X Y" text, JSON pairs,
// X/a/b segments), its header naming the sensor's serial number, the table's checksum
// and the date. The file's text is previewed as it will be written; "Сохранить…" asks
// for the file's name and writes it the safe way (the old file stays on a failure).
// exec() is Accepted once a file was saved; SavedPath() names it.

#include "dialogs/borderless_dialog.h"

#include "table_export.h"
#include "tarir_table.h"

class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TMyBCP;

class TableExportDialog : public BorderlessDialog
{
    Q_OBJECT

public:
    // `serial`: the connected sensor's serial number, or empty.
    TableExportDialog(QWidget *parent, const Tarir::TableRows &rows, const QString &serial);

    // The file's bytes with the choices made; empty when they are not a file (Error says why).
    QByteArray Bytes() const { return bytes_; }
    QString Error() const { return error_; }
    TableExport::Options Choices() const;
    // Writes the file; an empty string on success, else the reason shown.
    QString SaveTo(const QString &path);
    QString SavedPath() const { return savedPath_; }

    QLabel *const LbFormat;
    QComboBox *const CBFormat;
    QLabel *const LbSeparator;
    QComboBox *const CBSeparator;
    QLabel *const LbDecimal;
    QComboBox *const CBDecimal;
    QLabel *const LbSerial;
    QLineEdit *const EdSerial;
    QLabel *const LbDate;
    QDateEdit *const EdDate;
    QLabel *const LbHint;
    QPlainTextEdit *const MemoPreview;
    QLabel *const LbResult;
    TMyBCP *const MBtnClose;
    TMyBCP *const MBtnSave;
    // The file dialog, made when first needed.
    QFileDialog *SDExport = nullptr;

private:
    void retranslateUi() override;
    void refresh();
    void save();

    Tarir::TableRows rows_;
    QByteArray bytes_;
    QString error_;
    QString savedPath_;
};
