#pragma once

#include <cstdint>

// Software decoding of ATI/AMD texture compression (ATC RGB, explicit alpha,
// interpolated alpha), for GPUs that cannot sample it themselves.

namespace mosaic {

// The block layouts, numbered as S3TCDecodeFlag: the colour part alone, or
// preceded by explicit 4-bit alpha or by interpolated alpha.
enum class ATITCDecodeFlag : int {
    ATC_RGB = 1,
    ATC_EXPLICIT_ALPHA = 3,
    ATC_INTERPOLATED_ALPHA = 5,
};

// Bytes of blocks that cover a width × height level (8 per ATC RGB block, 16
// otherwise); 0 for sizes below 1.
long atitc_encoded_size(int pixelsWidth, int pixelsHeight, ATITCDecodeFlag decodeFlag);

// Decodes one level: encodeData holds atitc_encoded_size bytes; decodeData
// receives pixelsWidth × pixelsHeight pixels of 4 bytes, rows top to bottom.
// ATC keeps blue in the low bits of its endpoints, so each pixel is written
// as B, G, R, A (byte 0 from bits 0-4). Sizes below 1 decode nothing.
void atitc_decode(const uint8_t* encodeData, uint8_t* decodeData, int pixelsWidth, int pixelsHeight,
                  ATITCDecodeFlag decodeFlag);

}  // namespace mosaic
