#include "engine/network/ResponseBody.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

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
    return (containers - objects) * ContentCosts::kScriptJsonArrayBytes +
           objects * ContentCosts::kScriptJsonObjectBytes +
           values * ContentCosts::kScriptJsonValueBytes +
           strings * ContentCosts::kScriptJsonStringBytes +
           keys * ContentCosts::kScriptJsonKeyBytes + shapes * ContentCosts::kScriptJsonShapeBytes +
           characterBytes;
}

namespace {

// The last property names seen, by a hash of their bytes: a name met again
// (the same bytes) makes nothing new, as a record's keys do in every record
// of an array. A name the table lost is counted anew, never less.
uint64_t nameHash(const char* text, size_t begin, size_t end) {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = begin; i < end; ++i) hash = (hash ^ uint8_t(text[i])) * 1099511628211ull;
    return hash;
}

class RecentKeys {
public:
    explicit RecentKeys(const char* text) : _text(text) {}
    // True when the name [begin, end) of the given hash was among the recent
    // ones.
    bool seen(size_t begin, size_t end, uint64_t hash) {
        Entry& entry = _entries[hash % kEntries];
        const size_t length = end - begin;
        const bool same = entry.length == length && entry.begin != kNone &&
                          std::memcmp(_text + entry.begin, _text + begin, length) == 0;
        entry.begin = begin;
        entry.length = length;
        return same;
    }

private:
    static constexpr size_t kEntries = 4096;
    static constexpr size_t kNone = ~size_t(0);
    struct Entry {
        size_t begin = kNone;
        size_t length = 0;
    };
    const char* _text;
    Entry _entries[kEntries];
};

// The steps of key sequences taken so far, each a hash of the sequence
// before it and its key: the shapes the script engine has made. A step the
// table lost is counted anew, never less.
class ShapeSteps {
public:
    static constexpr uint64_t kEmpty = 0x9E3779B97F4A7C15ull;  // an object without keys
    // The step from `from` by the key of hash `key`, and whether it was new.
    uint64_t step(uint64_t from, uint64_t key, bool* isNew) {
        uint64_t to = (from ^ (key + 0x632BE59BD9B4E019ull)) * 0xFF51AFD7ED558CCDull;
        to ^= to >> 29;
        if (to == 0) to = 1;
        uint64_t& entry = _entries[to & (kEntries - 1)];
        *isNew = entry != to;
        entry = to;
        return to;
    }

private:
    static constexpr size_t kEntries = size_t(1) << 13;
    uint64_t _entries[kEntries] = {};
};

// How many bytes from `i` on are plain letters of a string: ASCII, neither a
// quote nor a backslash. Eight at a time, as a long string is most of a
// large answer.
size_t plainLetters(const char* text, size_t i, size_t size) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    const size_t start = i;
    while (size - i >= 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        const uint64_t quote = word ^ (kOnes * '"');
        const uint64_t backslash = word ^ (kOnes * '\\');
        // A zero byte in either, or a byte past ASCII, stops the run.
        const uint64_t stop =
            ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | word;
        if (stop & kHighs) break;
        i += 8;
    }
    while (i < size) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\' || byte >= 0x80) break;
        ++i;
    }
    return i - start;
}

}  // namespace

JsonWeight weighJson(const char* text, size_t size) {
    JsonWeight weight;
    auto recent = std::make_unique<RecentKeys>(text);
    auto steps = std::make_unique<ShapeSteps>();
    // The key sequence of each open container and its keys so far, to the
    // deepest a parse is let reach (a deeper text is refused for its depth).
    struct Sequence {
        uint64_t step = ShapeSteps::kEmpty;
        size_t keys = 0;
    };
    std::vector<Sequence> sequences;
    sequences.reserve(64);
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    bool any = false;  // a value has begun at the top or in a container
    // The string being read: where it began, its UTF-16 units, whether any
    // is past Latin-1, and the hex digits of a \u escape still to come.
    size_t begin = 0;
    size_t units = 0;
    bool wide = false;
    int hexLeft = 0;
    // A string read whose next mark says what it is: a name before ':',
    // else a value.
    bool pending = false;
    size_t pendingBegin = 0, pendingEnd = 0, pendingBytes = 0;
    auto settle = [&](bool isKey) {
        if (!pending) return;
        pending = false;
        if (isKey) {
            const uint64_t hash = nameHash(text, pendingBegin, pendingEnd);
            const bool newName = !recent->seen(pendingBegin, pendingEnd, hash);
            if (depth > 0 && depth <= sequences.size()) {
                Sequence& sequence = sequences[depth - 1];
                if (++sequence.keys > ContentCosts::kScriptJsonSharedKeys) {
                    if (!newName) ++weight.shapes;  // an entry of the object's own dictionary
                } else {
                    bool isNew = false;
                    sequence.step = steps->step(sequence.step, hash, &isNew);
                    if (isNew) ++weight.shapes;
                }
            }
            if (!newName) return;
            ++weight.keys;
        } else {
            ++weight.strings;
        }
        weight.characterBytes += pendingBytes;
    };
    for (size_t i = 0; i < size; ++i) {
        if (inString) {
            if (hexLeft == 0 && !escaped) {
                const size_t plain = plainLetters(text, i, size);
                units += plain;
                i += plain;
                if (i == size) break;
            }
            const char c = text[i];
            const auto byte = static_cast<unsigned char>(c);
            if (hexLeft > 0) {
                // \u0100 and above: the first two digits are not "00".
                if (hexLeft >= 3 && c != '0') wide = true;
                --hexLeft;
            } else if (escaped) {
                escaped = false;
                ++units;
                if (c == 'u') hexLeft = 4;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                pending = true;
                pendingBegin = begin;
                pendingEnd = i;
                pendingBytes = units * (wide ? 2 : 1);
            } else if ((byte & 0xC0) != 0x80) {
                // A letter's first byte: U+0100 and above begin at 0xC4;
                // four bytes are two units.
                ++units;
                if (byte >= 0xC4) wide = true;
                if (byte >= 0xF0) ++units;
            }
            continue;
        }
        const char c = text[i];
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                continue;
            case ':':
                settle(true);
                continue;
            default:
                settle(false);
                break;
        }
        switch (c) {
            case '"':
                inString = true;
                any = true;
                begin = i + 1;
                units = 0;
                wide = false;
                hexLeft = 0;
                break;
            case '{':
            case '[':
                if (c == '{') ++weight.objects;
                weight.depth = std::max(weight.depth, ++depth);
                ++weight.containers;
                any = true;
                if (depth == sequences.size() + 1 &&
                    depth <= ContentLimits::kMaxJsonResponseDepth + 1)
                    sequences.push_back(Sequence());
                else if (depth <= sequences.size())
                    sequences[depth - 1] = Sequence();
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            case ',':
                ++weight.values;
                break;
            default:
                any = true;
                break;
        }
    }
    settle(false);
    if (any) ++weight.values;
    return weight;
}

}  // namespace network
}  // namespace mosaic
