#pragma once

// A block from malloc, or from a C library that hands back memory to be
// given to free, held for a scope: freed however the scope ends (a making
// that runs out of memory half-way unwinds through it), unless released.

#include <cstdlib>
#include <memory>

namespace mosaic {

struct FreeMallocedBlock {
    void operator()(void* block) const { std::free(block); }
};

template <typename T>
using MallocedBlock = std::unique_ptr<T, FreeMallocedBlock>;

}  // namespace mosaic
