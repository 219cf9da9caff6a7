#include "engine/foundation/Color.h"

namespace mosaic {

namespace {

// Channel × 255 truncated toward zero. Out-of-range and NaN channels are
// clamped first: converting such a float to a byte is undefined.
uint8_t colorFloatToByte(float value) {
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint8_t>(scaled);
}

float colorByteToFloat(uint8_t value) { return static_cast<float>(value) / 255.0f; }

}  // namespace

Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}

Color3B::Color3B(const Color4F& color)
    : r(colorFloatToByte(color.r)), g(colorFloatToByte(color.g)), b(colorFloatToByte(color.b)) {}

bool Color3B::operator==(const Color4B& right) const {
    return r == right.r && g == right.g && b == right.b && right.a == 255;
}

bool Color3B::operator==(const Color4F& right) const { return right.a == 1.0f && Color4F(*this) == right; }

Color4B::Color4B(const Color4F& color)
    : r(colorFloatToByte(color.r)), g(colorFloatToByte(color.g)), b(colorFloatToByte(color.b)),
      a(colorFloatToByte(color.a)) {}

bool Color4B::operator==(const Color3B& right) const {
    return r == right.r && g == right.g && b == right.b && a == 255;
}

bool Color4B::operator==(const Color4F& right) const { return *this == Color4B(right); }

Color4F::Color4F(const Color3B& color, float alpha)
    : r(colorByteToFloat(color.r)), g(colorByteToFloat(color.g)), b(colorByteToFloat(color.b)), a(alpha) {}

Color4F::Color4F(const Color4B& color)
    : r(colorByteToFloat(color.r)), g(colorByteToFloat(color.g)), b(colorByteToFloat(color.b)),
      a(colorByteToFloat(color.a)) {}

bool Color4F::operator==(const Color3B& right) const { return a == 1.0f && Color4F(right) == *this; }

bool Color4F::operator==(const Color4B& right) const { return *this == Color4F(right); }

}  // namespace mosaic
