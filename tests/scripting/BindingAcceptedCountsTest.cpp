#include <gtest/gtest.h>

#include <string>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "tests/scripting/CoreBindingTestSupport.h"

namespace mosaic {
namespace binding_accepted_counts_test {

// What the toolkit says a bound function takes is what a call accepts: the
// script reference lists these counts.
class BindingAcceptedCounts : public CoreBindingHostTest {
protected:
    // The counts as "0,2" or "none" for a function the toolkit did not bind.
    std::string countsOf(const std::string& path) {
        EXPECT_EQ(eval("var probed = " + path + "; typeof probed"), "function") << path;
        uint32_t bits = 0;
        if (!jsb_binding_accepted_counts(global("probed"), &bits)) return "none";
        std::string out;
        for (unsigned n = 0; n < 32; ++n)
            if (bits & (uint32_t(1) << n)) out += (out.empty() ? "" : ",") + std::to_string(n);
        return out;
    }
};

struct CountsCase {
    const char* path;
    const char* counts;
};
void PrintTo(const CountsCase& c, std::ostream* os) { *os << c.path; }

class BindingAcceptedCountsCases : public BindingAcceptedCounts, public ::testing::WithParamInterface<CountsCase> {};

TEST_P(BindingAcceptedCountsCases, MatchTheTable) { EXPECT_EQ(countsOf(GetParam().path), GetParam().counts); }

INSTANTIATE_TEST_SUITE_P(
    Table, BindingAcceptedCountsCases,
    mosaic_params::Values(CountsCase{"cc.Node.prototype.getTag", "0"},
                      // A native default for the last parameter: one or two.
                      CountsCase{"cc.Node.prototype.removeChild", "1,2"},
                      CountsCase{"cc.Sprite.prototype.initWithFile", "1,2"},
                      // Overloads: the counts of every form.
                      CountsCase{"cc.Sprite.prototype.setTextureRect", "1,3"},
                      // Hand-written natives and script functions are not the toolkit's.
                      CountsCase{"cc.Node.prototype.retain", "none"}, CountsCase{"console.log", "none"},
                      CountsCase{"function () {}", "none"}));

// Every count listed is accepted: none of them raises the count error.
TEST_F(BindingAcceptedCounts, ListedCountsAreAccepted) {
    EXPECT_EQ(countsOf("cc.Node.prototype.removeChild"), "1,2");
    EXPECT_EQ(eval("var n = new cc.Node(), c = new cc.Node(); n.addChild(c); n.removeChild(c); "
                   "n.addChild(c); n.removeChild(c, true); n.getChildrenCount()"),
              "0");
    EXPECT_EQ(eval("new cc.Node().removeChild()"),
              "throws: js_mosaic_Node_removeChild : wrong number of arguments: 0, was expecting 1");
}

}  // namespace binding_accepted_counts_test
}  // namespace mosaic
