// A "full disk" for the length of a scope: a file size limit (RLIMIT_FSIZE), which
// fails a write beyond it as a full disk would. SIGXFSZ is ignored, so that such a
// write fails with EFBIG (a write that crosses the limit writes up to it and comes
// back short) instead of ending the process.
#pragma once

#include <csignal>
#include <sys/resource.h>

struct SizeLimit {
    rlimit saved{};
    explicit SizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit l = saved;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~SizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }
    SizeLimit(const SizeLimit &) = delete;
    SizeLimit &operator=(const SizeLimit &) = delete;
};
