#include <gtest/gtest.h>

#include <cmath>

#include "engine/editor-support/studio/Datas.h"
#include "engine/editor-support/studio/TransformHelp.h"

using namespace mosaic;
using namespace mosaic::studio;

namespace armature_datas_test {

struct SubtractRow {
    float fromSkew, toSkew;
    bool limit;
    float toTweenRotate;
    float skewX;  // expected
    float skewY;  // expected (the skews move in the same way, skewY against the turns)
};

}  // namespace armature_datas_test

using namespace armature_datas_test;

class BaseDataSubtract : public ::testing::TestWithParam<SubtractRow> {};

TEST_P(BaseDataSubtract, DifferenceWrapAndTurns) {
    const SubtractRow& row = GetParam();
    BaseData from, to, between;
    from.skewX = from.skewY = row.fromSkew;
    to.skewX = to.skewY = row.toSkew;
    to.tweenRotate = row.toTweenRotate;
    to.x = 5.0f;
    to.scaleX = 3.0f;
    between.zOrder = 9;
    between.tweenRotate = 7.0f;
    between.subtract(&from, &to, row.limit);
    EXPECT_NEAR(between.skewX, row.skewX, 1e-5);
    EXPECT_NEAR(between.skewY, row.skewY, 1e-5);
    EXPECT_FLOAT_EQ(between.x, 5.0f);
    EXPECT_FLOAT_EQ(between.scaleX, 2.0f);
    // z order and turns of the result stay as they were.
    EXPECT_EQ(between.zOrder, 9);
    EXPECT_FLOAT_EQ(between.tweenRotate, 7.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseDataSubtract,
    mosaic_params::Values(SubtractRow{0.0f, 4.0f, false, 0.0f, 4.0f, 4.0f},
                      SubtractRow{0.0f, 4.0f, true, 0.0f, 4.0f - 6.2831855f, 4.0f - 6.2831855f},
                      SubtractRow{0.0f, -4.0f, true, 0.0f, -4.0f + 6.2831855f, -4.0f + 6.2831855f},
                      SubtractRow{0.0f, 1.0f, true, 1.0f, 1.0f + 2 * M_PI, 1.0f - 2 * M_PI},
                      SubtractRow{0.0f, 4.0f, true, 1.0f, 4.0f - 6.2831855f + 2 * M_PI, 4.0f - 6.2831855f - 2 * M_PI}));

struct ColorRow {
    bool self, from, to;
    bool expectColor;
};

class BaseDataSubtractColor : public ::testing::TestWithParam<ColorRow> {};

TEST_P(BaseDataSubtractColor, ColourDifferenceOnlyWhenAnyRecordHasColour) {
    BaseData from, to, between;
    between.isUseColorInfo = GetParam().self;
    from.isUseColorInfo = GetParam().from;
    to.isUseColorInfo = GetParam().to;
    from.a = 200;
    to.a = 50;
    to.r = 55;
    between.subtract(&from, &to, true);
    EXPECT_EQ(between.isUseColorInfo, GetParam().expectColor);
    EXPECT_EQ(between.a, GetParam().expectColor ? -150 : 0);
    EXPECT_EQ(between.r, GetParam().expectColor ? -200 : 0);
    EXPECT_EQ(between.g, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BaseDataSubtractColor,
                         mosaic_params::Values(ColorRow{false, false, false, false}, ColorRow{true, false, false, true},
                                           ColorRow{false, true, false, true}, ColorRow{false, false, true, true}));

TEST(FrameDataCopy, FromAPlainRecordCopiesOnlyTransformAndColour) {
    FrameData frame;
    frame.duration = 7;
    frame.displayIndex = 3;
    BaseData plain;
    plain.x = 4.0f;
    plain.a = 12;
    frame.copy(&plain);
    EXPECT_FLOAT_EQ(frame.x, 4.0f);
    EXPECT_EQ(frame.a, 12);
    EXPECT_EQ(frame.duration, 7);
    EXPECT_EQ(frame.displayIndex, 3);
}

TEST(FrameDataCopy, CopiesFrameFieldsButNotIdsOrTexts) {
    FrameData source;
    source.duration = 4;
    source.displayIndex = 2;
    source.tweenEasing = easing::CUBIC_IN;
    const float params[2] = {0.25f, 0.75f};
    source.setEasingParams(params, 2);
    source.blendFunc = BlendFunc{1, 1};
    source.isTween = false;
    source.frameID = 33;
    source.strEvent = "hit";
    FrameData target;
    target.copy(&source);
    EXPECT_EQ(target.duration, 4);
    EXPECT_EQ(target.displayIndex, 2);
    EXPECT_EQ(target.tweenEasing, easing::CUBIC_IN);
    ASSERT_EQ(target.easingParamNumber, 2);
    EXPECT_NE(target.easingParams, source.easingParams);
    EXPECT_FLOAT_EQ(target.easingParams[1], 0.75f);
    EXPECT_EQ(target.blendFunc, (BlendFunc{1, 1}));
    EXPECT_FALSE(target.isTween);
    EXPECT_EQ(target.frameID, 0);
    EXPECT_TRUE(target.strEvent.empty());

    FrameData none;
    target.copy(&none);
    EXPECT_EQ(target.easingParamNumber, 0);
    EXPECT_EQ(target.easingParams, nullptr);
}

TEST(AnimationDataRecords, SameMovementNameTwiceKeepsTheSecondAndListsTheNameTwice) {
    AnimationData animation;
    auto* first = new MovementData();
    first->name = "walk";
    auto* second = new MovementData();
    second->name = "walk";
    animation.addMovement(first);
    animation.addMovement(second);
    first->release();
    second->release();
    EXPECT_EQ(animation.getMovement("walk"), second);
    EXPECT_EQ(animation.movementNames.size(), 2u);
    EXPECT_EQ(animation.getMovementCount(), 1);
}

TEST(TextureDataRecords, NewRecordIsCentredAndEmpty) {
    TextureData texture;
    EXPECT_FLOAT_EQ(texture.pivotX, 0.5f);
    EXPECT_FLOAT_EQ(texture.pivotY, 0.5f);
    EXPECT_FLOAT_EQ(texture.width, 0.0f);
    EXPECT_FLOAT_EQ(texture.height, 0.0f);
    EXPECT_EQ(texture.getContourData(0), nullptr);
}

// Indexes come from files and scripts: outside the list they answer null.
TEST(ArmatureDataRecords, IndexesOutsideTheListsAnswerNull) {
    MovementBoneData track;
    track.addFrameData(FrameData::create());
    TextureData texture;
    texture.addContourData(ContourData::create());
    BoneData bone;
    bone.addDisplayData(DisplayData::create());
    for (int index : {-1, 1, 2, 1 << 30}) {
        EXPECT_EQ(track.getFrameData(index), nullptr) << index;
        EXPECT_EQ(texture.getContourData(index), nullptr) << index;
        EXPECT_EQ(bone.getDisplayData(index), nullptr) << index;
    }
    EXPECT_NE(track.getFrameData(0), nullptr);
    EXPECT_NE(texture.getContourData(0), nullptr);
    EXPECT_NE(bone.getDisplayData(0), nullptr);
}

TEST(ArmatureDataRecords, ReAddingABoneKeepsIt) {
    ArmatureData armature;
    auto* bone = new BoneData();
    bone->name = "b";
    armature.addBoneData(bone);
    armature.addBoneData(bone);
    EXPECT_EQ(bone->getReferenceCount(), 2u);
    EXPECT_EQ(armature.getBoneData("b"), bone);
    bone->release();
}

// --- transforms

struct MatrixRow {
    float skewX, skewY, scaleX, scaleY;
};

class TransformHelpRoundTrip : public ::testing::TestWithParam<MatrixRow> {};

TEST_P(TransformHelpRoundTrip, MatrixToNodeUndoesNodeToMatrix) {
    const MatrixRow& row = GetParam();
    BaseData node;
    node.x = 3.0f;
    node.y = -7.0f;
    node.skewX = row.skewX;
    node.skewY = row.skewY;
    node.scaleX = row.scaleX;
    node.scaleY = row.scaleY;
    for (int form = 0; form < 2; ++form) {
        BaseData back;
        if (form == 0) {
            AffineTransform matrix;
            TransformHelp::nodeToMatrix(node, matrix);
            TransformHelp::matrixToNode(matrix, back);
        } else {
            Mat4 matrix;
            TransformHelp::nodeToMatrix(node, matrix);
            TransformHelp::matrixToNode(matrix, back);
        }
        EXPECT_NEAR(back.x, 3.0f, 1e-5);
        EXPECT_NEAR(back.y, -7.0f, 1e-5);
        EXPECT_NEAR(back.skewX, row.skewX, 1e-5);
        EXPECT_NEAR(back.skewY, row.skewY, 1e-5);
        EXPECT_NEAR(back.scaleX, row.scaleX, 1e-5);
        EXPECT_NEAR(back.scaleY, row.scaleY, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TransformHelpRoundTrip,
                         mosaic_params::Values(MatrixRow{0.5f, -0.5f, 1.0f, 1.0f}, MatrixRow{0.0f, 0.0f, 2.0f, 3.0f},
                                           MatrixRow{1.2f, -1.2f, 0.5f, 2.0f}, MatrixRow{0.3f, 0.1f, 1.0f, 1.0f},
                                           MatrixRow{-1.5f, 1.5f, 1.5f, 1.5f}, MatrixRow{2.5f, -2.5f, 1.0f, 1.0f}, MatrixRow{0.2f, -0.7f, 2.0f, 0.5f}));

TEST(TransformHelpMatrices, PlainRotationGivesARotationMatrix) {
    BaseData node;
    node.skewX = 0.5f;
    node.skewY = -0.5f;
    AffineTransform m;
    TransformHelp::nodeToMatrix(node, m);
    EXPECT_NEAR(m.a, std::cos(0.5), 1e-6);
    EXPECT_NEAR(m.b, -std::sin(0.5), 1e-6);
    EXPECT_NEAR(m.c, std::sin(0.5), 1e-6);
    EXPECT_NEAR(m.d, std::cos(0.5), 1e-6);
}

TEST(TransformHelpMatrices, NodeFromItselfIsTheIdentity) {
    BaseData node;
    node.x = 12.0f;
    node.y = 4.0f;
    node.skewX = 0.7f;
    node.skewY = -0.7f;
    node.scaleX = 2.0f;
    node.scaleY = 3.0f;
    BaseData parent;
    parent.copy(&node);
    TransformHelp::transformFromParent(node, parent);
    EXPECT_NEAR(node.x, 0.0f, 1e-4);
    EXPECT_NEAR(node.y, 0.0f, 1e-4);
    EXPECT_NEAR(node.skewX, 0.0f, 1e-5);
    EXPECT_NEAR(node.skewY, 0.0f, 1e-5);
    EXPECT_NEAR(node.scaleX, 1.0f, 1e-5);
    EXPECT_NEAR(node.scaleY, 1.0f, 1e-5);
}

TEST(TransformHelpMatrices, SubThenConcatRestores) {
    BaseData target;
    target.x = 1.0f;
    target.skewY = 0.25f;
    target.scaleX = 2.0f;
    target.zOrder = 4;
    BaseData source;
    source.x = 10.0f;
    source.skewY = 1.0f;
    source.scaleX = 0.5f;
    source.zOrder = 100;
    TransformHelp::nodeSub(target, source);
    EXPECT_FLOAT_EQ(target.x, -9.0f);
    EXPECT_FLOAT_EQ(target.scaleX, 1.5f);
    TransformHelp::nodeConcat(target, source);
    EXPECT_FLOAT_EQ(target.x, 1.0f);
    EXPECT_FLOAT_EQ(target.skewY, 0.25f);
    EXPECT_FLOAT_EQ(target.scaleX, 2.0f);
    EXPECT_EQ(target.zOrder, 4);
}
