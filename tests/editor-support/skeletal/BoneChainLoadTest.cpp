// A skeleton whose bones form one long chain, made in the test: every name
// the file uses (parents, slot bones, IK bones, timelines) is looked up once,
// and the pose's update order follows the IK chains as before.

#include <gtest/gtest.h>

#include <string>

#include "SkeletalTestSupport.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"

namespace mosaic {
namespace bone_chain_load_test {

// Bones b0..b(n-1), each the child of the one before, a second bone named
// "b1" (the first of two equal names is the one meant), a slot on the last
// bone, an IK constraint bending b(ikAt) and b(ikAt+1) towards b0, and a
// rotation timeline on the last bone.
std::string chainJson(int bones, int ikAt) {
    std::string text = "{\"skeleton\":{\"hash\":\"chain\",\"skeletal\":\"2.1.27\"},\"bones\":[{\"name\":\"b0\"}";
    for (int i = 1; i < bones; ++i)
        text += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"b" + std::to_string(i - 1) + "\",\"x\":1}";
    text += ",{\"name\":\"b1\",\"parent\":\"b0\",\"x\":7}]";
    const std::string last = "b" + std::to_string(bones - 1);
    text += ",\"ik\":[{\"name\":\"bend\",\"bones\":[\"b" + std::to_string(ikAt) + "\",\"b" + std::to_string(ikAt + 1) +
            "\"],\"target\":\"b0\"}]";
    text += ",\"slots\":[{\"name\":\"tip\",\"bone\":\"" + last + "\"}]";
    text += ",\"animations\":{\"turn\":{\"bones\":{\"" + last +
            "\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":1,\"angle\":90}]}}}}}";
    return text;
}

// What reading and posing a chain of `bones` cost, in the runtime's own
// count: bytes asked for growing arrays and records searched by name.
struct ChainCost {
    size_t arrayBytes = 0;
    size_t searched = 0;
};

ChainCost costOfChain(int bones) {
    const std::string text = chainJson(bones, bones / 2);
    skeletal::SkeletalCost& cost = skeletal::skeletalCost();
    const size_t bytesBefore = cost.arrayBytes;
    const size_t searchedBefore = cost.recordsSearched;
    {
        skeletal_test::JsonRead read(text);
        EXPECT_NE(read.data, nullptr) << read.error();
        if (!read.data) return {};
        skeletal_test::Posed posed(read.data);
        spSkeleton_updateWorldTransform(posed.skeleton);
    }
    return {cost.arrayBytes - bytesBefore, cost.recordsSearched - searchedBefore};
}

}  // namespace bone_chain_load_test
}  // namespace mosaic

// Twice the bones cost twice the work, not four times: a search of the bone
// list for every parent, or an array grown by one bone at a time, is
// quadratic, which a long chain shows as minutes.
TEST(SkeletonBoneChain, TwiceTheChainCostsTwiceAsMuchToReadAndPose) {
    constexpr int kBones = 5000;
    const auto once = mosaic::bone_chain_load_test::costOfChain(kBones);
    const auto twice = mosaic::bone_chain_load_test::costOfChain(2 * kBones);
    ASSERT_GE(once.arrayBytes, kBones * sizeof(void*)) << "the bones' array at least";
    // A little beside the doubling: the arrays of a fixed count (the one
    // slot, IK constraint and timeline) and their searches.
    constexpr size_t kSlack = 256;
    EXPECT_LE(twice.arrayBytes, 2 * once.arrayBytes + kSlack)
        << "array bytes for " << kBones << " bones: " << once.arrayBytes << "; for twice: " << twice.arrayBytes;
    EXPECT_LE(twice.searched, 2 * once.searched + kSlack)
        << "records searched for " << kBones << " bones: " << once.searched << "; for twice: " << twice.searched;
}

TEST(SkeletonBoneChain, EveryNameFindsItsBoneInALongChain) {
    constexpr int kBones = 100000;
    constexpr int kIkAt = 50000;
    mosaic::skeletal_test::JsonRead read(mosaic::bone_chain_load_test::chainJson(kBones, kIkAt));
    ASSERT_NE(read.data, nullptr) << read.error();
    spSkeletonData* data = read.data;
    ASSERT_EQ(data->bonesCount, kBones + 1);
    for (int i = 1; i < kBones; ++i) ASSERT_EQ(data->bones[i]->parent, data->bones[i - 1]) << i;
    // The second "b1" hangs under b0; the chain's b2 under the first b1.
    EXPECT_EQ(data->bones[kBones]->parent, data->bones[0]);
    EXPECT_EQ(spSkeletonData_findBone(data, "b1"), data->bones[1]);
    ASSERT_EQ(data->slotsCount, 1);
    EXPECT_EQ(data->slots[0]->boneData, data->bones[kBones - 1]);
    ASSERT_EQ(data->ikConstraintsCount, 1);
    EXPECT_EQ(data->ikConstraints[0]->bones[0], data->bones[kIkAt]);
    EXPECT_EQ(data->ikConstraints[0]->target, data->bones[0]);

    mosaic::skeletal_test::Posed posed(data);
    spSkeleton* skeleton = posed.skeleton;
    for (int i = 1; i < kBones; ++i) ASSERT_EQ(skeleton->bones[i]->parent, skeleton->bones[i - 1]) << i;
    EXPECT_EQ(skeleton->slots[0]->bone, skeleton->bones[kBones - 1]);
    // The bones above the IK chain update before it is applied; the chain and
    // everything under it both before and after.
    ASSERT_EQ(skeleton->boneCacheCount, 2);
    EXPECT_EQ(skeleton->boneCacheCounts[0], kBones + 1);
    EXPECT_EQ(skeleton->boneCacheCounts[1], kBones - kIkAt);
    EXPECT_EQ(skeleton->boneCache[1][0], skeleton->bones[kIkAt]);
    EXPECT_EQ(skeleton->boneCache[1][kBones - kIkAt - 1], skeleton->bones[kBones - 1]);
    spSkeleton_updateWorldTransform(skeleton);
    // Each chain bone is one unit along x from its parent (no rotation yet).
    EXPECT_FLOAT_EQ(skeleton->bones[1000]->worldX, 1000.0f);
}
