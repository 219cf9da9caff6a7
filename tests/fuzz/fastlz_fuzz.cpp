// seeds: fixtures/fastlz
// The nav-mesh tiles' FastLZ codec: any bytes as a compressed block, and
// any bytes through a compression and back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/navmesh/FastLZ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const int length = static_cast<int>(size);
    std::vector<unsigned char> out(size * 8 + 64);
    const int decoded = mosaic::fastlzDecompress(data, length, out.data(), static_cast<int>(out.size()));
    if (decoded < 0 || decoded > static_cast<int>(out.size())) __builtin_trap();

    if (size == 0) return 0;
    std::vector<unsigned char> packed(static_cast<size_t>(mosaic::fastlzCompressBound(length)));
    const int packedSize = mosaic::fastlzCompress(data, length, packed.data(), static_cast<int>(packed.size()));
    if (packedSize <= 0) __builtin_trap();
    std::vector<unsigned char> back(size);
    const int unpacked = mosaic::fastlzDecompress(packed.data(), packedSize, back.data(), length);
    if (unpacked != length || std::memcmp(back.data(), data, size) != 0) __builtin_trap();
    return 0;
}
