#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class Renderer;
class Texture2D;

// Turns the polyline points[0 .. offset+count) into a strip of constant
// width: two vertices per point, written for the points offset .. offset+count-1,
// then untangled so consecutive pairs do not cross. Nothing for fewer than 2 points.
void ccPolylineToStrip(const Vec2* points, float stroke, Vec2* vertices, unsigned int offset, unsigned int count);

// Where the line through C and D crosses the line A-B, as a parameter s
// along A-B (0 at A, 1 at B). False for a degenerate or parallel pair.
bool ccLineIntersectParam(Vec2 A, Vec2 B, Vec2 C, Vec2 D, float* s);

// A fading ribbon behind a moving point. Positions set on the node become
// the ribbon's head; the node's own transform stays at the origin, so the
// ribbon's vertices are in the parent's coordinates. Every update fades the
// recorded points, drops the dead ones and records the head when it has
// moved far enough.
class MotionStreak : public Node, public TextureProtocol {
public:
    // minSeg -1 means stroke / 5. The texture comes from the texture cache.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& path);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    ~MotionStreak() override;

    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    // Sets the colour and the RGB of every recorded vertex (alphas kept).
    void tintWithColor(const Color3B& colors);
    // Empties the ribbon; it keeps recording from the next update.
    void reset();

    bool isFastMode() const { return _fastMode; }
    void setFastMode(bool fastMode) { _fastMode = fastMode; }
    bool isStartingPositionInitialized() const { return _startingPositionInitialized; }
    void setStartingPositionInitialized(bool value) { _startingPositionInitialized = value; }
    float getStroke() const { return _stroke; }
    void setStroke(float stroke) { _stroke = stroke; }

    // Inspection of the ribbon.
    unsigned int getMaxPoints() const { return _maxPoints; }
    unsigned int getPointCount() const { return _nuPoints; }
    float getFadeRate() const { return _fadeDelta; }
    float getMinSegmentSq() const { return _minSeg; }
    const Vec2* getPoints() const { return _pointVertexes; }
    const float* getPointLife() const { return _pointState; }
    const Vec2* getVertices() const { return _vertices; }
    const uint8_t* getColors() const { return _colorPointer; }
    const Tex2F* getTexCoords() const { return _texCoords; }

    virtual Texture2D* getTexture() const override;
    virtual void setTexture(Texture2D* texture) override;
    virtual void setBlendFunc(const BlendFunc& blendFunc) override;
    virtual const BlendFunc& getBlendFunc() const override;

    using Node::setPosition;
    void setPosition(const Vec2& position) override;
    const Vec2& getPosition() const override;
    void setPosition(float x, float y) override;
    void getPosition(float* x, float* y) const override;
    void setPositionX(float x) override;
    float getPositionX() const override;
    void setPositionY(float y) override;
    float getPositionY() const override;
    Vec3 getPosition3D() const override;

    // A streak takes its transparency from the fading points only.
    uint8_t getOpacity() const override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    void update(float delta) override;

protected:
    MotionStreak();

    void onDraw(const Mat4& transform, uint32_t flags);

    bool _fastMode = false;
    bool _startingPositionInitialized = false;

    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Vec2 _positionR;

    float _stroke = 0.0f;
    float _fadeDelta = 0.0f;
    float _minSeg = 0.0f;

    unsigned int _maxPoints = 0;
    unsigned int _nuPoints = 0;
    unsigned int _previousNuPoints = 0;

    Vec2* _pointVertexes = nullptr;
    float* _pointState = nullptr;

    Vec2* _vertices = nullptr;
    uint8_t* _colorPointer = nullptr;
    Tex2F* _texCoords = nullptr;

    CustomCommand _customCommand;
};

}  // namespace mosaic
