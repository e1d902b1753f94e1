// The tarir table as an Excel 97-2003 workbook (see tarir_xls_writer.h). The records
// are the binary workbook format's version 8: a globals substream (fonts, the cell
// formats "XF", the palette, the sheet list and the shared string table) followed by
// one worksheet substream with its column widths and cells.

// The GLib headers come before Qt's, whose keyword macros clash with them.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include "tarir_biff.h"
#include "tarir_xls_writer.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>

namespace Tarir {

namespace {

using namespace Biff;

// The longest record body; a longer one goes on in CONTINUE records.
constexpr int kMaxBody = 8224;
// Streams shorter than this would go to the compound file's mini stream.
constexpr int kMinStream = 4096;
// The index of the first cell format of our own: 15 style formats and the default
// cell format come before it.
constexpr int kFirstCellXf = 16;
// The first font of our own: a reader skips font index 4, and the four before it are
// the defaults.
constexpr int kFirstFont = 5;
// Shared strings per EXTSST bucket.
constexpr int kSstBucket = 8;

// The built-in palette, colour indices 8..63 (0xRRGGBB).
constexpr quint32 kDefaultPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};
constexpr int kPaletteBase = 8;
// The system's window text and window background colours.
constexpr quint16 kIcvSysText = 0x40, kIcvSysBack = 0x41;

// Little-endian record body.
class TBody {
public:
    TBody &u8(int v) { b_.append(char(quint8(v))); return *this; }
    TBody &u16(int v) { return u8(v).u8(v >> 8); }
    TBody &u32(quint32 v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }
    TBody &f64(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(quint32(bits)).u32(quint32(bits >> 32));
    }
    TBody &bytes(const QByteArray &a) { b_.append(a); return *this; }
    const QByteArray &data() const { return b_; }
    int size() const { return int(b_.size()); }

private:
    QByteArray b_;
};

// A string's characters: one byte each when every one fits (the "compressed" form),
// else UTF-16LE. `wide` tells which.
QByteArray stringChars(const QString &s, bool *wide)
{
    *wide = false;
    for (QChar c : s)
        if (c.unicode() > 0xFF) *wide = true;
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        if (*wide) out.append(char(c.unicode() >> 8));
    }
    return out;
}

// A string with an 8-bit character count (sheet and font names, at most 255).
QByteArray shortString(const QString &s)
{
    bool wide = false;
    const QByteArray chars = stringChars(s.left(255), &wide);
    TBody b;
    b.u8(int(s.left(255).size())).u8(wide ? 1 : 0).bytes(chars);
    return b.data();
}

class TStream {
public:
    void record(quint16 id, const QByteArray &body)
    {
        TBody h;
        h.u16(id).u16(int(body.size()));
        s_ += h.data() + body;
    }
    int pos() const { return int(s_.size()); }
    QByteArray &data() { return s_; }

private:
    QByteArray s_;
};

// The shared string table: SST and, past kMaxBody, CONTINUE records. A string's count
// and flags are never split from its first character; characters that go on in a
// CONTINUE record are preceded there by the flags byte again. EXTSST then points at
// the first string of every bucket of kSstBucket.
void writeSst(TStream &out, const QStringList &strings, int references)
{
    QVector<QByteArray> bodies;
    TBody first;
    first.u32(quint32(references)).u32(quint32(strings.size()));
    bodies.push_back(first.data());
    struct TMark {
        int body, offset;
    };
    QVector<TMark> marks;
    for (int i = 0; i < strings.size(); ++i) {
        bool wide = false;
        const QByteArray chars = stringChars(strings[i], &wide);
        const int unit = wide ? 2 : 1;
        if (bodies.last().size() + 3 + unit > kMaxBody) bodies.push_back(QByteArray());
        if (i % kSstBucket == 0) marks.push_back({int(bodies.size()) - 1, int(bodies.last().size())});
        TBody head;
        head.u16(int(strings[i].size())).u8(wide ? 1 : 0);
        bodies.last() += head.data();
        int done = 0;
        while (done < chars.size()) {
            int room = (kMaxBody - int(bodies.last().size())) / unit * unit;
            if (room == 0) {
                bodies.push_back(QByteArray(1, char(wide ? 1 : 0)));
                continue;
            }
            const int take = qMin(room, int(chars.size()) - done);
            bodies.last() += chars.mid(done, take);
            done += take;
        }
    }
    QVector<int> starts;
    for (int i = 0; i < bodies.size(); ++i) {
        starts.push_back(out.pos());
        out.record(i == 0 ? kRecSst : kRecContinue, bodies[i]);
    }
    TBody ext;
    ext.u16(kSstBucket);
    for (const TMark &m : marks) ext.u32(quint32(starts[m.body] + 4 + m.offset)).u16(4 + m.offset).u16(0);
    out.record(kRecExtSst, ext.data());
}

QByteArray bof(int kind)
{
    TBody b;
    b.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
    return b.data();
}

QByteArray font(const CellFont &f, quint16 icv)
{
    TBody b;
    b.u16(f.Points * 20).u16(0).u16(icv).u16(f.Bold ? 700 : 400).u16(0).u8(0).u8(2 /* swiss */).u8(1 /* default charset */).u8(0);
    b.bytes(shortString(f.Name));
    return b.data();
}

int lineCode(BorderLine l)
{
    switch (l) {
    case BorderLine::Thin: return 1;
    case BorderLine::Medium: return 2;
    case BorderLine::Double: return 6;
    default: return 0;
    }
}

int hAlignCode(HorizontalAlign a) { return a == HorizontalAlign::Left ? 1 : a == HorizontalAlign::Right ? 3 : 2; }
int vAlignCode(VerticalAlign a) { return a == VerticalAlign::Top ? 0 : a == VerticalAlign::Bottom ? 2 : 1; }

// A cell format. `style`: one of the 15 style formats (parent none), else a cell
// format whose attributes are all its own (parent the Normal style).
struct TXf {
    int Font = 0;
    bool Style = false;
    int UsedAttr = 0;  // the six "attribute used" bits
    int HAlign = 0, VAlign = 2;
    int Left = 0, Right = 0, Top = 0, Bottom = 0;  // line codes
    int LineIcv = 0;
    bool Filled = false;
    int FillIcv = kIcvSysText;
};

QByteArray xf(const TXf &x)
{
    const int icvL = x.Left ? x.LineIcv : 0, icvR = x.Right ? x.LineIcv : 0;
    const int icvT = x.Top ? x.LineIcv : 0, icvB = x.Bottom ? x.LineIcv : 0;
    TBody b;
    b.u16(x.Font).u16(0 /* General */);
    b.u16(x.Style ? 0xFFF5 : 0x0001);  // locked; a style has no parent, a cell's is XF 0
    b.u8(x.HAlign | (x.VAlign << 4)).u8(0).u8(0).u8(x.UsedAttr << 2);
    b.u32(quint32(x.Left) | quint32(x.Right) << 4 | quint32(x.Top) << 8 | quint32(x.Bottom) << 12 |
          quint32(icvL) << 16 | quint32(icvR) << 23);
    b.u32(quint32(icvT) | quint32(icvB) << 7 | quint32(x.Filled ? 1 : 0) << 26);
    b.u16((x.Filled ? x.FillIcv : kIcvSysText) | kIcvSysBack << 7);
    return b.data();
}

// The palette as written: the built-in one, where a colour the table needs and the
// built-in palette lacks takes the place of the last entry the table does not use.
class TPalette {
public:
    TPalette() { std::copy(std::begin(kDefaultPalette), std::end(kDefaultPalette), rgb_); }
    quint16 Index(quint32 rgb)
    {
        int i = 0;
        while (i < 56 && rgb_[i] != rgb) ++i;
        if (i == 56) {
            i = 55;
            while (i > 0 && used_[i]) --i;
            rgb_[i] = rgb;
            changed_ = true;
        }
        used_[i] = true;
        return quint16(kPaletteBase + i);
    }
    bool Changed() const { return changed_; }
    QByteArray Record() const
    {
        TBody b;
        b.u16(56);
        for (quint32 c : rgb_) b.u8(int(c >> 16)).u8(int(c >> 8)).u8(int(c)).u8(0);
        return b.data();
    }

private:
    quint32 rgb_[56];
    bool used_[56] = {};
    bool changed_ = false;
};

// Width as a BIFF column stores it: 1/256 of the digit width, cell padding included.
int columnUnits(int col) { return int(std::lround(SheetColumnPx(col) / kDigitPx * 256.0)); }

// The Workbook stream, padded with zeros to 4096 bytes: a shorter stream would go to
// the compound file's mini stream, which not every reader of the format takes.
QByteArray workbookStream(const TableRows &rows, const SheetTexts &texts)
{
    if (!CheckCells(rows).ok()) return {};
    const int n = rows.size();

    // One cell format per distinct look, and the fonts of those looks, in order of first use.
    const SheetStyles looks = SheetLooks(n);
    const auto cellXf = [&looks](int r, int c) { return kFirstCellXf + looks.At(r, c); };
    QVector<CellFont> fonts;
    for (const CellStyle &l : looks.Looks)
        if (!fonts.contains(l.Font)) fonts.push_back(l.Font);

    TPalette palette;
    const CellFont baseFont{QStringLiteral("Arial"), 10, false, 0};
    QVector<QByteArray> fontRecords;
    for (int i = 0; i < kFirstFont - 1; ++i) fontRecords.push_back(font(baseFont, 0x7FFF));
    for (const CellFont &f : fonts) fontRecords.push_back(font(f, palette.Index(f.Rgb)));

    QVector<QByteArray> xfRecords;
    for (int i = 0; i < 15; ++i) {
        TXf s;
        s.Style = true;
        s.Font = (i == 1 || i == 2) ? 1 : (i == 3 || i == 4) ? 2 : 0;
        s.UsedAttr = i == 0 ? 0 : 0x3D;  // the others only give a font
        xfRecords.push_back(xf(s));
    }
    xfRecords.push_back(xf(TXf{}));  // the default cell format
    for (const CellStyle &l : looks.Looks) {
        TXf x;
        x.Font = kFirstFont + int(fonts.indexOf(l.Font));
        x.UsedAttr = 0x3F;
        x.HAlign = hAlignCode(l.HAlign);
        x.VAlign = vAlignCode(l.VAlign);
        x.Left = lineCode(l.Left);
        x.Right = lineCode(l.Right);
        x.Top = lineCode(l.Top);
        x.Bottom = lineCode(l.Bottom);
        x.LineIcv = palette.Index(l.LineRgb);
        x.Filled = l.Filled;
        if (l.Filled) x.FillIcv = palette.Index(l.FillRgb);
        xfRecords.push_back(xf(x));
    }

    const QStringList heads{texts.Number, texts.Volume, texts.Value};
    QStringList shared;
    for (const QString &h : heads)
        if (!shared.contains(h)) shared << h;

    TStream s;
    s.record(kRecBof, bof(0x0005));
    s.record(kRecCodepage, TBody().u16(1200).data());  // strings are UTF-16
    s.record(kRecWindow1, TBody().u16(0).u16(0).u16(0x3000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(600).data());
    s.record(kRecDateMode, TBody().u16(0).data());
    for (const QByteArray &f : fontRecords) s.record(kRecFont, f);
    for (const QByteArray &x : xfRecords) s.record(kRecXf, x);
    s.record(kRecStyle, TBody().u16(0x8000).u8(0).u8(0xFF).data());  // Normal, XF 0
    if (palette.Changed()) s.record(kRecPalette, palette.Record());
    const int sheetOffsetAt = s.pos() + 4;  // patched once the worksheet's place is known
    s.record(kRecBoundSheet, TBody().u32(0).u8(0).u8(0).bytes(shortString(ValidSheetName(texts.Sheet))).data());
    writeSst(s, shared, int(heads.size()));
    s.record(kRecEof, {});

    const int sheetAt = s.pos();
    for (int i = 0; i < 4; ++i) s.data()[sheetOffsetAt + i] = char(quint8(sheetAt >> (8 * i)));
    s.record(kRecBof, bof(0x0010));
    for (int c = 0; c < kSheetColumns; ++c)
        s.record(kRecColInfo, TBody().u16(c).u16(c).u16(columnUnits(c)).u16(15).u16(0x0002 /* user set */).u16(0).data());
    s.record(kRecDimensions, TBody().u32(0).u32(quint32(n + 1)).u16(0).u16(kSheetColumns).u16(0).data());
    for (int c = 0; c < kSheetColumns; ++c)
        s.record(kRecLabelSst, TBody().u16(0).u16(c).u16(cellXf(0, c)).u32(quint32(shared.indexOf(heads[c]))).data());
    for (int r = 1; r <= n; ++r) {
        const std::array<int, kSheetColumns> cells = SheetRowNumbers(rows, r);
        for (int c = 0; c < kSheetColumns; ++c)
            s.record(kRecNumber, TBody().u16(r).u16(c).u16(cellXf(r, c)).f64(cells[c]).data());
    }
    // Grid lines, headings, zeros, outline symbols shown; the sheet selected, page view off.
    s.record(kRecWindow2, TBody().u16(0x06B6).u16(0).u16(0).u32(64).u16(0).u16(0).u32(0).data());
    s.record(kRecEof, {});

    if (s.pos() < kMinStream) s.data().append(QByteArray(kMinStream - s.pos(), '\0'));
    return s.data();
}

} // namespace

QByteArray XlsBytes(const TableRows &rows, const SheetTexts &texts)
{
    const QByteArray stream = workbookStream(rows, texts);
    if (stream.isEmpty()) return {};
    InitGsf();
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    bool ok = ole != nullptr;
    if (ok) {
        GsfOutput *child = gsf_outfile_new_child(ole, "Workbook", FALSE);
        ok = child && gsf_output_write(child, size_t(stream.size()), reinterpret_cast<const guint8 *>(stream.constData()));
        if (child) {
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    QByteArray out;
    if (ok) {
        const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        out = QByteArray(reinterpret_cast<const char *>(bytes), int(gsf_output_size(sink)));
    }
    if (!gsf_output_is_closed(sink)) gsf_output_close(sink);  // closing the compound file closes it
    g_object_unref(sink);
    return out;
}

} // namespace Tarir
