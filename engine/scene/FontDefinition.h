#pragma once

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Types.h"

namespace mosaic {

// Shadow settings of a system-font rendering.
struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0.0f;
    // 0 to 1.
    float _shadowOpacity = 0.0f;
};

// Outline settings of a system-font rendering.
struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B::BLACK;
    uint8_t _strokeAlpha = 255;
    float _strokeSize = 0.0f;
};

// The description of a text rendered with a system font: what a system-font
// label hands to its texture and to the device's text renderer.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    TextVAlignment _vertAlignment = TextVAlignment::TOP;
    // 0 in either direction means unconstrained.
    Size _dimensions;
    Color3B _fontFillColor = Color3B::WHITE;
    uint8_t _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
};

}  // namespace mosaic
