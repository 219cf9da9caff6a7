/*
 * Builds, combines and applies 2D affine transforms and converts them to and from 4x4 matrices
 * stored column by column. The functions share no state: each works from its arguments and returns
 * a value or fills the caller's pointer. Rectangles go corner by corner through the point
 * functions, and the results are then boxed again. Argument order matters when combining, since
 * the affine concat and the matrix concat read their two arguments in opposite order.
 */
#include "engine/foundation/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace mosaic {

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
    t.tx = tx;
    t.ty = ty;
    return t;
}

AffineTransform AffineTransformMakeIdentity() { return AffineTransformMake(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f); }

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t) {
    // Double precision keeps large translations from swallowing small offsets.
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform) {
    Vec3 v(point.x, point.y, 0.0f);
    transform.transformPoint(&v);
    return Vec2(v.x, v.y);
}

// Width and height can come out negative: a quarter turn (a = 0, b = 1, c = -1, d = 0) takes 10 x
// 4 to -4 x 10. Use the rectangle functions where a true extent is needed.
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t) {
    return Size(t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height);
}

namespace {

// Any corner may end up at any extreme after a rotation or flip, so all four are compared on both
// axes. This keeps the width and height from going negative for finite corners.
Rect affineTransformBounds(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3) {
    const float minX = std::min(std::min(p0.x, p1.x), std::min(p2.x, p3.x));
    const float maxX = std::max(std::max(p0.x, p1.x), std::max(p2.x, p3.x));
    const float minY = std::min(std::min(p0.y, p1.y), std::min(p2.y, p3.y));
    const float maxY = std::max(std::max(p0.y, p1.y), std::max(p2.y, p3.y));
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

// The quarter turn that maps (x, y) to (-y, x) takes the rectangle at (0, 0) sized 2 x 1 to one at
// (-1, 0) sized 1 x 2. At other angles the box is larger than the turned shape, so applying the
// inverse does not give the original back.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& anAffineTransform) {
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMinY();
    const float top = rect.getMaxY();
    return affineTransformBounds(PointApplyAffineTransform(Vec2(left, bottom), anAffineTransform),
                                 PointApplyAffineTransform(Vec2(right, bottom), anAffineTransform),
                                 PointApplyAffineTransform(Vec2(left, top), anAffineTransform),
                                 PointApplyAffineTransform(Vec2(right, top), anAffineTransform));
}

Rect RectApplyTransform(const Rect& rect, const Mat4& transform) {
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMinY();
    const float top = rect.getMaxY();
    return affineTransformBounds(PointApplyTransform(Vec2(left, bottom), transform),
                                 PointApplyTransform(Vec2(right, bottom), transform),
                                 PointApplyTransform(Vec2(left, top), transform),
                                 PointApplyTransform(Vec2(right, top), transform));
}

// The offset passes through t's linear part first: with a = 2, a tx of 5 moves the result by 10.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return AffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

// The turn is about the local origin, so the translation stays as it was.
AffineTransform AffineTransformRotate(const AffineTransform& t, float anAngle) {
    const float s = std::sin(anAngle);
    const float c = std::cos(anAngle);
    return AffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx,
                               t.ty);
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return AffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

// Substitutes t1's output into t2, which is why t1's translation is scaled and turned by t2.
// Moving by 5 and then scaling by 2 gives tx = 10; the other order gives tx = 5.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return AffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                               t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                               t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

Mat4 TransformConcat(const Mat4& t1, const Mat4& t2) { return t1 * t2; }

// Exact comparison with no tolerance: transforms that differ only by rounding are unequal, and a
// NaN member makes a transform unequal even to itself.
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    return AffineTransformMake(k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx),
                               k * (t.b * t.tx - t.a * t.ty));
}

Mat4 affineTransformToMat4(const AffineTransform& t) {
    Mat4 m;
    affineTransformToMat4(t, m.m);
    return m;
}

// m must have room for 16 floats. All of them are written, so its earlier contents do not matter.
void affineTransformToMat4(const AffineTransform& t, float* m) {
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
    m[10] = m[15] = 1.0f;
    m[0] = t.a;
    m[4] = t.c;
    m[12] = t.tx;
    m[1] = t.b;
    m[5] = t.d;
    m[13] = t.ty;
}

AffineTransform mat4ToAffineTransform(const Mat4& m) {
    AffineTransform t;
    mat4ToAffineTransform(m.m, &t);
    return t;
}

// Reads six elements and ignores the rest, so depth or perspective in the matrix is lost.
void mat4ToAffineTransform(const float* m, AffineTransform* t) {
    t->a = m[0];
    t->c = m[4];
    t->tx = m[12];
    t->b = m[1];
    t->d = m[5];
    t->ty = m[13];
}

}  // namespace mosaic
