#pragma once

#include <cstddef>

namespace mosaic {

// Allocations that found no memory, counted per thread: operator new's by
// the new handler installed here, and the engine's C-style blocks (vertex
// arrays, quads, grids, decoded files) by the block functions below, which
// every such block of the engine is made through. A making that gave
// nothing tells memory running out (the script is told "out of memory")
// from arguments it made nothing of, which a null from new (std::nothrow)
// or malloc alone cannot.
class MemoryRanOut {
public:
    // Installs the counting handler (once; it then fails the allocation as
    // operator new does without one).
    static void install();
    // This thread's count so far.
    static size_t count();

    // malloc, calloc and realloc, each counting a null it answers for a
    // block of some size; what they give is freed with std::free.
    static void* allocate(size_t bytes);
    static void* allocateZeroed(size_t count, size_t size);
    static void* reallocate(void* block, size_t bytes);

    // A block that grows large: heap memory below kPagedBlockBytes, a
    // mapping of its own from there on, which the kernel grows in place or
    // moves without a copy and which is given back whole when freed. The
    // heap keeps what is freed below its mapping threshold (32 MiB, so that
    // frames do not fault pages in), so a buffer grown by doubling left its
    // old blocks resident beside it, as much again as it held. `bytes` and
    // `oldBytes` are the block's sizes, which tell where it lives; null
    // when there is no memory for it (the block is then as it was).
    static constexpr size_t kPagedBlockBytes = size_t(1) << 20;
    static void* reallocatePaged(void* block, size_t oldBytes, size_t bytes);
    static void freePaged(void* block, size_t bytes);

    // A test's own failures of the blocks: `fails` is asked before each
    // block is made and answers whether it finds no memory (null: none
    // fails), on the thread that makes it.
    static void failBlocksForTesting(bool (*fails)());
};

}  // namespace mosaic
