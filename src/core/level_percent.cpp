#include "level_percent.h"

qint16 LevelPercent(quint16 levelN)
{
    // Exact integer arithmetic: q + r/den with 0 <= r < den.
    constexpr qint64 den = kLevelMaxN - kLevelMinN;
    const qint64 num = (qint64(levelN) - kLevelMinN) * 100;
    qint64 q = num / den;
    qint64 r = num % den;
    if (r < 0) {  // floor division for negative numerators
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
    const qint16 p = qint16(q);
    if (p < 0) return 0;
    if (p > 100) return 100;
    return p;
}
