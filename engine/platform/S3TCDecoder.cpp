/*
 * Decodes S3TC levels into RGBA pixels. s3tc_decode gives block::decodeImage the block size and a
 * callback to s3tcDecodeBlock, which turns one block into 16 pixels: it builds four colours from
 * two RGB565 endpoints, picks one per pixel by a 2-bit index, then has the block helpers add alpha
 * for DXT3 and DXT5. The 8 or 16 bytes per block must agree between sizing and decoding.
 */
#include "engine/platform/S3TCDecoder.h"

#include "engine/platform/BlockCompression.h"

namespace mosaic {

namespace {

// An RGB565 endpoint as a little-endian pixel (R, G, B, base alpha). Green's
// two top bits fill its low bits; red and blue keep zero low bits.
inline uint32_t s3tcExpand(uint32_t c, uint32_t baseAlpha) {
    const uint32_t r = ((c >> 11) & 0x1F) << 3;
    const uint32_t g6 = (c >> 5) & 0x3F;
    const uint32_t g = (g6 << 2) | (g6 >> 4);
    const uint32_t b = (c & 0x1F) << 3;
    return r | (g << 8) | (b << 16) | (baseAlpha << 24);
}

// Red and blue share one sum because each has an empty byte above it for the carry. Alpha comes
// out zero, so the caller ORs it in.
inline uint32_t s3tcHalf(uint32_t a, uint32_t b) {
    const uint32_t rb = (((a & 0xFF00FF) + (b & 0xFF00FF)) >> 1) & 0xFF00FF;
    const uint32_t g = (((a & 0x00FF00) + (b & 0x00FF00)) >> 1) & 0x00FF00;
    return rb | g;
}

void s3tcDecodeBlock(const uint8_t* bytes, uint32_t pixels[16], S3TCDecodeFlag flag) {
    const bool dxt1 = flag == S3TCDecodeFlag::DXT1;
    const uint8_t* colour = dxt1 ? bytes : bytes + 8;
    const uint32_t baseAlpha = dxt1 ? 0xFFu : 0u;
    const uint32_t c0 = block::read16(colour);
    const uint32_t c1 = block::read16(colour + 2);
    const uint32_t indices = block::read32(colour + 4);

    uint32_t palette[4];
    palette[0] = s3tcExpand(c0, baseAlpha);
    palette[1] = s3tcExpand(c1, baseAlpha);
    // In DXT1 the endpoint order selects the mode: c0 > c1 gives two blends, otherwise a midpoint
    // and transparent black.
    if (c0 > c1 || !dxt1) {
        palette[2] = block::third(palette[0], palette[1]) | (baseAlpha << 24);
        palette[3] = block::third(palette[1], palette[0]) | (baseAlpha << 24);
    } else {
        palette[2] = s3tcHalf(palette[0], palette[1]) | (baseAlpha << 24);
        palette[3] = 0;
    }
    for (int i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (i * 2)) & 3];

    if (flag == S3TCDecodeFlag::DXT3)
        block::addExplicitAlpha(bytes, pixels);
    else if (flag == S3TCDecodeFlag::DXT5)
        block::orInterpolatedAlpha(bytes, pixels);
}

}  // namespace

long s3tc_encoded_size(int pixelsWidth, int pixelsHeight, S3TCDecodeFlag decodeFlag) {
    return block::encodedSize(pixelsWidth, pixelsHeight, decodeFlag == S3TCDecodeFlag::DXT1 ? 8 : 16);
}

void s3tc_decode(const uint8_t* encodeData, uint8_t* decodeData, int pixelsWidth, int pixelsHeight,
                 S3TCDecodeFlag decodeFlag) {
    block::decodeImage(encodeData, decodeData, pixelsWidth, pixelsHeight, decodeFlag == S3TCDecodeFlag::DXT1 ? 8 : 16,
                       [decodeFlag](const uint8_t* b, uint32_t pixels[16]) { s3tcDecodeBlock(b, pixels, decodeFlag); });
}

}  // namespace mosaic
