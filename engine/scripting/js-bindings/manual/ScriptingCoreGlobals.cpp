// The host's global functions (registerDefaultClasses) and the namespace
// object helpers.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/platform/Application.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "engine/scripting/js-bindings/manual/ScriptConsole.h"

namespace mosaic {

// Declared outside the anonymous namespace so that it keeps external linkage; moved inside, it
// would name a different, undefined function and the link would fail.
bool scriptingCoreRequire(JSContext* cx, const std::string& path, JS::MutableHandleValue result);

namespace {

const char* const kScriptingGlobalsSourceFile = "engine/scripting/js-bindings/manual/ScriptingCore";

// The binding error form: two log lines, then the text raised unless an
// exception is already pending.
bool scriptingGlobalsFail(JSContext* cx, int line, const char* function, const char* text) {
    // The line and function are the caller's own, so the log points at the failing binding and not
    // at this helper. It returns false on every path, which lets a binding end with `return
    // scriptingGlobalsFail(...)`.
    mosaic::log("jsb: ERROR: File %s: Line: %d, Function: %s", kScriptingGlobalsSourceFile, line, function);
    mosaic::log("%s", text);
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", text);
    return false;
}

// Converts as JavaScript's String() does for most values, so the number 12 gives "12". For an
// object this can run script code (its toString), which may throw; false is then returned with
// that exception left pending and `out` untouched. The copy from a C string stops at the first NUL
// character.
bool scriptingGlobalsToUtf8(JSContext* cx, JS::HandleValue v, std::string& out) {
    JS::RootedString str(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!str) return false;
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, str);
    if (!chars) return false;
    out = chars.get();
    return true;
}

// Serves both `require` and the two `executeScript` functions. The value scriptingCoreRequire
// leaves in `result` becomes the return value, and its success flag is passed on unchanged. A call
// with no arguments is not an error: it returns undefined.
bool JSB_core_executeScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) {
        args.rval().setUndefined();
        return true;
    }
    std::string path;
    if (!scriptingGlobalsToUtf8(cx, args[0], path)) return false;
    // A string as the second of exactly two arguments is taken as the name of a global object, and
    // naming one is refused. So ("a.js", "other") raises "Invalid global object: other", while
    // ("a.js", 5) ignores the 5 and runs the file.
    if (argc == 2 && args[1].isString()) {
        std::string name;
        if (!scriptingGlobalsToUtf8(cx, args[1], name)) return false;
        JS_ReportErrorUTF8(cx, "Invalid global object: %s", name.c_str());
        args.rval().setUndefined();
        return false;
    }
    JS::RootedValue result(cx);
    bool ok = scriptingCoreRequire(cx, path, &result);
    args.rval().set(result);
    return ok;
}

// Prints as console.log and cc.log do, through the engine log (a game's
// log calls are its diagnostics), and keeps the text as the host's last log.
bool JSB_core_log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const std::string text = jsb_console_text(cx, args);
    // The text goes through "%s" because it comes from script: a percent sign in it must be
    // printed, not read as a format directive.
    js_log("%s", text.c_str());
    jsb_console_write(text);
    args.rval().setUndefined();
    return true;
}

bool JSB_core_forceGC(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS_GC(cx);
    return true;
}

bool JSB_core_dumpRoot(JSContext* cx, unsigned argc, JS::Value* vp) { return true; }

bool JSB_core_getPlatform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getPlatform");
        return false;
    }
    // Without an Application instance the answer falls back to the Linux platform value, so a
    // script can ask even when no application object exists.
    Application* app = Application::getInstance();
    int platform = app ? int(app->getTargetPlatform()) : int(ApplicationProtocol::Platform::OS_LINUX);
    args.rval().setInt32(platform);
    return true;
}

bool JSB_core_getOS(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getOS");
        return false;
    }
    JSString* os = JS_NewStringCopyZ(cx, "Linux");
    if (!os) return false;
    args.rval().setString(os);
    return true;
}

bool JSB_core_getVersion(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getVersion");
        return false;
    }
    std::string version = mosaicVersion();
    // The string handed to script is at most 254 bytes long: a version of 300 bytes loses its last
    // 46, a shorter one passes whole.
    if (version.size() > 254) version.resize(254);
    JSString* str = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(version.data(), version.size()));
    if (!str) return false;
    args.rval().setString(str);
    return true;
}

bool JSB_core_restartVM(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0)
        return scriptingGlobalsFail(cx, __LINE__, "JSB_core_restartVM", "Invalid number of arguments in executeScript");
    Director::getInstance()->restart();
    args.rval().setUndefined();
    return true;
}

bool JSB_cleanScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in JSB_cleanScript");
        return false;
    }
    // Unlike executeScript, this takes no value that would first need converting: a number or an
    // object is refused before the host is asked to drop anything. This error is also logged,
    // while a wrong argument count is only raised.
    if (!args[0].isString())
        return scriptingGlobalsFail(cx, __LINE__, "JSB_cleanScript", "Error js file in clean script");
    std::string path;
    if (!scriptingGlobalsToUtf8(cx, args[0], path)) return false;
    ScriptingCore::getInstance()->cleanScript(path);
    args.rval().setUndefined();
    return true;
}

bool JSB_core_isObjectValid(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments: %d. Expecting: 1", int(argc));
        return false;
    }
    // A primitive, null included, is answered with false without asking the host; only a real
    // object is rooted and passed on. Validity is therefore a plain boolean result, and only a
    // wrong argument count raises.
    bool valid = false;
    if (args[0].isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        valid = ScriptingCore::getInstance()->isObjectValid(cx, obj);
    }
    args.rval().setBoolean(valid);
    return true;
}

bool JSB_core_close(JSContext* cx, unsigned argc, JS::Value* vp) {
    ScriptingCore* core = ScriptingCore::getInstance();
    // The handler replaces the process exit (tests); the context must not be
    // torn down under the running script then.
    if (core->getCloseHandler()) {
        core->getCloseHandler()();
        JS::CallArgsFromVp(argc, vp).rval().setUndefined();
        return true;
    }
    // Reached only without a close handler. The host is cleaned up first, then the director is
    // ended, and std::exit does not return, so no return value has to be set on this path.
    core->cleanup();
    Director::getInstance()->end();
    std::exit(0);
}

// Both sets stop scripts from reassigning or deleting a function. They differ in enumeration: a
// name defined with the first shows up in a for-in loop over its holder, one defined with the
// second does not.
constexpr unsigned kScriptingGlobalsERP = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
constexpr unsigned kScriptingGlobalsRP = JSPROP_READONLY | JSPROP_PERMANENT;

}  // namespace

// Fills the global in three steps: make sure `cc` exists, create `__jsc__` with its functions,
// then define the global functions. If the `__jsc__` object cannot be allocated it returns early,
// and none of the global functions are defined.
void registerDefaultClasses(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue ccValue(cx);
    // An existing `cc` is kept, since replacing it would drop whatever was already attached to it.
    // A new object is made only when the lookup fails or gives undefined.
    if (!JS_GetProperty(cx, global, "cc", &ccValue) || ccValue.isUndefined()) {
        JS::RootedObject cc(cx, JS_NewPlainObject(cx));
        JS::RootedValue v(cx, JS::ObjectOrNullValue(cc));
        JS_SetProperty(cx, global, "cc", v);
    }
    JS::RootedObject jsc(cx, JS_NewPlainObject(cx));
    if (!jsc) return;
    JS::RootedValue jscValue(cx, JS::ObjectValue(*jsc));
    JS_SetProperty(cx, global, "__jsc__", jscValue);

    jsb_define_native(cx, jsc, "garbageCollect", JSB_core_forceGC, 0, kScriptingGlobalsERP, "__jsc__");
    jsb_define_native(cx, jsc, "dumpRoot", JSB_core_dumpRoot, 0, kScriptingGlobalsERP, "__jsc__");
    jsb_define_native(cx, jsc, "executeScript", JSB_core_executeScript, 1, kScriptingGlobalsERP, "__jsc__");

    // Permanent but not read-only: a script may assign its own `require`, yet cannot delete the
    // property. `executeScript` below runs the same native but cannot be reassigned.
    jsb_define_native(cx, global, "require", JSB_core_executeScript, 1, JSPROP_PERMANENT);
    // log and close are names a game may well give functions of its own:
    // writable and configurable, so that `var log = ...` or `function
    // close() {}` in a game's script takes effect.
    jsb_define_native(cx, global, "log", JSB_core_log, 0, 0);
    jsb_define_native(cx, global, "executeScript", JSB_core_executeScript, 1, kScriptingGlobalsRP);
    jsb_define_native(cx, global, "forceGC", JSB_core_forceGC, 0, kScriptingGlobalsRP);
    jsb_define_native(cx, global, "__getPlatform", JSB_core_getPlatform, 0, kScriptingGlobalsRP);
    jsb_define_native(cx, global, "__getOS", JSB_core_getOS, 0, kScriptingGlobalsRP);
    jsb_define_native(cx, global, "__getVersion", JSB_core_getVersion, 0, kScriptingGlobalsRP);
    jsb_define_native(cx, global, "__restartVM", JSB_core_restartVM, 0, kScriptingGlobalsERP);
    jsb_define_native(cx, global, "__cleanScript", JSB_cleanScript, 1, kScriptingGlobalsRP);
    jsb_define_native(cx, global, "__isObjectValid", JSB_core_isObjectValid, 1, kScriptingGlobalsRP);
    jsb_define_native(cx, global, "close", JSB_core_close, 0, 0);
}

// Returns the object stored under `name`, or makes an empty one and stores it there. On false
// `out` is null. A true result means `out` holds an object.
bool get_or_create_js_obj(JSContext* cx, JS::HandleObject parent, const std::string& name,
                          JS::MutableHandleObject out) {
    JS::RootedValue v(cx);
    bool got = JS_GetProperty(cx, parent, name.c_str(), &v);
    // A lookup that throws, for instance from a getter, is treated like a missing name: the
    // exception is dropped here and a new object is made below.
    if (!got && JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    if (got && v.isObject()) {
        out.set(&v.toObject());
        return true;
    }
    if (got && !v.isUndefined()) {
        // A name that holds a non-object (null, a number) is not ours to replace.
        out.set(nullptr);
        return false;
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) {
        out.set(nullptr);
        return false;
    }
    JS::RootedValue objValue(cx, JS::ObjectValue(*obj));
    // A failed store is not passed on as an exception: it is cleared, and the caller still
    // receives the new object.
    if (!JS_SetProperty(cx, parent, name.c_str(), objValue) && JS_IsExceptionPending(cx))
        JS_ClearPendingException(cx);
    out.set(obj);
    return true;
}

// Walks a dotted path from the global object, creating each missing level. For "a.b" it gets or
// creates `a` on the global, then `b` on `a`, and returns `b`. Levels created before a later one
// fails stay in place, while `out` remains null.
bool get_or_create_js_obj_by_path(const std::string& path, JS::MutableHandleObject out) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    out.set(nullptr);
    if (!cx) return false;
    JS::RootedObject current(cx, core->getGlobalObject());
    bool any = false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos) dot = path.size();
        // Empty segments are skipped, so "a..b" and ".a.b" both reach the same object as "a.b".
        if (dot > start) {
            JS::RootedObject next(cx);
            if (!get_or_create_js_obj(cx, current, path.substr(start, dot - start), &next)) return false;
            current = next;
            any = true;
        }
        start = dot + 1;
    }
    // A path without a single name, such as "" or ".", fails instead of handing out the global
    // object itself.
    if (!any) return false;
    out.set(current);
    return true;
}

// Compiles and runs `text` as a global script and hands any error to the host's reporter, so the
// caller only sees undefined in `out`. A null context or text gives undefined too.
void jsb_evaluate_string(JSContext* cx, JS::HandleObject scope, const char* text, JS::MutableHandleValue out) {
    out.setUndefined();
    if (!cx || !text) return;
    JS::CompileOptions options(cx);
    options.setFileAndLine("(string)", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    // Borrowed means the source is neither copied nor freed here, so `text` must stay alive until
    // the evaluation below has finished.
    if (!source.init(cx, text, std::strlen(text), JS::SourceOwnership::Borrowed)) {
        ScriptingCore::getInstance()->reportPendingException(cx);
        return;
    }
    // Evaluated in the realm (and so the global) of the scope object.
    JS::RootedObject where(cx, scope ? scope.get() : JS::CurrentGlobalOrNull(cx));
    if (!where) return;
    JSAutoRealm ar(cx, where);
    bool ok = JS::Evaluate(cx, options, source, out);
    if (!ok) {
        out.setUndefined();
        ScriptingCore::getInstance()->reportPendingException(cx);
    }
}

}  // namespace mosaic
