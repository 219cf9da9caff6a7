/*
 * Walks a position through a caller's byte buffer and copies whole elements out of it. The typed,
 * string and matrix reads go through the one bounded read, and a null buffer or negative length
 * given to init counts as empty.
 */
#include "engine/3d/BundleReader.h"

#include <cstdint>
#include <cstring>

namespace mosaic {

void BundleReader::init(char* buffer, ssize_t length) {
    _buffer = buffer;
    _length = buffer == nullptr || length < 0 ? 0 : length;
    _position = 0;
}

ssize_t BundleReader::read(void* dst, ssize_t size, ssize_t count) {
    if (_buffer == nullptr || _position < 0 || _position >= _length || size <= 0 || count <= 0) return 0;
    const ssize_t left = _length - _position;
    // With 10 bytes left, three elements of 4 bytes give 2: 8 bytes are copied and the position
    // goes to the end, past the 2 left over.
    const ssize_t whole = left / size < count ? left / size : count;
    std::memcpy(dst, _buffer + _position, static_cast<std::size_t>(whole * size));
    if (whole < count) {
        _position = _length;
        return whole;
    }
    _position += whole * size;
    return whole;
}

bool BundleReader::seek(long offset, int origin) {
    if (_buffer == nullptr) return false;
    switch (origin) {
        case 0: _position = offset; return true;
        case 1: _position += offset; return true;
        case 2: _position = _length + offset; return true;
        default: return false;
    }
}

bool BundleReader::canRead(std::size_t size, std::size_t count) const {
    if (size == 0) return true;
    // Dividing instead of multiplying keeps a huge count from overflowing.
    return count <= static_cast<std::size_t>(remaining()) / size;
}

std::string BundleReader::readString() {
    uint32_t length = 0;
    if (!read(&length)) return std::string();
    // The length is checked before the string is allocated; if it is too long, the position stays
    // just after the length field.
    if (length == 0 || !canRead(1, length)) return std::string();
    std::string text(length, '\0');
    if (read(&text[0], 1, length) != static_cast<ssize_t>(length)) return std::string();
    return text;
}

bool BundleReader::readMatrix(float* m) {
    return read(m, static_cast<ssize_t>(sizeof(float)), 16) == 16;
}

}  // namespace mosaic
