/*
 * Checks how the script core delivers engine events to script objects and what it answers. The
 * tests build objects in script, fetch their natives, then trigger events either through the scene
 * graph or by handing a ScriptEvent or touch, mouse or focus event straight to the core. They then
 * read back script variables, native call counters and the core's last error. Three rules recur: a
 * script override replaces the native method unless it calls it, a throwing handler leaves no
 * exception pending, and a missing handler or an incomplete record gives a plain negative answer.
 */
#include <cmath>

#include "scripting/EventsTestSupport.h"

namespace mosaic {
namespace event_delivery_test {

// Adds one helper to EventsHostTest, and the parameterized suites below derive from it so that
// they share the same host set-up.
class EventDeliveryTest : public EventsHostTest {
protected:
    // A script object made in script, its native added to the running scene.
    Node* enterScene(const char* name) {
        // A missing native is recorded as a failure but still returned as null, so callers have to
        // assert on the result before using it. Because the scene is already running, addChild
        // makes the node enter at once, inside this call.
        Node* n = nativeOf<Node>(name);
        EXPECT_NE(n, nullptr) << name;
        if (n) scene->addChild(n);
        return n;
    }
};

// The trail shows the order: the override starts, its super call runs the native at once, and
// isRunning() is already true on the next statement. A count of 1 proves that the native is not
// run a second time after the override returns.
TEST_F(EventDeliveryTest, ScriptOverrideWithSuperCallRunsTheNativeOnce) {
    ASSERT_EQ(eval("var trail = [];"
                   "var Sub = cc.EvNode.extend({onEnter: function () { trail.push('script');"
                   " cc.Node.prototype.onEnter.call(this); trail.push(this.isRunning()); }});"
                   "var s = new Sub(); 1"),
              "1");
    Node* n = enterScene("s");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(eval("trail.join()"), "script,true");
    EXPECT_EQ(evNativeEnter, 1);
    EXPECT_TRUE(n->isRunning());
    EXPECT_FALSE(core->isCalledFromScript()) << "the mark is used up by the native call";
}

// Without a super call nothing marks the node as running, so isRunning() stays false even though
// the node is in the scene.
TEST_F(EventDeliveryTest, OverrideWithoutSuperSkipsTheNative) {
    ASSERT_EQ(eval("var calls = 0; var Sub = cc.EvNode.extend({onEnter: function (arg) { calls = arg; }});"
                   "var s = new Sub(); 1"),
              "1");
    Node* n = enterScene("s");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(eval("calls"), "1") << "the argument is the number 1";
    EXPECT_EQ(evNativeEnter, 0);
    EXPECT_FALSE(n->isRunning());
}

TEST_F(EventDeliveryTest, SchedulesFollowEnterExitAndCleanup) {
    // No override: the native runs and the node's script schedules follow it.
    ASSERT_EQ(eval("var p = new cc.EvNode(); p.n = 0; p.update = function () { this.n++; };"
                   "evScheduleUpdate(p, 0, true); 1"),
              "1");
    Node* n = nativeOf<Node>("p");
    ASSERT_NE(n, nullptr);
    // The test's own reference keeps the node alive while it has no parent. It can be given back
    // once addChild has made the scene hold the node.
    n->retain();
    tick();
    EXPECT_EQ(eval("p.n"), "0") << "paused before the node runs";
    scene->addChild(n);
    n->release();
    EXPECT_EQ(evNativeEnter, 1);
    // The schedule was made paused and entering resumed it, so two ticks take p.n from 0 to 2.
    tick();
    tick();
    EXPECT_EQ(eval("p.n"), "2");
    // Removal drops the scene's reference, and the node is still needed for the second enter, so
    // the test takes its own again.
    n->retain();
    // Passing false leaves the scene without cleanup: the schedule is paused but kept, which is
    // why evWrapperCount still answers 1 and entering again takes p.n from 2 to 3.
    n->removeFromParentAndCleanup(false);
    tick();
    EXPECT_EQ(eval("p.n"), "2") << "paused on exit";
    EXPECT_EQ(eval("evWrapperCount(p)"), "1");
    scene->addChild(n);
    tick();
    EXPECT_EQ(eval("p.n"), "3") << "resumed on enter";
    // Passing true runs cleanup as well, which deletes the schedule instead of pausing it. The
    // tick that follows checks that p.n stays at 3.
    n->removeFromParentAndCleanup(true);
    EXPECT_EQ(eval("evWrapperCount(p)"), "0") << "removed on cleanup";
    tick();
    EXPECT_EQ(eval("p.n"), "3");
    n->release();
}

// The override throws before any native onExit could run, so the pause must not depend on the
// handler finishing. If it did, the second tick would raise s.n to 2.
TEST_F(EventDeliveryTest, ThrowingOnExitStillPausesTheSchedules) {
    ASSERT_EQ(eval("var Sub = cc.EvNode.extend({onExit: function () { throw new Error('exit broke'); }});"
                   "var s = new Sub(); s.n = 0; s.update = function () { this.n++; }; 1"),
              "1");
    Node* n = enterScene("s");
    ASSERT_NE(n, nullptr);
    // The node has already entered, so the schedule is made unpaused (false); no later enter would
    // resume it here.
    ASSERT_EQ(eval("evScheduleUpdate(s, 0, false); 1"), "1");
    tick();
    EXPECT_EQ(eval("s.n"), "1");
    n->retain();
    n->removeFromParentAndCleanup(false);
    // The error is not lost: it is moved from the context to the core's last error, so that later
    // script calls do not start with an exception pending.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_NE(core->getLastError().find("exit broke"), std::string::npos) << core->getLastError();
    tick();
    EXPECT_EQ(eval("s.n"), "1");
    n->release();
}

// Two schedules exist at first, one from evSchedule and one from evScheduleUpdate, hence the 2.
// The override stores the count it finds on being called; 0 there means both were gone before
// script code ran. Starting seen at -1 tells that apart from an override that was not called.
TEST_F(EventDeliveryTest, CleanupRemovesSchedulesBeforeTheScriptCleanup) {
    ASSERT_EQ(eval("var seen = -1; var Sub = cc.EvNode.extend({cleanup: function () {"
                   " seen = evWrapperCount(this); cc.Node.prototype.cleanup.call(this); }});"
                   "var s = new Sub(); evSchedule(s, function () {}, 0, -1, true); evScheduleUpdate(s, 2, true);"
                   "evWrapperCount(s)"),
              "2");
    Node* n = enterScene("s");
    ASSERT_NE(n, nullptr);
    n->removeFromParentAndCleanup(true);
    EXPECT_EQ(eval("seen"), "0");
    // The native cleanup runs once, through the override's super call.
    EXPECT_EQ(evNativeCleanup, 1);
}

TEST_F(EventDeliveryTest, OtherKindsAndBrokenRecordsAnswerFalse) {
    // Created natively and given no script object, so a lookup for one finds nothing.
    Node* n = Node::create();
    int action = kNodeOnEnter;
    // Each record lacks one thing that delivery needs: the native object, the action code, or a
    // script object for the native.
    BasicScriptData noNode(nullptr, &action);
    BasicScriptData noAction(n, nullptr);
    BasicScriptData unbound(n, &action);
    // The kinds are passed as plain integers so that 13 and -1 can stand beside the named ones.
    // None may be delivered or read past its record.
    for (int kind : std::vector<int>{kMenuClickedEvent, kCallFuncEvent, kScheduleEvent, kKeypadEvent, kAccelerometerEvent,
                     kControlEvent, kCommonEvent, 13, -1}) {
        ScriptEvent e(kind, &unbound);
        EXPECT_EQ(core->sendEvent(&e), 0) << kind;
    }
    EXPECT_EQ(core->sendEvent(nullptr), 0);
    // Node and component events take the same record type, so each incomplete record is tried
    // under both kinds and must answer 0 without a crash.
    for (BasicScriptData* d : {&noNode, &noAction, &unbound}) {
        ScriptEvent e(kNodeEvent, d);
        EXPECT_EQ(core->sendEvent(&e), 0);
        ScriptEvent c(kComponentEvent, d);
        EXPECT_EQ(core->sendEvent(&c), 0);
    }
    ScriptEvent nullData(kNodeEvent, nullptr);
    EXPECT_EQ(core->sendEvent(&nullData), 0);
}

// Pairs a component action code with the one script method it must call.
struct ComponentEventCase {
    int code;
    const char* method;
};

// Readable test names: the case, not its bytes.
void PrintTo(const ComponentEventCase& c, std::ostream* os) { *os << evLabel(c.method); }


// WithParamInterface adds the parameter to a fixture that already derives from a test class;
// TestWithParam would bring in a second testing::Test base.
class ComponentEventTest : public EventDeliveryTest, public ::testing::WithParamInterface<ComponentEventCase> {};

TEST_P(ComponentEventTest, CallsTheMethodWithOne) {
    Component* c = Component::create();
    // The component was made natively, so its script object is created here on demand and then
    // stored as a global, where the script below can reach it.
    JS::RootedObject obj(cx, js_get_or_create_jsobject<Component>(cx, c));
    ASSERT_NE(obj, nullptr);
    JS::RootedObject g(cx, core->getGlobalObject());
    JS::RootedValue v(cx, JS::ObjectValue(*obj));
    ASSERT_TRUE(JS_SetProperty(cx, g, "comp", v));
    ASSERT_EQ(eval("var got = []; ['onEnter', 'onExit', 'onAdd', 'onRemove', 'update'].forEach(function (m) {"
                   " comp[m] = function (a) { got.push(m + ':' + a); }; }); 1"),
              "1");
    // The record holds a pointer to this code, so the variable must live until sendEvent returns.
    int action = GetParam().code;
    BasicScriptData data(c, &action);
    ScriptEvent e(kComponentEvent, &data);
    EXPECT_EQ(core->sendEvent(&e), 1);
    // All five methods are installed and each logs its own name, so a result such as "onExit:1"
    // proves that the right one ran, that no other did, and that it got the number 1.
    EXPECT_EQ(eval("got.join()"), std::string(GetParam().method) + ":1");
}

INSTANTIATE_TEST_SUITE_P(Codes, ComponentEventTest,
                         mosaic_params::Values(ComponentEventCase{kComponentOnEnter, "onEnter"},
                                           ComponentEventCase{kComponentOnExit, "onExit"},
                                           ComponentEventCase{kComponentOnAdd, "onAdd"},
                                           ComponentEventCase{kComponentOnRemove, "onRemove"},
                                           ComponentEventCase{kComponentOnUpdate, "update"}));

// An empty touch list is still an event: the handler gets a real array of length 0, and the log
// reads "true:0:0", the last 0 being the code of BEGAN.
TEST_F(EventDeliveryTest, TouchesEventWithEmptyListAndUnknownCode) {
    ASSERT_EQ(eval("var p = new cc.EvNode(); var got = [];"
                   "p.onTouchesBegan = function (ts, e) { got.push(Array.isArray(ts) + ':' + ts.length + ':' +"
                   " e.getEventCode()); }; 1"),
              "1");
    Node* n = nativeOf<Node>("p");
    ASSERT_NE(n, nullptr);
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::BEGAN);
    std::vector<Touch*> none;
    EXPECT_TRUE(core->handleTouchesEvent(n, EventTouch::EventCode::BEGAN, none, &event));
    EXPECT_EQ(eval("got.join()"), "true:0:0");
    // The event lives on this function's stack. A script object still tied to it after the call
    // would point at dead memory once the test returns.
    EXPECT_EQ(jsb_get_native_proxy(static_cast<Ref*>(&event)), nullptr) << "the event object is ended";

    // Starts with the one reference that new gives it, which the release at the end of the test
    // drops.
    auto* t = new Touch();
    std::vector<Touch*> one{t};
    // Code 4 names no handler, so both the list form and the single-touch form answer false, and
    // got keeps its one entry from before.
    EXPECT_FALSE(core->handleTouchesEvent(n, EventTouch::EventCode(4), one, &event));
    EXPECT_FALSE(core->handleTouchEvent(n, EventTouch::EventCode(4), t, &event));
    EXPECT_EQ(jsb_get_native_proxy(static_cast<Ref*>(t)), nullptr) << "temporary objects go even when nothing ran";
    EXPECT_EQ(jsb_get_native_proxy(static_cast<Ref*>(&event)), nullptr);
    EXPECT_EQ(eval("got.length"), "1");
    t->release();
}

// The method stored under the empty name is a trap: if code 0 were looked up as an empty string,
// it would run and log "empty".
TEST_F(EventDeliveryTest, MouseCodeZeroCallsNothingAndFocusToleratesAbsentWidgets) {
    ASSERT_EQ(eval("var p = new cc.EvNode(); var got = [];"
                   "p[''] = function () { got.push('empty'); };"
                   "p.onMouseScroll = function (e) { got.push('scroll:' + e.getScrollY()); };"
                   "p.onFocusChanged = function (a, b) { got.push('focus:' + a + ':' + b); }; 1"),
              "1");
    Node* n = nativeOf<Node>("p");
    ASSERT_NE(n, nullptr);
    EventMouse none(EventMouse::MouseEventType::MOUSE_NONE);
    EventMouse scroll(EventMouse::MouseEventType::MOUSE_SCROLL);
    scroll.setScrollData(0.f, 3.f);
    // Only the lack of a call is checked here, through the log below; the returned value is not
    // part of the test.
    core->handleMouseEvent(n, EventMouse::MouseEventType::MOUSE_NONE, &none);
    EXPECT_TRUE(core->handleMouseEvent(n, EventMouse::MouseEventType::MOUSE_SCROLL, &scroll));
    // The first focus has no widget that loses it.
    EXPECT_TRUE(core->handleFocusEvent(n, nullptr, nullptr));
    EXPECT_EQ(eval("got.join()"), "scroll:3,focus:null:null") << "code 0 names no method, not the empty one";
}

// One update event: what the action's script object holds, what is sent, and the answer and
// recorded value expected.
struct ActionEventCase {
    const char* update;  // assigned to the action's script object, or null
    int eventType;
    float param;
    int answer;
    // The script variable as text; "none" is its starting value and means that the override stored
    // nothing.
    const char* seen;
};

// Several rows share the same function text, so type and answer are added to the label.
void PrintTo(const ActionEventCase& c, std::ostream* os) {
    *os << evLabel(c.update) << "_type" << c.eventType << "_answer" << c.answer;
}

class ActionEventTest : public EventDeliveryTest, public ::testing::WithParamInterface<ActionEventCase> {};

// The answer is 1 only when an override ran to its end. With no override, another event type or a
// throwing override it is 0, and in all cases no exception stays pending.
TEST_P(ActionEventTest, UpdateGoesToAnOverrideOnly) {
    const ActionEventCase& c = GetParam();
    Action* action = DelayTime::create(1.f);
    JS::RootedObject obj(cx, js_get_or_create_jsobject<Action>(cx, action));
    ASSERT_NE(obj, nullptr);
    JS::RootedObject g(cx, core->getGlobalObject());
    JS::RootedValue v(cx, JS::ObjectValue(*obj));
    ASSERT_TRUE(JS_SetProperty(cx, g, "act", v));
    ASSERT_EQ(eval("var seen = 'none'; 1"), "1");
    // A null update leaves the action as it was created, which is the case without an override.
    if (c.update) {
        ASSERT_EQ(eval(std::string("act.update = ") + c.update + "; 1"), "1");
    }
    // The record is built from the addresses of these locals, so they must outlive the sendEvent
    // call.
    int type = c.eventType;
    float param = c.param;
    ActionObjectScriptData data(action, &type, &param);
    ScriptEvent e(kScriptActionEvent, &data);
    EXPECT_EQ(core->sendEvent(&e), c.answer);
    EXPECT_EQ(eval("String(seen)"), c.seen);
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

INSTANTIATE_TEST_SUITE_P(
    Updates, ActionEventTest,
    mosaic_params::Values(ActionEventCase{"function (p) { seen = p; }", kActionUpdate, 0.25f, 1, "0.25"},
                      ActionEventCase{"function (p) { seen = p; }", kActionUpdate, NAN, 1, "NaN"},
                      ActionEventCase{"function (p) { seen = p; }", 1, 0.5f, 0, "none"},
                      ActionEventCase{"function () { throw new Error('bad update'); }", kActionUpdate, 0.5f, 0,
                                      "none"},
                      ActionEventCase{nullptr, kActionUpdate, 0.5f, 0, "none"}));

// A failed call is expected to give both ok false and an undefined result, so the caller sees no
// leftover value.
struct OwnerCallCase {
    const char* setup;  // defines `owner`
    bool ok;
    const char* result;
};

// Readable test names: the case, not its bytes.
void PrintTo(const OwnerCallCase& c, std::ostream* os) { *os << evLabel(c.setup); }


class OwnerCallTest : public EventDeliveryTest, public ::testing::WithParamInterface<OwnerCallCase> {};

// In the first row 20 + this.k gives 22 only if the argument arrives and this is the owner. The
// second row finds go on the prototype, so inherited functions count, and gives -20.
TEST_P(OwnerCallTest, ExecuteFunctionWithOwner) {
    ASSERT_EQ(eval(std::string("var owner = ") + GetParam().setup + "; 1"), "1");
    // Held in rooted values because the call can run the garbage collector, which may move or free
    // what is not rooted.
    JS::RootedValue owner(cx, globalValue("owner"));
    JS::RootedValueArray<1> args(cx);
    args[0].setInt32(20);
    JS::RootedValue ret(cx);
    EXPECT_EQ(core->executeFunctionWithOwner(owner, "go", args, &ret), GetParam().ok);
    EXPECT_EQ(text(ret), GetParam().result);
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

// The failing rows cover a missing property, one that is undefined or not a function, a function
// that throws, and owners that are no object at all.
INSTANTIATE_TEST_SUITE_P(
    Owners, OwnerCallTest,
    mosaic_params::Values(OwnerCallCase{"{go: function (a) { return a + this.k; }, k: 2}", true, "22"},
                      OwnerCallCase{"Object.create({go: function (a) { return -a; }})", true, "-20"},
                      OwnerCallCase{"{}", false, "undefined"}, OwnerCallCase{"{go: undefined}", false, "undefined"},
                      OwnerCallCase{"{go: 5}", false, "undefined"},
                      OwnerCallCase{"{go: function () { throw new Error('x'); }}", false, "undefined"},
                      OwnerCallCase{"7", false, "undefined"}, OwnerCallCase{"null", false, "undefined"}));

struct OverrideCase {
    const char* value;
    bool overridden;
};

// Readable test names: the case, not its bytes.
void PrintTo(const OverrideCase& c, std::ostream* os) { *os << evLabel(c.value); }


class OverrideTest : public EventDeliveryTest, public ::testing::WithParamInterface<OverrideCase> {};

// evWrapperCount is passed as the native to compare with, so a property holding that same native
// is not an override.
TEST_P(OverrideTest, IsFunctionOverriddenInJS) {
    ASSERT_EQ(eval(std::string("var o = {}; o.m = ") + GetParam().value + "; 1"), "1");
    JS::RootedObject o(cx, globalObject("o"));
    EXPECT_EQ(core->isFunctionOverriddenInJS(o, "m", evWrapperCount), GetParam().overridden);
}

// Being an override does not mean being callable: a plain object counts, and so does evSchedule, a
// different native. Undefined, null and numbers do not.
INSTANTIATE_TEST_SUITE_P(Values, OverrideTest,
                         mosaic_params::Values(OverrideCase{"evWrapperCount", false}, OverrideCase{"function () {}", true},
                                           OverrideCase{"evSchedule", true}, OverrideCase{"{}", true},
                                           OverrideCase{"undefined", false}, OverrideCase{"null", false},
                                           OverrideCase{"3", false}));

}  // namespace event_delivery_test
}  // namespace mosaic
