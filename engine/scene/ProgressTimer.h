#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Renderer;
class Sprite;

// Shows part of a sprite according to a percentage: a pie sweeping around a
// centre point (radial) or a rectangle growing from a point (bar). The
// sprite is not a child: the timer reads its quad and draws its own geometry
// with the sprite's texture and blending in one custom command.
class ProgressTimer : public Node {
public:
    enum class Type {
        RADIAL = 0,
        BAR = 1,
    };

    static ProgressTimer* create(Sprite* sprite);

    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    Type getType() const { return _type; }
    // A new type drops the geometry; it is rebuilt at the next percentage
    // or sprite change.
    void setType(Type type);

    // Percentages are clamped to 0..100; a value equal to the stored one
    // (compared before clamping) does nothing.
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);

    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);

    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse);
    // Old spelling kept for callers of the legacy interface.
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }

    // The pie's centre or the point a bar grows from, in the sprite's unit
    // square (clamped to it).
    Vec2 getMidpoint() const { return _midpoint; }
    void setMidpoint(const Vec2& point);

    // Per axis: 1 lets the bar grow along it with the percentage, 0 keeps it full.
    Vec2 getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& barChangeRate) { _barChangeRate = barChangeRate; }

    // The geometry as built so far (alpha-space maths mapped through the
    // sprite's quad); null with a count of 0 when there is none.
    const V2F_C4B_T2F* getVertexData() const { return _vertexData; }
    int getVertexDataCount() const { return _vertexDataCount; }

    void setAnchorPoint(const Vec2& anchorPoint) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    uint8_t getOpacity() const override;
    void setOpacity(uint8_t opacity) override;
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;

protected:
    ProgressTimer();

    void updateColor() override;
    void onDraw(const Mat4& transform, uint32_t flags);

    Tex2F textureCoordFromAlphaPoint(Vec2 alpha) const;
    Vec2 vertexFromAlphaPoint(Vec2 alpha) const;
    void updateProgress();
    void updateBar();
    void updateRadial();
    Vec2 boundaryTexCoord(int index) const;
    void freeVertexData();
    bool allocVertexData(int count);

    Type _type = Type::RADIAL;
    Vec2 _midpoint;
    Vec2 _barChangeRate;
    float _percentage = 0.0f;
    Sprite* _sprite = nullptr;
    int _vertexDataCount = 0;
    V2F_C4B_T2F* _vertexData = nullptr;
    CustomCommand _customCommand;
    bool _reverseDirection = false;
    // The midpoint moved since the centre and top vertices were written.
    bool _fixedVerticesDirty = false;
};

}  // namespace mosaic
