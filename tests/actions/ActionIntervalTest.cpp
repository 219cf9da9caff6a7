/*
 * Drives interval actions with chosen frame times and checks the progress they receive. The first
 * step normally drops its frame time and gives 0; later steps add theirs, and the sum over the
 * duration is held to 0..1. Sequences split that progress between two parts, spawns pad the
 * shorter part with a delay, and longer lists nest such pairs. Probes write their calls to the
 * fixture's shared log, which is cleared after setup where just the following calls are to be
 * compared in order. The last tests route updates through a script host.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "actions/ActionsTestSupport.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "support/StandInScriptHost.h"

namespace mosaic {
namespace action_interval_test {

using testing::ActionsInstantProbe;
using testing::ActionsLog;
using testing::ActionsProbe;

class ActionIntervalCoreTest : public testing::ActionsWorld {};

// The description reads the tag at the time of the call: after setTag(12) the probe's text ends in
// 12, while a new DelayTime still shows -1, the value of INVALID_TAG.
TEST_F(ActionIntervalCoreTest, NewActionHasNoTagNoFlagsAndTheBaseDescription) {
    ActionsProbe* probe = ActionsProbe::create("p", 1, &log);
    EXPECT_EQ(probe->getTag(), Action::INVALID_TAG);
    EXPECT_EQ(probe->getFlags(), 0u);
    EXPECT_EQ(probe->getTarget(), nullptr);
    EXPECT_EQ(probe->getDescription(), "<Action | Tag = -1");
    probe->setTag(12);
    EXPECT_EQ(DelayTime::create(1)->description(), "<Action | Tag = -1");
    EXPECT_EQ(probe->description(), "<Action | Tag = 12");
}

TEST_F(ActionIntervalCoreTest, StopClearsTheTargetButKeepsTheOriginalTarget) {
    Node* node = makeNode();
    ActionsProbe* probe = ActionsProbe::create("p", 1, &log);
    probe->startWithTarget(node);
    probe->stop();
    EXPECT_EQ(probe->getTarget(), nullptr);
    EXPECT_EQ(probe->getOriginalTarget(), node);
}

// The tiny stored duration is above 0, so the action is not over after its first step at progress
// 0. The second step's 0.1 s is far beyond it and is clamped to 1. The third tick logs nothing
// because the action has left the manager.
TEST_F(ActionIntervalCoreTest, ZeroDurationIsStoredAsEpsilonAndUpdatedWithZeroThenOne) {
    Node* node = makeNode();
    ActionsProbe* probe = ActionsProbe::create("p", 0, &log);
    EXPECT_EQ(probe->getDuration(), FLT_EPSILON);
    manager->addAction(probe, node, false);
    log.clear();
    ticks(3, 0.1f);
    EXPECT_EQ(log, (ActionsLog{"p.step", "p.update 0", "p.step", "p.update 1", "p.stop"}));
}

// Elapsed time 0 is already past a duration of -1, so the first step both updates with 0 and ends
// the action; the second tick finds nothing to run.
TEST_F(ActionIntervalCoreTest, NegativeDurationIsKeptAndTheActionEndsAfterOneUpdate) {
    Node* node = makeNode();
    ActionsProbe* probe = ActionsProbe::create("p", -1, &log);
    EXPECT_EQ(probe->getDuration(), -1.0f);
    manager->addAction(probe, node, false);
    log.clear();
    ticks(2, 0.1f);
    EXPECT_EQ(log, (ActionsLog{"p.step", "p.update 0", "p.stop"}));
}

// Whatever the frame times, progress stays in 0..1 and is never NaN; the
// first step gives 0 (a duration that is not a number gives 1 at once).
struct ActionIntervalFrames {
    const char* name;
    float duration;
    std::vector<float> frames;
    float first = 0.0f;
};

class ActionIntervalProgressTest : public testing::ActionsWorld,
                                   public ::testing::WithParamInterface<ActionIntervalFrames> {};

TEST_P(ActionIntervalProgressTest, ProgressIsClampedAndStartsAtZero) {
    const ActionIntervalFrames& c = GetParam();
    ActionsProbe* probe = ActionsProbe::create("p", c.duration, &log);
    // Steps the probe directly, without the manager, so that a finished action is not removed and
    // still receives the remaining frames. It needs its target before the first step.
    probe->startWithTarget(makeNode());
    std::vector<float> seen;
    for (float dt : c.frames) {
        probe->step(dt);
        seen.push_back(probe->lastUpdate);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), c.first);
    for (float t : seen) {
        EXPECT_FALSE(std::isnan(t));
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
    }
}

const float kActionsNaN = std::numeric_limits<float>::quiet_NaN();
const float kActionsInf = std::numeric_limits<float>::infinity();

// The unusual frame times come second where the first step would drop them. With a duration of 1,
// a frame of -5 takes the elapsed time below 0 and must be held at 0, and an infinite one must be
// held at 1. HugeFirstFrame is the opposite case: its 1000 s arrive first and must not count.
INSTANTIATE_TEST_SUITE_P(
    Frames, ActionIntervalProgressTest,
    mosaic_params::Values(ActionIntervalFrames{"HugeFirstFrame", 1, {1000, 0.1f}},
                      ActionIntervalFrames{"NegativeFrames", 1, {0.1f, -5, -5}},
                      ActionIntervalFrames{"NotANumberFrame", 1, {0.1f, kActionsNaN}},
                      ActionIntervalFrames{"InfiniteFrame", 1, {0.1f, kActionsInf}},
                      ActionIntervalFrames{"NotANumberDuration", kActionsNaN, {0.1f, 0.1f}, 1.0f},
                      ActionIntervalFrames{"InfiniteDuration", kActionsInf, {0.1f, 0.1f}},
                      ActionIntervalFrames{"ZeroDuration", 0, {0.1f, 0.1f}}),
    [](const ::testing::TestParamInfo<ActionIntervalFrames>& info) { return std::string(info.param.name); });

// runToEnd returns the number of frames it used. 0.125 and 0.5 are exact in binary, so four frames
// add up to the duration without a rounding error that could cost one more.
TEST_F(ActionIntervalCoreTest, DelayTimeDoesNothingAndReversesToTheSameDuration) {
    Node* node = makeNode();
    node->setPosition(3, 4);
    DelayTime* delay = DelayTime::create(0.5f);
    EXPECT_EQ(delay->reverse()->getDuration(), 0.5f);
    EXPECT_EQ(delay->clone()->getDuration(), 0.5f);
    // The first frame's time is dropped, then four frames of 0.125 s.
    EXPECT_EQ(runToEnd(delay, node, 0.125f), 5);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

// Sequence

class ActionSequenceTest : public testing::ActionsWorld {};

// A list is folded into pairs: a, b, c becomes ((a, b), c), lasting 1 + 2 + 3 = 6. A lone action
// is paired with an ExtraAction that adds no time, so the second part is never null.
TEST_F(ActionSequenceTest, CreationPadsSingleActionsAndFoldsFromTheLeft) {
    ActionsProbe* a = ActionsProbe::create("a", 1, &log);
    ActionsProbe* b = ActionsProbe::create("b", 2, &log);
    ActionsProbe* c = ActionsProbe::create("c", 3, &log);

    EXPECT_EQ(Sequence::create(static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    // Null ends the list, so a null in front makes it empty even though an action follows.
    EXPECT_EQ(Sequence::create(nullptr, a, nullptr), nullptr);

    Sequence* single = Sequence::create(a, nullptr);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getActionOne(), a);
    EXPECT_NE(dynamic_cast<ExtraAction*>(single->getActionTwo()), nullptr);
    EXPECT_EQ(single->getDuration(), 1.0f);

    Sequence* three = Sequence::create(a, b, c, nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getDuration(), 6.0f);
    auto* inner = dynamic_cast<Sequence*>(three->getActionOne());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getActionOne(), a);
    EXPECT_EQ(inner->getActionTwo(), b);
    EXPECT_EQ(three->getActionTwo(), c);

    Sequence* fromVector = Sequence::create(Vector<FiniteTimeAction*>{a, b, c});
    ASSERT_NE(fromVector, nullptr);
    EXPECT_EQ(fromVector->getActionTwo(), c);
    EXPECT_NE(dynamic_cast<Sequence*>(fromVector->getActionOne()), nullptr);
}

TEST_F(ActionSequenceTest, VariableListFormReadsUpToTheNullEnd) {
    ActionsProbe* a = ActionsProbe::create("a", 1, &log);
    ActionsProbe* b = ActionsProbe::create("b", 2, &log);
    auto viaList = [](FiniteTimeAction* first, ...) {
        va_list args;
        va_start(args, first);
        Sequence* s = Sequence::createWithVariableList(first, args);
        va_end(args);
        return s;
    };
    // Variable arguments are not converted to the parameter type, so the casts pass the base
    // pointer type that the list is read as. This applies to the closing null too, since a plain 0
    // might be passed as an int of another size.
    Sequence* sequence = viaList(a, static_cast<FiniteTimeAction*>(b), static_cast<FiniteTimeAction*>(nullptr));
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getActionOne(), a);
    EXPECT_EQ(sequence->getActionTwo(), b);
    EXPECT_EQ(viaList(nullptr), nullptr);
}

TEST_F(ActionSequenceTest, EmptyListsAndNullPartsGiveNull) {
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Spawn::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Sequence::createWithTwoActions(DelayTime::create(1), nullptr), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(nullptr, DelayTime::create(1)), nullptr);
}

// MoveTo has no reverse, and its null must spread to the whole composite whichever place it has.
// Repeat passes on the null of the sequence inside it.
TEST_F(ActionSequenceTest, ReverseOfAnIrreversiblePartIsNull) {
    FiniteTimeAction* move = MoveTo::create(1, Vec2(10, 0));
    FiniteTimeAction* by = MoveBy::create(1, Vec2(10, 0));
    EXPECT_EQ(Sequence::create(by, move, nullptr)->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(move, by, nullptr)->reverse(), nullptr);
    EXPECT_EQ(Spawn::create(by, move, nullptr)->reverse(), nullptr);
    EXPECT_EQ(Repeat::create(Sequence::create(by, move, nullptr), 2)->reverse(), nullptr);
}

// The reversed probe logs as b~. It comes first and keeps its 3 s, so the split moves from 1/4 to
// 3/4.
TEST_F(ActionSequenceTest, ReverseSwapsAndReversesTheParts) {
    Sequence* sequence = Sequence::createWithTwoActions(ActionsProbe::create("a", 1, &log),
                                                        ActionsProbe::create("b", 3, &log));
    Sequence* reversed = sequence->reverse();
    ASSERT_NE(reversed, nullptr);
    Node* node = makeNode();
    manager->addAction(reversed, node, false);
    log.clear();
    tick(0);
    EXPECT_EQ(log, (ActionsLog{"b~.start", "b~.update 0"}));
    EXPECT_EQ(reversed->getActionOne()->getDuration(), 3.0f);
}

// The parts last 1 s and 3 s, so the split is at 0.25. Overall progress 0.5 has passed it: a gets
// its closing 1, and b gets (0.5 - 0.25) / 0.75 = 1/3. The opening tick of 0 uses up the dropped
// frame.
TEST_F(ActionSequenceTest, StepsThroughBothPartsWithLocalProgress) {
    Node* node = makeNode();
    Sequence* sequence = Sequence::createWithTwoActions(ActionsProbe::create("a", 1, &log),
                                                        ActionsProbe::create("b", 3, &log));
    manager->addAction(sequence, node, false);
    log.clear();
    tick(0);     // 0
    tick(0.5f);  // 0.125: a at 0.5
    tick(1.5f);  // 0.5: a ends, b at 1/3
    tick(2.0f);  // 1
    EXPECT_EQ(log, (ActionsLog{"a.start", "a.update 0", "a.update 0.5", "a.update 1", "a.stop", "b.start",
                               "b.update 0.333333", "b.update 1", "b.stop"}));
}

// An instant takes no time, so the split is at 0 and the first step already belongs to b. The
// skipped part must still be started, updated with 1 and stopped before b starts. The five later
// ticks add 1.25 s, enough to finish b.
TEST_F(ActionSequenceTest, FirstStepPastTheSplitRunsTheFirstPartOnce) {
    Node* node = makeNode();
    Sequence* sequence = Sequence::createWithTwoActions(ActionsInstantProbe::create("i", &log),
                                                        ActionsProbe::create("b", 1, &log));
    manager->addAction(sequence, node, false);
    log.clear();
    tick(0.5f);
    EXPECT_EQ(log, (ActionsLog{"i.start", "i.update 1", "i.stop", "b.start", "b.update 0"}));
    log.clear();
    ticks(5, 0.25f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "i.update 1"), 0) << "the instant part runs exactly once";
}

// Here the split is at 1, so the instant's turn comes just as the sequence ends. Closing a and
// running i must both fit into that last step.
TEST_F(ActionSequenceTest, InstantLastRunsAfterTheIntervalEnded) {
    Node* node = makeNode();
    Sequence* sequence = Sequence::createWithTwoActions(ActionsProbe::create("a", 1, &log),
                                                        ActionsInstantProbe::create("i", &log));
    manager->addAction(sequence, node, false);
    log.clear();
    tick(0);
    tick(1);
    EXPECT_EQ(log, (ActionsLog{"a.start", "a.update 0", "a.update 1", "a.stop", "i.start", "i.update 1", "i.stop"}));
}

TEST_F(ActionSequenceTest, TwoInstantsRunInTheFirstStepAndNothingInTheSecond) {
    Node* node = makeNode();
    Sequence* sequence = Sequence::createWithTwoActions(ActionsInstantProbe::create("i", &log),
                                                        ActionsInstantProbe::create("j", &log));
    // The sum of two zero durations becomes epsilon, as for a single action. Progress 0 in the
    // first step is therefore not the end, and the sequence stays in the manager until the second
    // tick.
    EXPECT_EQ(sequence->getDuration(), FLT_EPSILON);
    manager->addAction(sequence, node, false);
    log.clear();
    tick(0.1f);
    // The second instant gets its local progress (0); instants ignore it.
    EXPECT_EQ(log, (ActionsLog{"i.start", "i.update 1", "i.stop", "j.start", "j.update 0"}));
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (ActionsLog{"j.stop"})) << "done at the second step, which updates nothing";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

// The split is at 0.5. Going from 0.75 back to 0.25 sets b to 0 before stopping it, then starts a
// again at 0.25 / 0.5 = 0.5. Without the reset, b would leave its effect at half progress.
TEST_F(ActionSequenceTest, ProgressGoingBackwardsRestartsTheFirstPart) {
    Node* node = makeNode();
    Sequence* sequence = Sequence::createWithTwoActions(ActionsProbe::create("a", 1, &log),
                                                        ActionsProbe::create("b", 1, &log));
    sequence->startWithTarget(node);
    sequence->update(0.75f);
    log.clear();
    sequence->update(0.25f);
    EXPECT_EQ(log, (ActionsLog{"b.update 0", "b.stop", "a.start", "a.update 0.5"}));
}

// The frame time fits none of the three durations, so frames cross from one move to the next. Each
// move must still get its closing 1 for the ends to be exact: x is 1 + 10 - 4 = 7 and y is 2 + 20
// = 22.
TEST_F(ActionSequenceTest, MovesEndExactlyAtTheirSumWithRaggedFrames) {
    Node* node = makeNode();
    node->setPosition(1, 2);
    Sequence* sequence =
        Sequence::create(MoveBy::create(0.3f, Vec2(10, 0)), MoveBy::create(0.7f, Vec2(0, 20)),
                         MoveBy::create(0.13f, Vec2(-4, 0)), nullptr);
    runToEnd(sequence, node, 0.017f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 22.0f);
}

// The moves are relative, so running the copy and then the original on one node adds up to (20,
// 20). A shared part would show in the pointer check above the runs.
TEST_F(ActionSequenceTest, CloneRunsIndependentCopies) {
    Node* node = makeNode();
    Sequence* sequence = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10)), nullptr);
    Sequence* copy = sequence->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getActionOne(), sequence->getActionOne());
    runToEnd(copy, node, 0.1f);
    runToEnd(sequence, node, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(20, 20));
}

// Spawn

class ActionSpawnTest : public testing::ActionsWorld {};

// The 1 s action is wrapped in a sequence with a delay of 3 - 1 = 2 s, while the longer one stays
// as it is. Equal durations need no wrapper on either side.
TEST_F(ActionSpawnTest, ShorterActionIsPaddedWithADelay) {
    ActionsProbe* shortOne = ActionsProbe::create("s", 1, &log);
    ActionsProbe* longOne = ActionsProbe::create("l", 3, &log);
    Spawn* spawn = Spawn::createWithTwoActions(shortOne, longOne);
    EXPECT_EQ(spawn->getDuration(), 3.0f);
    auto* padded = dynamic_cast<Sequence*>(spawn->getActionOne());
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->getActionOne(), shortOne);
    auto* delay = dynamic_cast<DelayTime*>(padded->getActionTwo());
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->getDuration(), 2.0f);
    EXPECT_EQ(spawn->getActionTwo(), longOne);

    Spawn* equal = Spawn::createWithTwoActions(ActionsProbe::create("x", 2, &log), ActionsProbe::create("y", 2, &log));
    EXPECT_EQ(dynamic_cast<Sequence*>(equal->getActionOne()), nullptr);
    EXPECT_EQ(dynamic_cast<Sequence*>(equal->getActionTwo()), nullptr);
}

// Reversing the padded pair turns move, delay into delay, move. Halfway, at 1.5 s, the x move is
// still inside its 2 s delay, while the y move has done half of -30.
TEST_F(ActionSpawnTest, ReversedPaddedActionWaitsBeforeItRuns) {
    Node* node = makeNode();
    Spawn* spawn = Spawn::createWithTwoActions(MoveBy::create(1, Vec2(30, 0)), MoveBy::create(3, Vec2(0, 30)));
    Spawn* reversed = spawn->reverse();
    ASSERT_NE(reversed, nullptr);
    manager->addAction(reversed, node, false);
    tick(0);
    tick(1.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f) << "the delay comes first in the reversed pad";
    EXPECT_FLOAT_EQ(node->getPositionY(), -15.0f);
    tick(1.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), -30.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), -30.0f);
}

// The instant is shorter than its partner, so it is padded with a delay. The sequence made for
// this keeps it to one update although the spawn is updated on each frame.
TEST_F(ActionSpawnTest, RunsAllActionsTogetherToExactEnds) {
    Node* node = makeNode();
    Spawn* spawn = Spawn::create(MoveBy::create(0.4f, Vec2(10, 0)), MoveBy::create(1.1f, Vec2(0, 10)),
                                 ActionsInstantProbe::create("i", &log), nullptr);
    runToEnd(spawn, node, 0.03f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 10.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "i.update 1"), 1);
}

// The script hook: actions made under the JavaScript host offer every
// progress to it, and a consumed update skips the native one.
struct ActionsScriptEngine : testing::StandInScriptHost {
    int sendEvent(ScriptEvent* event) override {
        if (event->type != kScriptActionEvent) return 0;
        auto* data = static_cast<ActionObjectScriptData*>(event->data);
        // The event type and progress are copied out of the pointers, so the record holds their
        // values at the time of the call. The action is kept as a bare pointer, to be compared by
        // address.
        offered.push_back({static_cast<Ref*>(data->nativeObject), *data->eventType,
                           *static_cast<float*>(data->param)});
        return consume;
    }

    struct Offer {
        Ref* action;
        int eventType;
        float value;
    };
    std::vector<Offer> offered;
    // Returned for each action event: 0 lets the native update run, 1 replaces it.
    int consume = 0;
};

class ActionScriptHookTest : public testing::ActionsWorld {
protected:
    // The script engine manager is global, so the host has to be unset here or actions made in
    // later tests would pick it up.
    void TearDown() override {
        testing::ActionsWorld::TearDown();
        ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
    }
};

TEST_F(ActionScriptHookTest, WithoutAHostActionsAreNative) {
    ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
    EXPECT_EQ(DelayTime::create(1)->getScriptType(), 0);
}

TEST_F(ActionScriptHookTest, ConsumedUpdatesSkipTheNativeOnes) {
    // The host must be in place before the probes are created, because an action takes its script
    // type when it is made.
    auto* engine = new ActionsScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    ActionsProbe* probe = ActionsProbe::create("p", 1, &log);
    ActionsInstantProbe* instant = ActionsInstantProbe::create("i", &log);
    EXPECT_EQ(probe->getScriptType(), kScriptTypeJavascript);

    engine->consume = 1;
    Node* node = makeNode();
    manager->addAction(probe, node, false);
    manager->addAction(instant, node, false);
    log.clear();
    // One tick gives one offer for each action, in the order they were added. The interval offers
    // 0 despite the 0.5 s, since its first frame is dropped, and the instant offers 1.
    tick(0.5f);
    ASSERT_EQ(engine->offered.size(), 2u);
    EXPECT_EQ(engine->offered[0].action, probe);
    EXPECT_EQ(engine->offered[0].eventType, kActionUpdate);
    EXPECT_EQ(engine->offered[0].value, 0.0f);
    EXPECT_EQ(engine->offered[1].action, instant);
    EXPECT_EQ(engine->offered[1].value, 1.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.update 0"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "i.update 1"), 0);
}

TEST_F(ActionScriptHookTest, CompositesOfferEachInnerUpdateNamingTheInnerAction) {
    auto* engine = new ActionsScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    ActionsProbe* a = ActionsProbe::create("a", 1, &log);
    ActionsProbe* b = ActionsProbe::create("b", 1, &log);
    Sequence* sequence = Sequence::createWithTwoActions(a, b);
    engine->consume = 0;
    Node* node = makeNode();
    manager->addAction(sequence, node, false);
    // Tick 0 offers the sequence and then a. After 1.5 of 2 s the sequence is at 0.75, past the
    // split at 0.5, so one step offers the sequence, the closing update of a, and b at (0.75 -
    // 0.5) / 0.5 = 0.5. The inner offers depend on consume being 0, as a consumed update of the
    // sequence would not reach its parts.
    tick(0);
    tick(1.5f);
    std::vector<Ref*> named;
    for (const auto& offer : engine->offered) named.push_back(offer.action);
    EXPECT_EQ(named, (std::vector<Ref*>{sequence, a, sequence, a, b}));
    EXPECT_EQ(b->lastUpdate, 0.5f) << "not consumed: native updates run";
}

}  // namespace action_interval_test
}  // namespace mosaic
