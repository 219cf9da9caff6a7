#include "engine/platform/ATITCDecoder.h"

#include <cstddef>

namespace mosaic {

namespace {

inline uint32_t atitcRead16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

inline uint32_t atitcRead32(const uint8_t* p) { return atitcRead16(p) | (atitcRead16(p + 2) << 16); }

inline uint64_t atitcRead64(const uint8_t* p) {
    return uint64_t(atitcRead32(p)) | (uint64_t(atitcRead32(p + 4)) << 32);
}

// c0 is 1:5:5:5 (bit 15 the mode); its six green bits are taken from bits
// 4-9, the top two repeated below them.
inline uint32_t atitcExpand0(uint32_t c, uint32_t baseAlpha) {
    const uint32_t lane0 = (c & 0x1F) << 3;
    const uint32_t lane1 = (((c >> 4) & 0x3F) << 2) | ((c >> 8) & 3);
    const uint32_t lane2 = ((c >> 10) & 0x1F) << 3;
    return lane0 | (lane1 << 8) | (lane2 << 16) | (baseAlpha << 24);
}

// c1 is 5:6:5.
inline uint32_t atitcExpand1(uint32_t c, uint32_t baseAlpha) {
    const uint32_t lane0 = (c & 0x1F) << 3;
    const uint32_t g6 = (c >> 5) & 0x3F;
    const uint32_t lane1 = (g6 << 2) | (g6 >> 4);
    const uint32_t lane2 = ((c >> 11) & 0x1F) << 3;
    return lane0 | (lane1 << 8) | (lane2 << 16) | (baseAlpha << 24);
}

inline uint32_t atitcThird(uint32_t a, uint32_t b) {
    const uint32_t outer = ((((a & 0xFF00FF) * 2 + (b & 0xFF00FF)) * 21) >> 6) & 0xFF00FF;
    const uint32_t middle = ((((a & 0x00FF00) * 2 + (b & 0x00FF00)) * 21) >> 6) & 0x00FF00;
    return outer | middle;
}

// c0 − c1 / 4 per colour lane. A lane that would go below zero stays at zero
// instead of borrowing from its neighbour.
inline uint32_t atitcLessQuarter(uint32_t c0, uint32_t c1) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((c0 >> shift) & 0xFF);
        const int b = int((c1 >> shift) & 0xFF) >> 2;
        out |= uint32_t(a > b ? a - b : 0) << shift;
    }
    return out;
}

inline void atitcStore(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void atitcDecodeBlock(const uint8_t* block, uint32_t pixels[16], ATITCDecodeFlag flag) {
    const bool opaque = flag == ATITCDecodeFlag::ATC_RGB;
    const uint8_t* colour = opaque ? block : block + 8;
    const uint32_t baseAlpha = opaque ? 0xFFu : 0u;
    const uint32_t c0 = atitcRead16(colour);
    const uint32_t c1 = atitcRead16(colour + 2);
    const uint32_t indices = atitcRead32(colour + 4);

    const uint32_t e0 = atitcExpand0(c0, baseAlpha);
    const uint32_t e1 = atitcExpand1(c1, baseAlpha);
    uint32_t palette[4];
    if (c0 & 0x8000) {
        // ATC has no transparent texel: the first entry is black with the
        // block's base alpha, so ATC RGB stays opaque.
        palette[0] = baseAlpha << 24;
        palette[1] = atitcLessQuarter(e0, e1) | (baseAlpha << 24);
        palette[2] = e0;
        palette[3] = e1;
    } else {
        palette[0] = e0;
        palette[1] = atitcThird(e0, e1) | (baseAlpha << 24);
        palette[2] = atitcThird(e1, e0) | (baseAlpha << 24);
        palette[3] = e1;
    }
    for (int i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (i * 2)) & 3];

    if (flag == ATITCDecodeFlag::ATC_EXPLICIT_ALPHA) {
        const uint64_t alpha = atitcRead64(block);
        for (int i = 0; i < 16; ++i) pixels[i] += uint32_t((alpha >> (i * 4)) & 0xF) * 17u << 24;
    } else if (flag == ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA) {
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
        const uint64_t bits = atitcRead64(block) >> 16;
        for (int i = 0; i < 16; ++i) pixels[i] |= table[(bits >> (i * 3)) & 7] << 24;
    }
}

}  // namespace

long atitc_encoded_size(int pixelsWidth, int pixelsHeight, ATITCDecodeFlag decodeFlag) {
    if (pixelsWidth < 1 || pixelsHeight < 1) return 0;
    const long blockSize = decodeFlag == ATITCDecodeFlag::ATC_RGB ? 8 : 16;
    return long((pixelsWidth + 3) / 4) * long((pixelsHeight + 3) / 4) * blockSize;
}

void atitc_decode(const uint8_t* encodeData, uint8_t* decodeData, int pixelsWidth, int pixelsHeight,
                  ATITCDecodeFlag decodeFlag) {
    if (pixelsWidth < 1 || pixelsHeight < 1) return;
    const int blockSize = decodeFlag == ATITCDecodeFlag::ATC_RGB ? 8 : 16;
    uint32_t pixels[16];
    for (int by = 0; by < pixelsHeight; by += 4) {
        for (int bx = 0; bx < pixelsWidth; bx += 4) {
            atitcDecodeBlock(encodeData, pixels, decodeFlag);
            encodeData += blockSize;
            for (int y = 0; y < 4 && by + y < pixelsHeight; ++y) {
                uint8_t* row = decodeData + (std::size_t(by + y) * std::size_t(pixelsWidth) + std::size_t(bx)) * 4;
                for (int x = 0; x < 4 && bx + x < pixelsWidth; ++x) atitcStore(row + x * 4, pixels[y * 4 + x]);
            }
        }
    }
}

}  // namespace mosaic
