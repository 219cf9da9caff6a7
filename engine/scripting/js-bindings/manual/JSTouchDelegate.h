#pragma once

// Old-style touch delegates: cc.registerTargetedDelegate(priority, swallow,
// obj), cc.registerStandardDelegate(obj[, priority]) and
// cc.unregisterTouchDelegate(obj). A delegate owns one engine touch listener
// (fixed priority) that calls obj.onTouchBegan/... (targeted) or
// obj.onTouchesBegan/... (standard); obj is rooted under "jsb._root" while
// registered.
//
//   // in a registration function, on the "cc" object:
//   JS_DefineFunction(cx, cc, "registerTargetedDelegate", js_registerTargetedTouchDelegate, 3, flags);
//
// touchDelegateMap is keyed by the delegate object's stable cell id (the GC
// moves objects). Host cleanup empties it: the listeners are removed from
// the dispatcher they were added to and the delegates freed, without calling
// into the dying runtime.
//
// Main thread only.

#include <cstddef>
#include <vector>

#include <jsapi.h>

#include "engine/foundation/Ref.h"

namespace mosaic {

class Event;
class EventDispatcher;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class Touch;

class JSTouchDelegate : public Ref {
public:
    JSTouchDelegate();
    ~JSTouchDelegate() override;

    // Unroots the previous object, roots the new one (null: none).
    void setJSObject(JS::HandleObject obj);
    JSObject* getJSObject() const { return _obj.get(); }

    void registerStandardDelegate(int priority);
    void registerTargetedDelegate(int priority, bool swallowsTouches);
    // Removes both listeners, then releases this delegate once.
    void unregisterTouchDelegate();

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);

    EventListenerTouchOneByOne* getTargetedListener() const { return _touchListenerOneByOne; }
    EventListenerTouchAllAtOnce* getStandardListener() const { return _touchListenerAllAtOnce; }

    // --- touchDelegateMap ---
    // Inserts obj -> delegate; false (nothing changed) when obj has one.
    static bool setDelegateForJSObject(JS::HandleObject obj, JSTouchDelegate* delegate);
    static JSTouchDelegate* getDelegateForJSObject(JS::HandleObject obj);
    static void removeDelegateForJSObject(JS::HandleObject obj);
    static size_t getDelegateCount();
    // Host cleanup: removes every delegate's listeners and frees it; no
    // script call.
    static void cleanupForHostReset();
    static void traceMap(JSTracer* trc);

private:
    void removeListeners();

    JS::Heap<JSObject*> _obj;
    EventListenerTouchAllAtOnce* _touchListenerAllAtOnce = nullptr;
    EventListenerTouchOneByOne* _touchListenerOneByOne = nullptr;
    // The dispatcher the listeners went to (retained while they are there).
    EventDispatcher* _dispatcher = nullptr;
};

// The script natives of cc.registerStandardDelegate,
// cc.registerTargetedDelegate and cc.unregisterTouchDelegate.
bool js_registerStandardTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_registerTargetedTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_unregisterTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
