/*
 * Drives bones, tweens, display managers and armatures while something they normally lean on is
 * missing, and counts references to pin down who owns an animation. Objects made with `new` carry
 * one reference that the test gives back with `release`. Animations from `create` are also held by
 * the autorelease pool, so the ownership tests retain them and clear the pool before they count.
 * Most checks look for a null result or an unchanged count; the bare calls between them only have
 * to return.
 */
#include <gtest/gtest.h>

#include "ArmatureSceneSupport.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/editor-support/studio/Tween.h"
#include "support/GLAvailability.h"

// Bones, tweens and display managers made by their default constructor
// (scripts make them with `new`, which runs no initialiser) have no display
// manager, no bone or no tween data: every operation on them is harmless.

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

class UninitialisedArmatureObjects : public ArmatureSceneTest {};

TEST_F(UninitialisedArmatureObjects, ABoneWithoutInitShowsNothingAndTakesNoDisplay) {
    auto* bare = new Bone();
    Sprite* sprite = Sprite::create();
    bare->addDisplay(sprite, 0);
    // The cast picks the DisplayData overload, since a plain nullptr would fit either pointer type
    // and not compile.
    bare->addDisplay(static_cast<DisplayData*>(nullptr), 0);
    bare->changeDisplayWithIndex(0, true);
    bare->changeDisplayWithName("x", false);
    bare->removeDisplay(0);
    EXPECT_EQ(bare->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(bare->getDisplayRenderNodeType(), NONE);
    EXPECT_EQ(bare->getColliderDetector(), nullptr);
    EXPECT_EQ(sprite->getReferenceCount(), 1u) << "the display was not kept";
    bare->updateColor();
    bare->updateZOrder();
    bare->update(0.1f);

    // Set into an armature and given bone data, it still holds no manager.
    Armature* armature = Armature::create();
    bare->setArmature(armature);
    BoneData* data = BoneData::create();
    data->name = "named";
    bare->setBoneData(data);
    EXPECT_EQ(bare->getName(), "named");
    EXPECT_EQ(bare->getDisplayManager(), nullptr);

    // As the child of a proper bone, and as the parent of one.
    Bone* parent = Bone::create("p");
    // The chain is p, the bare bone, then c. Updates run from the top down, so each bone reads a
    // parent that is already up to date.
    parent->addChildBone(bare);
    parent->update(0.0f);
    Bone* child = Bone::create("c");
    bare->addChildBone(child);
    bare->update(0.0f);
    child->update(0.0f);
    // The flag carries the removal down the chain: c hangs from the removed bone, not from p, and
    // still loses its parent.
    parent->removeChildBone(bare, true);
    EXPECT_EQ(child->getParentBone(), nullptr);

    // An armature does not take it: its animation and bounds would reach
    // the missing tween and displays.
    bare->setName("bare");
    // The name is set first because getBone looks bones up by name; the bone data had left it as
    // "named".
    armature->addBone(bare, "");
    EXPECT_EQ(armature->getBone("bare"), nullptr);
    EXPECT_EQ(bare->getParent(), nullptr);
    bare->release();
}

TEST_F(UninitialisedArmatureObjects, ANodeAddedAmongABonesChildrenIsNotPosedAsABone) {
    Bone* bone = Bone::create("b");
    Node* plain = Node::create();
    bone->addChild(plain);
    Bone* child = Bone::create("c");
    bone->addChildBone(child);
    bone->update(0.0f);
    bone->removeChildBone(child, true);
    EXPECT_EQ(child->getParentBone(), nullptr);
}

TEST_F(UninitialisedArmatureObjects, ATweenWithoutABoneRefusesInitAndPlaysNothing) {
    auto* tween = new Tween();
    EXPECT_FALSE(tween->init(nullptr));
    auto* bare = new Bone();
    EXPECT_FALSE(tween->init(bare)) << "a bone without tween data";
    bare->release();
    // The track gets a frame so that it is not empty. A null movement afterwards then shows that
    // play turned it down for want of a bone.
    MovementBoneData* track = MovementBoneData::create();
    track->addFrameData(FrameData::create());
    tween->play(track, 0, 10, 1, 0);
    tween->gotoAndPlay(0);
    tween->setIsPlaying(true);
    tween->update(1.0f);
    tween->gotoAndPause(0);
    EXPECT_EQ(tween->getMovementBoneData(), nullptr);
    tween->release();
}

TEST_F(UninitialisedArmatureObjects, ADisplayManagerWithoutABoneShowsItsDisplaysUncoloured) {
    if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL";
    auto* displays = new DisplayManager();
    displays->init(nullptr);
    Skin* skin = Skin::createWithSpriteFrameName("arm_a.png");
    ASSERT_NE(skin, nullptr);
    displays->addDisplay(skin, 0);
    displays->addDisplay(Armature::create(), 1);
    displays->addDisplay(ParticleSystemQuad::create(), 2);
    // Steps through a skin, an armature and a particle system, then back to index 0, so a display
    // that was already replaced once is shown again.
    for (int index : {0, 1, 2, 0}) {
        displays->changeDisplayWithIndex(index, false);
        EXPECT_EQ(displays->getCurrentDisplayIndex(), index);
        EXPECT_NE(displays->getDisplayRenderNode(), nullptr);
    }
    // Displays exist at 0 to 2. Index 7 selects none of them, and the current index becomes -1
    // instead of staying at 0.
    displays->changeDisplayWithIndex(7, false);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), -1);
    displays->release();
}

TEST_F(UninitialisedArmatureObjects, AnArmatureKeepsTheAnimationItIsGivenAndRunsWithoutOne) {
    auto* armature = new Armature();
    ASSERT_TRUE(armature->init());
    armature->addBone(Bone::create("b"), "");
    ArmatureAnimation* replacement = ArmatureAnimation::create(armature);
    replacement->retain();
    // Drops the pool's reference, leaving only the test's own. The bone survives because the
    // armature holds it, and the armature because it came from `new`.
    PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_EQ(replacement->getReferenceCount(), 1u);
    armature->setAnimation(replacement);
    EXPECT_EQ(replacement->getReferenceCount(), 3u) << "held by the armature and its bone's tween";
    EXPECT_EQ(armature->getBone("b")->getTween()->getAnimation(), replacement);
    armature->setAnimation(nullptr);
    // Passing null reaches the bone's tween as well, so both references go and the count falls
    // from 3 to 1.
    EXPECT_EQ(replacement->getReferenceCount(), 1u);
    EXPECT_EQ(armature->getBone("b")->getTween()->getAnimation(), nullptr);
    armature->update(0.1f);
    armature->setAnimation(replacement);
    armature->release();
    EXPECT_EQ(replacement->getReferenceCount(), 1u) << "released with the armature";
    replacement->release();
}

TEST_F(UninitialisedArmatureObjects, ATweenKeepsTheAnimationItReportsTo) {
    Bone* bone = Bone::create("b");
    bone->retain();
    ArmatureAnimation* animation = ArmatureAnimation::create(nullptr);
    animation->retain();
    bone->getTween()->setAnimation(animation);
    // The bone was retained above because clearing the pool would otherwise destroy it together
    // with its tween.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(animation->getReferenceCount(), 2u) << "the test and the tween";
    bone->getTween()->setAnimation(nullptr);
    EXPECT_EQ(animation->getReferenceCount(), 1u);
    bone->getTween()->setAnimation(animation);
    bone->release();
    EXPECT_EQ(animation->getReferenceCount(), 1u) << "released with the tween";
    animation->release();
}
