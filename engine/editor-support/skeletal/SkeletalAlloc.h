#pragma once

// Heap helpers shared by the runtime's records: every record is zero-filled
// C heap memory, every text an owned copy. An allocation that fails answers
// null, and whatever was being made of it is refused.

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

// Every allocation of the runtime goes through these, so that a test can
// make any one of them fail and see the load refused: failAllocationForTesting(k)
// makes the k-th allocation from then on fail (0: none fails) and starts
// the count that allocationsForTesting() answers anew.
struct SkeletalAllocations {
    std::atomic<size_t> made{0};
    std::atomic<size_t> failAt{0};
};

inline SkeletalAllocations& skeletalAllocations() {
    static SkeletalAllocations allocations;
    return allocations;
}

inline void failAllocationForTesting(size_t k) {
    skeletalAllocations().failAt.store(k, std::memory_order_relaxed);
    skeletalAllocations().made.store(0, std::memory_order_relaxed);
}

inline size_t allocationsForTesting() {
    return skeletalAllocations().made.load(std::memory_order_relaxed);
}

// Whether the allocation about to be made is the one a test makes fail.
inline bool allocationRefused() {
    SkeletalAllocations& allocations = skeletalAllocations();
    const size_t n = allocations.made.fetch_add(1, std::memory_order_relaxed) + 1;
    const size_t at = allocations.failAt.load(std::memory_order_relaxed);
    return at != 0 && n == at;
}

inline void* allocBytes(size_t bytes) {
    return allocationRefused() ? nullptr : std::malloc(bytes);
}

inline void* reallocBytes(void* block, size_t bytes) {
    return allocationRefused() ? nullptr : std::realloc(block, bytes);
}

// An array grown (or first made) to hold `count` items, or null (the old
// array kept as it was) when the allocator has nothing.
template <typename T>
inline T* growArray(T* array, size_t count) {
    const size_t bytes = sizeof(T) * (count > 0 ? count : 1);
    skeletalCost().arrayBytes.fetch_add(bytes, std::memory_order_relaxed);
    return static_cast<T*>(reallocBytes(array, bytes));
}

// Counts the records a search by name looked at.
inline void countSearched(int records) {
    if (records > 0)
        skeletalCost().recordsSearched.fetch_add(size_t(records), std::memory_order_relaxed);
}

// Null when the allocator has nothing: every caller checks.
template <typename T>
inline T* allocZeroed(int count = 1) {
    if (allocationRefused()) return nullptr;
    return static_cast<T*>(std::calloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(T)));
}

// Null for a null text, and when the allocator has nothing (copied() tells
// the two apart).
inline char* copyText(const char* text) {
    if (!text) return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(allocBytes(length + 1));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

// Whether copyText(text) gave `copy` a copy (a null text needs none).
inline bool copied(const char* text, const char* copy) {
    return !text || copy;
}

inline void freeText(const char* text) { std::free(const_cast<char*>(text)); }

}  // namespace skeletal
}  // namespace mosaic
