// The compound file reader (see compound_file.h).
#include "compound_file.h"

#include <QBitArray>

namespace Cfb {

namespace {

// Reads a compound file held in memory and hands out the streams of its root. Open checks the
// header, then loads the FAT, the directory and the mini stream in that order, because each is
// reached through what was loaded before it. ReadStream looks a name up among the root's children
// and picks the FAT or the mini FAT by the stream's size. Both paths use chain() to turn a start
// sector into a checked list before any byte is copied.
constexpr quint32 kMaxRegSect = 0xFFFFFFFA;  // the highest sector number
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;  // FAT sector numbers in the header
constexpr int kEntrySize = 128;    // one directory entry
constexpr int kMiniSectorSize = 64;
constexpr quint8 kTypeStream = 2, kTypeRoot = 5;

// Little-endian, byte by byte. The quint8 cast keeps a char above 0x7F from being sign-extended:
// FE FF gives 0xFFFE. Neither helper checks bounds, so callers must.
quint32 u16At(const char *p) { return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8; }
quint32 u32At(const char *p) { return u16At(p) | u16At(p + 2) << 16; }

}  // namespace

const char *CompoundFile::sector(quint32 id, qsizetype *len) const
{
    if (id >= sectors_) return nullptr;
    // The header fills the first sector-sized block, so sector 0 of a file with 512-byte sectors
    // starts at byte 512 and sector 1 at 1024.
    const qsizetype at = (qsizetype(id) + 1) * sectorSize_;
    *len = qMin<qsizetype>(sectorSize_, data_.size() - at);
    return data_.constData() + at;
}

bool CompoundFile::chain(const QVector<quint32> &table, quint32 count, quint32 start, quint32 want,
                          QVector<quint32> *out) const
{
    out->clear();
    QBitArray seen(table.size());
    // The step reads table[s] only after the body has checked s against the table, count and the
    // sectors already seen.
    for (quint32 s = start; s != kEndOfChain; s = table[qsizetype(s)]) {
        if (want != 0 && quint32(out->size()) == want) return true;  // the rest is not needed
        if (s >= quint32(table.size()) || s >= count || seen.testBit(qsizetype(s))) return false;
        seen.setBit(qsizetype(s));
        out->append(s);
    }
    // A chain that ended early fails a wanted count; with want 0 an empty chain succeeds, which
    // readDirectory has to refuse itself.
    return want == 0 || quint32(out->size()) == want;
}

QVector<quint32> CompoundFile::tableOf(const QVector<quint32> &ids) const
{
    QVector<quint32> t;
    t.reserve(ids.size() * (sectorSize_ / 4));
    for (const quint32 id : ids) {
        qsizetype len = 0;
        const char *p = sector(id, &len);
        // Each sector adds exactly sectorSize_ / 4 entries even when cut short, so an entry's
        // index stays equal to the sector number it describes.
        for (qsizetype i = 0; i + 4 <= sectorSize_; i += 4)
            t.append(p && i + 4 <= len ? u32At(p + i) : kFreeSect);  // a cut-off end is free
    }
    return t;
}

bool CompoundFile::readFat()
{
    const char *h = data_.constData();
    const quint32 fatSectors = u32At(h + 44);
    if (fatSectors == 0 || fatSectors > sectors_) return false;
    QVector<quint32> ids;
    const auto take = [&](quint32 id) {
        // Slots after the last needed one are ignored: with 2 FAT sectors, only the first two of
        // the 109 are checked for range.
        if (quint32(ids.size()) == fatSectors) return true;
        if (id >= sectors_) return false;
        ids.append(id);
        return true;
    };
    for (int i = 0; i < kHeaderDifat; ++i)
        if (!take(u32At(h + 76 + 4 * i))) return false;
    // The DIFAT sectors go on where the header stops: each holds a sector's worth of
    // FAT sector numbers but the last, which is the next DIFAT sector.
    const int perSector = sectorSize_ / 4 - 1;
    QBitArray seen{qsizetype(sectors_)};
    for (quint32 d = u32At(h + 68); quint32(ids.size()) < fatSectors;) {
        if (d >= sectors_ || seen.testBit(qsizetype(d))) return false;
        seen.setBit(qsizetype(d));
        qsizetype len = 0;
        const char *p = sector(d, &len);
        if (len < sectorSize_) return false;
        for (int i = 0; i < perSector; ++i)
            if (!take(u32At(p + 4 * i))) return false;
        d = u32At(p + 4 * perSector);
    }
    fat_ = tableOf(ids);
    return true;
}

bool CompoundFile::readDirectory()
{
    QVector<quint32> ids;
    if (!chain(fat_, sectors_, u32At(data_.constData() + 48), 0, &ids) || ids.isEmpty()) return false;
    for (const quint32 id : ids) {
        qsizetype len = 0;
        const char *s = sector(id, &len);
        for (qsizetype at = 0; at + kEntrySize <= len; at += kEntrySize) {
            const char *e = s + at;
            DirEntry entry;
            const quint32 nameBytes = u16At(e + 64);
            // The byte count includes the closing null: 10 bytes make 4 characters. A bad count
            // leaves the name empty but keeps the entry, since the tree links are indices into
            // dir_.
            if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0)
                entry.Name = QString::fromUtf16(reinterpret_cast<const char16_t *>(e), nameBytes / 2 - 1);
            entry.Type = quint8(e[66]);
            entry.Start = u32At(e + 116);
            entry.Size = u32At(e + 120);
            // Files of 512-byte sectors may leave garbage in the size's high half.
            if (sectorSize_ != 512) entry.Size |= quint64(u32At(e + 124)) << 32;
            entry.Left = u32At(e + 68);
            entry.Right = u32At(e + 72);
            entry.Child = u32At(e + 76);
            dir_.append(entry);
        }
    }
    if (dir_.isEmpty() || dir_[0].Type != kTypeRoot) return false;

    // The root's children: the tree under its child link, each entry taken once.
    QBitArray seen(dir_.size());
    QVector<quint32> stack{dir_[0].Child};
    while (!stack.isEmpty()) {
        const quint32 i = stack.takeLast();
        if (i >= quint32(dir_.size()) || seen.testBit(qsizetype(i))) continue;
        seen.setBit(qsizetype(i));
        rootChildren_.append(int(i));
        stack.append(dir_[qsizetype(i)].Right);
        stack.append(dir_[qsizetype(i)].Left);
    }
    return true;
}

bool CompoundFile::readRegular(quint32 start, quint64 size, QByteArray *out) const
{
    out->clear();
    if (size == 0) return true;
    // A stream cannot hold more than the sectors the file has.
    const quint64 want = (size + quint64(sectorSize_) - 1) / quint64(sectorSize_);
    // 1000 bytes need 2 sectors of 512. Within this limit want also fits the quint32 that chain()
    // takes.
    if (want > sectors_) return false;
    QVector<quint32> ids;
    if (!chain(fat_, sectors_, start, quint32(want), &ids)) return false;
    out->reserve(qsizetype(size));
    for (const quint32 id : ids) {
        qsizetype len = 0;
        const char *p = sector(id, &len);
        const qsizetype need = qMin<qsizetype>(sectorSize_, qsizetype(size) - out->size());
        if (len < need) return false;  // the file ends inside the stream
        out->append(p, need);
    }
    return true;
}

bool CompoundFile::readMini(quint32 start, quint64 size, QByteArray *out) const
{
    out->clear();
    if (size == 0) return true;
    // Rounded down, so every id below count has its full 64 bytes in mini_ and the copy loop needs
    // no length check.
    const quint32 count = quint32(mini_.size() / kMiniSectorSize);
    const quint64 want = (size + kMiniSectorSize - 1) / kMiniSectorSize;
    if (want > count) return false;
    QVector<quint32> ids;
    if (!chain(miniFat_, count, start, quint32(want), &ids)) return false;
    out->reserve(qsizetype(size));
    for (const quint32 id : ids) {
        const qsizetype need = qMin<qsizetype>(kMiniSectorSize, qsizetype(size) - out->size());
        out->append(mini_.constData() + qsizetype(id) * kMiniSectorSize, need);
    }
    return true;
}

bool CompoundFile::Open(const QByteArray &data)
{
    *this = CompoundFile();
    // The last FAT slot in the header ends at 76 + 4 * 109 = 512, so this minimum covers the fixed
    // header reads.
    if (data.size() < 512 || !data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return false;
    data_ = data;
    const char *h = data_.constData();
    const quint32 shift = u16At(h + 30);
    if (u16At(h + 28) != 0xFFFE || (shift != 9 && shift != 12) || u16At(h + 32) != 6) return false;
    sectorSize_ = 1 << shift;
    if (data_.size() <= sectorSize_) return false;
    // Rounded up to count a cut-off last sector: 1300 bytes with 512-byte sectors give 2, the
    // second holding 276.
    sectors_ = quint32((data_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_);
    miniCutoff_ = u32At(h + 56);
    if (!readFat() || !readDirectory()) return false;

    // The mini stream is the root entry's stream, the mini FAT a chain of regular sectors.
    if (!readRegular(dir_[0].Start, dir_[0].Size, &mini_)) mini_.clear();
    const quint32 miniFatStart = u32At(h + 60);
    QVector<quint32> ids;
    // Without a usable mini FAT Open still succeeds; miniFat_ stays empty, so non-empty small
    // streams fail while larger ones can still be read.
    if (miniFatStart <= kMaxRegSect && chain(fat_, sectors_, miniFatStart, 0, &ids)) miniFat_ = tableOf(ids);
    return true;
}

QStringList CompoundFile::RootNames() const
{
    QStringList names;
    for (const int i : rootChildren_) names.append(dir_[i].Name);
    return names;
}

bool CompoundFile::ReadStream(const QString &name, QByteArray *out) const
{
    for (const int i : rootChildren_) {
        const DirEntry &e = dir_[i];
        if (e.Type != kTypeStream || e.Name.compare(name, Qt::CaseInsensitive) != 0) continue;
        // With a cutoff of 4096, a 4095-byte stream is read from the mini stream and a 4096-byte
        // one from regular sectors. The first match decides, even if its read fails.
        return e.Size < miniCutoff_ ? readMini(e.Start, e.Size, out) : readRegular(e.Start, e.Size, out);
    }
    return false;
}

} // namespace Cfb
