/*
 * Turns the opaque runs along two edges of a nine-patch frame into a cap-inset rectangle. A frame
 * is set through the constructor or setImageFrame, and computeCapInsets then scans one stored row
 * and one stored column and combines the two runs. Each scan checks the image and the frame first,
 * so pixels are read only from a frame proven to lie inside the decoded buffer. For a rotated
 * frame the two scans swap roles, and the result is divided by the director's content scale
 * factor.
 */
#include "engine/scene/NinePatchImageParser.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"

namespace mosaic {

bool NinePatchImageParser::hasNinePatchSuffix(const std::string& path) {
    static const std::string suffix = ".9.png";
    // The strict size comparison keeps the subtraction from wrapping and rejects a path that is
    // nothing but the suffix.
    return path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

NinePatchImageParser::NinePatchImageParser(Image* image, const Rect& frameRect, bool rotated)
    : _image(image), _frame(frameRect), _rotated(rotated) {}

NinePatchImageParser::~NinePatchImageParser() = default;

void NinePatchImageParser::setImageFrame(Image* image, const Rect& frameRect, bool rotated) {
    _image = image;
    _frame = frameRect;
    _rotated = rotated;
}

bool NinePatchImageParser::usable() const {
    if (!_image || !_image->getData() || _image->getRenderFormat() != PixelFormat::RGBA8888) return false;
    // Held as 64-bit values so that the sums and the width * height * 4 product below can't
    // overflow an int.
    const long long width = _image->getWidth();
    const long long height = _image->getHeight();
    // The frame comes from a file: each value must be finite and within the
    // sheet before it becomes an integer, and the sums are taken wide.
    auto inRange = [](float v, long long limit) { return std::isfinite(v) && v >= 0.0f && double(v) <= double(limit); };
    // The frame's sizes are given unrotated, so either one may lie along the sheet's longer side;
    // the exact fit is checked further down once the extents are swapped.
    const float longest = float(std::max(width, height));
    if (!inRange(_frame.origin.x, width) || !inRange(_frame.origin.y, height) || !inRange(_frame.size.width, longest) ||
        !inRange(_frame.size.height, longest))
        return false;
    const long long x0 = static_cast<long long>(_frame.origin.x);
    const long long y0 = static_cast<long long>(_frame.origin.y);
    const long long w = static_cast<long long>(_frame.size.width);
    const long long h = static_cast<long long>(_frame.size.height);
    // The lines read cover the frame's stored extent, which a rotation swaps.
    const long long extentX = _rotated ? h : w;
    const long long extentY = _rotated ? w : h;
    return w > 0 && h > 0 && x0 + extentX <= width && y0 + extentY <= height &&
           width * height * 4 <= static_cast<long long>(_image->getDataLen());
}

std::pair<float, float> NinePatchImageParser::scan(int x0, int y0, int stepX, int stepY, int length) const {
    const unsigned char* data = _image->getData();
    const int width = _image->getWidth();
    // Four bytes a pixel with alpha last: in a sheet 10 pixels wide, the alpha of pixel (2, 1) is
    // byte (1 * 10 + 2) * 4 + 3 = 51.
    auto alphaAt = [&](int i) { return data[(static_cast<long long>(y0 + i * stepY) * width + x0 + i * stepX) * 4 + 3]; };
    float start = 0.0f;
    float end = 0.0f;
    // Starting from the first pixel's own alpha means that a run touching the edge causes no
    // change at 0 and keeps start at 0. Alphas 0, 0, 255, 255, 0 give start 2 and end 4, so end is
    // one past the run.
    unsigned char previous = length > 0 ? alphaAt(0) : 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char alpha = alphaAt(i);
        if (alpha != previous) {
            if (alpha != 0) {
                start = static_cast<float>(i);
            } else {
                end = static_cast<float>(i);
                return {start, end};
            }
        }
        previous = alpha;
    }
    return {start, 0.0f};
}

std::pair<float, float> NinePatchImageParser::scanHorizontalMarkers() const {
    if (!usable()) return {0.0f, 0.0f};
    const int x0 = static_cast<int>(_frame.origin.x);
    const int y0 = static_cast<int>(_frame.origin.y);
    const int length = static_cast<int>(_rotated ? _frame.size.height : _frame.size.width);
    return scan(x0, y0, 1, 0, length);
}

std::pair<float, float> NinePatchImageParser::scanVerticalMarkers() const {
    if (!usable()) return {0.0f, 0.0f};
    const int h = static_cast<int>(_frame.size.height);
    // A rotated frame is stored h wide and w tall, so its last stored column is x + h - 1 and is
    // read over w pixels.
    const int x0 = static_cast<int>(_frame.origin.x) + (_rotated ? h - 1 : 0);
    const int y0 = static_cast<int>(_frame.origin.y);
    const int length = static_cast<int>(_rotated ? _frame.size.width : _frame.size.height);
    return scan(x0, y0, 0, 1, length);
}

Rect NinePatchImageParser::computeCapInsets() {
    const std::pair<float, float> horizontal = scanHorizontalMarkers();
    const std::pair<float, float> vertical = scanVerticalMarkers();
    Rect insets;
    if (!_rotated) {
        insets = Rect(horizontal.first, vertical.first, horizontal.second - horizontal.first,
                      vertical.second - vertical.first);
    } else {
        // Truncated just as the scan length is, so that the flip below counts from the same edge.
        // With h = 20 and a stored run from 5 to 12, the inset starts at 20 - 12 = 8 and is 7
        // high.
        const float h = static_cast<float>(static_cast<int>(_frame.size.height));
        insets = Rect(vertical.second, h - horizontal.second, vertical.second - vertical.first,
                      horizontal.second - horizontal.first);
    }
    Director* director = Director::peekInstance();
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    // A scale of zero or below leaves the insets in pixels instead of dividing by it.
    if (scale > 0.0f && scale != 1.0f)
        insets = Rect(insets.origin.x / scale, insets.origin.y / scale, insets.size.width / scale,
                      insets.size.height / scale);
    return insets;
}

}  // namespace mosaic
