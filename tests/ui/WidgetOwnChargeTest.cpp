// A widget that holds more than its parts is charged its own cost as it is
// made, before its parts: past the account a script's making is refused
// whole, naming that cost, and one the engine makes on its own is held all
// the same. The costs are written out here, never taken from the engine's
// constants, so a changed cost is seen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"
#include "engine/ui/WebView.h"
#include "ui/UiTestSupport.h"

namespace widget_own_charge_test {

using namespace mosaic;
using namespace mosaic::ui;

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string picture() {
    return uitest::uiTestPng("own-charge.png", 16, 16, {255, 255, 255, 255});
}

struct OwnCharge {
    const char* name;
    // Makes the widget; `parent` is the fixture's scroll view.
    std::function<Node*(ScrollView* parent)> make;
    // Its own cost, and the account's words for it.
    size_t bytes;
    const char* said;
    // Whether it decodes pictures of its own, content that is refused past
    // the account whoever makes it.
    bool decodesPictures = false;
};

void PrintTo(const OwnCharge& c, std::ostream* out) {
    *out << c.name;
}

class WidgetOwnCharge : public uitest::UiSceneTest,
                        public ::testing::WithParamInterface<OwnCharge> {
protected:
    void SetUp() override {
        uitest::UiSceneTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        parent = ScrollView::create();
        ASSERT_NE(parent, nullptr);
        parent->retain();
        // Its picture, fonts and programs are loaded once, by a first one.
        ScriptMaking making;
        RefusableMaking refusable;
        ASSERT_NE(GetParam().make(parent), nullptr);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    void TearDown() override {
        ContentAccount::process().setLimitForTesting(ContentLimits::kMaxProcessBytes);
        if (parent) parent->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
        uitest::UiSceneTest::TearDown();
    }
    // Made as a script's call makes it, with the account's lines.
    Node* madeByScript(std::string* out) {
        ScriptMaking making;
        RefusableMaking refusable;
        ::testing::internal::CaptureStdout();
        Node* made = GetParam().make(parent);
        *out = ::testing::internal::GetCapturedStdout();
        return made;
    }
    ScrollView* parent = nullptr;
};

TEST_P(WidgetOwnCharge, RefusedFirstPastTheAccountAndGivenBack) {
    const OwnCharge& c = GetParam();
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    std::string out;

    // With room for all but a byte of its own cost, nothing is made, nothing
    // stays charged, and the line names that cost.
    account.setLimitForTesting(before + c.bytes - 1);
    EXPECT_EQ(madeByScript(&out), nullptr) << out;
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before) << out;
    EXPECT_EQ(occurrences(out, std::string(c.said) + " would take " + describeBytes(c.bytes)), 1u)
        << out;

    // With room it is made whole, charged its own cost beside its parts,
    // and all of it is given back when it goes.
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    Node* made = madeByScript(&out);
    ASSERT_NE(made, nullptr) << out;
    EXPECT_GE(account.bytes() - before, c.bytes);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

TEST_P(WidgetOwnCharge, MadeByTheEngineIsHeldWhateverTheRoom) {
    const OwnCharge& c = GetParam();
    if (c.decodesPictures)
        GTEST_SKIP() << "its pictures are refused past the account, whoever makes it";
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    account.setLimitForTesting(before);
    Node* made = c.make(parent);
    const size_t held = account.bytes() - before;
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    ASSERT_NE(made, nullptr);
    EXPECT_GE(held, c.bytes);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

// A widget initialised again (a script may call its init) is charged its
// own cost once: a rich text, whose empty markup makes no charged parts
// (a text element's label is charged where the element is added).
using WidgetChargedOnce = uitest::UiSceneTest;

TEST_F(WidgetChargedOnce, WhenInitialisedAgain) {
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    ScriptMaking making;
    RefusableMaking refusable;
    RichText* text = RichText::create();
    ASSERT_NE(text, nullptr);
    const size_t charged = account.bytes() - before;
    EXPECT_EQ(charged, size_t(1536));
    EXPECT_TRUE(text->init());
    EXPECT_TRUE(text->initWithXML("<b></b>"));
    EXPECT_EQ(account.bytes() - before, charged);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WidgetOwnCharge,
    mosaic_params::Values(
        OwnCharge{"button", [](ScrollView*) -> Node* { return Button::create(picture()); }, 4096,
                  "a widget"},
        OwnCharge{"button_without_pictures", [](ScrollView*) -> Node* { return Button::create(); },
                  4096, "a widget"},
        OwnCharge{"edit_box",
                  [](ScrollView*) -> Node* { return EditBox::create(Size(80, 20), picture()); },
                  16384, "a widget"},
        OwnCharge{"scroll_bar",
                  [](ScrollView* parent) -> Node* {
                      return ScrollViewBar::create(parent, ScrollView::Direction::VERTICAL);
                  },
                  22528, "a scroll bar", true},
        OwnCharge{"rich_text", [](ScrollView*) -> Node* { return RichText::create(); }, 1536,
                  "a widget"},
        OwnCharge{"web_view",
                  [](ScrollView*) -> Node* { return mosaic::experimental::ui::WebView::create(); },
                  2048, "a widget"},
        OwnCharge{"rich_text_of_markup",
                  [](ScrollView*) -> Node* { return RichText::createWithXML("ab <b>cd</b>"); },
                  1536, "a widget"}),
    [](const ::testing::TestParamInfo<OwnCharge>& info) { return std::string(info.param.name); });

}  // namespace widget_own_charge_test
