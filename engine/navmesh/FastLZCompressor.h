#pragma once

#include <DetourStatus.h>
#include <DetourTileCacheBuilder.h>

namespace mosaic {

// Tile compression for the tile cache with the FastLZ block format.
class FastLZCompressor : public dtTileCacheCompressor {
public:
    ~FastLZCompressor() override = default;

    // Five per cent growth as the worst case, in single precision, truncated.
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override;
};

}  // namespace mosaic
