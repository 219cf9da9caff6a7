/*
 * Builds one complete screen out of real widgets and drives it with touches, checking both the
 * pixels drawn and the state the widgets report. SetUp assembles the tree and hooks callbacks that
 * write to counters and vectors in the fixture; the tests then tap or drag at fixed world points
 * and read those records back. The coordinates in the tests follow from the sizes and positions
 * given in SetUp, so moving a widget there means working out the touch and pixel points again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UiTestSupport.h"

namespace widget_screen_test {

using namespace mosaic;
using namespace mosaic::ui;

const uitest::UiRgba kScreenRed{255, 0, 0, 255};
const uitest::UiRgba kScreenGreen{0, 255, 0, 255};
const uitest::UiRgba kScreenBlue{0, 0, 255, 255};
const uitest::UiRgba kScreenCyan{0, 255, 255, 255};

// A whole screen: a nine-slice background, a page view whose first page
// holds a list of 50 buttons and texts and whose second holds a loading
// bar, a slider and a group of radio buttons.
class WidgetScreen : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        uitest::UiSceneTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the screen is built.
        if (IsSkipped()) return;
        // Green in the middle with a red border 5 pixels wide, so stretched corners or edges would
        // show up as red in the wrong place.
        const std::string bg = uitest::uiTestPng("screen-bg.png", 30, 30, {0, 255, 0, 255}, {255, 0, 0, 255}, 5);
        const std::string blue = uitest::uiTestPng("screen-button.png", 120, 20, {0, 0, 255, 255});
        const std::string cyan = uitest::uiTestPng("screen-bar.png", 100, 10, {0, 255, 255, 255});
        const std::string grey = uitest::uiTestPng("screen-slider.png", 100, 10, {90, 90, 90, 255});
        const std::string ball = uitest::uiTestPng("screen-ball.png", 10, 10, {255, 255, 255, 255});
        const std::string radioBg = uitest::uiTestPng("screen-radio.png", 16, 16, {255, 255, 0, 255});
        const std::string radioCross = uitest::uiTestPng("screen-cross.png", 16, 16, {0, 0, 0, 255});

        root = Layout::create();
        root->setContentSize(Size(200, 200));
        root->setBackGroundImageScale9Enabled(true);
        root->setBackGroundImage(bg);
        // The insets match the border of the image: 5 + 20 + 5 = 30, which leaves the red edge
        // unstretched on each side.
        root->setBackGroundImageCapInsets(Rect(5, 5, 20, 20));
        scene->addChild(root);

        pages = PageView::create();
        pages->setContentSize(Size(120, 100));
        pages->setPosition(Vec2(40, 90));
        pages->addEventListener([this](Ref*, PageView::EventType) { ++turns; });
        root->addChild(pages);

        Widget* first = Widget::create();
        pages->addPage(first);
        list = ListView::create();
        list->setContentSize(Size(120, 70));
        // In world points the list covers x 40..160 and y 120..190: the page view starts at (40,
        // 90), and the list lies 30 above its bottom and is 70 high.
        list->setPosition(Vec2(0, 30));
        for (int i = 0; i < 50; ++i) {
            if (i % 2 == 0) {
                Button* b = Button::create(blue);
                // The index is captured by value, since the loop variable is gone by the time a
                // click arrives.
                b->addClickEventListener([this, i](Ref*) { clicked.push_back(i); });
                list->pushBackCustomItem(b);
            } else {
                list->pushBackCustomItem(Text::create("Row " + std::to_string(i), "Helvetica", 14));
            }
        }
        first->addChild(list);

        Widget* second = Widget::create();
        pages->addPage(second);
        bar = LoadingBar::create(cyan, 50);
        bar->setPosition(Vec2(60, 80));
        second->addChild(bar);
        slider = Slider::create(grey, ball);
        slider->setPosition(Vec2(60, 50));
        second->addChild(slider);
        group = RadioButtonGroup::create();
        second->addChild(group);
        for (float x : {30.0f, 90.0f}) {
            RadioButton* r = RadioButton::create(radioBg, radioCross);
            r->setPosition(Vec2(x, 20));
            // The button is added twice on purpose: to the page, which places it in the tree, and
            // to the group, which tracks the selection.
            second->addChild(r);
            group->addRadioButton(r);
        }
        group->addEventListener([this](RadioButton*, int index, RadioButtonGroup::EventType) {
            groupIndices.push_back(index);
        });
        frames(2);
    }
    // Moves in a single step with 0.6 seconds before and after it, so the finger has been resting
    // for a while when it lifts.
    void slowDrag(float x0, float y0, float x1, float y1) {
        touch(TouchPhase::BEGAN, x0, y0);
        advance(0.6);
        touch(TouchPhase::MOVED, x1, y1);
        advance(0.6);
        touch(TouchPhase::ENDED, x1, y1);
    }
    Vec2 centreOf(Node* n) const {
        return n->convertToWorldSpace(Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
    }

    // These pointers do not own anything; the widgets hang in the tree below the scene.
    Layout* root = nullptr;
    PageView* pages = nullptr;
    ListView* list = nullptr;
    LoadingBar* bar = nullptr;
    Slider* slider = nullptr;
    RadioButtonGroup* group = nullptr;
    int turns = 0;
    std::vector<int> clicked;
    std::vector<int> groupIndices;
};

TEST_F(WidgetScreen, TheBackgroundKeepsItsCornersAndTheListStartsAtTheTop) {
    // The root is 200 wide and its border stays 5 wide, so x 2 and 197 are red while 12 and 187
    // are already green.
    EXPECT_EQ(pixel(2, 100), kScreenRed);
    EXPECT_EQ(pixel(12, 100), kScreenGreen);
    EXPECT_EQ(pixel(197, 100), kScreenRed);
    EXPECT_EQ(pixel(187, 100), kScreenGreen);
    EXPECT_EQ(pixel(100, 197), kScreenRed);
    EXPECT_EQ(pixel(100, 180), kScreenBlue);  // the first button, at the top of the list
    EXPECT_EQ(pixel(100, 100), kScreenGreen);  // below the list, inside the page
    EXPECT_EQ(pixel(20, 180), kScreenGreen);   // left of the page view
    EXPECT_EQ(list->getItems().size(), 50u);
}

TEST_F(WidgetScreen, ATapOnAButtonClicksAndADragScrollsTheList) {
    tap(100, 180);
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    slowDrag(100, 130, 100, 160);  // 30 up, starting between buttons would still scroll
    frames(2);
    EXPECT_EQ(clicked.size(), 1u);
    Widget* third = list->getItem(2);
    const Vec2 c = centreOf(third);
    // The row height of the texts depends on the font, so the third item's centre is only bounded.
    // The bounds keep it inside the list's 120..190, where its pixel can be seen.
    ASSERT_GT(c.y, 125.0f);
    ASSERT_LT(c.y, 185.0f);
    EXPECT_EQ(pixel(int(c.x), int(c.y)), kScreenBlue);
    // Nothing of the list shows outside the page view.
    EXPECT_EQ(pixel(100, 198), kScreenRed);
}

TEST_F(WidgetScreen, ADragAcrossThePageBoundaryTurnsToTheControls) {
    slowDrag(150, 100, 70, 100);  // 80 of 120 points to the left, below the list
    // Gives the page turn time to finish before the index and the container position are read. One
    // page is 120 wide, hence -120.
    frames(70);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_NEAR(pages->getInnerContainerPosition().x, -120.0f, 0.5f);
    // The bar at 50 percent: its left half cyan, its right half not drawn.
    EXPECT_EQ(pixel(75, 170), kScreenCyan);
    // The bar is centred at world x 100 and is 100 wide. At 50 percent it is drawn from 50 to 100,
    // so at 125 the green background shows through.
    EXPECT_EQ(pixel(125, 170), kScreenGreen);

    tap(130, 110);  // the second radio button
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
    EXPECT_EQ(groupIndices, (std::vector<int>{1}));
    tap(139, 140);  // the slider bar spans x 50..150
    // The tap lies 139 - 50 = 89 points into a bar 100 points wide, which makes 89 percent.
    EXPECT_NEAR(slider->getPercent(), 89, 1);
}

}  // namespace widget_screen_test
