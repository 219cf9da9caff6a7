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
    // Eight bytes a step: a record's names are most of what is hashed.
    constexpr uint64_t kMultiplier = 0x9FB21C651E98DF25ull;
    uint64_t hash = 1469598103934665603ull ^ (end - begin);
    size_t i = begin;
    for (; end - i >= 8; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    uint64_t last = 0;
    std::memcpy(&last, text + i, end - i);
    hash = (hash ^ last) * kMultiplier;
    return hash ^ (hash >> 32);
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

// A string's letters as the scan meets them: its UTF-16 units, whether any
// is past Latin-1, the escape being read, and whether its closing quote came.
struct StringScan {
    size_t units = 0;
    bool wide = false;
    bool escaped = false;
    int hexLeft = 0;  // of a \u escape
    bool closed = false;
    // What the script engine stores of its letters.
    size_t bytes() const { return units * (wide ? 2 : 1); }
};

// Counts the letters from `i` on that are neither a quote nor a backslash,
// to at most `end`, eight bytes at a time (long strings are most of a large
// answer), and returns where they stop. A byte is a letter's first unless it
// continues one (10xxxxxx); a four-byte letter is two units; a letter from
// U+0100 on (a first byte from 0xC4 on) makes the string wide.
size_t lettersRun(const char* text, size_t i, size_t end, StringScan* s) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    while (end - i >= 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        const uint64_t quote = word ^ (kOnes * '"');
        const uint64_t backslash = word ^ (kOnes * '\\');
        // A zero byte in either stops the run.
        if ((((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash)) & kHighs) break;
        if (word & kHighs) {
            // Each byte's bit 7 with its bits 6 to 2 shifted beside it.
            const uint64_t continues = word & ~(word << 1) & kHighs;
            const uint64_t fourBytes = word & (word << 1) & (word << 2) & (word << 3) & kHighs;
            const uint64_t pastLatin1 = word & (word << 1) & kHighs &
                                        ((word << 2) | (word << 3) | (word << 4) | (word << 5));
            s->units += 8 - size_t(__builtin_popcountll(continues)) +
                        size_t(__builtin_popcountll(fourBytes));
            s->wide = s->wide || pastLatin1 != 0;
        } else {
            s->units += 8;
        }
        i += 8;
    }
    for (; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') break;
        if ((byte & 0xC0) == 0x80) continue;
        ++s->units;
        if (byte >= 0xC4) s->wide = true;
        if (byte >= 0xF0) ++s->units;
    }
    return i;
}

// Reads a string's bytes from `i` to at most `end`: returns where its
// closing quote is (and says it closed) or `end`.
size_t scanString(const char* text, size_t i, size_t end, StringScan* s) {
    while (i < end) {
        if (s->hexLeft == 0 && !s->escaped) {
            i = lettersRun(text, i, end, s);
            if (i == end) break;
        }
        const char c = text[i];
        if (s->hexLeft > 0) {
            // \u0100 and above: the first two digits are not "00".
            if (s->hexLeft >= 3 && c != '0') s->wide = true;
            --s->hexLeft;
        } else if (s->escaped) {
            s->escaped = false;
            ++s->units;
            if (c == 'u') s->hexLeft = 4;
        } else if (c == '\\') {
            s->escaped = true;
        } else {
            s->closed = true;  // the quote
            return i;
        }
        ++i;
    }
    return i;
}

// The bytes that end a number or a word (true, null, or what is no JSON)
// and the space between values: what the scan skips over in runs.
enum class Mark : uint8_t { kNone, kSpace, kOther };
struct MarkTable {
    Mark of[256] = {};
    constexpr MarkTable() {
        for (unsigned char c : {' ', '\t', '\n', '\r'}) of[c] = Mark::kSpace;
        for (unsigned char c : {':', ',', '"', '[', ']', '{', '}'}) of[c] = Mark::kOther;
    }
};
constexpr MarkTable kMarks;

// The high bit of each byte of `word` that is zero, and no other bit.
uint64_t zeroBytes(uint64_t word) {
    constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & kLows) + kLows) | word | kLows);
}

// Where a run of space between values from `i` ends: eight bytes at a time
// (indentation, line breaks), the rest a byte at a time.
size_t skipSpaces(const char* text, size_t i, size_t end) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    for (; end - i >= 8; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        const uint64_t spaces = zeroBytes(word ^ (kOnes * ' ')) | zeroBytes(word ^ (kOnes * '\t')) |
                                zeroBytes(word ^ (kOnes * '\n')) | zeroBytes(word ^ (kOnes * '\r'));
        if (spaces != kOnes * 0x80) break;
    }
    while (i < end && kMarks.of[static_cast<unsigned char>(text[i])] == Mark::kSpace) ++i;
    return i;
}

// Where a run of digits from `i` ends, to within eight: a long number is
// read eight bytes at a time.
size_t skipDigits(const char* text, size_t i, size_t end) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    for (; end - i >= 8; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        // Each byte 0x30 to 0x39: its high half 3, its low half 9 or less
        // (six more carries into the high half past 9).
        if ((word & (kOnes * 0xF0)) != kOnes * 0x30 ||
            (((word & (kOnes * 0x0F)) + kOnes * 0x06) & (kOnes * 0x10)) != 0)
            break;
    }
    return i;
}

// A long string is read in pieces of this many bytes, the line looked at
// between them: a refusal comes soon after the weight passes it.
constexpr size_t kStringPieceBytes = size_t(64) << 10;

}  // namespace

JsonWeight weighJson(const char* text, size_t size, size_t line, size_t deepest) {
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
    bool any = false;  // a value has begun at the top or in a container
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
    // Stops the weighing at `i`: what was read passes the line or the depth.
    auto stopAt = [&](size_t i) {
        weight.weighedBytes = std::min(i, size);  // past a string the text ends in
        return weight;
    };
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const Mark mark = kMarks.of[c];
        if (mark == Mark::kSpace) {
            i = skipSpaces(text, i + 1, size) - 1;
            continue;
        }
        settle(c == ':');
        if (mark == Mark::kNone) {
            // A number or a word: one value, whatever its length.
            any = true;
            i = skipDigits(text, i + 1, size);
            while (i < size && kMarks.of[static_cast<unsigned char>(text[i])] == Mark::kNone) ++i;
            --i;
            continue;
        }
        switch (c) {
            case '"': {
                any = true;
                StringScan s;
                size_t at = i + 1;
                for (;;) {
                    at = scanString(text, at, std::min(size, at + kStringPieceBytes), &s);
                    if (s.closed || at == size) break;
                    if (weight.bytes() + s.bytes() > line) {
                        weight.characterBytes += s.bytes();
                        return stopAt(at);
                    }
                }
                // A string the text ends inside is no value.
                if (s.closed) {
                    pending = true;
                    pendingBegin = i + 1;
                    pendingEnd = at;
                    pendingBytes = s.bytes();
                }
                i = at;
                break;
            }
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
                if (depth > deepest) return stopAt(i + 1);
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            case ',':
                ++weight.values;
                break;
            default:  // ':'
                break;
        }
        if (weight.bytes() > line) return stopAt(i + 1);
    }
    settle(false);
    if (any) ++weight.values;
    weight.weighedBytes = size;
    return weight;
}

}  // namespace network
}  // namespace mosaic
