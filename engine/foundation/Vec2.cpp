#include "engine/foundation/Vec2.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/foundation/MathUtil.h"

namespace mosaic {

namespace {

// The cross product of the 2D vectors (A→B) and (C→D), used by the line tests.
float vec2CrossProduct2Vector(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    return (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
}

}  // namespace

Vec2::Vec2(const float* array) : x(array[0]), y(array[1]) {}

Vec2::Vec2(const Vec2& p1, const Vec2& p2) : x(p2.x - p1.x), y(p2.y - p1.y) {}

float Vec2::angle(const Vec2& v1, const Vec2& v2) {
    const float dz = v1.x * v2.y - v1.y * v2.x;
    return std::atan2(std::fabs(dz) + 1.0e-37f, dot(v1, v2));
}

void Vec2::add(const Vec2& v1, const Vec2& v2, Vec2* dst) {
    dst->x = v1.x + v2.x;
    dst->y = v1.y + v2.y;
}

void Vec2::clamp(const Vec2& min, const Vec2& max) {
    if (x < min.x) x = min.x;
    if (x > max.x) x = max.x;
    if (y < min.y) y = min.y;
    if (y > max.y) y = max.y;
}

void Vec2::clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst) {
    *dst = v;
    dst->clamp(min, max);
}

float Vec2::distance(const Vec2& v) const { return std::sqrt(distanceSquared(v)); }

float Vec2::distanceSquared(const Vec2& v) const {
    const float dx = v.x - x;
    const float dy = v.y - y;
    return dx * dx + dy * dy;
}

float Vec2::length() const { return std::sqrt(x * x + y * y); }

void Vec2::normalize() {
    float n = x * x + y * y;
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < math::TOLERANCE) return;
    n = 1.0f / n;
    x *= n;
    y *= n;
}

Vec2 Vec2::getNormalized() const {
    Vec2 v(*this);
    v.normalize();
    return v;
}

void Vec2::rotate(const Vec2& point, float angle) {
    *this = rotateByAngle(point, angle);
}

void Vec2::set(const float* array) {
    x = array[0];
    y = array[1];
}

void Vec2::subtract(const Vec2& v1, const Vec2& v2, Vec2* dst) {
    dst->x = v1.x - v2.x;
    dst->y = v1.y - v2.y;
}

void Vec2::smooth(const Vec2& target, float elapsedTime, float responseTime) {
    if (elapsedTime > 0) *this += (target - *this) * (elapsedTime / (elapsedTime + responseTime));
}

bool Vec2::equals(const Vec2& target) const {
    return std::fabs(x - target.x) < FLT_EPSILON && std::fabs(y - target.y) < FLT_EPSILON;
}

bool Vec2::fuzzyEquals(const Vec2& b, float variance) const {
    return x - variance <= b.x && b.x <= x + variance && y - variance <= b.y && b.y <= y + variance;
}

float Vec2::getAngle() const { return std::atan2(y, x); }

float Vec2::getAngle(const Vec2& other) const {
    const Vec2 a2 = getNormalized();
    const Vec2 b2 = other.getNormalized();
    const float angle = std::atan2(a2.cross(b2), a2.dot(b2));
    if (std::fabs(angle) < FLT_EPSILON) return 0.0f;
    return angle;
}

Vec2 Vec2::getClampPoint(const Vec2& min, const Vec2& max) const {
    return Vec2(std::min(std::max(x, min.x), max.x), std::min(std::max(y, min.y), max.y));
}

Vec2 Vec2::project(const Vec2& other) const {
    const float lengthSq = other.dot(other);
    // Projecting on a zero vector has no direction to keep.
    if (lengthSq == 0.0f) return Vec2::ZERO;
    return other * (dot(other) / lengthSq);
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    return Vec2(pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c);
}

Vec2 Vec2::forAngle(float a) { return Vec2(std::cos(a), std::sin(a)); }

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
    const float denom = vec2CrossProduct2Vector(A, B, C, D);
    if (denom == 0.0f) return false;
    if (S) *S = vec2CrossProduct2Vector(C, D, C, A) / denom;
    if (T) *T = vec2CrossProduct2Vector(A, B, C, A) / denom;
    return true;
}

bool Vec2::isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
    if (vec2CrossProduct2Vector(A, B, C, D) != 0.0f) return false;
    // Parallel but not on one line.
    return !(vec2CrossProduct2Vector(C, D, C, A) == 0.0f || vec2CrossProduct2Vector(A, B, C, A) == 0.0f);
}

bool Vec2::isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
    return vec2CrossProduct2Vector(A, B, C, D) == 0.0f &&
           (vec2CrossProduct2Vector(C, D, C, A) == 0.0f || vec2CrossProduct2Vector(A, B, C, A) == 0.0f);
}

bool Vec2::isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, Vec2* S, Vec2* E) {
    if (!isLineOverlap(A, B, C, D)) return false;
    // Collinear: compare the ends along the dominant axis of AB.
    const bool alongX = std::fabs(B.x - A.x) >= std::fabs(B.y - A.y);
    auto key = [alongX](const Vec2& p) { return alongX ? p.x : p.y; };
    const Vec2& abMin = key(A) <= key(B) ? A : B;
    const Vec2& abMax = key(A) <= key(B) ? B : A;
    const Vec2& cdMin = key(C) <= key(D) ? C : D;
    const Vec2& cdMax = key(C) <= key(D) ? D : C;
    const Vec2& start = key(abMin) >= key(cdMin) ? abMin : cdMin;
    const Vec2& end = key(abMax) <= key(cdMax) ? abMax : cdMax;
    if (key(start) > key(end)) return false;
    if (S) *S = start;
    if (E) *E = end;
    return true;
}

bool Vec2::isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0.0f;
    float t = 0.0f;
    if (isLineIntersect(A, B, C, D, &s, &t) && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f) return true;
    return isSegmentOverlap(A, B, C, D);
}

Vec2 Vec2::getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0.0f;
    float t = 0.0f;
    if (isLineIntersect(A, B, C, D, &s, &t)) return Vec2(A.x + s * (B.x - A.x), A.y + s * (B.y - A.y));
    return Vec2::ZERO;
}

}  // namespace mosaic
