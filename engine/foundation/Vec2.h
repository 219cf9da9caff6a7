#pragma once

namespace mosaic {

// A 2D vector; also the engine's point type.
class Vec2 {
public:
    float x;
    float y;

    constexpr Vec2() : x(0.0f), y(0.0f) {}
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}
    // Reads x and y from the first two floats of the array.
    explicit Vec2(const float* array);
    // The vector from p1 to p2.
    Vec2(const Vec2& p1, const Vec2& p2);

    bool isZero() const { return x == 0.0f && y == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f; }

    // The angle in radians between two vectors (0 to pi).
    static float angle(const Vec2& v1, const Vec2& v2);

    void add(const Vec2& v) { x += v.x; y += v.y; }
    static void add(const Vec2& v1, const Vec2& v2, Vec2* dst);

    void clamp(const Vec2& min, const Vec2& max);
    static void clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst);

    float distance(const Vec2& v) const;
    float distanceSquared(const Vec2& v) const;
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    static float dot(const Vec2& v1, const Vec2& v2) { return v1.x * v2.x + v1.y * v2.y; }
    float length() const;
    float lengthSquared() const { return x * x + y * y; }
    void negate() { x = -x; y = -y; }

    // Unit length in place; an exact unit vector or one shorter than 2e-37 is left alone.
    void normalize();
    Vec2 getNormalized() const;

    void scale(float scalar) { x *= scalar; y *= scalar; }
    void scale(const Vec2& s) { x *= s.x; y *= s.y; }
    // Rotates this point around point by angle radians.
    void rotate(const Vec2& point, float angle);

    void set(float xx, float yy) { x = xx; y = yy; }
    void set(const float* array);
    void set(const Vec2& v) { x = v.x; y = v.y; }
    void set(const Vec2& p1, const Vec2& p2) { x = p2.x - p1.x; y = p2.y - p1.y; }
    void setZero() { x = y = 0.0f; }

    void subtract(const Vec2& v) { x -= v.x; y -= v.y; }
    static void subtract(const Vec2& v1, const Vec2& v2, Vec2* dst);

    // Moves towards target, as a first-order lag with the given response time.
    void smooth(const Vec2& target, float elapsedTime, float responseTime);

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2& operator+=(const Vec2& v) { add(v); return *this; }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2& operator-=(const Vec2& v) { subtract(v); return *this; }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2& operator*=(float s) { scale(s); return *this; }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Lexicographic order (x, then y), so points can key ordered containers.
    bool operator<(const Vec2& v) const { return x == v.x ? y < v.y : x < v.x; }
    bool operator>(const Vec2& v) const { return x == v.x ? y > v.y : x > v.x; }
    // Exact comparison; use equals for the tolerant one.
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }

    // Each component within FLT_EPSILON.
    bool equals(const Vec2& target) const;
    bool fuzzyEquals(const Vec2& target, float variance) const;

    float getLength() const { return length(); }
    float getLengthSq() const { return lengthSquared(); }
    float getDistanceSq(const Vec2& other) const { return (*this - other).getLengthSq(); }
    float getDistance(const Vec2& other) const { return (*this - other).getLength(); }
    // Angle of this vector from the x axis, radians.
    float getAngle() const;
    // Signed angle from this vector to other, radians.
    float getAngle(const Vec2& other) const;
    float cross(const Vec2& other) const { return x * other.y - y * other.x; }
    // Rotated by +90 degrees.
    Vec2 getPerp() const { return Vec2(-y, x); }
    // Rotated by -90 degrees.
    Vec2 getRPerp() const { return Vec2(y, -x); }
    Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) / 2.0f, (y + other.y) / 2.0f); }
    Vec2 getClampPoint(const Vec2& min, const Vec2& max) const;
    // function applied to each component.
    template <typename Function>
    Vec2 compOp(Function function) const {
        return Vec2(function(x), function(y));
    }
    // Projection of this vector on other.
    Vec2 project(const Vec2& other) const;
    // Complex multiplication: rotates this by other's angle and scales by its length.
    Vec2 rotate(const Vec2& other) const { return Vec2(x * other.x - y * other.y, x * other.y + y * other.x); }
    // The inverse of rotate(other) for a unit other.
    Vec2 unrotate(const Vec2& other) const { return Vec2(x * other.x + y * other.y, y * other.x - x * other.y); }
    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.0f - alpha) + other * alpha; }
    // This point rotated around pivot by angle radians.
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;

    // The unit vector at angle a radians from the x axis.
    static Vec2 forAngle(float a);

    // Whether line AB crosses line CD; S and T (when given) receive the
    // parameters of the hit on AB and on CD. Parallel or degenerate lines: false.
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D,
                                float* S = nullptr, float* T = nullptr);
    static bool isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    static bool isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    // Whether segments AB and CD are collinear and share a stretch; S and E
    // (when given) receive its ends.
    static bool isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D,
                                 Vec2* S = nullptr, Vec2* E = nullptr);
    static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    // The crossing point of lines AB and CD, or ZERO when they do not cross.
    static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Constant-initialised, so they are usable from other static initialisers.
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::UNIT_X{1.0f, 0.0f};
inline constexpr Vec2 Vec2::UNIT_Y{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

inline Vec2 operator*(float s, const Vec2& v) { return Vec2(v.x * s, v.y * s); }

using Point = Vec2;

}  // namespace mosaic
