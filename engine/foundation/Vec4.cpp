#include "engine/foundation/Vec4.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/MathUtil.h"

namespace mosaic {

Vec4::Vec4(const float* array) : x(array[0]), y(array[1]), z(array[2]), w(array[3]) {}

Vec4::Vec4(const Vec4& p1, const Vec4& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z), w(p2.w - p1.w) {}

Vec4 Vec4::fromHex(unsigned int value) {
    return Vec4(static_cast<float>((value >> 24) & 0xFF) / 255.0f, static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f);
}

float Vec4::angle(const Vec4& v1, const Vec4& v2) {
    const float lengths = v1.length() * v2.length();
    if (lengths < math::TOLERANCE) return 0.0f;
    // Rounding can push the cosine a hair outside [-1, 1].
    const float c = std::max(-1.0f, std::min(1.0f, dot(v1, v2) / lengths));
    return std::acos(c);
}

void Vec4::add(const Vec4& v1, const Vec4& v2, Vec4* dst) {
    dst->x = v1.x + v2.x;
    dst->y = v1.y + v2.y;
    dst->z = v1.z + v2.z;
    dst->w = v1.w + v2.w;
}

void Vec4::clamp(const Vec4& min, const Vec4& max) {
    if (x < min.x) x = min.x;
    if (x > max.x) x = max.x;
    if (y < min.y) y = min.y;
    if (y > max.y) y = max.y;
    if (z < min.z) z = min.z;
    if (z > max.z) z = max.z;
    if (w < min.w) w = min.w;
    if (w > max.w) w = max.w;
}

void Vec4::clamp(const Vec4& v, const Vec4& min, const Vec4& max, Vec4* dst) {
    *dst = v;
    dst->clamp(min, max);
}

float Vec4::distance(const Vec4& v) const { return std::sqrt(distanceSquared(v)); }

float Vec4::distanceSquared(const Vec4& v) const {
    const float dx = v.x - x;
    const float dy = v.y - y;
    const float dz = v.z - z;
    const float dw = v.w - w;
    return dx * dx + dy * dy + dz * dz + dw * dw;
}

float Vec4::length() const { return std::sqrt(lengthSquared()); }

void Vec4::normalize() {
    float n = lengthSquared();
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < math::TOLERANCE) return;
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
    w *= n;
}

Vec4 Vec4::getNormalized() const {
    Vec4 v(*this);
    v.normalize();
    return v;
}

void Vec4::set(const float* array) {
    x = array[0];
    y = array[1];
    z = array[2];
    w = array[3];
}

void Vec4::subtract(const Vec4& v1, const Vec4& v2, Vec4* dst) {
    dst->x = v1.x - v2.x;
    dst->y = v1.y - v2.y;
    dst->z = v1.z - v2.z;
    dst->w = v1.w - v2.w;
}

bool Vec4::operator<(const Vec4& v) const {
    if (x != v.x) return x < v.x;
    if (y != v.y) return y < v.y;
    if (z != v.z) return z < v.z;
    return w < v.w;
}

}  // namespace mosaic
