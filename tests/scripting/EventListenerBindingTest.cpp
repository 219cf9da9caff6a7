/*
 * Tests the script bindings for events, event listeners and the event dispatcher through small
 * scripts run in a host. The fixture registers the classes, then exposes two linked nodes, a
 * dispatcher d and a counting jsb registry as script globals. A table of one-line scripts pins
 * down results and exact error texts. The separate tests follow listeners through dispatch,
 * pausing, removal and the end of a frame, reading the natives behind the script variables where
 * script cannot see the state.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/EventBindings.h"
#include "engine/scripting/js-bindings/auto/EventListenerBindings.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace event_listener_binding_test {

// Node gets just a constructor, enough to pass nodes to script as listener targets. EventListener
// and Event are registered ahead of the kinds that the tests expect to be instances of them.
void eventListenerBindingRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    ctx.cls<Node>("cc", "Node").constructor();
    js_mosaic_EventListener_register(ctx);
    js_mosaic_EventListenerKeyboard_register(ctx);
    js_mosaic_EventListenerMouse_register(ctx);
    js_mosaic_EventListenerCustom_register(ctx);
    js_mosaic_Event_register(ctx);
    js_mosaic_EventMouse_register(ctx);
    js_mosaic_EventAcceleration_register(ctx);
    js_mosaic_EventListenerAcceleration_register(ctx);
    js_mosaic_EventListenerTouchAllAtOnce_register(ctx);
    js_mosaic_EventListenerFocus_register(ctx);
    js_mosaic_EventFocus_register(ctx);
    js_mosaic_EventDispatcher_register(ctx);
    js_mosaic_EventListenerTouchOneByOne_register(ctx);
    js_mosaic_EventCustom_register(ctx);
}

// Owns one reference to the parent and one to the dispatcher for the length of each test. The
// child has no reference of its own and lives through its parent.
class EventListenerBindingHost : public BindingHostTest {
protected:
    // The base fixture calls this hook during its own set-up, so the classes exist by the time
    // SetUp runs its first script.
    void registerMore() override { core->addRegisterCallback(eventListenerBindingRegister); }
    void SetUp() override {
        BindingHostTest::SetUp();
        parent = Node::create();
        // Node::create returns an object that nobody owns for good, so without this the parent
        // could be freed at the end of a frame.
        parent->retain();
        child = Node::create();
        parent->addChild(child);
        JS::RootedObject g(cx, core->getGlobalObject());
        // Script objects belong to a realm, so the global's realm must be entered before the nodes
        // are wrapped and stored on it.
        JSAutoRealm realm(cx, g);
        // Rooted because wrapping the second node may collect garbage while the first wrapper is
        // held only by this variable.
        JS::RootedValue pv(cx, native_to_jsval(cx, parent));
        JS::RootedValue cv(cx, native_to_jsval(cx, child));
        ASSERT_TRUE(JS_SetProperty(cx, g, "parent", pv));
        ASSERT_TRUE(JS_SetProperty(cx, g, "child", cv));
        // The start-up scripts' reference registry, counting.
        ASSERT_EQ(eval("var jsb = {refs: 0,"
                       " registerNativeRef: function (o, t) { ++jsb.refs; },"
                       " unregisterNativeRef: function (o, t) { --jsb.refs; }};"
                       "var d = new cc.EventDispatcher(); d.setEnabled(true); 'ok'"),
                  "ok");
        // The tests and TearDown use this pointer directly, so it gets its own reference and does
        // not depend on the script variable d staying alive.
        dispatcher = nativeOf<EventDispatcher>("d");
        ASSERT_NE(dispatcher, nullptr);
        dispatcher->retain();
    }
    void TearDown() override {
        // Listeners go first, while the dispatcher and the nodes they may be tied to still exist.
        // The base TearDown comes last, after the natives have been given back.
        dispatcher->removeAllEventListeners();
        dispatcher->release();
        parent->release();
        BindingHostTest::TearDown();
    }
    Node* parent = nullptr;
    Node* child = nullptr;
    EventDispatcher* dispatcher = nullptr;
};

// A script and the text its last value must have. An expected text that starts with "throws: "
// means the script must fail with that message.
struct EventCallCase {
    const char* call;
    const char* expect;
};

void PrintTo(const EventCallCase& c, std::ostream* os) { *os << c.call; }

class EventCallTest : public EventListenerBindingHost, public ::testing::WithParamInterface<EventCallCase> {};

// Each row runs in a fresh fixture, so variables such as l and m do not carry over. The pending
// check matters most for rows that throw: the error must have been turned into text and taken off
// the context.
TEST_P(EventCallTest, Case) {
    EXPECT_EQ(eval(GetParam().call), GetParam().expect) << GetParam().call;
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

// Error texts use native names where script names differ: setLocation(1) complains about
// setCursorPosition. Some also state one accepted count out of several: pauseTarget with 3
// arguments reports "was expecting 1", although the two-argument form works too. Arguments are
// converted where possible, so EventCustom(42) is named "42" and EventMouse takes 2.7, but NaN is
// refused. A plain object where a native is wanted gives "Invalid Native Object", while null is
// accepted by EventFocus and removeListeners.
INSTANTIATE_TEST_SUITE_P(
    Table, EventCallTest,
    mosaic_params::Values(
        // Constructors with arguments: no count test, missing arguments fail.
        EventCallCase{"new cc.EventCustom()", "throws: js_mosaic_EventCustom_constructor : Error processing arguments"},
        EventCallCase{"new cc.EventCustom(42).getEventName()", "42"},
        EventCallCase{"new cc.EventCustom('a', 'b').getEventName()", "a"},
        EventCallCase{"new cc.EventCustom('a') instanceof cc.Event", "true"},
        EventCallCase{"new cc.EventFocus(null, null) instanceof cc.EventFocus", "true"},
        EventCallCase{"new cc.EventFocus(null)", "throws: js_mosaic_EventFocus_constructor : Error processing arguments"},
        EventCallCase{"new cc.EventFocus({}, null)", "throws: Invalid Native Object"},
        // A bound object of another class is never taken for a widget.
        EventCallCase{"new cc.EventFocus(parent, null)",
                      "throws: js_mosaic_EventFocus_constructor : Error processing arguments"},
        EventCallCase{"new cc.EventMouse(NaN)", "throws: js_mosaic_EventMouse_constructor : Error processing arguments"},
        EventCallCase{"new cc.EventMouse(2.7) instanceof cc.EventMouse", "true"},
        EventCallCase{"new cc.EventAcceleration({x: 1, y: 2, z: 3, timestamp: 4}) instanceof cc.EventAcceleration",
                      "true"},
        EventCallCase{"new cc.EventAcceleration(5)",
                      "throws: js_mosaic_EventAcceleration_constructor : Error processing arguments"},
        EventCallCase{"new cc.EventListener()", "throws: cc.EventListener cannot be constructed with new"},
        // Mouse events: renamed natives, copies out.
        EventCallCase{"var m = new cc.EventMouse(0); m.setLocation(3, 4); m.setScrollData(1, 2); m.setButton(2);"
                      " [m.getLocationX(), m.getLocationY(), m.getScrollX(), m.getScrollY(), m.getButton(),"
                      " m.getLocation() !== m.getLocation(), m.getLocation().x === m.getLocation().x].join()",
                      "3,4,1,2,2,true,true"},
        EventCallCase{"new cc.EventMouse(0).setLocation(1)",
                      "throws: js_mosaic_EventMouse_setCursorPosition : wrong number of arguments: 1, was expecting 2"},
        EventCallCase{"new cc.EventMouse(0).getButton(1)",
                      "throws: js_mosaic_EventMouse_getMouseButton : wrong number of arguments: 1, was expecting 0"},
        // Listeners.
        EventCallCase{"cc.EventListenerCustom.create('e')",
                      "throws: js_mosaic_EventListenerCustom_create : wrong number of arguments"},
        EventCallCase{"cc.EventListenerCustom.create({}, function () {})",
                      "throws: js_mosaic_EventListenerCustom_create : Error processing arguments"},
        EventCallCase{"var l = cc.EventListenerCustom.create('e', function () {});"
                      " [l instanceof cc.EventListener, l.checkAvailable(), l.isEnabled()].join()",
                      "true,true,true"},
        EventCallCase{"cc.EventListenerCustom.create('e', function () {}).clone() instanceof cc.EventListenerCustom",
                      "true"},
        EventCallCase{"cc.EventListenerAcceleration.create()",
                      "throws: js_mosaic_EventListenerAcceleration_create : wrong number of arguments"},
        // A value that is no function leaves the callback empty: no failure.
        EventCallCase{"var l = new cc.EventListenerAcceleration(); [l.init(5), l.init(function () {})].join()",
                      "true,true"},
        EventCallCase{"var l = new cc.EventListenerKeyboard(); [l.init(), l instanceof cc.EventListener].join()",
                      "true,true"},
        EventCallCase{"var l = new cc.EventListenerTouchOneByOne(); l.init(); l.setSwallowTouches(1);"
                      " l.isSwallowTouches()",
                      "true"},
        EventCallCase{"[new cc.EventListenerMouse().init(), new cc.EventListenerFocus().init(),"
                      " new cc.EventListenerTouchAllAtOnce().init()].join()",
                      "true,true,true"},
        EventCallCase{"typeof cc.EventListenerCustom.prototype.init", "undefined"},
        // Dispatcher forms and messages.
        EventCallCase{"d.resumeTarget()", "throws: js_mosaic_EventDispatcher_resumeEventListenersForTarget : wrong number"
                                          " of arguments: 0, was expecting 1"},
        EventCallCase{"d.pauseTarget(parent, true, 3)", "throws: js_mosaic_EventDispatcher_pauseEventListenersForTarget :"
                                                        " wrong number of arguments: 3, was expecting 1"},
        EventCallCase{"d.removeListeners('abc')",
                      "throws: js_mosaic_EventDispatcher_removeEventListenersForTarget : wrong number of arguments"},
        EventCallCase{"d.removeListeners({})", "throws: Invalid Native Object"},
        EventCallCase{"d.removeListeners(null)", "undefined"},
        EventCallCase{"d.removeAllListeners(1)",
                      "throws: js_mosaic_EventDispatcher_removeAllEventListeners : wrong number of arguments: 1, was"
                      " expecting 0"},
        EventCallCase{"d.addEventListenerWithFixedPriority(new cc.EventCustom('x'), 1)",
                      "throws: js_mosaic_EventDispatcher_addEventListenerWithFixedPriority : Error processing arguments"},
        EventCallCase{"[d.isEnabled(), cc.EventDispatcher.prototype.addCustomListener.length].join()", "true,2"}));

// The callback logs the event's name, its class and whether this is the dispatcher, giving
// "hit,true,true". The "miss" event adds nothing, which shows that listeners are matched by name.
TEST_F(EventListenerBindingHost, CustomListenerReceivesItsBoundEvent) {
    EXPECT_EQ(eval("var got = [];"
                   "var l = d.addCustomListener('hit', function (e) {"
                   "  got.push(e.getEventName(), e instanceof cc.EventCustom, this === d); });"
                   "var e = new cc.EventCustom('hit'); d.dispatchEvent(e); d.dispatchEvent(new cc.EventCustom('miss'));"
                   "[got.join(), l instanceof cc.EventListenerCustom].join('|')"),
              "hit,true,true|true");
    // The log is emptied first, so a length of 0 shows that the removed listener did not hear the
    // second "hit".
    EXPECT_EQ(eval("d.removeCustomListeners('hit'); got = []; d.dispatchEvent(new cc.EventCustom('hit')); got.length"),
              "0");
}

TEST_F(EventListenerBindingHost, ScriptCustomListenersAreRecordedForHostCleanup) {
    // Both ways a script makes a custom listener leave a record that host
    // cleanup uses to take the listener out of its dispatcher.
    const size_t before = jsb_tracked_script_listener_count();
    // One listener is created and then added, the other is made by the dispatcher in a single
    // call. Both must add a record, and neither may add two.
    ASSERT_EQ(eval("var a = cc.EventListenerCustom.create('ping', function () {});"
                   "d.addEventListenerWithFixedPriority(a, 1);"
                   "var b = d.addCustomListener('pong', function () {}); 'ok'"),
              "ok");
    // Compared with a count taken beforehand, because the counter belongs to no fixture and need
    // not start at zero.
    EXPECT_EQ(jsb_tracked_script_listener_count(), before + 2);
}

// Script still gets a listener object back, but with no function behind it checkAvailable() is
// false. Dispatching its event must not throw either, since a throw would replace the expected
// text.
TEST_F(EventListenerBindingHost, CustomListenerWithoutFunctionIsNotRegistered) {
    EXPECT_EQ(eval("var l = d.addCustomListener('x', 5); d.dispatchEvent(new cc.EventCustom('x'));"
                   "[l instanceof cc.EventListenerCustom, l.checkAvailable()].join()"),
              "true,false");
    auto* l = nativeOf<EventListener>("l");
    ASSERT_NE(l, nullptr);
    // The script result cannot show this: the object exists, yet the dispatcher has not taken it
    // in.
    EXPECT_FALSE(l->isRegistered());
}

// The first listener throws and the second still logs, so one broken callback does not stop the
// others. The script itself ends normally, which means the error does not come out of
// dispatchEvent.
TEST_F(EventListenerBindingHost, ThrowingCallbackIsReportedAndDispatchGoesOn) {
    // Emptied first, so the message found below can only come from this dispatch.
    core->clearLastError();
    EXPECT_EQ(eval("var got = [];"
                   "d.addCustomListener('boom', function () { throw new Error('first listener failed'); });"
                   "d.addCustomListener('boom', function () { got.push('second'); });"
                   "d.dispatchEvent(new cc.EventCustom('boom')); got.join()"),
              "second");
    EXPECT_NE(core->getLastError().find("first listener failed"), std::string::npos) << core->getLastError();
}

// The callback gets two arguments: the readings as acc, with the four values given to the
// constructor, and the event itself. The log "1,2,3,4,true" checks the order of the fields as well
// as the class of the event.
TEST_F(EventListenerBindingHost, AccelerationListenerGetsAPlainObjectAndTheEvent) {
    EXPECT_EQ(eval("var got = [];"
                   "var l = cc.EventListenerAcceleration.create(function (acc, e) {"
                   "  got.push(acc.x, acc.y, acc.z, acc.timestamp, e instanceof cc.EventAcceleration); });"
                   "d.addEventListenerWithFixedPriority(l, 1);"
                   "d.dispatchEvent(new cc.EventAcceleration({x: 1, y: 2, z: 3, timestamp: 4})); got.join()"),
              "1,2,3,4,true");
    // Listener type 5 is acceleration: all of them go.
    EXPECT_EQ(eval("got = []; d.removeListeners(5);"
                   "d.dispatchEvent(new cc.EventAcceleration({x: 1, y: 2, z: 3, timestamp: 4})); got.length"),
              "0");
}

// The recursive resume first puts both listeners in a known, unpaused state. Only then does the
// plain pauseTarget(parent) prove something: lp is paused while lc, on the child, is not.
TEST_F(EventListenerBindingHost, PauseTargetIsRecursiveOnlyWhenAsked) {
    ASSERT_EQ(eval("var lp = cc.EventListenerCustom.create('p', function () {});"
                   "var lc = cc.EventListenerCustom.create('p', function () {});"
                   "d.addEventListenerWithSceneGraphPriority(lp, parent);"
                   "d.addEventListenerWithSceneGraphPriority(lc, child);"
                   "d.resumeTarget(parent, true); d.pauseTarget(parent); 'ok'"),
              "ok");
    auto* lp = nativeOf<EventListener>("lp");
    auto* lc = nativeOf<EventListener>("lc");
    // Both pointers are read from here on, so a missing native has to end the test now.
    ASSERT_TRUE(lp && lc);
    EXPECT_TRUE(lp->isPaused());
    EXPECT_FALSE(lc->isPaused());
    // The same call with true reaches the child's listener too.
    ASSERT_EQ(eval("d.pauseTarget(parent, true); 'ok'"), "ok");
    EXPECT_TRUE(lc->isPaused());
    // removeListeners takes the same flag. Given the parent and true, it unregisters the listeners
    // of both nodes, not just the parent's.
    ASSERT_EQ(eval("d.resumeTarget(parent, true); d.removeListeners(parent, true); 'ok'"), "ok");
    EXPECT_FALSE(lp->isRegistered());
    EXPECT_FALSE(lc->isRegistered());
}

// None of the 50 listeners is added to a dispatcher, so nothing keeps them beyond the frame. The
// check that jsb.refs is above 0 makes the later 0 meaningful, as it would also hold if no
// function had been registered.
TEST_F(EventListenerBindingHost, FunctionReferencesAreWithdrawnWithTheListener) {
    // Every created listener registers its function on the constructor; the
    // references go when the listeners do, so repeated creation does not grow.
    ASSERT_EQ(eval("for (var i = 0; i < 50; ++i) cc.EventListenerCustom.create('e', function () {}); jsb.refs > 0"),
              "true");
    // Ending the frame is what lets the unused listeners go, and their references with them.
    endFrame();
    // Exactly 0 is wanted: more would mean references left behind, and a negative count would mean
    // some were withdrawn twice.
    EXPECT_EQ(eval("jsb.refs"), "0");
}

}  // namespace event_listener_binding_test
}  // namespace mosaic
