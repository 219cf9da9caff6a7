/*
 * Registers native classes with the script engine and routes script calls to them. A class is
 * described in a JsbClassSpec with its records, and jsbBindingRegister turns that into a
 * prototype, a constructor and functions that carry their record in reserved slot 0. Calls enter
 * through jsbBindingTrampoline, or JsbHandNative::call for hand-written natives, and meet in
 * bindingToolkitCall, which turns failures into script exceptions. Records and name tables live in
 * one process-wide BindingToolkitRun, which jsbBindingAfterContextDestroy empties once the context
 * that pointed at them is gone.
 */
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {

// The first string starts generated function names and the last starts qualified names: native
// name "Node" gives "js_mosaic_Node_constructor" and "mosaic::Node".
const BindingModule kJsbCoreModule = {"js_mosaic_", "engine/scripting/js-bindings/auto/jsb_mosaic_auto", "mosaic::"};

namespace {

// State shared by the registered classes. The maps and records are valid for one script context
// and are refilled when classes are registered again.
struct BindingToolkitRun {
    // Owns the records that function objects reach by raw pointer, so an entry must outlive the
    // functions that hold it.
    std::vector<std::unique_ptr<JsbMethodInfo>> records;
    // Maps a spec's typeName to its qualifiedName; read through jsb_binding_root_name.
    std::unordered_map<std::string, std::string> rootNames;
    // Script names of the registered classes, for the refusing constructor.
    std::unordered_map<const JSClass*, std::string> scriptNames;
    // Stamped on class records by finish() and raised at teardown, so a record from an earlier
    // context carries a different number from the current one.
    unsigned generation = 1;
    JsbFactoryOut factoryOut;
};

// The object is allocated once and never deleted, so it stays usable while other static objects
// are being destroyed.
BindingToolkitRun& bindingToolkitRun() {
    static BindingToolkitRun* run = new BindingToolkitRun();
    return *run;
}

// Walks a dotted path from the global, creating the objects that don't exist yet. Path "a.b"
// yields global.a.b, and an empty path yields the global itself. On false, out is left untouched.
bool bindingToolkitNamespace(JSContext* cx, JS::HandleObject global, const std::string& path,
                             JS::MutableHandleObject out) {
    JS::RootedObject current(cx, global);
    size_t start = 0;
    while (start < path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos) dot = path.size();
        // Empty segments are skipped, so "a..b" resolves like "a.b".
        if (dot > start) {
            JS::RootedObject next(cx);
            if (!get_or_create_js_obj(cx, current, path.substr(start, dot - start), &next) || !next) return false;
            current = next;
        }
        // For the last segment dot equals the path's size, so start goes one past the end and the
        // loop stops.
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
    // Read back from the namespace rather than passed in, so this must run after the class has
    // been defined there.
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
    // Covers both a missing cc, where classValue is still undefined, and a cc that has no Class
    // object.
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

namespace {
// A depth rather than a flag, so nested JsbUnloggedReports scopes work: logging resumes when the
// outermost one ends. It is per thread, so silencing one thread leaves the others logging.
thread_local int unloggedReports = 0;
}  // namespace

JsbUnloggedReports::JsbUnloggedReports() {
    ++unloggedReports;
}
JsbUnloggedReports::~JsbUnloggedReports() {
    --unloggedReports;
}

// Logs the failure with its place, raises it for the script, and returns false so that a native
// can end with "return jsb_binding_report(...)".
bool jsb_binding_report(JSContext* cx, const char* sourceFile, int line, const char* function, const char* text) {
    if (unloggedReports == 0) {
        mosaic::log("jsb: ERROR: File %s: Line: %d, Function: %s", sourceFile, line, function);
        mosaic::log("%s", text);
    }
    // An exception that is already pending is nearer the cause, so it is kept and this text goes
    // to the log only.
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

// Raises without logging, unlike jsb_binding_report. The casts to int match the %d in the format.
bool jsb_binding_count_error(JSContext* cx, const char* function, unsigned got, unsigned expected) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %d, was expecting %d", function, int(got), int(expected));
    return false;
}

bool jsb_binding_count_error_short(JSContext* cx, const char* function) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments", function);
    return false;
}

// Static functions and methods flagged shortCountText get the message without numbers; other
// instance methods are told both counts.
bool jsb_binding_count_refused(JSContext* cx, const JsbMethodInfo& method, bool instance,
                               unsigned got, unsigned expected) {
    if (!instance || method.shortCountText)
        return jsb_binding_count_error_short(cx, method.function.c_str());
    return jsb_binding_count_error(cx, method.function.c_str(), got, expected);
}

// Returns a zero-based index, or -1 when no argument is undefined, which includes a call with no
// arguments.
int jsb_binding_first_undefined(const JS::CallArgs& args) {
    for (unsigned i = 0; i < args.length(); ++i)
        if (args[i].isUndefined()) return int(i);
    return -1;
}

namespace {
// ": argument 2 of cc.Node.setPosition is undefined".
std::string bindingToolkitUndefinedText(const JsbMethodInfo& method, int at) {
    // Indexes are zero-based here but counted from one in the message, so at = 1 reads "argument
    // 2".
    std::string text = ": argument " + std::to_string(at + 1) + " of ";
    if (method.scriptOwner) text.append(method.scriptOwner).append(".");
    // Without a script method name the native function name stands in, still after the owner if
    // there is one.
    text.append(method.scriptMethod.empty() ? method.function : method.scriptMethod);
    return text + " is undefined";
}
}  // namespace

// The undefined note is added only when failedAt names an argument that was passed and is
// undefined. A negative failedAt, or one past the passed arguments, leaves the plain message.
bool jsb_binding_report_arguments(JSContext* cx, int line, const JsbMethodInfo& method, const JS::CallArgs& args,
                                  int failedAt) {
    std::string text = method.function + " : Error processing arguments";
    if (failedAt >= 0 && unsigned(failedAt) < args.length() && args[unsigned(failedAt)].isUndefined())
        text += bindingToolkitUndefinedText(method, failedAt);
    return jsb_binding_report(cx, method.sourceFile, line, method.function.c_str(), text.c_str());
}

// Bit n of acceptedCounts means that a call with n arguments is allowed: the mask 10 (binary 1010)
// accepts one or three. If the count fits and an argument is undefined, that argument is the
// likelier cause and is named; otherwise only the count is blamed.
bool jsb_binding_count_error_forms(JSContext* cx, const JsbMethodInfo& method, const JS::CallArgs& args,
                                   uint32_t acceptedCounts) {
    const int at = jsb_binding_first_undefined(args);
    // The length is tested first because shifting a 32-bit value by 32 or more is undefined
    // behaviour.
    const bool countFits = args.length() < 32 && (acceptedCounts & (uint32_t(1) << args.length()));
    if (!countFits || at < 0) return jsb_binding_count_error_short(cx, method.function.c_str());
    std::string text = method.function + " : wrong number of arguments" + bindingToolkitUndefinedText(method, at);
    JS_ReportErrorUTF8(cx, "%s", text.c_str());
    return false;
}

namespace {

// {0} takes the class name, the single argument, and the error reaches scripts as a TypeError.
const JSErrorFormatString kBindingToolkitRefusedNew = {"RefusedNew", "{0} cannot be constructed with new", 1,
                                                       JSEXN_TYPEERR};

// Ignores the error number, so the 0 passed by jsb_refuse_construction selects this one format.
const JSErrorFormatString* bindingToolkitErrorFormat(void*, unsigned) { return &kBindingToolkitRefusedNew; }

}  // namespace

// Finds a name for the class whose constructor was called: first the registered script name, then
// the constructor function's own name, then "this class". Call it before args.rval() is set, since
// the result shares its slot with the callee.
std::string jsb_refused_class_name(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedObject ctor(cx, &args.callee());
    JS::RootedValue protoValue(cx);
    if (JS_GetProperty(cx, ctor, "prototype", &protoValue) && protoValue.isObject()) {
        const auto& names = bindingToolkitRun().scriptNames;
        for (const auto& entry : jsb_type_map()) {
            js_type_class* c = entry.second;
            // Classes are matched by identity of the prototype object. One that matches but has no
            // script name lets the search go on.
            if (!c || c->proto.get() != &protoValue.toObject()) continue;
            auto it = names.find(c->jsclass);
            if (it != names.end()) return it->second;
        }
    }
    // Reading "prototype" can run script code that throws. That error is dropped so that the
    // caller's refusal is the one the script sees.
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

bool jsb_refuse_construction(JSContext* cx, const char* scriptName) {
    // A null name becomes "this class" because the format needs its argument.
    JS_ReportErrorNumberUTF8(cx, bindingToolkitErrorFormat, nullptr, 0, scriptName ? scriptName : "this class");
    return false;
}

// The constructor a class has until jsbBindingSetFactories installs another, so "new" on a class
// without factories throws a TypeError.
bool js_mosaic_no_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    try {
        return jsb_refuse_construction(cx, jsb_refused_class_name(cx, args).c_str());
    } catch (const std::bad_alloc&) {
        // Entered from the script engine's frames: nothing may cross them.
        JS_ReportErrorASCII(cx, "a constructor: out of memory");
        return false;
    }
}

void jsb_name_script_class(const JSClass* clasp, const std::string& scriptName) {
    // A later name for the same class replaces the earlier one; a null class is ignored.
    if (clasp) bindingToolkitRun().scriptNames[clasp] = scriptName;
}

// Returns null for an unnamed class. The pointer is into the map's string, so it must not be kept
// past a rename of the class or jsbBindingAfterContextDestroy.
const char* jsb_script_class_name(const JSClass* clasp) {
    const auto& names = bindingToolkitRun().scriptNames;
    auto it = names.find(clasp);
    return it == names.end() ? nullptr : it->second.c_str();
}

// Runs the script's "_ctor" on a new object with the constructor's own arguments. A missing or
// undefined "_ctor" counts as success; a value that can't be called fails the construction.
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
    // Put back on success and failure alike, so what "_ctor" returns never replaces the
    // constructed object.
    args.rval().set(result);
    return ok;
}

// Without a "_ctor" the native gets its plain initialise here. With one, initialising is left to
// the hook, and initialise runs only if the hook fails. A lookup that throws returns before
// either.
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

// For an argument whose native object is missing; the note explains the case where the frame's end
// freed it.
bool jsbBindingReportNoNative(JsbCallContext& c, const JS::Value& argument) {
    const std::string text = "Invalid Native Object" + jsb_freed_native_note(c.cx, argument);
    return jsb_binding_report(c.cx, c.method.sourceFile, __LINE__, c.method.function.c_str(),
                              text.c_str());
}

// Returns an empty string unless the value is a binding object marked as freed, so callers can
// append it without a test.
std::string jsb_freed_native_note(JSContext*, const JS::Value& object) {
    if (!object.isObject()) return "";
    JSObject* obj = &object.toObject();
    const JSClass* clasp = JS::GetClass(obj);
    // The class is checked first because the slot number has its meaning only on binding classes;
    // another object may have no such slot.
    if (!jsb_is_binding_class(clasp) || !JS::GetReservedSlot(obj, kJsbFreedByPoolSlot).isTrue())
        return "";
    // An unnamed class falls back to the JSClass name, which lacks the namespace.
    const char* name = jsb_script_class_name(clasp);
    // The usual cause: `var n = new cc.Node()` kept for a later frame.
    return std::string(" (a ") + (name ? name : clasp->name) +
           " whose native object was freed: an object kept only in a variable is freed at the end "
           "of the frame "
           "it was made in unless retained, by retain() or by adding it to a parent)";
}

bool jsbBindingReportNoThis(JsbCallContext& c) {
    const std::string suffix =
        " : Invalid Native Object" + jsb_freed_native_note(c.cx, c.args.thisv());
    return jsb_binding_report_suffix(c.cx, c.method.sourceFile, __LINE__, c.method.function.c_str(),
                                     suffix.c_str());
}

// Returns the caller's own pointer when the type isn't registered, so the result lives no longer
// than typeName in that case.
const char* jsb_binding_root_name(const char* typeName) {
    auto& names = bindingToolkitRun().rootNames;
    auto it = names.find(typeName);
    return it == names.end() ? typeName : it->second.c_str();
}

JSObject* jsbBindingCreateResult(JSContext* cx, Ref* native, js_type_class* typeClass, const JsbMethodInfo* info) {
    // A creation function that hands back an object scripts already hold
    // (a cached instance): a second record would unbind the first object.
    if (js_proxy* existing = jsb_get_native_proxy(native)) return existing->scriptObject;
    // The root is named after the declared return type when the method has one; otherwise null is
    // passed on.
    const char* root = info && info->declaredType ? jsb_binding_root_name(info->declaredType) : nullptr;
    return jsb_ref_autoreleased_create_jsobject(cx, native, typeClass, root);
}

// Returns false without calling anything if the function does not belong to this live context.
bool jsbBindingInvokeCallback(JSContext* cx, JSFunctionWrapper& fn, JS::HandleValueArray args,
                              JS::MutableHandleValue rval) {
    if (!fn.isLiveIn(cx)) return false;
    ScriptingCore* core = ScriptingCore::getInstance();
    JS::RootedObject global(cx, core->getGlobalObject());
    // The engine may call from outside any realm, so the global's realm is entered for the length
    // of the call.
    JSAutoRealm realm(cx, global);
    // A failure was reported by the call itself; the engine's work goes on.
    return fn.invoke(unsigned(args.length()), const_cast<JS::Value*>(args.begin()), rval);
}

// Called after converting a callback's arguments has failed. Conversion can fail without raising,
// and then there is no exception to report, so a log line stands in.
void jsbBindingReportCallbackArguments(JSContext* cx) {
    if (JS_IsExceptionPending(cx))
        ScriptingCore::getInstance()->reportPendingException(cx);
    else
        log("a script callback was not called: its arguments could not be converted");
}

namespace {
// Slot 0 holds the record as a private pointer, put there by jsbBindingRegister. It reads as
// undefined on a function that was never given one, and toPrivate must not be used on that.
inline JsbNativeRecord* bindingToolkitRecordOf(const JS::CallArgs& args) {
    const JS::Value& slot = js::GetFunctionNativeReserved(&args.callee(), 0);
    return slot.isUndefined() ? nullptr : static_cast<JsbNativeRecord*>(slot.toPrivate());
}
}  // namespace

JsbNativeRecord* jsbBindingRecordOf(const JS::CallArgs& args) { return bindingToolkitRecordOf(args); }

namespace {
// A record that failed without raising: "<ns>.<Class>.<function>: ...". The
// callee's slot holds the result by now unless the call left it alone.
std::string bindingToolkitNameOf(JSContext* cx, const JsbNativeRecord* record,
                                 const JS::Value& calleeSlot) {
    // Starts from the native name, which is kept whenever the script name can't be proved to
    // belong to this record.
    std::string name = record->function;
    // In this calling convention vp[0] is first the callee and then the result, so it may now hold
    // any value. It is believed only if it is a trampoline function whose slot holds this very
    // record.
    if (calleeSlot.isObject() && JS_IsNativeFunction(&calleeSlot.toObject(), jsbBindingTrampoline)) {
        JSObject* fn = &calleeSlot.toObject();
        const JS::Value& slot = js::GetFunctionNativeReserved(fn, 0);
        // A private pointer is stored in the form of a double, so this test must come before
        // toPrivate.
        if (slot.isDouble() && slot.toPrivate() == record) {
            JS::RootedString id(cx, JS_GetFunctionId(JS_GetObjectFunction(fn)));
            JS::UniqueChars chars = id ? JS_EncodeStringToUTF8(cx, id) : nullptr;
            // With owner "cc.Node" and function name "setPosition" the result is
            // "cc.Node.setPosition".
            if (chars && record->scriptOwner) name = std::string(record->scriptOwner) + "." + chars.get();
        }
    }
    return name;
}

// A call that failed with its own exception keeps it; one that failed silently gets an error that
// names the function.
bool bindingToolkitRaiseSilent(JSContext* cx, const JsbNativeRecord* record,
                               const JS::Value& calleeSlot) {
    if (JS_IsExceptionPending(cx)) return false;
    return jsb_raise_if_silent(cx, bindingToolkitNameOf(cx, record, calleeSlot).c_str());
}

// An allocation that failed in the native: no exception may cross the
// script engine's frames, so what it was making is refused catchably.
bool bindingToolkitRanOut(JSContext* cx, const JsbNativeRecord* record,
                          const JS::Value& calleeSlot) {
    // The pending error, perhaps a complaint about an argument, is replaced because running out of
    // memory is the real cause.
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    try {
        const std::string name = bindingToolkitNameOf(cx, record, calleeSlot);
        JS_ReportErrorUTF8(cx, "%s: out of memory", name.c_str());
    } catch (const std::bad_alloc&) {
        // Building the script name allocates and can fail as well; the record's own name already
        // exists and needs no new string.
        JS_ReportErrorUTF8(cx, "%s: out of memory", record->function.c_str());
    }
    return false;
}

// What the content account refused during a call (it said its line) is the
// script's to catch: a maker that gave nothing (null, or a failure without
// an error of its own) raises the account's refusal.
bool bindingToolkitRefused(JSContext* cx, const JsbNativeRecord* record) {
    // Whatever the call raised on its way out is replaced by the account's reason.
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    JsbUnloggedReports unlogged;
    JS_ReportErrorUTF8(cx, "%s: %s", record->function.c_str(),
                       ContentAccount::process().refusedText());
    return false;
}

// A link of nodes the tree refused during a call (for its depth or a loop;
// its line said) is the script's to catch, on every road that links nodes.
bool bindingToolkitLinkRefused(JSContext* cx, const JsbNativeRecord* record, const char* text) {
    JsbUnloggedReports unlogged;
    JS_ReportErrorUTF8(cx, "%s : %s", record->function.c_str(), text);
    return false;
}

// What the account refused during a call is the script's to catch when the
// call gave nothing (null, or no answer: a step that makes parts) or was a
// making (a new object, a create, an init): what it made lacks the part and
// is never handed over as whole.
bool bindingToolkitGaveRefusedPart(const JsbNativeRecord* record, const JS::Value& result) {
    return jsb_call_gave_refused_part(record->making, result);
}

// A call of a bound native: what it makes is the script's (ScriptMaking).
bool bindingToolkitCall(JSContext* cx, JS::CallArgs& args, JsbNativeRecord* record, JS::Value* vp) {
    // The counters only matter as differences: they are read before the call, and a change
    // afterwards means that this call, or one nested in it, met a refusal or ran out of memory.
    const size_t refusals = ContentAccount::process().refusals();
    const size_t ranOut = MemoryRanOut::count();
    // These scopes cover the whole call and are declared outside the try, so they are still open
    // while a failure is being reported.
    ScriptMaking making;
    Node::LinkRefusals links;
    try {
        JsbScriptMaking charges(record->making);
        // A making can be turned down before the native runs at all, in which case nothing has
        // been built.
        if (record->making && !ContentAccount::process().watchMaking([&] {
                return bindingToolkitNameOf(cx, record, vp[0]);
            }))
            return bindingToolkitRefused(cx, record);
        // Returning true isn't yet success. A refused part is looked for first, then memory that
        // ran out, then a refused node link, and the first one found decides the error the script
        // catches.
        if (record->call(cx, args)) {
            if ((ContentAccount::process().refusals() != refusals &&
                 bindingToolkitGaveRefusedPart(record, args.rval())) ||
                (record->making && !charges.keeps(args.rval())))
                return bindingToolkitRefused(cx, record);
            // Memory that ran out for a part (a new (std::nothrow) or an
            // engine block that gave null) fails the making as a refused
            // part does, and an initialiser that answered false for it.
            if (MemoryRanOut::count() != ranOut &&
                jsb_call_ran_out_for(record->making, args.rval()))
                return bindingToolkitRanOut(cx, record, vp[0]);
            if (const char* refused = links.refused())
                return bindingToolkitLinkRefused(cx, record, refused);
            return true;
        }
    } catch (const std::bad_alloc&) {
        // The account may have caused the bad_alloc, so a refusal during the call is reported in
        // preference to plain lack of memory.
        if (ContentAccount::process().refusals() != refusals)
            return bindingToolkitRefused(cx, record);
        return bindingToolkitRanOut(cx, record, vp[0]);
    }
    // The native returned false. A refusal is raised only when it left no exception of its own,
    // whereas the memory check below replaces even a pending one.
    if (!JS_IsExceptionPending(cx) && ContentAccount::process().refusals() != refusals)
        return bindingToolkitRefused(cx, record);
    // Whatever it said of its arguments, a call that ran out of memory
    // failed for it.
    if (MemoryRanOut::count() != ranOut) return bindingToolkitRanOut(cx, record, vp[0]);
    return bindingToolkitRaiseSilent(cx, record, vp[0]);
}
}  // namespace

// The single native behind the functions and fields that jsbBindingRegister defines; the record in
// the callee's slot tells it which one to run.
bool jsbBindingTrampoline(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Read before the call, because setting the result overwrites the callee.
    JsbNativeRecord* record = bindingToolkitRecordOf(args);
    if (!record) {
        JS_ReportErrorASCII(cx, "Invalid Native Object");
        return false;
    }
    return bindingToolkitCall(cx, args, record, vp);
}

// Refuses a value that converts to NaN, for instance from a missing number. On failure out keeps
// its old value, so a caller can go on to another form.
bool jsb_arg_size(JSContext* cx, JS::HandleValue v, Size* out) {
    Size size;
    if (!jsval_to_ccsize(cx, v, &size) || std::isnan(size.width) || std::isnan(size.height))
        return false;
    *out = size;
    return true;
}

// Follows the same rule as jsb_arg_size: all four numbers must be real ones, and out is written
// only on success.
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
    // A function-local static is built on first use, so declarations made during the static
    // initialisation of other files find the list ready.
    static std::vector<std::pair<JSNative, JsbNativeRecord*>> list;
    return list;
}
}  // namespace

// Fills in the record, lists it under its native and returns a handle that runs calls through it.
// The record is not handed to jsbBindingKeep, so it survives the teardown of a context.
JsbHandNative jsb_declare_hand_native(JSNative native, const JsbHandNames& names,
                                      JsbMadeRecord made) {
    made.record->function = names.function;
    made.record->scriptOwner = names.scriptOwner;
    made.record->scriptMethod = names.scriptMethod;
    // A making is a call that returns a new object or whose script name marks it as one;
    // bindingToolkitCall treats refusals in such calls more strictly.
    made.record->making = made.record->newObjectResult || jsb_names_a_making(names.scriptMethod);
    made.record->sourceFile = names.sourceFile;
    bindingToolkitHandNatives().emplace_back(native, made.record);
    return {made.record};
}

// The record comes from the handle rather than from the callee's slot, so the function needs no
// reserved slot. Checks and error handling are those of the trampoline.
bool JsbHandNative::call(JSContext* cx, unsigned argc, JS::Value* vp) const {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return bindingToolkitCall(cx, args, record, vp);
}

// Finds the record behind a script function: from the slot for a trampoline function, otherwise by
// searching the hand-written natives. Returns null for a null function or one that has no record.
const JsbNativeRecord* jsb_binding_record_of(JSObject* function) {
    if (!function) return nullptr;
    if (JS_IsNativeFunction(function, jsbBindingTrampoline)) {
        const JS::Value& slot = js::GetFunctionNativeReserved(function, 0);
        return slot.isUndefined() ? nullptr : static_cast<const JsbNativeRecord*>(slot.toPrivate());
    }
    // The row tables define hand-written natives behind the failure guard.
    const JSNative guarded = jsb_guarded_native(function);
    // Matches the native inside a failure guard as well as one that was defined directly.
    for (const auto& entry : bindingToolkitHandNatives())
        if (entry.first == guarded || JS_IsNativeFunction(function, entry.first))
            return entry.second;
    return nullptr;
}

bool jsb_binding_accepted_counts(JSObject* function, uint32_t* counts) {
    const JsbNativeRecord* record = jsb_binding_record_of(function);
    // A mask of 0 means that the counts are not known, not that no arguments are taken; counts is
    // then left untouched.
    if (!record || !record->acceptedCounts) return false;
    *counts = record->acceptedCounts;
    return true;
}

unsigned jsbBindingGeneration() { return bindingToolkitRun().generation; }

JsbMethodInfo::JsbMethodInfo() = default;
JsbMethodInfo::~JsbMethodInfo() = default;

// Appends one shape per argument form and leaves what out already holds in place.
void JsbNativeRecord::describeForms(std::vector<JsbFormShape>& out) const {
    for (unsigned i = 0; i < formCount; ++i) {
        const JsbFormTable& table = *formTables[i];
        JsbFormShape shape;
        shape.minArgs = table.minArgs;
        shape.params.assign(table.params, table.params + table.count);
        out.push_back(std::move(shape));
    }
}
JsbClassRecord::~JsbClassRecord() = default;
JsbClassSpec::JsbClassSpec() = default;
JsbClassSpec::~JsbClassSpec() = default;

// Fills the spec's names and makes the class record. With ns "cc" and script name "Node" the
// record is called "cc.Node"; with a null or empty ns it is just "Node".
JsbClassRecord* jsbBindingBeginClass(const BindingContext& ctx, JsbClassSpec& spec, const char* ns,
                                     const char* scriptName, const char* nativeName) {
    const BindingModule& module = ctx.module();
    spec.ns = ns ? ns : "";
    spec.scriptName = scriptName;
    spec.nativeName = nativeName;
    spec.qualifiedName = std::string(module.qualifier) + nativeName;
    spec.classNameProperty = nativeName;
    // The default refuses "new"; jsbBindingSetFactories replaces it for classes that scripts may
    // construct.
    spec.constructNative = js_mosaic_no_constructor;
    auto* record = new JsbClassRecord();
    record->scriptName = spec.ns.empty() ? spec.scriptName : spec.ns + "." + spec.scriptName;
    // This pointer is into the record's own string and is copied to the spec and to the records of
    // the class's methods, so scriptName must not change after this.
    record->scriptOwner = record->scriptName.c_str();
    spec.scriptOwner = record->scriptOwner;
    record->sourceFile = module.sourceFile;
    record->function = std::string(module.prefix) + nativeName + "_constructor";
    record->ctorFunction = std::string(module.prefix) + nativeName + "_ctor";
    // From here the record belongs to the shared run; callers hold it as a plain pointer and must
    // not delete it.
    jsbBindingKeep(record);
    return record;
}

namespace {
// Names a method record and hands its ownership to the shared run, so it must be called once per
// record: a second call would delete it twice at teardown.
void bindingToolkitNameRecord(const BindingContext& ctx, const JsbClassSpec& spec, JsbNativeRecord* record,
                              const char* nativeMethod) {
    // One allocation per name: a boot builds a few thousand of these.
    const char* prefix = ctx.module().prefix;
    const size_t prefixLength = std::strlen(prefix);
    const size_t methodLength = std::strlen(nativeMethod);
    std::string& name = record->function;
    name.clear();
    // For "js_mosaic_", "Node" and "setPosition" this is 10 + 4 + 1 + 11 = 26 characters, the
    // length of "js_mosaic_Node_setPosition".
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
    // newObjectResult is read here, so it must be set on the record before the function is added.
    record->making = record->newObjectResult || jsb_names_a_making(scriptName);
    // Only queued: the script function is created in jsbBindingRegister, and an entry added after
    // that has no effect.
    spec.functions.push_back({scriptName, record, nargs, isStatic});
}

// A field is two records under one script name: field "x" of "Node" gives "js_mosaic_Node_get_x"
// and "js_mosaic_Node_set_x". Both are dereferenced, so neither may be null.
void jsbBindingAddField(const BindingContext& ctx, JsbClassSpec& spec, const char* name, JsbNativeRecord* getter,
                        JsbNativeRecord* setter) {
    bindingToolkitNameRecord(ctx, spec, getter, (std::string("get_") + name).c_str());
    bindingToolkitNameRecord(ctx, spec, setter, (std::string("set_") + name).c_str());
    spec.fields.push_back({name, getter, setter});
}

// Makes a class constructible. The class record takes ownership of both factories, so they must
// not also go through jsbBindingKeep.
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
    // finish() installs a "ctor" method only for this kind, so the factories must be set before it
    // runs.
    spec.constructorKind = JsbConstructorKind::Standard;
    spec.constructNative = construct;
}

// Collects a class description while the binder is alive; nothing is visible to scripts until
// finish() registers it.
JsbClassBinderBase::JsbClassBinderBase(BindingContext& ctx, const char* ns, const char* scriptName,
                                       const char* nativeName, const char* typeName, bool isRef,
                                       const JSClassOps* classOps, JsbClassRecord** slot)
    : _ctx(ctx), _slot(slot) {
    _record = jsbBindingBeginClass(ctx, _spec, ns, scriptName, nativeName);
    _spec.typeName = typeName;
    _spec.isRef = isRef;
    _spec.classOps = classOps;
    _initialisesUnhooked = ctx.module().initialisesUnhookedObjects;
}

// Registers the class if finish() wasn't called by hand, so letting the binder go out of scope is
// enough.
JsbClassBinderBase::~JsbClassBinderBase() {
    finish();
}

// Does its work once. A later call returns null, so the type class must be taken from the first
// one.
js_type_class* JsbClassBinderBase::finish() {
    if (_done) return nullptr;
    _done = true;
    if (_ctorNative && _spec.extendable && _spec.constructorKind == JsbConstructorKind::Standard)
        _spec.ctorNative = _ctorNative;
    _record->qualifiedName = _spec.qualifiedName;
    // Stamped before the record is published through the slot, so a reader that compares
    // generations finds the current number there.
    _record->generation = jsbBindingGeneration();
    *_slot = _record;
    // The slot is filled even when registration fails and returns null.
    return jsbBindingRegister(_ctx, _spec, _record);
}

// Takes ownership: the record is deleted by jsbBindingAfterContextDestroy.
void jsbBindingKeep(JsbMethodInfo* info) { bindingToolkitRun().records.emplace_back(info); }

JsbFactoryOut& jsbBindingFactoryOut() { return bindingToolkitRun().factoryOut; }

// Must run after the context is destroyed and not before: live function objects still hold raw
// pointers to these records. Classes have to be registered again for the next context.
void jsbBindingAfterContextDestroy() {
    BindingToolkitRun& run = bindingToolkitRun();
    // Function objects pointed at these records; they are gone with the context.
    run.records.clear();
    run.rootNames.clear();
    run.scriptNames.clear();
    ++run.generation;
}

// Makes the script object for a native and ties the two with a proxy. Returns null if the class
// isn't registered or a step fails. It reads the callee, so call it before the result is set.
JSObject* jsbBindingNewObjectFor(JSContext* cx, const JS::CallArgs& args, js_type_class* typeClass, void* native,
                                 bool isRef, const std::type_info* type, const char* rootName) {
    if (!typeClass || !typeClass->jsclass) return nullptr;
    JS::RootedObject proto(cx, typeClass->proto);
    // For a plain "new cc.Node()" newTarget is the callee itself and the class's own prototype is
    // kept. They differ when a subclass is constructed.
    if (args.isConstructing() && args.newTarget().isObject() && &args.newTarget().toObject() != &args.callee()) {
        // `class Hero extends cc.Node`: the instance takes Hero.prototype.
        JS::RootedObject target(cx, &args.newTarget().toObject());
        JS::RootedValue p(cx);
        if (!JS_GetProperty(cx, target, "prototype", &p)) return nullptr;
        // A prototype that isn't an object is ignored and the registered one is used.
        if (p.isObject()) proto = &p.toObject();
    }
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, typeClass->jsclass, proto));
    if (!obj) return nullptr;
    js_proxy* p = jsb_new_proxy_typed(native, isRef, type, obj);
    if (!p) return nullptr;
    // Only reference-counted natives are rooted here; other objects stay alive only as long as
    // scripts can reach them.
    if (isRef) jsb_root_proxy(p, rootName);
    return obj;
}

// Builds the class in order: namespace, JSClass, prototype and constructor, members, marker
// properties, lookup tables, then extend. A failure up to the constructor abandons the class; a
// later one is reported and costs only the member concerned.
js_type_class* jsbBindingRegister(BindingContext& ctx, JsbClassSpec& spec, JsbClassRecord* record) {
    JSContext* cx = ctx.cx();
    if (!cx) return nullptr;
    ScriptingCore* core = ScriptingCore::getInstance();
    JS::RootedObject ns(cx);
    if (!bindingToolkitNamespace(cx, ctx.global(), spec.ns, &ns)) {
        core->reportPendingException(cx);
        return nullptr;
    }

    // Ops given in the spec win; otherwise reference-counted classes get the shared ops and the
    // rest get none.
    const JSClassOps* ops = spec.classOps ? spec.classOps : spec.isRef ? jsb_ref_binding_class_ops() : nullptr;
    JSClass* clasp = jsb_new_binding_class(spec.scriptName.c_str(), ops);
    if (!clasp) return nullptr;

    JS::RootedObject parentProto(cx);
    if (spec.parentTypeName) {
        // Parents must be registered first. If one isn't, this is logged and the class is still
        // made, but without the parent's methods.
        if (js_type_class* parent = jsb_find_type_class(spec.parentTypeName)) parentProto = parent->proto;
        else mosaic::log("jsb: %s registered before its parent class", spec.scriptName.c_str());
    }

    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, clasp, spec.constructNative, 0, nullptr, nullptr,
                                            nullptr, nullptr));
    if (!proto) {
        core->reportPendingException(cx);
        // Script objects made so far may still point at the JSClass, so it is handed over to be
        // kept rather than freed here.
        jsb_keep_class_until_cleanup(clasp);
        return nullptr;
    }
    JS::RootedObject ctor(cx, JS_GetConstructor(cx, proto));
    if (!ctor) {
        core->reportPendingException(cx);
        jsb_keep_class_until_cleanup(clasp);
        return nullptr;
    }

    // Permanent without read-only: scripts can assign another function over a method but can't
    // delete or redefine the property.
    constexpr unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    for (const JsbPendingFunction& f : spec.functions) {
        // Static functions go on the constructor and instance methods on the prototype, where
        // subclasses inherit them.
        JS::RootedObject target(cx, f.isStatic ? ctor : proto);
        JSFunction* fn = js::DefineFunctionWithReserved(cx, target, f.name.c_str(), jsbBindingTrampoline, f.nargs,
                                                        attrs);
        if (!fn) {
            core->reportPendingException(cx);
            continue;
        }
        // Without this the trampoline finds no record and each call throws "Invalid Native
        // Object".
        js::SetFunctionNativeReserved(JS_GetFunctionObject(fn), 0, JS::PrivateValue(f.record));
    }
    // "ctor" is a plain native without a reserved slot, so calls to it don't pass through the
    // trampoline.
    if (spec.ctorNative) JS_DefineFunction(cx, proto, "ctor", spec.ctorNative, 0, attrs);
    for (const JsbPendingField& f : spec.fields) {
        // The getter is declared with no parameter and the setter with one. Both are rooted
        // because creating the second can trigger a garbage collection.
        JS::RootedObject getter(cx, JS_GetFunctionObject(
                                        js::NewFunctionWithReserved(cx, jsbBindingTrampoline, 0, 0, f.name.c_str())));
        JS::RootedObject setter(cx, JS_GetFunctionObject(
                                        js::NewFunctionWithReserved(cx, jsbBindingTrampoline, 1, 0, f.name.c_str())));
        if (!getter || !setter) {
            core->reportPendingException(cx);
            continue;
        }
        // Each accessor carries its own record, which is how the shared trampoline tells a read
        // from a write.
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

    // From here jsb_find_type_class can find the class under its typeName, which is what lets
    // later classes name it as their parent.
    js_type_class* typeClass = jsb_register_class_named(cx, spec.typeName, clasp, proto, parentProto);
    if (!typeClass) jsb_keep_class_until_cleanup(clasp);
    jsb_name_script_class(clasp, spec.ns.empty() ? spec.scriptName : spec.ns + "." + spec.scriptName);
    // emplace keeps the first entry, so a type registered twice keeps its first root name, while
    // its script name is stored per JSClass.
    bindingToolkitRun().rootNames.emplace(spec.typeName, spec.qualifiedName);

    // Must follow JS_InitClass, which puts the constructor into the namespace where the copy looks
    // it up.
    if (spec.extendSnippet) bindingToolkitCopyExtend(cx, ctx.global(), ns, spec);
    // Picks up what the unchecked definitions above or the extend copy left pending, so it can't
    // surface in the next class's registration. The class is still returned.
    if (JS_IsExceptionPending(cx)) core->reportPendingException(cx);
    return typeClass;
}

}  // namespace mosaic
