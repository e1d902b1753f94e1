#include "dialogs/UDevSel.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "device_search.h"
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

#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

TFDevSel *FDevSel = nullptr;

using namespace FormKit;

namespace {

constexpr int kLeft = 14;
constexpr int kRight = 236;
constexpr int kLinePitch = 22;

}  // namespace

TFDevSel::TFDevSel(QWidget *parent)
    : BorderlessDialog(parent, 38), LbTitle(titleLabel()), ImgFClose(closeImage())
{
    setObjectName(QStringLiteral("FDevSel"));
    setModal(true);
    setBodyColor(Style::clDialogLight);
    resize(458, 292);
    setMinimumSize(458, 292);
    setTitle(tr("Поиск и выбор датчика"));

    const int top = titleBarBottom();
    LbSerialSelect = MakeLabel(tr("Настройка COM-порта"), "LbSerialSelect", this);
    LbSerialSelect->move(kLeft, top + 8);

    ComboComPort = new QComboBox(this);
    ComboComPort->setObjectName(QStringLiteral("ComboComPort"));
    MakeOwnerDrawnList(ComboComPort);
    ComboComPort->setGeometry(kLeft, top + 32, 172, 26);

    MBtnPortList = new TMyBCP(this);
    MBtnPortList->setObjectName(QStringLiteral("MBtnPortList"));
    MBtnPortList->setCaption(QString());
    MBtnPortList->setGeometry(kLeft + 178, top + 32, 26, 26);
    MBtnPortList->setPicture(Pictures::toolIcons().pixmap(Pictures::ToolRefresh));
    MBtnPortList->setToolTip(tr("Обновить список портов"));
    connect(MBtnPortList, &TMyBCP::clicked, this, &TFDevSel::MBtnPortListClick);

    LbSearchMode = MakeLabel(tr("Режим поиска:"), "LbSearchMode", this);
    LbSearchMode->move(kLeft, top + 68);

    auto makeRadio = [this](const QString &caption, const char *name, int y) {
        TMyChBox *c = MakeRadioBox(caption, name, this, 206);
        c->move(kLeft, y);
        return c;
    };
    ChBoxSearchBroadCast = makeRadio(msg_devsel_broadcast(), "ChBoxSearchBroadCast", top + 92);
    ChBoxSearchRange = makeRadio(msg_devsel_range(), "ChBoxSearchRange", top + 120);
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
        u->setGeometry(x, top + 152, 76, 26);
        return u;
    };
    BCTBStart = makeAddr("BCTBStart", 0, kLeft + 26);
    LbRangeDash = MakeLabel(QStringLiteral("–"), "LbRangeDash", this);
    LbRangeDash->move(kLeft + 26 + 76 + 8, top + 154);
    BCTBStop = makeAddr("BCTBStop", 5, kLeft + 26 + 76 + 8 + LbRangeDash->width() + 8);
    connect(BCTBStart, &QSpinBox::valueChanged, this, &TFDevSel::BCTBStartChange);
    connect(BCTBStop, &QSpinBox::valueChanged, this, &TFDevSel::BCTBStopChange);

    MBtnSearch = new TMyBCP(this);
    MBtnSearch->setObjectName(QStringLiteral("MBtnSearch"));
    MBtnSearch->setCaptionLayout(Qt::AlignCenter);
    MBtnSearch->setCaption(msg_devsel_search());
    MBtnSearch->setGeometry(kLeft, height() - FrameWidth - 12 - 30, 110, 30);
    connect(MBtnSearch, &TMyBCP::clicked, this, &TFDevSel::MBtnSearchClick);

    LbDiscovered = MakeLabel(tr("Обнаруженные датчики"), "LbDiscovered", this);
    LbDiscovered->move(kRight, top + 8);

    QFont lineFont = Style::font(15);
    lineFont.setUnderline(true);
    for (int i = 0; i < ResultLines; ++i) {
        auto *p = new FlatPanel(this);
        p->setObjectName(QStringLiteral("PRes%1").arg(i));
        p->setProperty("Tag", i);
        p->setGeometry(kRight, top + 32 + i * kLinePitch, width() - FrameWidth - 8 - kRight, 22);
        p->setBorderWidth(0);
        p->setColor(Style::clDialogLight);
        p->setFont(lineFont);
        p->setTextColor(Style::clLink);
        p->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        p->setTextMargin(0);
        p->setCursor(Qt::PointingHandCursor);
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
    for (TSearchSlot &s : SearchResults) {
        s.Panel->hide();
        s.Panel->setText(QString());
        s.Addr = 0;
        s.Baud = 0;
    }
}

bool TFDevSel::Searching() const { return MBtnSearch->caption() == msg_devsel_abort(); }

void TFDevSel::showEvent(QShowEvent *e)
{
    BorderlessDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TFDevSel::FormShow()
{
    MBtnPortListClick();
    for (TSearchSlot &s : SearchResults) s.Panel->hide();
    MBtnSearch->setCaption(msg_devsel_search());
    PendingSelect = 0;
}

void TFDevSel::MBtnPortListClick()
{
    ComboComPort->clear();
    ComboComPort->addItems(ListComPorts());
    if (ComboComPort->count() > 0) {
        ComboComPort->setCurrentIndex(0);
        MBtnSearch->setEnabled(true);
    } else {
        MBtnSearch->setEnabled(false);
    }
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
    if (MBtnSearch->caption() == msg_devsel_abort()) {
        SearchAbort = true;
    } else if (MBtnSearch->caption() == msg_devsel_search()) {
        MBtnSearch->setCaption(msg_devsel_abort());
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
            MBtnSearch->setCaption(msg_devsel_search());
            return;
        }
    }
    ClearResultLines();
    StatusMessage(skInfo, msg_devsel_searching());
    SearchAbort = false;
    const QString portName = ComboComPort->currentText();
    FoundCount = 0;

    SearchOutcome outcome;
    {
        // The search keeps the dialog modal; it does not lock the page buttons.
        TLongOperation progress(SearchProgressMax(first, last), TLongOperation::KeepPages);

        TSearchHooks hooks;
        hooks.Probe = [&progress] { progress.Step(); };
        hooks.Found = [this, &portName](int slot, const TSearchResult &r) {
            TSearchSlot &s = SearchResults[size_t(slot)];
            s.Addr = r.Addr;
            s.Baud = r.Baud;
            s.Panel->setText(SearchResultCaption(slot + 1, portName, r.Addr, r.Baud));
            s.Panel->show();
            FoundCount = slot + 1;
        };
        hooks.Aborted = [this] { return SearchAbort; };
        outcome = RunDeviceSearch(*DUT, portName, first, last, hooks, nullptr);
    }  // the progress bar is hidden here, on every way out

    if (outcome == SearchOutcome::PortFailed) {
        StatusMessage(skError, msg_devsel_port_fail());
        MBtnSearch->setCaption(msg_devsel_search());
        return;
    }

    if (FoundCount == 0) {
        PRes[0]->setText(msg_devsel_not_found());
        PRes[0]->show();
    }
    StatusMessage(skSuccess, SearchAbort ? msg_devsel_search_abort() : msg_devsel_search_finish());
    MBtnSearch->setCaption(msg_devsel_search());
}

void TFDevSel::PRes0Click(int slot)
{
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
    if (PortBusy || MBtnSearch->caption() != msg_devsel_search()) return;
    TmrNextAct->stop();
    const int slot = PendingSelect - 1;
    PendingSelect = 0;
    if (slot >= 0 && slot < ResultLines) SelectResult(slot);
}

void TFDevSel::SelectResult(int slot)
{
    ClosePort();
    DUT->Connected = false;
    const TSearchSlot &s = SearchResults[size_t(slot)];
    if (s.Baud == 0) return;  // an empty line, or the "nothing found" line: nothing to connect
    DUT->PortName = ComboComPort->currentText();
    DUT->Baud = s.Baud;
    DUT->Address = s.Addr;
    if (OpenPort(DUT->PortName, DUT->Baud) != 0) return;
    if (DUT->ReadSettings()) {
        DUT->Connected = true;
        accept();
    }
}

void TFDevSel::closeImageMouseDown(Qt::MouseButton) { ImgFCloseMouseDown(); }

void TFDevSel::ImgFCloseMouseDown() { reject(); }

void TFDevSel::reject()
{
    // However the dialog is closed without a selection, no sensor stays connected; a
    // search still running stops after its current probe.
    SearchAbort = true;
    TmrNextAct->stop();
    PendingSelect = 0;
    DUT->Connected = false;
    BorderlessDialog::reject();
}
