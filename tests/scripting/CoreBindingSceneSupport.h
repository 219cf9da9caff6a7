#pragma once

// A real host (CoreBindingHostTest) whose game files run on a 32 x 32
// headless scene on the fixed clock, the boot script run: what scripts that
// schedule, draw and listen need. Without GL the case is skipped; a derived
// SetUp checks IsSkipped() before going on.

#include <memory>

#include "engine/foundation/Director.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {

class CoreBindingSceneTest : public CoreBindingHostTest {
protected:
    void SetUp() override {
        CoreBindingHostTest::SetUp();
        if (HasFatalFailure()) return;
        CoreBindingFixedClock::micros() = 0;
        harness = std::make_unique<testing::SceneRenderHarness>(32, 32);
        MOSAIC_REQUIRE_SCENE_GL(*harness);
        Director::getInstance()->setContentScaleFactor(1.0f);
        harness->director()->setClock(CoreBindingFixedClock::read);
        runBoot();
    }
    void TearDown() override {
        if (harness && harness->ok()) harness->director()->setClock(nullptr);
        CoreBindingHostTest::TearDown();
        harness.reset();
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
};

}  // namespace mosaic
