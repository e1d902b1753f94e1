// What the fuzz targets of the tarir import ("tarir_xls", "tarir_xlsx") check of every
// result of Tarir::ImportXlsBytes / ImportXlsxBytes (src/core/tarir_import.h).
#pragma once

#include "fuzz_support.h"

#include "tarir_import.h"

// A result is all or nothing: an error names the file and comes without rows; rows
// are at most kMaxRows, each with both texts non-empty and trimmed of the characters
// below code 33. Reading the same bytes again gives the same result.
inline void CheckTarirImport(const Tarir::ImportResult &r, const Tarir::ImportResult &again, const QString &name)
{
    FUZZ_CHECK(r.Error == again.Error && r.Rows == again.Rows);
    if (!r.ok()) {
        FUZZ_CHECK(r.Rows.isEmpty());
        FUZZ_CHECK(r.Error.contains(name));
        return;
    }
    FUZZ_CHECK(r.Rows.size() <= Tarir::kMaxRows);
    for (const Tarir::TableRow &row : r.Rows) {
        for (const QString &t : {row.Volume, row.Value}) {
            FUZZ_CHECK(!t.isEmpty());
            FUZZ_CHECK(t.front().unicode() >= 33 && t.back().unicode() >= 33);
        }
    }
}
