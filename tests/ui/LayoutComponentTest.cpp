/*
 * Checks how a LayoutComponent places and sizes its owner from edges, margins, percents and
 * stretching relative to the parent. The fixture puts a 100 x 50 owner, anchored in its middle,
 * into a 400 x 200 parent and binds the component to it. A typical test sets the rules, calls
 * refreshLayout and compares the owner's position or size with values worked out from those
 * numbers. Setters affect one another, since an edge and a percent position exclude each other on
 * the same axis, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutComponent.h"
#include "ui/UiTestSupport.h"

namespace layout_component_test {

using namespace mosaic;
using namespace mosaic::ui;
using HEdge = LayoutComponent::HorizontalEdge;
using VEdge = LayoutComponent::VerticalEdge;

class LayoutComponents : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        uitest::UiSceneTest::SetUp();
        // After a skip there is no scene to build on, and the three pointers stay null.
        if (IsSkipped()) return;
        parent = Node::create();
        parent->setContentSize(Size(400, 200));
        scene->addChild(parent);
        owner = Node::create();
        owner->setContentSize(Size(100, 50));
        owner->setAnchorPoint(Vec2(0.5f, 0.5f));
        parent->addChild(owner);
        component = LayoutComponent::bindLayoutComponent(owner);
    }
    Node* parent = nullptr;
    Node* owner = nullptr;
    LayoutComponent* component = nullptr;
};

TEST_F(LayoutComponents, RightEdgeKeepsTheRightMargin) {
    component->setHorizontalEdge(HEdge::Right);
    component->setRightMargin(10);
    component->refreshLayout();
    // The owner's right edge belongs at 400 - 10 = 390, and its middle anchor lies half of 100 to
    // the left of that, at 340.
    EXPECT_FLOAT_EQ(owner->getPositionX(), 340.0f);
}

TEST_F(LayoutComponents, CentreStretchFillsBetweenTheMarginsAndNeverGoesNegative) {
    // With the anchor in the corner, the position is the left edge itself and can be compared with
    // the left margin.
    owner->setAnchorPoint(Vec2(0, 0));
    component->setHorizontalEdge(HEdge::Center);
    component->setStretchWidthEnabled(true);
    component->setLeftMargin(20);
    component->setRightMargin(30);
    component->refreshLayout();
    // The width is what the margins leave: 400 - 20 - 30 = 350. The later margins add up to 500,
    // and the remainder of -100 is held at 0.
    EXPECT_FLOAT_EQ(owner->getContentSize().width, 350.0f);
    EXPECT_FLOAT_EQ(owner->getPositionX(), 20.0f);
    component->setLeftMargin(300);
    component->setRightMargin(200);
    component->refreshLayout();
    EXPECT_FLOAT_EQ(owner->getContentSize().width, 0.0f);
}

TEST_F(LayoutComponents, ThePercentAndEdgeSettersExcludeEachOther) {
    component->setHorizontalEdge(HEdge::Left);
    component->setPositionPercentXEnabled(true);
    // The exclusion works both ways: enabling the percent clears the edge here, and further down
    // setting an edge switches the percent off.
    EXPECT_EQ(component->getHorizontalEdge(), HEdge::None);
    component->setVerticalEdge(VEdge::Top);
    EXPECT_EQ(component->getVerticalEdge(), VEdge::Top);
    component->setPositionPercentYEnabled(true);
    component->setVerticalEdge(VEdge::Bottom);
    EXPECT_FALSE(component->isPositionPercentYEnabled());
    component->setPercentWidthEnabled(true);
    component->setStretchWidthEnabled(true);
    EXPECT_FALSE(component->isPercentWidthEnabled());
    component->setPercentHeightEnabled(true);
    EXPECT_FALSE(component->isStretchHeightEnabled());
}

TEST_F(LayoutComponents, InactiveComponentsAndPercentOnlyEdgesLeaveTheOwner) {
    component->setPositionPercentXEnabled(true);
    component->setPositionPercentX(0.25f);
    // A marker value, set after the percent, so that a refresh which wrote the position would
    // replace the 7.
    owner->setPositionX(7);
    component->setActiveEnabled(false);
    component->refreshLayout();
    EXPECT_FLOAT_EQ(owner->getPositionX(), 7.0f);

    component->setActiveEnabled(true);
    component->setPercentOnlyEnabled(true);
    component->refreshLayout();  // edge none still applies the percents
    // A quarter of the parent's 400.
    EXPECT_FLOAT_EQ(owner->getPositionX(), 100.0f);

    component->setHorizontalEdge(HEdge::Right);
    component->setRightMargin(0);
    owner->setPositionX(7);
    component->refreshLayout();
    // Choosing an edge switched the percent off, and percent-only mode does not apply edges, so
    // nothing moves the owner. Applying the right edge would have given 400 - 50 = 350.
    EXPECT_FLOAT_EQ(owner->getPositionX(), 7.0f);
}

TEST_F(LayoutComponents, AZeroParentGivesZeroPercentsNotADivisionByZero) {
    parent->setContentSize(Size(0, 0));
    component->setPositionPercentXEnabled(true);
    component->setPosition(Vec2(30, 40));
    EXPECT_FLOAT_EQ(component->getPositionPercentX(), 0.0f);
    // On the x axis the position goes through the percent, which is 0 for a parent without width,
    // so the requested 30 is lost. The y axis has no percent enabled and takes 40 as given. Width
    // and height below split the same way.
    EXPECT_FLOAT_EQ(owner->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(owner->getPositionY(), 40.0f);
    component->setPercentWidthEnabled(true);
    component->setSize(Size(60, 70));
    EXPECT_FLOAT_EQ(component->getPercentWidth(), 0.0f);
    EXPECT_FLOAT_EQ(owner->getContentSize().width, 0.0f);
    EXPECT_FLOAT_EQ(owner->getContentSize().height, 70.0f);
}

TEST_F(LayoutComponents, BindingTwiceAnswersTheSameComponentAndRefreshesFlowDown) {
    EXPECT_EQ(LayoutComponent::bindLayoutComponent(owner), component);
    EXPECT_EQ(owner->getComponent("__ui_layout"), component);
    Node* grandChild = Node::create();
    grandChild->setContentSize(Size(10, 10));
    owner->addChild(grandChild);
    LayoutComponent* inner = LayoutComponent::bindLayoutComponent(grandChild);
    inner->setPercentWidthEnabled(true);
    inner->setPercentWidth(0.5f);
    component->setPercentWidthEnabled(true);
    component->setPercentWidth(0.5f);  // owner 200 wide
    // The inner component is not refreshed directly. The outer one sets the owner to 0.5 * 400 =
    // 200 first, and the grandchild then takes half of the new width. Working from the former
    // width of 100 would give 50.
    component->refreshLayout();
    EXPECT_FLOAT_EQ(owner->getContentSize().width, 200.0f);
    EXPECT_FLOAT_EQ(grandChild->getContentSize().width, 100.0f);
}

TEST_F(LayoutComponents, AnchorChangesKeepTheOwnerInPlace) {
    owner->setPosition(Vec2(100, 100));
    const Rect before = owner->getBoundingBox();
    component->setAnchorPosition(Vec2(0, 0));
    const Rect after = owner->getBoundingBox();
    EXPECT_FLOAT_EQ(after.origin.x, before.origin.x);
    EXPECT_FLOAT_EQ(after.origin.y, before.origin.y);
    // Moving the anchor from the middle to the corner shifts the position by half the size: 100 -
    // 50 = 50 and 100 - 25 = 75. The box itself stays where it was.
    EXPECT_EQ(owner->getPosition(), Vec2(50, 75));
}

}  // namespace layout_component_test
