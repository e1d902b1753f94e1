// The live chart's readings; see live_samples.h.
#include "live_samples.h"

#include <QDate>
#include <QLocale>

#include <cstdio>

#include <algorithm>

// Keeps a sensor's samples in time order in a bounded ring, reduces them to pixel columns for
// drawing and writes them out as CSV. append() refuses a step back in time, and that order is what
// the binary search in lowerBound(), the column pass in DecimateColumns() and the merge in
// LiveCsv() rely on. The capacity is at least 1 because positions in the ring are taken modulo it.
LiveRing::LiveRing(int capacity) : capacity_(std::max(1, capacity)) {}

bool LiveRing::append(const LiveSample &s)
{
    // Only an earlier time is refused; a sample with the same time as the newest is kept.
    if (!buf_.empty() && s.ms < newest().ms) return false;
    if (int(buf_.size()) < capacity_) {
        // The whole ring at once: growing by doubling would hold more than it keeps.
        if (buf_.capacity() == 0) buf_.reserve(size_t(capacity_));
        buf_.push_back(s);
        return true;
    }
    // In a full ring head_ is the oldest sample, so it is overwritten and the next one becomes the
    // oldest. With capacity 3 and times 1, 2, 3, adding 4 stores 4, 2, 3 with head_ at 1, read
    // back as 2, 3, 4.
    buf_[size_t(head_)] = s;
    head_ = (head_ + 1) % capacity_;
    return true;
}

void LiveRing::clear()
{
    buf_.clear();
    // at() counts from head_, so a refilled ring would be read from the wrong place without this.
    head_ = 0;
}

int LiveRing::lowerBound(qint64 ms) const
{
    int lo = 0, hi = size();
    // Samples before lo are earlier than ms, and those from hi on are not.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (at(mid).ms < ms)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int LiveRing::nearest(qint64 ms, qint64 tolerance) const
{
    const int i = lowerBound(ms);
    int best = -1;
    // One past the tolerance, so a distance equal to it still counts. With samples at 1000 and
    // 2000 and ms 1500, a tolerance of 500 picks the earlier one, since a tie does not replace it;
    // 499 gives -1.
    qint64 bestDist = tolerance + 1;
    for (int k : {i - 1, i}) {
        if (k < 0 || k >= size()) continue;
        const qint64 d = std::abs(at(k).ms - ms);
        if (d < bestDist) {
            best = k;
            bestDist = d;
        }
    }
    return best;
}

QList<LiveColumn> DecimateColumns(const LiveRing &ring, LiveChannel channel, qint64 t0, qint64 t1, int columns,
                                  qint64 gapMs)
{
    QList<LiveColumn> out;
    if (columns <= 0 || t1 <= t0 || ring.isEmpty()) return out;
    const qint64 span = t1 - t0;
    // The sample before the span and the one after it as well.
    const int from = std::max(0, ring.lowerBound(t0) - 1);
    const int to = std::min(ring.size(), ring.lowerBound(t1) + 1);
    // The state of the sample just before the first one visited, so that the first column's join
    // is judged like the others.
    bool prevValid = from > 0 && !std::isnan(ring.at(from - 1).value(channel));
    qint64 prevMs = from > 0 ? ring.at(from - 1).ms : 0;
    for (int i = from; i < to; ++i) {
        const LiveSample &s = ring.at(i);
        const double v = s.value(channel);
        const bool valid = !std::isnan(v);
        const bool joinsPrev = valid && prevValid && s.ms - prevMs <= gapMs;
        // Updated for samples without a value too, so such a sample breaks the line between its
        // neighbours.
        prevValid = valid;
        prevMs = s.ms;
        if (!valid) continue;
        int col;
        if (s.ms < t0)
            col = -1;
        else if (s.ms >= t1)
            col = columns;
        else
            col = int((s.ms - t0) * columns / span);
        // Times do not go back, so neither do columns, and comparing with the last one is enough.
        // The join flag stays that of the column's first sample.
        if (!out.isEmpty() && out.last().index == col) {
            LiveColumn &c = out.last();
            c.min = std::min(c.min, v);
            c.max = std::max(c.max, v);
            c.last = v;
            continue;
        }
        out.append({col, v, v, v, v, joinsPrev});
    }
    return out;
}

namespace {

QByteArray isoTime(qint64 ms, qint32 offsetSec)
{
    // By hand: a day of rows through QDateTime::toString() takes a second.
    const qint64 local = ms + qint64(offsetSec) * 1000;
    const qint64 dayMs = 86'400'000;
    // Rounds down before 1970 as well: -1 ms gives day -1, and inDay becomes 86399999, which is
    // 23:59:59.999 on 1969-12-31.
    const qint64 day = local >= 0 ? local / dayMs : -((-local + dayMs - 1) / dayMs);
    const qint64 inDay = local - day * dayMs;
    const QDate date = QDate(1970, 1, 1).addDays(day);
    const int off = std::abs(offsetSec) / 60;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", date.year(), date.month(),
                  date.day(), int(inDay / 3'600'000), int(inDay / 60'000 % 60), int(inDay / 1000 % 60),
                  int(inDay % 1000), offsetSec < 0 ? '-' : '+', off / 60, off % 60);
    return QByteArray(text);
}

QByteArray number(double v)
{
    if (std::isnan(v)) return {};
    // Whole values (N, F, the temperature) as integers; others in the fewest digits
    // that read back as the same value.
    if (std::abs(v) < 1e15 && v == std::trunc(v)) return QByteArray::number(qint64(v));
    return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

// A field as it stands, or quoted when it holds the separator, a quote or a line end.
QByteArray field(const QString &text)
{
    QByteArray b = text.toUtf8();
    if (!b.contains(';') && !b.contains('"') && !b.contains('\n') && !b.contains('\r')) return b;
    // Inner quotes are doubled before the outer ones are added; the other way round the outer pair
    // would be doubled too.
    b.replace("\"", "\"\"");
    return '"' + b + '"';
}

}  // namespace

QByteArray LiveCsvHeader()
{
    // The literal is split before the C because a hex escape would take that letter as one more
    // digit.
    return QByteArrayLiteral("time (ISO 8601);sensor;level N;frequency F, Hz;temperature, \xC2\xB0"
                             "C;volume, l");
}

QByteArray LiveCsv(const QList<const LiveRing *> &rings, const QStringList &names)
{
    QByteArray out = LiveCsvHeader() + '\n';
    QList<QByteArray> sensor;
    QList<int> next;
    for (int k = 0; k < rings.size(); ++k) {
        const QString name = k < names.size() && !names[k].isEmpty() ? names[k] : QString::number(k + 1);
        sensor.append(field(name));
        next.append(0);
    }
    // The rings are each in time order: merged, the earliest first.
    for (;;) {
        int pick = -1;
        for (int k = 0; k < rings.size(); ++k) {
            // A null ring gives no rows but still uses up its place in names and in the numbering.
            if (!rings[k] || next[k] >= rings[k]->size()) continue;
            // The strict comparison leaves equal times to the ring that stands first in the list.
            if (pick < 0 || rings[k]->at(next[k]).ms < rings[pick]->at(next[pick]).ms) pick = k;
        }
        if (pick < 0) break;
        const LiveSample &s = rings[pick]->at(next[pick]++);
        out += isoTime(s.ms, s.offsetSec) + ';' + sensor[pick];
        for (double v : s.values) out += ';' + number(v);
        out += '\n';
    }
    return out;
}
