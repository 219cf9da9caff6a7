#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class Node;
class Sprite;

namespace extension {

// Colour channels 0-1.
struct RgbaColour {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;
};

// Hue in degrees (-1 or NaN when undefined), saturation and value 0-1.
struct HsvColour {
    double h = 0;
    double s = 0;
    double v = 0;
};

// The small helpers the controls share.
class ControlSupport {
public:
    // A sprite of the named cached frame, added to the target; null (and
    // nothing added) when the frame is unknown or there is no target.
    static Sprite* addSpriteFromFrame(const std::string& frameName, Node* target, const Vec2& position,
                                      const Vec2& anchor);
    static HsvColour hsvFromRgb(RgbaColour rgba);
    static RgbaColour rgbFromHsv(HsvColour hsv);
    // A colour component of 0-1 as a byte: clamped first, NaN as 0, so no
    // value out of range reaches the integer conversion.
    static uint8_t byteOfUnit(double component);
    // The colour with its components as bytes, through byteOfUnit.
    static Color3B bytesOf(const RgbaColour& rgb);
    static Rect unionOfRects(const Rect& a, const Rect& b);
};

}  // namespace extension
}  // namespace mosaic
