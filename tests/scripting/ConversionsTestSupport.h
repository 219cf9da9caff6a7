#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "support/SharedState.h"

namespace mosaic {
namespace conversions_test {

// A running host on an empty resource root: the conversions run in the real
// context, on values made by evaluating script literals.
class ConversionsHostTest : public ::testing::Test {
protected:
    // Gives back the search paths and writable path the case sets.
    ::mosaic::testing::SharedStateReset sharedStateReset;
    void SetUp() override {
        static int counter = 0;
        root = std::string(MOSAIC_TEST_TMP_DIR) + "/conversions_" + std::to_string(getpid()) + "_" +
               std::to_string(++counter) + "/";
        mkdir(root.c_str(), 0755);
        mkdir((root + "writable").c_str(), 0755);
        FileUtils* fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(root);
        fu->setWritablePath(root + "writable/");
        fu->setSearchPaths({root});
        core = ScriptingCore::getInstance();
        core->cleanup();
        core->initRegister();
        core->start();
        ASSERT_TRUE(core->isRunning());
        cx = core->getGlobalContext();
    }

    void TearDown() override {
        if (cx) JS_ClearPendingException(cx);
        PoolManager::getInstance()->getCurrentPool()->clear();
        core->cleanup();
        core->initRegister();
    }

    // Evaluates a script expression into out; fails the test on a script error.
    void eval(const std::string& source, JS::MutableHandleValue out) {
        std::string wrapped = "(" + source + ")";
        ASSERT_TRUE(core->evalString(wrapped.c_str(), out)) << source << ": " << core->getLastError();
    }

    // The text of an expression's value.
    std::string evalText(const std::string& source) {
        JS::RootedValue v(cx);
        std::string wrapped = "String(" + source + ")";
        if (!core->evalString(wrapped.c_str(), &v)) return "<failed: " + core->getLastError() + ">";
        return textOf(v);
    }

    // Makes a native-to-script result visible to scripts as the global "out".
    void setGlobal(const char* name, JS::HandleValue v) {
        JS::RootedObject global(cx, core->getGlobalObject());
        ASSERT_TRUE(JS_SetProperty(cx, global, name, v));
    }

    std::string textOf(JS::HandleValue v) {
        JS::RootedString s(cx, JS::ToString(cx, v));
        if (!s) return "<no text>";
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
        return chars ? chars.get() : "<no text>";
    }

    // The message of the pending exception ("" when none), which is cleared.
    std::string takePendingMessage() {
        if (!JS_IsExceptionPending(cx)) return "";
        JS::RootedValue exc(cx);
        JS_GetPendingException(cx, &exc);
        JS_ClearPendingException(cx);
        if (exc.isObject()) {
            JS::RootedObject obj(cx, &exc.toObject());
            JS::RootedValue message(cx);
            if (JS_GetProperty(cx, obj, "message", &message) && message.isString()) return textOf(message);
        }
        return textOf(exc);
    }

    std::string root;
    ScriptingCore* core = nullptr;
    JSContext* cx = nullptr;
};

// Captures what mosaic::log writes while it lives.
class ConversionsLogCapture {
public:
    ConversionsLogCapture() { ::testing::internal::CaptureStdout(); }
    ~ConversionsLogCapture() {
        if (!_taken) ::testing::internal::GetCapturedStdout();
    }
    std::string take() {
        _taken = true;
        return ::testing::internal::GetCapturedStdout();
    }

private:
    bool _taken = false;
};

inline void shrinkingGC(JSContext* cx) {
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
}

}  // namespace conversions_test
}  // namespace mosaic
