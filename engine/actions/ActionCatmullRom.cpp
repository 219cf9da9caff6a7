#include "engine/actions/ActionCatmullRom.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/scene/Node.h"

namespace mosaic {

namespace {

constexpr float catmullRomTension = 0.5f;

// Two points are the least that make a path: one segment.
bool catmullRomHasPath(const PointArray* points) { return points && points->count() >= 2; }

template <typename T, typename... Args>
T* catmullRomFinish(T* action, Args... args) {
    if (action && action->initWithDuration(args...)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

}  // namespace

// PointArray

PointArray* PointArray::create(std::size_t capacity) {
    return initAutoreleased(new (std::nothrow) PointArray(),
                            [&](PointArray& points) { return points.initWithCapacity(capacity); });
}

PointArray::PointArray() : _controlPoints(new std::vector<Vec2*>()) {}

PointArray::~PointArray() {
    deletePoints();
    delete _controlPoints;
}

bool PointArray::initWithCapacity(std::size_t /*capacity*/) { return _controlPoints != nullptr; }

void PointArray::deletePoints() {
    if (!_controlPoints) return;
    for (Vec2* point : *_controlPoints) delete point;
    _controlPoints->clear();
}

// The list owns a point once it holds it; a list that cannot grow frees the
// point it was given.
void PointArray::insertPoint(std::size_t index, const Vec2& controlPoint) {
    auto point = std::make_unique<Vec2>(controlPoint);
    _controlPoints->insert(_controlPoints->begin() + static_cast<std::ptrdiff_t>(index),
                           point.get());
    point.release();
}

void PointArray::addControlPoint(const Vec2& controlPoint) {
    insertPoint(_controlPoints->size(), controlPoint);
}

void PointArray::insertControlPoint(const Vec2& controlPoint, std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) > _controlPoints->size()) return;
    insertPoint(static_cast<std::size_t>(index), controlPoint);
}

void PointArray::replaceControlPoint(const Vec2& controlPoint, std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _controlPoints->size()) return;
    *(*_controlPoints)[static_cast<std::size_t>(index)] = controlPoint;
}

Vec2 PointArray::getControlPointAtIndex(std::ptrdiff_t index) const {
    if (_controlPoints->empty()) return Vec2::ZERO;
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(_controlPoints->size()) - 1;
    index = std::min(last, std::max<std::ptrdiff_t>(index, 0));
    return *(*_controlPoints)[static_cast<std::size_t>(index)];
}

void PointArray::removeControlPointAtIndex(std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _controlPoints->size()) return;
    auto at = _controlPoints->begin() + index;
    delete *at;
    _controlPoints->erase(at);
}

// The copy is autoreleased before it takes its points: one that runs out of
// memory half-way goes with the pool.
PointArray* PointArray::reverse() const {
    PointArray* reversed = PointArray::create(0);
    if (!reversed) return nullptr;
    reversed->_controlPoints->reserve(_controlPoints->size());
    for (auto it = _controlPoints->rbegin(); it != _controlPoints->rend(); ++it)
        reversed->addControlPoint(**it);
    return reversed;
}

void PointArray::reverseInline() { std::reverse(_controlPoints->begin(), _controlPoints->end()); }

PointArray* PointArray::clone() const {
    PointArray* copy = PointArray::create(0);
    if (!copy) return nullptr;
    copy->_controlPoints->reserve(_controlPoints->size());
    for (const Vec2* point : *_controlPoints) copy->addControlPoint(*point);
    return copy;
}

void PointArray::setControlPoints(std::vector<Vec2*>* controlPoints) {
    if (controlPoints == _controlPoints) return;
    deletePoints();
    delete _controlPoints;
    _controlPoints = controlPoints ? controlPoints : new std::vector<Vec2*>();
}

// The spline

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float s = (1 - tension) / 2;

    const float b1 = s * ((-t3 + (2 * t2)) - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);

    const float x = (p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4);
    const float y = (p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
    return Vec2(x, y);
}

// CardinalSplineTo

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    if (!catmullRomHasPath(points)) return nullptr;
    return catmullRomFinish(new (std::nothrow) CardinalSplineTo(), duration, points, tension);
}

CardinalSplineTo::~CardinalSplineTo() { safeRelease(_points); }

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    setPoints(points);
    _tension = tension;
    return true;
}

void CardinalSplineTo::setPoints(PointArray* points) { setRetained(_points, points); }

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const std::size_t count = _points ? _points->count() : 0;
    // With fewer than two points (the array may have changed since creation)
    // the whole run is one degenerate segment instead of a division by zero.
    _deltaT = count >= 2 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
    _previousPosition = target ? target->getPosition() : Vec2::ZERO;
    _accumulatedDiff = Vec2::ZERO;
}

void CardinalSplineTo::update(float time) {
    if (!_target || !_points) return;
    std::ptrdiff_t p;
    float lt;
    if (time == 1.0f) {
        p = static_cast<std::ptrdiff_t>(_points->count()) - 1;
        lt = 1.0f;
    } else {
        p = static_cast<std::ptrdiff_t>(time / _deltaT);
        lt = (time - _deltaT * static_cast<float>(p)) / _deltaT;
    }

    const Vec2 pp0 = _points->getControlPointAtIndex(p - 1);
    const Vec2 pp1 = _points->getControlPointAtIndex(p + 0);
    const Vec2 pp2 = _points->getControlPointAtIndex(p + 1);
    const Vec2 pp3 = _points->getControlPointAtIndex(p + 2);

    Vec2 newPos = cardinalSplineAt(pp0, pp1, pp2, pp3, _tension, lt);

    // Carry along what other actions moved the target by since our last update.
    const Vec2 current = _target->getPosition();
    const Vec2 diff(current.x - _previousPosition.x, current.y - _previousPosition.y);
    if (diff.x != 0.0f || diff.y != 0.0f) {
        _accumulatedDiff = Vec2(_accumulatedDiff.x + diff.x, _accumulatedDiff.y + diff.y);
        newPos = Vec2(newPos.x + _accumulatedDiff.x, newPos.y + _accumulatedDiff.y);
    }
    updatePosition(newPos);
}

void CardinalSplineTo::updatePosition(const Vec2& newPos) {
    if (_target) _target->setPosition(newPos);
    _previousPosition = newPos;
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    PointArray* points = _points ? _points->clone() : nullptr;
    return CardinalSplineTo::create(_duration, points, _tension);
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
    PointArray* points = _points ? _points->reverse() : nullptr;
    return CardinalSplineTo::create(_duration, points, _tension);
}

// CardinalSplineBy

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    if (!catmullRomHasPath(points)) return nullptr;
    return catmullRomFinish(new (std::nothrow) CardinalSplineBy(), duration, points, tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    _startPosition = target ? target->getPosition() : Vec2::ZERO;
}

void CardinalSplineBy::updatePosition(const Vec2& newPos) {
    const Vec2 p(newPos.x + _startPosition.x, newPos.y + _startPosition.y);
    if (_target) _target->setPosition(p);
    _previousPosition = p;
}

CardinalSplineBy* CardinalSplineBy::clone() const {
    PointArray* points = _points ? _points->clone() : nullptr;
    return CardinalSplineBy::create(_duration, points, _tension);
}

PointArray* CardinalSplineBy::reversedRelativePoints() const {
    if (!catmullRomHasPath(_points)) return nullptr;
    PointArray* copy = _points->clone();
    if (!copy) return nullptr;

    // Absolute to relative: each point becomes its step from the previous one.
    Vec2 p = copy->getControlPointAtIndex(0);
    for (std::ptrdiff_t i = 1; i < static_cast<std::ptrdiff_t>(copy->count()); ++i) {
        const Vec2 current = copy->getControlPointAtIndex(i);
        copy->replaceControlPoint(Vec2(current.x - p.x, current.y - p.y), i);
        p = current;
    }

    PointArray* reversed = copy->reverse();
    if (!reversed) return nullptr;

    // The last step, negated, becomes the start; the rest are walked
    // backwards and summed again into positions.
    const std::ptrdiff_t lastIndex = static_cast<std::ptrdiff_t>(reversed->count()) - 1;
    p = reversed->getControlPointAtIndex(lastIndex);
    reversed->removeControlPointAtIndex(lastIndex);
    p = Vec2(-p.x, -p.y);
    reversed->insertControlPoint(p, 0);

    for (std::ptrdiff_t i = 1; i < static_cast<std::ptrdiff_t>(reversed->count()); ++i) {
        const Vec2 point = reversed->getControlPointAtIndex(i);
        const Vec2 current(-point.x, -point.y);
        const Vec2 abs(current.x + p.x, current.y + p.y);
        reversed->replaceControlPoint(abs, i);
        p = abs;
    }
    return reversed;
}

CardinalSplineBy* CardinalSplineBy::reverse() const {
    return CardinalSplineBy::create(_duration, reversedRelativePoints(), _tension);
}

// CatmullRomTo

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points) {
    if (!catmullRomHasPath(points)) return nullptr;
    return catmullRomFinish(new (std::nothrow) CatmullRomTo(), duration, points);
}

bool CatmullRomTo::initWithDuration(float duration, PointArray* points) {
    return CardinalSplineTo::initWithDuration(duration, points, catmullRomTension);
}

CatmullRomTo* CatmullRomTo::clone() const {
    PointArray* points = _points ? _points->clone() : nullptr;
    return CatmullRomTo::create(_duration, points);
}

CatmullRomTo* CatmullRomTo::reverse() const {
    PointArray* points = _points ? _points->reverse() : nullptr;
    return CatmullRomTo::create(_duration, points);
}

// CatmullRomBy

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points) {
    if (!catmullRomHasPath(points)) return nullptr;
    return catmullRomFinish(new (std::nothrow) CatmullRomBy(), duration, points);
}

bool CatmullRomBy::initWithDuration(float duration, PointArray* points) {
    return CardinalSplineTo::initWithDuration(duration, points, catmullRomTension);
}

CatmullRomBy* CatmullRomBy::clone() const {
    PointArray* points = _points ? _points->clone() : nullptr;
    return CatmullRomBy::create(_duration, points);
}

CatmullRomBy* CatmullRomBy::reverse() const {
    return CatmullRomBy::create(_duration, reversedRelativePoints());
}

}  // namespace mosaic
