#pragma once

// The core host with the ccui classes registered, for the widget binding
// tests. Widgets made without a GL context leave programs that failed to
// build in the caches; every case drops them so the next one does not draw
// with them.

#include <ostream>
#include <string>

#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/DrawingPrimitives.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "tests/scripting/CoreBindingTestSupport.h"

namespace mosaic {

class UiBindingHostTest : public CoreBindingHostTest {
protected:
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_ui_register_all);
    }
    void TearDown() override {
        CoreBindingHostTest::TearDown();
        afterHostTearDown();
        SpriteFrameCache::destroyInstance();
        primitives::free();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
    }
    // What a fixture resets once the host is down, before the caches go.
    virtual void afterHostTearDown() {}
};

// One script and the text it must give (or raise), for the table tests.
struct UiScriptCase {
    const char* name;
    const char* script;
    const char* expected;
};

inline void PrintTo(const UiScriptCase& c, std::ostream* os) { *os << c.name; }

inline std::string uiScriptCaseName(const ::testing::TestParamInfo<UiScriptCase>& info) {
    return std::string(info.param.name);
}

}  // namespace mosaic
