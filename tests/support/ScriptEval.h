#pragma once
// Runs a piece of script in the host's global and answers what a test
// compares: the completion value as text.
//
//   EXPECT_EQ(testing::evalScript(cx, core->getGlobalObject(), "1 + 1"), "2");
//   EXPECT_EQ(testing::evalThroughHost(core, "typeof cc"), "object");

#include <string>

#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {
namespace testing {

// A value as its string form; "<unprintable>" when it has none (a symbol,
// an object whose toString throws).
inline std::string scriptValueText(JSContext* cx, JS::HandleValue v) {
    JS::RootedString s(cx, JS::ToString(cx, v));
    if (!s) {
        JS_ClearPendingException(cx);
        return "<unprintable>";
    }
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
    return chars ? chars.get() : "<unprintable>";
}

// The completion value as text, or "throws: <message>" (the exception's
// message when it has one); "uncatchable" when the script stopped without an
// exception. The exception is cleared either way.
inline std::string evalScript(JSContext* cx, JSObject* globalObject, const std::string& code,
                              const char* file = "test.js") {
    JS::RootedObject global(cx, globalObject);
    JSAutoRealm realm(cx, global);
    JS::CompileOptions options(cx);
    options.setFileAndLine(file, 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, code.data(), code.size(), JS::SourceOwnership::Borrowed)) return "<no source>";
    JS::RootedValue v(cx);
    if (JS::Evaluate(cx, options, source, &v)) return scriptValueText(cx, v);
    if (!JS_IsExceptionPending(cx)) return "uncatchable";
    JS::RootedValue e(cx);
    JS_GetPendingException(cx, &e);
    JS_ClearPendingException(cx);
    if (e.isObject()) {
        JS::RootedObject eo(cx, &e.toObject());
        JS::RootedValue m(cx);
        if (JS_GetProperty(cx, eo, "message", &m) && m.isString()) e = m;
    }
    return "throws: " + scriptValueText(cx, e);
}

// The same through the host's own evalString, which reports a failure
// itself: "<failed: the host's last error>", "<no host>" without a context.
inline std::string evalThroughHost(ScriptingCore* core, const std::string& expr) {
    JSContext* cx = core->getGlobalContext();
    if (!cx) return "<no host>";
    JS::RootedValue v(cx);
    if (!core->evalString(expr.c_str(), &v)) return "<failed: " + core->getLastError() + ">";
    return scriptValueText(cx, v);
}

}  // namespace testing
}  // namespace mosaic
