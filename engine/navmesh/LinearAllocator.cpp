/*
 * Serves working memory by moving an offset through one dtAlloc block, so individual frees cost
 * nothing.
 */
#include "engine/navmesh/LinearAllocator.h"

#include <DetourAlloc.h>

namespace mosaic {

LinearAllocator::LinearAllocator(int capacity) { resize(capacity); }

LinearAllocator::~LinearAllocator() { dtFree(_buffer); }

void LinearAllocator::resize(int capacity) {
    if (_buffer) dtFree(_buffer);
    // Cleared before the early return, so a capacity of zero or less leaves no freed pointer
    // behind.
    _buffer = nullptr;
    _capacity = 0;
    if (capacity <= 0) return;
    _buffer = static_cast<uint8_t*>(dtAlloc(static_cast<size_t>(capacity), DT_ALLOC_PERM));
    // A failed allocation leaves no block, so every alloc returns null.
    if (_buffer) _capacity = capacity;
}

void LinearAllocator::reset() {
    // The peak is updated only here, so getHigh misses allocations made since the last reset.
    if (_top > _high) _high = _top;
    _top = 0;
}

void* LinearAllocator::alloc(const size_t size) {
    if (!_buffer) return nullptr;
    if (size > static_cast<size_t>(_capacity - _top)) return nullptr;
    void* mem = _buffer + _top;
    _top += static_cast<int32_t>(size);
    return mem;
}

void LinearAllocator::free(void* /*ptr*/) {}

}  // namespace mosaic
