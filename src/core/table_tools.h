// Tools on a finished volume table: joining two partial runs by their overlap in
// volume, a monotone smoothing that keeps a noisy table rising, resampling to fewer
// rows within an error bound in litres, and the difference of a table against another
// that previews each of them before it replaces the grid.
//
// A table here is its rows as numbers: X the sensor's value (N or F), Y the litres,
// the table read as straight lines between its rows. Results are rows of whole
// numbers with both columns strictly rising, as the sensor takes them.
#pragma once

#include "tarir_table.h"

#include <QString>
#include <QVector>

namespace TableTools {

struct Point {
    double X = 0;  // the sensor's value
    double Y = 0;  // litres
};
using Points = QVector<Point>;

// The rows whose two cells are values (CheckCells' rule), as points, in their order.
Points FromRows(const Tarir::TableRows &rows);
// Points as rows: each rounded to whole numbers, a row dropped when it would not rise
// above the row kept before it in both columns, or when it is no cell the sensor takes
// (not finite, a value outside 0..65535, a volume below 0 or of kUnusedVolume or
// more); `dropped` counts them.
Tarir::TableRows ToRows(const Points &points, int *dropped = nullptr);

// The litres of a table at sensor value x: straight lines between the rows (X rising),
// the first or last segment carried on outside them. One point gives its litres
// everywhere, none NaN.
double YAt(const Points &table, double x);

// ---------------------------------------------------------------- merge

struct MergeResult {
    Tarir::TableRows Rows;
    QString Error;            // no overlap, a table that is not a rising table, ... (as a reader is told)
    double OverlapLow = 0;    // the volume range the two tables share, litres
    double OverlapHigh = 0;
    int Compared = 0;         // the rows of either table in the overlap that were compared
    double MaxMismatch = 0;   // the largest |litres of A - litres of B| at the same value there
    double MeanMismatch = 0;  // their mean
    int Resampled = 0;        // 0, or the rows the joined table had before it was cut to maxRows
    double ResampleError = 0; // the largest error that cut left, litres
    int Dropped = 0;          // rows left out: beside the overlap, or tied with the row before once rounded
    bool ok() const { return Error.isEmpty(); }
};
// Joins two runs of the same sensor (the same value scale), each a rising table,
// that share a range of volumes (at least one volume of one lies within the other's
// range; two runs that only touch at one row share that row's volume). Below the
// overlap the lower run's rows, above it the upper run's, inside it the mean of both
// at every row of either. Where the runs disagree the mean steps by half their
// mismatch at the overlap's edges: a row beside the overlap that the mean has already
// passed (in value or in volume) is left out, so the joined table rises (Dropped
// counts those and the rows that tie once rounded). The mismatch is taken at the
// overlap's rows whose value lies within both runs' values (Compared counts them; 0
// when no such row exists, and then the mismatch is not known). Refused: maxRows
// outside 2..128, an input that fails CheckRows ("Таблица A: ..."), runs without a
// common volume, and runs that read the scale in opposite directions (the run that
// reaches lower in volume does not start at the lower value, or the one reaching
// higher does not end at the higher value). A joined table of more than maxRows rows
// is resampled to maxRows (Resampled, ResampleError say so).
MergeResult Merge(const Tarir::TableRows &a, const Tarir::TableRows &b, int maxRows = Tarir::kMaxRows);

// ---------------------------------------------------------------- smoothing

struct SmoothResult {
    Tarir::TableRows Rows;  // the same count as the input, the same values (X), the litres smoothed
    QString Error;
    double MaxChange = 0;   // the largest |change| of a row's litres
    bool ok() const { return Error.isEmpty(); }
};
// A monotone smoothing: the litres are first made non-decreasing in the value
// (pool-adjacent-violators), then averaged over blocks of `window` rows, and the
// Steffen interpolant through the block means (and the first and last rows) is
// taken at every row's value. Steffen's interpolant never overshoots, so the result
// rises wherever its knots do; rounding is then lifted by whole litres where a row
// would tie with the row before (a flat stretch of k rows thus rises by k - 1 litres),
// and held below kUnusedVolume. Refused: cells that fail CheckCells, values that do
// not rise, a window outside 1..rows. Any count of rows is taken: one row comes back
// as it is, two falling rows become the mean and a litre above it.
SmoothResult Smooth(const Tarir::TableRows &rows, int window = 5);

// The Steffen (1990) monotone cubic through `knots` (X strictly rising) at x: within
// the knots the piecewise cubic with Steffen's slopes, outside them straight on with
// the end slopes. Two knots give their straight line, one its litres, none NaN.
double SteffenAt(const Points &knots, double x);

// ---------------------------------------------------------------- resampling

struct ResampleResult {
    Tarir::TableRows Rows;  // a subset of the input's rows, the first and last kept
    QString Error;          // the bound not reached within maxRows (Rows then hold the best of maxRows), ...
    double MaxError = 0;    // the largest |litres of the input - litres of the result| at the input's rows
    bool ok() const { return Error.isEmpty(); }
};
// Keeps at most `maxRows` of the input's rows (2..128), chosen so that the largest
// error at the input's rows is as small as it can be. With maxError >= 0: the fewest
// rows, up to maxRows, whose error stays within it; when even maxRows cannot, Error
// says so with the error they reach. The input need not fit the sensor: up to
// kMaxResampleInput rows of cells CheckRows would take, both columns strictly rising
// (else refused). A table already within maxRows without a bound comes back as it is
// (its cells as plain numbers).
// The optimum is exact (dynamic programming over the chords' errors: n^2 / 2 doubles,
// 16 MiB at kMaxResampleInput, and O(n^2 log n + maxRows n^2) time).
constexpr int kMaxResampleInput = 2048;
ResampleResult Resample(const Tarir::TableRows &rows, int maxRows, double maxError = -1);

// ---------------------------------------------------------------- difference

// One line of the difference of a new table against the grid, by the sensor's value:
// a row of either, the litres of both there (NaN where the table has no row at that
// value) and the change.
struct DiffLine {
    double X = 0;
    double Before = 0;    // NaN: no row at this value before
    double After = 0;     // NaN: no row at this value after
    double Change = 0;    // After (or the new table's litres there) - Before (or the old table's litres there)
};
// The lines by rising value, of the rows whose cells are values (FromRows); a table
// without such rows gives NaN changes.
QVector<DiffLine> Diff(const Tarir::TableRows &before, const Tarir::TableRows &after);

} // namespace TableTools
