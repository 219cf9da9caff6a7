// The builder bindings' native side: a script-controlled document dropped by
// its script goes with its frame although its root is its own outlet and
// callback node; the empty-class layer's callback names and handlers; the
// completion wrapper.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto.h"
#include "engine/scripting/js-bindings/manual/builder/CCBScriptCallbackProxy.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/builder/NodeLoaderLibrary.h"
#include "engine/scripting/js-bindings/manual/builder/JSCCBAnimationWrapper.h"
#include "engine/scripting/js-bindings/manual/builder/JSLayerLoader.h"
#include "engine/scripting/js-bindings/manual/builder/js_bindings_ccbreader.h"
#include "tests/editor-support/builder/CcbiScriptFixtures.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/FreedNativeText.h"

namespace mosaic {
namespace {

class BuilderBindingTest : public CoreBindingHostTest {
protected:
    // The base runs first because it sets root and starts the host that eval needs.
    void SetUp() override {
        CoreBindingHostTest::SetUp();
        // The temporary stream closes at the end of the statement, so the document is complete on
        // disk before any reader loads it.
        std::ofstream(root + "controlled.ccbi", std::ios::binary) << ccbi_test::scriptControlledDocument().bytes();
        // The document was written after the host had started, so cached file lookups are dropped.
        FileUtils::getInstance()->purgeCachedEntries();
        // Returns the message of what f threw, or null when it threw nothing, so a call that
        // wrongly succeeds fails the text comparison.
        eval("function thrown(f) { try { f(); } catch (e) { return e.message; } return null; }");
    }
    void TearDown() override {
        // Running actions can hold their targets, so they go before the base teardown counts the
        // proxies left.
        Director::getInstance()->getActionManager()->removeAllActions();
        CoreBindingHostTest::TearDown();
    }
    // Core classes are registered first, then the generated builder bindings, then the manual
    // ones; keep this order.
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_builder_register_all);
        core->addRegisterCallback(js_mosaic_builder_register_manual);
    }
    // One frame: the scheduler's step, then the autorelease pool.
    void frame() {
        Director::getInstance()->getScheduler()->update(0.0f);
        endFrame();
    }
};

// The script variable root keeps the script object but not the native. After two frames with no
// retain, the next call must throw the freed-native message.
TEST_F(BuilderBindingTest, DroppedDocumentWhoseRootListsItselfGoesWithItsFrame) {
    ASSERT_EQ(eval("var root = cc._Reader.create().load('controlled.ccbi');"
                   "root instanceof cc.Layer"),
              "true");
    EXPECT_EQ(eval("root.getChildrenCount()"), "2");
    frame();
    frame();
    EXPECT_EQ(eval("thrown(function () { root.getChildrenCount(); })"),
              testing::freedNativeText("js_mosaic_Node_getChildrenCount", "cc.Layer"))
        << "the root kept itself alive through its manager's lists";
}

// The counterpart of the test above: the one difference that matters is root.retain().
TEST_F(BuilderBindingTest, DocumentHeldByTheScriptOutlivesItsLists) {
    ASSERT_EQ(eval("var reader = cc._Reader.create(); var root = reader.load('controlled.ccbi');"
                   "var manager = reader.getAnimationManager(); root.retain();"
                   "manager.getDocumentOutletNodes().length"),
              "2");
    frame();
    frame();
    // Reads as two children still there, the outlet list gone from 2 to 0, and the manager still
    // answering the same script object as its root.
    EXPECT_EQ(eval("root.getChildrenCount() + ':' + manager.getDocumentOutletNodes().length + ':' +"
                   "(manager.getRootNode() === root)"),
              "2:0:true");
    // Balances the retain, without which the teardown's proxy check would fail.
    eval("root.release();");
}

// The loader is taken after two readers exist and compared after a third, so a reader that
// replaced it would be noticed.
TEST_F(BuilderBindingTest, ReadersShareTheLibraryAndItsFirstLayerLoader) {
    eval("var a = cc._Reader.create(); var b = cc._Reader.create();");
    builder::NodeLoaderLibrary* library = builder::NodeLoaderLibrary::getInstance();
    builder::NodeLoader* first = library->getNodeLoader("");
    ASSERT_NE(dynamic_cast<JSLayerLoader*>(first), nullptr);
    eval("cc._Reader.create();");
    EXPECT_EQ(library->getNodeLoader(""), first) << "the loader registered first stays";
    // Checks that the two are separate natives, without which finding the same library in both
    // would prove nothing.
    ASSERT_NE(nativeOf<builder::CCBReader>("a"), nativeOf<builder::CCBReader>("b"));
    EXPECT_EQ(nativeOf<builder::CCBReader>("a")->getNodeLoaderLibrary(), library);
    EXPECT_EQ(nativeOf<builder::CCBReader>("b")->getNodeLoaderLibrary(), library);
}

// The proxy stores one callback name, and resolving any menu or control selector overwrites it.
// The member pointers obtained early on are reused throughout to show that they follow the stored
// name, not the one they were resolved with.
TEST_F(BuilderBindingTest, ProxyHandlersCallTheNameResolvedLastOnTheOwner) {
    CCBScriptCallbackProxy* proxy = CCBScriptCallbackProxy::create();
    ASSERT_NE(proxy, nullptr);
    // Each function logs its name and argument count, so "/0" in the results shows that the
    // handlers pass no arguments.
    eval("var owner = {calls: []};"
         "['onPlay', 'onStop', 'onPresswithSender'].forEach(function (n) {"
         "  owner[n] = function () { this.calls.push(n + '/' + arguments.length); }; });");
    // Rooted because it is used across several evals, any of which may collect.
    JS::RootedValue owner(cx, JS::ObjectValue(*global("owner")));

    // No owner yet: the handlers call nothing.
    builder::SEL_MenuHandler menu = proxy->resolveMenuItemSelector(proxy, "onPlay:");
    (static_cast<Ref*>(proxy)->*menu)(proxy);
    EXPECT_EQ(eval("owner.calls.join()"), "");

    proxy->setScriptOwner(owner);
    builder::SEL_CCControlHandler control = proxy->resolveControlSelector(proxy, "onStop:");
    // The colon is stripped from the selector: "onStop:" is stored as "onStop".
    EXPECT_EQ(proxy->getCallbackName(), "onStop");
    (static_cast<Ref*>(proxy)->*menu)(proxy);
    (static_cast<Ref*>(proxy)->*control)(proxy, extension::Control::EventType::TOUCH_DOWN);
    // menu was resolved for onPlay, yet it logs onStop, because the control selector was resolved
    // after it.
    EXPECT_EQ(eval("owner.calls.join()"), "onStop/0,onStop/0") << "both handlers call the name resolved last";

    proxy->resolveMenuItemSelector(proxy, "onPress:withSender:");
    // Inner colons go too, joining the parts with their case unchanged.
    EXPECT_EQ(proxy->getCallbackName(), "onPresswithSender");
    (static_cast<Ref*>(proxy)->*menu)(proxy);
    // pop also removes the entry, which brings the log back to the two that the length check below
    // expects.
    EXPECT_EQ(eval("owner.calls.pop()"), "onPresswithSender/0");

    proxy->resolveMenuItemSelector(proxy, "onMissing");
    (static_cast<Ref*>(proxy)->*menu)(proxy);
    EXPECT_EQ(eval("owner.calls.length"), "2") << "a name the owner lacks calls nothing";

    // Member variables are reported as handled even with a null node, call-function selectors
    // resolve to null, and custom properties are declined.
    EXPECT_TRUE(proxy->assignMemberVariable(proxy, "anything", nullptr));
    EXPECT_EQ(proxy->resolveCallFuncSelector(proxy, "onPlay"), nullptr);
    EXPECT_FALSE(proxy->assignCustomProperty(proxy, "anything", Value(1)));

    auto* clone = dynamic_cast<CCBScriptCallbackProxy*>(proxy->cloneResolver());
    ASSERT_NE(clone, nullptr);
    // A clone takes over the script owner but not the resolved name, so it calls nothing by name
    // until it resolves a selector itself.
    EXPECT_EQ(clone->getCallbackName(), "");
    JS::RootedValue cloneOwner(cx, clone->getScriptOwner());
    EXPECT_TRUE(cloneOwner.isObject() && &cloneOwner.toObject() == &owner.toObject()) << "the same script owner";
    // The clone comes with a reference that belongs to the caller, unlike the proxy from create,
    // which is not released here.
    clone->release();
}

// The function counts before it throws, so n shows how often it was reached, and that this was the
// target object.
TEST_F(BuilderBindingTest, CompletionWrapperReportsAThrowAndCallsAgain) {
    eval("var target = {n: 0}; var fail = function () { this.n++; throw new Error('completion fails'); };");
    JS::RootedValue target(cx, JS::ObjectValue(*global("target")));
    JS::RootedValue fail(cx, JS::ObjectValue(*global("fail")));
    auto* wrapper = new JSCCBAnimationWrapper(target);
    wrapper->setJSCallbackThis(target);
    wrapper->animationCompleteCallback();
    // Having a this object is not enough; the wrapper stays quiet until a function is set.
    EXPECT_EQ(eval("target.n"), "0") << "no function: nothing is called";
    wrapper->setJSCallbackFunc(fail);
    wrapper->animationCompleteCallback();
    // The wrapper has to deal with the exception itself: one left pending would disturb the next
    // script call on this context.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    wrapper->animationCompleteCallback();
    // Both calls arrived, so a throw does not make the wrapper drop its function.
    EXPECT_EQ(eval("target.n"), "2");
    // Made with new, so the test holds the first reference and gives it up here.
    wrapper->release();
}

}  // namespace
}  // namespace mosaic
