/*
 * Drives a node's rotation, position, skew and scale over time. Factories build an action through
 * one shared helper; startWithTarget then captures the node's current value and works out the
 * change, and update writes start plus change times the progress, so startWithTarget has to run
 * before update. The "To" classes turn an absolute destination into a difference at start and
 * answer null from reverse, while the "By" classes keep a relative amount that reverse can invert.
 * Position actions also remember what they last wrote, so outside moves carry over; rotation, skew
 * and scale simply overwrite the node's value.
 */
#include "engine/actions/ActionTransform.h"

#include <cmath>
#include <new>
#include <utility>

#include "engine/scene/Node.h"

namespace mosaic {

namespace {

// Finishes a two-phase creation: runs the initialiser and autoreleases, or
// deletes the object and answers null.
template <class T, class... Args>
T* actionTransformInit(T* action, Args&&... args) {
    // The forwarded argument types choose the initWithDuration overload, so callers wrap a Vec2 in
    // a Vec3 or repeat an angle to reach the one they want. A failed allocation arrives here as
    // null, skips the initialiser and falls through to the delete, which does nothing on null.
    if (action && action->initWithDuration(std::forward<Args>(args)...)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

// Wraps a difference of angles into -180..180.
float actionTransformWrap180(float diff) {
    // At most one full turn is added or removed, so the result is in range for differences from
    // -540 to 540. For example, -340 becomes 20 and 350 becomes -10, while exactly 180 or -180
    // stays as it is and keeps its direction.
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    return diff;
}

// Evaluates one coordinate of a cubic Bezier: a is the start, b and c are the control values and d
// is the end. The weights add up to 1, so t = 0 gives a and t = 1 gives d. With 0, 0, 100, 100 and
// t = 0.5 the terms are 0 + 0 + 37.5 + 12.5 = 50.
float actionTransformBezierAt(float a, float b, float c, float d, float t) {
    return std::pow(1.0f - t, 3.0f) * a + 3.0f * t * std::pow(1.0f - t, 2.0f) * b +
           3.0f * std::pow(t, 2.0f) * (1.0f - t) * c + std::pow(t, 3.0f) * d;
}

void actionTransformSetRotation2D(Node* target, const Vec3& start, const Vec3& diff, float time) {
    // Both axes must agree in start and in change for the single rotation setter to describe the
    // whole path; checking only the start would lose a differing Y change. With 30/30 and a change
    // of 90/90, time 0.5 sets 75. Otherwise each axis is written through its own skew setter.
    if (start.x == start.y && diff.x == diff.y) {
        target->setRotation(start.x + diff.x * time);
    } else {
        target->setRotationSkewX(start.x + diff.x * time);
        target->setRotationSkewY(start.y + diff.y * time);
    }
}

}  // namespace

// RotateTo

RotateTo* RotateTo::create(float duration, float dstAngle) {
    // The angle is passed twice to reach the two-axis initialiser, as there is no one-angle
    // overload in this class.
    return actionTransformInit(new (std::nothrow) RotateTo(), duration, dstAngle, dstAngle);
}

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    return actionTransformInit(new (std::nothrow) RotateTo(), duration, dstAngleX, dstAngleY);
}

RotateTo* RotateTo::create(float duration, const Vec3& dstAngle3D) {
    return actionTransformInit(new (std::nothrow) RotateTo(), duration, dstAngle3D);
}

bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY) {
    ActionInterval::initWithDuration(duration);
    _dstAngle.x = dstAngleX;
    _dstAngle.y = dstAngleY;
    return true;
}

bool RotateTo::initWithDuration(float duration, const Vec3& dstAngle3D) {
    ActionInterval::initWithDuration(duration);
    _dstAngle = dstAngle3D;
    // This flag, set only by the Vec3 initialiser, decides which node properties startWithTarget
    // reads and update writes, and which initialiser clone uses.
    _is3D = true;
    return true;
}

// Copies the settings only, not the captured start, so the clone has to be started itself. The 3D
// flag picks the initialiser, because the two-axis one would drop the z angle and the 3D mode.
RotateTo* RotateTo::clone() const {
    auto* action = new (std::nothrow) RotateTo();
    if (!action) return nullptr;
    if (_is3D) action->initWithDuration(_duration, _dstAngle);
    else action->initWithDuration(_duration, _dstAngle.x, _dstAngle.y);
    action->autorelease();
    return action;
}

// An absolute destination does not say where the rotation came from, so there is nothing to
// reverse to; callers must handle the null.
RotateTo* RotateTo::reverse() const { return nullptr; }

void RotateTo::calculateAngles(float& startAngle, float& diffAngle, float dstAngle) {
    // fmod keeps the sign of its first argument, so the start ends up strictly between -360 and
    // 360: 730 becomes 10 and -730 becomes -10. The reduced value is written back through the
    // reference and is what update starts from.
    startAngle = startAngle > 0 ? std::fmod(startAngle, 360.0f) : std::fmod(startAngle, -360.0f);
    // From 350 to 10 the raw difference of -340 wraps to 20, so the node turns forward and
    // finishes at 370, which looks the same as 10. Without the wrap it would spin back almost a
    // full turn.
    diffAngle = actionTransformWrap180(dstAngle - startAngle);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    if (_is3D) {
        _startAngle = target->getRotation3D();
    } else {
        _startAngle.x = target->getRotationSkewX();
        _startAngle.y = target->getRotationSkewY();
    }
    // Must follow the reads above, since each call reduces the start in place and derives the
    // difference from it. In 2D mode the z results are computed too, but update does not read
    // them.
    calculateAngles(_startAngle.x, _diffAngle.x, _dstAngle.x);
    calculateAngles(_startAngle.y, _diffAngle.y, _dstAngle.y);
    calculateAngles(_startAngle.z, _diffAngle.z, _dstAngle.z);
}

void RotateTo::update(float time) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(_startAngle + _diffAngle * time);
        return;
    }
    actionTransformSetRotation2D(_target, _startAngle, _diffAngle, time);
}

// RotateBy

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return actionTransformInit(new (std::nothrow) RotateBy(), duration, deltaAngle);
}

RotateBy* RotateBy::create(float duration, float deltaAngleZX, float deltaAngleZY) {
    return actionTransformInit(new (std::nothrow) RotateBy(), duration, deltaAngleZX, deltaAngleZY);
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
    return actionTransformInit(new (std::nothrow) RotateBy(), duration, deltaAngle3D);
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    // One delta for both axes lets a node with equal skews be turned through the plain rotation
    // setter.
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleZX, float deltaAngleZY) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle.x = deltaAngleZX;
    _deltaAngle.y = deltaAngleZY;
    return true;
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle3D) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle3D;
    _is3D = true;
    return true;
}

RotateBy* RotateBy::clone() const {
    // Picks the overload by mode, so that a 3D delta keeps its z and the copy gets the 3D flag
    // too.
    if (_is3D) return RotateBy::create(_duration, _deltaAngle);
    return RotateBy::create(_duration, _deltaAngle.x, _deltaAngle.y);
}

RotateBy* RotateBy::reverse() const {
    if (_is3D) return RotateBy::create(_duration, -_deltaAngle);
    return RotateBy::create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

// Unlike RotateTo, neither the start nor the delta is reduced or wrapped, so a delta of 720 makes
// two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    if (_is3D) {
        _startAngle = target->getRotation3D();
    } else {
        _startAngle.x = target->getRotationSkewX();
        _startAngle.y = target->getRotationSkewY();
    }
}

void RotateBy::update(float time) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(_startAngle + _deltaAngle * time);
        return;
    }
    actionTransformSetRotation2D(_target, _startAngle, _deltaAngle, time);
}

// MoveBy, MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    // Goes through Vec3 with a z change of 0, so a 2D move leaves the node's depth alone.
    return actionTransformInit(new (std::nothrow) MoveBy(), duration, Vec3(deltaPosition.x, deltaPosition.y, 0.0f));
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition) {
    return actionTransformInit(new (std::nothrow) MoveBy(), duration, deltaPosition);
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    return initWithDuration(duration, Vec3(deltaPosition.x, deltaPosition.y, 0.0f));
}

bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    return true;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _positionDelta); }

MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_positionDelta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Both start equal so that the first update sees no outside movement unless something really
    // moved the node in between.
    _previousPosition = _startPosition = target->getPosition3D();
}

void MoveBy::update(float time) {
    if (!_target) return;
    // Whatever moved the node since the last update shifts this path too.
    const Vec3 current = _target->getPosition3D();
    // With a start x of 0 and a delta of 100, time 0.5 writes 50. If other code then moves the
    // node to 60, the start becomes 10 and time 0.6 writes 70. Two movers on one node add up the
    // same way.
    _startPosition = _startPosition + (current - _previousPosition);
    const Vec3 next = _startPosition + _positionDelta * time;
    _target->setPosition3D(next);
    // Has to hold exactly what was just written; otherwise the next update would take this
    // action's own step for an outside move and count it twice.
    _previousPosition = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return actionTransformInit(new (std::nothrow) MoveTo(), duration, Vec3(position.x, position.y, 0.0f));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    return actionTransformInit(new (std::nothrow) MoveTo(), duration, position);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    return initWithDuration(duration, Vec3(position.x, position.y, 0.0f));
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

// Copies _endPosition rather than the inherited delta, which depends on where the node stood at
// the last start.
MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _endPosition); }

MoveTo* MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (!target) return;
    // Only the delta differs from MoveBy, whose update does the moving. As that update shifts the
    // start by outside moves, such moves displace the final position from _endPosition by the same
    // amount.
    _positionDelta = _endPosition - target->getPosition3D();
}

// SkewTo, SkewBy

SkewTo* SkewTo::create(float t, float sx, float sy) { return actionTransformInit(new (std::nothrow) SkewTo(), t, sx, sy); }

bool SkewTo::initWithDuration(float t, float sx, float sy) {
    ActionInterval::initWithDuration(t);
    _endSkewX = sx;
    _endSkewY = sy;
    return true;
}

SkewTo* SkewTo::clone() const { return SkewTo::create(_duration, _endSkewX, _endSkewY); }

SkewTo* SkewTo::reverse() const { return nullptr; }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;

    // X is reduced modulo 180 and Y modulo 360, as the skews have always been.
    _startSkewX = target->getSkewX();
    // Reduces the start to between -180 and 180, exclusive, keeping its sign: 200 becomes 20. The
    // first update writes this reduced value to the node.
    _startSkewX = _startSkewX > 0 ? std::fmod(_startSkewX, 180.0f) : std::fmod(_startSkewX, -180.0f);
    // The difference is still wrapped by a full 360: from 170 to -170 it is -340, which becomes
    // 20, so the skew finishes at 190.
    _deltaX = actionTransformWrap180(_endSkewX - _startSkewX);

    _startSkewY = target->getSkewY();
    _startSkewY = _startSkewY > 0 ? std::fmod(_startSkewY, 360.0f) : std::fmod(_startSkewY, -360.0f);
    _deltaY = actionTransformWrap180(_endSkewY - _startSkewY);
}

void SkewTo::update(float time) {
    if (!_target) return;
    _target->setSkewX(_startSkewX + _deltaX * time);
    _target->setSkewY(_startSkewY + _deltaY * time);
}

SkewBy* SkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
    return actionTransformInit(new (std::nothrow) SkewBy(), t, deltaSkewX, deltaSkewY);
}

bool SkewBy::initWithDuration(float t, float sx, float sy) {
    SkewTo::initWithDuration(t, sx, sy);
    // The amounts are kept apart from _endSkewX and _endSkewY, because startWithTarget overwrites
    // those with absolute ends; clone and reverse read the kept ones.
    _skewX = sx;
    _skewY = sy;
    return true;
}

SkewBy* SkewBy::clone() const { return SkewBy::create(_duration, _skewX, _skewY); }

SkewBy* SkewBy::reverse() const { return SkewBy::create(_duration, -_skewX, -_skewY); }

void SkewBy::startWithTarget(Node* target) {
    // The base call captures the reduced start and, for a real target, a wrapped delta. That delta
    // is then replaced by the plain amount, so a skew by 270 is not shortened to -90. From a start
    // of 10, a skew by 30 ends at 40.
    SkewTo::startWithTarget(target);
    _deltaX = _skewX;
    _deltaY = _skewY;
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}

// JumpBy, JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps) {
    return actionTransformInit(new (std::nothrow) JumpBy(), duration, position, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    // Answering false makes the creation helper delete the object and return null. Zero jumps is
    // accepted and gives a straight move, since the arc term in update is then 0.
    if (jumps < 0) return false;
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }

// Only the displacement is negated; the height keeps its sign, so the way back still arcs in the
// same direction.
JumpBy* JumpBy::reverse() const { return JumpBy::create(_duration, Vec2(-_delta.x, -_delta.y), _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _previousPos = _startPosition = target->getPosition();
}

void JumpBy::update(float time) {
    if (!_target) return;
    // frac is the progress within the current jump. With 2 jumps, time 0.25 gives 0.5, the middle
    // of the first, and time 0.5 gives 0, the landing between them. At time 1 it is 0 as well, so
    // the node finishes on the delta with no height left over.
    const float frac = std::fmod(time * static_cast<float>(_jumps), 1.0f);
    // 4 * frac * (1 - frac) is a parabola that is 0 at both ends and 1 in the middle, so _height
    // is the peak above the straight line. With height 50 and frac 0.5 the arc adds 50 * 4 * 0.5 *
    // 0.5 = 50.
    const float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * time;
    const float x = _delta.x * time;

    const Vec2 current = _target->getPosition();
    // The same carry-over of outside moves as in MoveBy, here on the Vec2 position.
    _startPosition = _startPosition + (current - _previousPos);
    const Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPos = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return actionTransformInit(new (std::nothrow) JumpTo(), duration, position, height, jumps);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // Leaves the absolute position in _delta for the moment; startWithTarget replaces it with the
    // real displacement before the jump runs.
    if (!JumpBy::initWithDuration(duration, position, height, jumps)) return false;
    _endPosition = position;
    return true;
}

// Uses _endPosition because _delta becomes relative to one particular start.
JumpTo* JumpTo::clone() const { return JumpTo::create(_duration, _endPosition, _height, _jumps); }

JumpTo* JumpTo::reverse() const { return nullptr; }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (!target) return;
    // Relies on the base call having just stored the node's position in _startPosition.
    _delta = _endPosition - _startPosition;
}

// BezierBy, BezierTo

BezierBy* BezierBy::create(float t, const BezierPoints& c) { return actionTransformInit(new (std::nothrow) BezierBy(), t, c); }

bool BezierBy::initWithDuration(float t, const BezierPoints& c) {
    ActionInterval::initWithDuration(t);
    _config = c;
    return true;
}

BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _config); }

// Runs the same curve backwards by taking the old end as the new origin and swapping the control
// points. With end (100, 0) and controls (20, 50) and (80, 50), the result has end (-100, 0) and
// controls (-20, 50) and (-80, 50).
BezierBy* BezierBy::reverse() const {
    BezierPoints r;
    r.endPosition = -_config.endPosition;
    r.controlPoint1 = _config.controlPoint2 + (-_config.endPosition);
    r.controlPoint2 = _config.controlPoint1 + (-_config.endPosition);
    return BezierBy::create(_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float time) {
    if (!_target) return;
    // The curve starts at 0 because the points are offsets from the start position, which is added
    // afterwards; that lets an outside move shift the whole curve without changing its shape.
    const float x = actionTransformBezierAt(0.0f, _config.controlPoint1.x, _config.controlPoint2.x,
                                            _config.endPosition.x, time);
    const float y = actionTransformBezierAt(0.0f, _config.controlPoint1.y, _config.controlPoint2.y,
                                            _config.endPosition.y, time);

    const Vec2 current = _target->getPosition();
    _startPosition = _startPosition + (current - _previousPosition);
    const Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

BezierTo* BezierTo::create(float t, const BezierPoints& c) { return actionTransformInit(new (std::nothrow) BezierTo(), t, c); }

bool BezierTo::initWithDuration(float t, const BezierPoints& c) {
    ActionInterval::initWithDuration(t);
    // The absolute points stay untouched in _toConfig, while _config is rebuilt on every start
    // with a target. That way a restart from another place, or a clone, still aims at the same
    // points.
    _toConfig = c;
    return true;
}

BezierTo* BezierTo::clone() const { return BezierTo::create(_duration, _toConfig); }

BezierTo* BezierTo::reverse() const { return nullptr; }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    if (!target) return;
    // All three points are made relative to the start the base call has just captured, as the
    // inherited update expects offsets.
    _config.controlPoint1 = _toConfig.controlPoint1 - _startPosition;
    _config.controlPoint2 = _toConfig.controlPoint2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

// ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float duration, float s) { return actionTransformInit(new (std::nothrow) ScaleTo(), duration, s); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return actionTransformInit(new (std::nothrow) ScaleTo(), duration, sx, sy); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
    return actionTransformInit(new (std::nothrow) ScaleTo(), duration, sx, sy, sz);
}

// A single value applies to z as well, unlike the two-value overload below, which fixes z at 1.
bool ScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s, s); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    return initWithDuration(duration, sx, sy, 1.0f);
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    _endScaleZ = sz;
    return true;
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

ScaleTo* ScaleTo::reverse() const { return nullptr; }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    // The change can be negative or zero; from 3 to 1 it is -2, and time 0.5 sets 2.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float time) {
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
    _target->setScaleZ(_startScaleZ + _deltaZ * time);
}

ScaleBy* ScaleBy::create(float duration, float s) { return actionTransformInit(new (std::nothrow) ScaleBy(), duration, s); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return actionTransformInit(new (std::nothrow) ScaleBy(), duration, sx, sy); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy, float sz) {
    return actionTransformInit(new (std::nothrow) ScaleBy(), duration, sx, sy, sz);
}

// _endScaleX, _endScaleY and _endScaleZ hold factors in this class and are not altered by
// starting, so they can be copied at any time. With two values the z factor is 1, which leaves the
// depth scale unchanged.
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

ScaleBy* ScaleBy::reverse() const {
    // Undoing a multiplication takes the reciprocal, not the negative: a factor of 2 is reversed
    // by 0.5.
    return ScaleBy::create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY, 1.0f / _endScaleZ);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    if (!target) return;
    // Replaces the deltas the base call derived by treating the factors as absolute scales. With a
    // start of 3 and a factor of 2 the base gives -1, while this gives 3 * 2 - 3 = 3, so the scale
    // ends at 6.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
    _deltaZ = _startScaleZ * _endScaleZ - _startScaleZ;
}

}  // namespace mosaic
