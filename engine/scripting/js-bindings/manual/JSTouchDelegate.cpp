/*
 * Delivers engine touch events to script objects. The script natives at the end build a delegate,
 * which adds a listener to the director's dispatcher; the listener's callbacks hand each touch
 * through ScriptingCore to the delegate's script object. A map from script object to delegate lets
 * a later native call find the delegate again, and tracing the map keeps its keys and the
 * delegates' object pointers current when the GC moves objects. The map holds plain pointers and
 * adds no reference, so an entry has to come out before its delegate is released. Unregistering
 * and host cleanup both detach the listeners before giving up the reference that creation left.
 */
#include "engine/scripting/js-bindings/manual/JSTouchDelegate.h"

#include <vector>

#include <js/GCHashTable.h>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/EventTouch.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {

namespace {

// touchDelegateMap: delegate script object -> its delegate, keyed by the
// object's stable cell id (the GC moves objects).
using TouchDelegateMap = JS::GCHashMap<JS::Heap<JSObject*>, JSTouchDelegate*,
                                       js::MovableCellHasher<JS::Heap<JSObject*>>, js::SystemAllocPolicy>;

// Returned by reference, so that the first registration can allocate the map and host cleanup can
// set it back to null. Null means no map exists; lookups, removal, tracing and counting treat that
// as empty.
TouchDelegateMap*& touchDelegateMap() {
    static TouchDelegateMap* map = nullptr;
    return map;
}

constexpr const char* kTouchDelegateFile = "engine/scripting/js-bindings/manual/JSTouchDelegate.cpp";

}  // namespace

JSTouchDelegate::JSTouchDelegate() = default;

// The listener lambdas capture this, so removeListeners has to run before the last release; the
// destructor itself does not detach them.
JSTouchDelegate::~JSTouchDelegate() {
    ScriptingCore* core = ScriptingCore::getInstance();
    // The root added by setJSObject is removed here only while a context exists and the core is
    // not cleaning up, because removing it goes through the script runtime.
    if (_obj.get() && core->getGlobalContext() && !core->isCleaningUp()) {
        JS::RootedValue v(core->getGlobalContext(), JS::ObjectValue(*_obj.get()));
        js_remove_object_root(v);
    }
    _obj = nullptr;
    // Balances the retain made when a register method adopted this dispatcher.
    if (_dispatcher) _dispatcher->release();
}

// Moves the script root from the previous object to the new one. The old root has to go while _obj
// still names the old object. Setting the same object again removes and re-adds its root, and a
// null handle just leaves the delegate without an object.
void JSTouchDelegate::setJSObject(JS::HandleObject obj) {
    JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
    if (cx && _obj.get()) {
        JS::RootedValue old(cx, JS::ObjectValue(*_obj.get()));
        js_remove_object_root(old);
    }
    _obj = obj.get();
    if (cx && obj) {
        JS::RootedValue v(cx, JS::ObjectValue(*obj));
        js_add_object_root(v);
    }
}

// Detaches whichever of the two listeners exist; a second call finds both pointers null and does
// nothing. The dispatcher itself stays retained until the destructor.
void JSTouchDelegate::removeListeners() {
    if (!_dispatcher) return;
    if (_touchListenerAllAtOnce) _dispatcher->removeEventListener(_touchListenerAllAtOnce);
    if (_touchListenerOneByOne) _dispatcher->removeEventListener(_touchListenerOneByOne);
    // These pointers are not retained here, and a listener may be destroyed once its dispatcher
    // lets go of it, so they must not outlive the removal.
    _touchListenerAllAtOnce = nullptr;
    _touchListenerOneByOne = nullptr;
}

// Listens for touches delivered in batches, at a fixed priority. Calling it again on the same
// delegate replaces its earlier batch listener instead of adding a second.
void JSTouchDelegate::registerStandardDelegate(int priority) {
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (!dispatcher) return;
    // Done before _dispatcher can change below, since the listener has to be removed from the
    // dispatcher it was added to.
    if (_dispatcher && _touchListenerAllAtOnce) _dispatcher->removeEventListener(_touchListenerAllAtOnce);
    _touchListenerAllAtOnce = nullptr;
    if (_dispatcher != dispatcher) {
        dispatcher->retain();
        if (_dispatcher) _dispatcher->release();
        _dispatcher = dispatcher;
    }
    auto* listener = EventListenerTouchAllAtOnce::create();
    if (!listener) return;
    listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
    dispatcher->addEventListenerWithFixedPriority(listener, priority);
    // A borrowed pointer, kept so that removeListeners can name the listener; the dispatcher
    // retains it while it is registered.
    _touchListenerAllAtOnce = listener;
}

// The single-touch counterpart of registerStandardDelegate, with the same replacement and
// dispatcher handling. It also sets whether a claimed touch is swallowed.
void JSTouchDelegate::registerTargetedDelegate(int priority, bool swallowsTouches) {
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (!dispatcher) return;
    if (_dispatcher && _touchListenerOneByOne) _dispatcher->removeEventListener(_touchListenerOneByOne);
    _touchListenerOneByOne = nullptr;
    if (_dispatcher != dispatcher) {
        dispatcher->retain();
        if (_dispatcher) _dispatcher->release();
        _dispatcher = dispatcher;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(swallowsTouches);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithFixedPriority(listener, priority);
    _touchListenerOneByOne = listener;
}

// Gives up the reference held since creation, so the delegate may be destroyed inside this call:
// callers take it out of the map first and do not touch it afterwards.
void JSTouchDelegate::unregisterTouchDelegate() {
    removeListeners();
    release();
}

// The one callback whose script result matters. A handler that returns nothing leaves ret
// undefined, and a truthy value such as 1 is not a boolean either, so both give false. The result
// is rooted, as the script call may trigger a GC.
bool JSTouchDelegate::onTouchBegan(Touch* touch, Event* event) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx || !_obj.get()) return false;
    JS::RootedValue ret(cx);
    core->executeCustomTouchEvent(EventTouch::EventCode::BEGAN, touch, _obj.get(), &ret);
    // Only the boolean true claims the touch.
    return ret.isBoolean() && ret.toBoolean();
}

// The script's return value is ignored, and the event is not passed on; the same goes for the
// ended and cancelled callbacks.
void JSTouchDelegate::onTouchMoved(Touch* touch, Event* event) {
    if (_obj.get()) ScriptingCore::getInstance()->executeCustomTouchEvent(EventTouch::EventCode::MOVED, touch, _obj.get());
}

void JSTouchDelegate::onTouchEnded(Touch* touch, Event* event) {
    if (_obj.get()) ScriptingCore::getInstance()->executeCustomTouchEvent(EventTouch::EventCode::ENDED, touch, _obj.get());
}

void JSTouchDelegate::onTouchCancelled(Touch* touch, Event* event) {
    if (_obj.get())
        ScriptingCore::getInstance()->executeCustomTouchEvent(EventTouch::EventCode::CANCELLED, touch, _obj.get());
}

// The whole batch goes to the script object in one call. As in the other callbacks, a delegate
// whose object has been cleared ignores the event.
void JSTouchDelegate::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    if (_obj.get())
        ScriptingCore::getInstance()->executeCustomTouchesEvent(EventTouch::EventCode::BEGAN, touches, _obj.get());
}

void JSTouchDelegate::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    if (_obj.get())
        ScriptingCore::getInstance()->executeCustomTouchesEvent(EventTouch::EventCode::MOVED, touches, _obj.get());
}

void JSTouchDelegate::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    if (_obj.get())
        ScriptingCore::getInstance()->executeCustomTouchesEvent(EventTouch::EventCode::ENDED, touches, _obj.get());
}

void JSTouchDelegate::onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {
    if (_obj.get())
        ScriptingCore::getInstance()->executeCustomTouchesEvent(EventTouch::EventCode::CANCELLED, touches,
                                                                _obj.get());
}

// --- touchDelegateMap ----------------------------------------------------------------

bool JSTouchDelegate::setDelegateForJSObject(JS::HandleObject obj, JSTouchDelegate* delegate) {
    // Returns false for a null argument, a failed allocation or an object that already has an
    // entry, which is left unchanged. On false the caller still owns the delegate.
    if (!obj || !delegate) return false;
    TouchDelegateMap*& map = touchDelegateMap();
    if (!map) map = new (std::nothrow) TouchDelegateMap();
    if (!map) return false;
    auto p = map->lookupForAdd(obj.get());
    if (p) return false;
    return map->add(p, obj.get(), delegate);
}

JSTouchDelegate* JSTouchDelegate::getDelegateForJSObject(JS::HandleObject obj) {
    TouchDelegateMap* map = touchDelegateMap();
    if (!map || !obj) return nullptr;
    auto p = map->lookup(obj.get());
    return p ? p->value() : nullptr;
}

// Drops just the entry: listeners and the reference remain, and the caller has to deal with them
// through unregisterTouchDelegate.
void JSTouchDelegate::removeDelegateForJSObject(JS::HandleObject obj) {
    TouchDelegateMap* map = touchDelegateMap();
    if (!map || !obj) return;
    map->remove(obj.get());
}

size_t JSTouchDelegate::getDelegateCount() {
    TouchDelegateMap* map = touchDelegateMap();
    return map ? map->count() : 0;
}

void JSTouchDelegate::traceMap(JSTracer* trc) {
    TouchDelegateMap* map = touchDelegateMap();
    if (!map) return;
    for (TouchDelegateMap::Enum e(*map); !e.empty(); e.popFront()) {
        // Tracing may rewrite the key in place. The entry can stay in its slot because the hash
        // comes from the cell's stable id, not its address.
        JS::TraceEdge(trc, &e.front().mutableKey(), "touchDelegateMap key");
        // The delegate keeps its own pointer to the same object, so it has to be updated along
        // with the key. This dereferences the delegate, which is why a freed one must not remain
        // in the map.
        JS::TraceEdge(trc, &e.front().value()->_obj, "JSTouchDelegate object");
    }
}

void JSTouchDelegate::cleanupForHostReset() {
    TouchDelegateMap*& map = touchDelegateMap();
    if (!map) return;
    // The delegates are copied out and the map is deleted before any of them is released, so
    // lookups made during the releases see no map rather than entries being torn down.
    std::vector<JSTouchDelegate*> delegates;
    for (TouchDelegateMap::Enum e(*map); !e.empty(); e.popFront()) delegates.push_back(e.front().value());
    delete map;
    map = nullptr;
    for (JSTouchDelegate* d : delegates) {
        // Out of the dispatcher they were added to, then freed; the host is
        // cleaning up, so no root is removed through the dying runtime.
        d->removeListeners();
        d->_obj = nullptr;
        d->release();
    }
}

// --- script natives ----------------------------------------------------------------------

namespace {

// Takes over the caller's new delegate. On false it has already been unregistered and released and
// an error is reported, so the caller simply returns false.
bool touchDelegateRegister(JSContext* cx, JS::HandleObject obj, JSTouchDelegate* delegate) {
    // A second registration of the same object replaces the first, so no
    // listener is left that the script can no longer unregister.
    if (JSTouchDelegate* old = JSTouchDelegate::getDelegateForJSObject(obj)) {
        // The entry goes first because unregisterTouchDelegate may free the old delegate; it also
        // clears the way for the new entry, as setDelegateForJSObject refuses duplicates.
        JSTouchDelegate::removeDelegateForJSObject(obj);
        old->unregisterTouchDelegate();
    }
    // Roots the object before the map insertion.
    delegate->setJSObject(obj);
    if (!JSTouchDelegate::setDelegateForJSObject(obj, delegate)) {
        delegate->unregisterTouchDelegate();
        JS_ReportOutOfMemory(cx);
        return false;
    }
    return true;
}

}  // namespace

// Script arguments are (object) or (object, priority), with priority 1 when omitted.
bool js_registerStandardTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 2);
        return false;
    }
    if (!args[0].isObject())
        return jsb_report_binding_error(cx, kTouchDelegateFile, __LINE__, "js_registerStandardTouchDelegate",
                                        "Error processing arguments");
    int32_t priority = 1;
    // The conversion may run script code and throw, so it comes before the delegate is created and
    // a failure has nothing to undo. A priority of 2.7 becomes 2.
    if (argc == 2 && !JS::ToInt32(cx, args[1], &priority)) return false;
    JS::RootedObject obj(cx, &args[0].toObject());
    auto* delegate = new (std::nothrow) JSTouchDelegate();
    if (!delegate) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    delegate->registerStandardDelegate(priority);
    if (!touchDelegateRegister(cx, obj, delegate)) return false;
    args.rval().setUndefined();
    return true;
}

// Script arguments are (priority, swallow, object), so here the object comes last and all three
// are required.
bool js_registerTargetedTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 3);
        return false;
    }
    if (!args[2].isObject())
        return jsb_report_binding_error(cx, kTouchDelegateFile, __LINE__, "js_registerTargetedTouchDelegate",
                                        "Error processing arguments");
    int32_t priority = 0;
    if (!JS::ToInt32(cx, args[0], &priority)) return false;
    // Follows script truthiness and cannot fail: 0 gives false, while any non-empty string, even
    // "false", gives true.
    const bool swallow = JS::ToBoolean(args[1]);
    JS::RootedObject obj(cx, &args[2].toObject());
    auto* delegate = new (std::nothrow) JSTouchDelegate();
    if (!delegate) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    delegate->registerTargetedDelegate(priority, swallow);
    if (!touchDelegateRegister(cx, obj, delegate)) return false;
    args.rval().setUndefined();
    return true;
}

// Unregistering something that is not an object, or an object with no delegate, succeeds quietly,
// so a script may call it twice. Only a wrong argument count is an error.
bool js_unregisterTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    JSTouchDelegate* delegate = JSTouchDelegate::getDelegateForJSObject(obj);
    if (!delegate) return true;
    JSTouchDelegate::removeDelegateForJSObject(obj);
    delegate->unregisterTouchDelegate();
    return true;
}

}  // namespace mosaic
