/*
 * Bends a grid mesh over the life of an action. A create function allocates without throwing and
 * passes the object and its arguments to actionGrid3DFinish, which runs the init; clone builds a
 * new object from the stored fields. Every update starts from the undeformed vertices and writes
 * deformed ones, so frames don't build on one another. Lens3D alone skips updates, by means of a
 * dirty flag. Loops count grid indices, while offsets, centres and radii use the units of the
 * vertex coordinates.
 */
#include "engine/actions/ActionGrid3D.h"

#include <cmath>
#include <new>

#include "engine/actions/GridShakeOffset.h"

namespace mosaic {

namespace {

constexpr float actionGrid3DPi = 3.1415927f;
constexpr float actionGrid3DPiHalf = 1.5707964f;

// The callers allocate because the action constructors are protected. The arguments go to the
// initWithDuration that T offers, so create must pass them in that order.
template <typename T, typename... Args>
T* actionGrid3DFinish(T* action, Args... args) {
    return initAutoreleased(action, [&](T& a) { return a.initWithDuration(args...); });
}

// Turns the one-cell grid half over about the axis: the edge ahead on that
// axis swings across and up while the other edge comes back and down.
void flipOneCell(Grid3DAction* action, float time, float Vec2::*gridAxis, float Vec3::*axis) {
    const float angle = actionGrid3DPi * time;
    const float mz = std::sin(angle);
    const float m = std::cos(angle / 2.0f);

    const Vec3 v0 = action->getUndeformedVertex(Vec2(1, 1));
    const Vec3 v1 = action->getUndeformedVertex(Vec2(0, 0));
    // Whichever of vertices (1, 1) and (0, 0) lies further along the axis supplies the edge
    // coordinate; the corners with the opposite grid index become the swinging ones.
    const bool farAhead = v0.*axis > v1.*axis;
    const float edge = farAhead ? v0.*axis : v1.*axis;
    // With an edge at 480 and time 0.5, m is about 0.707, so diff is about 140.6 and diffZ is 120.
    // The swinging corners go to 140.6 and rise by 120; the others go from 480 to 339.4 and sink
    // by 120. At time 1 the two sides have changed places.
    const float diff = edge - edge * m;
    const float diffZ = std::fabs(std::floor((edge * mz) / 4.0f));
    const float swinging = farAhead ? 0.0f : 1.0f;

    const Vec2 corners[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)};
    for (const Vec2& corner : corners) {
        Vec3 v = action->getUndeformedVertex(corner);
        if (corner.*gridAxis == swinging) {
            // This sets the coordinate outright, which takes the near edge to lie at 0 on the
            // axis; the other corners are moved relative to where they were.
            v.*axis = diff;
            v.z += diffZ;
        } else {
            v.*axis -= diff;
            v.z -= diffZ;
        }
        action->setDeformedVertex(corner, v);
    }
}

}  // namespace

// Waves3D

Waves3D* Waves3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return actionGrid3DFinish(new (std::nothrow) Waves3D(), duration, gridSize, waves, amplitude);
}

bool Waves3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

Waves3D* Waves3D::clone() const { return Waves3D::create(_duration, _gridSize, _waves, _amplitude); }

void Waves3D::update(float time) {
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    // With _waves at 5, phase runs from 0 to ten pi, five whole turns of the sine, so the surface
    // ends the run much as it began.
    const float phase = actionGrid3DPi * time * static_cast<float>(_waves) * 2;
    // A row of w cells has w + 1 vertices, so the loops include the far border.
    for (int i = 0; i < w + 1; ++i) {
        for (int j = 0; j < h + 1; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = getUndeformedVertex(pos);
            v.z += std::sin(phase + (v.y + v.x) * 0.01f) * _amplitude * _amplitudeRate;
            setDeformedVertex(pos, v);
        }
    }
}

// FlipX3D

FlipX3D* FlipX3D::create(float duration) { return actionGrid3DFinish(new (std::nothrow) FlipX3D(), duration); }

bool FlipX3D::initWithDuration(float duration) { return initWithSize(Size(1, 1), duration); }

bool FlipX3D::initWithSize(const Size& gridSize, float duration) {
    // flipOneCell moves just the four corners of one cell, so another size is refused before the
    // base init runs.
    if (gridSize.width != 1 || gridSize.height != 1) return false;
    return GridAction::initWithDuration(duration, gridSize);
}

FlipX3D* FlipX3D::clone() const {
    return initAutoreleased(new (std::nothrow) FlipX3D(),
                            [this](FlipX3D& a) { return a.initWithSize(_gridSize, _duration); });
}

void FlipX3D::update(float time) { flipOneCell(this, time, &Vec2::x, &Vec3::x); }

// FlipY3D

FlipY3D* FlipY3D::create(float duration) { return actionGrid3DFinish(new (std::nothrow) FlipY3D(), duration); }

// Needed although FlipY3D adds no fields: the inherited clone would build a FlipX3D, which turns
// about the other axis.
FlipY3D* FlipY3D::clone() const {
    return initAutoreleased(new (std::nothrow) FlipY3D(),
                            [this](FlipY3D& a) { return a.initWithSize(_gridSize, _duration); });
}

void FlipY3D::update(float time) { flipOneCell(this, time, &Vec2::y, &Vec3::y); }

// Lens3D

Lens3D* Lens3D::create(float duration, const Size& gridSize, const Vec2& position, float radius) {
    return actionGrid3DFinish(new (std::nothrow) Lens3D(), duration, gridSize, position, radius);
}

bool Lens3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    // Gives setPosition a known value to compare with. _dirty is set outright further down, so the
    // first update does its work even when the requested position is also (-1, -1).
    _position = Vec2(-1, -1);
    setPosition(position);
    _radius = radius;
    _lensEffect = 0.7f;
    _concave = false;
    _dirty = true;
    return true;
}

void Lens3D::setPosition(const Vec2& position) {
    if (!position.equals(_position)) {
        _position = position;
        _dirty = true;
    }
}

Lens3D* Lens3D::clone() const { return Lens3D::create(_duration, _gridSize, _position, _radius); }

void Lens3D::update(float /*time*/) {
    if (!_dirty) return;
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    for (int i = 0; i < w + 1; ++i) {
        for (int j = 0; j < h + 1; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = getUndeformedVertex(pos);
            Vec2 vect(_position.x - v.x, _position.y - v.y);
            const float length = vect.length();
            // A length is never below 0, so this also keeps a radius of 0 out of the division.
            if (length < _radius) {
                float preLog = (_radius - length) / _radius;
                if (preLog == 0.0f) preLog = 0.001f;
                const float l = std::log(preLog) * _lensEffect;
                // The exp and log together raise preLog to the power _lensEffect. With radius 100,
                // length 50 and effect 0.7, preLog is 0.5, newR is about 61.6 and the vertex rises
                // by about 43.1.
                const float newR = std::exp(l) * _radius;
                // A vertex exactly at the centre has no direction to normalize and keeps its
                // height.
                if (length > 0.0f) {
                    vect.normalize();
                    const Vec2 newVect(vect.x * newR, vect.y * newR);
                    v.z += (_concave ? -1.0f : 1.0f) * newVect.length() * _lensEffect;
                }
            }
            // Vertices outside the circle are written too, which flattens what an earlier lens
            // position had raised.
            setDeformedVertex(pos, v);
        }
    }
    _dirty = false;
}

// Ripple3D

Ripple3D* Ripple3D::create(float duration, const Size& gridSize, const Vec2& position, float radius,
                           unsigned int waves, float amplitude) {
    return actionGrid3DFinish(new (std::nothrow) Ripple3D(), duration, gridSize, position, radius, waves, amplitude);
}

bool Ripple3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius,
                                unsigned int waves, float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _radius = radius;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

Ripple3D* Ripple3D::clone() const {
    return Ripple3D::create(_duration, _gridSize, _position, _radius, _waves, _amplitude);
}

void Ripple3D::update(float time) {
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    const float phase = actionGrid3DPi * time * static_cast<float>(_waves) * 2;
    for (int i = 0; i < w + 1; ++i) {
        for (int j = 0; j < h + 1; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = getUndeformedVertex(pos);
            const Vec2 d(_position.x - v.x, _position.y - v.y);
            const float r = d.length();
            if (r < _radius) {
                const float e = _radius - r;
                // Squaring lets the ripple die out smoothly: fade is 0.25 at half the radius and
                // nears 0 at the rim, so the mesh has no step there.
                const float fade = (e / _radius) * (e / _radius);
                // Crests lie about 63 units apart and run outwards, because a growing phase is
                // matched by a smaller e, that is, a larger r.
                v.z += std::sin(phase + e * 0.1f) * _amplitude * _amplitudeRate * fade;
            }
            setDeformedVertex(pos, v);
        }
    }
}

// Shaky3D

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return actionGrid3DFinish(new (std::nothrow) Shaky3D(), duration, gridSize, range, shakeZ);
}

bool Shaky3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _randrange = range;
    _shakeZ = shakeZ;
    return true;
}

Shaky3D* Shaky3D::clone() const { return Shaky3D::create(_duration, _gridSize, _randrange, _shakeZ); }

// Each update draws new offsets from the undeformed place, so the shaking doesn't drift however
// long it runs.
void Shaky3D::update(float /*time*/) {
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    for (int i = 0; i < w + 1; ++i) {
        for (int j = 0; j < h + 1; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = getUndeformedVertex(pos);
            v.x += gridShakeOffset(_randrange);
            v.y += gridShakeOffset(_randrange);
            if (_shakeZ) v.z += gridShakeOffset(_randrange);
            setDeformedVertex(pos, v);
        }
    }
}

// Liquid

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return actionGrid3DFinish(new (std::nothrow) Liquid(), duration, gridSize, waves, amplitude);
}

bool Liquid::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

Liquid* Liquid::clone() const { return Liquid::create(_duration, _gridSize, _waves, _amplitude); }

void Liquid::update(float time) {
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    const float phase = actionGrid3DPi * time * static_cast<float>(_waves) * 2;
    // Starting at 1 and stopping before w and h skips the border. A grid one cell wide or high has
    // no interior, so nothing moves.
    for (int i = 1; i < w; ++i) {
        for (int j = 1; j < h; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = getUndeformedVertex(pos);
            v.x = v.x + std::sin(phase + v.x * 0.01f) * _amplitude * _amplitudeRate;
            v.y = v.y + std::sin(phase + v.y * 0.01f) * _amplitude * _amplitudeRate;
            setDeformedVertex(pos, v);
        }
    }
}

// Waves

Waves* Waves::create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                     bool vertical) {
    return actionGrid3DFinish(new (std::nothrow) Waves(), duration, gridSize, waves, amplitude, horizontal, vertical);
}

bool Waves::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude,
                             bool horizontal, bool vertical) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    _horizontal = horizontal;
    _vertical = vertical;
    return true;
}

Waves* Waves::clone() const { return Waves::create(_duration, _gridSize, _waves, _amplitude, _horizontal, _vertical); }

void Waves::update(float time) {
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    const float phase = actionGrid3DPi * time * static_cast<float>(_waves) * 2;
    for (int i = 0; i < w + 1; ++i) {
        for (int j = 0; j < h + 1; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = getUndeformedVertex(pos);
            // Order matters when both flags are set: v.x is already displaced when the next line
            // uses it for the y wave.
            if (_vertical) v.x = v.x + std::sin(phase + v.y * 0.01f) * _amplitude * _amplitudeRate;
            if (_horizontal) v.y = v.y + std::sin(phase + v.x * 0.01f) * _amplitude * _amplitudeRate;
            setDeformedVertex(pos, v);
        }
    }
}

// Twirl

Twirl* Twirl::create(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                     float amplitude) {
    return actionGrid3DFinish(new (std::nothrow) Twirl(), duration, gridSize, position, twirls, amplitude);
}

bool Twirl::initWithDuration(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                             float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _twirls = twirls;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

Twirl* Twirl::clone() const { return Twirl::create(_duration, _gridSize, _position, _twirls, _amplitude); }

void Twirl::update(float time) {
    const Vec2 c = _position;
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    // Cosine a quarter turn ahead equals minus sine, so turn is about 0 at the start and again
    // after whole twirls: the picture is untwisted at both ends of the run.
    const float turn = std::cos(actionGrid3DPi * time * static_cast<float>(_twirls) * 2 + actionGrid3DPiHalf);
    for (int i = 0; i < w + 1; ++i) {
        for (int j = 0; j < h + 1; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = getUndeformedVertex(pos);
            // Strength depends on the distance from the middle of the grid, in cells, not from c.
            // On a 6 by 8 grid, corner (0, 0) has r = 5, so at amplitude 1 and rate 1 its angle is
            // 0.5 radians times turn.
            const Vec2 avg(static_cast<float>(i) - _gridSize.width * 0.5f,
                           static_cast<float>(j) - _gridSize.height * 0.5f);
            const float r = avg.length();
            const float a = 0.1f * _amplitude * _amplitudeRate * r * turn;
            const float dx = v.x - c.x;
            const float dy = v.y - c.y;
            // Rotates by minus a about c, keeping the distance from c. dx and dy were saved first
            // because v.x is overwritten here.
            v.x = c.x + (std::sin(a) * dy + std::cos(a) * dx);
            v.y = c.y + (std::cos(a) * dy - std::sin(a) * dx);
            setDeformedVertex(pos, v);
        }
    }
}

}  // namespace mosaic
