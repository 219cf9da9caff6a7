/*
 * Makes, resizes and frees memory blocks while keeping a per-thread tally of requests that found
 * no memory. Failures of operator new reach the tally through the installed handler, those of the
 * block functions through one shared helper. Paged blocks carry no header, so their size alone
 * decides between heap and mapping, and the caller must hand back the exact size at each resize
 * and at the free.
 */
#include "engine/foundation/MemoryRanOut.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace mosaic {

namespace {
thread_local size_t memoryRanOutCount = 0;
std::atomic<bool (*)()> memoryRanOutBlockFails{nullptr};

// Runs on the thread whose operator new failed, so that thread's count goes up. It has to throw:
// operator new would try again after a handler that returned.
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
bool memoryRanOutPaged(size_t bytes) { return bytes >= MemoryRanOut::kPagedBlockBytes; }

size_t memoryRanOutPages(size_t bytes) {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with pages of 4096 bytes, 1048577 bytes become 1052672. Mapping,
    // resizing and unmapping all use this rounding, so they agree on a block's extent.
    return (bytes + page - 1) / page * page;
}

void* memoryRanOutMapped(size_t bytes) {
    void* mapped = mmap(nullptr, memoryRanOutPages(bytes), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED, which is not null, so it is translated for callers
    // that test for null.
    return mapped == MAP_FAILED ? nullptr : mapped;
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
    // A failure asked for by a test skips realloc altogether, so the old block stays valid and
    // still belongs to the caller.
    return memoryRanOutCounted(memoryRanOutTestFails() ? nullptr : std::realloc(block, bytes),
                               bytes);
}

void* MemoryRanOut::reallocatePaged(void* block, size_t oldBytes, size_t bytes) {
    if (memoryRanOutTestFails()) return memoryRanOutCounted(nullptr, bytes);
    // A null block lives nowhere yet, whatever oldBytes says, so it is never passed to mremap.
    const bool wasPaged = block && memoryRanOutPaged(oldBytes);
    const bool paged = memoryRanOutPaged(bytes);
    if (!wasPaged && !paged) return memoryRanOutCounted(std::realloc(block, bytes), bytes);
    if (wasPaged && paged) {
        void* moved = mremap(block, memoryRanOutPages(oldBytes), memoryRanOutPages(bytes),
                             MREMAP_MAYMOVE);
        return memoryRanOutCounted(moved == MAP_FAILED ? nullptr : moved, bytes);
    }
    // From the heap to pages of its own, or back.
    void* moved = paged ? memoryRanOutMapped(bytes) : std::malloc(bytes);
    if (!moved) return memoryRanOutCounted(nullptr, bytes);
    // Only the part both sizes share is copied: going from 512 KiB to 2 MiB copies 512 KiB, and so
    // does the way back. The old block is released after the copy, by its old size, since that
    // size tells which allocator owns it.
    if (block) std::memcpy(moved, block, std::min(oldBytes, bytes));
    freePaged(block, oldBytes);
    return moved;
}

void MemoryRanOut::freePaged(void* block, size_t bytes) {
    if (!block) return;
    if (memoryRanOutPaged(bytes)) {
        munmap(block, memoryRanOutPages(bytes));
    } else {
        std::free(block);
    }
}

void MemoryRanOut::failBlocksForTesting(bool (*fails)()) {
    // Relaxed order covers the pointer alone; data that `fails` reads from other threads needs its
    // own synchronisation.
    memoryRanOutBlockFails.store(fails, std::memory_order_relaxed);
}

}  // namespace mosaic
