/*
 * Checks how a design resolution is fitted into a frame, and how touches reported in frame pixels
 * reach listeners in design units. The first half calls free functions with plain numbers. The
 * second half sends touch reports through a fake view, which hands them to the director's
 * dispatcher and on to a recording listener. There the tests follow the reference a touch slot
 * holds from begin to end or cancel, and check that the slot can be used again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/GLView.h"
#include "support/FakeGLView.h"

namespace mosaic {
namespace gl_view_fit_test {

// The expected outcome of fitting one design into one frame under one policy.
struct GLViewFitCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    // For the 640 × 960 frame and 960 × 640 design the ratios are 640 / 960 = 0.667 and 960 / 640
    // = 1.5. SHOW_ALL takes the smaller for both axes, NO_BORDER the larger; UNKNOWN keeps each
    // axis's own ratio.
    float scaleX, scaleY;
    // The fixed policies change the design's free side: FIXED_HEIGHT gets 640 / 1.5 = 426.67,
    // rounded up to 427, and FIXED_WIDTH gets 960 / 0.667 = 1440.
    Size fitted;
    // The scaled design centred in the frame. SHOW_ALL is 640 × 0.667 = 426.667 high, leaving (960
    // - 426.667) / 2 = 266.667 below it; NO_BORDER is 1440 wide and starts at (640 - 1440) / 2 =
    // -400.
    Rect viewport;
    // The part of the design that stays on screen, in design units. NO_BORDER hides 400 / 1.5 =
    // 266.667 on each side and shows 640 / 1.5 = 426.667.
    Rect visible;
};

void PrintTo(const GLViewFitCase& c, std::ostream* os) { *os << c.name; }

class GLViewFitFunctionTest : public ::testing::TestWithParam<GLViewFitCase> {};

TEST_P(GLViewFitFunctionTest, Fits) {
    const GLViewFitCase& c = GetParam();
    DesignResolutionFit fit;
    ASSERT_TRUE(fitDesignResolution(c.frame, c.design, c.policy, &fit));
    const float t = 2e-3f;
    EXPECT_NEAR(fit.scaleX, c.scaleX, 1e-4f);
    EXPECT_NEAR(fit.scaleY, c.scaleY, 1e-4f);
    EXPECT_NEAR(fit.designSize.width, c.fitted.width, t);
    EXPECT_NEAR(fit.designSize.height, c.fitted.height, t);
    EXPECT_NEAR(fit.viewport.origin.x, c.viewport.origin.x, t);
    EXPECT_NEAR(fit.viewport.origin.y, c.viewport.origin.y, t);
    EXPECT_NEAR(fit.viewport.size.width, c.viewport.size.width, t);
    EXPECT_NEAR(fit.viewport.size.height, c.viewport.size.height, t);
    // Takes the fitted design size and not the requested one, as the fixed policies may have
    // changed it.
    const Rect visible = visibleDesignRect(c.frame, fit.designSize, fit.scaleX, fit.scaleY, c.policy);
    EXPECT_NEAR(visible.origin.x, c.visible.origin.x, t);
    EXPECT_NEAR(visible.origin.y, c.visible.origin.y, t);
    EXPECT_NEAR(visible.size.width, c.visible.size.width, t);
    EXPECT_NEAR(visible.size.height, c.visible.size.height, t);
}

// A portrait frame smaller than a landscape design, and a design that fits exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, GLViewFitFunctionTest,
    mosaic_params::Values(
        GLViewFitCase{"ShowAllBars", Size(640, 960), Size(960, 640), ResolutionPolicy::SHOW_ALL, 2.0f / 3, 2.0f / 3,
                      Size(960, 640), Rect(0, 266.667f, 640, 426.667f), Rect(0, 0, 960, 640)},
        GLViewFitCase{"NoBorderCuts", Size(640, 960), Size(960, 640), ResolutionPolicy::NO_BORDER, 1.5f, 1.5f,
                      Size(960, 640), Rect(-400, 0, 1440, 960), Rect(266.667f, 0, 426.667f, 640)},
        GLViewFitCase{"FixedHeightNarrows", Size(640, 960), Size(960, 640), ResolutionPolicy::FIXED_HEIGHT, 1.5f,
                      1.5f, Size(427, 640), Rect(-0.25f, 0, 640.5f, 960), Rect(0, 0, 427, 640)},
        GLViewFitCase{"FixedWidthHeightens", Size(640, 960), Size(960, 640), ResolutionPolicy::FIXED_WIDTH,
                      2.0f / 3, 2.0f / 3, Size(960, 1440), Rect(0, 0, 640, 960), Rect(0, 0, 960, 1440)},
        GLViewFitCase{"UnknownStretches", Size(100, 50), Size(50, 50), ResolutionPolicy::UNKNOWN, 2, 1, Size(50, 50),
                      Rect(0, 0, 100, 50), Rect(0, 0, 50, 50)}),
    [](const ::testing::TestParamInfo<GLViewFitCase>& info) { return info.param.name; });

TEST(GLViewFitTest, NoSideMayBeZeroOrNegative) {
    DesignResolutionFit fit;
    // A marker value that shows whether a refused fit still writes to its output.
    fit.scaleX = 7;
    EXPECT_FALSE(fitDesignResolution(Size(0, 640), Size(960, 640), ResolutionPolicy::SHOW_ALL, &fit));
    EXPECT_FALSE(fitDesignResolution(Size(1136, 640), Size(960, -1), ResolutionPolicy::SHOW_ALL, &fit));
    // NaN is neither below nor equal to zero, so it needs a check that fails for it too.
    EXPECT_FALSE(fitDesignResolution(Size(1136, 640), Size(std::nanf(""), 640), ResolutionPolicy::SHOW_ALL, &fit));
    EXPECT_EQ(fit.scaleX, 7.0f) << "left untouched";
}

// Bit i of the mask stands for slot i being busy. 0b1011 has bits 0, 1 and 3 set, so slot 2 is the
// lowest free one. The last case asks for 40 slots of a full 32-bit mask, where shifting by 32 or
// more would be undefined.
TEST(GLViewFitTest, LowestFreeTouchSlot) {
    EXPECT_EQ(lowestFreeTouchSlot(0u, 15), 0);
    EXPECT_EQ(lowestFreeTouchSlot(0b1011u, 15), 2);
    EXPECT_EQ(lowestFreeTouchSlot(0x7FFFu, 15), -1) << "all fifteen busy";
    EXPECT_EQ(lowestFreeTouchSlot(0x7FFFu, 16), 15);
    EXPECT_EQ(lowestFreeTouchSlot(0xFFFFFFFFu, 40), -1);
}

TEST(GLViewFitTest, TouchLocationInDesignUnits) {
    const Rect viewport(88, 0, 960, 640);
    EXPECT_EQ(touchLocationInDesign(88, 0, viewport, 1, 1), Vec2(0, 0));
    EXPECT_EQ(touchLocationInDesign(100, 50, viewport, 1, 1), Vec2(12, 50));
    // The origin is subtracted and the result divided by the scale: (20 - 0) / 2 = 10 and (40 +
    // 20) / 2 = 30. The viewport's size plays no part, so it may be zero.
    EXPECT_EQ(touchLocationInDesign(20, 40, Rect(0, -20, 0, 0), 2, 2), Vec2(10, 30));
}

// A touch listener that keeps the touches it is given.
class GLViewFitTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = testing::FakeGLView::create(200, 100);
        view->retain();
        view->setDesignResolutionSize(100, 50, ResolutionPolicy::SHOW_ALL);  // scale 2
        dispatcher = Director::getInstance()->getEventDispatcher();
        // The dispatcher belongs to the shared director, so it is switched on whatever state it
        // was left in.
        dispatcher->setEnabled(true);
        listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) {
                // Keeps the touch readable after the view lets go of it; TearDown releases it.
                t->retain();
                kept.push_back(t);
            }
        };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) forces.push_back(t->getCurrentForce());
        };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) countsDuringEnd.push_back(t->getReferenceCount());
        };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& touches, Event*) {
            cancelled += static_cast<int>(touches.size());
        };
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override {
        // The callbacks capture the fixture, so the listener goes before anything they use.
        dispatcher->removeEventListener(listener);
        for (Touch* t : kept) t->release();
        safeRelease(view);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    testing::FakeGLView* view = nullptr;
    EventDispatcher* dispatcher = nullptr;
    EventListenerTouchAllAtOnce* listener = nullptr;
    std::vector<Touch*> kept;
    std::vector<float> forces;
    std::vector<unsigned int> countsDuringEnd;
    int cancelled = 0;
};

TEST_F(GLViewFitTouchTest, EndReleasesTheSlotsReference) {
    intptr_t id = 7;
    float x = 10;
    float y = 10;
    view->handleTouchesBegin(1, &id, &x, &y);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->getReferenceCount(), 2u) << "the slot's reference and the listener's";
    view->handleTouchesEnd(1, &id, &x, &y);
    ASSERT_EQ(countsDuringEnd.size(), 1u);
    EXPECT_EQ(countsDuringEnd[0], 2u) << "alive while the listeners run";
    EXPECT_EQ(kept[0]->getReferenceCount(), 1u) << "the view gave up its reference";
    // The slot is free again and the id unknown.
    view->handleTouchesEnd(1, &id, &x, &y);
    // A second end for the same id reaches no listener, so the count stays at one.
    EXPECT_EQ(countsDuringEnd.size(), 1u);
}

TEST_F(GLViewFitTouchTest, MovesCarryForcesAndCancelFreesSlots) {
    intptr_t ids[2] = {1, 2};
    float xs[2] = {0, 2};
    float ys[2] = {0, 2};
    float fs[2] = {0.5f, 0.75f};
    float ms[2] = {1, 1};
    view->handleTouchesBegin(2, ids, xs, ys);
    view->handleTouchesMove(2, ids, xs, ys, fs, ms);
    EXPECT_EQ(forces, (std::vector<float>{0.5f, 0.75f}));
    view->handleTouchesMove(2, ids, xs, ys);
    EXPECT_EQ(forces.back(), 0.0f) << "no force array is force 0";
    view->handleTouchesCancel(2, ids, xs, ys);
    EXPECT_EQ(cancelled, 2);
    intptr_t next = 3;
    view->handleTouchesBegin(1, &next, xs, ys);
    ASSERT_EQ(kept.size(), 3u);
    // The touch's ID is its slot number, not the reported id 3; getting 0 proves the cancel
    // cleared slot 0.
    EXPECT_EQ(kept[2]->getID(), 0) << "cancelled slots are free again";
    view->handleTouchesEnd(1, &next, xs, ys);
}

TEST_F(GLViewFitTouchTest, EmptyOrNullReportsAreIgnored) {
    view->handleTouchesBegin(0, nullptr, nullptr, nullptr);
    // A positive count with null arrays must be dropped before the arrays are read.
    view->handleTouchesBegin(3, nullptr, nullptr, nullptr);
    view->handleTouchesEnd(-1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(kept.empty());
}

}  // namespace gl_view_fit_test
}  // namespace mosaic
