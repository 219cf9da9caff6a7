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
#include "support/ScriptEval.h"
#include "support/SharedState.h"

namespace network_script_support {

// A real script host with the network script classes, on a scratch root.
class NetworkScriptTest : public ::testing::Test {
protected:
    // Gives back the search paths and writable path the case sets.
    ::mosaic::testing::SharedStateReset sharedStateReset;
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
        startHost();
    }
    // A new host: the last one cleaned up, the classes registered, started.
    void startHost() {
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
        return mosaic::testing::evalScript(cx, core->getGlobalObject(), code);
    }
    std::string text(JS::HandleValue v) { return mosaic::testing::scriptValueText(cx, v); }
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
