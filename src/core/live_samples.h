#pragma once
// The readings behind the live chart, without widgets: one sensor's samples in a
// bounded ring (past its capacity the oldest goes, so a run of days keeps its memory),
// the minimum and maximum per pixel column of a time span (what a chart of a day of
// samples draws, instead of every sample), and the CSV the chart exports.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

// What a sample carries, in this order everywhere (the chart's strips, the CSV columns).
enum class LiveChannel { LevelN, FreqF, TempC, Litres };
constexpr int kLiveChannels = 4;

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct LiveSample {
    qint64 ms = 0;        // the time: milliseconds since the epoch (UTC)
    qint32 offsetSec = 0; // the clock's offset from UTC the time was given in
    // Level N, frequency F in Hz, temperature in °C, volume in litres; NaN: no value
    // (no volume without a table).
    std::array<double, kLiveChannels> values{kNoValue, kNoValue, kNoValue, kNoValue};

    double value(LiveChannel c) const { return values[size_t(c)]; }
};

class LiveRing {
public:
    // A day at one sample a second, and an hour more.
    static constexpr int kDefaultCapacity = 24 * 3600 + 3600;

    explicit LiveRing(int capacity = kDefaultCapacity);

    // Keeps `s`; past the capacity the oldest sample is dropped. A sample older than
    // the last one kept (the clock was set back) is left out: false.
    bool append(const LiveSample &s);
    void clear();

    int size() const { return int(buf_.size()); }
    int capacity() const { return capacity_; }
    bool isEmpty() const { return buf_.empty(); }
    // 0 is the oldest sample kept, size() - 1 the newest.
    const LiveSample &at(int i) const { return buf_[size_t((head_ + i) % capacity_)]; }
    const LiveSample &newest() const { return at(size() - 1); }
    // The first sample at or after `ms`; size() when there is none.
    int lowerBound(qint64 ms) const;
    // The sample nearest to `ms` within `tolerance` ms; -1 when none is.
    int nearest(qint64 ms, qint64 tolerance) const;

private:
    int capacity_;
    int head_ = 0;  // where the oldest sample is once the ring is full
    std::vector<LiveSample> buf_;
};

// One pixel column of a channel over a time span.
struct LiveColumn {
    // The column, 0..columns-1; -1 holds the last sample before the span and
    // `columns` the first after it, so that lines run to the edges.
    int index = 0;
    double min = 0, max = 0;     // of the column's values
    double first = 0, last = 0;  // its first and last value in time
    // A line comes to `first` from the last value of the column before: the two
    // samples are neighbours, both have a value, and they are at most the gap apart.
    bool joined = false;
};

// The columns of `ring`'s values of `channel` over the time span [t0, t1) cut into
// `columns` equal parts; only columns with a value are returned, in order. Two
// neighbouring samples more than `gapMs` apart are not joined (the readings stopped).
QList<LiveColumn> DecimateColumns(const LiveRing &ring, LiveChannel channel, qint64 t0, qint64 t1, int columns,
                                  qint64 gapMs);

// The CSV of the samples of several sensors, one row per sample in time order (a
// sensor's rows before another's at the same time): UTF-8, fields separated by ';',
// numbers with a '.', a header line
//   time (ISO 8601);sensor;level N;frequency F, Hz;temperature, °C;volume, l
// the time with milliseconds and the offset ("2024-05-01T12:00:00.000+03:00"), the
// sensor by its name in `names` (its number from 1 when none), an empty field for no
// value.
QByteArray LiveCsv(const QList<const LiveRing *> &rings, const QStringList &names);
// The header line above, without its line end.
QByteArray LiveCsvHeader();
