#pragma once
// What the allocator has handed out and not had back, all threads': the
// tests that hold a cost in ContentCosts against the allocator read it
// before and after making N objects.

#include <malloc.h>

#include <cstddef>

namespace mosaic {
namespace testing {

inline size_t heapBytesInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace testing
}  // namespace mosaic
