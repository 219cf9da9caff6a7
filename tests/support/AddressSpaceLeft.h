#pragma once
// Runs a step as it runs in a player's small process: the address space may
// grow by only `bytes` beyond what is mapped now, so an allocation past it
// fails as it does on a machine out of memory. The limit is given back after.
// malloc's free memory at the top of its heap, which the frame heap's trim
// threshold keeps mapped, is given back first: a step's allocation would
// otherwise take it beside the room, by as much as earlier steps had freed.

#include <malloc.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdio>

namespace mosaic {
namespace testing {

template <typename Act>
auto withAddressSpaceLeft(size_t bytes, Act act) -> decltype(act()) {
    malloc_trim(0);
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    size_t used = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned long kib = 0;
            if (std::sscanf(line, "VmSize: %lu kB", &kib) == 1) used = size_t(kib) * 1024;
        }
        std::fclose(status);
    }
    rlimit narrowed = old;
    narrowed.rlim_cur = used + bytes;
    setrlimit(RLIMIT_AS, &narrowed);
    struct GiveBack {
        rlimit limit;
        ~GiveBack() { setrlimit(RLIMIT_AS, &limit); }
    } giveBack{old};
    return act();
}

}  // namespace testing
}  // namespace mosaic
