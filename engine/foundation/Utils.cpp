/*
 * Parses brace-notation text into points, sizes and rectangles, rounds integers up to powers of
 * two and reads the wall clock. The geometry readers share one pair parser, which sends both
 * halves through the number reader below, so that digits are cut alike everywhere. Any parse step
 * that fails leads to the zero value.
 */
#include "engine/foundation/Utils.h"

#include <sys/time.h>

#include <cstdlib>
#include <cstring>

namespace mosaic {

namespace {

// The pair rule of the brace notation: "{a,b}" with two non-empty items and
// no nested braces; text outside the first braces is ignored.
bool utilsSplitBracedPair(const std::string& text, std::string* first, std::string* second) {
    if (text.empty()) return false;
    const size_t open = text.find('{');
    const size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    const std::string inner = text.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find('{') != std::string::npos) return false;
    const size_t comma = inner.find(',');
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) return false;
    *first = inner.substr(0, comma);
    *second = inner.substr(comma + 1);
    return !first->empty() && !second->empty();
}

// Writes a and b only on success; the callers leave their floats uninitialised and rely on the
// result to know whether to read them.
bool utilsParsePair(const std::string& text, float* a, float* b) {
    std::string first, second;
    if (!utilsSplitBracedPair(text, &first, &second)) return false;
    *a = static_cast<float>(utils::atof(first.c_str()));
    *b = static_cast<float>(utils::atof(second.c_str()));
    return true;
}

}  // namespace

Vec2 PointFromString(const std::string& text) {
    float x, y;
    return utilsParsePair(text, &x, &y) ? Vec2(x, y) : Vec2::ZERO;
}

Size SizeFromString(const std::string& text) {
    float width, height;
    return utilsParsePair(text, &width, &height) ? Size(width, height) : Size::ZERO;
}

Rect RectFromString(const std::string& text) {
    if (text.empty()) return Rect::ZERO;
    const size_t open = text.find('{');
    size_t close = text.find('}');
    // Steps on to the third closing brace, which ends the whole rectangle: in "{{1,2},{3,4}}" the
    // first two end the pairs.
    for (int i = 0; i < 2 && close != std::string::npos; ++i) close = text.find('}', close + 1);
    if (open == std::string::npos || close == std::string::npos || close < open) return Rect::ZERO;

    const std::string inner = text.substr(open + 1, close - open - 1);
    const size_t originEnd = inner.find('}');
    if (originEnd == std::string::npos) return Rect::ZERO;
    // Searching from the origin's closing brace skips the comma inside the origin and finds the
    // one between the pairs.
    const size_t comma = inner.find(',', originEnd);
    if (comma == std::string::npos) return Rect::ZERO;

    float x, y, width, height;
    if (!utilsParsePair(inner.substr(0, comma), &x, &y)) return Rect::ZERO;
    if (!utilsParsePair(inner.substr(comma + 1), &width, &height)) return Rect::ZERO;
    return Rect(x, y, width, height);
}

int ccNextPowerOfTwo(int x) {
    if (x <= 0 || x > (1 << 30)) return 0;
    // Subtracting one first keeps exact powers: 8 becomes 7 and comes back as 8, while 9 becomes
    // 8, fills to 15 and gives 16.
    unsigned int v = static_cast<unsigned int>(x) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1);
}

namespace utils {

double atof(const char* text) {
    if (!text) return 0.0;
    constexpr size_t kUtilsAtofBufferSize = 256;
    char copy[kUtilsAtofBufferSize];
    std::strncpy(copy, text, kUtilsAtofBufferSize - 1);
    // strncpy writes no terminator when the text fills the buffer.
    copy[kUtilsAtofBufferSize - 1] = '\0';

    // Keep the point and seven digits when the buffer holds that many after it.
    if (char* point = std::strchr(copy, '.')) {
        const size_t at = static_cast<size_t>(point - copy);
        // For "1.23456789" the point is at 1, so the terminator lands at 9 and "1.2345678"
        // remains.
        if (at + 8 < kUtilsAtofBufferSize) copy[at + 8] = '\0';
    }
    return std::atof(copy);
}

double gettime() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
}

long long getTimeInMilliseconds() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

}  // namespace utils
}  // namespace mosaic
