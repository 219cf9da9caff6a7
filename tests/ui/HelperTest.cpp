/*
 * Checks the static functions of Helper: cutting UTF-8 text by characters, limiting cap insets to
 * a texture, searching widget trees, switching the layout system and converting a node's box to
 * screen coordinates. The first two are pure functions tested from tables of cases. The others use
 * HelperSearch, which brings up the UI scene. The layout switch is global, so the test that turns
 * it off has to turn it on again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "ui/UiTestSupport.h"

namespace helper_test {

using namespace mosaic;
using namespace mosaic::ui;

// "a", "é" (2 bytes), "中" (3 bytes), "b".
const std::string kHelperMixed = "a\xC3\xA9\xE4\xB8\xAD" "b";

// The start and length count characters, while the strings hold bytes.
struct SubStringCase {
    const char* name;
    std::string text;
    std::size_t start;
    std::size_t length;
    std::string want;
};

class Utf8SubString : public ::testing::TestWithParam<SubStringCase> {};

TEST_P(Utf8SubString, CutsByCharacters) {
    const SubStringCase& c = GetParam();
    // In the mixed text the characters take 1, 2, 3 and 1 bytes. Start 1 with length 2 therefore
    // skips one byte and copies 2 + 3 = 5.
    EXPECT_EQ(Helper::getSubStringOfUTF8String(c.text, c.start, c.length), c.want);
}

// A start equal to the character count gives an empty result, and a length past the end is cut
// short. Broken UTF-8 met on the way empties the whole result, but damage after the cut does not
// matter: "ab" is returned although a broken sequence follows it. The literals are split before
// "b" because a hex escape would otherwise take that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8SubString,
    mosaic_params::Values(SubStringCase{"middle", kHelperMixed, 1, 2, "\xC3\xA9\xE4\xB8\xAD"},
                      SubStringCase{"pastTheEnd", kHelperMixed, 3, 5, "b"},
                      SubStringCase{"startAtCount", kHelperMixed, 4, 1, ""},
                      SubStringCase{"zeroLength", kHelperMixed, 0, 0, ""},
                      SubStringCase{"toTheEnd", kHelperMixed, 2, std::string::npos, "\xE4\xB8\xAD" "b"},
                      SubStringCase{"fourBytes", "x\xF0\x9F\x98\x80y", 1, 1, "\xF0\x9F\x98\x80"},
                      SubStringCase{"strayContinuation", "a\x80" "b", 0, 3, ""},
                      // A sequence cut off by the end of the string must not be read past it.
                      SubStringCase{"truncatedTail", "ab\xE4\xB8", 0, std::string::npos, ""},
                      SubStringCase{"truncatedFourByteTail", "a\xF0\x9F", 1, 1, ""},
                      SubStringCase{"truncatedAfterTheCut", "ab\xE4", 0, 2, "ab"},
                      SubStringCase{"empty", "", 0, 3, ""},
                      // A length so large that start + length wraps around still means "to the end".
                      SubStringCase{"wrappingLength", kHelperMixed, 1, std::string::npos - 1,
                                    "\xC3\xA9\xE4\xB8\xAD" "b"}));

struct CapInsetCase {
    Rect insets;
    Size texture;
    Rect want;
};

class CapInsetRestriction : public ::testing::TestWithParam<CapInsetCase> {};

TEST_P(CapInsetRestriction, CollapsesInsetsWiderThanTheTexture) {
    // The two axes are handled apart. An inset 50 wide on a texture of 20 becomes one unit wide at
    // 20 / 2 = 10, while its height of 10 and its y stay. Equal is not too wide: a height of 20 on
    // 20 is kept. A texture of size zero gives zero, not one.
    const Rect got = Helper::restrictCapInsetRect(GetParam().insets, GetParam().texture);
    EXPECT_TRUE(got.equals(GetParam().want)) << got.origin.x << "," << got.origin.y << "," << got.size.width << ","
                                             << got.size.height;
}

INSTANTIATE_TEST_SUITE_P(Cases, CapInsetRestriction,
                         mosaic_params::Values(CapInsetCase{Rect(2, 2, 50, 10), Size(20, 20), Rect(10, 2, 1, 10)},
                                           CapInsetCase{Rect(2, 2, 10, 50), Size(20, 20), Rect(2, 10, 10, 1)},
                                           CapInsetCase{Rect(2, 2, 5, 5), Size(20, 20), Rect(2, 2, 5, 5)},
                                           CapInsetCase{Rect(1, 1, 30, 30), Size(0, 0), Rect(0, 0, 0, 0)},
                                           CapInsetCase{Rect(3, 4, 30, 20), Size(20, 20), Rect(10, 4, 1, 20)}));

class HelperSearch : public uitest::UiSceneTest {};

// The tree is root with child and a plain node below it; deep hangs under child and hidden under
// the plain node. Root and child share a name, which shows that the root itself is tested before
// its children. The search does not pass through a node that is not a Widget, so tag 6 is not
// found.
TEST_F(HelperSearch, FindsTheRootFirstAndNeverLooksBelowPlainNodes) {
    Widget* root = Widget::create();
    root->setName("target");
    Widget* child = Widget::create();
    child->setName("target");
    child->setTag(5);
    child->setActionTag(11);
    root->addChild(child);
    Node* plain = Node::create();
    root->addChild(plain);
    Widget* hidden = Widget::create();
    hidden->setTag(6);
    plain->addChild(hidden);
    Widget* deep = Widget::create();
    deep->setTag(8);
    child->addChild(deep);

    EXPECT_EQ(Helper::seekWidgetByName(root, "target"), root);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 5), child);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 8), deep);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 6), nullptr);
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 11), child);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "target"), nullptr);
    // Names are compared with their case.
    EXPECT_EQ(Helper::seekWidgetByName(root, "Target"), nullptr);
}

TEST_F(HelperSearch, TheLayoutSystemSwitchStopsComponentRefreshes) {
    Node* parent = Node::create();
    parent->setContentSize(Size(400, 100));
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size(100, 50));
    parent->addChild(child);
    LayoutComponent* component = LayoutComponent::bindLayoutComponent(child);
    component->setPercentWidthEnabled(true);
    component->setPercentWidth(0.5f);
    // The percent was set while the parent was 400 wide, which gave the child 0.5 * 400 = 200.
    // Shrinking the parent now leaves that width out of date, so a refresh becomes visible as a
    // change to 100.
    parent->setContentSize(Size(200, 100));

    Helper::changeLayoutSystemActiveState(false);
    Helper::doLayout(parent);
    EXPECT_FLOAT_EQ(child->getContentSize().width, 200.0f);
    // Also puts the global switch back for the tests that run later.
    Helper::changeLayoutSystemActiveState(true);
    Helper::doLayout(parent);
    EXPECT_FLOAT_EQ(child->getContentSize().width, 100.0f);
}

TEST_F(HelperSearch, BoundingBoxToScreenHasItsOriginTopLeft) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setPosition(Vec2(10, 30));
    scene->addChild(node);
    const Rect r = Helper::convertBoundingBoxToScreen(node);
    const float sx = harness().view()->getScaleX();
    EXPECT_FLOAT_EQ(r.origin.x, 10 * sx);
    // Scene coordinates grow upwards from the bottom, screen ones downwards from the top. The
    // node's top edge is at 30 + 20 = 50, which is 200 - 50 = 150 below the top of the 200 high
    // view, before scaling.
    EXPECT_FLOAT_EQ(r.origin.y, (200 - 50) * harness().view()->getScaleY());
    EXPECT_FLOAT_EQ(r.size.width, 40 * sx);
    EXPECT_TRUE(Helper::convertBoundingBoxToScreen(nullptr).equals(Rect::ZERO));
}

}  // namespace helper_test
