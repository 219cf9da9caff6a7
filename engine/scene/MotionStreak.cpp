/*
 * Records the path of a moving head and draws it as a textured triangle strip that fades with age.
 * Position setters only store the head; update then ages the points, compacts them, appends the
 * head and refreshes strip vertices and texture coordinates, and draw queues a command that runs
 * onDraw. Parallel arrays share one point index: per point a life, a position, two vertices, two
 * texture coordinates and eight colour bytes. initWithFade has to size them first, and nothing is
 * recorded until the starting position is marked as set.
 */
#include "engine/scene/MotionStreak.h"

#include "engine/foundation/MemoryRanOut.h"
#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

// ---------------------------------------------------------------- strip helpers

bool ccLineIntersectParam(Vec2 A, Vec2 B, Vec2 C, Vec2 D, float* s) {
    // Two equal points define no line, and A equal to B would make the length below zero and the
    // divisions by it meaningless.
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;

    // A at the origin, B on the positive x axis.
    const float bx = B.x - A.x;
    const float by = B.y - A.y;
    const float cx = C.x - A.x;
    const float cy = C.y - A.y;
    const float dx = D.x - A.x;
    const float dy = D.y - A.y;
    const float length = std::sqrt(bx * bx + by * by);
    const float cosine = bx / length;
    const float sine = by / length;

    // Rotates C and D by the angle that puts B on the x axis, so the crossing with A-B is simply
    // where C-D reaches y = 0.
    const float rcx = cx * cosine + cy * sine;
    const float rcy = cy * cosine - cx * sine;
    const float rdx = dx * cosine + dy * sine;
    const float rdy = dy * cosine - dx * sine;

    // Equal heights mean C-D runs parallel to A-B; returning here also keeps the divisor below
    // from being zero.
    if (rcy == rdy) return false;

    // With A (0,0), B (4,0), C (1,-1) and D (1,1), the crossing is at x = 1, so s is 1 / 4 = 0.25.
    const float at = rdx + (rcx - rdx) * rdy / (rdy - rcy);
    if (s) *s = at / length;
    return true;
}

void ccPolylineToStrip(const Vec2* points, float stroke, Vec2* vertices, unsigned int offset, unsigned int count) {
    const unsigned int n = offset + count;
    if (n <= 1 || !points || !vertices) return;

    const float half = stroke * 0.5f;
    // The point at n - 1 is treated as the end of the line, and nothing beyond it is read. The
    // point before offset is read, so it must already be valid.
    const unsigned int last = n - 1;
    for (unsigned int i = offset; i < n; ++i) {
        const Vec2 p = points[i];
        Vec2 direction;
        if (i == 0) {
            direction = (p - points[1]).getNormalized().getPerp();
        } else if (i == last) {
            direction = (points[i - 1] - p).getNormalized().getPerp();
        } else {
            const Vec2 toNext = (points[i + 1] - p).getNormalized();
            const Vec2 toPrevious = (points[i - 1] - p).getNormalized();
            // Rounding can push the dot product of unit vectors just past +-1.
            const float angle = std::acos(std::max(-1.0f, std::min(1.0f, toNext.dot(toPrevious))));
            const Vec2 bisector = ((toNext + toPrevious) * 0.5f).getNormalized();
            // The angle lies between the directions to both neighbours, so a straight run gives
            // about pi and a hairpin about 0. Under 70 degrees the pair is set across the
            // bisector, up to 170 degrees along it. Beyond that the two directions nearly cancel
            // and the bisector is unreliable, so the normal of the neighbour-to-neighbour line is
            // used.
            if (angle < 1.2217305f) {
                direction = bisector.getPerp();
            } else if (angle < 2.9670596f) {
                direction = bisector;
            } else {
                direction = (points[i + 1] - points[i - 1]).getNormalized().getPerp();
            }
        }
        direction = direction * half;
        vertices[i * 2] = p + direction;
        vertices[i * 2 + 1] = p - direction;
    }

    // Swap a pair whose sides cross the previous pair's, so the strip does not twist.
    const unsigned int first = offset == 0 ? 0 : offset - 1;
    // Starts one pair before offset so that the first new pair is also compared with the existing
    // one.
    for (unsigned int i = first; i < last; ++i) {
        const unsigned int at = i * 2;
        const Vec2 p1 = vertices[at];
        const Vec2 p2 = vertices[at + 1];
        const Vec2 p3 = vertices[at + 2];
        const Vec2 p4 = vertices[at + 3];
        float s = 0.0f;
        // In an untwisted quad the diagonals p1-p4 and p2-p3 meet. For p1 (0,1), p2 (0,-1), p3
        // (2,1), p4 (2,-1) they cross at s = 0.5 and the pair stays; with p3 and p4 exchanged they
        // are parallel and the pair is swapped.
        const bool crossed = ccLineIntersectParam(p1, p4, p2, p3, &s);
        if (!crossed || s < 0.0f || s > 1.0f) {
            vertices[at + 2] = p4;
            vertices[at + 3] = p3;
        }
    }
}

// ---------------------------------------------------------------- MotionStreak

MotionStreak::MotionStreak() {}

MotionStreak::~MotionStreak() {
    safeRelease(_texture);
    std::free(_pointState);
    std::free(_pointVertexes);
    std::free(_vertices);
    std::free(_colorPointer);
    std::free(_texCoords);
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    return initAutoreleased(new (std::nothrow) MotionStreak(),
                            [&](MotionStreak& streak) { return streak.initWithFade(fade, minSeg, stroke, color, path); });
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    return initAutoreleased(new (std::nothrow) MotionStreak(),
                            [&](MotionStreak& streak) { return streak.initWithFade(fade, minSeg, stroke, color, texture); });
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& path) {
    // Without a director the texture is null. Initialisation can still succeed then, but draw
    // queues nothing until a texture is set.
    Texture2D* texture = _director ? _director->getTextureCache()->addImage(path) : nullptr;
    return initWithFade(fade, minSeg, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    // The capacity is fade seconds of points at 60 per second: a fade that
    // is not a positive, reasonable time would size the arrays from garbage.
    if (!(fade > 0.0f) || !std::isfinite(fade) || fade * 60.0f > 1.0e7f) {
        // NaN ends up here too, because the condition negates fade > 0. The upper limit also keeps
        // the later conversion to unsigned int in range.
        log("MotionStreak: the fade time %f is not usable", static_cast<double>(fade));
        return false;
    }

    // Calls the base version on purpose: the override would store a head position and mark the
    // start as set, leaving the node's own transform untouched.
    Node::setPosition(Vec2::ZERO);
    setAnchorPoint(Vec2::ZERO);
    ignoreAnchorPointForPosition(true);
    _startingPositionInitialized = false;
    _positionR = Vec2::ZERO;
    _fastMode = true;

    const float minimum = (minSeg == -1.0f) ? stroke / 5.0f : minSeg;
    // Kept squared so update can compare it with distanceSquared. A stroke of 10 with minSeg -1
    // gives 2, stored as 4.
    _minSeg = minimum * minimum;

    _stroke = stroke;
    // Life lost per second, as each point starts at 1. A fade of 0.5 gives 2, so a point lasts
    // about 30 updates at 60 per second.
    _fadeDelta = 1.0f / fade;

    // A fade of 0.5 gives 32 points, hence 64 vertices and 256 colour bytes. The extra 2 leave
    // room for a drawable ribbon even when the fade is tiny.
    const unsigned int maxPoints = static_cast<unsigned int>(fade * 60.0f) + 2;
    std::free(_pointState);
    std::free(_pointVertexes);
    std::free(_vertices);
    std::free(_colorPointer);
    std::free(_texCoords);
    _pointState = static_cast<float*>(MemoryRanOut::allocateZeroed(maxPoints, sizeof(float)));
    _pointVertexes = static_cast<Vec2*>(MemoryRanOut::allocateZeroed(maxPoints, sizeof(Vec2)));
    _vertices =
        static_cast<Vec2*>(MemoryRanOut::allocateZeroed(size_t(maxPoints) * 2, sizeof(Vec2)));
    _texCoords =
        static_cast<Tex2F*>(MemoryRanOut::allocateZeroed(size_t(maxPoints) * 2, sizeof(Tex2F)));
    _colorPointer =
        static_cast<uint8_t*>(MemoryRanOut::allocateZeroed(size_t(maxPoints) * 8, sizeof(uint8_t)));
    _maxPoints = maxPoints;
    _nuPoints = 0;
    _previousNuPoints = 0;
    if (!_pointState || !_pointVertexes || !_vertices || !_texCoords || !_colorPointer) {
        // With a capacity of zero, update can never append into a missing array; the arrays that
        // were allocated are freed by the destructor.
        _maxPoints = 0;
        return false;
    }

    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));

    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void MotionStreak::setPosition(const Vec2& position) {
    // Lets update start recording; until then no stray point is laid down at the default origin.
    _startingPositionInitialized = true;
    _positionR = position;
}

void MotionStreak::setPosition(float x, float y) {
    _startingPositionInitialized = true;
    _positionR.x = x;
    _positionR.y = y;
}

const Vec2& MotionStreak::getPosition() const { return _positionR; }

void MotionStreak::getPosition(float* x, float* y) const {
    if (x) *x = _positionR.x;
    if (y) *y = _positionR.y;
}

void MotionStreak::setPositionX(float x) {
    _startingPositionInitialized = true;
    _positionR.x = x;
}

float MotionStreak::getPositionX() const { return _positionR.x; }

void MotionStreak::setPositionY(float y) {
    _startingPositionInitialized = true;
    _positionR.y = y;
}

float MotionStreak::getPositionY() const { return _positionR.y; }

Vec3 MotionStreak::getPosition3D() const { return Vec3(_positionR.x, _positionR.y, getPositionZ()); }

void MotionStreak::tintWithColor(const Color3B& colors) {
    setColor(colors);
    // Covers points already recorded, two vertices each; points appended later take
    // _displayedColor in update.
    for (unsigned int i = 0; i < _nuPoints * 2; ++i) {
        _colorPointer[i * 4] = colors.r;
        _colorPointer[i * 4 + 1] = colors.g;
        _colorPointer[i * 4 + 2] = colors.b;
    }
}

Texture2D* MotionStreak::getTexture() const { return _texture; }

void MotionStreak::setTexture(Texture2D* texture) {
    if (_texture == texture) return;
    // The streak holds one reference to its texture. Null is accepted and just drops the old one.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void MotionStreak::setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

const BlendFunc& MotionStreak::getBlendFunc() const { return _blendFunc; }

void MotionStreak::setOpacity(uint8_t opacity) { (void)opacity; }

uint8_t MotionStreak::getOpacity() const { return 0; }

void MotionStreak::setOpacityModifyRGB(bool value) { (void)value; }

bool MotionStreak::isOpacityModifyRGB() const { return false; }

// _previousNuPoints can stay as it is, because the texture coordinates depend on the point count
// alone.
void MotionStreak::reset() { _nuPoints = 0; }

void MotionStreak::update(float delta) {
    if (!_startingPositionInitialized) return;

    // Fade, dropping the dead points and closing the gaps.
    const float fade = delta * _fadeDelta;
    unsigned int dropped = 0;
    // Survivors slide down by the number dropped so far: if points 0 and 1 of five die, 2, 3 and 4
    // move to 0, 1 and 2. Targets are never above the source, so working in place loses nothing.
    for (unsigned int i = 0; i < _nuPoints; ++i) {
        _pointState[i] -= fade;
        if (_pointState[i] <= 0.0f) {
            ++dropped;
            continue;
        }
        const unsigned int to = i - dropped;
        if (dropped > 0) {
            _pointState[to] = _pointState[i];
            _pointVertexes[to] = _pointVertexes[i];
            _vertices[to * 2] = _vertices[i * 2];
            _vertices[to * 2 + 1] = _vertices[i * 2 + 1];
            // Only RGB is moved, since both alpha bytes are rewritten from the remaining life just
            // below; a life of 0.5 gives 127.
            for (unsigned int c = 0; c < 3; ++c) {
                _colorPointer[to * 8 + c] = _colorPointer[i * 8 + c];
                _colorPointer[to * 8 + 4 + c] = _colorPointer[i * 8 + 4 + c];
            }
        }
        const uint8_t alpha = static_cast<uint8_t>(_pointState[to] * 255.0f);
        _colorPointer[to * 8 + 3] = alpha;
        _colorPointer[to * 8 + 7] = alpha;
    }
    _nuPoints -= dropped;

    // Record the head when it has moved far enough from the last points.
    bool append = true;
    if (_nuPoints >= _maxPoints) {
        // A full buffer pauses recording until a point dies; appending would write past the
        // arrays.
        append = false;
    } else if (_nuPoints > 0) {
        // Both limits are squared distances. With _minSeg at 4, the head must be at least 2 from
        // the last point and about 2.83 from the one before, which also holds back a head that
        // doubles back.
        const bool nearLast = _pointVertexes[_nuPoints - 1].distanceSquared(_positionR) < _minSeg;
        const bool nearPrevious =
            _nuPoints > 1 && _pointVertexes[_nuPoints - 2].distanceSquared(_positionR) < _minSeg * 2.0f;
        if (nearLast || nearPrevious) append = false;
    }

    if (append) {
        const unsigned int n = _nuPoints;
        _pointVertexes[n] = _positionR;
        _pointState[n] = 1.0f;
        uint8_t* colour = _colorPointer + n * 8;
        colour[0] = colour[4] = _displayedColor.r;
        colour[1] = colour[5] = _displayedColor.g;
        colour[2] = colour[6] = _displayedColor.b;
        colour[3] = colour[7] = 255;

        if (_fastMode) {
            if (n > 1) {
                // Computes only the new end pair, so older pairs keep the direction they got when
                // they were the end themselves.
                ccPolylineToStrip(_pointVertexes, _stroke, _vertices, n, 1);
            } else if (n == 1) {
                // A lone first point has no direction and got no vertices, so the second point
                // builds both pairs.
                ccPolylineToStrip(_pointVertexes, _stroke, _vertices, 0, 2);
            }
        }
        _nuPoints = n + 1;
    }

    // Rebuilds the whole strip on every update, so inner joins take both neighbours into account.
    if (!_fastMode) ccPolylineToStrip(_pointVertexes, _stroke, _vertices, 0, _nuPoints);

    if (_nuPoints > 0 && _previousNuPoints != _nuPoints) {
        // Spreads the texture along the ribbon from the oldest point: four points get 0, 0.25, 0.5
        // and 0.75. Unchanged counts skip this work.
        const float step = 1.0f / static_cast<float>(_nuPoints);
        for (unsigned int i = 0; i < _nuPoints; ++i) {
            _texCoords[i * 2] = Tex2F(0.0f, step * static_cast<float>(i));
            _texCoords[i * 2 + 1] = Tex2F(1.0f, step * static_cast<float>(i));
        }
        _previousNuPoints = _nuPoints;
    }
}

void MotionStreak::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A ribbon needs two points and something to bind.
    if (_nuPoints <= 1 || !_texture) return;
    _customCommand.init(_globalZOrder, transform, flags);
    // The transform is captured by value, so the callback does not depend on draw's argument; the
    // streak itself must still exist when it runs.
    _customCommand.func = [this, transform, flags]() { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand);
}

void MotionStreak::onDraw(const Mat4& transform, uint32_t flags) {
    (void)flags;
    // Checked again because the points or texture may change between queueing and running the
    // command.
    if (_nuPoints <= 1 || !_texture) return;
    GLProgram* program = getGLProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins(transform);

    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    GL::bindTexture2D(_texture->getName());

    // With no buffer bound, the pointers below are read as client memory addresses rather than
    // offsets into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, _vertices);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, _texCoords);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, _colorPointer);

    // Five points make 10 vertices, which the strip turns into 8 triangles.
    const GLsizei vertexCount = static_cast<GLsizei>(_nuPoints * 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount);
    if (Renderer* renderer = _director ? _director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(vertexCount);
    }
}

}  // namespace mosaic
