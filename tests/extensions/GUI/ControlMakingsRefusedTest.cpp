#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "extensions/GUI/Control.h"
#include "extensions/GUI/ControlStepper.h"
#include "extensions/GUI/ScrollView.h"
#include "ui/UiTestSupport.h"

namespace control_makings_refused_test {

using namespace mosaic;
using namespace mosaic::extension;

// Far more charges than any of these makings takes.
constexpr size_t kMostCharges = 64;

struct MakingCase {
    const char* name;
    std::function<Node*()> make;
    // What a whole one has: its parts made.
    std::function<bool(Node*)> whole;
};
void PrintTo(const MakingCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlMakingsRefused : public uitest::UiSceneTest,
                              public ::testing::WithParamInterface<MakingCase> {};

// Made as a script makes it while the account refuses its k-th charge, for
// k = 1, 2, ... until nothing is refused: each refused step makes nothing,
// and the step that meets no refusal makes a whole object. Made once first:
// what a process's first making sets up (the GL programs' cache) is the
// engine's, not the making's.
TEST_P(ControlMakingsRefused, ARefusedPartMakesNothing) {
    const MakingCase& c = GetParam();
    ContentAccount& account = ContentAccount::process();
    ASSERT_NE(c.make(), nullptr);
    for (size_t k = 1; k <= kMostCharges; ++k) {
        const size_t refusals = account.refusals();
        Node* made = nullptr;
        {
            ScriptMaking making;
            account.refuseChargeForTesting(k);
            made = c.make();
            account.refuseChargeForTesting(0);
        }
        if (account.refusals() == refusals) {
            ASSERT_NE(made, nullptr) << "charge " << k;
            EXPECT_TRUE(c.whole(made)) << "charge " << k;
            EXPECT_GT(k, 1u) << "nothing of it was charged";
            return;
        }
        EXPECT_EQ(made, nullptr) << "charge " << k << " was refused";
    }
    FAIL() << "still refused after " << kMostCharges << " charges";
}

Sprite* half(const char* name) {
    return Sprite::create(uitest::uiTestPng(name, 40, 30, {200, 200, 200, 255}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlMakingsRefused,
    mosaic_params::Values(
        MakingCase{"control", [] { return static_cast<Node*>(Control::create()); },
                   [](Node* n) { return static_cast<Control*>(n)->isEnabled(); }},
        MakingCase{"scrollView", [] { return static_cast<Node*>(ScrollView::create()); },
                   [](Node* n) { return static_cast<ScrollView*>(n)->isTouchEnabled(); }},
        MakingCase{"stepper",
                   [] {
                       return static_cast<Node*>(
                           ControlStepper::create(half("minus.png"), half("plus.png")));
                   },
                   [](Node* n) {
                       auto* s = static_cast<ControlStepper*>(n);
                       return s->getMinusLabel() != nullptr && s->getPlusLabel() != nullptr;
                   }},
        MakingCase{"editBox",
                   [] {
                       auto* background = ui::Scale9Sprite::create(
                           uitest::uiTestPng("box.png", 16, 16, {90, 90, 90, 255}),
                           Rect(0, 0, 16, 16));
                       return static_cast<Node*>(ui::EditBox::create(Size(160, 40), background));
                   },
                   [](Node* n) { return static_cast<ui::EditBox*>(n)->isTouchEnabled(); }}),
    [](const ::testing::TestParamInfo<MakingCase>& info) { return std::string(info.param.name); });

}  // namespace control_makings_refused_test
