#pragma once

#include <cstddef>

namespace mosaic {

// Allocations through operator new that found no memory, counted per thread
// by the new handler installed here: a making that gave nothing tells memory
// running out (the script is told "out of memory") from arguments it made
// nothing of, which a null from new (std::nothrow) alone cannot.
class MemoryRanOut {
public:
    // Installs the counting handler (once; it then fails the allocation as
    // operator new does without one).
    static void install();
    // This thread's count so far.
    static size_t count();
};

}  // namespace mosaic
