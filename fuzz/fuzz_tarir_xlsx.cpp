// Fuzz target "tarir_xlsx": the .xlsx reader of the tarir import
// (Tarir::ImportXlsxBytes in src/core/tarir_import.h), which the Tarir page and
// fls-cli run on any workbook a user names: the zip container, the relationships, the
// workbook, the first sheet and the shared strings.
//
// Input, two forms:
// - bytes that do not start with "@@ " are the file as it stands (real .xlsx files,
//   damaged ones, compound files among the seeds);
// - "@@ <part name>\n<content>" repeated (each part after a "\n@@ " line) is a package
//   whose parts are stored uncompressed in a zip made here, so that the fuzzer
//   reaches the XML of the parts rather than the zip's checksums.
//
// Checked: see CheckTarirImport; no crash, leak or hang on any input.
#include "fuzz_tarir_import.h"

#include <QList>
#include <QPair>

#include <zip.h>

namespace {

using TParts = QList<QPair<QByteArray, QByteArray>>;

TParts splitParts(const QByteArray &script)
{
    TParts parts;
    qsizetype at = 3;  // after the first "@@ "
    while (at <= script.size()) {
        qsizetype end = script.indexOf("\n@@ ", at);
        if (end < 0) end = script.size();
        const QByteArray part = script.mid(at, end - at);
        const qsizetype nl = part.indexOf('\n');
        parts.append({nl < 0 ? part : part.left(nl), nl < 0 ? QByteArray() : part.mid(nl + 1)});
        at = end + 4;
    }
    return parts;
}

// The parts stored in a zip made in memory; empty if libzip refuses a part's name.
QByteArray packParts(const TParts &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer) return QByteArray();
    zip_source_keep(buffer);
    zip_t *z = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    if (!z) {
        zip_source_free(buffer);
        zip_source_free(buffer);
        return QByteArray();
    }
    for (const auto &p : parts) {
        zip_source_t *s = zip_source_buffer(z, p.second.constData(), zip_uint64_t(p.second.size()), 0);
        if (!s) continue;
        const zip_int64_t index = zip_file_add(z, p.first.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(s);
            continue;
        }
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QByteArray out;
    if (zip_close(z) != 0) {
        zip_discard(z);
    } else if (zip_source_open(buffer) == 0) {
        char buf[64 * 1024];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, buf, sizeof buf)) > 0) out.append(buf, qsizetype(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApp();
    QByteArray bytes = FuzzBytes(data, size);
    if (bytes.startsWith("@@ ")) {
        // Part names with a NUL byte cannot be stored: cut there.
        TParts parts = splitParts(bytes);
        for (auto &p : parts) p.first = p.first.left(p.first.indexOf('\0') < 0 ? p.first.size() : p.first.indexOf('\0'));
        bytes = packParts(parts);
        if (bytes.isEmpty()) return 0;
    }
    const QString name = QStringLiteral("fuzz.xlsx");
    CheckTarirImport(Tarir::ImportXlsxBytes(bytes, name), Tarir::ImportXlsxBytes(bytes, name), name);
    return 0;
}
