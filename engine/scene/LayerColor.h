/*
 * Declares a rectangle layer with one colour and a variant that blends two colours across its
 * corners. Both share the corner arrays, the queued command and the drawing code; the gradient
 * replaces only how updateColor fills the corner colours. An init method has to run before the
 * first draw, because it sets the size, the colours and the shader state.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

// A layer that fills its rectangle with one colour.
class LayerColor : public Layer, public BlendProtocol {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void setContentSize(const Size& size) override;
    void changeWidthAndHeight(float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);

    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    // The new value is read when draw records the footprint and again when onDraw runs.
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    // Corner order: (0, 0), (width, 0), (0, height), (width, height).
    const Vec2* getSquareVertices() const { return _squareVertices; }
    // Four entries in the same order as getSquareVertices, with components from 0 to 1.
    const Color4F* getSquareColors() const { return _squareColors; }

protected:
    LayerColor();

    void updateColor() override;
    void onDraw(const Mat4& transform, uint32_t flags);

    // Holds only until initWithColor, which switches to ALPHA_NON_PREMULTIPLIED.
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // Corners in the node's own space; _noMVPVertices holds their transformed copies, rewritten by
    // each draw.
    Vec2 _squareVertices[4];
    Color4F _squareColors[4];
    // The renderer is given a pointer to this member, so it must outlive the queued work.
    CustomCommand _customCommand;
    Vec3 _noMVPVertices[4];
};

// A colour layer whose corners run from a start colour (the node's colour)
// to an end colour along a direction vector.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& v);

    bool init() override;
    // Declaring these overloads hides the base class ones of the same name, which is why the
    // using-declaration below is needed.
    virtual bool initWithColor(const Color4B& start, const Color4B& end);
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& v);
    using LayerColor::initWithColor;

    void setStartColor(const Color3B& color) { setColor(color); }
    // This is the colour as set on the node, while the corners are computed from the displayed
    // colour.
    const Color3B& getStartColor() const { return _realColor; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& alongVector);
    const Vec2& getVector() const { return _alongVector; }
    void setCompressedInterpolation(bool compressed);
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

    std::string getDescription() const override;

protected:
    LayerGradient() = default;

    void updateColor() override;

    Color3B _endColor{0, 0, 0};
    // Multiplied with the displayed node opacity: 128 here and 128 on the node give a start alpha
    // of about 0.25.
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 255;
    Vec2 _alongVector{0.0f, -1.0f};
    bool _compressedInterpolation = true;
};

}  // namespace mosaic
