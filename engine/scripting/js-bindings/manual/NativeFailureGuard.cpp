#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"

namespace mosaic {

namespace {

// The guarded function's slots: the native, and its script-facing name.
constexpr size_t kGuardNativeSlot = 0;
constexpr size_t kGuardNameSlot = 1;

// A guarded function's script-facing name, whether it is a making, and
// whether that making binds the object it is called on (a script class's
// ctor calling the bound class's) rather than answering one.
struct GuardName {
    std::string name;
    bool making;
    bool bindsThis;
    bool operator==(const GuardName& other) const { return name == other.name; }
};
struct GuardNameHash {
    size_t operator()(const GuardName& each) const { return std::hash<std::string>()(each.name); }
};

// Names live for the process: functions of every host (after a restart
// too) point at them, and there are a few hundred.
const GuardName* guardInternName(const char* owner, const char* name) {
    static auto* names = new std::unordered_set<GuardName, GuardNameHash>();
    std::string full = owner && *owner ? std::string(owner) + "." + name : std::string(name);
    const bool ctor = std::strcmp(name, "ctor") == 0;
    return &*names->insert({std::move(full), jsb_names_a_making(name), ctor}).first;
}

bool guardRefused(JSContext* cx, const std::string& name) {
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    JsbUnloggedReports unlogged;
    JS_ReportErrorUTF8(cx, "%s: %s", name.c_str(), ContentAccount::process().refusedText());
    return false;
}

bool guardTrampoline(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Both slots are read before the call: the result overwrites the callee.
    JSObject* callee = &vp[0].toObject();
    auto native = reinterpret_cast<JSNative>(js::GetFunctionNativeReserved(callee, kGuardNativeSlot).toPrivate());
    const auto* guard = static_cast<const GuardName*>(
        js::GetFunctionNativeReserved(callee, kGuardNameSlot).toPrivate());
    const std::string* name = &guard->name;
    const size_t refusals = ContentAccount::process().refusals();
    const size_t ranOut = MemoryRanOut::count();
    ScriptMaking making;
    bool ran = false;
    try {
        JsbScriptMaking charges(guard->making);
        if (guard->making && !ContentAccount::process().watchMaking([&] { return *name; }))
            return guardRefused(cx, *name);
        ran = native(cx, argc, vp);
        if (ran && !charges.keeps(guard->bindsThis ? JS::CallArgsFromVp(argc, vp).thisv()
                                                   : vp[0])) {
            vp[0].setNull();
            return guardRefused(cx, *name);
        }
    } catch (const std::bad_alloc&) {
        // No exception may cross the script engine's frames: what the
        // native was making is refused, catchably (in the account's words
        // where the account refused it: its line is said).
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        if (ContentAccount::process().refusals() != refusals) return guardRefused(cx, *name);
        JS_ReportErrorUTF8(cx, "%s: out of memory", name->c_str());
        return false;
    }
    // A refused part fails the call as the toolkit's calls fail: a native
    // that failed for it (whatever it said of its arguments), or a making
    // that went on without the part.
    // Memory that ran out for a part (a new (std::nothrow) or an engine
    // block that gave null) fails it the same way, in its own words.
    const bool refused = ContentAccount::process().refusals() != refusals;
    if (refused) {
        if (ran && !jsb_call_gave_refused_part(guard->making, vp[0])) return true;
        return guardRefused(cx, *name);
    }
    if (MemoryRanOut::count() != ranOut) {
        if (ran && !jsb_call_ran_out_for(guard->making, vp[0])) return true;
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        JS_ReportErrorUTF8(cx, "%s: out of memory", name->c_str());
        return false;
    }
    return ran || jsb_raise_if_silent(cx, name->c_str());
}

JSObject* guardNewFunction(JSContext* cx, const char* name, JSNative native, unsigned nargs, const char* owner) {
    JSFunction* fn = js::NewFunctionWithReserved(cx, guardTrampoline, nargs, 0, name);
    if (!fn) return nullptr;
    JSObject* obj = JS_GetFunctionObject(fn);
    js::SetFunctionNativeReserved(obj, kGuardNativeSlot, JS::PrivateValue(reinterpret_cast<void*>(native)));
    js::SetFunctionNativeReserved(
        obj, kGuardNameSlot,
        JS::PrivateValue(const_cast<GuardName*>(guardInternName(owner, name))));
    return obj;
}

// The owner of functions defined on obj when the caller names none.
std::string guardOwnerOf(JSContext* cx, JS::HandleObject obj, const char* owner) {
    if (owner) return owner;
    if (const char* name = jsb_script_class_name(JS::GetClass(obj))) return name;
    if (JS_ObjectIsFunction(obj)) return jsb_constructor_script_name(cx, obj);
    return "";
}

}  // namespace

bool JsbScriptMaking::lostAPart() const {
    return _making && RefusableMaking::partsRefused() != _partsRefused;
}

size_t JsbScriptMaking::chargedSince() const {
    const size_t now = ContentAccount::process().bytes();
    return now > _before ? now - _before : 0;
}

bool JsbScriptMaking::keeps(const JS::Value& made) const {
    if (lostAPart()) return false;
    if (!_making || !made.isObject()) return true;
    js_proxy* proxy = jsb_get_js_proxy(&made.toObject());
    if (!proxy || !proxy->native) return true;
    if (auto* node = proxy->isRef ? dynamic_cast<Node*>(static_cast<Ref*>(proxy->native)) : nullptr)
        return chargedSince() >= ContentCosts::kScriptNodeBytes || node->chargeAsScriptNode();
    // Charged once, with the record: a making that hands back an object it
    // made before (a cache's) makes nothing new. A rooted native that is no
    // Ref was charged as its record was made (jsbProxyCreate), where a
    // refusal could still free it.
    if (proxy->scriptCharge.bytes() != 0 || (!proxy->isRef && proxy->rooted) ||
        chargedSince() >= ContentCosts::kScriptObjectBytes)
        return true;
    return proxy->scriptCharge.charge(ContentCosts::kScriptObjectBytes, gameObjectsFile(),
                                      "a script object");
}

JSNative jsb_guarded_native(JSObject* function) {
    if (!function || !JS_IsNativeFunction(function, guardTrampoline)) return nullptr;
    return reinterpret_cast<JSNative>(
        js::GetFunctionNativeReserved(function, kGuardNativeSlot).toPrivate());
}

bool jsb_call_gave_refused_part(bool making, const JS::Value& result) {
    if (result.isBoolean() && !result.toBoolean()) return false;
    return result.isNullOrUndefined() || making;
}

bool jsb_call_ran_out_for(bool making, const JS::Value& result) {
    return making || result.isNullOrUndefined();
}

bool jsb_raise_if_silent(JSContext* cx, const char* name) {
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s: failed (check the arguments)", name);
    return false;
}

std::string jsb_constructor_script_name(JSContext* cx, JS::HandleObject ctor) {
    JS::RootedValue proto(cx);
    if (JS_GetProperty(cx, ctor, "prototype", &proto) && proto.isObject()) {
        if (const char* name = jsb_script_class_name(JS::GetClass(&proto.toObject()))) return name;
    }
    JS_ClearPendingException(cx);
    if (JSFunction* fn = JS_GetObjectFunction(ctor)) {
        JS::RootedString id(cx, JS_GetFunctionId(fn));
        if (id) {
            if (JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, id)) return chars.get();
        }
    }
    return "a constructor";
}

JSFunction* jsb_define_native(JSContext* cx, JS::HandleObject obj, const char* name, JSNative native,
                              unsigned nargs, unsigned attrs, const char* owner) {
    const std::string ownerName = guardOwnerOf(cx, obj, owner);
    JS::RootedObject fn(cx, guardNewFunction(cx, name, native, nargs, ownerName.c_str()));
    if (!fn || !JS_DefineProperty(cx, obj, name, fn, attrs)) return nullptr;
    return JS_GetObjectFunction(fn);
}

bool jsb_define_natives(JSContext* cx, JS::HandleObject obj, const JSFunctionSpec* fs, const char* owner) {
    const std::string ownerName = guardOwnerOf(cx, obj, owner);
    for (; fs && fs->name; ++fs) {
        if (!jsb_define_native(cx, obj, fs->name.string(), fs->call.op, fs->nargs, fs->flags, ownerName.c_str()))
            return false;
    }
    return true;
}

bool jsb_define_native_accessors(JSContext* cx, JS::HandleObject obj, const JSPropertySpec* ps, const char* owner) {
    const std::string ownerName = guardOwnerOf(cx, obj, owner);
    for (; ps && ps->name; ++ps) {
        if (!ps->isAccessor()) {
            const JSPropertySpec one[] = {*ps, JS_PS_END};
            if (!JS_DefineProperties(cx, obj, one)) return false;
            continue;
        }
        const char* name = ps->name.string();
        JSNative get = ps->u.accessors.getter.native.op;
        JSNative set = ps->u.accessors.setter.native.op;
        JS::RootedObject getter(cx, get ? guardNewFunction(cx, name, get, 0, ownerName.c_str()) : nullptr);
        JS::RootedObject setter(cx, set ? guardNewFunction(cx, name, set, 1, ownerName.c_str()) : nullptr);
        if ((get && !getter) || (set && !setter)) return false;
        if (!JS_DefineProperty(cx, obj, name, getter, setter, ps->attributes())) return false;
    }
    return true;
}

JSObject* jsb_init_guarded_class(JSContext* cx, JS::HandleObject obj, JS::HandleObject parentProto,
                                 const JSClass* clasp, JSNative constructor, unsigned nargs,
                                 const JSPropertySpec* ps, const JSFunctionSpec* fs, const JSFunctionSpec* staticFs,
                                 const std::string& scriptName) {
    JS::RootedObject proto(cx, JS_InitClass(cx, obj, parentProto, clasp, constructor, nargs, nullptr, nullptr,
                                            nullptr, nullptr));
    if (!proto) return nullptr;
    jsb_name_script_class(clasp, scriptName);
    JS::RootedObject ctor(cx, JS_GetConstructor(cx, proto));
    if (!ctor || !jsb_define_native_accessors(cx, proto, ps, scriptName.c_str()) ||
        !jsb_define_natives(cx, proto, fs, scriptName.c_str()) ||
        !jsb_define_natives(cx, ctor, staticFs, scriptName.c_str()))
        return nullptr;
    return proto;
}

}  // namespace mosaic
