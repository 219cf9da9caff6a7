/*
 * Checks JSFunctionWrapper, which holds a script function and an optional this object for native
 * code and calls them through invoke(). The fixture replaces the two jsb reference hooks with ones
 * that append to refLog, so a test can read what a wrapper registers when it is built and takes
 * back when it is destroyed. Other tests cover the call itself, collections that may move the
 * function, a callback that throws, and a wrapper that outlives its host.
 */
#include <memory>
#include <string>

#include "ConversionsTestSupport.h"

namespace mosaic {
namespace conversions_function_wrapper_test {

using conversions_test::ConversionsHostTest;
using conversions_test::shrinkingGC;

// The start-up scripts' reference bookkeeping, recorded as text.
class ConversionsFunctionWrapperTest : public ConversionsHostTest {
protected:
    void SetUp() override {
        ConversionsHostTest::SetUp();
        // An entry is a sign, the owner, '>' and the target, so '+root>fn' says that jsb._root
        // took hold of a function. Objects are shown by their id. The hooks must be in place
        // before a wrapper is built, or its entry is missing.
        evalText("globalThis.jsb = globalThis.jsb || {}, globalThis.refLog = [],"
                 " jsb.registerNativeRef = (o, t) => refLog.push('+' + name(o) + '>' + name(t)),"
                 " jsb.unregisterNativeRef = (o, t) => refLog.push('-' + name(o) + '>' + name(t)),"
                 " globalThis.name = v => v === null ? 'null' : v === jsb._root ? 'root'"
                 " : typeof v === 'function' ? 'fn' : (v && v.id) || '?'");
    }
};

TEST_F(ConversionsFunctionWrapperTest, InvokesWithThisAndArguments) {
    JS::RootedValue fn(cx);
    eval("function (a, b) { return this.id + ':' + (a + b); }", &fn);
    JS::RootedValue self(cx);
    eval("({id: 'me'})", &self);
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, &self.toObject(), fn);
    JS::RootedValueArray<2> args(cx);
    args[0].setInt32(2);
    args[1].setInt32(3);
    JS::RootedValue result(cx);
    ASSERT_TRUE(wrapper->invoke(2, args.begin(), &result));
    // 2 + 3 behind the id shows in one text that both the arguments and the this object arrived.
    EXPECT_EQ(textOf(result), "me:5");
}

TEST_F(ConversionsFunctionWrapperTest, RegistersWhatItHoldsWithTheOwner) {
    JS::RootedValue fn(cx);
    eval("function () {}", &fn);
    JS::RootedValue self(cx);
    eval("({id: 'self'})", &self);
    JS::RootedValue none(cx, JS::UndefinedValue());
    {
        // Without an owner argument the reference goes to jsb._root, and a null this object adds
        // no entry.
        JSFunctionWrapper onlyFunction(cx, nullptr, fn);
        EXPECT_EQ(evalText("refLog.join()"), "+root>fn");
    }
    EXPECT_EQ(evalText("refLog.join()"), "+root>fn,-root>fn");
    evalText("refLog.length = 0");
    {
        // An undefined function is not registered either.
        JSFunctionWrapper onlyThis(cx, &self.toObject(), none);
        EXPECT_EQ(evalText("refLog.join()"), "+root>self");
    }
    evalText("refLog.length = 0");
    JS::RootedValue owner(cx);
    eval("({id: 'owner'})", &owner);
    {
        JSFunctionWrapper both(cx, &self.toObject(), fn, owner);
        EXPECT_EQ(evalText("refLog.join()"), "+owner>self,+owner>fn");
    }
    // The this object comes before the function, both when registering and when taking back.
    EXPECT_EQ(evalText("refLog.join()"), "+owner>self,+owner>fn,-owner>self,-owner>fn");
}

TEST_F(ConversionsFunctionWrapperTest, SurvivesMovingGCWithoutScriptReferences) {
    // With the hooks gone no script reference keeps the function alive, so the wrapper has to root
    // it by itself.
    evalText("jsb.registerNativeRef = jsb.unregisterNativeRef = undefined");
    std::unique_ptr<JSFunctionWrapper> wrapper;
    {
        JS::RootedValue fn(cx);
        eval("(() => { var state = {n: 40}; return function (d) { return state.n += d; }; })()", &fn);
        wrapper = std::make_unique<JSFunctionWrapper>(cx, nullptr, fn);
    }
    for (int i = 0; i < 3; ++i) {
        JS::RootedValue garbage(cx);
        eval("Array.from({length: 5000}, (_, i) => ({i}))", &garbage);
        shrinkingGC(cx);
    }
    JS::RootedValueArray<1> args(cx);
    args[0].setInt32(2);
    JS::RootedValue result(cx);
    ASSERT_TRUE(wrapper->invoke(1, args.begin(), &result));
    // The closure started at 40 and got 2, so its state survived along with the function.
    EXPECT_EQ(result.toNumber(), 42);
}

TEST_F(ConversionsFunctionWrapperTest, ThrowingCallbackIsReportedOutsideScripts) {
    JS::RootedValue fn(cx);
    eval("function () { throw new Error('callback failed'); }", &fn);
    JSFunctionWrapper wrapper(cx, nullptr, fn);
    JS::RootedValue result(cx);
    // Cleared first, so that the text found below comes from this call.
    core->clearLastError();
    EXPECT_FALSE(wrapper.invoke(0, nullptr, &result));
    // No script was running: nobody else would see it, so it is reported.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_NE(core->getLastError().find("callback failed"), std::string::npos) << core->getLastError();
}

TEST_F(ConversionsFunctionWrapperTest, OutlivingTheHostIsHarmless) {
    std::unique_ptr<JSFunctionWrapper> wrapper;
    {
        JS::RootedValue fn(cx);
        eval("function () { return 1; }", &fn);
        wrapper = std::make_unique<JSFunctionWrapper>(cx, nullptr, fn);
    }
    // The wrapper still exists while its host goes away and a new one starts.
    core->cleanup();
    cx = nullptr;
    core->initRegister();
    core->start();
    cx = core->getGlobalContext();
    JS::RootedValue result(cx);
    // The wrapper belongs to the old host: the call must fail rather than run in the new one and
    // return 1.
    EXPECT_FALSE(wrapper->invoke(0, nullptr, &result));
    // Destruction after the host has gone must not raise anything in the new context either.
    wrapper.reset();
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

}  // namespace conversions_function_wrapper_test
}  // namespace mosaic
