#pragma once

namespace mosaic {

// A 3D vector: positions, directions, scales and colours as floats.
class Vec3 {
public:
    float x;
    float y;
    float z;

    constexpr Vec3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    // Reads x, y and z from the first three floats of the array.
    explicit Vec3(const float* array);
    // The vector from p1 to p2.
    Vec3(const Vec3& p1, const Vec3& p2);

    // 0xRRGGBB as (r, g, b) / 255.
    static Vec3 fromHex(unsigned int value);

    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }

    // The angle in radians between two vectors (0 to pi).
    static float angle(const Vec3& v1, const Vec3& v2);

    void add(const Vec3& v) { x += v.x; y += v.y; z += v.z; }
    void add(float xx, float yy, float zz) { x += xx; y += yy; z += zz; }
    static void add(const Vec3& v1, const Vec3& v2, Vec3* dst);

    void clamp(const Vec3& min, const Vec3& max);
    static void clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst);

    // This = this × v.
    void cross(const Vec3& v);
    // dst = v1 × v2; dst may be either input.
    static void cross(const Vec3& v1, const Vec3& v2, Vec3* dst);

    float distance(const Vec3& v) const;
    float distanceSquared(const Vec3& v) const;
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vec3& v1, const Vec3& v2) { return v1.x * v2.x + v1.y * v2.y + v1.z * v2.z; }
    float length() const;
    float lengthSquared() const { return x * x + y * y + z * z; }
    void negate() { x = -x; y = -y; z = -z; }

    // Unit length in place; an exact unit vector or one shorter than 2e-37 is left alone.
    void normalize();
    Vec3 getNormalized() const;

    void scale(float scalar) { x *= scalar; y *= scalar; z *= scalar; }

    void set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
    void set(const float* array);
    void set(const Vec3& v) { x = v.x; y = v.y; z = v.z; }
    void set(const Vec3& p1, const Vec3& p2) { x = p2.x - p1.x; y = p2.y - p1.y; z = p2.z - p1.z; }
    void setZero() { x = y = z = 0.0f; }

    void subtract(const Vec3& v) { x -= v.x; y -= v.y; z -= v.z; }
    static void subtract(const Vec3& v1, const Vec3& v2, Vec3* dst);

    // Moves towards target, as a first-order lag with the given response time.
    void smooth(const Vec3& target, float elapsedTime, float responseTime);
    Vec3 lerp(const Vec3& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3& operator+=(const Vec3& v) { add(v); return *this; }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3& operator-=(const Vec3& v) { subtract(v); return *this; }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3& operator*=(float s) { scale(s); return *this; }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Exact comparison.
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

inline constexpr Vec3 Vec3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::ONE{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::UNIT_Z{0.0f, 0.0f, 1.0f};

inline Vec3 operator*(float s, const Vec3& v) { return Vec3(v.x * s, v.y * s, v.z * s); }

}  // namespace mosaic
