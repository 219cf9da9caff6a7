#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/scripting/CoreBindingTestSupport.h"

namespace mosaic {
namespace startup_action_alias_test {

// The lower-case makers jsb_boot.js adds for the bound action classes.
struct ActionAliasCase {
    const char* name;
    const char* script;
    const char* expected;
};

void PrintTo(const ActionAliasCase& c, std::ostream* os) { *os << c.name; }

class StartupActionAliasTest : public CoreBindingHostTest, public ::testing::WithParamInterface<ActionAliasCase> {};

TEST_P(StartupActionAliasTest, AfterBoot) {
    runBoot();
    EXPECT_EQ(eval(GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupActionAliasTest,
    mosaic_params::Values(
        ActionAliasCase{"MakesTheClassesInstances",
                        "[cc.moveTo(1, cc.p(3, 4)) instanceof cc.MoveTo, cc.scaleTo(0.5, 2) instanceof cc.ScaleTo,"
                        " cc.fadeIn(0.2) instanceof cc.FadeIn].join()",
                        "true,true,true"},
        ActionAliasCase{"PassesEveryArgument", "cc.delayTime(0.25).getDuration()", "0.25"},
        ActionAliasCase{"SequenceOfAliases",
                        "cc.sequence(cc.delayTime(0.5), cc.delayTime(0.25)).getDuration()", "0.75"},
        ActionAliasCase{"OneFunctionPerClass", "[cc.moveTo === cc.moveTo, cc.moveTo !== cc.moveBy].join()",
                        "true,true"},
        // Only action classes: nodes and the other bound classes get none.
        ActionAliasCase{"NotForOtherClasses", "[typeof cc.node, typeof cc.sprite, typeof cc.scene].join()",
                        "undefined,undefined,undefined"},
        ActionAliasCase{"NamesKeepTheirTail", "[typeof cc.moveTo, typeof cc.MoveTo, typeof cc.moveto].join()",
                        "function,function,undefined"}),
    [](const ::testing::TestParamInfo<ActionAliasCase>& info) { return std::string(info.param.name); });

class StartupActionAliasKeepTest : public CoreBindingHostTest {};

// A maker the game defined first stays the game's.
TEST_F(StartupActionAliasKeepTest, ExistingNamesAreKept) {
    ASSERT_EQ(eval("cc.moveTo = 'mine'; cc.fadeIn = null; undefined"), "undefined");
    runBoot();
    EXPECT_EQ(eval("[cc.moveTo, cc.fadeIn === null, typeof cc.moveBy].join()"), "mine,true,function");
}

}  // namespace startup_action_alias_test
}  // namespace mosaic
