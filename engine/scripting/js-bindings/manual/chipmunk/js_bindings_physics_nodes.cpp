/*
 * Exposes PhysicsSprite and PhysicsDebugNode to scripts as classes on "cc". Instance methods take
 * the node from `this`, the factories make one, and shared templates tie a node to its script
 * object. A Chipmunk body or space comes in as a raw handle, accepted only when it is zero or the
 * registry lists it as live and of the right kind. The node's script object then references the
 * Chipmunk object's script object, so garbage collection cannot take that one while the node's is
 * reachable. The two register functions at the end hand the method tables to the class
 * registration.
 */
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_physics_nodes.h"

#include <string>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptNodeClass.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "extensions/physics-nodes/PhysicsDebugNode.h"
#include "extensions/physics-nodes/PhysicsSprite.h"

namespace mosaic {

using extension::PhysicsDebugNode;
using extension::PhysicsSprite;

namespace {

constexpr const char* kSpriteRoot = "mosaic::extension::PhysicsSprite";
constexpr const char* kDebugNodeRoot = "mosaic::extension::PhysicsDebugNode";

// A macro, so that __LINE__ is the line of the failing call. The value is false, which lets a
// function return it directly, and an exception already pending from a conversion is kept in place
// of msg.
#define PN_FAIL(cx, fn, msg) cpjs::cpReport(cx, cpjs::kCpManualFile, __LINE__, fn, msg)

// Returns null with an exception raised when `this` is not an object or yields no T, so callers
// only have to return false.
template <class T>
T* pnThis(JSContext* cx, const JS::CallArgs& args) {
    T* native = nullptr;
    if (args.thisv().isObject()) {
        JS::RootedObject self(cx, &args.thisv().toObject());
        native = jsb_proxy_native_as<T>(jsb_get_js_proxy(self));
    }
    if (!native) JS_ReportErrorUTF8(cx, "Invalid Native Object");
    return native;
}

// A handle of a live object of the kind, or the zero handle; the node's
// script object then keeps the Chipmunk object's own script object alive.
bool pnHandle(JSContext* cx, const JS::CallArgs& args, JS::HandleValue v, cpjs::CpKind kind, void** out) {
    // Both refusals return false without a message of their own; the caller reports them through
    // PN_FAIL with the function's name and a hint about which handle to give.
    if (!jsval_to_opaque(cx, v, out)) return false;
    // The registry is asked before the pointer is used for anything else, since a script can keep
    // the handle of an object that has since been freed. The kind matters too: a live space is
    // refused where a body is wanted.
    if (*out && !cpjs::cpRegistryLive(*out, kind)) return false;
    if (*out && args.thisv().isObject()) {
        // A live object without a script object is still accepted; there is just nothing to keep
        // alive.
        if (JSObject* owner = jsb_get_jsobject_for_proxy(*out)) {
            JS::RootedValue target(cx, JS::ObjectValue(*owner));
            js_add_object_reference(args.thisv(), target);
        }
    }
    return true;
}

// Serves the constructors: makes a script object for the native, ignoring `this`, and sets it as
// the result. The script's ctor hook then runs with the original arguments, and its failure fails
// the whole construction. The object stays rooted because the hook can run script and so trigger a
// collection.
template <class T>
bool pnConstruct(JSContext* cx, const JS::CallArgs& args, T* native, const char* root) {
    if (!native) return false;
    JS::RootedObject obj(cx, jsb_script_node_object(cx, native, jsb_type_name<T>(), root, false));
    if (!obj) return false;
    args.rval().setObject(*obj);
    return jsb_call_ctor_hook(cx, obj, args);
}

// Serves a call where the script object already exists as `this`: the native is bound to that
// object instead of a new one, and the result is undefined. It ends in the same ctor hook as
// pnConstruct.
template <class T>
bool pnCtor(JSContext* cx, const JS::CallArgs& args, T* native, const char* root) {
    if (!native || !args.thisv().isObject()) return false;
    JS::RootedObject self(cx, &args.thisv().toObject());
    // create() left the native in the pool once already; jsb_ref_init adds
    // the binding's own autorelease.
    native->retain();
    js_proxy* proxy = jsb_new_proxy(native, self);
    if (!proxy) {
        // Takes back only the retain above, so the native is left to the pool as create() left it.
        native->release();
        return false;
    }
    jsb_ref_init(cx, &proxy->scriptObject, native, root);
    args.rval().setUndefined();
    return jsb_call_ctor_hook(cx, self, args);
}

// Turns a factory's native into its return value. A null native gives script null instead of an
// error, so a failed create is something the script must test for.
JS::Value pnResult(JSContext* cx, Ref* native, const char* fallback, const char* root, bool reuse) {
    if (!native) return JS::NullValue();
    JSObject* obj = jsb_script_node_object(cx, native, fallback, root, reuse);
    return obj ? JS::ObjectValue(*obj) : JS::NullValue();
}

// --- cc.PhysicsSprite ---------------------------------------------------------

bool JSPROXY_CCPhysicsSprite_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The arguments are not used to make the sprite; they only reach the ctor hook.
    return pnConstruct<PhysicsSprite>(cx, args, PhysicsSprite::create(), kSpriteRoot);
}

bool JSPROXY_CCPhysicsSprite_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return pnCtor<PhysicsSprite>(cx, args, PhysicsSprite::create(), kSpriteRoot);
}

bool JSPROXY_CCPhysicsSprite_isDirty(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = pnThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    args.rval().setBoolean(sprite->isDirty());
    return true;
}

bool JSPROXY_CCPhysicsSprite_getCPBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = pnThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    // The sprite can still hold a body that was freed, so the pointer is wrapped only if the
    // registry lists it as a live body. A freed body therefore reads as null, the same as no body.
    cpBody* body = sprite->getCPBody();
    args.rval().set(body && cpjs::cpRegistryLive(body, cpjs::CpKind::Body) ? cpjs::cpObjectFor(cx, body, cpjs::kCpBody)
                                                                           : JS::NullValue());
    return true;
}

bool JSPROXY_CCPhysicsSprite_getIgnoreBodyRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = pnThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    args.rval().setBoolean(sprite->isIgnoreBodyRotation());
    return true;
}

bool JSPROXY_CCPhysicsSprite_setCPBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = pnThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    void* body = nullptr;
    // args.get(0) gives undefined when nothing was passed, so a call without arguments goes
    // through the conversion instead of reading past the end.
    if (!pnHandle(cx, args, args.get(0), cpjs::CpKind::Body, &body))
        return PN_FAIL(cx, "JSPROXY_CCPhysicsSprite_setCPBody",
                       "Error processing arguments: the handle names no live cp.Body "
                       "(give body.getHandle())");
    // A zero handle passes pnHandle and reaches the sprite as a null body.
    sprite->setCPBody(static_cast<cpBody*>(body));
    args.rval().setUndefined();
    return true;
}

bool JSPROXY_CCPhysicsSprite_setIgnoreBodyRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = pnThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    // Any value is accepted by JavaScript truthiness: no argument gives false, while the non-empty
    // string "0" gives true.
    sprite->setIgnoreBodyRotation(JS::ToBoolean(args.get(0)));
    args.rval().setUndefined();
    return true;
}

bool JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static";
    // Any other count is refused with a message a script can catch.
    if (args.length() != 1 && args.length() != 2) return PN_FAIL(cx, fn, "Invalid number of arguments");
    std::string file;
    Rect rect;
    bool ok = jsval_to_std_string(cx, args[0], &file);
    // The conversion stands left of &&, so it runs whatever came before, and ok ends true only if
    // both arguments converted.
    if (args.length() == 2) ok = jsb_arg_rect(cx, args[1], &rect) && ok;
    if (!ok) return PN_FAIL(cx, fn, "Error processing arguments");
    // The overload is chosen by argument count, not by value: create("a.png") uses the first,
    // while create("a.png", undefined) counts as two and must first get undefined through the rect
    // conversion.
    PhysicsSprite* sprite =
        args.length() == 1 ? PhysicsSprite::create(file.c_str()) : PhysicsSprite::create(file.c_str(), rect);
    args.rval().set(pnResult(cx, sprite, jsb_type_name<PhysicsSprite>(), kSpriteRoot, true));
    return true;
}

bool JSPROXY_CCPhysicsSprite_createWithSpriteFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Without arguments the frame stays null and is passed on like that. An argument that is given
    // must be a SpriteFrame object, so an explicit null is refused although leaving it out is not.
    SpriteFrame* frame = nullptr;
    if (args.length() >= 1) {
        JS::RootedObject obj(cx, args[0].isObject() ? &args[0].toObject() : nullptr);
        frame = obj ? jsb_proxy_native_as<SpriteFrame>(jsb_get_js_proxy(obj)) : nullptr;
        if (!frame) {
            JS_ReportErrorUTF8(cx, "Invalid Native Object");
            return false;
        }
    }
    PhysicsSprite* sprite = PhysicsSprite::createWithSpriteFrame(frame);
    args.rval().set(pnResult(cx, sprite, jsb_type_name<PhysicsSprite>(), kSpriteRoot, true));
    return true;
}

bool JSPROXY_CCPhysicsSprite_createWithSpriteFrameName(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", args.length(), 1);
        return false;
    }
    std::string name;
    if (!jsval_to_std_string(cx, args[0], &name)) {
        // A name that cannot be converted counts as an empty one instead of failing the call. The
        // exception has to be cleared because the function goes on to return true, and the name is
        // emptied in case the conversion left part of a value in it.
        JS_ClearPendingException(cx);
        name.clear();
    }
    PhysicsSprite* sprite = PhysicsSprite::createWithSpriteFrameName(name.c_str());
    args.rval().set(pnResult(cx, sprite, jsb_type_name<PhysicsSprite>(), kSpriteRoot, false));
    return true;
}

// --- cc.PhysicsDebugNode ----------------------------------------------------------

bool JSB_CCPhysicsDebugNode_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The node starts with no space; a script supplies one later through _setSpace.
    return pnConstruct<PhysicsDebugNode>(cx, args, PhysicsDebugNode::create(nullptr), kDebugNodeRoot);
}

bool JSB_CCPhysicsDebugNode_setSpace_(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_CCPhysicsDebugNode_setSpace_";
    PhysicsDebugNode* node = pnThis<PhysicsDebugNode>(cx, args);
    if (!node) return false;
    // Checked before args[0] is read, because operator[] needs the argument to exist, unlike
    // get().
    if (args.length() != 1) return PN_FAIL(cx, fn, "Invalid number of arguments");
    void* space = nullptr;
    if (!pnHandle(cx, args, args[0], cpjs::CpKind::Space, &space))
        return PN_FAIL(cx, fn,
                       "Error processing arguments: the handle names no live cp.Space "
                       "(give space.getHandle())");
    node->setSpace(static_cast<cpSpace*>(space));
    args.rval().setUndefined();
    return true;
}

bool JSB_CCPhysicsDebugNode_space(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsDebugNode* node = pnThis<PhysicsDebugNode>(cx, args);
    if (!node) return false;
    if (args.length() != 0) return PN_FAIL(cx, "JSB_CCPhysicsDebugNode_space", "Invalid number of arguments");
    // Gives back the raw handle, the form _setSpace takes, and not a cp.Space object; getCPBody on
    // the sprite differs in returning the script object.
    args.rval().set(opaque_to_jsval(cx, node->getSpace()));
    return true;
}

bool JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static";
    if (args.length() != 1) return PN_FAIL(cx, fn, "Invalid number of arguments");
    void* space = nullptr;
    // The checks of pnHandle are repeated here because pnHandle would tie the space to `this`, and
    // in a static call `this` is not the new node. The reference can only be added below, once the
    // node has its script object.
    if (!jsval_to_opaque(cx, args[0], &space) || (space && !cpjs::cpRegistryLive(space, cpjs::CpKind::Space)))
        return PN_FAIL(cx, fn, "Error processing arguments");
    PhysicsDebugNode* node = PhysicsDebugNode::create(static_cast<cpSpace*>(space));
    args.rval().set(pnResult(cx, node, jsb_type_name<PhysicsDebugNode>(), kDebugNodeRoot, true));
    // The result is null when no script object could be made, and then there is nothing to hold
    // the reference.
    if (node && args.rval().isObject()) {
        if (JSObject* owner = jsb_get_jsobject_for_proxy(space)) {
            JS::RootedValue target(cx, JS::ObjectValue(*owner));
            js_add_object_reference(args.rval(), target);
        }
    }
    return true;
}

// Permanent but not read-only: a script cannot delete these methods but can assign over them,
// unlike the generated functions on "cp", which are read-only as well.
constexpr unsigned kPnAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The numbers are only the length a script sees on each function; the native code does its own
// argument checks. The underscored entry takes a raw handle, not a cp.Body.
const JSFunctionSpec kSpriteMethods[] = {
    JS_FN("isDirty", JSPROXY_CCPhysicsSprite_isDirty, 0, kPnAttrs),
    JS_FN("getCPBody", JSPROXY_CCPhysicsSprite_getCPBody, 0, kPnAttrs),
    JS_FN("getIgnoreBodyRotation", JSPROXY_CCPhysicsSprite_getIgnoreBodyRotation, 0, kPnAttrs),
    JS_FN("_setCPBody", JSPROXY_CCPhysicsSprite_setCPBody, 1, kPnAttrs),
    JS_FN("setIgnoreBodyRotation", JSPROXY_CCPhysicsSprite_setIgnoreBodyRotation, 1, kPnAttrs),
    JS_FN("ctor", JSPROXY_CCPhysicsSprite_ctor, 0, kPnAttrs),
    JS_FS_END};
const JSFunctionSpec kSpriteStatics[] = {
    JS_FN("create", JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static, 2, kPnAttrs),
    JS_FN("createWithSpriteFrame", JSPROXY_CCPhysicsSprite_createWithSpriteFrame, 1, kPnAttrs),
    JS_FN("createWithSpriteFrameName", JSPROXY_CCPhysicsSprite_createWithSpriteFrameName, 1, kPnAttrs),
    JS_FS_END};
const JSFunctionSpec kDebugNodeMethods[] = {
    JS_FN("_setSpace", JSB_CCPhysicsDebugNode_setSpace_, 1, kPnAttrs),
    JS_FN("getSpace", JSB_CCPhysicsDebugNode_space, 0, kPnAttrs),
    JS_FS_END};
// Needs exactly one argument, where a zero handle makes a node without a space; the constructor
// needs none.
const JSFunctionSpec kDebugNodeStatics[] = {
    JS_FN("_create", JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static, 1, kPnAttrs), JS_FS_END};

// Both register functions go through here, so the two classes land on the same "cc" object
// whichever is registered first.
bool pnCc(JSContext* cx, JS::HandleObject global, JS::MutableHandleObject cc) {
    return get_or_create_js_obj(cx, global, "cc", cc);
}

}  // namespace

void JSPROXY_CCPhysicsSprite_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cc(cx);
    if (!pnCc(cx, global, &cc)) return;
    // The last field is script source that copies cc.Class.extend to the class, so that scripts
    // can derive from it. It reads cc.Class when it runs, which must therefore be defined by then.
    const ScriptNodeClassSpec spec = {"PhysicsSprite", jsb_type_name<PhysicsSprite>(), jsb_type_name<Sprite>(),
                                      jsb_guarded_constructor<JSPROXY_CCPhysicsSprite_constructor>, kSpriteMethods,
                                      kSpriteStatics,
                                      "(function () { cc.PhysicsSprite.extend = cc.Class.extend; })()"};
    jsb_register_script_node_class(cx, cc, spec);
}

void JSB_CCPhysicsDebugNode_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cc(cx);
    if (!pnCc(cx, global, &cc)) return;
    // With no script in the last field this class is given no extend here, and its method table
    // has no ctor entry either.
    const ScriptNodeClassSpec spec = {"PhysicsDebugNode", jsb_type_name<PhysicsDebugNode>(), jsb_type_name<DrawNode>(),
                                      jsb_guarded_constructor<JSB_CCPhysicsDebugNode_constructor>, kDebugNodeMethods,
                                      kDebugNodeStatics,
                                      nullptr};
    jsb_register_script_node_class(cx, cc, spec);
}

}  // namespace mosaic
