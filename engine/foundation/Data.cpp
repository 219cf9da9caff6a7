/*
 * Keeps one heap buffer per object: copies go through a fresh allocation, while moves hand the
 * pointer over and null the source, so that a single owner frees it.
 */
#include "engine/foundation/Data.h"

#include "engine/foundation/MemoryRanOut.h"

#include <cstdlib>
#include <cstring>

namespace mosaic {

const Data Data::Null;

Data::Data(const Data& other) {
    copy(other._bytes, other._size);
}

Data::Data(Data&& other) noexcept : _bytes(other._bytes), _size(other._size) {
    other._bytes = nullptr;
    other._size = 0;
}

Data::~Data() {
    clear();
}

Data& Data::operator=(const Data& other) {
    if (this != &other) copy(other._bytes, other._size);
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    move(other);
    return *this;
}

void Data::copy(const unsigned char* bytes, ssize_t size) {
    if (bytes == nullptr || size <= 0) {
        clear();
        return;
    }
    // Copy before freeing: the source may be our own buffer.
    auto* fresh = static_cast<unsigned char*>(MemoryRanOut::allocate(static_cast<size_t>(size)));
    // A failed allocation empties this object instead of keeping its old bytes, so callers see the
    // failure through isNull().
    if (fresh == nullptr) {
        clear();
        return;
    }
    std::memcpy(fresh, bytes, static_cast<size_t>(size));
    clear();
    _bytes = fresh;
    _size = size;
}

void Data::fastSet(unsigned char* bytes, ssize_t size) {
    if (bytes != _bytes) std::free(_bytes);
    _bytes = bytes;
    // A non-null buffer with size <= 0 is still owned and freed later, though isNull() reports it
    // as empty.
    _size = (bytes != nullptr && size > 0) ? size : 0;
}

void Data::move(Data& other) {
    // Without this, moving an object onto itself would free its bytes and leave it empty.
    if (this == &other) return;
    std::free(_bytes);
    _bytes = other._bytes;
    _size = other._size;
    other._bytes = nullptr;
    other._size = 0;
}

void Data::clear() {
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

}  // namespace mosaic
