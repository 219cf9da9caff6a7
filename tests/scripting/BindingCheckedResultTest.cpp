// Table callables that refuse a call by the object's own state
// (JsbChecked): the refusal's text after the function's name, raised before
// anything changed; otherwise the value as the result.

#include <gtest/gtest.h>

#include <string>

#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace {

// A counter with a ceiling, small enough that both refusals can be reached in a line of script:
// adding past limit, and taking from zero.
class BkCounter : public Ref {
public:
    int value = 0;
    int limit = 3;
};

void bkCounterRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    ctx.cls<BkCounter>("cc", "BkCounter")
        .constructor()
        .method("add", [](BkCounter& c, int n) -> JsbChecked<> {
            // The sum is tested before value is touched, so a refused add changes nothing: with
            // value at 2, add(2) makes 4, which is above 3, and value stays 2.
            if (c.value + n > c.limit) return {"beyond the limit"};
            c.value += n;
            // An empty result carries no refusal, and the script gets undefined, hence
            // "undefined:2" in the first case.
            return {};
        })
        .method("take", [](BkCounter& c) -> JsbChecked<int> {
            if (c.value == 0) return {"nothing to take"};
            // A null text means no refusal, and the second member is the answer. The
            // post-decrement hands out the value before the step, so from 3 two takes answer 3 and
            // 2 and leave 1.
            return {nullptr, c.value--};
        })
        .method("value", [](BkCounter& c) { return c.value; });
}

class BindingCheckedResultTest : public BindingHostTest {
protected:
    // The base fixture already supplies cc.BkNode, which one case uses as a receiver of the wrong
    // class.
    void registerMore() override { core->addRegisterCallback(bkCounterRegister); }
};

struct CheckedCase {
    // Becomes the test's name through the generator below, so it must be unique and made of
    // characters a test name may hold.
    const char* name;
    const char* code;
    const char* result;
};

class BindingCheckedResultCases : public BindingCheckedResultTest, public ::testing::WithParamInterface<CheckedCase> {};

TEST_P(BindingCheckedResultCases, RefusesOrAnswers) {
    // A fresh counter at 0 for each case: "take" on it is refused until the snippet adds
    // something.
    eval("var c = new cc.BkCounter();");
    EXPECT_EQ(eval(GetParam().code), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, BindingCheckedResultCases,
    mosaic_params::Values(
        CheckedCase{"AddWithin", "c.add(2) + ':' + c.value()", "undefined:2"},
        CheckedCase{"AddBeyond", "c.add(4)", "throws: js_mosaic_BkCounter_add : beyond the limit"},
        CheckedCase{"AddBeyondChangesNothing", "try { c.add(2); c.add(2); } catch (e) {} c.value()", "2"},
        CheckedCase{"AddNaNIsAConversion", "c.add(NaN)", "throws: js_mosaic_BkCounter_add : Error processing arguments"},
        CheckedCase{"AddCountFirst", "c.add()",
                    "throws: js_mosaic_BkCounter_add : wrong number of arguments: 0, was expecting 1"},
        CheckedCase{"TakeAnswersTheValue", "c.add(3); [c.take(), c.take(), c.value()].join()", "3,2,1"},
        CheckedCase{"TakeEmpty", "c.take()", "throws: js_mosaic_BkCounter_take : nothing to take"},
        CheckedCase{"TakeOnAnotherClass", "cc.BkCounter.prototype.take.call(new cc.BkNode())",
                    "throws: js_mosaic_BkCounter_take : Invalid Native Object"},
        CheckedCase{"RefusalIsCatchable", "try { c.take(); 'no' } catch (e) { e instanceof Error }", "true"}),
    [](const ::testing::TestParamInfo<CheckedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mosaic
