#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "tests/scripting/BindingTestSupport.h"
#include "tests/support/ScriptReportText.h"

namespace mosaic {

namespace callback_argument_report_test {
// A callback argument whose conversion runs a script function ("convert"),
// as a value with a script-side toJSON or valueOf does.
struct Converted {
    int n;
};
}  // namespace callback_argument_report_test

template <>
struct JsbRet<callback_argument_report_test::Converted> {
    static JS::Value to(JSContext* cx, const callback_argument_report_test::Converted& v, const JsbMethodInfo*) {
        JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
        JS::RootedValue arg(cx, JS::Int32Value(v.n));
        JS::RootedValue out(cx);
        // A failure leaves the script's exception pending, with no value.
        if (!JS_CallFunctionName(cx, global, "convert", JS::HandleValueArray(arg), &out)) return JS::UndefinedValue();
        return out;
    }
};

namespace callback_argument_report_test {
namespace {

using mosaic::script_report_text::markedLine;
using mosaic::script_report_text::occurrences;

const char* const kScript =
    "var heard = [];\n"
    "function convert(n) {\n"
    "    if (n < 0) throw new Error('argument broke');  // throws here\n"
    "    return n * 10;\n"
    "}\n"
    "function callback(v) { heard.push(v); }\n";

struct ProbeMethod : JsbMethodInfo {};

class CallbackArgumentReport : public BindingHostTest {};

// A script callback whose argument cannot be made is not called; what the
// conversion threw is reported once as "file:line:message" then the stack,
// nothing stays pending, and the next call with a good argument goes on.
TEST_F(CallbackArgumentReport, ReportsTheFailedConversionOnceAndSkipsTheCall) {
    const std::string file = root + "convert.js";
    std::ofstream(file) << kScript;
    FileUtils::getInstance()->purgeCachedEntries();
    ASSERT_TRUE(core->runScript("convert.js")) << core->getLastError();

    JS::RootedValueArray<3> vp(cx);
    JS::RootedObject global(cx, core->getGlobalObject());
    ASSERT_TRUE(JS_GetProperty(cx, global, "callback", vp[2]));
    vp[0].set(vp[2]);  // the callee slot: any function
    JS::CallArgs args = JS::CallArgsFromVp(1, vp.begin());
    ProbeMethod method;
    JsbCallContext c{cx, args, method};
    std::function<void(Converted)> fn;
    ASSERT_EQ((JsbArg<std::function<void(Converted)>>::from(c, args[0], fn)), JsbConv::Ok);
    ASSERT_TRUE(bool(fn));

    ::testing::internal::CaptureStdout();
    fn(Converted{-1});
    fn(Converted{4});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    const std::string report = file + ":" + std::to_string(markedLine(kScript)) + ":argument broke\n";
    EXPECT_EQ(occurrences(out, report), 1u) << out;
    const size_t at = out.find(report);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find("stack:\n", at), at + report.size()) << out;
    // Only the good argument reached the callback.
    EXPECT_EQ(eval("heard.join()"), "40");
    core->clearLastError();
}

}  // namespace
}  // namespace callback_argument_report_test
}  // namespace mosaic
