/*
 * Gives scripts a few classes whose constructors, return values or finalizers need code of their
 * own, and the ComponentJS natives. The register functions put a class on its namespace and then
 * adjust its prototype, which they find again through the type record that registration left
 * behind. PolygonInfo has to be registered before generatePolygon can hand anything back, because
 * the return conversion wraps the polygon with that record and answers null without it.
 * EventKeyboard takes its parent prototype from Event's record when it is registered, so Event
 * belongs before it. FinalizeHook ties a native's release to the collection of a script object.
 */
#include "engine/scripting/js-bindings/manual/ScriptClassBindings.h"

#include <new>
#include <string>
#include <utility>

#include "engine/foundation/Event.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Ref.h"
#include "engine/scene/AutoPolygon.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ComponentJS.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

// What generatePolygon hands back: a heap polygon that its new script object
// owns (the class finalizer deletes it), never a rooted one.
struct ScriptClassOwnedPolygon {
    // Null when the heap copy could not be allocated; the script then receives null.
    PolygonInfo* info = nullptr;
};

// The conversion takes the polygon over: each path either deletes it or leaves it with the new
// script object, so the code that made it must not touch it again.
template <>
struct JsbRet<ScriptClassOwnedPolygon> {
    static JS::Value to(JSContext* cx, const ScriptClassOwnedPolygon& result, const JsbMethodInfo*) {
        PolygonInfo* info = result.info;
        if (!info) return JS::NullValue();
        js_type_class* typeClass = js_get_type_class<PolygonInfo>();
        // Without a registered class there is nothing to wrap the polygon in, and nobody else
        // would free it.
        if (!typeClass || !typeClass->jsclass) {
            delete info;
            return JS::NullValue();
        }
        // Rooted before the allocation below, which may collect and move the prototype.
        JS::RootedObject proto(cx, typeClass->proto);
        JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, typeClass->jsclass, proto));
        // Slot 1 is still empty on this failure path, so an object that was created and then
        // abandoned carries no pointer to the polygon deleted here.
        if (!obj || !jsb_new_proxy_typed(info, false, &typeid(PolygonInfo), obj)) {
            delete info;
            return JS::NullValue();
        }
        // A private value is opaque to the collector: it neither traces nor frees the polygon, so
        // the finalizer has to.
        JS::SetReservedSlot(obj, 1, JS::PrivateValue(info));
        return JS::ObjectValue(*obj);
    }
};

namespace {

constexpr const char* kScriptClassFile = "engine/scripting/js-bindings/manual/ScriptClassBindings";

// --- FinalizeHook ---------------------------------------------------------

// Slot 1 holds the owner: kept alive by the hook map while the hook lives,
// so it is still there (marked) when the hook itself is finalized.
constexpr unsigned kScriptClassHookOwnerSlot = 1;

// Runs when a hook is collected. It takes the hook out of the map first, then reads the owner from
// the slot and follows its proxy to the native whose reference is given up.
void scriptClassHookFinalize(JS::GCContext*, JSObject* hook) {
    jsb_get_and_remove_hook_owner(hook);
    const JS::Value& ownerValue = JS::GetReservedSlot(hook, kScriptClassHookOwnerSlot);
    // A hook constructed without an object argument has no owner, so there is nothing to release.
    if (!ownerValue.isObject()) return;
    js_proxy* proxy = jsb_get_js_proxy(&ownerValue.toObject());
    // The isRef test is what permits the cast below: a native that is no Ref, such as a
    // PolygonInfo, has no reference count to lower.
    if (!proxy || !proxy->native || !proxy->isRef) return;
    // Nothing here touches the proxy tables or roots (this runs inside the
    // collection): the native is let go of, and when it dies at the end of
    // the frame its destructor unroots and removes its proxy.
    Ref* native = static_cast<Ref*>(proxy->native);
    // With a count of 1 a plain release would run the destructor in the middle of the collection,
    // so the last reference goes to the autorelease pool instead. With a count of 2 the release
    // only brings it to 1 and destroys nothing.
    if (native->getReferenceCount() == 1)
        native->autorelease();
    else
        native->release();
}

// The entries are positional: the seventh is the finalizer.
const JSClassOps scriptClassHookOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, scriptClassHookFinalize, nullptr, nullptr, nullptr};

// Two slots are reserved because the owner sits at index 1. Foreground finalization keeps the
// finalizer on the script's own thread, which it needs because it changes reference counts and
// uses the autorelease pool.
const JSClass scriptClassHookClass = {"FinalizeHook",
                                      JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
                                      &scriptClassHookOps,
                                      nullptr,
                                      nullptr,
                                      nullptr};

// Backs `new FinalizeHook(owner)`. The owner is optional: any argument that is not an object
// yields a hook that does nothing when it is collected.
bool scriptClassHookConstruct(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject hook(cx, JS_NewObjectForConstructor(cx, &scriptClassHookClass, args));
    if (!hook) return false;
    if (argc > 0 && args[0].isObject()) {
        // Both records are needed: the slot lets the finalizer find the owner, and the
        // registration keeps that owner alive until then.
        JS::SetReservedSlot(hook, kScriptClassHookOwnerSlot, args[0]);
        jsb_register_finalize_hook(hook, &args[0].toObject());
    }
    args.rval().setObject(*hook);
    return true;
}

// --- PolygonInfo accessors ---------------------------------------------------

PolygonInfo* scriptClassPolygonThis(const JS::CallArgs& args) {
    // Scripts can call an accessor with any receiver, so a primitive, or an object with no
    // PolygonInfo behind it, comes back as null and each caller turns that into an error.
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<PolygonInfo>(jsb_get_js_proxy(&args.thisv().toObject()));
}

bool scriptClassGetRect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PolygonInfo* info = scriptClassPolygonThis(args);
    if (!info) {
        JS_ReportErrorUTF8(cx, "js_get_PolygonInfo_rect : Invalid native object.");
        return false;
    }
    JS::RootedValue v(cx, ccrect_to_jsval(cx, info->getRect()));
    // The conversion signals failure by an empty value. If it left no exception, the accessor
    // guard turns this false into a catchable error.
    if (v.isNullOrUndefined()) return false;
    args.rval().set(v);
    return true;
}

bool scriptClassSetRect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PolygonInfo* info = scriptClassPolygonThis(args);
    if (!info) {
        JS_ReportErrorUTF8(cx, "js_set_PolygonInfo_rect : Invalid native object.");
        return false;
    }
    // A value that is no rectangle leaves the rectangle as it was.
    Rect rect;
    // A missing argument reads as undefined through get(0). The conversion's exception is dropped
    // because a native that returns true must not leave one pending.
    if (jsb_arg_rect(cx, args.get(0), &rect))
        info->setRect(rect);
    else if (JS_IsExceptionPending(cx))
        JS_ClearPendingException(cx);
    args.rval().setUndefined();
    return true;
}

bool scriptClassGetFilename(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PolygonInfo* info = scriptClassPolygonThis(args);
    if (!info) {
        JS_ReportErrorUTF8(cx, "js_get_PolygonInfo_filename : Invalid native object.");
        return false;
    }
    args.rval().set(std_string_to_jsval(cx, info->getFilename()));
    return true;
}

bool scriptClassSetFilename(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PolygonInfo* info = scriptClassPolygonThis(args);
    if (!info) {
        JS_ReportErrorUTF8(cx, "js_set_PolygonInfo_filename : Invalid native object.");
        return false;
    }
    std::string name;
    // Treated like the rectangle: a value that cannot become a string keeps the old name, and the
    // assignment raises nothing.
    if (jsval_to_std_string(cx, args.get(0), &name))
        info->setFilename(name);
    else if (JS_IsExceptionPending(cx))
        JS_ClearPendingException(cx);
    args.rval().setUndefined();
    return true;
}

bool scriptClassNativeObj(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The receiver is not looked at, so the prototype itself answers true as well.
    args.rval().setBoolean(true);
    return true;
}

// Permanent means scripts can neither delete nor redefine the properties defined with these
// attributes.
constexpr unsigned kScriptClassAccessorAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// __nativeObj as a getter of its own (true, no setter).
void scriptClassDefineNativeObj(JSContext* cx, JS::HandleObject proto) {
    // An own property already holding this name is removed first, so the getter does not have to
    // be merged with it.
    JS_DeleteProperty(cx, proto, "__nativeObj");
    JS_DefineProperty(cx, proto, "__nativeObj", scriptClassNativeObj, nullptr, kScriptClassAccessorAttrs);
}

// Null stands for a class that has no record or no prototype; the callers test for it or pass it
// on as having no parent.
JSObject* scriptClassProtoOf(const js_type_class* typeClass) {
    return typeClass ? typeClass->proto.get() : nullptr;
}

}  // namespace

void js_register_mosaic_FinalizeHook(JSContext* cx, JS::HandleObject ns) {
    // An engine native carries no closure, so the real constructor is baked into the guard as a
    // template argument. Through it a silent failure or a failed allocation reaches the script as
    // an error it can catch.
    JS_InitClass(cx, ns, nullptr, &scriptClassHookClass, jsb_guarded_constructor<scriptClassHookConstruct>, 0,
                 nullptr, nullptr, nullptr, nullptr);
}

void js_register_mosaic_PolygonInfo(JSContext* cx, JS::HandleObject ns) {
    (void)ns;
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    BindingContext ctx(cx, global);
    // The class is placed by the namespace's name, starting from the global, which is why the
    // namespace argument goes unused.
    ctx.cls<PolygonInfo>("jsb", "PolygonInfo")
        .constructor()
        .method("getArea", &PolygonInfo::getArea)
        .method("getTrianglesCount", &PolygonInfo::getTrianglesCount)
        .method("getVertCount", &PolygonInfo::getVertCount)
        .finish();
    // Only valid after finish(), which leaves the type record this lookup reads.
    JS::RootedObject proto(cx, scriptClassProtoOf(js_get_type_class<PolygonInfo>()));
    if (!proto) return;
    // The second name is the same function, not a copy.
    JS::RootedValue count(cx);
    if (JS_GetProperty(cx, proto, "getTrianglesCount", &count))
        JS_DefineProperty(cx, proto, "getTriaglesCount", count, kScriptClassAccessorAttrs);
    scriptClassDefineNativeObj(cx, proto);
    static const JSPropertySpec accessors[] = {
        JS_PSGS("rect", scriptClassGetRect, scriptClassSetRect, kScriptClassAccessorAttrs),
        JS_PSGS("filename", scriptClassGetFilename, scriptClassSetFilename, kScriptClassAccessorAttrs), JS_PS_END};
    // No owner name is passed, so errors from these accessors name the class of the prototype.
    jsb_define_native_accessors(cx, proto, accessors);
}

void js_register_mosaic_AutoPolygon(JSContext* cx, JS::HandleObject ns) {
    (void)ns;
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    BindingContext ctx(cx, global);
    // The defaults fill the last three parameters: generatePolygon("a.png") runs with an empty
    // rectangle, an epsilon of 2.0 and a threshold of 0.05.
    ctx.cls<AutoPolygon>("jsb", "AutoPolygon")
        .constructor([](const std::string& file) { return new (std::nothrow) AutoPolygon(file); })
        .staticMethod("generatePolygon",
                      defaults(
                          [](const std::string& file, const Rect& rect, float epsilon, float threshold) {
                              PolygonInfo made = AutoPolygon::generatePolygon(file, rect, epsilon, threshold);
                              // The polygon is moved to the heap because it must outlive this
                              // call, for as long as its script object does.
                              return ScriptClassOwnedPolygon{new (std::nothrow) PolygonInfo(std::move(made))};
                          },
                          Rect(), 2.0f, 0.05f))
        .finish();
    JS::RootedObject proto(cx, scriptClassProtoOf(js_get_type_class<AutoPolygon>()));
    if (proto) scriptClassDefineNativeObj(cx, proto);
}

// Builds the event in three steps: the script's parseKeyCode turns the arguments into a key code,
// the native event is made from it, and a script object is bound to that event.
bool js_mosaic_EventKeyboard_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_EventKeyboard_constructor";
    ScriptingCore* core = ScriptingCore::getInstance();
    JS::RootedValue global(cx, JS::ObjectValue(*JS::CurrentGlobalOrNull(cx)));
    JS::RootedValue code(cx);
    // The script function receives all of the constructor's arguments, not just the first, and its
    // answer lands in `code`, rooted because running script may collect.
    core->executeFunctionWithOwner(global, "parseKeyCode", JS::HandleValueArray(args), &code);
    // Plain truthiness: 1 or "up" counts as pressed, while 0, "" or a missing second argument does
    // not.
    const bool pressed = argc > 1 && JS::ToBoolean(args[1]);
    int32_t keyCode = 0;
    if (!jsval_to_int32(cx, code, &keyCode))
        return jsb_binding_report_suffix(cx, kScriptClassFile, __LINE__, function, " : Error processing arguments");
    auto* event = new (std::nothrow) EventKeyboard(static_cast<EventKeyboard::KeyCode>(keyCode), pressed);
    if (!event) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JSObject* obj = jsb_ref_create_jsobject(cx, event, js_get_type_from_native<EventKeyboard>(event),
                                            "mosaic::EventKeyboard");
    if (!obj) {
        // Only this failure path drops the creating reference; once the object is bound, the event
        // is left to it.
        event->release();
        JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().setObject(*obj);
    return true;
}

void js_register_mosaic_EventKeyboard(JSContext* cx, JS::HandleObject ns) {
    JSClass* clasp = jsb_new_binding_class("EventKeyboard", nullptr);
    if (!clasp) return;
    // Gives keyboard events the methods of Event; null when Event has no record yet.
    JS::RootedObject parent(cx, scriptClassProtoOf(js_get_type_class<Event>()));
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parent, clasp,
                                            jsb_guarded_constructor<js_mosaic_EventKeyboard_constructor>, 0, nullptr,
                                            nullptr, nullptr, nullptr));
    if (!proto) {
        // A failed registration is not passed on: the exception is cleared so that later
        // registrations start without one pending. The class structure is kept rather than freed,
        // since engine objects refer to their class by raw pointer.
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        jsb_keep_class_until_cleanup(clasp);
        return;
    }
    scriptClassDefineNativeObj(cx, proto);
    if (!jsb_register_class<EventKeyboard>(cx, clasp, proto, parent)) jsb_keep_class_until_cleanup(clasp);
}

bool js_mosaic_ComponentJS_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_ComponentJS_create";
    // Exactly one argument is accepted, unlike ctor, which lets a missing one reach the string
    // conversion as undefined.
    if (argc != 1) return jsb_binding_count_error_short(cx, function);
    std::string file;
    if (!jsval_to_std_string(cx, args[0], &file))
        return jsb_binding_report_suffix(cx, kScriptClassFile, __LINE__, function, " : Error processing arguments");
    ComponentJS* component = ComponentJS::create(file);
    // When no component could be made the answer is null, not an error.
    args.rval().setObjectOrNull(component ? component->getScriptObject() : nullptr);
    return true;
}

bool js_mosaic_ComponentJS_getScriptObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_ComponentJS_getScriptObject";
    ComponentJS* component = nullptr;
    if (args.thisv().isObject())
        component = jsb_proxy_native_as<ComponentJS>(jsb_get_js_proxy(&args.thisv().toObject()));
    // The receiver is checked before the argument count, so a call that is wrong in both ways
    // reports the receiver.
    if (!component)
        return jsb_binding_report_suffix(cx, kScriptClassFile, __LINE__, function, " : Invalid Native Object");
    if (argc != 0) return jsb_binding_count_error(cx, function, argc, 0);
    args.rval().setObjectOrNull(component->getScriptObject());
    return true;
}

bool js_mosaic_ComponentJS_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_ComponentJS_ctor";
    std::string file;
    if (!jsval_to_std_string(cx, args.get(0), &file))
        return jsb_binding_report_suffix(cx, kScriptClassFile, __LINE__, function, " : Error processing arguments");
    // The component lives on its own (autoreleased); the receiver stays
    // unbound.
    if (auto* component = new (std::nothrow) ComponentJS(file)) component->autorelease();
    args.rval().setUndefined();
    // Without an object as receiver there is no script-side ctor hook to run, and the call simply
    // succeeds.
    if (!args.thisv().isObject()) return true;
    JS::RootedObject self(cx, &args.thisv().toObject());
    // The hook gets the same arguments, and its success or failure becomes that of the whole call.
    return jsb_call_ctor_hook(cx, self, args);
}

}  // namespace mosaic
