// The animation state: tracks, cross-fades, queues and the order of its
// notifications, listeners that change the track, and the mix table.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkeletalTestSupport.h"

namespace {

using mosaic::skeletal_test::JsonRead;
using mosaic::skeletal_test::Posed;

// Joins the keys with a comma before every one but the first, so a count of 0 gives an empty
// string and still a valid JSON array. The int value is the index: eventKeys(2) gives keys with
// int 0 and 1, both at 0.5 s.
std::string eventKeys(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += std::string(i ? ", " : "") + "{\"time\": 0.5, \"name\": \"ping\", \"int\": " + std::to_string(i) + "}";
    return keys;
}

// "a" holds the arm at 40 for 1 s and pings at 0.5; "b" holds 80 for 2 s;
// "c" holds 0 for 1 s; "many" pings 100 times at 0.5.
std::string stateSkeleton() {
    // Each rotate timeline holds one angle from its first key to its last, so the arm angle tells
    // which animation is applied, or how two are mixed, whatever the time within them. "many" has
    // no bone timelines and lasts only until its events at 0.5.
    return "{\"bones\": [{\"name\": \"root\"}, {\"name\": \"arm\", \"parent\": \"root\"}],"
           " \"events\": {\"ping\": {}},"
           " \"animations\": {"
           "  \"a\": {\"bones\": {\"arm\": {\"rotate\": [{\"time\": 0, \"angle\": 40}, {\"time\": 1, \"angle\": 40}]}},"
           "         \"events\": [{\"time\": 0.5, \"name\": \"ping\"}]},"
           "  \"b\": {\"bones\": {\"arm\": {\"rotate\": [{\"time\": 0, \"angle\": 80}, {\"time\": 2, \"angle\": 80}]}}},"
           "  \"c\": {\"bones\": {\"arm\": {\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 1, \"angle\": 0}]}},"
           "         \"events\": [{\"time\": 0.5, \"name\": \"ping\", \"int\": 1}, {\"time\": 0.5, \"name\": \"ping\", \"int\": 2}]},"
           "  \"many\": {\"events\": [" + eventKeys(100) + "]}}}";
}

// Records each notification as a line of text, so a test can compare whole sequences, order
// included. Each notification is logged twice, once from the entry's listener and once from the
// state's.
class StateTest : public ::testing::Test {
protected:
    // The initializers rely on the member order below: read must be declared before posed, which
    // is built from read.data.
    StateTest() : read(stateSkeleton()), posed(read.data) {
        data = spAnimationStateData_create(read.data);
        state = spAnimationState_create(data);
        // The listeners are captureless lambdas turned into C function pointers, so the fixture
        // travels in rendererObject. It has to be set before the first notification, because both
        // listeners cast it back.
        state->rendererObject = this;
        state->listener = [](spAnimationState* s, int track, spEventType type, spEvent* event, int loops) {
            static_cast<StateTest*>(s->rendererObject)->heard("state", s, track, type, event, loops);
        };
        // Every entry is made with a listener of its own, so the start of
        // setAnimation reaches it too.
        state->createTrackEntry = [](spAnimationState* s) {
            spTrackEntry* entry = spTrackEntry_create(s);
            entry->listener = [](spAnimationState* s2, int track, spEventType type, spEvent* event, int loops) {
                static_cast<StateTest*>(s2->rendererObject)->heard("entry", s2, track, type, event, loops);
            };
            return entry;
        };
    }
    // The state was made from data, so it goes first. The posed skeleton and the skeleton data
    // outlive both, since members are destroyed after this body runs, posed before read.
    ~StateTest() override {
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(data);
    }

    void heard(const char* who, spAnimationState* s, int track, spEventType type, spEvent* event, int loops) {
        // Indexed by the spEventType value, so the words must stay in the order of the enum.
        static const char* const names[] = {"start", "end", "complete", "event"};
        // The name is looked up at the moment of the call, not taken from the entry that caused
        // it. "end a" therefore also shows that a was still current when its end was reported; an
        // empty track would give "-".
        spTrackEntry* current = spAnimationState_getCurrent(s, track);
        std::string line = std::string(who) + " " + names[type] + " " + (current ? current->animation->name : "-");
        if (type == SP_ANIMATION_COMPLETE) line += " " + std::to_string(loops);
        if (type == SP_ANIMATION_EVENT) line += " " + std::to_string(event->intValue);
        log.push_back(line);
        // Runs after the line is stored, so whatever a reaction triggers is logged behind the
        // notification that caused it.
        if (onHeard) onHeard(who, type);
    }

    spAnimation* animation(const char* name) { return spSkeletonData_findAnimation(read.data, name); }
    spTrackEntry* set(const char* name, bool loop = false, int track = 0) {
        return spAnimationState_setAnimation(state, track, animation(name), loop);
    }
    // One frame: update moves the times and changes entries, then apply poses the skeleton and
    // reports events and completions. Tests that need only the first half call update directly.
    void step(float delta) {
        spAnimationState_update(state, delta);
        spAnimationState_apply(state, posed.skeleton);
    }
    // Bone 1 is the arm, as bones keep the order of the JSON.
    float armRotation() const { return posed.skeleton->bones[1]->rotation; }
    // Swapping empties the log, so each expectation sees only what came after the previous take.
    // Tests also call it just to drop the lines of their setup.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    JsonRead read;
    Posed posed;
    spAnimationStateData* data;
    spAnimationState* state;
    std::vector<std::string> log;
    std::function<void(const char*, spEventType)> onHeard;
};

using Lines = std::vector<std::string>;

TEST_F(StateTest, SetAnimationOnAnEmptyTrackStartsWithoutEnd) {
    spTrackEntry* entry = set("a");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(take(), (Lines{"entry start a", "state start a"}));
    // Time 0 with a lastTime of -1 is an entry that has not been applied yet.
    EXPECT_EQ(entry->lastTime, -1);
    EXPECT_EQ(entry->time, 0);
    EXPECT_EQ(entry->endTime, 1);
    EXPECT_EQ(spAnimationState_getCurrent(state, 0), entry);
    EXPECT_EQ(spAnimationState_getCurrent(state, 5), nullptr);
    // A step of zero length is enough to pose the arm, since the first key is at time 0.
    step(0);
    EXPECT_FLOAT_EQ(armRotation(), 40);
}

TEST_F(StateTest, MixFadesTheOldAnimationOutOverTheMixTime) {
    // The table holds ordered pairs, so this covers a to b and not b to a. It has to be set before
    // the switch to b, which looks the time up.
    spAnimationStateData_setMix(data, animation("a"), animation("b"), 0.2f);
    set("a");
    step(0.1f);
    take();
    set("b");
    EXPECT_EQ(take(), (Lines{"entry end a", "state end a", "entry start b", "state start b"}));
    ASSERT_NE(spAnimationState_getCurrent(state, 0)->previous, nullptr);
    step(0.1f);  // half of the mix: halfway from 40 to 80
    // 0.1 s of a 0.2 s mix gives a weight of 0.5: 40 + (80 - 40) * 0.5 = 60.
    EXPECT_NEAR(armRotation(), 60, 1e-3f);
    step(0.1f);
    EXPECT_NEAR(armRotation(), 80, 1e-3f);
    EXPECT_EQ(spAnimationState_getCurrent(state, 0)->previous, nullptr);  // released when the fade completed
}

// An entry holds one previous entry to fade from, so replacing one in mid-fade must drop either
// the replaced entry or the one it was fading from. The entry with the larger share of the pose is
// kept.
TEST_F(StateTest, ReplacingAHalfFadedEntryKeepsFadingFromTheOlderOne) {
    spAnimationStateData_setMix(data, animation("a"), animation("b"), 0.2f);
    spAnimationStateData_setMix(data, animation("b"), animation("c"), 0.2f);
    set("a");
    step(0.1f);
    set("b");
    step(0.05f);  // b a quarter faded in
    set("c");
    spTrackEntry* c = spAnimationState_getCurrent(state, 0);
    ASSERT_NE(c->previous, nullptr);
    // b had 0.05 / 0.2 = 0.25 of the pose and a the other 0.75, so c fades from a and b is passed
    // over.
    EXPECT_STREQ(c->previous->animation->name, "a");

    set("b");
    step(0.15f);  // b three quarters faded in from c
    set("c");
    c = spAnimationState_getCurrent(state, 0);
    ASSERT_NE(c->previous, nullptr);
    // By now b makes up more than half of the pose, so this time b itself is the one to fade from.
    EXPECT_STREQ(c->previous->animation->name, "b");
}

TEST_F(StateTest, CompleteCountsLoops) {
    set("a", true);
    take();
    // 0.25 is exact in binary, so the time lands on 1, 2 and 3 without rounding. The number in
    // each line is the running count of loops.
    for (int i = 0; i < 13; ++i) step(0.25f);  // to 3.25 s
    Lines completes;
    // The pings of each loop are in the log too and are left out here.
    for (const std::string& line : take())
        if (line.find("complete") != std::string::npos) completes.push_back(line);
    EXPECT_EQ(completes, (Lines{"entry complete a 1", "state complete a 1", "entry complete a 2",
                                "state complete a 2", "entry complete a 3", "state complete a 3"}));
}

TEST_F(StateTest, NonLoopingEntryCompletesThenEndsInTheNextUpdate) {
    set("c");
    step(0.9f);
    // The pings at 0.5 fell within the step to 0.9 and are dropped here, so only the completion
    // remains for the next step.
    take();
    step(0.2f);  // passes 1: both pings, then complete
    EXPECT_EQ(take(), (Lines{"entry complete c 1", "state complete c 1"}));
    // Update alone brings the end, with no apply. It comes one update after the completion, which
    // leaves the final pose in place for a frame.
    spAnimationState_update(state, 0.1f);
    EXPECT_EQ(take(), (Lines{"entry end c", "state end c"}));
    EXPECT_EQ(spAnimationState_getCurrent(state, 0), nullptr);
}

TEST_F(StateTest, EntryWithoutDurationCompletesOnce) {
    // No timelines and a duration of 0. Dividing the time by the duration could not give a loop
    // count here, yet the count must be 1.
    spAnimation* empty = spAnimation_create("empty", 0);
    spAnimationState_setAnimation(state, 0, empty, false);
    take();
    step(0.1f);
    EXPECT_EQ(take(), (Lines{"entry complete empty 1", "state complete empty 1"}));
    step(0.1f);
    EXPECT_EQ(take(), (Lines{"entry end empty", "state end empty"}));
    // This animation is not part of the skeleton data, so the test frees it, and only after its
    // entry has ended.
    spAnimation_dispose(empty);
}

TEST_F(StateTest, QueuedEntryStartsAtTheEndMinusTheMix) {
    spAnimationStateData_setMix(data, animation("b"), animation("a"), 0.5f);
    set("b");
    spTrackEntry* queued = spAnimationState_addAnimation(state, 0, animation("a"), false, 0);
    ASSERT_NE(queued, nullptr);
    // A delay of 0 or less counts from the end of the entry before: 2 s of b minus the 0.5 s mix
    // gives 1.5.
    EXPECT_FLOAT_EQ(queued->delay, 1.5f);
    take();
    for (int i = 0; i < 7; ++i) step(0.2f);  // lastTime 1.2 after the last apply
    EXPECT_STREQ(spAnimationState_getCurrent(state, 0)->animation->name, "b");
    EXPECT_TRUE(take().empty());
    // Update compares the delay with the time of the last apply. This step carries b past 1.5 only
    // in its apply, so the change waits for the next update.
    step(0.2f);
    step(0.2f);  // lastTime reached 1.6 in the previous apply
    EXPECT_STREQ(spAnimationState_getCurrent(state, 0)->animation->name, "a");
    // No complete line for b: it is replaced before its 2 s are over.
    EXPECT_EQ(take(), (Lines{"entry end b", "state end b", "entry start a", "state start a"}));
}

TEST_F(StateTest, AddAnimationOnAnEmptyTrackStartsSilently) {
    spTrackEntry* entry = spAnimationState_addAnimation(state, 2, animation("a"), false, -1);
    ASSERT_NE(entry, nullptr);
    // With no entry before it there is no end to count back from, so the negative delay becomes 0.
    EXPECT_EQ(entry->delay, 0);
    // Using track 2 makes room for tracks 0 and 1 as well, which stay empty.
    EXPECT_EQ(state->tracksCount, 3);
    EXPECT_EQ(spAnimationState_getCurrent(state, 2), entry);
    EXPECT_TRUE(take().empty());
}

TEST_F(StateTest, ListenerThatReplacesTheEntryStopsTheRemainingEvents) {
    set("c");
    take();
    // Reacts in the entry's listener, which is told before the state's, so the state's call for
    // the same ping is still to come when the entry is replaced.
    onHeard = [this](const char* who, spEventType type) {
        if (type == SP_ANIMATION_EVENT && std::string(who) == "entry") {
            onHeard = nullptr;
            set("a");
        }
    };
    step(0.6f);
    // The first ping reaches the entry's listener only; the second never comes.
    EXPECT_EQ(take(), (Lines{"entry event c 1", "entry end c", "state end c", "entry start a", "state start a"}));
    EXPECT_STREQ(spAnimationState_getCurrent(state, 0)->animation->name, "a");
}

TEST_F(StateTest, MoreEventsInOneApplyThanTheFirstBufferHolds) {
    set("many");
    take();
    // Passes 0.5 in a single step, so all 100 events are gathered in the same apply.
    step(0.6f);
    int pings = 0;
    for (const std::string& line : take())
        if (line.rfind("state event many", 0) == 0) ++pings;
    // Counting only the state's lines keeps each ping from counting twice.
    EXPECT_EQ(pings, 100);
}

TEST_F(StateTest, ClearingTracksEndsTheirEntries) {
    set("a", false, 0);
    set("b", false, 1);
    spAnimationState_addAnimation(state, 1, animation("c"), false, 0);
    take();
    spAnimationState_clearTrack(state, 7);  // beyond the tracks: nothing
    spAnimationState_clearTrack(state, 1);
    // The queued c goes with b but leaves no line, because it never started.
    EXPECT_EQ(take(), (Lines{"entry end b", "state end b"}));
    spAnimationState_clearTracks(state);
    EXPECT_EQ(take(), (Lines{"entry end a", "state end a"}));
    EXPECT_EQ(state->tracksCount, 0);
    EXPECT_EQ(spAnimationState_getCurrent(state, 0), nullptr);
}

TEST_F(StateTest, StateTimeScaleAndEntryTimeScaleMultiply) {
    spTrackEntry* entry = set("b");
    entry->timeScale = 2;
    state->timeScale = 1.5f;
    spAnimationState_update(state, 0.1f);
    // 0.1 * 1.5 * 2 = 0.3. Update alone moves the time, so no apply is needed.
    EXPECT_NEAR(entry->time, 0.3f, 1e-6f);
}

// Works on the table alone, without a state. A pair that was never set gives the default, setting
// a pair again replaces its value, and the two directions of a pair are separate.
TEST(AnimationStateData, MixTableUpdatesPairsAndFallsBackToTheDefault) {
    JsonRead read(stateSkeleton());
    ASSERT_NE(read.data, nullptr) << read.error();
    spAnimationStateData* data = spAnimationStateData_create(read.data);
    spAnimation* a = spSkeletonData_findAnimation(read.data, "a");
    spAnimation* b = spSkeletonData_findAnimation(read.data, "b");
    data->defaultMix = 0.1f;
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(data, a, b), 0.1f);
    spAnimationStateData_setMixByName(data, "a", "b", 0.3f);
    // An unknown name is ignored, and the value of the known pair stays at 0.3.
    spAnimationStateData_setMixByName(data, "a", "missing", 0.9f);  // nothing
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(data, a, b), 0.3f);
    spAnimationStateData_setMix(data, a, b, 0.4f);
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(data, a, b), 0.4f);
    // Only a to b was set, so b to a still gives the default.
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(data, b, a), 0.1f);
    spAnimationStateData_dispose(data);
}

}  // namespace
