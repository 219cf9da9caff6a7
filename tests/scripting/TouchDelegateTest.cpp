#include "scripting/EventsTestSupport.h"

namespace mosaic {
namespace touch_delegate_test {

class TouchDelegateTest : public EventsHostTest {
protected:
    void TearDown() override {
        for (Touch* t : touches) t->release();
        touches.clear();
        EventsHostTest::TearDown();
    }
    Touch* touch(int id) {
        auto* t = new Touch();
        t->setTouchInfo(id, 10.f, 20.f);
        touches.push_back(t);
        return t;
    }
    // began, moved, ended for one touch.
    void press(Touch* t) {
        sendTouch(t, EventTouch::EventCode::BEGAN);
        sendTouch(t, EventTouch::EventCode::MOVED);
        sendTouch(t, EventTouch::EventCode::ENDED);
    }
    std::vector<Touch*> touches;
};

const char* const kTouchDelegateLogger =
    "function logger(tag, ret) { return {log: [],"
    " onTouchBegan: function (t) { this.log.push(tag + 'began' + t.getID()); return ret; },"
    " onTouchMoved: function (t) { this.log.push(tag + 'moved'); },"
    " onTouchEnded: function (t) { this.log.push(tag + 'ended'); },"
    " onTouchCancelled: function (t) { this.log.push(tag + 'cancelled'); }}; }";

struct TouchClaimCase {
    const char* result;  // what onTouchBegan returns
    const char* log;     // what the delegate then sees
};

// Readable test names: the case, not its bytes.
void PrintTo(const TouchClaimCase& c, std::ostream* os) { *os << evLabel(c.result); }


class TouchDelegateClaimTest : public TouchDelegateTest, public ::testing::WithParamInterface<TouchClaimCase> {};

TEST_P(TouchDelegateClaimTest, OnlyBooleanTrueClaimsTheTouch) {
    ASSERT_EQ(eval(std::string(kTouchDelegateLogger) + "; var d = logger('', " + GetParam().result +
                   "); cc.registerTargetedDelegate(5, false, d); 1"),
              "1");
    press(touch(3));
    EXPECT_EQ(eval("d.log.join()"), GetParam().log);
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

INSTANTIATE_TEST_SUITE_P(Results, TouchDelegateClaimTest,
                         mosaic_params::Values(TouchClaimCase{"true", "began3,moved,ended"},
                                           TouchClaimCase{"false", "began3"}, TouchClaimCase{"1", "began3"},
                                           TouchClaimCase{"'yes'", "began3"}, TouchClaimCase{"undefined", "began3"},
                                           TouchClaimCase{"{}", "began3"}));

TEST_F(TouchDelegateTest, SwallowedTouchDoesNotReachLowerPriorities) {
    ASSERT_EQ(eval(std::string(kTouchDelegateLogger) +
                   "; var first = logger('a', true); var second = logger('b', true);"
                   "cc.registerTargetedDelegate(1, true, first); cc.registerTargetedDelegate(2, false, second); 1"),
              "1");
    press(touch(1));
    EXPECT_EQ(eval("first.log.join()"), "abegan1,amoved,aended");
    EXPECT_EQ(eval("second.log.join()"), "");

    ASSERT_EQ(eval("cc.unregisterTouchDelegate(first); first = logger('a', true);"
                   "cc.registerTargetedDelegate(1, false, first); second.log = []; 1"),
              "1");
    press(touch(2));
    EXPECT_EQ(eval("second.log.join()"), "bbegan2,bmoved,bended") << "without swallowing both see it";
}

TEST_F(TouchDelegateTest, StandardDelegateGetsArraysAtPriorityOne) {
    ASSERT_EQ(eval("var d = {seen: [], onTouchesBegan: function (ts) {"
                   " this.seen.push(Array.isArray(ts) + ':' + ts.length + ':' + ts[0].getID()); }};"
                   "cc.registerStandardDelegate(d); 1"),
              "1");
    JS::RootedObject d(cx, globalObject("d"));
    JSTouchDelegate* delegate = JSTouchDelegate::getDelegateForJSObject(d);
    ASSERT_NE(delegate, nullptr);
    ASSERT_NE(delegate->getStandardListener(), nullptr);
    EXPECT_EQ(delegate->getTargetedListener(), nullptr) << "a standard delegate has one listener";
    EXPECT_EQ(delegate->getStandardListener()->getFixedPriority(), 1);
    sendTouch(touch(7), EventTouch::EventCode::BEGAN);
    EXPECT_EQ(eval("d.seen.join()"), "true:1:7");
}

struct TouchDelegateErrorCase {
    const char* call;
    const char* message;
};

// Readable test names: the case, not its bytes.
void PrintTo(const TouchDelegateErrorCase& c, std::ostream* os) { *os << evLabel(c.call); }


class TouchDelegateErrorTest : public TouchDelegateTest,
                               public ::testing::WithParamInterface<TouchDelegateErrorCase> {};

TEST_P(TouchDelegateErrorTest, RefusedCallsRegisterNothing) {
    EXPECT_EQ(eval(GetParam().call), std::string("throws: ") + GetParam().message);
    EXPECT_EQ(JSTouchDelegate::getDelegateCount(), 0u);
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, TouchDelegateErrorTest,
    mosaic_params::Values(
        TouchDelegateErrorCase{"cc.registerTargetedDelegate(1, true)", "wrong number of arguments: 2, was expecting 3"},
        TouchDelegateErrorCase{"cc.registerTargetedDelegate(1, true, {}, 4)",
                               "wrong number of arguments: 4, was expecting 3"},
        TouchDelegateErrorCase{"cc.registerStandardDelegate()", "wrong number of arguments: 0, was expecting 2"},
        TouchDelegateErrorCase{"cc.registerStandardDelegate({}, 1, 2)",
                               "wrong number of arguments: 3, was expecting 2"},
        TouchDelegateErrorCase{"cc.unregisterTouchDelegate()", "wrong number of arguments: 0, was expecting 1"},
        TouchDelegateErrorCase{"cc.registerTargetedDelegate(1, true, 5)", "Error processing arguments"},
        TouchDelegateErrorCase{"cc.registerStandardDelegate('d')", "Error processing arguments"}));

TEST_F(TouchDelegateTest, UnregisterRemovesListenerAndRootAndTwiceIsHarmless) {
    ASSERT_EQ(eval(std::string(kTouchDelegateLogger) + "; var d = logger('', true); jsb.refLog = [];"
                                                       "cc.registerTargetedDelegate(3, false, d); 1"),
              "1");
    EXPECT_EQ(eval("jsb.refLog.map(function (r) { return r.op + (r.owner === jsb._root) + (r.target === d); }).join()"),
              "addtruetrue");
    EXPECT_EQ(JSTouchDelegate::getDelegateCount(), 1u);
    ASSERT_EQ(eval("jsb.refLog = []; cc.unregisterTouchDelegate(d); 1"), "1");
    EXPECT_EQ(eval("jsb.refLog.map(function (r) { return r.op + (r.owner === jsb._root) + (r.target === d); }).join()"),
              "removetruetrue");
    EXPECT_EQ(JSTouchDelegate::getDelegateCount(), 0u);
    press(touch(1));
    EXPECT_EQ(eval("d.log.join()"), "") << "the listener is gone";
    EXPECT_EQ(eval("cc.unregisterTouchDelegate(d); cc.unregisterTouchDelegate({}); 'ok'"), "ok");
}

TEST_F(TouchDelegateTest, RegisteringTheSameObjectAgainReplacesTheFirst) {
    ASSERT_EQ(eval(std::string(kTouchDelegateLogger) + "; var d = logger('', false);"
                                                       "cc.registerTargetedDelegate(3, false, d);"
                                                       "cc.registerTargetedDelegate(4, false, d); 1"),
              "1");
    EXPECT_EQ(JSTouchDelegate::getDelegateCount(), 1u);
    sendTouch(touch(9), EventTouch::EventCode::BEGAN);
    EXPECT_EQ(eval("d.log.join()"), "began9") << "one listener, not two";
    ASSERT_EQ(eval("cc.unregisterTouchDelegate(d); d.log = []; 1"), "1");
    sendTouch(touch(8), EventTouch::EventCode::BEGAN);
    EXPECT_EQ(eval("d.log.join()"), "") << "nothing left registered";
}

TEST_F(TouchDelegateTest, TouchObjectsLoseTheirNativeAfterTheHandler) {
    ASSERT_EQ(eval("var kept = []; var d = {onTouchBegan: function (t, e) { kept.push(t);"
                   " kept.push(__isObjectValid(t)); return false; }}; cc.registerTargetedDelegate(1, false, d); 1"),
              "1");
    Touch* t = touch(4);
    sendTouch(t, EventTouch::EventCode::BEGAN);
    sendTouch(t, EventTouch::EventCode::BEGAN);
    EXPECT_EQ(eval("kept[1] + ',' + kept[3]"), "true,true") << "valid during the call";
    EXPECT_EQ(eval("__isObjectValid(kept[0]) || __isObjectValid(kept[2])"), "false");
    EXPECT_EQ(eval("kept[0] === kept[2]"), "false") << "the same native gets a new object each time";
    EXPECT_EQ(jsb_get_native_proxy(static_cast<Ref*>(t)), nullptr);
}

TEST_F(TouchDelegateTest, DelegateObjectIsKeptAliveAndCurrentAcrossCompactingGCs) {
    // The registry does not keep anything here: only the delegate does.
    ASSERT_EQ(eval("jsb.registerNativeRef = function () {}; var hits = 0;"
                   "cc.registerTargetedDelegate(1, false, (function () { var state = {n: 0};"
                   " return {onTouchBegan: function () { hits = ++state.n; return false; }}; })()); 1"),
              "1");
    for (int i = 0; i < 3; ++i) shrinkingGC();
    sendTouch(touch(1), EventTouch::EventCode::BEGAN);
    shrinkingGC();
    sendTouch(touch(2), EventTouch::EventCode::BEGAN);
    EXPECT_EQ(eval("hits"), "2");
}

struct ObjectRootCase {
    const char* target;  // script expression
    const char* log;     // registry calls for add then remove
};

// Readable test names: the case, not its bytes.
void PrintTo(const ObjectRootCase& c, std::ostream* os) { *os << evLabel(c.target); }


class ObjectRootTest : public TouchDelegateTest, public ::testing::WithParamInterface<ObjectRootCase> {};

TEST_P(ObjectRootTest, AddAndRemoveReachTheRegistryWithTheRootOwner) {
    ASSERT_EQ(eval(std::string("var target = ") + GetParam().target + "; jsb.refLog = []; 1"), "1");
    JS::RootedValue target(cx, globalValue("target"));
    js_add_object_root(target);
    js_remove_object_root(target);
    EXPECT_EQ(eval("jsb.refLog.map(function (r) { return r.op + ':' + (r.owner === jsb._root) + ':' +"
                   " (r.target === target); }).join()"),
              GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ObjectRootTest,
    mosaic_params::Values(ObjectRootCase{"{}", "add:true:true,remove:true:true"},
                      ObjectRootCase{"function () {}", "add:true:true,remove:true:true"},
                      ObjectRootCase{"new cc.Node()", "add:true:true,remove:true:true"},
                      ObjectRootCase{"5", ""}, ObjectRootCase{"'text'", ""}, ObjectRootCase{"null", ""},
                      ObjectRootCase{"undefined", ""}));

TEST_F(TouchDelegateTest, ReferencesUseTheGivenOwner) {
    ASSERT_EQ(eval("var owner = {}; var target = {}; jsb.refLog = []; 1"), "1");
    JS::RootedValue owner(cx, globalValue("owner"));
    JS::RootedValue target(cx, globalValue("target"));
    js_add_object_reference(owner, target);
    js_remove_object_reference(owner, target);
    EXPECT_EQ(eval("jsb.refLog.map(function (r) { return r.op + (r.owner === owner) + (r.target === target); }).join()"),
              "addtruetrue,removetruetrue");
}

TEST_F(TouchDelegateTest, MissingRegistryFunctionsRecordNothing) {
    ASSERT_EQ(eval("delete jsb.registerNativeRef; delete jsb.unregisterNativeRef; var target = {}; 1"), "1");
    JS::RootedValue target(cx, globalValue("target"));
    js_add_object_root(target);
    js_remove_object_root(target);
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_TRUE(core->getLastError().empty()) << core->getLastError();
}

}  // namespace touch_delegate_test
}  // namespace mosaic
