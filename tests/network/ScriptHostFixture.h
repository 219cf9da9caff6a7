#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "NetworkTestPeer.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace network_script_support {

// A real script host with the network script classes, on a scratch root.
class NetworkScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        mosaic::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        static int counter = 0;
        root = network_test_support::scratchRoot() + "/script_" + std::to_string(getpid()) + "_" +
               std::to_string(++counter) + "/";
        std::system(("mkdir -p '" + root + "script'").c_str());
        std::ofstream(root + "script/jsb_prepare.js") << "var __prepared = true;\n";
        mosaic::FileUtils* fu = mosaic::FileUtils::getInstance();
        savedPaths = fu->getSearchPaths();
        fu->setDefaultResourceRootPath(root);
        fu->setWritablePath(root);
        fu->setSearchPaths({root});
        fu->purgeCachedEntries();
        mosaic::ScriptEngineManager::getInstance()->setScriptEngine(mosaic::ScriptingCore::getInstance());
        core = mosaic::ScriptingCore::getInstance();
        core->cleanup();
        core->initRegister();
        registerClasses();
        core->start();
        ASSERT_TRUE(core->isRunning());
        cx = core->getGlobalContext();
    }
    void TearDown() override {
        endFrame();
        core->cleanup();
        core->initRegister();
        endFrame();
        mosaic::FileUtils::getInstance()->setSearchPaths(savedPaths);
        std::system(("rm -rf '" + root + "'").c_str());
    }
    virtual void registerClasses() = 0;

    static void endFrame() { mosaic::PoolManager::getInstance()->getCurrentPool()->clear(); }
    void gc() {
        JS::PrepareForFullGC(cx);
        JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    }

    // The completion value as text, or "throws: <message>"; "uncatchable"
    // when the script stopped without an exception.
    std::string eval(const std::string& code) {
        JS::RootedObject global(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::CompileOptions options(cx);
        options.setFileAndLine("test.js", 1);
        JS::SourceText<mozilla::Utf8Unit> source;
        if (!source.init(cx, code.data(), code.size(), JS::SourceOwnership::Borrowed)) return "<no source>";
        JS::RootedValue v(cx);
        if (!JS::Evaluate(cx, options, source, &v)) {
            if (!JS_IsExceptionPending(cx)) return "uncatchable";
            JS::RootedValue e(cx);
            JS_GetPendingException(cx, &e);
            JS_ClearPendingException(cx);
            if (e.isObject()) {
                JS::RootedObject eo(cx, &e.toObject());
                JS::RootedValue m(cx);
                if (JS_GetProperty(cx, eo, "message", &m) && m.isString()) e = m;
            }
            return "throws: " + text(e);
        }
        return text(v);
    }
    std::string text(JS::HandleValue v) {
        JS::RootedString s(cx, JS::ToString(cx, v));
        if (!s) {
            JS_ClearPendingException(cx);
            return "<unprintable>";
        }
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
        return chars ? chars.get() : "<unprintable>";
    }
    // Runs frames (scheduler tick, end of frame) until the script
    // expression is true.
    bool pumpUntilTrue(const std::string& expression, double seconds = 20) {
        return network_test_support::pumpUntil(
            [&] {
                endFrame();
                return eval(expression) == "true";
            },
            seconds);
    }

    std::string root;
    std::vector<std::string> savedPaths;
    mosaic::ScriptingCore* core = nullptr;
    JSContext* cx = nullptr;
};

}  // namespace network_script_support
