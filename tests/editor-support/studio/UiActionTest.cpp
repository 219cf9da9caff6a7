// The old-format UI animations: key frames and their eases, action nodes per
// widget, named animation objects and the per-file registry.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "ArmatureTestSupport.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/editor-support/studio/ActionFrame.h"
#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/ActionNode.h"
#include "engine/editor-support/studio/ActionObject.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui_action_test {

using studio::ActionFrame;

// Drains the current autorelease pool. An object whose last reference was held by the pool is gone
// afterwards, so node and action pointers must not be used past this call unless they were
// retained, as the fixture does with its root.
void clearPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

// ------------------------------------------------------------ frames

template <typename T>
bool isA(ActionInterval* action) {
    // The cast also accepts classes derived from T, and a null action gives false.
    return dynamic_cast<T*>(action) != nullptr;
}

// One row of the easing table. The check is a plain function pointer, so an instantiation such as
// isA<EaseSineIn> can be stored in a row and the expected class travels with the number.
struct EaseCase {
    int type;
    std::vector<float> params;
    bool (*check)(ActionInterval*);
};

class ActionFrameEasing : public ::testing::TestWithParam<EaseCase> {
protected:
    void TearDown() override { clearPool(); }
};

// The frame lives on the stack while the action it builds is left to the pool, so the action is
// inspected here and dropped in TearDown. The assertion on null comes first to separate "no
// action" from "wrong ease".
TEST_P(ActionFrameEasing, WrapsTheMoveInTheEaseOfItsType) {
    studio::ActionMoveFrame frame;
    frame.setEasingType(GetParam().type);
    frame.setEasingParameter(GetParam().params);
    ActionInterval* action = frame.getAction(1.0f);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(GetParam().check(action)) << "type " << GetParam().type;
}

// Types 0, 31 and -2 expect the bare move: a number outside the known range loses its easing but
// still yields a playable action. For -1 the result depends on the parameters: four values give
// the curve, while three or none fall back to the move.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionFrameEasing,
    mosaic_params::Values(EaseCase{0, {}, isA<MoveTo>}, EaseCase{1, {}, isA<EaseSineIn>},
                      EaseCase{6, {}, isA<EaseQuadraticActionInOut>}, EaseCase{9, {}, isA<EaseCubicActionInOut>},
                      EaseCase{12, {}, isA<EaseQuarticActionInOut>}, EaseCase{15, {}, isA<EaseQuinticActionInOut>},
                      EaseCase{18, {}, isA<EaseExponentialInOut>}, EaseCase{21, {}, isA<EaseCircleActionInOut>},
                      EaseCase{22, {}, isA<EaseElasticIn>}, EaseCase{24, {}, isA<EaseElasticInOut>},
                      EaseCase{27, {}, isA<EaseBackInOut>}, EaseCase{28, {}, isA<EaseBounceIn>},
                      EaseCase{30, {}, isA<EaseBounceInOut>}, EaseCase{31, {}, isA<MoveTo>},
                      EaseCase{-2, {}, isA<MoveTo>}, EaseCase{-1, {0.1f, 0.2f, 0.3f, 0.4f}, isA<EaseBezierAction>},
                      // Too few control values for the curve: played without easing.
                      EaseCase{-1, {0.1f, 0.2f, 0.3f}, isA<MoveTo>}, EaseCase{-1, {}, isA<MoveTo>}));

// Opacity is cut to one byte rather than clamped: 300 is 256 + 44, so the fade ends at 44 and not
// at 255.
TEST(ActionFrameKinds, FadeKeepsTheLowEightBitsOfItsOpacity) {
    Node* node = Node::create();
    for (auto row : {std::pair<int, int>{255, 255}, {300, 44}, {10, 10}}) {
        studio::ActionFadeFrame frame;
        frame.setOpacity(row.first);
        // The node is shared by the rows, so it is reset; otherwise the opacity reached by the
        // previous row would be the starting point of this one.
        node->setOpacity(0);
        ActionInterval* fade = frame.getAction(1.0f);
        fade->startWithTarget(node);
        // update takes progress from 0 to 1, not seconds, so 1.0 jumps straight to the end value
        // whatever the duration. It needs startWithTarget first, which gives the action its node
        // and start value.
        fade->update(1.0f);
        EXPECT_EQ(node->getOpacity(), row.second) << row.first;
    }
    clearPool();
}

// With a source frame the result is a relative turn, 90 - 30 = 60, whatever angle the node has.
// Without one it is an absolute turn to 90. Checking the action class as well as the angle keeps
// the two cases apart.
TEST(ActionFrameKinds, RotationTurnsByTheDifferenceToItsSourceFrame) {
    studio::ActionRotationFrame from;
    from.setRotation(30);
    studio::ActionRotationFrame to;
    to.setRotation(90);
    Node* node = Node::create();
    ActionInterval* relative = to.getAction(1.0f, &from);
    ASSERT_TRUE(isA<RotateBy>(relative));
    relative->startWithTarget(node);
    relative->update(1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 60);
    // The relative turn left the node at 60, so it goes back to 0 to give the second case the same
    // start.
    node->setRotation(0);
    ActionInterval* absolute = to.getAction(1.0f, nullptr);
    ASSERT_TRUE(isA<RotateTo>(absolute));
    absolute->startWithTarget(node);
    absolute->update(1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    clearPool();
}

TEST(ActionFrameKinds, TintAndScaleReachTheirValues) {
    Node* node = Node::create();
    studio::ActionTintFrame tint;
    tint.setColor(Color3B(10, 20, 30));
    ActionInterval* tintAction = tint.getAction(0.5f);
    tintAction->startWithTarget(node);
    tintAction->update(1.0f);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    studio::ActionScaleFrame scale;
    scale.setScaleX(2);
    scale.setScaleY(3);
    ActionInterval* scaleAction = scale.getAction(0.5f);
    scaleAction->startWithTarget(node);
    scaleAction->update(1.0f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    clearPool();
}

// ------------------------------------------------------------ action nodes

// A root layout of 40 x 20 anchored in its middle, holding widgets with the
// action tags 3 and 4; the nodes run on a live root so actions tick.
class UiActionTest : public ::testing::Test {
protected:
    // The root is retained because create() leaves it to the pool; the extra reference keeps it
    // valid until TearDown releases it. The widgets need no retain of their own, since the root
    // holds them as children.
    void SetUp() override {
        root = ui::Layout::create();
        root->retain();
        // Size and anchor together fix the offset that the position checks rely on: 40 * 0.5 = 20
        // in x and 20 * 0.5 = 10 in y.
        root->setContentSize(Size(40, 20));
        root->setAnchorPoint(Vec2(0.5f, 0.5f));
        for (int tag : {3, 4}) {
            ui::Widget* widget = ui::Widget::create();
            widget->setActionTag(tag);
            root->addChild(widget);
            widgets.push_back(widget);
        }
        root->onEnter();
    }
    // The manager goes first, while the widgets its animations work on still exist, and its
    // registry does not carry over into the next test. onExit and release then balance the onEnter
    // and retain of SetUp, and the pool is drained last.
    void TearDown() override {
        studio::ActionManagerEx::destroyInstance();
        root->onExit();
        root->release();
        clearPool();
    }

    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value; after a
    // parse error the test is marked failed but runs on. Parse copies the strings it needs, so the
    // document does not depend on the text passed in.
    rapidjson::Document parse(const std::string& json) {
        rapidjson::Document document;
        document.Parse(json.c_str());
        EXPECT_FALSE(document.HasParseError()) << json;
        return document;
    }

    // The same node read from JSON or from the binary form of that JSON.
    studio::ActionNode* readNode(const std::string& json, bool binary, float unitTime = 0.1f) {
        // The creation reference is handed to the pool, so callers must not delete the node, and
        // it stays usable until TearDown drains the pool.
        auto* node = new studio::ActionNode();
        node->autorelease();
        if (binary) {
            const std::string bytes = armature_test::CsbWriter().fromJson(json);
            // Held by the fixture instead of a local, so the loader and the tree behind
            // getRootNode outlive this function. The next binary read replaces it.
            loader = std::make_unique<studio::StudioBinaryLoader>();
            EXPECT_TRUE(loader->readBinaryBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
            node->initWithBinary(loader.get(), loader->getRootNode(), root);
        } else {
            rapidjson::Document document = parse(json);
            node->initWithDictionary(document, root);
        }
        // Seconds per frame index. With the default of 0.1, frame 10 lies at one second.
        node->setUnitTime(unitTime);
        return node;
    }

    // Advances the director's scheduler by hand, which moves both the running actions and the
    // check that ends or restarts an animation. Time in these tests passes through this call, not
    // through the clock.
    void tick(float seconds) { Director::getInstance()->getScheduler()->update(seconds); }

    ui::Layout* root = nullptr;
    // Filled in tag order: index 0 has action tag 3 and index 1 has tag 4. The pointers are not
    // owning.
    std::vector<ui::Widget*> widgets;
    std::unique_ptr<studio::StudioBinaryLoader> loader;
};

// Ten frames at 0.1 s make a move of one second over (100, 50), which puts the halfway point at
// (50, 25) before any shift.
const char* kMoveNode =
    R"({"ActionTag": 3, "actionframelist": [
        {"frameid": 0, "positionx": 0, "positiony": 0},
        {"frameid": 10, "positionx": 100, "positiony": 50}]})";

TEST_F(UiActionTest, ScrubbingHalfwayAppliesTheFirstFrameThenHalfTheTween) {
    // Both passes use the same widget. The JSON pass leaves it at its end position, which does not
    // disturb the binary pass because scrubbing applies the first frame before the tween.
    for (bool binary : {false, true}) {
        studio::ActionNode* node = readNode(kMoveNode, binary);
        // 0.5 s / 0.1 s is frame 5, halfway between frames 0 and 10. In JSON the ends are (20, 10)
        // and (120, 60), so the middle is (70, 35).
        EXPECT_TRUE(node->updateActionToTimeLine(0.5f));
        // JSON move frames of a non-layout widget are shifted by its parent's
        // anchor point in points (20, 10); the binary form is not.
        const Vec2 expected = binary ? Vec2(50, 25) : Vec2(70, 35);
        EXPECT_FLOAT_EQ(widgets[0]->getPositionX(), expected.x) << binary;
        EXPECT_FLOAT_EQ(widgets[0]->getPositionY(), expected.y) << binary;
        EXPECT_TRUE(node->updateActionToTimeLine(1.0f));
        EXPECT_FLOAT_EQ(widgets[0]->getPositionX(), binary ? 100 : 120);
        EXPECT_FALSE(node->updateActionToTimeLine(5.0f));  // after the last frame: unchanged
        EXPECT_FLOAT_EQ(widgets[0]->getPositionX(), binary ? 100 : 120);
    }
}

TEST_F(UiActionTest, PlayedNodeRunsOneSecondOnItsWidget) {
    studio::ActionNode* node = readNode(kMoveNode, false);
    // A node that has not been played counts as done, so "done" does not prove that something ran.
    EXPECT_TRUE(node->isActionDoneOnce());
    // Puts the widget on its first frame, x = 20, before playing; the halfway value of 70 is the
    // middle between that and 120.
    node->updateActionToTimeLine(0.0f);
    node->playAction();
    EXPECT_FALSE(node->isActionDoneOnce());
    tick(0.0f);  // the first step only starts the action
    tick(0.5f);
    EXPECT_NEAR(widgets[0]->getPositionX(), 70, 0.01);
    // 0.5 + 0.6 passes the one-second end with a margin, so the result does not hang on float sums
    // reaching exactly 1.0.
    tick(0.6f);
    EXPECT_TRUE(node->isActionDoneOnce());
    EXPECT_FLOAT_EQ(widgets[0]->getPositionX(), 120);
}

// A tween needs two frames, so one frame gives no action to run and the node is done straight
// after playAction. Scrubbing works on the frame itself: frame 5 * 0.1 s = 0.5 s, where the
// rotation of 33 is applied.
TEST_F(UiActionTest, SingleFrameTrackAddsNoActionButStillJumps) {
    studio::ActionNode* node =
        readNode(R"({"ActionTag": 4, "actionframelist": [{"frameid": 5, "rotation": 33}]})", false);
    EXPECT_EQ(node->refreshActionProperty(), nullptr);
    node->playAction();
    EXPECT_TRUE(node->isActionDoneOnce());
    EXPECT_TRUE(node->updateActionToTimeLine(0.5f));
    EXPECT_FLOAT_EQ(widgets[1]->getRotation(), 33);
}

// The indices are the smallest and largest over the separate tracks, not those of one track: the
// move spans 2 to 8, the scale 4 to 12 and the tint has just frame 4, giving 2 and 12. Without
// frames both are 0, the same answer as for a lone frame at 0.
TEST_F(UiActionTest, FirstAndLastIndexSpanTheTracks) {
    studio::ActionNode* node = readNode(R"({"ActionTag": 3, "actionframelist": [
        {"frameid": 2, "positionx": 1, "positiony": 1},
        {"frameid": 4, "scalex": 1, "scaley": 1, "colorr": 1, "colorg": 2, "colorb": 3},
        {"frameid": 8, "positionx": 5, "positiony": 5},
        {"frameid": 12, "scalex": 2, "scaley": 2}]})",
                                        false);
    EXPECT_EQ(node->getFirstFrameIndex(), 2);
    EXPECT_EQ(node->getLastFrameIndex(), 12);
    studio::ActionNode* empty = readNode(R"({"ActionTag": 3})", false);
    EXPECT_EQ(empty->getFirstFrameIndex(), 0);
    EXPECT_EQ(empty->getLastFrameIndex(), 0);
}

// The outcome depends on the order of the keys. At frame 0 the y of 7 arrives while the remembered
// x is still 0, giving (0, 7); then 9 is remembered. Frame 10 takes that 9 with its y of 8, and
// its own x of 1 comes too late to be used.
TEST_F(UiActionTest, BinaryMoveFrameTakesTheRememberedX) {
    // positiony before positionx: the frame uses the x remembered so far.
    studio::ActionNode* node = readNode(R"({"ActionTag": 3, "actionframelist": [
        {"frameid": 0, "positiony": 7, "positionx": 9},
        {"frameid": 10, "positiony": 8, "positionx": 1}]})",
                                        true);
    node->updateActionToTimeLine(0.0f);
    EXPECT_FLOAT_EQ(widgets[0]->getPositionX(), 0);
    EXPECT_FLOAT_EQ(widgets[0]->getPositionY(), 7);
    node->updateActionToTimeLine(1.0f);
    EXPECT_FLOAT_EQ(widgets[0]->getPositionX(), 9);
    EXPECT_FLOAT_EQ(widgets[0]->getPositionY(), 8);
}

// No widget has tag 77, so the node keeps a null target. Playing and scrubbing must tolerate that,
// and the untouched opacity of 255 on both widgets shows that no other widget is picked instead.
TEST_F(UiActionTest, NodeWithoutItsWidgetDoesNothing) {
    studio::ActionNode* node = readNode(
        R"({"ActionTag": 77, "actionframelist": [{"frameid": 0, "opacity": 1}, {"frameid": 5, "opacity": 9}]})",
        false);
    EXPECT_EQ(node->getActionNode(), nullptr);
    EXPECT_EQ(node->refreshActionProperty(), nullptr);
    node->playAction();
    EXPECT_TRUE(node->isActionDoneOnce());
    node->updateActionToTimeLine(0.0f);
    EXPECT_EQ(widgets[0]->getOpacity(), 255);
    EXPECT_EQ(widgets[1]->getOpacity(), 255);
}

// ------------------------------------------------------------ objects and the registry

const char* kAnimation = R"({"actionlist": [
    {"name": "fly", "loop": false, "unittime": 0.05, "actionnodelist": [
        {"ActionTag": 3, "actionframelist": [
            {"frameid": 0, "positionx": 0, "positiony": 0},
            {"frameid": 40, "positionx": 100, "positiony": 0}]},
        {"ActionTag": 4, "actionframelist": [
            {"frameid": 10, "opacity": 0}, {"frameid": 30, "opacity": 200}]}]},
    {"name": "spin", "loop": 2, "unittime": 0.1, "actionnodelist": []}]})";

TEST_F(UiActionTest, AnimationTotalTimeIsTheLongestSpanTimesTheUnit) {
    rapidjson::Document document = parse(kAnimation);
    studio::ActionManagerEx* manager = studio::ActionManagerEx::getInstance();
    manager->initWithDictionary("ui/screens/main.json", document, root);
    studio::ActionObject* fly = manager->getActionByName("main.json", "fly");
    ASSERT_NE(fly, nullptr);
    // The move spans frames 0 to 40, so 40 * 0.05 s = 2 s. The fade, 10 to 30, is shorter and does
    // not count.
    EXPECT_FLOAT_EQ(fly->getTotalTime(), 2.0f);
    EXPECT_FLOAT_EQ(fly->getUnitTime(), 0.05f);
    EXPECT_FALSE(fly->getLoop());
    EXPECT_EQ(manager->getActionByName("other/main.json", "fly"), fly);  // the bare file name is the key
    // Animation names are compared with case.
    EXPECT_EQ(manager->getActionByName("main.json", "Fly"), nullptr);
    EXPECT_EQ(manager->getActionByName("absent.json", "fly"), nullptr);
    // An unknown file gives null from playing as well as from looking up, so callers can test the
    // result instead of asking first.
    EXPECT_EQ(manager->playActionByName("absent.json", "fly"), nullptr);
}

TEST_F(UiActionTest, BinaryAnimationMatchesItsJsonAndLoopTwoIsOff) {
    const std::string bytes = armature_test::CsbWriter().fromJson(kAnimation);
    studio::StudioBinaryLoader binary;
    ASSERT_TRUE(binary.readBinaryBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    studio::ActionManagerEx* manager = studio::ActionManagerEx::getInstance();
    manager->initWithBinary("main.csb", root, &binary, binary.getRootNode());
    studio::ActionObject* fly = manager->getActionByName("main.csb", "fly");
    ASSERT_NE(fly, nullptr);
    EXPECT_FLOAT_EQ(fly->getTotalTime(), 2.0f);
    // An animation with an empty node list is still registered under its name.
    studio::ActionObject* spin = manager->getActionByName("main.csb", "spin");
    ASSERT_NE(spin, nullptr);
    // The number 2 given for loop does not count as true.
    EXPECT_FALSE(spin->getLoop());
}

TEST_F(UiActionTest, PlayingToTheEndRunsTheCallbackOnce) {
    rapidjson::Document document = parse(kAnimation);
    studio::ActionManagerEx* manager = studio::ActionManagerEx::getInstance();
    manager->initWithDictionary("main.json", document, root);
    int ended = 0;
    studio::ActionObject* fly =
        manager->playActionByName("main.json", "fly", CallFunc::create([&ended] { ++ended; }));
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->isPlaying());
    // Frame table: seconds added, widget 3's x (shifted by the root's anchor,
    // 20) and widget 4's opacity. A track's first frame is its start, so the
    // fade from frame 10 to 30 runs over the first second.
    struct Row {
        float advance;
        float x;
        int opacity;
        bool playing;
    };
    // The running time after each row is 0, 0.5, 1.0, 1.5 and 2.1 s. The move covers 100 in 2 s,
    // so x is 20 + 50 * t: 45 at 0.5 s, 95 at 1.5 s, and 120 once the end is passed. The fade
    // lasts (30 - 10) * 0.05 = 1 s and then holds 200 while the animation goes on playing for the
    // longer track.
    const Row rows[] = {{0.0f, 20, 0, true}, {0.5f, 45, 100, true}, {0.5f, 70, 200, true},
                        {0.5f, 95, 200, true}, {0.6f, 120, 200, false}};
    for (const Row& row : rows) {
        tick(row.advance);
        EXPECT_NEAR(widgets[0]->getPositionX(), row.x, 0.5) << row.advance;
        EXPECT_NEAR(widgets[1]->getOpacity(), row.opacity, 1) << row.advance;
        EXPECT_EQ(fly->isPlaying(), row.playing);
    }
    EXPECT_EQ(ended, 1);
    // One more tick after the end shows that the finished animation is no longer checked, which
    // would otherwise call the callback again.
    tick(0.1f);
    EXPECT_EQ(ended, 1);
}

// With no nodes there is nothing to wait for, so the animation is finished whenever it is checked.
// Looping then starts it again and runs the callback for each round.
TEST_F(UiActionTest, EmptyLoopingAnimationRestartsEveryFrame) {
    rapidjson::Document document = parse(R"({"actionlist": [{"name": "idle", "loop": true}]})");
    studio::ActionManagerEx* manager = studio::ActionManagerEx::getInstance();
    manager->initWithDictionary("idle.json", document, root);
    int ended = 0;
    studio::ActionObject* idle = manager->playActionByName("idle.json", "idle", CallFunc::create([&] { ++ended; }));
    ASSERT_NE(idle, nullptr);
    for (int i = 0; i < 6; ++i) tick(0.016f);
    const int loops = ended;
    // A lower bound, not an exact count, so the test does not depend on which tick the check first
    // runs in.
    EXPECT_GE(loops, 2);
    EXPECT_TRUE(idle->isPlaying());
    idle->pause();
    EXPECT_FALSE(idle->isPlaying());
    for (int i = 0; i < 3; ++i) tick(0.016f);  // the check keeps running and starts it over
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_GT(ended, loops);
    // Unlike pause, stop also ends the periodic check, so the count must stay where it is however
    // many ticks follow.
    manager->stopActionByName("idle.json", "idle");
    EXPECT_FALSE(idle->isPlaying());
    const int stopped = ended;
    for (int i = 0; i < 3; ++i) tick(0.016f);
    EXPECT_EQ(ended, stopped);
}

// Both paths reduce to the key main.json. The second load replaces the whole list instead of
// merging into it, so "fly" disappears although the new file does not mention it.
TEST_F(UiActionTest, LoadingTheSameFileNameAgainReplacesItsAnimations) {
    studio::ActionManagerEx* manager = studio::ActionManagerEx::getInstance();
    rapidjson::Document first = parse(kAnimation);
    manager->initWithDictionary("a/main.json", first, root);
    rapidjson::Document second = parse(R"({"actionlist": [{"name": "other"}]})");
    manager->initWithDictionary("b/main.json", second, root);
    EXPECT_EQ(manager->getActionByName("main.json", "fly"), nullptr);
    EXPECT_NE(manager->getActionByName("main.json", "other"), nullptr);
    manager->releaseActions();
    EXPECT_EQ(manager->getActionByName("main.json", "other"), nullptr);
}

TEST_F(UiActionTest, HostileAnimationSectionsLoadWhatTheyCanAndNeverCrash) {
    // These are all valid JSON; what is off is the types and ranges. Frame 2147483647 times a unit
    // of 1e30 is beyond float, the unit of -1 gives negative times, frames come out of order, and
    // two frames share index 5, leaving a span of zero length between them.
    const char* documents[] = {
        R"({"actionlist": 5})",
        R"({"actionlist": [3, null, "x", {"name": 7, "unittime": "fast", "actionnodelist": {"a": 1}}]})",
        R"({"actionlist": [{"name": "t", "unittime": 1e30, "actionnodelist": [
            {"ActionTag": "3", "actionframelist": [{"frameid": "a", "positionx": "left", "tweenType": -1,
             "tweenParameter": {"a": 1}}, 7, {"frameid": 2147483647, "positionx": 1, "tweenParameter": [null, "x"]}]},
            {"ActionTag": 3, "actionframelist": [{"frameid": -40, "rotation": 1}, {"frameid": 40, "rotation": 2,
             "tweenType": -1, "tweenParameter": [0.5]}, {"frameid": 10, "opacity": -5}, {"frameid": 0, "opacity": 999}]}]}]})",
        R"({"actionlist": [{"name": "t", "unittime": -1, "actionnodelist": [{"ActionTag": 4, "actionframelist": [
            {"frameid": 5, "colorr": 300, "colorg": -1}, {"frameid": 5, "colorr": 1}]}]}]})",
    };
    studio::ActionManagerEx* manager = studio::ActionManagerEx::getInstance();
    for (const char* json : documents) {
        rapidjson::Document document = parse(json);
        manager->initWithDictionary("hostile.json", document, root);
        studio::ActionObject* action = manager->getActionByName("hostile.json", "t");
        // The first two documents hold no animation named "t", so there is nothing to play. For
        // the rest the calls below have no expectations; getting through them is the test.
        if (action == nullptr) continue;
        for (float t : {0.0f, 0.5f, 1.0f, 1e9f}) action->updateToFrameByTime(t);
        action->play();
        tick(0.016f);
        tick(1.0f);
        // Stopped before the next document is loaded under the same key and replaces this
        // animation.
        action->stop();
    }
    // The binary form of a document whose nodes are not what the reader expects.
    const std::string bytes = armature_test::CsbWriter().fromJson(
        R"({"actionlist": [[1, 2], {"name": [], "actionnodelist": [[], {"ActionTag": {}, "actionframelist": [[], 5]}]}]})");
    studio::StudioBinaryLoader binary;
    ASSERT_TRUE(binary.readBinaryBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    manager->initWithBinary("hostile.csb", root, &binary, binary.getRootNode());
    // A null node or a null loader must be accepted as "nothing to load".
    manager->initWithBinary("hostile.csb", root, &binary, nullptr);
    manager->initWithBinary("hostile.csb", root, nullptr, binary.getRootNode());
    EXPECT_EQ(manager->getActionByName("hostile.csb", "t"), nullptr);
}

}  // namespace ui_action_test
}  // namespace mosaic
