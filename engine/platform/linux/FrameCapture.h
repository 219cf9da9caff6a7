#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mosaic {

// RGBA bytes of the bound frame buffer's rectangle (0, 0, width, height), top
// row first (as an image file has them). Empty for a non-positive size.
std::vector<uint8_t> readFramebufferRGBA(int width, int height);

// Sets every pixel's alpha to 255, keeping its colour. A window shows the
// frame buffer opaque whatever alpha the drawing left in it (a fade, glyph
// edges), so a capture of what the player sees is opaque too.
void makeOpaque(std::vector<uint8_t>* rgba);

// Writes 8-bit RGBA pixels (top row first) as a PNG file. The file appears
// whole or not at all: it is written beside the target and renamed into
// place. On failure `error` (when given) says why.
bool writePNGFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* error = nullptr);

}  // namespace mosaic
