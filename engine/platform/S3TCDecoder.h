#pragma once

#include <cstdint>

// Software decoding of S3TC (DXT1, DXT3, DXT5) textures, for GPUs that cannot
// sample them themselves.

namespace mosaic {

// Which block layout a level uses: the colour part alone (DXT1), preceded by
// explicit 4-bit alpha (DXT3) or by interpolated alpha (DXT5).
enum class S3TCDecodeFlag : int {
    DXT1 = 1,
    DXT3 = 3,
    DXT5 = 5,
};

// Bytes of blocks that cover a width × height level (8 per DXT1 block, 16
// otherwise); 0 for sizes below 1.
long s3tc_encoded_size(int pixelsWidth, int pixelsHeight, S3TCDecodeFlag decodeFlag);

// Decodes one level: encodeData holds s3tc_encoded_size bytes; decodeData
// receives pixelsWidth × pixelsHeight pixels of 4 bytes (R, G, B, A), rows top
// to bottom. Sizes below 1 decode nothing.
void s3tc_decode(const uint8_t* encodeData, uint8_t* decodeData, int pixelsWidth, int pixelsHeight,
                 S3TCDecodeFlag decodeFlag);

}  // namespace mosaic
