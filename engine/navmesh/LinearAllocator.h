#pragma once

#include <cstddef>
#include <cstdint>

#include <DetourTileCacheBuilder.h>

namespace mosaic {

// The tile cache's working memory for tile rebuilds: one block, pointer-bump
// allocations, given back all at once by reset.
class LinearAllocator : public dtTileCacheAlloc {
public:
    explicit LinearAllocator(int capacity);
    ~LinearAllocator() override;

    // Replaces the block with a new one of `capacity` bytes; top and high
    // are kept.
    void resize(int capacity);

    void reset() override;
    // Null when there is no block or the request does not fit.
    void* alloc(const size_t size) override;
    // Nothing: memory comes back only through reset.
    void free(void* ptr) override;

    int getCapacity() const { return _capacity; }
    int getTop() const { return _top; }
    int getHigh() const { return _high; }

    LinearAllocator(const LinearAllocator&) = delete;
    LinearAllocator& operator=(const LinearAllocator&) = delete;

private:
    uint8_t* _buffer = nullptr;
    int32_t _capacity = 0;
    int32_t _top = 0;
    int32_t _high = 0;
};

}  // namespace mosaic
