// The export of the table for tracking platforms (see table_export_dialog.h).
#include "dialogs/table_export_dialog.h"

#include "safe_save.h"

#include "controls/MyBCP.h"
#include "controls/form_kit.h"
#include "controls/style.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 560;

// The formats in the order of the list, and the extension each file gets.
const TableExport::Format kFormats[] = {TableExport::Format::XyCsv, TableExport::Format::XyText,
                                        TableExport::Format::Json, TableExport::Format::Segments};
// Plain text and segments share "txt". The return after the switch is reached only by a value
// outside the enumeration.
const char *extensionOf(TableExport::Format f)
{
    switch (f) {
    case TableExport::Format::XyCsv: return "csv";
    case TableExport::Format::Json: return "json";
    case TableExport::Format::XyText:
    case TableExport::Format::Segments: return "txt";
    }
    return "txt";
}
// Parallel to the item lists in retranslateUi(): Choices() takes the character at the box's index,
// so a change of order here needs the same change there, or the file gets another mark than the
// one shown.
const QChar kSeparators[] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t'), QLatin1Char(' ')};
const QChar kDecimals[] = {QLatin1Char('.'), QLatin1Char(',')};

}  // namespace

// The combo boxes are still empty while the controls are laid out and connected. The closing
// retranslateUi() fills them, selects the first item of each and runs refresh(), which makes the
// first preview.
TableExportDialog::TableExportDialog(QWidget *parent, const Tarir::TableRows &rows, const QString &serial)
    : BorderlessDialog(parent, 38),
      LbFormat(FormKit::MakeLabel(QString(), "LbFormat", this, 14)),
      CBFormat(new QComboBox(this)),
      LbSeparator(FormKit::MakeLabel(QString(), "LbSeparator", this, 14)),
      CBSeparator(new QComboBox(this)),
      LbDecimal(FormKit::MakeLabel(QString(), "LbDecimal", this, 14)),
      CBDecimal(new QComboBox(this)),
      LbSerial(FormKit::MakeLabel(QString(), "LbSerial", this, 14)),
      EdSerial(new QLineEdit(serial, this)),
      LbDate(FormKit::MakeLabel(QString(), "LbDate", this, 14)),
      EdDate(new QDateEdit(QDate::currentDate(), this)),
      LbHint(FormKit::MakeLabel(QString(), "LbHint", this, 13)),
      MemoPreview(new QPlainTextEdit(this)),
      LbResult(FormKit::MakeLabel(QString(), "LbResult", this, 14)),
      MBtnClose(FormKit::MakeButton(QString(), "MBtnClose", this, 160, 32)),
      MBtnSave(FormKit::MakeButton(QString(), "MBtnSave", this, 160, 32)),
      rows_(rows)
{
    setObjectName(QStringLiteral("FTableExport"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    CBFormat->setObjectName(QStringLiteral("CBFormat"));
    CBSeparator->setObjectName(QStringLiteral("CBSeparator"));
    CBDecimal->setObjectName(QStringLiteral("CBDecimal"));
    EdSerial->setObjectName(QStringLiteral("EdSerial"));
    EdDate->setObjectName(QStringLiteral("EdDate"));
    MemoPreview->setObjectName(QStringLiteral("MemoPreview"));
    for (QWidget *w : std::initializer_list<QWidget *>{CBFormat, CBSeparator, CBDecimal, EdSerial, EdDate})
        w->setFont(Style::font(14));
    // A serial number is digits; the header is one line.
    EdSerial->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), EdSerial));
    EdDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    EdDate->setCalendarPopup(true);
    MemoPreview->setReadOnly(true);
    // Each line of the file stays one line in the preview, however long it is.
    MemoPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    LbHint->setWordWrap(true);
    LbResult->setWordWrap(true);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);
    form->addWidget(LbFormat, 0, 0);
    form->addWidget(CBFormat, 0, 1, 1, 3);
    form->addWidget(LbSeparator, 1, 0);
    form->addWidget(CBSeparator, 1, 1);
    form->addWidget(LbDecimal, 1, 2);
    form->addWidget(CBDecimal, 1, 3);
    form->addWidget(LbSerial, 2, 0);
    form->addWidget(EdSerial, 2, 1);
    form->addWidget(LbDate, 2, 2);
    form->addWidget(EdDate, 2, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(MBtnClose);
    buttons->addStretch(1);
    buttons->addWidget(MBtnSave);

    auto *v = new QVBoxLayout(this);
    // With the 38 px bar titleBarBottom() is 5 + 38 = 43, so the contents start at row 51; at the
    // bottom the 5 px frame and 10 px of space make 15.
    v->setContentsMargins(14, titleBarBottom() + 8, 14, FrameWidth + 10);
    v->setSpacing(8);
    v->addLayout(form);
    v->addWidget(LbHint);
    v->addWidget(MemoPreview, 1);
    v->addWidget(LbResult);
    v->addLayout(buttons);

    for (QComboBox *c : {CBFormat, CBSeparator, CBDecimal})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &TableExportDialog::refresh);
    connect(EdSerial, &QLineEdit::textChanged, this, &TableExportDialog::refresh);
    connect(EdDate, &QDateEdit::dateChanged, this, &TableExportDialog::refresh);
    connect(MBtnClose, &TMyBCP::clicked, this, &QDialog::reject);
    connect(MBtnSave, &TMyBCP::clicked, this, &TableExportDialog::save);
    retranslateUi();
}

void TableExportDialog::retranslateUi()
{
    setTitle(tr("Экспорт для систем мониторинга"));
    LbFormat->setText(tr("Формат"));
    LbSeparator->setText(tr("Разделитель"));
    LbDecimal->setText(tr("Десятичный знак"));
    LbSerial->setText(tr("Датчик №"));
    LbDate->setText(tr("Дата"));
    MBtnClose->setCaption(tr("Закрыть"));
    MBtnSave->setCaption(tr("Сохранить..."));
    const QStringList formats{tr("X/Y CSV (столбцы X и Y)"), tr("Текст «X Y»"), tr("JSON, пары [X, Y]"),
                              tr("Отрезки «X a b»: литры = a·X + b от X")};
    const QStringList separators{tr("точка с запятой «;»"), tr("запятая «,»"), tr("табуляция"), tr("пробел")};
    const QStringList decimals{tr("точка «.»"), tr("запятая «,»")};
    // The texts change with the language but their order does not, so the index carries the choice
    // over. Signals are blocked because clear() and addItems() change the index and would call
    // refresh() on half-filled boxes; the one refresh() after the loop serves all three.
    for (auto [box, items] : {std::pair{CBFormat, formats}, std::pair{CBSeparator, separators}, std::pair{CBDecimal, decimals}}) {
        const QSignalBlocker block(box);
        // An empty box reports -1, as on the call from the constructor; that becomes 0, the first
        // item.
        const int at = qMax(0, box->currentIndex());
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(at);
    }
    refresh();
}

TableExport::Options TableExportDialog::Choices() const
{
    TableExport::Options o;
    // The bounds keep the -1 of an empty box inside the arrays. The limits 3 and 1 are the last
    // indexes of the four- and two-element arrays and must grow with them.
    o.Kind = kFormats[qBound(0, CBFormat->currentIndex(), 3)];
    o.Separator = kSeparators[qBound(0, CBSeparator->currentIndex(), 3)];
    o.Decimal = kDecimals[qBound(0, CBDecimal->currentIndex(), 1)];
    o.Serial = EdSerial->text().trimmed();
    o.Date = EdDate->date();
    return o;
}

// Runs on each change of a choice and after the texts are rewritten. SaveTo() writes the bytes
// made here without exporting again, so the file matches the last preview.
void TableExportDialog::refresh()
{
    const TableExport::Options o = Choices();
    // The separator is the CSV's alone; JSON always writes a point.
    CBSeparator->setEnabled(o.Kind == TableExport::Format::XyCsv);
    // A disabled box keeps its index and Choices() still passes it on, so the earlier choice is
    // back when the format allows it again.
    CBDecimal->setEnabled(o.Kind != TableExport::Format::Json);
    switch (o.Kind) {
    case TableExport::Format::XyCsv:
    case TableExport::Format::XyText:
        LbHint->setText(tr("X - значение датчика, Y - литры; система мониторинга проводит прямые между строками."));
        break;
    case TableExport::Format::Json: LbHint->setText(tr("Пары [X, Y]: значение датчика и литры.")); break;
    case TableExport::Format::Segments:
        LbHint->setText(tr("Каждая строка действует от своего X до X следующей: литры = a·X + b. Вводится в таблицу "
                           "расчёта датчика системы мониторинга как есть."));
        break;
    }
    // A message from an earlier export must not outlive it: Export() gets error_ to fill, and both
    // LbResult and SaveTo() read it afterwards.
    error_.clear();
    bytes_ = TableExport::Export(rows_, o, &error_);
    MemoPreview->setPlainText(bytes_.isEmpty() ? QString() : QString::fromUtf8(bytes_));
    LbResult->setText(error_);
    FormKit::SetLabelColor(LbResult, QColor(190, 0, 0));
    MBtnSave->setEnabled(!bytes_.isEmpty());
}

// Gives the reason back as text and leaves showing it to the caller. A failed write keeps bytes_
// and savedPath_ as they were, so another name can be tried at once.
QString TableExportDialog::SaveTo(const QString &path)
{
    if (bytes_.isEmpty()) return error_;
    const SaveOutcome saved = SaveFileBytes(path, bytes_);
    if (!saved.ok()) return tr("Не удалось сохранить файл %1: %2").arg(path, saved.Text);
    savedPath_ = path;
    return QString();
}

void TableExportDialog::save()
{
    if (bytes_.isEmpty()) return;
    // Made once and owned by this dialog. The title, the filters and the suggested name are set
    // again below on each save, since the language or the format may have changed in between.
    if (!SDExport) {
        SDExport = new QFileDialog(this);
        SDExport->setObjectName(QStringLiteral("SDExport"));
        SDExport->setAcceptMode(QFileDialog::AcceptSave);
        SDExport->setFileMode(QFileDialog::AnyFile);
        // The same dialog on every desktop, and reachable by the tests.
        SDExport->setOptions(QFileDialog::DontUseNativeDialog);
    }
    const TableExport::Options o = Choices();
    SDExport->setWindowTitle(tr("Экспорт для систем мониторинга"));
    const QString ext = QString::fromLatin1(extensionOf(o.Kind));
    // For CSV the first filter reads "Файлы *.csv (*.csv)". The pattern in brackets is added
    // outside tr(), so a translation cannot alter what is matched.
    SDExport->setNameFilters({tr("Файлы *.%1").arg(ext) + QStringLiteral(" (*.%1)").arg(ext), tr("Все файлы (*)")});
    // With the serial number 12345 and CSV the suggestion is "table-12345-", the format's name and
    // ".csv"; without a number it starts with "table-".
    const QString base = o.Serial.isEmpty() ? QStringLiteral("table") : QStringLiteral("table-") + o.Serial;
    SDExport->selectFile(base + QLatin1Char('-') + QLatin1String(TableExport::FormatName(o.Kind)) + QLatin1Char('.') + ext);
    if (SDExport->exec() != QDialog::Accepted || SDExport->selectedFiles().isEmpty()) return;
    const QString error = SaveTo(SDExport->selectedFiles().constFirst());
    if (!error.isEmpty()) {
        // The dialog stays open with the reason in the red that refresh() set; the next change of
        // a choice replaces the text.
        LbResult->setText(error);
        return;
    }
    accept();
}
