#include "engine/foundation/Vec3.h"

#include <cmath>

#include "engine/foundation/MathUtil.h"

namespace mosaic {

Vec3::Vec3(const float* array) : x(array[0]), y(array[1]), z(array[2]) {}

Vec3::Vec3(const Vec3& p1, const Vec3& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z) {}

Vec3 Vec3::fromHex(unsigned int value) {
    return Vec3(static_cast<float>((value >> 16) & 0xFF) / 255.0f, static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                static_cast<float>(value & 0xFF) / 255.0f);
}

float Vec3::angle(const Vec3& v1, const Vec3& v2) {
    const float dx = v1.y * v2.z - v1.z * v2.y;
    const float dy = v1.z * v2.x - v1.x * v2.z;
    const float dz = v1.x * v2.y - v1.y * v2.x;
    return std::atan2(std::sqrt(dx * dx + dy * dy + dz * dz) + 1.0e-37f, dot(v1, v2));
}

void Vec3::add(const Vec3& v1, const Vec3& v2, Vec3* dst) {
    dst->x = v1.x + v2.x;
    dst->y = v1.y + v2.y;
    dst->z = v1.z + v2.z;
}

void Vec3::clamp(const Vec3& min, const Vec3& max) {
    if (x < min.x) x = min.x;
    if (x > max.x) x = max.x;
    if (y < min.y) y = min.y;
    if (y > max.y) y = max.y;
    if (z < min.z) z = min.z;
    if (z > max.z) z = max.z;
}

void Vec3::clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst) {
    *dst = v;
    dst->clamp(min, max);
}

void Vec3::cross(const Vec3& v) { cross(*this, v, this); }

void Vec3::cross(const Vec3& v1, const Vec3& v2, Vec3* dst) {
    MathUtil::crossVec3(&v1.x, &v2.x, &dst->x);
}

float Vec3::distance(const Vec3& v) const { return std::sqrt(distanceSquared(v)); }

float Vec3::distanceSquared(const Vec3& v) const {
    const float dx = v.x - x;
    const float dy = v.y - y;
    const float dz = v.z - z;
    return dx * dx + dy * dy + dz * dz;
}

float Vec3::length() const { return std::sqrt(x * x + y * y + z * z); }

void Vec3::normalize() {
    float n = x * x + y * y + z * z;
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < math::TOLERANCE) return;
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
}

Vec3 Vec3::getNormalized() const {
    Vec3 v(*this);
    v.normalize();
    return v;
}

void Vec3::set(const float* array) {
    x = array[0];
    y = array[1];
    z = array[2];
}

void Vec3::subtract(const Vec3& v1, const Vec3& v2, Vec3* dst) {
    dst->x = v1.x - v2.x;
    dst->y = v1.y - v2.y;
    dst->z = v1.z - v2.z;
}

void Vec3::smooth(const Vec3& target, float elapsedTime, float responseTime) {
    if (elapsedTime > 0) *this += (target - *this) * (elapsedTime / (elapsedTime + responseTime));
}

}  // namespace mosaic
