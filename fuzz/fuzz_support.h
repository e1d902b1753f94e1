// What every fuzz target shares: the Qt application the serial layer and the
// texts need, and the check that turns a broken property into a crash the fuzzer
// (or the corpus replay under ctest) reports with the input that caused it.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The entry point every target defines; libFuzzer or fuzz/replay_main.cpp calls it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Creates the QCoreApplication on first use; it lives to the end of the process.
void EnsureCoreApp();

// Prints the failed property and aborts.
[[noreturn]] void FuzzCheckFailed(const char *expr, const char *file, int line);
#define FUZZ_CHECK(cond) ((cond) ? void(0) : FuzzCheckFailed(#cond, __FILE__, __LINE__))

// The input as a byte array (a deep copy).
inline QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}
