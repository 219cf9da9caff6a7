#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "tests/scripting/CoreBindingTestSupport.h"

namespace script_retain_release_test {

class ScriptRetainRelease : public mosaic::CoreBindingHostTest {};

struct ScriptCreation {
    const char* name;
    const char* create;
    // What the log line names.
    const char* className;
};

class ScriptUnbalancedRelease : public ScriptRetainRelease, public ::testing::WithParamInterface<ScriptCreation> {};

// A release() with no retain() from a script before it changes nothing: the
// autorelease pool still holds its reference, and lets go of it at the end
// of the frame.
TEST_P(ScriptUnbalancedRelease, ChangesNothingAndNamesTheClass) {
    ASSERT_EQ(eval(std::string("var o = ") + GetParam().create + ";"), "undefined");
    mosaic::Node* native = nativeOf<mosaic::Node>("o");
    ASSERT_NE(native, nullptr);
    // The test's own reference, so the native can be watched past the frame.
    native->retain();
    const unsigned before = native->getReferenceCount();

    ::testing::internal::CaptureStdout();
    const std::string result = eval("o.release(); o.release(); o.getTag()");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, "-1");
    EXPECT_EQ(native->getReferenceCount(), before);
    EXPECT_NE(log.find(std::string("release() of a ") + GetParam().className), std::string::npos) << log;

    // The pool lets go of its references at the end of the frame; the
    // test's own is still there.
    endFrame();
    EXPECT_GE(native->getReferenceCount(), 1u);
    native->release();
}

INSTANTIATE_TEST_SUITE_P(ScriptRetainRelease, ScriptUnbalancedRelease,
                         mosaic_params::Values(ScriptCreation{"LabelCreate", "cc.Label.create()", "Label"},
                                           ScriptCreation{"NewNode", "new cc.Node()", "Node"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptRetainRelease, ReleasesBalanceTheScriptsOwnRetains) {
    ASSERT_EQ(eval("var o = new cc.Node();"), "undefined");
    mosaic::Node* native = nativeOf<mosaic::Node>("o");
    ASSERT_NE(native, nullptr);
    native->retain();
    const unsigned before = native->getReferenceCount();
    ASSERT_EQ(eval("o.retain(); o.retain();"), "undefined");
    EXPECT_EQ(native->getReferenceCount(), before + 2);
    ASSERT_EQ(eval("o.release(); o.getTag()"), "-1");
    EXPECT_EQ(native->getReferenceCount(), before + 1);
    // The script's last retain balanced, then one release too many.
    ::testing::internal::CaptureStdout();
    eval("o.release(); o.release();");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(native->getReferenceCount(), before);
    EXPECT_NE(log.find("release() of a"), std::string::npos) << log;
    endFrame();
    native->release();
}

// Counts belong to the object a script retained, not to its class.
TEST_F(ScriptRetainRelease, ARetainOnOneObjectDoesNotLetAnotherBeReleased) {
    ASSERT_EQ(eval("var a = new cc.Node(); var b = new cc.Node(); a.retain();"), "undefined");
    mosaic::Node* b = nativeOf<mosaic::Node>("b");
    ASSERT_NE(b, nullptr);
    b->retain();
    const unsigned before = b->getReferenceCount();
    eval("b.release();");
    EXPECT_EQ(b->getReferenceCount(), before);
    eval("a.release();");
    endFrame();
    b->release();
}

struct RetainsAtRestart {
    const char* name;
    int retains;   // by the script, on a node it keeps
    int releases;  // of those, given back by the script itself
};

class ScriptRetainsAtRestart : public ScriptRetainRelease,
                               public ::testing::WithParamInterface<RetainsAtRestart> {};

// A script's retains that it never gave back are given back when its host
// ends (a restart, the game's end): no script is left to release them, and
// an object only they held would outlive the host. The engine's own
// references stay.
TEST_P(ScriptRetainsAtRestart, AreGivenBackWhenTheHostEnds) {
    const RetainsAtRestart& c = GetParam();
    ASSERT_EQ(eval("var o = new cc.Node(); var child = new cc.Node(); o.addChild(child);"),
              "undefined");
    mosaic::Node* native = nativeOf<mosaic::Node>("o");
    mosaic::Node* child = nativeOf<mosaic::Node>("child");
    ASSERT_NE(native, nullptr);
    ASSERT_NE(child, nullptr);
    // The test's own references, so both can be watched past the host.
    native->retain();
    child->retain();
    for (int i = 0; i < c.retains; ++i) eval("o.retain(); child.retain();");
    for (int i = 0; i < c.releases; ++i) eval("o.release(); child.release();");
    endFrame();
    const unsigned left = static_cast<unsigned>(c.retains - c.releases);
    ASSERT_EQ(native->getReferenceCount(), 1u + left);
    ASSERT_EQ(child->getReferenceCount(), 2u + left);  // its parent holds it too
    ASSERT_NO_FATAL_FAILURE(restartHost());
    EXPECT_EQ(native->getReferenceCount(), 1u);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_EQ(child->getParent(), native);
    // Nothing is given back twice: a second end finds no retains of the first.
    ASSERT_NO_FATAL_FAILURE(restartHost());
    EXPECT_EQ(native->getReferenceCount(), 1u);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    child->release();
    native->release();
}

INSTANTIATE_TEST_SUITE_P(ScriptRetainRelease, ScriptRetainsAtRestart,
                         mosaic_params::Values(RetainsAtRestart{"none", 0, 0},
                                               RetainsAtRestart{"one", 1, 0},
                                               RetainsAtRestart{"three", 3, 0},
                                               RetainsAtRestart{"threeOneGivenBack", 3, 1},
                                               RetainsAtRestart{"balanced", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace script_retain_release_test
