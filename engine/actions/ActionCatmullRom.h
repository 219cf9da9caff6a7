#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Clonable.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class Node;

// The control points of a spline. The array owns its list and every point in
// it. Index operations outside the list change nothing.
class PointArray : public Ref, public Clonable {
public:
    // The capacity is accepted for compatibility and not used.
    static PointArray* create(std::size_t capacity);

    PointArray();
    ~PointArray() override;

    bool initWithCapacity(std::size_t capacity);

    void addControlPoint(const Vec2& controlPoint);
    // Inserts before the point at index; index == count() appends.
    void insertControlPoint(const Vec2& controlPoint, std::ptrdiff_t index);
    void replaceControlPoint(const Vec2& controlPoint, std::ptrdiff_t index);
    // A copy of the point at index clamped to the list; (0, 0) for an empty list.
    Vec2 getControlPointAtIndex(std::ptrdiff_t index) const;
    void removeControlPointAtIndex(std::ptrdiff_t index);
    std::size_t count() const { return _controlPoints->size(); }

    // A new array with copies of the points in reverse order.
    PointArray* reverse() const;
    // Reverses the points of this array in place.
    void reverseInline();
    PointArray* clone() const override;

    const std::vector<Vec2*>* getControlPoints() const { return _controlPoints; }
    // Deletes the current points and takes ownership of the list (null
    // becomes an empty list).
    void setControlPoints(std::vector<Vec2*>* controlPoints);

private:
    void deletePoints();
    void insertPoint(std::size_t index, const Vec2& controlPoint);

    std::vector<Vec2*>* _controlPoints = nullptr;
};

// The point at t (0..1) on the cardinal-spline segment from p1 to p2.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

// Moves its target through absolute control points. Other movers stack: what
// they add to the position while the spline runs is carried along.
class CardinalSplineTo : public ActionInterval {
public:
    // Null when points is null or holds fewer than two points.
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);

    ~CardinalSplineTo() override;

    bool initWithDuration(float duration, PointArray* points, float tension);

    virtual void updatePosition(const Vec2& newPos);

    PointArray* getPoints() const { return _points; }
    void setPoints(PointArray* points);
    float getTension() const { return _tension; }

    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    CardinalSplineTo() = default;

    PointArray* _points = nullptr;
    float _deltaT = 0.0f;
    float _tension = 0.0f;
    Vec2 _previousPosition;
    Vec2 _accumulatedDiff;
};

// Moves its target through control points relative to its position at start.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);

    void startWithTarget(Node* target) override;
    void updatePosition(const Vec2& newPos) override;

    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;

protected:
    CardinalSplineBy() = default;

    // The relative points of the path played backwards from its end, or
    // null when there are fewer than two points.
    PointArray* reversedRelativePoints() const;

    Vec2 _startPosition;
};

// A cardinal spline with tension 0.5 through absolute points.
class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, PointArray* points);

    bool initWithDuration(float duration, PointArray* points);

    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;

protected:
    CatmullRomTo() = default;
};

// A cardinal spline with tension 0.5 through relative points.
class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, PointArray* points);

    bool initWithDuration(float duration, PointArray* points);

    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;

protected:
    CatmullRomBy() = default;
};

}  // namespace mosaic
