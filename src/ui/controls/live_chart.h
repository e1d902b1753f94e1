#pragma once
// The live chart: the readings of up to two sensors against wall-clock time, one strip
// per channel shown (level N, frequency F, temperature, litres), each with its own
// value axis, the time along the bottom. Drawn with our own chart's frame
// (plot_chart.h), each strip from the minimum and maximum of every pixel column, so a
// day of samples costs no more to draw than a minute.
//
// Under the caller's control:
//   addSample(sensor, t, N, F, °C, litres)  a reading of sensor 0 or 1 (NaN: no value;
//                                           litres only when a table is loaded)
//   addMarker(t, text)                      an event (a row taken, a table written):
//                                           a dashed line with its note; kept as given
//   setSensorName(sensor, name)             "адрес 1" in the legend, readout and CSV;
//                                           the caller writes it again on a language
//                                           switch
//   setWindow(span)                         the rolling window, 1 min .. 24 h
//   setChannelShown(channel, on)            which strips are drawn
//   setPaused(on)                           the view stays; samples are still kept
//   zoomTo(from, to), resetZoom()           a fixed span instead of the window
//   exportPng(path), exportCsv(path)        the files, through SaveFileBytes
//   clear()                                 every sample and marker forgotten
//
// The user has the same on the control's own row: the window's list (1 мин .. 24 ч),
// "Пауза", "Сбросить масштаб", "Сохранить PNG", "Сохранить CSV" and a check box per
// channel; over the plot the mouse wheel zooms around the pointer, a drag along the
// time picks a span, a double click resets, and the label under the plot reads the
// values at the pointer's time. A file written by a button, or why it was not, is told
// under the plot and by fileSaved().
//
// Each sensor keeps its samples in a ring of a day at one a second and an hour more
// (LiveRing::kDefaultCapacity); older ones are dropped, so memory stays flat over a
// long run. A sample stamped before the sensor's last one is left out. Markers go once
// they are that much older than the newest sample (and past 10,000).

#include "live_samples.h"
#include "safe_save.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class TMyBCP;
class TMyChBox;
class LiveChart;

// The drawing area of the chart (strips, legend, cursor, the span being picked). It
// names the texts it draws in the property "chartTexts" (the language test reads it).
class LiveChartPlot : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList chartTexts READ chartTexts)

public:
    explicit LiveChartPlot(LiveChart &chart, QWidget *parent = nullptr);
    QStringList chartTexts() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    LiveChart &chart_;
};

class LiveChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSensors = 2;

    explicit LiveChart(QWidget *parent = nullptr);

    // ------------------------------------------------------------ data
    void setSensorName(int sensor, const QString &name);
    QString sensorName(int sensor) const;
    // A reading of `sensor` (0 or 1) taken at `t`; NaN for a value not known.
    void addSample(int sensor, const QDateTime &t, double levelN, double freqF, double tempC,
                   double litres = kNoValue);
    void addMarker(const QDateTime &t, const QString &text);
    void clear();
    const LiveRing &samples(int sensor) const;
    // The notes of the markers inside the span shown, oldest first.
    QStringList shownMarkers() const;

    // ------------------------------------------------------------ view
    // The rolling window (clamped to 1 min .. 24 h): the span up to the newest sample.
    void setWindow(std::chrono::seconds span);
    std::chrono::seconds window() const { return window_; }
    void setChannelShown(LiveChannel c, bool shown);
    bool channelShown(LiveChannel c) const { return shown_[size_t(c)]; }
    int shownCount() const { return int(std::count(shown_.begin(), shown_.end(), true)); }
    void setPaused(bool on);
    bool paused() const { return paused_; }
    // A fixed span shown (at least 5 s), until resetZoom(); the rolling window again then.
    void zoomTo(const QDateTime &from, const QDateTime &to);
    void resetZoom();
    bool zoomed() const { return zoom_.has_value(); }
    // The span shown now, [first, second) in milliseconds since the epoch.
    std::pair<qint64, qint64> shownSpan() const;
    // What the readout says at `t`: the time and each sensor's values of its sample
    // nearest to it (within a few seconds, or a pixel column or two when zoomed out).
    QString readoutAt(const QDateTime &t) const;
    // The pixel column of the plot at time `t`, in the plot widget's coordinates, as
    // last drawn; and back.
    double xOf(const QDateTime &t) const;
    QDateTime timeAtX(double x) const;

    // ------------------------------------------------------------ files
    // The chart drawn at `size` (the plot as it is shown when empty).
    QImage image(QSize size = QSize()) const;
    // The CSV of every sample kept (LiveCsv: the header with the units, ISO 8601 times
    // with their offset, an empty field for no value).
    QByteArray csv() const;
    SaveOutcome exportPng(const QString &path) const;
    SaveOutcome exportCsv(const QString &path) const;
    // The buttons' file choice: the path, or empty when the user cancelled. The
    // default is the save dialog; the tests put their own.
    static std::function<QString(QWidget *parent, const QString &title, const QString &filter,
                                 const QString &suffix)>
        ChooseFile;

    // The texts in the current language.
    void Retext();

    QComboBox *ComboChartWindow;
    TMyChBox *ChBChartPause;
    TMyBCP *MBtnChartZoomReset;
    TMyBCP *MBtnChartPng;
    TMyBCP *MBtnChartCsv;
    std::array<TMyChBox *, kLiveChannels> ChBChartChannel;
    LiveChartPlot *PlotView;
    QLabel *LbChartReadout;
    QLabel *LbChartNote;

signals:
    // A file written by a button (`ok`), or why not; the same text as under the plot.
    void fileSaved(bool ok, const QString &text);

protected:
    void changeEvent(QEvent *e) override;

private:
    friend class LiveChartPlot;
    struct Marker {
        qint64 ms;
        QString text;
    };
    // Where the plot area lay at the last drawing, for the mouse.
    struct Drawn {
        double left = 0, right = 0, top = 0, bottom = 0;
        qint64 t0 = 0, t1 = 1;
    };

    void paintPlot(QPainter &p, const QSize &size, Drawn *drawn) const;
    QStringList plotTexts() const;
    void saveWithDialog(bool png);
    void showNote(bool ok, const QString &text);
    void setReadoutTime(std::optional<qint64> ms);
    qint64 newestMs() const;
    void viewChanged();

    std::array<LiveRing, kSensors> rings_;
    std::array<QString, kSensors> names_;
    QList<Marker> markers_;
    std::array<bool, kLiveChannels> shown_{true, false, false, false};
    std::chrono::seconds window_{60};
    bool paused_ = false;
    qint64 pausedEnd_ = 0;
    std::optional<std::pair<qint64, qint64>> zoom_;
    std::optional<qint64> cursor_;
    std::optional<std::pair<double, double>> picking_;  // a drag: from and to, in pixels
    qint32 offsetSec_;  // the clock's offset of the newest sample: the times shown
    Drawn drawn_;
    mutable double leftSeen_ = 0;  // the left room of the last drawing: the next one's columns
};
