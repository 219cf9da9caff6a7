#pragma once

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

// A 2D affine transform mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
// As a Mat4 it occupies m[0] = a, m[1] = b, m[4] = c, m[5] = d, m[12] = tx,
// m[13] = ty, with m[10] = m[15] = 1.
struct AffineTransform {
    float a, b, c, d;
    float tx, ty;

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
AffineTransform AffineTransformMakeIdentity();

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
// (x, y, 0, 1) through the matrix; x and y of the result.
Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform);
// The size as a vector: no translation.
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t);
// The bounding rectangle of the transformed corners.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& anAffineTransform);
Rect RectApplyTransform(const Rect& rect, const Mat4& transform);

// t with a translation, rotation (radians) or scale applied first.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform AffineTransformRotate(const AffineTransform& aTransform, float anAngle);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);

// t1 applied first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// m1 × m2: m2 applies first, then m1 (so a parent's transform goes first in
// the argument list, its child's second).
Mat4 TransformConcat(const Mat4& t1, const Mat4& t2);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);
// Inverse through 1 / determinant; a singular transform gives non-finite values.
AffineTransform AffineTransformInvert(const AffineTransform& t);

Mat4 affineTransformToMat4(const AffineTransform& t);
void affineTransformToMat4(const AffineTransform& t, float* m);
AffineTransform mat4ToAffineTransform(const Mat4& m);
void mat4ToAffineTransform(const float* m, AffineTransform* t);

}  // namespace mosaic
