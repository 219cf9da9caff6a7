#pragma once

#include <cstdint>

namespace mosaic {

// Outcome of a TGA parse, kept in TgaImage::status.
enum TgaStatus : int {
    TGA_OK = 0,
    // The pixel data ends early or cannot be read.
    TGA_ERROR_READING_FILE = 2,
    // Colour-mapped images (type 1) are refused.
    TGA_ERROR_INDEXED_COLOR = 3,
    // Header unreadable or invalid, out of memory, or the row flip failed.
    TGA_ERROR_MEMORY = 4,
    // An image type other than 2 (true colour), 3 (gray), 10 (RLE true colour).
    TGA_ERROR_UNSUPPORTED_TYPE = 5,
};

// A parsed TGA image. The record and its pixels come from the C allocator;
// tgaDestroy frees both. With status TGA_OK the pixels are width × height ×
// pixelDepth / 8 bytes, top row first, 24/32-bit pixels in R, G, B(, A)
// order; on failure imageData is null.
struct TgaImage {
    int status;
    unsigned char type;
    unsigned char pixelDepth;
    int16_t width;
    int16_t height;
    unsigned char* imageData;
    int flipped;
};

// Null for a null buffer; otherwise a record whose status tells the outcome.
TgaImage* tgaLoadBuffer(const unsigned char* buffer, long size);
// Reads the file whole through FileUtils; null when nothing could be read.
TgaImage* tgaLoad(const char* filename);
// Frees the pixels and the record; a null record is ignored.
void tgaDestroy(TgaImage* info);

}  // namespace mosaic
