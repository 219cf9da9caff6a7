// Every allocation the skeletal runtime makes while a skeleton is loaded can
// fail: each one is made to fail in turn (the runtime's allocation hook
// counts a normal load and fails the k-th allocation for every k), and the
// load must be refused cleanly each time: no skeleton, an error saying why,
// no crash, and nothing kept (the sanitizer build's leak check sees what a
// refusal left behind: the allocator's own caches make the heap's figures
// too coarse for one record).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SkeletalTestSupport.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/SkeletonAnimation.h"
#include "engine/foundation/AutoreleasePool.h"
#include "support/SceneRenderHarness.h"

namespace allocation_failure_test {

using mosaic::skeletal::allocationsForTesting;
using mosaic::skeletal::failAllocationForTesting;
using mosaic::skeletal_test::memoryAtlas;

// A small skeleton with a record of every kind the reader makes: bones with
// parents, an IK constraint, slots with colours and setup attachments, the
// four attachment kinds, events with texts, and every kind of timeline.
const char* const kEveryKind = R"({
"skeleton": { "hash": "every-kind", "skeletal": "2.1.27", "width": 10, "height": 10 },
"bones": [
  { "name": "root" },
  { "name": "upper", "parent": "root", "length": 20, "x": 10 },
  { "name": "lower", "parent": "upper", "length": 20, "x": 20 },
  { "name": "target", "parent": "root", "x": 40 }
],
"ik": [ { "name": "reach", "bones": [ "upper", "lower" ], "target": "target" } ],
"slots": [
  { "name": "upper", "bone": "upper", "attachment": "upper", "color": "ff00ff80" },
  { "name": "lower", "bone": "lower", "attachment": "lower", "blend": "additive" },
  { "name": "sleeve", "bone": "root", "attachment": "sleeve" },
  { "name": "box", "bone": "root", "attachment": "box" }
],
"skins": {
  "default": {
    "upper": { "upper": { "x": 10, "width": 20, "height": 10 } },
    "lower": { "lower": { "type": "mesh", "uvs": [ 0, 1, 0, 0, 1, 0, 1, 1 ],
                          "triangles": [ 0, 1, 2, 2, 3, 0 ], "edges": [ 0, 2, 2, 4 ],
                          "vertices": [ 0, -5, 0, 5, 20, 5, 20, -5 ], "hull": 4 } },
    "sleeve": { "sleeve": { "type": "skinnedmesh", "path": "hand", "uvs": [ 0, 1, 0, 0, 1, 0 ],
                            "triangles": [ 0, 1, 2 ],
                            "vertices": [ 1, 1, 0, -5, 1, 1, 1, 0, 5, 1, 2, 1, 20, 5, 0.5, 2,
                                0, 5, 0.5 ] } },
    "box": { "box": { "type": "boundingbox", "vertices": [ 0, 0, 10, 0, 10, 10 ] } }
  },
  "other": { "upper": { "upper": { "path": "lower", "width": 4, "height": 4 } } }
},
"events": { "hit": { "int": 7, "float": 0.5, "string": "thud" } },
"animations": {
  "move": {
    "bones": {
      "upper": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90,
          "curve": "stepped" } ],
                 "translate": [ { "time": 0, "x": 1, "y": 2, "curve": [ 0.25, 0, 0.75, 1 ] },
                     { "time": 1 } ],
                 "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 2, "y": 2 } ] },
      "lower": { "flipX": [ { "time": 0.5, "x": true } ], "flipY": [ { "time": 0.5, "y": true } ] }
    },
    "slots": {
      "upper": { "color": [ { "time": 0, "color": "ffffffff" }, { "time": 1,
          "color": "ff000080" } ],
                 "attachment": [ { "time": 0.5, "name": "upper" }, { "time": 0.75,
                     "name": null } ] }
    },
    "ik": { "reach": [ { "time": 0, "mix": 1 }, { "time": 1, "mix": 0, "bendPositive": false } ] },
    "ffd": { "default": { "lower": { "lower": [ { "time": 0 },
                                                { "time": 1, "offset": 2, "vertices": [ 1,
                                                    1 ] } ] } } },
    "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "lower", "offset": -1 } ] },
        { "time": 1 } ],
    "events": [ { "time": 0.25, "name": "hit" }, { "time": 0.5, "name": "hit", "string": "thump" } ]
  },
  "rest": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 } ] } } }
}
})";

// How far one load through the runtime's own calls got.
enum class Reached { Reader, Data, Skeleton, StateData, Mix, State, Tracks, Whole };

// The allocations a load made: by the end of reading and in all.
struct Counted {
    size_t read = 0;
    size_t whole = 0;
};

// Reads the text against an atlas the caller keeps, poses it and starts two
// animations on it, as a node does, then plays them a while; disposes all it
// made. `error` gets the reader's error when reading failed.
Reached loadEveryKind(spAtlas* atlas, std::string* error, Counted* counted = nullptr) {
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    if (!json) return Reached::Reader;
    spSkeletonData* data = spSkeletonJson_readSkeletonData(json, kEveryKind);
    if (counted) counted->read = allocationsForTesting();
    if (!data && json->error) *error = json->error;
    spSkeletonJson_dispose(json);
    if (!data) return Reached::Data;
    Reached reached = Reached::Skeleton;
    spSkeleton* skeleton = spSkeleton_create(data);
    spAnimationStateData* stateData = skeleton ? spAnimationStateData_create(data) : nullptr;
    if (skeleton) reached = Reached::StateData;
    spAnimationState* state = nullptr;
    if (stateData) {
        reached = Reached::Mix;
        if (spAnimationStateData_setMixByName(stateData, "move", "rest", 0.25f)) {
            reached = Reached::State;
            state = spAnimationState_create(stateData);
        }
    }
    if (state) {
        reached = Reached::Tracks;
        spAnimation* move = spSkeletonData_findAnimation(data, "move");
        spAnimation* rest = spSkeletonData_findAnimation(data, "rest");
        if (spAnimationState_setAnimation(state, 0, move, 1) &&
            spAnimationState_addAnimation(state, 2, rest, 0, 0))
            reached = Reached::Whole;
    }
    if (counted) counted->whole = allocationsForTesting();
    if (reached == Reached::Whole) {
        // Played with every timeline; what posing allocates is its own case
        // below.
        failAllocationForTesting(0);
        for (int i = 0; i < 4; ++i) {
            spAnimationState_update(state, 0.3f);
            spAnimationState_apply(state, skeleton);
            spSkeleton_updateWorldTransform(skeleton);
        }
    }
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(stateData);
    spSkeleton_dispose(skeleton);
    spSkeletonData_dispose(data);
    return reached;
}

class SkeletalAllocationFailure : public ::testing::Test {
protected:
    void TearDown() override { failAllocationForTesting(0); }
};

TEST_F(SkeletalAllocationFailure, EachAllocationOfALoadFailingRefusesTheLoad) {
    spAtlas* atlas = memoryAtlas();
    std::string error;
    // A normal load, counted (the second: the first meets one-time
    // allocations of its own, such as the standard library's).
    Counted counted;
    failAllocationForTesting(0);
    ASSERT_EQ(loadEveryKind(atlas, &error), Reached::Whole) << error;
    failAllocationForTesting(0);
    ASSERT_EQ(loadEveryKind(atlas, &error, &counted), Reached::Whole) << error;
    const size_t readerAllocations = counted.read;
    const size_t total = counted.whole;
    ASSERT_GT(readerAllocations, 100u);
    ASSERT_GT(total, readerAllocations);

    for (size_t k = 1; k <= total; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(total) + " fails");
        error.clear();
        failAllocationForTesting(k);
        const Reached reached = loadEveryKind(atlas, &error);
        failAllocationForTesting(0);
        EXPECT_NE(reached, Reached::Whole) << "the load went on past a failed allocation";
        if (k <= readerAllocations && reached == Reached::Data) {
            EXPECT_EQ(error.rfind("Out of memory for: ", 0), 0u) << error;
        }
    }
    spAtlas_dispose(atlas);
}

// Out of memory for a deformed attachment's vertices while posing: the slot
// shows the attachment's own vertices that frame, and the next frame with
// memory deforms it again.
TEST_F(SkeletalAllocationFailure, ADeformWithoutMemoryKeepsTheAttachmentsOwnVertices) {
    mosaic::skeletal_test::JsonRead read(kEveryKind);
    ASSERT_NE(read.data, nullptr) << read.error();
    mosaic::skeletal_test::Posed posed(read.data);
    ASSERT_NE(posed.skeleton, nullptr);
    spAnimation* move = spSkeletonData_findAnimation(read.data, "move");
    ASSERT_NE(move, nullptr);
    const int lower = spSkeletonData_findSlotIndex(read.data, "lower");
    ASSERT_GE(lower, 0);
    spSlot* slot = posed.skeleton->slots[lower];
    failAllocationForTesting(1);
    spAnimation_apply(move, posed.skeleton, 0, 0.5f, 0, nullptr, nullptr);
    EXPECT_EQ(slot->attachmentVerticesCount, 0);
    EXPECT_EQ(slot->attachmentVertices, nullptr);
    failAllocationForTesting(0);
    spAnimation_apply(move, posed.skeleton, 0, 0.5f, 0, nullptr, nullptr);
    EXPECT_EQ(slot->attachmentVerticesCount, 8);
    ASSERT_NE(slot->attachmentVertices, nullptr);
}

// Through the node a game makes: every allocation of createWithFile failing
// in turn gives no node and one line naming the file that was refused.
class SkeletonNodeAllocationFailure : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<mosaic::testing::SceneRenderHarness>(64, 64);
        MOSAIC_REQUIRE_SCENE_GL(*harness);
    }
    void TearDown() override {
        failAllocationForTesting(0);
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
    }
    std::unique_ptr<mosaic::testing::SceneRenderHarness> harness;
};

TEST_F(SkeletonNodeAllocationFailure, EachAllocationOfCreateWithFileFailingGivesNoNodeAndOneLine) {
    using mosaic::skeletal::SkeletonAnimation;
    const std::string dir = mosaic::skeletal_test::writeArmFiles("allocation-failure",
                                                                 mosaic::skeletal_test::armJson());
    const std::string jsonFile = dir + "arm.json";
    const std::string atlasFile = dir + "arm.atlas";
    // The first load brings the page into the texture cache, which is not
    // the runtime's; the second is the one counted.
    ASSERT_NE(SkeletonAnimation::createWithFile(jsonFile, atlasFile), nullptr);
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    failAllocationForTesting(0);
    SkeletonAnimation* counted = SkeletonAnimation::createWithFile(jsonFile, atlasFile);
    const size_t total = allocationsForTesting();
    ASSERT_NE(counted, nullptr);
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_GT(total, 50u);

    for (size_t k = 1; k <= total; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(total) + " fails");
        ::testing::internal::CaptureStdout();
        failAllocationForTesting(k);
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(jsonFile, atlasFile);
        failAllocationForTesting(0);
        const std::string out = ::testing::internal::GetCapturedStdout();
        mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(node, nullptr);
        size_t lines = 0;
        for (char c : out) lines += c == '\n';
        EXPECT_EQ(lines, 1u) << out;
        EXPECT_NE(out.find(dir + "arm."), std::string::npos) << out;
    }
    // With memory again the same files load.
    EXPECT_NE(SkeletonAnimation::createWithFile(jsonFile, atlasFile), nullptr);
}

}  // namespace allocation_failure_test
