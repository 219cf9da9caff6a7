#pragma once

#include <sys/types.h>

namespace mosaic {

// An owned byte buffer. The bytes come from malloc and are released with
// free, so buffers produced by C libraries can be adopted with fastSet.
class Data {
public:
    static const Data Null;

    constexpr Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();

    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    // Replaces the contents with a copy of size bytes; size <= 0 empties the
    // buffer. The source may be this buffer's own bytes.
    void copy(const unsigned char* bytes, ssize_t size);
    // Adopts a malloc'ed buffer without copying; the buffer held before is
    // freed (unless it is the one adopted).
    void fastSet(unsigned char* bytes, ssize_t size);
    // Takes the other's bytes and leaves it empty; the buffer held before is
    // freed.
    void move(Data& other);
    void clear();

    bool isNull() const { return _bytes == nullptr || _size == 0; }
    unsigned char* getBytes() const { return _bytes; }
    ssize_t getSize() const { return _size; }

private:
    unsigned char* _bytes = nullptr;
    ssize_t _size = 0;
};

}  // namespace mosaic
