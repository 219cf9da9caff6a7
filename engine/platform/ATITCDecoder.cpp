#include "engine/platform/ATITCDecoder.h"

#include "engine/platform/BlockCompression.h"

namespace mosaic {

namespace {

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

void atitcDecodeBlock(const uint8_t* bytes, uint32_t pixels[16], ATITCDecodeFlag flag) {
    const bool opaque = flag == ATITCDecodeFlag::ATC_RGB;
    const uint8_t* colour = opaque ? bytes : bytes + 8;
    const uint32_t baseAlpha = opaque ? 0xFFu : 0u;
    const uint32_t c0 = block::read16(colour);
    const uint32_t c1 = block::read16(colour + 2);
    const uint32_t indices = block::read32(colour + 4);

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
        palette[1] = block::third(e0, e1) | (baseAlpha << 24);
        palette[2] = block::third(e1, e0) | (baseAlpha << 24);
        palette[3] = e1;
    }
    for (int i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (i * 2)) & 3];

    if (flag == ATITCDecodeFlag::ATC_EXPLICIT_ALPHA)
        block::addExplicitAlpha(bytes, pixels);
    else if (flag == ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA)
        block::orInterpolatedAlpha(bytes, pixels);
}

}  // namespace

long atitc_encoded_size(int pixelsWidth, int pixelsHeight, ATITCDecodeFlag decodeFlag) {
    return block::encodedSize(pixelsWidth, pixelsHeight, decodeFlag == ATITCDecodeFlag::ATC_RGB ? 8 : 16);
}

void atitc_decode(const uint8_t* encodeData, uint8_t* decodeData, int pixelsWidth, int pixelsHeight,
                  ATITCDecodeFlag decodeFlag) {
    block::decodeImage(encodeData, decodeData, pixelsWidth, pixelsHeight,
                       decodeFlag == ATITCDecodeFlag::ATC_RGB ? 8 : 16,
                       [decodeFlag](const uint8_t* b, uint32_t pixels[16]) { atitcDecodeBlock(b, pixels, decodeFlag); });
}

}  // namespace mosaic
