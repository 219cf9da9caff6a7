#pragma once

// Helpers for sprite tests: textures of known pixels, made on the GL context
// of a SceneRenderHarness (or any current context).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {
namespace testing {

using SpriteTestRgba = std::array<uint8_t, 4>;

inline constexpr SpriteTestRgba kSpriteRed{255, 0, 0, 255};
inline constexpr SpriteTestRgba kSpriteGreen{0, 255, 0, 255};
inline constexpr SpriteTestRgba kSpriteBlue{0, 0, 255, 255};
inline constexpr SpriteTestRgba kSpriteWhite{255, 255, 255, 255};
inline constexpr SpriteTestRgba kSpriteBlack{0, 0, 0, 255};

// An image of width x height whose rows are given top row first.
inline Image* spriteTestImage(int width, int height, const std::vector<SpriteTestRgba>& pixels) {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels.size() * 4);
    for (const auto& p : pixels) bytes.insert(bytes.end(), p.begin(), p.end());
    Image* image = new Image();
    image->initWithRawData(bytes.data(), static_cast<ssize_t>(bytes.size()), width, height, 8, false);
    return image;
}

// A texture in the director's cache under `key`, nearest-neighbour filtered
// so that every texel shows as itself.
inline Texture2D* spriteTestTexture(const std::string& key, int width, int height,
                                    const std::vector<SpriteTestRgba>& pixels) {
    Image* image = spriteTestImage(width, height, pixels);
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, key);
    image->release();
    if (texture) texture->setAliasTexParameters();
    return texture;
}

inline Texture2D* spriteTestSolidTexture(const std::string& key, int width, int height, SpriteTestRgba colour) {
    return spriteTestTexture(key, width, height, std::vector<SpriteTestRgba>(size_t(width * height), colour));
}

// 2x2: top row red, green; bottom row blue, white.
inline Texture2D* spriteTestQuadrantTexture() {
    return spriteTestTexture("sprite-test-quadrants", 2, 2, {kSpriteRed, kSpriteGreen, kSpriteBlue, kSpriteWhite});
}

}  // namespace testing
}  // namespace mosaic
