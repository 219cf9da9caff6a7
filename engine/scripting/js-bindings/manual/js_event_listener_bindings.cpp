#include "engine/scripting/js-bindings/manual/js_event_listener_bindings.h"

#include "engine/foundation/EventListenerFocus.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerMouse.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/foundation/EventMouse.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

bool listenerBindingsCount(JSContext* cx, unsigned argc) {
    if (argc == 0) return true;
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
    return false;
}

template <class T>
bool listenerBindingsReturn(JSContext* cx, JS::CallArgs& args, T* listener) {
    // Its callbacks reach into this runtime: a host reset takes it out of
    // the dispatcher (the record goes by itself when the listener dies).
    if (listener) jsb_track_script_listener(listener);
    JSObject* obj = listener ? js_get_or_create_jsobject<T>(cx, listener) : nullptr;
    if (obj)
        args.rval().setObject(*obj);
    else
        args.rval().setNull();
    return true;
}

// The forwarders find the listener's script object through its proxy at
// every event: they hold nothing of the script side themselves.
void* listenerBindingsKey(EventListener* listener) { return static_cast<Ref*>(listener); }

}  // namespace

bool js_EventListenerTouchOneByOne_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!listenerBindingsCount(cx, argc)) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    if (listener) {
        listener->onTouchBegan = [listener](Touch* touch, Event* event) {
            ScriptingCore* core = ScriptingCore::getInstance();
            JSContext* live = core->getGlobalContext();
            if (!live) return false;
            JS::RootedValue ret(live);
            bool ok = core->handleTouchEvent(listenerBindingsKey(listener), EventTouch::EventCode::BEGAN, touch,
                                             event, &ret);
            // Only the boolean true claims the touch.
            return ok && ret.isBoolean() && ret.toBoolean();
        };
        listener->onTouchMoved = [listener](Touch* touch, Event* event) {
            ScriptingCore::getInstance()->handleTouchEvent(listenerBindingsKey(listener), EventTouch::EventCode::MOVED,
                                                           touch, event);
        };
        listener->onTouchEnded = [listener](Touch* touch, Event* event) {
            ScriptingCore::getInstance()->handleTouchEvent(listenerBindingsKey(listener), EventTouch::EventCode::ENDED,
                                                           touch, event);
        };
        listener->onTouchCancelled = [listener](Touch* touch, Event* event) {
            ScriptingCore::getInstance()->handleTouchEvent(listenerBindingsKey(listener),
                                                           EventTouch::EventCode::CANCELLED, touch, event);
        };
    }
    return listenerBindingsReturn(cx, args, listener);
}

bool js_EventListenerTouchAllAtOnce_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!listenerBindingsCount(cx, argc)) return false;
    auto* listener = EventListenerTouchAllAtOnce::create();
    if (listener) {
        auto forward = [listener](EventTouch::EventCode code) {
            return [listener, code](const std::vector<Touch*>& touches, Event* event) {
                ScriptingCore::getInstance()->handleTouchesEvent(listenerBindingsKey(listener), code, touches, event);
            };
        };
        listener->onTouchesBegan = forward(EventTouch::EventCode::BEGAN);
        listener->onTouchesMoved = forward(EventTouch::EventCode::MOVED);
        listener->onTouchesEnded = forward(EventTouch::EventCode::ENDED);
        listener->onTouchesCancelled = forward(EventTouch::EventCode::CANCELLED);
    }
    return listenerBindingsReturn(cx, args, listener);
}

bool js_EventListenerMouse_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!listenerBindingsCount(cx, argc)) return false;
    auto* listener = EventListenerMouse::create();
    if (listener) {
        auto forward = [listener](EventMouse::MouseEventType type) {
            return [listener, type](EventMouse* event) {
                ScriptingCore::getInstance()->handleMouseEvent(listenerBindingsKey(listener), type, event);
            };
        };
        listener->onMouseDown = forward(EventMouse::MouseEventType::MOUSE_DOWN);
        listener->onMouseUp = forward(EventMouse::MouseEventType::MOUSE_UP);
        listener->onMouseMove = forward(EventMouse::MouseEventType::MOUSE_MOVE);
        listener->onMouseScroll = forward(EventMouse::MouseEventType::MOUSE_SCROLL);
    }
    return listenerBindingsReturn(cx, args, listener);
}

bool js_EventListenerKeyboard_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!listenerBindingsCount(cx, argc)) return false;
    auto* listener = EventListenerKeyboard::create();
    if (listener) {
        listener->onKeyPressed = [listener](EventKeyboard::KeyCode code, Event* event) {
            ScriptingCore::getInstance()->handleKeyboardEvent(listenerBindingsKey(listener), code, true, event);
        };
        listener->onKeyReleased = [listener](EventKeyboard::KeyCode code, Event* event) {
            ScriptingCore::getInstance()->handleKeyboardEvent(listenerBindingsKey(listener), code, false, event);
        };
    }
    return listenerBindingsReturn(cx, args, listener);
}

bool js_EventListenerFocus_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!listenerBindingsCount(cx, argc)) return false;
    auto* listener = EventListenerFocus::create();
    if (listener) {
        listener->onFocusChanged = [listener](ui::Widget* lost, ui::Widget* gained) {
            ScriptingCore::getInstance()->handleFocusEvent(listenerBindingsKey(listener), lost, gained);
        };
    }
    return listenerBindingsReturn(cx, args, listener);
}

void js_mosaic_register_event_listener_creates(JSContext* cx, JS::HandleObject global) {
    struct Entry {
        const char* className;
        JSNative create;
    };
    static const Entry entries[] = {
        {"EventListenerTouchOneByOne", js_EventListenerTouchOneByOne_create},
        {"EventListenerTouchAllAtOnce", js_EventListenerTouchAllAtOnce_create},
        {"EventListenerMouse", js_EventListenerMouse_create},
        {"EventListenerKeyboard", js_EventListenerKeyboard_create},
        {"EventListenerFocus", js_EventListenerFocus_create},
    };
    JS::RootedObject cc(cx);
    if (!get_or_create_js_obj(cx, global, "cc", &cc) || !cc) return;
    for (const Entry& e : entries) {
        JS::RootedObject cls(cx);
        if (!get_or_create_js_obj(cx, cc, e.className, &cls) || !cls) continue;
        if (!jsb_define_native(cx, cls, "create", e.create, 0, JSPROP_READONLY | JSPROP_PERMANENT))
            ScriptingCore::getInstance()->reportPendingException(cx);
    }
}

}  // namespace mosaic
