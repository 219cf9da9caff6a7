/*
 * Decodes base64 text into a newly allocated buffer that the caller owns on success. Characters
 * are looked up in a shared table and gathered six bits at a time, every fourth one releasing
 * three bytes; padding then decides what becomes of an unfinished group.
 */
#include "engine/foundation/Base64.h"

#include "engine/foundation/MemoryRanOut.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace mosaic {

namespace {

// -1 marks a character outside the alphabet. Built once and never written
// again, so concurrent decoders share it safely.
struct Base64DecodeTable {
    std::array<signed char, 256> value{};
    Base64DecodeTable() {
        static const char alphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        value.fill(-1);
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
};

const Base64DecodeTable& base64Table() {
    // C++ initialises a local static once even when several threads arrive together, so the first
    // decoders need no lock.
    static const Base64DecodeTable table;
    return table;
}

}  // namespace

// A return of 0 is not always a failure: empty or null input also gives 0, but with *out set to a
// buffer that must be freed.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    if (!out) return 0;
    *out = nullptr;
    // 64-bit arithmetic: inLength * 3 overflows 32 bits for large inputs.
    const size_t capacity = static_cast<size_t>(inLength) * 3 / 4 + 1;
    auto* buffer = static_cast<unsigned char*>(MemoryRanOut::allocate(capacity));
    if (!buffer) return 0;

    const auto& table = base64Table().value;
    size_t written = 0;
    unsigned int bits = 0;
    int pending = 0;
    bool padded = false;
    for (unsigned int i = 0; in && i < inLength; ++i) {
        const unsigned char c = in[i];
        if (c == '=') {
            padded = true;
            break;
        }
        const int v = table[c];
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<unsigned int>(v);
        // Four characters carry 24 bits: "TWFu" becomes the bytes 77, 97, 110. The casts keep the
        // low eight bits of each shift.
        if (++pending == 4) {
            buffer[written++] = static_cast<unsigned char>(bits >> 16);
            buffer[written++] = static_cast<unsigned char>(bits >> 8);
            buffer[written++] = static_cast<unsigned char>(bits);
            bits = 0;
            pending = 0;
        }
    }

    bool failed = false;
    if (padded) {
        switch (pending) {
            case 1:
                std::fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing");
                failed = true;
                break;
            case 2:
                // Two characters hold 12 bits, of which the low 4 are filler: "TQ==" gives 1232,
                // and 1232 >> 4 is 77.
                buffer[written++] = static_cast<unsigned char>(bits >> 4);
                break;
            case 3:
                // Three characters hold 18 bits with 2 of filler: "TWE=" gives 77 and 97.
                buffer[written++] = static_cast<unsigned char>(bits >> 10);
                buffer[written++] = static_cast<unsigned char>(bits >> 2);
                break;
            default:
                break;
        }
    }

    // The count is returned as int; a larger result would read as negative.
    if (written > static_cast<size_t>(INT_MAX)) failed = true;
    if (failed) {
        std::printf("Base64Utils: error decoding");
        std::fflush(stdout);
        // *out is still null here, so the caller has nothing to free.
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return static_cast<int>(written);
}

}  // namespace mosaic
