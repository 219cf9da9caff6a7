#pragma once

#include <cstdint>

// Software decoding of PVRTC (version 1, 2 and 4 bits per pixel) textures, for
// GPUs without PowerVR texture compression.

namespace mosaic {

// Bytes of blocks a width × height level needs: blocks of 8 × 4 (2 bpp) or
// 4 × 4 (4 bpp) pixels, 8 bytes each, at least 2 × 2 blocks; 0 for sizes
// below 1.
long pvrtc_encoded_size(int width, int height, bool do2bitMode);

// Decodes one level: in holds pvrtc_encoded_size bytes of twiddled blocks;
// out receives width × height pixels of R, G, B, A, rows top to bottom. Sizes
// below 1 decode nothing.
void pvrtc_decode(const void* in, int width, int height, uint8_t* out, bool do2bitMode);

}  // namespace mosaic
