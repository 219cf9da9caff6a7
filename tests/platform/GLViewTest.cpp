/*
 * Checks how a view with a 1136 x 640 pixel frame maps a 960 x 640 design area onto it, and how
 * raw touch reports turn into touch events. The policy cases compare scale, viewport and visible
 * area with worked-out numbers, and two plain tests cover a refused design size and a viewport
 * given in points. The touch tests feed reports straight into the view and read back what a
 * listener on the director's dispatcher recorded. Touch slots outlive a single test, so that
 * fixture lifts its fingers before it lets go of the view.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Camera.h"
#include "support/FakeGLView.h"

namespace mosaic {
namespace gl_view_test {

using testing::FakeGLView;

struct GLViewPolicyCase {
    const char* name;
    ResolutionPolicy policy;
    // Frame pixels per design unit on each axis.
    float scaleX, scaleY;
    // The design size after fitting, which the fixed-side policies change from the 960 x 640 asked
    // for.
    float designW, designH;
    // The viewport in frame pixels; a negative origin means it overhangs the frame.
    float vpX, vpY, vpW, vpH;
    // The part of the design area that falls inside the frame, in design units.
    float originX, originY, visibleW, visibleH;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const GLViewPolicyCase& c, std::ostream* os) { *os << c.name; }

class GLViewPolicyTest : public ::testing::TestWithParam<GLViewPolicyCase> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Frame 1136 x 640 pixels, design 960 x 640.
TEST_P(GLViewPolicyTest, FitsTheDesignResolution) {
    const GLViewPolicyCase& c = GetParam();
    FakeGLView* view = FakeGLView::create(1136, 640);
    view->setDesignResolutionSize(960, 640, c.policy);
    // The table's lengths are rounded to three decimals, so exact equality would fail.
    const float tolerance = 2e-3f;
    EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-4f);
    EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-4f);
    EXPECT_NEAR(view->getDesignResolutionSize().width, c.designW, tolerance);
    EXPECT_NEAR(view->getDesignResolutionSize().height, c.designH, tolerance);
    EXPECT_NEAR(view->getViewPortRect().origin.x, c.vpX, tolerance);
    EXPECT_NEAR(view->getViewPortRect().origin.y, c.vpY, tolerance);
    EXPECT_NEAR(view->getViewPortRect().size.width, c.vpW, tolerance);
    EXPECT_NEAR(view->getViewPortRect().size.height, c.vpH, tolerance);
    EXPECT_NEAR(view->getVisibleOrigin().x, c.originX, tolerance);
    EXPECT_NEAR(view->getVisibleOrigin().y, c.originY, tolerance);
    EXPECT_NEAR(view->getVisibleSize().width, c.visibleW, tolerance);
    EXPECT_NEAR(view->getVisibleSize().height, c.visibleH, tolerance);
    // The director's window follows the fitted design size.
    EXPECT_NEAR(Director::getInstance()->getWinSize().width, c.designW, tolerance);
}

const GLViewPolicyCase kGLViewPolicyCases[] = {
    {"ExactFit", ResolutionPolicy::EXACT_FIT, 1.18333f, 1.0f, 960, 640, 0, 0, 1136, 640, 0, 0, 960, 640},
    {"NoBorder", ResolutionPolicy::NO_BORDER, 1.18333f, 1.18333f, 960, 640, 0, -58.667f, 1136, 757.333f, 0,
     49.577f, 960, 540.845f},
    {"ShowAll", ResolutionPolicy::SHOW_ALL, 1.0f, 1.0f, 960, 640, 88, 0, 960, 640, 0, 0, 960, 640},
    {"FixedHeight", ResolutionPolicy::FIXED_HEIGHT, 1.0f, 1.0f, 1136, 640, 0, 0, 1136, 640, 0, 0, 1136, 640},
    {"FixedWidth", ResolutionPolicy::FIXED_WIDTH, 1.18333f, 1.18333f, 960, 541, 0, -0.092f, 1136, 640.183f, 0, 0,
     960, 541},
};

INSTANTIATE_TEST_SUITE_P(Cases, GLViewPolicyTest, mosaic_params::ValuesIn(kGLViewPolicyCases),
                         [](const ::testing::TestParamInfo<GLViewPolicyCase>& info) { return info.param.name; });

// A refused size leaves the policy UNKNOWN and the design size equal to the frame's.
TEST(GLViewTest, ZeroDesignSideChangesNothing) {
    FakeGLView* view = FakeGLView::create(1136, 640);
    view->setDesignResolutionSize(0, 640, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::UNKNOWN);
    EXPECT_EQ(view->getDesignResolutionSize().width, 1136.0f);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(GLViewTest, ViewportInPointsBecomesTheCamerasDefaultInPixels) {
    FakeGLView* view = FakeGLView::create(1136, 640);
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    view->setViewPortInPoints(10, 20, 100, 50);
    const experimental::Viewport& vp = Camera::getDefaultViewport();
    // The point is scaled and then shifted by the viewport's origin: 10 * 1 + 88 = 98.
    EXPECT_FLOAT_EQ(vp._left, 98.0f);
    EXPECT_FLOAT_EQ(vp._bottom, 20.0f);
    EXPECT_FLOAT_EQ(vp._width, 100.0f);
    EXPECT_FLOAT_EQ(vp._height, 50.0f);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Touch reports become events with slot ids; the harness listens to all of them.
class GLViewTouchTest : public ::testing::Test {
protected:
    struct Seen {
        EventTouch::EventCode code;
        std::vector<int> ids;
        std::vector<Vec2> locations;
    };

    void SetUp() override {
        Director* director = Director::getInstance();
        view = FakeGLView::create(1136, 640);
        // The fixture's own reference, given back in TearDown, keeps the view alive until the last
        // finger is lifted.
        view->retain();
        view->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
        dispatcher = director->getEventDispatcher();
        dispatcher->setEnabled(true);
        listener = EventListenerTouchAllAtOnce::create();
        auto record = [this](EventTouch::EventCode code) {
            // The event code is captured by value because the callback outlives the call to
            // record.
            return [this, code](const std::vector<Touch*>& touches, Event*) {
                Seen s{code, {}, {}};
                for (Touch* t : touches) {
                    s.ids.push_back(t->getID());
                    s.locations.push_back(t->getLocationInView());
                }
                seen.push_back(s);
            };
        };
        listener->onTouchesBegan = record(EventTouch::EventCode::BEGAN);
        listener->onTouchesMoved = record(EventTouch::EventCode::MOVED);
        listener->onTouchesEnded = record(EventTouch::EventCode::ENDED);
        listener->onTouchesCancelled = record(EventTouch::EventCode::CANCELLED);
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
    }

    void TearDown() override {
        // Goes first, so the lifting below records nothing and no callback holding this fixture
        // stays registered.
        dispatcher->removeEventListener(listener);
        // Lift every finger the test put down; the slots are process-wide.
        for (intptr_t id : fingers) end(id, 0, 0);
        safeRelease(view);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void begin(intptr_t id, float x, float y) {
        // Noted even if the view refuses the touch; lifting an id that holds no slot does nothing,
        // so extra entries are harmless.
        fingers.push_back(id);
        // One touch per report, so the addresses of the parameters serve as arrays of length one.
        view->handleTouchesBegin(1, &id, &x, &y);
    }
    void move(intptr_t id, float x, float y) { view->handleTouchesMove(1, &id, &x, &y); }
    void end(intptr_t id, float x, float y) { view->handleTouchesEnd(1, &id, &x, &y); }

    FakeGLView* view = nullptr;
    EventDispatcher* dispatcher = nullptr;
    EventListenerTouchAllAtOnce* listener = nullptr;
    std::vector<Seen> seen;
    std::vector<intptr_t> fingers;
};

TEST_F(GLViewTouchTest, PositionsAreDesignUnitsInsideTheViewport) {
    // ShowAll's viewport starts at x = 88 with scale 1, so pixel 88 is design x 0 and pixel 100 is
    // 12.
    begin(101, 88, 0);
    begin(102, 100, 50);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].locations[0], Vec2(0, 0));
    EXPECT_EQ(seen[1].locations[0], Vec2(12, 50));
}

TEST_F(GLViewTouchTest, SlotsAreTheLowestFreeAndAreReused) {
    begin(101, 0, 0);
    begin(102, 0, 0);
    // Frees slot 0 while 102 still holds slot 1.
    end(101, 0, 0);
    begin(103, 0, 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].ids, std::vector<int>{0});
    EXPECT_EQ(seen[1].ids, std::vector<int>{1});
    EXPECT_EQ(seen[2].code, EventTouch::EventCode::ENDED);
    EXPECT_EQ(seen[3].ids, std::vector<int>{0}) << "the third finger takes slot 0 again";
}

TEST_F(GLViewTouchTest, UnknownAndRepeatedIdsProduceNoEvent) {
    begin(101, 0, 0);
    // Drops the accepted touch's event, so whatever is recorded from here on comes from the
    // reports that must be ignored.
    seen.clear();
    begin(101, 5, 5);
    move(555, 1, 1);
    end(556, 1, 1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(GLViewTouchTest, SixteenthFingerIsDropped) {
    // Ids 0 to 14 take all fifteen slots, leaving none for id 15.
    for (intptr_t id = 0; id < 15; ++id) begin(id, 0, 0);
    seen.clear();
    begin(15, 0, 0);
    EXPECT_TRUE(seen.empty());
    move(15, 1, 1);
    EXPECT_TRUE(seen.empty()) << "its moves are ignored too";
}

}  // namespace gl_view_test
}  // namespace mosaic
