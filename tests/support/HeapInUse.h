#pragma once
// What the allocator has handed out and not had back, all threads', and
// what the process holds resident: the tests that hold a cost in
// ContentCosts against what content takes read them before and after
// making N objects.

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace mosaic {
namespace testing {

inline size_t heapBytesInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The process's resident size (its pages in memory, the graphics driver's
// buffers and the allocator's free lists included), from /proc/self/statm.
inline size_t residentBytes() {
    unsigned long pages = 0;
    unsigned long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? size_t(resident) * size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

// The resident size once the allocator has given back the free memory it
// can: the start of a measure of what new content makes resident.
inline size_t residentBytesTrimmed() {
    ::malloc_trim(0);
    return residentBytes();
}

}  // namespace testing
}  // namespace mosaic
