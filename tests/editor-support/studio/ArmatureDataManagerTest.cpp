/*
 * Checks which records the data manager holds, which names it lists for each file and when it
 * gives its references back. Reference counts are the evidence: a record made with new starts at 1
 * for the test, the manager adds one while it stores the record, and the test releases its own at
 * the end. The last test applies the same method to the helper that retains sprite frames for a
 * plist.
 */
#include <gtest/gtest.h>

#include "ArmatureTestSupport.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/SpriteFrameCacheHelper.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

class ArmatureDataManagerStore : public ArmatureStateTest {};

// The replaced record falls back to the test's single reference. The file's list is not made
// unique, so "hero" stands in it twice for one stored record, and unloading the file has to cope
// with the second entry finding nothing left to remove.
TEST_F(ArmatureDataManagerStore, ReplacingADataReleasesTheOldAndListsTheNameTwice) {
    auto* first = new ArmatureData();
    auto* second = new ArmatureData();
    manager()->addArmatureData("hero", first, "hero.json");
    manager()->addArmatureData("hero", second, "hero.json");
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    EXPECT_EQ(manager()->getArmatureData("hero"), second);
    EXPECT_EQ(manager()->getRelativeData("hero.json")->armatures.size(), 2u);

    manager()->removeArmatureFileInfo("hero.json");
    EXPECT_EQ(manager()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_FALSE(manager()->hasRelativeData("hero.json"));
    first->release();
    second->release();
}

TEST_F(ArmatureDataManagerStore, AddsWithoutAPathAreRecordedUnderTheEmptyPath) {
    auto* animation = new AnimationData();
    auto* texture = new TextureData();
    manager()->addAnimationData("a", animation);
    manager()->addTextureData("t", texture);
    EXPECT_EQ(manager()->getRelativeData("")->animations, std::vector<std::string>{"a"});
    EXPECT_EQ(manager()->getRelativeData("")->textures, std::vector<std::string>{"t"});
    manager()->removeTextureData("t");
    // The second removal finds no record and must not release again. The count of 1 below is the
    // test's own reference.
    manager()->removeTextureData("t");
    EXPECT_EQ(manager()->getTextureData("t"), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    animation->release();
    texture->release();
}

// Adding null is not a way to remove or replace: "walk" keeps its record and is not listed a
// second time. A null record does not create an entry for its file either, as "none.json" shows.
TEST_F(ArmatureDataManagerStore, AMissingRecordIsNeitherStoredNorListedWithItsFile) {
    auto* kept = new AnimationData();
    manager()->addAnimationData("walk", kept, "hero.json");
    manager()->addAnimationData("walk", nullptr, "hero.json");
    manager()->addArmatureData("hero", nullptr, "hero.json");
    manager()->addTextureData("body", nullptr, "hero.json");
    EXPECT_EQ(manager()->getAnimationData("walk"), kept);
    EXPECT_EQ(manager()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager()->getTextureData("body"), nullptr);
    RelativeData* file = manager()->getRelativeData("hero.json");
    EXPECT_EQ(file->animations, std::vector<std::string>{"walk"});
    EXPECT_TRUE(file->armatures.empty());
    EXPECT_TRUE(file->textures.empty());
    manager()->addArmatureData("x", nullptr, "none.json");
    EXPECT_FALSE(manager()->hasRelativeData("none.json"));
    kept->release();
}

// Looking up the unknown path must not leave an empty entry behind for it.
TEST_F(ArmatureDataManagerStore, UnloadingAFileNeverLoadedChangesNothing) {
    auto* armature = new ArmatureData();
    manager()->addArmatureData("kept", armature, "other.json");
    manager()->removeArmatureFileInfo("never.json");
    EXPECT_EQ(manager()->getArmatureData("kept"), armature);
    EXPECT_FALSE(manager()->hasRelativeData("never.json"));
    armature->release();
}

TEST_F(ArmatureDataManagerStore, DestroyReleasesEveryRecord) {
    auto* armature = new ArmatureData();
    manager()->addArmatureData("a", armature, "a.json");
    EXPECT_EQ(armature->getReferenceCount(), 2u);
    ArmatureDataManager::destroyInstance();
    EXPECT_EQ(armature->getReferenceCount(), 1u);
    // Asks manager() again, because the instance used before is gone. The store it gives now must
    // know nothing of "a".
    EXPECT_EQ(manager()->getArmatureData("a"), nullptr);
    armature->release();
}

class SpriteFrameCacheHelperFrames : public ArmatureStateTest {};

TEST_F(SpriteFrameCacheHelperFrames, RetainsOncePerPlistAndReleasesWhatItHolds) {
    const std::string dir = scratchDir("frame_helper");
    // The sheet names two frames, but only "present.png" is put into the cache below. The other
    // stands for a frame that cannot be found.
    writeWhole(dir + "sheet.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
               "<key>present.png</key><dict/><key>absent.png</key><dict/></dict></dict></plist>");
    Texture2D* texture = nullptr;
    auto* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1));
    ASSERT_NE(frame, nullptr);
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "present.png");
    // Taken once the cache has its reference, so any difference from here on comes from the
    // helper.
    const unsigned int before = frame->getReferenceCount();

    SpriteFrameCacheHelper* helper = SpriteFrameCacheHelper::getInstance();
    helper->retainSpriteFrames(dir + "sheet.plist");
    // A repeated call for the same plist adds no reference, so a single release is enough to undo
    // both.
    helper->retainSpriteFrames(dir + "sheet.plist");
    EXPECT_EQ(frame->getReferenceCount(), before + 1);
    // Both names are kept, including the one without a cached frame, and the release has to get
    // past that one.
    ASSERT_EQ(helper->getUsingSpriteFrames().at(dir + "sheet.plist").size(), 2u);

    // A plist that was never retained is ignored, and the frames of the other sheet keep their
    // references.
    helper->releaseSpriteFrames(dir + "unknown.plist");
    helper->releaseSpriteFrames(dir + "sheet.plist");
    EXPECT_EQ(frame->getReferenceCount(), before);
    EXPECT_TRUE(helper->getUsingSpriteFrames().empty());
}
