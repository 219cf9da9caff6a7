/*
 * Unpacks ETC1 blocks on the CPU and reads the fields of a PKM header. etc1_decode_image walks the
 * image in 4×4 steps, has etc1DecodeBlock expand eight bytes into a scratch block of RGB pixels,
 * and copies out the ones that lie inside the image. The decoder never looks at a header, so pIn
 * must already point at the first block. No state is kept between calls.
 */
#include "engine/platform/ETC1Decoder.h"

#include <cstring>

namespace mosaic {

namespace {

// The row is a sub-block's 3-bit table number and the column a pixel's low index bit; its high bit
// negates the value. Row 0 thus offers 2, 8, -2 and -8.
const int etc1ModifierTable[8][2] = {
    {2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183},
};

// The 3-bit deltas in two's complement: code 4 is -4 and code 7 is -1.
const int etc1DeltaTable[8] = {0, 1, 2, 3, -4, -3, -2, -1};

// The mask lets callers pass a shifted word with higher bits still set.
inline int etc1Expand4(int v) { return (v & 0xF) * 17; }

// Differential colours outside 0..31 are not valid ETC1; they expand by the
// same rule kept to 8 bits, which is what GPU decoders make of them.
inline int etc1Expand5(int v) { return ((v * 8) | (v >> 2)) & 0xFF; }

inline etc1_byte etc1Clamp(int v) { return etc1_byte(v < 0 ? 0 : (v > 255 ? 255 : v)); }

inline etc1_uint32 etc1ReadBE16(const etc1_byte* p) { return (etc1_uint32(p[0]) << 8) | p[1]; }

// Decodes one block into 16 RGB pixels, row-major (pixel (x, y) at (y × 4 + x) × 3).
void etc1DecodeBlock(const etc1_byte* block, etc1_byte* rgb) {
    const etc1_uint32 high =
        (etc1_uint32(block[0]) << 24) | (etc1_uint32(block[1]) << 16) | (etc1_uint32(block[2]) << 8) | block[3];
    const etc1_uint32 low =
        (etc1_uint32(block[4]) << 24) | (etc1_uint32(block[5]) << 16) | (etc1_uint32(block[6]) << 8) | block[7];

    int base[2][3];
    const bool differential = (high & 2) != 0;
    if (differential) {
        for (int c = 0; c < 3; ++c) {
            // Red's base sits at bit 27 with its delta at bit 24. Base 16 with delta code 7 gives
            // 16 and 15, which expand to 132 and 123.
            const int shift = 27 - c * 8;
            const int v = int((high >> shift) & 0x1F);
            const int delta = etc1DeltaTable[(high >> (shift - 3)) & 7];
            base[0][c] = etc1Expand5(v);
            base[1][c] = etc1Expand5(v + delta);
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            const int shift = 28 - c * 8;
            base[0][c] = etc1Expand4(int(high >> shift));
            base[1][c] = etc1Expand4(int(high >> (shift - 4)));
        }
    }
    const int table[2] = {int((high >> 5) & 7), int((high >> 2) & 7)};
    const bool flip = (high & 1) != 0;

    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            // Indices run down the columns: pixel (1, 2) has its bits at 6 and 22 but is written
            // at byte (2 × 4 + 1) × 3 = 27.
            const int bit = x * 4 + y;
            const int lsb = int((low >> bit) & 1);
            const int msb = int((low >> (bit + 16)) & 1);
            // Flipped, the halves lie one above the other; otherwise side by side.
            const int sub = flip ? (y >= 2) : (x >= 2);
            int modifier = etc1ModifierTable[table[sub]][lsb];
            if (msb) modifier = -modifier;
            etc1_byte* p = rgb + (y * 4 + x) * 3;
            for (int c = 0; c < 3; ++c) p[c] = etc1Clamp(base[sub][c] + modifier);
        }
    }
}

}  // namespace

etc1_bool etc1_pkm_is_valid(const etc1_byte* pHeader) {
    if (!pHeader || std::memcmp(pHeader, "PKM 10", 6) != 0) return false;
    const etc1_uint32 format = etc1ReadBE16(pHeader + 6);
    const etc1_uint32 encodedWidth = etc1ReadBE16(pHeader + 8);
    const etc1_uint32 encodedHeight = etc1ReadBE16(pHeader + 10);
    const etc1_uint32 width = etc1ReadBE16(pHeader + 12);
    const etc1_uint32 height = etc1ReadBE16(pHeader + 14);
    // Each >= comes before its subtraction, which is unsigned and would otherwise wrap.
    return format == 0 && encodedWidth >= width && encodedWidth - width < 4 && encodedHeight >= height &&
           encodedHeight - height < 4;
}

etc1_uint32 etc1_pkm_get_width(const etc1_byte* pHeader) { return etc1ReadBE16(pHeader + 12); }

etc1_uint32 etc1_pkm_get_height(const etc1_byte* pHeader) { return etc1ReadBE16(pHeader + 14); }

etc1_uint32 etc1_get_encoded_data_size(etc1_uint32 width, etc1_uint32 height) {
    // A 5 × 3 image takes 2 × 1 blocks, 16 bytes. The 16-bit sizes of a PKM header reach at most
    // 2^31, which still fits.
    return ((width + 3) >> 2) * ((height + 3) >> 2) * ETC1_ENCODED_BLOCK_SIZE;
}

int etc1_decode_image(const etc1_byte* pIn, etc1_byte* pOut, etc1_uint32 width, etc1_uint32 height,
                      etc1_uint32 pixelSize, etc1_uint32 stride) {
    if (pixelSize != 2 && pixelSize != 3) return -1;
    etc1_byte block[16 * 3];
    const etc1_uint32 encodedWidth = (width + 3) & ~3u;
    const etc1_uint32 encodedHeight = (height + 3) & ~3u;
    for (etc1_uint32 by = 0; by < encodedHeight; by += 4) {
        // by stays below height, so the unsigned difference is at least 1.
        const etc1_uint32 rows = height - by < 4 ? height - by : 4;
        for (etc1_uint32 bx = 0; bx < encodedWidth; bx += 4) {
            etc1DecodeBlock(pIn, block);
            pIn += ETC1_ENCODED_BLOCK_SIZE;
            const etc1_uint32 columns = width - bx < 4 ? width - bx : 4;
            for (etc1_uint32 y = 0; y < rows; ++y) {
                etc1_byte* q = pOut + (by + y) * stride + bx * pixelSize;
                const etc1_byte* p = block + y * 4 * 3;
                for (etc1_uint32 x = 0; x < columns; ++x, p += 3) {
                    if (pixelSize == 3) {
                        q[0] = p[0];
                        q[1] = p[1];
                        q[2] = p[2];
                        q += 3;
                    } else {
                        const etc1_uint32 r = p[0], g = p[1], b = p[2];
                        // RGB565, low byte first.
                        q[1] = etc1_byte((r & 0xF8) | (g >> 5));
                        // The mask drops green's upper three bits, which q[1] already holds.
                        q[0] = etc1_byte((((g >> 2) << 5) | (b >> 3)) & 0xFF);
                        q += 2;
                    }
                }
            }
        }
    }
    return 0;
}

}  // namespace mosaic
