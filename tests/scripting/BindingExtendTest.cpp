/*
 * Restarts the script host with different start-up scripts and checks which bound classes end up
 * with an extend function, then checks the marker properties that bound prototypes carry. An
 * extend case writes its own prepare script, drops cached file entries and the last error, and
 * restarts the host so that registration runs against that script. Only then does it evaluate the
 * probe and read the host's error. That order is needed: a script written after the restart would
 * not be seen, and an error not cleared before it could come from the first start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace binding_extend_test {

// The extendable classes (cc.BkNode, cc.BkSprite) take cc.Class.extend as
// registration finds it after the first start-up script; cc.BkTexture is
// not extendable.
struct ExtendCase {
    // Also the test's name, so it must be unique and contain no spaces or punctuation.
    const char* name;
    // A std::string and not a plain pointer, because some cases append their own lines to
    // kBkPrepareScript.
    std::string prepare;  // script/jsb_prepare.js
    const char* probe;
    const char* expected;
    const char* reported;  // in the host's last error; "" when nothing is
};

// Prints the case's name in failure messages; otherwise googletest would dump the bytes of the
// struct.
void PrintTo(const ExtendCase& c, std::ostream* os) { *os << c.name; }

// Shared by the cases without a usable class system. The answer "function,undefined,function" says
// that the class exists, has no extend, and still makes objects whose native methods work.
const char* const kBindingExtendProbeClasses =
    "[typeof cc.BkNode, typeof cc.BkNode.extend, typeof new cc.BkNode().getTag].join()";

class BindingExtendTest : public BindingHostTest, public ::testing::WithParamInterface<ExtendCase> {};

TEST_P(BindingExtendTest, RegistrationCopiesTheClassSystemsExtend) {
    const ExtendCase& c = GetParam();
    // The stream is a temporary, so it is flushed and closed when this statement ends, before the
    // host reads the file. An empty prepare text leaves an empty file in place, not a missing one.
    std::ofstream(root + "script/jsb_prepare.js") << c.prepare;
    FileUtils::getInstance()->purgeCachedEntries();
    // Done before the restart, so that whatever is read afterwards was reported by this start.
    core->clearLastError();
    // A fatal failure inside restartHost only returns from that helper; the macro makes it end
    // this test as well, before the probe runs on a host that did not start.
    ASSERT_NO_FATAL_FAILURE(restartHost());
    EXPECT_EQ(eval(c.probe), c.expected);
    // With nothing expected the error must be exactly empty. Otherwise a fragment is enough, so
    // the text around it may vary.
    if (*c.reported == '\0') {
        EXPECT_EQ(core->getLastError(), "");
    } else {
        EXPECT_NE(core->getLastError().find(c.reported), std::string::npos) << core->getLastError();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingExtendTest,
    mosaic_params::Values(
        ExtendCase{"TheSameFunctionOnEachExtendableClass", kBkPrepareScript,
                   "[cc.BkNode.extend === cc.Class.extend, cc.BkSprite.extend === cc.Class.extend,"
                   " cc.BkSprite.hasOwnProperty('extend'), typeof cc.BkTexture.extend].join()",
                   "true,true,true,undefined", ""},
        ExtendCase{"SubclassOfABoundClass", kBkPrepareScript,
                   "var S = cc.BkSprite.extend({ctor: function () { this.made = true; }}); var s = new S();"
                   " [s.made, s instanceof cc.BkSprite, typeof s.describe, typeof S.extend].join()",
                   "true,true,function,function", ""},
        // An assignment, not a definition: a setter on the way sees the value.
        ExtendCase{"AssignedThroughASetter",
                   std::string(kBkPrepareScript) +
                       "Object.defineProperty(Function.prototype, 'extend', {configurable: true,"
                       " set: function (v) { this.seenExtend = v; }});",
                   "[cc.BkNode.hasOwnProperty('extend'), cc.BkNode.seenExtend === cc.Class.extend,"
                   " cc.BkSprite.seenExtend === cc.Class.extend].join()",
                   "false,true,true", ""},
        // ...and a read-only one inherited stays, silently, as for a script.
        ExtendCase{"ReadOnlyInheritedExtendStays",
                   std::string(kBkPrepareScript) +
                       "Object.defineProperty(Function.prototype, 'extend', {value: 5, configurable: true});",
                   "[cc.BkNode.hasOwnProperty('extend'), cc.BkNode.extend].join()", "false,5", ""},
        ExtendCase{"ClassSystemWithoutExtend", "var cc = {}; cc.Class = function () {};",
                   "[cc.BkNode.hasOwnProperty('extend'), typeof cc.BkNode.extend].join()", "true,undefined", ""},
        // Without a class system the classes still register, without extend,
        // and the host says why.
        ExtendCase{"NoClassSystem", "var cc = cc || {};", kBindingExtendProbeClasses, "function,undefined,function",
                   "cc.Class is not defined"},
        ExtendCase{"NoCcObjectBeforeRegistration", "", kBindingExtendProbeClasses, "function,undefined,function",
                   "cc.Class is not defined"},
        ExtendCase{"ClassIsNotAnObject", "var cc = {Class: 3};", kBindingExtendProbeClasses,
                   "function,undefined,function", "cc.Class is not defined"}),
    [](const ::testing::TestParamInfo<ExtendCase>& info) { return std::string(info.param.name); });

// What every bound prototype carries, as own plain data properties (what an
// assignment would have made), the child's shadowing the parent's.
class BindingPrototypePropertiesTest : public BindingHostTest {};

// A descriptor is printed as name:value:writable:enumerable:configurable. Only own properties are
// looked at, so a marker that was merely inherited from the parent would print as missing.
TEST_F(BindingPrototypePropertiesTest, OwnWritableEnumerableConfigurable) {
    const char* const describe =
        "var describe = function (o, n) { var d = Object.getOwnPropertyDescriptor(o, n);"
        " return d ? [n, d.value, d.writable, d.enumerable, d.configurable].join(':') : n + ':missing'; };";
    // A var statement has no value of its own, so undefined is the answer of a script that ran
    // without error.
    ASSERT_EQ(eval(describe), "undefined");
    EXPECT_EQ(eval("['_className', '__nativeObj', '__is_ref'].map(function (n) {"
                   " return describe(cc.BkSprite.prototype, n); }).join()"),
              "_className:BkSprite:true:true:true,__nativeObj:true:true:true:true,__is_ref:true:true:true:true");
    EXPECT_EQ(eval("describe(cc.BkNode.prototype, '_className')"), "_className:BkNode:true:true:true");
    // The profile class is not a Ref: the marker is still present, but false.
    EXPECT_EQ(eval("describe(cc.BkProfile.prototype, '__is_ref')"), "__is_ref:false:true:true:true");
    // The class name in the marker is set apart from the name under cc: cc.BkLabel carries
    // "Label".
    EXPECT_EQ(eval("describe(cc.BkLabel.prototype, '_className')"), "_className:Label:true:true:true");
    // The write lands on the sprite prototype's own property, so the parent keeps "BkNode", while
    // a new sprite reads "Mine" through its prototype.
    EXPECT_EQ(eval("cc.BkSprite.prototype._className = 'Mine'; [cc.BkSprite.prototype._className,"
                   " cc.BkNode.prototype._className, new cc.BkSprite()._className].join()"),
              "Mine,BkNode,Mine");
}

}  // namespace binding_extend_test
}  // namespace mosaic
