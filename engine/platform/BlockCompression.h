#pragma once

// What the 4×4 block formats (S3TC, ATITC) share: little-endian reads, the
// two alpha encodings, the blend of two colour endpoints, and the walk that
// writes decoded blocks into an RGBA image. Internal to the decoders.

#include <cstddef>
#include <cstdint>

namespace mosaic {
namespace block {

inline uint32_t read16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
inline uint32_t read32(const uint8_t* p) { return read16(p) | (read16(p + 2) << 16); }
inline uint64_t read64(const uint8_t* p) { return uint64_t(read32(p)) | (uint64_t(read32(p + 4)) << 32); }

// (2a + b) / 3 per colour lane, in the × 21 >> 6 form decoders use.
// Alpha lanes are left to the caller.
inline uint32_t third(uint32_t a, uint32_t b) {
    const uint32_t outer = ((((a & 0xFF00FF) * 2 + (b & 0xFF00FF)) * 21) >> 6) & 0xFF00FF;
    const uint32_t middle = ((((a & 0x00FF00) * 2 + (b & 0x00FF00)) * 21) >> 6) & 0x00FF00;
    return outer | middle;
}

// Sixteen 4-bit alphas in the block's first eight bytes, scaled to 8 bits and
// added to pixels whose alpha lane is zero.
inline void addExplicitAlpha(const uint8_t* block, uint32_t pixels[16]) {
    const uint64_t alpha = read64(block);
    for (int i = 0; i < 16; ++i) pixels[i] += uint32_t((alpha >> (i * 4)) & 0xF) * 17u << 24;
}

// Two 8-bit endpoints and sixteen 3-bit indices into the table they span.
inline void orInterpolatedAlpha(const uint8_t* block, uint32_t pixels[16]) {
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint32_t table[8] = {a0, a1};
    // Equal endpoints select the six-step table too, as GPUs decode it,
    // so indices 6 and 7 still mean 0 and 255.
    if (a0 <= a1) {
        for (int i = 1; i <= 4; ++i) table[1 + i] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    } else {
        for (int i = 1; i <= 6; ++i) table[1 + i] = ((7 - i) * a0 + i * a1) / 7;
    }
    const uint64_t bits = read64(block) >> 16;
    for (int i = 0; i < 16; ++i) pixels[i] |= table[(bits >> (i * 3)) & 7] << 24;
}

inline long encodedSize(int width, int height, long blockSize) {
    if (width < 1 || height < 1) return 0;
    return long((width + 3) / 4) * long((height + 3) / 4) * blockSize;
}

// Decodes every block of a width × height image into RGBA bytes; blocks past
// the right or bottom edge are cut.
template <class DecodeBlock>
void decodeImage(const uint8_t* encoded, uint8_t* decoded, int width, int height, int blockSize,
                 DecodeBlock decodeBlock) {
    if (width < 1 || height < 1) return;
    uint32_t pixels[16];
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4) {
            decodeBlock(encoded, pixels);
            encoded += blockSize;
            for (int y = 0; y < 4 && by + y < height; ++y) {
                uint8_t* row = decoded + (std::size_t(by + y) * std::size_t(width) + std::size_t(bx)) * 4;
                for (int x = 0; x < 4 && bx + x < width; ++x) {
                    const uint32_t v = pixels[y * 4 + x];
                    row[x * 4 + 0] = uint8_t(v);
                    row[x * 4 + 1] = uint8_t(v >> 8);
                    row[x * 4 + 2] = uint8_t(v >> 16);
                    row[x * 4 + 3] = uint8_t(v >> 24);
                }
            }
        }
    }
}

}  // namespace block
}  // namespace mosaic
