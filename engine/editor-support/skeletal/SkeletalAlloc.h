#pragma once

// Heap helpers shared by the runtime's records: every record is zero-filled
// C heap memory, every text an owned copy.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace mosaic {
namespace skeletal {

// What reading and posing skeletons has cost so far, in the two things that
// grow with a file's records: bytes asked of the allocator for arrays that
// grow, and records looked at by searches by name. A file of twice the
// records must cost about twice as much, which tests hold; a reader that
// searched a list for every name, or grew an array by one record at a time,
// costs four times as much.
struct SkeletalCost {
    std::atomic<size_t> arrayBytes{0};
    std::atomic<size_t> recordsSearched{0};
};

inline SkeletalCost& skeletalCost() {
    static SkeletalCost cost;
    return cost;
}

// An array grown (or first made) to hold `count` items; aborts when the
// allocator has nothing, as the records' other allocations do.
template <typename T>
inline T* growArray(T* array, size_t count) {
    const size_t bytes = sizeof(T) * (count > 0 ? count : 1);
    skeletalCost().arrayBytes.fetch_add(bytes, std::memory_order_relaxed);
    T* grown = static_cast<T*>(std::realloc(array, bytes));
    if (!grown) std::abort();
    return grown;
}

// Counts the records a search by name looked at.
inline void countSearched(int records) {
    if (records > 0)
        skeletalCost().recordsSearched.fetch_add(size_t(records), std::memory_order_relaxed);
}

template <typename T>
inline T* allocZeroed(int count = 1) {
    return static_cast<T*>(std::calloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(T)));
}

inline char* copyText(const char* text) {
    if (!text) return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

inline void freeText(const char* text) { std::free(const_cast<char*>(text)); }

}  // namespace skeletal
}  // namespace mosaic
