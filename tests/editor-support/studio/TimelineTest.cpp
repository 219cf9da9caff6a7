// Key frames, timelines and the action timeline that plays them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/editor-support/studio/ActionTimeline.h"
#include "engine/editor-support/studio/ComExtensionData.h"
#include "engine/editor-support/studio/Frame.h"
#include "engine/editor-support/studio/Timeline.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace timeline_test {

using namespace studio::timeline;

// Records what the timeline asks of it.
class RecordingFrame : public Frame {
public:
    // Sets the index and the flag that asks for an enter call when a step jumps over the frame.
    // The log is borrowed, not owned, and has to outlive the frame.
    static RecordingFrame* create(unsigned int index, std::vector<std::string>* log, bool enterWhenPassed = false) {
        auto* frame = new RecordingFrame();
        frame->autorelease();
        frame->setFrameIndex(index);
        frame->_log = log;
        frame->_enterWhenPassed = enterWhenPassed;
        return frame;
    }
    // Writes "enter 5>10@17" for frame 5 entered with 10 as the next key and 17 as the current
    // frame. The callback runs after the line is logged, so whatever it does to the timeline comes
    // later in the log.
    void enterKeyFrame(Frame* next, int current) override {
        _log->push_back("enter " + std::to_string(getFrameIndex()) + ">" + std::to_string(next->getFrameIndex()) +
                        "@" + std::to_string(current));
        if (onEnter) onEnter();
    }
    // Keeps two decimals, enough for the fractions in the table and free of float noise.
    void apply(float percent) override {
        char text[32];
        std::snprintf(text, sizeof text, "apply %.2f", percent);
        _log->push_back(text);
    }
    // Shares the same log and keeps index and flag, but the onEnter callback is not carried over.
    Frame* clone() override { return create(getFrameIndex(), _log, _enterWhenPassed); }

    std::function<void()> onEnter;

private:
    std::vector<std::string>* _log = nullptr;
};

std::string joined(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& e : entries) out += (out.empty() ? "" : ", ") + e;
    return out;
}

class TimelineTest : public ::testing::Test {
protected:
    // Clears the pool while the log still exists, since the frames hold a pointer to it.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Adds frames in exactly the order given, so a test can build an unsorted timeline. Indexes
    // also listed in passed get the enter-when-passed flag; one that is not in indexes has no
    // effect.
    Timeline* make(const std::vector<unsigned int>& indexes, const std::vector<unsigned int>& passed = {}) {
        Timeline* timeline = Timeline::create();
        for (unsigned int index : indexes) {
            bool enter = std::find(passed.begin(), passed.end(), index) != passed.end();
            timeline->addFrame(RecordingFrame::create(index, &log, enter));
        }
        return timeline;
    }
    std::vector<std::string> log;
};

// ------------------------------------------------------------ seek and step

struct MoveCase {
    // Becomes part of the test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<unsigned int> frames;
    std::vector<unsigned int> passed;  // frames entered when passed
    std::vector<std::pair<char, int>> moves;  // 'g' gotoFrame, 's' stepToFrame
    const char* expected;
};

class TimelineMoves : public TimelineTest, public ::testing::WithParamInterface<MoveCase> {};

// Replays the moves on one timeline, so the interval left by one move is the starting state of the
// next. The whole log is compared as one string, which also catches additional calls and a wrong
// order.
TEST_P(TimelineMoves, EntersAndAppliesAsExpected) {
    const MoveCase& c = GetParam();
    Timeline* timeline = make(c.frames, c.passed);
    for (const auto& move : c.moves) {
        if (move.first == 'g') timeline->gotoFrame(move.second);
        else timeline->stepToFrame(move.second);
    }
    EXPECT_EQ(joined(log), c.expected);
}

// The percent is the distance into the interval: frame 15 between 10 and 20 gives 0.50. Past the
// end the last frame is its own next and gives 0; before the first, frame 2 of 5 gives 0.40.
// Stepping from 2 to 17 enters flagged frame 5 at its own index, passes 10 silently as an event,
// then enters 10>20 and applies 0.70. Stepping back from 7 to 2 goes round the end: flagged frame
// 10 is entered with 0 as its next before 0>5 is entered.
INSTANTIATE_TEST_SUITE_P(
    Table, TimelineMoves,
    mosaic_params::Values(
        MoveCase{"SeekInside", {0, 10, 20}, {}, {{'g', 15}}, "enter 10>20@15, apply 0.50"},
        MoveCase{"SeekPastEnd", {0, 10, 20}, {}, {{'g', 25}}, "enter 20>20@25, apply 0.00"},
        MoveCase{"SeekBeforeFirst", {5, 10}, {}, {{'g', 2}}, "enter 5>5@2, apply 0.40"},
        MoveCase{"SeekSameIntervalEntersOnce", {0, 10, 20}, {}, {{'g', 12}, {'g', 14}},
                 "enter 10>20@12, apply 0.20, apply 0.40"},
        MoveCase{"SingleEnterWhenPassedFrameEveryTime", {0}, {0}, {{'g', 3}, {'g', 4}},
                 "enter 0>0@3, apply 0.00, enter 0>0@4, apply 0.00"},
        MoveCase{"StepEntersPassedEventFrame", {0, 5, 10, 20}, {5}, {{'g', 2}, {'s', 17}},
                 "enter 0>5@2, apply 0.40, enter 5>10@5, enter 10>20@17, apply 0.70"},
        MoveCase{"StepPastLastEntersItOnce", {0, 10, 20}, {}, {{'g', 12}, {'s', 30}, {'s', 31}, {'s', 40}},
                 "enter 10>20@12, apply 0.20, enter 20>20@20, apply 0.00, apply 0.00, apply 0.00"},
        MoveCase{"StepInsideIntervalOnlyApplies", {0, 10}, {}, {{'g', 1}, {'s', 4}},
                 "enter 0>10@1, apply 0.10, apply 0.40"},
        MoveCase{"StepBackwardsWrapsPastTheEnd", {0, 5, 10}, {10}, {{'g', 7}, {'s', 2}},
                 "enter 5>10@7, apply 0.40, enter 10>0@10, enter 0>5@2, apply 0.40"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// With no frames both moves must return without choosing a key, so the current key frame stays
// null.
TEST_F(TimelineTest, EmptyTimelineIgnoresMoves) {
    Timeline* timeline = Timeline::create();
    timeline->gotoFrame(3);
    timeline->stepToFrame(4);
    EXPECT_EQ(timeline->getCurrentKeyFrame(), nullptr);
}

TEST_F(TimelineTest, RemovingTheCurrentFrameStartsTheIntervalOver) {
    Timeline* timeline = make({0, 10});
    // Needed because the pool is cleared in the middle of the test, which would otherwise free the
    // timeline too.
    timeline->retain();
    Frame* first = timeline->getFrames().at(0);
    timeline->gotoFrame(5);
    ASSERT_EQ(timeline->getCurrentKeyFrame(), first);
    timeline->removeFrame(first);  // the list held the last reference
    // Drops the pool's hold on the frame, so any pointer the timeline still kept to it would now
    // dangle.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(timeline->getCurrentKeyFrame(), nullptr);
    log.clear();
    timeline->stepToFrame(7);  // inside the old interval: must not touch the freed frame
    // Frame 10 is the only one left, and 7 lies before it, so it is entered with itself as next
    // and the percent is 7 / 10.
    EXPECT_EQ(joined(log), "enter 10>10@7, apply 0.70");
    timeline->release();
}

TEST_F(TimelineTest, RemovedFrameLosesItsTimelineAndOthersStay) {
    Timeline* timeline = make({0, 10});
    RecordingFrame* stray = RecordingFrame::create(3, &log);
    // Links the frame to the timeline without adding it to the list, a state addFrame would not
    // produce.
    stray->setTimeline(timeline);
    timeline->removeFrame(stray);  // not listed: only unlinked
    EXPECT_EQ(stray->getTimeline(), nullptr);
    EXPECT_EQ(timeline->getFrames().size(), 2u);
}

// Frame 5 is entered as a passed event on the way from 2 to 17, and its callback removes frames 20
// and 10 while the step is still running. The step must therefore look at the list again after the
// callback. With 0 and 5 left, frame 5 is the last key and ends up current.
TEST_F(TimelineTest, EventListenerEditingTheFramesDuringAStepIsSafe) {
    Timeline* timeline = make({0, 5, 10, 20}, {5});
    auto* event = static_cast<RecordingFrame*>(timeline->getFrames().at(1));
    event->onEnter = [timeline, event]() {
        event->onEnter = nullptr;
        timeline->removeFrame(timeline->getFrames().back());
        timeline->removeFrame(timeline->getFrames().back());
    };
    timeline->gotoFrame(2);
    timeline->stepToFrame(17);
    ASSERT_EQ(timeline->getFrames().size(), 2u);
    EXPECT_EQ(timeline->getCurrentKeyFrame(), event);
}

// With unsorted indexes a search for the right interval might never end, so the main result is
// that each call returns. The loop steps to 0, 3, 6 and so on up to 39, and between steps seeks to
// 40 minus that value, which moves both forwards and backwards across the flagged frames.
TEST_F(TimelineTest, FramesOutOfOrderNeverHangAMove) {
    Timeline* timeline = make({10, 0, 30, 5, 20}, {0, 5});
    for (int frame = 0; frame <= 40; frame += 3) {
        timeline->stepToFrame(frame);
        ASSERT_NE(timeline->getCurrentKeyFrame(), nullptr) << frame;
        timeline->gotoFrame(40 - frame);
        ASSERT_NE(timeline->getCurrentKeyFrame(), nullptr) << frame;
    }
}

TEST_F(TimelineTest, CloneCopiesTagAndFramesButNotTheBinding) {
    Timeline* timeline = make({0, 10});
    timeline->setActionTag(9);
    Node* node = Node::create();
    // Bound before cloning, so a null node on the copy shows that the binding was left out rather
    // than missing from the start.
    timeline->setNode(node);
    EXPECT_EQ(timeline->getNode(), node);
    Timeline* copy = timeline->clone();
    EXPECT_EQ(copy->getActionTag(), 9);
    ASSERT_EQ(copy->getFrames().size(), 2u);
    // A different pointer means the frames were cloned, not shared; the clone's frames must also
    // point back to the clone.
    EXPECT_NE(copy->getFrames().at(0), timeline->getFrames().at(0));
    EXPECT_EQ(copy->getFrames().at(1)->getFrameIndex(), 10u);
    EXPECT_EQ(copy->getFrames().at(1)->getTimeline(), copy);
    EXPECT_EQ(copy->getNode(), nullptr);
    EXPECT_EQ(copy->getActionTimeline(), nullptr);
}

// ------------------------------------------------------------ frames

struct TweenCase {
    const char* name;
    // Called inside the test body, so the frames are created while the test runs and TearDown can
    // release them.
    std::function<std::pair<Frame*, Frame*>()> make;
    float percent;
    std::function<std::string(Node*)> read;
    const char* expected;
};

class FrameTweens : public ::testing::TestWithParam<TweenCase> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Keeps three significant digits, so 45.00001 and 45 give the same text.
std::string fmt(float a) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", a);
    return text;
}
std::string fmt(float a, float b) { return fmt(a) + "," + fmt(b); }

// Order matters: the node is set first, entering takes the start values and the next frame, and
// apply then moves the node by the given share. Both calls go to the first frame; the second just
// supplies the target.
TEST_P(FrameTweens, EnterThenApplySetsTheNode) {
    const TweenCase& c = GetParam();
    Node* node = Node::create();
    auto frames = c.make();
    frames.first->setNode(node);
    frames.first->enterKeyFrame(frames.second, 0);
    frames.first->apply(c.percent);
    EXPECT_EQ(c.read(node), c.expected);
}

// Builds the two ends of a tween. The caller's function sets their values, while tween flag, type
// and curve go to the first frame alone, because that is the frame apply is called on.
template <typename T, typename Set>
std::pair<Frame*, Frame*> pairOf(Set set, bool tween = true, easing::TweenType type = easing::LINEAR,
                                 std::vector<float> params = {}) {
    T* a = T::create();
    T* b = T::create();
    set(a, b);
    a->setTween(tween);
    a->setTweenType(type);
    a->setEasingParams(params);
    return {a, b};
}

// Ends that a row does not set keep their defaults, so the rotation row runs from 0 to 90 and
// reads 45 at half.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameTweens,
    mosaic_params::Values(
        TweenCase{"RotationHalfway",
                  [] { return pairOf<RotationFrame>([](RotationFrame* a, RotationFrame* b) { b->setRotation(90); }); },
                  0.5f, [](Node* n) { return fmt(n->getRotation()); }, "45"},
        TweenCase{"RotationWithoutTweenStaysEntered",
                  [] {
                      // With tweening off, apply must not move the node: it stays at the 10 set on
                      // entry instead of reaching 50.
                      return pairOf<RotationFrame>([](RotationFrame* a, RotationFrame* b) { a->setRotation(10); b->setRotation(90); },
                                                   false);
                  },
                  0.5f, [](Node* n) { return fmt(n->getRotation()); }, "10"},
        TweenCase{"TweenType10000IsLinear",
                  [] {
                      // This type value selects no easing curve, so the result equals the plain
                      // linear one.
                      return pairOf<RotationFrame>([](RotationFrame*, RotationFrame* b) { b->setRotation(90); }, true,
                                                   static_cast<easing::TweenType>(10000));
                  },
                  0.5f, [](Node* n) { return fmt(n->getRotation()); }, "45"},
        TweenCase{"CustomCurveWithEightValues",
                  [] {
                      // The eight values are four curve points. Percent is used directly as the
                      // curve parameter, so at 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, and the
                      // y values 0, 1, 1, 1 give 0.875. That times 80 is 70.
                      return pairOf<RotationFrame>([](RotationFrame*, RotationFrame* b) { b->setRotation(80); }, true,
                                                   easing::CUSTOM, {0, 0, 0.3f, 1, 0.6f, 1, 1, 1});
                  },
                  0.5f, [](Node* n) { return fmt(n->getRotation()); }, "70"},
        TweenCase{"CustomCurveWithTooFewValuesIsLinear",
                  [] {
                      // Three values cannot form four points, so the curve is ignored and half of
                      // 90 comes out.
                      return pairOf<RotationFrame>([](RotationFrame*, RotationFrame* b) { b->setRotation(90); }, true,
                                                   easing::CUSTOM, {0, 1, 1});
                  },
                  0.5f, [](Node* n) { return fmt(n->getRotation()); }, "45"},
        TweenCase{"ColourChannelsTruncate",
                  [] {
                      // Half way, red and blue are both 127.5; the expected 127 shows that the
                      // fraction is cut off, not rounded.
                      return pairOf<ColorFrame>([](ColorFrame* a, ColorFrame* b) {
                          a->setColor(Color3B(255, 0, 0));
                          b->setColor(Color3B(0, 0, 255));
                      });
                  },
                  0.5f,
                  [](Node* n) {
                      Color3B c = n->getColor();
                      return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
                  },
                  "127,0,127"},
        // A file's curve may overshoot past int's range: every float that
        // large is a multiple of 256, so the channels wrap to 0 (under the
        // sanitizer build a cast to int there is a failure by itself).
        TweenCase{"ColourFromACurveBeyondIntWrapsToItsLowByte",
                  [] {
                      return pairOf<ColorFrame>(
                          [](ColorFrame* a, ColorFrame* b) {
                              // Blue is 0 at both ends, so its difference stays 0 however large
                              // the curve value is; red and green are the channels that overshoot.
                              a->setColor(Color3B(0, 0, 0));
                              b->setColor(Color3B(255, 255, 0));
                          },
                          true, easing::CUSTOM, {0, 0, 0.3f, 1e30f, 0.6f, 1e30f, 1, 1});
                  },
                  0.5f,
                  [](Node* n) {
                      Color3B c = n->getColor();
                      return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
                  },
                  "0,0,0"},
        TweenCase{"PositionQuarter",
                  [] { return pairOf<PositionFrame>([](PositionFrame*, PositionFrame* b) { b->setPosition(Vec2(10, 20)); }); },
                  0.25f, [](Node* n) { return fmt(n->getPositionX(), n->getPositionY()); }, "2.5,5"},
        TweenCase{"ScaleHalfway",
                  [] {
                      // Scale starts from 1, not 0: 1 + (3 - 1) * 0.5 is 2, and 1 + (2 - 1) * 0.5
                      // is 1.5.
                      return pairOf<ScaleFrame>([](ScaleFrame*, ScaleFrame* b) {
                          b->setScaleX(3);
                          b->setScaleY(2);
                      });
                  },
                  0.5f, [](Node* n) { return fmt(n->getScaleX(), n->getScaleY()); }, "2,1.5"},
        TweenCase{"SkewHalfway",
                  [] {
                      return pairOf<SkewFrame>([](SkewFrame*, SkewFrame* b) {
                          b->setSkewX(20);
                          b->setSkewY(-10);
                      });
                  },
                  0.5f, [](Node* n) { return fmt(n->getSkewX(), n->getSkewY()); }, "10,-5"},
        TweenCase{"RotationSkewHalfway",
                  [] {
                      // The values are set through the skew setters but arrive in the node's
                      // rotation skew, so the check reads that and not getSkewX.
                      return pairOf<RotationSkewFrame>([](RotationSkewFrame*, RotationSkewFrame* b) {
                          b->setSkewX(40);
                          b->setSkewY(20);
                      });
                  },
                  0.5f, [](Node* n) { return fmt(n->getRotationSkewX(), n->getRotationSkewY()); }, "20,10"},
        TweenCase{"AnchorHalfway",
                  [] {
                      // Both ends are given, so the result does not depend on a default anchor.
                      return pairOf<AnchorPointFrame>([](AnchorPointFrame* a, AnchorPointFrame* b) {
                          a->setAnchorPoint(Vec2(0, 0));
                          b->setAnchorPoint(Vec2(1, 0.5f));
                      });
                  },
                  0.5f, [](Node* n) { return fmt(n->getAnchorPoint().x, n->getAnchorPoint().y); }, "0.5,0.25"}),
    [](const ::testing::TestParamInfo<TweenCase>& info) { return info.param.name; });

// Both frames hold 200, so there is no difference to tween. The opacity is changed to 3 between
// enter and apply, and apply must still write 200 back.
TEST(FrameAlpha, AppliesOpacityOnEveryUpdate) {
    Node* node = Node::create();
    AlphaFrame* a = AlphaFrame::create();
    AlphaFrame* b = AlphaFrame::create();
    a->setAlpha(200);
    b->setAlpha(200);
    a->setNode(node);
    a->enterKeyFrame(b, 0);
    node->setOpacity(3);
    a->apply(0.5f);
    EXPECT_EQ(node->getOpacity(), 200);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(FrameKinds, InstantKindsSetTheirValue) {
    Node* node = Node::create();
    VisibleFrame* visible = VisibleFrame::create();
    visible->setVisible(false);
    visible->setNode(node);
    // These kinds take effect on entry, so no apply call follows. The frame is passed as its own
    // next because its value does not come from a second frame.
    visible->enterKeyFrame(visible, 0);
    EXPECT_FALSE(node->isVisible());
    ZOrderFrame* z = ZOrderFrame::create();
    z->setZOrder(7);
    z->setNode(node);
    z->enterKeyFrame(z, 0);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    // A texture frame on a plain node has no sprite to change.
    TextureFrame* texture = TextureFrame::create();
    texture->setTextureName("missing.png");
    texture->setNode(node);
    texture->enterKeyFrame(texture, 0);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(FrameKinds, CloneKeepsValuesAndCommonPropertiesOnly) {
    PositionFrame* frame = PositionFrame::create();
    frame->setPosition(Vec2(3, 4));
    frame->setFrameIndex(12);
    frame->setTween(false);
    frame->setTweenType(easing::QUAD_IN);
    frame->setEasingParams({1, 2});
    // Node and timeline are both set on the original, which gives the null checks on the copy
    // something to detect.
    frame->setNode(Node::create());
    Timeline* timeline = Timeline::create();
    timeline->addFrame(frame);
    auto* copy = static_cast<PositionFrame*>(frame->clone());
    EXPECT_EQ(copy->getPosition(), Vec2(3, 4));
    EXPECT_EQ(copy->getFrameIndex(), 12u);
    EXPECT_FALSE(copy->isTween());
    EXPECT_EQ(copy->getTweenType(), easing::QUAD_IN);
    EXPECT_EQ(copy->getEasingParams(), (std::vector<float>{1, 2}));
    EXPECT_EQ(copy->getNode(), nullptr);
    EXPECT_EQ(copy->getTimeline(), nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Once the frame is entered by name, the range setters are ignored: start stays at the 3 set
// earlier and end stays at 0. The special "all" name then plays the inner action over its whole
// duration, 0 to 30, not over that stored range.
TEST(FrameKinds, InnerActionFrameByNameIgnoresRangeSettersAndPlaysAll) {
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setStartFrameIndex(3);
    EXPECT_EQ(frame->getStartFrameIndex(), 3);
    frame->setEnterWithName(true);
    frame->setStartFrameIndex(8);
    frame->setEndFrameIndex(9);
    EXPECT_EQ(frame->getStartFrameIndex(), 3);
    EXPECT_EQ(frame->getEndFrameIndex(), 0);
    frame->setAnimationName(InnerActionFrame::AnimationAllName);
    frame->setInnerActionType(PLAY_ONCE);

    Node* node = Node::create();
    // Running the inner action gives it the node's tag, and that tag is how it can be found again
    // on the node. The tag must be set before runAction for the lookup by 4 to succeed.
    node->setTag(4);
    ActionTimeline* inner = ActionTimeline::create();
    inner->setDuration(30);
    node->runAction(inner);
    ASSERT_EQ(node->getActionByTag(4), inner);
    frame->setNode(node);
    frame->enterKeyFrame(frame, 0);
    EXPECT_EQ(inner->getStartFrame(), 0);
    EXPECT_EQ(inner->getEndFrame(), 30);
    EXPECT_TRUE(inner->isPlaying());

    // The action type is left at its default here, which shows one frame: the inner action jumps
    // to 6 and stops playing.
    InnerActionFrame* hold = InnerActionFrame::create();
    hold->setSingleFrameIndex(6);
    hold->setNode(node);
    hold->enterKeyFrame(hold, 0);
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_EQ(inner->getCurrentFrame(), 6);
    node->stopAllActions();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// ------------------------------------------------------------ action timeline

class ActionTimelineTest : public ::testing::Test {
protected:
    // Builds a small scene in which the child carries tag 5 in its extension data and a position
    // timeline has the same tag, the link used for binding. Root and action are retained, so they
    // stay valid until TearDown. Key frames 0 and 10 have x at 0 and 20, so x is twice the frame
    // number and can be read as a measure of progress.
    void SetUp() override {
        root = Node::create();
        root->retain();
        child = Node::create();
        root->addChild(child);
        auto* data = studio::ComExtensionData::create();
        data->setActionTag(5);
        child->addComponent(data);
        action = ActionTimeline::create();
        action->retain();
        action->setDuration(10);
        position = Timeline::create();
        position->setActionTag(5);
        for (int frame : {0, 10}) {
            PositionFrame* f = PositionFrame::create();
            f->setFrameIndex(frame);
            f->setPosition(Vec2(float(frame) * 2, 0));
            position->addFrame(f);
        }
        action->addTimeline(position);
    }
    // Stops the actions first, while target and action are both alive, then gives back the two
    // references from SetUp and lets the pool release the rest.
    void TearDown() override {
        root->stopAllActions();
        action->release();
        root->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Sends separate steps of one frame interval instead of one long step, so the frames in
    // between are visited at normal speed.
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) action->step(ActionTimeline::kFrameInterval);
    }

    Node* root = nullptr;
    Node* child = nullptr;
    ActionTimeline* action = nullptr;
    Timeline* position = nullptr;
};

// Timelines get their node when the action starts on a target, by matching their tag with the tags
// below the root. Tag 99 matches nothing and leaves the node null without failing. Removing a
// timeline also clears its link back to the action.
TEST_F(ActionTimelineTest, BindsTimelinesThroughTheExtensionDataTag) {
    Timeline* unbound = Timeline::create();
    unbound->setActionTag(99);
    action->addTimeline(unbound);
    action->addTimeline(position);  // twice: one entry
    EXPECT_EQ(action->getTimelines().size(), 2u);
    action->startWithTarget(root);
    EXPECT_EQ(position->getNode(), child);
    EXPECT_EQ(unbound->getNode(), nullptr);
    EXPECT_EQ(position->getActionTimeline(), action);
    action->removeTimeline(unbound);
    EXPECT_EQ(unbound->getActionTimeline(), nullptr);
    EXPECT_EQ(action->getTimelines().size(), 1u);
}

// Positions after each tick of one frame interval, playing 0..10 once.
TEST_F(ActionTimelineTest, PlaysToTheStatesOfAFrameTable) {
    int lastFrameCalls = 0;
    action->setLastFrameCallFunc([&] { ++lastFrameCalls; });
    root->runAction(action);
    action->gotoFrameAndPlay(0, 10, false);
    struct Row {
        int ticks;
        int frame;
        float x;
        int lastCalls;
        bool playing;
    };
    // Ticks add up from row to row: 0, 1, 5, 10, 11 and 14 in total. On tick 10 the last frame is
    // reached and its callback runs, but the action still counts as playing; it stops on tick 11.
    // The callback count stays at 1 from then on.
    const Row rows[] = {{0, 0, 0, 0, true},   {1, 1, 2, 0, true},   {4, 5, 10, 0, true},
                        {5, 10, 20, 1, true}, {1, 10, 20, 1, false}, {3, 10, 20, 1, false}};
    for (const Row& row : rows) {
        tick(row.ticks);
        EXPECT_EQ(action->getCurrentFrame(), row.frame);
        EXPECT_FLOAT_EQ(child->getPositionX(), row.x) << "frame " << row.frame;
        EXPECT_EQ(lastFrameCalls, row.lastCalls);
        EXPECT_EQ(action->isPlaying(), row.playing);
    }
}

// The elapsed frames grow by 0.5 per tick, to 0.5, 1, 1.5 and 2, and are cut to whole frames: 0,
// 1, 1, 2.
TEST_F(ActionTimelineTest, HalfSpeedAdvancesEveryOtherTick) {
    root->runAction(action);
    action->gotoFrameAndPlay(0, 10, false);
    action->setTimeSpeed(0.5f);
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        tick();
        frames.push_back(action->getCurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2}));
}

// The end frame is shown for a full tick before the loop goes back: tick 10 stands on frame 10 and
// tick 11 on frame 0.
TEST_F(ActionTimelineTest, LoopRestartsAtTheStartFrame) {
    std::vector<std::string> log;
    root->runAction(action);
    action->gotoFrameAndPlay(0, 10, true);
    tick(10);
    EXPECT_EQ(action->getCurrentFrame(), 10);
    EXPECT_FLOAT_EQ(child->getPositionX(), 20);
    tick();
    EXPECT_EQ(action->getCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(child->getPositionX(), 0);  // frame 0 entered again
    EXPECT_TRUE(action->isPlaying());
}

TEST_F(ActionTimelineTest, NothingAdvancesWithoutDurationOrTimelines) {
    root->runAction(action);
    action->gotoFrameAndPlay(0, 10, false);
    // Set after play has begun, so it is step itself that must notice the zero duration, not just
    // the call that starts playback.
    action->setDuration(0);
    tick(3);
    EXPECT_EQ(action->getCurrentFrame(), 0);
    ActionTimeline* empty = ActionTimeline::create();
    empty->setDuration(10);
    empty->gotoFrameAndPlay(0, 10, false);
    // The reverse case: a valid duration but no timelines, and even three intervals at once leave
    // it on frame 0.
    empty->step(ActionTimeline::kFrameInterval * 3);
    EXPECT_EQ(empty->getCurrentFrame(), 0);
}

// Both callbacks on frame 2 run, sorted by key and not by the order in which they were added. The
// one for frame 3 is removed while the action stands on frame 2, so the next tick lands on 3
// without calling it.
TEST_F(ActionTimelineTest, FrameEndCallbacksRunInKeyOrderOnTheFrameLanded) {
    std::vector<std::string> calls;
    action->addFrameEndCallFunc(2, "b", [&] { calls.push_back("b"); });
    action->addFrameEndCallFunc(2, "a", [&] { calls.push_back("a"); });
    action->addFrameEndCallFunc(3, "c", [&] { calls.push_back("c"); });
    action->addFrameEndCallFunc(4, "empty", nullptr);
    root->runAction(action);
    action->gotoFrameAndPlay(0, 10, false);
    tick(2);
    action->removeFrameEndCallFunc(3, "c");
    tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ActionTimelineTest, AnimationInfosPlayByNameAndAbsentNamesAreEmpty) {
    int ended = 0;
    AnimationInfo info("walk", 2, 4);
    // Called when playback reaches the end index of this info, frame 4, and expected exactly once.
    info.endCallback = [&] { ++ended; };
    action->addAnimationInfo(info);
    action->addAnimationInfo(AnimationInfo("walk", 0, 9));  // the first stays
    EXPECT_TRUE(action->IsAnimationInfoExists("walk"));
    // The value is 4 and not 9, so adding a second info under a used name does not overwrite the
    // first.
    EXPECT_EQ(action->getAnimationInfo("walk").endIndex, 4);
    const AnimationInfo absent = action->getAnimationInfo("run");
    EXPECT_EQ(absent.name, "");
    EXPECT_EQ(absent.startIndex, 0);
    EXPECT_EQ(absent.endIndex, 0);
    EXPECT_FALSE(static_cast<bool>(absent.endCallback));

    root->runAction(action);
    // Playing an unknown name must not start the blank 0 to 0 info returned by the lookup above.
    action->play("run", false);  // no such info: nothing
    EXPECT_FALSE(action->isPlaying());
    action->play("walk", false);
    EXPECT_EQ(action->getStartFrame(), 2);
    // A hair over one interval per tick: from frame 2 the float products
    // of exact intervals drift just under a whole frame.
    for (int i = 0; i < 2; ++i) action->step(ActionTimeline::kFrameInterval * 1.001f);
    EXPECT_EQ(action->getCurrentFrame(), 4);
    EXPECT_EQ(ended, 1);
    action->removeAnimationInfo("walk");
    EXPECT_FALSE(action->IsAnimationInfoExists("walk"));
}

// The bounds are those of the current play range, 2 to 6, not the duration of 10. Frame 8 is
// within the duration but outside the range, so the current frame stays at 2, while 5 is accepted.
TEST_F(ActionTimelineTest, SetCurrentFrameOutsideTheRangeIsIgnored) {
    action->gotoFrameAndPlay(2, 6, false);
    action->setCurrentFrame(8);
    EXPECT_EQ(action->getCurrentFrame(), 2);
    action->setCurrentFrame(5);
    EXPECT_EQ(action->getCurrentFrame(), 5);
}

TEST_F(ActionTimelineTest, EventFramesReachTheListenerOnlyInsideThePlayedRange) {
    Timeline* events = Timeline::create();
    // Uses the same tag as the position timeline, so two timelines are bound to one child.
    events->setActionTag(5);
    for (int index : {3, 8}) {
        EventFrame* e = EventFrame::create();
        e->setFrameIndex(index);
        e->setEvent("at" + std::to_string(index));
        events->addFrame(e);
    }
    action->addTimeline(events);
    std::vector<std::string> seen;
    action->setFrameEventCallFunc([&](Frame* f) { seen.push_back(static_cast<EventFrame*>(f)->getEvent()); });
    root->runAction(action);
    action->gotoFrameAndPlay(0, 6, false);
    // Two ticks more than the range needs: playback stops at frame 6, so the event at 8 is not
    // reported even with time to spare.
    tick(8);
    EXPECT_EQ(seen, (std::vector<std::string>{"at3"}));
}

TEST_F(ActionTimelineTest, CloneCopiesTimelinesAndInfosNotState) {
    action->addAnimationInfo(AnimationInfo("a", 1, 2));
    action->setTimeSpeed(2);
    // Puts the original into a playing, looping state, so the check that the copy is not playing
    // shows that this state is left behind.
    action->gotoFrameAndPlay(0, 10, true);
    ActionTimeline* copy = action->clone();
    EXPECT_EQ(copy->getDuration(), 10);
    EXPECT_FLOAT_EQ(copy->getTimeSpeed(), 2);
    ASSERT_EQ(copy->getTimelines().size(), 1u);
    // The copy has its own timeline, so changing its frames does not affect the original.
    EXPECT_NE(copy->getTimelines().at(0), position);
    EXPECT_TRUE(copy->IsAnimationInfoExists("a"));
    EXPECT_FALSE(copy->isPlaying());
    // Reversing is not supported and gives null. The copy also reports that it is not done,
    // although it is not playing.
    EXPECT_EQ(copy->reverse(), nullptr);
    EXPECT_FALSE(copy->isDone());
}

}  // namespace timeline_test
}  // namespace mosaic
