// The Tarir page: the volume table's grid and curve, the live level while the tank is
// filled, and the table's transfers to and from the sensor.
#include "main/pages/tarir_page.h"

#include "URS232.h"
#include "level_percent.h"
#include "tarir_export.h"
#include "tarir_import.h"
#include "tarir_transfer.h"
#include "table_tools.h"
#include "tank_geometry.h"
#include "uresstr.h"

#include "controls/BCTrackbarUpdown.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/chart_level_bar.h"
#include "controls/form_kit.h"
#include "controls/group_panel.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "controls/tarir_curve.h"
#include "controls/tarir_grid.h"
#include "dialogs/UMyMsgDlg.h"
#include "main/sensor_history.h"
#include "dialogs/table_export_dialog.h"
#include "dialogs/table_tool_dialog.h"
#include "dialogs/tank_shape_dialog.h"
#include "main/UMain.h"
#include "tarir_report.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

using namespace FormKit;

namespace {
constexpr int kSelectorIndent = 26 + 2;  // the picture's room and the caption's right margin
}  // namespace

TarirPage::TarirPage(TFMain &main)
    : NotebookPage(main, {pgTarir, "Tarir", "MBtnTarir", Pictures::PageTarir, actTarir, true})
{
    BuildContent();
    OwnAction(actTarirAdd, [this] { MBtnTarirAddClick(); });
    OwnAction(actClearTarTblPC, [this] { MBtnClearTarTblPCClick(); });
    OwnAction(actGetTarTbl, [this] { MBtnGetTarTblClick(); });
    OwnAction(actTarTblWrite, [this] { MBtnTarTblWriteClick(); });
    OwnAction(actClearTarTblDUT, [this] { MBtnClearTarTblDUTClick(); });
    OwnAction(actUseTarTbl, [this] { ChBoxUseTarTblCh(); });
    OwnAction(actTarirExport, [this] { MBtnTarirExportClick(); });
    OwnAction(actTarirImport, [this] { MBtnTarirImportClick(); });
    // The outcome of "save as PDF" in the print preview, in the program's own message box.
    TTarirReportDialog::ShowSaveResult = [](QWidget *, bool saved, const QString &text) {
        FMyMsgDlg->ShowMyMsgDlg(saved ? 3 : 4, msg_tarprint_save_pdf(), text, 4, QString(), tr("ОК"));
    };
}

void TarirPage::Retext()
{
    BCPTarTbl->setTitle(tr("Тарировочная таблица"));
    AddStr->setText(tr("Вставить строку"));
    DelStr->setText(tr("Удалить строку"));
    MBtnTarirImport->setCaption(msg_tar_import());
    MBtnTarirExport->setCaption(msg_tar_export());
    MBtnTarirTblPrint->setCaption(msg_tar_print());
    BCPTarirBtn->setTitle(tr("Таблица на экране"));
    // The selector shows the live N and F once there are any.
    ChBoxTarirLevelN->setCaption(liveShown_ ? msg_dutcmd_leveln() + QString::number(live_.N) : msg_tar_level());
    ChBoxTarirFreqF->setCaption(liveShown_ ? msg_dutcmd_freqf() + QString::number(live_.F) : msg_tar_freq());
    // Room for the widest readings in this language beside the selector's picture: N
    // reaches 6000 (a frequency far below the empty tank's) and F the frequency
    // maximum plus 100, 2147 at most.
    const QFontMetrics fm(Style::font(kLabelPx, true));
    const int widest = qMax(fm.horizontalAdvance(msg_dutcmd_leveln() + QStringLiteral("6000")),
                            fm.horizontalAdvance(msg_dutcmd_freqf() + QStringLiteral("2147")));
    const int boxWidth = qMax(185, widest + kSelectorIndent);
    for (TMyChBox *box : {ChBoxTarirLevelN, ChBoxTarirFreqF}) box->setFixedWidth(boxWidth);
    LbTarirStep->setText(tr("Шаг тарировки, л"));
    MBtnTarirAdd->setCaption(msg_tar_add_line());
    MBtnClearTarTblPC->setCaption(msg_tar_clear_pc());
    MBtnTarirSession->setCaption(tr("Тарировка бака..."));
    // The panel holds the selector whole, its frame beside it.
    const QMargins frame = BCPTarirBtn->contentsMargins();
    BCPTarirBtn->setFixedWidth(qMax(205, boxWidth + frame.left() + frame.right()));
    MBtnTarirTools->setCaption(tr("Инструменты таблицы..."));
    ActTableShape->setText(tr("Таблица по форме бака..."));
    ActTableMerge->setText(tr("Объединить с таблицей из файла..."));
    ActTableSmooth->setText(tr("Сгладить..."));
    ActTableResample->setText(tr("Проредить..."));
    ActTablePlatformExport->setText(tr("Экспорт для систем мониторинга..."));
    UpdateUndo();
    BCPTarirDut->setTitle(tr("Таблица в датчике"));
    MBtnGetTarTbl->setCaption(msg_tar_read_table());
    MBtnTarTblWrite->setCaption(msg_tar_write_table());
    MBtnClearTarTblDUT->setCaption(msg_tar_clear_dut());
    ChBoxUseTarTbl->setCaption(tr("Использовать тарировочную таблицу для расчета уровня топлива"));
    // The sensor does not report the switch: the box shows what was last written from here.
    ChBoxUseTarTbl->setToolTip(tr("Датчик не сообщает этот признак: флажок показывает значение, последним записанное в датчик"));
    LbTarTblSource->setText(msg_tar_earlier_sensor());
    BCPTarirCurve->setTitle(tr("График таблицы"));
    BCPLevelTarir->setTitle(tr("Уровень"));
    if (lastRaw_ >= 0) LbTarirRawFreq->setText(QString::number(lastRaw_) + msg_mfsc_hz());
    // The next choice builds the dialogs in the current language (Qt's own texts of a
    // dialog, its side bar among them, are not written again).
    delete SDTarTblExport;
    SDTarTblExport = nullptr;
    delete ODTarTblImport;
    ODTarTblImport = nullptr;
    delete ODTarTblMerge;
    ODTarTblMerge = nullptr;
}

void TarirPage::RetextFileDialogs()
{
    if (SDTarTblExport) {
        SDTarTblExport->setWindowTitle(msg_tarfile_export_title());
        SDTarTblExport->setNameFilters(msg_tarfile_export_filter().split(QStringLiteral(";;")));
    }
    if (ODTarTblImport) {
        ODTarTblImport->setWindowTitle(msg_tarfile_import_title());
        ODTarTblImport->setNameFilters(msg_tarfile_import_filter().split(QStringLiteral(";;")));
    }
    if (ODTarTblMerge) {
        ODTarTblMerge->setWindowTitle(tr("Вторая таблица для объединения"));
        ODTarTblMerge->setNameFilters(msg_tarfile_import_filter().split(QStringLiteral(";;")));
    }
}

QString TarirPage::Caption() const { return msg_mm_taring(); }
QString TarirPage::Title() const { return msg_stat_mntarir(); }

void TarirPage::BuildContent()
{
    QWidget *content = MakePageScroll(this, "TarirScroll", "TarirContent", &TarirScroll);

    // The grid.
    BCPTarTbl = MakeGroup(QString(), "BCPTarTbl", content);
    STGTarTbl = new TarirGrid(BCPTarTbl);
    STGTarTbl->setObjectName(QStringLiteral("STGTarTbl"));
    STGTarTbl->setMinimumHeight(150);
    STGTarTbl->setFixedWidth(43 + 96 + 96 + 2 + STGTarTbl->verticalScrollBar()->sizeHint().width());
    STGTarTbl->horizontalHeader()->setMinimumHeight(40);
    STGTarTbl->setContextMenuPolicy(Qt::CustomContextMenu);
    PopMenuTarTbl = new QMenu(STGTarTbl);
    PopMenuTarTbl->setObjectName(QStringLiteral("PopMenuTarTbl"));
    AddStr = PopMenuTarTbl->addAction(QString());
    AddStr->setObjectName(QStringLiteral("AddStr"));
    DelStr = PopMenuTarTbl->addAction(QString());
    DelStr->setObjectName(QStringLiteral("DelStr"));
    connect(AddStr, &QAction::triggered, this, &TarirPage::AddStrClick);
    connect(DelStr, &QAction::triggered, this, &TarirPage::DelStrClick);
    connect(STGTarTbl, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The popup acts on the row under the pointer.
        const QModelIndex at = STGTarTbl->indexAt(pos);
        if (at.isValid()) STGTarTbl->setCurrentCell(at.row(), qMax(1, at.column()));
        PopMenuTarTbl->popup(STGTarTbl->viewport()->mapToGlobal(pos));
    });
    connect(STGTarTbl, &TarirGrid::keyTyped, this, &TarirPage::STGTarTblKeyPress);
    {
        auto *v = new QVBoxLayout(BCPTarTbl);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        LbTarTblSource = MakeLabel(QString(), "LbTarTblSource", BCPTarTbl);
        LbTarTblSource->setWordWrap(true);
        LbTarTblSource->setFixedWidth(STGTarTbl->width());
        SetLabelColor(LbTarTblSource, Style::clLevelUnstable);
        LbTarTblSource->hide();
        v->addWidget(LbTarTblSource);
        v->addWidget(STGTarTbl, 1);
        // The table's files under the table itself: none of them talks to the sensor.
        MBtnTarirImport = MakeButton(QString(), "MBtnTarirImport", BCPTarTbl, 0, 30);
        MBtnTarirExport = MakeButton(QString(), "MBtnTarirExport", BCPTarTbl, 0, 30);
        MBtnTarirTblPrint = MakeButton(QString(), "MBtnTarirTblPrint", BCPTarTbl, 0, 30);
        MBtnTarirTools = MakeButton(QString(), "MBtnTarirTools", BCPTarTbl, 0, 30);
        for (TMyBCP *b : {MBtnTarirImport, MBtnTarirExport, MBtnTarirTblPrint, MBtnTarirTools}) v->addWidget(b);
        connect(MBtnTarirImport, &TMyBCP::clicked, this, &TarirPage::MBtnTarirImportClick);
        connect(MBtnTarirExport, &TMyBCP::clicked, this, &TarirPage::MBtnTarirExportClick);
        connect(MBtnTarirTblPrint, &TMyBCP::clicked, this, &TarirPage::MBtnTarirTblPrintClick);
        PopMenuTarTools = new QMenu(MBtnTarirTools);
        PopMenuTarTools->setObjectName(QStringLiteral("PopMenuTarTools"));
        // A table computed from the tank's shape, for a tank that cannot be poured full.
        ActTableShape = PopMenuTarTools->addAction(QString(), this, &TarirPage::ActTableShapeClick);
        ActTableMerge = PopMenuTarTools->addAction(QString(), this, &TarirPage::ActTableMergeClick);
        ActTableSmooth = PopMenuTarTools->addAction(QString(), this, &TarirPage::ActTableSmoothClick);
        ActTableResample = PopMenuTarTools->addAction(QString(), this, &TarirPage::ActTableResampleClick);
        PopMenuTarTools->addSeparator();
        ActTablePlatformExport = PopMenuTarTools->addAction(QString(), this, &TarirPage::ActTablePlatformExportClick);
        PopMenuTarTools->addSeparator();
        ActTableUndo = PopMenuTarTools->addAction(QString(), this, &TarirPage::ActTableUndoClick);
        ActTableShape->setObjectName(QStringLiteral("ActTableShape"));
        ActTableMerge->setObjectName(QStringLiteral("ActTableMerge"));
        ActTableSmooth->setObjectName(QStringLiteral("ActTableSmooth"));
        ActTableResample->setObjectName(QStringLiteral("ActTableResample"));
        ActTablePlatformExport->setObjectName(QStringLiteral("ActTablePlatformExport"));
        ActTableUndo->setObjectName(QStringLiteral("ActTableUndo"));
        ActTableUndo->setEnabled(false);
        // The menu opens once the click is over: opened inside the button's own mouse
        // release it would be closed again by that release.
        connect(MBtnTarirTools, &TMyBCP::clicked, this, [this] {
            QTimer::singleShot(0, this, [this] {
                PopMenuTarTools->popup(MBtnTarirTools->mapToGlobal(QPoint(0, MBtnTarirTools->height())));
            });
        });
        // Ctrl+Z on the page undoes the last tool (a cell being edited keeps its own).
        auto *undo = new QAction(this);
        undo->setShortcut(QKeySequence::Undo);
        undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(undo, &QAction::triggered, this, [this] {
            if (ActTableUndo->isEnabled()) ActTableUndoClick();
        });
        addAction(undo);
    }

    // Building the table on the screen.
    BCPTarirBtn = MakeGroup(QString(), "BCPTarirBtn", content);
    ChBoxTarirLevelN = MakeRadioBox(msg_dutcmd_leveln(), "ChBoxTarirLevelN", BCPTarirBtn, 185);
    ChBoxTarirFreqF = MakeRadioBox(msg_dutcmd_freqf(), "ChBoxTarirFreqF", BCPTarirBtn, 185);
    ChBoxTarirLevelN->setCaptionColor(QColor(0, 0, 255));
    ChBoxTarirFreqF->setCaptionColor(QColor(0, 120, 0));
    for (TMyChBox *box : {ChBoxTarirLevelN, ChBoxTarirFreqF}) box->setCaptionFont(Style::font(kLabelPx, true));
    connect(ChBoxTarirLevelN, &TMyChBox::clicked, this, &TarirPage::ChBoxTarirLevelNClick);
    connect(ChBoxTarirFreqF, &TMyChBox::clicked, this, &TarirPage::ChBoxTarirFreqFClick);
    // Space on a marked box would unmark it: the pair always keeps one marked.
    for (TMyChBox *box : {ChBoxTarirLevelN, ChBoxTarirFreqF}) {
        connect(box, &TMyChBox::OnCh, this, [this, box](bool on) {
            TMyChBox *other = box == ChBoxTarirLevelN ? ChBoxTarirFreqF : ChBoxTarirLevelN;
            if (on)
                other->setChecked(false);
            else if (!other->checked())
                box->setChecked(true);
            UpdateCurveLive();
        });
    }
    LbTarirStep = MakeLabel(QString(), "LbTarirStep", nullptr, 13);
    BCTBTarirStep = MakeUpDown("BCTBTarirStep", 0, 254, 5, BCPTarirBtn, 56);
    MBtnTarirAdd = MakeButton(QString(), "MBtnTarirAdd", BCPTarirBtn, 0, 34);
    MBtnClearTarTblPC = MakeButton(QString(), "MBtnClearTarTblPC", BCPTarirBtn, 0, 34);
    connect(MBtnTarirAdd, &TMyBCP::clicked, this, &TarirPage::MBtnTarirAddClick);
    connect(MBtnClearTarTblPC, &TMyBCP::clicked, this, &TarirPage::MBtnClearTarTblPCClick);
    // The guided session: the rows taken by themselves as the tank is poured.
    MBtnTarirSession = MakeButton(QString(), "MBtnTarirSession", BCPTarirBtn, 0, 34);
    connect(MBtnTarirSession, &TMyBCP::clicked, this, [this] { Main.RunAction(actTankSession); });
    {
        auto *v = new QVBoxLayout(BCPTarirBtn);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        v->addWidget(ChBoxTarirLevelN);
        v->addWidget(ChBoxTarirFreqF);
        auto *step = new QHBoxLayout;
        step->addWidget(LbTarirStep);
        step->addStretch(1);
        step->addWidget(BCTBTarirStep);
        v->addLayout(step);
        v->addWidget(MBtnTarirAdd);
        v->addWidget(MBtnClearTarTblPC);
        v->addWidget(MBtnTarirSession);
    }

    // The table in the sensor.
    BCPTarirDut = MakeGroup(QString(), "BCPTarirDut", content);
    MBtnGetTarTbl = MakeButton(QString(), "MBtnGetTarTbl", BCPTarirDut, 0, 34);
    MBtnTarTblWrite = MakeButton(QString(), "MBtnTarTblWrite", BCPTarirDut, 0, 34);
    MBtnClearTarTblDUT = MakeButton(QString(), "MBtnClearTarTblDUT", BCPTarirDut, 0, 34);
    connect(MBtnGetTarTbl, &TMyBCP::clicked, this, &TarirPage::MBtnGetTarTblClick);
    connect(MBtnTarTblWrite, &TMyBCP::clicked, this, &TarirPage::MBtnTarTblWriteClick);
    connect(MBtnClearTarTblDUT, &TMyBCP::clicked, this, &TarirPage::MBtnClearTarTblDUTClick);
    // The use of the table by the sensor: shown, since a table written into the sensor
    // counts only once it is switched on.
    BCPUseTarTbl = new QWidget(BCPTarirDut);
    BCPUseTarTbl->setObjectName(QStringLiteral("BCPUseTarTbl"));
    ChBoxUseTarTbl = MakeCheckBox(QString(), "ChBoxUseTarTbl",
                                  BCPUseTarTbl, 185);
    ChBoxUseTarTbl->setFixedHeight(58);
    ChBoxUseTarTbl->setCaptionFont(Style::font(13));
    ChBoxUseTarTbl->mlbl->setWordWrap(true);
    ChBoxUseTarTbl->setCaptionLayout(Qt::AlignLeft | Qt::AlignVCenter, 24, 0);
    connect(ChBoxUseTarTbl, &TMyChBox::OnCh, this, &TarirPage::ChBoxUseTarTblCh);
    {
        auto *h = new QHBoxLayout(BCPUseTarTbl);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(ChBoxUseTarTbl);
    }

    {
        auto *v = new QVBoxLayout(BCPTarirDut);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        v->addWidget(MBtnGetTarTbl);
        v->addWidget(MBtnTarTblWrite);
        v->addWidget(MBtnClearTarTblDUT);
        v->addWidget(BCPUseTarTbl);
    }
    BCPTarirDut->setFixedWidth(205);

    // The curve.
    BCPTarirCurve = MakeGroup(QString(), "BCPTarirCurve", content);
    ChartTarir = new TarirCurve(BCPTarirCurve);
    ChartTarir->setObjectName(QStringLiteral("ChartTarir"));
    ChartTarir->setMinimumSize(250, 150);
    {
        auto *v = new QVBoxLayout(BCPTarirCurve);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(ChartTarir, 1);
    }
    connect(STGTarTbl, &TarirGrid::contentChanged, this, [this] {
        ChartTarir->SetRows(STGTarTbl->Rows());
        UpdateUndo();
    });

    // The live level.
    BCPLevelTarir = MakeGroup(QString(), "BCPLevelTarir", content);
    LbTarirRawFreq = MakeLabel(QString(), "LbTarirRawFreq");
    LbLevelProcTarir = MakeLabel(QString(), "LbLevelProcTarir");  // empty until a level is read
    for (QLabel *l : {LbTarirRawFreq, LbLevelProcTarir}) {
        l->setFont(Style::font(kLabelPx, true));
        l->setMinimumHeight(l->fontMetrics().height());  // the bar keeps its place while they are empty
        l->setAlignment(Qt::AlignCenter);
        SetLabelColor(l, Style::clLevelUnstable);
    }
    Chart2 = new ChartLevelBar(BCPLevelTarir);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->setMinimumSize(100, 110);
    {
        auto *v = new QVBoxLayout(BCPLevelTarir);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        v->addWidget(LbTarirRawFreq);
        v->addWidget(Chart2, 1);
        v->addWidget(LbLevelProcTarir);
    }
    BCPLevelTarir->setFixedWidth(118);

    // The grid on the left; beside it the two groups of commands, and below them the
    // curve and the level: it fits the window of the first start.
    auto *commands = new QHBoxLayout;
    commands->setSpacing(6);
    commands->addWidget(BCPTarirBtn, 0, Qt::AlignTop);
    commands->addWidget(BCPTarirDut, 0, Qt::AlignTop);
    commands->addStretch(1);
    auto *pictures = new QHBoxLayout;
    pictures->setSpacing(10);
    pictures->addWidget(BCPTarirCurve, 1);
    pictures->addWidget(BCPLevelTarir);
    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    right->addLayout(commands);
    right->addLayout(pictures, 1);

    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(10, 10, 10, 10);
    columns->setSpacing(10);
    columns->addWidget(BCPTarTbl);
    columns->addLayout(right, 1);

    // As the form was designed: one row, volume 0 at level 30.
    STGTarTbl->SetRows({{QStringLiteral("0"), QStringLiteral("30")}});
    TabInLayoutOrder(content);
}

void TarirPage::FormShow()
{
    ChBoxTarirLevelN->setChecked(true);
    ChBoxTarirFreqF->setChecked(false);
    ChBoxUseTarTbl->setChecked(DUT && DUT->UseTarirTable);
}

// ---------------------------------------------------------------- live level

void TarirPage::MBtnTarirClick()
{
    if (!EnterPage()) return;
    if (!DUT->Connected) return;
    Main.Reported(DUT->ReadCalibState());
    Main.Reported(DUT->ReadCalibFreqs());
    if (Main.CurrentPage() == this) {
        // The stability is that of the readings from now on: those from an earlier
        // visit of the page are not the level of this moment.
        ring_.Reset();
        if (Main.Reported(DUT->ReadRawFreq()))
            RenewTarirData(quint32(DUT->RawFreq));
        else
            ShowStale();
    }
    ShowUseTable();
    PollEnabled = true;
}

void TarirPage::ShowUseTable()
{
    // The sensor cannot report the switch: until it is written to this sensor its state
    // is unknown.
    if (DUT && DUT->Connected && !DUT->UseTarirTableKnown)
        ChBoxUseTarTbl->setUnknown();
    else
        ChBoxUseTarTbl->setChecked(DUT && DUT->UseTarirTable);
}

void TarirPage::SensorChanged()
{
    // Nothing of the level shown was this sensor's.
    ring_.Reset();
    liveShown_ = liveOk_ = false;
    lastRaw_ = -1;
    LbTarirRawFreq->clear();
    LbLevelProcTarir->clear();
    Chart2->clear();
    ChBoxTarirLevelN->setCaption(msg_tar_level());
    ChBoxTarirFreqF->setCaption(msg_tar_freq());
    UpdateCurveLive();
    ShowUseTable();
    // The grid stays (it may be meant for this sensor), marked if the sensor before
    // gave it.
    if (gridFromSensor_) MarkEarlierSensor(true);
}

void TarirPage::NewGrid(bool fromSensor)
{
    gridFromSensor_ = fromSensor;
    MarkEarlierSensor(false);
}

void TarirPage::MarkEarlierSensor(bool on)
{
    LbTarTblSource->setVisible(on);
    BCPTarTbl->setToolTip(on ? msg_tar_earlier_sensor() : QString());
}

void TarirPage::PollStep()
{
    if (Main.Reported(DUT->ReadRawFreq()))
        RenewTarirData(quint32(DUT->RawFreq));
    else
        ShowStale();  // the panel no longer shows a live level
}

void TarirPage::RenewTarirData(quint32 Raw)
{
    ring_.Push(Raw);
    liveOk_ = true;
    lastRaw_ = Raw;
    LbTarirRawFreq->setText(QString::number(Raw) + msg_mfsc_hz());
    // Without both calibration points the frequency gives no level: none is shown.
    liveShown_ = Tarir::LevelComputable(DUT->CalibState, quint32(DUT->EmptyFreq), quint32(DUT->FullFreq));
    if (liveShown_) {
        live_ = Tarir::LiveLevel(Raw, DUT->CalibState, quint32(DUT->EmptyFreq), quint32(DUT->FullFreq), DUT->FreqOutMax);
        ChBoxTarirLevelN->setCaption(msg_dutcmd_leveln() + QString::number(live_.N));
        ChBoxTarirFreqF->setCaption(msg_dutcmd_freqf() + QString::number(live_.F));
    } else {
        ChBoxTarirLevelN->setCaption(msg_tar_level());
        ChBoxTarirFreqF->setCaption(msg_tar_freq());
    }
    // The bar and its colour once five readings tell whether the level stands still.
    if (liveShown_ && ring_.Full()) {
        const qint16 p = LevelPercent(live_.N);
        const bool stable = ring_.Stable();
        // The one bar is replaced in place: no series is rebuilt every second.
        Chart2->setBar(p, stable ? Style::clLevelStable : Style::clLevelUnstable);
        ShowLevelColors(stable ? Style::clLevelStableText : Style::clLevelUnstable);
        LbLevelProcTarir->setText(QString::number(p) + QLatin1Char('%'));
    } else {
        Chart2->clear();
        LbLevelProcTarir->clear();
        ShowLevelColors(Style::clText);
    }
    UpdateCurveLive();
}

void TarirPage::ShowLevelColors(const QColor &text)
{
    SetLabelColor(LbLevelProcTarir, text);
    SetLabelColor(LbTarirRawFreq, text);
}

void TarirPage::ShowStale()
{
    liveOk_ = false;
    ShowLevelColors(Style::clStale);
    if (Chart2->hasBar()) Chart2->setBar(Chart2->value(), Style::clStale);
}

void TarirPage::UpdateCurveLive()
{
    if (!liveShown_) {
        ChartTarir->SetLiveValue(std::nullopt);
        return;
    }
    ChartTarir->SetLiveValue(ChBoxTarirFreqF->checked() ? live_.F : live_.N);
}

// ---------------------------------------------------------------- the table on the screen

void TarirPage::MarkCell(int dataRow, int col, const QString &message)
{
    STGTarTbl->SetErrCell(dataRow, col);
    Main.StatMsg(skError, message);
    STGTarTbl->setCurrentCell(dataRow - 1, col);
    STGTarTbl->scrollToItem(STGTarTbl->item(dataRow - 1, col));
    STGTarTbl->viewport()->update();
}

void TarirPage::MBtnTarirAddClick()
{
    if (NotConnected()) return;
    if (Deferred(actTarirAdd)) return;
    const ResumePolling resume;
    // A row records what was measured just now, or nothing: the last poll answered,
    // both calibration points are set, the level lies within them and is steady.
    if (!liveOk_) {
        Main.StatMsg(skError, msg_tar_add_no_reading());
        return;
    }
    if ((DUT->CalibState & 0x03) != 0x03 || !liveShown_) {
        Main.StatMsg(skError, msg_tar_add_not_calibrated());
        return;
    }
    if (live_.N < kLevelMin || live_.N > kLevelMax) {
        Main.StatMsg(skError, msg_tar_add_out_of_range().arg(live_.N));
        return;
    }
    if (!DUT->FreqStable) {
        Main.StatMsg(skError, msg_mfsc_level_notstab() + msg_tar_add_unstable_why());
        return;
    }
    const quint16 value = ChBoxTarirFreqF->checked() ? live_.F : live_.N;
    const int n = STGTarTbl->DataRows();
    // A tank is filled from empty: an empty grid starts at volume 0.
    if (n < 1 || (n == 1 && STGTarTbl->Cell(1, 1).trimmed().isEmpty() && STGTarTbl->Cell(1, 2).trimmed().isEmpty())) {
        STGTarTbl->SetRows({{QStringLiteral("0"), QString::number(value)}});
        NewGrid(true);
        Main.StatMsg(skSuccess, msg_mfsc_tartbl_lineaddok());
        return;
    }
    if (n >= Tarir::kMaxRows) {
        Main.StatMsg(skError, msg_mfsc_tartbl_memoryfull());
        return;
    }
    quint16 last = 0;
    // A volume that is not a value, or one the step would carry past 65535, cannot be
    // continued.
    if (Tarir::ParseCell(STGTarTbl->Cell(n, 1), &last) != Tarir::CellFault::None
        || quint32(last) + quint32(BCTBTarirStep->value()) > 0xFFFF) {
        MarkCell(n, 1, msg_mfsc_tartbl_errval());
        return;
    }
    STGTarTbl->AppendRow(QString::number(last + BCTBTarirStep->value()), QString::number(value));
    STGTarTbl->scrollToBottom();
    gridFromSensor_ = true;  // a mark of the sensor before stays: its rows are there too
    Main.StatMsg(skSuccess, msg_mfsc_tartbl_lineaddok());
}

void TarirPage::AddStrClick()
{
    if (STGTarTbl->DataRows() >= Tarir::kMaxRows) return;
    const int row = qMax(0, STGTarTbl->currentRow());
    STGTarTbl->InsertEmptyRow(row);
    // The cursor on the new row, ready to type into.
    STGTarTbl->setCurrentCell(row, qMax(1, STGTarTbl->currentColumn()));
}

void TarirPage::DelStrClick()
{
    if (STGTarTbl->DataRows() < 2) return;
    const int row = qMax(0, STGTarTbl->currentRow());
    FMyMsgDlg->ShowMyMsgDlg(1, msg_mfsc_tbl_delline(), msg_mfsc_tbl_delline_query() + QString::number(row + 1) + QLatin1Char('?'),
                            6, msg_mfsc_calibrst_cancel(), msg_mfsc_tbl_delline_del());
    if (FMyMsgDlg->MsgResult != 2) return;
    STGTarTbl->RemoveRow(row);
}

void TarirPage::STGTarTblKeyPress() { STGTarTbl->ClearErrCell(); }

void TarirPage::ChBoxTarirLevelNClick()
{
    ChBoxTarirLevelN->setChecked(false);
    ChBoxTarirFreqF->setChecked(false);
}

void TarirPage::ChBoxTarirFreqFClick() { ChBoxTarirLevelNClick(); }

void TarirPage::MBtnClearTarTblPCClick()
{
    if (Deferred(actClearTarTblPC)) return;
    const ResumePolling resume;
    FMyMsgDlg->ShowMyMsgDlg(1, msg_mfsc_tartbl_empty(), msg_mfsc_tartbl_emptyquerypc(), 6, msg_mfsc_calibrst_cancel(),
                            msg_mfsc_tartbl_emptytbl());
    if (FMyMsgDlg->MsgResult != 2) return;
    STGTarTbl->ClearErrCell();
    STGTarTbl->SetRows({Tarir::TableRow{}});
    NewGrid(false);
}

// ---------------------------------------------------------------- transfers

bool TarirPage::TransferPrologue(int code)
{
    if (NotConnected()) return false;
    if (OperationRunning) return false;
    return !Deferred(code);
}

void TarirPage::MBtnGetTarTblClick()
{
    if (!TransferPrologue(actGetTarTbl)) return;
    const ResumePolling resume;
    // From the first exchange on; the progress bar follows the count (and ends first).
    TOperationRun run(msg_op_tarir_read());
    std::optional<TLongOperation> op;
    // The grid changes only when the whole table came: a lost block leaves it as it was.
    Tarir::TableRows rows;
    int found = 0;
    int blocksDone = 0, blocksTotal = 0;
    const int retriesBefore = DUT->RetryCount;
    const Tarir::ReadResult r = Tarir::ReadTable(
        *DUT, rows,
        [&](int done, int total) {
            blocksDone = done;
            blocksTotal = total;
            if (done == 0) {
                Main.StatMsg(skInfo, msg_mfsc_tar_table_loading());
                op.emplace(total, TLongOperation::LockPages, QString(), true);  // with its "Отмена"
            } else {
                op->Step();
            }
            QCoreApplication::processEvents();
        },
        &found, [] { return CancelRequested(); });
    op.reset();
    run.End();  // the dialog below is no part of the transfer
    switch (r) {
    case Tarir::ReadResult::Ok:
        STGTarTbl->ClearErrCell();
        STGTarTbl->SetRows(rows);
        NewGrid(true);
        Main.StatMsg(skSuccess, msg_mfsc_tar_table_loadok() + RetriesNote(DUT->RetryCount - retriesBefore));
        RecordSensorEvent(Records::Kind::TableRead, Records::TableDetails(rows));
        break;
    case Tarir::ReadResult::NoTable:
        FMyMsgDlg->ShowMyMsgDlg(0, msg_mfsc_tar_table(), msg_mfsc_tar_table_notexist(), 4, QString(), tr("ОК"));
        break;
    case Tarir::ReadResult::NoRows:
        Main.StatMsg(skError, msg_mfsc_tar_table_norows().arg(DUT->TarirCount));
        break;
    case Tarir::ReadResult::CountMismatch:
        Main.StatMsg(skError, msg_mfsc_tar_table_partial().arg(found).arg(DUT->TarirCount));
        break;
    case Tarir::ReadResult::Cancelled:  // the grid keeps what it held
        Main.StatMsg(skError, msg_mfsc_tar_table_read_stopped().arg(blocksDone).arg(blocksTotal));
        break;
    case Tarir::ReadResult::StateFailed:
    case Tarir::ReadResult::BlockFailed:
        Main.Reported(false);  // what the failed command says
        break;
    }
}

void TarirPage::MBtnTarTblWriteClick()
{
    if (!TransferPrologue(actTarTblWrite)) return;
    const ResumePolling resume;
    const TOperationRun run(msg_op_tarir_write());
    std::optional<TLongOperation> op;
    STGTarTbl->ClearErrCell();
    const Tarir::TableRows rows = STGTarTbl->Rows();
    // One row is no table: the grid's first row alone (nobody typed or read it) would
    // replace a real table in one click.
    if (rows.size() < 2) {
        Main.StatMsg(skError, msg_mfsc_tartbl_linecntlow());
        return;
    }
    const Tarir::TableCheck check = Tarir::CheckRows(rows, &DUT->TarirTable);
    switch (check.Kind) {
    case Tarir::TableCheck::Ok:
        break;
    case Tarir::TableCheck::BadCount:
        Main.StatMsg(skError, msg_dutcmd_tbl_fail());
        return;
    case Tarir::TableCheck::Syntax:
    case Tarir::TableCheck::Order:
        MarkCell(check.Row, check.Col, msg_mfsc_tar_table_errin() + QStringLiteral(": ") + Tarir::CheckText(check));
        return;
    }
    const int retriesBefore = DUT->RetryCount;
    int sent = 0, blocks = 0;
    const Tarir::WriteResult r = Tarir::WriteTable(
        *DUT, rows.size(),
        [&](int done, int total) {
            blocks = total;
            if (done == 0) {
                Main.StatMsg(skInfo, msg_mfsc_tar_table_writing());
                op.emplace(total, TLongOperation::LockPages, QString(), true);  // with its "Отмена"
                QCoreApplication::processEvents();
            } else {
                op->Step();
            }
        },
        [] { return CancelRequested(); }, &sent);
    op.reset();
    if (r == Tarir::WriteResult::Ok) {
        // The table on the screen is this sensor's now.
        NewGrid(true);
        Main.StatMsg(skSuccess, msg_mfsc_tar_table_writeok() + RetriesNote(DUT->RetryCount - retriesBefore));
        RecordSensorEvent(Records::Kind::TableWrite, Records::TableDetails(rows));
    } else if (r == Tarir::WriteResult::Cancelled) {
        // What the sensor holds now: its old table, or the old count over new rows.
        Main.StatMsg(skError, Tarir::WriteStopText(sent, blocks));
    } else if (!DUT->lastResult().message.isEmpty()) {
        Main.Reported(false);
    } else {
        // A block or count the sensor answered with a refusal says nothing by itself:
        // the transfer must not look as if it were still running.
        Main.StatMsg(skError, DUT->lastResult().errorString());
    }
}

void TarirPage::MBtnClearTarTblDUTClick()
{
    if (!TransferPrologue(actClearTarTblDUT)) return;
    const ResumePolling resume;
    FMyMsgDlg->ShowMyMsgDlg(1, msg_mfsc_tartbl_empty(), msg_mfsc_tartbl_emptyquery(), 6, msg_mfsc_calibrst_cancel(),
                            msg_mfsc_tartbl_emptytbl());
    if (FMyMsgDlg->MsgResult != 2) return;
    if (Main.Reported(DUT->ClearTarirTable())) {
        Main.StatMsg(skSuccess, msg_mfsc_tartbl_emptyok());
        QJsonObject details = Records::TableDetails({});
        details.insert(QStringLiteral("cleared"), true);
        RecordSensorEvent(Records::Kind::TableWrite, details);
    }
}

void TarirPage::ChBoxUseTarTblCh()
{
    if (Deferred(actUseTarTbl)) return;
    if (NotConnected()) {
        ShowUseTable();
        return;
    }
    const ResumePolling resume;
    // The sensor does not report the switch: "before" only once it was written.
    const QJsonObject before = DUT->UseTarirTableKnown ? QJsonObject{{QStringLiteral("use_tarir"), DUT->UseTarirTable}}
                                                       : QJsonObject();
    if (Main.Reported(DUT->WriteUseTarirTable(ChBoxUseTarTbl->checked()))) {
        Main.StatMsg(skSuccess, msg_mfsc_savesett_ok());
        RecordSensorEvent(Records::Kind::Settings,
                          Records::ChangeDetails(before, {{QStringLiteral("use_tarir"), DUT->UseTarirTable}}));
    } else
        ShowUseTable();  // as before the click: the value written last, or unknown
}

// ---------------------------------------------------------------- the table's files

QString TarirPage::AskFileName(QFileDialog *&dialog, const char *name, bool save)
{
    if (!dialog) {
        dialog = new QFileDialog(this);
        dialog->setObjectName(QLatin1String(name));
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The same dialog on every desktop, and reachable by the tests. No default
        // suffix: the file is written under the name exactly as chosen, and its
        // extension chooses the format.
        dialog->setOptions(QFileDialog::DontUseNativeDialog);
        RetextFileDialogs();
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
    return dialog->selectedFiles().constFirst();
}

void TarirPage::MBtnTarirExportClick()
{
    if (Deferred(actTarirExport)) return;
    const ResumePolling resume;
    const Tarir::TableRows rows = STGTarTbl->Rows();
    if (rows.size() < 2) {
        Main.StatMsg(skError, msg_mfsc_tartbl_linecntlow());
        return;
    }
    // A cell that is no value would reach the file as a wrong number: the cells pass
    // the checks of a write first, and the first bad one is shown.
    STGTarTbl->ClearErrCell();
    const Tarir::TableCheck check = Tarir::CheckCells(rows);
    if (check.Kind == Tarir::TableCheck::BadCount) {
        Main.StatMsg(skError, msg_dutcmd_tbl_fail());
        return;
    }
    if (!check.ok()) {
        MarkCell(check.Row, check.Col, msg_mfsc_tar_table_errin() + QStringLiteral(": ") + Tarir::CheckText(check));
        return;
    }
    const QString path = AskFileName(SDTarTblExport, "SDTarTblExport", true);
    if (path.isEmpty()) return;
    const QString error = Tarir::ExportTable(path, rows, Tarir::DefaultSheetTexts());
    if (!error.isEmpty()) {
        Main.StatMsg(skError, error);
        return;
    }
    Main.StatMsg(skSuccess, msg_mfsc_tartbl_exportok());
}

void TarirPage::MBtnTarirImportClick()
{
    if (Deferred(actTarirImport)) return;
    const ResumePolling resume;
    const QString path = AskFileName(ODTarTblImport, "ODTarTblImport", false);
    if (path.isEmpty()) return;
    // All or nothing: the grid changes only when the whole file was read.
    const Tarir::ImportResult r = Tarir::ImportTable(path);
    if (!r.ok()) {
        Main.StatMsg(skError, r.Error);
        return;
    }
    STGTarTbl->ClearErrCell();
    STGTarTbl->SetRows(r.Rows.isEmpty() ? Tarir::TableRows{Tarir::TableRow{}} : r.Rows);
    NewGrid(false);
    Main.StatMsg(skSuccess, msg_mfsc_tartbl_importok());
}

void TarirPage::MBtnTarirTblPrintClick()
{
    // The grid always keeps one row to type into: empty rows at its end are not printed,
    // so a cleared grid prints the title and the header only.
    Tarir::TableRows rows = STGTarTbl->Rows();
    while (!rows.isEmpty() && rows.constLast().Volume.trimmed().isEmpty() && rows.constLast().Value.trimmed().isEmpty())
        rows.removeLast();
    ShowTarirReport(this, rows);
}

// ---------------------------------------------------------------- table tools

void TarirPage::ApplyTool(const QString &name, const Tarir::TableRows &rows, const QString &summary)
{
    undo_.push_back({name, STGTarTbl->Rows(), rows});
    STGTarTbl->ClearErrCell();
    STGTarTbl->SetRows(rows);
    NewGrid(false);
    UpdateUndo();
    Main.StatMsg(skSuccess, summary.isEmpty() ? tr("%1: таблица на экране заменена").arg(name)
                                              : tr("%1: таблица на экране заменена. %2").arg(name, summary));
}

void TarirPage::UpdateUndo()
{
    // Steps below a change made otherwise (typed, read, imported) cannot be undone.
    if (!undo_.isEmpty() && undo_.constLast().After != STGTarTbl->Rows()) undo_.clear();
    ActTableUndo->setEnabled(!undo_.isEmpty());
    ActTableUndo->setText(undo_.isEmpty() ? tr("Отменить") : tr("Отменить: %1").arg(undo_.constLast().Name));
}

void TarirPage::ActTableUndoClick()
{
    UpdateUndo();
    if (undo_.isEmpty()) return;
    const ToolStep step = undo_.takeLast();
    STGTarTbl->ClearErrCell();
    STGTarTbl->SetRows(step.Before);
    NewGrid(false);
    UpdateUndo();
    Main.StatMsg(skInfo, tr("Отменено: %1").arg(step.Name));
}

void TarirPage::ActTableShapeClick()
{
    // The table's values are the kind the selector chose; the frequency's span is the
    // connected sensor's own (nobody typed it).
    TankGeometry::ValueScale scale;
    if (ChBoxTarirFreqF->checked()) {
        if (!DUT || !DUT->Connected || DUT->FreqOutMax <= 30) {
            Main.StatMsg(skError, tr("Для таблицы по частоте (F) нужна наибольшая частота выхода датчика: подключите датчик"));
            return;
        }
        scale.Kind = TankGeometry::ValueKind::FreqF;
        scale.FreqOutMax = DUT->FreqOutMax;
    }
    TankShapeDialog dialog(this, STGTarTbl->Rows(), scale);
    if (dialog.exec() != QDialog::Accepted || dialog.Rows().isEmpty()) return;
    const Tarir::TableRows rows = dialog.Rows();
    ApplyTool(tr("Таблица по форме бака"), rows,
              tr("Строк: %1, контрольная сумма %2").arg(rows.size()).arg(Tarir::ChecksumText(Tarir::TableChecksum(rows))));
}

void TarirPage::ActTableMergeClick()
{
    if (TableTools::FromRows(STGTarTbl->Rows()).size() < 2) {
        Main.StatMsg(skError, msg_mfsc_tartbl_linecntlow());
        return;
    }
    if (!ODTarTblMerge) {
        ODTarTblMerge = new QFileDialog(this);
        ODTarTblMerge->setObjectName(QStringLiteral("ODTarTblMerge"));
        ODTarTblMerge->setAcceptMode(QFileDialog::AcceptOpen);
        ODTarTblMerge->setFileMode(QFileDialog::ExistingFile);
        ODTarTblMerge->setOptions(QFileDialog::DontUseNativeDialog);
        RetextFileDialogs();
    }
    if (ODTarTblMerge->exec() != QDialog::Accepted || ODTarTblMerge->selectedFiles().isEmpty()) return;
    const QString path = ODTarTblMerge->selectedFiles().constFirst();
    // The second run is read as an import reads it: all of it, or an error.
    const Tarir::ImportResult other = Tarir::ImportTable(path);
    if (!other.ok()) {
        Main.StatMsg(skError, other.Error);
        return;
    }
    TableToolDialog dialog(this, TableToolDialog::Tool::Merge, STGTarTbl->Rows(), other.Rows, QFileInfo(path).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.Rows().isEmpty()) return;
    ApplyTool(TableToolDialog::ToolName(dialog.Kind()), dialog.Rows(), dialog.Summary());
}

void TarirPage::ActTableSmoothClick()
{
    TableToolDialog dialog(this, TableToolDialog::Tool::Smooth, STGTarTbl->Rows());
    if (dialog.exec() != QDialog::Accepted || dialog.Rows().isEmpty()) return;
    ApplyTool(TableToolDialog::ToolName(dialog.Kind()), dialog.Rows(), dialog.Summary());
}

void TarirPage::ActTableResampleClick()
{
    TableToolDialog dialog(this, TableToolDialog::Tool::Resample, STGTarTbl->Rows());
    if (dialog.exec() != QDialog::Accepted || dialog.Rows().isEmpty()) return;
    ApplyTool(TableToolDialog::ToolName(dialog.Kind()), dialog.Rows(), dialog.Summary());
}

void TarirPage::ActTablePlatformExportClick()
{
    const Tarir::TableRows rows = STGTarTbl->Rows();
    // The cells pass the checks of a file first, the first bad one shown.
    STGTarTbl->ClearErrCell();
    const Tarir::TableCheck check = Tarir::CheckCells(rows);
    if (check.Kind == Tarir::TableCheck::BadCount || rows.size() < 2) {
        Main.StatMsg(skError, msg_mfsc_tartbl_linecntlow());
        return;
    }
    if (!check.ok()) {
        MarkCell(check.Row, check.Col, msg_mfsc_tar_table_errin() + QStringLiteral(": ") + Tarir::CheckText(check));
        return;
    }
    // The serial number of the sensor the table belongs to, when that is known: the
    // connected one, for rows read or measured from it (not typed, imported, made by a
    // tool, or the sensor before's).
    const bool ours = gridFromSensor_ && !LbTarTblSource->isVisible() && DUT && DUT->Connected && DUT->SerialNumber != 0;
    TableExportDialog dialog(this, rows, ours ? QString::number(DUT->SerialNumber) : QString());
    if (dialog.exec() != QDialog::Accepted) return;
    Main.StatMsg(skSuccess, tr("Таблица для системы мониторинга сохранена: %1").arg(dialog.SavedPath()));
}

FLS_PAGE(TarirPage)
