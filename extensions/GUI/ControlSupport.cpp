/*
 * Gives the controls stateless help with sprites, colours and rectangles. Colour components,
 * saturation and brightness are doubles from 0 to 1 and hue is in degrees; a colour for a sprite
 * goes from HSV to RGB and then through bytesOf.
 */
#include "extensions/GUI/ControlSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {
namespace extension {

// Returns null if the target, the frame or the sprite is missing, and then adds nothing. On
// success the parent keeps the sprite and the caller merely borrows the pointer.
Sprite* ControlSupport::addSpriteFromFrame(const std::string& frameName, Node* target, const Vec2& position,
                                           const Vec2& anchor) {
    if (!target) return nullptr;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameForUse(frameName);
    if (!frame) return nullptr;
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    target->addChild(sprite, 0);
    return sprite;
}

HsvColour ControlSupport::hsvFromRgb(RgbaColour in) {
    HsvColour out;
    const double max = std::max({in.r, in.g, in.b});
    const double min = std::min({in.r, in.g, in.b});
    out.v = max;
    const double delta = max - min;
    // Black has no hue, and dividing by its maximum is impossible, so -1 marks the hue as
    // undefined.
    if (!(max > 0.0)) {
        out.s = 0.0;
        out.h = -1.0;
        return out;
    }
    out.s = delta / max;
    if (in.r >= max) {
        // For (1, 0.5, 0) this gives 0.5, which becomes 30 degrees below.
        out.h = (in.g - in.b) / delta;
    } else if (in.g >= max) {
        out.h = 2.0 + (in.b - in.r) / delta;
    } else {
        out.h = 4.0 + (in.r - in.g) / delta;
    }
    out.h *= 60.0;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives -30, stored as 330.
    if (out.h < 0.0) out.h += 360.0;
    return out;
}

RgbaColour ControlSupport::rgbFromHsv(HsvColour in) {
    RgbaColour out;
    out.a = 1.0;
    if (in.s <= 0.0) {
        const double grey = std::isnan(in.h) ? in.v : 0.0;
        out.r = out.g = out.b = grey;
        return out;
    }
    // 360 is the same hue as 0 and would otherwise fall into a seventh sector.
    double hh = in.h >= 360.0 ? 0.0 : in.h;
    hh /= 60.0;
    const long i = static_cast<long>(hh);
    const double f = hh - static_cast<double>(i);
    // The lowest, falling and rising components within a sector. Hue 30 at full saturation and
    // brightness has i = 0 and f = 0.5, so t = 0.5 and the result is (1, 0.5, 0).
    const double p = in.v * (1.0 - in.s);
    const double q = in.v * (1.0 - in.s * f);
    const double t = in.v * (1.0 - in.s * (1.0 - f));
    switch (i) {
        case 0: out.r = in.v; out.g = t; out.b = p; break;
        case 1: out.r = q; out.g = in.v; out.b = p; break;
        case 2: out.r = p; out.g = in.v; out.b = t; break;
        case 3: out.r = p; out.g = q; out.b = in.v; break;
        case 4: out.r = t; out.g = p; out.b = in.v; break;
        default: out.r = in.v; out.g = p; out.b = q; break;
    }
    return out;
}

uint8_t ControlSupport::byteOfUnit(double component) {
    if (!(component > 0.0)) return 0;  // NaN too
    if (component >= 1.0) return 255;
    // Truncates, so 0.5 becomes 127. The checks above keep the product within a byte, outside
    // which the cast would be undefined.
    return static_cast<uint8_t>(component * 255.0);
}

Color3B ControlSupport::bytesOf(const RgbaColour& rgb) {
    return Color3B(byteOfUnit(rgb.r), byteOfUnit(rgb.g), byteOfUnit(rgb.b));
}

// The smallest rectangle around both, including any gap: x from 0 to 10 and from 20 to 30 gives a
// width of 30.
Rect ControlSupport::unionOfRects(const Rect& a, const Rect& b) {
    const float x1 = std::min(a.getMinX(), b.getMinX());
    const float y1 = std::min(a.getMinY(), b.getMinY());
    const float x2 = std::max(a.getMaxX(), b.getMaxX());
    const float y2 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x1, y1, x2 - x1, y2 - y1);
}

}  // namespace extension
}  // namespace mosaic
