#pragma once

// A real host on a temporary resource root with the game's own start-up
// scripts (the class system of the engine's script/jsb_prepare.js and the
// event manager of jsb_boot.js) and every core binding registered as the
// shell registers them.

#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/linux/FrameCapture.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/manual/js_event_listener_bindings.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {

inline std::string coreBindingReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void coreBindingRegister(JSContext* cx, JS::HandleObject global) {
    js_mosaic_register_all(cx, global);
    register_mosaic_js_core(cx, global);
}

// The director's script object under cc.director, as the game's scripts
// expect it before jsb_boot.js builds cc.eventManager on it.
inline void coreBindingDirectorGlobal(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue result(cx);
    jsb_evaluate_string(cx, global, "cc.director = cc.Director.getInstance();", &result);
}

class CoreBindingHostTest : public BindingHostTest {
protected:
    void registerMore() override {
        const std::string startup =
            std::string(MOSAIC_FIXTURES_DIR) + "/../../engine/scripting/startup-scripts/script/";
        std::ofstream(root + "script/jsb_prepare.js") << coreBindingReadFile(startup + "jsb_prepare.js");
        boot = coreBindingReadFile(startup + "jsb_boot.js");
        core->addRegisterCallback(coreBindingRegister);
        core->addRegisterCallback(coreBindingDirectorGlobal);
    }

    // The shell runs jsb_boot.js once the host is up.
    void runBoot() {
        std::ofstream(root + "script/jsb_boot.js") << boot;
        FileUtils::getInstance()->purgeCachedEntries();
        ASSERT_TRUE(core->runScript("script/jsb_boot.js")) << core->getLastError();
    }

    // A w x h PNG of one colour in the resource root.
    void writeSolidPng(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
            rgba[i + 3] = 255;
        }
        std::string error;
        ASSERT_TRUE(writePNGFile(root + name, w, h, rgba, &error)) << error;
        FileUtils::getInstance()->purgeCachedEntries();
    }

    std::string boot;
};

// A director clock that moves by a fixed step per frame, so actions and
// schedules advance the same on every machine.
struct CoreBindingFixedClock {
    static long& micros() {
        static long value = 0;
        return value;
    }
    static bool read(struct timeval* now) {
        micros() += 1000000 / 60;
        now->tv_sec = micros() / 1000000;
        now->tv_usec = micros() % 1000000;
        return true;
    }
};

}  // namespace mosaic
