// The Tank session page (see tank_session_page.h): the form, the second's reads, the
// rows, and the end of a session (checks, write with read back, certificate). What a
// session is and how a row is taken is the core's (tank_session_run.h).
#include "main/pages/tank_session_page.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "fls_settings.h"
#include "tarir_transfer.h"
#include "user_dirs.h"
#include "uresstr.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/group_panel.h"
#include "controls/image_list.h"
#include "controls/live_chart.h"
#include "controls/style.h"
#include "controls/tarir_curve.h"
#include "dialogs/UMyMsgDlg.h"
#include "long_operation.h"
#include "main/UMain.h"
#include "main/sensor_history.h"
#include "tank_certificate_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace FormKit;

namespace {

// Formats a volume for the page's texts in the default locale: whole numbers without decimals,
// other values with two. 20 becomes "20" and 20.5 gets the digits 20 and 50 around the locale's
// decimal separator. The test looks at the exact value, so 20.001 still takes the two-decimal form
// and shows two zeros.
QString litres(double v) { return QLocale().toString(v, 'f', std::fmod(v, 1.0) == 0.0 ? 0 : 2); }

}  // namespace

// Builds the widgets with empty texts. Retext fills the texts in later and finds the labels by the
// object names given here, so a name changed in one place must change in the other. ShowButtons
// comes last because it touches the buttons and the set-up fields, which must exist by then; run_
// is still empty at that point, so the page starts in its "no session" state.
TankSessionPage::TankSessionPage(TFMain &main)
    : NotebookPage(main, {pgTankSession, "TankSession", "MBtnTankSession", Pictures::PageTarir, actTankSession, true})
{
    // Start and write can be reached as actions as well as by their buttons, and both routes end
    // in the same handler. The handlers pass the same ids to Deferred, so these two registrations
    // and those calls belong together.
    OwnAction(actTankStart, [this] { MBtnTankStartClick(); });
    OwnAction(actTankWrite, [this] { MBtnTankWriteClick(); });

    auto field = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // The order of the setters matters: a QDoubleSpinBox clamps a value to its current range and
    // rounds it to its current decimals. With Qt's default maximum of 99.99, a value of 200 set
    // before setRange would be cut down.
    auto number = [this](const char *name, double max, int decimals, double value) {
        auto *s = new QDoubleSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, max);
        s->setDecimals(decimals);
        s->setValue(value);
        return s;
    };
    // As with the decimal boxes, the range goes in before the value; a QSpinBox starts with a
    // maximum of 99 and would clamp a larger default.
    auto count = [this](const char *name, int min, int max, int value) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(min, max);
        s->setValue(value);
        return s;
    };
    EdTankVehicle = field("EdTankVehicle");
    EdTankVin = field("EdTankVin");
    EdTankCustomer = field("EdTankCustomer");
    EdTankName = field("EdTankName");
    EdTankInstaller = field("EdTankInstaller");
    EdTankEquipment = field("EdTankEquipment");
    EdTankVerified = field("EdTankVerified");
    EdTankRemarks = field("EdTankRemarks");
    SpTankNominal = number("SpTankNominal", 60000, 1, 0);
    // A default-constructed session supplies the starting portion and settling limits, so the form
    // and the core share one set of defaults.
    const TankSession::Session defaults;
    SpTankPortion = number("SpTankPortion", 10000, 2, defaults.Portion);
    SpTankStart = number("SpTankStart", 60000, 2, 0);
    SpTankTyped = number("SpTankTyped", 60000, 2, 0);
    CbTankMethod = new QComboBox(this);
    CbTankMethod->setObjectName(QStringLiteral("CbTankMethod"));
    // Two empty items are placed now because Retext uses setItemText, which needs existing items.
    // Their positions carry meaning: index 0 is pouring by portions, index 1 is litres by the
    // meter, as SetupFromForm and ShowSetup read them.
    CbTankMethod->addItems({QString(), QString()});
    CbTankValue = new QComboBox(this);
    CbTankValue->setObjectName(QStringLiteral("CbTankValue"));
    // Index 1 means F, and SetupFromForm, ShowSetup and ValueName test for that index rather than
    // for the text.
    CbTankValue->addItems({QStringLiteral("N"), QStringLiteral("F")});
    SpTankCounts = count("SpTankCounts", 0, 1000, defaults.Settle.Counts);
    SpTankSeconds = count("SpTankSeconds", 1, 3600, defaults.Settle.Seconds);
    ChBoxTankSecond = MakeCheckBox(QString(), "ChBoxTankSecond", this, 190);
    // The upper limit of 254 keeps the address inside the quint8 it is cast to when the second
    // sensor's TDUT is filled.
    SpTankSecond = count("SpTankSecond", 0, 254, 2);

    // The set-up in two tabs: the vehicle and tank, and the method.
    const std::pair<const char *, QWidget *> vehicleRows[] = {
        {"LbTankVehicle", EdTankVehicle},   {"LbTankVin", EdTankVin},         {"LbTankCustomer", EdTankCustomer},
        {"LbTankName", EdTankName},         {"LbTankNominal", SpTankNominal}, {"LbTankInstaller", EdTankInstaller},
        {"LbTankEquipment", EdTankEquipment}, {"LbTankVerified", EdTankVerified}, {"LbTankRemarks", EdTankRemarks},
    };
    const std::pair<const char *, QWidget *> methodRows[] = {
        {"LbTankMethod", CbTankMethod}, {"LbTankPortion", SpTankPortion}, {"LbTankStart", SpTankStart},
        {"LbTankValue", CbTankValue},   {"LbTankCounts", SpTankCounts},   {"LbTankSeconds", SpTankSeconds},
    };
    // Makes one set-up tab from a list of label names and fields, one grid row for each pair. It
    // returns the grid along with the widget so that the caller can add rows below the listed
    // ones.
    auto form = [this](const char *name, auto &rows) {
        auto *w = new QWidget(this);
        w->setObjectName(QString::fromLatin1(name));
        auto *g = new QGridLayout(w);
        g->setContentsMargins(10, 10, 10, 10);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(5);
        int r = 0;
        for (const auto &[label, field] : rows) {
            g->addWidget(MakeLabel(QString(), label, w, 13), r, 0);
            g->addWidget(field, r++, 1);
        }
        g->setColumnStretch(1, 1);
        // The stretch goes one row past the next free one, which leaves that row for an extra pair
        // of widgets. For the method tab the six fields take rows 0 to 5, the second sensor takes
        // row 6 and the stretch sits in row 7.
        g->setRowStretch(r + 1, 1);
        return std::pair{w, g};
    };
    auto [vehicle, vg] = form("TabTankVehicle", vehicleRows);
    auto [method, mg] = form("TabTankMethod", methodRows);
    // The check box stands in the label column because it acts as the caption of the address field
    // beside it. The row number is the size of methodRows, so it follows if a field is added to
    // that list.
    mg->addWidget(ChBoxTankSecond, int(std::size(methodRows)), 0);
    mg->addWidget(SpTankSecond, int(std::size(methodRows)), 1);
    Q_UNUSED(vg);

    // The left side: what the installer does while pouring.
    GroupPanel *left = MakeGroup(QString(), "TankLeft", this);
    left->setFixedWidth(310);
    MBtnTankStart = MakeButton(QString(), "MBtnTankStart", left, 0, 30);
    MBtnTankPause = MakeButton(QString(), "MBtnTankPause", left, 0, 30);
    MBtnTankUndo = MakeButton(QString(), "MBtnTankUndo", left, 0, 30);
    MBtnTankHand = MakeButton(QString(), "MBtnTankHand", left, 0, 30);
    MBtnTankFinish = MakeButton(QString(), "MBtnTankFinish", left, 0, 30);
    connect(MBtnTankStart, &TMyBCP::clicked, this, &TankSessionPage::MBtnTankStartClick);
    connect(MBtnTankPause, &TMyBCP::clicked, this, &TankSessionPage::MBtnTankPauseClick);
    connect(MBtnTankUndo, &TMyBCP::clicked, this, &TankSessionPage::MBtnTankUndoClick);
    connect(MBtnTankHand, &TMyBCP::clicked, this, &TankSessionPage::MBtnTankHandClick);
    connect(MBtnTankFinish, &TMyBCP::clicked, this, &TankSessionPage::MBtnTankFinishClick);

    LbTankState = MakeLabel(QString(), "LbTankState", left, 15);
    LbTankState->setWordWrap(true);
    LbTankLive = MakeLabel(QString(), "LbTankLive", left, 13);
    LbTankLive->setWordWrap(true);
    LbTankFile = MakeLabel(QString(), "LbTankFile", this, 11);
    LbTankFile->setWordWrap(true);
    LbTankFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LbTankCheck = MakeLabel(QString(), "LbTankCheck", left, 13);
    LbTankCheck->setWordWrap(true);

    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(8, 22, 8, 8);
    lv->setSpacing(5);
    QLabel *typedLabel = MakeLabel(QString(), "LbTankTyped", left, 13);
    typedLabel->setWordWrap(true);
    lv->addWidget(typedLabel);
    lv->addWidget(SpTankTyped);
    for (TMyBCP *b : {MBtnTankStart, MBtnTankPause, MBtnTankHand, MBtnTankUndo, MBtnTankFinish}) lv->addWidget(b);
    lv->addWidget(LbTankState);
    lv->addWidget(LbTankLive);
    lv->addWidget(LbTankCheck);
    lv->addStretch(1);

    GridTankRows = new QTableWidget(this);
    GridTankRows->setObjectName(QStringLiteral("GridTankRows"));
    GridTankRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTankRows->verticalHeader()->setVisible(false);
    GridTankRows->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *rowsTab = new QWidget(this);
    rowsTab->setObjectName(QStringLiteral("TabTankRows"));
    MBtnTankWrite = MakeButton(QString(), "MBtnTankWrite", rowsTab, 0, 30);
    MBtnTankCert = MakeButton(QString(), "MBtnTankCert", rowsTab, 0, 30);
    MBtnTankOpen = MakeButton(QString(), "MBtnTankOpen", rowsTab, 0, 30);
    connect(MBtnTankWrite, &TMyBCP::clicked, this, &TankSessionPage::MBtnTankWriteClick);
    connect(MBtnTankCert, &TMyBCP::clicked, this, &TankSessionPage::MBtnTankCertClick);
    connect(MBtnTankOpen, &TMyBCP::clicked, this, &TankSessionPage::MBtnTankOpenClick);
    auto *rv = new QVBoxLayout(rowsTab);
    rv->setContentsMargins(6, 6, 6, 6);
    rv->setSpacing(5);
    rv->addWidget(GridTankRows, 1);
    auto *endRow = new QHBoxLayout;
    endRow->setSpacing(6);
    for (TMyBCP *b : {MBtnTankWrite, MBtnTankCert, MBtnTankOpen}) endRow->addWidget(b);
    rv->addLayout(endRow);
    // The file label was created as a child of the page; adding it to this layout moves it under
    // the rows tab.
    rv->addWidget(LbTankFile);
    ChartTankCurve = new TarirCurve(this);
    ChartTankCurve->setObjectName(QStringLiteral("ChartTankCurve"));
    ChartTankLive = new LiveChart(this);
    ChartTankLive->setObjectName(QStringLiteral("ChartTankLive"));
    TabsTank = new QTabWidget(this);
    TabsTank->setObjectName(QStringLiteral("TabsTank"));
    // The order of these calls fixes the tab indexes. Retext names tabs 0 to 4 by number, and
    // OpenSession and the start of a session switch to index 2, the rows, so a tab inserted
    // earlier would shift them.
    TabsTank->addTab(vehicle, QString());
    TabsTank->addTab(method, QString());
    TabsTank->addTab(rowsTab, QString());
    TabsTank->addTab(ChartTankCurve, QString());
    TabsTank->addTab(ChartTankLive, QString());

    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(10, 10, 10, 10);
    h->setSpacing(10);
    h->addWidget(left, 0);
    h->addWidget(TabsTank, 1);
    // Done after the layouts are complete, since the tab order is taken from them.
    TabInLayoutOrder(this);
    ShowButtons();
}

// Defined here, where the types held by run_ and second_ are complete; unique_ptr needs that to
// destroy them.
TankSessionPage::~TankSessionPage() = default;

QString TankSessionPage::Caption() const { return tr("Тарировка бака"); }
QString TankSessionPage::Title() const { return tr("Тарировка бака проливом"); }

// The one place that names the session folder. Starting a session writes there, the file dialog
// opens there, and FormShow searches there for an unfinished session.
QString TankSessionPage::SessionsDir() { return UserDirs::DataDir() + QStringLiteral("/sessions"); }

// Sets the texts again from their source strings, so it can be called after a change of language.
// The table holds untranslated strings marked with QT_TR_NOOP, and tr runs at each call;
// translating inside the static table would freeze the first language. The rows, the state and the
// start button also contain translated text, so they are rebuilt at the end.
void TankSessionPage::Retext()
{
    static const std::pair<const char *, const char *> labels[] = {
        {"LbTankVehicle", QT_TR_NOOP("Госномер")},
        {"LbTankVin", QT_TR_NOOP("VIN или модель")},
        {"LbTankCustomer", QT_TR_NOOP("Заказчик")},
        {"LbTankName", QT_TR_NOOP("Бак")},
        {"LbTankNominal", QT_TR_NOOP("Объём бака, л")},
        {"LbTankInstaller", QT_TR_NOOP("Установщик")},
        {"LbTankEquipment", QT_TR_NOOP("Средство измерения")},
        {"LbTankVerified", QT_TR_NOOP("Поверено до")},
        {"LbTankRemarks", QT_TR_NOOP("Замечания")},
        {"LbTankMethod", QT_TR_NOOP("Метод")},
        {"LbTankPortion", QT_TR_NOOP("Порция, л")},
        {"LbTankStart", QT_TR_NOOP("Начальный объём, л")},
        {"LbTankValue", QT_TR_NOOP("Значение таблицы")},
        {"LbTankCounts", QT_TR_NOOP("Успокоение: ± отсчётов")},
        {"LbTankSeconds", QT_TR_NOOP("Успокоение: секунд")},
        {"LbTankTyped", QT_TR_NOOP("Литров в баке: по счётчику, для строки вручную")},
    };
    // A name with no matching label is passed over silently, so a misspelled name shows up as a
    // label that stays empty.
    for (const auto &[name, text] : labels)
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name))) l->setText(tr(text));
    if (auto *g = findChild<GroupPanel *>(QStringLiteral("TankLeft"))) g->setTitle(tr("Сеанс"));
    CbTankMethod->setItemText(0, tr("Порциями"));
    CbTankMethod->setItemText(1, tr("Литры по счётчику"));
    ChBoxTankSecond->setCaption(tr("Второй датчик, адрес"));
    // This caption depends on the state of the session, so the paused state is looked up here;
    // otherwise a retext during a pause would put the wrong word on the button.
    MBtnTankPause->setCaption(run_ && run_->paused() ? tr("Продолжить") : tr("Пауза"));
    MBtnTankUndo->setCaption(tr("Отменить последнюю строку"));
    MBtnTankHand->setCaption(tr("Строка вручную"));
    MBtnTankFinish->setCaption(tr("Завершить"));
    MBtnTankWrite->setCaption(tr("Записать в датчик"));
    MBtnTankCert->setCaption(tr("Сертификат"));
    MBtnTankOpen->setCaption(tr("Открыть сеанс..."));
    TabsTank->setTabText(0, tr("Автомобиль"));
    TabsTank->setTabText(1, tr("Метод"));
    TabsTank->setTabText(2, tr("Строки"));
    TabsTank->setTabText(3, tr("Кривая"));
    TabsTank->setTabText(4, tr("График"));
    ChartTankLive->Retext();
    ChartTankCurve->Retext();
    ShowButtons();
    ShowRows();
    ShowState(nullptr);
}

// ---------------------------------------------------------------- the form

TankSession::Session TankSessionPage::SetupFromForm() const
{
    // Collects what the installer entered. The sensors, the start time and the number are not set
    // here: MBtnTankStartClick adds them once the sensors have answered. Text fields are trimmed,
    // so a field of blanks counts as empty.
    TankSession::Session s;
    s.Vehicle = EdTankVehicle->text().trimmed();
    s.Vin = EdTankVin->text().trimmed();
    s.Customer = EdTankCustomer->text().trimmed();
    s.TankName = EdTankName->text().trimmed();
    s.NominalVolume = SpTankNominal->value();
    s.Installer = EdTankInstaller->text().trimmed();
    s.Equipment = EdTankEquipment->text().trimmed();
    s.EquipmentVerified = EdTankVerified->text().trimmed();
    s.Remarks = EdTankRemarks->text().trimmed();
    s.Method = CbTankMethod->currentIndex() == 1 ? TankSession::Session::Mode::Cumulative
                                                 : TankSession::Session::Mode::Portions;
    s.Portion = SpTankPortion->value();
    s.StartVolume = SpTankStart->value();
    s.ValueIsF = CbTankValue->currentIndex() == 1;
    s.Settle.Counts = SpTankCounts->value();
    s.Settle.Seconds = SpTankSeconds->value();
    // The company comes from the program's settings and not from a field of the page, so ShowSetup
    // has nothing to restore for it.
    s.Company = FlsSettings::current().company();
    return s;
}

// The reverse of SetupFromForm, used when a session is opened from its file. It also restores the
// second sensor, which SetupFromForm leaves out.
void TankSessionPage::ShowSetup(const TankSession::Session &s)
{
    EdTankVehicle->setText(s.Vehicle);
    EdTankVin->setText(s.Vin);
    EdTankCustomer->setText(s.Customer);
    EdTankName->setText(s.TankName);
    SpTankNominal->setValue(s.NominalVolume);
    EdTankInstaller->setText(s.Installer);
    EdTankEquipment->setText(s.Equipment);
    EdTankVerified->setText(s.EquipmentVerified);
    EdTankRemarks->setText(s.Remarks);
    CbTankMethod->setCurrentIndex(s.Method == TankSession::Session::Mode::Cumulative ? 1 : 0);
    SpTankPortion->setValue(s.Portion);
    SpTankStart->setValue(s.StartVolume);
    CbTankValue->setCurrentIndex(s.ValueIsF ? 1 : 0);
    SpTankCounts->setValue(s.Settle.Counts);
    SpTankSeconds->setValue(s.Settle.Seconds);
    ChBoxTankSecond->setChecked(s.Sensors.size() > 1);
    // Sensors[0] is the connected sensor and Sensors[1] the second one. With a single sensor the
    // address field keeps what it had, while the check box above is cleared.
    if (s.Sensors.size() > 1) SpTankSecond->setValue(s.Sensors[1].Address);
}

// Locks or frees the set-up fields. The remarks are left out of the list on purpose: they stay
// editable through the session and after it, and MBtnTankCertClick takes them over into the
// session. The typed litres are left out as well, since they are entered while pouring.
void TankSessionPage::SetupEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{EdTankVehicle, EdTankVin, EdTankCustomer, EdTankName,
                                                       SpTankNominal, EdTankInstaller, EdTankEquipment, EdTankVerified,
                                                       CbTankMethod, SpTankPortion, SpTankStart, CbTankValue,
                                                       SpTankCounts, SpTankSeconds, ChBoxTankSecond, SpTankSecond})
        w->setEnabled(on);
}

// Column heading for one sensor's values. With a session the letter and address come from the
// session, because the table shows what was recorded and not what the form says now. Without one,
// the letter follows the form and the address is shown as 0.
QString TankSessionPage::ValueName(int sensor) const
{
    const bool f = run_ ? run_->session().ValueIsF : CbTankValue->currentIndex() == 1;
    const int address = run_ && sensor < run_->sensorCount() ? run_->session().Sensors[sensor].Address : 0;
    return tr("%1 (адрес %2)").arg(f ? QStringLiteral("F") : QStringLiteral("N")).arg(address);
}

// Brings the buttons and the form in line with the session. It must be called after any change to
// run_, active_, the finished mark, or whether there are rows; the handlers here do so after such
// a step.
void TankSessionPage::ShowButtons()
{
    const bool has = bool(run_);
    const bool active = Running();
    const bool rows = has && !run_->session().Rows.isEmpty();
    MBtnTankStart->setCaption(has && !run_->session().Finished && !reading_ && !active ? tr("Продолжить сеанс")
                                                                                        : tr("Начать сеанс"));
    // What is not for now is not shown (each handler checks again for itself).
    MBtnTankStart->setVisible(!active);
    MBtnTankPause->setVisible(active);
    MBtnTankHand->setVisible(active);
    MBtnTankUndo->setVisible(active && rows);
    MBtnTankFinish->setVisible(active && rows);
    MBtnTankWrite->setVisible(has && run_->session().Finished && rows);
    MBtnTankCert->setVisible(has && run_->session().Finished && rows);
    MBtnTankOpen->setVisible(!active);
    // The form is free when there is no session, or when the session is finished and not running.
    // A stopped but unfinished session keeps it locked, because going on uses the values stored in
    // the session and edits in the form would have no effect on it.
    SetupEnabled(!has || (!active && run_->session().Finished));
}

// Rebuilds the grid and the curve from the session. There is one value column for each sensor
// between the litres and the temperature, so one sensor gives five columns and two give six.
// Without a session the grid keeps the headings for one sensor and has no rows.
void TankSessionPage::ShowRows()
{
    const int sensors = run_ ? run_->sensorCount() : 1;
    QStringList header{tr("№"), tr("Литры")};
    for (int i = 0; i < sensors; ++i) header << ValueName(i);
    header << tr("°C") << tr("Время");
    GridTankRows->setColumnCount(header.size());
    GridTankRows->setHorizontalHeaderLabels(header);
    const int n = run_ ? int(run_->session().Rows.size()) : 0;
    GridTankRows->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const TankSession::Row &row = run_->session().Rows[i];
        QStringList cells{QString::number(i + 1), litres(row.Volume) + (row.Manual ? tr(" (вручную)") : QString())};
        // value(k) yields a default value if the row has fewer values than there are sensors, so a
        // short row does not read past its end.
        for (int k = 0; k < sensors; ++k) cells << QString::number(row.Values.value(k));
        QStringList temps;
        for (int t : row.Temperatures) temps << QString::number(t);
        cells << temps.join(QStringLiteral(" / ")) << row.Time.toString(QStringLiteral("HH:mm:ss"));
        for (int c = 0; c < cells.size(); ++c) {
            // Cell items are created once and reused afterwards; the grid owns them and deletes
            // them when the row count shrinks.
            auto *item = GridTankRows->item(i, c);
            if (!item) GridTankRows->setItem(i, c, item = new QTableWidgetItem);
            item->setText(cells[c]);
        }
    }
    if (n > 0) GridTankRows->scrollToBottom();
    // The curve shows the table of the first sensor, also when the session has two.
    if (run_) ChartTankCurve->SetRows(TankSession::TableOf(run_->session(), 0));
    else ChartTankCurve->SetRows({});
}

// Chooses the state text by precedence: finished, stopped, paused, waiting for typed litres, then
// settling or ready to pour. The tick is null when the call does not come from EveryTick, and then
// the request for typed litres cannot appear. The early return without a session comes before the
// line that takes a reference to it.
void TankSessionPage::ShowState(const TankSession::Runner::Tick *tick)
{
    LbTankFile->setText(run_ ? tr("Файл сеанса: %1").arg(QDir::toNativeSeparators(run_->path())) : QString());
    if (!run_) {
        LbTankState->setText(tr("Заполните данные бака и нажмите «Начать сеанс»."));
        SetLabelColor(LbTankState, Style::clText);
        return;
    }
    const TankSession::Session &s = run_->session();
    QString text;
    QColor color = Style::clText;
    if (s.Finished) {
        text = tr("Сеанс завершён: строк %1.").arg(s.Rows.size());
    } else if (!Running()) {
        text = tr("Сеанс не идёт: строк %1. «Продолжить сеанс» продолжает его.").arg(s.Rows.size());
    } else if (run_->paused()) {
        text = tr("Пауза: строки не записываются.");
    } else if (tick && tick->waitingVolume) {
        text = tr("Уровень успокоился: введите литры по счётчику больше %1 л.").arg(litres(s.Rows.last().Volume));
        color = Style::clLevelUnstable;
    } else {
        // Combines the sensors: the text reports settling as long as one of them is not at rest.
        // Time left and spread are each the largest found, possibly from different sensors. With
        // 1.2 s and 2.3 s left the text says 3 s, since the larger value is rounded up.
        bool settling = false;
        double left = 0;
        int spread = 0;
        for (int i = 0; i < run_->sensorCount(); ++i) {
            const TankSession::SettleDetector &d = run_->detector(i);
            if (d.state() == TankSession::SettleDetector::State::Resting) continue;
            settling = true;
            left = std::max(left, d.SecondsLeft());
            spread = std::max(spread, d.Spread());
        }
        if (settling)
            text = tr("Уровень успокаивается: осталось %1 с, разброс %2").arg(std::ceil(left)).arg(spread);
        else if (s.Rows.isEmpty())
            text = tr("Ожидание: начальный уровень бака станет строкой %1 л.").arg(litres(s.StartVolume));
        else if (s.Method == TankSession::Session::Mode::Portions)
            text = tr("Залейте порцию: следующая строка %1 л.").arg(litres(run_->NextVolume()));
        else
            text = tr("Залейте порцию и введите литры по счётчику.");
    }
    // A kept error is added below the normal text, not in place of it, and its colour overrides
    // the one chosen above. It stays through later refreshes until lastError_ is cleared or
    // replaced.
    if (!lastError_.isEmpty()) {
        text += QLatin1Char('\n') + lastError_;
        color = Style::clLevelUnstable;
    }
    LbTankState->setText(text);
    SetLabelColor(LbTankState, color);
}

// Tells the installer, who may not be looking at the screen, that a row was taken: a sound and a
// green background for a second and a half.
void TankSessionPage::CueRow()
{
    ++rowsCued_;
    QApplication::beep();
    SetLabelColor(LbTankState, Style::clLevelStableText);
    LbTankState->setStyleSheet(QStringLiteral("background: #c8f0c8;"));
    // The label is the timer's context object, so if the page goes away within the 1.5 seconds the
    // call is dropped and does not touch a deleted label.
    QTimer::singleShot(1500, LbTankState, [l = LbTankState] { l->setStyleSheet(QString()); });
}

// Call it after a step that saves the session, with an empty string on success as well: that is
// what clears an earlier save error from the state text. A failure also goes to the status line,
// so callers post their own success message only when the error is empty.
void TankSessionPage::ReportSave(const QString &error)
{
    lastError_ = error.isEmpty() ? QString() : tr("Файл сеанса не записан: %1").arg(error);
    if (!error.isEmpty()) Main.StatMsg(skError, lastError_);
}

// ---------------------------------------------------------------- the second's reads

std::vector<TDUT *> TankSessionPage::SessionDuts()
{
    // Gives the sensors in the session's order, the connected one first, so an index here matches
    // the index in the session's Sensors and in the readings passed to Feed. The pointers do not
    // own anything; the second one is valid until second_ is reset.
    std::vector<TDUT *> duts{DUT};
    if (run_ && run_->sensorCount() > 1) {
        if (!second_) second_ = std::make_unique<TDUT>();
        // The second sensor's settings are copied again at each call, so a changed speed or
        // password of the connected sensor carries over. Its address comes from the session and
        // not from the form.
        second_->Connected = true;
        second_->Address = quint8(run_->session().Sensors[1].Address);
        second_->Baud = DUT->Baud;
        second_->PcId = DUT->PcId;
        second_->Password = DUT->Password;
        duts.push_back(second_.get());
    }
    return duts;
}

// One round of a running session: read the sensors, show the values, feed them to the runner, and
// if that took a row, report it. It does nothing while stopped, disconnected or already in a
// round.
void TankSessionPage::EveryTick()
{
    if (!Running() || reading_ || !DUT->Connected) return;
    // Marks the round as under way so that a second call arriving during the reads returns at
    // once. It is cleared right after Feed; a new return added in between would have to clear it,
    // or no further round would run.
    reading_ = true;
    const std::vector<TDUT *> duts = SessionDuts();
    QVector<std::optional<TankSession::Sample>> readings;
    QStringList live;
    for (int i = 0; i < int(duts.size()); ++i) {
        // A sensor that does not answer still gets an entry, an empty one, which keeps the
        // positions in readings equal to the sensor numbers.
        readings.push_back(TankSession::ReadSample(*duts[i], i));
        if (readings.last()) {
            const TankSession::Sample &s = *readings.last();
            live << tr("Адрес %1: N %2, F %3, %4 °C%5")
                        .arg(duts[i]->Address)
                        .arg(s.LevelN)
                        .arg(s.FreqF)
                        .arg(s.TemperatureC)
                        .arg(s.Stable ? QString() : tr(", нестабилен"));
            ChartTankLive->addSample(i, s.Time, s.LevelN, s.FreqF, s.TemperatureC);
        } else {
            live << tr("Адрес %1: нет ответа (%2)").arg(duts[i]->Address).arg(duts[i]->lastResult().errorString());
        }
    }
    LbTankLive->setText(live.join(QLatin1Char('\n')));
    SetLabelColor(LbTankLive, Style::clText);
    const bool cumulative = run_->session().Method == TankSession::Session::Mode::Cumulative;
    std::optional<double> typed;
    // Zero in the field stands for "nothing typed", and in portions mode the field is not passed
    // on at all. The runner gets an empty optional in both cases.
    if (cumulative && SpTankTyped->value() > 0) typed = SpTankTyped->value();
    const TankSession::Runner::Tick t = run_->Feed(readings, typed);
    reading_ = false;
    if (t.rowTaken) {
        const TankSession::Session &s = run_->session();
        const TankSession::Row &row = s.Rows.last();
        // Called with an empty error as well, so a row that was saved removes an earlier save
        // error. The row is shown even when saving failed, because the session in memory holds it.
        ReportSave(t.saveError);
        ShowRows();
        CueRow();
        ChartTankLive->addMarker(row.Time, tr("строка %1: %2 л").arg(s.Rows.size()).arg(litres(row.Volume)));
        if (t.saveError.isEmpty())
            Main.StatMsg(skSuccess, tr("Строка %1 записана: %2 л").arg(s.Rows.size()).arg(litres(row.Volume)));
        // In portions mode the field moves to the volume of the next row, ready for a row by hand.
        // With the meter method it is left alone, since the next reading is not known.
        if (!cumulative) SpTankTyped->setValue(run_->NextVolume());
        ShowButtons();
    }
    if (!t.logError.isEmpty() && t.logError != lastError_) lastError_ = tr("Журнал измерений не пишется: %1").arg(t.logError);
    ShowState(&t);
}

// A round without measurement during a session. The reason replaces the live values, in the colour
// for stale data, so old readings are not taken for current ones.
void TankSessionPage::EveryTickSkipped(const QString &why)
{
    if (!Running()) return;
    run_->Restart();  // no reading this second: a countdown starts over
    LbTankLive->setText(tr("Нет измерений: %1").arg(why));
    SetLabelColor(LbTankLive, Style::clStale);
}

void TankSessionPage::ShowStale() { SetLabelColor(LbTankLive, Style::clStale); }

void TankSessionPage::SensorChanged()
{
    // A sensor connected anew (another one, or the same after a search): the session
    // reads no more until "Продолжить сеанс" has found its sensors, address and
    // serial number, on the line; no reading of the sensor before stays shown.
    LbTankLive->clear();
    // Dropped even when no session runs; SessionDuts makes it again on demand with the settings of
    // the newly connected sensor.
    second_.reset();
    if (!Running()) return;
    active_ = false;
    run_->Restart();
    lastError_ = tr("Подключён датчик заново: сеанс остановлен.");
    ShowButtons();
    ShowState(nullptr);
}

// ---------------------------------------------------------------- start, resume

void TankSessionPage::FormShow()
{
    // An unfinished session of an earlier run (the program closed, crashed, the adapter
    // pulled) with rows taken: offered again, the newest.
    QDir dir(SessionsDir());
    // QDir::Time sorts the newest first, so the first file that loads, is unfinished and has rows
    // is the one to offer. Files that cannot be loaded are skipped without a message.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time);
    for (const QFileInfo &f : files) {
        QString why;
        const std::optional<TankSession::Session> s = TankSession::Load(f.absoluteFilePath(), &why);
        if (s && !s->Finished && !s->Rows.isEmpty()) {
            offered_ = f.absoluteFilePath();
            break;
        }
    }
    if (!offered_) return;
    // The question waits for the event loop instead of opening a dialog in the middle of showing
    // the form.
    QTimer::singleShot(0, this, [this] {
        // Checked again because things may have changed by the time this runs: a session may have
        // been opened, or a new one started, which clears offered_. The file is also loaded afresh
        // for the same reason.
        if (!offered_ || run_ || !FMyMsgDlg) return;
        QString why;
        const std::optional<TankSession::Session> s = TankSession::Load(*offered_, &why);
        if (!s) return;
        FMyMsgDlg->ShowMyMsgDlg(Pictures::MsgQuestion, tr("Тарировка бака"),
                                tr("Есть незавершённый сеанс тарировки (%1, строк: %2). Продолжить его?")
                                    .arg(s->Vehicle.isEmpty() ? QFileInfo(*offered_).completeBaseName() : s->Vehicle)
                                    .arg(s->Rows.size()),
                                6, tr("Нет"), tr("Продолжить"));
        // Anything but result 2 leaves the session file as it is, so it can be offered again at a
        // later start.
        if (FMyMsgDlg->MsgResult != 2) return;
        QString error;
        if (!OpenSession(*offered_, &error)) {
            Main.StatMsg(skError, error);
            return;
        }
        Main.RunAction(actTankSession);
    });
}

// Puts a stored session on the page without running it: active_ stays false until
// MBtnTankStartClick has checked the sensors. It returns false if the file does not load, with the
// reason from Load, and also while a session runs, in which case `why` is not filled; callers
// should test Running first if they need a message.
bool TankSessionPage::OpenSession(const QString &path, QString *why)
{
    if (Running()) return false;
    std::optional<TankSession::Session> s = TankSession::Load(path, why);
    if (!s) return false;
    ShowSetup(*s);
    run_ = std::make_unique<TankSession::Runner>(*s, path);
    reading_ = false;
    active_ = false;
    lastError_.clear();
    ChartTankLive->clear();
    // The live chart has no samples for the earlier part of the session, so the old rows are put
    // on it as markers at the times they were taken.
    for (const TankSession::Row &row : s->Rows) ChartTankLive->addMarker(row.Time, tr("строка"));
    TabsTank->setCurrentIndex(2);
    ShowRows();
    ShowButtons();
    ShowState(nullptr);
    return true;
}

// Polling is switched on only after EnterPage has agreed to the change of page; a refusal leaves
// it untouched. The rows of a session come from those regular readings.
void TankSessionPage::MBtnTankSessionClick()
{
    if (!EnterPage()) return;
    ShowState(nullptr);
    PollEnabled = true;
}

// One button for two cases. An unfinished session on the page is continued after its sensors are
// checked; with no session, or a finished one, a new session is made from the form. Both cases
// read the sensors before active_ is set, so a sensor that fails to answer leaves no session
// running.
void TankSessionPage::MBtnTankStartClick()
{
    if (NotConnected()) return;
    if (Deferred(actTankStart)) return;
    const ResumePolling resume;
    if (Running()) return;
    lastError_.clear();
    // Going on with an opened session: the sensors must be the session's.
    if (run_ && !run_->session().Finished) {
        const std::vector<TDUT *> duts = SessionDuts();
        for (int i = 0; i < int(duts.size()); ++i) {
            std::optional<TankSession::SensorInfo> info = TankSession::ReadSensorInfo(*duts[i]);
            if (!info) {
                Main.Reported(false, duts[i]);
                return;
            }
            const TankSession::SensorInfo &was = run_->session().Sensors[i];
            // The address alone is not enough, since another sensor can be set to the same one;
            // the serial number must match too. Otherwise rows from two different sensors would
            // end up in one table.
            if (info->Address != was.Address || info->Serial != was.Serial) {
                Main.StatMsg(skError, tr("Датчик с адресом %1 не тот, что в сеансе (серийный номер %2, в сеансе %3)")
                                          .arg(info->Address)
                                          .arg(info->Serial, was.Serial));
                return;
            }
        }
        active_ = true;
        // Settling starts from nothing, so readings from before the break do not count towards the
        // next row.
        run_->Restart();
        Main.StatMsg(skSuccess, tr("Сеанс продолжен: строк %1").arg(run_->session().Rows.size()));
        ShowButtons();
        ShowState(nullptr);
        return;
    }

    TankSession::Session s = SetupFromForm();
    // A portion of zero would leave the volume unchanged from row to row. The meter method does
    // not use the portion, so it is not checked there.
    if (s.Method == TankSession::Session::Mode::Portions && s.Portion <= 0) {
        Main.StatMsg(skError, tr("Укажите размер порции в литрах"));
        return;
    }
    run_.reset();
    second_.reset();
    std::vector<TDUT *> duts{DUT};
    if (ChBoxTankSecond->checked()) {
        // Two sensors on one line need different addresses; with equal ones both entries of the
        // session would ask the same address.
        if (SpTankSecond->value() == DUT->Address) {
            Main.StatMsg(skError, tr("Адрес второго датчика совпадает с адресом подключённого"));
            return;
        }
        second_ = std::make_unique<TDUT>();
        second_->Connected = true;
        second_->Address = quint8(SpTankSecond->value());
        second_->Baud = DUT->Baud;
        second_->PcId = DUT->PcId;
        duts.push_back(second_.get());
    }
    // The order decides the session's Sensors: the connected one at index 0, the second at index
    // 1. If one fails to answer, the start ends here, before a folder or file is made.
    for (TDUT *d : duts) {
        std::optional<TankSession::SensorInfo> info = TankSession::ReadSensorInfo(*d);
        if (!info) {
            Main.Reported(false, d);
            return;
        }
        s.Sensors.push_back(*info);
    }
    s.Started = QDateTime::currentDateTime();
    // The number joins the start time, to the second, with the first sensor's serial number. It
    // also serves as the file name just below.
    s.Number = QStringLiteral("%1-%2").arg(s.Started.toString(QStringLiteral("yyyyMMdd-HHmmss")), s.Sensors.first().Serial);
    QString reason;
    if (!UserDirs::MakeDir(SessionsDir(), &reason)) {
        Main.StatMsg(skError, tr("Файл сеанса не записан: %1").arg(reason));
        return;
    }
    // The runner is kept in a local variable until its file has been written once. If that first
    // save fails, run_ stays empty and no session starts that could not be stored.
    auto run = std::make_unique<TankSession::Runner>(s, SessionsDir() + QLatin1Char('/') + s.Number + QStringLiteral(".json"));
    QString error;
    if (!run->SaveNow(&error)) {
        Main.StatMsg(skError, tr("Файл сеанса не записан: %1").arg(error));
        return;
    }
    run_ = std::move(run);
    active_ = true;
    // The new session takes the place of the one found at start-up, so the pending question about
    // that one is withdrawn.
    offered_.reset();
    ChartTankLive->clear();
    for (int i = 0; i < run_->sensorCount(); ++i)
        ChartTankLive->setSensorName(i, tr("адрес %1").arg(run_->session().Sensors[i].Address));
    SpTankTyped->setValue(s.StartVolume);
    TabsTank->setCurrentIndex(2);  // the rows
    Main.StatMsg(skSuccess, tr("Сеанс тарировки начат"));
    ShowRows();
    ShowButtons();
    ShowState(nullptr);
}

// ---------------------------------------------------------------- while it runs

void TankSessionPage::MBtnTankPauseClick()
{
    // The handler toggles the runner's pause and sets the caption itself, because ShowButtons
    // decides only whether this button is visible, not what it says. The session stays active
    // during a pause.
    if (!Running()) return;
    run_->SetPaused(!run_->paused());
    MBtnTankPause->setCaption(run_->paused() ? tr("Продолжить") : tr("Пауза"));
    ShowState(nullptr);
}

void TankSessionPage::MBtnTankUndoClick()
{
    if (!Running() || run_->session().Rows.isEmpty()) return;
    // The row is copied, together with the count, before Undo removes it; the message needs the
    // old number and volume, and a reference would no longer be valid.
    const TankSession::Row row = run_->session().Rows.last();
    const int n = int(run_->session().Rows.size());
    QString error;
    run_->Undo(&error);
    ReportSave(error);
    if (error.isEmpty()) Main.StatMsg(skInfo, tr("Строка %1 (%2 л) отменена").arg(n).arg(litres(row.Volume)));
    // Taking back a row also moves the next volume back, so the field is set again. With the meter
    // method the typed litres stay as they are.
    if (run_->session().Method == TankSession::Session::Mode::Portions) SpTankTyped->setValue(run_->NextVolume());
    ShowRows();
    ShowButtons();
    ShowState(nullptr);
}

void TankSessionPage::MBtnTankHandClick()
{
    if (!Running()) return;
    QString why, error;
    // Two kinds of failure are kept apart. False means that the row was refused, with the cause in
    // `why`, and nothing changed. True with a non-empty `error` means that the row was taken but
    // the file was not written, so the page still shows it.
    if (!run_->TakeByHand(SpTankTyped->value(), &why, &error)) {
        Main.StatMsg(skError, why);
        return;
    }
    ReportSave(error);
    const TankSession::Session &s = run_->session();
    if (error.isEmpty())
        Main.StatMsg(skSuccess, tr("Строка %1 записана: %2 л").arg(s.Rows.size()).arg(litres(s.Rows.last().Volume)));
    ChartTankLive->addMarker(s.Rows.last().Time, tr("строка %1 вручную").arg(s.Rows.size()));
    CueRow();
    ShowRows();
    ShowButtons();
    ShowState(nullptr);
}

// Ends the session and shows at once how its tables would pass the checks made before a write.
// Nothing is sent to a sensor. A failed check does not undo the finish: it turns the result text
// to the warning colour, and the session is recorded as long as its file was saved.
void TankSessionPage::MBtnTankFinishClick()
{
    if (!Running()) return;
    active_ = false;
    LbTankLive->clear();  // no longer read: no reading stands as if it were current
    QString error;
    if (!run_->Finish(&error)) ReportSave(error);
    const bool saved = error.isEmpty();
    // What the sensor would get: the checks of a write, and a longer run resampled.
    QStringList lines;
    bool allOk = true;
    for (int i = 0; i < run_->sensorCount(); ++i) {
        double maxError = 0;
        const Tarir::TableRows rows = TankSession::TableOf(run_->session(), i, &maxError);
        const Tarir::TableCheck check = Tarir::CheckRows(rows, nullptr);
        QString line = tr("Адрес %1: строк в таблице %2").arg(run_->session().Sensors[i].Address).arg(rows.size());
        // The table can have fewer rows than the session, and then the largest deviation is named.
        // A session of 40 rows with a table of 30 would read 30 rows, out of 40, with that
        // deviation in litres.
        if (run_->session().Rows.size() > rows.size())
            line += tr(" (из %1, наибольшее отклонение %2 л)").arg(run_->session().Rows.size()).arg(litres(maxError));
        // Tested before the result of CheckRows, so a table with none or one row gets the plain
        // message that it is too short.
        if (rows.size() < 2) {
            line += tr(": мало строк для таблицы");
            allOk = false;
        } else if (!check.ok()) {
            line += QStringLiteral(": ") + Tarir::CheckText(check);
            allOk = false;
        } else {
            line += tr(", проверка пройдена");
        }
        lines << line;
    }
    LbTankCheck->setText(lines.join(QLatin1Char('\n')));
    SetLabelColor(LbTankCheck, allOk ? Style::clLevelStableText : Style::clLevelUnstable);
    TabsTank->setCurrentWidget(ChartTankCurve);
    // Skipped after a failed save, so that the error from ReportSave stays in the status line.
    if (error.isEmpty()) Main.StatMsg(allOk ? skSuccess : skError, tr("Сеанс завершён: %1").arg(lines.join(QStringLiteral("; "))));
    // The session is in its file, finished: that is the event, whatever its checks say.
    if (saved) {
        const TankSession::Session &s = run_->session();
        const TDUT sensor = Records::SessionSensor(s);
        RecordSensorEvent(Records::Kind::Session, Records::SessionDetails(s, QFileInfo(run_->path()).absoluteFilePath()),
                          s.Vehicle, s.TankName, &sensor);
    }
    ShowRows();
    ShowButtons();
    ShowState(nullptr);
}

// Writes the finished session's tables to its sensors, one after the other. For each: check,
// write, read back, compare. The first failure ends the whole run, so the success message and the
// events further down are reached only when each sensor has passed. The polling and operation
// guards are locals and therefore cover each early return.
void TankSessionPage::MBtnTankWriteClick()
{
    if (NotConnected()) return;
    if (OperationRunning) return;
    if (Deferred(actTankWrite)) return;
    const ResumePolling resume;
    if (!run_ || !run_->session().Finished) return;
    const std::vector<TDUT *> duts = SessionDuts();
    const TOperationRun operation(tr("запись таблицы сеанса"));
    for (int i = 0; i < int(duts.size()); ++i) {
        TDUT &d = *duts[i];
        const Tarir::TableRows rows = TankSession::TableOf(run_->session(), i);
        // The sensor's own TarirTable is passed in here, unlike in the check at the end of a
        // session, which passes null. WriteTable below gets just the sensor and the number of
        // rows, not the rows themselves.
        const Tarir::TableCheck check = Tarir::CheckRows(rows, &d.TarirTable);
        if (rows.size() < 2 || !check.ok()) {
            Main.StatMsg(skError, tr("Адрес %1: таблица не прошла проверку: %2")
                                      .arg(d.Address)
                                      .arg(rows.size() < 2 ? msg_mfsc_tartbl_linecntlow() : Tarir::CheckText(check)));
            return;
        }
        std::optional<TLongOperation> op;
        int sent = 0, blocks = 0;
        const Tarir::WriteResult w = Tarir::WriteTable(
            d, rows.size(),
            [&](int done, int total) {
                blocks = total;
                // The call with done equal to 0 opens the progress display, since the number of
                // blocks is first known here; later calls advance it and rely on it being there.
                // Events are let through once so that the message and the bar appear before the
                // transfer goes on.
                if (done == 0) {
                    Main.StatMsg(skInfo, tr("Адрес %1: %2").arg(d.Address).arg(msg_mfsc_tar_table_writing()));
                    op.emplace(total, TLongOperation::LockPages, QString(), true);
                    QCoreApplication::processEvents();
                } else {
                    op->Step();
                }
            },
            [] { return CancelRequested(); }, &sent);
        // The progress display is closed before the outcome is examined, so it is gone on success,
        // on cancel and on error alike.
        op.reset();
        if (w == Tarir::WriteResult::Cancelled) {
            Main.StatMsg(skError, Tarir::WriteStopText(sent, blocks));
            return;
        }
        if (w != Tarir::WriteResult::Ok) {
            if (!d.lastResult().message.isEmpty())
                Main.Reported(false, &d);
            else
                Main.StatMsg(skError, d.lastResult().errorString());
            return;
        }
        // Read back: the sensor holds what was written, or the session says it does not.
        Tarir::TableRows back;
        const Tarir::ReadResult rr = Tarir::ReadTable(d, back);
        Tarir::TableRows written;
        // The comparison is made with trimmed texts, so blanks around a number in the session's
        // table do not count as a difference.
        for (const Tarir::TableRow &row : rows) written.push_back({row.Volume.trimmed(), row.Value.trimmed()});
        if (rr != Tarir::ReadResult::Ok || Tarir::TableChecksum(back) != Tarir::TableChecksum(written)) {
            Main.StatMsg(skError, tr("Адрес %1: таблица записана, но прочитанная обратно не совпадает").arg(d.Address));
            return;
        }
        TankSession::Session &s = run_->setup();
        // The address is noted once, so writing the same session again does not add it a second
        // time. The list goes to the file with the SaveNow after the loop.
        if (!s.WrittenTo.contains(int(d.Address))) s.WrittenTo.push_back(int(d.Address));
        ChartTankLive->addMarker(QDateTime::currentDateTime(), tr("таблица записана (адрес %1)").arg(d.Address));
    }
    QString error;
    run_->SaveNow(&error);
    ReportSave(error);
    QStringList addresses;
    for (TDUT *d : duts) addresses << QString::number(d->Address);
    if (error.isEmpty())
        Main.StatMsg(skSuccess, tr("Таблица записана и прочитана обратно без расхождений: адрес %1").arg(addresses.join(QStringLiteral(", "))));
    // Each sensor's table went in and came back equal: one event a sensor.
    for (int i = 0; i < int(duts.size()); ++i) {
        QJsonObject details = Records::TableDetails(TankSession::TableOf(run_->session(), i));
        details.insert(QStringLiteral("session_file"), QFileInfo(run_->path()).absoluteFilePath());
        details.insert(QStringLiteral("read_back"), true);
        // The event is tied to the sensor as the session recorded it, by index, and not to
        // whatever the page's connection holds.
        const TDUT sensor = Records::SessionSensor(run_->session(), i);
        RecordSensorEvent(Records::Kind::TableWrite, details, run_->session().Vehicle, run_->session().TankName, &sensor);
    }
}

// Needs rows but no connected sensor, as the certificate is made from the session alone. Changed
// remarks are stored first, so the certificate and the file agree.
void TankSessionPage::MBtnTankCertClick()
{
    if (!run_ || run_->session().Rows.isEmpty()) return;
    // The remarks are often written at the end: the certificate takes them as they
    // stand, and so does the file.
    if (run_->session().Remarks != EdTankRemarks->text().trimmed()) {
        run_->setup().Remarks = EdTankRemarks->text().trimmed();
        QString error;
        run_->SaveNow(&error);
        ReportSave(error);
    }
    // If the dialog returns false, no certificate event is recorded; changed remarks have been
    // saved by then all the same.
    if (!ShowTankCertificate(this, run_->session())) return;
    const TankSession::Session &s = run_->session();
    QJsonObject details{{QStringLiteral("session_file"), QFileInfo(run_->path()).absoluteFilePath()}};
    if (!s.Number.isEmpty()) details.insert(QStringLiteral("number"), s.Number);
    const TDUT sensor = Records::SessionSensor(s);
    RecordSensorEvent(Records::Kind::Certificate, details, s.Vehicle, s.TankName, &sensor);
}

void TankSessionPage::MBtnTankOpenClick()
{
    if (Running()) return;
    // Made beforehand so that the dialog has a folder to start in. The result is not examined,
    // because a file can be picked from another place too.
    UserDirs::MakeDir(SessionsDir());
    const QString path = QFileDialog::getOpenFileName(this, tr("Открыть сеанс тарировки"), SessionsDir(),
                                                      tr("Сеанс тарировки (*.json)"));
    // An empty path means that the dialog was cancelled, which is not an error, so the session on
    // the page stays.
    if (path.isEmpty()) return;
    QString why;
    if (!OpenSession(path, &why)) Main.StatMsg(skError, why);
}

FLS_PAGE(TankSessionPage)
