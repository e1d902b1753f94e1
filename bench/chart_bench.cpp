// The live chart over a long run: two sensors fed at one sample a second for three
// days on a made-up clock (no waiting), the process's peak and current resident memory
// after 1 h, 24 h and 72 h (flat after the first day, when the rings are full), the time
// per sample taken, and the time to draw one frame of the 24 h window offscreen into
// an image, with one strip and with all four. Prints figures; asserts nothing.
//
//   chart_bench [--days N] [--frames N] [--width W] [--height H]   (3, 20, 1000, 400)
#include "controls/live_chart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// VmHWM (the peak) and VmRSS of this process, in kB.
std::pair<long, long> memoryKb()
{
    long peak = -1, now = -1;
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) peak = line.mid(6).trimmed().split(' ').value(0).toLong();
            if (line.startsWith("VmRSS:")) now = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    return {peak, now};
}

int option(const QStringList &args, const char *name, int fallback)
{
    const int i = args.indexOf(QString::fromLatin1(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

// Median and slowest time of `frames` drawings of the chart at `size`, in ms.
std::pair<double, double> drawTime(const LiveChart &chart, QSize size, int frames)
{
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer t;
        t.start();
        const QImage img = chart.image(size);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (img.isNull()) std::fprintf(stderr, "no image\n");
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int days = option(args, "--days", 3);
    const int frames = std::max(1, option(args, "--frames", 20));
    const QSize size(option(args, "--width", 1000), option(args, "--height", 400));

    LiveChart chart;
    chart.setSensorName(0, QStringLiteral("address 1"));
    chart.setSensorName(1, QStringLiteral("address 2"));
    // The made-up clock at the machine's offset from UTC, as a fixed offset: a local
    // time would look the zone up at every sample and time that instead of the chart.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start = now.toOffsetFromUtc(now.offsetFromUtc());
    const auto [peak0, rss0] = memoryKb();
    std::printf("live chart, 2 sensors at 1 sample/s, ring capacity %d samples each\n", LiveRing::kDefaultCapacity);
    std::printf("%-10s %12s %12s %14s\n", "fed", "peak RSS", "RSS", "per sample");
    std::printf("%-10s %9ld kB %9ld kB\n", "start", peak0, rss0);

    const qint64 total = qint64(days) * 24 * 3600;
    QList<qint64> reports{3600, 24 * 3600, 48 * 3600, 72 * 3600};
    if (!reports.contains(total)) reports << total;
    QElapsedTimer feeding;
    qint64 fedNs = 0, done = 0;
    for (qint64 s = 1; s <= total; ++s) {
        const QDateTime t = start.addSecs(s);
        // A filling tank with some noise; the second sensor has a table (litres).
        const double n = 1000 + double(s % 3000) + double((s * 7919) % 13);
        feeding.start();
        chart.addSample(0, t, n, 30000 - n, 20 + double(s % 600) / 100, kNoValue);
        chart.addSample(1, t, 4095 - n, 20000 + n, 18, n / 10);
        fedNs += feeding.nsecsElapsed();
        ++done;
        if (reports.contains(s)) {
            const auto [peak, rss] = memoryKb();
            std::printf("%-10s %9ld kB %9ld kB %11.0f ns\n", qPrintable(QStringLiteral("%1 h").arg(s / 3600)), peak, rss,
                        double(fedNs) / double(2 * done));
        }
    }

    chart.setWindow(std::chrono::hours(24));
    std::printf("\none frame of the 24 h window (%d samples per sensor) at %d x %d, median / slowest of %d:\n",
                chart.samples(0).size(), size.width(), size.height(), frames);
    for (int c = 0; c < kLiveChannels; ++c) chart.setChannelShown(LiveChannel(c), c == 0);
    auto [m1, x1] = drawTime(chart, size, frames);
    std::printf("  level N only:      %7.2f ms / %7.2f ms\n", m1, x1);
    for (int c = 0; c < kLiveChannels; ++c) chart.setChannelShown(LiveChannel(c), true);
    auto [m4, x4] = drawTime(chart, size, frames);
    std::printf("  all four channels: %7.2f ms / %7.2f ms\n", m4, x4);
    chart.setWindow(std::chrono::minutes(1));
    auto [mm, xm] = drawTime(chart, size, frames);
    std::printf("  (1 min window, all four: %.2f ms / %.2f ms)\n", mm, xm);
    QElapsedTimer csv;
    csv.start();
    const QByteArray bytes = chart.csv();
    std::printf("CSV of everything kept: %lld bytes in %.0f ms\n", qint64(bytes.size()), double(csv.nsecsElapsed()) / 1e6);
    const auto [peak, rss] = memoryKb();
    std::printf("end: peak RSS %ld kB, RSS %ld kB\n", peak, rss);
    return 0;
}
