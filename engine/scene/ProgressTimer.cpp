/*
 * Builds a vertex array in a unit square laid over the sprite and draws it with the sprite's
 * texture. Setters change the state, updateProgress picks the radial or bar builder, and both
 * builders map unit-square points through the sprite's quad into positions and texture
 * coordinates. The draw method queues a command whose callback reads the array later. The array
 * and its count change together, and the count tells a builder whether the existing layout still
 * fits. A new timer has no array, and so draws nothing, until its percentage first changes.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/foundation/MemoryRanOut.h"
#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace {

// The boundary corners in alpha space, clockwise from the top-right
// (anticlockwise from the top-left when reversed): the bit pairs of 0x4B.
constexpr unsigned int kProgressTimerCornerBits = 0x4B;

// The argument order matters for NaN: std::max keeps its first argument when the comparison fails,
// so NaN becomes 0.
inline float progressTimerClamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

}  // namespace

ProgressTimer::ProgressTimer() {}

ProgressTimer::~ProgressTimer() {
    freeVertexData();
    // The mark set in setSprite is taken back before the release, since the sprite may live on
    // with other owners.
    if (_sprite) {
        _sprite->setDrawnByAnother(false);
        _sprite->release();
    }
    _sprite = nullptr;
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return initAutoreleased(new (std::nothrow) ProgressTimer(),
                            [&](ProgressTimer& timer) { return timer.initWithSprite(sprite); });
}

// Resets the timer to a centred, forward pie at 0 percent. A null sprite is accepted and the
// result is still true; such a timer has nothing to draw until setSprite supplies one.
bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setPercentage(0.0f);
    // On a timer already in use, setPercentage may just have rebuilt geometry for the old sprite.
    // Dropping it here lets the type and direction be assigned directly and keeps setSprite from
    // rebuilding.
    freeVertexData();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    setMidpoint(Vec2(0.5f, 0.5f));
    setBarChangeRate(Vec2(1.0f, 1.0f));
    setSprite(sprite);
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return true;
}

void ProgressTimer::freeVertexData() {
    std::free(_vertexData);
    _vertexData = nullptr;
    _vertexDataCount = 0;
}

// On failure the pointer is null and the count 0, a state that draw skips and in which the
// builders allocate again. Any earlier array is gone either way, so callers must refill each
// vertex, colours included.
bool ProgressTimer::allocVertexData(int count) {
    freeVertexData();
    _vertexData = static_cast<V2F_C4B_T2F*>(
        MemoryRanOut::allocateZeroed(static_cast<size_t>(count), sizeof(V2F_C4B_T2F)));
    if (!_vertexData) return false;
    _vertexDataCount = count;
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    if (_percentage == percentage) return;
    _percentage = std::min(100.0f, std::max(0.0f, percentage));
    updateProgress();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (_sprite == sprite) return;
    // The timer draws its sprite's picture with its own vertices: the
    // sprite is charged as one that draws nothing of its own meanwhile.
    if (sprite) {
        sprite->retain();
        sprite->setDrawnByAnother(true);
    }
    if (_sprite) {
        _sprite->setDrawnByAnother(false);
        _sprite->release();
    }
    _sprite = sprite;
    // Without a sprite there is nothing to show; the size stays as it was.
    if (_sprite) setContentSize(_sprite->getContentSize());
    // Positions and texture coordinates come from the old sprite's quad, so they can't be kept.
    // With a null sprite the builder returns at once and the array stays empty.
    if (_vertexData) {
        freeVertexData();
        updateProgress();
    }
}

void ProgressTimer::setType(Type type) {
    if (type == _type) return;
    // The count alone can't tell the types apart: a pie ending on its second edge has 4 vertices,
    // as a forward bar does, and would be drawn as a strip.
    freeVertexData();
    _type = type;
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == _reverseDirection) return;
    _reverseDirection = reverse;
    // The geometry of the other direction has another shape (and, for a
    // bar, another vertex count): build it afresh rather than reuse it.
    if (_vertexData) {
        freeVertexData();
        updateProgress();
    }
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    const Vec2 clamped(progressTimerClamp01(point.x), progressTimerClamp01(point.y));
    if (clamped == _midpoint) return;
    _midpoint = clamped;
    // The centre and top vertices depend on the midpoint: rewrite them at
    // the next rebuild even when the vertex count stays.
    _fixedVerticesDirty = true;
}

void ProgressTimer::setAnchorPoint(const Vec2& anchorPoint) { Node::setAnchorPoint(anchorPoint); }

void ProgressTimer::setColor(const Color3B& color) {
    if (!_sprite) return;
    _sprite->setColor(color);
    updateColor();
}

const Color3B& ProgressTimer::getColor() const {
    if (_sprite) return _sprite->getColor();
    return Node::getColor();
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    if (!_sprite) return;
    _sprite->setOpacity(opacity);
    updateColor();
}

uint8_t ProgressTimer::getOpacity() const {
    if (_sprite) return _sprite->getOpacity();
    return Node::getOpacity();
}

// Gives each vertex the colour of the quad's top-left corner, so a sprite with differing corner
// colours is shown in that one colour. The colour and opacity setters change the sprite first and
// then call this to copy the result.
void ProgressTimer::updateColor() {
    if (!_sprite || !_vertexData) return;
    const Color4B color = _sprite->getQuad().tl.colors;
    for (int i = 0; i < _vertexDataCount; ++i) _vertexData[i].colors = color;
}

// Interpolates between the quad's bottom-left (0, 0) and top-right (1, 1) corners: with u running
// from 0.2 to 0.6, an alpha x of 0.25 gives 0.3.
Tex2F ProgressTimer::textureCoordFromAlphaPoint(Vec2 alpha) const {
    if (!_sprite) return Tex2F(0.0f, 0.0f);
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    const Vec2 min(quad.bl.texCoords.u, quad.bl.texCoords.v);
    const Vec2 max(quad.tr.texCoords.u, quad.tr.texCoords.v);
    // A rotated frame lies on its side in the texture.
    if (_sprite->isTextureRectRotated()) std::swap(alpha.x, alpha.y);
    return Tex2F(min.x * (1.0f - alpha.x) + max.x * alpha.x, min.y * (1.0f - alpha.y) + max.y * alpha.y);
}

Vec2 ProgressTimer::vertexFromAlphaPoint(Vec2 alpha) const {
    if (!_sprite) return Vec2::ZERO;
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    const Vec2 min(quad.bl.vertices.x, quad.bl.vertices.y);
    const Vec2 max(quad.tr.vertices.x, quad.tr.vertices.y);
    return Vec2(min.x * (1.0f - alpha.x) + max.x * alpha.x, min.y * (1.0f - alpha.y) + max.y * alpha.y);
}

// Each corner takes two bits, x then y from the higher one. Forward, index 1 reads bits 3 and 2
// and gives (1, 0), the bottom-right; reversed, it reads bits 5 and 4 and gives (0, 0), the
// bottom-left.
Vec2 ProgressTimer::boundaryTexCoord(int index) const {
    if (index < 0 || index >= 4) return Vec2::ZERO;
    const unsigned int bits = kProgressTimerCornerBits;
    if (_reverseDirection) {
        return Vec2(static_cast<float>((bits >> (7 - (index << 1))) & 1u),
                    static_cast<float>((bits >> (7 - ((index << 1) + 1))) & 1u));
    }
    return Vec2(static_cast<float>((bits >> ((index << 1) + 1)) & 1u), static_cast<float>((bits >> (index << 1)) & 1u));
}

void ProgressTimer::updateProgress() {
    switch (_type) {
    case Type::RADIAL:
        updateRadial();
        break;
    case Type::BAR:
        updateBar();
        break;
    default:
        break;
    }
}

// Casts a ray from the midpoint and finds where it leaves the unit square. The fan is then the
// midpoint, the top point, the corners already passed and that hit. Forward at 25 percent with a
// centred midpoint, the ray points at (1, 0.5) and meets edge 1, which gives 4 vertices: centre,
// top, top-right corner and hit.
void ProgressTimer::updateRadial() {
    if (!_sprite) return;
    const float alpha = _percentage / 100.0f;
    // Positive angles turn anticlockwise, so the forward sweep uses the rest of the turn: 25
    // percent turns by 270 degrees, which equals 90 clockwise.
    const float angle = 6.2831855f * (_reverseDirection ? alpha : 1.0f - alpha);

    const Vec2 topMid(_midpoint.x, 1.0f);
    const Vec2 percentagePt = topMid.rotateByAngle(_midpoint, angle);

    int index = 0;
    Vec2 hit;
    // Empty and full give the same ray, straight up, so the intersection can't tell them apart. At
    // 0 the fan has 3 vertices and no area; at 100 it has 7, passes all four corners and closes at
    // the top.
    if (alpha == 0.0f) {
        hit = topMid;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = topMid;
        index = 4;
    } else {
        float minT = FLT_MAX;
        for (int i = 0; i <= 4; ++i) {
            const int pIndex = (i + 3) % 4;
            Vec2 edgeA = boundaryTexCoord(i % 4);
            Vec2 edgeB = boundaryTexCoord(pIndex);
            // The top edge is split at the midpoint's x: its right part
            // starts the sweep, its left part ends it.
            if (i == 0) edgeB = edgeA.lerp(edgeB, 1.0f - _midpoint.x);
            else if (i == 4) edgeA = edgeA.lerp(edgeB, 1.0f - _midpoint.x);

            float s = 0.0f;
            float t = 0.0f;
            if (Vec2::isLineIntersect(edgeA, edgeB, _midpoint, percentagePt, &s, &t)) {
                // Both halves of the top edge lie on one line, so only s tells which half was hit.
                // The other edges need no such test, because the nearest line ahead of a point
                // inside the square is the one the ray leaves through.
                if ((i == 0 || i == 4) && !(s >= 0.0f && s <= 1.0f)) continue;
                // A negative t lies behind the midpoint, on the opposite side of the square.
                if (t >= 0.0f && t < minT) {
                    minT = t;
                    index = i;
                }
            }
        }
        hit = _midpoint + (percentagePt - _midpoint) * minT;
    }

    const int count = index + 3;
    bool writeFixed = false;
    // The count fixes which corners are used, so while it stays the same only the last vertex
    // moves. From 30 to 35 percent with a centred midpoint, the fan keeps its 4 vertices and just
    // the hit is rewritten.
    if (_vertexDataCount != count) {
        if (!allocVertexData(count)) return;
        writeFixed = true;
    }
    if (_fixedVerticesDirty) writeFixed = true;
    // A new array is zeroed, so without this its vertices would be fully transparent.
    updateColor();

    if (writeFixed) {
        _vertexData[0].texCoords = textureCoordFromAlphaPoint(_midpoint);
        _vertexData[0].vertices = vertexFromAlphaPoint(_midpoint);
        _vertexData[1].texCoords = textureCoordFromAlphaPoint(topMid);
        _vertexData[1].vertices = vertexFromAlphaPoint(topMid);
        for (int i = 0; i < index; ++i) {
            const Vec2 corner = boundaryTexCoord(i);
            _vertexData[i + 2].texCoords = textureCoordFromAlphaPoint(corner);
            _vertexData[i + 2].vertices = vertexFromAlphaPoint(corner);
        }
        _fixedVerticesDirty = false;
    }
    _vertexData[_vertexDataCount - 1].texCoords = textureCoordFromAlphaPoint(hit);
    _vertexData[_vertexDataCount - 1].vertices = vertexFromAlphaPoint(hit);
}

// Centres a rectangle on the midpoint and pushes it back inside the unit square. With midpoint (0,
// 0), rate (1, 0) and 25 percent, the half extents are 0.125 and 0.5; after the shifts x runs from
// 0 to 0.25 and y from 0 to 1, a bar growing from the left.
void ProgressTimer::updateBar() {
    if (!_sprite) return;
    const float alpha = _percentage / 100.0f;
    const Vec2 alphaOffset = Vec2(1.0f * (1.0f - _barChangeRate.x) + alpha * _barChangeRate.x,
                                  1.0f * (1.0f - _barChangeRate.y) + alpha * _barChangeRate.y) *
                             0.5f;
    Vec2 min = _midpoint - alphaOffset;
    Vec2 max = _midpoint + alphaOffset;
    // The overshoot is added to the other side rather than cut off, so the bar keeps its full
    // extent at an edge.
    if (min.x < 0.0f) {
        max.x += -min.x;
        min.x = 0.0f;
    }
    if (max.x > 1.0f) {
        min.x -= max.x - 1.0f;
        max.x = 1.0f;
    }
    if (min.y < 0.0f) {
        max.y += -min.y;
        min.y = 0.0f;
    }
    if (max.y > 1.0f) {
        min.y -= max.y - 1.0f;
        max.y = 1.0f;
    }

    auto set = [this](int i, const Vec2& a) {
        _vertexData[i].texCoords = textureCoordFromAlphaPoint(a);
        _vertexData[i].vertices = vertexFromAlphaPoint(a);
    };

    if (!_reverseDirection) {
        // The count is checked, not only the presence: vertex data of the
        // other direction must never be written past its end.
        if (!_vertexData || _vertexDataCount != 4) {
            if (!allocVertexData(4)) return;
        }
        set(0, Vec2(min.x, max.y));
        set(1, Vec2(min.x, min.y));
        set(2, Vec2(max.x, max.y));
        set(3, Vec2(max.x, min.y));
    } else {
        // Reversed, the array holds two strips, one left and one right of the bar, which leave the
        // bar itself out. The outer vertices depend only on the sprite's quad and are written once
        // per allocation; the inner four follow the percentage.
        if (!_vertexData || _vertexDataCount != 8) {
            if (!allocVertexData(8)) return;
            set(0, Vec2(0.0f, 1.0f));
            set(1, Vec2(0.0f, 0.0f));
            set(6, Vec2(1.0f, 1.0f));
            set(7, Vec2(1.0f, 0.0f));
        }
        set(2, Vec2(min.x, max.y));
        set(3, Vec2(min.x, min.y));
        set(4, Vec2(max.x, max.y));
        set(5, Vec2(max.x, min.y));
    }
    updateColor();
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_vertexData || !_sprite) return;
    _customCommand.init(_globalZOrder, transform, flags);
    // The transform arrives by reference but the callback runs later, so it is captured by value.
    _customCommand.func = [this, transform, flags]() { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand);
}

void ProgressTimer::onDraw(const Mat4& transform, uint32_t flags) {
    (void)flags;
    // Tested again because the sprite or array may have changed since the command was queued.
    if (!_vertexData || !_sprite) return;
    GLProgram* program = getGLProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins(transform);

    const BlendFunc& blend = _sprite->getBlendFunc();
    GL::blendFunc(blend.src, blend.dst);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    Texture2D* texture = _sprite->getTexture();
    GL::bindTexture2D(texture ? texture->getName() : 0);

    // With no buffer bound, the pointers below are read as addresses in client memory, here the
    // timer's own array.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
    const char* base = reinterpret_cast<const char*>(_vertexData);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V2F_C4B_T2F, vertices));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V2F_C4B_T2F, texCoords));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V2F_C4B_T2F, colors));

    Renderer* renderer = _director ? _director->getRenderer() : nullptr;
    if (_type == Type::RADIAL) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, _vertexDataCount);
        if (renderer) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(_vertexDataCount);
        }
    } else if (_type == Type::BAR) {
        if (!_reverseDirection) {
            glDrawArrays(GL_TRIANGLE_STRIP, 0, _vertexDataCount);
            if (renderer) {
                renderer->addDrawnBatches(1);
                renderer->addDrawnVertices(_vertexDataCount);
            }
        } else {
            // Two separate calls, because a single strip over all 8 vertices would also fill the
            // gap between the two parts.
            glDrawArrays(GL_TRIANGLE_STRIP, 0, _vertexDataCount / 2);
            glDrawArrays(GL_TRIANGLE_STRIP, 4, _vertexDataCount / 2);
            if (renderer) {
                renderer->addDrawnBatches(2);
                renderer->addDrawnVertices(_vertexDataCount);
            }
        }
    }
}

}  // namespace mosaic
