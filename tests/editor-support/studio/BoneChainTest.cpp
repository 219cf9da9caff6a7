#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "ArmatureBuilders.h"
#include "ArmatureSceneSupport.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace mosaic {
namespace bone_chain_test {

// An armature "chain" whose bones b0..b(n-1) each hang under the one before,
// with a one-frame movement, as the file readers would store it.
void storeChain(int bones) {
    auto* armatureData = ArmatureData::create();
    armatureData->name = "chain";
    for (int i = 0; i < bones; ++i) {
        auto* bone = new BoneData();
        bone->init();
        bone->name = "b" + std::to_string(i);
        bone->parentName = i == 0 ? "" : "b" + std::to_string(i - 1);
        armatureData->addBoneData(bone);
        bone->release();
    }
    ArmatureDataManager::getInstance()->addArmatureData("chain", armatureData);
    auto* animationData = AnimationData::create();
    animationData->name = "chain";
    auto* movement = new MovementData();
    movement->name = "still";
    MovementBoneData* track = makeTrack("b0", {{0, 1.0f}});
    movement->addMovementBoneData(track);
    track->release();
    animationData->addMovement(movement);
    movement->release();
    ArmatureDataManager::getInstance()->addAnimationData("chain", animationData);
}

int depthOf(const Bone* bone) {
    int depth = 0;
    for (; bone; bone = bone->getParentBone()) ++depth;
    return depth;
}

// Runs `body` on a thread of its own with a small stack: a walk that went a
// call deeper for each bone overflows it long before a long chain's end
// (the main thread's 8 MiB may hold 100,000 small frames), where a loop
// needs a few frames whatever the chain.
constexpr size_t kSmallStackBytes = size_t(512) << 10;

void onSmallStack(const std::function<void()>& body) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStackBytes), 0);
    pthread_t thread;
    const int made = pthread_create(
        &thread, &attributes,
        [](void* run) -> void* {
            (*static_cast<const std::function<void()>*>(run))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&body));
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(made, 0);
    pthread_join(thread, nullptr);
}

struct ChainRow {
    int bones;
    bool cut;  // a line names the first bone past the limit
};

}  // namespace bone_chain_test
}  // namespace mosaic

using namespace mosaic::bone_chain_test;

class BoneChainDepth : public ArmatureSceneTest, public ::testing::WithParamInterface<ChainRow> {};

// Loading walked the chain by recursion (60,000 bones overflowed the stack),
// and every bone past the limit must still be there, at the limit.
TEST_P(BoneChainDepth, BonesPastTheLimitHangAtItWithOneLine) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    const ChainRow row = GetParam();
    storeChain(row.bones);
    ::testing::internal::CaptureStdout();
    Armature* armature = Armature::create("chain");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getBoneDic().size(), size_t(row.bones));

    int deepest = 0;
    for (const auto& entry : armature->getBoneDic()) deepest = std::max(deepest, depthOf(entry.second));
    EXPECT_EQ(deepest, std::min(row.bones, Armature::kMaxBoneChainDepth));
    // The bones within the limit keep their own parents.
    const int kept = std::min(row.bones, Armature::kMaxBoneChainDepth) - 1;
    EXPECT_EQ(armature->getBone("b" + std::to_string(kept))->getParentBone(),
              kept == 0 ? nullptr : armature->getBone("b" + std::to_string(kept - 1)));

    const std::string first = "\"b" + std::to_string(Armature::kMaxBoneChainDepth) + "\"";
    if (row.cut) {
        EXPECT_NE(out.find("Armature \"chain\""), std::string::npos) << out;
        EXPECT_NE(out.find(first), std::string::npos) << out;
        EXPECT_NE(out.find(std::to_string(row.bones - Armature::kMaxBoneChainDepth - 1) + " more"), std::string::npos)
            << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    } else {
        EXPECT_EQ(out.find("past the limit"), std::string::npos) << out;
    }
    // The frames walk the whole tree too.
    armature->update(0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, BoneChainDepth,
                         mosaic_params::Values(ChainRow{Armature::kMaxBoneChainDepth, false},
                                           ChainRow{Armature::kMaxBoneChainDepth + 2, true}, ChainRow{60000, true}));

class BoneChainTree : public ArmatureSceneTest {};

// Each bone stood in its parent's child list and in the armature's, so every
// node walk (entering the scene, colours, events) went down each chain once
// per ancestor.
TEST_F(BoneChainTree, EachBoneIsANodeChildOfTheArmatureOnly) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    storeChain(50);
    Armature* armature = Armature::create("chain");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getChildrenCount(), 50u);
    for (const auto& entry : armature->getBoneDic()) {
        Bone* bone = entry.second;
        EXPECT_EQ(bone->getParent(), armature) << entry.first;
        for (Node* child : bone->getChildren()) EXPECT_EQ(dynamic_cast<Bone*>(child), nullptr) << entry.first;
        if (bone->getParentBone()) {
            const std::vector<Bone*>& siblings = bone->getParentBone()->getChildBones();
            EXPECT_EQ(std::count(siblings.begin(), siblings.end(), bone), 1) << entry.first;
        }
    }
}

// A chain made by hand has no depth limit: its update and its teardown must
// not recurse either.
TEST_F(BoneChainTree, AHandMadeChainUpdatesAndGoesWithoutRecursion) {
    constexpr int kBones = 100000;
    Bone* root = Bone::create("r");
    root->retain();
    Bone* last = root;
    for (int i = 0; i < kBones; ++i) {
        Bone* bone = Bone::create();
        bone->getTweenData()->x = 1.0f;
        last->addChildBone(bone);
        last = bone;
    }
    // Each bone held by its parent alone: the root's release takes the chain.
    PoolManager::getInstance()->getCurrentPool()->clear();
    onSmallStack([&] {
        root->update(0.0f);
        EXPECT_FLOAT_EQ(last->getNodeToArmatureTransform().m[12], float(kBones));
        root->release();
    });
}

TEST_F(BoneChainTree, NoBoneGoesUnderItselfOrItsDescendants) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    storeChain(3);
    Armature* armature = Armature::create("chain");
    ASSERT_NE(armature, nullptr);
    Bone* b0 = armature->getBone("b0");
    Bone* b2 = armature->getBone("b2");
    b2->addChildBone(b0);
    b0->addChildBone(b0);
    EXPECT_EQ(b0->getParentBone(), nullptr);
    ::testing::internal::CaptureStdout();
    armature->changeBoneParent(b0, "b2");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("descendant \"b2\""), std::string::npos) << out;
    EXPECT_EQ(b0->getParentBone(), nullptr);
    EXPECT_EQ(armature->getTopBoneList().getIndex(b0), 0);
    // Moving a bone elsewhere takes it out of its old parent's list.
    armature->changeBoneParent(b2, "b0");
    EXPECT_EQ(b2->getParentBone(), b0);
    EXPECT_TRUE(armature->getBone("b1")->getChildBones().empty());
    armature->update(0.0f);
}
