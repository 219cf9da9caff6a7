#include "engine/navmesh/FastLZ.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace mosaic {

namespace {

// Level 1: 13-bit distances, matches of 3..264 bytes, literal runs of 1..32.
constexpr int kFastlzMaxCopy = 32;
constexpr int kFastlzMaxLen = 264;
constexpr int kFastlzMaxL1Distance = 8192;
// Level 2 adds a 16-bit far distance on top of the 13-bit one.
constexpr uint32_t kFastlzMaxL2Distance = 8191;
constexpr int kFastlzHashLog = 13;
constexpr uint32_t kFastlzHashSize = 1u << kFastlzHashLog;

inline uint32_t fastlzRead3(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16);
}

inline uint32_t fastlzHash(uint32_t v) {
    return ((v * 2654435769u) >> (32 - kFastlzHashLog)) & (kFastlzHashSize - 1);
}

// Appends literals to the output, opening a new run every 32 bytes.
class FastlzWriter {
public:
    FastlzWriter(uint8_t* out, int maxout) : _out(out), _max(maxout) {}

    bool put(uint8_t b) {
        if (_pos >= _max) {
            _overflow = true;
            return false;
        }
        _out[_pos++] = b;
        return true;
    }

    void literal(uint8_t b) {
        if (_runStart < 0 || _runLength == kFastlzMaxCopy) {
            _runStart = _pos;
            _runLength = 0;
            if (!put(0)) return;
        }
        if (!put(b)) return;
        ++_runLength;
        _out[_runStart] = static_cast<uint8_t>(_runLength - 1);
    }

    // A match of `len` (3..264) bytes whose source lies `distance` (1..8192)
    // bytes back.
    void match(int len, int distance) {
        _runStart = -1;
        const int ofs = distance - 1;
        const int l = len - 2;
        if (l < 7) {
            put(static_cast<uint8_t>((l << 5) + (ofs >> 8)));
        } else {
            put(static_cast<uint8_t>((7 << 5) + (ofs >> 8)));
            put(static_cast<uint8_t>(l - 7));
        }
        put(static_cast<uint8_t>(ofs & 255));
    }

    bool overflow() const { return _overflow; }
    int size() const { return _pos; }

private:
    uint8_t* _out;
    int _max;
    int _pos = 0;
    int _runStart = -1;
    int _runLength = 0;
    bool _overflow = false;
};

}  // namespace

int fastlzCompressBound(int length) {
    if (length <= 0) return 0;
    // One run byte per 32 literals in the worst case, plus slack.
    const int64_t bound = static_cast<int64_t>(length) + length / kFastlzMaxCopy + 2;
    return bound > INT32_MAX ? INT32_MAX : static_cast<int>(bound);
}

int fastlzCompress(const void* input, int length, void* output, int maxout) {
    if (!input || !output || length <= 0 || maxout <= 0) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(input);
    FastlzWriter writer(static_cast<uint8_t*>(output), maxout);

    std::vector<int32_t> table(kFastlzHashSize, -1);
    int ip = 0;
    // Matches need three bytes to hash; the tail is always literal.
    const int matchLimit = length - 3;
    while (ip < length && !writer.overflow()) {
        if (ip <= matchLimit) {
            const uint32_t seq = fastlzRead3(in + ip);
            const uint32_t h = fastlzHash(seq);
            const int32_t ref = table[h];
            table[h] = ip;
            if (ref >= 0 && ip - ref <= kFastlzMaxL1Distance && fastlzRead3(in + ref) == seq) {
                int len = 3;
                const int maxLen = length - ip < kFastlzMaxLen ? length - ip : kFastlzMaxLen;
                while (len < maxLen && in[ref + len] == in[ip + len]) ++len;
                writer.match(len, ip - ref);
                // Keep the table warm inside the match so later data finds it.
                const int end = ip + len;
                for (int p = ip + 1; p < end && p <= matchLimit; ++p)
                    table[fastlzHash(fastlzRead3(in + p))] = p;
                ip = end;
                continue;
            }
        }
        writer.literal(in[ip]);
        ++ip;
    }
    if (writer.overflow()) return 0;
    return writer.size();
}

int fastlzDecompress(const void* input, int length, void* output, int maxout) {
    if (!input || length <= 0) return 0;
    if (maxout < 0 || (maxout > 0 && !output)) return 0;
    const uint8_t* ip = static_cast<const uint8_t*>(input);
    const uint8_t* const ipEnd = ip + length;
    uint8_t* const opStart = static_cast<uint8_t*>(output);
    uint8_t* op = opStart;
    // Pointer arithmetic on a null output is avoided by working in counts.
    const size_t opMax = static_cast<size_t>(maxout);

    const int level = (ip[0] >> 5) + 1;
    if (level != 1 && level != 2) return 0;

    uint32_t ctrl = *ip++ & 31;
    for (;;) {
        const size_t produced = static_cast<size_t>(op - opStart);
        if (ctrl >= 32) {
            uint32_t len = (ctrl >> 5) - 1;
            uint32_t ofs = (ctrl & 31) << 8;
            if (len == 6) {
                if (level == 1) {
                    if (ip >= ipEnd) return 0;
                    len += *ip++;
                } else {
                    uint32_t code;
                    do {
                        if (ip >= ipEnd) return 0;
                        code = *ip++;
                        len += code;
                        // A run of 255s longer than any output is corrupt.
                        if (len > opMax) return 0;
                    } while (code == 255);
                }
            }
            if (ip >= ipEnd) return 0;
            const uint32_t code = *ip++;
            uint64_t distance = static_cast<uint64_t>(ofs) + code + 1;
            if (level == 2 && code == 255 && ofs == (31u << 8)) {
                if (ipEnd - ip < 2) return 0;
                const uint32_t far = (static_cast<uint32_t>(ip[0]) << 8) | ip[1];
                ip += 2;
                distance = static_cast<uint64_t>(far) + kFastlzMaxL2Distance + 1;
            }
            len += 3;
            if (distance > produced) return 0;
            if (len > opMax - produced) return 0;
            // Overlapping copies repeat the recent bytes, so copy bytewise.
            const uint8_t* ref = op - distance;
            for (uint32_t i = 0; i < len; ++i) op[i] = ref[i];
            op += len;
        } else {
            const uint32_t run = ctrl + 1;
            if (static_cast<size_t>(ipEnd - ip) < run) return 0;
            if (run > opMax - produced) return 0;
            std::memcpy(op, ip, run);
            ip += run;
            op += run;
        }
        if (ip >= ipEnd) break;
        ctrl = *ip++;
    }
    return static_cast<int>(op - opStart);
}

}  // namespace mosaic
