/*
 * Lays out small widgets under linear and relative layouts and compares where they land with
 * positions worked out by hand. The placement tests share one path: build a layout, add children
 * through layoutManagerChild, adjust the parameter each child received on being added, call
 * forceDoLayout, then read getPosition. A position is that of the child's anchor point, measured
 * from the layout's bottom left corner with y growing upwards. The last two tests leave placement
 * aside and check which kind of parameter a child holds, and what cloning and copying carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/HBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/RelativeBox.h"
#include "engine/ui/VBox.h"
#include "ui/UiTestSupport.h"

namespace layout_manager_test {

using namespace mosaic;
using namespace mosaic::ui;
using Gravity = LinearLayoutParameter::LinearGravity;
using Align = RelativeLayoutParameter::RelativeAlign;

// The layout must already have its final type when this is called: addChild gives the child a
// parameter of the kind that type needs, and the callers cast to that kind. The expected positions
// also rest on the child keeping exactly the size passed in.
Widget* layoutManagerChild(Layout* layout, const Size& size, const Vec2& anchor) {
    Widget* w = Widget::create();
    w->ignoreContentAdaptWithSize(false);
    w->setContentSize(size);
    w->setAnchorPoint(anchor);
    layout->addChild(w);
    return w;
}

class LinearLayouts : public uitest::UiSceneTest {};

// With centred anchors a 20 x 10 child stands half its size in from its edges: a at x 0 + 10, y
// 100 - 5. The row goes on from a's right edge at 20, so b lands at 20 + 10 = 30.
TEST_F(LinearLayouts, HorizontalPlacesChildrenFromTheLeftAtTheTop) {
    HBox* box = HBox::create(Size(200, 100));
    scene->addChild(box);
    Widget* a = layoutManagerChild(box, Size(20, 10), Vec2(0.5f, 0.5f));
    Widget* b = layoutManagerChild(box, Size(20, 10), Vec2(0.5f, 0.5f));
    box->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(10, 95));
    EXPECT_EQ(b->getPosition(), Vec2(30, 95));

    auto* pa = static_cast<LinearLayoutParameter*>(a->getLayoutParameter());
    // Margin takes left, top, right, bottom. A left margin of 5 moves a's centre to 15 and its
    // right edge to 25, and b follows to 35.
    pa->setMargin(Margin(5, 0, 0, 0));
    box->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(15, 95));
    EXPECT_EQ(b->getPosition(), Vec2(35, 95));
}

// The anchors are (0, 0) here, so positions are bottom left corners. Right gravity puts a at x 100
// - 20 = 80, and the top margin gives y 100 - 4 - 10 = 86. Gravity belongs to the single child: b
// has none set and stays at x 0.
TEST_F(LinearLayouts, VerticalRightGravityWithATopMarginAndTheNextChildBelow) {
    VBox* box = VBox::create(Size(100, 100));
    scene->addChild(box);
    Widget* a = layoutManagerChild(box, Size(20, 10), Vec2(0, 0));
    Widget* b = layoutManagerChild(box, Size(20, 10), Vec2(0, 0));
    auto* pa = static_cast<LinearLayoutParameter*>(a->getLayoutParameter());
    pa->setGravity(Gravity::RIGHT);
    pa->setMargin(Margin(0, 4, 0, 3));
    box->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(80, 86));
    // The next child starts below a's bottom less its bottom margin: 86 - 3 - 10.
    EXPECT_EQ(b->getPosition(), Vec2(0, 73));
}

// One child in a 200 x 100 layout. The wanted position is the centre of a 40 x 20 child, so a
// child flush with the left edge has x 20 and one flush with the top has y 90.
struct GravityCase {
    Layout::Type type;
    Gravity gravity;
    Margin margin;
    Vec2 want;
};

class LinearGravity : public uitest::UiSceneTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(LinearGravity, PlacesTheFirstChild) {
    const GravityCase& c = GetParam();
    Layout* layout = Layout::create();
    layout->setContentSize(Size(200, 100));
    // Set before the child is added, so that the child gets a linear parameter and the static_cast
    // below is valid.
    layout->setLayoutType(c.type);
    scene->addChild(layout);
    Widget* w = layoutManagerChild(layout, Size(40, 20), Vec2(0.5f, 0.5f));
    auto* p = static_cast<LinearLayoutParameter*>(w->getLayoutParameter());
    p->setGravity(c.gravity);
    p->setMargin(c.margin);
    layout->forceDoLayout();
    EXPECT_EQ(w->getPosition(), c.want);
}

// Gravity acts only across the direction of the layout: BOTTOM and CENTER_VERTICAL move a child of
// a row, RIGHT and CENTER_HORIZONTAL one of a column. In the rows with margins (3, 4, 5, 6) the
// left margin is added to x and the top one taken from y, whatever the gravity. The bottom-aligned
// child thus goes from (20, 10) to (23, 6), and the centred one from (100, 90) to (103, 86).
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearGravity,
    mosaic_params::Values(
        GravityCase{Layout::Type::HORIZONTAL, Gravity::NONE, Margin(), Vec2(20, 90)},
        GravityCase{Layout::Type::HORIZONTAL, Gravity::BOTTOM, Margin(), Vec2(20, 10)},
        GravityCase{Layout::Type::HORIZONTAL, Gravity::CENTER_VERTICAL, Margin(), Vec2(20, 50)},
        GravityCase{Layout::Type::HORIZONTAL, Gravity::RIGHT, Margin(), Vec2(20, 90)},  // not a row gravity
        GravityCase{Layout::Type::HORIZONTAL, Gravity::BOTTOM, Margin(3, 4, 5, 6), Vec2(23, 6)},
        GravityCase{Layout::Type::VERTICAL, Gravity::NONE, Margin(), Vec2(20, 90)},
        GravityCase{Layout::Type::VERTICAL, Gravity::RIGHT, Margin(), Vec2(180, 90)},
        GravityCase{Layout::Type::VERTICAL, Gravity::CENTER_HORIZONTAL, Margin(), Vec2(100, 90)},
        GravityCase{Layout::Type::VERTICAL, Gravity::CENTER_HORIZONTAL, Margin(3, 4, 5, 6), Vec2(103, 86)}));

// All relative aligns: a 40 x 20 child, anchor (0.5, 0.5), margins
// (1, 2, 3, 4), in a 200 x 100 layout, against a 50 x 30 sibling whose
// bottom left corner stands at (60, 40) (L 60, R 110, B 40, T 70).
struct AlignCase {
    Align align;
    Vec2 want;
};

class RelativeAligns : public uitest::UiSceneTest, public ::testing::WithParamInterface<AlignCase> {};

// The child is added before the sibling it refers to, so the LOCATION cases also need the layout
// to put off the child until the sibling has its place.
TEST_P(RelativeAligns, PlaceTheChildWithItsMargins) {
    RelativeBox* box = RelativeBox::create(Size(200, 100));
    scene->addChild(box);
    Widget* child = layoutManagerChild(box, Size(40, 20), Vec2(0.5f, 0.5f));
    Widget* sibling = layoutManagerChild(box, Size(50, 30), Vec2(0, 0));
    auto* cp = static_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
    auto* sp = static_cast<RelativeLayoutParameter*>(sibling->getLayoutParameter());
    // The name is how another child's parameter finds this widget; it must match the one given to
    // setRelativeToWidgetName below.
    sp->setRelativeName("anchor");
    sp->setAlign(Align::PARENT_LEFT_BOTTOM);
    // With anchor (0, 0) and bottom left alignment, a left margin of 60 and a bottom margin of 40
    // are themselves the sibling's position.
    sp->setMargin(Margin(60, 0, 0, 40));
    cp->setAlign(GetParam().align);
    // Set in the parent-aligned cases too, where it must have no effect: CENTER_IN_PARENT still
    // gives (100, 50).
    cp->setRelativeToWidgetName("anchor");
    cp->setMargin(Margin(1, 2, 3, 4));
    box->forceDoLayout();
    // Checked first because the wanted positions of the LOCATION cases are worked out from this
    // corner.
    EXPECT_EQ(sibling->getPosition(), Vec2(60, 40));
    EXPECT_FLOAT_EQ(child->getPosition().x, GetParam().want.x);
    EXPECT_FLOAT_EQ(child->getPosition().y, GetParam().want.y);
}

// The margin on the side that faces an edge pushes the child away from it, and a centred axis
// takes no margin. PARENT_TOP_RIGHT gives x 200 - 3 - 20 = 177 and y 100 - 2 - 10 = 88. Against
// the sibling, ABOVE_LEFTALIGN gives x 60 + 1 + 20 = 81 and y 70 + 4 + 10 = 84, while ABOVE_CENTER
// takes the sibling's own centre, 60 + 25 = 85. LEFT_OF_TOPALIGN gives x 60 - 3 - 20 = 37 and y 70
// - 2 - 10 = 58.
INSTANTIATE_TEST_SUITE_P(Cases, RelativeAligns,
                         mosaic_params::Values(AlignCase{Align::NONE, Vec2(21, 88)},
                                           AlignCase{Align::PARENT_TOP_LEFT, Vec2(21, 88)},
                                           AlignCase{Align::PARENT_TOP_CENTER_HORIZONTAL, Vec2(100, 88)},
                                           AlignCase{Align::PARENT_TOP_RIGHT, Vec2(177, 88)},
                                           AlignCase{Align::PARENT_LEFT_CENTER_VERTICAL, Vec2(21, 50)},
                                           AlignCase{Align::CENTER_IN_PARENT, Vec2(100, 50)},
                                           AlignCase{Align::PARENT_RIGHT_CENTER_VERTICAL, Vec2(177, 50)},
                                           AlignCase{Align::PARENT_LEFT_BOTTOM, Vec2(21, 14)},
                                           AlignCase{Align::PARENT_BOTTOM_CENTER_HORIZONTAL, Vec2(100, 14)},
                                           AlignCase{Align::PARENT_RIGHT_BOTTOM, Vec2(177, 14)},
                                           AlignCase{Align::LOCATION_ABOVE_LEFTALIGN, Vec2(81, 84)},
                                           AlignCase{Align::LOCATION_ABOVE_CENTER, Vec2(85, 84)},
                                           AlignCase{Align::LOCATION_ABOVE_RIGHTALIGN, Vec2(87, 84)},
                                           AlignCase{Align::LOCATION_LEFT_OF_TOPALIGN, Vec2(37, 58)},
                                           AlignCase{Align::LOCATION_LEFT_OF_CENTER, Vec2(37, 55)},
                                           AlignCase{Align::LOCATION_LEFT_OF_BOTTOMALIGN, Vec2(37, 54)},
                                           AlignCase{Align::LOCATION_RIGHT_OF_TOPALIGN, Vec2(131, 58)},
                                           AlignCase{Align::LOCATION_RIGHT_OF_CENTER, Vec2(131, 55)},
                                           AlignCase{Align::LOCATION_RIGHT_OF_BOTTOMALIGN, Vec2(131, 54)},
                                           AlignCase{Align::LOCATION_BELOW_LEFTALIGN, Vec2(81, 28)},
                                           AlignCase{Align::LOCATION_BELOW_CENTER, Vec2(85, 28)},
                                           AlignCase{Align::LOCATION_BELOW_RIGHTALIGN, Vec2(87, 28)}));

class RelativeLayouts : public uitest::UiSceneTest {};

// The widget above cannot be placed until base is, yet it comes first in the child list. Once base
// stands at (0, 0) with its top at 10, the other one goes to y 10.
TEST_F(RelativeLayouts, ASiblingListedLaterIsPlacedFirstInALaterPass) {
    RelativeBox* box = RelativeBox::create(Size(200, 100));
    scene->addChild(box);
    Widget* above = layoutManagerChild(box, Size(20, 10), Vec2(0, 0));
    Widget* base = layoutManagerChild(box, Size(20, 10), Vec2(0, 0));
    auto* ap = static_cast<RelativeLayoutParameter*>(above->getLayoutParameter());
    auto* bp = static_cast<RelativeLayoutParameter*>(base->getLayoutParameter());
    bp->setRelativeName("base");
    bp->setAlign(Align::PARENT_LEFT_BOTTOM);
    ap->setAlign(Align::LOCATION_ABOVE_LEFTALIGN);
    ap->setRelativeToWidgetName("base");
    box->forceDoLayout();
    EXPECT_EQ(base->getPosition(), Vec2(0, 0));
    EXPECT_EQ(above->getPosition(), Vec2(0, 10));
}

// Each of a and b waits for the other, so neither can ever be placed; forceDoLayout must notice
// that a pass gets nowhere and return instead of looping.
TEST_F(RelativeLayouts, ACycleLeavesBothUnmovedAndAMissingNameUsesTheOrigin) {
    RelativeBox* box = RelativeBox::create(Size(200, 100));
    scene->addChild(box);
    Widget* a = layoutManagerChild(box, Size(20, 10), Vec2(0, 0));
    Widget* b = layoutManagerChild(box, Size(20, 10), Vec2(0, 0));
    Widget* lost = layoutManagerChild(box, Size(20, 10), Vec2(0, 0));
    // Starting positions away from (0, 0), so that a widget left alone can be told from one that
    // was put at the origin.
    a->setPosition(Vec2(7, 7));
    b->setPosition(Vec2(9, 9));
    auto* pa = static_cast<RelativeLayoutParameter*>(a->getLayoutParameter());
    auto* pb = static_cast<RelativeLayoutParameter*>(b->getLayoutParameter());
    auto* pl = static_cast<RelativeLayoutParameter*>(lost->getLayoutParameter());
    pa->setRelativeName("a");
    pb->setRelativeName("b");
    pa->setRelativeToWidgetName("b");
    pb->setRelativeToWidgetName("a");
    pa->setAlign(Align::LOCATION_RIGHT_OF_TOPALIGN);
    pb->setAlign(Align::LOCATION_RIGHT_OF_TOPALIGN);
    // No sibling has this name. The reference point is then (0, 0), and the margins alone give the
    // position: left 5, bottom 6.
    pl->setRelativeToWidgetName("nobody");
    pl->setAlign(Align::LOCATION_ABOVE_LEFTALIGN);
    pl->setMargin(Margin(5, 0, 0, 6));
    box->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(7, 7));
    EXPECT_EQ(b->getPosition(), Vec2(9, 9));
    EXPECT_EQ(lost->getPosition(), Vec2(5, 6));
}

// No layout pass or frame runs here, so the parameters have to be supplied by addChild and
// setLayoutType themselves. The casts are dynamic because the kind of parameter is what is being
// tested: a wrong kind gives null.
TEST_F(RelativeLayouts, SwitchingTheTypeAddsARelativeParameterBesideTheLinearOne) {
    HBox* box = HBox::create();
    EXPECT_EQ(box->getLayoutType(), Layout::Type::HORIZONTAL);
    Widget* w = layoutManagerChild(box, Size(10, 10), Vec2(0, 0));
    auto* linear = dynamic_cast<LinearLayoutParameter*>(w->getLayoutParameter());
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->getGravity(), Gravity::NONE);
    box->setLayoutType(Layout::Type::RELATIVE);
    EXPECT_NE(dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter()), nullptr);
    box->setLayoutType(Layout::Type::HORIZONTAL);
    // The current parameter was the relative one, so a fresh linear one comes.
    auto* again = dynamic_cast<LinearLayoutParameter*>(w->getLayoutParameter());
    ASSERT_NE(again, nullptr);
    // Only the addresses are compared. The old pointer is not followed after the type has changed,
    // so nothing here depends on that object still being alive.
    EXPECT_NE(again, linear);
}

TEST(LayoutParameters, CloneAndCopyKeepTheirOwnKinds) {
    RelativeLayoutParameter* r = RelativeLayoutParameter::create();
    r->setMargin(Margin(1, 2, 3, 4));
    r->setAlign(Align::LOCATION_BELOW_CENTER);
    r->setRelativeName("me");
    r->setRelativeToWidgetName("you");
    // Set by hand so that the false expected of the copy means something: a clone takes the
    // margin, the align and the names, but starts with this flag cleared.
    r->_put = true;
    auto* copy = dynamic_cast<RelativeLayoutParameter*>(r->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getAlign(), Align::LOCATION_BELOW_CENTER);
    EXPECT_EQ(copy->getRelativeName(), "me");
    EXPECT_EQ(copy->getRelativeToWidgetName(), "you");
    EXPECT_TRUE(copy->getMargin().equals(Margin(1, 2, 3, 4)));
    EXPECT_FALSE(copy->_put);

    LinearLayoutParameter* l = LinearLayoutParameter::create();
    l->setGravity(Gravity::BOTTOM);
    LayoutParameter* plain = LayoutParameter::create();
    plain->setMargin(Margin(9, 9, 9, 9));
    // The source is a plain parameter that has a margin but no gravity. Copying from it must take
    // over the margin and leave the gravity set above as it was.
    l->copyProperties(plain);
    EXPECT_EQ(l->getGravity(), Gravity::BOTTOM);
    EXPECT_EQ(l->getMargin().left, 9.0f);
    EXPECT_EQ(LinearLayoutParameter::create()->getLayoutType(), LayoutParameter::Type::LINEAR);
    // There is no scene fixture here, so the test empties the autorelease pool itself. This has to
    // stay last, since the parameters made above may be gone afterwards.
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace layout_manager_test
