/*
 * Plays armature animations by hand, one fixed time step at a time, and compares the events,
 * frames and poses that come out with exact expected values. The armature tests store a record
 * with storeArmature, create an Armature from that name, call play and then update it repeatedly.
 * EventLog turns the movement callbacks into text stamped with the step they arrived in. The later
 * tests go below the armature: TestClock opens up the state of ProcessBase, and TweenSegments
 * plays hand-made tracks straight on a bone's Tween. The last test loads its records from a JSON
 * file instead, so that extreme numbers pass through the reader too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArmatureBuilders.h"
#include "ArmatureSceneSupport.h"
#include "engine/editor-support/studio/Tween.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace armature_animation_test {

// One update of this length moves an animation by one frame at speed scale 1, so step counts and
// frame numbers can be compared directly.
constexpr float kFrame = 1.0f / 60.0f;

const char* eventLetter(MovementEventType type) {
    switch (type) {
    case MOVEMENT_START: return "S";
    case MOVEMENT_COMPLETE: return "C";
    case MOVEMENT_LOOP_COMPLETE: return "L";
    }
    return "?";
}

// Plays and records "letter:id@step" for every movement event.
struct EventLog {
    std::vector<std::string> entries;
    // Raised before each update, so an event carries the number of the update that fired it. Step
    // 0 can only mean that the event came out of play() itself, before any update.
    int step = 0;
    // The callback captures this, so the log has to stay where it is and outlive any event the
    // armature may still fire.
    void attach(Armature* armature) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                entries.push_back(std::string(eventLetter(type)) + ":" + id + "@" + std::to_string(step));
            });
    }
    void run(Armature* armature, int steps, float dt = kFrame) {
        for (int i = 0; i < steps; ++i) {
            ++step;
            armature->update(dt);
        }
    }
};

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

}  // namespace armature_animation_test

using namespace armature_animation_test;

// A movement, how many steps to run it and the complete list of events expected. The step counts
// stop between events, so an extra or early event makes the row fail.
struct LoopRow {
    const char* name;
    MovementSpec movement;
    int steps;
    const char* events;
};

class ArmatureAnimationLoops : public ArmatureSceneTest, public ::testing::WithParamInterface<LoopRow> {};

TEST_P(ArmatureAnimationLoops, ReportsMovementEventsAtTheRightFrames) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    storeArmature("a", {GetParam().movement});
    Armature* armature = Armature::create("a");
    ASSERT_NE(armature, nullptr);
    EventLog log;
    // The log must be attached before play(), because a movement without blend-in reports its
    // start from inside that call.
    log.attach(armature);
    armature->getAnimation()->play(GetParam().movement.name);
    log.run(armature, GetParam().steps);
    EXPECT_EQ(joined(log.entries), GetParam().events) << GetParam().name;
}

// The start is reported once the blend-in is over, and the passes are counted from there. For
// "walk" that gives 10, then 10 + 20 = 30 and 30 + 20 = 50; the next loop would be at 70, beyond
// the 55 steps. Without a blend-in "hit" starts at 0 and completes at 20. A movement of zero
// frames stays silent, even though it is set to loop.
INSTANTIATE_TEST_SUITE_P(
    Table, ArmatureAnimationLoops,
    mosaic_params::Values(
        LoopRow{"looping, blends in over 10", MovementSpec{"walk", 20, 10, 20, true, {}}, 55, "S:walk@10,L:walk@30,L:walk@50"},
        LoopRow{"once, blends in over 10", MovementSpec{"hit", 20, 10, 20, false, {}}, 40, "S:hit@10,C:hit@30"},
        LoopRow{"once, no blend-in", MovementSpec{"hit", 20, 0, 20, false, {}}, 25, "S:hit@0,C:hit@20"},
        LoopRow{"zero frames never advances", MovementSpec{"pose", 0, 0, 0, true, {KeyFrame{0, 1.0f}}}, 30, ""}));

class ArmatureAnimationPlay : public ArmatureSceneTest {
protected:
    Armature* make(const std::vector<MovementSpec>& movements) {
        storeArmature("a", movements);
        Armature* armature = Armature::create("a");
        // An EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_NE(armature, nullptr);
        return armature;
    }
};

TEST_F(ArmatureAnimationPlay, CompletedMovementsHaveNoCurrentId) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = make({MovementSpec{"hit", 10, 0, 10, false, {}}});
    ArmatureAnimation* animation = armature->getAnimation();
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    animation->play("hit");
    EXPECT_EQ(animation->getCurrentMovementID(), "hit");
    // Two steps more than the 10 frames of the movement, so it has surely completed.
    for (int i = 0; i < 12; ++i) armature->update(kFrame);
    EXPECT_TRUE(animation->isComplete());
    EXPECT_EQ(animation->getCurrentMovementID(), "");
}

// The next movement starts in the very step that completes the one before, so C:a@5 and S:b@5
// share a step and their order matters. With loop set, the list begins again at step 10. The run
// ends at 14, one step before the second pass of "a" would complete.
TEST_F(ArmatureAnimationPlay, MovementListsPlayInTurn) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    for (bool loop : {false, true}) {
        Armature* armature = make({MovementSpec{"a", 5, 0, 5, false, {}}, MovementSpec{"b", 5, 0, 5, false, {}}});
        EventLog log;
        log.attach(armature);
        armature->getAnimation()->playWithNames({"a", "b"}, -1, loop);
        log.run(armature, 14);
        if (loop)
            EXPECT_EQ(joined(log.entries), "S:a@0,C:a@5,S:b@5,C:b@10,S:a@10");
        else
            EXPECT_EQ(joined(log.entries), "S:a@0,C:a@5,S:b@5,C:b@10");
    }
}

// The list is left during its first movement: "c" starts at step 2 inside play() and completes at
// 2 + 5 = 7. Five more steps follow without an event, although the list was set to loop. Index 7
// lies past the three movements, yet the list still starts with "a".
TEST_F(ArmatureAnimationPlay, ADirectPlayLeavesTheList) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = make({MovementSpec{"a", 5, 0, 5, false, {}}, MovementSpec{"b", 5, 0, 5, false, {}},
                               MovementSpec{"c", 5, 0, 5, false, {}}});
    EventLog log;
    log.attach(armature);
    armature->getAnimation()->playWithIndexes({0, 1, 7}, -1, true);
    log.run(armature, 2);
    armature->getAnimation()->play("c");
    log.run(armature, 10);
    EXPECT_EQ(joined(log.entries), "S:a@0,S:c@2,C:c@7");
}

// The only valid index is 0. Both 3 and -1 must leave the running movement as it is, neither
// stopping it nor replacing it.
TEST_F(ArmatureAnimationPlay, IndexesOutsideTheMovementsAreIgnored) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = make({MovementSpec{"a", 5, 0, 5, true, {}}});
    armature->getAnimation()->play("a");
    armature->getAnimation()->playWithIndex(3);
    armature->getAnimation()->playWithIndex(-1);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "a");
    EXPECT_EQ(armature->getAnimation()->getMovementCount(), 1);
}

TEST_F(ArmatureAnimationPlay, LongStallsAreSkippedAndSpeedScales) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = make({MovementSpec{"a", 40, 0, 40, true, {}}});
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("a");
    armature->update(kFrame);
    // Read after a first normal step, so the stall has to leave a position other than the start
    // untouched.
    const float frame = animation->getCurrentFrame();
    armature->update(1.5f);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), frame);
    // The scale has to reach the tweens of the bones as well as the animation's own clock, or the
    // poses would fall behind the movement.
    animation->setSpeedScale(2.0f);
    armature->update(kFrame);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), frame + 2.0f);
    EXPECT_FLOAT_EQ(armature->getBone("b")->getTween()->getProcessScale(), 2.0f);
}

// Jumping to frame 25 passes the keys at 10 and 20 without firing their events. The one-frame
// movement covers the other edge: it has no distance between a first and a last frame to divide
// by, so its percent must come out as 0 and the pose must not become NaN.
TEST_F(ArmatureAnimationPlay, JumpsSkipFrameEventsAndOneFrameMovementsStandAtTheStart) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = make({MovementSpec{"a", 31, 0, 31, true,
                                            {KeyFrame{0, 0.0f}, KeyFrame{10, 1.0f, 0, "ten"}, KeyFrame{20, 2.0f, 0, "twenty"},
                                             KeyFrame{30, 3.0f}}},
                               MovementSpec{"one", 1, 0, 1, true, {KeyFrame{0, 5.0f}}}});
    std::vector<std::string> events;
    armature->getAnimation()->setFrameEventCallFunc(
        [&events](Bone*, const std::string& name, int origin, int) { events.push_back(name + "@" + std::to_string(origin)); });
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("a");
    animation->gotoAndPlay(25);
    EXPECT_TRUE(events.empty());
    animation->gotoAndPause(40);  // outside the movement: does not move, still pauses
    EXPECT_TRUE(animation->isPause());

    animation->play("one");
    animation->gotoAndPlay(0);
    EXPECT_FLOAT_EQ(animation->getCurrentPercent(), 0.0f);
    EXPECT_FALSE(std::isnan(armature->getBone("b")->getTweenData()->x));
}

// The played time runs over the 30 intervals between the 31 frames. Five steps make 5 * 30 / 31,
// about 4.8, which is short of the first event. The long step brings the total to 25 steps, about
// 24.2, and so crosses both 10 and 20 at once. Each event reports the frame of its own key, not
// the frame reached.
TEST_F(ArmatureAnimationPlay, OneLongStepFiresEveryEventPassedInOrder) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = make({MovementSpec{"a", 31, 0, 31, true,
                                            {KeyFrame{0, 0.0f}, KeyFrame{10, 1.0f, 0, "ten"}, KeyFrame{20, 2.0f, 0, "twenty"},
                                             KeyFrame{30, 3.0f}}}});
    std::vector<std::string> events;
    armature->getAnimation()->setFrameEventCallFunc(
        [&events](Bone*, const std::string& name, int origin, int) { events.push_back(name + "@" + std::to_string(origin)); });
    armature->getAnimation()->play("a");
    for (int i = 0; i < 5; ++i) armature->update(kFrame);  // played time 4.8
    EXPECT_TRUE(events.empty());
    armature->update(20 * kFrame);  // to 24.2
    EXPECT_EQ(joined(events), "ten@10,twenty@20");
}

// The listener drops the last reference to the armature while that armature is still inside its
// own update, which must be able to finish regardless.
TEST_F(ArmatureAnimationPlay, ListenersMayRemoveTheArmature) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Armature* armature = make({MovementSpec{"hit", 3, 0, 3, false, {}}});
    Node* parent = Node::create();
    parent->retain();
    parent->addChild(armature);
    // Clearing the pool drops the references left by the create calls. The parent survives through
    // its retain above, and the armature is now held by the parent alone.
    PoolManager::getInstance()->getCurrentPool()->clear();
    bool completed = false;
    armature->getAnimation()->setMovementEventCallFunc([&](Armature* a, MovementEventType type, const std::string&) {
        if (type != MOVEMENT_COMPLETE) return;
        completed = true;
        a->removeFromParentAndCleanup(true);
    });
    armature->getAnimation()->play("hit");
    // The check of completed ends the loop before the armature is used again, since it may already
    // be destroyed by then.
    for (int i = 0; i < 5 && !completed; ++i) armature->update(kFrame);
    EXPECT_TRUE(completed);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    PoolManager::getInstance()->getCurrentPool()->clear();
    parent->release();
}

class ArmatureNested : public ArmatureSceneTest {};

TEST_F(ArmatureNested, SpeedReachesChildArmaturesAndTheirBonesFollowTheOuterBone) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // The inner record is stored first because the outer bone's display refers to it by name, and
    // the child is built when the outer armature is created.
    storeArmature("inner", {MovementSpec{"spin", 10, 0, 10, true, {}}});
    ArmatureDisplayData* nested = ArmatureDisplayData::create();
    nested->displayName = "inner";
    storeArmature("outer", {MovementSpec{"m", 10, 0, 10, true, {KeyFrame{0, 4.0f}, KeyFrame{9, 4.0f}}}}, nested);
    Armature* outer = Armature::create("outer");
    ASSERT_NE(outer, nullptr);
    outer->getAnimation()->play("m");
    Bone* slot = outer->getBone("b");
    ASSERT_EQ(slot->getDisplayRenderNodeType(), ARMATURE);
    Armature* inner = slot->getChildArmature();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getParentBone(), slot);
    outer->getAnimation()->setSpeedScale(2.0f);
    EXPECT_FLOAT_EQ(inner->getAnimation()->getSpeedScale(), 2.0f);

    // Both keys of the outer movement have x 4, so the outer bone stands at 4 at whatever time the
    // pose is taken. Element 12 of the matrix is the x translation.
    outer->update(kFrame);
    // The inner bone sits at its own x (0 at the start) on top of the outer bone's 4.
    EXPECT_NEAR(inner->getBone("b")->getNodeToArmatureTransform().m[12], 4.0f, 1e-3);
    slot->setChildArmature(nullptr);
    EXPECT_EQ(inner->getParentBone(), nullptr);
}

// The only bone of "mirror" displays "mirror" again. Creation has to succeed and leave that bone
// without a child, where following the name each time would recurse without end.
TEST_F(ArmatureNested, AnArmatureShowingItselfIsNotBuiltForever) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ArmatureDisplayData* self = ArmatureDisplayData::create();
    self->displayName = "mirror";
    storeArmature("mirror", {MovementSpec{"m", 10, 0, 10, true, {}}}, self);
    Armature* armature = Armature::create("mirror");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getBone("b")->getChildArmature(), nullptr);
}

// --- the clock and the tween

namespace armature_animation_test {
// Gives tests access to the protected state of ProcessBase, so the clock can run without an
// armature or a track.
class TestClock : public ProcessBase {
public:
    // Clears the pause and complete flags, so pause() and stop() take effect only when called
    // after it.
    void prime(int rawDuration, int nextFrameIndex) {
        _rawDuration = rawDuration;
        _nextFrameIndex = nextFrameIndex;
        _isPause = false;
        _isComplete = false;
    }
    void setPercent(float percent) { _currentPercent = percent; }
};
}  // namespace armature_animation_test

// The expected frame is dt * 60 * scale, wrapped at the clock's 30 frames, and 0 where the clock
// must stand still. In the "wraps" row 35 frames go in and 35 - 30 = 5 remain.
struct ClockRow {
    const char* name;
    float dt;
    bool pause, complete;
    float scale;
    float expectFrame;
};

class ProcessBaseUpdates : public ::testing::TestWithParam<ClockRow> {};

TEST_P(ProcessBaseUpdates, AdvanceOnlyWhenRunning) {
    TestClock clock;
    clock.prime(30, 30);
    clock.setProcessScale(GetParam().scale);
    if (GetParam().pause) clock.pause();
    if (GetParam().complete) clock.stop();
    clock.update(GetParam().dt);
    EXPECT_FLOAT_EQ(clock.getCurrentFrame(), GetParam().expectFrame) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, ProcessBaseUpdates,
                         mosaic_params::Values(ClockRow{"one frame", kFrame, false, false, 1.0f, 1.0f},
                                           ClockRow{"stall", 1.5f, false, false, 1.0f, 0.0f},
                                           ClockRow{"paused", kFrame, true, false, 1.0f, 0.0f},
                                           ClockRow{"complete", kFrame, false, true, 1.0f, 0.0f},
                                           ClockRow{"double speed", kFrame, false, false, 2.0f, 2.0f},
                                           ClockRow{"wraps", 35 * kFrame, false, false, 1.0f, 5.0f}));

// The indexes of a 31-frame clock run from 0 to 30, so half way is index 15.
TEST(ProcessBaseFrames, CurrentFrameIndexScalesThePercent) {
    TestClock clock;
    clock.prime(31, 31);
    clock.setPercent(0.5f);
    EXPECT_EQ(clock.getCurrentFrameIndex(), 15);
}

// Plays tracks on a bone that belongs to no armature. The bone is retained for the length of a
// test and released before the base class tears down the scene.
class TweenSegments : public ArmatureSceneTest {
protected:
    void SetUp() override {
        ArmatureSceneTest::SetUp();
        bone = Bone::create("t");
        bone->retain();
    }
    void TearDown() override {
        bone->release();
        ArmatureSceneTest::TearDown();
    }
    Tween* play(const std::vector<KeyFrame>& frames, float duration, int durationTo, int durationTween, int loop) {
        track = makeTrack("t", frames);
        track->duration = duration;
        tracks.pushBack(track);
        // The vector now holds the track, so the reference from makeTrack can go. The track has to
        // outlive this call because the tween goes on reading it in later updates.
        track->release();
        bone->getTween()->play(track, durationTo, durationTween, loop, 0);
        return bone->getTween();
    }
    Bone* bone = nullptr;
    MovementBoneData* track = nullptr;
    Vector<MovementBoneData*> tracks;
};

// A step of 15 frames uses up the 10 frames of blend-in and has 5 left. These count towards the 20
// frames of the pass, 5 / 20 = 0.25, and the loop type has already moved on to ONCE.
TEST_F(TweenSegments, OvershootOfTheBlendInCarriesIntoThePass) {
    Tween* tween = play({KeyFrame{0, 0.0f}, KeyFrame{19, 10.0f}}, 20, 10, 20, 0);
    tween->update(0.25f);  // 15 frames
    EXPECT_NEAR(tween->getCurrentPercent(), 0.25f, 1e-5);
    EXPECT_EQ(tween->getLoopType(), ONCE);
}

// The first key has isTween off, so x stays 3 up to the key at 10 instead of moving towards it.
// After 16 steps the tween is between the keys at 10 and 20, where x changes again.
TEST_F(TweenSegments, AHeldFrameKeepsItsPose) {
    Tween* tween = play({KeyFrame{0, 3.0f, 0, "", false}, KeyFrame{10, 10.0f}, KeyFrame{20, 20.0f}}, 21, 0, 21, 1);
    for (int i = 0; i < 6; ++i) tween->update(kFrame);
    EXPECT_FLOAT_EQ(bone->getTweenData()->x, 3.0f);
    for (int i = 0; i < 10; ++i) tween->update(kFrame);
    EXPECT_GT(bone->getTweenData()->x, 10.0f);
}

// The first key hides the display with index -1 and the next one shows display 2. From the first
// step x is therefore the 10 of the arriving key; blending from 0 would let the display appear on
// its way there.
TEST_F(TweenSegments, ASegmentIntoViewHoldsTheArrivingPose) {
    Tween* tween = play({KeyFrame{0, 0.0f, -1}, KeyFrame{10, 10.0f, 2}, KeyFrame{20, 20.0f, 2}}, 21, 0, 21, 1);
    for (int i = 1; i < 8; ++i) {
        tween->update(kFrame);
        EXPECT_FLOAT_EQ(bone->getTweenData()->x, 10.0f) << i;
    }
}

TEST_F(TweenSegments, HoldEasingLeavesThePoseAlone) {
    Tween* tween = play({KeyFrame{0, 0.0f, 0, "", true, 10000}, KeyFrame{10, 10.0f}}, 11, 0, 11, 1);
    tween->update(kFrame);
    // Overwritten by hand after the first update. The value survives only if the updates within
    // this segment write nothing to the pose.
    bone->getTweenData()->x = 123.0f;
    for (int i = 0; i < 4; ++i) tween->update(kFrame);
    EXPECT_FLOAT_EQ(bone->getTweenData()->x, 123.0f);
}

// With no keys to read, the tween counts as complete at once. Updating it or jumping to a frame
// must then neither look for a key nor touch the pose.
TEST_F(TweenSegments, AnEmptyTrackIsNotPlayed) {
    Tween* tween = play({}, 10, 0, 10, 1);
    EXPECT_TRUE(tween->isComplete());
    tween->update(kFrame);
    tween->gotoAndPlay(3);
    tween->update(kFrame);
    EXPECT_FLOAT_EQ(bone->getTweenData()->x, 0.0f);
}

// Numbers at the ends of int in a file: playing them must stay defined
// behaviour (the sanitizer build checks).
TEST_F(ArmatureAnimationPlay, ExtremeFileNumbersPlayWithoutOverflow) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // An int of 2147483647 overflows when one is added, and -2147483648 when one is subtracted or
    // its sign is changed. The file puts these values into durations, frame indexes and colours.
    const std::string dir = scratchDir("extreme_numbers");
    writeWhole(dir + "x.json", R"({"armature_data": [{"name": "x", "version": 1.1, "bone_data": [{"name": "b",
          "display_data": [{"name": "arm_a.png", "displayType": 0}]}]}],
        "animation_data": [{"name": "x", "mov_data": [
          {"name": "huge", "dr": 2147483647, "to": -2147483648, "drTW": 2147483647, "sc": 1e30,
           "mov_bone_data": [{"name": "b", "dl": 0.5, "frame_data": [
             {"fi": -2147483648, "dI": 0, "color": {"a": 2147483647, "r": -2147483648, "g": 0, "b": 0}},
             {"fi": 2147483647, "dI": 7, "twE": 99, "color": {"a": -2147483648, "r": 2147483647}}]}]},
          {"name": "negative", "dr": -2147483648, "mov_bone_data": [{"name": "b", "frame_data": [{"fi": 0}, {"fi": 5}]}]}]}]})");
    ASSERT_TRUE(manager()->addArmatureFileInfo(dir + "x.json"));
    Armature* armature = Armature::create("x");
    ASSERT_NE(armature, nullptr);
    for (const char* movement : {"huge", "negative"}) {
        armature->getAnimation()->play(movement);
        // Steps of 30 frames each, still short enough for the clock to advance.
        for (int i = 0; i < 5; ++i) armature->update(0.5f);
        armature->getAnimation()->gotoAndPlay(3);
        armature->update(kFrame);
        // Fixes no outcome for either movement, only the rule that the current id is empty exactly
        // when the animation is complete.
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID().empty(), armature->getAnimation()->isComplete());
    }
    // The key frame's display index 7 lies past the bone's one display: hidden.
    EXPECT_LE(armature->getBone("b")->getDisplayManager()->getCurrentDisplayIndex(), 0);
}
