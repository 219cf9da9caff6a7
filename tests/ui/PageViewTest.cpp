/*
 * Checks a PageView and its indicator: pages take the view's size, drags and flicks settle on a
 * page, and a row of dots marks the current one. The fixture builds a view 200 wide, so page n is
 * shown when the inner container's x is -200 * n, and it counts the page turn events in turns.
 * Drags only release the container; frames have to run before the page, the position and the event
 * can be checked. The indicator is also tested alone, without a view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/ui/PageView.h"
#include "engine/ui/PageViewIndicator.h"
#include "ui/UiTestSupport.h"

namespace page_view_test {

using namespace mosaic;
using namespace mosaic::ui;

class PageViews : public uitest::UiSceneTest {
protected:
    // 200 x 100 at (0, 50) with three pages.
    PageView* pages(int count = 3) {
        PageView* p = PageView::create();
        p->setContentSize(Size(200, 100));
        p->setPosition(Vec2(0, 50));
        // The pages are given no size of their own, since the view resizes each one.
        for (int i = 0; i < count; ++i) p->addPage(Widget::create());
        p->addEventListener([this](Ref*, PageView::EventType) { ++turns; });
        scene->addChild(p);
        // Lays the pages out, so that touches and positions are meaningful once the view is
        // returned.
        frames(1);
        return p;
    }
    // Drags along y 100, the middle of the view. The pauses before and after the move keep the
    // speed low, so that only the distance decides which page follows.
    void slowDrag(float fromX, float toX) {
        touch(TouchPhase::BEGAN, fromX, 100);
        advance(0.6);
        touch(TouchPhase::MOVED, toX, 100);
        advance(0.6);
        touch(TouchPhase::ENDED, toX, 100);
    }
    int turns = 0;
};

TEST_F(PageViews, ANewPageViewIsHorizontalAndSnapsToTheCentre) {
    PageView* p = PageView::create();
    EXPECT_EQ(p->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(p->getMagneticType(), ListView::MagneticType::CENTER);
    EXPECT_FALSE(p->isScrollBarEnabled());
    EXPECT_FALSE(p->getIndicatorEnabled());
    EXPECT_EQ(p->getCurrentPageIndex(), -1);
    EXPECT_EQ(p->getDescription(), "PageView");
}

// The size is applied by addPage itself: no frame runs between adding the 50 x 50 page and reading
// 200 x 100. Null pages are ignored by adding, inserting and removing alike.
TEST_F(PageViews, PagesTakeTheViewsSize) {
    PageView* p = pages(0);
    Widget* page = Widget::create();
    page->ignoreContentAdaptWithSize(false);
    page->setContentSize(Size(50, 50));
    p->addPage(page);
    EXPECT_EQ(page->getContentSize(), Size(200, 100));
    p->addPage(nullptr);
    p->insertPage(nullptr, 0);
    p->removePage(nullptr);
    EXPECT_EQ(p->getItems().size(), 1u);
}

struct DragCase {
    const char* name;
    // Where the drag that starts at 180 ends. Ending at 60 moves the pages 120 to the left, so
    // page 1 is 80 away and page 0 is 120. Ending at 120 moves them 60, and page 0 is nearer.
    float toX;
    ssize_t wantPage;
};

class PageDrags : public PageViews, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PageDrags, ASlowDragSnapsToTheNearestPageAndTurns) {
    PageView* p = pages();
    slowDrag(180, GetParam().toX);
    // Letting go only starts the snap. The event comes when that scroll ends, and it comes once
    // even if the view returns to page 0.
    EXPECT_EQ(turns, 0);
    frames(70);
    EXPECT_EQ(p->getCurrentPageIndex(), GetParam().wantPage);
    EXPECT_NEAR(p->getInnerContainerPosition().x, -200.0f * GetParam().wantPage, 0.5f);
    EXPECT_EQ(turns, 1);  // sent when the scroll ends
}

INSTANTIATE_TEST_SUITE_P(Cases, PageDrags,
                         mosaic_params::Values(DragCase{"sixtyPercent", 60, 1}, DragCase{"thirtyPercent", 120, 0}));

// The finger covers 40 points, a fifth of a page, so distance alone would bring page 0 back. Its
// speed, 40 / 0.05 = 800 points a second, is what turns the page.
TEST_F(PageViews, AFastFlickTurnsEvenAfterAShortDragButNotPastTheLastPage) {
    PageView* p = pages();
    touch(TouchPhase::BEGAN, 150, 100);
    advance(0.025);
    touch(TouchPhase::MOVED, 130, 100);
    advance(0.025);
    touch(TouchPhase::MOVED, 110, 100);  // 40 points in 0.05 s
    touch(TouchPhase::ENDED, 110, 100);
    frames(70);
    EXPECT_EQ(p->getCurrentPageIndex(), 1);

    p->setCurrentPageIndex(2);
    EXPECT_EQ(p->getCurrentPageIndex(), 2);
    // The same flick on the last page has nowhere to go: the view must come back to rest at -2 *
    // 200 = -400.
    touch(TouchPhase::BEGAN, 150, 100);
    advance(0.025);
    touch(TouchPhase::MOVED, 130, 100);
    advance(0.025);
    touch(TouchPhase::MOVED, 110, 100);
    touch(TouchPhase::ENDED, 110, 100);
    frames(70);
    EXPECT_EQ(p->getCurrentPageIndex(), 2);
    EXPECT_NEAR(p->getInnerContainerPosition().x, -400.0f, 0.5f);
}

TEST_F(PageViews, SettingThePageJumpsWithoutATurn) {
    PageView* p = pages();
    p->setIndicatorEnabled(true);
    p->removePageAtIndex(2);
    p->addPage(Widget::create());  // the indicator learns the count
    // Cleared after the setup, so that only events caused by setting the page are counted.
    turns = 0;
    p->setCurrentPageIndex(2);
    EXPECT_EQ(p->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(p->getInnerContainerPosition().x, -400.0f);
    // Leaves time for a late event to show up; the jump itself has already taken effect.
    frames(5);
    EXPECT_EQ(turns, 0);
    PageViewIndicator* indicator = p->getIndicator();
    ASSERT_EQ(indicator->getIndexNodes().size(), 3u);
    // The mark for the current page is a node of its own, laid over the dot with the page's index.
    EXPECT_EQ(indicator->getCurrentIndexNode()->getPosition(), indicator->getIndexNodes().at(2)->getPosition());
}

// The indicator is enabled while the view is still empty, so each addPage has to add its dot.
TEST_F(PageViews, AnIndicatorMadeBeforeThePagesHasADotPerPage) {
    PageView* p = PageView::create();
    p->setContentSize(Size(200, 100));
    p->setIndicatorEnabled(true);
    for (int i = 0; i < 3; ++i) p->addPage(Widget::create());
    PageViewIndicator* indicator = p->getIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getIndexNodes().size(), 3u);
    EXPECT_TRUE(indicator->getCurrentIndexNode()->isVisible());
    EXPECT_EQ(p->getIndicatorSelectedIndexColor(), Color3B(100, 100, 255));
    // Half the width and a tenth of the height of the 200 x 100 view.
    EXPECT_EQ(p->getIndicatorPosition(), Vec2(100, 10));
    p->setIndicatorEnabled(false);
    EXPECT_EQ(p->getIndicator(), nullptr);
}

// Without an indicator the setters have nothing to act on and must do no harm, while the getters
// answer with defaults. The position set here is dropped: (50, 50) would be (0.25, 0.5) as an
// anchor point, but the default (0.5, 0.1) is still returned.
TEST_F(PageViews, IndicatorAccessorsWithoutAnIndicator) {
    PageView* p = PageView::create();
    p->setContentSize(Size(200, 100));
    p->setIndicatorPosition(Vec2(50, 50));
    EXPECT_EQ(p->getIndicatorPositionAsAnchorPoint(), Vec2(0.5f, 0.1f));
    EXPECT_EQ(p->getIndicatorPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(p->getIndicatorSpaceBetweenIndexNodes(), 23.0f);
    EXPECT_EQ(p->getIndicatorSelectedIndexColor(), Color3B(100, 100, 255));
    p->setIndicatorSpaceBetweenIndexNodes(5);
    p->setIndicatorSelectedIndexColor(Color3B::WHITE);
    p->setDirection(ScrollView::Direction::VERTICAL);
    // The default follows the direction: for a vertical view its two parts trade places.
    EXPECT_EQ(p->getIndicatorPositionAsAnchorPoint(), Vec2(0.1f, 0.5f));
}

struct DotCase {
    ScrollView::Direction direction;
    std::vector<Vec2> want;
};

class IndicatorDots : public uitest::UiSceneTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(IndicatorDots, ThreeDotsAreCentredOnTheOrigin) {
    PageViewIndicator* indicator = PageViewIndicator::create();
    indicator->setDirection(GetParam().direction);
    indicator->resetPageCount(3);
    ASSERT_EQ(indicator->getIndexNodes().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(indicator->getIndexNodes().at(i)->getPosition(), GetParam().want[i]);
}

// The dots stand 55 apart with the middle one at 0 along the direction of the indicator. A
// horizontal row runs left to right and a vertical one from the top down, so its first dot has the
// largest y.
INSTANTIATE_TEST_SUITE_P(Cases, IndicatorDots,
                         mosaic_params::Values(DotCase{ScrollView::Direction::HORIZONTAL,
                                                   {Vec2(-55, 16), Vec2(0, 16), Vec2(55, 16)}},
                                           DotCase{ScrollView::Direction::VERTICAL,
                                                   {Vec2(16, 55), Vec2(16, 0), Vec2(16, -55)}}));

class Indicators : public uitest::UiSceneTest {};

TEST_F(Indicators, PageCountChangesAndOutOfRangeMarks) {
    PageViewIndicator* indicator = PageViewIndicator::create();
    EXPECT_FALSE(indicator->getCurrentIndexNode()->isVisible());
    indicator->resetPageCount(4);
    Sprite* third = indicator->getIndexNodes().at(2);
    indicator->markCurrentPage(1);
    // Kept as a copy. A reference to the node's position would change along with it, and the
    // comparison below could not fail.
    const Vec2 marked = indicator->getCurrentIndexNode()->getPosition();
    // With four pages the valid indices are 0 to 3. One step past either end is ignored and leaves
    // the mark where it was.
    indicator->markCurrentPage(-1);
    indicator->markCurrentPage(4);
    EXPECT_EQ(indicator->getCurrentIndexNode()->getPosition(), marked);
    // Dots are taken from the front, so the third one survives and moves up to index 0. Two dots
    // 55 apart and centred on 0 stand at -27.5 and 27.5.
    indicator->resetPageCount(2);  // the first two go
    ASSERT_EQ(indicator->getIndexNodes().size(), 2u);
    EXPECT_EQ(indicator->getIndexNodes().at(0), third);
    EXPECT_EQ(third->getPosition(), Vec2(-27.5f, 16));
    indicator->resetPageCount(0);
    EXPECT_TRUE(indicator->getIndexNodes().empty());
    EXPECT_FALSE(indicator->getCurrentIndexNode()->isVisible());
}

}  // namespace page_view_test
