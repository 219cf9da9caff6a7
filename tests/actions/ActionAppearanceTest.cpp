/*
 * Checks the actions that change how a node looks (blinking, fading, tinting) and the tween that
 * feeds floats to a callback. Tests that need one exact progress value call startWithTarget and
 * then update(t) by hand, in that order, because an update without a target does nothing. Tests
 * about whole runs use runToEnd or tick the manager of the shared ActionsWorld fixture. Two
 * parameter tables carry the numeric cases: visibility over a blink, and 8-bit channel wrapping in
 * TintBy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ActionsTestSupport.h"
#include "engine/actions/ActionAppearance.h"

namespace mosaic {
namespace action_appearance_test {

// Adds nothing to ActionsWorld; it gives the unparameterized tests a suite name of their own.
class ActionAppearanceTest : public testing::ActionsWorld {};

// Blink with 2 blinks: hidden in the first half of each slice.
struct BlinkSample {
    float t;
    bool visible;
};

class ActionBlinkTest : public testing::ActionsWorld, public ::testing::WithParamInterface<BlinkSample> {};

// With 2 blinks a slice is 0.5 of the progress. t = 0.3 lies 0.3 into the first slice, past its
// middle at 0.25, so the node shows; t = 0.7 lies 0.2 into the second slice, so it is hidden.
TEST_P(ActionBlinkTest, EachBlinkIsHiddenThenShown) {
    Node* node = makeNode();
    Blink* blink = Blink::create(1, 2);
    blink->startWithTarget(node);
    blink->update(GetParam().t);
    EXPECT_EQ(node->isVisible(), GetParam().visible) << "t = " << GetParam().t;
}

// The samples sit on the borders on purpose: 0.25 still counts as hidden, and 0.5 already belongs
// to the next slice, which starts hidden.
INSTANTIATE_TEST_SUITE_P(Samples, ActionBlinkTest,
                         mosaic_params::Values(BlinkSample{0.0f, false}, BlinkSample{0.1f, false},
                                           BlinkSample{0.25f, false}, BlinkSample{0.3f, true},
                                           BlinkSample{0.49f, true}, BlinkSample{0.5f, false},
                                           BlinkSample{0.7f, false}, BlinkSample{0.8f, true},
                                           BlinkSample{0.99f, true}));

TEST_F(ActionAppearanceTest, BlinkRestoresTheVisibilityItStartedWith) {
    Node* shown = makeNode();
    Node* hidden = makeNode();
    hidden->setVisible(false);
    // Frames of 0.07 do not divide the duration evenly, so they fall at irregular places inside
    // the three slices.
    runToEnd(Blink::create(1, 3), shown, 0.07f);
    runToEnd(Blink::create(1, 3), hidden, 0.07f);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
}

// A negative count gives no action at all, while zero blinks is a valid action that keeps the node
// hidden until stop() puts the starting visibility back.
TEST_F(ActionAppearanceTest, BlinkRefusesNegativeCountsAndZeroStaysHidden) {
    EXPECT_EQ(Blink::create(1, -1), nullptr);
    Node* node = makeNode();
    Blink* blink = Blink::create(1, 0);
    ASSERT_NE(blink, nullptr);
    blink->startWithTarget(node);
    blink->update(0.9f);
    EXPECT_FALSE(node->isVisible());
    blink->stop();
    EXPECT_TRUE(node->isVisible());
    EXPECT_NE(Blink::create(1, 2)->reverse(), nullptr);
}

// Halfway from 255 to 128 is 191.5, and the fraction is dropped, so 191 is expected and not 192.
TEST_F(ActionAppearanceTest, FadeToTruncatesTheOpacity) {
    Node* node = makeNode();
    FadeTo* fade = FadeTo::create(1, 128);
    fade->startWithTarget(node);
    fade->update(0.5f);
    EXPECT_EQ(node->getOpacity(), 191);
    fade->update(1);
    EXPECT_EQ(node->getOpacity(), 128);
    // Actions with an absolute goal return null from reverse(), so callers have to check before
    // chaining the result.
    EXPECT_EQ(fade->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1, 1, 2, 3)->reverse(), nullptr);
}

TEST_F(ActionAppearanceTest, FadeInAndOutAndTheirReversesMeetAtTheStart) {
    Node* node = makeNode();
    node->setOpacity(100);
    FadeOut* out = FadeOut::create(0.5f);
    runToEnd(Sequence::create(out, out->reverse(), nullptr), node, 0.1f);
    EXPECT_EQ(node->getOpacity(), 100) << "the reversed FadeOut fades back to where it started, not to 255";

    node->setOpacity(40);
    FadeIn* in = FadeIn::create(0.5f);
    // Driven by hand instead of runToEnd so the opacity can be read between the two halves. The
    // zero tick uses up the first step at progress 0; after it, four ticks of 0.125, which is
    // exact in binary, add up to exactly 0.5.
    manager->addAction(Sequence::create(in, in->reverse(), nullptr), node, false);
    tick(0);
    ticks(4, 0.125f);
    EXPECT_EQ(node->getOpacity(), 255);
    ticks(4, 0.125f);
    EXPECT_EQ(node->getOpacity(), 40);
}

TEST_F(ActionAppearanceTest, ReversedFadeOutOutlivesItsPartner) {
    // The reversed action refers to its partner weakly: once the partner is
    // gone it fades to its own limit and never reads the freed partner.
    Node* node = makeNode();
    node->setOpacity(90);
    FadeOut* out = FadeOut::create(0.5f);
    out->startWithTarget(node);  // the partner's from opacity: 90
    FadeTo* back = out->reverse();
    // Keeps the reversed action alive through the pool clear below; the release() at the end of
    // the test balances it.
    back->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();  // the partner's last reference
    // A new node at opacity 0 makes the result unambiguous: 255 is neither the partner's 90 nor an
    // unchanged value.
    node = makeNode();
    node->setOpacity(0);
    runToEnd(back, node, 0.1f);
    EXPECT_EQ(node->getOpacity(), 255);
    back->release();
}

// Runs the clones and not the originals, so the end values show that the limits (255, 0 and the
// given 77) are carried over by clone().
TEST_F(ActionAppearanceTest, PlainFadesAndClonesGoToTheirLimits) {
    Node* node = makeNode();
    node->setOpacity(10);
    FadeIn* in = FadeIn::create(0.3f);
    runToEnd(in->clone(), node, 0.1f);
    EXPECT_EQ(node->getOpacity(), 255);
    runToEnd(FadeOut::create(0.3f)->clone(), node, 0.1f);
    EXPECT_EQ(node->getOpacity(), 0);
    runToEnd(FadeTo::create(0.3f, 77)->clone(), node, 0.1f);
    EXPECT_EQ(node->getOpacity(), 77);
}

// Channels wrap in 8 bits; nothing is clamped.
struct TintCase {
    const char* name;
    Color3B start;
    // Wider than a channel, so a delta can exceed one full turn of 256, as 512 does in the table.
    int16_t dr, dg, db;
    Color3B end;
};

class ActionTintByTest : public testing::ActionsWorld, public ::testing::WithParamInterface<TintCase> {};

// The end value is start + delta modulo 256: 200 + 100 = 300 gives 44, and 50 - 100 = -50 gives
// 206.
TEST_P(ActionTintByTest, EndsAtTheWrappedSum) {
    const TintCase& c = GetParam();
    Node* node = makeNode();
    node->setColor(c.start);
    runToEnd(TintBy::create(1, c.dr, c.dg, c.db), node, 0.25f);
    const Color3B& got = node->getColor();
    EXPECT_EQ(got.r, c.end.r);
    EXPECT_EQ(got.g, c.end.g);
    EXPECT_EQ(got.b, c.end.b);
}

// Wrapping loses nothing when undone: 200 goes to 44, and 44 - 100 = -56 wraps back to 200.
TEST_P(ActionTintByTest, ReverseGoesBackModulo256) {
    const TintCase& c = GetParam();
    Node* node = makeNode();
    node->setColor(c.start);
    TintBy* tint = TintBy::create(1, c.dr, c.dg, c.db);
    runToEnd(Sequence::create(tint, tint->reverse(), nullptr), node, 0.25f);
    EXPECT_EQ(node->getColor(), c.start);
}

// The name becomes the test's suffix, so it must be unique in the table and hold only characters
// googletest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Channels, ActionTintByTest,
                         mosaic_params::Values(TintCase{"Plain", {10, 20, 30}, 5, 10, -30, {15, 30, 0}},
                                           TintCase{"PastWhiteWraps", {200, 0, 0}, 100, 0, 0, {44, 0, 0}},
                                           TintCase{"BelowBlackWraps", {50, 0, 0}, -100, 0, 0, {206, 0, 0}},
                                           TintCase{"WholeTurns", {1, 2, 3}, 512, -256, 256, {1, 2, 3}}),
                         [](const ::testing::TestParamInfo<TintCase>& info) { return std::string(info.param.name); });

// The channels cover a rise, a standstill and a fall: at half time 0 to 200 gives 100, 100 stays,
// and 255 to 55 gives 155.
TEST_F(ActionAppearanceTest, TintToMovesEveryChannel) {
    Node* node = makeNode();
    node->setColor(Color3B(0, 100, 255));
    TintTo* tint = TintTo::create(1, Color3B(200, 100, 55));
    tint->startWithTarget(node);
    tint->update(0.5f);
    EXPECT_EQ(node->getColor(), Color3B(100, 100, 155));
    tint->update(1);
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 55));
    runToEnd(tint->clone(), makeNode(), 0.5f);
}

TEST_F(ActionAppearanceTest, ActionFloatHandsEveryValueToTheCallback) {
    Node* node = makeNode();
    std::vector<float> values;
    // The lambda captures the vector by reference, and the reversed and cloned tweens below write
    // to it too, so it has to outlive all three runs.
    ActionFloat* tween = ActionFloat::create(1, 0, 10, [&](float v) { values.push_back(v); });
    runToEnd(tween, node, 0.25f);
    // Five values from four quarter steps, because the run begins with a call at progress 0.
    // Quarters are exact in binary, which allows comparing the floats for equality.
    EXPECT_EQ(values, (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));

    values.clear();
    runToEnd(tween->reverse(), node, 0.5f);
    EXPECT_EQ(values, (std::vector<float>{10, 5, 0}));

    values.clear();
    runToEnd(tween->clone(), node, 0.5f);
    EXPECT_EQ(values.back(), 10.0f);

    // A null callback is accepted: the tween still runs its course and leaves the manager.
    runToEnd(ActionFloat::create(1, 0, 1, nullptr), node, 0.5f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

// A null target has to be tolerated through the whole start, update, stop cycle, not just at the
// start.
TEST_F(ActionAppearanceTest, UpdatesWithoutATargetDoNothing) {
    FiniteTimeAction* actions[] = {Blink::create(1, 2), FadeTo::create(1, 3), FadeIn::create(1),
                                   FadeOut::create(1), TintTo::create(1, 1, 2, 3), TintBy::create(1, 1, 2, 3)};
    for (FiniteTimeAction* action : actions) {
        action->startWithTarget(nullptr);
        action->update(0.5f);
        action->stop();
        EXPECT_EQ(action->getTarget(), nullptr);
    }
}

}  // namespace action_appearance_test
}  // namespace mosaic
