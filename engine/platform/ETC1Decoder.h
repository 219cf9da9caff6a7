#pragma once

// Software decoding of ETC1 textures (the PKM container and its 4×4 blocks),
// for GPUs that cannot sample ETC1 themselves.

namespace mosaic {

using etc1_byte = unsigned char;
using etc1_bool = int;
using etc1_uint32 = unsigned int;

// Size of the PKM header in front of the ETC1 blocks.
constexpr int ETC_PKM_HEADER_SIZE = 16;
// Bytes of one encoded 4×4 block.
constexpr int ETC1_ENCODED_BLOCK_SIZE = 8;

// True for a "PKM 10" header of format 0 (ETC1 RGB, no mipmaps) whose encoded
// size covers its size with less than one block to spare in each direction.
// The header is ETC_PKM_HEADER_SIZE bytes.
etc1_bool etc1_pkm_is_valid(const etc1_byte* pHeader);

// The width and height the header declares (big-endian, offsets 12 and 14).
etc1_uint32 etc1_pkm_get_width(const etc1_byte* pHeader);
etc1_uint32 etc1_pkm_get_height(const etc1_byte* pHeader);

// Bytes of ETC1 blocks that cover a width × height image.
etc1_uint32 etc1_get_encoded_data_size(etc1_uint32 width, etc1_uint32 height);

// Decodes the blocks at pIn (etc1_get_encoded_data_size bytes) into width ×
// height pixels: pixelSize 3 writes R, G, B; pixelSize 2 writes RGB565,
// little-endian. Row y starts at pOut + y × stride. Returns 0, or -1 when
// pixelSize is neither 2 nor 3.
int etc1_decode_image(const etc1_byte* pIn, etc1_byte* pOut, etc1_uint32 width, etc1_uint32 height,
                      etc1_uint32 pixelSize, etc1_uint32 stride);

}  // namespace mosaic
