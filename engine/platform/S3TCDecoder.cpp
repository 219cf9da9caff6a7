#include "engine/platform/S3TCDecoder.h"

#include <cstddef>

namespace mosaic {

namespace {

inline uint32_t s3tcRead16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

inline uint32_t s3tcRead32(const uint8_t* p) { return s3tcRead16(p) | (s3tcRead16(p + 2) << 16); }

inline uint64_t s3tcRead64(const uint8_t* p) { return uint64_t(s3tcRead32(p)) | (uint64_t(s3tcRead32(p + 4)) << 32); }

// An RGB565 endpoint as a little-endian pixel (R, G, B, base alpha). Green's
// two top bits fill its low bits; red and blue keep zero low bits.
inline uint32_t s3tcExpand(uint32_t c, uint32_t baseAlpha) {
    const uint32_t r = ((c >> 11) & 0x1F) << 3;
    const uint32_t g6 = (c >> 5) & 0x3F;
    const uint32_t g = (g6 << 2) | (g6 >> 4);
    const uint32_t b = (c & 0x1F) << 3;
    return r | (g << 8) | (b << 16) | (baseAlpha << 24);
}

// Blends two expanded colours lane by lane: (wa × a + wb × b) × 21 >> 6,
// which is the one-third / two-thirds mix. Alpha lanes are left to the caller.
inline uint32_t s3tcThird(uint32_t a, uint32_t b) {
    const uint32_t rb = ((((a & 0xFF00FF) * 2 + (b & 0xFF00FF)) * 21) >> 6) & 0xFF00FF;
    const uint32_t g = ((((a & 0x00FF00) * 2 + (b & 0x00FF00)) * 21) >> 6) & 0x00FF00;
    return rb | g;
}

inline uint32_t s3tcHalf(uint32_t a, uint32_t b) {
    const uint32_t rb = (((a & 0xFF00FF) + (b & 0xFF00FF)) >> 1) & 0xFF00FF;
    const uint32_t g = (((a & 0x00FF00) + (b & 0x00FF00)) >> 1) & 0x00FF00;
    return rb | g;
}

inline void s3tcStore(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void s3tcDecodeBlock(const uint8_t* block, uint32_t pixels[16], S3TCDecodeFlag flag) {
    const bool dxt1 = flag == S3TCDecodeFlag::DXT1;
    const uint8_t* colour = dxt1 ? block : block + 8;
    const uint32_t baseAlpha = dxt1 ? 0xFFu : 0u;
    const uint32_t c0 = s3tcRead16(colour);
    const uint32_t c1 = s3tcRead16(colour + 2);
    const uint32_t indices = s3tcRead32(colour + 4);

    uint32_t palette[4];
    palette[0] = s3tcExpand(c0, baseAlpha);
    palette[1] = s3tcExpand(c1, baseAlpha);
    if (c0 > c1 || !dxt1) {
        palette[2] = s3tcThird(palette[0], palette[1]) | (baseAlpha << 24);
        palette[3] = s3tcThird(palette[1], palette[0]) | (baseAlpha << 24);
    } else {
        palette[2] = s3tcHalf(palette[0], palette[1]) | (baseAlpha << 24);
        palette[3] = 0;
    }
    for (int i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (i * 2)) & 3];

    if (flag == S3TCDecodeFlag::DXT3) {
        const uint64_t alpha = s3tcRead64(block);
        for (int i = 0; i < 16; ++i) pixels[i] += uint32_t((alpha >> (i * 4)) & 0xF) * 17u << 24;
    } else if (flag == S3TCDecodeFlag::DXT5) {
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
        const uint64_t bits = s3tcRead64(block) >> 16;
        for (int i = 0; i < 16; ++i) pixels[i] |= table[(bits >> (i * 3)) & 7] << 24;
    }
}

}  // namespace

long s3tc_encoded_size(int pixelsWidth, int pixelsHeight, S3TCDecodeFlag decodeFlag) {
    if (pixelsWidth < 1 || pixelsHeight < 1) return 0;
    const long blockSize = decodeFlag == S3TCDecodeFlag::DXT1 ? 8 : 16;
    return long((pixelsWidth + 3) / 4) * long((pixelsHeight + 3) / 4) * blockSize;
}

void s3tc_decode(const uint8_t* encodeData, uint8_t* decodeData, int pixelsWidth, int pixelsHeight,
                 S3TCDecodeFlag decodeFlag) {
    if (pixelsWidth < 1 || pixelsHeight < 1) return;
    const int blockSize = decodeFlag == S3TCDecodeFlag::DXT1 ? 8 : 16;
    uint32_t pixels[16];
    for (int by = 0; by < pixelsHeight; by += 4) {
        for (int bx = 0; bx < pixelsWidth; bx += 4) {
            s3tcDecodeBlock(encodeData, pixels, decodeFlag);
            encodeData += blockSize;
            for (int y = 0; y < 4 && by + y < pixelsHeight; ++y) {
                uint8_t* row = decodeData + (std::size_t(by + y) * std::size_t(pixelsWidth) + std::size_t(bx)) * 4;
                for (int x = 0; x < 4 && bx + x < pixelsWidth; ++x) s3tcStore(row + x * 4, pixels[y * 4 + x]);
            }
        }
    }
}

}  // namespace mosaic
