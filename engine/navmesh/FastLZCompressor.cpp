#include "engine/navmesh/FastLZCompressor.h"

#include <cstring>

#include "engine/navmesh/FastLZ.h"

namespace mosaic {

int FastLZCompressor::maxCompressedSize(const int bufferSize) {
    return static_cast<int>(static_cast<float>(bufferSize) * 1.05f);
}

dtStatus FastLZCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                    unsigned char* compressed, const int maxCompressedSize,
                                    int* compressedSize) {
    // The destination is only as large as the tile cache made it: small
    // layers can need more than five per cent, so the size is honoured.
    const int size = fastlzCompress(buffer, bufferSize, compressed, maxCompressedSize);
    if (compressedSize) *compressedSize = size;
    if (size <= 0 && bufferSize > 0) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    return DT_SUCCESS;
}

dtStatus FastLZCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                      unsigned char* buffer, const int maxBufferSize,
                                      int* bufferSize) {
    const int size = fastlzDecompress(compressed, compressedSize, buffer, maxBufferSize);
    if (bufferSize) *bufferSize = size;
    // A corrupt or truncated tile decodes to nothing; reporting that as
    // success would have the tile cache build from uninitialised memory.
    if (size <= 0) return DT_FAILURE | DT_INVALID_PARAM;
    // A short tile would leave the rest of the layer grid undefined.
    if (buffer && size < maxBufferSize) std::memset(buffer + size, 0, static_cast<size_t>(maxBufferSize - size));
    return DT_SUCCESS;
}

}  // namespace mosaic
