// Native-to-script event delivery of the host: sendEvent, the handlers the
// listener forwarders and touch delegates call, the general call operation,
// the script references, and the host-side life of the callback tables.

#include <vector>

#include <js/Array.h>

#include "engine/actions/Action.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Event.h"
#include "engine/foundation/LegacyArray.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/ComponentJS.h"
#include "engine/scripting/js-bindings/manual/JSCallbackWrapper.h"
#include "engine/scripting/js-bindings/manual/JSScheduleWrapper.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "engine/scripting/js-bindings/manual/JSTouchDelegate.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {

// Carries native events into script methods and keeps the garbage collector informed of what the
// callback tables hold. sendEvent picks a handler by event type; the handler finds the script
// object through the native's proxy, enters the global realm, wraps the arguments and ends in
// executeFunctionWithOwner, which looks the method up by name. Script objects made just for a
// touch, mouse or keyboard call are listed while the arguments are built and ended once the call
// returns. Attach registers the tracer for a context, and the teardown function must run while
// that context is still alive.
void componentJSTraceAll(JSTracer* trc);

namespace {

// The position is the contract here: handleNodeEvent picks these by fixed index, so a reordering
// would call the wrong hook. scriptingCoreNodeHooksWalks goes through the same table, so a name
// added here also counts as a hook there.
const char* const kEventsNodeNames[] = {"onEnter", "onExit", "onEnterTransitionDidFinish", "onExitTransitionDidStart",
                                        "cleanup"};
// Indexed directly by the action code in handleComponentEvent, so the order must match the
// component action constants, and kComponentOnUpdate must stay the index of the last entry.
const char* const kEventsComponentNames[] = {"onEnter", "onExit", "onAdd", "onRemove", "update"};
const char* const kEventsTouchNames[] = {"onTouchBegan", "onTouchMoved", "onTouchEnded", "onTouchCancelled"};
const char* const kEventsTouchesNames[] = {"onTouchesBegan", "onTouchesMoved", "onTouchesEnded",
                                           "onTouchesCancelled"};
// Slot 0 is empty on purpose: a mouse event type of 0 has no script method, and the empty name
// makes executeFunctionWithOwner return false before any lookup. Type 1 gives onMouseDown and type
// 4 gives onMouseScroll.
const char* const kEventsMouseNames[] = {"", "onMouseDown", "onMouseUp", "onMouseMove", "onMouseScroll"};

// Turns an event code into a method name without ever reading outside the table. With a count of
// 4, code 3 gives the last name, while -1 and 4 both give the empty string, which the general call
// treats as no method.
const char* eventsName(const char* const* names, size_t count, int code) {
    return code >= 0 && size_t(code) < count ? names[code] : "";
}

// Host-side tracing of everything the callback machinery keeps.
void eventsTraceRoots(JSTracer* trc, void*) {
    // The collector learns of the objects in these tables from here. A table left out could have
    // its objects collected or moved while native code still points at them, so a new callback
    // table needs its own line.
    JSCallbackWrapper::traceAll(trc);
    JSScheduleWrapper::traceTables(trc);
    JSTouchDelegate::traceMap(trc);
    componentJSTraceAll(trc);
}

// The context that eventsTraceRoots is registered on, or null when there is none. It keeps a
// repeated attach from adding the tracer twice.
JSContext* eventsTracedContext = nullptr;

// True when obj[name] is a callable other than the one the bound base
// class installed on its prototype (its native default).
bool eventsIsOverridden(JSContext* cx, JS::HandleObject obj, const char* name, js_type_class* base) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, obj, name, &v)) {
        ScriptingCore::getInstance()->reportPendingException(cx);
        return false;
    }
    // A missing property reads as undefined, so it ends here as not overridden, as does a hook the
    // script has set to null or a number.
    if (!v.isObject()) return false;
    // Without a registered base class or prototype there is nothing to compare with, so whatever
    // object was found counts as an override.
    if (base && base->proto) {
        JS::RootedObject proto(cx, base->proto);
        JS::RootedValue bound(cx);
        if (!JS_GetProperty(cx, proto, name, &bound)) {
            // The object's own function still runs: only the comparison failed.
            ScriptingCore::getInstance()->reportPendingException(cx);
            return true;
        }
        // Compares function identity, not name. An object that merely inherits onEnter yields the
        // same function object as the prototype and gives false; a script subclass with its own
        // onEnter yields a different one and gives true. This keeps the handlers from calling back
        // into the native default.
        if (bound.isObject() && &bound.toObject() == &v.toObject()) return false;
    }
    return true;
}

// A temporary script object for a Ref argument: made for the call unless the
// native already has one (a script's own object is never taken away).
struct EventsTempObject {
    // A borrowed pointer: nothing here retains it, so the native must outlive the eventsEndTemps
    // call that uses it to find the proxy.
    Ref* native = nullptr;
    bool made = false;
};

// Only objects created here are added to temps. If the same touch appears twice in one list, the
// second pass finds the proxy made by the first, so it is recorded once and ended once. Likewise,
// a nested event that reuses an outer call's temporary object leaves it for the outer call to end.
JSObject* eventsWrapTemp(JSContext* cx, Ref* native, js_type_class* typeClass, const char* rootName,
                         std::vector<EventsTempObject>& temps) {
    if (!native) return nullptr;
    if (js_proxy* p = jsb_get_native_proxy(native)) return p->scriptObject;
    JSObject* obj = jsb_ref_get_or_create_jsobject(cx, native, typeClass, rootName);
    if (obj) temps.push_back({native, true});
    return obj;
}

// Must come after the script call has returned, since it removes the proxies that tie the argument
// objects to their natives. Clearing the list makes a second call harmless.
void eventsEndTemps(JSContext* cx, std::vector<EventsTempObject>& temps) {
    for (EventsTempObject& t : temps)
        if (t.made) jsb_unroot_and_remove_proxy(cx, t.native);
    temps.clear();
}

// Looks up the binding by the dynamic type of the native, so a derived event is wrapped as its own
// class when that class is registered. A null native or an unregistered type gets the class of
// Fallback.
template <class T, class Fallback>
js_type_class* eventsTypeOf(T* native) {
    js_type_class* c = native ? jsb_find_type_class(typeid(*native).name()) : nullptr;
    return c ? c : js_get_type_class<Fallback>();
}

// JS::ObjectValue takes a reference, so a null pointer has to be turned into a script null before
// it gets there.
JS::Value eventsObjectOrNull(JSObject* obj) { return obj ? JS::ObjectValue(*obj) : JS::NullValue(); }

// A touch, or a touch event, as the object handed to the script.
JS::Value eventsTouchValue(JSContext* cx, Touch* touch, std::vector<EventsTempObject>& temps) {
    return eventsObjectOrNull(eventsWrapTemp(cx, touch, eventsTypeOf<Touch, Touch>(touch), "mosaic::Touch", temps));
}

JS::Value eventsTouchEventValue(JSContext* cx, Event* event, std::vector<EventsTempObject>& temps) {
    return eventsObjectOrNull(
        eventsWrapTemp(cx, event, eventsTypeOf<Event, EventTouch>(event), "mosaic::EventTouch", temps));
}

// The touches as a new array of their objects; false (the error reported)
// when no array could be made. An element that cannot be stored ends the
// array there.
bool eventsTouchArray(JSContext* cx, const std::vector<Touch*>& touches, std::vector<EventsTempObject>& temps,
                      JS::MutableHandleObject array) {
    array.set(JS::NewArrayObject(cx, 0));
    if (!array) {
        ScriptingCore::getInstance()->reportPendingException(cx);
        return false;
    }
    uint32_t index = 0;
    for (Touch* touch : touches) {
        // Rooted because storing the element can allocate and so trigger a collection. A null
        // touch becomes a null element and keeps its place, so later indices do not shift.
        JS::RootedValue v(cx, eventsTouchValue(cx, touch, temps));
        if (!JS_SetElement(cx, array, index++, v)) {
            ScriptingCore::getInstance()->reportPendingException(cx);
            // Still counts as success: if the second of three touches cannot be stored, the script
            // gets an array with one element. The wrappers made so far are in temps, so the caller
            // must still end them.
            break;
        }
    }
    return true;
}

// Calls `call(cx, owner)` in the global realm with the script object of a
// native as the owner; false (nothing called) when the native has none.
template <class Call>
bool eventsCallOwner(JSContext* cx, void* nativeObj, Call call) {
    // A null native is allowed and simply means nobody to call. The owner is rooted before the
    // callback runs, because building the arguments may allocate.
    js_proxy* p = nativeObj ? jsb_get_native_proxy(nativeObj) : nullptr;
    if (!p || !p->scriptObject) return false;
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue owner(cx, JS::ObjectValue(*p->scriptObject));
    return call(cx, owner);
}

// Finds the scheduler that holds a wrapper, trying the wrapper's own first, then that of the node
// behind the proxy, then the director's. The result is null when there is no director either, so
// callers must check it.
Scheduler* eventsSchedulerFor(js_proxy* p, JSScheduleWrapper* w) {
    if (w && w->getScheduler()) return w->getScheduler();
    if (Node* node = jsb_proxy_native_as<Node>(p)) return node->getScheduler();
    Director* director = Director::peekInstance();
    return director ? director->getScheduler() : nullptr;
}

// jsb.registerNativeRef / jsb.unregisterNativeRef(owner, target).
void eventsCallRegistry(const char* function, JS::HandleValue owner, JS::HandleValue target) {
    if (!target.isObject()) return;
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    // Script cannot run while the collector is working or the host is shutting down, so the
    // request is dropped in those cases. Callers get no sign that nothing was recorded.
    if (!cx || core->isCleaningUp() || JS::RuntimeHeapIsBusy()) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    if (!global) return;
    JSAutoRealm realm(cx, global);
    // A caller may be on a failure path: its pending exception must survive.
    JS::AutoSaveExceptionState saved(cx);
    JS::RootedObject jsb(cx);
    if (!get_or_create_js_obj(cx, global, "jsb", &jsb) || !jsb) return;
    JS::RootedValueArray<2> args(cx);
    args[0].set(owner);
    args[1].set(target);
    JS::RootedValue jsbValue(cx, JS::ObjectValue(*jsb));
    core->executeFunctionWithOwner(jsbValue, function, args);
}

// Supplies jsb._root as the owner for references that belong to no particular object. Adding and
// removing a root must both use this same owner, or the registry could not match the two.
bool eventsRootOwner(JS::MutableHandleValue out) {
    JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
    if (!cx) return false;
    JS::RootedObject root(cx);
    if (!get_or_create_js_obj_by_path("jsb._root", &root) || !root) return false;
    out.setObject(*root);
    return true;
}

}  // namespace

// --- host life of the tables ----------------------------------------------------

void scriptingCoreEventsAttach(JSContext* cx) {
    // Safe to repeat for the same context: a second registration would make the collector walk
    // every table twice.
    if (eventsTracedContext == cx) return;
    JS_AddExtraGCRootsTracer(cx, eventsTraceRoots, nullptr);
    eventsTracedContext = cx;
}

// Runs while the context is still alive, before the proxies go. Nothing in
// here calls a script.
void scriptingCoreEventsBeforeContextDestroy(JSContext* cx) {
    // The tables are emptied first and the tracer is removed last, so whatever they still hold
    // during these steps stays visible to the collector.
    jsb_script_holders_cleanup();
    JSTouchDelegate::cleanupForHostReset();
    JSCallbackWrapper::detachAllFromRuntime();
    JSScheduleWrapper::cleanupForHostReset();
    ComponentJS::detachAllFromRuntime();
    if (eventsTracedContext && eventsTracedContext == cx) JS_RemoveExtraGCRootsTracer(cx, eventsTraceRoots, nullptr);
    // Cleared so that a later context is attached afresh, even if it happens to be allocated at
    // the same address as this one.
    eventsTracedContext = nullptr;
}

// Whether a node's script object hooks any of the walks handleNodeEvent
// calls into the script for.
bool scriptingCoreNodeHooksWalks(JSContext* cx, JS::HandleObject obj) {
    js_type_class* base = js_get_type_class<Node>();
    // One overridden hook is enough, so the search stops at the first. The test is the same one
    // handleNodeEvent uses, which keeps the two in agreement about which nodes have something to
    // call.
    for (const char* name : kEventsNodeNames) {
        if (eventsIsOverridden(cx, obj, name, base)) return true;
    }
    return false;
}

// --- script references -------------------------------------------------------------

void js_add_object_reference(JS::HandleValue owner, JS::HandleValue target) {
    eventsCallRegistry("registerNativeRef", owner, target);
}

void js_remove_object_reference(JS::HandleValue owner, JS::HandleValue target) {
    // Whether the two are bound to natives does not matter: a record that was
    // added must be removable, or the registry grows without bound.
    eventsCallRegistry("unregisterNativeRef", owner, target);
}

// Keeps a target alive with no script owner by registering it under jsb._root. It is paired with
// js_remove_object_root; a target that is not an object is ignored.
void js_add_object_root(JS::HandleValue target) {
    if (!target.isObject()) return;
    JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
    if (!cx) return;
    JS::RootedValue root(cx);
    if (!eventsRootOwner(&root)) return;
    eventsCallRegistry("registerNativeRef", root, target);
}

void js_remove_object_root(JS::HandleValue target) {
    if (!target.isObject()) return;
    JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
    // During cleanup this returns before jsb._root is looked up, as that lookup could create
    // script objects in a host that is going away.
    if (!cx || ScriptingCore::getInstance()->isCleaningUp()) return;
    JS::RootedValue root(cx);
    if (!eventsRootOwner(&root)) return;
    eventsCallRegistry("unregisterNativeRef", root, target);
}

// --- the general call ------------------------------------------------------------------

bool ScriptingCore::executeFunctionWithOwner(JS::HandleValue owner, const char* name,
                                             const JS::HandleValueArray& args, JS::MutableHandleValue retVal) {
    JSContext* cx = _cx;
    // The empty name (a code outside a column) is no method at all.
    if (!cx || !name || !*name || !owner.isObject()) return false;
    // Rooted before anything else, as the property lookup and the call can both trigger a
    // collection. The realm entered next is that of the owner itself, so callers need not have
    // entered one for the lookup.
    JS::RootedObject obj(cx, &owner.toObject());
    JSAutoRealm realm(cx, obj);
    // The lookup runs script too (a getter, a proxy).
    ScriptCall call(this);
    bool has = false;
    if (!JS_HasProperty(cx, obj, name, &has)) {
        reportPendingException(cx);
        return false;
    }
    if (!has) return false;
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, obj, name, &fn)) {
        reportPendingException(cx);
        return false;
    }
    // A method that exists but holds undefined is treated like a missing one. A script can
    // therefore switch a hook off by assigning undefined, and the caller sees false rather than an
    // error.
    if (fn.isUndefined()) return false;
    return callScriptFunction(cx, owner, fn, args, retVal);
}

bool ScriptingCore::executeFunctionWithOwner(JS::HandleValue owner, const char* name,
                                             const JS::HandleValueArray& args) {
    if (!_cx) return false;
    // Gives the script's return value a rooted place to go; the caller only learns whether the
    // call went through.
    JS::RootedValue ignored(_cx);
    return executeFunctionWithOwner(owner, name, args, &ignored);
}

bool ScriptingCore::executeFunctionWithOwner(JS::HandleValue owner, const char* name, uint32_t argc, JS::Value* vp,
                                             JS::MutableHandleValue retVal) {
    if (!_cx) return false;
    // fromMarkedLocation copies nothing and roots nothing: the values at vp must already be
    // visible to the collector and stay so until the call returns.
    return executeFunctionWithOwner(owner, name, JS::HandleValueArray::fromMarkedLocation(argc, vp), retVal);
}

bool ScriptingCore::executeFunctionWithOwner(JS::HandleValue owner, const char* name, uint32_t argc, JS::Value* vp) {
    if (!_cx) return false;
    JS::RootedValue ignored(_cx);
    // No arguments and a null array are treated alike, so vp is never read when it is null, even
    // if argc is not zero.
    if (argc == 0 || !vp) return executeFunctionWithOwner(owner, name, JS::HandleValueArray::empty(), &ignored);
    return executeFunctionWithOwner(owner, name, JS::HandleValueArray::fromMarkedLocation(argc, vp), &ignored);
}

bool ScriptingCore::isFunctionOverriddenInJS(JS::HandleObject obj, const char* name, JSNative native) {
    JSContext* cx = _cx;
    if (!cx || !obj || !name) return false;
    JSAutoRealm realm(cx, obj);
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, obj, name, &v)) {
        reportPendingException(cx);
        return false;
    }
    // Undefined, null and other non-objects are no override: nothing to call.
    if (!v.isObject()) return false;
    JS::RootedObject fnObj(cx, &v.toObject());
    // Compares the underlying native function pointer, unlike eventsIsOverridden, which compares
    // function objects. With a null native there is no default to exclude, so any object stored
    // under the name counts as an override.
    if (native && JS_ObjectIsFunction(fnObj) && JS_IsNativeFunction(fnObj, native)) return false;
    return true;
}

const char* ScriptingCore::getTouchFuncName(EventTouch::EventCode eventCode) {
    // The code comes from an unchecked integer cast in sendEvent, so the range check in eventsName
    // is what protects the table. A code of 4 gives the empty name and no script call.
    return eventsName(kEventsTouchNames, 4, int(eventCode));
}

const char* ScriptingCore::getTouchesFuncName(EventTouch::EventCode eventCode) {
    return eventsName(kEventsTouchesNames, 4, int(eventCode));
}

// --- sendEvent -----------------------------------------------------------------------------

int ScriptingCore::sendEvent(ScriptEvent* event) {
    if (!event) return 0;
    switch (event->type) {
        case kRestartGame:
            reset();
            return 0;
        case kNodeEvent:
            return handleNodeEvent(event->data) ? 1 : 0;
        case kComponentEvent:
            return handleComponentEvent(event->data) ? 1 : 0;
        case kScriptActionEvent:
            return handleActionEvent(event->data) ? 1 : 0;
        case kTouchEvent: {
            auto* d = static_cast<TouchScriptData*>(event->data);
            if (!d) return 0;
            return handleTouchEvent(d->nativeObject, EventTouch::EventCode(d->actionType), d->touch, d->event) ? 1 : 0;
        }
        case kTouchesEvent: {
            auto* d = static_cast<TouchesScriptData*>(event->data);
            if (!d || !d->touches) return 0;
            // The payload carries the list as an untyped pointer, so the sender must have put
            // exactly a vector of Touch pointers there, and it must stay alive until this returns.
            const auto& touches = *static_cast<const std::vector<Touch*>*>(d->touches);
            return handleTouchesEvent(d->nativeObject, EventTouch::EventCode(d->actionType), touches, d->event) ? 1
                                                                                                                  : 0;
        }
        default:
            return 0;
    }
}

// --- node, component and action events ---------------------------------------------------

bool ScriptingCore::handleNodeEvent(void* data) {
    auto* d = static_cast<BasicScriptData*>(data);
    if (!_cx || !d || !d->nativeObject || !d->value) return false;
    Node* node = static_cast<Node*>(d->nativeObject);
    const int action = *static_cast<int*>(d->value);
    js_proxy* p = jsb_get_native_proxy(static_cast<Ref*>(node));
    if (!p || !p->scriptObject) return false;
    JSContext* cx = _cx;
    JS::RootedObject global(cx, getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedObject obj(cx, p->scriptObject);
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    JS::RootedValue one(cx, JS::Int32Value(1));
    js_type_class* base = js_get_type_class<Node>();
    // Node retained for the call: a script may remove it from its parent.
    node->retain();
    // Stays false when the hook is not overridden, so a node with only the native default reports
    // the event as not handled. Pausing, resuming and cleanup happen regardless of this value.
    bool ret = false;
    auto call = [&](const char* name) {
        if (eventsIsOverridden(cx, obj, name, base)) ret = executeFunctionWithOwner(owner, name, JS::HandleValueArray(one));
    };
    switch (action) {
        case kNodeOnEnter:
            call(kEventsNodeNames[0]);
            // Runs after the hook so that schedules made inside onEnter are resumed too. The proxy
            // is looked up again because the script may have caused the earlier one to be removed;
            // a null result is ignored by the callee. The exit case follows the same pattern.
            resumeSchedulesAndActions(jsb_get_native_proxy(static_cast<Ref*>(node)));
            break;
        case kNodeOnExit:
            call(kEventsNodeNames[1]);
            pauseSchedulesAndActions(jsb_get_native_proxy(static_cast<Ref*>(node)));
            break;
        case kNodeOnEnterTransitionDidFinish:
            call(kEventsNodeNames[2]);
            break;
        case kNodeOnExitTransitionDidStart:
            call(kEventsNodeNames[3]);
            break;
        case kNodeOnCleanup:
            // No script has run yet, so the proxy found above is still good. The script's cleanup
            // hook then starts with the object's earlier schedules already gone.
            cleanupSchedulesAndActions(p);
            call(kEventsNodeNames[4]);
            break;
        default:
            break;
    }
    node->release();
    return ret;
}

bool ScriptingCore::handleComponentEvent(void* data) {
    auto* d = static_cast<BasicScriptData*>(data);
    if (!_cx || !d || !d->nativeObject || !d->value) return false;
    Ref* component = static_cast<Ref*>(d->nativeObject);
    const int action = *static_cast<int*>(d->value);
    js_proxy* p = jsb_get_native_proxy(component);
    if (!p || !p->scriptObject) return false;
    JSContext* cx = _cx;
    JS::RootedObject global(cx, getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue owner(cx, JS::ObjectValue(*p->scriptObject));
    JS::RootedValue one(cx, JS::Int32Value(1));
    // Guards the direct table index below. The test sits before the retain, so this early return
    // leaves the reference count balanced.
    if (action < 0 || action > kComponentOnUpdate) return false;
    // The script may drop the last other reference to the component, and it is still needed for
    // the proxy lookups after the call.
    component->retain();
    // Called by name with no override test, unlike the node hooks, so a component method inherited
    // from a bound prototype is run as well.
    bool ret = executeFunctionWithOwner(owner, kEventsComponentNames[action], JS::HandleValueArray(one));
    if (action == kComponentOnEnter) resumeSchedulesAndActions(jsb_get_native_proxy(component));
    if (action == kComponentOnExit) pauseSchedulesAndActions(jsb_get_native_proxy(component));
    component->release();
    return ret;
}

bool ScriptingCore::handleActionEvent(void* data) {
    auto* d = static_cast<ActionObjectScriptData*>(data);
    if (!_cx || !d || !d->nativeObject || !d->eventType) return false;
    Ref* action = static_cast<Ref*>(d->nativeObject);
    js_proxy* p = jsb_get_native_proxy(action);
    if (!p || !p->scriptObject) return false;
    if (*d->eventType != kActionUpdate) return false;
    JSContext* cx = _cx;
    JS::RootedObject global(cx, getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedObject obj(cx, p->scriptObject);
    // Skips the call when update is still the one from the bound Action prototype, so a native
    // action does not re-enter its own default through the script.
    if (!eventsIsOverridden(cx, obj, "update", js_get_type_class<Action>())) return false;
    const float param = d->param ? *static_cast<float*>(d->param) : 0.f;
    // The engine packs other types into NaN bit patterns, so an arbitrary NaN from native code
    // could be misread as a pointer or tag. Canonicalizing it first gives a plain NaN. A missing
    // parameter arrives as 0.
    JS::RootedValue arg(cx, JS::DoubleValue(JS::CanonicalizeNaN(double(param))));
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    return executeFunctionWithOwner(owner, "update", JS::HandleValueArray(arg));
}

// --- schedules of a script object ------------------------------------------------------------

void ScriptingCore::pauseSchedulesAndActions(js_proxy* p) {
    if (!_cx || !p || !p->scriptObject) return;
    JS::RootedObject obj(_cx, p->scriptObject);
    // The wrapper, not the node, is the target known to the scheduler, so each wrapper of the
    // object is paused separately. One object may have several.
    for (JSScheduleWrapper* w : JSScheduleWrapper::getWrappersForJSObject(obj)) {
        if (Scheduler* s = eventsSchedulerFor(p, w)) s->pauseTarget(w);
    }
}

void ScriptingCore::resumeSchedulesAndActions(js_proxy* p) {
    if (!_cx || !p || !p->scriptObject) return;
    JS::RootedObject obj(_cx, p->scriptObject);
    for (JSScheduleWrapper* w : JSScheduleWrapper::getWrappersForJSObject(obj)) {
        if (Scheduler* s = eventsSchedulerFor(p, w)) s->resumeTarget(w);
    }
}

void ScriptingCore::cleanupSchedulesAndActions(js_proxy* p) {
    if (!_cx || !p || !p->scriptObject) return;
    JS::RootedObject obj(_cx, p->scriptObject);
    for (JSScheduleWrapper* w : JSScheduleWrapper::getWrappersForJSObject(obj)) {
        if (Scheduler* s = eventsSchedulerFor(p, w)) s->unscheduleAllForTarget(w);
    }
    // Has to come last: the loop above finds the wrappers through this table, and once the entries
    // are gone they could no longer be unscheduled.
    JSScheduleWrapper::removeAllTargetsForJSObject(obj);
}

// --- touches, mouse, keyboard, focus ------------------------------------------------------------

bool ScriptingCore::handleTouchesEvent(void* nativeObj, EventTouch::EventCode eventCode,
                                       const std::vector<Touch*>& touches, Event* event) {
    if (!_cx) return false;
    JS::RootedValue ret(_cx);
    return handleTouchesEvent(nativeObj, eventCode, touches, event, &ret);
}

bool ScriptingCore::handleTouchesEvent(void* nativeObj, EventTouch::EventCode eventCode,
                                       const std::vector<Touch*>& touches, Event* event,
                                       JS::MutableHandleValue jsvalRet) {
    if (!_cx) return false;
    JSContext* cx = _cx;
    JS::RootedObject global(cx, getGlobalObject());
    JSAutoRealm realm(cx, global);
    const char* name = getTouchesFuncName(eventCode);
    std::vector<EventsTempObject> temps;
    JS::RootedObject array(cx);
    // Nothing has been wrapped when this fails, because the array is created before the first
    // touch object, so there are no temporaries to end.
    if (!eventsTouchArray(cx, touches, temps, &array)) return false;
    bool ret = false;
    js_proxy* p = nativeObj ? jsb_get_native_proxy(nativeObj) : nullptr;
    if (p && p->scriptObject) {
        JS::RootedValue owner(cx, JS::ObjectValue(*p->scriptObject));
        JS::RootedValueArray<2> args(cx);
        args[0].setObject(*array);
        // Wrapping the event may allocate, and by then the touch array is held by both its own
        // root and the first argument slot.
        args[1].set(eventsTouchEventValue(cx, event, temps));
        ret = executeFunctionWithOwner(owner, name, args, jsvalRet);
    }
    // Runs outside the owner test because the touch objects were made even if the native has no
    // script object to call.
    eventsEndTemps(cx, temps);
    return ret;
}

bool ScriptingCore::handleTouchEvent(void* nativeObj, EventTouch::EventCode eventCode, Touch* touch, Event* event) {
    if (!_cx) return false;
    JS::RootedValue ret(_cx);
    return handleTouchEvent(nativeObj, eventCode, touch, event, &ret);
}

bool ScriptingCore::handleTouchEvent(void* nativeObj, EventTouch::EventCode eventCode, Touch* touch, Event* event,
                                     JS::MutableHandleValue jsvalRet) {
    if (!_cx) return false;
    return eventsCallOwner(_cx, nativeObj, [&](JSContext* cx, JS::HandleValue owner) {
        // Lives inside the callback, so when the native has no script object no temporary is
        // created at all.
        std::vector<EventsTempObject> temps;
        JS::RootedValueArray<2> args(cx);
        args[0].set(eventsTouchValue(cx, touch, temps));
        args[1].set(eventsTouchEventValue(cx, event, temps));
        bool ret = executeFunctionWithOwner(owner, getTouchFuncName(eventCode), args, jsvalRet);
        eventsEndTemps(cx, temps);
        return ret;
    });
}

bool ScriptingCore::handleMouseEvent(void* nativeObj, EventMouse::MouseEventType eventType, Event* event) {
    if (!_cx) return false;
    JS::RootedValue ret(_cx);
    return handleMouseEvent(nativeObj, eventType, event, &ret);
}

bool ScriptingCore::handleMouseEvent(void* nativeObj, EventMouse::MouseEventType eventType, Event* event,
                                     JS::MutableHandleValue jsvalRet) {
    if (!_cx) return false;
    return eventsCallOwner(_cx, nativeObj, [&](JSContext* cx, JS::HandleValue owner) {
        std::vector<EventsTempObject> temps;
        JS::RootedValue arg(cx, eventsObjectOrNull(eventsWrapTemp(cx, event, eventsTypeOf<Event, EventMouse>(event),
                                                                   "mosaic::EventMouse", temps)));
        // An event type outside the table, or type 0, gives the empty name: the event is still
        // wrapped and unwrapped, but no method is called and the result is false.
        bool ret = executeFunctionWithOwner(owner, eventsName(kEventsMouseNames, 5, int(eventType)),
                                            JS::HandleValueArray(arg), jsvalRet);
        eventsEndTemps(cx, temps);
        return ret;
    });
}

bool ScriptingCore::handleKeyboardEvent(void* nativeObj, EventKeyboard::KeyCode keyCode, bool isPressed,
                                        Event* event) {
    if (!_cx) return false;
    return eventsCallOwner(_cx, nativeObj, [&](JSContext* cx, JS::HandleValue owner) {
        std::vector<EventsTempObject> temps;
        JS::RootedValueArray<2> args(cx);
        args[0].setInt32(int(keyCode));
        args[1].set(eventsObjectOrNull(eventsWrapTemp(cx, event, eventsTypeOf<Event, EventKeyboard>(event),
                                                      "mosaic::EventKeyboard", temps)));
        // The pressed flag selects the method rather than being passed on, so the script receives
        // just the key code and the event.
        bool ret = executeFunctionWithOwner(owner, isPressed ? "_onKeyPressed" : "_onKeyReleased", args);
        eventsEndTemps(cx, temps);
        return ret;
    });
}

bool ScriptingCore::handleFocusEvent(void* nativeObj, ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus) {
    if (!_cx) return false;
    return eventsCallOwner(_cx, nativeObj, [&](JSContext* cx, JS::HandleValue owner) {
        // Either widget may be absent (the first focus has no losing widget):
        // null then. Widgets are long-lived; their objects are not ended here.
        auto widgetValue = [](ui::Widget* w) -> JS::Value {
            js_proxy* wp = w ? jsb_get_native_proxy(static_cast<void*>(w)) : nullptr;
            return wp && wp->scriptObject ? JS::ObjectValue(*wp->scriptObject) : JS::NullValue();
        };
        JS::RootedValueArray<2> args(cx);
        args[0].set(widgetValue(widgetLoseFocus));
        args[1].set(widgetValue(widgetGetFocus));
        return executeFunctionWithOwner(owner, "onFocusChanged", args);
    });
}

bool ScriptingCore::executeCustomTouchesEvent(EventTouch::EventCode eventType, const std::vector<Touch*>& touches,
                                              JSObject* obj) {
    if (!_cx || !obj) return true;
    JSContext* cx = _cx;
    // The raw object pointer is rooted before the touch array is built, since that allocates and a
    // moving collector could otherwise leave obj stale.
    JS::RootedObject target(cx, obj);
    JS::RootedObject global(cx, getGlobalObject());
    JSAutoRealm realm(cx, global);
    std::vector<EventsTempObject> temps;
    JS::RootedObject array(cx);
    if (!eventsTouchArray(cx, touches, temps, &array)) return true;
    JS::RootedValue owner(cx, JS::ObjectValue(*target));
    JS::RootedValue arg(cx, JS::ObjectValue(*array));
    // The script function gets the touch array alone, without the event that handleTouchesEvent
    // passes as a second argument. Its outcome does not affect the result, which is true on every
    // path.
    executeFunctionWithOwner(owner, getTouchesFuncName(eventType), JS::HandleValueArray(arg));
    eventsEndTemps(cx, temps);
    return true;
}

bool ScriptingCore::executeCustomTouchEvent(EventTouch::EventCode eventType, Touch* touch, JSObject* obj) {
    if (!_cx) return true;
    JS::RootedValue ret(_cx);
    return executeCustomTouchEvent(eventType, touch, obj, &ret);
}

bool ScriptingCore::executeCustomTouchEvent(EventTouch::EventCode eventType, Touch* touch, JSObject* obj,
                                            JS::MutableHandleValue retval) {
    if (!_cx || !obj) return true;
    JSContext* cx = _cx;
    JS::RootedObject target(cx, obj);
    JS::RootedObject global(cx, getGlobalObject());
    JSAutoRealm realm(cx, global);
    std::vector<EventsTempObject> temps;
    JS::RootedValue owner(cx, JS::ObjectValue(*target));
    JS::RootedValue arg(cx, eventsTouchValue(cx, touch, temps));
    // The script's answer travels through retval alone. The returned bool is true even when the
    // object has no such method, so a caller that needs the answer must read retval.
    executeFunctionWithOwner(owner, getTouchFuncName(eventType), JS::HandleValueArray(arg), retval);
    eventsEndTemps(cx, temps);
    return true;
}

}  // namespace mosaic
