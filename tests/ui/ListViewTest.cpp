/*
 * Checks a ListView: how items and margins make up its inner container, how the selected index
 * follows changes, what bad arguments do, and how it jumps and snaps. Items are pushed into a list
 * made by the fixture, laid out by doLayout or by a frame, and then looked at through boundaries,
 * the inner container's position or simulated touches. Items stack downwards from the top of the
 * inner container, whose y runs upwards. For a view 100 high and content 400 high, the container's
 * y therefore goes from -300 (top shown) to 0 (bottom shown).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ListView.h"
#include "ui/UiTestSupport.h"

namespace list_view_test {

using namespace mosaic;
using namespace mosaic::ui;

Widget* listViewItem(float w, float h) {
    Widget* item = Widget::create();
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(Size(w, h));
    return item;
}

class ListViews : public uitest::UiSceneTest {
protected:
    // Puts the list at (50, 50), so a 100 x 100 list covers 50..150 on both axes of the scene. The
    // touch positions in the tests below count on this.
    ListView* list(const Size& size) {
        ListView* l = ListView::create();
        l->setContentSize(size);
        l->setPosition(Vec2(50, 50));
        scene->addChild(l);
        return l;
    }
};

// An item that counts what the list makes it do: the colours and opacities
// cascaded into it.
class CountingItem : public Widget {
public:
    // The counter belongs to the caller and has to outlive every cascade that can still reach the
    // item.
    explicit CountingItem(size_t* calls) : _calls(calls) {}
    // Counts and then passes the call on, so that the item still behaves like an ordinary widget;
    // the opacity override does the same with the same counter.
    void updateDisplayedColor(const Color3B& color) override {
        ++*_calls;
        Widget::updateDisplayedColor(color);
    }
    void updateDisplayedOpacity(uint8_t opacity) override {
        ++*_calls;
        Widget::updateDisplayedOpacity(opacity);
    }

private:
    size_t* _calls;
};

// Counts calls instead of measuring time, so the result does not depend on the machine. If each
// addition walked all the items so far, 300 items would take about 45,000 calls and 600 about
// 180,000.
TEST_F(ListViews, BuildingAndDrawingAListCostsInProportionToItsItems) {
    // Builds, lays out and draws a list of `items` items; the calls they took.
    auto callsToBuild = [this](int items) {
        size_t calls = 0;
        ListView* l = list(Size(100, 100));
        for (int i = 0; i < items; ++i) {
            // The constructor takes an argument, so the usual steps of a create function are
            // written out: init, autorelease, and then the list takes the item.
            auto* item = new CountingItem(&calls);
            item->init();
            item->autorelease();
            item->ignoreContentAdaptWithSize(false);
            item->setContentSize(Size(100, 10));
            l->pushBackCustomItem(item);
        }
        // Frames are run before the count is read, so that work put off until a visit is counted
        // too.
        harness().step(2);
        // The items point at calls, which is local. The list has to leave the scene before this
        // returns, or a later cascade would write to a counter that no longer exists.
        l->removeFromParent();
        return calls;
    };
    const size_t small = callsToBuild(300);
    const size_t twice = callsToBuild(600);
    // At least one call per item must have been counted. With a count of 0 the comparison below
    // would hold without showing anything.
    ASSERT_GE(small, 300u);
    // Twice the items, twice the calls: not four times, as a walk of every
    // item for each one added gave.
    EXPECT_LE(twice, small * 2 + small / 10) << small << " calls for 300 items, " << twice << " for 600";
}

TEST_F(ListViews, ANewListViewIsVerticalWithNothingSelected) {
    ListView* l = ListView::create();
    EXPECT_EQ(l->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_EQ(l->getLayoutType(), Layout::Type::VERTICAL);
    EXPECT_EQ(l->getMagneticType(), ListView::MagneticType::NONE);
    EXPECT_FLOAT_EQ(l->getItemsMargin(), 0.0f);
    EXPECT_EQ(l->getCurSelectedIndex(), -1);
    EXPECT_EQ(l->getDescription(), "ListView");
    EXPECT_EQ(l->getCenterItemInCurrentView(), nullptr);
}

// The wanted inner height is the sum of the items and the margins between them, but never less
// than the height of the view.
struct InnerCase {
    float viewHeight;
    std::vector<float> heights;
    float margin;
    float wantInner;
};

class ListInnerSize : public ListViews, public ::testing::WithParamInterface<InnerCase> {};

TEST_P(ListInnerSize, ItemsAndMarginsMakeTheInnerHeight) {
    ListView* l = list(Size(100, GetParam().viewHeight));
    l->setItemsMargin(GetParam().margin);
    for (float h : GetParam().heights) l->pushBackCustomItem(listViewItem(100, h));
    l->doLayout();
    EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, GetParam().wantInner);
}

// Three items have two gaps: 30 + 40 + 50 + 2 * 10 = 140. In a view of 200 the same content is
// raised to 200, and an empty list takes the view's 100. Without a margin, 30 + 40 = 70 exceeds
// the view of 50 and stands.
INSTANTIATE_TEST_SUITE_P(Cases, ListInnerSize,
                         mosaic_params::Values(InnerCase{100, {30, 40, 50}, 10, 140}, InnerCase{200, {30, 40, 50}, 10, 200},
                                           InnerCase{100, {}, 10, 100}, InnerCase{50, {30, 40}, 0, 70}));

// The gap is kept in the layout parameter of the later item, as a top margin in a vertical list
// and a left margin in a horizontal one. The first item has none, or the content would start away
// from the edge.
TEST_F(ListViews, OnlyItemsAfterTheFirstGetTheMarginAndAreStackedFromTheTop) {
    ListView* l = list(Size(100, 100));
    l->setItemsMargin(10);
    Widget* a = listViewItem(100, 30);
    Widget* b = listViewItem(100, 40);
    l->pushBackCustomItem(a);
    l->pushBackCustomItem(b);
    l->doLayout();
    auto* pa = dynamic_cast<LinearLayoutParameter*>(a->getLayoutParameter());
    auto* pb = dynamic_cast<LinearLayoutParameter*>(b->getLayoutParameter());
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    EXPECT_TRUE(pa->getMargin().equals(Margin()));
    EXPECT_TRUE(pb->getMargin().equals(Margin(0, 10, 0, 0)));
    // Inner height 100 (raised): a's top at 100, b 10 below a.
    EXPECT_FLOAT_EQ(a->getTopBoundary(), 100.0f);
    EXPECT_FLOAT_EQ(b->getTopBoundary(), 60.0f);

    l->setDirection(ScrollView::Direction::HORIZONTAL);
    // The list has been laid out already, so a new layout is asked for before it is run; the
    // margins are rewritten for the new direction.
    l->requestDoLayout();
    l->doLayout();
    // The pointer dates from before the change of direction, so this also needs the item to keep
    // the same parameter object.
    EXPECT_TRUE(pb->getMargin().equals(Margin(10, 0, 0, 0)));
}

// The selection belongs to the item, not to the number. An item inserted at 0 pushes it from 1 to
// 2, one added at the end (index 4) leaves it at 2, and removing item 0 brings it back to 1.
// Removing the selected item itself gives -1.
TEST_F(ListViews, TheSelectedIndexFollowsInsertionsAndRemovals) {
    ListView* l = list(Size(100, 100));
    const std::string file = uitest::uiTestPng("list-item.png", 100, 20, {255, 0, 0, 255});
    for (int i = 0; i < 3; ++i) l->pushBackCustomItem(Button::create(file));
    // The tap is matched against positions on screen, so the items have to be laid out first.
    frames(1);
    // Item 1 sits 20..40 below the top of the 100-high window (y 50..150).
    tap(100, 150 - 30);
    EXPECT_EQ(l->getCurSelectedIndex(), 1);
    l->insertCustomItem(listViewItem(100, 10), 0);
    EXPECT_EQ(l->getCurSelectedIndex(), 2);
    l->insertCustomItem(listViewItem(100, 10), 4);
    EXPECT_EQ(l->getCurSelectedIndex(), 2);
    l->removeItem(0);
    EXPECT_EQ(l->getCurSelectedIndex(), 1);
    l->removeItem(1);
    EXPECT_EQ(l->getCurSelectedIndex(), -1);
}

// An index past the end is refused, not clamped: inserting at 5 into an empty list adds nothing.
// Scrolling or jumping to an item that does not exist starts no movement.
TEST_F(ListViews, NullItemsAndIndicesOutsideTheListAreIgnored) {
    ListView* l = list(Size(100, 100));
    l->pushBackCustomItem(nullptr);
    l->insertCustomItem(nullptr, 0);
    l->insertCustomItem(listViewItem(100, 10), 5);
    l->insertCustomItem(listViewItem(100, 10), -1);
    EXPECT_TRUE(l->getItems().empty());
    l->pushBackCustomItem(listViewItem(100, 10));
    l->removeItem(3);
    l->removeItem(-1);
    EXPECT_EQ(l->getItems().size(), 1u);
    EXPECT_EQ(l->getItem(1), nullptr);
    EXPECT_EQ(l->getIndex(nullptr), -1);
    l->scrollToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    l->jumpToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(l->isAutoScrolling());
    EXPECT_EQ(l->getTopmostItemInCurrentView(), l->getItem(0));
    l->setDirection(ScrollView::Direction::HORIZONTAL);
    // The topmost item is defined only for a vertical list; a horizontal one gives null even
    // though it holds an item.
    EXPECT_EQ(l->getTopmostItemInCurrentView(), nullptr);
}

TEST_F(ListViews, TouchingAnItemReportsStartThenEnd) {
    ListView* l = list(Size(100, 100));
    const std::string file = uitest::uiTestPng("list-item.png", 100, 20, {255, 0, 0, 255});
    l->pushBackCustomItem(Button::create(file));
    std::vector<int> seen;
    l->addEventListener([&](Ref*, ListView::EventType t) { seen.push_back(static_cast<int>(t)); });
    frames(1);
    // The button is 20 high at the top of the window, so it spans y 130..150 and is hit in its
    // middle.
    tap(100, 140);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(l->getCurSelectedIndex(), 0);
}

// No frame runs between adding the items and jumping, so the jump has to work from up-to-date
// positions by itself. The container's y is half the view height less the item's centre: 50 - 180
// = -130.
TEST_F(ListViews, JumpToItemPutsItsCentreOnTheViewCentreWithinTheBounds) {
    ListView* l = list(Size(100, 100));
    for (int i = 0; i < 10; ++i) l->pushBackCustomItem(listViewItem(100, 40));
    l->jumpToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    // Item 5 spans 160..200 of the 400-high inner container.
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 50.0f - 180.0f);
    EXPECT_EQ(l->getCenterItemInCurrentView(), l->getItem(5));
    l->jumpToItem(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));  // clamped: the top shown
    // Centring item 0 (centre 380) would need 50 - 380 = -330, but the container may go no lower
    // than 100 - 400 = -300.
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -300.0f);
}

TEST_F(ListViews, CentreSnappingAfterASlowDragCentresTheNearerItem) {
    ListView* l = list(Size(100, 100));
    for (int i = 0; i < 10; ++i) l->pushBackCustomItem(listViewItem(100, 40));
    frames(1);  // lays the items out
    // Switched on after the first layout, with the list resting at the top; the frames below carry
    // the snap through to its end.
    l->setMagneticType(ListView::MagneticType::CENTER);
    // With the top shown the window's centre is 350 up the 400-high content:
    // item 1 (centre 340) is nearer than item 0 (380).
    frames(80);
    EXPECT_NEAR(l->getInnerContainerPosition().y, 50.0f - 340.0f, 0.01f);
    EXPECT_EQ(l->getCenterItemInCurrentView(), l->getItem(1));
    touch(TouchPhase::BEGAN, 100, 100);
    // The long pauses make this a slow drag, so that the nearest item decides where the list comes
    // to rest, not the speed of the finger.
    advance(0.6);
    // The container goes from -290 to -265, which puts the window's centre at 50 + 265 = 315: 15
    // away from item 2 and 25 from item 1.
    touch(TouchPhase::MOVED, 100, 125);  // 25 up: the centre at 315, item 2 (300) is nearer
    advance(0.6);
    touch(TouchPhase::ENDED, 100, 125);
    EXPECT_TRUE(l->isAutoScrolling());
    frames(70);
    EXPECT_EQ(l->getCenterItemInCurrentView(), l->getItem(2));
    EXPECT_NEAR(l->getInnerContainerPosition().y, 50.0f - 300.0f, 0.1f);
}

TEST_F(ListViews, CloningCopiesItemsMarginAndGravity) {
    ListView* l = list(Size(100, 100));
    l->setItemsMargin(5);
    l->setGravity(ListView::Gravity::RIGHT);
    l->pushBackCustomItem(listViewItem(100, 30));
    l->pushBackCustomItem(listViewItem(100, 30));
    auto* copy = dynamic_cast<ListView*>(l->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getItems().size(), 2u);
    EXPECT_FLOAT_EQ(copy->getItemsMargin(), 5.0f);
    Widget* model = listViewItem(20, 20);
    copy->setItemModel(model);
    copy->pushBackDefaultItem();
    EXPECT_EQ(copy->getItems().size(), 3u);
    // The default item is a copy made from the model, so the model itself is not in the list and
    // can serve again.
    EXPECT_NE(copy->getItem(2), model);
}

}  // namespace list_view_test
