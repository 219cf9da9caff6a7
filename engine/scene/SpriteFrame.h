#pragma once

#include <limits>
#include <string>

#include "engine/foundation/Clonable.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/AutoPolygon.h"

namespace mosaic {

class Texture2D;

// One image inside a texture: its rectangle (points and pixels), whether it is
// stored turned by 90 degrees, its trim (offset and untrimmed size), an
// optional anchor point and an optional triangle mesh. A frame holds either a
// texture or the texture's file name (then the texture cache supplies it).
class SpriteFrame : public Ref, public Clonable {
public:
    // Rect in points.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    // Rect, offset and untrimmed size in pixels.
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame();
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

    // The texture, or the one the cache holds for the file name (not stored).
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);

    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);

    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }

    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Vec2& offsetInPixels);
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset);

    // Each setter stores only the form it is given.
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& sizeInPixels) { _originalSizeInPixels = sizeInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const Vec2& anchorPoint) { _anchorPoint = anchorPoint; }
    bool hasAnchorPoint() const;

    const PolygonInfo& getPolygonInfo() const { return _polygonInfo; }
    void setPolygonInfo(const PolygonInfo& polygonInfo) { _polygonInfo = polygonInfo; }
    bool hasPolygonInfo() const { return _polygonInfo.meshTriangles.vertCount != 0; }

    const std::string& getTextureFilename() const { return _textureFilename; }

    // Same texture, rects, rotation, offsets and sizes; no anchor, no mesh.
    SpriteFrame* clone() const override;

protected:
    Vec2 _offset;
    // NaN until a frame is given one: a frame without its own anchor point
    // leaves the sprite's anchor alone.
    Vec2 _anchorPoint{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    Size _originalSize;
    Rect _rectInPixels;
    bool _rotated = false;
    Rect _rect;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
    PolygonInfo _polygonInfo;
};

}  // namespace mosaic
