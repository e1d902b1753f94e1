// The History page (see history_page.h): the search, the list of events, the selected
// event's lines, table and curve, the certificate again and the CSV export. The store
// and the query are the core's (records.h, records_recorder.h).
#include "main/pages/history_page.h"

#include "UDUTCmd.h"
#include "records_recorder.h"
#include "safe_save.h"
#include "tank_session.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/group_panel.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "controls/tarir_curve.h"
#include "main/UMain.h"
#include "tank_certificate_dialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace FormKit;

namespace {

// Both the list and the details print times with this format after toLocalTime(), so one event
// reads the same in both places.
const QString kTimeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// A JSON number as the user reads it: an integer without a fraction.
QString numberText(double v)
{
    // Below 1e15 a double holds an integer exactly and the cast to qint64 cannot overflow. So 40.0
    // becomes "40", while 1e15 itself falls through and becomes "1e+15".
    if (std::floor(v) == v && std::fabs(v) < 1e15) return QString::number(qint64(v));
    // Twelve significant digits hide the binary noise of a sum: 0.1 + 0.2 prints as "0.3", not as
    // 0.30000000000000004.
    return QString::number(v, 'g', 12);
}

// Gives one value as a single line of text. Undefined matters as much as null: detailLines looks
// up a key that only one side of a change has, and the dash then stands for the missing side.
// Arrays and objects are kept compact so that they don't break the one-line-per-key layout.
QString valueText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double: return numberText(v.toDouble());
    case QJsonValue::Bool: return v.toBool() ? HistoryPage::tr("да") : HistoryPage::tr("нет");
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("—");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
    return QString();
}

// A cell of a table in the details: a number or a text.
QString cellText(const QJsonValue &v) { return v.isDouble() ? numberText(v.toDouble()) : v.toString(); }

// The table the details hold: "rows" as [[volume, value], ...] or [{"volume", "value"}, ...].
// Anything else under "rows" (a count, rows of another shape) is no table.
std::optional<Tarir::TableRows> tableOf(const QJsonObject &details)
{
    // The result has three cases to tell apart: no value when "rows" is not an array or one of its
    // rows has another shape, an empty table when the array is empty, and the rows otherwise.
    // ShowSelected shows the table group for an empty table too.
    const QJsonValue rows = details.value(QLatin1String("rows"));
    if (!rows.isArray()) return std::nullopt;
    Tarir::TableRows out;
    for (const QJsonValue &r : rows.toArray()) {
        // Elements after the second are ignored, so [10, 250, 3] gives volume "10" and value
        // "250". A shorter array matches neither shape and drops the whole table.
        if (r.isArray() && r.toArray().size() >= 2) {
            out.append({cellText(r.toArray().at(0)), cellText(r.toArray().at(1))});
        } else if (r.isObject() && r.toObject().contains(QLatin1String("volume"))
                   && r.toObject().contains(QLatin1String("value"))) {
            out.append({cellText(r.toObject().value(QLatin1String("volume"))),
                        cellText(r.toObject().value(QLatin1String("value")))});
        } else {
            // One odd row rejects everything, including rows already collected: a partly read
            // table would give a wrong curve and a wrong checksum. The caller then prints "rows"
            // as plain JSON instead.
            return std::nullopt;
        }
    }
    return out;
}

bool isChange(const QJsonObject &o)
{
    // Both sides have to be objects. A record with only "before", or with plain values under the
    // two keys, is listed like any other object.
    return o.value(QLatin1String("before")).isObject() && o.value(QLatin1String("after")).isObject();
}

// The details as lines "key: value": nested objects as "outer.inner", a change (an
// object with "before" and "after") as "key: before → after" for what changed and
// "key: value" for what stayed; a table's rows as their count (the grid shows them).
void detailLines(const QJsonObject &o, const QString &prefix, bool table, QStringList &out)
{
    if (isChange(o)) {
        const QJsonObject before = o.value(QLatin1String("before")).toObject();
        const QJsonObject after = o.value(QLatin1String("after")).toObject();
        // The union of the keys of both sides, so that added and removed keys are reported as
        // well. For before {a:1, c:2} and after {b:3, c:2} the lines are "a: 1 → —", "b: — → 3"
        // and "c: 2".
        QStringList keys = before.keys();
        for (const QString &k : after.keys())
            if (!before.contains(k)) keys << k;
        // The keys found only in "after" were appended at the end; sorting puts them in their
        // alphabetical place among the others.
        keys.sort();
        for (const QString &k : keys) {
            const QJsonValue b = before.value(k), a = after.value(k);
            if (before.contains(k) && after.contains(k) && b == a)
                out << prefix + k + QStringLiteral(": ") + valueText(a);
            else
                out << prefix + k + QStringLiteral(": ") + valueText(b) + QStringLiteral(" → ") + valueText(a);
        }
    }
    // This loop also runs for a change, because such an object may hold further keys beside
    // "before" and "after", and those must not be lost.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString &k = it.key();
        if (isChange(o) && (k == QLatin1String("before") || k == QLatin1String("after"))) continue;
        // Only the top-level "rows" is shortened to a count, and only when tableOf accepted it.
        // The recursion below passes false, so a nested "rows" array is written out in full.
        if (table && prefix.isEmpty() && k == QLatin1String("rows")) {
            out << k + QStringLiteral(": ") + HistoryPage::tr("таблица, строк: %1").arg(it.value().toArray().size());
        } else if (it.value().isObject()) {
            // The prefix grows with each level: {"tank": {"size": {"l": 60}}} gives "tank.size.l:
            // 60". A nested change is recognised by the same call, and an empty nested object adds
            // no line.
            detailLines(it.value().toObject(), prefix + k + QLatin1Char('.'), false, out);
        } else {
            out << prefix + k + QStringLiteral(": ") + valueText(it.value());
        }
    }
}

// Serial 0 stands for "not known" on this page; the list leaves the cell empty, while the details
// say so in words.
QString serialText(quint32 serial) { return serial ? QString::number(serial) : QString(); }

}  // namespace

// Builds the widgets with empty captions; Retext supplies the texts, so a language switch needs no
// rebuilding. The page reads nothing from the store here: the first search is started by
// MBtnHistoryClick.
HistoryPage::HistoryPage(TFMain &main)
    : NotebookPage(main, {pgHistory, "History", "MBtnHistory", Pictures::PageHistory, actHistory, true})
{
    QWidget *content = MakePageScroll(this, "HistoryScroll", "HistoryContent", &HistoryScroll);

    // The search.
    QLabel *serialLabel = MakeLabel(QString(), "LbHistorySerial", content, 13);
    EdHistorySerial = new QLineEdit(content);
    EdHistorySerial->setObjectName(QStringLiteral("EdHistorySerial"));
    // An empty text has to match too: it means "any sensor", and a QLineEdit does not emit
    // returnPressed while its validator refuses the text. Ten digits can still exceed 32 bits,
    // which QueryFromFields checks.
    EdHistorySerial->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")),
                                                                  EdHistorySerial));
    EdHistorySerial->setFixedWidth(100);
    QLabel *vehicleLabel = MakeLabel(QString(), "LbHistoryVehicle", content, 13);
    EdHistoryVehicle = new QLineEdit(content);
    EdHistoryVehicle->setObjectName(QStringLiteral("EdHistoryVehicle"));
    EdHistoryVehicle->setMinimumWidth(100);
    ChBoxHistorySince = MakeCheckBox(QString(), "ChBoxHistorySince", content, 80);
    DeHistorySince = new QDateEdit(QDate::currentDate(), content);
    DeHistorySince->setObjectName(QStringLiteral("DeHistorySince"));
    DeHistorySince->setCalendarPopup(true);
    DeHistorySince->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Matches the unchecked box at the start; from then on the connection below keeps the date
    // field in step with it.
    DeHistorySince->setEnabled(false);
    connect(ChBoxHistorySince, &TMyChBox::OnCh, DeHistorySince, &QWidget::setEnabled);
    for (QLineEdit *e : {EdHistorySerial, EdHistoryVehicle})
        connect(e, &QLineEdit::returnPressed, this, &HistoryPage::MBtnHistoryFindClick);

    MBtnHistoryFind = MakeButton(QString(), "MBtnHistoryFind", content, 100, 30);
    MBtnHistoryOnLine = MakeButton(QString(), "MBtnHistoryOnLine", content, 170, 30);
    MBtnHistoryExport = MakeButton(QString(), "MBtnHistoryExport", content, 130, 30);
    MBtnHistorySync = MakeButton(QString(), "MBtnHistorySync", content, 170, 30);
    connect(MBtnHistoryFind, &TMyBCP::clicked, this, &HistoryPage::MBtnHistoryFindClick);
    connect(MBtnHistoryOnLine, &TMyBCP::clicked, this, &HistoryPage::MBtnHistoryOnLineClick);
    connect(MBtnHistoryExport, &TMyBCP::clicked, this, &HistoryPage::MBtnHistoryExportClick);
    connect(MBtnHistorySync, &TMyBCP::clicked, this, &HistoryPage::MBtnHistorySyncClick);
    LbHistoryCount = MakeLabel(QString(), "LbHistoryCount", content, 13);

    // The events.
    STGHistory = new QTableWidget(0, 5, content);
    STGHistory->setObjectName(QStringLiteral("STGHistory"));
    STGHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    STGHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    STGHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    STGHistory->verticalHeader()->setVisible(false);
    STGHistory->verticalHeader()->setDefaultSectionSize(STGHistory->fontMetrics().height() + 6);
    STGHistory->horizontalHeader()->setStretchLastSection(true);
    STGHistory->setMinimumHeight(100);
    // Covers selection by mouse and keyboard. ShowEvents blocks this signal while it refills the
    // list and calls ShowSelected itself.
    connect(STGHistory, &QTableWidget::itemSelectionChanged, this, &HistoryPage::ShowSelected);

    // The selected event: its lines, and the table it holds beside them.
    GbHistoryEvent = MakeGroup(QString(), "GbHistoryEvent", content);
    MemoHistoryDetails = new QPlainTextEdit(GbHistoryEvent);
    MemoHistoryDetails->setObjectName(QStringLiteral("MemoHistoryDetails"));
    MemoHistoryDetails->setReadOnly(true);
    // Each "key: value" stays on one line however long it is; the memo scrolls sideways instead.
    MemoHistoryDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoHistoryDetails->setFont(Style::font(13));
    MemoHistoryDetails->setMinimumHeight(90);
    MBtnHistoryCert = MakeButton(QString(), "MBtnHistoryCert", GbHistoryEvent, 130, 28);
    connect(MBtnHistoryCert, &TMyBCP::clicked, this, &HistoryPage::MBtnHistoryCertClick);
    {
        auto *v = new QVBoxLayout(GbHistoryEvent);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(5);
        v->addWidget(MemoHistoryDetails, 1);
        v->addWidget(MBtnHistoryCert, 0, Qt::AlignLeft);
    }

    GbHistoryTable = MakeGroup(QString(), "GbHistoryTable", content);
    STGHistoryTable = new QTableWidget(0, 2, GbHistoryTable);
    STGHistoryTable->setObjectName(QStringLiteral("STGHistoryTable"));
    STGHistoryTable->setFont(Style::font(13));
    STGHistoryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    STGHistoryTable->verticalHeader()->setDefaultSectionSize(STGHistoryTable->fontMetrics().height() + 4);
    STGHistoryTable->verticalHeader()->setFont(Style::font(12));
    STGHistoryTable->horizontalHeader()->setFont(Style::font(12));
    STGHistoryTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    STGHistoryTable->setFixedWidth(170);
    STGHistoryTable->setMinimumHeight(70);
    // Two lines of its own (a wrapped label would make the page's height follow its
    // width, and the scroll area then gives the content more height than it has).
    LbHistoryChecksum = MakeLabel(QString(), "LbHistoryChecksum", GbHistoryTable, 12);
    LbHistoryChecksum->setFixedWidth(170);
    ChartHistoryCurve = new TarirCurve(GbHistoryTable);
    ChartHistoryCurve->setObjectName(QStringLiteral("ChartHistoryCurve"));
    ChartHistoryCurve->setMinimumSize(160, 110);
    {
        auto *h = new QHBoxLayout(GbHistoryTable);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto *grid = new QVBoxLayout;
        grid->setSpacing(4);
        grid->addWidget(STGHistoryTable, 1);
        grid->addWidget(LbHistoryChecksum);
        h->addLayout(grid);
        h->addWidget(ChartHistoryCurve, 1);
    }
    GbHistoryTable->hide();

    auto *search = new QHBoxLayout;
    search->setSpacing(8);
    search->addWidget(serialLabel);
    search->addWidget(EdHistorySerial);
    search->addSpacing(4);
    search->addWidget(vehicleLabel);
    search->addWidget(EdHistoryVehicle, 1);
    search->addSpacing(4);
    search->addWidget(ChBoxHistorySince);
    search->addWidget(DeHistorySince);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(MBtnHistoryFind);
    buttons->addWidget(MBtnHistoryOnLine);
    buttons->addWidget(MBtnHistoryExport);
    buttons->addWidget(MBtnHistorySync);
    buttons->addSpacing(6);
    buttons->addWidget(LbHistoryCount, 1);
    auto *selected = new QHBoxLayout;
    selected->setSpacing(10);
    // The stretch factors count only while both groups are visible. When the event has no table,
    // GbHistoryTable is hidden and this group takes the full width.
    selected->addWidget(GbHistoryEvent, 2);
    selected->addWidget(GbHistoryTable, 3);
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(8);
    v->addLayout(search);
    v->addLayout(buttons);
    v->addWidget(STGHistory, 2);
    v->addLayout(selected, 3);
    TabInLayoutOrder(content);
    // Puts the details into their empty state before any search: nothing is selected and events_
    // is empty, so the memo is blank and the certificate button is hidden.
    ShowSelected();
}

QString HistoryPage::Caption() const { return tr("История"); }
QString HistoryPage::Title() const { return tr("История обслуживания датчиков"); }

void HistoryPage::Retext()
{
    // The two search labels are locals of the constructor, not members, so they are found by
    // object name. Changing a name there without changing it here would leave the label blank.
    if (auto *l = findChild<QLabel *>(QStringLiteral("LbHistorySerial"))) l->setText(tr("Серийный номер"));
    if (auto *l = findChild<QLabel *>(QStringLiteral("LbHistoryVehicle"))) l->setText(tr("Автомобиль"));
    ChBoxHistorySince->setCaption(tr("с даты"));
    MBtnHistoryFind->setCaption(tr("Найти"));
    MBtnHistoryOnLine->setCaption(tr("Датчик на линии"));
    MBtnHistoryExport->setCaption(tr("Экспорт CSV"));
    MBtnHistorySync->setCaption(tr("Синхронизировать"));
    MBtnHistorySync->setToolTip(tr("Отправить события этого компьютера на сервер истории и получить события коллег"));
    MBtnHistoryCert->setCaption(tr("Сертификат"));
    GbHistoryEvent->setTitle(tr("Событие"));
    GbHistoryTable->setTitle(tr("Таблица"));
    STGHistory->setHorizontalHeaderLabels({tr("Время"), tr("Вид"), tr("Серийный номер"), tr("Автомобиль"), tr("Установщик")});
    STGHistoryTable->setHorizontalHeaderLabels({tr("Литры"), tr("Значение")});
    ChartHistoryCurve->Retext();
    // The next export builds its dialog in the current language.
    delete SDHistorySave;
    // MBtnHistoryExportClick builds a dialog only when this is null; left pointing at the deleted
    // one, it would run a dead object.
    SDHistorySave = nullptr;
    // The kinds and the selected event's lines are words of the language.
    ShowEvents();
}

// Maps the selected grid row to events_ by index, so the grid must keep the order of events_ and
// must not be sorted by itself. The pointer leads into events_ and is valid only until the next
// Search replaces that list.
const Records::Event *HistoryPage::Selected() const
{
    const int row = STGHistory->currentRow();
    // The current row and the selection are separate things in Qt: a row can remain current after
    // clearSelection(), so the item is asked whether it is really selected.
    if (row < 0 || row >= events_.size() || !STGHistory->item(row, 0) || !STGHistory->item(row, 0)->isSelected())
        return nullptr;
    return &events_[row];
}

// ---------------------------------------------------------------- the search

void HistoryPage::MBtnHistoryClick()
{
    if (!EnterPage()) return;
    // The sensor on the line, by the serial number its connection read: its history.
    // Without one (or before its number is known), the newest events of all sensors.
    EdHistoryVehicle->clear();
    ChBoxHistorySince->setChecked(false);
    // Set directly as well, so that the date field is off here whether or not the box signals a
    // change made from code.
    DeHistorySince->setEnabled(false);
    // Built here and not by QueryFromFields because the entry without a sensor has its own limit,
    // EntryLimit. Pressing the search button on the same empty fields asks with SearchLimit.
    Records::Query q;
    if (DUT && DUT->Connected && DUT->SerialNumber != 0) {
        EdHistorySerial->setText(QString::number(DUT->SerialNumber));
        q.Serial = DUT->SerialNumber;
        q.Limit = SearchLimit;
    } else {
        EdHistorySerial->clear();
        q.Limit = EntryLimit;
    }
    Search(q);
}

// No value means that the input was refused and the message is already in the status line. A query
// with all fields empty is valid and sets only the limit.
std::optional<Records::Query> HistoryPage::QueryFromFields() const
{
    Records::Query q;
    q.Limit = SearchLimit;
    const QString serial = EdHistorySerial->text().trimmed();
    if (!serial.isEmpty()) {
        bool ok = false;
        const quint32 n = serial.toUInt(&ok);
        // The validator lets through "4294967296", which does not fit 32 bits and makes toUInt
        // fail, and "000", which parses to 0, the mark of an unknown serial number.
        if (!ok || n == 0) {
            Main.StatMsg(skError, tr("Нет такого серийного номера: %1").arg(serial));
            return std::nullopt;
        }
        q.Serial = n;
    }
    q.Vehicle = EdHistoryVehicle->text().trimmed();
    // The day begins at local midnight and is then converted to UTC: at UTC+3 the query starts at
    // 21:00 UTC of the day before. The list shows local times, so the limit agrees with the dates
    // the user sees.
    if (ChBoxHistorySince->checked()) q.Since = DeHistorySince->date().startOfDay().toUTC();
    return q;
}

void HistoryPage::MBtnHistoryFindClick()
{
    // When the serial number is refused, no search runs and the list keeps its previous events.
    if (const std::optional<Records::Query> q = QueryFromFields()) Search(*q);
}

void HistoryPage::MBtnHistoryOnLineClick()
{
    // Has to come first, because the next line reads DUT without a check of its own.
    if (NotConnected()) return;
    if (DUT->SerialNumber == 0) {
        Main.StatMsg(skError, tr("Серийный номер датчика ещё не прочитан"));
        return;
    }
    EdHistorySerial->setText(QString::number(DUT->SerialNumber));
    // Only the serial number is replaced. A vehicle or a start date already entered still narrows
    // the search, unlike on entering the page, where both are reset.
    MBtnHistoryFindClick();
}

// Runs the query and replaces events_ in either case; on failure the list is emptied, so that old
// events don't stand under new search fields. False means that the history could not be read, not
// that nothing matched.
bool HistoryPage::Search(const Records::Query &q)
{
    QString error;
    Records::Store *store = Records::ThreadStore(&error);
    QVector<Records::Event> found;
    if (store) {
        found = store->Search(q);
        // A failed read leaves its reason; an empty answer with one is no empty history.
        if (found.isEmpty() && !store->ok()) error = store->error();
    }
    searched_ = true;
    // Kept for ShowCount, which has to know whether the list was cut off at the limit of this
    // particular query.
    limit_ = q.Limit;
    if (!store || !error.isEmpty()) {
        events_.clear();
        ShowEvents();
        // Must follow ShowEvents: that call ends up in ShowCount, which would overwrite this text
        // with "no events found".
        LbHistoryCount->setText(tr("История не прочитана"));
        Main.StatMsg(skError, tr("История не прочитана: %1").arg(error));
        return false;
    }
    events_ = found;
    ShowEvents();
    return true;
}

// ---------------------------------------------------------------- what is shown

void HistoryPage::ShowEvents()
{
    // Clearing, resizing and selecting would each call ShowSelected in the middle of the refill,
    // when the grid and events_ may not match. It is called once at the end instead.
    const QSignalBlocker quiet(STGHistory);
    // Read before setRowCount, since removing rows can change the current row.
    const int was = STGHistory->currentRow();
    STGHistory->clearSelection();
    STGHistory->setRowCount(int(events_.size()));
    for (int i = 0; i < events_.size(); ++i) {
        const Records::Event &e = events_[i];
        const QStringList cells{e.Time.toLocalTime().toString(kTimeFormat), Records::KindText(e.Type),
                                serialText(e.Serial), e.Vehicle, e.Installer};
        for (int c = 0; c < cells.size(); ++c) {
            // setRowCount keeps the items of the rows that remain, so they are reused; only new
            // cells get an item, which the table then owns.
            QTableWidgetItem *item = STGHistory->item(i, c);
            if (!item) STGHistory->setItem(i, c, item = new QTableWidgetItem);
            item->setText(cells[c]);
        }
    }
    STGHistory->resizeColumnsToContents();
    // The last column takes the rest of the width again (sizing to the contents gave it
    // its text's width only).
    STGHistory->horizontalHeader()->setStretchLastSection(false);
    STGHistory->horizontalHeader()->setStretchLastSection(true);
    // The event selected stays selected over a language switch; a new list starts at
    // its newest.
    if (!events_.isEmpty()) STGHistory->selectRow(was >= 0 && was < events_.size() ? was : 0);
    ShowCount();
    ShowSelected();
}

void HistoryPage::ShowCount()
{
    // Retext can get here before the first search, and an empty list would then wrongly be
    // reported as a search without results.
    if (!searched_) {
        LbHistoryCount->clear();
        return;
    }
    // A list as long as the limit may have been cut, so it is described as the latest events and
    // not as the total. With a limit of 50, exactly 50 matches also read that way; 49 are given as
    // the full count.
    if (events_.isEmpty())
        LbHistoryCount->setText(tr("Событий не найдено"));
    else if (events_.size() >= limit_)
        LbHistoryCount->setText(tr("Показаны последние %1 событий").arg(events_.size()));
    else
        LbHistoryCount->setText(tr("Событий: %1").arg(events_.size()));
}

void HistoryPage::ShowSelected()
{
    const Records::Event *e = Selected();
    // rows_ belongs to the selected event, so it is emptied before anything is decided; an event
    // without a table then leaves the grid and the curve empty further down.
    rows_.clear();
    if (!e) {
        // The hint makes sense only when there is something to choose from.
        MemoHistoryDetails->setPlainText(events_.isEmpty() ? QString() : tr("Выберите событие в списке."));
        MBtnHistoryCert->hide();
        GbHistoryTable->hide();
        STGHistoryTable->setRowCount(0);
        ChartHistoryCurve->SetRows({});
        return;
    }

    QStringList lines;
    // Skips empty values, so callers pass an empty string for what the event does not have and the
    // line disappears.
    auto field = [&lines](const QString &name, const QString &value) {
        if (!value.isEmpty()) lines << name + QStringLiteral(": ") + value;
    };
    field(tr("Время"), e->Time.toLocalTime().toString(kTimeFormat));
    field(tr("Вид"), Records::KindText(e->Type));
    field(tr("Серийный номер"), e->Serial ? QString::number(e->Serial) : tr("не известен"));
    field(tr("Прошивка"), e->Firmware);
    // Address 0 is shown and only a negative one counts as absent, whereas for the speed below 0
    // already means absent.
    field(tr("Адрес"), e->Address >= 0 ? QString::number(e->Address) : QString());
    field(tr("Скорость"), e->Speed > 0 ? QString::number(e->Speed) : QString());
    field(tr("Автомобиль"), e->Vehicle);
    field(tr("Бак"), e->Tank);
    field(tr("Установщик"), e->Installer);
    field(tr("Компьютер"), e->Machine);
    if (!e->Corrects.isNull()) field(tr("Исправляет событие"), e->Corrects.toString(QUuid::WithoutBraces));
    field(tr("Код события"), e->Id.toString(QUuid::WithoutBraces));

    const std::optional<Tarir::TableRows> table = tableOf(e->Details);
    if (!e->Details.isEmpty()) {
        lines << QString() << tr("Подробности:");
        // Passing whether a table was recognised keeps the two views consistent: "rows" shrinks to
        // a count only when the grid really shows them, otherwise its content stays readable here.
        detailLines(e->Details, QString(), bool(table), lines);
    }
    MemoHistoryDetails->setPlainText(lines.join(QLatin1Char('\n')));
    // Depends only on a path being recorded in the event. Whether the file still exists is checked
    // on the click, since it can vanish in the meantime.
    MBtnHistoryCert->setVisible(!SessionFile().isEmpty());

    GbHistoryTable->setVisible(bool(table));
    if (table) rows_ = *table;
    STGHistoryTable->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        const QString cells[] = {rows_[i].Volume, rows_[i].Value};
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem *item = STGHistoryTable->item(i, c);
            if (!item) STGHistoryTable->setItem(i, c, item = new QTableWidgetItem);
            item->setText(cells[c]);
        }
    }
    ChartHistoryCurve->SetRows(rows_);

    // The checksum the event keeps, against the one of the rows it keeps: a table whose
    // record does not add up is told, not passed over.
    const QString computed = Tarir::ChecksumText(Tarir::TableChecksum(rows_));
    const QString stored = e->Details.value(QLatin1String("checksum")).toString().trimmed();
    // Only table reads and writes have their stored checksum compared with the one computed from
    // the rows; for other kinds it is shown as stored. The comparison ignores letter case, so
    // "1a2b" equals "1A2B".
    const bool ofTable = e->Type == Records::Kind::TableRead || e->Type == Records::Kind::TableWrite;
    if (!table) {
        LbHistoryChecksum->clear();
    } else if (stored.isEmpty()) {
        LbHistoryChecksum->setText(tr("Контрольная сумма:\n%1").arg(computed));
        SetLabelColor(LbHistoryChecksum, Style::clText);
    } else if (ofTable && stored.compare(computed, Qt::CaseInsensitive) != 0) {
        LbHistoryChecksum->setText(tr("Контрольная сумма:\n%1 — записана,\n%2 — у строк").arg(stored, computed));
        SetLabelColor(LbHistoryChecksum, Style::clLevelUnstable);
    } else {
        LbHistoryChecksum->setText(tr("Контрольная сумма:\n%1").arg(stored));
        SetLabelColor(LbHistoryChecksum, Style::clText);
    }
}

// Empty when nothing is selected, and also when the key is missing or is not a string, so callers
// need only one test.
QString HistoryPage::SessionFile() const
{
    const Records::Event *e = Selected();
    return e ? e->Details.value(QLatin1String("session_file")).toString() : QString();
}

// ---------------------------------------------------------------- certificate, export

void HistoryPage::MBtnHistoryCertClick()
{
    const QString path = SessionFile();
    if (path.isEmpty()) return;
    // Tested apart from loading so that a moved or deleted file gets its own message, not a read
    // error.
    if (!QFileInfo::exists(path)) {
        Main.StatMsg(skError, tr("Файла сеанса больше нет: %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    QString why;
    const std::optional<TankSession::Session> s = TankSession::Load(path, &why);
    if (!s) {
        Main.StatMsg(skError, tr("Файл сеанса не прочитан: %1").arg(why));
        return;
    }
    ShowTankCertificate(this, *s);
}

void HistoryPage::MBtnHistoryExportClick()
{
    // The export takes events_, that is, the list as shown: what the last search found, up to its
    // limit, and not the whole store.
    if (events_.isEmpty()) {
        Main.StatMsg(skError, tr("Нет событий для экспорта"));
        return;
    }
    // The dialog is created on the first export and reused until Retext discards it.
    if (!SDHistorySave) {
        SDHistorySave = new QFileDialog(this, tr("Сохранить историю"), QString(), tr("Файлы CSV (*.csv)"));
        SDHistorySave->setObjectName(QStringLiteral("SDHistorySave"));
        SDHistorySave->setAcceptMode(QFileDialog::AcceptSave);
        SDHistorySave->setFileMode(QFileDialog::AnyFile);
        SDHistorySave->setOptions(QFileDialog::DontUseNativeDialog);
    }
    // Cancelling ends the export without a message.
    if (SDHistorySave->exec() != QDialog::Accepted || SDHistorySave->selectedFiles().isEmpty()) return;
    const QString path = SDHistorySave->selectedFiles().constFirst();
    const SaveOutcome saved = SaveFileBytes(path, Records::ToCsv(events_));
    if (!saved.ok()) {
        Main.StatMsg(skError, tr("История не сохранена: %1").arg(saved.Text));
        return;
    }
    Main.StatMsg(skSuccess, tr("История сохранена: %1").arg(QDir::toNativeSeparators(path)));
}

void HistoryPage::MBtnHistorySyncClick()
{
    const QString server = Records::ServerAddress();
    if (server.isEmpty()) {
        Main.StatMsg(skError, tr("Сервер истории не задан: [Records] Server в fls.ini или FLS_RECORDS"));
        return;
    }
    QString error;
    Records::Store *store = Records::ThreadStore(&error);
    if (!store) {
        Main.StatMsg(skError, error);
        return;
    }
    // The exchange with the server talks to no sensor and lets no events run: the
    // window waits for it (a server that does not answer gives up after 5 s).
    Main.StatMsg(skInfo, tr("Синхронизация истории..."));
    // repaint() draws at once. Sync blocks this thread, so an ordinary update() would show the
    // message only after the exchange had ended.
    Main.LbStatusBar->repaint();
    // Override cursors form a stack, so each set needs its restore; keep early returns out from
    // between the two calls.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Records::SyncReport r = store->Sync(server);
    QApplication::restoreOverrideCursor();
    if (!r.ok()) {
        Main.StatMsg(skError, tr("История не синхронизирована: %1").arg(r.Error));
        return;
    }
    // Shows the downloaded events by the current search fields. It comes before the final message
    // because a refused or failed search writes to the same status line, where the result of the
    // exchange is to remain.
    MBtnHistoryFindClick();
    QString text = tr("История синхронизирована: отправлено %1, получено %2").arg(r.Uploaded).arg(r.Downloaded);
    if (r.SchemaCreated) text += tr(" (схема истории создана на сервере)");
    Main.StatMsg(skSuccess, text);
}

FLS_PAGE(HistoryPage)
