#pragma once

#include <cstddef>

namespace mosaic {

// The PNG the statistics labels draw from, built into the program: 999 x 54
// RGBA, white glyphs of "." to "~" in 12 x 32 cells from the left edge
// (engine/resources/stats/fps_images.png, made by tools/make_stats_image.py).
const unsigned char* getStatsImageData();
std::size_t getStatsImageSize();

// The texture-cache key the statistics texture is kept under.
constexpr const char* kStatsImageKey = "/cc_fps_images";
// Cell size and first character of the glyph grid.
constexpr int kStatsImageItemWidth = 12;
constexpr int kStatsImageItemHeight = 32;
constexpr char kStatsImageFirstChar = '.';

}  // namespace mosaic
