// A reader of the OLE2 compound file, the container of .xls workbooks (and of
// password-protected .xlsx packages): the header, the sector allocation tables (the
// FAT with its DIFAT, the mini FAT), the directory and the mini stream, read from
// memory. Every table and chain is checked against the file: a chain ends within
// as many sectors as the file has and never comes back to a sector it passed, a
// stream is no longer than its chain, and nothing is allocated beyond what the
// file's own bytes can fill, so a damaged file is refused rather than followed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Cfb {

class CompoundFile {
public:
    // Reads the container's tables. False: not a compound file, or one too damaged
    // to find its directory in.
    bool Open(const QByteArray &data);

    // The names of the streams and storages right in the root storage.
    QStringList RootNames() const;

    // The bytes of the stream `name` of the root storage (the name compared without
    // case). False when there is no such stream or it cannot be read whole.
    bool ReadStream(const QString &name, QByteArray *out) const;

private:
    struct DirEntry {
        QString Name;
        quint8 Type = 0;  // 1 storage, 2 stream, 5 root
        quint32 Left = 0, Right = 0, Child = 0;  // the directory tree's links
        quint32 Start = 0;
        quint64 Size = 0;
    };

    // The bytes of sector `id` present in the file (fewer than a sector at a
    // truncated end); null if the sector starts past the end.
    const char *sector(quint32 id, qsizetype *len) const;
    // The sectors of the chain from `start` in `table` (the FAT or the mini FAT) of
    // sectors below `count`: `want` of them, or all to the chain's end if `want` is 0.
    bool chain(const QVector<quint32> &table, quint32 count, quint32 start, quint32 want,
               QVector<quint32> *out) const;
    // The u32 entries of the sectors of `ids` (the FAT, mini FAT or directory sectors).
    QVector<quint32> tableOf(const QVector<quint32> &ids) const;
    bool readFat();
    bool readDirectory();
    bool readRegular(quint32 start, quint64 size, QByteArray *out) const;
    bool readMini(quint32 start, quint64 size, QByteArray *out) const;

    QByteArray data_;
    int sectorSize_ = 512;
    quint32 sectors_ = 0;  // sectors that start within the file
    quint32 miniCutoff_ = 4096;
    QVector<quint32> fat_, miniFat_;
    QByteArray mini_;       // the mini stream (the root entry's stream)
    QVector<DirEntry> dir_;
    QVector<int> rootChildren_;  // indices into dir_
};

} // namespace Cfb
