/*
 * Checks how a TabControl lays out headers and containers, moves the selection and refuses parts
 * it cannot take. The fixture's listener stores the index of each reported change, so a test sees
 * both which tab was reported and whether a step stayed silent. Positions follow from the
 * defaults: a 200 x 200 control with 50 x 20 headers, docked at the top. The remaining tests cover
 * the header on its own: its title, its font type and the memory charged for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TabControl.h"
#include "engine/ui/TabHeader.h"
#include "ui/UiTestSupport.h"

namespace tab_control_test {

using namespace mosaic;
using namespace mosaic::ui;

class Tabs : public uitest::UiSceneTest {
protected:
    TabHeader* header(const std::string& title) {
        const std::string bg = uitest::uiTestPng("tab-bg.png", 30, 10, {255, 0, 0, 255});
        const std::string cross = uitest::uiTestPng("tab-cross.png", 30, 10, {0, 255, 0, 255});
        return TabHeader::create(title, bg, cross);
    }
    TabControl* control() {
        TabControl* c = TabControl::create();
        c->setTabChangedEventListener([this](int index, TabControl::EventType) { changes.push_back(index); });
        scene->addChild(c);
        return c;
    }
    std::vector<int> changes;
};

TEST_F(Tabs, ANewControlHasTheDocumentedDefaults) {
    TabControl* c = TabControl::create();
    EXPECT_EQ(c->getContentSize(), Size(200, 200));
    EXPECT_EQ(c->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(c->getAnchorPointInPoints(), Vec2(0, 0));
    EXPECT_EQ(c->getHeaderWidth(), 50);
    EXPECT_EQ(c->getHeaderHeight(), 20);
    EXPECT_EQ(c->getHeaderDockPlace(), TabControl::Dock::TOP);
    EXPECT_FLOAT_EQ(c->getHeaderSelectedZoom(), 0.1f);
    EXPECT_EQ(c->getSelectedTabIndex(), -1);
}

TEST_F(Tabs, TheFirstTabIsSelectedAndLaterOnesWaitHidden) {
    TabControl* c = control();
    TabHeader* h0 = header("one");
    TabHeader* h1 = header("two");
    Layout* l0 = Layout::create();
    Layout* l1 = Layout::create();
    c->insertTab(0, h0, l0);
    EXPECT_EQ(changes, (std::vector<int>{0}));
    // The selected header grows by the selected zoom: 1 + 0.1.
    EXPECT_FLOAT_EQ(h0->getScaleX(), 1.1f);
    EXPECT_TRUE(l0->isVisible());
    // The header strip takes 20 of the 200 height, which leaves 180 for the container below it.
    EXPECT_EQ(l0->getContentSize(), Size(200, 180));
    EXPECT_EQ(l0->getPosition(), Vec2(0, 0));
    c->insertTab(1, h1, l1);
    // A header is anchored at the middle of its bottom edge, so the second one stands at 50 + 25 =
    // 75, on top of the container's 180.
    EXPECT_EQ(h1->getPosition(), Vec2(75, 180));
    EXPECT_EQ(h1->getContentSize(), Size(50, 20));
    EXPECT_FALSE(l1->isVisible());
    EXPECT_EQ(c->getTabCount(), 2u);
    // Index 5 is beyond the end of a list of two, and a null header cannot be placed. Both calls
    // leave the count alone, and the getters answer null for an index outside the list.
    c->insertTab(5, header("bad"), Layout::create());
    c->insertTab(0, nullptr, Layout::create());
    EXPECT_EQ(c->getTabCount(), 2u);
    EXPECT_EQ(c->getTabHeader(2), nullptr);
    EXPECT_EQ(c->getTabContainer(-1), nullptr);
}

TEST_F(Tabs, TheLeftDockStacksHeadersDownTheLeftSide) {
    TabControl* c = control();
    TabHeader* h0 = header("a");
    TabHeader* h1 = header("b");
    Layout* l0 = Layout::create();
    c->insertTab(0, h0, l0);
    c->insertTab(1, h1, Layout::create());
    c->setHeaderDockPlace(TabControl::Dock::LEFT);
    // Headers are now anchored at the middle of their right edge, so x is the header width of 50.
    // They stack from the top: 200 - 10 = 190, then 20 lower for the next. The container gets the
    // remaining 150 of the width and starts at x 50.
    EXPECT_EQ(h0->getPosition(), Vec2(50, 190));
    EXPECT_EQ(h1->getPosition(), Vec2(50, 170));
    EXPECT_EQ(h0->getAnchorPoint(), Vec2(1.0f, 0.5f));
    EXPECT_EQ(l0->getContentSize(), Size(150, 200));
    EXPECT_EQ(l0->getPosition(), Vec2(50, 0));
    c->setHeaderWidth(40.7f);
    // The width is kept as a whole number, so the fraction is cut off and not rounded.
    EXPECT_EQ(c->getHeaderWidth(), 40);
}

TEST_F(Tabs, TouchingHeadersSelectsOnceAndRemovingTheSelectionIsSilent) {
    TabControl* c = control();
    TabHeader* h0 = header("a");
    TabHeader* h1 = header("b");
    c->insertTab(0, h0, Layout::create());
    c->insertTab(1, h1, Layout::create());
    changes.clear();
    tap(75, 190);  // the second header: x 50..100, y 180..200
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(c->getSelectedTabIndex(), 1);
    EXPECT_FALSE(h0->isSelected());
    EXPECT_FLOAT_EQ(h0->getScaleX(), 1.0f);
    // A second tap on the selected header changes nothing and must not be reported again.
    tap(75, 190);
    EXPECT_EQ(changes, (std::vector<int>{1}));

    changes.clear();
    // Removing the selected tab selects no neighbour: the index goes to -1 without an event, and
    // the removed header forgets its place.
    c->removeTab(1);
    EXPECT_EQ(c->getSelectedTabIndex(), -1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(h1->getIndexInTabControl(), -1);
    c->setSelectTab(7);  // outside: clears and reports -1
    // The selection was already -1, yet an explicit call with an index outside the list still
    // reports it.
    EXPECT_EQ(changes, (std::vector<int>{-1}));
}

TEST_F(Tabs, AHeaderHasAHiddenCrossAndACentredTitle) {
    TabHeader* h = header("Title");
    EXPECT_FALSE(h->getRendererFrontCross()->isVisible());
    EXPECT_EQ(h->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(h->getTitleText(), "Title");
    h->ignoreContentAdaptWithSize(false);
    h->setContentSize(Size(60, 30));
    // The title sits at half of the 60 x 30 size, which holds because the header no longer takes
    // its size from its content.
    EXPECT_EQ(h->getTitleRenderer()->getPosition(), Vec2(30, 15));
    h->setTitleFontName("Helvetica");
    // A plain family name selects a system font, while the path of a font file selects TTF.
    EXPECT_EQ(h->getTitleFontType(), TabHeader::FontType::SYSTEM);
    h->setTitleFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(h->getTitleFontType(), TabHeader::FontType::TTF);
    EXPECT_EQ(h->getIndexInTabControl(), -1);
}

// A header's boxes are in its own charge, as a check box's are: a header
// without a title holds its widget's charge alone, none of its five boxes
// charged as sprites of their own.
TEST_F(Tabs, AHeadersBoxesComeWithItsOwnCharge) {
    ContentAccount& account = ContentAccount::process();
    TabHeader* first = TabHeader::create();  // loads what every box shares
    ASSERT_NE(first, nullptr);
    // Read after the first header exists, so the cost of what the headers share stays out of the
    // difference.
    const size_t before = account.bytes();
    TabHeader* h = TabHeader::create();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(account.bytes() - before, ContentCosts::kCheckButtonBytes);
}

TEST_F(Tabs, APlacedHeaderOrContainerIsNotInsertedAgain) {
    TabControl* a = control();
    TabControl* b = TabControl::create();
    TabHeader* h = header("shared");
    Layout* l = Layout::create();
    a->insertTab(0, h, l);
    // Each attempt pairs one part that is already placed with a new one, so a refusal can be
    // traced to the placed part: first the header, then the container. The last attempt shows that
    // a control also refuses a header it already holds.
    b->insertTab(0, h, Layout::create());
    b->insertTab(0, header("other"), l);
    a->insertTab(1, h, Layout::create());
    EXPECT_EQ(b->getTabCount(), 0u);
    EXPECT_EQ(a->getTabCount(), 1u);
    EXPECT_EQ(h->getParent(), a);
    EXPECT_EQ(h->getIndexInTabControl(), 0);
}

}  // namespace tab_control_test
