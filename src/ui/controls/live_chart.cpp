// The live chart; see live_chart.h.
#include "controls/live_chart.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/form_kit.h"
#include "controls/owner_drawn_list.h"
#include "controls/plot_chart.h"
#include "controls/style.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace FormKit;

namespace {

const std::array<QColor, LiveChart::kSensors> kSensorColor{QColor(40, 90, 200), QColor(220, 100, 0)};
const QColor kMarker{140, 60, 160};
const QColor kCursor{90, 90, 90};

constexpr qint64 kSecond = 1000;
// zoomTo() widens a shorter span to this length, and cuts a longer one down to kMaxSpanMs.
constexpr qint64 kMinSpanMs = 5 * kSecond;
constexpr qint64 kMaxSpanMs = 24 * 3600 * kSecond;
// Readings farther apart than this (or one pixel column or two) are not joined.
constexpr qint64 kGapMs = 10 * kSecond;
constexpr int kAxisPx = 11;

// The window's choices, in seconds.
constexpr std::array<int, 6> kWindows{60, 5 * 60, 15 * 60, 3600, 6 * 3600, 24 * 3600};

// Steps of the time axis, in seconds.
constexpr std::array<int, 18> kTimeSteps{1,   2,    5,    10,   15,    30,    60,    120,   300,
                                         600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};

// Formats the time in a fixed UTC offset given by the caller, not in the computer's time zone:
// with an offset of 10800 s, ms = 0 reads 03:00:00.
QString timeText(qint64 ms, qint32 offsetSec, bool seconds)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, offsetSec)
        .toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

// A row of controls that wraps onto further rows where the width runs out, left aligned.
class FlowLayout : public QLayout {
public:
    FlowLayout(int hSpacing, int vSpacing) : h_(hSpacing), v_(vSpacing) { setContentsMargins(0, 0, 0, 0); }
    // A QLayout subclass has to delete its own items. takeAt(0) returns null once the list is
    // empty, which ends the loop.
    ~FlowLayout() override
    {
        while (QLayoutItem *item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem *item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    // Qt walks a layout's items until it gets null, so an index past the end must give null and
    // not fail.
    QLayoutItem *itemAt(int i) const override { return i >= 0 && i < items_.size() ? items_[i] : nullptr; }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of place(): the same wrapping as in setGeometry(), with no item moved, so the
    // height promised for a width is the height used.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        place(r, true);
    }
    // All in one row.
    QSize sizeHint() const override
    {
        int w = 0, hgt = 0;
        for (QLayoutItem *i : items_) {
            w += i->sizeHint().width() + (w ? h_ : 0);
            hgt = std::max(hgt, i->sizeHint().height());
        }
        return {w, hgt};
    }
    // The widest control alone.
    QSize minimumSize() const override
    {
        QSize s;
        for (QLayoutItem *i : items_) s = s.expandedTo(i->minimumSize());
        return s;
    }

private:
    // Lays the items from left to right and returns the height used; with apply false it only
    // measures. With a width of 300 and a spacing of 8, items 130, 135 and 130 wide start at 0,
    // 138 and 281; the third would end at 411, so it opens a second row.
    int place(const QRect &r, bool apply) const
    {
        int x = r.x(), y = r.y(), rowH = 0;
        for (QLayoutItem *i : items_) {
            // Hidden widgets take neither room nor spacing.
            if (i->isEmpty()) continue;
            const QSize s = i->sizeHint();
            // QRect::right() is one less than the edge, hence the + 1. The first item of a row
            // never wraps, so a control wider than the layout stays where it is and no blank row
            // comes before it.
            if (x > r.x() && x + s.width() > r.right() + 1) {
                x = r.x();
                y += rowH + v_;
                rowH = 0;
            }
            if (apply) i->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + h_;
            rowH = std::max(rowH, s.height());
        }
        return y + rowH - r.y();
    }
    QList<QLayoutItem *> items_;
    int h_, v_;
};

// NaN stands for a value that the sample lacks and gives an empty text; other numbers get up to
// ten significant digits.
QString valueText(double v)
{
    return std::isnan(v) ? QString() : QString::number(v, 'g', 10);
}

}  // namespace

// ---------------------------------------------------------------- the plot widget

LiveChartPlot::LiveChartPlot(LiveChart &chart, QWidget *parent) : QWidget(parent), chart_(chart)
{
    // Without tracking, move events would come only while a button is held, and the readout would
    // not follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintPlot() must go on filling the
    // whole area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QStringList LiveChartPlot::chartTexts() const { return chart_.plotTexts(); }

// Room for the legend and the time labels, and for each strip shown.
QSize LiveChartPlot::sizeHint() const { return {600, 40 + 160 * std::max(1, chart_.shownCount())}; }
// Both hints count at least one strip: with no channel ticked the minimum is 40 + 110 = 150 px,
// which leaves room for the message drawn in place of the strips.
QSize LiveChartPlot::minimumSizeHint() const { return {300, 40 + 110 * std::max(1, chart_.shownCount())}; }

void LiveChartPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Painting also records the plot's edges and time span in drawn_. The mouse handlers turn
    // pixels into times through that record, so they work on what is on the screen and not on a
    // view that is still to be painted.
    chart_.paintPlot(p, size(), &chart_.drawn_);
}

void LiveChartPlot::mouseMoveEvent(QMouseEvent *e)
{
    const double x = e->position().x();
    if (chart_.picking_) {
        // A drag that leaves the plot sticks to its edge, so the picked span stays within the
        // times drawn.
        chart_.picking_->second = std::clamp(x, chart_.drawn_.left, chart_.drawn_.right);
        update();
    }
    if (x >= chart_.drawn_.left && x <= chart_.drawn_.right)
        chart_.setReadoutTime(chart_.timeAtX(x).toMSecsSinceEpoch());
    else
        chart_.setReadoutTime(std::nullopt);
}

void LiveChartPlot::mousePressEvent(QMouseEvent *e)
{
    const double x = e->position().x();
    // A span starts only inside the plot area; a press on the axis labels or the margins leaves
    // picking_ empty, and the release then does nothing.
    if (e->button() == Qt::LeftButton && x >= chart_.drawn_.left && x <= chart_.drawn_.right)
        chart_.picking_ = std::make_pair(x, x);
}

void LiveChartPlot::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !chart_.picking_) return;
    // The binding holds a copy of the pair, so a and b stay valid after the reset. The reset comes
    // first so that the repaint no longer shows the picked band.
    const auto [a, b] = *chart_.picking_;
    chart_.picking_.reset();
    // A click is no span.
    if (std::abs(b - a) >= 4) chart_.zoomTo(chart_.timeAtX(std::min(a, b)), chart_.timeAtX(std::max(a, b)));
    update();
}

void LiveChartPlot::mouseDoubleClickEvent(QMouseEvent *) { chart_.resetZoom(); }

void LiveChartPlot::wheelEvent(QWheelEvent *e)
{
    const int notches = e->angleDelta().y() / 120;
    if (notches == 0) return;
    const auto [t0, t1] = chart_.shownSpan();
    const double x = std::clamp(e->position().x(), chart_.drawn_.left, chart_.drawn_.right);
    const qint64 at = chart_.timeAtX(x).toMSecsSinceEpoch();
    // Each notch forward shows 4/5 of the span around the pointer's time.
    const double f = std::pow(0.8, notches);
    // Both ends move towards the pointer's time by the same factor, so that time keeps its place
    // on the screen. With 0 to 100 s shown and the pointer at 25 s, one notch forward gives 5 to
    // 85 s. A notch back has the factor 1.25 and widens the span.
    const qint64 from = at - qint64((at - t0) * f), to = at + qint64((t1 - at) * f);
    chart_.zoomTo(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(to));
    e->accept();
}

void LiveChartPlot::leaveEvent(QEvent *) { chart_.setReadoutTime(std::nullopt); }

// ---------------------------------------------------------------- the chart

std::function<QString(QWidget *, const QString &, const QString &, const QString &)> LiveChart::ChooseFile =
    [](QWidget *parent, const QString &title, const QString &filter, const QString &suffix) {
        // This is the default chooser. ChooseFile can be replaced by another function with the
        // same contract: it returns the chosen path, or an empty string when the user cancels.
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setObjectName(QStringLiteral("SDLiveChart"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Appended by the dialog when the typed name has no suffix.
        dialog.setDefaultSuffix(suffix);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };

// The computer's own UTC offset serves for the time labels until the first accepted sample brings
// its own.
LiveChart::LiveChart(QWidget *parent)
    : QWidget(parent), offsetSec_(QDateTime::currentDateTime().offsetFromUtc())
{
    ComboChartWindow = new QComboBox(this);
    ComboChartWindow->setObjectName(QStringLiteral("ComboChartWindow"));
    MakeOwnerDrawnList(ComboChartWindow);
    ComboChartWindow->setFixedWidth(90);
    ChBChartPause = MakeCheckBox(QString(), "ChBChartPause", this, 100);
    MBtnChartZoomReset = MakeButton(QString(), "MBtnChartZoomReset", this, 160, 26);
    MBtnChartPng = MakeButton(QString(), "MBtnChartPng", this, 130, 26);
    MBtnChartCsv = MakeButton(QString(), "MBtnChartCsv", this, 130, 26);
    const std::array<const char *, kLiveChannels> names{"ChBChartLevelN", "ChBChartFreqF", "ChBChartTemp",
                                                        "ChBChartLitres"};
    const std::array<int, kLiveChannels> widths{130, 135, 130, 90};
    for (int c = 0; c < kLiveChannels; ++c) {
        ChBChartChannel[size_t(c)] = MakeCheckBox(QString(), names[size_t(c)], this, widths[size_t(c)]);
        ChBChartChannel[size_t(c)]->setChecked(shown_[size_t(c)]);
        // Connected after setChecked(), so the initial state cannot call setChannelShown(), which
        // uses PlotView; that widget is not built yet.
        connect(ChBChartChannel[size_t(c)], &TMyChBox::OnCh, this,
                [this, c](bool on) { setChannelShown(LiveChannel(c), on); });
    }
    PlotView = new LiveChartPlot(*this, this);
    PlotView->setObjectName(QStringLiteral("LiveChartPlot"));
    LbChartReadout = MakeLabel(QString(), "LbChartReadout", nullptr, 13);
    LbChartNote = MakeLabel(QString(), "LbChartNote", nullptr, 13);
    for (QLabel *l : {LbChartReadout, LbChartNote}) {
        // Keeps a line's height while the label is empty, so the plot does not change its height
        // when a text appears or goes.
        l->setMinimumHeight(l->fontMetrics().height());
        l->setMinimumWidth(1);  // a long text does not widen the chart
        // Sensor names and file paths go into these labels; as plain text, characters that look
        // like markup are shown as they are.
        l->setTextFormat(Qt::PlainText);
    }

    // activated comes from the user's choice alone, not from setCurrentIndex(), so setWindow() can
    // set the list's entry without being called again.
    connect(ComboChartWindow, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0 && i < int(kWindows.size())) setWindow(std::chrono::seconds(kWindows[size_t(i)]));
    });
    connect(ChBChartPause, &TMyChBox::OnCh, this, [this](bool on) { setPaused(on); });
    connect(MBtnChartZoomReset, &TMyBCP::clicked, this, &LiveChart::resetZoom);
    connect(MBtnChartPng, &TMyBCP::clicked, this, [this] { saveWithDialog(true); });
    connect(MBtnChartCsv, &TMyBCP::clicked, this, [this] { saveWithDialog(false); });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    // The controls in rows that wrap: the chart fits a narrow page too.
    auto *row1 = new FlowLayout(8, 4);
    for (QWidget *w : std::initializer_list<QWidget *>{ComboChartWindow, ChBChartPause, MBtnChartZoomReset,
                                                       MBtnChartPng, MBtnChartCsv})
        row1->addWidget(w);
    auto *row2 = new FlowLayout(8, 4);
    for (TMyChBox *b : ChBChartChannel) row2->addWidget(b);
    v->addLayout(row1);
    v->addLayout(row2);
    v->addWidget(PlotView, 1);
    v->addWidget(LbChartReadout);
    v->addWidget(LbChartNote);
    TabInLayoutOrder(this);
    // The list is still empty here, so this call limits window_ but cannot select an entry.
    // Retext() fills the list and then selects the one that fits.
    setWindow(window_);
    Retext();
}

void LiveChart::Retext()
{
    ComboChartWindow->clear();
    // The order must match kWindows: the handler of the list takes the entry's index as the
    // position in that array.
    ComboChartWindow->addItems({tr("1 мин"), tr("5 мин"), tr("15 мин"), tr("1 ч"), tr("6 ч"), tr("24 ч")});
    const auto it = std::find(kWindows.begin(), kWindows.end(), int(window_.count()));
    // clear() has lost the selection, so it is worked out again from window_. A window that is not
    // among the choices, such as 600 s, leaves the list without a selection.
    ComboChartWindow->setCurrentIndex(it == kWindows.end() ? -1 : int(it - kWindows.begin()));
    ComboChartWindow->setToolTip(tr("Окно графика: сколько последних минут или часов показано"));
    ChBChartPause->setCaption(tr("Пауза"));
    MBtnChartZoomReset->setCaption(tr("Сбросить масштаб"));
    MBtnChartPng->setCaption(tr("Сохранить PNG"));
    MBtnChartCsv->setCaption(tr("Сохранить CSV"));
    ChBChartChannel[0]->setCaption(tr("Уровень N"));
    ChBChartChannel[1]->setCaption(tr("Частота F"));
    ChBChartChannel[2]->setCaption(tr("Температура"));
    ChBChartChannel[3]->setCaption(tr("Литры"));
    // The buttons as wide as their captions in this language.
    const QFontMetrics fm(Style::buttonFont());
    for (TMyBCP *b : {MBtnChartZoomReset, MBtnChartPng, MBtnChartCsv})
        b->setFixedWidth(fm.horizontalAdvance(b->caption()) + 24);
    // The check boxes too: the caption starts 26 px in, after the box.
    const QFontMetrics fb(Style::font(15));
    for (TMyChBox *b : ChBChartChannel) b->setFixedWidth(26 + fb.horizontalAdvance(b->caption()) + 8);
    ChBChartPause->setFixedWidth(26 + fb.horizontalAdvance(ChBChartPause->caption()) + 8);
    PlotView->setToolTip(tr("Колесо мыши: масштаб; протянуть: выбрать отрезок времени; двойной щелчок: сбросить"));
    // The readout holds translated words too, so a text on show is built again in the new
    // language.
    if (cursor_) LbChartReadout->setText(readoutAt(QDateTime::fromMSecsSinceEpoch(*cursor_)));
    PlotView->update();
}

void LiveChart::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) Retext();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- data

void LiveChart::setSensorName(int sensor, const QString &name)
{
    if (sensor < 0 || sensor >= kSensors) return;
    names_[size_t(sensor)] = name;
    PlotView->update();
}

QString LiveChart::sensorName(int sensor) const
{
    if (sensor < 0 || sensor >= kSensors) return {};
    // A sensor without a name gets a translated one with numbers from 1: sensor 0 becomes number
    // 1.
    return names_[size_t(sensor)].isEmpty() ? tr("датчик %1").arg(sensor + 1) : names_[size_t(sensor)];
}

// Stores a reading in its sensor's ring, whatever the view shows. While paused or zoomed the
// samples are still collected, and they appear once the view returns to the newest ones.
void LiveChart::addSample(int sensor, const QDateTime &t, double levelN, double freqF, double tempC, double litres)
{
    if (sensor < 0 || sensor >= kSensors || !t.isValid()) return;
    LiveSample s;
    s.ms = t.toMSecsSinceEpoch();
    s.offsetSec = t.offsetFromUtc();
    s.values = {levelN, freqF, tempC, litres};
    // A sample that the ring refuses changes neither the UTC offset nor the markers, and causes no
    // repaint.
    if (!rings_[size_t(sensor)].append(s)) return;
    // The latest accepted sample sets the offset for the whole time axis, from either sensor, so
    // one picture never mixes two offsets.
    offsetSec_ = s.offsetSec;
    // Markers older than what the rings hold (a day and an hour) go with the samples.
    const qint64 kept = qint64(LiveRing::kDefaultCapacity) * kSecond;
    while (!markers_.isEmpty() && markers_.constFirst().ms < s.ms - kept) markers_.removeFirst();
    // A frozen view (paused, zoomed) is drawn again only for a sample inside it.
    const auto [t0, t1] = shownSpan();
    if ((!paused_ && !zoom_) || (s.ms >= t0 && s.ms <= t1)) PlotView->update();
}

void LiveChart::addMarker(const QDateTime &t, const QString &text)
{
    if (!t.isValid()) return;
    constexpr int kMaxMarkers = 10000;
    const qint64 ms = t.toMSecsSinceEpoch();
    // In time order.
    auto at = std::upper_bound(markers_.begin(), markers_.end(), ms, [](qint64 v, const Marker &m) { return v < m.ms; });
    // Markers of the same time stay in the order they came, because upper_bound() gives the place
    // after them. addSample() drops old markers from the front and relies on this order.
    markers_.insert(at, {ms, text});
    // At the limit the earliest marker goes. That is the new one itself when its time is before
    // all the others.
    if (markers_.size() > kMaxMarkers) markers_.removeFirst();
    PlotView->update();
}

void LiveChart::clear()
{
    for (LiveRing &r : rings_) r.clear();
    markers_.clear();
    zoom_.reset();
    // A paused chart stays paused, but its frozen end moves to the present, since the samples it
    // pointed to are gone.
    pausedEnd_ = QDateTime::currentMSecsSinceEpoch();
    setReadoutTime(std::nullopt);
    PlotView->update();
}

// Returns a reference, so a number out of range is moved to the nearest sensor: -1 gives the first
// ring and a number too large the last.
const LiveRing &LiveChart::samples(int sensor) const { return rings_[size_t(std::clamp(sensor, 0, kSensors - 1))]; }

QStringList LiveChart::shownMarkers() const
{
    const auto [t0, t1] = shownSpan();
    QStringList out;
    for (const Marker &m : markers_)
        if (m.ms >= t0 && m.ms <= t1) out << m.text;
    return out;
}

// The newest time over both rings, so a sensor that has fallen silent does not hold the view back.
// The lowest qint64 marks "no samples yet"; the clock then stands in.
qint64 LiveChart::newestMs() const
{
    qint64 newest = std::numeric_limits<qint64>::min();
    for (const LiveRing &r : rings_)
        if (!r.isEmpty()) newest = std::max(newest, r.newest().ms);
    return newest == std::numeric_limits<qint64>::min() ? QDateTime::currentMSecsSinceEpoch() : newest;
}

// ---------------------------------------------------------------- view

void LiveChart::setWindow(std::chrono::seconds span)
{
    // Limits the window to between one minute and one day: 10 s becomes 60 s and selects the first
    // entry, while 600 s is kept as it is with no entry selected.
    window_ = std::clamp(span, std::chrono::seconds(60), std::chrono::seconds(24 * 3600));
    const auto it = std::find(kWindows.begin(), kWindows.end(), int(window_.count()));
    ComboChartWindow->setCurrentIndex(it == kWindows.end() ? -1 : int(it - kWindows.begin()));
    viewChanged();
}

void LiveChart::setChannelShown(LiveChannel c, bool shown)
{
    shown_[size_t(c)] = shown;
    // Brings the check box into line when the call comes from code and not from a click.
    ChBChartChannel[size_t(c)]->setChecked(shown);
    // The plot's size hints grow with the number of strips, so the layout has to ask for them
    // again.
    PlotView->updateGeometry();
    PlotView->update();
}

void LiveChart::setPaused(bool on)
{
    // The end is taken only on the change from running to paused. A second setPaused(true) would
    // otherwise move the frozen view to newer samples.
    if (on && !paused_) pausedEnd_ = newestMs();
    paused_ = on;
    ChBChartPause->setChecked(on);
    viewChanged();
}

void LiveChart::zoomTo(const QDateTime &from, const QDateTime &to)
{
    qint64 a = from.toMSecsSinceEpoch(), b = to.toMSecsSinceEpoch();
    if (b < a) std::swap(a, b);
    if (b - a < kMinSpanMs) {
        // A short span grows evenly around its middle: 10000 to 12000 ms has its middle at 11000
        // and becomes 8500 to 13500.
        const qint64 mid = a + (b - a) / 2;
        a = mid - kMinSpanMs / 2;
        b = a + kMinSpanMs;
    }
    // A span that is too long keeps its later end and loses the earlier part.
    if (b - a > kMaxSpanMs) a = b - kMaxSpanMs;
    zoom_ = std::make_pair(a, b);
    viewChanged();
}

void LiveChart::resetZoom()
{
    zoom_.reset();
    viewChanged();
}

void LiveChart::viewChanged()
{
    // The readout depends on the span too, because the distance at which a sample still counts as
    // near grows with the time per pixel.
    if (cursor_) LbChartReadout->setText(readoutAt(QDateTime::fromMSecsSinceEpoch(*cursor_)));
    PlotView->update();
}

// The one place that decides which times are shown: a zoom goes before the pause, and the pause
// before the live view. The live view ends at the newest sample and not at the clock, so it stands
// still when no readings come. With a window of 60 s and the newest at 100000 ms it is 40000 to
// 100000.
std::pair<qint64, qint64> LiveChart::shownSpan() const
{
    if (zoom_) return *zoom_;
    const qint64 end = paused_ ? pausedEnd_ : newestMs();
    return {end - qint64(window_.count()) * kSecond, end};
}

void LiveChart::setReadoutTime(std::optional<qint64> ms)
{
    // Pointer moves that give the same time, or leave the readout empty, cost no repaint.
    if (ms == cursor_) return;
    cursor_ = ms;
    LbChartReadout->setText(ms ? readoutAt(QDateTime::fromMSecsSinceEpoch(*ms)) : QString());
    PlotView->update();
}

QString LiveChart::readoutAt(const QDateTime &t) const
{
    const qint64 ms = t.toMSecsSinceEpoch();
    const auto [t0, t1] = shownSpan();
    // Before the first paint the plot has no width yet; 0 here leaves the tolerance at its
    // minimum.
    const double perPixel = drawn_.right > drawn_.left ? double(t1 - t0) / (drawn_.right - drawn_.left) : 0;
    // Two pixels of time, but at least 3 s. A day over 864 px is 100 s a pixel, so a sample up to
    // 200 s away is taken; a minute over 600 px gives 0.2 s, and the 3 s hold.
    const qint64 tolerance = std::max<qint64>(3 * kSecond, qint64(2 * perPixel));
    QStringList parts{timeText(ms, offsetSec_, true)};
    for (int k = 0; k < kSensors; ++k) {
        const LiveRing &r = rings_[size_t(k)];
        // A sensor with no samples at all is left out, while one that has samples, but none near
        // this time, is listed as having no data.
        if (r.isEmpty()) continue;
        const int i = r.nearest(ms, tolerance);
        if (i < 0) {
            parts << tr("%1: нет данных").arg(sensorName(k));
            continue;
        }
        const LiveSample &s = r.at(i);
        QStringList v;
        // A channel that is NaN in this sample is skipped, so the text lists just the values that
        // were read.
        if (!std::isnan(s.value(LiveChannel::LevelN))) v << tr("N %1").arg(valueText(s.value(LiveChannel::LevelN)));
        if (!std::isnan(s.value(LiveChannel::FreqF))) v << tr("F %1 Гц").arg(valueText(s.value(LiveChannel::FreqF)));
        if (!std::isnan(s.value(LiveChannel::TempC))) v << tr("%1 °C").arg(valueText(s.value(LiveChannel::TempC)));
        if (!std::isnan(s.value(LiveChannel::Litres))) v << tr("%1 л").arg(valueText(s.value(LiveChannel::Litres)));
        parts << QStringLiteral("%1: %2").arg(sensorName(k), v.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("  ·  "));
}

double LiveChart::xOf(const QDateTime &t) const
{
    const Drawn &d = drawn_;
    // paintPlot() records a t1 at least 1 ms after t0, which keeps this divisor from being zero.
    return d.left + double(t.toMSecsSinceEpoch() - d.t0) / double(d.t1 - d.t0) * (d.right - d.left);
}

QDateTime LiveChart::timeAtX(double x) const
{
    const Drawn &d = drawn_;
    // The reverse of xOf(). With the plot from 70 to 670 px and 60 s shown, x = 370 gives f = 0.5,
    // the time 30 s after the start. A plot without width gives t0.
    const double f = d.right > d.left ? (x - d.left) / (d.right - d.left) : 0;
    return QDateTime::fromMSecsSinceEpoch(d.t0 + qint64(std::llround(f * double(d.t1 - d.t0))));
}

// ---------------------------------------------------------------- drawing

namespace {

QString stripTitle(LiveChannel c)
{
    switch (c) {
    // LiveChart::tr() is named in full because this is a free function; its texts so belong to the
    // translation context of the class.
    case LiveChannel::LevelN: return LiveChart::tr("N");
    case LiveChannel::FreqF: return LiveChart::tr("F, Гц");
    case LiveChannel::TempC: return LiveChart::tr("°C");
    case LiveChannel::Litres: return LiveChart::tr("л");
    }
    return {};
}

// The decimated lines of one sensor: a stroke from min to max in each column, joined
// from the last value of a column to the first of the next where the samples are.
// Dense (more samples than columns), hairlines: the columns touch and read as a band,
// and a day of columns costs little; sparse, a smooth line of 1.5 px.
void drawColumns(QPainter &p, const Plot::Frame &f, const QRectF &plot, const QList<LiveColumn> &cols, int columns,
                 const QColor &color, bool dense)
{
    const double w = plot.width() / columns;
    // The middle of a column. Edge samples have an index below 0 or past the last column, so their
    // x lies outside the plot and the line runs on to the border.
    auto x = [&](int index) { return plot.left() + (index + 0.5) * w; };
    QVector<QLineF> lines;
    // At most two lines a column: the join from the one before, and either a stroke or a dash.
    lines.reserve(2 * cols.size());
    for (int i = 0; i < cols.size(); ++i) {
        const LiveColumn &c = cols[i];
        const double cx = x(c.index);
        if (i > 0 && c.joined)
            lines.append(QLineF(x(cols[i - 1].index), f.yPixel(plot, cols[i - 1].last), cx, f.yPixel(plot, c.first)));
        const bool joinedNext = i + 1 < cols.size() && cols[i + 1].joined;
        if (c.min != c.max)
            lines.append(QLineF(cx, f.yPixel(plot, c.min), cx, f.yPixel(plot, c.max)));
        else if (!(i > 0 && c.joined) && !joinedNext)  // a lone sample shows as a dash
            lines.append(QLineF(cx - 1.5, f.yPixel(plot, c.min), cx + 1.5, f.yPixel(plot, c.min)));
    }
    QPen pen(color, dense ? 1.0 : 1.5);
    // Cosmetic hairlines stay 1 px wide under any scaling of the painter; the sparse line of 1.5
    // scales along.
    pen.setCosmetic(dense);
    // Flat ends stop exactly at the minimum and the maximum, and a lone sample's dash stays 3 px
    // long.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLines(lines);
}

}  // namespace

QStringList LiveChart::plotTexts() const
{
    QStringList t;
    for (int c = 0; c < kLiveChannels; ++c) t << stripTitle(LiveChannel(c));
    for (int k = 0; k < kSensors; ++k) t << sensorName(k);
    t << tr("нет данных") << PlotView->toolTip();
    return t;
}

// Works in two passes. The first finds each strip's value range and the room for its labels from
// an estimated width; the second gives the strips a common left edge, decimates at the true width
// and paints. A null `drawn` leaves the record for the mouse alone, as image() needs.
void LiveChart::paintPlot(QPainter &p, const QSize &size, Drawn *drawn) const
{
    const QRectF all(QPointF(0, 0), QSizeF(size));
    p.fillRect(all, Style::clWindow);
    const QFont labelFont = Style::font(kAxisPx);
    const QFont titleFont = Style::font(12, true);
    const QFontMetricsF fm(labelFont);
    const auto [t0, t1] = shownSpan();

    // The legend: a line in each sensor's colour and its name, for those with samples.
    const double legendH = fm.height() + 4;
    {
        p.setFont(labelFont);
        double x = 50;
        for (int k = 0; k < kSensors; ++k) {
            if (rings_[size_t(k)].isEmpty()) continue;
            p.setPen(QPen(kSensorColor[size_t(k)], 2));
            p.drawLine(QPointF(x, legendH / 2), QPointF(x + 18, legendH / 2));
            p.setPen(Style::clText);
            const QString name = sensorName(k);
            p.drawText(QRectF(x + 22, 0, fm.horizontalAdvance(name) + 2, legendH), Qt::AlignVCenter, name);
            x += 22 + fm.horizontalAdvance(name) + 24;
        }
    }

    QList<LiveChannel> strips;
    for (int c = 0; c < kLiveChannels; ++c)
        if (shown_[size_t(c)]) strips << LiveChannel(c);

    // The time axis: the finest step whose labels stand apart.
    const bool withSeconds = t1 - t0 <= 20 * 60 * kSecond;
    const double labelW = fm.horizontalAdvance(withSeconds ? QStringLiteral("00:00:00") : QStringLiteral("00:00")) + 16;
    // Time labels stand centred on their ticks, so half a label must fit to the right of the plot.
    const double rightRoom = labelW / 2 + 2;
    // The plot's width as last drawn at this size (else a guess): the columns are its pixels.
    const double leftBefore = leftSeen_ > 0 ? leftSeen_ : 70;
    const double roughWidth = std::max(50.0, size.width() - leftBefore - std::ceil(rightRoom));
    qint64 stepMs = qint64(kTimeSteps.back()) * kSecond;
    // Number of steps times label width has to fit. With 60 s shown, labels 64 px wide and 500 px
    // of room, steps of 1, 2 and 5 s need 3840, 1920 and 768 px; 10 s needs 384 and is taken. If
    // none fits, the step of a day set above remains.
    for (int s : kTimeSteps)
        if (double(t1 - t0) / (s * kSecond) * labelW <= roughWidth) {
            stepMs = qint64(s) * kSecond;
            break;
        }
    const qint32 offset = offsetSec_;
    // withSeconds only reserves the width. The text itself shows seconds just when the step is
    // under a minute, since longer steps fall on whole minutes.
    const bool stepSeconds = stepMs < 60 * kSecond;

    // One frame per strip, each with its values' range.
    struct Strip {
        Plot::Frame frame;
        std::array<QList<LiveColumn>, kSensors> cols;
        bool empty = true;
    };
    QList<Strip> frames;
    // The strips share the height; the last carries the time labels.
    const double labelsH = fm.height() + 5;
    const double free = std::max(0.0, size.height() - legendH - labelsH);
    const double stripH = strips.isEmpty() ? 0 : free / strips.size();
    // A tick label every 30 px or so of the strip's height.
    const int intervals = std::clamp(int((stripH - 4 - fm.height()) / 30), 1, 5);
    const int columnsGuess = std::max(1, int(std::lround(roughWidth)));
    // The gap must grow with the span, or lines would break between neighbouring columns: a day
    // over 600 columns gives 288 s, while a minute gives 0.2 s and the 10 s apply.
    const qint64 gap = std::max(kGapMs, 2 * (t1 - t0) / columnsGuess);
    for (LiveChannel c : strips) {
        Strip s;
        // The limits start crossed, lo above hi. They stay so when no column lies inside the span,
        // and that is how s.empty is found below.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (int k = 0; k < kSensors; ++k) {
            s.cols[size_t(k)] = DecimateColumns(rings_[size_t(k)], c, t0, t1, columnsGuess, gap);
            for (const LiveColumn &col : s.cols[size_t(k)]) {
                // The edge samples outside the span do not widen the range.
                if (col.index < 0 || col.index >= columnsGuess) continue;
                lo = std::min(lo, col.min);
                hi = std::max(hi, col.max);
            }
        }
        s.empty = !(lo <= hi);
        if (s.empty) {
            lo = 0;
            hi = 1;
        } else if (hi - lo < 1e-9) {
            // A constant value would give an axis of no height: 250 throughout becomes 249 to 251,
            // with the line in the middle.
            lo -= 1;
            hi += 1;
        }
        Plot::Frame &f = s.frame;
        f.labelFont = labelFont;
        f.titleFont = titleFont;
        f.margins = QMargins(4, 2, int(std::ceil(rightRoom)), 2);
        f.y.title = stripTitle(c);
        // The sensor gives N, F and the temperature in whole units.
        f.y.setNiceRange(lo, hi, intervals, c == LiveChannel::Litres ? 0 : 1);
        f.y.labels = !s.empty;
        f.x.min = double(t0);
        f.x.max = double(t1);
        // Shifts the ticks to local time. For an offset of 10800 s the second argument is
        // -10800000 ms, a local midnight, so steps of hours or a day fall on round local times.
        f.x.setTicks(double(stepMs), -double(offset) * kSecond);
        f.x.labels = false;
        f.x.format = [offset, stepSeconds](double v) { return timeText(qint64(v), offset, stepSeconds); };
        frames.append(s);
    }
    int left = 0;
    for (const Strip &s : frames) left = std::max(left, s.frame.leftRoom());
    // Kept for the next paint, whose estimate of the width then usually agrees with the true one
    // and saves the second decimation.
    leftSeen_ = left;

    double top = legendH;
    QRectF plotFirst, plotLast;
    for (int i = 0; i < frames.size(); ++i) {
        Strip &s = frames[i];
        Plot::Frame &f = s.frame;
        // The widest label room goes to every strip. Their time axes so line up, and one cursor
        // line and one mapping from pixels to time hold for them all.
        f.minLeftRoom = left;
        const bool lastStrip = i == frames.size() - 1;
        f.x.labels = lastStrip;
        const QRectF outer(0, top, size.width(), stripH + (lastStrip ? labelsH : 0));
        top += stripH;
        const QRectF plot = f.plotArea(outer);
        if (i == 0) plotFirst = plot;
        plotLast = plot;
        const int columns = std::max(1, int(std::lround(plot.width())));
        // Decimated again at the plot's own width (the guess only set the range).
        if (columns != columnsGuess)
            for (int k = 0; k < kSensors; ++k)
                s.cols[size_t(k)] = DecimateColumns(rings_[size_t(k)], strips[i], t0, t1, columns, gap);
        const std::array<QList<LiveColumn>, kSensors> cols = s.cols;
        std::array<bool, kSensors> dense{};
        // Compares the samples inside the span with the columns: at one a second, a day on 600
        // columns is dense and a minute, with 60 samples, is not.
        for (int k = 0; k < kSensors; ++k)
            dense[size_t(k)] = rings_[size_t(k)].lowerBound(t1) - rings_[size_t(k)].lowerBound(t0) > columns;
        const bool empty = s.empty;
        const QString none = tr("нет данных");
        // The function holds a reference to f, which lives in `frames`. It runs in f.paint()
        // below, so `frames` must not grow or be copied over in this loop.
        f.content = [cols, columns, dense, empty, none, &f](QPainter &pp, const QRectF &pl) {
            if (empty) {
                pp.setPen(Style::clStale);
                pp.drawText(pl, Qt::AlignCenter, none);
                return;
            }
            for (int k = 0; k < kSensors; ++k)
                drawColumns(pp, f, pl, cols[size_t(k)], columns, kSensorColor[size_t(k)], dense[size_t(k)]);
        };
        for (const Marker &m : markers_) {
            if (m.ms < t0 || m.ms > t1) continue;
            Plot::Marker pm;
            pm.x = double(m.ms);
            pm.pen = QPen(kMarker, 1, Qt::DashLine);
            if (i == 0) pm.text = m.text;  // the note once, in the top strip
            f.markers << pm;
        }
        f.paint(p, outer);
    }

    // With no strips there is no plot area, so the record of the last one drawn stays as it was.
    if (drawn && !frames.isEmpty()) {
        drawn->left = plotFirst.left();
        drawn->right = plotFirst.right();
        drawn->top = plotFirst.top();
        drawn->bottom = plotLast.bottom();
        drawn->t0 = t0;
        drawn->t1 = std::max(t1, t0 + 1);
    }
    if (frames.isEmpty()) {
        p.setPen(Style::clStale);
        p.setFont(labelFont);
        p.drawText(all.adjusted(0, legendH, 0, 0), Qt::AlignCenter, tr("Отметьте величины, которые показать"));
        return;
    }

    // The cursor and the span being picked.
    const double span = double(t1 - t0);
    // Uses this call's own plot area and not drawn_, because an image may have another size than
    // the widget.
    auto xAt = [&](qint64 ms) { return plotFirst.left() + double(ms - t0) / span * plotFirst.width(); };
    if (cursor_ && *cursor_ >= t0 && *cursor_ <= t1) {
        p.setPen(QPen(kCursor, 0, Qt::DotLine));
        const double x = xAt(*cursor_);
        p.drawLine(QPointF(x, plotFirst.top()), QPointF(x, plotLast.bottom()));
    }
    if (picking_) {
        const double a = std::min(picking_->first, picking_->second), b = std::max(picking_->first, picking_->second);
        p.fillRect(QRectF(a, plotFirst.top(), b - a, plotLast.bottom() - plotFirst.top()), QColor(40, 90, 200, 50));
    }
}

QImage LiveChart::image(QSize size) const
{
    // A widget that is not visible may not have been laid out yet, so its size hint is used in
    // place of its size.
    if (!size.isValid() || size.isEmpty()) size = PlotView->isVisible() ? PlotView->size() : PlotView->sizeHint();
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Passing null keeps the mouse mapping of the widget, which would otherwise take on the
    // image's measures.
    paintPlot(p, size, nullptr);
    return img;
}

// Hands over the whole rings, so the file is not limited to the span on show or to the ticked
// channels.
QByteArray LiveChart::csv() const
{
    QList<const LiveRing *> rings;
    QStringList names;
    for (int k = 0; k < kSensors; ++k) {
        rings << &rings_[size_t(k)];
        names << sensorName(k);
    }
    return LiveCsv(rings, names);
}

SaveOutcome LiveChart::exportPng(const QString &path) const
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first. If that fails, the method returns before the target
    // file is touched.
    if (!image().save(&buf, "PNG")) {
        SaveOutcome o;
        o.Text = tr("изображение не получилось");
        return o;
    }
    return SaveFileBytes(path, bytes);
}

SaveOutcome LiveChart::exportCsv(const QString &path) const { return SaveFileBytes(path, csv()); }

void LiveChart::saveWithDialog(bool png)
{
    const QString title = png ? tr("Сохранить график") : tr("Сохранить данные графика");
    const QString filter = png ? tr("Изображения PNG (*.png)") : tr("Файлы CSV (*.csv)");
    const QString path = ChooseFile ? ChooseFile(this, title, filter, png ? QStringLiteral("png") : QStringLiteral("csv"))
                                    : QString();
    // A cancelled dialog ends here, with no note and no fileSaved signal.
    if (path.isEmpty()) return;
    const SaveOutcome o = png ? exportPng(path) : exportCsv(path);
    const QString shown = QDir::toNativeSeparators(path);
    showNote(o.ok(), o.ok() ? tr("Сохранено: %1").arg(shown) : tr("Не удалось сохранить %1: %2").arg(shown, o.Text));
}

// Reports both outcomes in the same two ways, on the label under the chart and by the signal, so a
// listener hears of failures too.
void LiveChart::showNote(bool ok, const QString &text)
{
    SetLabelColor(LbChartNote, ok ? Style::clLevelStableText : Style::clLevelUnstable);
    LbChartNote->setText(text);
    emit fileSaved(ok, text);
}
