/*
 * Gives event tests a running script host and scene, plus small script bindings that expose just
 * what the tests call. SetUp resets the shared scripting core, queues the registration functions,
 * starts the core and runs an empty scene; only then are cx and scene usable. Tests drive script
 * through eval and the engine through sendTouch or the dispatcher, and endFrame stands for the
 * moment when autoreleased objects lose their pool reference. The native step counters are shared
 * by the whole program, so SetUp zeroes them for each test.
 */
#pragma once

// A real director (fake view, a clock the test moves) with the real script
// host on a temporary resource root, and a few engine classes bound through
// the toolkit so scripts can subclass nodes and receive touches, events and
// listeners.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Event.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventListener.h"
#include "engine/foundation/EventListenerFocus.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerMouse.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/JSScheduleWrapper.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "engine/scripting/js-bindings/manual/JSTouchDelegate.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_event_listener_bindings.h"
#include "foundation/DirectorTestSupport.h"
#include "support/ScriptEval.h"
#include "support/ScriptRoot.h"

namespace mosaic {

// A test-name-safe label of a case: letters and digits, the rest as '_'.
inline std::string evLabel(const char* text) {
    // A run of other characters becomes one '_', and none is put at the start: "return true;"
    // gives return_true_, while null gives none and a text without letters or digits gives empty.
    // Different texts can share a label, as "a b" and "a-b" do.
    std::string out;
    for (const char* c = text ? text : "none"; *c; ++c) {
        // Plain ASCII ranges keep the result free of the locale and of the sign of char, both of
        // which matter to isalnum.
        const bool alnum = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (alnum)
            out += *c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    return out.empty() ? "empty" : out;
}

// How often EvNode's native defaults ran, counted by a native child: the
// engine's Node passes each step on to its children only from its native
// default (a script override that skips the super call skips the child).
inline int evNativeEnter = 0;
inline int evNativeExit = 0;
inline int evNativeCleanup = 0;

// Counts a step and then passes it on to Node, so the child behaves like a plain node apart from
// the counters.
class EvProbe : public Node {
public:
    void onEnter() override {
        ++evNativeEnter;
        Node::onEnter();
    }
    void onExit() override {
        ++evNativeExit;
        Node::onExit();
    }
    void cleanup() override {
        ++evNativeCleanup;
        Node::cleanup();
    }
};

class EvNode : public Node {
public:
    EvNode() {
        // Comes before addChild so that the node is set up by the time it takes its child.
        init();
        auto* probe = new EvProbe();
        addChild(probe);
        // The parent holds its own reference after addChild; giving back the one from new leaves
        // the probe's life to the parent.
        probe->release();
    }
};

// The super call of a script override: the next engine call is the native
// default, not another script event.
template <void (Node::*Step)()>
inline void evSuper(Node& n) {
    // Set directly before the call because it applies to the next engine call. Without it the
    // native step would go to the script override again, which makes this same super call, and the
    // two would call each other without end.
    ScriptingCore::getInstance()->setCalledFromScript(true);
    (n.*Step)();
}

inline void evRegisterClasses(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    // The three life cycle steps go through evSuper because script reaches them as super calls
    // from an override; the other methods call the node directly.
    ctx.cls<Node>("cc", "Node")
        .constructor()
        .extendable()
        .method("onEnter", [](Node& n) { evSuper<&Node::onEnter>(n); })
        .method("onExit", [](Node& n) { evSuper<&Node::onExit>(n); })
        .method("cleanup", [](Node& n) { evSuper<&Node::cleanup>(n); })
        .method("isRunning", [](Node& n) { return n.isRunning(); })
        .method("addChild", [](Node& n, Node* c) { n.addChild(c); })
        .method("removeFromParent", [](Node& n) { n.removeFromParent(); });
    // Names Node as its parent, so Node has to be registered first; the methods bound there then
    // serve EvNode as well.
    ctx.cls<EvNode>("cc", "EvNode").parent<Node>().constructor().extendable();
    ctx.cls<Touch>("cc", "Touch").constructor().method("getID", [](Touch& t) { return t.getID(); });
    ctx.cls<Event>("cc", "Event").noConstructor();
    // The enum is cast to int so that script receives a plain number, which tests can put in their
    // logs.
    ctx.cls<EventTouch>("cc", "EventTouch").parent<Event>().noConstructor().method(
        "getEventCode", [](EventTouch& e) { return int(e.getEventCode()); });
    ctx.cls<EventKeyboard>("cc", "EventKeyboard").parent<Event>().noConstructor().method(
        "isPressed", [](EventKeyboard& e) { return e.isPressed(); });
    ctx.cls<EventMouse>("cc", "EventMouse").parent<Event>().noConstructor().method(
        "getScrollY", [](EventMouse& e) { return e.getScrollY(); });
    // Script cannot construct the listener classes with new; it gets listeners from their create
    // functions, which another registration callback adds.
    ctx.cls<EventListener>("cc", "EventListener").noConstructor();
    ctx.cls<EventListenerTouchOneByOne>("cc", "EventListenerTouchOneByOne").parent<EventListener>().noConstructor();
    ctx.cls<EventListenerTouchAllAtOnce>("cc", "EventListenerTouchAllAtOnce").parent<EventListener>().noConstructor();
    ctx.cls<EventListenerKeyboard>("cc", "EventListenerKeyboard").parent<EventListener>().noConstructor();
    ctx.cls<EventListenerMouse>("cc", "EventListenerMouse").parent<EventListener>().noConstructor();
    ctx.cls<EventListenerFocus>("cc", "EventListenerFocus").parent<EventListener>().noConstructor();
    ctx.cls<Component>("cc", "Component").noConstructor();
    ctx.cls<Action>("cc", "Action").noConstructor().method("update", [](Action& a, float t) { a.update(t); });
}

inline void evRegisterTouchDelegateFunctions(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cc(cx);
    // Uses the cc object if it is there already, so the functions join the classes bound under the
    // same name. On failure nothing is defined.
    if (!get_or_create_js_obj(cx, global, "cc", &cc) || !cc) return;
    // Scripts can neither overwrite nor delete these functions.
    const unsigned flags = JSPROP_READONLY | JSPROP_PERMANENT;
    // The count sets only the function's length property in script; it does not make the engine
    // check how many arguments a call passes.
    JS_DefineFunction(cx, cc, "registerStandardDelegate", js_registerStandardTouchDelegate, 1, flags);
    JS_DefineFunction(cx, cc, "registerTargetedDelegate", js_registerTargetedTouchDelegate, 3, flags);
    JS_DefineFunction(cx, cc, "unregisterTouchDelegate", js_unregisterTouchDelegate, 1, flags);
}

// What a node schedule binding does (the real ones live with the scheduler
// bindings): evSchedule(target, fn, interval, repeat, paused) makes a timer,
// evScheduleUpdate(target, priority, paused) a per-frame update; both on the
// director's scheduler, owned by the tables.
inline bool evScheduleCommon(JSContext* cx, const JS::CallArgs& args, bool update) {
    // args.get gives undefined past the last argument, so a call with no arguments ends in the
    // same error as one with a number for a target.
    JS::RootedObject target(cx, args.get(0).isObject() ? &args.get(0).toObject() : nullptr);
    if (!target) {
        JS_ReportErrorASCII(cx, "evSchedule: no target");
        return false;
    }
    Node* node = jsb_proxy_native_as<Node>(jsb_get_js_proxy(target));
    JS::RootedValue owner(cx, args.get(0));
    auto* w = new (std::nothrow) JSScheduleWrapper(owner);
    // Hands the reference from new to the pool. Once the frame ends, the wrapper lives on the
    // references others took below.
    w->autorelease();
    w->setJSCallbackThis(args.get(0));
    // In the update form argument 1 is the priority, not a function, so the wrapper gets undefined
    // as its callback.
    JS::RootedValue fn(cx, update ? JS::UndefinedValue() : args.get(1));
    w->setJSCallbackFunc(fn);
    w->setTarget(node);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    w->setScheduler(scheduler);
    // Files the wrapper under its function and under its target object; the second table is the
    // one evWrapperCount reads.
    JSScheduleWrapper::setTargetForSchedule(fn, w);
    JSScheduleWrapper::setTargetForJSObject(target, w);
    if (update) {
        int32_t priority = 0;
        // A conversion that throws leaves its exception pending, and returning false passes it on
        // to the calling script.
        if (!JS::ToInt32(cx, args.get(1), &priority)) return false;
        w->setUpdateSchedule(true);
        w->setPriority(priority);
        scheduler->scheduleUpdate(w, priority, JS::ToBoolean(args.get(2)));
    } else {
        double interval = 0, repeat = 0;
        if (!JS::ToNumber(cx, args.get(2), &interval) || !JS::ToNumber(cx, args.get(3), &repeat)) return false;
        // Any negative count means without end: -1 becomes kRepeatForever, while 2 stays 2 and 2.9
        // is cut to 2.
        const unsigned repeats = repeat < 0 ? kRepeatForever : unsigned(repeat);
        scheduler->schedule(scheduleSelector(&JSScheduleWrapper::scheduleFunc), w, float(interval), repeats, 0.f,
                            JS::ToBoolean(args.get(4)));
    }
    args.rval().setUndefined();
    return true;
}
inline bool evSchedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    return evScheduleCommon(cx, JS::CallArgsFromVp(argc, vp), false);
}
inline bool evScheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    return evScheduleCommon(cx, JS::CallArgsFromVp(argc, vp), true);
}
// The number of wrappers the tables hold for an object.
inline bool evWrapperCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject target(cx, args.get(0).isObject() ? &args.get(0).toObject() : nullptr);
    // A target that is no object, or has no entry in the table, counts as 0 and raises no error.
    __Array* a = target ? JSScheduleWrapper::getTargetForJSObject(target) : nullptr;
    args.rval().setInt32(a ? int(a->count()) : 0);
    return true;
}
inline void evRegisterScheduleHelpers(JSContext* cx, JS::HandleObject global) {
    JS_DefineFunction(cx, global, "evSchedule", evSchedule, 5, 0);
    JS_DefineFunction(cx, global, "evScheduleUpdate", evScheduleUpdate, 3, 0);
    JS_DefineFunction(cx, global, "evWrapperCount", evWrapperCount, 1, 0);
}

// cc.Class.extend as the start-up scripts define it, and a jsb registry that
// records every call so tests can see the references.
inline const char* const kEvPrepareScript = R"JS(
var cc = cc || {};
cc.Class = function () {};
cc.Class.extend = function (props) {
    var prototype = Object.create(this.prototype);
    for (var name in props) prototype[name] = props[name];
    function Class() { if (this.ctor) this.ctor.apply(this, arguments); }
    Class.prototype = prototype;
    prototype.constructor = Class;
    Class.extend = cc.Class.extend;
    return Class;
};
var jsb = jsb || {};
jsb.refLog = [];
jsb.registerNativeRef = function (owner, target) { jsb.refLog.push({op: 'add', owner: owner, target: target}); };
jsb.unregisterNativeRef = function (owner, target) { jsb.refLog.push({op: 'remove', owner: owner, target: target}); };
)JS";

// Base fixture for tests that need script and engine together. A derived class that overrides
// SetUp or TearDown has to call these, as the core, context and scene depend on them.
class EventsHostTest : public testing::DirectorHarness {
protected:
    // Gives back the search paths and writable path the script root takes.
    testing::SharedStateReset sharedStateReset;
    void SetUp() override {
        testing::DirectorHarness::SetUp();
        // The script root has to exist before the core starts; it carries the script that defines
        // cc.Class and the recording jsb registry.
        root = testing::makeScriptRoot(MOSAIC_TEST_TMP_DIR, "events", kEvPrepareScript);
        // Lets the engine reach the script host for the events it forwards to script.
        ScriptEngineManager::getInstance()->setScriptEngine(ScriptingCore::getInstance());
        core = ScriptingCore::getInstance();
        // The core is one shared instance, so what an earlier test left is dropped first.
        // Callbacks have to be added after initRegister and before start, and the classes come
        // ahead of the creates that belong to them.
        core->cleanup();
        core->initRegister();
        core->addRegisterCallback(evRegisterClasses);
        core->addRegisterCallback(js_mosaic_register_event_listener_creates);
        core->addRegisterCallback(evRegisterTouchDelegateFunctions);
        core->addRegisterCallback(evRegisterScheduleHelpers);
        core->start();
        ASSERT_TRUE(core->isRunning());
        cx = core->getGlobalContext();
        // Tests that look at getLastError then see only errors of their own, none from start-up.
        core->clearLastError();
        evNativeEnter = evNativeExit = evNativeCleanup = 0;
        // A running scene for nodes to enter.
        scene = Scene::create();
        director->runWithScene(scene);
        // One frame lets the director take up the scene, so nodes added by a test enter at once.
        tick();
    }
    void TearDown() override {
        // Autoreleased objects go while the script host is still up. The second endFrame frees
        // what the clean-up itself left in the pool, and initRegister readies the shared core for
        // its next user.
        endFrame();
        core->cleanup();
        core->initRegister();
        endFrame();
        testing::DirectorHarness::TearDown();
    }

    static void endFrame() { PoolManager::getInstance()->getCurrentPool()->clear(); }

    void shrinkingGC() {
        // Selects all zones for collection; NonIncrementalGC works on the zones chosen beforehand.
        JS::PrepareForFullGC(cx);
        // Shrink asks for compaction, which may move live objects, so raw JSObject pointers taken
        // earlier must not be used after this call.
        JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    }

    // The completion value as text, or "throws: <message>".
    std::string eval(const std::string& code) {
        return testing::evalScript(cx, core->getGlobalObject(), code, "events_test.js");
    }
    std::string text(JS::HandleValue v) { return testing::scriptValueText(cx, v); }
    // A global's value (rooted by the caller).
    JS::Value globalValue(const char* name) {
        JS::RootedObject g(cx, core->getGlobalObject());
        JS::RootedValue v(cx);
        // A failed lookup reads as undefined, which globalObject then turns into null.
        if (!JS_GetProperty(cx, g, name, &v)) return JS::UndefinedValue();
        return v;
    }
    JSObject* globalObject(const char* name) {
        JS::Value v = globalValue(name);
        // Checked first because toObject may be used only on an object value. The pointer is not
        // rooted and holds good only until the next collection.
        return v.isObject() ? &v.toObject() : nullptr;
    }
    template <class T>
    T* nativeOf(const char* name) {
        return jsb_proxy_native_as<T>(jsb_get_js_proxy(globalObject(name)));
    }

    // One touch through the director's dispatcher.
    void sendTouch(Touch* touch, EventTouch::EventCode code) {
        // The event lives on the stack for this one dispatch. A gesture takes one call per phase,
        // with the same Touch each time.
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    std::string root;
    ScriptingCore* core = nullptr;
    JSContext* cx = nullptr;
    // A plain pointer without a reference of its own; the director keeps the scene while it runs.
    Scene* scene = nullptr;
};

}  // namespace mosaic
