#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/MathUtil.h"
#include "foundation/MathTestSupport.h"

namespace mosaic {
namespace math_test_affine_transform {

using mathtest::mat4Near;

const AffineTransform kAffineTestTranslate10 = AffineTransformMake(1, 0, 0, 1, 10, 0);
const AffineTransform kAffineTestScale2 = AffineTransformMake(2, 0, 0, 2, 0, 0);

::testing::AssertionResult affineNear(const AffineTransform& a, const AffineTransform& b, float tolerance) {
    const float d[6] = {a.a - b.a, a.b - b.b, a.c - b.c, a.d - b.d, a.tx - b.tx, a.ty - b.ty};
    for (float v : d) {
        if (!(std::fabs(v) <= tolerance))
            return ::testing::AssertionFailure() << "(" << a.a << ", " << a.b << ", " << a.c << ", " << a.d << ", "
                                                 << a.tx << ", " << a.ty << ") vs (" << b.a << ", " << b.b << ", "
                                                 << b.c << ", " << b.d << ", " << b.tx << ", " << b.ty << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST(MathAffineTransformTest, MakeAndApply) {
    const AffineTransform t = AffineTransformMake(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(t.a, 1);
    EXPECT_EQ(t.ty, 6);
    // (a·x + c·y + tx, b·x + d·y + ty)
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 1), t), Vec2(9, 12));
    EXPECT_EQ(SizeApplyAffineTransform(Size(1, 1), t), Size(4, 6));
    EXPECT_TRUE(AffineTransformEqualToTransform(AffineTransformMakeIdentity(), AffineTransform::IDENTITY));
}

TEST(MathAffineTransformTest, ConcatAppliesTheFirstTransformFirst) {
    const AffineTransform translateThenScale = AffineTransformConcat(kAffineTestTranslate10, kAffineTestScale2);
    EXPECT_EQ(PointApplyAffineTransform(Vec2(0, 0), translateThenScale), Vec2(20, 0));
    const AffineTransform scaleThenTranslate = AffineTransformConcat(kAffineTestScale2, kAffineTestTranslate10);
    EXPECT_EQ(PointApplyAffineTransform(Vec2(0, 0), scaleThenTranslate), Vec2(10, 0));
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 1), scaleThenTranslate), Vec2(12, 2));
}

TEST(MathAffineTransformTest, ConcatMatchesApplyingInSequence) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    for (int round = 0; round < 50; ++round) {
        const AffineTransform t1 =
            AffineTransformMake(value(rng), value(rng), value(rng), value(rng), value(rng), value(rng));
        const AffineTransform t2 =
            AffineTransformMake(value(rng), value(rng), value(rng), value(rng), value(rng), value(rng));
        const Vec2 p(value(rng), value(rng));
        const Vec2 sequential = PointApplyAffineTransform(PointApplyAffineTransform(p, t1), t2);
        const Vec2 combined = PointApplyAffineTransform(p, AffineTransformConcat(t1, t2));
        EXPECT_NEAR(combined.x, sequential.x, 1e-4f);
        EXPECT_NEAR(combined.y, sequential.y, 1e-4f);

        // The same composition as 4x4 matrices: t2 × t1.
        EXPECT_TRUE(mat4Near(affineTransformToMat4(AffineTransformConcat(t1, t2)),
                             TransformConcat(affineTransformToMat4(t2), affineTransformToMat4(t1)), 1e-5f));
    }
}

TEST(MathAffineTransformTest, InvertUndoesTheTransform) {
    const AffineTransform t = AffineTransformMake(2, 1, -1, 3, 5, -7);
    const AffineTransform inv = AffineTransformInvert(t);
    EXPECT_TRUE(affineNear(AffineTransformConcat(t, inv), AffineTransform::IDENTITY, 1e-6f));
    EXPECT_TRUE(affineNear(AffineTransformConcat(inv, t), AffineTransform::IDENTITY, 1e-6f));
    const Vec2 p = PointApplyAffineTransform(Vec2(4, -2), t);
    const Vec2 back = PointApplyAffineTransform(p, inv);
    EXPECT_NEAR(back.x, 4.0f, 1e-5f);
    EXPECT_NEAR(back.y, -2.0f, 1e-5f);

    // No check for a singular transform: the result is not finite.
    const AffineTransform singular = AffineTransformInvert(AffineTransformMake(1, 2, 2, 4, 0, 0));
    EXPECT_FALSE(std::isfinite(singular.a));
}

TEST(MathAffineTransformTest, PointApplyRoundsOnceFromDoublePrecision) {
    // In float 3 × 0.1 rounds up to the float nearest 0.3, and the
    // difference would vanish; in double it survives.
    const AffineTransform t = AffineTransformMake(3, 0, -1, 1, 0, 0);
    const Vec2 p = PointApplyAffineTransform(Vec2(0.1f, 0.3f), t);
    const float expected = static_cast<float>(3.0 * static_cast<double>(0.1f) - static_cast<double>(0.3f));
    EXPECT_NE(expected, 0.0f);
    EXPECT_EQ(p.x, expected);
}

TEST(MathAffineTransformTest, RectTransformGivesTheBoundingBox) {
    const AffineTransform quarterTurn = AffineTransformRotate(AffineTransform::IDENTITY, math::PI_OVER_2);
    const Rect r = RectApplyAffineTransform(Rect(0, 0, 2, 1), quarterTurn);
    EXPECT_NEAR(r.origin.x, -1.0f, 1e-6f);
    EXPECT_NEAR(r.origin.y, 0.0f, 1e-6f);
    EXPECT_NEAR(r.size.width, 1.0f, 1e-6f);
    EXPECT_NEAR(r.size.height, 2.0f, 1e-6f);

    const Rect viaMatrix = RectApplyTransform(Rect(0, 0, 2, 1), affineTransformToMat4(quarterTurn));
    EXPECT_NEAR(viaMatrix.origin.x, r.origin.x, 1e-6f);
    EXPECT_NEAR(viaMatrix.origin.y, r.origin.y, 1e-6f);
    EXPECT_NEAR(viaMatrix.size.width, r.size.width, 1e-6f);
    EXPECT_NEAR(viaMatrix.size.height, r.size.height, 1e-6f);

    const AffineTransform scaleAndMove = AffineTransformMake(2, 0, 0, -1, 10, 10);
    EXPECT_EQ(RectApplyAffineTransform(Rect(1, 1, 3, 2), scaleAndMove), Rect(12, 7, 6, 2));

    Mat4 m;
    m.translate(5, 0, 0);
    m.scale(2, 3, 1);
    EXPECT_EQ(RectApplyTransform(Rect(1, 1, 1, 1), m), Rect(7, 3, 2, 3));
    EXPECT_EQ(PointApplyTransform(Vec2(1, 1), m), Vec2(7, 3));
}

TEST(MathAffineTransformTest, MatrixConversionLayout) {
    const AffineTransform t = AffineTransformMake(1, 2, 3, 4, 5, 6);
    const Mat4 m = affineTransformToMat4(t);
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected[i]) << i;
    EXPECT_TRUE(AffineTransformEqualToTransform(mat4ToAffineTransform(m), t));

    float raw[16];
    for (float& v : raw) v = 99.0f;
    affineTransformToMat4(t, raw);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(raw[i], expected[i]) << i;
    AffineTransform back{};
    mat4ToAffineTransform(raw, &back);
    EXPECT_TRUE(AffineTransformEqualToTransform(back, t));
}

TEST(MathAffineTransformTest, TranslateRotateScaleApplyBeforeTheTransform) {
    // The added operation applies first, then t.
    const AffineTransform moved = AffineTransformTranslate(kAffineTestScale2, 10, 0);
    EXPECT_EQ(PointApplyAffineTransform(Vec2(0, 0), moved), Vec2(20, 0));
    const AffineTransform scaled = AffineTransformScale(kAffineTestTranslate10, 3, 4);
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 1), scaled), Vec2(13, 4));
    const AffineTransform rotated = AffineTransformRotate(kAffineTestTranslate10, math::PI_OVER_2);
    const Vec2 p = PointApplyAffineTransform(Vec2(1, 0), rotated);
    EXPECT_NEAR(p.x, 10.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(MathAffineTransformTest, TransformConcatIsTheMatrixProduct) {
    Mat4 parent;
    Mat4::createTranslation(10, 0, 0, &parent);
    Mat4 child;
    Mat4::createScale(2, 2, 1, &child);
    const Mat4 world = TransformConcat(parent, child);
    EXPECT_EQ(world, parent * child);
    // The child's transform applies first.
    EXPECT_EQ(PointApplyTransform(Vec2(1, 0), world), Vec2(12, 0));
}

}  // namespace math_test_affine_transform
}  // namespace mosaic
