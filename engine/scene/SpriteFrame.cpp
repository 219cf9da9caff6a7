/*
 * Stores a region of a texture in points and in pixels, where pixels are points times the
 * director's content scale factor. The short initialisers take points, convert them and call the
 * long ones, which take pixels and derive the points. The texture is either held directly or
 * looked up by file name when asked for. Nine-slice insets live in the texture under the frame's
 * address, so replacing the texture or destroying the frame also has to clear that entry.
 */
#include "engine/scene/SpriteFrame.h"

#include <cmath>
#include <limits>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

namespace {

float spriteFrameScale() {
    // Without a director the factor is 1, so points and pixels are the same.
    Director* director = Director::getInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

Rect spriteFrameRectScaled(const Rect& rect, float factor) {
    // With a factor of 2, the rectangle (10, 20, 30, 40) becomes (20, 40, 60, 80).
    return Rect(rect.origin.x * factor, rect.origin.y * factor, rect.size.width * factor, rect.size.height * factor);
}

}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return initAutoreleased(new (std::nothrow) SpriteFrame(), [&](SpriteFrame& frame) {
        return frame.initWithTextureFilename(filename, rect);
    });
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return initAutoreleased(new (std::nothrow) SpriteFrame(), [&](SpriteFrame& frame) {
        return frame.initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return initAutoreleased(new (std::nothrow) SpriteFrame(), [&](SpriteFrame& frame) {
        return frame.initWithTexture(texture, rect);
    });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return initAutoreleased(new (std::nothrow) SpriteFrame(), [&](SpriteFrame& frame) {
        return frame.initWithTexture(texture, rect, rotated, offset, originalSize);
    });
}

SpriteFrame::SpriteFrame() {}

// A texture keys its nine-slice insets by frame address: a frame that goes
// takes its entry along, or a later frame at the same address would find it.
SpriteFrame::~SpriteFrame() {
    // Comes before the release, which may destroy the texture.
    if (_texture) _texture->removeFrameCapInsets(this);
    safeRelease(_texture);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    const Rect rectInPixels = spriteFrameRectScaled(rect, spriteFrameScale());
    // The untrimmed size equals the rectangle and the offset is zero, which describes an image
    // without any trim.
    return initWithTexture(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect) {
    const Rect rectInPixels = spriteFrameRectScaled(rect, spriteFrameScale());
    return initWithTextureFilename(filename, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    // Re-initialising must not leak the texture held before.
    setTexture(texture);
    const float scale = spriteFrameScale();
    _rectInPixels = rect;
    // The reciprocal takes pixels back to points: at a factor of 2, a width of 60 pixels gives 30
    // points.
    _rect = spriteFrameRectScaled(rect, 1.0f / scale);
    _offsetInPixels = offset;
    _offset = offset / scale;
    _originalSizeInPixels = originalSize;
    _originalSize = originalSize / scale;
    _rotated = rotated;
    // NaN stands for "no anchor", so initialising again drops an anchor set earlier.
    _anchorPoint = Vec2(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    safeRelease(_texture);
    _textureFilename = filename;
    const float scale = spriteFrameScale();
    _rectInPixels = rect;
    _rect = spriteFrameRectScaled(rect, 1.0f / scale);
    _offsetInPixels = offset;
    _offset = offset / scale;
    _originalSizeInPixels = originalSize;
    _originalSize = originalSize / scale;
    _rotated = rotated;
    _anchorPoint = Vec2(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
    return true;
}

Texture2D* SpriteFrame::getTexture() {
    // A held texture wins over the file name. With neither of them, or without a texture cache,
    // the result is null.
    if (_texture) return _texture;
    if (!_textureFilename.empty()) {
        Director* director = Director::getInstance();
        TextureCache* cache = director ? director->getTextureCache() : nullptr;
        return cache ? cache->addImage(_textureFilename) : nullptr;
    }
    return nullptr;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    // Setting the same texture again keeps the insets; a change of texture removes the entry from
    // the old one while it is still held.
    if (_texture && _texture != texture) _texture->removeFrameCapInsets(this);
    setRetained(_texture, texture);
}

// The setters for rectangle and offset write both units from the one given, so the pair agrees as
// long as the content scale factor stays the same.
void SpriteFrame::setRect(const Rect& rect) {
    _rect = rect;
    _rectInPixels = spriteFrameRectScaled(rect, spriteFrameScale());
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
    _rectInPixels = rectInPixels;
    _rect = spriteFrameRectScaled(rectInPixels, 1.0f / spriteFrameScale());
}

void SpriteFrame::setOffset(const Vec2& offset) {
    _offset = offset;
    _offsetInPixels = offset * spriteFrameScale();
}

void SpriteFrame::setOffsetInPixels(const Vec2& offsetInPixels) {
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels / spriteFrameScale();
}

// NaN is not equal even to itself, hence isnan and not a comparison. Testing x is enough for the
// unset state, where both parts are NaN.
bool SpriteFrame::hasAnchorPoint() const { return !std::isnan(_anchorPoint.x); }

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = new (std::nothrow) SpriteFrame();
    if (!copy) return nullptr;
    // Runs before setTexture because it releases the texture held by the copy; in the other order
    // the clone would lose its texture. The values are passed in pixels, as this overload expects.
    copy->initWithTextureFilename(_textureFilename, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    copy->setTexture(_texture);
    copy->autorelease();
    return copy;
}

}  // namespace mosaic
