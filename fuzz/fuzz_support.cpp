// The shared part of the fuzz targets: the application object and the failed check.
#include "fuzz_support.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

void EnsureCoreApp()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "fls-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
}

void FuzzCheckFailed(const char *expr, const char *file, int line)
{
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s (%s:%d)\n", expr, file, line);
    std::fflush(stderr);
    std::abort();
}
