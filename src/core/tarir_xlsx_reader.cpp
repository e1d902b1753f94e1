// The .xlsx reader of the tarir import (see tarir_import.h): the zip container read
// with libzip from memory, its parts with QXmlStreamReader. The package's relationships
// lead to the workbook, the workbook's first sheet to its part and to the shared
// strings. Elements are matched by local name, so prefixed and strict-namespace files
// read alike. Every part is read whole, up to kMaxZipEntryBytes; a sheet is read only
// up to the last row the table can come from.
#include "tarir_import.h"
#include "tarir_workbook.h"

#include "uresstr.h"

#include <QMap>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace Tarir {

namespace {

enum class TFail { None, Missing, Foreign, Damaged, TooLarge, Encrypted, NoSheet };

// ---------------------------------------------------------------- the zip container

struct TZipClose {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using TZip = std::unique_ptr<zip_t, TZipClose>;

// The entry `part` (a part name without the leading '/'), whole.
TFail readPart(zip_t *z, const QString &part, QByteArray *out)
{
    out->clear();
    const zip_int64_t index = zip_name_locate(z, part.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0) return TFail::Missing;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > zip_uint64_t(kMaxZipEntryBytes))
        return TFail::TooLarge;
    zip_file_t *f = zip_fopen_index(z, zip_uint64_t(index), 0);
    if (!f) {
        const int code = zip_error_code_zip(zip_get_error(z));
        return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD ? TFail::Encrypted : TFail::Damaged;
    }
    // The size in the directory is the writer's word only: the reading stops at the
    // limit whatever it says.
    TFail fail = TFail::None;
    char buf[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(f, buf, sizeof buf);
        if (n < 0) {
            fail = TFail::Damaged;
            break;
        }
        if (n == 0) break;
        if (out->size() + n > kMaxZipEntryBytes) {
            fail = TFail::TooLarge;
            break;
        }
        out->append(buf, qsizetype(n));
    }
    zip_fclose(f);
    if (fail != TFail::None) out->clear();
    return fail;
}

// ---------------------------------------------------------------- part names

// The folder of a part name ("xl/" of "xl/workbook.xml", "" of a part at the root).
QString partFolder(const QString &part) { return part.left(part.lastIndexOf(QLatin1Char('/')) + 1); }

// The relationships part of a part: "xl/_rels/workbook.xml.rels" of "xl/workbook.xml".
QString relsPartOf(const QString &part)
{
    return partFolder(part) + QLatin1String("_rels/") + part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) +
           QLatin1String(".rels");
}

// A relationship's target resolved against the folder of its source part: absolute
// ("/xl/worksheets/sheet1.xml") or relative, with "." and ".." steps.
QString resolveTarget(const QString &folder, const QString &target)
{
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString full = t.startsWith(QLatin1Char('/')) ? t : folder + t;
    QStringList parts;
    for (const QString &step : full.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String(".")) continue;
        if (step == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << step;
    }
    return parts.join(QLatin1Char('/'));
}

// ---------------------------------------------------------------- XML helpers

QStringView attr(const QXmlStreamReader &x, QLatin1String name) { return x.attributes().value(name); }

bool isElement(const QXmlStreamReader &x, QLatin1String localName) { return x.name() == localName; }

struct TRel {
    QString Type;
    QString Target;  // resolved part name
};

// The relationships of a part, by id; external targets are left out.
TFail readRels(zip_t *z, const QString &sourcePart, QMap<QString, TRel> *rels)
{
    QByteArray bytes;
    const TFail fail = readPart(z, relsPartOf(sourcePart), &bytes);
    if (fail != TFail::None) return fail;
    const QString folder = partFolder(sourcePart);
    QXmlStreamReader x(bytes);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || !isElement(x, QLatin1String("Relationship"))) continue;
        if (attr(x, QLatin1String("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0) continue;
        const QString id = attr(x, QLatin1String("Id")).toString();
        if (!rels->contains(id))
            rels->insert(id, {attr(x, QLatin1String("Type")).toString(),
                              resolveTarget(folder, attr(x, QLatin1String("Target")).toString())});
    }
    return x.hasError() ? TFail::Damaged : TFail::None;
}

// The target of the first relationship whose type ends in "/<kind>" (the namespace of
// the type differs between transitional and strict files).
QString relOfKind(const QMap<QString, TRel> &rels, QLatin1String kind)
{
    const QString suffix = QLatin1Char('/') + kind;
    for (const TRel &r : rels)
        if (r.Type.endsWith(suffix)) return r.Target;
    return QString();
}

// The text of a rich text element (<si> of the shared strings, <is> of a cell) the
// reader stands at: its <t> texts, runs included, phonetic runs (<rPh>) left out.
QString readRichText(QXmlStreamReader &x)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (isElement(x, QLatin1String("rPh"))) {
                x.skipCurrentElement();
            } else if (isElement(x, QLatin1String("t"))) {
                text += x.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (x.isEndElement()) {
            --depth;
        }
    }
    return text;
}

// ---------------------------------------------------------------- the workbook

// The relationship id of the workbook's first sheet, or NoSheet.
TFail firstSheetId(const QByteArray &workbook, QString *id)
{
    QXmlStreamReader x(workbook);
    if (!x.readNextStartElement()) return TFail::Damaged;
    if (!isElement(x, QLatin1String("workbook"))) return TFail::Foreign;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || !isElement(x, QLatin1String("sheet"))) continue;
        // r:id: the attribute "id" of the relationships namespace, whatever its prefix.
        for (const QXmlStreamAttribute &a : x.attributes()) {
            if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) {
                *id = a.value().toString();
                return TFail::None;
            }
        }
        return TFail::Damaged;
    }
    return x.hasError() ? TFail::Damaged : TFail::NoSheet;
}

// ---------------------------------------------------------------- the sheet

// A cell reference ("B2"): 0-based column, 1-based row.
bool parseCellRef(QStringView ref, qint64 *row, qint64 *col)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && i < 4 && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    if (i == 0 || i > 3 || i == ref.size() || ref.size() - i > 7) return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < QLatin1Char('0') || ref[i] > QLatin1Char('9')) return false;
        r = r * 10 + (ref[i].unicode() - '0');
    }
    if (r < 1) return false;
    *row = r;
    *col = c - 1;
    return true;
}

// A wanted cell whose text is a shared string, by its index.
struct TSharedRef {
    qint64 Row, Col, Index;
};

// The text of a cell of type `type` with the value <v> `v` and the inline text `inlineText`.
QString cellText(QStringView type, const QString &v, const QString &inlineText, bool hasInline)
{
    if (type == QLatin1String("inlineStr")) return hasInline ? inlineText : v;
    if (type == QLatin1String("str") || type == QLatin1String("d")) return v;
    // A number ("n" or no type).
    const QString t = v.trimmed();
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? CellNumberText(d) : t;
}

// Reads the sheet's cells of columns B and C up to the last wanted row; cells holding
// a shared string go to `shared`.
TFail readSheet(const QByteArray &sheet, SheetCells *cells, QVector<TSharedRef> *shared)
{
    QXmlStreamReader x(sheet);
    qint64 row = 0, col = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (isElement(x, QLatin1String("row"))) {
            const QStringView r = attr(x, QLatin1String("r"));
            if (r.isEmpty()) {
                ++row;
            } else {
                bool ok = false;
                row = r.toLongLong(&ok);
                if (!ok || row < 1) return TFail::Damaged;
            }
            if (row > SheetCells::kOverflowRow) return TFail::None;  // the rest cannot be read
            col = -1;
            continue;
        }
        if (!isElement(x, QLatin1String("c"))) continue;
        const QStringView ref = attr(x, QLatin1String("r"));
        if (ref.isEmpty()) {
            ++col;
        } else if (!parseCellRef(ref, &row, &col)) {
            return TFail::Damaged;
        }
        const QString type = attr(x, QLatin1String("t")).toString();
        QString v, inlineText;
        bool hasInline = false, hasValue = false, hasFormula = false;
        while (!x.atEnd() && !(x.readNext() == QXmlStreamReader::EndElement && isElement(x, QLatin1String("c")))) {
            if (!x.isStartElement()) continue;
            if (isElement(x, QLatin1String("f"))) {
                hasFormula = true;
                x.skipCurrentElement();
            } else if (isElement(x, QLatin1String("v"))) {
                v = x.readElementText(QXmlStreamReader::IncludeChildElements);
                hasValue = !v.trimmed().isEmpty();  // some writers leave an empty <v/> under a formula
            } else if (isElement(x, QLatin1String("is"))) {
                inlineText = readRichText(x);
                hasInline = true;
            } else {
                x.skipCurrentElement();
            }
        }
        if (!SheetCells::Wanted(row, col)) continue;
        if (type == QLatin1String("b")) {
            cells->SetNoNumber(row, col, msg_tarfile_cell_bool());
        } else if (type == QLatin1String("e")) {
            cells->SetNoNumber(row, col, msg_tarfile_cell_error() + QStringLiteral(" (") + v.trimmed() + QLatin1Char(')'));
        } else if (hasFormula && !hasValue) {
            // A formula written by a program that does not calculate: nothing to take.
            cells->SetNoNumber(row, col, msg_tarfile_cell_formula());
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const qint64 index = v.trimmed().toLongLong(&ok);
            if (!ok || index < 0) return TFail::Damaged;
            shared->append({row, col, index});
        } else {
            cells->Set(row, col, cellText(type, v, inlineText, hasInline));
        }
    }
    return x.hasError() ? TFail::Damaged : TFail::None;
}

// The shared strings the cells name, by index; an index the table does not hold is a
// damaged file.
TFail readSharedStrings(const QByteArray &sst, const QVector<TSharedRef> &refs, SheetCells *cells)
{
    QMap<qint64, QString> wanted;
    for (const TSharedRef &r : refs) wanted.insert(r.Index, QString());
    const qint64 last = wanted.lastKey();
    QXmlStreamReader x(sst);
    qint64 index = -1;
    while (!x.atEnd() && index < last) {
        x.readNext();
        if (!x.isStartElement() || !isElement(x, QLatin1String("si"))) continue;
        ++index;
        const auto it = wanted.find(index);
        if (it == wanted.end()) {
            x.skipCurrentElement();
        } else {
            *it = readRichText(x);
        }
    }
    if (index < last) return TFail::Damaged;
    for (const TSharedRef &r : refs) cells->Set(r.Row, r.Col, wanted.value(r.Index));
    return TFail::None;
}

// The cells of the first sheet of the zip `z`.
TFail readWorkbook(zip_t *z, SheetCells *cells)
{
    // The package's relationships name the workbook; without them it is at its usual place.
    QMap<QString, TRel> packageRels;
    TFail fail = readRels(z, QString(), &packageRels);
    if (fail != TFail::None && fail != TFail::Missing) return fail;
    QString workbookPart = relOfKind(packageRels, QLatin1String("officeDocument"));
    const bool named = !workbookPart.isEmpty();
    if (!named) workbookPart = QStringLiteral("xl/workbook.xml");

    QByteArray bytes;
    fail = readPart(z, workbookPart, &bytes);
    if (fail == TFail::Missing) return named ? TFail::Damaged : TFail::Foreign;
    if (fail != TFail::None) return fail;
    QString sheetId;
    fail = firstSheetId(bytes, &sheetId);
    if (fail != TFail::None) return fail;

    QMap<QString, TRel> rels;
    fail = readRels(z, workbookPart, &rels);
    if (fail != TFail::None) return fail == TFail::Missing ? TFail::Damaged : fail;
    const auto sheetRel = rels.constFind(sheetId);
    if (sheetRel == rels.constEnd()) return TFail::Damaged;
    fail = readPart(z, sheetRel->Target, &bytes);
    if (fail != TFail::None) return fail == TFail::Missing ? TFail::Damaged : fail;

    QVector<TSharedRef> shared;
    fail = readSheet(bytes, cells, &shared);
    if (fail != TFail::None) return fail;
    if (!shared.isEmpty()) {
        QString sstPart = relOfKind(rels, QLatin1String("sharedStrings"));
        if (sstPart.isEmpty()) sstPart = partFolder(workbookPart) + QLatin1String("sharedStrings.xml");
        fail = readPart(z, sstPart, &bytes);
        if (fail != TFail::None) return fail == TFail::Missing ? TFail::Damaged : fail;
        fail = readSharedStrings(bytes, shared, cells);
        if (fail != TFail::None) return fail;
    }
    return TFail::None;
}

}  // namespace

ImportResult ImportXlsxBytes(const QByteArray &data, const QString &nameForMessages)
{
    const QString name = ImportFileName(nameForMessages);
    ImportResult result;
    if (SizeRefused(data, name, &result)) return result;
    // A password-protected .xlsx is a compound file holding the encrypted zip.
    if (IsEncryptedPackage(data)) return ImportError(msg_tarfile_encrypted().arg(name));
    if (!IsZip(data)) return ImportError(msg_tarfile_foreign().arg(name));

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    TZip z(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    zip_error_fini(&error);
    if (!z) {
        if (source) zip_source_free(source);
        return ImportError(msg_tarfile_damaged().arg(name));
    }

    SheetCells cells;
    switch (readWorkbook(z.get(), &cells)) {
    case TFail::None:
        return cells.Import(name);
    case TFail::Foreign:
        return ImportError(msg_tarfile_foreign().arg(name));
    case TFail::TooLarge:
        return ImportError(msg_tarfile_too_large().arg(name));
    case TFail::Encrypted:
        return ImportError(msg_tarfile_encrypted().arg(name));
    case TFail::NoSheet:
        return ImportError(msg_tarfile_no_sheet().arg(name));
    case TFail::Missing:
    case TFail::Damaged:
        break;
    }
    return ImportError(msg_tarfile_damaged().arg(name));
}

} // namespace Tarir
