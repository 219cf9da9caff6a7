#pragma once
// A sprite frame of one colour, made from pixels in memory and put into the
// sprite-frame cache under a name, for tests that need frames without image
// files.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {
namespace testing {

inline SpriteFrame* addSolidSpriteFrame(const std::string& name, int width, int height, uint8_t r = 255,
                                        uint8_t g = 255, uint8_t b = 255) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), PixelFormat::RGBA8888, width, height,
                          Size(float(width), float(height)));
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, float(width), float(height)));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    texture->release();
    return frame;
}

}  // namespace testing
}  // namespace mosaic
