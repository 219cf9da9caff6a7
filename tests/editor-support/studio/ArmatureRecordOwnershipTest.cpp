#include <gtest/gtest.h>

#include "ArmatureSceneSupport.h"
#include "engine/editor-support/studio/Tween.h"

// An armature keeps the records it plays: the store may drop them, and a
// script may replace a movement of the same name, while it plays.

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

class ArmatureRecordOwnership : public ArmatureSceneTest {};

TEST_F(ArmatureRecordOwnership, DroppedOrReplacedRecordsLiveWhileTheyArePlayed) {
    ASSERT_TRUE(loadHero(DataReaderHelper::JSON_FORMAT, ""));
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    ArmatureData* data = hero->getArmatureData();
    ASSERT_NE(data, nullptr);
    ArmatureAnimation* animation = hero->getAnimation();
    animation->play("walk");
    MovementData* walk = animation->getMovementData();
    Tween* armTween = hero->getBone("arm")->getTween();
    MovementBoneData* armTrack = armTween->getMovementBoneData();
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(armTrack, nullptr);
    const unsigned dataRefs = data->getReferenceCount();
    const unsigned walkRefs = walk->getReferenceCount();
    const unsigned trackRefs = armTrack->getReferenceCount();

    // Another movement under the same name, and the armature data gone from
    // the store: the old records are the armature's until it lets them go.
    MovementData* other = MovementData::create();
    other->name = "walk";
    animation->getAnimationData()->addMovement(other);
    ArmatureDataManager::getInstance()->removeArmatureData("hero");
    EXPECT_EQ(data->getReferenceCount(), dataRefs - 1);
    EXPECT_EQ(walk->getReferenceCount(), walkRefs - 1);
    for (int i = 0; i < 30; ++i) hero->update(1.0f / 60.0f);
    EXPECT_EQ(armTrack->getReferenceCount(), trackRefs);

    // Playing again takes the new movement, which has no tracks.
    walk->retain();
    animation->play("walk");
    EXPECT_EQ(animation->getMovementData(), other);
    EXPECT_EQ(walk->getReferenceCount(), 1u) << "only this test holds the old movement now";
    walk->release();
    hero->update(1.0f / 60.0f);
}
