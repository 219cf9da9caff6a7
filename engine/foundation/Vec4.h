#pragma once

namespace mosaic {

// A four-component vector: homogeneous points and RGBA colours as floats.
class Vec4 {
public:
    float x;
    float y;
    float z;
    float w;

    constexpr Vec4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // Reads the first four floats of the array.
    explicit Vec4(const float* array);
    // The vector from p1 to p2.
    Vec4(const Vec4& p1, const Vec4& p2);

    // 0xRRGGBBAA as (r, g, b, a) / 255.
    static Vec4 fromHex(unsigned int value);

    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f && w == 1.0f; }

    // The angle in radians between two vectors in four dimensions (0 to pi).
    static float angle(const Vec4& v1, const Vec4& v2);

    void add(const Vec4& v) { x += v.x; y += v.y; z += v.z; w += v.w; }
    static void add(const Vec4& v1, const Vec4& v2, Vec4* dst);

    // Each component raised to min's, then lowered to max's.
    void clamp(const Vec4& min, const Vec4& max);
    static void clamp(const Vec4& v, const Vec4& min, const Vec4& max, Vec4* dst);

    float distance(const Vec4& v) const;
    float distanceSquared(const Vec4& v) const;
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    static float dot(const Vec4& v1, const Vec4& v2) { return v1.dot(v2); }
    float length() const;
    float lengthSquared() const { return x * x + y * y + z * z + w * w; }
    void negate() { x = -x; y = -y; z = -z; w = -w; }

    // Unit length in place; an exact unit vector or one shorter than 2e-37 is left alone.
    void normalize();
    Vec4 getNormalized() const;

    void scale(float scalar) { x *= scalar; y *= scalar; z *= scalar; w *= scalar; }

    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    void set(const float* array);
    void set(const Vec4& v) { x = v.x; y = v.y; z = v.z; w = v.w; }
    void set(const Vec4& p1, const Vec4& p2) { x = p2.x - p1.x; y = p2.y - p1.y; z = p2.z - p1.z; w = p2.w - p1.w; }
    void setZero() { x = y = z = w = 0.0f; }

    void subtract(const Vec4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; }
    static void subtract(const Vec4& v1, const Vec4& v2, Vec4* dst);

    Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vec4& operator+=(const Vec4& v) { add(v); return *this; }
    Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vec4& operator-=(const Vec4& v) { subtract(v); return *this; }
    Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    Vec4& operator*=(float s) { scale(s); return *this; }
    Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
    Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    // Exact comparison.
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }
    // Lexicographic order (x, y, z, w), so vectors can key ordered containers.
    bool operator<(const Vec4& v) const;

    static const Vec4 ZERO;
    static const Vec4 ONE;
    static const Vec4 UNIT_X;
    static const Vec4 UNIT_Y;
    static const Vec4 UNIT_Z;
    static const Vec4 UNIT_W;
};

inline constexpr Vec4 Vec4::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::ONE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 Vec4::UNIT_X{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::UNIT_Y{0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::UNIT_Z{0.0f, 0.0f, 1.0f, 0.0f};
inline constexpr Vec4 Vec4::UNIT_W{0.0f, 0.0f, 0.0f, 1.0f};

inline Vec4 operator*(float s, const Vec4& v) { return v * s; }

}  // namespace mosaic
