#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vector.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "support/StandInScriptHost.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace menu_test {

using testing::Rgba;
using testing::SceneRenderHarness;

// A 100 × 100 window; the menu sits at its centre (50, 50). Item A covers
// x 15..35 and item B x 65..85, both y 40..60.
class MenuTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        scene = Scene::create();
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    MenuItem* makeItem(const Vec2& position, int* counter, const Size& size = Size(20, 20)) {
        MenuItem* item = MenuItem::create([counter](Ref*) { ++*counter; });
        item->setContentSize(size);
        item->setPosition(position);
        return item;
    }

    // Positions in window points, y from the top (the view's own input space).
    void touch(TouchPhase phase, float x, float y) {
        const intptr_t id = 7;
        harness.view()->injectTouches(phase, 1, &id, &x, &y);
    }
    void tap(float x, float y) {
        touch(TouchPhase::BEGAN, x, y);
        touch(TouchPhase::ENDED, x, y);
    }

    SceneRenderHarness harness{100, 100};
    Scene* scene = nullptr;
};

TEST_F(MenuTouchTest, MenuFillsTheWindowAroundItsCentre) {
    Menu* menu = Menu::create();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getContentSize(), Size(100, 100));
    EXPECT_EQ(menu->getPosition(), Vec2(50, 50));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->isCascadeColorEnabled());
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    EXPECT_EQ(menu->getDescription(), "<Menu | Tag = -1>");
}

TEST_F(MenuTouchTest, ArgumentListStopsAtTheFirstNull) {
    int count = 0;
    MenuItem* a = makeItem(Vec2(-25, 0), &count);
    MenuItem* b = makeItem(Vec2(25, 0), &count);
    Menu* menu = Menu::create(a, b, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(b->getLocalZOrder(), 1);

    Menu* one = Menu::create(makeItem(Vec2(), &count), nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getChildrenCount(), 1u);

    Menu* empty = Menu::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

TEST_F(MenuTouchTest, TapOnAnItemRunsItsCallbackOnce) {
    int aCount = 0;
    int bCount = 0;
    MenuItem* a = makeItem(Vec2(-25, 0), &aCount);
    Ref* sender = nullptr;
    a->setCallback([&](Ref* item) {
        ++aCount;
        sender = item;
    });
    Menu* menu = Menu::create(a, makeItem(Vec2(25, 0), &bCount), nullptr);
    scene->addChild(menu);
    harness.run(scene);

    tap(25, 50);
    EXPECT_EQ(aCount, 1);
    EXPECT_EQ(bCount, 0);
    EXPECT_EQ(sender, a);
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    EXPECT_FALSE(a->isSelected());
}

// One touch per case: where it begins, where it moves (in order), where it
// ends, and which item's callback runs.
struct MenuTouchScript {
    const char* name;
    Vec2 began;
    std::vector<Vec2> moves;
    bool cancelled;
    Vec2 ended;
    int expectA;
    int expectB;
};

void PrintTo(const MenuTouchScript& script, std::ostream* out) { *out << script.name; }

class MenuTouchScriptTest : public MenuTouchTest, public ::testing::WithParamInterface<MenuTouchScript> {};

TEST_P(MenuTouchScriptTest, ActivatesTheItemHighlightedLast) {
    const MenuTouchScript& script = GetParam();
    int aCount = 0;
    int bCount = 0;
    MenuItem* a = makeItem(Vec2(-25, 0), &aCount);
    MenuItem* b = makeItem(Vec2(25, 0), &bCount);
    Menu* menu = Menu::create(a, b, nullptr);
    scene->addChild(menu);
    harness.run(scene);

    touch(TouchPhase::BEGAN, script.began.x, script.began.y);
    for (const Vec2& move : script.moves) touch(TouchPhase::MOVED, move.x, move.y);
    touch(script.cancelled ? TouchPhase::CANCELLED : TouchPhase::ENDED, script.ended.x, script.ended.y);

    EXPECT_EQ(aCount, script.expectA);
    EXPECT_EQ(bCount, script.expectB);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MenuTouchScriptTest,
    mosaic_params::Values(MenuTouchScript{"BeginAndEndOnA", {25, 50}, {}, false, {25, 50}, 1, 0},
                      MenuTouchScript{"BeginOnAEndOnB", {25, 50}, {{75, 50}}, false, {75, 50}, 0, 1},
                      MenuTouchScript{"MoveOffEndsOnNothing", {25, 50}, {{50, 90}}, false, {50, 90}, 0, 0},
                      MenuTouchScript{"BackToAAfterB", {25, 50}, {{75, 50}, {30, 45}}, false, {30, 45}, 1, 0},
                      // The end position is not tested again: the item highlighted last wins.
                      MenuTouchScript{"EndPositionIsNotRetested", {25, 50}, {}, false, {75, 50}, 1, 0},
                      MenuTouchScript{"BeginOutsideEveryItem", {50, 90}, {{25, 50}}, false, {25, 50}, 0, 0},
                      MenuTouchScript{"CancelActivatesNothing", {25, 50}, {}, true, {25, 50}, 0, 0}),
    [](const ::testing::TestParamInfo<MenuTouchScript>& info) { return std::string(info.param.name); });

TEST_F(MenuTouchTest, LaterChildWinsWhereItemsOverlap) {
    int under = 0;
    int over = 0;
    Menu* menu = Menu::create(makeItem(Vec2(0, 0), &under, Size(40, 40)), makeItem(Vec2(5, 0), &over), nullptr);
    scene->addChild(menu);
    harness.run(scene);

    tap(55, 50);  // inside both
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap(35, 50);  // inside the big one only
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(MenuTouchTest, DisabledOrInvisibleItemsAndHiddenMenusAreNeverHit) {
    int aCount = 0;
    int bCount = 0;
    MenuItem* a = makeItem(Vec2(-25, 0), &aCount);
    MenuItem* b = makeItem(Vec2(25, 0), &bCount);
    Menu* menu = Menu::create(a, b, nullptr);
    Node* holder = Node::create();
    holder->addChild(menu);
    scene->addChild(holder);
    harness.run(scene);

    a->setEnabled(false);
    b->setVisible(false);
    tap(25, 50);
    tap(75, 50);
    EXPECT_EQ(aCount, 0);
    EXPECT_EQ(bCount, 0);

    a->setEnabled(true);
    b->setVisible(true);
    holder->setVisible(false);  // a hidden ancestor hides the whole menu from touches
    tap(25, 50);
    EXPECT_EQ(aCount, 0);

    holder->setVisible(true);
    menu->setEnabled(false);
    tap(25, 50);
    EXPECT_EQ(aCount, 0);

    menu->setEnabled(true);
    tap(25, 50);
    tap(75, 50);
    EXPECT_EQ(aCount, 1);
    EXPECT_EQ(bCount, 1);
}

TEST_F(MenuTouchTest, UnclaimedTouchReachesTheLayerBelow) {
    int aCount = 0;
    Menu* menu = Menu::create(makeItem(Vec2(-25, 0), &aCount), nullptr);
    int layerTouches = 0;
    Layer* below = Layer::create();
    below->setTouchMode(Layer::ONE_BY_ONE);
    below->setTouchEnabled(true);
    // The dispatcher offers the touch to the menu first (drawn later).
    scene->addChild(below);
    scene->addChild(menu);
    auto* listener = static_cast<EventListenerTouchOneByOne*>(below->getTouchListener());
    ASSERT_NE(listener, nullptr);
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++layerTouches;
        return true;
    };
    harness.run(scene);

    tap(25, 50);  // on the item: the menu swallows it
    EXPECT_EQ(aCount, 1);
    EXPECT_EQ(layerTouches, 0);
    tap(50, 90);  // on no item: the menu does not claim it
    EXPECT_EQ(layerTouches, 1);
}

TEST_F(MenuTouchTest, RemovingTheSelectedItemWhileTrackingActivatesNothing) {
    int aCount = 0;
    MenuItem* a = makeItem(Vec2(-25, 0), &aCount);
    Menu* menu = Menu::create(a, nullptr);
    scene->addChild(menu);
    harness.run(scene);

    touch(TouchPhase::BEGAN, 25, 50);
    EXPECT_EQ(menu->getSelectedItem(), a);
    menu->removeChild(a, true);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touch(TouchPhase::ENDED, 25, 50);
    EXPECT_EQ(aCount, 0);
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTouchTest, CallbackMayRemoveTheMenuOrTheItem) {
    int count = 0;
    MenuItem* a = makeItem(Vec2(-25, 0), &count);
    Menu* menu = Menu::create(a, nullptr);
    a->setCallback([&](Ref* sender) {
        ++count;
        static_cast<Node*>(sender)->removeFromParent();  // the item goes first
        menu->removeFromParent();                        // then the menu
    });
    const std::size_t before = scene->getChildrenCount();
    scene->addChild(menu);
    harness.run(scene);

    // Both are freed once the touch has been handled; the sanitizers see
    // any use after that.
    tap(25, 50);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(scene->getChildrenCount(), before);
    tap(25, 50);
    EXPECT_EQ(count, 1);
    harness.step(1);
}

TEST_F(MenuTouchTest, ExitWhileTrackingUnselectsTheItem) {
    int count = 0;
    MenuItem* a = makeItem(Vec2(-25, 0), &count);
    Menu* menu = Menu::create(a, nullptr);
    menu->retain();
    scene->addChild(menu);
    harness.run(scene);

    touch(TouchPhase::BEGAN, 25, 50);
    EXPECT_TRUE(a->isSelected());
    menu->removeFromParent();
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    touch(TouchPhase::ENDED, 25, 50);
    EXPECT_EQ(count, 0);
    menu->release();
}

// The sprite item shows its images as a person would see them: red normally,
// green while the finger is on it, blue while disabled.
TEST_F(MenuTouchTest, SpriteItemShowsSelectedWhileHeldAndDisabledImage) {
    int count = 0;
    MenuItemSprite* item = MenuItemSprite::create(LayerColor::create(Color4B(255, 0, 0, 255), 30, 30),
                                                  LayerColor::create(Color4B(0, 255, 0, 255), 30, 30),
                                                  LayerColor::create(Color4B(0, 0, 255, 255), 30, 30),
                                                  [&](Ref*) { ++count; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 30));
    Menu* menu = Menu::create(item, nullptr);  // item centred: x, y 35..65
    scene->addChild(menu);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(50, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(harness.pixel(20, 50), (Rgba{0, 0, 0, 255}));

    touch(TouchPhase::BEGAN, 50, 50);
    harness.step(1);
    EXPECT_EQ(harness.pixel(50, 50), (Rgba{0, 255, 0, 255}));
    touch(TouchPhase::ENDED, 50, 50);
    harness.step(1);
    EXPECT_EQ(harness.pixel(50, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(count, 1);

    item->setEnabled(false);
    harness.step(1);
    EXPECT_EQ(harness.pixel(50, 50), (Rgba{0, 0, 255, 255}));
    tap(50, 50);
    EXPECT_EQ(count, 1);
}

// The whole picture: a colour layer under a menu of image items; one tap runs
// the callback once and the frame keeps the right pixels.
TEST_F(MenuTouchTest, ColourLayerAndMenuDrawAndOneTapRunsOneCallback) {
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    int count = 0;
    MenuItemSprite* item = MenuItemSprite::create(LayerColor::create(Color4B(255, 255, 0, 255), 20, 20),
                                                  nullptr, [&](Ref*) { ++count; });
    Menu* menu = Menu::create(item, nullptr);
    scene->addChild(menu);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(50, 50), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(harness.pixel(10, 10), (Rgba{0, 0, 255, 255}));

    tap(50, 50);
    harness.step(1);
    EXPECT_EQ(count, 1);
    // No selected image: the normal one showed all along.
    EXPECT_EQ(harness.pixel(50, 50), (Rgba{255, 255, 0, 255}));
}

TEST_F(MenuTouchTest, TogglesIndexAdvancesBeforeItsCallbackRuns) {
    int unused = 0;
    std::vector<unsigned int> seen;
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        makeItem(Vec2(), &unused), makeItem(Vec2(), &unused), makeItem(Vec2(), &unused), nullptr);
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(-25, 0);
    Menu* menu = Menu::create(toggle, nullptr);
    scene->addChild(menu);
    harness.run(scene);

    for (int i = 0; i < 4; ++i) tap(25, 50);
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 2, 0, 1}));
    EXPECT_EQ(unused, 0);  // sub-items are shown, not activated
}

TEST_F(MenuTouchTest, ScriptHostThatHandlesEnterAndExitKeepsTheMenuOut) {
    std::vector<int> actions;
    bool handled = true;
    ScriptEngineManager::getInstance()->setScriptEngine(new testing::NodeEventScriptHost(&actions, &handled));
    Menu* menu = Menu::create();
    menu->onEnter();
    EXPECT_FALSE(menu->isRunning());
    EXPECT_EQ(actions, (std::vector<int>{kNodeOnEnter}));

    handled = false;
    menu->onEnter();
    EXPECT_TRUE(menu->isRunning());
    handled = true;
    actions.clear();
    menu->onExit();
    EXPECT_TRUE(menu->isRunning());  // the host took the exit
    EXPECT_EQ(actions, (std::vector<int>{kNodeOnExit}));
    handled = false;
    menu->onExit();
    EXPECT_FALSE(menu->isRunning());
    ScriptEngineManager::getInstance()->removeScriptEngine();
}

// ---------------------------------------------------------------- layout

class MenuLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    Menu* menuOf(int count, const Size& size) {
        Vector<MenuItem*> items;
        for (int i = 0; i < count; ++i) {
            MenuItem* item = MenuItem::create();
            item->setContentSize(size);
            items.pushBack(item);
        }
        return Menu::createWithArray(items);
    }
    static std::vector<Vec2> positions(Menu* menu) {
        std::vector<Vec2> out;
        for (Node* child : menu->getChildren()) out.push_back(child->getPosition());
        return out;
    }

    SceneRenderHarness harness{300, 200};
};

TEST_F(MenuLayoutTest, VerticalColumnIsCentredWithTheFirstOnTop) {
    Menu* menu = menuOf(3, Size(40, 20));
    menu->alignItemsVertically();
    EXPECT_EQ(positions(menu), (std::vector<Vec2>{{0, 25}, {0, 0}, {0, -25}}));
}

TEST_F(MenuLayoutTest, HorizontalRowUsesScaledWidths) {
    Menu* menu = menuOf(2, Size(20, 10));
    menu->getChildren().at(1)->setScale(2.0f);  // 40 wide on screen
    menu->alignItemsHorizontallyWithPadding(10);
    // width = -10 + 30 + 50 = 70: x from -35.
    EXPECT_EQ(positions(menu), (std::vector<Vec2>{{-25, 0}, {15, 0}}));
}

// Item sizes a script or file made huge or no number: every layout places
// its items without an integer conversion or sum going out of range (the
// sanitizer build checks), and a NaN item leaves the others where they were.
TEST_F(MenuLayoutTest, HostileItemSizesAreLaidOutHeld) {
    ValueVector counts{Value(2), Value(2)};
    for (float size : {1e30f, -1e30f, std::nanf(""), std::numeric_limits<float>::infinity(), 2147483648.0f}) {
        for (bool columns : {true, false}) {
            Menu* menu = menuOf(4, Size(size, size));
            if (columns) {
                menu->alignItemsInColumns(counts);
            } else {
                menu->alignItemsInRows(counts);
            }
            EXPECT_EQ(positions(menu).size(), 4u);
        }
    }
    // Many items of the largest height: the sums pass what an int holds.
    Menu* tall = menuOf(8, Size(10, 2147483520.0f));
    tall->alignItemsInColumns(ValueVector{Value(1)});
    const std::vector<Vec2> placed = positions(tall);
    for (size_t i = 1; i < placed.size(); ++i) EXPECT_LT(placed[i].y, placed[i - 1].y) << "item " << i;
    // Still centred on the menu: the first as far above as the last below
    // (floats of about 7.5e9 are a few thousand apart).
    EXPECT_GT(placed.front().y, 0.0f);
    EXPECT_NEAR(placed.front().y, -placed.back().y, 8192.0f);
    // A NaN item among ordinary ones keeps their layout.
    Menu* mixed = menuOf(3, Size(10, 10));
    mixed->getChildren().at(1)->setContentSize(Size(10, std::nanf("")));
    mixed->alignItemsInColumns(ValueVector{Value(2), Value(1)});
    EXPECT_EQ(positions(mixed).at(0).x, -50.0f);
    EXPECT_EQ(positions(mixed).at(2).x, 0.0f);
}

struct MenuGridCase {
    const char* name;
    bool columns;  // alignItemsInColumns, else alignItemsInRows
    std::vector<int> counts;
    int children;
    std::vector<Vec2> expected;
};

void PrintTo(const MenuGridCase& c, std::ostream* out) { *out << c.name; }

class MenuGridLayoutTest : public MenuLayoutTest, public ::testing::WithParamInterface<MenuGridCase> {};

TEST_P(MenuGridLayoutTest, PlacesChildrenOfTenByTen) {
    const MenuGridCase& c = GetParam();
    Menu* menu = menuOf(c.children, Size(10, 10));
    ValueVector counts;
    for (int n : c.counts) counts.push_back(Value(n));
    if (c.columns) {
        menu->alignItemsInColumns(counts);
    } else {
        menu->alignItemsInRows(counts);
    }
    EXPECT_EQ(positions(menu), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, MenuGridLayoutTest,
    mosaic_params::Values(
        // Rows spread across the 300-point window, 5 points apart.
        MenuGridCase{"RowsOfTwoAndOne", true, {2, 1}, 3, {{-50, 7}, {50, 7}, {0, -8}}},
        // Counts that run out: each child left over gets a centred row.
        MenuGridCase{"RowsCountsRunOut", true, {2}, 3, {{-50, 7}, {50, 7}, {0, -8}}},
        MenuGridCase{"RowsNoCountsAtAll", true, {}, 2, {{0, 7}, {0, -8}}},
        // A count larger than the children left: the open row is laid out as it is.
        MenuGridCase{"RowsCountTooLarge", true, {5}, 2, {{-100, 0}, {-50, 0}}},
        MenuGridCase{"ColumnsOfTwoAndOne", false, {2, 1}, 3, {{-10, -75}, {-10, -95}, {5, -90}}},
        MenuGridCase{"ColumnsCountsRunOut", false, {2}, 3, {{-10, -75}, {-10, -95}, {5, -90}}},
        MenuGridCase{"ColumnsCountTooLarge", false, {5}, 2, {{0, -75}, {0, -95}}}),
    [](const ::testing::TestParamInfo<MenuGridCase>& info) { return std::string(info.param.name); });

}  // namespace menu_test
}  // namespace mosaic
