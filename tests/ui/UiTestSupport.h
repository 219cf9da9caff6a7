#pragma once

// A running scene in a headless view for the widget tests: widgets added to
// it are on stage (their percent rules apply) and touches are injected
// through the view, the same path as real input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "scene/NodeTestSupport.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace uitest {

using UiRgba = mosaic::testing::Rgba;

class UiSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Programs compiled on an earlier test's context are of no use on ours.
        forgetPrograms();
        // The application's view config: 8-bit stencil for the clipping layouts.
        savedAttrs = GLView::getGLContextAttrs();
        GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
        harnessPtr = std::make_unique<testing::SceneRenderHarness>(viewWidth, viewHeight);
        if (!harnessPtr->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        // A clock that moves only when the test says: each frame is 1/60 s.
        clockMicros = 1000000;
        harness().director()->setClock([this](struct timeval* now) {
            now->tv_sec = static_cast<time_t>(clockMicros / 1000000);
            now->tv_usec = static_cast<suseconds_t>(clockMicros % 1000000);
            return true;
        });
        scene = Scene::create();
        harness().run(scene, 1);
    }

    void TearDown() override {
        ui::Widget::enableDpadNavigation(false);
        if (harnessPtr && harnessPtr->ok()) harness().director()->setClock(nullptr);
        harnessPtr.reset();
        SpriteFrameCache::destroyInstance();
        forgetPrograms();
        GLView::setGLContextAttrs(savedAttrs);
    }

    static void forgetPrograms() {
        primitives::free();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
    }

    testing::SceneRenderHarness& harness() { return *harnessPtr; }

    // Scene coordinates: x from the left, y from the bottom.
    void touch(TouchPhase phase, float x, float y, intptr_t id = 1) {
        const float xs[] = {x};
        const float ys[] = {float(harness().height()) - y};
        harness().view()->injectTouches(phase, 1, &id, xs, ys);
    }
    void tap(float x, float y) {
        touch(TouchPhase::BEGAN, x, y);
        touch(TouchPhase::ENDED, x, y);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clockMicros += 1000000 / 60;
            harness().step(1);
        }
    }
    // Moves the clock without drawing (time between touch events).
    void advance(double seconds) { clockMicros += static_cast<long long>(seconds * 1000000.0); }
    testing::Rgba pixel(int x, int y) { return harness().pixel(x, y); }

    long long clockMicros = 0;
    int viewWidth = 200;
    int viewHeight = 200;
    std::unique_ptr<testing::SceneRenderHarness> harnessPtr;
    Scene* scene = nullptr;
    GLContextAttrs savedAttrs{};
};

// A PNG of one colour, or of one colour with a border of another, in the
// test scratch folder; the path is returned.
inline std::string uiTestPng(const std::string& name, int width, int height, testing::NodeTestPixel inner,
                             testing::NodeTestPixel border = {0, 0, 0, 0}, int borderWidth = 0) {
    const std::string path = testing::nodeTestTmpPath(name);
    testing::nodeTestWritePng(path, width, height, 4, [&](int x, int y) {
        const bool edge = x < borderWidth || y < borderWidth || x >= width - borderWidth || y >= height - borderWidth;
        return edge ? border : inner;
    });
    return path;
}

}  // namespace uitest
}  // namespace mosaic
