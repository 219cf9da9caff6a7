/*
 * Backs the script calls on nodes, scenes, touch events and bound Refs with native code, plus two
 * free functions. A call on an object finds the native behind `this`, checks its arguments, runs
 * the native method and stores the result in args.rval(); a false return tells the engine that the
 * call failed. Retain, release and the life-cycle steps share two templates, while the setters and
 * world conversions go through constant JsbHandNative objects that choose the form by the
 * arguments. Two pieces of state outlive a call: the scriptRetains count on an object's proxy and
 * the called-from-script flag on ScriptingCore.
 */
#include "engine/scripting/js-bindings/manual/mosaic_specifics.h"

#include <vector>

#include <js/Array.h>

#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Touch.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_support.h"

namespace mosaic {

namespace {

// The life-cycle super calls: the mark keeps the engine's node-event
// forwarding from sending the step back to the script override.
template <void (Node::*Step)()>
bool mosaicSpecificsLifeCycle(JSContext* cx, unsigned argc, JS::Value* vp, const char* function) {
    // Step is a pointer to member, so a virtual step still dispatches on the node's real class: a
    // Scene subclass runs its own onEnter even though the template names Node::onEnter. Arguments
    // are not counted, so a script may pass extra ones without an error.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = specifics::self<Node>(args);
    if (!node) return specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    // The flag sits on the shared ScriptingCore, not on this node. It has to be up before the step
    // starts, because the step itself raises the node event, and it must not stay up for a later
    // step that comes from the engine.
    ScriptingCore::getInstance()->setCalledFromScript(true);
    (node->*Step)();
    // A node without a script object sends no event, so nothing cleared it.
    ScriptingCore::getInstance()->setCalledFromScript(false);
    args.rval().setUndefined();
    return true;
}

// A release() from a script only balances an earlier retain() from a script
// on the same object: one more would take a reference the engine (the
// autorelease pool, a parent) still counts on, and free the object under it.
template <bool Retain>
bool mosaicSpecificsRefCount(JSContext* cx, unsigned argc, JS::Value* vp, const char* function) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The proxy is kept beside the Ref because the count of script retains lives there. It is read
    // only after ref proved non-null.
    js_proxy* proxy = args.thisv().isObject() ? jsb_get_js_proxy(&args.thisv().toObject()) : nullptr;
    Ref* ref = jsb_proxy_native_as<Ref>(proxy);
    if (!ref) return specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    args.rval().setUndefined();
    if (Retain) {
        ++proxy->scriptRetains;
        ref->retain();
        return true;
    }
    // The count can't drop below zero. With retain, retain, release, release, release it goes 1,
    // 2, 1, 0, and the last call stops here: it is logged, leaves the native count alone and still
    // succeeds, so the script goes on.
    if (proxy->scriptRetains == 0) {
        log("release() of a %s that no script retained: ignored", JS::GetClass(&args.thisv().toObject())->name);
        return true;
    }
    // The count is lowered first, since release() may drop the last reference and destroy the
    // object; nothing touches proxy or ref after that.
    --proxy->scriptRetains;
    ref->release();
    return true;
}

}  // namespace

bool js_mosaic_retain(JSContext* cx, unsigned argc, JS::Value* vp) {
    return mosaicSpecificsRefCount<true>(cx, argc, vp, "js_mosaic_retain");
}

bool js_mosaic_release(JSContext* cx, unsigned argc, JS::Value* vp) {
    return mosaicSpecificsRefCount<false>(cx, argc, vp, "js_mosaic_release");
}

bool js_mosaic_Node_onEnter(JSContext* cx, unsigned argc, JS::Value* vp) {
    // A transition never given its scenes would enter nothing: a script
    // that enters one by hand (or a subclass's onEnter calling _super) hears so.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A receiver that is no Scene, or has no native at all, makes the cast null and skips this
    // test. The missing native is then reported by mosaicSpecificsLifeCycle, which looks the
    // receiver up again.
    if (auto* scene = dynamic_cast<Scene*>(specifics::self<Node>(args))) {
        if (!scene->canBeShown())
            return specifics::fail(cx, __LINE__, "js_mosaic_Node_onEnter",
                                   "js_mosaic_Node_onEnter : this transition has no scene to show (make it with a "
                                   "duration and a scene)");
    }
    return mosaicSpecificsLifeCycle<&Node::onEnter>(cx, argc, vp, "js_mosaic_Node_onEnter");
}

bool js_mosaic_Node_onExit(JSContext* cx, unsigned argc, JS::Value* vp) {
    return mosaicSpecificsLifeCycle<&Node::onExit>(cx, argc, vp, "js_mosaic_Node_onExit");
}

bool js_mosaic_Node_onEnterTransitionDidFinish(JSContext* cx, unsigned argc, JS::Value* vp) {
    return mosaicSpecificsLifeCycle<&Node::onEnterTransitionDidFinish>(cx, argc, vp,
                                                                       "js_mosaic_Node_onEnterTransitionDidFinish");
}

bool js_mosaic_Node_onExitTransitionDidStart(JSContext* cx, unsigned argc, JS::Value* vp) {
    return mosaicSpecificsLifeCycle<&Node::onExitTransitionDidStart>(cx, argc, vp,
                                                                     "js_mosaic_Node_onExitTransitionDidStart");
}

bool js_mosaic_Node_cleanup(JSContext* cx, unsigned argc, JS::Value* vp) {
    return mosaicSpecificsLifeCycle<&Node::cleanup>(cx, argc, vp, "js_mosaic_Node_cleanup");
}

// The setters that take an object or two numbers, and the world
// conversions with an optional point: forms of the toolkit, so a value their
// conversion refuses ("a", undefined, {x: NaN}) is never stored.
namespace {

// The constant and the native refer to each other: the constant is built with the native's
// address, and the native forwards to the constant's call(). Hence the constants stand before the
// definitions and rely on the header's declarations. Here setPosition({x: 10, y: 20}) takes the
// first lambda and setPosition(10, 20) the second, and both reach the node as Vec2(10, 20).
const JsbHandNative kNodeSetPosition = jsb_hand_method<Node>(
    js_mosaic_CCNode_setPosition,
    {"js_mosaic_CCNode_setPosition", "cc.Node", "setPosition", specifics::kFile},
    overloads([](Node& n, const Vec2& p) { n.setPosition(p); },
              [](Node& n, float x, float y) { n.setPosition(Vec2(x, y)); }));

const JsbHandNative kNodeSetAnchorPoint = jsb_hand_method<Node>(
    js_mosaic_CCNode_setAnchorPoint,
    {"js_mosaic_CCNode_setAnchorPoint", "cc.Node", "setAnchorPoint", specifics::kFile},
    overloads([](Node& n, const Vec2& p) { n.setAnchorPoint(p); },
              [](Node& n, float x, float y) { n.setAnchorPoint(Vec2(x, y)); }));

const JsbHandNative kNodeSetContentSize = jsb_hand_method<Node>(
    js_mosaic_CCNode_setContentSize,
    {"js_mosaic_CCNode_setContentSize", "cc.Node", "setContentSize", specifics::kFile},
    overloads([](Node& n, const Size& s) { n.setContentSize(s); },
              [](Node& n, float w, float h) { n.setContentSize(Size(w, h)); }));

// One form only, so no overloads(). The name string says Node where the C++ function says CCNode;
// look for both when tracing a name back to its code.
const JsbHandNative kNodeSetColor = jsb_hand_method<Node>(
    js_mosaic_CCNode_setColor, {"js_mosaic_Node_setColor", "cc.Node", "setColor", specifics::kFile},
    [](Node& n, const Color3B& c) { n.setColor(c); });

// The only argument is optional: convertToWorldSpace() runs the lambda with Vec2::ZERO, which
// gives the world position of the node's own origin.
const JsbHandNative kNodeToWorld = jsb_hand_method<Node>(
    js_mosaic_CCNode_convertToWorldSpace,
    {"js_mosaic_CCNode_convertToWorldSpace", "cc.Node", "convertToWorldSpace", specifics::kFile},
    defaults([](Node& n, const Vec2& p) { return n.convertToWorldSpace(p); }, Vec2::ZERO));

const JsbHandNative kNodeToWorldAR = jsb_hand_method<Node>(
    js_mosaic_CCNode_convertToWorldSpaceAR,
    {"js_mosaic_CCNode_convertToWorldSpaceAR", "cc.Node", "convertToWorldSpaceAR",
     specifics::kFile},
    defaults([](Node& n, const Vec2& p) { return n.convertToWorldSpaceAR(p); }, Vec2::ZERO));

}  // namespace

bool js_mosaic_CCNode_setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return kNodeSetPosition.call(cx, argc, vp);
}

bool js_mosaic_CCNode_setAnchorPoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return kNodeSetAnchorPoint.call(cx, argc, vp);
}

bool js_mosaic_CCNode_setContentSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    return kNodeSetContentSize.call(cx, argc, vp);
}

bool js_mosaic_CCNode_setColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return kNodeSetColor.call(cx, argc, vp);
}

bool js_mosaic_CCNode_convertToWorldSpace(JSContext* cx, unsigned argc, JS::Value* vp) {
    return kNodeToWorld.call(cx, argc, vp);
}

bool js_mosaic_CCNode_convertToWorldSpaceAR(JSContext* cx, unsigned argc, JS::Value* vp) {
    return kNodeToWorldAR.call(cx, argc, vp);
}

bool js_mosaic_CCScene_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // This string, without the CC of the C++ function, is the name that error reports from here
    // carry.
    const char* function = "js_mosaic_Scene_init";
    Scene* scene = specifics::self<Scene>(args);
    if (!scene) return specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    if (argc != 0) return jsb_binding_count_error(cx, function, argc, 0);
    // A failed init() is no script error: the script gets false and has to test for it.
    args.rval().setBoolean(scene->init());
    return true;
}

bool js_mosaic_EventTouch_getTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_EventTouch_getTouches";
    EventTouch* event = specifics::self<EventTouch>(args);
    if (!event) return specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    if (argc != 0) return jsb_binding_count_error(cx, function, argc, 0);
    // A new array is built on each call, so a script that edits it changes nothing in the event
    // until it passes the array to setTouches. No touches give an empty array.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    uint32_t index = 0;
    for (Touch* touch : event->getTouches()) {
        // A touch for which no script object comes back is stored as null instead of being left
        // out, so the indexes stay in step with the native list. The value is rooted because
        // setting the element can allocate and start a collection.
        JS::RootedValue element(cx, JS::ObjectOrNullValue(js_get_or_create_jsobject<Touch>(cx, touch)));
        if (!JS_SetElement(cx, array, index++, element)) break;
    }
    args.rval().setObject(*array);
    return true;
}

bool js_mosaic_EventTouch_setTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_EventTouch_setTouches";
    EventTouch* event = specifics::self<EventTouch>(args);
    if (!event) return specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    if (argc != 1) return jsb_binding_count_error(cx, function, argc, 1);
    bool isArray = false;
    if (!args[0].isObject() || !JS::IsArrayObject(cx, args[0], &isArray) || !isArray) return false;
    JS::RootedObject array(cx, &args[0].toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    // Collects the usable touches in array order and hands them over in one call at the end, so
    // the event is not changed by a call that fails earlier. For [touchA, 5, null, touchB] the
    // list is touchA, touchB; an empty array passes an empty list.
    std::vector<Touch*> touches;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        if (!JS_GetElement(cx, array, i, &element)) {
            // Reading an element can run a script getter that throws. The exception is dropped
            // with the element, as a native that returns true must not leave one pending.
            JS_ClearPendingException(cx);
            continue;
        }
        if (!element.isObject()) continue;
        // Only touches: the native of another class is skipped like an
        // unbound element, never handed on as a touch.
        if (Touch* touch = jsb_proxy_native_as<Touch>(jsb_get_js_proxy(&element.toObject())))
            touches.push_back(touch);
    }
    event->setTouches(touches);
    args.rval().setUndefined();
    return true;
}

// A free function, so `this` is not looked at and the only checks are the count and the conversion
// of the mask.
bool js_mosaic_ccGLEnableVertexAttribs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_ccGLEnableVertexAttribs";
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %d", argc, 1);
        return false;
    }
    uint32_t mask = 0;
    if (!jsval_to_uint32(cx, args[0], &mask)) return specifics::fail(cx, __LINE__, function, "Error processing arguments");
    ccGLEnableVertexAttribs(mask);
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_garbageCollect(JSContext* cx, unsigned argc, JS::Value* vp) {
    (void)argc;
    (void)vp;
    // Runs a full collection before returning to the script. Arguments are ignored, whatever their
    // number.
    JS_GC(cx);
    return true;
}

}  // namespace mosaic
