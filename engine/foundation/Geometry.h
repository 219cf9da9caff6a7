#pragma once

#include "engine/foundation/Vec2.h"

namespace mosaic {

// A width and a height.
class Size {
public:
    float width;
    float height;

    constexpr Size() : width(0.0f), height(0.0f) {}
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(const Vec2& point) : width(point.x), height(point.y) {}

    operator Vec2() const { return Vec2(width, height); }

    Size& operator=(const Vec2& point) {
        width = point.x;
        height = point.y;
        return *this;
    }
    void setSize(float w, float h) {
        width = w;
        height = h;
    }

    Size operator+(const Size& right) const { return Size(width + right.width, height + right.height); }
    Size operator-(const Size& right) const { return Size(width - right.width, height - right.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const;

    // Width and height each within FLT_EPSILON.
    bool equals(const Size& target) const;
    bool operator==(const Size& target) const { return equals(target); }
    bool operator!=(const Size& target) const { return !equals(target); }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

// An axis-aligned rectangle: its lower-left origin and its size.
class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() : origin(), size() {}
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}

    void setRect(float x, float y, float width, float height) {
        origin.x = x;
        origin.y = y;
        size.width = width;
        size.height = height;
    }

    // Origins by Vec2::equals, sizes within FLT_EPSILON.
    bool equals(const Rect& rect) const;
    bool operator==(const Rect& rect) const { return equals(rect); }
    bool operator!=(const Rect& rect) const { return !equals(rect); }

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges included. Inline: culling asks it once per drawn sprite.
    bool containsPoint(const Vec2& point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    // Touching edges count as intersecting.
    bool intersectsRect(const Rect& rect) const;
    bool intersectsCircle(const Vec2& center, float radius) const;

    // The smallest rectangle that holds both.
    Rect unionWithRect(const Rect& rect) const;
    // Grows this rectangle to hold rect too.
    void merge(const Rect& rect);

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace mosaic
