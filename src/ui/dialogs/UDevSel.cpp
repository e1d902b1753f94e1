#include "dialogs/UDevSel.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "device_search.h"
#include "fls_settings.h"
#include "form_ini.h"
#include "net_line.h"
#include "uresstr.h"

#include "controls/ActiveLabel.h"
#include "controls/BCTrackbarUpdown.h"
#include "controls/FlatPanel.h"
#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "long_operation.h"
#include "controls/owner_drawn_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

TFDevSel *FDevSel = nullptr;

using namespace FormKit;

namespace {

// Wide enough for a result line with a shortened by-id path beside the search mode;
// the port box above both takes the whole width, so that a path shows whole.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kLeft = 14;
constexpr int kRight = 290;
constexpr int kColumnsTop = 68;  // below the port row: search mode left, results right
constexpr int kLinePitch = 22;
constexpr int kPortPopupWidth = 560;

// The port box's item data beside the path (Qt::DisplayRole): the adapter's details.
constexpr int kDetailRole = Qt::UserRole + 1;

// The closed port box shows its path shortened in the middle: the start
// (/dev/serial/by-id/usb-...) and the end (...-if00-port0) both stay readable.
class PortComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideMiddle, field.width() - 8);
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
};

// The open port list: the path (shortened in the middle when long) and, in a grey
// second column, what the system tells of the adapter.
class PortItemDelegate : public OwnerDrawnListDelegate {
public:
    using OwnerDrawnListDelegate::OwnerDrawnListDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        const QString detail = index.data(kDetailRole).toString();
        const QFontMetrics fm(option.font);
        const QString path = index.data(Qt::DisplayRole).toString();
        const int room = option.rect.width() - 8;
        // (A few pixels to spare: eliding measures a little differently from the advance.)
        const int pathRoom = detail.isEmpty() ? room : std::min(fm.horizontalAdvance(path) + 4, room * 3 / 5);
        DrawItem(painter, option.rect, fm.elidedText(path, Qt::ElideMiddle, pathRoom), selected, option.font);
        if (detail.isEmpty()) return;
        QFont small = option.font;
        small.setPixelSize(std::max(option.font.pixelSize() - 2, 9));
        const QRect r = option.rect.adjusted(pathRoom + 16, 1, -4, 0);
        painter->save();
        painter->setFont(small);
        painter->setPen(selected ? QColor(235, 235, 235) : QColor(110, 110, 110));
        painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(small).elidedText(detail, Qt::ElideRight, r.width()));
        painter->restore();
    }
};

// What the port list shows of an adapter beside its path: the device a link names,
// the description, the serial number.
QString portDetail(const TComPortInfo &p)
{
    QStringList parts;
    if (!p.Target.isEmpty()) parts << QStringLiteral("→ ") + p.Target;
    if (!p.Description.isEmpty()) parts << p.Description;
    if (!p.SerialNumber.isEmpty()) parts << msg_devsel_port_serial().arg(p.SerialNumber);
    return parts.join(QStringLiteral(", "));
}

QString portToolTip(const TComPortInfo &p)
{
    QStringList lines{p.Path};
    if (!p.Target.isEmpty()) lines << msg_devsel_port_link().arg(p.Target);
    for (const QString &s : {p.Description, p.Manufacturer})
        if (!s.isEmpty() && !lines.contains(s)) lines << s;
    if (!p.SerialNumber.isEmpty()) lines << msg_devsel_port_serial().arg(p.SerialNumber);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

TFDevSel::TFDevSel(QWidget *parent)
    : BorderlessDialog(parent, 38), LbTitle(titleLabel()), ImgFClose(closeImage())
{
    setObjectName(QStringLiteral("FDevSel"));
    setModal(true);
    setBodyColor(Style::clDialogLight);
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);

    const int top = titleBarBottom();
    LbSerialSelect = MakeLabel(QString(), "LbSerialSelect", this);
    LbSerialSelect->move(kLeft, top + 8);

    ComboComPort = new PortComboBox(this);
    ComboComPort->setObjectName(QStringLiteral("ComboComPort"));
    MakeOwnerDrawnList(ComboComPort);
    ComboComPort->setItemDelegate(new PortItemDelegate(ComboComPort));
    // The list drops below the box, leaving the results beside it in view.
    ComboComPort->setStyleSheet(ComboComPort->styleSheet() + QStringLiteral("QComboBox { combobox-popup: 0; }"));
    ComboComPort->view()->setMinimumWidth(kPortPopupWidth);
    const int portBoxWidth = kWidth - FrameWidth - 8 - 26 - 6 - 26 - 6 - kLeft;
    ComboComPort->setGeometry(kLeft, top + 32, portBoxWidth, 26);
    // The closed box's tooltip: the whole path and the adapter's details.
    connect(ComboComPort, &QComboBox::currentIndexChanged, this, [this](int i) {
        ComboComPort->setToolTip(ComboComPort->itemData(i, Qt::ToolTipRole).toString());
    });

    MBtnPortList = new TMyBCP(this);
    MBtnPortList->setObjectName(QStringLiteral("MBtnPortList"));
    MBtnPortList->setCaption(QString());
    MBtnPortList->setGeometry(kLeft + portBoxWidth + 6, top + 32, 26, 26);
    MBtnPortList->setPicture(Pictures::toolIcons().pixmap(Pictures::ToolRefresh));
    connect(MBtnPortList, &TMyBCP::clicked, this, &TFDevSel::MBtnPortListClick);
    MBtnAddNet = new TMyBCP(this);
    MBtnAddNet->setObjectName(QStringLiteral("MBtnAddNet"));
    MBtnAddNet->setCaptionLayout(Qt::AlignCenter);
    // "+" beside the list's refresh: the port box keeps room for a long adapter path.
    MBtnAddNet->setGeometry(kLeft + portBoxWidth + 6 + 26 + 6, top + 32, 26, 26);
    connect(MBtnAddNet, &TMyBCP::clicked, this, &TFDevSel::MBtnAddNetClick);

    LbSearchMode = MakeLabel(QString(), "LbSearchMode", this);
    LbSearchMode->move(kLeft, top + kColumnsTop);

    LbEcho = MakeLabel(QString(), "LbEcho", this);
    LbEcho->move(kLeft, top + kColumnsTop + 126);
    ComboEcho = new QComboBox(this);
    ComboEcho->setObjectName(QStringLiteral("ComboEcho"));
    ComboEcho->addItems({QString(), QString(), QString()});  // auto, on, off: texts in retranslateUi
    ComboEcho->setGeometry(kLeft + 130, top + kColumnsTop + 122, 130, 26);
    static const char *const kEchoModes[] = {"auto", "on", "off"};
    auto applyEcho = [this] {
        const int i = ComboEcho->currentIndex();
        TRS232::Instance().SetEchoMode(i == 1 ? EchoMode::On : i == 2 ? EchoMode::Off : EchoMode::Auto);
    };
    connect(ComboEcho, &QComboBox::activated, this, [this, applyEcho](int i) {
        applyEcho();
        if (!SelectedPort().isEmpty()) FormIni().setPortEcho(SelectedPort(), QString::fromLatin1(kEchoModes[qBound(0, i, 2)]));
    });
    // Beside "Поиск", where its whole caption has room.
    ChBoxRs485 = MakeCheckBox(QString(), "ChBoxRs485", this, kWidth - FrameWidth - 8 - (kLeft + 110 + 16));
    ChBoxRs485->move(kLeft + 110 + 16, kHeight - FrameWidth - 12 - 30 + 3);
    auto applyRs485 = [this] {
        TLineOptions o;
        o.rs485 = ChBoxRs485->checked();
        o.rs485DelayBeforeMs = FlsSettings::current().rs485DelayBeforeMs();
        o.rs485DelayAfterMs = FlsSettings::current().rs485DelayAfterMs();
        TRS232::Instance().SetLineOptions(o);
    };
    connect(ChBoxRs485, &TMyChBox::OnCh, this, [this, applyRs485](bool on) {
        applyRs485();
        if (!SelectedPort().isEmpty()) FormIni().setPortRs485(SelectedPort(), on);
    });
    connect(ComboComPort, &QComboBox::currentTextChanged, this, [this, applyEcho, applyRs485](const QString &port) {
        const QString mode = FormIni().portEcho(port);
        ComboEcho->setCurrentIndex(mode == QLatin1String("on") ? 1 : mode == QLatin1String("off") ? 2 : 0);
        applyEcho();
        ChBoxRs485->setChecked(FormIni().portRs485(port));
        applyRs485();
    });

    auto makeRadio = [this](const QString &caption, const char *name, int y) {
        TMyChBox *c = MakeRadioBox(caption, name, this, 206);
        c->move(kLeft, y);
        return c;
    };
    ChBoxSearchBroadCast = makeRadio(QString(), "ChBoxSearchBroadCast", top + kColumnsTop + 24);
    ChBoxSearchRange = makeRadio(QString(), "ChBoxSearchRange", top + kColumnsTop + 52);
    connect(ChBoxSearchBroadCast, &TMyChBox::clicked, this, &TFDevSel::ChBoxSearchBroadCastClick);
    connect(ChBoxSearchRange, &TMyChBox::clicked, this, &TFDevSel::ChBoxSearchRangeClick);
    // Space or Enter: the other box takes this box's state before this one toggles.
    connect(ChBoxSearchBroadCast, &TMyChBox::OnKeyDown, this, [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
            ChBoxSearchRange->setChecked(ChBoxSearchBroadCast->checked());
    });
    connect(ChBoxSearchRange, &TMyChBox::OnKeyDown, this, [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
            ChBoxSearchBroadCast->setChecked(ChBoxSearchRange->checked());
    });

    auto makeAddr = [this, top](const char *name, int value, int x) {
        BCTrackbarUpdown *u = MakeUpDown(name, 0, 254, value, this, 76);
        u->setGeometry(x, top + kColumnsTop + 84, 76, 26);
        return u;
    };
    BCTBStart = makeAddr("BCTBStart", 0, kLeft + 26);
    LbRangeDash = MakeLabel(QStringLiteral("–"), "LbRangeDash", this);
    LbRangeDash->move(kLeft + 26 + 76 + 8, top + kColumnsTop + 86);
    BCTBStop = makeAddr("BCTBStop", 5, kLeft + 26 + 76 + 8 + LbRangeDash->width() + 8);
    connect(BCTBStart, &QSpinBox::valueChanged, this, &TFDevSel::BCTBStartChange);
    connect(BCTBStop, &QSpinBox::valueChanged, this, &TFDevSel::BCTBStopChange);

    MBtnSearch = new TMyBCP(this);
    MBtnSearch->setObjectName(QStringLiteral("MBtnSearch"));
    MBtnSearch->setCaptionLayout(Qt::AlignCenter);
    MBtnSearch->setGeometry(kLeft, height() - FrameWidth - 12 - 30, 110, 30);
    connect(MBtnSearch, &TMyBCP::clicked, this, &TFDevSel::MBtnSearchClick);
    // The echo box stands below the range: Tab reaches it there.
    setTabOrder(BCTBStop, ComboEcho);
    setTabOrder(ComboEcho, MBtnSearch);
    setTabOrder(MBtnSearch, ChBoxRs485);

    LbDiscovered = MakeLabel(QString(), "LbDiscovered", this);
    LbDiscovered->move(kRight, top + kColumnsTop);

    QFont lineFont = Style::font(15);
    lineFont.setUnderline(true);
    for (int i = 0; i < ResultLines; ++i) {
        auto *p = new FlatPanel(this);
        p->setObjectName(QStringLiteral("PRes%1").arg(i));
        p->setProperty("Tag", i);
        p->setGeometry(kRight, top + kColumnsTop + 24 + i * kLinePitch, width() - FrameWidth - 8 - kRight, 22);
        p->setBorderWidth(0);
        p->setColor(Style::clDialogLight);
        p->setFont(lineFont);
        p->setTextColor(Style::clLink);
        p->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        p->setTextMargin(0);
        p->setCursor(Qt::PointingHandCursor);
        p->setKeyboardClickable(true);  // Tab to a result, Enter or Space selects it
        connect(p, &FlatPanel::mouseEntered, p, [p] { p->setColor(Style::clScrollBar); });
        connect(p, &FlatPanel::mouseLeft, p, [p] { p->setColor(Style::clDialogLight); });
        connect(p, &FlatPanel::clicked, this, [this, i] { PRes0Click(i); });
        PRes[size_t(i)] = p;
    }

    TmrNextAct = new QTimer(this);
    TmrNextAct->setObjectName(QStringLiteral("TmrNextAct"));
    TmrNextAct->setInterval(50);
    connect(TmrNextAct, &QTimer::timeout, this, &TFDevSel::TmrNextActTimer);

    FormCreate();
    retranslateUi();
}

void TFDevSel::retranslateUi()
{
    setTitle(tr("Поиск и выбор датчика"));
    LbSerialSelect->setText(tr("Настройка COM-порта"));
    MBtnPortList->setToolTip(tr("Обновить список портов"));
    LbSearchMode->setText(tr("Режим поиска:"));
    LbEcho->setText(tr("Эхо адаптера:"));
    LbEcho->adjustSize();
    ChBoxRs485->setCaption(tr("RS-485: направление переключает драйвер"));
    MBtnAddNet->setCaption(QStringLiteral("+"));
    MBtnAddNet->setAccessibleName(tr("Добавить сетевой порт…"));
    MBtnAddNet->setToolTip(tr("Добавить сетевой порт…") + QLatin1Char('\n')
                           + tr("Сервер последовательного порта: tcp://УЗЕЛ:ПОРТ (TCP как есть) или "
                                "rfc2217://УЗЕЛ:ПОРТ (RFC 2217). Соединение не шифруется."));
    ComboEcho->setItemText(0, tr("распознать"));
    ComboEcho->setItemText(1, tr("есть"));
    ComboEcho->setItemText(2, tr("нет"));
    ChBoxSearchBroadCast->setCaption(msg_devsel_broadcast());
    ChBoxSearchRange->setCaption(msg_devsel_range());
    LbDiscovered->setText(tr("Обнаруженные датчики"));
    for (QLabel *l : {LbSerialSelect, LbSearchMode, LbDiscovered}) l->adjustSize();
    MBtnSearch->setCaption(searching_ ? msg_devsel_abort() : msg_devsel_search());
    // The "nothing found" line is the first line shown without a sensor behind it.
    if (!PRes[0]->isHidden() && SearchResults[0].Baud == 0) PRes[0]->setText(msg_devsel_not_found());
    ShowPortDetails();
}

void TFDevSel::setSearching(bool on)
{
    searching_ = on;
    MBtnSearch->setCaption(on ? msg_devsel_abort() : msg_devsel_search());
}

void TFDevSel::FormCreate()
{
    ChBoxSearchBroadCast->setChecked(true);
    ChBoxSearchRange->setChecked(false);
    for (int i = 0; i < ResultLines; ++i) SearchResults[size_t(i)].Panel = PRes[size_t(i)];
    ClearResultLines();
}

void TFDevSel::ClearResultLines()
{
    for (SearchSlot &s : SearchResults) {
        s.Panel->hide();
        // A line the pointer was on when the dialog closed keeps no highlight.
        s.Panel->setColor(Style::clDialogLight);
        s.Panel->setText(QString());
        s.Panel->setToolTip(QString());
        s.Addr = 0;
        s.Baud = 0;
        s.Port.clear();
    }
}

void TFDevSel::ShowResultLine(int slot)
{
    const SearchSlot &s = SearchResults[size_t(slot)];
    FlatPanel *p = s.Panel;
    // A long path gives way in its middle, so that the address and the speed always show.
    const QFontMetrics fm(p->font());
    const int room = p->width() - 2;
    QString caption = SearchResultCaption(slot + 1, s.Port, s.Addr, s.Baud);
    if (fm.horizontalAdvance(caption) > room) {
        const int portRoom = room - fm.horizontalAdvance(SearchResultCaption(slot + 1, QString(), s.Addr, s.Baud));
        caption = SearchResultCaption(slot + 1, fm.elidedText(s.Port, Qt::ElideMiddle, std::max(portRoom, 0)),
                                      s.Addr, s.Baud);
    }
    p->setText(caption);
    p->setToolTip(SearchResultText(slot + 1, s.Port, s.Addr, s.Baud));
    p->show();
}

bool TFDevSel::Searching() const { return searching_; }

void TFDevSel::SetPreferredPort(const QString &path) { preferredPort_ = path.trimmed(); }

QString TFDevSel::SelectedPort() const { return ComboComPort->currentText(); }

bool TFDevSel::RepeatedClick(QElapsedTimer &last)
{
    if (last.isValid() && last.elapsed() < QApplication::doubleClickInterval()) return true;
    last.start();
    return false;
}

void TFDevSel::FormShow()
{
    previous_.Connected = DUT->Connected;
    previous_.PortName = DUT->PortName;
    previous_.Baud = DUT->Baud;
    previous_.Address = DUT->Address;
    previous_.Id = previous_.Connected ? PortIdentityOf(DUT->PortName, ListComPortInfos()) : TPortIdentity{};
    searched_.clear();
    portTouched_ = selecting_ = restorePending_ = acceptPending_ = false;
    searchClick_.invalidate();
    lineClick_.invalidate();
    FillPortList(QString());
    for (SearchSlot &s : SearchResults) s.Panel->hide();
    setSearching(false);
    PendingSelect = 0;
}

void TFDevSel::MBtnPortListClick() { FillPortList(SelectedPort()); }

void TFDevSel::MBtnAddNetClick()
{
    bool ok = false;
    const QString address = QInputDialog::getText(this, tr("Сетевой порт"),
                                                  tr("Адрес сервера порта (tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ):"),
                                                  QLineEdit::Normal, QStringLiteral("rfc2217://"), &ok)
                                .trimmed();
    if (ok && !address.isEmpty()) AddNetworkPort(address);
}

bool TFDevSel::AddNetworkPort(const QString &address)
{
    const QString error = NetAddressError(address);
    if (!error.isEmpty()) {
        StatusMessage(skError, error);
        return false;
    }
    AddExtraComPort(address);
    FormIni().addNetworkPort(address);
    FillPortList(address);
    return true;
}

void TFDevSel::FillPortList(const QString &keep)
{
    // The serial servers added before, and the last sensor's when it was behind one.
    QStringList known = FormIni().networkPorts();
    if (IsNetworkPort(FormIni().lastPort())) known << FormIni().lastPort();
    for (const QString &p : std::as_const(known))
        if (NetAddressError(p).isEmpty()) AddExtraComPort(p);
    ports_ = ListComPortInfos();
    ComboComPort->clear();
    for (const TComPortInfo &p : std::as_const(ports_)) ComboComPort->addItem(p.Path);
    ShowPortDetails();
    if (ComboComPort->count() == 0) {
        ComboComPort->setToolTip(QString());
        MBtnSearch->setEnabled(false);
        return;
    }
    int index = 0;
    for (const QString &wanted : {keep, preferredPort_, FormIni().lastPort()}) {
        const int i = wanted.isEmpty() ? -1 : ComboComPort->findText(wanted);
        if (i >= 0) {
            index = i;
            break;
        }
    }
    ComboComPort->setCurrentIndex(index);
    ComboComPort->setToolTip(ComboComPort->itemData(index, Qt::ToolTipRole).toString());
    MBtnSearch->setEnabled(true);
}

void TFDevSel::ShowPortDetails()
{
    for (int i = 0; i < ports_.size() && i < ComboComPort->count(); ++i) {
        ComboComPort->setItemData(i, portDetail(ports_[i]), kDetailRole);
        ComboComPort->setItemData(i, portToolTip(ports_[i]), Qt::ToolTipRole);
    }
    const int current = ComboComPort->currentIndex();
    if (current >= 0) ComboComPort->setToolTip(ComboComPort->itemData(current, Qt::ToolTipRole).toString());
}

void TFDevSel::ChBoxSearchBroadCastClick()
{
    ChBoxSearchBroadCast->setChecked(false);
    ChBoxSearchRange->setChecked(false);
}

void TFDevSel::ChBoxSearchRangeClick()
{
    ChBoxSearchBroadCast->setChecked(false);
    ChBoxSearchRange->setChecked(false);
}

void TFDevSel::BCTBStartChange()
{
    BCTBStart->resetBackgroundColor();
    BCTBStop->resetBackgroundColor();
}

void TFDevSel::BCTBStopChange() { BCTBStartChange(); }

void TFDevSel::MBtnSearchClick()
{
    if (selecting_ || acceptPending_) return;
    // The second click of a double click would abort the search it started.
    if (RepeatedClick(searchClick_)) return;
    if (searching_) {
        SearchAbort = true;
    } else {
        setSearching(true);
        SearchDevices();
    }
}

void TFDevSel::SearchDevices()
{
    int first = kBroadcastAddress, last = kBroadcastAddress;
    if (!ChBoxSearchBroadCast->checked()) {
        first = BCTBStart->value();
        last = BCTBStop->value();
        if (first > last) {
            BCTBStart->setBackgroundColor(Style::clErrorMark);
            BCTBStop->setBackgroundColor(Style::clErrorMark);
            StatusMessage(skError, msg_devsel_wrong_range());
            setSearching(false);
            return;
        }
    }
    ClearResultLines();
    StatusMessage(skInfo, msg_devsel_searching());
    SearchAbort = false;
    const QString portName = SelectedPort();
    FoundCount = 0;
    portTouched_ = true;
    searched_.insert(portName);

    SearchOutcome outcome;
    {
        // The search keeps the dialog modal; it does not lock the page buttons.
        TLongOperation progress(SearchProgressMax(first, last), TLongOperation::KeepPages, msg_op_search());

        SearchHooks hooks;
        hooks.Probe = [&progress] { progress.Step(); };
        hooks.Found = [this, &portName](int slot, const SearchResult &r) {
            SearchSlot &s = SearchResults[size_t(slot)];
            s.Addr = r.Addr;
            s.Baud = r.Baud;
            s.Port = portName;
            ShowResultLine(slot);
            FoundCount = slot + 1;
        };
        hooks.Aborted = [this] { return SearchAbort; };
        outcome = RunDeviceSearch(*DUT, portName, first, last, hooks, nullptr);
    }  // the progress bar is hidden here, on every way out

    if (outcome == SearchOutcome::PortFailed) {
        // Either the port did not open, or it opened and failed under the search.
        const TPortOpenFailure why = LastOpenError();
        StatusMessage(skError, why.Kind == PortOpenError::None ? msg_devsel_port_lost().arg(portName)
                                                               : PortOpenFailureText(portName, why));
    } else {
        if (FoundCount == 0) {
            PRes[0]->setText(msg_devsel_not_found());
            PRes[0]->show();
        }
        QString text = SearchAbort ? msg_devsel_search_abort() : msg_devsel_search_finish();
        // A serial server in raw mode keeps its own speed: only that one was searched.
        if (PortOpen && !TRS232::Instance().CanChangeSpeed())
            text += QStringLiteral(". ") + msg_net_fixed_speed().arg(portName).arg(TRS232::Instance().Baud());
        StatusMessage(skSuccess, text);
    }
    setSearching(false);
    if (restorePending_) RestorePrevious();
}

void TFDevSel::PRes0Click(int slot)
{
    // The second click of a double click on a line is the same selection.
    if (RepeatedClick(lineClick_)) return;
    if (Searching()) {
        SearchAbort = true;
        PendingSelect = slot + 1;
        TmrNextAct->start();
        return;
    }
    SelectResult(slot);
}

void TFDevSel::TmrNextActTimer()
{
    if (PortBusy || searching_) return;
    TmrNextAct->stop();
    const int slot = PendingSelect - 1;
    PendingSelect = 0;
    if (slot >= 0 && slot < ResultLines) SelectResult(slot);
}

void TFDevSel::SelectResult(int slot)
{
    if (selecting_ || acceptPending_) return;
    const SearchSlot s = SearchResults[size_t(slot)];
    if (s.Baud == 0) return;  // an empty line, or the "nothing found" line: nothing to connect
    selecting_ = true;
    portTouched_ = true;
    ClosePort();
    DUT->Connected = false;
    DUT->PortName = s.Port;
    DUT->Baud = s.Baud;
    DUT->Address = s.Addr;
    bool answered = false;
    if (OpenPort(DUT->PortName, DUT->Baud) != 0)
        StatusMessage(skError, PortOpenFailureText(s.Port, LastOpenError()));
    else if (!(answered = DUT->ReadSettings()))
        StatusMessage(skError, msg_devsel_no_answer().arg(QString::number(s.Addr), s.Port, QString::number(s.Baud)));
    selecting_ = false;
    if (restorePending_) {
        RestorePrevious();  // the dialog was closed meanwhile: no selection after all
        return;
    }
    if (!answered) return;  // the dialog stays open for another try

    DUT->Connected = true;
    preferredPort_ = s.Port;
    FormIni().setLastPort(s.Port);
    // The dialog stays for the rest of the double-click time, so that the second
    // click of a double click on the line lands here and not on the window below.
    const qint64 rest = lineClick_.isValid() ? QApplication::doubleClickInterval() - lineClick_.elapsed() : 0;
    if (rest <= 0) {
        accept();
        return;
    }
    acceptPending_ = true;
    QTimer::singleShot(int(rest), this, [this] {
        acceptPending_ = false;
        if (isVisible()) accept();
    });
}

void TFDevSel::RestorePrevious()
{
    restorePending_ = false;
    if (!portTouched_) return;  // the port and DUT are as they were when the dialog opened
    portTouched_ = false;
    if (PortOpen) ClosePort();
    DUT->Connected = false;
    if (!previous_.Connected) return;
    // The port of the sensor connected before is opened again only as the same device:
    // one the user searched on just now, or one known by an identity (see
    // PortIdentityOf). A bare terminal number may be another program's by now; the
    // user searches again.
    QString path = searched_.contains(previous_.PortName) ? previous_.PortName : QString();
    if (path.isEmpty()) path = FindPortOf(previous_.Id);
    if (path.isEmpty()) return;
    DUT->PortName = path;
    DUT->Baud = previous_.Baud;
    DUT->Address = previous_.Address;
    if (OpenPort(path, previous_.Baud) == 0)
        DUT->Connected = true;
    else
        StatusMessage(skError, PortOpenFailureText(path, LastOpenError()));
}

void TFDevSel::closeImageMouseDown(Qt::MouseButton) { ImgFCloseMouseDown(); }

void TFDevSel::ImgFCloseMouseDown() { reject(); }

void TFDevSel::reject()
{
    // A sensor was selected and the dialog is about to close with it connected.
    if (acceptPending_) return;
    // Closed without a selection: the sensor connected before keeps its connection
    // (its port reopened if the search took it), once a running search or selection
    // has ended; a search still running stops after its current probe.
    SearchAbort = true;
    TmrNextAct->stop();
    PendingSelect = 0;
    if (Searching() || selecting_)
        restorePending_ = true;
    else
        RestorePrevious();
    BorderlessDialog::reject();
}
