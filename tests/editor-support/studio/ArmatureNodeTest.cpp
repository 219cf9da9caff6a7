#include <gtest/gtest.h>

#include <cmath>

#include "ArmatureSceneSupport.h"
#include "engine/editor-support/studio/BatchNode.h"
#include "engine/editor-support/studio/Tween.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace armature_node_test {
bool isColor(const mosaic::testing::Rgba& c, uint8_t r, uint8_t g, uint8_t b) {
    return c[0] == r && c[1] == g && c[2] == b;
}
std::string describe(const mosaic::testing::Rgba& c) {
    return "rgba(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + ")";
}
}  // namespace armature_node_test

using namespace armature_node_test;

class ArmatureNodeBuild : public ArmatureSceneTest {};

TEST_F(ArmatureNodeBuild, BuildsTheBoneTreeWhateverTheOrderOfTheBones) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ASSERT_TRUE(loadHero(DataReaderHelper::JSON_FORMAT, ""));
    Armature* armature = Armature::create("hero");
    ASSERT_NE(armature, nullptr);
    Bone* body = armature->getBone("body");
    Bone* arm = armature->getBone("arm");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getParentBone(), body);
    ASSERT_EQ(armature->getTopBoneList().size(), 1u);
    EXPECT_EQ(armature->getTopBoneList().at(0), body);
    EXPECT_EQ(armature->getChildrenCount(), 2u);
    EXPECT_EQ(arm->getLocalZOrder(), 1);
    // The first movement's first frame is shown: display 0 of the arm, with
    // the anchor of its texture record.
    ASSERT_EQ(arm->getDisplayRenderNodeType(), SPRITE);
    auto* skin = static_cast<Skin*>(arm->getDisplayRenderNode());
    EXPECT_EQ(skin->getDisplayName(), "arm_a.png");
    EXPECT_EQ(skin->getAnchorPoint(), Vec2(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(arm->getTweenData()->x, 10.0f);
}

TEST_F(ArmatureNodeBuild, InitFailsWithoutStoredData) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    EXPECT_EQ(Armature::create("ghost"), nullptr);
    auto* armatureOnly = new ArmatureData();
    manager()->addArmatureData("half", armatureOnly);
    armatureOnly->release();
    EXPECT_EQ(Armature::create("half"), nullptr);
}

TEST_F(ArmatureNodeBuild, UnnamedArmaturesGetFreshEmptyData) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* first = Armature::create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "new_armature");
    EXPECT_TRUE(first->getBoneDic().empty());
    ArmatureData* data = manager()->getArmatureData("new_armature");
    EXPECT_EQ(first->getArmatureData(), data);
    Armature* second = Armature::create();
    EXPECT_NE(manager()->getArmatureData("new_armature"), data);
    EXPECT_EQ(second->getArmatureData(), manager()->getArmatureData("new_armature"));
}

TEST_F(ArmatureNodeBuild, ParentCyclesInTheDataEndAsTopBones) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    auto* data = new ArmatureData();
    data->name = "loop";
    for (auto names : {std::pair<const char*, const char*>{"a", "b"}, {"b", "a"}, {"c", "missing"}}) {
        auto* bone = new BoneData();
        bone->name = names.first;
        bone->parentName = names.second;
        data->addBoneData(bone);
        bone->release();
    }
    auto* animation = new AnimationData();
    manager()->addArmatureData("loop", data);
    manager()->addAnimationData("loop", animation);
    data->release();
    animation->release();
    Armature* armature = Armature::create("loop");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getBoneDic().size(), 3u);
    EXPECT_NE(armature->getBone("c"), nullptr);
}

TEST_F(ArmatureNodeBuild, BoneParentsChangeAndBonesLeave) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ASSERT_TRUE(loadHero(DataReaderHelper::JSON_FORMAT, ""));
    Armature* armature = Armature::create("hero");
    Bone* arm = armature->getBone("arm");
    armature->changeBoneParent(arm, "nobody");
    EXPECT_EQ(arm->getParentBone(), nullptr);
    EXPECT_EQ(armature->getTopBoneList().size(), 2u);
    armature->changeBoneParent(arm, "body");
    EXPECT_EQ(arm->getParentBone(), armature->getBone("body"));
    EXPECT_EQ(armature->getTopBoneList().size(), 1u);

    Bone* extra = Bone::create("extra");
    armature->addBone(extra, "arm");
    EXPECT_EQ(extra->getParentBone(), arm);
    armature->removeBone(arm, true);
    EXPECT_EQ(armature->getBone("arm"), nullptr);
    // The removed bone's descendants are detached from it but stay put.
    EXPECT_EQ(extra->getParentBone(), nullptr);
    EXPECT_EQ(armature->getBone("extra"), extra);
}

TEST_F(ArmatureNodeBuild, SettingTheSameAnchorLeavesTheTransformClean) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ASSERT_TRUE(loadHero(DataReaderHelper::JSON_FORMAT, ""));
    Armature* armature = Armature::create("hero");
    armature->getNodeToParentTransform();
    armature->update(0.0f);
    EXPECT_FALSE(armature->getArmatureTransformDirty());
    armature->setAnchorPoint(armature->getAnchorPoint());
    armature->getNodeToParentTransform();
    EXPECT_FALSE(armature->getArmatureTransformDirty());
    armature->setAnchorPoint(Vec2(0.1f, 0.1f));
    armature->getNodeToParentTransform();
    EXPECT_TRUE(armature->getArmatureTransformDirty());
}

// --- one armature in each form plays the same fixed-step run.

class ArmaturePlayback : public ArmatureSceneTest,
                         public ::testing::WithParamInterface<DataReaderHelper::ConfigFormat> {};

TEST_P(ArmaturePlayback, BoneTransformsMatchHandComputedValues) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ASSERT_TRUE(loadHero(GetParam(), scratchDir("playback_" + std::to_string(int(GetParam())))));
    Armature* armature = Armature::create("hero");
    ASSERT_NE(armature, nullptr);
    std::vector<std::string> events;
    armature->getAnimation()->setFrameEventCallFunc(
        [&events](Bone* bone, const std::string& name, int origin, int current) {
            events.push_back(bone->getName() + ":" + name + "@" + std::to_string(origin) + "/" +
                             std::to_string(current));
        });
    armature->getAnimation()->play("walk");
    Bone* body = armature->getBone("body");
    Bone* arm = armature->getBone("arm");

    // Each 1/60 s advances the 20-frame pass by one frame; played time is
    // (20 - 1) x progress, so after k steps it is 0.95 k frames.
    for (int k = 0; k < 5; ++k) armature->update(1.0f / 60.0f);
    const Mat4 bodyAt5 = body->getNodeToArmatureTransform();
    EXPECT_NEAR(bodyAt5.m[12], 9.5f, 1e-3);  // 20 x 4.75 / 10
    const Mat4 armAt5 = arm->getNodeToArmatureTransform();
    EXPECT_NEAR(armAt5.m[12], 19.5f, 1e-3);  // its own 10 on top of the body
    EXPECT_NEAR(armAt5.m[13], 5.0f, 1e-3);
    EXPECT_NEAR(armAt5.m[0], std::cos(0.2375f), 1e-4);  // skew 0.5 x 0.475
    EXPECT_NEAR(armAt5.m[1], -std::sin(0.2375f), 1e-4);
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 0);
    EXPECT_TRUE(events.empty());

    for (int k = 5; k < 11; ++k) armature->update(1.0f / 60.0f);
    // Played time 10.45: the second key frame is reached, its display shown
    // and its event reported.
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(static_cast<Skin*>(arm->getDisplayRenderNode())->getDisplayName(), "arm_b.png");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "arm:step@10/10");
    EXPECT_NEAR(body->getNodeToArmatureTransform().m[12], 20.0f, 1e-3);
}

TEST_P(ArmaturePlayback, EasedMovementFollowsTheSineCurve) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ASSERT_TRUE(loadHero(GetParam(), scratchDir("eased_" + std::to_string(int(GetParam())))));
    Armature* armature = Armature::create("hero");
    ASSERT_NE(armature, nullptr);
    std::vector<std::string> log;
    armature->getAnimation()->setFrameEventCallFunc([&log](Bone*, const std::string& name, int origin, int) {
        log.push_back(name + "@" + std::to_string(origin));
    });
    armature->getAnimation()->setMovementEventCallFunc([&log](Armature*, MovementEventType type, const std::string& id) {
        log.push_back(std::to_string(int(type)) + ":" + id);
    });
    armature->getAnimation()->play("wave");
    Bone* arm = armature->getBone("arm");
    // Five frames of blend-in, then the 10-frame pass: after j more frames the
    // played time is 0.9 j and the first segment (5 frames, sine in-out from
    // y 5 to 15) is at 0.18 j.
    for (int k = 0; k < 5; ++k) armature->update(1.0f / 60.0f);
    EXPECT_NEAR(arm->getNodeToArmatureTransform().m[13], 5.0f, 1e-3);
    for (int j = 0; j < 3; ++j) armature->update(1.0f / 60.0f);
    const double eased = -0.5 * (std::cos(M_PI * 0.54) - 1.0);
    EXPECT_NEAR(arm->getNodeToArmatureTransform().m[13], 5.0 + 10.0 * eased, 1e-3);
    EXPECT_NEAR(arm->getNodeToArmatureTransform().m[12], 10.0f, 1e-3);
    for (int j = 0; j < 10; ++j) armature->update(1.0f / 60.0f);
    EXPECT_EQ(arm->getBlendFunc(), (BlendFunc{1, 0x0301}));
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    // The body has no track in this movement: it hides.
    EXPECT_EQ(armature->getBone("body")->getDisplayRenderNode(), nullptr);
    ASSERT_GE(log.size(), 3u);
    // Frame events of an update come before its movement events.
    EXPECT_EQ(log[0], "raise@0");
    EXPECT_EQ(log[1], "0:wave");
    EXPECT_EQ(log.back(), "1:wave");
}

TEST_P(ArmaturePlayback, DrawnFrameShowsThePartsInOrder) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ASSERT_TRUE(loadHero(GetParam(), scratchDir("drawn_" + std::to_string(int(GetParam())))));
    Scene* scene = Scene::create();
    Armature* armature = Armature::create("hero");
    ASSERT_NE(armature, nullptr);
    armature->setPosition(20.0f, 20.0f);
    scene->addChild(armature);
    harness->run(scene, 2);
    // Body: 32 x 32 anchored at (0.5, 0.25) -> x 4..36, y 12..44, red.
    // Arm: at (10, 5) from the body, 16 x 16 anchored at (0, 0.5) -> x 30..46,
    // y 17..33, green, above the body.
    EXPECT_TRUE(isColor(harness->pixel(10, 25), 255, 0, 0)) << describe(harness->pixel(10, 25));
    EXPECT_TRUE(isColor(harness->pixel(33, 25), 0, 255, 0)) << describe(harness->pixel(33, 25));
    EXPECT_TRUE(isColor(harness->pixel(42, 25), 0, 255, 0)) << describe(harness->pixel(42, 25));
    EXPECT_TRUE(isColor(harness->pixel(33, 40), 255, 0, 0)) << describe(harness->pixel(33, 40));
    EXPECT_TRUE(isColor(harness->pixel(55, 55), 0, 0, 0)) << describe(harness->pixel(55, 55));
    // Default blending on a texture without premultiplied alpha.
    auto* skin = static_cast<Skin*>(armature->getBone("body")->getDisplayRenderNode());
    EXPECT_EQ(skin->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    armature->getBone("body")->setBlendFunc(BlendFunc{1, 1});
    harness->step(1);
    EXPECT_EQ(skin->getBlendFunc(), (BlendFunc{1, 1}));
    EXPECT_EQ(armature->getBoneAtPoint(30.0f, 40.0f), armature->getBone("body"));
    EXPECT_EQ(armature->getBoneAtPoint(33.0f, 25.0f), armature->getBone("arm"));
    EXPECT_EQ(armature->getBoneAtPoint(60.0f, 60.0f), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, ArmaturePlayback,
                         mosaic_params::Values(DataReaderHelper::JSON_FORMAT, DataReaderHelper::XML_FORMAT,
                                           DataReaderHelper::BINARY_FORMAT));

// --- batch node

class ArmatureBatchNode : public ArmatureSceneTest {};

TEST_F(ArmatureBatchNode, EveryRunOfArmaturesIsDrawnInItsOwnGroup) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ASSERT_TRUE(loadHero(DataReaderHelper::JSON_FORMAT, ""));
    Scene* scene = Scene::create();
    BatchNode* batch = BatchNode::create();
    scene->addChild(batch);
    Sprite* sprite = Sprite::createWithSpriteFrameName("arm_b.png");
    sprite->setPosition(8.0f, 56.0f);
    batch->addChild(sprite, 0, 1);
    const float xs[] = {20.0f, 20.0f, 20.0f};
    const float ys[] = {0.0f, 0.0f, 0.0f};
    std::vector<Armature*> armatures;
    for (int i = 0; i < 3; ++i) {
        Armature* armature = Armature::create("hero");
        armature->setPosition(xs[i], ys[i]);
        armatures.push_back(armature);
    }
    // [sprite, armature, armature, sprite, armature]
    batch->addChild(armatures[0], 0, 2);
    armatures[1]->setPosition(20.0f, 40.0f);
    batch->addChild(armatures[1], 0, 3);
    Sprite* second = Sprite::createWithSpriteFrameName("arm_b.png");
    second->setPosition(56.0f, 56.0f);
    batch->addChild(second, 0, 4);
    armatures[2]->setPosition(52.0f, 20.0f);
    batch->addChild(armatures[2], 0, 5);
    EXPECT_EQ(armatures[0]->getBatchNode(), batch);
    harness->run(scene, 2);

    // The armature of the first run and the one of the second are both drawn.
    EXPECT_TRUE(isColor(harness->pixel(10, 5), 255, 0, 0)) << describe(harness->pixel(10, 5));
    EXPECT_TRUE(isColor(harness->pixel(10, 45), 255, 0, 0)) << describe(harness->pixel(10, 45));
    EXPECT_TRUE(isColor(harness->pixel(40, 25), 255, 0, 0)) << describe(harness->pixel(40, 25));
    EXPECT_TRUE(isColor(harness->pixel(56, 56), 0, 0, 255)) << describe(harness->pixel(56, 56));
    EXPECT_EQ(harness->director()->getRenderer()->getCurrentRenderQueueID(), 0);
    armatures[2]->retain();
    batch->removeChild(armatures[2], true);
    EXPECT_EQ(armatures[2]->getBatchNode(), nullptr);
    armatures[2]->release();
}
