// Time of the volume table's files: a full table (128 rows) exported to .xls, .xlsx and
// CSV and imported back, each many times; prints the median and the slowest time per
// operation, the file's size and the process's peak memory. Prints figures; asserts
// nothing but that the rows come back.
//
//   tarir_file_bench [--runs N]     (default 200)
#include "tarir_export.h"
#include "tarir_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double medianMs, maxMs;
};

Figures measure(int runs, const std::function<bool()> &op, bool *ok)
{
    std::vector<double> ms;
    ms.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!op()) *ok = false;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 200;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--runs")));
    if (at > 0 && at + 1 < args.size()) runs = std::max(1, args[at + 1].toInt());

    Tarir::TableRows rows;
    for (int i = 0; i < Tarir::kMaxRows; ++i) rows.push_back({QString::number(i * 10), QString::number(30 + i * 31)});
    const Tarir::SheetTexts texts = Tarir::DefaultSheetTexts();
    QTemporaryDir dir;

    std::printf("%-6s %8s %14s %14s %14s %14s\n", "format", "bytes", "export med ms", "export max ms",
                "import med ms", "import max ms");
    bool allOk = true;
    for (const char *ext : {"xls", "xlsx", "csv"}) {
        const QString path = dir.filePath(QStringLiteral("table.") + QLatin1String(ext));
        bool ok = true;
        const Figures out = measure(runs, [&] { return Tarir::ExportTable(path, rows, texts).isEmpty(); }, &ok);
        const Figures in = measure(runs, [&] {
            const Tarir::ImportResult r = Tarir::ImportTable(path);
            return r.ok() && r.Rows == rows;
        }, &ok);
        allOk = allOk && ok;
        std::printf("%-6s %8lld %14.3f %14.3f %14.3f %14.3f%s\n", ext, QFileInfo(path).size(), out.medianMs, out.maxMs,
                    in.medianMs, in.maxMs, ok ? "" : "  (FAILED)");
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("runs %d per figure, 128 rows; peak memory %.1f MiB\n", runs, double(use.ru_maxrss) / 1024.0);
    return allOk ? 0 : 1;
}
