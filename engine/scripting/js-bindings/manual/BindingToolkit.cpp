#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {

const BindingModule kJsbCoreModule = {"js_mosaic_", "engine/scripting/js-bindings/auto/jsb_mosaic_auto", "mosaic::"};

namespace {

struct BindingToolkitRun {
    std::vector<std::unique_ptr<JsbMethodInfo>> records;
    std::unordered_map<std::string, std::string> rootNames;
    // Script names of the registered classes, for the refusing constructor.
    std::unordered_map<const JSClass*, std::string> scriptNames;
    unsigned generation = 1;
    JsbFactoryOut factoryOut;
};

BindingToolkitRun& bindingToolkitRun() {
    static BindingToolkitRun* run = new BindingToolkitRun();
    return *run;
}

bool bindingToolkitNamespace(JSContext* cx, JS::HandleObject global, const std::string& path,
                             JS::MutableHandleObject out) {
    JS::RootedObject current(cx, global);
    size_t start = 0;
    while (start < path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos) dot = path.size();
        if (dot > start) {
            JS::RootedObject next(cx);
            if (!get_or_create_js_obj(cx, current, path.substr(start, dot - start), &next) || !next) return false;
            current = next;
        }
        start = dot + 1;
    }
    out.set(current);
    return true;
}

// What `ns.X.extend = cc.Class.extend;` does as a script, without compiling
// one per class: the same value, put with an ordinary assignment (a setter
// or a read-only property on the way behaves as it would for the script).
// Without cc.Class the class stays without extend and the failure is left
// pending for the caller to report.
void bindingToolkitCopyExtend(JSContext* cx, JS::HandleObject global, JS::HandleObject ns, const JsbClassSpec& spec) {
    JS::RootedValue target(cx);
    if (!JS_GetProperty(cx, ns, spec.scriptName.c_str(), &target)) return;
    if (!target.isObject()) {
        JS_ReportErrorUTF8(cx, "%s.%s is not an object: it gets no extend", spec.ns.c_str(), spec.scriptName.c_str());
        return;
    }
    JS::RootedValue cc(cx);
    if (!JS_GetProperty(cx, global, "cc", &cc)) return;
    JS::RootedValue classValue(cx);
    if (cc.isObject()) {
        JS::RootedObject ccObject(cx, &cc.toObject());
        if (!JS_GetProperty(cx, ccObject, "Class", &classValue)) return;
    }
    if (!classValue.isObject()) {
        JS_ReportErrorUTF8(cx, "cc.Class is not defined: %s.%s gets no extend", spec.ns.c_str(),
                           spec.scriptName.c_str());
        return;
    }
    JS::RootedObject classObject(cx, &classValue.toObject());
    JS::RootedValue extend(cx);
    if (!JS_GetProperty(cx, classObject, "extend", &extend)) return;
    JS::RootedObject targetObject(cx, &target.toObject());
    JS_SetProperty(cx, targetObject, "extend", extend);
}

}  // namespace

bool jsb_binding_report(JSContext* cx, const char* sourceFile, int line, const char* function, const char* text) {
    mosaic::log("jsb: ERROR: File %s: Line: %d, Function: %s", sourceFile, line, function);
    mosaic::log("%s", text);
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", text);
    return false;
}

bool jsb_binding_report_suffix(JSContext* cx, const char* sourceFile, int line, const char* function,
                               const char* suffix) {
    std::string text = std::string(function) + suffix;
    return jsb_binding_report(cx, sourceFile, line, function, text.c_str());
}

bool jsb_binding_report_refusal(JSContext* cx, const char* sourceFile, int line, const char* function,
                                const char* reason) {
    std::string text = std::string(function) + " : " + reason;
    return jsb_binding_report(cx, sourceFile, line, function, text.c_str());
}

bool jsb_binding_count_error(JSContext* cx, const char* function, unsigned got, unsigned expected) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %d, was expecting %d", function, int(got), int(expected));
    return false;
}

bool jsb_binding_count_error_short(JSContext* cx, const char* function) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments", function);
    return false;
}

int jsb_binding_first_undefined(const JS::CallArgs& args) {
    for (unsigned i = 0; i < args.length(); ++i)
        if (args[i].isUndefined()) return int(i);
    return -1;
}

namespace {
// ": argument 2 of cc.Node.setPosition is undefined".
std::string bindingToolkitUndefinedText(const JsbMethodInfo& method, int at) {
    std::string text = ": argument " + std::to_string(at + 1) + " of ";
    if (method.scriptOwner) text.append(method.scriptOwner).append(".");
    text.append(method.scriptMethod.empty() ? method.function : method.scriptMethod);
    return text + " is undefined";
}
}  // namespace

bool jsb_binding_report_arguments(JSContext* cx, int line, const JsbMethodInfo& method, const JS::CallArgs& args,
                                  int failedAt) {
    std::string text = method.function + " : Error processing arguments";
    if (failedAt >= 0 && unsigned(failedAt) < args.length() && args[unsigned(failedAt)].isUndefined())
        text += bindingToolkitUndefinedText(method, failedAt);
    return jsb_binding_report(cx, method.sourceFile, line, method.function.c_str(), text.c_str());
}

bool jsb_binding_count_error_forms(JSContext* cx, const JsbMethodInfo& method, const JS::CallArgs& args,
                                   uint32_t acceptedCounts) {
    const int at = jsb_binding_first_undefined(args);
    const bool countFits = args.length() < 32 && (acceptedCounts & (uint32_t(1) << args.length()));
    if (!countFits || at < 0) return jsb_binding_count_error_short(cx, method.function.c_str());
    std::string text = method.function + " : wrong number of arguments" + bindingToolkitUndefinedText(method, at);
    JS_ReportErrorUTF8(cx, "%s", text.c_str());
    return false;
}

namespace {

const JSErrorFormatString kBindingToolkitRefusedNew = {"RefusedNew", "{0} cannot be constructed with new", 1,
                                                       JSEXN_TYPEERR};

const JSErrorFormatString* bindingToolkitErrorFormat(void*, unsigned) { return &kBindingToolkitRefusedNew; }

// The script name of the class whose constructor was called: through its
// prototype's registry record, else the constructor's own name.
std::string bindingToolkitRefusedName(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedObject ctor(cx, &args.callee());
    JS::RootedValue protoValue(cx);
    if (JS_GetProperty(cx, ctor, "prototype", &protoValue) && protoValue.isObject()) {
        const auto& names = bindingToolkitRun().scriptNames;
        for (const auto& entry : jsb_type_map()) {
            js_type_class* c = entry.second;
            if (!c || c->proto.get() != &protoValue.toObject()) continue;
            auto it = names.find(c->jsclass);
            if (it != names.end()) return it->second;
        }
    }
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    if (JSFunction* fn = JS_GetObjectFunction(ctor)) {
        JS::RootedString id(cx, JS_GetFunctionId(fn));
        if (id) {
            JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, id);
            if (chars) return chars.get();
        }
    }
    return "this class";
}

}  // namespace

bool jsb_refuse_construction(JSContext* cx, const char* scriptName) {
    JS_ReportErrorNumberUTF8(cx, bindingToolkitErrorFormat, nullptr, 0, scriptName ? scriptName : "this class");
    return false;
}

bool js_mosaic_no_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return jsb_refuse_construction(cx, bindingToolkitRefusedName(cx, args).c_str());
}

void jsb_name_script_class(const JSClass* clasp, const std::string& scriptName) {
    if (clasp) bindingToolkitRun().scriptNames[clasp] = scriptName;
}

const char* jsb_script_class_name(const JSClass* clasp) {
    const auto& names = bindingToolkitRun().scriptNames;
    auto it = names.find(clasp);
    return it == names.end() ? nullptr : it->second.c_str();
}

bool jsb_call_ctor_hook(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args) {
    bool has = false;
    if (!JS_HasProperty(cx, obj, "_ctor", &has)) return false;
    if (!has) return true;
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, obj, "_ctor", &fn)) return false;
    if (fn.isUndefined()) return true;
    JS::RootedValue rval(cx);
    // The constructor's result is already set; a failure of "_ctor" fails
    // the construction with its exception still pending.
    JS::RootedValue result(cx, args.rval());
    bool ok = JS_CallFunctionValue(cx, obj, fn, JS::HandleValueArray(args), &rval);
    args.rval().set(result);
    return ok;
}

bool jsb_finish_construction(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args,
                             const JsbClassRecord* rec, void* native) {
    bool has = false;
    if (!JS_HasProperty(cx, obj, "_ctor", &has)) return false;
    if (!has) {
        if (rec && rec->initialise) rec->initialise(native);
        return true;
    }
    const bool ok = jsb_call_ctor_hook(cx, obj, args);
    // A hook that refused its arguments may have thrown before any init ran;
    // a native that needs its plain init still gets it, so an object left
    // bound to it (a "ctor" call on one the script holds) is never unusable.
    if (!ok && rec && rec->initialise) rec->initialise(native);
    return ok;
}

bool jsbBindingReportNoNative(JsbCallContext& c) {
    return jsb_binding_report(c.cx, c.method.sourceFile, __LINE__, c.method.function.c_str(),
                              "Invalid Native Object");
}

const char* jsb_binding_root_name(const char* typeName) {
    auto& names = bindingToolkitRun().rootNames;
    auto it = names.find(typeName);
    return it == names.end() ? typeName : it->second.c_str();
}

JSObject* jsbBindingCreateResult(JSContext* cx, Ref* native, js_type_class* typeClass, const JsbMethodInfo* info) {
    // A creation function that hands back an object scripts already hold
    // (a cached instance): a second record would unbind the first object.
    if (js_proxy* existing = jsb_get_native_proxy(native)) return existing->scriptObject;
    const char* root = info && info->declaredType ? jsb_binding_root_name(info->declaredType) : nullptr;
    return jsb_ref_autoreleased_create_jsobject(cx, native, typeClass, root);
}

bool jsbBindingInvokeCallback(JSContext* cx, JSFunctionWrapper& fn, JS::HandleValueArray args,
                              JS::MutableHandleValue rval) {
    if (!fn.isLiveIn(cx)) return false;
    ScriptingCore* core = ScriptingCore::getInstance();
    JS::RootedObject global(cx, core->getGlobalObject());
    JSAutoRealm realm(cx, global);
    // A failure was reported by the call itself; the engine's work goes on.
    return fn.invoke(unsigned(args.length()), const_cast<JS::Value*>(args.begin()), rval);
}

void jsbBindingReportCallbackArguments(JSContext* cx) {
    if (JS_IsExceptionPending(cx))
        ScriptingCore::getInstance()->reportPendingException(cx);
    else
        log("a script callback was not called: its arguments could not be converted");
}

namespace {
inline JsbNativeRecord* bindingToolkitRecordOf(const JS::CallArgs& args) {
    const JS::Value& slot = js::GetFunctionNativeReserved(&args.callee(), 0);
    return slot.isUndefined() ? nullptr : static_cast<JsbNativeRecord*>(slot.toPrivate());
}
}  // namespace

JsbNativeRecord* jsbBindingRecordOf(const JS::CallArgs& args) { return bindingToolkitRecordOf(args); }

namespace {
// A record that failed without raising: "<ns>.<Class>.<function>: ...". The
// callee's slot holds the result by now unless the call left it alone.
bool bindingToolkitRaiseSilent(JSContext* cx, const JsbNativeRecord* record, const JS::Value& calleeSlot) {
    if (JS_IsExceptionPending(cx)) return false;
    std::string name = record->function;
    if (calleeSlot.isObject() && JS_IsNativeFunction(&calleeSlot.toObject(), jsbBindingTrampoline)) {
        JSObject* fn = &calleeSlot.toObject();
        const JS::Value& slot = js::GetFunctionNativeReserved(fn, 0);
        if (slot.isDouble() && slot.toPrivate() == record) {
            JS::RootedString id(cx, JS_GetFunctionId(JS_GetObjectFunction(fn)));
            JS::UniqueChars chars = id ? JS_EncodeStringToUTF8(cx, id) : nullptr;
            if (chars && record->scriptOwner) name = std::string(record->scriptOwner) + "." + chars.get();
        }
    }
    return jsb_raise_if_silent(cx, name.c_str());
}
}  // namespace

bool jsbBindingTrampoline(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JsbNativeRecord* record = bindingToolkitRecordOf(args);
    if (!record) {
        JS_ReportErrorASCII(cx, "Invalid Native Object");
        return false;
    }
    if (record->call(cx, args)) return true;
    return bindingToolkitRaiseSilent(cx, record, vp[0]);
}

bool jsb_arg_size(JSContext* cx, JS::HandleValue v, Size* out) {
    Size size;
    if (!jsval_to_ccsize(cx, v, &size) || std::isnan(size.width) || std::isnan(size.height)) return false;
    *out = size;
    return true;
}

bool jsb_arg_rect(JSContext* cx, JS::HandleValue v, Rect* out) {
    Rect rect;
    if (!jsval_to_ccrect(cx, v, &rect) || std::isnan(rect.origin.x) || std::isnan(rect.origin.y) ||
        std::isnan(rect.size.width) || std::isnan(rect.size.height))
        return false;
    *out = rect;
    return true;
}

namespace {
// The declared hand-written natives, in declaration order (static
// initialisation): a few dozen, looked up only by tools and tests.
std::vector<std::pair<JSNative, JsbNativeRecord*>>& bindingToolkitHandNatives() {
    static std::vector<std::pair<JSNative, JsbNativeRecord*>> list;
    return list;
}
}  // namespace

JsbHandNative jsb_declare_hand_native(JSNative native, const JsbHandNames& names, JsbMadeRecord made) {
    made.record->function = names.function;
    made.record->scriptOwner = names.scriptOwner;
    made.record->scriptMethod = names.scriptMethod;
    made.record->sourceFile = names.sourceFile;
    bindingToolkitHandNatives().emplace_back(native, made.record);
    return {made.record};
}

bool JsbHandNative::call(JSContext* cx, unsigned argc, JS::Value* vp) const {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (record->call(cx, args)) return true;
    return bindingToolkitRaiseSilent(cx, record, vp[0]);
}

const JsbNativeRecord* jsb_binding_record_of(JSObject* function) {
    if (!function) return nullptr;
    if (JS_IsNativeFunction(function, jsbBindingTrampoline)) {
        const JS::Value& slot = js::GetFunctionNativeReserved(function, 0);
        return slot.isUndefined() ? nullptr : static_cast<const JsbNativeRecord*>(slot.toPrivate());
    }
    // The row tables define hand-written natives behind the failure guard.
    const JSNative guarded = jsb_guarded_native(function);
    for (const auto& entry : bindingToolkitHandNatives())
        if (entry.first == guarded || JS_IsNativeFunction(function, entry.first)) return entry.second;
    return nullptr;
}

bool jsb_binding_accepted_counts(JSObject* function, uint32_t* counts) {
    const JsbNativeRecord* record = jsb_binding_record_of(function);
    if (!record || !record->acceptedCounts) return false;
    *counts = record->acceptedCounts;
    return true;
}

unsigned jsbBindingGeneration() { return bindingToolkitRun().generation; }

JsbMethodInfo::~JsbMethodInfo() = default;
JsbClassRecord::~JsbClassRecord() = default;
JsbClassSpec::JsbClassSpec() = default;
JsbClassSpec::~JsbClassSpec() = default;

JsbClassRecord* jsbBindingBeginClass(const BindingContext& ctx, JsbClassSpec& spec, const char* ns,
                                     const char* scriptName, const char* nativeName) {
    const BindingModule& module = ctx.module();
    spec.ns = ns ? ns : "";
    spec.scriptName = scriptName;
    spec.nativeName = nativeName;
    spec.qualifiedName = std::string(module.qualifier) + nativeName;
    spec.classNameProperty = nativeName;
    spec.constructNative = js_mosaic_no_constructor;
    auto* record = new JsbClassRecord();
    record->scriptName = spec.ns.empty() ? spec.scriptName : spec.ns + "." + spec.scriptName;
    record->scriptOwner = record->scriptName.c_str();
    spec.scriptOwner = record->scriptOwner;
    record->sourceFile = module.sourceFile;
    record->function = std::string(module.prefix) + nativeName + "_constructor";
    record->ctorFunction = std::string(module.prefix) + nativeName + "_ctor";
    jsbBindingKeep(record);
    return record;
}

namespace {
void bindingToolkitNameRecord(const BindingContext& ctx, const JsbClassSpec& spec, JsbNativeRecord* record,
                              const char* nativeMethod) {
    // One allocation per name: a boot builds a few thousand of these.
    const char* prefix = ctx.module().prefix;
    const size_t prefixLength = std::strlen(prefix);
    const size_t methodLength = std::strlen(nativeMethod);
    std::string& name = record->function;
    name.clear();
    name.reserve(prefixLength + spec.nativeName.size() + 1 + methodLength);
    name.append(prefix, prefixLength).append(spec.nativeName).append(1, '_').append(nativeMethod, methodLength);
    record->sourceFile = ctx.module().sourceFile;
    record->scriptOwner = spec.scriptOwner;
    jsbBindingKeep(record);
}
}  // namespace

void jsbBindingAddFunction(const BindingContext& ctx, JsbClassSpec& spec, JsbNativeRecord* record,
                           const char* scriptName, const char* nativeName, unsigned nargs, bool isStatic) {
    bindingToolkitNameRecord(ctx, spec, record, nativeName);
    record->scriptMethod = scriptName;
    spec.functions.push_back({scriptName, record, nargs, isStatic});
}

void jsbBindingAddField(const BindingContext& ctx, JsbClassSpec& spec, const char* name, JsbNativeRecord* getter,
                        JsbNativeRecord* setter) {
    bindingToolkitNameRecord(ctx, spec, getter, (std::string("get_") + name).c_str());
    bindingToolkitNameRecord(ctx, spec, setter, (std::string("set_") + name).c_str());
    spec.fields.push_back({name, getter, setter});
}

void jsbBindingSetFactories(const BindingContext& ctx, JsbClassSpec& spec, JsbClassRecord* record,
                            JsbNativeRecord* factory, JsbNativeRecord* ctorFactory, JSNative construct) {
    ctorFactory->function = record->ctorFunction;
    ctorFactory->sourceFile = ctx.module().sourceFile;
    ctorFactory->scriptOwner = record->scriptOwner;
    factory->scriptOwner = record->scriptOwner;
    record->ctorFactory.reset(ctorFactory);
    factory->function = record->function;
    factory->sourceFile = ctx.module().sourceFile;
    record->factory.reset(factory);
    spec.constructorKind = JsbConstructorKind::Standard;
    spec.constructNative = construct;
}

void jsbBindingKeep(JsbMethodInfo* info) { bindingToolkitRun().records.emplace_back(info); }

JsbFactoryOut& jsbBindingFactoryOut() { return bindingToolkitRun().factoryOut; }

void jsbBindingAfterContextDestroy() {
    BindingToolkitRun& run = bindingToolkitRun();
    // Function objects pointed at these records; they are gone with the context.
    run.records.clear();
    run.rootNames.clear();
    run.scriptNames.clear();
    ++run.generation;
}

JSObject* jsbBindingNewObjectFor(JSContext* cx, const JS::CallArgs& args, js_type_class* typeClass, void* native,
                                 bool isRef, const std::type_info* type, const char* rootName, bool autorelease) {
    if (!typeClass || !typeClass->jsclass) return nullptr;
    JS::RootedObject proto(cx, typeClass->proto);
    if (args.isConstructing() && args.newTarget().isObject() && &args.newTarget().toObject() != &args.callee()) {
        // `class Hero extends cc.Node`: the instance takes Hero.prototype.
        JS::RootedObject target(cx, &args.newTarget().toObject());
        JS::RootedValue p(cx);
        if (!JS_GetProperty(cx, target, "prototype", &p)) return nullptr;
        if (p.isObject()) proto = &p.toObject();
    }
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, typeClass->jsclass, proto));
    if (!obj) return nullptr;
    js_proxy* p = jsb_new_proxy_typed(native, isRef, type, obj);
    if (!p) return nullptr;
    if (isRef) {
        if (autorelease) static_cast<Ref*>(native)->autorelease();
        jsb_root_proxy(p, rootName);
    }
    return obj;
}

namespace {

// The native of `new` or "ctor": the factory's (a constructor with
// arguments), else the default constructor's; null after an error (the
// factory's, or no native at all: reported as out of memory).
void* jsbBindingMakeNative(JSContext* cx, JS::CallArgs& args, JsbNativeRecord* factory,
                           const JsbNativeOps& ops) {
    void* native = nullptr;
    if (factory) {
        jsbBindingFactoryOut().native = nullptr;
        if (!factory->call(cx, args)) {
            jsb_raise_if_silent(cx, factory->scriptOwner ? factory->scriptOwner : factory->function.c_str());
            return nullptr;
        }
        native = jsbBindingFactoryOut().native;
    } else if (ops.makeDefault) {
        native = ops.makeDefault();
    }
    if (!native) JS_ReportOutOfMemory(cx);
    return native;
}

}  // namespace

namespace {

const JSErrorFormatString kBindingToolkitArguments = {"ConstructorArguments", "{0}", 1, JSEXN_TYPEERR};

const JSErrorFormatString* bindingToolkitArgumentsFormat(void*, unsigned) { return &kBindingToolkitArguments; }

// A catchable TypeError with the text as it stands. Returns false.
bool bindingToolkitTypeError(JSContext* cx, const std::string& text) {
    JS_ReportErrorNumberUTF8(cx, bindingToolkitArgumentsFormat, nullptr, 0, text.c_str());
    return false;
}

// "2", "2 or 3", "1 to 3", "0, 1 or 3" from one bit per count.
std::string bindingToolkitCountsText(uint32_t bits) {
    std::vector<unsigned> counts;
    for (unsigned n = 0; n < 32; ++n)
        if (bits & (uint32_t(1) << n)) counts.push_back(n);
    if (counts.empty()) return "";
    const bool run = counts.back() - counts.front() + 1 == counts.size();
    if (run && counts.size() > 2) return std::to_string(counts.front()) + " to " + std::to_string(counts.back());
    std::string text;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) text += i + 1 == counts.size() ? " or " : ", ";
        text += std::to_string(counts[i]);
    }
    return text;
}

// What a failed call raised, as text (an Error's message), cleared.
std::string bindingToolkitTakeError(JSContext* cx) {
    JS::RootedValue exc(cx);
    if (!JS_GetPendingException(cx, &exc)) return "";
    JS_ClearPendingException(cx);
    JS::RootedValue message(cx, exc);
    if (exc.isObject()) {
        JS::RootedObject object(cx, &exc.toObject());
        if (!JS_GetProperty(cx, object, "message", &message)) JS_ClearPendingException(cx);
    }
    JS::RootedString text(cx, JS::ToString(cx, message));
    JS::UniqueChars chars = text ? JS_EncodeStringToUTF8(cx, text) : nullptr;
    if (!chars) {
        JS_ClearPendingException(cx);
        return "";
    }
    return chars.get();
}

// The bound class's own create (a property of its constructor itself, not
// one a script subclass or a parent class brings), or undefined.
bool bindingToolkitOwnCreate(JSContext* cx, const JsbNativeOps& ops, JS::MutableHandleObject ctor,
                             JS::MutableHandleValue create) {
    create.setUndefined();
    js_type_class* typeClass = jsb_find_type_class(ops.type->name());
    if (!typeClass || !typeClass->proto) return true;
    JS::RootedObject proto(cx, typeClass->proto);
    JS::RootedValue ctorValue(cx);
    bool has = false;
    if (!JS_GetProperty(cx, proto, "constructor", &ctorValue)) return false;
    if (!ctorValue.isObject()) return true;
    ctor.set(&ctorValue.toObject());
    if (!JS_HasOwnProperty(cx, ctor, "create", &has)) return false;
    return !has || JS_GetProperty(cx, ctor, "create", create);
}

// new X(args), or this._super(args) in a script subclass's ctor, for a
// class whose constructor takes no arguments of its own: the native that
// X.create(args) makes, which the caller binds to the object being made
// (the object create answered is left without a native). Null after a
// TypeError that names the class: it has no create, create refused the
// arguments or made nothing, or it handed back an object that is not a
// new one of this class (a cached or shared one stays with its owner).
Ref* bindingToolkitNativeFromCreate(JSContext* cx, const JS::CallArgs& args, const JsbClassRecord* rec,
                                    const JsbNativeOps& ops, void** asClass) {
    const std::string& name = rec->scriptName;
    const std::string given = std::to_string(args.length());
    JS::RootedObject ctor(cx);
    JS::RootedValue create(cx);
    if (ops.isRef && !bindingToolkitOwnCreate(cx, ops, &ctor, &create)) return nullptr;
    if (!create.isObject() || !JS::IsCallable(&create.toObject())) {
        bindingToolkitTypeError(cx, name + ": takes no arguments (new " + name + "()), was given " + given);
        return nullptr;
    }
    JS::RootedValue made(cx);
    if (!JS_CallFunctionValue(cx, ctor, create, JS::HandleValueArray(args), &made)) {
        std::string raised = bindingToolkitTakeError(cx);
        // The binding's own function name says nothing to a script: the
        // script class and function do.
        const size_t colon = raised.find(" : ");
        if (raised.compare(0, 3, "js_") == 0 && colon != std::string::npos) raised = raised.substr(colon + 3);
        uint32_t counts = 0;
        if (!jsb_binding_accepted_counts(&create.toObject(), &counts)) counts = 0;
        const bool countFits = args.length() < 32 && (counts & (uint32_t(1) << args.length()));
        const bool countText = raised.compare(0, 25, "wrong number of arguments") == 0;
        if (counts == 1) {
            bindingToolkitTypeError(cx, name + ": takes no arguments (new " + name + "()), was given " + given);
        } else if (counts && countText && !countFits) {
            bindingToolkitTypeError(cx, name + ": takes the arguments of " + name + ".create (" +
                                            bindingToolkitCountsText(counts) + "), was given " + given);
        } else if (counts && countText) {
            // Every form that takes this many refused one of them.
            const int at = jsb_binding_first_undefined(args);
            bindingToolkitTypeError(cx, name + ": no form of " + name + ".create takes these arguments" +
                                            (at >= 0 ? " (argument " + std::to_string(at + 1) + " is undefined)"
                                                     : std::string()));
        } else {
            bindingToolkitTypeError(cx, name + ": " + name + ".create refused the arguments: " +
                                            (raised.empty() ? "no reason given" : raised));
        }
        return nullptr;
    }
    js_proxy* p = made.isObject() ? jsb_get_js_proxy(&made.toObject()) : nullptr;
    Ref* ref = p && p->isRef ? static_cast<Ref*>(p->native) : nullptr;
    if (!ref) {
        bindingToolkitTypeError(cx, name + ": " + name + ".create made nothing of these arguments");
        return nullptr;
    }
    void* native = ops.fromRef(ref);
    if (!native) {
        bindingToolkitTypeError(cx, name + ": " + name + ".create made an object of another class");
        return nullptr;
    }
    // A new object is held by the autorelease pool alone; more owners mean a
    // cache or a parent holds it, and its script object stays its own.
    if (ref->getReferenceCount() != 1) {
        bindingToolkitTypeError(cx, name + ": " + name + ".create hands back a shared object: use " + name +
                                        ".create(...) itself");
        return nullptr;
    }
    *asClass = native;
    return ref;
}

// Whether the object `new` makes will have a "_ctor" (on new.target's
// prototype when a script class extends this one, else the class's own).
bool bindingToolkitConstructHasHook(JSContext* cx, const JS::CallArgs& args, const JsbNativeOps& ops, bool* has) {
    *has = false;
    JS::RootedObject proto(cx);
    if (args.isConstructing() && args.newTarget().isObject() && &args.newTarget().toObject() != &args.callee()) {
        JS::RootedObject target(cx, &args.newTarget().toObject());
        JS::RootedValue p(cx);
        if (!JS_GetProperty(cx, target, "prototype", &p)) return false;
        if (p.isObject()) proto = &p.toObject();
    }
    if (!proto) {
        js_type_class* typeClass = jsb_find_type_class(ops.type->name());
        if (typeClass) proto = typeClass->proto;
    }
    return !proto || JS_HasProperty(cx, proto, "_ctor", has);
}

// Whether the class's own constructor takes arguments (a factory of the
// default constructor alone, for a protected one, takes none).
bool bindingToolkitTakesArguments(const JsbNativeRecord* factory) {
    return factory && (factory->acceptedCounts & ~uint32_t(1)) != 0;
}

}  // namespace

bool jsbBindingConstructWith(JSContext* cx, JS::CallArgs& args, JsbClassRecord* rec, const JsbNativeOps& ops) {
    // A class whose record went with an earlier host cannot make objects.
    if (!rec) return jsb_refuse_construction(cx, bindingToolkitRefusedName(cx, args).c_str());
    if (!bindingToolkitTakesArguments(rec->factory.get()) && args.length() > 0) {
        // Arguments never go unread: a "_ctor" takes them, else what the
        // class's create makes of them becomes this object.
        bool hook = false;
        if (!bindingToolkitConstructHasHook(cx, args, ops, &hook)) return false;
        if (!hook) {
            void* native = nullptr;
            Ref* ref = bindingToolkitNativeFromCreate(cx, args, rec, ops, &native);
            if (!ref) return false;
            JS::RootedObject obj(cx, jsbBindingNewObjectFor(cx, args, ops.typeOf(native), ref, true, nullptr,
                                                            rec->qualifiedName.c_str(), false));
            if (!obj) {
                JS_ReportOutOfMemory(cx);
                return false;
            }
            args.rval().setObject(*obj);
            return true;
        }
    }
    void* native = jsbBindingMakeNative(cx, args, rec->factory.get(), ops);
    if (!native) return false;
    JS::RootedObject obj(cx);
    if (ops.isRef) {
        Ref* ref = ops.asRef(native);
        obj = jsbBindingNewObjectFor(cx, args, ops.typeOf(native), ref, true, nullptr, rec->qualifiedName.c_str(),
                                     true);
        if (!obj) {
            ref->release();
            JS_ReportOutOfMemory(cx);
            return false;
        }
    } else {
        // The script object owns a native that is not reference counted: its
        // finalizer deletes it, so the record is not a root.
        obj = jsbBindingNewObjectFor(cx, args, jsb_find_type_class(ops.type->name()), native, false,
                                     ops.type, rec->qualifiedName.c_str(), false);
        if (!obj) {
            ops.destroy(native);
            JS_ReportOutOfMemory(cx);
            return false;
        }
        JS::SetReservedSlot(obj, 1, JS::PrivateValue(native));
    }
    args.rval().setObject(*obj);
    return jsb_finish_construction(cx, obj, args, rec, native);
}

bool jsbBindingCtorWith(JSContext* cx, JS::CallArgs& args, JsbClassRecord* rec, const JsbNativeOps& ops) {
    if (!rec || !args.thisv().isObject()) {
        return jsb_binding_report_suffix(cx, rec ? rec->sourceFile : "", __LINE__,
                                         rec ? rec->ctorFunction.c_str() : "ctor", " : Invalid Native Object");
    }
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (!bindingToolkitTakesArguments(rec->ctorFactory ? rec->ctorFactory.get() : rec->factory.get()) &&
        args.length() > 0) {
        bool hook = false;
        if (!JS_HasProperty(cx, self, "_ctor", &hook)) return false;
        if (!hook) {
            void* native = nullptr;
            Ref* ref = bindingToolkitNativeFromCreate(cx, args, rec, ops, &native);
            if (!ref) {
                // A subclass may catch its _super's error and go on: the
                // object it keeps is still bound, to a plain (initialised)
                // native, never left without one.
                js_proxy* bound = jsb_get_js_proxy(self);
                if (!bound || !bound->native) {
                    JS::RootedValue raised(cx);
                    if (!JS_GetPendingException(cx, &raised)) return false;
                    JS_ClearPendingException(cx);
                    JS::CallArgs none = JS::CallArgsFromVp(0, args.base());
                    void* plain = jsbBindingMakeNative(cx, none, rec->ctorFactory ? rec->ctorFactory.get()
                                                                                  : rec->factory.get(), ops);
                    JS_ClearPendingException(cx);
                    JS_SetPendingException(cx, raised);
                    if (plain) {
                        Ref* plainRef = ops.asRef(plain);
                        if (js_proxy* p = jsb_new_proxy(plainRef, self)) {
                            jsb_ref_init(cx, &p->scriptObject, plainRef, rec->qualifiedName.c_str());
                            if (rec->initialise) rec->initialise(plain);
                        } else {
                            plainRef->release();
                        }
                    }
                }
                return false;
            }
            // Already autoreleased by create: only bound and rooted here.
            js_proxy* p = jsb_new_proxy(ref, self);
            if (!p) {
                JS_ReportOutOfMemory(cx);
                return false;
            }
            jsb_root_proxy(p, rec->qualifiedName.c_str());
            args.rval().setUndefined();
            if (rec->ctorReturnsThis) args.rval().setObject(*self);
            return true;
        }
    }
    void* native = jsbBindingMakeNative(cx, args, rec->ctorFactory ? rec->ctorFactory.get() : rec->factory.get(), ops);
    if (!native) return false;
    Ref* ref = ops.asRef(native);
    js_proxy* p = jsb_new_proxy(ref, self);
    if (!p) {
        ref->release();
        JS_ReportOutOfMemory(cx);
        return false;
    }
    jsb_ref_init(cx, &p->scriptObject, ref, rec->qualifiedName.c_str());
    args.rval().setUndefined();
    if (!jsb_finish_construction(cx, self, args, rec, native)) return false;
    if (rec->ctorReturnsThis) args.rval().setObject(*self);
    return true;
}

js_type_class* jsbBindingRegister(BindingContext& ctx, JsbClassSpec& spec, JsbClassRecord* record) {
    JSContext* cx = ctx.cx();
    if (!cx) return nullptr;
    ScriptingCore* core = ScriptingCore::getInstance();
    JS::RootedObject ns(cx);
    if (!bindingToolkitNamespace(cx, ctx.global(), spec.ns, &ns)) {
        core->reportPendingException(cx);
        return nullptr;
    }

    const JSClassOps* ops = spec.classOps ? spec.classOps : spec.isRef ? jsb_ref_binding_class_ops() : nullptr;
    JSClass* clasp = jsb_new_binding_class(spec.scriptName.c_str(), ops);
    if (!clasp) return nullptr;

    JS::RootedObject parentProto(cx);
    if (spec.parentTypeName) {
        if (js_type_class* parent = jsb_find_type_class(spec.parentTypeName)) parentProto = parent->proto;
        else mosaic::log("jsb: %s registered before its parent class", spec.scriptName.c_str());
    }

    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, clasp, spec.constructNative, 0, nullptr, nullptr,
                                            nullptr, nullptr));
    if (!proto) {
        core->reportPendingException(cx);
        jsb_keep_class_until_cleanup(clasp);
        return nullptr;
    }
    JS::RootedObject ctor(cx, JS_GetConstructor(cx, proto));
    if (!ctor) {
        core->reportPendingException(cx);
        jsb_keep_class_until_cleanup(clasp);
        return nullptr;
    }

    constexpr unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    for (const JsbPendingFunction& f : spec.functions) {
        JS::RootedObject target(cx, f.isStatic ? ctor : proto);
        JSFunction* fn = js::DefineFunctionWithReserved(cx, target, f.name.c_str(), jsbBindingTrampoline, f.nargs,
                                                        attrs);
        if (!fn) {
            core->reportPendingException(cx);
            continue;
        }
        js::SetFunctionNativeReserved(JS_GetFunctionObject(fn), 0, JS::PrivateValue(f.record));
    }
    if (spec.ctorNative) JS_DefineFunction(cx, proto, "ctor", spec.ctorNative, 0, attrs);
    for (const JsbPendingField& f : spec.fields) {
        JS::RootedObject getter(cx, JS_GetFunctionObject(
                                        js::NewFunctionWithReserved(cx, jsbBindingTrampoline, 0, 0, f.name.c_str())));
        JS::RootedObject setter(cx, JS_GetFunctionObject(
                                        js::NewFunctionWithReserved(cx, jsbBindingTrampoline, 1, 0, f.name.c_str())));
        if (!getter || !setter) {
            core->reportPendingException(cx);
            continue;
        }
        js::SetFunctionNativeReserved(getter, 0, JS::PrivateValue(f.getter));
        js::SetFunctionNativeReserved(setter, 0, JS::PrivateValue(f.setter));
        if (!JS_DefineProperty(cx, proto, f.name.c_str(), getter, setter, attrs)) core->reportPendingException(cx);
    }

    // Defined, not assigned: the same plain data properties an assignment
    // makes on a fresh prototype (whose chain holds only such properties and
    // the host's Object.prototype), without walking the chain for setters.
    JS::RootedValue className(cx, std_string_to_jsval(cx, spec.classNameProperty));
    constexpr unsigned plain = JSPROP_ENUMERATE;
    JS_DefineProperty(cx, proto, "_className", className, plain);
    JS_DefineProperty(cx, proto, "__nativeObj", JS::TrueHandleValue, plain);
    JS_DefineProperty(cx, proto, "__is_ref", spec.isRef ? JS::TrueHandleValue : JS::FalseHandleValue, plain);

    js_type_class* typeClass = jsb_register_class_named(cx, spec.typeName, clasp, proto, parentProto);
    if (!typeClass) jsb_keep_class_until_cleanup(clasp);
    jsb_name_script_class(clasp, spec.ns.empty() ? spec.scriptName : spec.ns + "." + spec.scriptName);
    bindingToolkitRun().rootNames.emplace(spec.typeName, spec.qualifiedName);

    if (spec.extendSnippet) bindingToolkitCopyExtend(cx, ctx.global(), ns, spec);
    if (JS_IsExceptionPending(cx)) core->reportPendingException(cx);
    return typeClass;
}

}  // namespace mosaic
