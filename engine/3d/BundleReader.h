#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "engine/foundation/Ref.h"

namespace mosaic {

// Sequential reads over a byte buffer it does not own. A read never goes
// past the end, and an element that is only partly there is not read: the
// count returned is that of whole elements, so a truncated file can never
// hand undefined bytes to the caller as a number.
class BundleReader : public Ref {
public:
    BundleReader() = default;
    ~BundleReader() override = default;

    void init(char* buffer, ssize_t length);

    // Copies up to count elements of size bytes; returns the number of whole
    // elements copied. A short read moves to the end.
    ssize_t read(void* dst, ssize_t size, ssize_t count);
    // Origin 0 from the start, 1 from the current position, 2 from the end.
    bool seek(long offset, int origin);
    ssize_t tell() const { return _position; }
    bool eof() const { return _position >= _length; }
    ssize_t length() const { return _length; }
    // Bytes left from the current position (0 outside the buffer: a seek
    // is not checked, a read there gets nothing).
    ssize_t remaining() const { return _position < 0 || _position >= _length ? 0 : _length - _position; }
    // Whether count elements of size bytes can still be read: what a count
    // from the file is checked against before it sizes an allocation.
    bool canRead(std::size_t size, std::size_t count) const;

    // A uint32 byte length and that many bytes; "" when either is short.
    std::string readString();
    bool readMatrix(float* m);

    template <typename T>
    bool read(T* value) {
        return read(value, static_cast<ssize_t>(sizeof(T)), 1) == 1;
    }

private:
    ssize_t _position = 0;
    ssize_t _length = 0;
    char* _buffer = nullptr;
};

}  // namespace mosaic
