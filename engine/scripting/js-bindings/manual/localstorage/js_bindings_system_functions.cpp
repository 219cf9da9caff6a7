#include "engine/scripting/js-bindings/manual/localstorage/js_bindings_system_functions.h"

#include <algorithm>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/storage/LocalStorage.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

constexpr const char* kSystemFunctionsSource = "engine/scripting/js-bindings/manual/localstorage/js_bindings_system_functions";

bool systemFunctionsFail(JSContext* cx, int line, const char* function, const char* message) {
    return jsb_report_binding_error(cx, kSystemFunctionsSource, line, function, "%s", message);
}

// A call the store could not make: an error for the script with the
// store's cause, which the log said once when it began (not a line a call).
bool systemFunctionsStoreFailed(JSContext* cx, const char* call) {
    JS_ReportErrorUTF8(cx, "Error in localStorage.%s(): %s", call,
                       localStorageLastError().c_str());
    return false;
}

// A write past the store's bound (its line said): the error browsers raise
// for a full quota, by its name, for the script to catch. Keys are the
// script's own; a long one is shown by its start.
bool systemFunctionsQuotaExceeded(JSContext* cx, const std::string& key) {
    constexpr size_t kShownKeyBytes = 64;
    size_t cut = std::min(key.size(), kShownKeyBytes);
    // Not inside a letter's UTF-8 sequence.
    while (cut < key.size() && cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80)
        --cut;
    const std::string shown = key.substr(0, cut) + (cut < key.size() ? "..." : "");
    JS_ReportErrorUTF8(cx,
                       "Refused: setting the value of '%s' exceeded the quota of local storage "
                       "(see the line above)",
                       shown.c_str());
    JS::RootedValue error(cx);
    if (!JS_GetPendingException(cx, &error) || !error.isObject()) return false;
    JS_ClearPendingException(cx);
    JS::RootedObject object(cx, &error.toObject());
    JS::RootedString name(cx, JS_NewStringCopyZ(cx, "QuotaExceededError"));
    JS::RootedValue nameValue(cx, name ? JS::StringValue(name) : JS::UndefinedValue());
    // Without its name it is still the same refusal.
    if (!name || !JS_SetProperty(cx, object, "name", nameValue)) JS_ClearPendingException(cx);
    JS_SetPendingException(cx, error);
    return false;
}

// The store is opened on the first call of a script, not at registration:
// a game that never touches it does not pay for SQLite before its first frame.
std::string systemFunctionsStorePath;

void systemFunctionsOpenStore() {
    if (!localStorageIsOpen() && !systemFunctionsStorePath.empty()) localStorageInit(systemFunctionsStorePath);
}

}  // namespace

bool JSB_localStorageGetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    systemFunctionsOpenStore();
    if (argc != 1) return systemFunctionsFail(cx, __LINE__, "JSB_localStorageGetItem", "Invalid number of arguments");
    std::string key;
    if (!jsval_to_std_string(cx, args[0], &key))
        return systemFunctionsFail(cx, __LINE__, "JSB_localStorageGetItem", "Error processing arguments");
    std::string value;
    const LocalStorageRead read = localStorageRead(key, &value);
    if (read == LocalStorageRead::Failed) return systemFunctionsStoreFailed(cx, "getItem");
    if (read == LocalStorageRead::Found)
        args.rval().set(std_string_to_jsval(cx, value));
    else
        args.rval().setNull();
    return true;
}

// A store failure is the script's to know: the call throws with the store's
// own error text instead of answering as if the data were kept.
bool JSB_localStorageSetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    systemFunctionsOpenStore();
    if (argc != 2) return systemFunctionsFail(cx, __LINE__, "JSB_localStorageSetItem", "Invalid number of arguments");
    std::string key, value;
    const bool keyOk = jsval_to_std_string(cx, args[0], &key);
    const bool valueOk = jsval_to_std_string(cx, args[1], &value);
    if (!keyOk || !valueOk)
        return systemFunctionsFail(cx, __LINE__, "JSB_localStorageSetItem", "Error processing arguments");
    const LocalStorageWrite wrote = localStorageWrite(key, value);
    if (wrote == LocalStorageWrite::Refused) return systemFunctionsQuotaExceeded(cx, key);
    if (wrote != LocalStorageWrite::Stored) return systemFunctionsStoreFailed(cx, "setItem");
    args.rval().setUndefined();
    return true;
}

bool JSB_localStorageRemoveItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    systemFunctionsOpenStore();
    if (argc != 1)
        return systemFunctionsFail(cx, __LINE__, "JSB_localStorageRemoveItem", "Invalid number of arguments");
    std::string key;
    if (!jsval_to_std_string(cx, args[0], &key))
        return systemFunctionsFail(cx, __LINE__, "JSB_localStorageRemoveItem", "Error processing arguments");
    if (!localStorageRemoveItem(key)) return systemFunctionsStoreFailed(cx, "removeItem");
    args.rval().setUndefined();
    return true;
}

bool JSB_localStorageClear(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    systemFunctionsOpenStore();
    if (argc != 0) return systemFunctionsFail(cx, __LINE__, "JSB_localStorageClear", "Invalid number of arguments");
    if (!localStorageClear()) return systemFunctionsStoreFailed(cx, "clear");
    args.rval().setUndefined();
    return true;
}

void jsb_register_system(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject sys(cx, JS_NewPlainObject(cx));
    if (!sys) return;
    JS::RootedValue sysValue(cx, JS::ObjectValue(*sys));
    JS_SetProperty(cx, global, "sys", sysValue);

    JS::RootedObject storage(cx, JS_NewPlainObject(cx));
    if (!storage) return;
    JS::RootedValue storageValue(cx, JS::ObjectValue(*storage));
    JS_SetProperty(cx, sys, "localStorage", storageValue);

    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    jsb_define_native(cx, storage, "getItem", JSB_localStorageGetItem, 1, attrs, "sys.localStorage");
    jsb_define_native(cx, storage, "removeItem", JSB_localStorageRemoveItem, 1, attrs, "sys.localStorage");
    jsb_define_native(cx, storage, "setItem", JSB_localStorageSetItem, 2, attrs, "sys.localStorage");
    jsb_define_native(cx, storage, "clear", JSB_localStorageClear, 0, attrs, "sys.localStorage");

    std::string path = FileUtils::getInstance()->getWritablePath();
    if (!path.empty() && path.back() == '/') path.pop_back();
    systemFunctionsStorePath = path + "/jsb.sqlite";
}

}  // namespace mosaic
