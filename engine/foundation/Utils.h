#pragma once

#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

// The smallest power of two >= x for 1 <= x <= 2^30; 0 for x = 0. Values with
// no such int (negative, above 2^30) also give 0.
int ccNextPowerOfTwo(int x);

// Readers of the brace notation of property lists: "{x,y}" for points and
// sizes, "{{x,y},{w,h}}" for rectangles. Blanks around the numbers are
// allowed; malformed text gives the zero value.
Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);

namespace utils {

// The number reader of every text format: C atof on a copy of at most 255
// characters, cut seven digits after the first decimal point so that every
// reader rounds the same way. 0 for a null text.
double atof(const char* text);

// Wall-clock seconds, microseconds as the fraction.
double gettime();
// Wall-clock milliseconds.
long long getTimeInMilliseconds();

}  // namespace utils
}  // namespace mosaic
