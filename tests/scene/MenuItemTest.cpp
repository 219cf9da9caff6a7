/*
 * Checks menu items on their own, with no menu around them: the tests call selected, unselected,
 * activate and setEnabled directly and then look at callbacks, child nodes, sizes, colours and
 * scale. Zoom actions move only when a test steps the action manager. Plain nodes with a set size
 * take the place of labels and images wherever only size, parent or visibility matters. Font
 * defaults and the script engine are shared by the whole process, so tests that change them put
 * them back before their first check that can end the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "support/StandInScriptHost.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace menu_item_test {

using testing::SceneRenderHarness;

class MenuItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Steps every running action by dt, as the frame would.
    void stepActions(float dt) { Director::getInstance()->getActionManager()->update(dt); }

    // Gives a node that needs no font or texture, so item sizes can be compared with exact
    // numbers.
    static Node* sized(float w, float h) {
        Node* node = Node::create();
        node->setContentSize(Size(w, h));
        return node;
    }

    SceneRenderHarness harness{64, 64};
};

// The anchor is the centre, so the rectangle starts half a size before the position: 100 - 20/2 =
// 90 and 50 - 10/2 = 45.
TEST_F(MenuItemTest, PlainItemRectFollowsAnchorAndDescriptionUsesLowerCaseTag) {
    MenuItem* item = MenuItem::create();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    item->setContentSize(Size(20, 10));
    item->setPosition(100, 50);
    EXPECT_EQ(item->rect(), Rect(90, 45, 20, 10));
    item->setTag(5);
    EXPECT_EQ(item->getDescription(), "<MenuItem | tag = 5>");
}

// The first activation counts and the second, after disabling, does not, which leaves 1.
TEST_F(MenuItemTest, DisabledItemDoesNotCallBack) {
    int calls = 0;
    MenuItem* item = MenuItem::create([&](Ref*) { ++calls; });
    item->activate();
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(calls, 1);
}

// A stand-in host of script type 1 that records the events it receives.
class MenuItemTestLuaHost : public testing::StandInScriptHost {
public:
    // The vector belongs to the test and is only borrowed here, so it has to outlive the host.
    explicit MenuItemTestLuaHost(std::vector<std::pair<int, void*>>* events) : _events(events) {}
    int getScriptType() override { return kScriptTypeLua; }
    int sendEvent(ScriptEvent* event) override {
        // An event without data is still recorded, with a null object, so the number of events
        // stays right.
        void* object = event->data ? static_cast<BasicScriptData*>(event->data)->nativeObject : nullptr;
        _events->push_back({event->type, object});
        return 0;
    }

private:
    std::vector<std::pair<int, void*>>* _events;
};

// An item keeps the script type it found when it was created. The plain item therefore stays
// silent though a host is present when it is activated, and one event is recorded, not two.
TEST_F(MenuItemTest, ActivationTellsALuaHostWhichItemWasClicked) {
    std::vector<std::pair<int, void*>> events;
    MenuItem* plain = MenuItem::create();  // made before the host: script type 0
    ScriptEngineManager::getInstance()->setScriptEngine(new MenuItemTestLuaHost(&events));
    MenuItem* scripted = MenuItem::create();
    plain->activate();
    scripted->activate();
    // The host is removed before the checks: a failed ASSERT returns from the test at once and
    // would leave later tests with a host whose vector is gone.
    ScriptEngineManager::getInstance()->removeScriptEngine();

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, kMenuClickedEvent);
    EXPECT_EQ(events[0].second, static_cast<void*>(scripted));
}

// ---------------------------------------------------------------- label items

TEST_F(MenuItemTest, LabelItemTakesTheLabelsSizeAndAnchor) {
    // The label becomes a child anchored at its lower left corner, so it fills the item from (0,
    // 0), and the item takes over its size. Colour and opacity cascade so that changes on the item
    // reach the label.
    Node* label = sized(30, 12);
    MenuItemLabel* item = MenuItemLabel::create(label);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getLabel(), label);
    EXPECT_EQ(label->getParent(), item);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(item->getContentSize(), Size(30, 12));
    EXPECT_EQ(item->getDisabledColor(), Color3B(126, 126, 126));
    EXPECT_TRUE(item->isCascadeColorEnabled());
    EXPECT_TRUE(item->isCascadeOpacityEnabled());
}

TEST_F(MenuItemTest, SettingTheSameLabelAgainKeepsIt) {
    Node* label = sized(30, 12);
    MenuItemLabel* item = MenuItemLabel::create(label);
    // Setting the label it already has must not detach it or add it a second time: the parent
    // stays the same and the child count stays 1.
    item->setLabel(label);
    EXPECT_EQ(item->getLabel(), label);
    EXPECT_EQ(label->getParent(), item);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    label->setPosition(3, 4);  // still alive (the sanitizers would see otherwise)

    Node* other = sized(10, 10);
    item->setLabel(other);
    EXPECT_EQ(item->getLabel(), other);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(item->getContentSize(), Size(10, 10));

    // Null is a valid label: the old one is removed and nothing takes its place.
    item->setLabel(nullptr);
    EXPECT_EQ(item->getLabel(), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 0u);
}

// The item must measure the label again after a text change. Comparing with the label's own size,
// as well as with the earlier width, catches an item that kept its old size.
TEST_F(MenuItemTest, SetStringGoesThroughTheLabelProtocol) {
    Label* label = Label::createWithSystemFont("a", "DejaVu Sans", 12);
    ASSERT_NE(label, nullptr);
    MenuItemLabel* item = MenuItemLabel::create(label);
    const float shortWidth = item->getContentSize().width;
    item->setString("a much longer text");
    EXPECT_EQ(item->getString(), "a much longer text");
    EXPECT_EQ(label->getString(), "a much longer text");
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    EXPECT_GT(item->getContentSize().width, shortWidth);
}

// Interrupts the zoom in both directions before it ends. The target has to be 1.2 times the
// resting scale and not the scale of the moment: starting from 1.1, for instance, would lead to
// 1.32.
TEST_F(MenuItemTest, LabelZoomNeverPassesOneAndAFifthOnQuickBackAndForth) {
    MenuItemLabel* item = MenuItemLabel::create(sized(20, 20));
    item->onEnter();  // actions of a node that is not running stay paused
    float largest = 0.0f;
    // Advances in steps of 10 ms and notes the scale after each one, so a brief overshoot in the
    // middle is caught as well as a wrong final value.
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.01f) {
            stepActions(0.01f);
            largest = std::max(largest, item->getScale());
        }
    };
    item->selected();
    run(0.05f);
    item->unselected();
    run(0.02f);
    item->selected();  // the zoom back is still running: the resting scale stays 1
    run(0.05f);
    item->unselected();
    item->selected();
    // Long enough for the last zoom to finish, so the scale must now rest at 1.2.
    run(0.5f);
    EXPECT_LE(largest, 1.2f + 1e-4f);
    EXPECT_NEAR(item->getScale(), 1.2f, 1e-4f);

    item->activate();  // snaps back at once
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    EXPECT_EQ(item->getNumberOfRunningActions(), 0);
    item->onExit();
}

// Disabling swaps in the grey and keeps the old colour for later. Through the cascade the label
// shows the grey too, and neither selecting nor activating has an effect meanwhile.
TEST_F(MenuItemTest, DisabledLabelItemNeitherZoomsNorCallsAndGetsItsColourBack) {
    int calls = 0;
    MenuItemLabel* item = MenuItemLabel::create(sized(20, 20), [&](Ref*) { ++calls; });
    item->setColor(Color3B(200, 10, 10));
    item->setEnabled(false);
    EXPECT_EQ(item->getColor(), Color3B(126, 126, 126));
    EXPECT_EQ(item->getLabel()->getDisplayedColor(), Color3B(126, 126, 126));
    item->selected();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getNumberOfRunningActions(), 0);
    item->activate();
    EXPECT_EQ(calls, 0);

    item->setEnabled(false);  // unchanged: the backup stays
    item->setEnabled(true);
    // Had the second disabling saved the colour again, the saved one would now be the grey, and
    // (200, 10, 10) would be lost.
    EXPECT_EQ(item->getColor(), Color3B(200, 10, 10));
    item->activate();
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuItemTest, FontItemsKeepTheDefaultsOfTheirTime) {
    // Size and name are static defaults. The two checks below hold only while each test that
    // changes them also restores them.
    const int savedSize = MenuItemFont::getFontSize();
    const std::string savedName = MenuItemFont::getFontName();
    EXPECT_EQ(savedSize, 32);
    EXPECT_EQ(savedName, "Marker Felt");

    MenuItemFont* before = MenuItemFont::create("A");
    MenuItemFont::setFontSize(48);
    MenuItemFont::setFontName("DejaVu Sans");
    MenuItemFont* after = MenuItemFont::create("A");
    // Restored before the first ASSERT, which could leave the test early. It also shows that the
    // item made at 48 does not follow later changes of the default.
    MenuItemFont::setFontSize(savedSize);
    MenuItemFont::setFontName(savedName);

    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(before->getFontSizeObj(), 32);
    EXPECT_EQ(before->getFontNameObj(), "Marker Felt");
    EXPECT_EQ(after->getFontSizeObj(), 48);
    EXPECT_EQ(after->getFontNameObj(), "DejaVu Sans");
    auto* label = dynamic_cast<Label*>(after->getLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 48.0f);

    const float height48 = after->getContentSize().height;
    // The new size goes to the label the item already has: the pointer fetched above is still the
    // one that reports 16. The item then shrinks with it.
    after->setFontSizeObj(16);
    EXPECT_EQ(after->getFontSizeObj(), 16);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 16.0f);
    EXPECT_LT(after->getContentSize().height, height48);
    EXPECT_EQ(after->getContentSize(), label->getContentSize());
}

// ---------------------------------------------------------------- sprite items

struct MenuItemSpriteVisibilityCase {
    // One sequence of steps and the visibility expected at its end. Where an image is left out,
    // its expected value is not looked at.
    const char* name;
    bool withSelected;
    bool withDisabled;
    // "select", "unselect", "disable", "enable"
    std::vector<std::string> steps;
    bool normalVisible;
    bool selectedVisible;
    bool disabledVisible;
};

void PrintTo(const MenuItemSpriteVisibilityCase& c, std::ostream* out) { *out << c.name; }

class MenuItemSpriteVisibilityTest : public MenuItemTest,
                                     public ::testing::WithParamInterface<MenuItemSpriteVisibilityCase> {};

TEST_P(MenuItemSpriteVisibilityTest, ShowsTheImageOfItsState) {
    const MenuItemSpriteVisibilityCase& c = GetParam();
    Node* normal = sized(20, 20);
    Node* selected = c.withSelected ? sized(20, 20) : nullptr;
    Node* disabled = c.withDisabled ? sized(20, 20) : nullptr;
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);
    // The step words must be spelled exactly as in these four comparisons; a word that matches
    // none of them is passed over.
    for (const std::string& step : c.steps) {
        if (step == "select") item->selected();
        if (step == "unselect") item->unselected();
        if (step == "disable") item->setEnabled(false);
        if (step == "enable") item->setEnabled(true);
    }
    EXPECT_EQ(normal->isVisible(), c.normalVisible);
    if (selected) {
        EXPECT_EQ(selected->isVisible(), c.selectedVisible);
    }
    if (disabled) {
        EXPECT_EQ(disabled->isVisible(), c.disabledVisible);
    }
}

// Exactly one image shows in each case. If the image for a state is missing, the normal one stays
// visible, as in the two cases named Without.
INSTANTIATE_TEST_SUITE_P(
    States, MenuItemSpriteVisibilityTest,
    mosaic_params::Values(
        MenuItemSpriteVisibilityCase{"Fresh", true, true, {}, true, false, false},
        MenuItemSpriteVisibilityCase{"Selected", true, true, {"select"}, false, true, false},
        MenuItemSpriteVisibilityCase{"SelectedWithoutSelectedImage", false, true, {"select"}, true, false, false},
        MenuItemSpriteVisibilityCase{"SelectedThenUnselected", true, true, {"select", "unselect"}, true, false,
                                     false},
        MenuItemSpriteVisibilityCase{"Disabled", true, true, {"disable"}, false, false, true},
        MenuItemSpriteVisibilityCase{"DisabledWithoutDisabledImage", true, false, {"disable"}, true, false, false},
        MenuItemSpriteVisibilityCase{"DisabledThenEnabled", true, true, {"disable", "enable"}, true, false, false}),
    [](const ::testing::TestParamInfo<MenuItemSpriteVisibilityCase>& info) { return std::string(info.param.name); });

// Setting an image again in its own role must be a no-op: three children before, three after, each
// still with the item as parent.
TEST_F(MenuItemTest, SettingAnImageAlreadyInItsRoleChangesNothing) {
    Node* normal = sized(20, 20);
    Node* selected = sized(20, 20);
    Node* disabled = sized(20, 20);
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    ASSERT_EQ(item->getChildrenCount(), 3u);

    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    EXPECT_EQ(item->getChildrenCount(), 3u);
    EXPECT_EQ(item->getSelectedImage(), selected);
    EXPECT_EQ(item->getDisabledImage(), disabled);
    EXPECT_EQ(selected->getParent(), item);
    EXPECT_EQ(disabled->getParent(), item);
    // Still alive: the sanitizers would report a freed node here.
    selected->setPosition(1, 1);
    disabled->setPosition(1, 1);

    // A node of another role is already a child: it is not taken twice.
    item->setSelectedImage(normal);
    EXPECT_EQ(item->getSelectedImage(), selected);
    EXPECT_EQ(item->getChildrenCount(), 3u);
}

// A replaced image loses its parent, and the new one is anchored at (0, 0) and sizes the item.
// Replacing the selected image must not bring it into view while the item is unselected.
TEST_F(MenuItemTest, ReplacingImagesRemovesTheOldOnesAndNullKeepsTheSize) {
    Node* normal = sized(20, 20);
    MenuItemSprite* item = MenuItemSprite::create(normal, sized(20, 20));
    Node* bigger = sized(40, 30);
    item->setNormalImage(bigger);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    EXPECT_EQ(bigger->getAnchorPoint(), Vec2(0, 0));

    Node* newSelected = sized(5, 5);
    item->setSelectedImage(newSelected);
    EXPECT_EQ(item->getContentSize(), Size(40, 30));  // only the normal image sizes the item
    EXPECT_FALSE(newSelected->isVisible());

    // Null takes the image out, but there is no new size to adopt, so 40 x 30 stays.
    item->setNormalImage(nullptr);
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_EQ(bigger->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    item->selected();  // without a normal image nothing changes
    EXPECT_FALSE(newSelected->isVisible());
}

// An item without pictures is still a usable, enabled item. A file that cannot be found leads to
// the same result: creation succeeds and the normal image is null.
TEST_F(MenuItemTest, ImageItemWithoutFilesHasNoImages) {
    MenuItemImage* item = MenuItemImage::create();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_TRUE(item->isEnabled());
    MenuItemImage* missing = MenuItemImage::create("no/such/normal.png", "");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getNormalImage(), nullptr);
}

// ---------------------------------------------------------------- toggles

TEST_F(MenuItemTest, ToggleWrapsFromTheLastIndexToTheFirst) {
    // The three items differ in both width and height, so the toggle's size tells which of them is
    // shown.
    MenuItem* a = MenuItem::create();
    MenuItem* b = MenuItem::create();
    MenuItem* c = MenuItem::create();
    a->setContentSize(Size(10, 10));
    b->setContentSize(Size(20, 30));
    c->setContentSize(Size(40, 8));
    // A value no index here can take, so the check further down also proves that the callback ran.
    unsigned int seen = 99;
    // The null pointer ends the variable argument list and must stay last.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen = static_cast<MenuItemToggle*>(sender)->getSelectedIndex(); }, a, b, c, nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), Size(10, 10));

    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedItem(), c);
    EXPECT_EQ(c->getParent(), toggle);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(40, 8));
    // The shown item is centred in the toggle, which has taken its size: 40/2 = 20 and 8/2 = 4.
    EXPECT_EQ(c->getPosition(), Vec2(20, 4));

    // The index moves on before the callback runs, so the callback sees the new one: from 2 the
    // next of three items is (2 + 1) mod 3 = 0, not 3.
    toggle->activate();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(toggle->getSelectedItem(), a);
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
}

// With two items the valid indices are 0 and 1. Both the first index past the end and the largest
// possible one must leave index, item and parent untouched.
TEST_F(MenuItemTest, ToggleIgnoresAnIndexPastItsItems) {
    MenuItem* a = MenuItem::create();
    MenuItem* b = MenuItem::create();
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(ccMenuCallback(), a, b, nullptr);
    toggle->setSelectedIndex(1);
    toggle->setSelectedIndex(2);
    toggle->setSelectedIndex(UINT_MAX);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(toggle->getSelectedItem(), b);
    EXPECT_EQ(b->getParent(), toggle);
}

TEST_F(MenuItemTest, ToggleWithoutItemsStillCallsBack) {
    MenuItemToggle* toggle = MenuItemToggle::create(nullptr);
    ASSERT_NE(toggle, nullptr);
    int calls = 0;
    toggle->setCallback([&](Ref*) { ++calls; });
    // The index of an empty toggle is read and not assumed; the point is that activation leaves it
    // alone, since there is no item count to wrap by.
    const unsigned int index = toggle->getSelectedIndex();
    toggle->activate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toggle->getSelectedIndex(), index);
    EXPECT_EQ(toggle->getSelectedItem(), nullptr);
    toggle->selected();  // nothing shown: only the toggle's own flag
    EXPECT_TRUE(toggle->isSelected());

    MenuItem* late = MenuItem::create();
    toggle->addSubItem(late);
    toggle->activate();  // wraps in unsigned arithmetic to the first item
    // With one item there is only index 0 to land on. The toggle must recover this way from
    // whatever index it had while empty.
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getSelectedItem(), late);
    EXPECT_EQ(calls, 2);
}

// Selection goes only to the item shown, while enabling and disabling go to all of them, so an
// item that is shown later already has the right state.
TEST_F(MenuItemTest, ToggleForwardsStateToItsSubItems) {
    MenuItem* a = MenuItem::create();
    MenuItem* b = MenuItem::create();
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(ccMenuCallback(), a, b, nullptr);
    toggle->selected();
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    toggle->unselected();
    EXPECT_FALSE(a->isSelected());

    toggle->setEnabled(false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());  // also the one not shown
    int calls = 0;
    toggle->setCallback([&](Ref*) { ++calls; });
    // A disabled toggle neither calls back nor moves to its next item.
    toggle->activate();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    toggle->setEnabled(true);
    EXPECT_TRUE(b->isEnabled());
}

// An item that is not shown is no child of the toggle, so cleaning up the children alone would
// leave its timer scheduled. The toggle has to pass cleanup on to its whole list.
TEST_F(MenuItemTest, ToggleCleanupStopsEverySubItem) {
    MenuItem* a = MenuItem::create();
    MenuItem* b = MenuItem::create();
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(ccMenuCallback(), a, b, nullptr);
    b->schedule([](float) {}, "tick");  // b is not shown
    EXPECT_TRUE(b->isScheduled("tick"));
    toggle->cleanup();
    EXPECT_FALSE(b->isScheduled("tick"));
}

// Replacing the list resets nothing on screen: index 0 now refers to x, yet the old item remains
// the child.
TEST_F(MenuItemTest, SetSubItemsKeepsTheShownItem) {
    MenuItem* a = MenuItem::create();
    MenuItemToggle* toggle = MenuItemToggle::create(a);
    Vector<MenuItem*> replacement;
    MenuItem* x = MenuItem::create();
    MenuItem* y = MenuItem::create();
    replacement.pushBack(x);
    replacement.pushBack(y);
    toggle->setSubItems(replacement);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(a->getParent(), toggle);  // still shown until the index changes
    // The change of index removes the old item though it is no longer in the list. One child
    // remains, so nothing is left behind.
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedItem(), y);
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(y->getParent(), toggle);
}

}  // namespace menu_item_test
}  // namespace mosaic
