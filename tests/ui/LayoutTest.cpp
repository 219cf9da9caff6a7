/*
 * Checks a Layout by itself: its defaults, when it arranges its children, its clipping rectangles
 * and its background. Most of the checks read state back through getters, some of them after
 * running frames; the parameterised suite at the end draws a layer larger than its layout and
 * reads pixels. Layouts have their anchor at (0, 0), so setPosition places their bottom left
 * corner, and the rectangles and pixel positions expected here are worked out from that.
 */
#include <gtest/gtest.h>

#include "engine/scene/LayerColor.h"
#include "engine/ui/HBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scale9Sprite.h"
#include "ui/UiTestSupport.h"

namespace layout_test {

using namespace mosaic;
using namespace mosaic::ui;

class Layouts : public uitest::UiSceneTest {};

TEST_F(Layouts, ANewLayoutIsEmptyAbsoluteAndUnclipped) {
    Layout* layout = Layout::create();
    EXPECT_EQ(layout->getContentSize(), Size(0, 0));
    EXPECT_EQ(layout->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(layout->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(layout->getLayoutType(), Layout::Type::ABSOLUTE);
    EXPECT_FALSE(layout->isClippingEnabled());
    EXPECT_EQ(layout->getDescription(), "Layout");
    EXPECT_EQ(layout->getBackGroundColorVector(), Vec2(0, -1));
}

// Adding a child only asks for a layout; the work is done when the box is next visited. Until then
// a position set by hand holds, and then the layout overwrites it: x 20 / 2 = 10, y 100 - 10 / 2 =
// 95.
TEST_F(Layouts, ChildrenAddedInAFrameAreArrangedAtTheNextVisit) {
    HBox* box = HBox::create(Size(100, 100));
    scene->addChild(box);
    // Gets the box's own first layout out of the way, so that the later move can only come from
    // adding the child.
    frames(1);
    Widget* a = Widget::create();
    a->ignoreContentAdaptWithSize(false);
    a->setContentSize(Size(20, 10));
    box->addChild(a);
    a->setPosition(Vec2(-5, -5));
    EXPECT_EQ(a->getPosition(), Vec2(-5, -5));
    frames(1);
    EXPECT_EQ(a->getPosition(), Vec2(10, 95));
}

// The rectangles are read without running a frame, so getClippingRect has to work them out from
// the current positions and parents when it is called.
TEST_F(Layouts, NestedScissorRectanglesIntersectWithTheirClippingParent) {
    Layout* outer = Layout::create();
    outer->setContentSize(Size(100, 100));
    outer->setClippingType(Layout::ClippingType::SCISSOR);
    outer->setClippingEnabled(true);
    scene->addChild(outer);
    Layout* inner = Layout::create();
    inner->setContentSize(Size(100, 100));
    inner->setClippingType(Layout::ClippingType::SCISSOR);
    inner->setClippingEnabled(true);
    inner->setPosition(Vec2(50, 50));
    outer->addChild(inner);
    // The inner layout spans 50..150 on both axes and the outer one 0..100, which leaves 50..100
    // on each.
    EXPECT_TRUE(inner->getClippingRect().equals(Rect(50, 50, 50, 50)));

    Layout* other = Layout::create();
    other->setContentSize(Size(100, 100));
    other->setClippingType(Layout::ClippingType::SCISSOR);
    other->setClippingEnabled(true);
    other->setPosition(Vec2(-20, 30));
    outer->addChild(other);
    const Rect r = other->getClippingRect();
    // In x, -20..80 is cut to 0..80; in y, 30..130 is cut to 30..100. The child thus loses its
    // left part and its top part, and both origin and size change.
    EXPECT_TRUE(r.equals(Rect(0, 30, 80, 70))) << r.origin.x << "," << r.origin.y << "," << r.size.width << ","
                                                << r.size.height;
}

// Changing the type must take away the layer of the old type; otherwise the solid layer would stay
// among the protected children beside the gradient.
TEST_F(Layouts, OneColourLayerOfTheCurrentTypeAtATime) {
    Layout* layout = Layout::create();
    layout->setContentSize(Size(50, 50));
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
    int colours = 0;
    int gradients = 0;
    for (Node* n : layout->getProtectedChildren()) {
        // The gradient is asked for first, so that a gradient layer is not counted as a plain one
        // even where it also passes as a LayerColor.
        if (dynamic_cast<LayerGradient*>(n))
            ++gradients;
        else if (dynamic_cast<LayerColor*>(n))
            ++colours;
    }
    EXPECT_EQ(colours, 0);
    EXPECT_EQ(gradients, 1);
}

TEST_F(Layouts, BackgroundImageNamesAndInsetsAreKeptUntilScaleNineIsOn) {
    const std::string file = uitest::uiTestPng("layout-bg.png", 30, 30, {255, 0, 0, 255});
    Layout* layout = Layout::create();
    layout->setContentSize(Size(90, 60));
    layout->setBackGroundImage("");
    EXPECT_EQ(layout->getBackGroundImage(), nullptr);
    // Called while no image is set, which has to do nothing.
    layout->removeBackGroundImage();
    layout->setBackGroundImage(file);
    ASSERT_NE(layout->getBackGroundImage(), nullptr);
    EXPECT_EQ(layout->getBackGroundImageTextureSize(), Size(30, 30));
    EXPECT_EQ(layout->getRenderFile().file, file);
    // The layout remembers the insets at once, but hands them to the image only when scale nine is
    // turned on; until then the image reports none. They leave a border of 5 on each side of the
    // 30 x 30 texture.
    layout->setBackGroundImageCapInsets(Rect(5, 5, 20, 20));
    EXPECT_TRUE(layout->getBackGroundImage()->getCapInsets().equals(Rect::ZERO));
    layout->setBackGroundImageScale9Enabled(true);
    EXPECT_TRUE(layout->getBackGroundImage()->getCapInsets().equals(Rect(5, 5, 20, 20)));
    // With scale nine on, the image is stretched to the layout's size instead of keeping the
    // texture's.
    EXPECT_EQ(layout->getBackGroundImage()->getPreferredSize(), Size(90, 60));
    layout->removeBackGroundImage();
    EXPECT_EQ(layout->getBackGroundImage(), nullptr);
    EXPECT_EQ(layout->getRenderFile().file, "");
}

// Runs the same pixel checks for each way of clipping, as both must cut at the same edges.
class LayoutClippingDraw : public uitest::UiSceneTest,
                           public ::testing::WithParamInterface<Layout::ClippingType> {};

TEST_P(LayoutClippingDraw, PixelsOutsideTheRectangleStayUntouched) {
    Layout* layout = Layout::create();
    layout->setContentSize(Size(100, 100));
    layout->setPosition(Vec2(50, 50));
    layout->setClippingType(GetParam());
    layout->setClippingEnabled(true);
    scene->addChild(layout);
    // At (-50, -50) inside a layout at (50, 50), the layer covers 0..200 on both axes and sticks
    // out of the 50..150 clip on each side. A pixel outside the clip is black only if the clipping
    // works.
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 200, 200);
    red->setPosition(Vec2(-50, -50));
    layout->addChild(red);
    frames(2);
    EXPECT_EQ(pixel(100, 100), (uitest::UiRgba{255, 0, 0, 255}));
    // Five points inside the left and top edges; the next two checks are five points outside those
    // same edges.
    EXPECT_EQ(pixel(55, 145), (uitest::UiRgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(45, 100), (uitest::UiRgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(100, 155), (uitest::UiRgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(10, 10), (uitest::UiRgba{0, 0, 0, 255}));

    // Clipping off: the whole layer shows.
    layout->setClippingEnabled(false);
    frames(1);
    EXPECT_EQ(pixel(10, 10), (uitest::UiRgba{255, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Types, LayoutClippingDraw,
                         mosaic_params::Values(Layout::ClippingType::STENCIL, Layout::ClippingType::SCISSOR));

}  // namespace layout_test
