#include "engine/platform/BinaryPropertyList.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace mosaic {

namespace {

constexpr size_t kBinaryPlistHeaderSize = 8;
constexpr size_t kBinaryPlistTrailerSize = 32;

bool binaryPlistValidWidth(uint8_t width) {
    return width == 1 || width == 2 || width == 4 || width == 8;
}

void binaryPlistAppendUtf8(uint32_t code, std::string* out) {
    if (code < 0x80) {
        out->push_back(char(code));
    } else if (code < 0x800) {
        out->push_back(char(0xC0 | (code >> 6)));
        out->push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(char(0xE0 | (code >> 12)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(char(0x80 | (code & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (code >> 18)));
        out->push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(char(0x80 | (code & 0x3F)));
    }
}

class BinaryPlistReader {
public:
    BinaryPlistReader(const unsigned char* bytes, size_t size, int maxDepth)
        : _bytes(bytes), _size(size), _maxDepth(maxDepth) {}

    bool read(Value* out, bool* keep) {
        if (_size < kBinaryPlistHeaderSize + 1 + kBinaryPlistTrailerSize ||
            std::memcmp(_bytes, "bplist00", kBinaryPlistHeaderSize) != 0) {
            return fail("not a binary property list");
        }
        const size_t trailer = _size - kBinaryPlistTrailerSize;
        _offsetWidth = _bytes[trailer + 6];
        _refWidth = _bytes[trailer + 7];
        const uint64_t objects = bigEndian(trailer + 8, 8);
        const uint64_t top = bigEndian(trailer + 16, 8);
        const uint64_t table = bigEndian(trailer + 24, 8);
        if (!binaryPlistValidWidth(_offsetWidth) || !binaryPlistValidWidth(_refWidth)) {
            return fail("bad offset or reference size");
        }
        // Objects lie between the header and the offset table, which ends
        // where the trailer starts.
        if (table < kBinaryPlistHeaderSize + 1 || table > trailer) return fail("offset table outside the file");
        if (objects == 0 || objects > (trailer - table) / _offsetWidth) return fail("bad object count");
        if (top >= objects) return fail("top object out of range");
        _table = size_t(table);
        _objectCount = size_t(objects);
        _active.assign(_objectCount, 0);
        return readObject(top, 0, out, keep);
    }

    const char* error() const { return _error; }

private:
    bool fail(const char* why) {
        if (_error == nullptr) _error = why;
        return false;
    }

    // The caller has checked that [at, at + width) lies in the file.
    uint64_t bigEndian(size_t at, size_t width) const {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i) value = (value << 8) | _bytes[at + i];
        return value;
    }

    // Whether [at, at + length) lies in the object area.
    bool inObjects(size_t at, uint64_t length) const { return at <= _table && length <= _table - at; }

    bool objectOffset(uint64_t ref, size_t* offset) {
        if (ref >= _objectCount) return fail("object reference out of range");
        const uint64_t at = bigEndian(_table + size_t(ref) * _offsetWidth, _offsetWidth);
        if (at < kBinaryPlistHeaderSize || at >= _table) return fail("object offset out of range");
        *offset = size_t(at);
        return true;
    }

    // The element count or byte length of the object at offset: the marker's
    // low nibble, or for 0xF an integer object after the marker. *start is
    // where the object's contents begin.
    bool lengthOf(size_t offset, size_t* length, size_t* start) {
        const uint8_t low = _bytes[offset] & 0x0F;
        if (low != 0x0F) {
            *length = low;
            *start = offset + 1;
            return true;
        }
        if (!inObjects(offset + 1, 1)) return fail("truncated length");
        const uint8_t marker = _bytes[offset + 1];
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return fail("bad length");
        const size_t width = size_t(1) << (marker & 0x0F);
        if (!inObjects(offset + 2, width)) return fail("truncated length");
        const uint64_t value = bigEndian(offset + 2, width);
        if (value > _table) return fail("length past the end of the file");
        *length = size_t(value);
        *start = offset + 2 + width;
        return true;
    }

    bool readAscii(size_t offset, std::string* out) {
        size_t length = 0, start = 0;
        if (!lengthOf(offset, &length, &start)) return false;
        if (!inObjects(start, length)) return fail("truncated string");
        out->assign(reinterpret_cast<const char*>(_bytes + start), length);
        return true;
    }

    bool readUtf16(size_t offset, std::string* out) {
        size_t units = 0, start = 0;
        if (!lengthOf(offset, &units, &start)) return false;
        if (units > _table / 2 || !inObjects(start, uint64_t(units) * 2)) return fail("truncated string");
        out->clear();
        out->reserve(units);
        for (size_t i = 0; i < units; ++i) {
            uint32_t code = uint32_t(bigEndian(start + 2 * i, 2));
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units) {
                const uint32_t next = uint32_t(bigEndian(start + 2 * (i + 1), 2));
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
                    ++i;
                }
            }
            if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // a lone surrogate
            binaryPlistAppendUtf8(code, out);
        }
        return true;
    }

    bool readKey(uint64_t ref, std::string* key) {
        size_t offset = 0;
        if (!objectOffset(ref, &offset)) return false;
        const uint8_t type = _bytes[offset] >> 4;
        bool ok = false;
        if (type == 0x5) {
            ok = readAscii(offset, key);
        } else if (type == 0x6) {
            ok = readUtf16(offset, key);
        } else {
            return fail("dictionary key is not a string");
        }
        if (!ok) return false;
        if (key->find('\0') != std::string::npos) return fail("dictionary key holds a NUL character");
        return true;
    }

    // The references of a container: count of them at start.
    bool refsFit(size_t start, size_t count) {
        if (count > _table / _refWidth || !inObjects(start, uint64_t(count) * _refWidth)) {
            return fail("truncated container");
        }
        return true;
    }

    uint64_t refAt(size_t start, size_t index) const { return bigEndian(start + index * _refWidth, _refWidth); }

    bool readObject(uint64_t ref, int depth, Value* out, bool* keep) {
        *keep = false;
        if (depth > _maxDepth) return fail("nested too deeply");
        if (++_visited > BinaryPropertyList::kMaxObjectsVisited) return fail("too many objects");
        size_t offset = 0;
        if (!objectOffset(ref, &offset)) return false;
        const uint8_t marker = _bytes[offset];
        const uint8_t low = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) {
                    *out = marker == 0x09;
                    *keep = true;
                    return true;
                }
                if (marker == 0x00 || marker == 0x0F) return true;  // null, fill: no value
                return fail("unknown object");
            case 0x1: {
                if (low > 4) return fail("bad integer size");
                const size_t width = size_t(1) << low;
                if (!inObjects(offset + 1, width)) return fail("truncated integer");
                // Value has no 64-bit integer: keep the low 32 bits, which
                // also restores negative numbers.
                const size_t lowBytes = width > 8 ? 8 : width;
                const uint64_t u = bigEndian(offset + 1 + width - lowBytes, lowBytes);
                *out = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(u)));
                *keep = true;
                return true;
            }
            case 0x2: {
                if (low != 2 && low != 3) return fail("bad real size");
                const size_t width = size_t(1) << low;
                if (!inObjects(offset + 1, width)) return fail("truncated real");
                const uint64_t bits = bigEndian(offset + 1, width);
                if (width == 4) {
                    const uint32_t narrow = uint32_t(bits);
                    float f = 0;
                    std::memcpy(&f, &narrow, sizeof f);
                    *out = double(f);
                } else {
                    double d = 0;
                    std::memcpy(&d, &bits, sizeof d);
                    *out = d;
                }
                *keep = true;
                return true;
            }
            case 0x3:
                if (marker != 0x33 || !inObjects(offset + 1, 8)) return fail("bad date");
                return true;  // no Value form
            case 0x4: {
                size_t length = 0, start = 0;
                if (!lengthOf(offset, &length, &start)) return false;
                if (!inObjects(start, length)) return fail("truncated data");
                return true;  // no Value form
            }
            case 0x5:
            case 0x6: {
                std::string text;
                if (!((marker >> 4) == 0x5 ? readAscii(offset, &text) : readUtf16(offset, &text))) return false;
                *out = std::move(text);
                *keep = true;
                return true;
            }
            case 0x8:
                if (!inObjects(offset + 1, size_t(low) + 1)) return fail("truncated UID");
                return true;  // no Value form
            case 0xA:
                return readArray(ref, offset, depth, out, keep);
            case 0xC:
                return true;  // sets have no Value form
            case 0xD:
                return readDict(ref, offset, depth, out, keep);
            default:
                return fail("unknown object");
        }
    }

    bool enter(uint64_t ref) {
        if (_active[size_t(ref)]) return fail("cyclic property list");
        _active[size_t(ref)] = 1;
        return true;
    }

    bool readArray(uint64_t ref, size_t offset, int depth, Value* out, bool* keep) {
        size_t count = 0, start = 0;
        if (!lengthOf(offset, &count, &start) || !refsFit(start, count) || !enter(ref)) return false;
        ValueVector vector;
        vector.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            Value element;
            bool keepElement = false;
            if (!readObject(refAt(start, i), depth + 1, &element, &keepElement)) return false;
            if (keepElement) vector.push_back(std::move(element));
        }
        _active[size_t(ref)] = 0;
        *out = std::move(vector);
        *keep = true;
        return true;
    }

    bool readDict(uint64_t ref, size_t offset, int depth, Value* out, bool* keep) {
        size_t count = 0, start = 0;
        if (!lengthOf(offset, &count, &start) || count > _table / 2 || !refsFit(start, count * 2) || !enter(ref)) {
            return false;
        }
        ValueMap map;
        for (size_t i = 0; i < count; ++i) {
            std::string key;
            if (!readKey(refAt(start, i), &key)) return false;
            Value value;
            bool keepValue = false;
            if (!readObject(refAt(start, count + i), depth + 1, &value, &keepValue)) return false;
            if (keepValue) map[key] = std::move(value);
        }
        _active[size_t(ref)] = 0;
        *out = std::move(map);
        *keep = true;
        return true;
    }

    const unsigned char* _bytes;
    size_t _size;
    int _maxDepth;
    uint8_t _offsetWidth = 0;
    uint8_t _refWidth = 0;
    size_t _table = 0;
    size_t _objectCount = 0;
    // 1 for the containers on the path from the root to the object being read.
    std::vector<uint8_t> _active;
    size_t _visited = 0;
    const char* _error = nullptr;
};

}  // namespace

bool BinaryPropertyList::parse(const unsigned char* bytes, size_t size, int maxDepth, Value* out, bool* keep,
                               std::string* error) {
    BinaryPlistReader reader(bytes, size, maxDepth);
    Value value;
    bool keepValue = false;
    if (!reader.read(&value, &keepValue)) {
        if (error != nullptr) *error = reader.error() ? reader.error() : "malformed property list";
        return false;
    }
    *keep = keepValue;
    if (keepValue) *out = std::move(value);
    return true;
}

}  // namespace mosaic
