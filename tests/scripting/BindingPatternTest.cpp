/*
 * Drives script calls into the bound BkNode and BkTexture classes from one table and checks how
 * arguments are converted, refused or passed on. Each row of the table becomes its own test, which
 * prepares two nodes and a texture as script globals, evaluates the row's call with stdout
 * captured, and compares the result text, the native call counter and the log with the row. An
 * optional second snippet then reads back the state the call left. The order matters: the counter
 * is reset after the preparation and compared before the second snippet, because getters count as
 * native calls too.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace binding_pattern_test {

// One table row, filled by position, so a new or moved field means touching every row. The strings
// are held as bare pointers and copied as such with the row; literals outlive the tests, but the
// c_str() of a temporary string would dangle.
struct BindingPatternCase {
    // May use the globals n, c and tex as well as the cc namespace.
    const char* call;     // evaluated after the prelude
    // Compared in full, not as a prefix, so an error row has to spell out the whole message.
    const char* expect;   // its value as text, or "throws: <message>"
    // Tells a single form from an overload set. setPosition3D with x NaN has one form, so the
    // failed conversion is logged; setPosition with x NaN merely moves on to the next form and
    // ends unlogged with "wrong number of arguments". An object with no native ends the search at
    // once and is logged, as in addChild({}, 1).
    bool logged;          // the two log lines were written
    // Zero does not by itself mean the call was refused: sum(2, '3') returns 5 and tex.getWidth()
    // returns 7, yet both rows expect 0.
    int nativeCalls;      // bound BkNode methods reached by the call
    // Runs against the same n and c as the call, so it can show a side effect, or that a refused
    // call had none: after setTag(NaN) the tag still reads -1.
    const char* after;    // a check evaluated afterwards (may be null)
    // Must be set whenever the check is, since it is compared as a C string and a null pointer
    // there would be undefined behaviour.
    const char* afterExpect;
};

// WithParamInterface adds GetParam() to a fixture that already has googletest's Test as a base;
// TestWithParam would bring in a second one.
class BindingPatternTest : public BindingHostTest, public ::testing::WithParamInterface<BindingPatternCase> {};

TEST_P(BindingPatternTest, Case) {
    const BindingPatternCase& t = GetParam();
    // A native object of another class than BkNode. Rows pass it as an argument and as `this` to
    // show that having a native behind it is not enough and the class has to match.
    auto* texture = new BkTexture();
    // Leaves the release to the autorelease pool; the test has no release call of its own, so
    // adding one would drop a reference twice.
    texture->autorelease();
    {
        // Both values are rooted because the calls below can allocate and so trigger a garbage
        // collection, which may move or free an unrooted object. The inner scope ends the roots
        // before any script runs; from then on the global property keeps the wrapper reachable.
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue tv(cx, native_to_jsval(cx, texture));
        // With a null or primitive here, the tex rows would test null handling instead of the
        // wrong-class refusal.
        ASSERT_TRUE(tv.isObject());
        ASSERT_TRUE(JS_SetProperty(cx, g, "tex", tv));
    }
    // The trailing 'ok' is the value of the snippet, so it appears only if both constructors
    // finished without throwing.
    ASSERT_EQ(eval("var n = new cc.BkNode(); var c = new cc.BkNode(); 'ok'"), "ok");
    // Has to follow the preparation, so that nothing done there counts towards the row.
    bkCalls = 0;
    ::testing::internal::CaptureStdout();
    // Keep fatal assertions out of the stretch between starting and ending the capture: an early
    // return would leave it active, and googletest aborts when a second capture of stdout is
    // started.
    std::string result = eval(t.call);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, t.expect) << t.call;
    // Holds for throwing rows as well: the error has become result text by now, and one left
    // pending on the context would disturb the next evaluation.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_EQ(bkCalls, t.nativeCalls) << t.call;
    // Stops just before the line number, so the check survives code moving within the bindings.
    const std::string firstLine = "jsb: ERROR: File engine/scripting/js-bindings/auto/jsb_mosaic_auto: Line: ";
    // Works in both directions: a row with logged false fails if the line does appear.
    EXPECT_EQ(out.find(firstLine) != std::string::npos, t.logged) << out;
    // A logged row must expect a "throws: " text. The prefix is 8 characters long, and substr
    // throws std::out_of_range on anything shorter.
    if (t.logged) {
        // The second line is the message itself (the raised text, unless an
        // exception from a conversion was pending).
        std::string message = std::string(t.expect).substr(std::string("throws: ").size());
        // Names the class but not the method, so a logged row has to be a call on BkNode.
        EXPECT_NE(out.find("Function: js_mosaic_BkNode_"), std::string::npos) << out;
        if (std::string(t.expect) != "throws: boom") {
            // The newlines on both sides demand a whole line. The setName({}) message is the
            // beginning of the longer setName(undefined) one, and a plain search would accept
            // either.
            EXPECT_NE(out.find("\n" + message + "\n"), std::string::npos) << out;
        }
    }
    if (t.after) {
        // Compares text, so numbers and booleans are written as strings in the table.
        EXPECT_EQ(eval(t.after), t.afterExpect) << t.after;
    }
}

// Methods with one form report the count passed and the fewest accepted: removeChild takes one or
// two, and three arguments give "3, was expecting 1". Overload sets and statics end the message
// before the counts.
const char* const kCount01 = "throws: js_mosaic_BkNode_setTag : wrong number of arguments: 0, was expecting 1";
// A surplus argument is refused, not ignored as in a plain script function.
const char* const kCount21 = "throws: js_mosaic_BkNode_setTag : wrong number of arguments: 2, was expecting 1";

// Integer rows pin different rules by width. The signed 32-bit setter clamps, so 4294967296
// becomes 2147483647 and not 0; setCount clamps to 0 and 4294967295; setSmall wraps modulo 65536,
// so 65537 becomes 1. In addChild the numeric third argument is tried before the string one: '7'
// sets the tag and leaves the name empty, while 'hero' has no numeric reading and becomes the
// name. Tests are named by row index, so a row inserted in the middle renames all later ones.
INSTANTIATE_TEST_SUITE_P(
    Table, BindingPatternTest,
    mosaic_params::Values(
        // Counts: one form, default arguments, overloads, statics.
        BindingPatternCase{"n.setTag()", kCount01, false, 0, nullptr, nullptr},
        BindingPatternCase{"n.setTag(1, 2)", kCount21, false, 0, "n.getTag()", "-1"},
        BindingPatternCase{"n.removeChild(null)", "undefined", false, 1, "n.lastCleanup()", "true"},
        BindingPatternCase{"n.removeChild(null, false)", "undefined", false, 1, "n.lastCleanup()", "false"},
        BindingPatternCase{"n.removeChild(c, true, 3)",
                           "throws: js_mosaic_BkNode_removeChild : wrong number of arguments: 3, was expecting 1",
                           false, 0, nullptr, nullptr},
        BindingPatternCase{"n.removeChild()",
                           "throws: js_mosaic_BkNode_removeChild : wrong number of arguments: 0, was expecting 1",
                           false, 0, nullptr, nullptr},
        BindingPatternCase{"n.addChild(5)", "throws: js_mosaic_BkNode_addChild : wrong number of arguments", false, 0,
                           nullptr, nullptr},
        BindingPatternCase{"n.addChild(c, 1, 2, 3, 4)",
                           "throws: js_mosaic_BkNode_addChild : wrong number of arguments", false, 0, nullptr,
                           nullptr},
        BindingPatternCase{"cc.BkNode.create(1)", "throws: js_mosaic_BkNode_create : wrong number of arguments", false,
                           0, nullptr, nullptr},
        BindingPatternCase{"cc.BkNode.sum(2)", "throws: js_mosaic_BkNode_sum : wrong number of arguments", false, 0,
                           nullptr, nullptr},
        BindingPatternCase{"cc.BkNode.sum('x', 2)", "throws: js_mosaic_BkNode_sum : Error processing arguments", true,
                           0, nullptr, nullptr},
        BindingPatternCase{"cc.BkNode.sum(2, '3')", "5", false, 0, nullptr, nullptr},
        // Numbers.
        BindingPatternCase{"n.setTag(3.9)", "undefined", false, 1, "n.getTag()", "3"},
        BindingPatternCase{"n.setTag(-3.9)", "undefined", false, 1, "n.getTag()", "-3"},
        BindingPatternCase{"n.setTag(4294967296)", "undefined", false, 1, "n.getTag()", "2147483647"},
        BindingPatternCase{"n.setTag(1e10)", "undefined", false, 1, "n.getTag()", "2147483647"},
        BindingPatternCase{"n.setTag('3')", "undefined", false, 1, "n.getTag()", "3"},
        BindingPatternCase{"n.setTag(NaN)", "throws: js_mosaic_BkNode_setTag : Error processing arguments", true, 0,
                           "n.getTag()", "-1"},
        BindingPatternCase{"n.setTag('abc')", "throws: js_mosaic_BkNode_setTag : Error processing arguments", true, 0,
                           nullptr, nullptr},
        BindingPatternCase{"n.setX('abc')", "throws: js_mosaic_BkNode_setX : Error processing arguments", true, 0,
                           nullptr, nullptr},
        BindingPatternCase{"n.setX('12')", "undefined", false, 1, "n.getX()", "12"},
        BindingPatternCase{"n.setX(null)", "undefined", false, 1, "n.getX()", "0"},
        BindingPatternCase{"n.setCount(-1)", "undefined", false, 1, "n.getCount()", "0"},
        BindingPatternCase{"n.setCount(4294967296)", "undefined", false, 1, "n.getCount()", "4294967295"},
        BindingPatternCase{"n.setSmall(65536)", "undefined", false, 1, "n.getSmall()", "0"},
        BindingPatternCase{"n.setSmall(65537)", "undefined", false, 1, "n.getSmall()", "1"},
        // Booleans accept anything.
        BindingPatternCase{"n.setVisible('')", "undefined", false, 1, "n.isVisible()", "false"},
        BindingPatternCase{"n.setVisible({})", "undefined", false, 1, "n.isVisible()", "true"},
        BindingPatternCase{"n.setVisible('0')", "undefined", false, 1, "n.isVisible()", "true"},
        // Shapes: a field without a numeric reading fails in sizes as in points.
        BindingPatternCase{"n.setSize({width: NaN, height: 2})",
                           "throws: js_mosaic_BkNode_setSize : Error processing arguments", true, 0, nullptr, nullptr},
        BindingPatternCase{"n.setSize({width: 3})", "throws: js_mosaic_BkNode_setSize : Error processing arguments",
                           true, 0, nullptr, nullptr},
        BindingPatternCase{"n.setSize({width: '3', height: true})", "undefined", false, 1, nullptr, nullptr},
        BindingPatternCase{"n.setSize(5)", "throws: js_mosaic_BkNode_setSize : Error processing arguments", true, 0,
                           nullptr, nullptr},
        BindingPatternCase{"n.setPosition3D({x: NaN, y: 1, z: 2})",
                           "throws: js_mosaic_BkNode_setPosition3D : Error processing arguments", true, 0, nullptr,
                           nullptr},
        BindingPatternCase{"n.setPosition({x: NaN, y: 1})",
                           "throws: js_mosaic_BkNode_setPosition : wrong number of arguments", false, 0, nullptr,
                           nullptr},
        BindingPatternCase{"n.setPosition({x: 4, y: 1})", "undefined", false, 1, "n.getX()", "4"},
        BindingPatternCase{"n.setPosition(5, 6)", "undefined", false, 1, "n.getX()", "5"},
        // Strings.
        BindingPatternCase{"n.setName(12)", "undefined", false, 1, "n.getName()", "12"},
        BindingPatternCase{"n.setName('h\\u00e9ros')", "undefined", false, 1, "n.getName() === 'h\\u00e9ros'",
                           "true"},
        BindingPatternCase{"n.setName(undefined)",
                           "throws: js_mosaic_BkNode_setName : Error processing arguments: argument 1 of "
                           "cc.BkNode.setName is undefined",
                           true, 0, nullptr, nullptr},
        BindingPatternCase{"n.setName({})", "throws: js_mosaic_BkNode_setName : Error processing arguments", true, 0,
                           nullptr, nullptr},
        // Object arguments: null passes, no native fails at once, another
        // class is refused (never cast).
        BindingPatternCase{"n.setParent(null)", "undefined", false, 1, "String(n.getParent())", "null"},
        BindingPatternCase{"n.setParent(c)", "undefined", false, 1, "n.getParent() === c", "true"},
        BindingPatternCase{"n.setParent({})", "throws: Invalid Native Object", true, 0, nullptr, nullptr},
        BindingPatternCase{"n.setParent(cc.BkNode.prototype)", "throws: Invalid Native Object", true, 0, nullptr,
                           nullptr},
        // A parameter the native uses at once refuses null; in an overload
        // set null moves on to the next form.
        BindingPatternCase{"n.adopt(c)", "undefined", false, 1, "n.getParent() === c", "true"},
        BindingPatternCase{"n.adopt(null)", "throws: js_mosaic_BkNode_adopt : Error processing arguments", true, 0,
                           "String(n.getParent())", "null"},
        BindingPatternCase{"n.adopt({})", "throws: Invalid Native Object", true, 0, nullptr, nullptr},
        BindingPatternCase{"n.adoptEither(c)", "undefined", false, 1, "n.getParent() === c", "true"},
        BindingPatternCase{"n.adoptEither(null)", "throws: js_mosaic_BkNode_adoptEither : wrong number of arguments",
                           false, 0, "String(n.getParent())", "null"},
        BindingPatternCase{"n.setParent(5)", "throws: js_mosaic_BkNode_setParent : Error processing arguments", true, 0,
                           nullptr, nullptr},
        BindingPatternCase{"n.setParent(tex)", "throws: js_mosaic_BkNode_setParent : Error processing arguments", true,
                           0, "String(n.getParent())", "null"},
        BindingPatternCase{"n.addChild(tex)", "throws: js_mosaic_BkNode_addChild : wrong number of arguments", false, 0,
                           nullptr, nullptr},
        BindingPatternCase{"n.addChild({}, 1)", "throws: Invalid Native Object", true, 0, nullptr, nullptr},
        // Overload choice in table order.
        BindingPatternCase{"n.addChild(c, 0, '7')", "undefined", false, 1, "c.getTag() + ':' + c.getName()", "7:"},
        BindingPatternCase{"n.addChild(c, 0, 'hero')", "undefined", false, 1, "c.getTag() + ':' + c.getName()",
                           "-1:hero"},
        BindingPatternCase{"n.addChild(c, 'x', 'hero')", "throws: js_mosaic_BkNode_addChild : wrong number of arguments",
                           false, 0, nullptr, nullptr},
        // A throwing valueOf reaches the script unchanged, with no second error.
        BindingPatternCase{"n.setTag({valueOf() { throw new Error('boom'); }})", "throws: boom", true, 0, nullptr,
                           nullptr},
        BindingPatternCase{"n.setPosition({valueOf() { throw new Error('boom'); }}, 1)", "throws: boom", false, 0,
                           nullptr, nullptr},
        // `this`: checked first, and for its class.
        BindingPatternCase{"cc.BkNode.prototype.setTag(1)", "throws: js_mosaic_BkNode_setTag : Invalid Native Object",
                           true, 0, nullptr, nullptr},
        BindingPatternCase{"cc.BkNode.prototype.setTag.call({})",
                           "throws: js_mosaic_BkNode_setTag : Invalid Native Object", true, 0, nullptr, nullptr},
        BindingPatternCase{"cc.BkNode.prototype.setTag.call(tex, 1)",
                           "throws: js_mosaic_BkNode_setTag : Invalid Native Object", true, 0, nullptr, nullptr},
        BindingPatternCase{"cc.BkNode.prototype.getTag.call(undefined)",
                           "throws: js_mosaic_BkNode_getTag : Invalid Native Object", true, 0, nullptr, nullptr},
        // Results.
        BindingPatternCase{"String(n.getParent())", "null", false, 1, nullptr, nullptr},
        BindingPatternCase{"String(cc.BkNode.createFailing())", "null", false, 0, nullptr, nullptr},
        BindingPatternCase{"tex.getWidth()", "7", false, 0, nullptr, nullptr}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace binding_pattern_test
}  // namespace mosaic
