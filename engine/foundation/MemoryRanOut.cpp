#include "engine/foundation/MemoryRanOut.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace mosaic {

namespace {
thread_local size_t memoryRanOutCount = 0;
std::atomic<bool (*)()> memoryRanOutBlockFails{nullptr};

[[noreturn]] void memoryRanOutHandler() {
    ++memoryRanOutCount;
    throw std::bad_alloc();
}

bool memoryRanOutTestFails() {
    bool (*fails)() = memoryRanOutBlockFails.load(std::memory_order_relaxed);
    return fails && fails();
}

// A null for a block of some size is memory that ran out (malloc(0) may
// answer null and lack nothing).
void* memoryRanOutCounted(void* block, size_t bytes) {
    if (!block && bytes) ++memoryRanOutCount;
    return block;
}
}  // namespace

void MemoryRanOut::install() { std::set_new_handler(memoryRanOutHandler); }

size_t MemoryRanOut::count() { return memoryRanOutCount; }

void* MemoryRanOut::allocate(size_t bytes) {
    return memoryRanOutCounted(memoryRanOutTestFails() ? nullptr : std::malloc(bytes), bytes);
}

void* MemoryRanOut::allocateZeroed(size_t count, size_t size) {
    return memoryRanOutCounted(memoryRanOutTestFails() ? nullptr : std::calloc(count, size),
                               count * size);
}

void* MemoryRanOut::reallocate(void* block, size_t bytes) {
    return memoryRanOutCounted(memoryRanOutTestFails() ? nullptr : std::realloc(block, bytes),
                               bytes);
}

void MemoryRanOut::failBlocksForTesting(bool (*fails)()) {
    memoryRanOutBlockFails.store(fails, std::memory_order_relaxed);
}

}  // namespace mosaic
