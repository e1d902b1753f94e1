// Fuzz target "tarir_xls": the .xls reader of the tarir import (Tarir::ImportXlsBytes
// in src/core/tarir_import.h), which the Tarir page and fls-cli run on any workbook a
// user names. The bytes go through our compound file reader (compound_file.h) and the
// records' reader, from memory.
//
// Input: the file's bytes as they stand (the seeds are real .xls files, damaged ones
// among them).
//
// Checked: see CheckTarirImport; no crash, leak or hang on any input.
#include "fuzz_tarir_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApp();
    const QByteArray bytes = FuzzBytes(data, size);
    const QString name = QStringLiteral("fuzz.xls");
    CheckTarirImport(Tarir::ImportXlsBytes(bytes, name), Tarir::ImportXlsBytes(bytes, name), name);
    return 0;
}
