/*
 * Decodes uncompressed and run-length encoded TGA images, from memory or from a file, into a
 * heap-allocated TgaImage. tgaParse checks the header, allocates the pixels, has the raw or RLE
 * reader fill them, then reverses the rows if the header calls for it. tgaLoadBuffer records the
 * outcome in `status`, so a non-null result may hold no pixels and callers must check it. Results
 * are released with tgaDestroy.
 */
#include "engine/foundation/TgaImage.h"

#include <cstdlib>
#include <cstring>

#include "engine/foundation/Data.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

constexpr long kTgaHeaderSize = 18;

// Low byte first: 0x80 0x02 gives 0x0280, or 640. Values from 0x8000 up come out negative, which
// tgaParse refuses as a size.
int16_t tgaReadLE16(const unsigned char* p) {
    return int16_t(uint16_t(p[0]) | (uint16_t(p[1]) << 8));
}

// 24- and 32-bit TGA pixels are stored B, G, R(, A).
void tgaSwapRedBlue(unsigned char* pixel, int bytesPerPixel) {
    if (bytesPerPixel >= 3) {
        unsigned char t = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = t;
    }
}

int tgaReadRaw(TgaImage* info, const unsigned char* buffer, long size, size_t total, int bpp) {
    size_t bytes = total * size_t(bpp);
    if (size_t(size - kTgaHeaderSize) < bytes) return TGA_ERROR_READING_FILE;
    std::memcpy(info->imageData, buffer + kTgaHeaderSize, bytes);
    if (bpp >= 3) {
        for (size_t i = 0; i < bytes; i += size_t(bpp)) tgaSwapRedBlue(info->imageData + i, bpp);
    }
    return TGA_OK;
}

// Every packet is clipped to the pixels still missing, and every read is
// checked against the end of the buffer, so a lying packet cannot write past
// the image or read past the file.
int tgaReadRLE(TgaImage* info, const unsigned char* buffer, long size, size_t total, int bpp) {
    const size_t end = size_t(size);
    size_t pos = size_t(kTgaHeaderSize);
    size_t written = 0;
    unsigned char* out = info->imageData;
    while (written < total) {
        if (pos >= end) return TGA_ERROR_READING_FILE;
        const unsigned char packet = buffer[pos++];
        // The low seven bits hold the count less one and the high bit picks the kind: 0x82 repeats
        // one stored pixel three times, 0x02 is followed by three separate pixels.
        size_t count = size_t(packet & 0x7F) + 1;
        if (count > total - written) count = total - written;
        if (packet & 0x80) {
            if (end - pos < size_t(bpp)) return TGA_ERROR_READING_FILE;
            unsigned char pixel[4];
            std::memcpy(pixel, buffer + pos, size_t(bpp));
            tgaSwapRedBlue(pixel, bpp);
            pos += size_t(bpp);
            for (size_t i = 0; i < count; ++i) {
                std::memcpy(out + written * size_t(bpp), pixel, size_t(bpp));
                ++written;
            }
        } else {
            if ((end - pos) / size_t(bpp) < count) return TGA_ERROR_READING_FILE;
            for (size_t i = 0; i < count; ++i) {
                unsigned char* dst = out + written * size_t(bpp);
                std::memcpy(dst, buffer + pos, size_t(bpp));
                tgaSwapRedBlue(dst, bpp);
                pos += size_t(bpp);
                ++written;
            }
        }
    }
    return TGA_OK;
}

// Swaps rows from both ends inwards through one spare row; an odd middle row stays put. False
// means the spare row could not be allocated, and no pixel has moved.
bool tgaFlipRows(TgaImage* info, int bpp) {
    const size_t rowSize = size_t(info->width) * size_t(bpp);
    auto* row = static_cast<unsigned char*>(MemoryRanOut::allocate(rowSize));
    if (!row) return false;
    unsigned char* data = info->imageData;
    for (int top = 0, bottom = info->height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = data + size_t(top) * rowSize;
        unsigned char* b = data + size_t(bottom) * rowSize;
        std::memcpy(row, a, rowSize);
        std::memcpy(a, b, rowSize);
        std::memcpy(b, row, rowSize);
    }
    free(row);
    return true;
}

int tgaParse(TgaImage* info, const unsigned char* buffer, long size) {
    if (size < kTgaHeaderSize) return TGA_ERROR_MEMORY;
    info->type = buffer[2];
    info->width = tgaReadLE16(buffer + 12);
    info->height = tgaReadLE16(buffer + 14);
    info->pixelDepth = buffer[16];
    // A set bit means the top row is stored first. Such images are reversed below, so decoded
    // pixels start with the bottom row either way.
    info->flipped = (buffer[17] & 0x20) ? 1 : 0;

    if (info->type == 1) return TGA_ERROR_INDEXED_COLOR;
    if (info->type != 2 && info->type != 3 && info->type != 10) return TGA_ERROR_UNSUPPORTED_TYPE;
    // Sizes and depths that no pixel buffer can describe are header errors.
    if (info->width <= 0 || info->height <= 0) return TGA_ERROR_MEMORY;
    const unsigned depth = info->pixelDepth;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return TGA_ERROR_MEMORY;

    const int bpp = int(depth / 8);
    // Each side is at most 32767, so even at four bytes per pixel the byte count stays below 2^32.
    const size_t total = size_t(info->width) * size_t(info->height);
    const size_t available = size_t(size - kTgaHeaderSize);
    // Refuse before allocating when the file cannot hold that many pixels:
    // raw data needs every byte, and an RLE packet of 1 + bpp bytes makes at
    // most 128 pixels.
    if (info->type == 10) {
        // Rounded up, so a cut-off last packet counts as whole. At 3 bytes per pixel, 313 bytes
        // give 316 / 4 = 79 packets or 10112 pixels, enough for 100 x 100; 312 bytes give 78
        // packets or 9984 pixels and are refused.
        size_t packets = (available + size_t(bpp)) / (size_t(bpp) + 1);
        if (packets * 128 < total) return TGA_ERROR_READING_FILE;
    } else if (available / size_t(bpp) < total) {
        return TGA_ERROR_READING_FILE;
    }

    info->imageData = static_cast<unsigned char*>(MemoryRanOut::allocate(total * size_t(bpp)));
    if (!info->imageData) return TGA_ERROR_MEMORY;

    int status = info->type == 10 ? tgaReadRLE(info, buffer, size, total, bpp)
                                  : tgaReadRaw(info, buffer, size, total, bpp);
    // The pixels stay attached to `info`; tgaLoadBuffer frees them on failure.
    if (status != TGA_OK) return status;

    if (info->flipped) {
        if (!tgaFlipRows(info, bpp)) return TGA_ERROR_MEMORY;
        info->flipped = 0;
    }
    return TGA_OK;
}

}  // namespace

TgaImage* tgaLoadBuffer(const unsigned char* buffer, long size) {
    if (!buffer) return nullptr;
    // Zeroed so that imageData is null when tgaParse fails before allocating, and the free below
    // does nothing.
    auto* info = static_cast<TgaImage*>(MemoryRanOut::allocateZeroed(1, sizeof(TgaImage)));
    if (!info) return nullptr;
    info->status = tgaParse(info, buffer, size);
    if (info->status != TGA_OK) {
        // Half-read pixels are of no use to anyone.
        free(info->imageData);
        info->imageData = nullptr;
    }
    return info;
}

// Null means no name or no file data; a file that was read but could not be decoded gives an
// object with an error status.
TgaImage* tgaLoad(const char* filename) {
    if (!filename) return nullptr;
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    if (data.isNull()) return nullptr;
    return tgaLoadBuffer(data.getBytes(), long(data.getSize()));
}

void tgaDestroy(TgaImage* info) {
    if (!info) return;
    free(info->imageData);
    free(info);
}

}  // namespace mosaic
