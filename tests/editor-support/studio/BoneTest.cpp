/*
 * Checks how a bone combines its rest pose, tween data and parent into a transform, and how child
 * lists, blend state and colour follow changes. Most tests write the tween data by hand, mark the
 * bone dirty where needed, call update and read the result, with the x translation in m[12]. Cases
 * that build an armature or a display need the scene's GL harness and ask for it first; the others
 * work on loose bones.
 */
#include <gtest/gtest.h>

#include "ArmatureBuilders.h"
#include "ArmatureSceneSupport.h"
#include "engine/foundation/AffineTransform.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace bone_test {

// One armature "s<version>" of a bone "b" whose rest scale is 2.
void storeScaledArmature(const std::string& name, float version) {
    // The objects made here start with one reference owned by this function. Each is released only
    // after its new holder has been given it.
    auto* armature = new ArmatureData();
    armature->name = name;
    armature->dataVersion = version;
    auto* bone = new BoneData();
    bone->name = "b";
    bone->scaleX = 2.0f;
    bone->x = 5.0f;
    armature->addBoneData(bone);
    bone->release();
    // Holds no movement that could replace the tween values a test writes.
    auto* animation = new AnimationData();
    ArmatureDataManager::getInstance()->addArmatureData(name, armature);
    ArmatureDataManager::getInstance()->addAnimationData(name, animation);
    armature->release();
    animation->release();
}

}  // namespace bone_test

using namespace bone_test;

// The world values expected for a rest scale of 2 and a rest x of 5 once the tween's scaleX is set
// to 1.
struct WorldRow {
    float version;
    float expectScale;
    float expectX;
};

class BoneWorldTransform : public ArmatureSceneTest, public ::testing::WithParamInterface<WorldRow> {};

TEST_P(BoneWorldTransform, CombinedDataAddsTheRestPose) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    storeScaledArmature("s", GetParam().version);
    Armature* armature = Armature::create("s");
    ASSERT_NE(armature, nullptr);
    Bone* bone = armature->getBone("b");
    bone->getTweenData()->scaleX = 1.0f;
    // Writing through getTweenData sets no flag, so the bone is marked by hand for update to
    // compute it again.
    bone->setTransformDirty(true);
    armature->update(0.0f);
    EXPECT_NEAR(bone->getWorldInfo()->scaleX, GetParam().expectScale, 1e-5);
    EXPECT_NEAR(bone->getNodeToArmatureTransform().m[12], GetParam().expectX, 1e-5);
}

// Versions 0.3 and 1.0 combine the tween with the rest pose, giving scale 2 and x 5. At 0.2 the
// tween stands alone, giving scale 1 and x 0. The row at 0.3 pins the lower edge of the combined
// form.
INSTANTIATE_TEST_SUITE_P(Table, BoneWorldTransform,
                         mosaic_params::Values(WorldRow{0.3f, 2.0f, 5.0f}, WorldRow{1.0f, 2.0f, 5.0f},
                                           WorldRow{0.2f, 1.0f, 0.0f}));

class BoneTree : public ArmatureSceneTest {};

TEST_F(BoneTree, ChildrenFollowADirtyParent) {
    Bone* parent = Bone::create("p");
    Bone* child = Bone::create("c");
    parent->addChildBone(child);
    // Adding the same child again must not list it twice.
    parent->addChildBone(child);
    EXPECT_EQ(parent->getChildBones().size(), 1u);
    child->getTweenData()->x = 1.0f;
    parent->getTweenData()->x = 10.0f;
    parent->update(0.0f);
    // The parent's 10 plus the child's own 1.
    EXPECT_FLOAT_EQ(child->getNodeToArmatureTransform().m[12], 11.0f);

    parent->getTweenData()->x = 20.0f;
    parent->setTransformDirty(true);
    // Only the parent is marked, so the 21 below (20 + 1) shows that a dirty parent makes its
    // children recompute.
    EXPECT_FALSE(child->isTransformDirty());
    parent->update(0.0f);
    EXPECT_FLOAT_EQ(child->getNodeToArmatureTransform().m[12], 21.0f);
    // Its own rotation counts too.
    child->setRotationSkewX(90.0f);
    child->setRotationSkewY(90.0f);
    child->setTransformDirty(true);
    parent->update(0.0f);
    // The setters take degrees while the world info holds radians: 90 degrees is 1.5707964.
    EXPECT_NEAR(child->getWorldInfo()->skewX, 1.5707964f, 1e-5);
}

// Without recursion the grandchild stays under the removed child; with it, that link is cut too.
// The final removeFromParent must also cope with a grandchild that has no parent any more, as in
// the second round.
TEST_F(BoneTree, RemovingWithRecursionDetachesTheGrandchildren) {
    for (bool recursion : {false, true}) {
        Bone* root = Bone::create("r");
        Bone* child = Bone::create("c");
        Bone* grandchild = Bone::create("g");
        root->addChildBone(child);
        child->addChildBone(grandchild);
        root->removeChildBone(child, recursion);
        EXPECT_EQ(child->getParentBone(), nullptr);
        EXPECT_TRUE(root->getChildBones().empty());
        EXPECT_EQ(grandchild->getParentBone(), recursion ? nullptr : child) << recursion;
        root->removeChildBone(grandchild, recursion);  // not a child: nothing
        grandchild->removeFromParent(true);
        EXPECT_EQ(grandchild->getParentBone(), nullptr);
    }
}

TEST_F(BoneTree, BlendChangesMarkTheBlendDirty) {
    Bone* bone = Bone::create();
    EXPECT_TRUE(bone->getName().empty());
    ASSERT_NE(bone->getBoneData(), nullptr);
    // On a new bone this leaves the flag off, while the different pair set next turns it on.
    bone->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_FALSE(bone->isBlendDirty());
    bone->setBlendFunc(BlendFunc{1, 1});
    EXPECT_TRUE(bone->isBlendDirty());
}

TEST_F(BoneTree, ColourOfTheTweenReachesTheDisplay) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Bone* bone = Bone::create("b");
    SpriteDisplayData* sprite = SpriteDisplayData::create();
    sprite->displayName = "arm_a.png";
    // The display has to be in slot 0 before the next call can select it.
    bone->addDisplay(sprite, 0);
    bone->changeDisplayWithIndex(0, false);
    FrameData* tween = bone->getTweenData();
    tween->r = 255;
    tween->g = 128;
    tween->b = 0;
    tween->a = 128;
    // Called directly, without an update. The tween's r, g and b become the display's colour and
    // its a becomes the opacity.
    bone->updateColor();
    Node* display = bone->getDisplayRenderNode();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getColor(), Color3B(255, 128, 0));
    EXPECT_EQ(display->getOpacity(), 128);
}

TEST_F(BoneTree, WorldTransformAppliesTheArmatureAfterTheBone) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    storeArmature("turn", {MovementSpec{"m", 10, 0, 10, true, {}}});
    Armature* armature = Armature::create("turn");
    ASSERT_NE(armature, nullptr);
    armature->setPosition(10.0f, 0.0f);
    // A zero anchor keeps the armature's size out of the result, so its origin stands exactly at
    // (10, 0).
    armature->setAnchorPoint(Vec2(0.0f, 0.0f));
    Bone* bone = armature->getBone("b");
    // Opposite skews of the same size make a pure rotation, which takes (1, 0) to (0, -1). Moving
    // by the armature's 10 afterwards puts the tip at (10, -1). In the reverse order the offset
    // would turn too, and the origin would land at (0, -10).
    bone->getTweenData()->skewX = 1.5707964f;  // a quarter turn
    bone->getTweenData()->skewY = -1.5707964f;
    bone->setTransformDirty(true);
    armature->update(0.0f);
    const Mat4 world = bone->getNodeToWorldTransform();
    // The bone's origin lands where the armature stands; its x axis turns.
    EXPECT_NEAR(world.m[12], 10.0f, 1e-4);
    EXPECT_NEAR(world.m[13], 0.0f, 1e-4);
    const Vec2 tip = PointApplyTransform(Vec2(1.0f, 0.0f), world);
    EXPECT_NEAR(tip.x, 10.0f, 1e-4);
    EXPECT_NEAR(tip.y, -1.0f, 1e-4);
}
