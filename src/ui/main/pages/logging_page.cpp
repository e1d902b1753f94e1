// The two-sensor logging page; see logging_page.h.
#include "main/pages/logging_page.h"

#include "UDUTCmd.h"
#include "level_percent.h"
#include "log_lines.h"
#include "uresstr.h"
#include "user_dirs.h"

#include "controls/LevelBar.h"
#include "controls/WindowDragger.h"
#include "controls/form_kit.h"
#include "controls/group_panel.h"
#include "controls/image_list.h"
#include "controls/style.h"
#include "main/UMain.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace FormKit;

// Logs two sensors side by side: their readings are polled, shown on two panels and appended as
// text lines to one log file. FormShow must run first, because it makes the two global sensor
// objects that the handlers use without checking for null. MBtnTarirLogClick then clears them,
// reads each sensor's identity, writes a header line and, only if that was written, runs the first
// tick and turns polling on. Each later tick enters through TarirLogToFile. A panel's Shown holds
// the last reading, or nothing, and its live texts are rebuilt from that alone.
TDUT *LogDut1 = nullptr;
TDUT *LogDut2 = nullptr;

namespace {

const QColor clGrey{128, 128, 128};
// TernLOG.txt in the working folder when one is there (a portable set-up), else in the
// user's data folder, made when missing.
QString TernLogPath()
{
    const QString path = UserDirs::Resolve(QLatin1String(LogLines::kTernLogFile), UserDirs::DataDir());
    UserDirs::MakeDir(QFileInfo(path).absolutePath());
    return path;
}

// The values are matched by position, so their order here must follow the fields of SensorReading.
LogLines::SensorReading ReadingOf(const TDUT &d)
{
    return {d.LevelN, d.FreqF, d.Temperature, d.RawFreq, d.FreqStable};
}

}  // namespace

// The two-sensor log page writes no title back after an error message.
LoggingPage::LoggingPage(TFMain &main)
    : NotebookPage(main, {pgTarirLog, "TarirLog", "MBtnTarirLog", Pictures::PageLogging, actTarirLog, false})
{
    // The titles are still empty after this; Retext writes them when the main window adds the
    // page.
    BuildContent();
}

LoggingPage::~LoggingPage() = default;

QString LoggingPage::Caption() const { return tr("Логирование"); }
QString LoggingPage::Title() const { return tr("Логирование тарировки двух ДУТ в файл"); }

// The serial number and the two calibration frequencies are left alone: their texts are not
// translated, and no copy of those values is kept in the panel to rebuild them from.
void LoggingPage::Retext()
{
    LbTLTitle->setText(Title());
    for (const SensorPanel *p : {&PanelA, &PanelB}) {
        // Five blanks between the name and the line settings.
        p->LbTLTitle->setText(tr("ДУТ-%1     (19200, addr=%2)").arg(p->Number).arg(p->Address));
        ShowLiveTexts(*p);
    }
}

void LoggingPage::languageSwitched()
{
    // The base class writes the title unconditionally; here an error or other message on the
    // status line would be lost by that.
    if (Main.TitleShown(this)) Main.ShowPageTitle(this);
}

void LoggingPage::BuildContent()
{
    QWidget *content = MakePageScroll(this, "TarirLogScroll", "TarirLogContent", &TarirLogScroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(10);

    LbTLTitle = MakeLabel(QString(), "LbTLTitle", nullptr, 19);
    LbTLTitle->setFont(Style::font(19, true));
    SetLabelColor(LbTLTitle, Style::clTitleText);
    new WindowDragger(LbTLTitle, &Main);
    column->addWidget(LbTLTitle);

    // The address given here is only displayed in the panel's title. The one used for the exchange
    // is set in FormShow, so the two places must be changed together.
    PanelA = BuildPanel(content, QStringLiteral("A"), 1, 3);
    PanelB = BuildPanel(content, QStringLiteral("B"), 2, 5);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(PanelA.BCPTL);
    row->addWidget(PanelB.BCPTL);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    TabInLayoutOrder(content);
}

// The struct is returned by value, which copies only pointers and plain values; the widgets
// themselves belong to the Qt parent tree.
LoggingPage::SensorPanel LoggingPage::BuildPanel(QWidget *content, const QString &suffix, int number,
                                                    int address)
{
    SensorPanel p;
    p.Number = number;
    p.Address = address;
    // Appends the panel's letter, so "LbTLLevel" with suffix "A" gives "LbTLLevelA". The byte
    // array is a temporary: its constData() is valid only until the end of the statement that
    // calls it.
    const auto name = [&suffix](const char *base) { return (QLatin1String(base) + suffix).toLatin1(); };
    p.BCPTL = MakeGroup(QString(), name("BCPTL").constData(), content);
    p.BCPTL->setFixedWidth(330);
    p.LbTLTitle = MakeLabel(QString(), name("LbTLTitle").constData());
    p.LbTLTitle->setFont(Style::font(kLabelPx, true));
    p.LbTLLevel = MakeLabel(QString(), name("LbTLLevel").constData());
    p.LbTLFreq = MakeLabel(QString(), name("LbTLFreq").constData());
    p.LbTLTemp = MakeLabel(QString(), name("LbTLTemp").constData());
    p.LbTLRAWFreq = MakeLabel(QString(), name("LbTLRAWFreq").constData());
    p.LbTLChartPerc = MakeLabel(QString(), name("LbTLChartPerc").constData());
    p.LbTLChartPerc->setAlignment(Qt::AlignCenter);
    p.ChartTL = new LevelBar;
    p.ChartTL->setObjectName(QString::fromLatin1(name("ChartTL")));
    p.ChartTL->setFixedSize(90, 180);
    p.LbTLSN = MakeLabel(QStringLiteral("SN: ---------"), name("LbTLSN").constData());
    p.LbTLFullFreq = MakeLabel(QStringLiteral("Full Freq: ----- Hz"), name("LbTLFullFreq").constData());
    p.LbTLEptyFreq = MakeLabel(QStringLiteral("Empty Freq: ----- Hz"), name("LbTLEptyFreq").constData());
    // Has to come after the labels and the bar are made, since it writes to them straight away.
    ResetPanel(p);

    auto *g = new QGridLayout(p.BCPTL);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    g->addWidget(p.LbTLTitle, 0, 0, 1, 2);
    // This layout has no parent yet; adding it to the grid below is what puts its labels under the
    // group box.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    for (QLabel *l : {p.LbTLLevel, p.LbTLFreq, p.LbTLTemp, p.LbTLRAWFreq, p.LbTLSN, p.LbTLFullFreq, p.LbTLEptyFreq})
        texts->addWidget(l);
    texts->addStretch(1);
    g->addLayout(texts, 1, 0);
    auto *bar = new QVBoxLayout;
    bar->addWidget(p.ChartTL, 0, Qt::AlignHCenter);
    bar->addWidget(p.LbTLChartPerc);
    g->addLayout(bar, 1, 1);
    return p;
}

// Shown is emptied before ShowLiveTexts, which picks the dashes by it. The serial number and
// calibration frequencies stay, so a sensor that misses one tick keeps its identity on the panel.
void LoggingPage::ResetPanel(SensorPanel &p)
{
    p.Shown.reset();
    ShowLiveTexts(p);
    SetLabelColor(p.LbTLRAWFreq, clGrey);
    SetLabelColor(p.LbTLChartPerc, clGrey);
    p.ChartTL->clear();
}

// Keeps a copy of the values, so a language switch can rebuild the texts after the sensor object
// has changed. The stability flag picks the colours: a stable reading has one colour for the bar
// and another for the texts, an unstable one shares a single colour.
void LoggingPage::ShowReading(SensorPanel &p, const TDUT &d)
{
    p.Shown = ReadingOf(d);
    ShowLiveTexts(p);
    const int percent = LevelPercent(d.LevelN);
    const QColor bar = d.FreqStable ? Style::clLevelStable : Style::clLevelUnstable;
    const QColor text = d.FreqStable ? Style::clLevelStableText : Style::clLevelUnstable;
    p.ChartTL->setBar(percent, bar);
    SetLabelColor(p.LbTLChartPerc, text);
    SetLabelColor(p.LbTLRAWFreq, text);
}

// Sets texts only, never colours or the bar, so Retext can call it without disturbing how the
// reading looks. The percentage comes from the same LevelPercent call as the bar in ShowReading,
// which keeps the two in agreement.
void LoggingPage::ShowLiveTexts(const SensorPanel &p)
{
    if (!p.Shown) {
        p.LbTLLevel->setText(tr("Уровень (N) :"));
        p.LbTLFreq->setText(tr("Частота (F) :"));
        p.LbTLTemp->setText(tr("Температура : ----"));
        p.LbTLRAWFreq->setText(QStringLiteral("RAW Freq: ----- Hz"));
        p.LbTLChartPerc->setText(QStringLiteral("0%"));
        return;
    }
    const LogLines::SensorReading &r = *p.Shown;
    const TLiveTexts t = LiveTexts(r.LevelN, r.FreqF, r.Temperature);
    p.LbTLLevel->setText(t.LevelN);
    p.LbTLFreq->setText(t.FreqF);
    p.LbTLTemp->setText(t.TempT);
    p.LbTLChartPerc->setText(QString::number(LevelPercent(r.LevelN)) + QLatin1Char('%'));
    p.LbTLRAWFreq->setText(QStringLiteral("RAW Freq: ") + QString::number(r.RawFreq) + QStringLiteral(" Hz"));
}

void LoggingPage::MBtnTarirLogClick()
{
    if (!EnterPage()) return;
    // Without a sensor only the page and the status line change; no file is touched.
    if (!DUT->Connected) return;

    const std::pair<TDUT *, SensorPanel *> logs[] = {{LogDut1, &PanelA}, {LogDut2, &PanelB}};
    for (const auto &[d, panel] : logs) {
        // The sensor objects outlive a visit to the page, so values from the previous opening are
        // cleared here. FullFreq and EmptyFreq are not: they are used below only after a
        // successful read.
        d->SerialNumber = 0;
        d->LevelN = 0;
        d->FreqF = 0;
        d->Temperature = 0;
        d->RawFreq = 0;
        d->FreqStable = false;
        ResetPanel(*panel);
    }
    // The header records what each sensor answered now; a read that failed is written
    // as "-", never as a zero or as what an earlier opening of the page read.
    LogLines::SensorIdentity identity[2];
    for (int i = 0; i < 2; ++i) {
        const auto &[d, panel] = logs[i];
        const bool ok = Main.Reported(d->ReadSerialNumber(), d);
        if (ok) identity[i].SerialNumber = d->SerialNumber;
        // Padded with zeros to nine digits: 1234 is shown as "SN: 000001234", as wide as the
        // dashes.
        panel->LbTLSN->setText(ok ? QStringLiteral("SN: %1").arg(d->SerialNumber, 9, 10, QLatin1Char('0'))
                                  : QStringLiteral("SN: ---------"));
    }
    for (int i = 0; i < 2; ++i) {
        const auto &[d, panel] = logs[i];
        const bool ok = Main.Reported(d->ReadCalibFreqs(), d);
        if (ok) {
            // Both frequencies come from one read, so the header gets either both or neither.
            identity[i].FullFreq = d->FullFreq;
            identity[i].EmptyFreq = d->EmptyFreq;
        }
        panel->LbTLFullFreq->setText(ok ? QStringLiteral("Full Freq: %1 Hz").arg(d->FullFreq)
                                        : QStringLiteral("Full Freq: ----- Hz"));
        panel->LbTLEptyFreq->setText(ok ? QStringLiteral("Empty Freq: %1 Hz").arg(d->EmptyFreq)
                                        : QStringLiteral("Empty Freq: ----- Hz"));
    }
    const QString header = LogLines::TernHeaderLine(QDateTime::currentDateTime(), identity[0], identity[1]);
    if (!LogLines::LogAppender::AppendLine(TernLogPath(), header)) {
        Main.StatMsg(skError, tr("Ошибка записи в файл лога"));
        return;  // polling stays off: the page is not logged
    }
    silentShown_ = false;  // the status line shows the page's title
    // The first data line follows the header at once instead of waiting for the timer. Polling is
    // turned on last, so no timer tick can write a line ahead of the header.
    TarirLogToFile();
    PollEnabled = true;
}

void LoggingPage::TarirLogToFile()
{
    const std::pair<TDUT *, SensorPanel *> logs[] = {{LogDut1, &PanelA}, {LogDut2, &PanelB}};
    // A sensor without a reading this tick is written as "-" and its panel goes back to
    // its dashes: neither shows an earlier tick's values (or zeros) as measured now. The
    // status line names it, with what went wrong ("Датчик не ответил: ДУТ-2 (B)").
    std::optional<LogLines::SensorReading> readings[2];
    // Parallel lists: silent[i] holds the names of the sensors that failed with reasons[i].
    QStringList reasons;
    QList<QStringList> silent;
    for (int i = 0; i < 2; ++i) {
        const auto &[d, panel] = logs[i];
        // A reading counts only when both exchanges succeed. If the first fails the second is not
        // sent, so lastResult() below belongs to the call that failed.
        if (d->ReadLiveData() && d->ReadRawFreq()) {
            ShowReading(*panel, *d);
            readings[i] = ReadingOf(*d);
            continue;
        }
        ResetPanel(*panel);
        const QString reason = d->lastResult().errorString();
        const QString name = tr("ДУТ-%1 (%2)").arg(panel->Number).arg(i == 0 ? QLatin1Char('A') : QLatin1Char('B'));
        // Comparing with the last reason alone is enough for two sensors. The same failure on both
        // gives "reason: ДУТ-1 (A), ДУТ-2 (B)"; different ones give two parts joined by "; ".
        if (!reasons.isEmpty() && reasons.constLast() == reason) {
            silent.last() << name;
        } else {
            reasons << reason;
            silent << QStringList{name};
        }
    }
    if (!reasons.isEmpty()) {
        QStringList parts;
        for (int i = 0; i < reasons.size(); ++i)
            parts << reasons[i] + QStringLiteral(": ") + silent[i].join(QStringLiteral(", "));
        Main.StatMsg(skError, parts.join(QStringLiteral("; ")));
    } else if (silentShown_) {
        // Both answer again: the page's title replaces the message about the silence.
        Main.ShowPageTitle(this);
    }
    // Remembered for the next tick, so the title is written back once, on the first tick where
    // both answer, and not every second over other messages.
    silentShown_ = !reasons.isEmpty();
    // A line is written on every tick, even when neither sensor answered, so silence leaves a
    // trace in the log.
    const QString line = LogLines::TernDataLine(QDateTime::currentDateTime(), readings[0], readings[1]);
    // The file is opened (or made) for each line and closed after it; a failed line is
    // reported and the next tick tries again.
    if (!LogLines::LogAppender::AppendLine(TernLogPath(), line))
        Main.StatMsg(skError, tr("Ошибка записи в файл лога"));
}

// Existing objects are reused on a repeated call, while their settings are written again.
// Connected is simply set, not found by a search; whether a sensor really answers shows only in
// the reads. PcId is copied once here, or 0 when there is no DUT, and does not follow later
// changes of it.
void LoggingPage::FormShow()
{
    if (!LogDut1) LogDut1 = new TDUT;
    if (!LogDut2) LogDut2 = new TDUT;
    const std::pair<TDUT *, quint8> logDuts[] = {{LogDut1, 3}, {LogDut2, 5}};
    for (const auto &[d, addr] : logDuts) {
        d->Connected = true;
        d->Baud = 19200;
        d->Address = addr;
        d->PcId = DUT ? DUT->PcId : 0;
    }
}

// Defines MakeLoggingPage, which returns a new page built on the given main window.
FLS_PAGE(LoggingPage)
