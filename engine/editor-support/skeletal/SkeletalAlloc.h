#pragma once

// Heap helpers shared by the runtime's records: every record is zero-filled
// C heap memory, every text an owned copy.

#include <cstdlib>
#include <cstring>

namespace mosaic {
namespace skeletal {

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
