// Our own chart (controls/plot_chart.h) and the live chart built on it
// (controls/live_chart.h): what they draw, the ring and the per-column decimation
// behind the live chart, its files, its view (window, pause, zoom, the readout), and
// the General page's "График" fed from the readings against the simulator.
#include "gui_rig.h"

#include "UDUTCmd.h"
#include "URS232.h"
#include "live_samples.h"

#include "controls/MyBCP.h"
#include "controls/MyChBox.h"
#include "controls/live_chart.h"
#include "controls/plot_chart.h"
#include "controls/style.h"
#include "main/UMain.h"
#include "main/pages/general_page.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <random>

namespace {

bool closeTo(const QColor &a, const QColor &b, int tolerance = 60)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

QString colorText(const QColor &c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

// A fixed clock for the samples: 2024-05-01 12:00:00 at +03:00, and `s` seconds on.
QDateTime at(double s)
{
    static const QDateTime start(QDate(2024, 5, 1), QTime(12, 0), Qt::OffsetFromUTC, 3 * 3600);
    return start.addMSecs(qint64(std::llround(s * 1000)));
}

LiveSample sample(qint64 ms, double v)
{
    LiveSample s;
    s.ms = ms;
    s.values = {v, v, v, v};
    return s;
}

// The column of each sample and the values, worked out sample by sample.
struct Expected {
    double min = 0, max = 0, first = 0, last = 0;
    bool joined = false;
};

}  // namespace

class TestLiveChart : public QObject {
    Q_OBJECT

private slots:
    // A line whose second segment has a red pen of its own, a marker with its dot, and a
    // bar: each shows in its colour where the axes put it.
    void plotChartDrawsWhatItHolds()
    {
        const QColor blue(40, 90, 200), red(230, 30, 30), green(0, 150, 0), bar(0, 200, 0);
        PlotChart c;
        c.resize(320, 220);
        Plot::Frame &f = c.frame();
        f.x.title = QStringLiteral("x");
        f.y.title = QStringLiteral("y");
        f.x.setNiceRange(0, 10, 5);
        f.y.setNiceRange(0, 10, 5);
        Plot::Series line;
        line.points = {{0, 0}, {5, 5}, {10, 0}};
        line.pen = QPen(blue, 4);
        line.segmentPens.insert(2, QPen(red, 4));
        Plot::Series bars;
        bars.kind = Plot::Kind::Bars;
        bars.points = {{8, 8}};
        bars.barWidth = 1;
        bars.brush = bar;
        f.series = {line, bars};
        Plot::Marker m;
        m.x = 2;
        m.pen = QPen(green, 2, Qt::DashLine);
        m.dotY = 8;
        m.dotSize = 12;
        m.dotBrush = green;
        m.dotPen = QPen(green);
        f.markers = {m};

        const QImage img = c.grab().toImage();
        const QRectF plot = c.plotArea();
        QVERIFY(plot.width() > 200 && plot.height() > 120);
        auto pixel = [&](double x, double y) { return img.pixelColor(QPointF(f.xPixel(plot, x), f.yPixel(plot, y)).toPoint()); };
        const struct {
            const char *what;
            double x, y;
            QColor color;
        } cases[] = {
            {"first segment", 2.5 + 0.6, 2.5 + 0.6, blue},
            {"red segment", 6.5, 3.5, red},
            {"marker's dot", 2, 8, green},
            {"bar", 8.3, 4, bar},
            {"above the bar", 8.3, 9.5, Qt::white},
        };
        for (const auto &k : cases) {
            const QColor seen = pixel(k.x, k.y);
            QVERIFY2(closeTo(seen, k.color), qPrintable(QStringLiteral("%1: %2").arg(k.what, colorText(seen))));
        }
        // Ticks at nice steps; labels with the decimals the step needs.
        QCOMPARE(f.x.ticks, (QList<double>{0, 2, 4, 6, 8, 10}));
        QCOMPARE(Plot::TickLabel(0.25, 0.05), QStringLiteral("0.25"));
    }

    // Each column returned holds the minimum, maximum, first and last value of the
    // samples in it, worked out here sample by sample; a line joins neighbours that
    // both have a value and are no farther apart than the gap.
    void decimationKeepsEachColumn_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("holes");  // NaN stretches and a pause in the readings
        QTest::newRow("a day in 600 columns") << 86400 << 1000 << 600 << false;
        QTest::newRow("a day with holes") << 86400 << 1000 << 600 << true;
        QTest::newRow("fewer samples than columns") << 60 << 1000 << 500 << true;
        QTest::newRow("uneven, 7 columns") << 1000 << 37 << 7 << true;
    }

    void decimationKeepsEachColumn()
    {
        QFETCH(int, count);
        QFETCH(int, stepMs);
        QFETCH(int, columns);
        QFETCH(bool, holes);
        LiveRing ring(count);
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> noise(-50, 50);
        qint64 ms = 1'700'000'000'000;
        double level = 2000;
        for (int i = 0; i < count; ++i) {
            level += noise(gen);
            const bool none = holes && (i % 97) >= 90;
            if (holes && i == count / 2) ms += 60'000;  // the readings stopped for a minute
            ring.append(sample(ms, none ? kNoValue : level));
            ms += stepMs;
        }
        // A span that starts and ends inside the samples, so both edges have one beyond.
        const qint64 t0 = ring.at(0).ms + (ring.newest().ms - ring.at(0).ms) / 10;
        const qint64 t1 = ring.newest().ms - (ring.newest().ms - ring.at(0).ms) / 10;
        const qint64 gap = 5000;
        const QList<LiveColumn> got = DecimateColumns(ring, LiveChannel::LevelN, t0, t1, columns, gap);

        QMap<int, Expected> want;
        for (int i = 0; i < ring.size(); ++i) {
            const LiveSample &s = ring.at(i);
            const double v = s.value(LiveChannel::LevelN);
            if (std::isnan(v)) continue;
            int col;
            if (s.ms < t0) {
                if (ring.lowerBound(t0) - 1 != i) continue;  // only the last one before
                col = -1;
            } else if (s.ms >= t1) {
                if (ring.lowerBound(t1) != i) continue;  // only the first one after
                col = columns;
            } else {
                col = int((s.ms - t0) * columns / (t1 - t0));
            }
            const bool joins = i > 0 && !std::isnan(ring.at(i - 1).value(LiveChannel::LevelN))
                               && s.ms - ring.at(i - 1).ms <= gap;
            auto it = want.find(col);
            if (it == want.end()) {
                want.insert(col, {v, v, v, v, joins});
            } else {
                it->min = std::min(it->min, v);
                it->max = std::max(it->max, v);
                it->last = v;
            }
        }
        QCOMPARE(got.size(), want.size());
        int k = 0;
        for (auto it = want.cbegin(); it != want.cend(); ++it, ++k) {
            const LiveColumn &c = got[k];
            QCOMPARE(c.index, it.key());
            QCOMPARE(c.min, it->min);
            QCOMPARE(c.max, it->max);
            QCOMPARE(c.first, it->first);
            QCOMPARE(c.last, it->last);
            QCOMPARE(c.joined, it->joined);
        }
        QVERIFY(want.contains(-1) && want.contains(columns));
        if (holes) QVERIFY(std::any_of(got.cbegin() + 1, got.cend(), [](const LiveColumn &c) { return !c.joined; }));
    }

    // Past its capacity the ring drops its oldest samples and keeps the order; a sample
    // older than the newest (the clock set back) is left out.
    void ringDropsTheOldest()
    {
        LiveRing ring(5);
        for (int i = 0; i < 8; ++i) QVERIFY(ring.append(sample(1000 * i, i)));
        QCOMPARE(ring.size(), 5);
        for (int i = 0; i < 5; ++i) QCOMPARE(ring.at(i).ms, qint64(1000 * (i + 3)));
        QCOMPARE(ring.lowerBound(4500), 2);  // across the ring's wrap
        QCOMPARE(ring.lowerBound(0), 0);
        QCOMPARE(ring.lowerBound(99000), 5);
        QCOMPARE(ring.nearest(5400, 1000), 2);
        QCOMPARE(ring.nearest(20000, 1000), -1);
        QVERIFY(!ring.append(sample(6500, 0)));
        QCOMPARE(ring.newest().ms, qint64(7000));
        QCOMPARE(ring.size(), 5);

        // The chart's own ring holds a day at one sample a second.
        LiveChart chart;
        for (int i = 0; i < LiveRing::kDefaultCapacity + 10; ++i) chart.addSample(1, at(i), 1, 2, 3, 4);
        QCOMPARE(chart.samples(1).size(), LiveRing::kDefaultCapacity);
        QVERIFY(chart.samples(1).capacity() >= 24 * 3600);
        QCOMPARE(chart.samples(1).at(0).ms, at(10).toMSecsSinceEpoch());
    }

    // The CSV: the header with the units, one row per sample of either sensor in time
    // order, the time in ISO 8601 with milliseconds and the offset it was given in, no
    // value as an empty field; written as a file by exportCsv, and a file that cannot be
    // written is told as such by the button, never as saved.
    void csvExport()
    {
        LiveChart chart;
        chart.setSensorName(0, QStringLiteral("адрес 1"));
        chart.setSensorName(1, QStringLiteral("адрес 2"));
        chart.addSample(0, at(0), 2048, 1000, 21, kNoValue);
        chart.addSample(1, at(0.5), 100, 31000.5, -4, 12.25);
        chart.addSample(0, at(1), 2049, 999, 21, kNoValue);
        chart.addSample(1, at(1).toUTC(), 101, 31000, -4, 12.5);
        const QStringList lines = QString::fromUtf8(chart.csv()).split(QLatin1Char('\n'));
        const QStringList expected{
            QStringLiteral("time (ISO 8601);sensor;level N;frequency F, Hz;temperature, °C;volume, l"),
            QStringLiteral("2024-05-01T12:00:00.000+03:00;адрес 1;2048;1000;21;"),
            QStringLiteral("2024-05-01T12:00:00.500+03:00;адрес 2;100;31000.5;-4;12.25"),
            QStringLiteral("2024-05-01T12:00:01.000+03:00;адрес 1;2049;999;21;"),
            QStringLiteral("2024-05-01T09:00:01.000+00:00;адрес 2;101;31000;-4;12.5"),
            QString(),
        };
        QCOMPARE(lines, expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.csv"));
        QVERIFY(chart.exportCsv(path).ok());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), chart.csv());

        // The button, into a folder that is not there.
        const auto chooser = LiveChart::ChooseFile;
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/chart.csv"));
        LiveChart::ChooseFile = [&](QWidget *, const QString &, const QString &, const QString &) { return missing; };
        QList<bool> told;
        connect(&chart, &LiveChart::fileSaved, this, [&](bool ok, const QString &) { told << ok; });
        click(chart.MBtnChartCsv);
        LiveChart::ChooseFile = [&](QWidget *, const QString &, const QString &, const QString &) { return path; };
        click(chart.MBtnChartPng);
        LiveChart::ChooseFile = chooser;
        QCOMPARE(told, (QList<bool>{false, true}));
        QVERIFY(!QFile::exists(missing));
        QVERIFY(QImage(path).width() > 0);  // the PNG over the CSV of the same name
    }

    // The chart as a PNG: the plot at its size; a file that cannot be written fails.
    void pngExport()
    {
        LiveChart chart;
        chart.resize(700, 420);
        chart.show();
        for (int i = 0; i < 60; ++i) chart.addSample(0, at(i), 1000 + 10 * i, 5000 - i, 20, kNoValue);
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.png"));
        QVERIFY(chart.exportPng(path).ok());
        const QImage img(path);
        QCOMPARE(img.size(), chart.PlotView->size());
        // The sensor's line is in it.
        bool blue = false;
        for (int x = 0; x < img.width() && !blue; ++x)
            for (int y = 0; y < img.height() && !blue; ++y) blue = closeTo(img.pixelColor(x, y), QColor(40, 90, 200), 30);
        QVERIFY(blue);
        const SaveOutcome failed = chart.exportPng(dir.filePath(QStringLiteral("no/such/chart.png")));
        QVERIFY(!failed.ok());
        QVERIFY(!failed.Text.isEmpty());
    }

    // A marker inside the window is drawn at its time, its note named; once the window
    // has rolled past it, it is no longer shown.
    void markerShows()
    {
        LiveChart chart;
        chart.resize(700, 420);
        chart.show();
        for (int i = 0; i <= 50; ++i) chart.addSample(0, at(i), 1000, 5000, 20, kNoValue);
        chart.addMarker(at(30), QStringLiteral("row 3 taken"));
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCOMPARE(chart.shownMarkers(), QStringList{QStringLiteral("row 3 taken")});
        QImage img = chart.PlotView->grab().toImage();
        const int x = int(std::lround(chart.xOf(at(30))));
        int marked = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (closeTo(img.pixelColor(x + dx, y), QColor(140, 60, 160), 40)) ++marked;
        QVERIFY2(marked > 40, qPrintable(QString::number(marked)));

        for (int i = 51; i <= 120; ++i) chart.addSample(0, at(i), 1000, 5000, 20, kNoValue);
        QVERIFY(chart.shownMarkers().isEmpty());
    }

    // The rolling window follows the newest sample; pause keeps the view while samples
    // still come in; a zoom (code, wheel or a drag) shows a fixed span until reset; the
    // readout names each sensor's values at the pointer's time.
    void windowPauseZoomAndReadout()
    {
        LiveChart chart;
        chart.resize(800, 420);
        chart.setSensorName(0, QStringLiteral("адрес 1"));
        chart.setSensorName(1, QStringLiteral("адрес 2"));
        chart.show();
        for (int i = 0; i <= 600; ++i) {
            chart.addSample(0, at(i), 1000 + i, 5000, 20, kNoValue);
            chart.addSample(1, at(i), 3000 - i, 7000, 19, 40.5);
        }
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const qint64 end = at(600).toMSecsSinceEpoch();
        QCOMPARE(chart.shownSpan(), std::make_pair(end - 60'000, end));
        chart.ComboChartWindow->setCurrentIndex(1);
        emit chart.ComboChartWindow->activated(1);
        QCOMPARE(chart.window(), std::chrono::seconds(300));
        QCOMPARE(chart.shownSpan(), std::make_pair(end - 300'000, end));
        chart.setWindow(std::chrono::hours(48));
        QCOMPARE(chart.window(), std::chrono::seconds(24 * 3600));
        QCOMPARE(chart.ComboChartWindow->currentIndex(), 5);
        chart.setWindow(std::chrono::minutes(5));

        click(chart.ChBChartPause);
        QVERIFY(chart.paused());
        chart.addSample(0, at(601), 1601, 5000, 20, kNoValue);
        QCOMPARE(chart.samples(0).size(), 602);
        QCOMPARE(chart.shownSpan().second, end);
        chart.setPaused(false);
        QCOMPARE(chart.shownSpan().second, at(601).toMSecsSinceEpoch());

        chart.zoomTo(at(100), at(200));
        chart.addSample(0, at(602), 1602, 5000, 20, kNoValue);
        QCOMPARE(chart.shownSpan(), std::make_pair(at(100).toMSecsSinceEpoch(), at(200).toMSecsSinceEpoch()));
        click(chart.MBtnChartZoomReset);
        QVERIFY(!chart.zoomed());
        QCOMPARE(chart.shownSpan().second, at(602).toMSecsSinceEpoch());

        // A drag from 400 s to 500 s picks that span.
        QCoreApplication::processEvents();
        chart.PlotView->repaint();
        QWidget *plot = chart.PlotView;
        const int y = plot->height() / 2;
        const QPoint from(int(std::lround(chart.xOf(at(400)))), y), to(int(std::lround(chart.xOf(at(500)))), y);
        QTest::mousePress(plot, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), plot->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(plot, &move);
        QTest::mouseRelease(plot, Qt::LeftButton, {}, to);
        QVERIFY(chart.zoomed());
        const auto [z0, z1] = chart.shownSpan();
        QVERIFY2(std::abs(z0 - at(400).toMSecsSinceEpoch()) < 2000 && std::abs(z1 - at(500).toMSecsSinceEpoch()) < 2000,
                 qPrintable(QStringLiteral("%1 .. %2").arg(z0).arg(z1)));
        // The wheel forward narrows the span around the pointer.
        chart.PlotView->repaint();
        const QPoint mid(int(std::lround(chart.xOf(at(450)))), y);
        QWheelEvent wheel(QPointF(mid), plot->mapToGlobal(QPointF(mid)), {}, QPoint(0, 120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(plot, &wheel);
        const auto [w0, w1] = chart.shownSpan();
        QVERIFY(w1 - w0 < z1 - z0);
        QVERIFY(w0 > z0 && w1 < z1);

        // The readout at a time: both sensors' values there.
        const QString readout = chart.readoutAt(at(450));
        QVERIFY2(readout.startsWith(QStringLiteral("12:07:30")), qPrintable(readout));
        QVERIFY2(readout.contains(QStringLiteral("адрес 1: N 1450, F 5000 Гц, 20 °C")), qPrintable(readout));
        QVERIFY2(readout.contains(QStringLiteral("адрес 2: N 2550, F 7000 Гц, 19 °C, 40.5 л")), qPrintable(readout));
        chart.PlotView->repaint();
        QMouseEvent hover(QEvent::MouseMove, QPointF(mid), plot->mapToGlobal(QPointF(mid)), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(plot, &hover);
        QVERIFY2(chart.LbChartReadout->text().contains(QStringLiteral("адрес 1: N 14")),
                 qPrintable(chart.LbChartReadout->text()));
    }

    // The General page: "График" shows the chart under the groups (hidden it takes no
    // room, shown the page scrolls), and each fresh reading reaches it, with the
    // sensor's address as its name; a poll the sensor does not answer adds nothing.
    void generalPageFeedsTheChart()
    {
        GuiRig rig;
        QVERIFY(rig.startSim());
        rig.createForms();
        FMain->resize(FMain->minimumSize());
        GeneralPage *g = FMain->General();
        QVERIFY(!g->ChartLive->isVisible());
        QVERIFY(rig.connectLine(kLineSensor1));
        QCoreApplication::processEvents();
        QVERIFY(!g->GeneralScroll->verticalScrollBar()->isVisible());

        click(g->ChBChart);
        QVERIFY(g->ChBChart->checked());
        QTRY_VERIFY(g->ChartLive->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(g->ChartLive->samples(0).size() >= 2, 8000);
        QTRY_VERIFY(!PortBusy);
        const LiveSample &s = g->ChartLive->samples(0).newest();
        QCOMPARE(s.value(LiveChannel::LevelN), double(DUT->LevelN));
        QCOMPARE(s.value(LiveChannel::FreqF), double(DUT->FreqF));
        QCOMPARE(s.value(LiveChannel::TempC), double(DUT->Temperature));
        QVERIFY(std::isnan(s.value(LiveChannel::Litres)));
        QVERIFY(std::abs(s.ms - QDateTime::currentMSecsSinceEpoch()) < 5000);
        QCOMPARE(g->ChartLive->sensorName(0), QStringLiteral("адрес 1"));
        // Shown at the smallest window: the chart keeps its height and the page scrolls;
        // a second strip makes it taller.
        QWidget *plot = g->ChartLive->PlotView;
        QVERIFY2(plot->height() >= 150, qPrintable(QString::number(plot->height())));
        QVERIFY(g->GeneralScroll->verticalScrollBar()->isVisible());
        const int oneStrip = plot->height();
        click(g->ChartLive->ChBChartChannel[int(LiveChannel::TempC)]);
        QVERIFY(g->ChartLive->channelShown(LiveChannel::TempC));
        QTRY_VERIFY(plot->height() >= oneStrip + 100);

        QVERIFY(rig.sim.command("fault 1 * none").startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(g->LbLevelN->palette().color(QPalette::WindowText), Style::clStale, 10000);
        const int kept = g->ChartLive->samples(0).size();
        QTest::qWait(2500);
        QCOMPARE(g->ChartLive->samples(0).size(), kept);
        QVERIFY(rig.sim.command("clear-faults").startsWith("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(g->ChartLive->samples(0).size() > kept, 8000);

        click(g->ChBChart);
        QTRY_VERIFY(!g->ChartLive->isVisible());
        QTRY_VERIFY(!g->GeneralScroll->verticalScrollBar()->isVisible());
        rig.destroyForms();
    }
};

QTEST_MAIN(TestLiveChart)
#include "tst_live_chart.moc"
