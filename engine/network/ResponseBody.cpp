#include "engine/network/ResponseBody.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/ContentBudget.h"

namespace mosaic {
namespace network {

namespace {
std::atomic<size_t> g_failPast{0};
constexpr size_t kFirstBlockBytes = size_t(64) << 10;
}  // namespace

void ResponseBody::failPastForTesting(size_t bytes) {
    g_failPast = bytes;
}

ResponseBody::~ResponseBody() {
    std::free(_bytes);
}

ResponseBody::ResponseBody(ResponseBody&& other) noexcept
    : _bytes(other._bytes), _size(other._size), _capacity(other._capacity) {
    other._bytes = nullptr;
    other._size = other._capacity = 0;
}

ResponseBody& ResponseBody::operator=(ResponseBody&& other) noexcept {
    if (this != &other) {
        std::free(_bytes);
        _bytes = other._bytes;
        _size = other._size;
        _capacity = other._capacity;
        other._bytes = nullptr;
        other._size = other._capacity = 0;
    }
    return *this;
}

void ResponseBody::clear() {
    std::free(_bytes);
    _bytes = nullptr;
    _size = _capacity = 0;
}

bool ResponseBody::grow(size_t capacity) {
    const size_t failPast = g_failPast.load();
    if (failPast && capacity > failPast) return false;
    void* grown = std::realloc(_bytes, capacity);
    if (!grown) return false;
    _bytes = static_cast<char*>(grown);
    _capacity = capacity;
    return true;
}

bool ResponseBody::reserve(size_t bytes) {
    return bytes <= _capacity || grow(bytes);
}

bool ResponseBody::append(const char* bytes, size_t count, size_t most) {
    if (count == 0) return true;
    if (count > ~size_t(0) - _size) return false;
    const size_t needed = _size + count;
    if (needed > _capacity) {
        // Doubling while the block is small, then steps of a bounded size.
        const size_t step =
            std::min(std::max(_capacity, kFirstBlockBytes), ContentLimits::kResponseBodyStepBytes);
        const size_t wanted = most > _capacity && most - _capacity > step ? _capacity + step : most;
        if (!grow(std::max(needed, wanted))) return false;
    }
    std::memcpy(_bytes + _size, bytes, count);
    _size = needed;
    return true;
}

size_t JsonWeight::bytes() const {
    // Counts bounded by the text's size: no product overflows.
    return containers * ContentCosts::kScriptJsonContainerBytes +
           values * ContentCosts::kScriptJsonValueBytes;
}

JsonWeight weighJson(const char* text, size_t size) {
    JsonWeight weight;
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    bool any = false;  // a value has begun at the top or in a container
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                any = true;
                break;
            case '[':
            case '{':
                weight.depth = std::max(weight.depth, ++depth);
                ++weight.containers;
                any = true;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            case ',':
                ++weight.values;
                break;
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                break;
            default:
                any = true;
                break;
        }
    }
    if (any) ++weight.values;
    return weight;
}

}  // namespace network
}  // namespace mosaic
