#pragma once

#include <functional>
#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class Sprite;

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

// Saves the next drawn frame to an image file: a relative name goes under the
// writable path. afterCaptured(succeeded, outputPath) runs on the engine
// thread once the file is written (or the capture failed). A request made
// while another is still waiting for its frame is dropped.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);
// The step that runs inside the render pass: reads the back buffer and hands
// the saving to the I/O worker.
void onCaptureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);

// A sprite showing the image encoded in the base64 text, nearest-neighbour
// filtered (autoreleased); null when the text or the image cannot be decoded.
Sprite* createSpriteFromBase64(const char* base64);

}  // namespace utils
}  // namespace mosaic
