// Playing timelines: tweens into keyframes, base values, chaining, the
// delegate and completion callback, callback keyframes in both modes, and
// unknown sequences.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuilderTestNodes.h"
#include "BuilderTestSupport.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace mosaic {
namespace ccbi_manager_test {

using builder::CCBAnimationManager;
using ccbi_test::Document;
using ccbi_test::NodeRecord;
using ccbi_test::TestOwner;
namespace value = ccbi_test::value;

// Pairs each finished sequence with the one running at the moment of the call, which shows whether
// a chained sequence had started by then. The manager must be set before anything completes, as it
// is used without a check.
struct RecordingDelegate : builder::CCBAnimationManagerDelegate {
    void animationSequenceCompleted(const char* name) override {
        const char* running = manager->getRunningSequenceName();
        // A null name cannot be turned into a string, so "(none)" takes its place.
        calls.emplace_back(name, running ? running : "(none)");
        // Runs after the entry is stored, so a hook that starts another sequence does not alter
        // the recorded name.
        if (onCompleted) onCompleted(name);
    }
    CCBAnimationManager* manager = nullptr;
    std::vector<std::pair<std::string, std::string>> calls;
    std::function<void(const std::string&)> onCompleted;
};

// Derives from Ref because the completion callback is a target plus a member function cast to the
// engine's selector type.
class CompletionTarget : public Ref {
public:
    void completed() { ++count; }
    int count = 0;
};

class ManagerTest : public ccbi_test::BuilderTest {
protected:
    // Reads the document; the root's first child is `mover` when there is one.
    CCBAnimationManager* load(const Document& doc, Ref* owner = nullptr) {
        reader = newReader();
        // Entering comes before any playing, since actions on a node that is not running would
        // stand still under advance().
        root = enter(read(reader, doc.bytes(), owner));
        // A failed read gives null here, which is why the tests assert the manager before they use
        // it.
        if (!root) return nullptr;
        // Stays null for documents with no child nodes, so only tests that add one may touch it.
        mover = root->getChildrenCount() ? root->getChildren().at(0) : nullptr;
        return reader->getAnimationManager();
    }
    builder::CCBReader* reader = nullptr;
    Node* root = nullptr;
    Node* mover = nullptr;
};

// Keyframes at 1 s and 2 s played with a tween of 0.5 s: the property moves
// linearly to the first keyframe over 0.5 s, waits until 1.5 s, then runs
// the segment over 1 s.
TEST_F(ManagerTest, TweenShiftsTheTimelineAndLeadsIntoTheFirstKeyframe) {
    Document doc;
    // The fields are duration, name, id and the id of the sequence to chain to, where -1 chains to
    // none; callback keyframes follow.
    doc.sequences = {{3.0f, "move", 0, -1, {}, {}}};
    NodeRecord node;
    node.properties = {{0, "position", value::position(0, 0, 0)}};
    node.sequences = {{0,
                       {{"position", 0,
                         {{1.0f, 1, 0.0f, value::pair(100, 0)}, {2.0f, 1, 0.0f, value::pair(200, 0)}}}}}};
    doc.root.children = {node};
    CCBAnimationManager* manager = load(doc);
    ASSERT_NE(manager, nullptr);

    manager->runAnimationsForSequenceIdTweenDuration(0, 0.5f);
    struct Sample {
        float at;
        float x;
    };
    // Halfway through the tween x is 50. 0.6 s and 1.4 s lie in the wait at 100. At 2.0 s the
    // segment from 1.5 s to 2.5 s is half done, giving 150, and 2.6 s is past it, at 200.
    float now = 0.0f;
    for (Sample sample : {Sample{0.25f, 50}, Sample{0.6f, 100}, Sample{1.4f, 100}, Sample{2.0f, 150},
                          Sample{2.6f, 200}}) {
        // advance() takes a length, not a point in time, so the samples must be in ascending
        // order; a negative length would run no frames.
        advance(sample.at - now);
        now = sample.at;
        // During the tween x covers 100 in 0.5 s, which is 2 per frame of 0.01 s, so a tolerance
        // of 3 absorbs being one frame off.
        EXPECT_NEAR(mover->getPositionX(), sample.x, 3.0f) << "at " << sample.at << " s";
    }
    ASSERT_NE(manager->getRunningSequenceName(), nullptr);
    // The completion comes at duration + tween.
    advance(3.45f - now);
    // 3.0 s plus the 0.5 s tween ends at 3.5 s: the sequence still runs at 3.45 s and is over at
    // 3.55 s.
    ASSERT_NE(manager->getRunningSequenceName(), nullptr);
    advance(0.1f);
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "move");
}

TEST_F(ManagerTest, ASingleKeyframeSetsTheValueAndRunsNoTimeline) {
    Document doc;
    doc.sequences = {{1.0f, "s", 0, -1, {}, {}}};
    NodeRecord node;
    node.sequences = {{0, {{"rotation", 5, {{0.4f, 1, 0.0f, value::number(90)}}}}}};
    doc.root.children = {node};
    CCBAnimationManager* manager = load(doc);
    ASSERT_NE(manager, nullptr);
    manager->runAnimationsForSequenceNamed("s");
    // No time has been advanced, so the value was set by the call itself although the keyframe
    // lies at 0.4 s.
    EXPECT_FLOAT_EQ(mover->getRotation(), 90);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
}

TEST_F(ManagerTest, ASequenceThatDoesNotAnimateANodeRestoresItsBaseValues) {
    Document doc;
    doc.sequences = {{1.0f, "spin", 0, -1, {}, {}}, {1.0f, "grow", 1, -1, {}, {}}};
    NodeRecord node;
    // These property values double as the base values that a sequence without a track for them
    // goes back to.
    node.properties = {{5, "rotation", value::number(10)}, {4, "scale", value::scale(1, 1, 0)}};
    node.sequences = {{0, {{"rotation", 5, {{0.0f, 1, 0.0f, value::number(90)}}}}},
                      {1, {{"scale", 4, {{0.0f, 1, 0.0f, value::pair(2, 3)}}}}}};
    doc.root.children = {node};
    CCBAnimationManager* manager = load(doc);
    ASSERT_NE(manager, nullptr);
    manager->runAnimationsForSequenceNamed("spin");
    EXPECT_FLOAT_EQ(mover->getRotation(), 90);
    EXPECT_FLOAT_EQ(mover->getScaleX(), 1);
    // Only scale has a track in this sequence, so rotation must fall from 90 back to 10 while
    // scale becomes 2 by 3.
    manager->runAnimationsForSequenceNamed("grow");
    EXPECT_FLOAT_EQ(mover->getRotation(), 10);
    EXPECT_FLOAT_EQ(mover->getScaleX(), 2);
    EXPECT_FLOAT_EQ(mover->getScaleY(), 3);
    // The way back checks the opposite direction: scale has no track here and returns to 1 by 1.
    manager->runAnimationsForSequenceNamed("spin");
    EXPECT_FLOAT_EQ(mover->getScaleX(), 1);
    EXPECT_FLOAT_EQ(mover->getScaleY(), 1);
}

TEST_F(ManagerTest, ASequenceChainedToItselfPlaysAgainAtEveryCompletion) {
    Document doc;
    // The chain id equals the sequence's own id, 0, which makes the loop.
    doc.sequences = {{0.5f, "loop", 0, 0, {}, {}}};
    CCBAnimationManager* manager = load(doc);
    ASSERT_NE(manager, nullptr);
    RecordingDelegate delegate;
    delegate.manager = manager;
    manager->setDelegate(&delegate);
    auto* target = new CompletionTarget();
    manager->setCompletedAnimationCallback(target, static_cast<builder::SEL_CallFunc>(&CompletionTarget::completed));
    // Gives up the creating reference, so the test relies on the manager holding its own until the
    // count is read below.
    target->release();
    manager->runAnimationsForSequenceNamed("loop");
    // Completions fall at 0.5, 1.0 and 1.5 s; the fourth would come at 2.0 s.
    advance(1.6f);
    ASSERT_EQ(delegate.calls.size(), 3u);
    // The second name is already "loop" again because the restart happens before the delegate is
    // told.
    for (const auto& call : delegate.calls) EXPECT_EQ(call, std::make_pair(std::string("loop"), std::string("loop")));
    EXPECT_EQ(target->count, 3);
    ASSERT_NE(manager->getRunningSequenceName(), nullptr);
    // The delegate is a local variable and the manager may outlive it, so the pointer is taken
    // back before the test returns.
    manager->setDelegate(nullptr);
}

TEST_F(ManagerTest, TheDelegateHearsOfTheEndAfterTheChainedSequenceStarted) {
    Document doc;
    doc.sequences = {{0.3f, "first", 0, 1, {}, {}}, {1.0f, "second", 1, -1, {}, {}}, {1.0f, "third", 2, -1, {}, {}}};
    CCBAnimationManager* manager = load(doc);
    ASSERT_NE(manager, nullptr);
    RecordingDelegate delegate;
    delegate.manager = manager;
    manager->setDelegate(&delegate);
    manager->runAnimationsForSequenceNamed("first");
    // Passes the end of "first" at 0.3 s but stays well inside the 1.0 s of "second", so exactly
    // one completion is recorded.
    advance(0.4f);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0], std::make_pair(std::string("first"), std::string("second")));

    // Playing from the delegate replaces the chained sequence.
    delegate.calls.clear();
    // Starts a sequence from inside the completion call, when the chained "second" is already
    // running. The name check keeps the end of "third" from starting it again.
    delegate.onCompleted = [manager](const std::string& name) {
        if (name == "first") manager->runAnimationsForSequenceNamed("third");
    };
    // Also cuts off the "second" left running by the first half of the test, which therefore
    // reports no completion either.
    manager->runAnimationsForSequenceNamed("first");
    advance(0.4f);
    ASSERT_NE(manager->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(manager->getRunningSequenceName(), "third");
    // The replaced "second" never completes.
    advance(1.2f);
    // "third" starts at about 0.3 s and ends at about 1.3 s, within the 1.6 s played since the
    // restart, so the calls are "first" and "third".
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[1].first, "third");
    manager->setDelegate(nullptr);
}

TEST_F(ManagerTest, ScriptControlledCallbackKeyframesFireTheStoredCallFunction) {
    Document doc;
    // In this mode keyframes look up functions stored on the manager instead of asking an owner
    // for a member.
    doc.jsControlled = true;
    doc.sequences = {{1.0f, "s", 0, -1, {{0.5f, "onHit", 2}, {0.7f, "onDone", 1}}, {}}};
    CCBAnimationManager* manager = load(doc);
    ASSERT_NE(manager, nullptr);
    int hits = 0;
    // The key is the keyframe's target type, a colon and its name. "onDone" gets no function, so
    // its keyframe at 0.7 s has to pass without effect.
    manager->setCallFunc(CallFunc::create([&hits] { ++hits; }), "2:onHit");
    manager->runAnimationsForSequenceNamed("s");
    advance(0.45f);
    EXPECT_EQ(hits, 0);
    advance(0.1f);
    EXPECT_EQ(hits, 1);
    // Runs to 1.05 s, past the other keyframe and the end of the sequence, to show that the
    // function is not called a second time.
    advance(0.5f);
    EXPECT_EQ(hits, 1);
}

// Callback keyframes in time order, each once, before the completion and
// before the chained sequence starts, also the one at the very end.
struct EndKeyCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // allowed there.
    const char* name;
    // Playing begins with id 0, so the sequence to start with must carry that id.
    std::vector<ccbi_test::SequenceRecord> sequences;
    float tween;
    // One frame's length: a long one passes several keyframes at once.
    float step;
    // Keyframes are written as name@running sequence and completions as completed:name, in one
    // list so that their relative order is compared too.
    std::vector<std::string> expected;
};

class EndKeyTable : public ManagerTest, public ::testing::WithParamInterface<EndKeyCase> {};

// Keys and completions write into the same list, so one comparison covers missing, repeated and
// misplaced events.
TEST_P(EndKeyTable, EveryKeyframeUpToTheEndFiresOnceInOrder) {
    const EndKeyCase& c = GetParam();
    Document doc;
    doc.jsControlled = true;
    doc.sequences = c.sequences;
    CCBAnimationManager* manager = load(doc);
    ASSERT_NE(manager, nullptr);
    std::vector<std::string> events;
    // Each callback notes the sequence running when it fires.
    for (const auto& sequence : c.sequences)
        for (const auto& key : sequence.callbacks) {
            const std::string name = key.name;
            // The name is captured by value because the function runs long after this loop
            // iteration; the list is captured by reference and outlives the playing.
            manager->setCallFunc(CallFunc::create([&events, manager, name] {
                                     const char* running = manager->getRunningSequenceName();
                                     events.push_back(name + "@" + (running ? running : "(none)"));
                                 }),
                                 std::to_string(key.targetType) + ":" + name);
        }
    RecordingDelegate delegate;
    delegate.manager = manager;
    delegate.onCompleted = [&events](const std::string& name) { events.push_back("completed:" + name); };
    manager->setDelegate(&delegate);
    manager->runAnimationsForSequenceIdTweenDuration(0, c.tween);
    // Long enough for the longest chain, 1.0 s plus 2.0 s. Frames of 0.3 s round to 13, or 3.9 s,
    // which still covers it.
    advance(4.0f, c.step);
    EXPECT_EQ(events, c.expected);
    manager->setDelegate(nullptr);
}

// With 0.3 s frames the fourth runs from 0.9 s to 1.2 s, so the keys at 0.95 s and 1.0 s and the
// completion fall into a single update. In the tween case the completion moves to 1.5 s, behind
// the key at 1.2 s. In the last case it stays at 1.0 s, so the key at 1.2 s never fires. The
// function at the end supplies each test's name.
INSTANTIATE_TEST_SUITE_P(
    ManagerTest, EndKeyTable,
    mosaic_params::Values(
        // The key at the end of a 1.0 s sequence chained to another.
        EndKeyCase{"EndKeyOfAChainedSequence",
                   {{1.0f, "first", 0, 1, {{0.5f, "mid", 1}, {1.0f, "end", 1}}, {}},
                    {2.0f, "second", 1, -1, {{0.0f, "start", 1}}, {}}},
                   0.0f,
                   0.01f,
                   {"mid@first", "end@first", "completed:first", "start@second", "completed:second"}},
        EndKeyCase{"EndKeyWithoutChain", {{1.0f, "only", 0, -1, {{1.0f, "end", 1}}, {}}}, 0.0f, 0.01f,
                   {"end@only", "completed:only"}},
        // Frames longer than the gaps between keys still keep their order.
        EndKeyCase{"LongFramesKeepTheOrder",
                   {{1.0f, "first", 0, 1, {{0.9f, "late", 1}, {0.95f, "later", 1}, {1.0f, "end", 1}}, {}},
                    {2.0f, "second", 1, -1, {}, {}}},
                   0.0f,
                   0.3f,
                   {"late@first", "later@first", "end@first", "completed:first", "completed:second"}},
        // The tween delays the completion, not the keys: one past the
        // sequence's duration may still come before it.
        EndKeyCase{"TweenDelaysOnlyTheCompletion",
                   {{1.0f, "only", 0, -1, {{1.0f, "end", 1}, {1.2f, "past", 1}}, {}}},
                   0.5f,
                   0.01f,
                   {"end@only", "past@only", "completed:only"}},
        // Past the end of a chained sequence: the chained one replaced it.
        EndKeyCase{"KeyPastTheEndOfAChainedSequence",
                   {{1.0f, "first", 0, 1, {{1.0f, "end", 1}, {1.2f, "past", 1}}, {}},
                    {2.0f, "second", 1, -1, {}, {}}},
                   0.0f,
                   0.01f,
                   {"end@first", "completed:first", "completed:second"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, NativeCallbackKeyframesCallTheResolvedMemberOnTheOwner) {
    Document doc;
    // The owner resolves "onHit" but returns null for "unknown", so the second keyframe must be
    // passed over quietly.
    doc.sequences = {{1.0f, "s", 0, -1, {{0.5f, "onHit", 2}, {0.6f, "unknown", 2}}, {}}};
    TestOwner* owner = TestOwner::create();
    CCBAnimationManager* manager = load(doc, owner);
    ASSERT_NE(manager, nullptr);
    manager->runAnimationsForSequenceNamed("s");
    advance(0.45f);
    EXPECT_TRUE(owner->hits.empty());
    // Reaches 0.75 s, behind both keyframes. The single entry shows that the member ran once and
    // was handed the root node.
    advance(0.3f);
    EXPECT_EQ(owner->hits, std::vector<Node*>{root});
}

TEST_F(ManagerTest, AnUnknownSequenceChangesNothing) {
    Document doc;
    doc.sequences = {{1.0f, "s", 0, -1, {}, {}}};
    NodeRecord node;
    node.sequences = {{0, {{"rotation", 5, {{0.0f, 1, 0.0f, value::number(90)}}}}}};
    doc.root.children = {node};
    CCBAnimationManager* manager = load(doc);
    ASSERT_NE(manager, nullptr);
    // These long delays act as markers: if a failed lookup stopped the running actions before
    // giving up, the counts below would drop to 0.
    root->runAction(DelayTime::create(10));
    mover->runAction(DelayTime::create(10));
    ::testing::internal::CaptureStdout();
    manager->runAnimationsForSequenceNamed("missing");
    // A null name must be survived like an unknown one; only the other two lookups have their log
    // text checked.
    manager->runAnimationsForSequenceNamedTweenDuration(nullptr, 1);
    manager->runAnimationsForSequenceIdTweenDuration(42, 0.5f);
    const std::string logged = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("no sequence named missing"), std::string::npos) << logged;
    EXPECT_NE(logged.find("no sequence with id 42"), std::string::npos) << logged;
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
    // The sequence that does exist would have set 90, so 0 shows that none was played in place of
    // the missing one.
    EXPECT_FLOAT_EQ(mover->getRotation(), 0);
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
}

TEST_F(ManagerTest, AManagerWithoutRootNodePlaysNothing) {
    auto* manager = new CCBAnimationManager();
    auto* sequence = new builder::CCBSequence();
    sequence->setName("s");
    manager->getSequences().pushBack(sequence);
    // The list holds its own reference from here on, so the creating one is dropped.
    sequence->release();
    ::testing::internal::CaptureStdout();
    manager->runAnimationsForSequenceNamed("s");
    const std::string logged = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("no root node"), std::string::npos) << logged;
    // The sequence is found by name, yet it must not be marked as running when there is no root to
    // play it on.
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    manager->release();
}

// A manager that goes while its root still runs the completion action must
// not be called back.
TEST_F(ManagerTest, ACompletionAfterTheManagerIsGoneDoesNothing) {
    // The node has to be on stage, otherwise the completion action would never come due and the
    // test would prove nothing.
    Node* node = enter(Node::create());
    auto* manager = new CCBAnimationManager();
    auto* sequence = new builder::CCBSequence();
    sequence->setName("s");
    sequence->setDuration(0.2f);
    sequence->setChainedSequenceId(-1);
    manager->getSequences().pushBack(sequence);
    sequence->release();
    manager->setRootNode(node);
    manager->runAnimationsForSequenceNamed("s");
    // Drops the creating reference halfway, while the 0.2 s completion action is still pending on
    // the node.
    manager->release();
    advance(0.4f);
    // The action still runs out at 0.2 s and leaves the node, even with nobody to report to.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ManagerTest, MovingAnimationsHandsTheEntriesToTheOtherNode) {
    auto* manager = new CCBAnimationManager();
    Node* from = Node::create();
    Node* to = Node::create();
    manager->setBaseValue(Value(5.0f), from, "rotation");
    // The object store takes a Ref, so a bare one is enough to follow by its address.
    auto* frame = new Ref();
    manager->setObject(frame, from, "displayFrame");
    frame->release();
    manager->moveAnimationsFromNode(from, to);
    EXPECT_FLOAT_EQ(manager->getBaseValue(to, "rotation").asFloat(), 5.0f);
    // Both kinds of entry must leave the source node, so this is a move and not a copy.
    EXPECT_TRUE(manager->getBaseValue(from, "rotation").isNull());
    EXPECT_EQ(manager->getObject(to, "displayFrame"), frame);
    EXPECT_EQ(manager->getObject(from, "displayFrame"), nullptr);
    // With no node given, the container size falls back to the root's.
    EXPECT_EQ(manager->getContainerSize(nullptr), manager->getRootContainerSize());
    manager->release();
}

}  // namespace ccbi_manager_test
}  // namespace mosaic
